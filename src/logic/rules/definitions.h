// The four definitions: a block of a line rewritten into its defined or its
// defining form, in whichever direction fits, and the rewritten line as a
// new line. The rewriting is a set of plain functions of the block and the
// text around it, for the commands and for anyone who re-derives a line.
//
//   Def 1   (P→Q)   (~PvQ)
//   Def 2   (P+Q)   ~(~Pv~Q)
//   Def 3   (P=Q)   ((P→Q)+(Q→P))
//   Def 4   (Ex)    ~(x)~
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "logic/language/syntax.h"

namespace corvane {

// "D1".."D4": the word a definition line is justified by (after a blank).
std::string DefinitionWord(int number);

// Definitions 1 to 3 on slots 1..40 that hold the decomposition of `block`
// (slots 0 and 41 hold the text before and after it): the forward direction
// is tried first, the backward one only when it does not fit; the direction
// that fits rewrites the slots so that joining 0..41 gives the new line.
// Whatever of the block the slots leave aside (letters or negation signs
// behind the whole formula) is kept behind the rewritten formula. False,
// with the slots as they were, when neither direction fits.
bool TransformSlots(int number, std::string_view block, Slots& slots, const SlotTemplate& slotTemplate);

// Definition 4 on the raw block text: (Ev) becomes ~(v)~ and ~(v)~ becomes
// (Ev). Nothing when neither fits.
std::optional<std::string> DefinitionFourText(std::string_view before, std::string_view block,
                                              std::string_view after);

enum class DefinitionOutcome {
    kRewritten,
    kFitsNeither,  // "Cannot perform Definition n."
    kNotAFormula,  // Definitions 1 to 3: the syntax message, then the refusal
};

struct DefinitionResult {
    DefinitionOutcome outcome = DefinitionOutcome::kFitsNeither;
    std::string formula;  // the whole new line when rewritten
};

// Definition `number` (1 to 4) on the block of a line, given as the text
// before the block, the block and the text after it.
DefinitionResult ApplyDefinition(int number, std::string_view before, std::string_view block,
                                 std::string_view after, const SlotTemplate& slotTemplate);

}  // namespace corvane
