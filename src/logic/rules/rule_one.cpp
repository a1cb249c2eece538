#include "logic/rules/rule_one.h"

#include "editor/commands.h"
#include "editor/program.h"
#include "editor/proof_window.h"
#include "ui/screen_procs.h"
#include "editor/system_edit.h"
#include "editor/formula_entry.h"

namespace corvane {

std::optional<Detachment> MajorPremise(const Slots& slots) {
    if (!JoinSlots(slots, 1, 9, 1).empty() || slots[25] != std::string(1, kImplies)) return std::nullopt;
    return Detachment{JoinSlots(slots, 11, 24, 1), JoinSlots(slots, 26, 39, 1)};
}

std::optional<Detachment> MajorPremise(std::string_view formula, const SlotTemplate& slotTemplate) {
    // Letters behind a whole formula (a line from an old file) are no part
    // of the implication: such a line detaches nothing.
    Slots slots;
    if (!IsWholeFormula(formula) || !DecomposeQuietly(formula, slotTemplate, slots)) return std::nullopt;
    return MajorPremise(slots);
}

void RuleOneCommand(Program& p) {
    ProofSystem& sys = p.system;
    const int line = p.view.currentLine;
    const std::string formula = line >= 1 && line <= sys.lineCount ? sys.line(line).formula : std::string();
    DecomposeFormula(p, formula);  // a line that is no formula shows why
    std::optional<Detachment> major = MajorPremise(p.formula.formulaSlots);
    if (!IsWholeFormula(formula)) major.reset();
    if (!major || IsOutOfScope(p, line) != 0) {
        ShowMessage(p, "Cannot perform Rule 1.");
        RefreshWindow(p);
        return;
    }
    ClearRows(p, 15, 17);
    p.screen().Print("Searching...");
    int found = 0;
    for (int k = 1; k <= sys.lineCount && found == 0; ++k) {
        if (sys.line(k).formula == major->antecedent && IsOutOfScope(p, k) == 0) found = k;
    }
    if (found != 0) {
        CreateLine(p, major->consequent, kRuleOneJustification, line, found, sys.pendingLine);
    } else {
        ShowMessage(p, major->antecedent, 1);
    }
    RefreshWindow(p);
}

}  // namespace corvane
