// The value of a formula row by row, without a value matrix: the formula is
// compiled once from its decomposition into a small program of nodes, which
// is then run over the assignments a chunk of rows at a time. It judges
// every formula exactly as the value matrix does, but has no limit on the
// number of subformulas or atoms, only on the number of rows.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "logic/language/syntax.h"
#include "logic/semantics/truth_tables.h"

namespace corvane {

// The most rows the tautology check runs through.
inline constexpr long kCheckRowLimit = 1L << 22;
// Rows per chunk.
inline constexpr int kRowChunk = 1024;

class RowProgram {
public:
    // The atoms are those of CollectAtoms with capitals, in their order;
    // the first changes fastest.
    RowProgram(std::string_view formula, const TruthTables& tables, const SlotTemplate& slotTemplate);

    int atomCount() const { return atomCount_; }
    // valueCount to the power of the number of atoms, counted as the value
    // matrix counts it; 0 when that is more than `limit` or less than 1.
    long RowCount(long limit) const;
    // The formula's values in rows first .. first + count - 1 (0-based,
    // count at most kRowChunk) into `out`.
    void Evaluate(long first, int count, int* out);

private:
    struct Node {
        int left = -1;  // the operands of a binary node; -1 for a simple one
        int right = -1;
        int atom = -1;  // a simple node's atom, -1 when it has none
        bool negated = false;
        // A simple node: its value for each table index of its atom's
        // value; a binary node: for each pair of its operands' indices
        // (left * 6 + right). Both with every negation sign applied.
        int map[kMaxTruthValues * kMaxTruthValues] = {};
    };

    int atomCount_ = 0;
    int valueCount_ = 0;
    std::vector<Node> nodes_;       // parents before their operands
    std::vector<int> usedAtoms_;    // the atoms that some node reads
    std::vector<long> atomPower_;   // valueCount to the power of the atom's index
    std::vector<int> atomValues_;   // kRowChunk values per atom
    std::vector<int> nodeValues_;   // kRowChunk values per node
};

enum class TautologyVerdict { kTautology, kNotTautology, kTooComplex };

// Whether some row gives the formula the false value; stops at the first
// such row. Beyond `rowLimit` rows the formula is too complex to decide.
TautologyVerdict DecideTautology(std::string_view formula, const TruthTables& tables,
                                 const SlotTemplate& slotTemplate, long rowLimit = kCheckRowLimit);

// The first row in which a formula takes a value that fails, and what it
// takes there.
struct FailingRow {
    TautologyVerdict verdict = TautologyVerdict::kTautology;  // kNotTautology when a row fails
    long row = -1;      // 0-based, in the order of RowProgram; -1 when none fails
    int value = 0;      // the formula's value in that row
    // The atoms of the formula (CollectAtoms with capitals, in their order)
    // and the value each has in that row.
    std::vector<std::string> atoms;
    std::vector<int> atomValues;
};

// The rows run in order, and the search stops at the first whose value
// `fails`. Beyond `rowLimit` rows nothing is run: kTooComplex.
FailingRow FirstFailingRow(std::string_view formula, const TruthTables& tables, const SlotTemplate& slotTemplate,
                           const std::function<bool(int)>& fails, long rowLimit = kCheckRowLimit);
// The first row that gives the false value: the verdict of DecideTautology
// with the row that decides it.
FailingRow FirstFalsifyingRow(std::string_view formula, const TruthTables& tables, const SlotTemplate& slotTemplate,
                              long rowLimit = kCheckRowLimit);

// The formula's value in every row, or nothing when there are more than
// `rowLimit` rows.
std::vector<int> RowValues(std::string_view formula, const TruthTables& tables, const SlotTemplate& slotTemplate,
                           long rowLimit);

}  // namespace corvane
