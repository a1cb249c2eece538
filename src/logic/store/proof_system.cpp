#include "logic/store/proof_system.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "editor/commands.h"
#include "editor/program.h"
#include "editor/menus.h"
#include "editor/proof_window.h"
#include "ui/screen_procs.h"
#include "editor/system_edit.h"

namespace corvane {

bool IsHypothesisLine(const ProofLine& line) {
    return line.justification == kHypothesisJustification && line.scope == kScopeHypothesis;
}

bool IsDischargeLine(const ProofLine& line) {
    return line.justification == kDischargeJustification &&
           (line.scope == kScopeNestedDischarge || line.scope == kScopeOuterDischarge);
}

bool ScopeIsMarker(const ProofLine& line) { return IsHypothesisLine(line) || IsDischargeLine(line); }

namespace {

std::size_t TextSize(const ProofLine& line) { return line.formula.size() + line.justification.size(); }

}  // namespace

void ProofSystem::SetLine(int n, ProofLine value) {
    ProofLine& slot = line(n);
    lineTextBytes_ -= TextSize(slot);
    lineTextBytes_ += TextSize(value);
    slot = std::move(value);
}

void ProofSystem::SetFormula(int n, std::string formula) {
    ProofLine& slot = line(n);
    lineTextBytes_ -= slot.formula.size();
    lineTextBytes_ += formula.size();
    slot.formula = std::move(formula);
}

void ProofSystem::SetJustification(int n, std::string justification) {
    ProofLine& slot = line(n);
    lineTextBytes_ -= slot.justification.size();
    lineTextBytes_ += justification.size();
    slot.justification = std::move(justification);
}

void ProofSystem::ClearLine(int n) { SetLine(n, ProofLine{}); }

void ProofSystem::MoveLine(int from, int to) {
    if (from == to) return;
    ProofLine& source = line(from);
    ProofLine& target = line(to);
    // The texts of `from` stay in the figure, now in `to`.
    lineTextBytes_ -= TextSize(target);
    target = std::move(source);
    source = ProofLine{};
}

void ProofSystem::ClearLines() {
    for (ProofLine& slot : lines) slot = ProofLine{};
    lineTextBytes_ = 0;
}

std::size_t ProofSystem::CountTextBytes() const {
    std::size_t bytes = 0;
    for (const ProofLine& slot : lines) bytes += TextSize(slot);
    return bytes;
}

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

bool PositionAcceptable(const ProofSystem& sys, int L, int ref1, int ref2) {
    const int innermost = sys.hypothesisDepth > 0 ? sys.hypothesisStack[static_cast<std::size_t>(sys.hypothesisDepth)] : 0;
    return sys.axiomCount < L && ref1 < L && ref2 < L && L <= sys.lineCount + 1 && innermost < L;
}

// Moves lines L..lineCount one place down and raises every reference to
// them. Nothing here allocates, so it cannot fail half-way.
void MakeRoom(Program& p, int L) noexcept {
    ProofSystem& sys = p.system;
    auto raise = [L](int& value) {
        if (value >= L) ++value;
    };
    for (int i = sys.lineCount; i >= L; --i) {
        ProofLine& line = sys.lines[static_cast<std::size_t>(i)];
        raise(line.ref1);
        raise(line.ref2);
        if (!ScopeIsMarker(line)) raise(line.scope);
        sys.MoveLine(i, i + 1);
    }
    const bool scopeIsInnermost =
        sys.hypothesisDepth > 0 && sys.currentScope == sys.hypothesisStack[static_cast<std::size_t>(sys.hypothesisDepth)];
    for (int k = 1; k <= sys.hypothesisDepth; ++k) raise(sys.hypothesisStack[static_cast<std::size_t>(k)]);
    if (scopeIsInnermost) sys.currentScope = sys.hypothesisStack[static_cast<std::size_t>(sys.hypothesisDepth)];
    for (int& t : sys.templateLine) raise(t);
    raise(p.view.blockLine);
    raise(p.substitution.sourceLine);
}

void CloseCreation(Program& p) {
    p.system.pendingLine = 0;
    DrawBars(p, p.menu.menuLevel, 0);
}

}  // namespace

void CreateLine(Program& p, std::string formula, std::string justification, int ref1, int ref2,
                int& position) {
    ProofSystem& sys = p.system;
    const bool axiomMode = sys.pendingLine == -1;
    int L = position;

    if (sys.lineCount >= maxLines) {
        ShowMessage(p, "You have reached the maximum number of lines.");
        CloseCreation(p);
        return;
    }
    if (axiomMode && (L < 1 || L > sys.lineCount + 1)) L = sys.lineCount + 1;

    if (L != sys.lineCount + 1 && !axiomMode) {
        while (!PositionAcceptable(sys, L, ref1, ref2)) {
            DrawBars(p, kBarContinue, 3);
            ClearRows(p, 15, 16);
            p.screen().Print("Create line ");
            std::string suggestion = NumberText(sys.lineCount + 1);
            LineEdit(p, 3, 0, suggestion);
            if (p.input.keyCode == kKeyEsc) {
                CloseCreation(p);
                return;
            }
            const double answer = NumericValue(p.input.editResult);
            L = static_cast<int>(std::lround(std::fmax(std::fmin(answer, 1e6), -1e6)));
            position = L;
        }
    }

    if (formula.size() > static_cast<std::size_t>(kMaxFormulaLength)) {
        ShowMessage(p, "New line is too large.  Cannot create.");
        CloseCreation(p);
        return;
    }
    const long free = FreeTextMemory(p);
    if (free <= kCreateLineReserve) {
        ShowMessage(p, "Cannot add line to system.  Out of memory.");
        CloseCreation(p);
        return;
    }
    if (static_cast<long>(formula.size() + justification.size()) > free) {
        // The texts do not fit into what is left of the store: the system
        // stays exactly as it was and the command ends here.
        sys.pendingLine = 0;
        ShowMessage(p, "Out of memory.");
        RefreshWindow(p);
        throw CommandAborted{};
    }

    if (L <= sys.lineCount) MakeRoom(p, L);
    ++sys.lineCount;
    sys.SetLine(L, ProofLine{std::move(formula), std::move(justification), ref1, ref2,
                             axiomMode ? kScopeAxiom : sys.currentScope});
    position = L;

    Screen& s = p.screen();
    s.SetColour(kMessageFg, kMessageBg);
    s.Locate(24, 76);
    s.Print(Padded(sys.lineCount, 4));
    p.console.Pause(1);
    sys.jumpList[1] = L;
    sys.jumpCount = 1;
    CloseCreation(p);
}

int EnclosingHypothesis(const ProofSystem& sys, int lineNumber) {
    std::vector<int> open;
    for (int i = 1; i < lineNumber && i <= sys.lineCount; ++i) {
        const ProofLine& line = sys.line(i);
        if (IsHypothesisLine(line)) {
            open.push_back(i);
        } else if (IsDischargeLine(line) && !open.empty()) {
            open.pop_back();
        }
    }
    return open.size() >= 2 ? open[open.size() - 2] : 0;
}

int HypothesisUnder(const ProofSystem& sys, int lineNumber) {
    if (lineNumber < 1 || lineNumber > sys.lineCount || lineNumber > maxLines) return 0;
    const ProofLine& line = sys.line(lineNumber);
    if (line.scope <= 0) return 0;
    if (IsHypothesisLine(line)) return lineNumber;
    if (IsDischargeLine(line)) return EnclosingHypothesis(sys, lineNumber);
    return line.scope;
}

int IsOutOfScope(const ProofSystem& sys, int lineNumber) {
    if (lineNumber < 0 || lineNumber > maxLines) return 0;
    const ProofLine& line = sys.line(lineNumber);
    const int s = line.scope;
    if (sys.currentScope == 0) return s > 0 ? 1 : 0;
    if (sys.currentScope > 0 && s > 0) {
        // A hypothesis line and a discharge line carry markers, not line
        // numbers, in their scope; every other line names its hypothesis.
        const bool hypothesis = IsHypothesisLine(line);
        // A nested discharge rests on the proof around the one it closes:
        // usable only while that proof is open.
        const int enclosing = IsDischargeLine(line) ? EnclosingHypothesis(sys, lineNumber) : -1;
        for (int k = 1; k <= sys.hypothesisDepth; ++k) {
            const int open = sys.hypothesisStack[static_cast<std::size_t>(k)];
            if (lineNumber == open) return 0;
            if (enclosing >= 0) {
                if (enclosing == open) return 0;
                continue;
            }
            if (!hypothesis && s == open) return 0;
        }
        return 1;
    }
    return 0;
}

int IsOutOfScope(const Program& p, int lineNumber) { return IsOutOfScope(p.system, lineNumber); }

void ResetSystem(Program& p) {
    // Nothing that was under way on the old system goes on in the new one:
    // the substitution editor, a selection, a wanted line position.
    if (p.menu.keyMode == 1) EndSubstitution(p);
    p.substitution = SubstitutionState{};
    p.view.blockMode = 0;
    p.system.pendingLine = 0;
    ViewState& v = p.view;
    v.cursorCol = 6;
    v.cursorRow = 2;
    v.newCol = 6;
    v.newRow = 2;
    v.topLine = 1;
    v.scrollOffset = 1;

    ProofSystem& sys = p.system;
    sys.axiomCount = 0;
    sys.jumpIndex = 0;
    sys.jumpCount = 0;
    sys.lineCount = 0;
    sys.currentScope = 0;
    sys.hypothesisDepth = 0;
    sys.hypothesisStack.fill(0);
    sys.templateLine.fill(0);
    for (std::string& text : sys.templateText) text.clear();

    v.blockLine = 0;
    v.blockStart = 0;
    v.blockText.clear();

    sys.ClearLines();
    sys.jumpList.fill(0);
}

void NewSystemCommand(Program& p) {
    for (;;) {
        ClearRows(p, 15, 17);
        p.screen().Print("Create a new system (y/n)?");
        WaitKeyHere(p);
        const int code = p.input.keyCode;
        const bool ordinary = p.input.keyKind == 1;
        if (ordinary && (code == 'N' || code == 'n')) {
            LoadCommand(p);
            return;
        }
        if (ordinary && (code == 'Y' || code == 'y')) {
            ResetSystem(p);
            RefreshWindow(p);
            AxiomCommand(p);
            return;
        }
        if (code == kKeyEsc) {
            ClearRows(p, 15, 16);
            return;
        }
    }
}

}  // namespace corvane
