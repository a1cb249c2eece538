// The dialogs around a typed formula: each asks the language or the
// semantics for the verdict and shows it on rows 15 to 17.
#include "editor/formula_entry.h"

#include "editor/menus.h"
#include "editor/program.h"
#include "logic/language/atoms.h"
#include "logic/language/syntax.h"
#include "logic/semantics/row_program.h"
#include "ui/screen_procs.h"

namespace corvane {

namespace {

const std::string kNotTautologyWarning = "WARNING: Not a tautology.  Do wish to add this line?";
const std::string kTooComplexWarning = "WARNING: Too complex to check.  Do you wish to add this line?";

}  // namespace

void ShowFormulaError(Program& p, std::string_view text, std::string_view message) {
    ClearRows(p, 15, 16);
    p.formula.formulaError = 1;
    p.screen().PrintGlyphs(text);
    p.screen().Locate(16, 1);
    p.screen().Print(message);
    DrawBars(p, kBarContinue, 3);
    WaitKey(p, 0, 0, 1);
    DrawBars(p, p.menu.menuLevel, 0);
    ClearRows(p, 15, 16);
}

void ValidateFormula(Program& p, std::string_view text) {
    p.formula.formulaError = 0;
    for (const std::string& message : FormulaFaults(text)) ShowFormulaError(p, text, message);
}

void DecomposeFormula(Program& p, std::string_view text) {
    Slots& slots = p.formula.formulaSlots;
    for (int k = 1; k <= kTemplateSlots; ++k) slots[static_cast<std::size_t>(k)].clear();
    ValidateFormula(p, text);
    if (p.formula.formulaError == 1) return;
    FillSlots(text, p.formula.slotTemplate, slots);
}

void CheckFormula(Program& p, std::string& text) {
    if (HasBinaryConnective(text)) {
        DecomposeFormula(p, text);
        if (p.formula.formulaError == 0 && !HasBinaryConnective(p.formula.formulaSlots[25])) {
            ShowFormulaError(p, text, kMisplacedMessage);
        }
        if (p.formula.formulaError == 1) text.clear();
    } else if (!text.empty()) {
        ValidateFormula(p, text);
    }
}

void CheckWholeFormula(Program& p, std::string_view text, bool negationsMayFollow) {
    if (PassesWholeFormula(text, negationsMayFollow)) return;
    ShowFormulaError(p, text, kBracketMessage);
}

void CollectAtoms(Program& p) {
    p.formula.atomInventory = CollectAtoms(p.input.editResult, p.menu.keyMode == 1);
}

std::string CheckTautology(Program& p, const std::string& candidate) {
    const TautologyVerdict verdict = DecideTautology(candidate, p.tables, p.formula.slotTemplate);
    if (verdict == TautologyVerdict::kTautology) return candidate;
    DrawBars(p, kBarContinue, 3);
    ClearRows(p, 16, 17);
    p.screen().Print(verdict == TautologyVerdict::kNotTautology ? kNotTautologyWarning : kTooComplexWarning);
    WaitKeyHere(p);
    const int code = p.input.keyCode;
    std::string answer = (code == 89 || code == 121 || code == 13) ? candidate : std::string();
    ClearRows(p, 15, 17);
    return answer;
}

}  // namespace corvane
