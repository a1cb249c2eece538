// The block, Change all and the Rule of Replacement as plain functions of
// their lines, for the commands and for anyone who re-derives a line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "formula/syntax.h"
#include "store/proof_system.h"

namespace corvane {

// A justification that is a substitution list (" p/(qvr); s/~t"), as Rule 2
// and the derived rules write it; the fixed words that mark the other kinds
// of line (" Axiom", " R1", " HP", ...) never hold a "/".
bool IsSubstitutionList(std::string_view justification);

// Change all: the line with every `from` renamed `to`, in its formula and,
// for a substitution line, in its substitution list; never in the fixed
// word of another kind of line. Nothing when `from` is not of the class
// first..last or `to` is used in the line already.
std::optional<ProofLine> RenameLetter(const ProofLine& line, char from, char to, char first, char last);

// The Rule of Replacement: the marked line, given as the text before the
// block, the block and the text after it, with the block replaced by the
// other side of an equivalence that has no prefix. Nothing when the
// equivalence is none or the block is neither of its sides. The block must
// be a formula; the caller checks that with its own display.
std::optional<std::string> ReplaceByEquivalence(std::string_view equivalence, std::string_view before,
                                                std::string_view block, std::string_view after,
                                                const SlotTemplate& slotTemplate);

}  // namespace corvane
