// The truth-value tables of the connectives, for one to six values.
#pragma once

#include <string>

namespace corvane {

inline constexpr int kMaxTruthValues = 6;
// The binary connectives, in the order of their symbols: implication,
// disjunction, conjunction, equivalence.
inline constexpr int kConnectiveCount = 4;

struct TruthTables {
    int valueCount = 2;
    // connectiveTable[left][right][op], op 0 implication, 1 disjunction,
    // 2 conjunction, 3 equivalence.
    int connectiveTable[kMaxTruthValues][kMaxTruthValues][kConnectiveCount] = {};
    int negationTable[kMaxTruthValues] = {};

    TruthTables() { SetDefaults(); }
    // The classical two-valued tables: 1 is true, 0 is false.
    void SetDefaults();
};

// A table entry as it is shown and offered for editing: its decimal
// digits, with "-" in front of a negative value and no blanks.
std::string TruthValueText(int value);
// A number read from a typed entry as a table value: its integer part,
// rounded down, and held within the range of an int.
int TruthValueOf(double number);

}  // namespace corvane
