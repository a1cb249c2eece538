// Rule 2, uniform substitution: the plain substitution of a replacement list
// into a formula, and the tests that decide whether a line may be
// substituted into and whether a substitution is sound.
#pragma once

#include <string>
#include <string_view>

#include "logic/language/atoms.h"
#include "logic/store/proof_system.h"

namespace corvane {

// At most this many variables receive a replacement: the slots of the
// replacement list. Variables past the eleventh stay as they are.
inline constexpr int kReplacementSlots = 11;

struct SubstitutionOutcome {
    enum class Kind {
        kMade,       // `formula` and `justification` hold the new line
        kNothing,    // every replacement is empty: nothing to do
        kCancelled,  // a replacement ends in "~": the whole substitution is dropped
    };
    Kind kind = Kind::kNothing;
    std::string formula;
    std::string justification;  // with its leading blank, such as " p/(qvr); s/~t"
};

// Substitutes `replacements` (entry k for inventory entry k; only the first
// kReplacementSlots count, missing ones are empty) into `formula`, whose
// inventory `inventory` must be. Simultaneous: p/q with q/p swaps the two.
// The replacements are taken as they are; no check of their syntax.
SubstitutionOutcome SubstituteVariables(std::string_view formula, const AtomInventory& inventory,
                                        const ReplacementList& replacements);

// A Greek (schematic) variable may not be replaced by a text that starts
// like a sentence letter (codes 91 to 118); the editor asks again.
bool RefusesReplacement(std::string_view variable, std::string_view replacement);

// Substitution is sound only on a line that rests on no hypothesis: Rule 2
// refuses a hypothesis and every line inside a conditional proof (any line
// whose scope is positive). The second row of the refusal names the
// hypothesis: "Line 1 is a hypothesis." or "Line 3 rests on the hypothesis
// in line 1."; empty when line `source` may be substituted into.
std::string SubstitutionBarred(const ProofSystem& system, int source);

// Rule 2 replaces atom texts; with predicate letters and quantifiers that
// is sound only when (1) the atoms of one predicate letter (the same letter
// with as many argument letters: φx and φy) are replaced alike, all by one
// formula of their arguments or none of them, and (2) no replacement puts a
// variable of its own, not an argument of the atom it replaces, where a
// quantifier of the line binds it. Why a substitution is not, in the
// user's words; empty when it is sound.
std::string SubstitutionUnsound(std::string_view formula, const AtomInventory& inventory,
                                const ReplacementList& replacements);

}  // namespace corvane
