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

#include "formula/symbols.h"

namespace corvane {

struct Program;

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

// The messages of the error displays the text brings, in order: none, one,
// or two (a structural one, then the illegal character with its caret).
// The whole reading adds its one message only to a text the scan passed.
std::vector<std::string> FormulaFaults(std::string_view text);

// The decomposition steps of a text that passed the check: empties slots
// 1..40 and fills them by the template. Slots 0 and 41 are not touched.
void FillSlots(std::string_view text, const SlotTemplate& slotTemplate, Slots& slots);
// Silent decomposition: empties slots 1..40 and fills them when the text
// passes the check; returns whether it passed.
bool DecomposeQuietly(std::string_view text, const SlotTemplate& slotTemplate, Slots& slots);
std::string JoinSlots(const Slots& slots, int from, int to, int step);

// The program's check with its error displays; they set formulaError.
void ShowFormulaError(Program& p, std::string_view text, std::string_view message);
void ValidateFormula(Program& p, std::string_view text);
void DecomposeFormula(Program& p, std::string_view text);
// Checks a typed formula. A rejected text with a binary connective is
// emptied; any other rejected text stays as it was.
void CheckFormula(Program& p, std::string& text);

}  // namespace corvane
