// Rule 1, detachment: from a line (P→Q) and a line P the line Q. The
// decision which line can be detached is a plain function of its formula,
// for the command and for anyone who re-derives a saved line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "logic/language/syntax.h"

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

}  // namespace corvane
