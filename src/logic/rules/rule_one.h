// Rule 1, detachment: from a line (P→Q) and a line P the line Q. The
// decision which line can be detached is a plain function of its formula,
// for the command and for anyone who re-derives a saved line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "logic/language/syntax.h"
#include "logic/store/proof_system.h"

namespace corvane {

inline const std::string kRuleOneJustification = " R1";

// The two operands of a major premise, each with its own prefix and
// argument letters, exactly as they stand in it.
struct Detachment {
    std::string antecedent;
    std::string consequent;
};

// The operands when the slots (a decomposition, slots 1..40) hold an
// implication with nothing in front of it as a whole: no negation sign and
// no quantifier. Nothing otherwise, also for empty slots.
std::optional<Detachment> MajorPremise(const Slots& slots);
// The same on a formula; nothing when the text is no formula.
std::optional<Detachment> MajorPremise(std::string_view formula, const SlotTemplate& slotTemplate);

enum class DetachOutcome {
    kDetached,       // the consequent follows from the major and the minor premise
    kCannotPerform,  // the line is no whole plain implication, or it is out of scope
    kNoAntecedent,   // no line in scope holds the antecedent
};

struct RuleOneResult {
    DetachOutcome outcome = DetachOutcome::kCannotPerform;
    std::string antecedent;  // what was looked for, unless the rule cannot be performed
    std::string consequent;  // the new line's formula when detached
    int minorLine = 0;       // the line that holds the antecedent when detached
};

// Rule 1 on line `major` of the system as it stands (the scope test of
// IsOutOfScope): the line must be in scope and hold a whole plain
// implication; the minor premise is the first line in scope whose formula
// is the antecedent, letter for letter.
RuleOneResult Detach(const ProofSystem& system, int major, const SlotTemplate& slotTemplate);

}  // namespace corvane
