#include "logic/rules/rule_one.h"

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

RuleOneResult Detach(const ProofSystem& system, int major, const SlotTemplate& slotTemplate) {
    RuleOneResult result;
    if (major < 1 || major > system.lineCount) return result;
    const std::optional<Detachment> premise = MajorPremise(system.line(major).formula, slotTemplate);
    if (!premise || IsOutOfScope(system, major) != 0) return result;
    result.outcome = DetachOutcome::kNoAntecedent;
    result.antecedent = premise->antecedent;
    for (int k = 1; k <= system.lineCount; ++k) {
        if (system.line(k).formula == premise->antecedent && IsOutOfScope(system, k) == 0) {
            result.outcome = DetachOutcome::kDetached;
            result.consequent = premise->consequent;
            result.minorLine = k;
            break;
        }
    }
    return result;
}

}  // namespace corvane
