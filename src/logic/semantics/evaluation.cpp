#include "logic/semantics/evaluation.h"

#include "logic/language/atoms.h"

namespace corvane {

namespace {

// A table index: values outside the tables' range count as 0.
int TableIndex(int value) { return value >= 0 && value < kMaxTruthValues ? value : 0; }

void RemoveDuplicates(Evaluation& e) {
    const int before = e.lastEntry;
    for (int i = 1; i <= before && i <= e.lastEntry; ++i) {
        bool again = true;
        while (again) {
            again = false;
            for (int j = i + 1; j <= e.lastEntry; ++j) {
                if (e.subformulaList[static_cast<std::size_t>(i)] != e.subformulaList[static_cast<std::size_t>(j)]) continue;
                for (int k = i; k < e.lastEntry; ++k)
                    e.subformulaList[static_cast<std::size_t>(k)] = e.subformulaList[static_cast<std::size_t>(k) + 1];
                e.subformulaList[static_cast<std::size_t>(e.lastEntry)].clear();
                --e.lastEntry;
                again = i <= e.lastEntry;
                break;
            }
        }
    }
}

}  // namespace

void BuildSubformulaList(Evaluation& e, std::string_view formula, const SlotTemplate& slotTemplate) {
    auto& list = e.subformulaList;
    for (std::string& entry : list) entry.clear();
    list[0] = std::string(formula);

    Slots slots;
    int r = 0;
    int w = 1;
    while (r != w) {
        const std::string& entry = list[static_cast<std::size_t>(r)];
        if (HasBinaryConnective(entry)) {
            DecomposeQuietly(entry, slotTemplate, slots);
            list[static_cast<std::size_t>(w)] = JoinSlots(slots, 11, 24, 1);
            list[static_cast<std::size_t>(w) + 1] = JoinSlots(slots, 26, 39, 1);
            w += 2;
        }
        ++r;
        if (r > 40 || w > 40) w = r;
    }
    e.lastEntry = r - 1;

    const AtomInventory atoms = CollectAtoms(formula, true);
    e.atomCount = atoms.atomCount();
    if (e.atomCount + e.lastEntry < kSubformulaEntries) {
        for (const AtomEntry& atom : atoms.entries) list[static_cast<std::size_t>(++e.lastEntry)] = atom.text;
        RemoveDuplicates(e);
    } else {
        e.tooComplex = 1;
    }
    if (e.lastEntry > 18) e.tooComplex = 1;

    // A split that stopped at the end of the list can leave an entry whose
    // operands do not stand behind it (or nowhere): its column would be
    // computed from columns not yet computed, so the formula is too complex.
    for (int i = 0; e.tooComplex == 0 && i <= e.lastEntry - e.atomCount; ++i) {
        const std::string& entry = list[static_cast<std::size_t>(i)];
        if (!HasBinaryConnective(entry) || !DecomposeQuietly(entry, slotTemplate, slots)) continue;
        if (FindSubformula(e, JoinSlots(slots, 11, 24, 1)) <= i || FindSubformula(e, JoinSlots(slots, 26, 39, 1)) <= i)
            e.tooComplex = 1;
    }
}

int FindSubformula(const Evaluation& e, std::string_view text) {
    for (int k = e.lastEntry; k >= 1; --k) {
        if (e.subformulaList[static_cast<std::size_t>(k)] == text) return k;
    }
    return 0;
}

void ApplyPrefixNegations(Evaluation& e, const TruthTables& tables, int i, const Slots& slots) {
    const std::size_t count = JoinSlots(slots, 1, 9, 2).size();
    auto& column = e.valueMatrix[static_cast<std::size_t>(i)];
    for (std::size_t c = 0; c < count; ++c) {
        for (int row = 1; row <= e.rowCount; ++row) {
            int& v = column[static_cast<std::size_t>(row)];
            v = tables.negationTable[TableIndex(v)];
        }
    }
}

int FalseValue(const TruthTables& tables) { return tables.connectiveTable[0][1][2]; }

void EvaluateFormula(Evaluation& e, const TruthTables& tables, const SlotTemplate& slotTemplate) {
    e.notTautology = 0;
    const int values = tables.valueCount;
    long rows = 1;
    for (int k = 0; k < e.atomCount && rows <= kValueRows; ++k) rows *= values;
    if (e.tooComplex == 1 || rows > kValueRows || rows < 1 || e.lastEntry >= kValueColumns) {
        e.tooComplex = 1;
        return;
    }
    e.rowCount = static_cast<int>(rows);
    auto& list = e.subformulaList;
    auto& matrix = e.valueMatrix;
    // Every column taking part starts from 0, so that nothing is read that
    // an earlier evaluation left behind.
    for (int i = 0; i <= e.lastEntry; ++i) matrix[static_cast<std::size_t>(i)].fill(0);

    const int firstAtom = e.lastEntry - e.atomCount + 1;
    long power = 1;
    for (int k = 0; k < e.atomCount; ++k) {
        auto& column = matrix[static_cast<std::size_t>(firstAtom + k)];
        for (int row = 1; row <= e.rowCount; ++row)
            column[static_cast<std::size_t>(row)] = static_cast<int>(((row - 1) / power) % values);
        power *= values;
    }

    // Negated and quantified atoms start from their atom's column.
    for (int i = 0; i <= e.lastEntry; ++i) {
        const std::string& entry = list[static_cast<std::size_t>(i)];
        if (HasBinaryConnective(entry)) continue;
        const std::string padded = entry + " ";
        for (int j = 0; j <= e.lastEntry; ++j) {
            if (padded.find(list[static_cast<std::size_t>(j)] + " ") != std::string::npos)
                matrix[static_cast<std::size_t>(i)] = matrix[static_cast<std::size_t>(j)];
        }
    }

    Slots slots;
    for (int i = e.lastEntry - e.atomCount; i >= 0; --i) {
        const std::string& entry = list[static_cast<std::size_t>(i)];
        DecomposeQuietly(entry, slotTemplate, slots);
        if (HasBinaryConnective(entry)) {
            const int left = FindSubformula(e, JoinSlots(slots, 11, 24, 1));
            const int right = FindSubformula(e, JoinSlots(slots, 26, 39, 1));
            const std::string& connective = slots[25];
            int op = 3;
            if (connective.size() == 1) {
                if (connective[0] == kImplies) op = 0;
                if (connective[0] == 'v') op = 1;
                if (connective[0] == '+') op = 2;
            }
            auto& column = matrix[static_cast<std::size_t>(i)];
            for (int row = 1; row <= e.rowCount; ++row) {
                const auto r = static_cast<std::size_t>(row);
                column[r] = tables.connectiveTable[TableIndex(matrix[static_cast<std::size_t>(left)][r])]
                                                  [TableIndex(matrix[static_cast<std::size_t>(right)][r])][op];
            }
        }
        ApplyPrefixNegations(e, tables, i, slots);
    }

    const int falseValue = FalseValue(tables);
    for (int row = 1; row <= e.rowCount; ++row) {
        if (matrix[0][static_cast<std::size_t>(row)] == falseValue) e.notTautology = 1;
    }
}

}  // namespace corvane
