/*
 * Applies modus ponens to the current line: the formula is split into slots, its antecedent is
 * looked up among the system's lines, and the consequent becomes a new line that refers to both.
 * When no usable line matches, the antecedent is shown instead.
 */
#include "app/commands.h"
#include "app/program.h"
#include "formula/syntax.h"
#include "ui/proof_window.h"
#include "ui/screen_procs.h"

namespace corvane {

void RuleOneCommand(Program& p) {
    ProofSystem& sys = p.system;
    const int line = p.view.currentLine;
    const std::string formula = line >= 1 && line <= sys.lineCount ? sys.line(line).formula : std::string();
    DecomposeFormula(p, formula);
    const Slots& slots = p.formula.formulaSlots;
    const bool implication = slots[25] == std::string(1, kImplies);
    if (!JoinSlots(slots, 1, 9, 1).empty() || IsOutOfScope(p, line) != 0 || !implication) {
        ShowMessage(p, "Cannot perform Rule 1.");
        RefreshWindow(p);
        return;
    }
    const std::string antecedent = JoinSlots(slots, 11, 24, 1);
    const std::string consequent = JoinSlots(slots, 26, 39, 1);
    ClearRows(p, 15, 17);
    p.screen().Print("Searching...");
    int found = 0;
    // The search stops at the lowest-numbered usable match; the comparison is of exact text, so a
    // differently written equivalent is not found.
    for (int k = 1; k <= sys.lineCount && found == 0; ++k) {
        if (sys.line(k).formula == antecedent && IsOutOfScope(p, k) == 0) found = k;
    }
    if (found != 0) {
        CreateLine(p, consequent, " R1", line, found, sys.pendingLine);
    } else {
        ShowMessage(p, antecedent, 1);
    }
    RefreshWindow(p);
}

}  // namespace corvane
