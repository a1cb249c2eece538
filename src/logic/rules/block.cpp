#include "logic/rules/block.h"

#include <algorithm>

#include "editor/commands.h"
#include "editor/program.h"
#include "logic/check/check.h"
#include "logic/rules/rule_three.h"
#include "editor/menus.h"
#include "editor/proof_window.h"
#include "ui/screen_procs.h"
#include "logic/language/text.h"
#include "editor/system_edit.h"
#include "editor/formula_entry.h"

namespace corvane {

namespace {

constexpr int kBlockIndicatorRow = 23;
constexpr int kBlockIndicatorCol = 74;
constexpr int kBlinkingLightGrey = 7 + 16;

const std::string kReplaceRefused = "Cannot perform Rule of Replacement.";

bool InClass(char c, char first, char last) { return c >= first && c <= last; }

const ProofLine* LineAt(const Program& p, int n) {
    return n >= 1 && n <= p.system.lineCount ? &p.system.line(n) : nullptr;
}

// The formulas of the hypotheses a line in scope may rest on: every open
// one when the line lies inside a proof, none when it rests on no
// hypothesis.
std::vector<std::string> HypothesesUnder(const ProofSystem& system, int lineNumber) {
    std::vector<std::string> hypotheses;
    if (lineNumber < 1 || lineNumber > system.lineCount || system.line(lineNumber).scope <= 0) return hypotheses;
    for (int k = 1; k <= system.hypothesisDepth && k <= kHypothesisStackSize; ++k) {
        const int h = system.hypothesisStack[static_cast<std::size_t>(k)];
        if (h >= 1 && h <= system.lineCount) hypotheses.push_back(system.line(h).formula);
    }
    return hypotheses;
}

}  // namespace

bool IsSubstitutionList(std::string_view justification) { return justification.find('/') != std::string_view::npos; }

std::optional<ProofLine> RenameLetter(const ProofLine& line, char from, char to, char first, char last) {
    if (!InClass(from, first, last) || !InClass(to, first, last)) return std::nullopt;
    const bool list = IsSubstitutionList(line.justification);
    if (line.formula.find(to) != std::string::npos) return std::nullopt;
    if (list && line.justification.find(to) != std::string::npos) return std::nullopt;
    ProofLine renamed = line;
    renamed.formula = ReplaceChar(line.formula, from, to);
    if (list) renamed.justification = ReplaceChar(line.justification, from, to);
    return renamed;
}

bool BlockIsWholeFormula(std::string_view block, std::string_view after) {
    if (!IsWholeFormula(block)) return false;
    return after.empty() || !IsArgumentLetter(static_cast<unsigned char>(after.front()));
}

char CapturedVariable(std::string_view before, std::string_view block, std::string_view after,
                      const std::vector<std::string>& hypotheses) {
    std::string line(before);
    line += block;
    line += after;
    for (const char v : VariablesBoundAt(line, before.size())) {
        for (const std::string& h : hypotheses) {
            if (OccursFree(h, v)) return v;
        }
    }
    return '\0';
}

int FirstLineBrokenBy(const ProofSystem& system, int n, const ProofLine& changed) {
    const int count = std::clamp(system.lineCount, 0, maxLines);
    if (n < 1 || n > count) return 0;
    std::vector<ProofLine> lines(system.lines.begin() + 1, system.lines.begin() + count + 1);
    std::vector<bool> faultyBefore(static_cast<std::size_t>(count) + 1, false);
    for (const LineFault& f : CheckLines(lines).faults) {
        if (f.line >= 1 && f.line <= count) faultyBefore[static_cast<std::size_t>(f.line)] = true;
    }
    lines[static_cast<std::size_t>(n - 1)] = changed;
    for (const LineFault& f : CheckLines(lines).faults) {
        if (f.line >= 1 && f.line <= count && !faultyBefore[static_cast<std::size_t>(f.line)]) return f.line;
    }
    return 0;
}

std::optional<std::string> ReplaceByEquivalence(std::string_view equivalence, std::string_view before,
                                                std::string_view block, std::string_view after,
                                                const SlotTemplate& slotTemplate) {
    if (!BlockIsWholeFormula(block, after)) return std::nullopt;
    Slots slots;
    if (!DecomposeQuietly(equivalence, slotTemplate, slots)) return std::nullopt;
    if (!JoinSlots(slots, 1, 9, 1).empty() || slots[25] != "=") return std::nullopt;
    const std::string left = JoinSlots(slots, 11, 24, 1);
    const std::string right = JoinSlots(slots, 26, 39, 1);
    std::string replacement;
    if (block == left) replacement = right;
    if (block == right) replacement = left;  // decides when both sides are alike
    if (block != left && block != right) return std::nullopt;
    std::string result(before);
    result += replacement;
    result += after;
    return result;
}

void BlockCommand(Program& p) {
    ViewState& v = p.view;
    if (v.blockMode == 1 || v.displayMode == 2) {
        EndBlock(p);
        return;
    }
    const ProofLine* line = LineAt(p, v.currentLine);
    const std::string formula = line != nullptr ? line->formula : std::string();
    // On the row after the last line no line is marked: a line made there
    // later must not become the marked line unasked.
    v.blockLine = line != nullptr ? v.currentLine : 0;
    p.formula.formulaSlots[0] = Mid(formula, 1, std::max(v.currentPos - 1, 0));
    p.formula.formulaSlots[41].clear();
    v.blockStart = v.currentPos;
    v.blockLength = 1;
    v.blockScreenCol = v.cursorCol;
    v.blockLineLength = static_cast<int>(formula.size());
    v.blockMode = 1;
    v.blockText.clear();
    ShowWorkLineNumber(p);
    Screen& s = p.screen();
    s.SetColour(kBlinkingLightGrey, kMessageBg);
    s.Locate(kBlockIndicatorRow, kBlockIndicatorCol);
    s.Print("Block");
    s.SetColour(p.settings.colour1, p.settings.colour2);
    // With the cursor behind the end of the formula there is nothing to select.
    if (v.blockLineLength < v.currentPos) EndBlock(p);
}

void EndBlock(Program& p) {
    p.view.blockMode = 0;
    p.input.editResult = p.view.blockText;
    DrawBars(p, p.menu.menuLevel, 0);
    RefreshWindow(p);
}

void ChangeAllCommand(Program& p, char letter, char first, char last) {
    const int n = p.view.currentLine;
    const ProofLine* line = LineAt(p, n);
    const char old = static_cast<char>(p.screen().CharAt(p.view.cursorRow, p.view.cursorCol));
    if (line == nullptr || old == letter) return;
    const std::optional<ProofLine> renamed = RenameLetter(*line, old, letter, first, last);
    if (!renamed) return;
    const std::string change = std::string(1, old) + "'s to " + std::string(1, letter) + "'s";
    // The line is renamed in place: only where the line and every line
    // resting on it still follow.
    if (const int broken = FirstLineBrokenBy(p.system, n, *renamed); broken != 0) {
        ShowMessageLines(p, "Cannot change all " + change + ".",
                         "Line " + std::to_string(broken) + " would no longer follow.");
        RefreshWindow(p);
        return;
    }
    ClearRows(p, 15, 16);
    Screen& s = p.screen();
    s.Print("Change all " + change + " (y/n)?");
    WaitKey(p, s.Col(), s.Row(), 3);
    const int code = p.input.keyCode;
    if (p.input.keyKind == 1 && (code == 'Y' || code == 'y' || code == kKeyEnter)) p.system.SetLine(n, *renamed);
    RefreshWindow(p);
}

void ReplaceCommand(Program& p) {
    const ViewState& v = p.view;
    std::string block = v.blockText;
    bool wellFormed = false;
    if (!block.empty()) {
        CheckFormula(p, block);
        wellFormed = p.formula.formulaError == 0 && !block.empty();
    }
    const ProofLine* equivalence = LineAt(p, v.currentLine);
    const ProofLine* marked = LineAt(p, v.blockLine);
    std::optional<std::string> result;
    if (wellFormed && equivalence != nullptr && marked != nullptr && IsOutOfScope(p, v.currentLine) == 0 &&
        IsOutOfScope(p, v.blockLine) == 0) {
        const std::string& before = p.formula.formulaSlots[0];
        const std::string& after = p.formula.formulaSlots[41];
        // The block must still be what stands in the marked line.
        if (before + v.blockText + after == marked->formula &&
            CapturedVariable(before, v.blockText, after, HypothesesUnder(p.system, v.currentLine)) == '\0') {
            result = ReplaceByEquivalence(equivalence->formula, before, v.blockText, after, p.formula.slotTemplate);
        }
    }
    if (result) {
        int position = 0;
        CreateLine(p, *result, " RR", v.currentLine, v.blockLine, position);
    } else {
        ShowMessage(p, kReplaceRefused);
    }
    RefreshWindow(p);
    ClearRows(p, 15, 16);
    HelpPanel(p, p.menu.menuLevel);
    DrawBars(p, p.menu.menuLevel, 0);
}

}  // namespace corvane
