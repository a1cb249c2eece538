// The block, Change all and the Rule of Replacement as plain functions of
// their lines, for the commands and for anyone who re-derives a line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logic/language/syntax.h"
#include "logic/store/proof_system.h"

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

// Whether a block stands in its line as a whole formula: the block is one
// formula from its first character to its last, and no argument letter
// follows it (φx taken from φxy is part of an atom, no formula of the line).
bool BlockIsWholeFormula(std::string_view block, std::string_view after);

// A replacement inside the scope of a quantifier over v is sound only when
// the equivalence rests on no hypothesis in which v is free (so that it
// holds for every v). Given the formulas of the hypotheses the equivalence
// rests on, the first variable bound at the block that is free in one of
// them; '\0' when there is none.
char CapturedVariable(std::string_view before, std::string_view block, std::string_view after,
                      const std::vector<std::string>& hypotheses);

// Whether a system still holds together with line `n` changed to
// `changed`: the first line that the checker's line check finds at fault
// with the change and not without it, 0 when there is none. Lines 1..
// lineCount of `system` are judged.
int FirstLineBrokenBy(const ProofSystem& system, int n, const ProofLine& changed);

// The Rule of Replacement: the marked line, given as the text before the
// block, the block and the text after it, with the block replaced by the
// other side of an equivalence that has no prefix. Nothing when the
// equivalence is none or the block is neither of its sides. The block must
// be a formula; the caller checks that with its own display. Nothing either
// when the block is no whole formula of the line (BlockIsWholeFormula).
std::optional<std::string> ReplaceByEquivalence(std::string_view equivalence, std::string_view before,
                                                std::string_view block, std::string_view after,
                                                const SlotTemplate& slotTemplate);

// Whether the block, with the text before and after it as it was taken,
// still makes up line `line` of the system: a line changed in place, or a
// marked line moved elsewhere, leaves a block that can no longer be
// rewritten into a line derived from it. False for a number that is no line.
bool BlockStandsInLine(const ProofSystem& system, int line, std::string_view before, std::string_view block,
                       std::string_view after);

// The Rule of Replacement in the system as it stands: line `markedLine`,
// whose block is given with the text before and after it, with the block
// replaced by the other side of the equivalence in line `equivalenceLine`.
// Nothing when either is no line in scope, when the block no longer stands
// in the marked line, when the block lies under a quantifier whose variable
// is free in a hypothesis the equivalence may rest on (every open one when
// the equivalence lies inside a proof), or when ReplaceByEquivalence gives
// nothing. The block must be a formula, as for ReplaceByEquivalence.
std::optional<std::string> ReplaceBlock(const ProofSystem& system, int equivalenceLine, int markedLine,
                                        std::string_view before, std::string_view block, std::string_view after,
                                        const SlotTemplate& slotTemplate);

}  // namespace corvane
