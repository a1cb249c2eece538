#include "editor/proof_window.h"

#include <algorithm>
#include <string>

#include "editor/commands.h"
#include "editor/menus.h"
#include "editor/program.h"
#include "logic/language/text.h"
#include "logic/rules/block.h"
#include "ui/screen_procs.h"

namespace corvane {

namespace {

void SetHomeEnd(Program& p) {
    const int width = p.view.displayMode == 3 ? 54 : 74;
    p.keyMoves[kScanHome].colDelta = -width;
    p.keyMoves[kScanEnd].colDelta = width;
    p.view.rightEdge = p.view.displayMode == 3 ? 59 : 79;
}

std::string LineNumberField(int n) {
    // Line 1000 takes the blank behind the three-digit field.
    return n < 1000 ? Padded(n, 3) + " " : Padded(n, 4);
}

// The marked line's number as row 13 shows it, five columns; blanks for
// no line and for a number of four digits.
std::string WorkLineNumberField(int n) {
    if (n <= 0 || n >= 1000) return std::string(5, ' ');
    return " " + Padded(n, 3) + " ";
}

const std::string& FormulaOf(const Program& p, int n) {
    static const std::string empty;
    if (n < 0 || n > maxLines) return empty;
    return p.system.line(n).formula;
}

}  // namespace

void LoadKeyTables(Program& p) {
    p.keyMoves.fill(KeyMove{});
    auto set = [&p](int code, int col, int line) { p.keyMoves[static_cast<std::size_t>(code)] = {col, line}; };
    set(kKeyEnter, -254, 0);
    set(kScanUp, 0, -1);
    set(kScanDown, 0, 1);
    set(kScanLeft, -1, 0);
    set(kScanRight, 1, 0);
    set(kScanPgUp, 0, -10);
    set(kScanPgDn, 0, 10);
    set(kScanHome, -54, 0);
    set(kScanEnd, 54, 0);
    set(kScanCtrlPgUp, 0, -100);
    set(kScanCtrlPgDn, 0, 100);
    set(kScanCtrlHome, 0, -1000);
    set(kScanCtrlEnd, 0, 1000);
    p.formula.slotTemplate = StandardSlotTemplate();
}

void DrawMainFrame(Program& p) {
    const Settings& st = p.settings;
    DrawBox(p, 1, 1, 80, 12, st.colour1, st.colour2, boxChars);
    if (p.view.displayMode == 3) {
        DrawBox(p, 60, 1, 21, 12, st.colour1, st.colour2, dividerBoxChars);
        FrameTitle(p, st.systemName, 1, 3, p.view.rightEdge);
        FrameTitle(p, proofsLabel, 1, 62, 19);
    } else if (p.view.displayMode == 2) {
        FrameTitle(p, proofsLabel, 1, 3, p.view.rightEdge);
    } else {
        FrameTitle(p, st.systemName, 1, 3, p.view.rightEdge);
    }
    ShowWorkLineNumber(p);
    ShowWorkLine(p);
    HelpPanel(p, p.menu.menuLevel);
    DrawBars(p, p.menu.menuLevel, 0);
}

void RefreshWindow(Program& p) {
    ClearRows(p, 15, 16);
    p.screen().SetColour(p.settings.colour1, p.settings.colour2);
    DrawWindowLines(p);
}

std::string ReferenceText(const Program& p, int lineNumber) {
    ProofLine empty;
    const ProofLine& line =
        (lineNumber >= 1 && lineNumber <= p.system.lineCount) ? p.system.line(lineNumber) : empty;
    std::string text = NumberText(line.ref1);
    if (line.ref2 > 0) {
        text += ',';
        text += NumberText(line.ref2);
    }
    text += line.justification;
    return text;
}

void DrawWindowLines(Program& p) {
    Screen& s = p.screen();
    const ViewState& v = p.view;
    s.SetColour(p.settings.colour1, p.settings.colour2);
    for (int i = 0; i < 10; ++i) {
        const int n = v.topLine + i;
        const std::string formula = n <= p.system.lineCount ? FormulaOf(p, n) : std::string();
        const std::string refs = ReferenceText(p, n);
        std::string text = LineNumberField(n);
        if (v.displayMode == 1) {
            text += PadRight(Mid(formula, v.scrollOffset, 74), 74);
        } else if (v.displayMode == 2) {
            text += PadRight(refs.substr(0, std::min<std::size_t>(refs.size(), 74)), 74);
        } else {
            text += PadRight(Mid(formula, v.scrollOffset, 54), 54);
            text += '\xBA';
            text += PadRight(refs.substr(0, std::min<std::size_t>(refs.size(), 19)), 19);
        }
        s.Locate(2 + i, 2);
        s.PrintGlyphs(text);
    }
}

void MoveCursor(Program& p) {
    ViewState& v = p.view;
    const int code = std::clamp(p.input.keyCode, 0, kKeyMoveCount - 1);
    v.colDelta = p.keyMoves[static_cast<std::size_t>(code)].colDelta;
    v.lineDelta = p.keyMoves[static_cast<std::size_t>(code)].lineDelta;
    if (p.input.keyKind == 2) ApplyMove(p);
    if (v.blockMode == 1) ExtendBlock(p);
    if (p.menu.keyMode == 1) SubstitutionKey(p);
    v.cursorCol = v.newCol;
    v.cursorRow = v.newRow;
}

void ApplyMove(Program& p) {
    ViewState& v = p.view;
    const int lineCount = p.system.lineCount;
    // The row after the last line is as far down as the cursor goes, also
    // in a window that does not start at line 1.
    const auto rowAfterLast = [&] { return std::max(2, lineCount + 3 - v.topLine); };
    v.newCol = v.cursorCol + v.colDelta;
    v.newRow = std::min(v.cursorRow + v.lineDelta, rowAfterLast());
    if (v.newCol >= 6 && v.newCol <= v.rightEdge && v.newRow >= 2 && v.newRow <= 11) return;

    if (v.newCol > 5) v.blockScreenCol -= v.colDelta;
    v.scrollOffset += v.colDelta;
    if (v.lineDelta < 0 && v.blockMode == 0) {
        if (v.cursorRow == 2) {
            v.topLine += v.lineDelta;
        } else {
            v.cursorRow = 2;
        }
    } else if (v.lineDelta > 0 && v.blockMode == 0) {
        if (v.cursorRow == 11) {
            v.topLine += v.lineDelta;
        } else {
            v.cursorRow = 11;
        }
    }
    if (v.topLine < 1) v.topLine = 1;
    if (lineCount > 9 && v.topLine > lineCount - 9) v.topLine = lineCount - 9;
    // A window left past the last line (its lines deleted) shows the
    // system again: a small one whole.
    if (lineCount <= 9 && v.topLine > std::max(1, lineCount)) v.topLine = 1;
    v.scrollOffset = std::clamp(v.scrollOffset, 1, kMaxScrollOffset);
    if (v.newCol < 6) {
        v.newCol = 6;
    } else if (v.newCol > v.rightEdge) {
        v.newCol = v.cursorCol;
    }
    v.cursorRow = std::min(v.cursorRow, rowAfterLast());
    v.newRow = v.cursorRow;
    DrawWindowLines(p);
}

void ExtendBlock(Program& p) {
    ViewState& v = p.view;
    Screen& s = p.screen();
    v.newRow = v.cursorRow;
    if (v.colDelta + v.blockLength + v.blockStart - 1 > v.blockLineLength || v.colDelta + v.blockLength < 1) {
        v.colDelta = 0;
        v.newCol = v.cursorCol;
    }
    v.blockLength += v.colDelta;
    if (v.blockScreenCol < 6) v.blockScreenCol = 6;
    const std::string& formula = FormulaOf(p, v.blockLine);
    v.blockText = Mid(formula, v.blockStart, v.blockLength);
    p.formula.formulaSlots[41] = Right(formula, v.blockLineLength - v.blockLength - v.blockStart + 1);

    s.SetColour(kMessageFg, kMessageBg);
    s.Locate(v.cursorRow, v.blockScreenCol);
    s.PrintGlyphs(Right(v.blockText, v.newCol - 5));
    if (v.blockStart + v.blockLength - 1 < v.blockLineLength && v.newCol < v.rightEdge) {
        s.SetColour(p.settings.colour1, p.settings.colour2);
        s.PrintGlyphs(Mid(formula, v.blockStart + v.blockLength, v.rightEdge - v.newCol));
    }
    v.highlightEnd = v.scrollOffset + v.newCol - 5;
    ShowWorkLine(p);
}

void ShowWorkLineNumber(Program& p) {
    ClearRows(p, 13, 16);
    const int n = p.view.blockLine;
    if (n > 0 && n < 1000) {
        p.screen().Locate(13, 1);
        p.screen().Print(WorkLineNumberField(n));
    }
}

void RenumberWorkLine(Program& p) {
    Screen& s = p.screen();
    s.SetColour(kMessageFg, kMessageBg);
    s.Locate(13, 1);
    s.Print(WorkLineNumberField(p.view.blockLine));
    s.SetColour(p.settings.colour1, p.settings.colour2);
}

bool BlockStands(const Program& p) {
    const ViewState& v = p.view;
    const Slots& slots = p.formula.formulaSlots;
    return !v.blockText.empty() && BlockStandsInLine(p.system, v.blockLine, slots[0], v.blockText, slots[41]);
}

void ShowWorkLine(Program& p) {
    Screen& s = p.screen();
    const ViewState& v = p.view;
    if (v.blockLine >= 1 && v.blockLine <= p.system.lineCount) {
        const std::string& formula = FormulaOf(p, v.blockLine);
        const bool lit = v.blockMode == 1 || BlockStands(p);
        s.Locate(13, 6);
        s.SetColour(kMessageFg, kMessageBg);
        for (std::size_t i = 0; i < formula.size(); ++i) {
            const int position = static_cast<int>(i) + 1;
            if (lit && position == v.blockStart) s.SetColour(p.settings.colour1, p.settings.colour2);
            if (position == v.highlightEnd) s.SetColour(kMessageFg, kMessageBg);
            s.PrintGlyph(static_cast<std::uint8_t>(formula[i]));
        }
    }
    s.SetColour(p.settings.colour1, p.settings.colour2);
}

void RedrawWorkLine(Program& p) {
    ShowWorkLineNumber(p);
    ShowWorkLine(p);
}

void CycleDisplayMode(Program& p) {
    p.view.displayMode = p.view.displayMode % 3 + 1;
    SetHomeEnd(p);
    DrawMainFrame(p);
    RefreshWindow(p);
    p.input.keyCode = kScanHome;
    p.input.keyKind = 2;
}

void ComputedMove(Program& p, int colDelta) {
    p.keyMoves[0].colDelta = colDelta;
    p.keyMoves[0].lineDelta = 0;
    p.input.keyCode = 0;
    p.input.keyKind = 2;
}

void BracketRight(Program& p) {
    const std::string& formula = FormulaOf(p, p.view.currentLine);
    const int from = p.view.currentPos;  // 0-based index of the position after the cursor
    if (from < 0 || from >= static_cast<int>(formula.size())) return;
    const std::size_t found = formula.find(')', static_cast<std::size_t>(from));
    if (found != std::string::npos) ComputedMove(p, static_cast<int>(found) + 1 - p.view.currentPos);
}

void BracketLeft(Program& p) {
    const std::string& formula = FormulaOf(p, p.view.currentLine);
    const int last = std::min(p.view.currentPos - 1, static_cast<int>(formula.size()));
    for (int pos = last; pos >= 1; --pos) {
        if (formula[static_cast<std::size_t>(pos - 1)] == '(') {
            ComputedMove(p, pos - p.view.currentPos);
            return;
        }
    }
}

void VroomCommand(Program& p) {
    const std::string& formula = FormulaOf(p, p.view.currentLine);
    const int pos = p.view.currentPos;
    const int length = static_cast<int>(formula.size());
    if (pos < 1 || pos > length) return;
    int open = 0;
    if (formula[static_cast<std::size_t>(pos - 1)] == '(') {
        open = pos;
    } else if (pos < length && formula[static_cast<std::size_t>(pos - 1)] == '~' &&
               formula[static_cast<std::size_t>(pos)] == '(') {
        open = pos + 1;
    } else {
        return;
    }
    int depth = 0;
    for (int i = open; i <= length; ++i) {
        const char c = formula[static_cast<std::size_t>(i - 1)];
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (depth == 0) {
            ComputedMove(p, i - pos);
            return;
        }
    }
}

}  // namespace corvane
