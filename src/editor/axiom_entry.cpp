#include "editor/commands.h"
#include "editor/program.h"
#include "logic/language/syntax.h"
#include "logic/semantics/evaluation.h"
#include "editor/menus.h"
#include "editor/proof_window.h"
#include "ui/screen_procs.h"
#include "editor/system_edit.h"
#include "editor/formula_entry.h"

namespace corvane {

namespace {

inline const std::string kAxiomJustification = " Axiom";
constexpr int kAxiomField = 67;

// Adds the axiom after the last one. The axiom count always equals the
// number of axiom lines, also when the line is refused.
void AddAxiom(Program& p, const std::string& formula) {
    ProofSystem& sys = p.system;
    const int linesBefore = sys.lineCount;
    ++sys.axiomCount;
    sys.pendingLine = -1;
    int position = sys.axiomCount;
    try {
        CreateLine(p, formula, kAxiomJustification, sys.axiomCount, 0, position);
    } catch (...) {
        if (sys.lineCount == linesBefore) --sys.axiomCount;
        throw;
    }
    if (sys.lineCount == linesBefore) --sys.axiomCount;
}

}  // namespace

void AxiomCommand(Program& p) {
    ProofSystem& sys = p.system;
    std::string entry;
    bool more = true;
    while (more) {
        DrawBars(p, kBarSymbols, 0);
        ClearRows(p, 15, 17);
        p.screen().Print("Enter axiom: ");
        LineEdit(p, kAxiomField, 3, entry);
        entry = p.input.editResult;
        more = !entry.empty();

        std::string text = entry;
        CheckFormula(p, text);
        if (p.formula.formulaError == 0) CheckWholeFormula(p, text);
        if (p.formula.formulaError == 0 && !text.empty()) {
            // The line the axiom is going to take: what stands there now is
            // kept in the scratch line while the candidate is judged.
            const int candidateLine = sys.axiomCount + 1;
            if (candidateLine <= maxLines) sys.SetFormula(0, sys.line(candidateLine).formula);
            entry = CheckTautology(p, entry);
            if (!entry.empty()) AddAxiom(p, entry);
            entry.clear();
        }
    }
    RefreshWindow(p);
    DrawBars(p, p.menu.menuLevel, 0);
}

}  // namespace corvane
