// Rule 3: universal generalisation.
#include "logic/rules/rule_three.h"

#include <algorithm>
#include <cstddef>

#include "logic/language/atoms.h"

namespace corvane {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool IsSchematicLetter(unsigned char c) { return c >= 224 && c <= 238; }

// The prefix slots of a formula: four (negations, quantifier) pairs in slots
// 1 to 8, the negations before the body in slot 9. False when the text does
// not pass the check or its slots do not give it back whole.
bool Decompose(std::string_view formula, const SlotTemplate& slotTemplate, Slots& slots) {
    if (formula.empty() || !DecomposeQuietly(formula, slotTemplate, slots)) return false;
    return JoinSlots(slots, 1, kTemplateSlots, 1) == formula;
}

}  // namespace

std::string OfferedVariables(std::string_view formula) {
    if (formula.empty() || !FormulaFaults(formula).empty()) return {};
    std::string variables;
    for (const AtomEntry& entry : CollectAtoms(formula, false).entries) {
        if (entry.text.size() < 2 || !IsSchematicLetter(static_cast<unsigned char>(entry.text[0]))) continue;
        for (std::size_t k = 1; k < entry.text.size(); ++k) {
            if (variables.find(entry.text[k]) == std::string::npos) variables.push_back(entry.text[k]);
        }
    }
    return variables;
}

std::string VariableChoices(std::string_view variables) {
    std::string choices;
    for (const char v : variables) {
        if (!choices.empty()) choices.push_back('/');
        choices.push_back(v);
    }
    return choices;
}

bool OccursFree(std::string_view formula, char letter) {
    std::vector<bool> bound(formula.size(), false);
    if (IsArgumentLetter(static_cast<unsigned char>(letter))) {
        const std::vector<std::size_t> brackets = MatchingBrackets(formula);
        for (std::size_t i = 0; i + 2 < formula.size(); ++i) {
            if (formula[i] != '(' || formula[i + 1] != letter || formula[i + 2] != ')') continue;
            // A quantifier whose scope cannot be read binds nothing.
            const std::size_t end = FormulaEnd(formula, i + 3, brackets);
            if (end == kNone) continue;
            std::fill(bound.begin() + static_cast<std::ptrdiff_t>(i), bound.begin() + static_cast<std::ptrdiff_t>(end),
                      true);
        }
    }
    for (std::size_t i = 0; i < formula.size(); ++i) {
        if (formula[i] == letter && !bound[i]) return true;
    }
    return false;
}

Generalisation GeneraliseFormula(std::string_view formula, char variable, const SlotTemplate& slotTemplate) {
    Slots slots{};
    if (!Decompose(formula, slotTemplate, slots)) return {GeneralisationOutcome::kNotAFormula, {}};
    const std::size_t last = 2 * kMaxOuterQuantifiers;  // slot 8, the last quantifier slot
    if (!slots[last].empty()) return {GeneralisationOutcome::kTooManyQuantifiers, {}};
    // Every pair moves one place inward; the new quantifier takes the first.
    for (std::size_t k = last; k >= 3; --k) slots[k] = slots[k - 2];
    slots[1].clear();
    slots[2] = std::string("(") + variable + ")";
    return {GeneralisationOutcome::kMade, JoinSlots(slots, 1, kTemplateSlots, 1)};
}

std::string ConflictMessage(char letter, int hypothesisLine) {
    // The number as the line references show it: a blank in front unless
    // it is negative.
    return "RCP conflict.  Variable-" + std::string(1, letter) + " is hypothesized free in line" +
           (hypothesisLine < 0 ? "" : " ") + std::to_string(hypothesisLine);
}

RuleThreeResult ApplyRuleThree(std::string_view formula, std::string_view key, bool premiseInsideProof,
                               const std::vector<OpenHypothesis>& openHypotheses,
                               const SlotTemplate& slotTemplate) {
    RuleThreeResult result;
    const std::string variables = OfferedVariables(formula);
    if (variables.empty()) {
        result.outcome = RuleThreeOutcome::kCannotPerform;
        result.message = kCannotPerformRuleThree;
        return result;
    }
    // An extended key is no character: it names no variable and stands in
    // no hypothesis.
    const bool character = key.size() == 1;
    const char letter = character ? key[0] : '\0';
    bool accepted = character && IsArgumentLetter(static_cast<unsigned char>(letter)) &&
                    variables.find(letter) != std::string::npos;
    result.outcome = RuleThreeOutcome::kCannotFindVariable;
    result.message = kCannotFindVariable;
    if (premiseInsideProof && character) {
        for (const OpenHypothesis& h : openHypotheses) {
            if (!OccursFree(h.formula, letter)) continue;
            accepted = false;
            result.outcome = RuleThreeOutcome::kConflict;
            result.message = ConflictMessage(letter, h.line);
            result.conflictLine = h.line;
        }
    }
    Slots slots{};
    if (!Decompose(formula, slotTemplate, slots)) {
        result = {RuleThreeOutcome::kCannotPerform, {}, kCannotPerformRuleThree, 0};
    } else if (!slots[2 * kMaxOuterQuantifiers].empty()) {
        result = {RuleThreeOutcome::kTooManyQuantifiers, {}, kTooManyQuantifiers, 0};
    } else if (accepted) {
        result = {RuleThreeOutcome::kMade, GeneraliseFormula(formula, letter, slotTemplate).formula, {}, 0};
    }
    return result;
}

RuleThreeResult ApplyRuleThree(const ProofSystem& system, int line, std::string_view key,
                               const SlotTemplate& slotTemplate) {
    const bool exists = line >= 1 && line <= system.lineCount;
    const std::string formula = exists ? system.line(line).formula : std::string();
    const bool insideProof = exists && system.line(line).scope > 0;
    return ApplyRuleThree(formula, key, insideProof, OpenHypotheses(system), slotTemplate);
}

}  // namespace corvane
