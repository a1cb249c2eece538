// Line creation as the user sees it, the text memory, New and the reset of
// the edited system. The store does the work; this is the dialog around it.
#include "editor/system_edit.h"

#include <cmath>
#include <optional>
#include <utility>

#include "editor/commands.h"
#include "editor/file_commands.h"
#include "editor/menus.h"
#include "editor/program.h"
#include "editor/proof_window.h"
#include "logic/language/text.h"
#include "logic/store/proof_system.h"
#include "ui/screen_procs.h"

namespace corvane {

// The main loop asks after every key: the line texts come from the figure
// the store keeps, the few other texts are short.
long FreeTextMemory(const Program& p) {
    std::size_t used = p.system.LineTextBytes();
    for (const std::string& text : p.system.templateText) used += text.size();
    used += p.settings.systemName.size() + p.settings.printerSetup.size() + p.settings.printerControl.size();
    used += p.currentPath.size() + p.view.blockText.size();
    return static_cast<long>(p.system.textCapacity) - static_cast<long>(used);
}

namespace {

constexpr int kKeyCtrlR = 18;  // the key of Load

void CloseCreation(Program& p) {
    p.system.pendingLine = 0;
    DrawBars(p, p.menu.menuLevel, 0);
}

// "Create line" with the end of the system offered; nothing on Esc.
std::optional<int> AskLinePosition(Program& p) {
    DrawBars(p, kBarContinue, 3);
    ClearRows(p, 15, 16);
    p.screen().Print("Create line ");
    std::string suggestion = NumberText(p.system.lineCount + 1);
    LineEdit(p, 3, 0, suggestion);
    if (p.input.keyCode == kKeyEsc) return std::nullopt;
    const double answer = NumericValue(p.input.editResult);
    return static_cast<int>(std::lround(std::fmax(std::fmin(answer, 1e6), -1e6)));
}

}  // namespace

void CreateLine(Program& p, std::string formula, std::string justification, int ref1, int ref2,
                int& position) {
    ProofSystem& sys = p.system;
    const int lastBefore = sys.lineCount;
    NewLine line{std::move(formula), std::move(justification), ref1, ref2, position, sys.pendingLine == -1};
    LineInsertion made = InsertLine(sys, line, FreeTextMemory(p));
    while (made.refusal == LineRefusal::kPlace) {
        const std::optional<int> asked = AskLinePosition(p);
        if (!asked) {
            CloseCreation(p);
            return;
        }
        line.position = *asked;
        position = *asked;
        made = InsertLine(sys, line, FreeTextMemory(p));
    }
    if (made.refusal == LineRefusal::kTextsDoNotFit) {
        // The texts do not fit into what is left of the store: the system
        // stays exactly as it was and the command ends here.
        sys.pendingLine = 0;
        ShowMessage(p, made.message);
        RefreshWindow(p);
        throw CommandAborted{};
    }
    if (made.refusal != LineRefusal::kNone) {
        ShowMessage(p, made.message);
        CloseCreation(p);
        return;
    }

    // The line numbers the editor holds follow the lines that moved down.
    if (made.line <= lastBefore) {
        const int marked = p.view.blockLine;
        p.view.blockLine = NumberAfterInsertion(p.view.blockLine, made.line);
        p.substitution.sourceLine = NumberAfterInsertion(p.substitution.sourceLine, made.line);
        if (p.view.blockLine != marked) RenumberWorkLine(p);
    }
    position = made.line;
    p.history.NoteNewLine(made.line);

    Screen& s = p.screen();
    s.SetColour(kMessageFg, kMessageBg);
    s.Locate(24, 76);
    s.Print(Padded(sys.lineCount, 4));
    p.console.Pause(1);
    CloseCreation(p);
}

void ResetSystem(Program& p) {
    // Nothing that was under way on the old system goes on in the new one:
    // the substitution editor, a selection, a wanted line position.
    if (p.menu.keyMode == 1) EndSubstitution(p);
    p.substitution = SubstitutionState{};
    p.system.Reset();
    ViewState& v = p.view;
    v.blockMode = 0;
    v.blockLine = 0;
    v.blockStart = 0;
    v.blockText.clear();
    v.cursorCol = 6;
    v.cursorRow = 2;
    v.newCol = 6;
    v.newRow = 2;
    v.topLine = 1;
    v.scrollOffset = 1;
    // Nothing of the old system's marked line stays on the work line.
    ShowWorkLineNumber(p);
}

void NewSystemCommand(Program& p) { NewSystemCommand(p, {}); }

void NewSystemCommand(Program& p, const std::vector<std::string>& notice) {
    Screen& s = p.screen();
    for (;;) {
        ClearRows(p, 15, 17);
        s.Print("Create a new system (y/n)?");
        const int col = s.Col();
        for (std::size_t i = 0; i < notice.size() && i < 2; ++i) {
            s.Locate(16 + static_cast<int>(i), 1);
            s.PrintGlyphs(notice[i]);
        }
        WaitKey(p, col, 15, 2);
        const int code = p.input.keyCode;
        const bool ordinary = p.input.keyKind == 1;
        if (ordinary && (code == 'N' || code == 'n' || code == kKeyCtrlR)) {
            LoadCommand(p);
            return;
        }
        if (ordinary && (code == 'Y' || code == 'y')) {
            // The Load of the other answer asks by itself.
            if (!SettleUnsavedWork(p)) return;
            p.history.NameChange("New system");
            ResetSystem(p);
            RefreshWindow(p);
            AxiomCommand(p);
            return;
        }
        if (code == kKeyEsc) {
            ClearRows(p, 15, 17);
            return;
        }
    }
}

}  // namespace corvane
