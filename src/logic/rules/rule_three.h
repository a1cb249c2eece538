// Rule 3, universal generalisation: from a line φx the line (x)φx, the
// quantifier standing in front of the whole formula. Inside a conditional
// proof the variable must not be free in an open hypothesis.
//
// The plain functions here take texts, or a line of a system, and give
// texts; they show nothing, so that a line can be derived again from its
// premise by anyone who checks a saved system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "logic/language/syntax.h"
#include "logic/rules/conditional_proof.h"
#include "logic/store/proof_system.h"

namespace corvane {

// A formula carries at most this many quantifiers in front of its body.
inline constexpr int kMaxOuterQuantifiers = 4;

inline const std::string kRuleThreeJustification = " R3";
inline const std::string kCannotPerformRuleThree = "Cannot perform Rule 3.";
inline const std::string kCannotFindVariable = "Cannot find variable.";
inline const std::string kTooManyQuantifiers = "Too many quantifyers.";

// The individual variables (w to z) a formula offers for generalisation: the
// argument letters of its schematic (Greek) letters, each once, in order of
// first appearance. Sentence letters, capital predicate letters and the
// letters of quantifiers offer none, and neither does a text that is no
// formula.
std::string OfferedVariables(std::string_view formula);

// The question's list: "x/y" for the variables "xy".
std::string VariableChoices(std::string_view variables);

// Whether `letter` occurs free in `formula`, as the test against an open
// hypothesis reads it: an occurrence is bound only when it lies within the
// scope of a universal quantifier over the same letter (the quantifier's
// own letter included). The scope of a quantifier is the formula right
// behind it: its negation signs and quantifiers, then one letter with its
// argument letters or one bracketed group. An existential quantifier binds
// nothing here: under (Ex) the letter x counts as free. A letter that is no
// variable is free wherever it occurs.
bool OccursFree(std::string_view formula, char letter);

enum class GeneralisationOutcome {
    kMade,
    kTooManyQuantifiers,  // four quantifiers stand in front already
    kNotAFormula,         // the text does not pass the check
};

struct Generalisation {
    GeneralisationOutcome outcome = GeneralisationOutcome::kNotAFormula;
    std::string formula;  // when made: "(" variable ")" in front of the whole formula
};

// The formula quantified over `variable`: the new quantifier goes in front of
// every negation sign and quantifier of the formula's prefix.
Generalisation GeneraliseFormula(std::string_view formula, char variable, const SlotTemplate& slotTemplate);

enum class RuleThreeOutcome {
    kMade,
    kCannotPerform,       // the line offers no variable
    kCannotFindVariable,  // the key names no offered variable
    kConflict,            // the key's letter is free in an open hypothesis
    kTooManyQuantifiers,  // four quantifiers in front already; wins over the others
};

struct RuleThreeResult {
    RuleThreeOutcome outcome = RuleThreeOutcome::kCannotPerform;
    std::string formula;  // the new line's formula when made
    std::string message;  // the refusal as the screen shows it
    int conflictLine = 0; // the hypothesis named by a conflict
};

// "RCP conflict.  Variable-x is hypothesized free in line 3".
std::string ConflictMessage(char letter, int hypothesisLine);

// Rule 3 on a premise over the variable the user typed (`key`: one byte for
// an ordinary key, two for an extended one). `premiseInsideProof` tells that
// the premise's scope is positive (it lies inside a conditional proof, or
// is a hypothesis or a nested discharge line); then every open hypothesis
// is tested, outermost first, and the innermost one in which the key's
// letter is free names the conflict.
RuleThreeResult ApplyRuleThree(std::string_view formula, std::string_view key, bool premiseInsideProof,
                               const std::vector<OpenHypothesis>& openHypotheses,
                               const SlotTemplate& slotTemplate);
// The same on line `line` of the system as it stands: the premise is that
// line's formula (none for a number that is no line), inside a proof when
// its scope is positive, tested against the open hypotheses of the system.
RuleThreeResult ApplyRuleThree(const ProofSystem& system, int line, std::string_view key,
                               const SlotTemplate& slotTemplate);

}  // namespace corvane
