// The formula check, the decomposition and both evaluations against the
// plain recursive reading.
//
// Input: byte 0 chooses the tables: 0..5 is a count of values (1..6) whose
// tables follow, one byte per cell (the four binary tables row by row, then
// negation); 6 and 7 keep the classical two-valued tables. The rest of the
// input is the formula text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "formula/atoms.h"
#include "formula/syntax.h"
#include "fuzz/formula_reading.h"
#include "fuzz/fuzz_check.h"
#include "semantics/evaluation.h"
#include "semantics/row_program.h"

namespace {

using namespace corvane;
using corvane::fuzz::Require;

// Rows beyond this are not compared, to keep the runs quick.
constexpr long kCompareRows = 4096;
// Longer texts than a system holds teach nothing more.
constexpr std::size_t kLongestText = 400;

// The step kinds of slots 1..40, as the program loads them.
SlotTemplate MakeTemplate() {
    constexpr int kSteps[kTemplateSlots] = {1, 2, 1, 2, 1, 2, 1, 2, 3, 4,                    //
                                            1, 2, 1, 2, 1, 2, 1, 2, 3, 5, 6, 6, 6, 6, 4,     //
                                            1, 2, 1, 2, 1, 2, 1, 2, 3, 5, 6, 6, 6, 6, 4};
    SlotTemplate slotTemplate{};
    for (int k = 1; k <= kTemplateSlots; ++k) slotTemplate[static_cast<std::size_t>(k)] = kSteps[k - 1];
    return slotTemplate;
}

// Mostly values of the table, now and then one outside it.
int CellValue(std::uint8_t byte, int values) { return byte < 240 ? byte % values : byte % 10 - 2; }

bool ReadTables(const std::uint8_t*& data, std::size_t& size, TruthTables& tables) {
    const int mode = data[0] % 8;
    ++data;
    --size;
    if (mode >= 6) return true;
    const int n = mode + 1;
    const std::size_t cells = static_cast<std::size_t>(4 * n * n + n);
    if (size < cells) return false;
    tables.valueCount = n;
    for (int op = 0; op < 4; ++op) {
        for (int a = 0; a < n; ++a) {
            for (int b = 0; b < n; ++b) tables.connectiveTable[a][b][op] = CellValue(*data++, n);
        }
    }
    for (int a = 0; a < n; ++a) tables.negationTable[a] = CellValue(*data++, n);
    size -= cells;
    return true;
}

long Rows(int values, int atoms, long limit) {
    long rows = 1;
    for (int k = 0; k < atoms && rows <= limit; ++k) rows *= values;
    return rows <= limit ? rows : limit + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const SlotTemplate slotTemplate = MakeTemplate();
    if (size < 1) return 0;
    TruthTables tables;
    if (!ReadTables(data, size, tables)) return 0;
    if (size > kLongestText) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);

    // What the check accepts: no display from the validation, and for a
    // text with a binary connective a connective in slot 25.
    Slots slots;
    bool accepted = FormulaFaults(text).empty();
    if (accepted && HasBinaryConnective(text)) {
        Require(DecomposeQuietly(text, slotTemplate, slots), "an accepted text decomposes", text);
        Require(HasBinaryConnective(slots[25]), "a text read whole has its main connective in slot 25", text);
    }
    const reading::Reading read = reading::Read(text);
    const bool compound = SymbolScore(text, 5) > 0;
    if (compound) {
        Require(!accepted || read.formula, "the reading takes every compound text the check accepts", text);
        // What follows a whole formula need only pass the character scan.
        Require(accepted || !read.formula || !read.rest.empty(), "the check accepts every whole formula", text);
    } else if (read.formula) {
        Require(accepted, "the check accepts every simple formula", text);
    } else if (!text.empty() && text.back() != '~') {
        // A text without brackets and connectives that ends in a negation
        // sign keeps the scan's own rule; any other must be a formula.
        Require(!accepted, "the check accepts no simple text that is not a formula", text);
    }

    if (accepted && read.formula) {
        for (const reading::Node& node : read.nodes) {
            const std::string& whole = &node == &read.nodes[0] ? text : node.text;
            Require(DecomposeQuietly(whole, slotTemplate, slots), "every subformula decomposes", whole);
            Require(static_cast<int>(JoinSlots(slots, 1, 9, 2).size()) == node.negations,
                    "the outer negations are the reading's", whole);
            if (node.op < 0) continue;
            const reading::Node& left = read.nodes[static_cast<std::size_t>(node.left)];
            const reading::Node& right = read.nodes[static_cast<std::size_t>(node.right)];
            Require(JoinSlots(slots, 11, 24, 1) == left.text, "the left operand is the reading's", whole);
            Require(JoinSlots(slots, 26, 39, 1) == right.text, "the right operand is the reading's", whole);
            Require(slots[25] == std::string(1, "\x1A" "v+="[node.op]), "the connective is the reading's", whole);
        }
    }

    const AtomInventory atoms = CollectAtoms(text, true);
    const long rows = Rows(tables.valueCount, atoms.atomCount(), kCompareRows);
    auto evaluation = std::make_unique<Evaluation>();
    BuildSubformulaList(*evaluation, text, slotTemplate);
    EvaluateFormula(*evaluation, tables, slotTemplate);
    if (rows > kCompareRows) {
        Require(DecideTautology(text, tables, slotTemplate, kCompareRows) == TautologyVerdict::kTooComplex,
                "beyond the row limit the check cannot decide", text);
        return 0;
    }
    const std::vector<int> streamed = RowValues(text, tables, slotTemplate, kCompareRows);
    Require(static_cast<long>(streamed.size()) == rows, "the row program runs every row", text);
    if (!accepted) return 0;  // a refused text need only be survived

    const int falseValue = FalseValue(tables);
    const bool someFalse = std::find(streamed.begin(), streamed.end(), falseValue) != streamed.end();
    const TautologyVerdict verdict = DecideTautology(text, tables, slotTemplate, kCompareRows);
    Require(verdict == (someFalse ? TautologyVerdict::kNotTautology : TautologyVerdict::kTautology),
            "the verdict is that of the rows", text);
    if (evaluation->tooComplex == 0) {
        Require(evaluation->rowCount == rows, "the value matrix has every row", text);
        for (long row = 0; row < rows; ++row) {
            Require(evaluation->valueMatrix[0][static_cast<std::size_t>(row) + 1] == streamed[static_cast<std::size_t>(row)],
                    "the value matrix and the row program agree on every row", text);
        }
        Require(evaluation->notTautology == (someFalse ? 1 : 0), "the value matrix gives the same verdict", text);
    }
    if (read.formula) {
        std::vector<std::string> names;
        for (const AtomEntry& atom : atoms.entries) names.push_back(atom.text);
        const std::vector<int> expected = reading::Values(read, names, tables, rows);
        Require(!expected.empty(), "every atom of the reading is in the inventory", text);
        Require(expected == streamed, "the row program gives the reading's values", text);
    }
    return 0;
}
