// The truth-value tables of the connectives, for one to six values.
#pragma once

namespace corvane {

inline constexpr int kMaxTruthValues = 6;

struct TruthTables {
    int valueCount = 2;
    // connectiveTable[left][right][op], op 0 implication, 1 disjunction,
    // 2 conjunction, 3 equivalence.
    int connectiveTable[kMaxTruthValues][kMaxTruthValues][4] = {};
    int negationTable[kMaxTruthValues] = {};

    TruthTables() { SetDefaults(); }
    // The classical two-valued tables: 1 is true, 0 is false.
    void SetDefaults();
};

}  // namespace corvane
