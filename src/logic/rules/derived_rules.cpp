#include "logic/rules/derived_rules.h"

#include <cstddef>

#include "editor/commands.h"
#include "editor/program.h"
#include "logic/rules/substitution.h"
#include "editor/menus.h"
#include "editor/proof_window.h"
#include "ui/screen_procs.h"
#include "editor/system_edit.h"
#include "editor/rule_commands.h"
#include "editor/formula_entry.h"

namespace corvane {

namespace {

const std::string kImplication(1, kImplies);

const std::string& Slot(const Slots& slots, int k) { return slots[static_cast<std::size_t>(k)]; }

// An implication with nothing in front of it as a whole.
bool IsPlainImplication(const Slots& slots) {
    return JoinSlots(slots, 1, 9, 1).empty() && Slot(slots, 25) == kImplication;
}

std::string LeftOperand(const Slots& slots) { return JoinSlots(slots, 11, 24, 1); }
std::string RightOperand(const Slots& slots) { return JoinSlots(slots, 26, 39, 1); }

// The antecedent and consequent of a plain implication; false when the
// text is none.
bool Detach(std::string_view formula, const SlotTemplate& slotTemplate, std::string& antecedent,
            std::string& consequent) {
    Slots slots;
    if (!DecomposeQuietly(formula, slotTemplate, slots) || !IsPlainImplication(slots)) return false;
    antecedent = LeftOperand(slots);
    consequent = RightOperand(slots);
    return true;
}

bool IsSystemLine(const Program& p, int n) { return n >= 1 && n <= p.system.lineCount; }

const std::string& FormulaAt(const Program& p, int n) { return p.system.line(n).formula; }

const std::string& TemplateText(const Program& p, int k) {
    return p.formula.templateTheorems[static_cast<std::size_t>(k)];
}

// The instance and the two detachments from template line `line` with the
// replacements given, the current line left as it was.
void RunTemplate(Program& p, int line, const ReplacementList& replacements) {
    const int current = p.view.currentLine;
    ReplacementList& list = p.formula.replacementList;
    list.assign(static_cast<std::size_t>(kReplacementSlots), std::string());
    for (std::size_t k = 0; k < replacements.size() && k < list.size(); ++k) list[k] = replacements[k];
    p.input.editResult = FormulaAt(p, line);
    p.view.currentLine = line;
    ApplyTemplate(p);
    p.view.currentLine = current;
}

// The last step of both rules: the bar of the menu and the window.
void FinishDerivedRule(Program& p) {
    DrawBars(p, p.menu.menuLevel, 0);
    RefreshWindow(p);
}

}  // namespace

std::string FormOf(std::string_view formula) {
    const AtomInventory inventory = CollectAtoms(formula, false);
    return SubstituteAtoms(formula, inventory, FormNames(inventory.atomCount()));
}

bool NormalisesTo(std::string_view formula, std::string_view templateText) {
    return FormOf(formula) == templateText;
}

bool ServesAsTemplate(const ProofLine& line, std::string_view templateText) {
    return line.scope <= 0 && NormalisesTo(line.formula, templateText);
}

int FindTemplate(const ProofSystem& system, std::string_view templateText) {
    for (int i = 1; i <= system.lineCount; ++i) {
        if (ServesAsTemplate(system.line(i), templateText)) return i;
    }
    return 0;
}

std::optional<SyllogismFit> FitSyllogism(const Slots& marked, const Slots& current) {
    if (!IsPlainImplication(marked) || !IsPlainImplication(current)) return std::nullopt;
    // A = (X→Y), B = (Y→Z).
    if (LeftOperand(current) == RightOperand(marked)) {
        return SyllogismFit{kSyllogismTemplate, {LeftOperand(current), RightOperand(current), LeftOperand(marked)}};
    }
    // B = (X→Y), A = (Y→Z).
    if (RightOperand(current) == LeftOperand(marked)) {
        return SyllogismFit{kChainTemplate, {LeftOperand(current), LeftOperand(marked), RightOperand(marked)}};
    }
    return std::nullopt;
}

std::optional<SyllogismFit> FitSyllogism(std::string_view marked, std::string_view current,
                                         const SlotTemplate& slotTemplate) {
    Slots a;
    Slots b;
    if (!DecomposeQuietly(marked, slotTemplate, a) || !DecomposeQuietly(current, slotTemplate, b)) {
        return std::nullopt;
    }
    return FitSyllogism(a, b);
}

ReplacementList ConjunctionReplacements(std::string_view marked, std::string_view current) {
    return {std::string(current), std::string(marked)};
}

std::optional<TemplateSteps> PlanTemplate(std::string_view templateFormula, const ReplacementList& replacements,
                                          const SlotTemplate& slotTemplate) {
    const AtomInventory inventory = CollectAtoms(templateFormula, false);
    const std::size_t variables = inventory.entries.size();
    if (variables == 0 || variables > static_cast<std::size_t>(kReplacementSlots) ||
        replacements.size() < variables) {
        return std::nullopt;
    }
    for (std::size_t k = 0; k < variables; ++k) {
        if (replacements[k].empty()) return std::nullopt;
    }
    const SubstitutionOutcome outcome = SubstituteVariables(templateFormula, inventory, replacements);
    if (outcome.kind != SubstitutionOutcome::Kind::kMade) return std::nullopt;
    TemplateSteps steps;
    steps.instance = outcome.formula;
    steps.justification = outcome.justification;
    if (!Detach(steps.instance, slotTemplate, steps.firstAntecedent, steps.middle) ||
        !Detach(steps.middle, slotTemplate, steps.secondAntecedent, steps.conclusion)) {
        return std::nullopt;
    }
    return steps;
}

void FindTemplateLine(Program& p, int k) {
    PleaseWait(p);
    const std::string& text = TemplateText(p, k);
    int& found = p.system.templateLine[static_cast<std::size_t>(k)];
    found = FindTemplate(p.system, text);
    if (found == 0) ShowMessage(p, text, 1);
}

int TemplateLine(Program& p, int k) {
    int& remembered = p.system.templateLine[static_cast<std::size_t>(k)];
    // A line changed in place, loaded over or moved into a conditional
    // proof no longer holds the template; its instance would be of another
    // formula.
    if (remembered != 0 && !(IsSystemLine(p, remembered) &&
                             ServesAsTemplate(p.system.line(remembered), TemplateText(p, k)))) {
        remembered = 0;
    }
    if (remembered == 0) FindTemplateLine(p, k);
    return remembered;
}

void ApplyTemplate(Program& p) {
    ProofSystem& sys = p.system;
    sys.pendingLine = sys.lineCount + 1;
    p.formula.atomInventory = CollectAtoms(p.input.editResult, false);
    int before = sys.lineCount;
    PerformSubstitution(p, p.view.currentLine);
    // Each detachment works on the line the step before appended; when a
    // step made nothing, the last line is another one and the rule ends.
    for (int step = 0; step < 2 && sys.lineCount > before; ++step) {
        p.view.currentLine = sys.lineCount;
        sys.pendingLine = sys.lineCount + 1;
        before = sys.lineCount;
        RuleOneCommand(p);
    }
    sys.pendingLine = 0;
}

void DerivedRuleOne(Program& p) {
    const int current = p.view.currentLine;  // B
    const int marked = p.view.blockLine;     // A
    if (!IsSystemLine(p, marked) || !IsSystemLine(p, current)) {
        ShowMessage(p, kDerivedRuleOneRefused);
        FinishDerivedRule(p);
        return;
    }
    DecomposeFormula(p, FormulaAt(p, marked));
    for (int k = 1; k <= kTemplateSlots; ++k) {
        p.formula.savedSlots[static_cast<std::size_t>(k)] = p.formula.formulaSlots[static_cast<std::size_t>(k)];
    }
    DecomposeFormula(p, FormulaAt(p, current));
    if (IsOutOfScope(p, marked) == 1 && IsOutOfScope(p, current) == 1) {
        ShowMessage(p, kDerivedRuleOneConflict);
        FinishDerivedRule(p);
        return;
    }
    const std::optional<SyllogismFit> fit = FitSyllogism(p.formula.savedSlots, p.formula.formulaSlots);
    if (!fit) {
        ShowMessage(p, kDerivedRuleOneRefused);
        FinishDerivedRule(p);
        return;
    }
    const int line = TemplateLine(p, fit->templateIndex);
    if (line != 0) {
        if (PlanTemplate(FormulaAt(p, line), fit->replacements, p.formula.slotTemplate)) {
            RunTemplate(p, line, fit->replacements);
        } else {
            ShowMessage(p, kDerivedRuleOneRefused);
        }
    }
    FinishDerivedRule(p);
}

void DerivedRuleTwo(Program& p) {
    const int current = p.view.currentLine;  // B
    const int marked = p.view.blockLine;     // A
    if (!IsSystemLine(p, marked) || !IsSystemLine(p, current)) {
        ShowMessage(p, kDerivedRuleTwoRefused);
        FinishDerivedRule(p);
        return;
    }
    const int line = TemplateLine(p, kConjunctionTemplate);
    const ReplacementList replacements = ConjunctionReplacements(FormulaAt(p, marked), FormulaAt(p, current));
    if (line != 0 && IsOutOfScope(p, marked) == 0 && IsOutOfScope(p, current) == 0 &&
        PlanTemplate(FormulaAt(p, line), replacements, p.formula.slotTemplate)) {
        RunTemplate(p, line, replacements);
    } else {
        ShowMessage(p, kDerivedRuleTwoRefused);
    }
    FinishDerivedRule(p);
}

}  // namespace corvane
