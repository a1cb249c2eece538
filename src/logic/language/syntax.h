// The syntax check of formulas and their decomposition into forty slots.
//
// The check is a character scan with counters; a text with connectives or
// brackets that passes it is then read whole, operand by operand, so that
// every formula that passes fits the slots at every depth: no operand
// carries more than four argument letters or four quantifiers, none lacks a
// body, and every bracket holds exactly two operands and a connective.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "logic/language/symbols.h"

namespace corvane {

using Slots = std::array<std::string, kSlotCount>;
using SlotTemplate = std::array<int, kTemplateSlots + 1>;

inline const std::string kBracketMessage = "Line is improperly bracketed or missing logical operator.";
inline const std::string kVariableMessage = "Improper variable.";
inline const std::string kIllegalMessage = "^ Illegal character.";
inline const std::string kMisplacedMessage = "Line contains misplaced logical operator.";

// -1 for an empty text; otherwise the sum, over the symbols 0..lastIndex of
// the symbol table, of the 1-based position of their first occurrence.
int SymbolScore(std::string_view text, int lastIndex);
bool HasBinaryConnective(std::string_view text);

// The letters of the language: sentence letters a..u, individual variables
// w..z (the argument letters), predicate letters: the capitals but E, and
// the Greek (schematic) letters.
bool IsSentenceLetter(unsigned char c);
bool IsArgumentLetter(unsigned char c);
bool IsPredicateLetter(unsigned char c);
// The length of the quantifier (x) or (Ex) at `pos` (0-based), its variable
// one of w..z; 0 when none stands there.
std::size_t QuantifierLength(std::string_view text, std::size_t pos);
// For each "(" of a text the position of its matching ")"; npos where it
// has none (and at every other position).
std::vector<std::size_t> MatchingBrackets(std::string_view text);
// Whether position `pos` holds the variable of a quantifier, the x of (x)
// or (Ex): a binding, no occurrence.
bool IsQuantifierVariable(std::string_view text, std::size_t pos);
// One past the end of the formula that starts at `pos`, read as the check
// reads one: negation signs and quantifiers, then a letter with its
// argument letters or a bracketed group (`brackets` from MatchingBrackets).
// npos when none starts there.
std::size_t FormulaEnd(std::string_view text, std::size_t pos, const std::vector<std::size_t>& brackets);
// One past the end of the formula the text starts with; npos when none
// starts there.
std::size_t FirstFormulaEnd(std::string_view text);
// Whether the text is one formula from its first character to its last:
// nothing stands behind it, no letter, no negation sign.
bool IsWholeFormula(std::string_view text);
// The individual variables that occur free in a formula, each once, in
// order of first appearance: argument letters outside every quantifier,
// (v) or (Ev), over them.
std::string FreeVariables(std::string_view formula);
// The variables of the quantifiers, (v) and (Ev), in whose scope position
// `pos` (0-based) of a formula lies, outermost first, each once.
std::string VariablesBoundAt(std::string_view formula, std::size_t pos);

// The syntax check: the messages of the error displays the text brings, in
// order: none, one, or two (a structural one, then the illegal character).
// The illegal character's message stands behind p - 1 blanks, p the 1-based
// position of the leftmost illegal character, so that its caret stands
// under that character when the message is shown beneath the text. The
// whole reading adds its one message only to a text the scan passed.
std::vector<std::string> FormulaFaults(std::string_view text);

// The decomposition steps of a text that passed the check: empties slots
// 1..40 and fills them by the template. Slots 0 and 41 are not touched.
void FillSlots(std::string_view text, const SlotTemplate& slotTemplate, Slots& slots);
// Silent decomposition: empties slots 1..40 and fills them when the text
// passes the check; returns whether it passed.
bool DecomposeQuietly(std::string_view text, const SlotTemplate& slotTemplate, Slots& slots);
std::string JoinSlots(const Slots& slots, int from, int to, int step);
// The slot template of the decomposition the program and the checker use.
SlotTemplate StandardSlotTemplate();

// Whether a text is one formula whole: nothing stands behind its first
// complete formula, or, with `negationsMayFollow`, negation signs alone do
// (a replacement ends so to cancel). A text that starts with no formula is
// all "behind"; an empty text passes.
bool PassesWholeFormula(std::string_view text, bool negationsMayFollow = false);

}  // namespace corvane
