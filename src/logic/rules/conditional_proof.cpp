// Conditional proof: CPon opens a hypothesis, CPoff discharges it.
#include "logic/rules/conditional_proof.h"

#include "editor/commands.h"
#include "editor/program.h"
#include "logic/rules/definitions.h"
#include "logic/semantics/evaluation.h"
#include "editor/menus.h"
#include "editor/proof_window.h"
#include "ui/screen_procs.h"
#include "editor/system_edit.h"
#include "editor/rule_commands.h"
#include "editor/formula_entry.h"

namespace corvane {

namespace {

// The entry field behind the number of the hypothesis line.
constexpr int kHypothesisField = 76;

int& StackEntry(ProofSystem& system, int k) { return system.hypothesisStack[static_cast<std::size_t>(k)]; }
int StackEntry(const ProofSystem& system, int k) { return system.hypothesisStack[static_cast<std::size_t>(k)]; }

void ClearOuterSlots(Slots& slots) {
    slots[0].clear();
    slots[kSlotCount - 1].clear();
}

// Creates the hypothesis line after the last line and opens its proof. A
// line that CreateLine refuses opens nothing: the open proofs, the scope of
// the next lines and the marked line stay as they were.
void OpenHypothesis(Program& p, const std::string& formula) {
    ProofSystem& sys = p.system;
    const int linesBefore = sys.lineCount;
    const int markedBefore = p.view.blockLine;
    const int lineNumber = sys.lineCount + 1;
    OpenProof(sys, lineNumber);
    p.view.blockLine = lineNumber;
    Slots& slots = p.formula.formulaSlots;
    SlotsOfWholeText(formula, p.formula.slotTemplate, slots);
    ClearOuterSlots(slots);
    sys.currentScope = kScopeHypothesis;
    sys.pendingLine = lineNumber;
    CreateTransformedLine(p, kHypothesisWord, true);
    if (sys.lineCount == linesBefore) {
        CloseProof(sys);
        p.view.blockLine = markedBefore;
        return;
    }
    sys.currentScope = StackEntry(sys, sys.hypothesisDepth);
}

}  // namespace

bool CanOpenProof(int hypothesisDepth) { return hypothesisDepth < kMaxOpenProofs; }

ProofLine HypothesisLine(std::string formula, int lineNumber) {
    return ProofLine{std::move(formula), kHypothesisJustification, lineNumber, 0, kScopeHypothesis};
}

std::string DischargeFormula(std::string_view hypothesis, std::string_view conclusion) {
    std::string formula = "(";
    formula += hypothesis;
    formula += kImplies;
    formula += conclusion;
    formula += ')';
    return formula;
}

int DischargeScope(int hypothesisDepth) {
    return hypothesisDepth < 2 ? kScopeOuterDischarge : kScopeNestedDischarge;
}

ProofLine DischargeLine(std::string_view hypothesis, int hypothesisLine, std::string_view conclusion,
                        int conclusionLine, int hypothesisDepth) {
    return ProofLine{DischargeFormula(hypothesis, conclusion), kDischargeJustification, hypothesisLine, conclusionLine,
                     DischargeScope(hypothesisDepth)};
}

std::optional<ProofLine> DischargeLine(const ProofSystem& system) {
    if (system.currentScope <= 0 || system.hypothesisDepth < 1) return std::nullopt;
    const int hypothesis = StackEntry(system, system.hypothesisDepth);
    const int conclusion = system.lineCount;
    if (hypothesis < 1 || hypothesis > conclusion) return std::nullopt;
    return DischargeLine(system.line(hypothesis).formula, hypothesis, system.line(conclusion).formula, conclusion,
                         system.hypothesisDepth);
}

bool OpenProof(ProofSystem& system, int hypothesisLine) {
    if (!CanOpenProof(system.hypothesisDepth)) return false;
    ++system.hypothesisDepth;
    StackEntry(system, system.hypothesisDepth) = hypothesisLine;
    system.currentScope = hypothesisLine;
    return true;
}

bool CloseProof(ProofSystem& system) {
    if (system.hypothesisDepth < 1) return false;
    StackEntry(system, system.hypothesisDepth) = 0;
    --system.hypothesisDepth;
    system.currentScope = system.hypothesisDepth > 0 ? StackEntry(system, system.hypothesisDepth) : 0;
    return true;
}

bool SlotsOfWholeText(std::string_view text, const SlotTemplate& slotTemplate, Slots& slots) {
    if (!DecomposeQuietly(text, slotTemplate, slots)) return false;
    const std::size_t taken = JoinSlots(slots, 1, kTemplateSlots, 1).size();
    if (taken < text.size()) slots[kTemplateSlots] += text.substr(taken);
    return true;
}

void HypothesisCommand(Program& p) {
    ProofSystem& sys = p.system;
    DrawBars(p, kBarSymbols, 0);
    ClearRows(p, 15, 17);
    p.screen().Print(Padded(sys.lineCount + 1, 3) + " ");
    std::string entry;
    LineEdit(p, kHypothesisField, 1, entry);
    std::string text = p.input.editResult;
    CheckFormula(p, text);
    if (p.formula.formulaError == 0) CheckWholeFormula(p, text);
    // An empty entry and a full stack end the command without a word.
    if (!text.empty() && CanOpenProof(sys.hypothesisDepth) && p.formula.formulaError == 0) {
        const std::string hypothesis = CheckTautology(p, text);
        if (!hypothesis.empty()) OpenHypothesis(p, hypothesis);
    }
    RefreshWindow(p);
    DrawBars(p, p.menu.menuLevel, 0);
}

void DischargeCommand(Program& p) {
    ProofSystem& sys = p.system;
    if (const std::optional<ProofLine> discharge = DischargeLine(sys)) {
        Slots& slots = p.formula.formulaSlots;
        // A hypothesis or conclusion that came in from a file unchecked may
        // make a text that is no formula: its syntax message, and no line.
        const bool whole = SlotsOfWholeText(discharge->formula, p.formula.slotTemplate, slots);
        if (!whole) ValidateFormula(p, discharge->formula);
        ClearOuterSlots(slots);
        sys.currentScope = discharge->scope;
        p.view.blockLine = discharge->ref1;
        sys.pendingLine = sys.lineCount + 1;
        const int linesBefore = sys.lineCount;
        if (whole) {
            CreateTransformedLine(p, kDischargeWord, true);
        } else {
            sys.pendingLine = 0;
            DrawBars(p, p.menu.menuLevel, 0);
            EndBlock(p);
        }
        if (sys.lineCount > linesBefore) {
            sys.line(sys.lineCount).ref2 = discharge->ref2;
            CloseProof(sys);
        } else {
            // No discharge line, no discharge: the proof stays open, and the
            // next CPoff tries it again.
            sys.currentScope = StackEntry(sys, sys.hypothesisDepth);
            ShowMessage(p, "The conditional proof of line " + std::to_string(discharge->ref1) + " stays open.");
        }
        p.view.blockLine = 0;
        ShowWorkLineNumber(p);
        p.screen().SetColour(p.settings.colour1, p.settings.colour2);
    }
    RefreshWindow(p);
    DrawBars(p, p.menu.menuLevel, 0);
}

}  // namespace corvane
