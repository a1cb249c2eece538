#include "logic/semantics/row_program.h"

#include <algorithm>
#include <string>
#include <utility>

#include "logic/language/atoms.h"
#include "logic/semantics/evaluation.h"

namespace corvane {

namespace {

// A table index: values outside the tables' range count as 0, as they do
// in the value matrix.
inline int TableIndex(int value) { return static_cast<unsigned>(value) < kMaxTruthValues ? value : 0; }

int Negate(const TruthTables& tables, int value, std::size_t times) {
    for (std::size_t c = 0; c < times; ++c) value = tables.negationTable[TableIndex(value)];
    return value;
}

// The operation index of a main connective: implication, disjunction,
// conjunction, and equivalence for anything else.
int OperationOf(const std::string& connective) {
    if (connective.size() == 1) {
        if (connective[0] == kImplies) return 0;
        if (connective[0] == 'v') return 1;
        if (connective[0] == '+') return 2;
    }
    return 3;
}

constexpr long kPowerCap = 1L << 40;

}  // namespace

RowProgram::RowProgram(std::string_view formula, const TruthTables& tables, const SlotTemplate& slotTemplate)
    : valueCount_(tables.valueCount) {
    const AtomInventory atoms = CollectAtoms(formula, true);
    atomCount_ = atoms.atomCount();
    long power = 1;
    for (int k = 0; k < atomCount_; ++k) {
        atomPower_.push_back(power);
        if (power < kPowerCap && power > -kPowerCap) power *= valueCount_;
    }

    // Each text is taken apart as the value matrix takes its entries apart:
    // a text with a binary connective by its operands and main connective,
    // any other text is its atom (the atom it ends with) or, without one,
    // the value 0; then the negation signs of its outer prefix.
    std::vector<bool> atomUsed(static_cast<std::size_t>(atomCount_), false);
    std::vector<std::pair<std::string, int>> pending{{std::string(formula), 0}};
    nodes_.emplace_back();
    Slots slots;
    while (!pending.empty()) {
        auto [text, index] = std::move(pending.back());
        pending.pop_back();
        DecomposeQuietly(text, slotTemplate, slots);
        const std::size_t negations = JoinSlots(slots, 1, 9, 2).size();
        Node node;
        node.negated = negations > 0;
        if (HasBinaryConnective(text)) {
            const int op = OperationOf(slots[25]);
            for (int a = 0; a < kMaxTruthValues; ++a) {
                for (int b = 0; b < kMaxTruthValues; ++b)
                    node.map[a * kMaxTruthValues + b] = Negate(tables, tables.connectiveTable[a][b][op], negations);
            }
            node.left = static_cast<int>(nodes_.size());
            node.right = node.left + 1;
            nodes_.emplace_back();
            nodes_.emplace_back();
            pending.emplace_back(JoinSlots(slots, 11, 24, 1), node.left);
            pending.emplace_back(JoinSlots(slots, 26, 39, 1), node.right);
        } else {
            const std::string padded = text + " ";
            for (int k = 0; k < atomCount_; ++k) {
                if (padded.find(atoms.entries[static_cast<std::size_t>(k)].text + " ") != std::string::npos)
                    node.atom = k;
            }
            if (node.atom >= 0) atomUsed[static_cast<std::size_t>(node.atom)] = true;
            for (int a = 0; a < kMaxTruthValues; ++a) node.map[a] = Negate(tables, a, negations);
        }
        nodes_[static_cast<std::size_t>(index)] = node;
    }
    for (int k = 0; k < atomCount_; ++k) {
        if (atomUsed[static_cast<std::size_t>(k)]) usedAtoms_.push_back(k);
    }
    atomValues_.assign(static_cast<std::size_t>(atomCount_) * kRowChunk, 0);
    nodeValues_.assign(nodes_.size() * kRowChunk, 0);
}

long RowProgram::RowCount(long limit) const {
    long rows = 1;
    for (int k = 0; k < atomCount_ && rows <= limit; ++k) rows *= valueCount_;
    return rows >= 1 && rows <= limit ? rows : 0;
}

void RowProgram::Evaluate(long first, int count, int* out) {
    count = std::clamp(count, 0, kRowChunk);
    const int values = valueCount_;
    for (int k : usedAtoms_) {
        int* column = &atomValues_[static_cast<std::size_t>(k) * kRowChunk];
        const long power = atomPower_[static_cast<std::size_t>(k)];
        if (values >= 2) {
            // The value stays the same for runs of `power` rows.
            long row = first;
            int i = 0;
            while (i < count) {
                const int value = static_cast<int>((row / power) % values);
                const long run = std::min<long>(power - row % power, count - i);
                std::fill(column + i, column + i + run, value);
                i += static_cast<int>(run);
                row += run;
            }
        } else {
            for (int i = 0; i < count; ++i) column[i] = values == 1 ? 0 : static_cast<int>(((first + i) / power) % values);
        }
    }
    for (std::size_t n = nodes_.size(); n-- > 0;) {
        const Node& node = nodes_[n];
        int* column = &nodeValues_[n * kRowChunk];
        if (node.left >= 0) {
            const int* left = &nodeValues_[static_cast<std::size_t>(node.left) * kRowChunk];
            const int* right = &nodeValues_[static_cast<std::size_t>(node.right) * kRowChunk];
            for (int i = 0; i < count; ++i)
                column[i] = node.map[TableIndex(left[i]) * kMaxTruthValues + TableIndex(right[i])];
        } else if (node.atom < 0) {
            std::fill(column, column + count, node.negated ? node.map[0] : 0);
        } else {
            const int* atom = &atomValues_[static_cast<std::size_t>(node.atom) * kRowChunk];
            if (node.negated) {
                for (int i = 0; i < count; ++i) column[i] = node.map[TableIndex(atom[i])];
            } else {
                std::copy(atom, atom + count, column);
            }
        }
    }
    std::copy(nodeValues_.begin(), nodeValues_.begin() + count, out);
}

TautologyVerdict DecideTautology(std::string_view formula, const TruthTables& tables,
                                 const SlotTemplate& slotTemplate, long rowLimit) {
    RowProgram program(formula, tables, slotTemplate);
    const long rows = program.RowCount(rowLimit);
    if (rows == 0) return TautologyVerdict::kTooComplex;
    const int falseValue = FalseValue(tables);
    int values[kRowChunk];
    for (long first = 0; first < rows; first += kRowChunk) {
        const int count = static_cast<int>(std::min<long>(kRowChunk, rows - first));
        program.Evaluate(first, count, values);
        if (std::find(values, values + count, falseValue) != values + count) return TautologyVerdict::kNotTautology;
    }
    return TautologyVerdict::kTautology;
}

FailingRow FirstFailingRow(std::string_view formula, const TruthTables& tables, const SlotTemplate& slotTemplate,
                           const std::function<bool(int)>& fails, long rowLimit) {
    FailingRow found;
    RowProgram program(formula, tables, slotTemplate);
    const long rows = program.RowCount(rowLimit);
    if (rows == 0) {
        found.verdict = TautologyVerdict::kTooComplex;
        return found;
    }
    int values[kRowChunk];
    for (long first = 0; first < rows && found.row < 0; first += kRowChunk) {
        const int count = static_cast<int>(std::min<long>(kRowChunk, rows - first));
        program.Evaluate(first, count, values);
        for (int i = 0; i < count; ++i) {
            if (fails(values[i])) {
                found.row = first + i;
                found.value = values[i];
                break;
            }
        }
    }
    if (found.row < 0) return found;
    found.verdict = TautologyVerdict::kNotTautology;
    // Atom k has the value (row / valueCount^k) mod valueCount, as the
    // program assigns it; with a single value every atom has 0.
    const int valueCount = tables.valueCount;
    long rest = found.row;
    for (const AtomEntry& atom : CollectAtoms(formula, true).entries) {
        found.atoms.push_back(atom.text);
        found.atomValues.push_back(valueCount >= 2 ? static_cast<int>(rest % valueCount) : 0);
        if (valueCount >= 2) rest /= valueCount;
    }
    return found;
}

FailingRow FirstFalsifyingRow(std::string_view formula, const TruthTables& tables, const SlotTemplate& slotTemplate,
                              long rowLimit) {
    const int falseValue = FalseValue(tables);
    return FirstFailingRow(formula, tables, slotTemplate, [falseValue](int value) { return value == falseValue; },
                           rowLimit);
}

std::vector<int> RowValues(std::string_view formula, const TruthTables& tables, const SlotTemplate& slotTemplate,
                           long rowLimit) {
    RowProgram program(formula, tables, slotTemplate);
    const long rows = program.RowCount(rowLimit);
    std::vector<int> out(static_cast<std::size_t>(rows));
    for (long first = 0; first < rows; first += kRowChunk) {
        const int count = static_cast<int>(std::min<long>(kRowChunk, rows - first));
        program.Evaluate(first, count, out.data() + first);
    }
    return out;
}

}  // namespace corvane
