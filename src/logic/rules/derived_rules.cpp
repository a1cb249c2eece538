/*
 * Prepares derivations that run through a known template formula. FindTemplate looks for a usable
 * line in the system, FitSyllogism and ConjunctionReplacements choose what replaces the template's
 * variables, and PlanTemplate substitutes and splits the instance into the formulas of two
 * successive detachments. Everything is computed as text and no line is created here; a case that
 * does not fit comes back as nothing, false or 0.
 */
#include "logic/rules/derived_rules.h"

#include <cstddef>

#include "logic/rules/rule_one.h"
#include "logic/rules/substitution.h"

namespace corvane {

namespace {

// The operands of a plain implication; nothing when the text is none.
std::optional<Detachment> ImplicationOf(std::string_view formula, const SlotTemplate& slotTemplate) {
    Slots slots;
    if (!DecomposeQuietly(formula, slotTemplate, slots)) return std::nullopt;
    return MajorPremise(slots);
}

}  // namespace

bool NormalisesTo(std::string_view formula, std::string_view templateText) {
    return FormOf(formula) == templateText;
}

bool ServesAsTemplate(const ProofLine& line, std::string_view templateText) {
    // A positive scope rules the line out: it marks a hypothesis or a nested discharge, or names
    // the hypothesis the line stands under.
    return line.scope <= 0 && NormalisesTo(line.formula, templateText);
}

bool ServesAsTemplate(const ProofSystem& system, int line, std::string_view templateText) {
    return line >= 1 && line <= system.lineCount && ServesAsTemplate(system.line(line), templateText);
}

// The lowest-numbered match wins; 0 means none, since lines count from 1.
int FindTemplate(const ProofSystem& system, std::string_view templateText) {
    for (int i = 1; i <= system.lineCount; ++i) {
        if (ServesAsTemplate(system, i, templateText)) return i;
    }
    return 0;
}

std::optional<SyllogismFit> FitSyllogism(const Slots& marked, const Slots& current) {
    const std::optional<Detachment> a = MajorPremise(marked);
    const std::optional<Detachment> b = MajorPremise(current);
    if (!a || !b) return std::nullopt;
    // A = (X→Y), B = (Y→Z).
    if (b->antecedent == a->consequent) {
        // Marked (P→Q) with current (Q→R) gives {Q, R, P}. This case is tested first, so it also
        // decides for (P→Q) and (Q→P), which fit both ways.
        return SyllogismFit{kSyllogismTemplate, {b->antecedent, b->consequent, a->antecedent}};
    }
    // B = (X→Y), A = (Y→Z).
    if (b->consequent == a->antecedent) {
        // Marked (Q→R) with current (P→Q) gives {P, Q, R}.
        return SyllogismFit{kChainTemplate, {b->antecedent, a->antecedent, a->consequent}};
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
    // Only the replacements that have a variable are checked; surplus entries at the end are not
    // looked at.
    for (std::size_t k = 0; k < variables; ++k) {
        if (replacements[k].empty()) return std::nullopt;
    }
    const SubstitutionOutcome outcome = SubstituteVariables(templateFormula, inventory, replacements);
    if (outcome.kind != SubstitutionOutcome::Kind::kMade) return std::nullopt;
    const std::optional<Detachment> first = ImplicationOf(outcome.formula, slotTemplate);
    if (!first) return std::nullopt;
    // The instance must have the shape (A→(B→C)). Detaching A leaves the middle (B→C), and
    // detaching B from that leaves the conclusion C.
    const std::optional<Detachment> second = ImplicationOf(first->consequent, slotTemplate);
    if (!second) return std::nullopt;
    TemplateSteps steps;
    steps.instance = outcome.formula;
    steps.justification = outcome.justification;
    steps.firstAntecedent = first->antecedent;
    steps.middle = first->consequent;
    steps.secondAntecedent = second->antecedent;
    steps.conclusion = second->consequent;
    return steps;
}

}  // namespace corvane
