// The value matrix: the value of a formula and of its subformulas under
// every assignment of truth values to its atoms, as the truth table shows
// it. The tautology check of a new line runs on row_program.h instead,
// which has no limit on subformulas or atoms.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "logic/language/syntax.h"
#include "logic/semantics/truth_tables.h"

namespace corvane {

inline constexpr int kSubformulaEntries = 43;  // entries 0..42
inline constexpr int kValueColumns = 19;       // columns 0..18
inline constexpr int kValueRows = 256;         // rows 1..256

struct Evaluation {
    // Entry 0 is the formula, then its distinct proper subformulas in
    // breadth-first order, the atoms last.
    std::array<std::string, kSubformulaEntries> subformulaList{};
    int lastEntry = 0;
    int atomCount = 0;
    // valueMatrix[column][row], rows from 1.
    std::array<std::array<int, kValueRows + 1>, kValueColumns> valueMatrix{};
    int rowCount = 0;
    int tooComplex = 0;
    int notTautology = 0;
};

// Fills the list, lastEntry and atomCount; may set tooComplex (the caller
// resets it first): beyond the list's entries, and when the split had to
// stop before every entry's operands were listed behind it. Atoms with capital predicate letters take part like
// every other atom, in order of first appearance.
void BuildSubformulaList(Evaluation& e, std::string_view formula, const SlotTemplate& slotTemplate);
// Fills the value matrix for the list just built; sets notTautology and may
// set tooComplex.
void EvaluateFormula(Evaluation& e, const TruthTables& tables, const SlotTemplate& slotTemplate);
// The highest index 1..lastEntry whose entry is the text, 0 when none is.
int FindSubformula(const Evaluation& e, std::string_view text);
// Applies the negation table to column i once for every negation sign of
// the outer prefix in `slots`, the decomposition of entry i.
void ApplyPrefixNegations(Evaluation& e, const TruthTables& tables, int i, const Slots& slots);
// The value that counts as false: the conjunction of 0 (left) with 1.
int FalseValue(const TruthTables& tables);

}  // namespace corvane
