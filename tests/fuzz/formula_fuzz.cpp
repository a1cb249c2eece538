// The formula check, the decomposition and both evaluations against the
// plain recursive reading; the semantic check's own reading against the
// check and the decomposition, and its evaluation against the row program
// under the classical tables.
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

#include "fuzz/formula_reading.h"
#include "fuzz/fuzz_check.h"
#include "logic/check/semantic_check.h"
#include "logic/language/atoms.h"
#include "logic/language/syntax.h"
#include "logic/semantics/evaluation.h"
#include "logic/semantics/row_program.h"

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

bool IsPrefix(corvane::semantic::NodeKind kind) {
    using corvane::semantic::NodeKind;
    return kind == NodeKind::kNegation || kind == NodeKind::kUniversal || kind == NodeKind::kExistential;
}

bool IsQuantifier(corvane::semantic::NodeKind kind) {
    using corvane::semantic::NodeKind;
    return kind == NodeKind::kUniversal || kind == NodeKind::kExistential;
}

// The most quantifiers in one prefix of the formula: the editor's check
// takes at most four.
int MostQuantifiersInAPrefix(const corvane::semantic::Formula& f) {
    int most = 0;
    for (std::size_t i = 0; i < f.nodes.size(); ++i) {
        // Only from the first node of a prefix: one that no prefix node has
        // as its operand.
        const bool inner = std::any_of(f.nodes.begin(), f.nodes.end(), [&](const corvane::semantic::Node& n) {
            return IsPrefix(n.kind) && n.first == static_cast<int>(i);
        });
        if (inner) continue;
        int count = 0;
        for (int k = static_cast<int>(i); IsPrefix(f.node(k).kind); k = f.node(k).first) {
            if (IsQuantifier(f.node(k).kind)) ++count;
        }
        most = std::max(most, count);
    }
    return most;
}

// Whether a character may follow a whole compound formula in a text the
// check accepts: a letter or a negation sign.
bool MayTrail(unsigned char c) {
    return (c >= 'a' && c <= 'z' && c != 'v') || (c >= 'A' && c <= 'Z') || (c >= 224 && c <= 237) || c == '~';
}

char ConnectiveOf(corvane::semantic::NodeKind kind) {
    using corvane::semantic::NodeKind;
    switch (kind) {
        case NodeKind::kImplication: return '\x1A';
        case NodeKind::kDisjunction: return 'v';
        case NodeKind::kConjunction: return '+';
        case NodeKind::kEquivalence: return '=';
        default: return 0;
    }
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
    const bool classical = data[0] % 8 >= 6;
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

    // The semantic check's reading: every formula it reads the check
    // accepts, unless a prefix has more than four quantifiers; every text
    // the check accepts it reads, unless letters or negation signs follow
    // a whole compound formula, or a text without brackets and connectives
    // ends in a negation sign.
    const semantic::Reading own = semantic::ReadFormula(text);
    if (own.ok) {
        Require(accepted || MostQuantifiersInAPrefix(own.formula) > 4, "the check accepts what the semantic reading reads",
                text);
        Require(own.formula.node(own.formula.root).start == 0 && own.formula.node(own.formula.root).end == text.size(),
                "the semantic reading spans the text", text);
    } else {
        Require(own.position >= 1 && own.position <= text.size() + 1, "the semantic reading fails within the text", text);
        if (accepted) {
            bool trailing = own.formulaEnd != std::string::npos && compound;
            for (std::size_t i = own.formulaEnd; trailing && i < text.size(); ++i) {
                trailing = MayTrail(static_cast<unsigned char>(text[i]));
            }
            const bool simpleNegation = !compound && (text.empty() || text.back() == '~');
            Require(trailing || simpleNegation, "the semantic reading reads every text the check accepts but trailing ones",
                    text);
        }
    }
    if (own.ok && accepted) {
        // Every bracketed subformula as the decomposition takes it apart.
        for (const semantic::Node& whole : own.formula.nodes) {
            const semantic::Node* body = &whole;
            while (IsPrefix(body->kind)) body = &own.formula.node(body->first);
            const char connective = ConnectiveOf(body->kind);
            if (connective == 0) continue;
            const std::string sub = text.substr(whole.start, whole.end - whole.start);
            Require(DecomposeQuietly(sub, slotTemplate, slots), "every subformula of the semantic reading decomposes", sub);
            const semantic::Node& left = own.formula.node(body->first);
            const semantic::Node& right = own.formula.node(body->second);
            Require(JoinSlots(slots, 1, 9, 1) == text.substr(whole.start, body->start - whole.start),
                    "the prefix is the semantic reading's", sub);
            Require(slots[25] == std::string(1, connective), "the connective is the semantic reading's", sub);
            Require(JoinSlots(slots, 11, 24, 1) == text.substr(left.start, left.end - left.start),
                    "the left operand is the semantic reading's", sub);
            Require(JoinSlots(slots, 26, 39, 1) == text.substr(right.start, right.end - right.start),
                    "the right operand is the semantic reading's", sub);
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
    // The semantic evaluation of a formula of letters alone, under the
    // classical tables: the row program's value in every row, and the
    // first row that refutes as the countermodel.
    if (classical && own.ok) {
        std::string letters;
        for (const AtomEntry& atom : atoms.entries) letters += atom.text;
        const std::vector<bool> values = semantic::TruthValues(own.formula, letters, rows);
        const bool propositional = letters.size() == atoms.entries.size() &&
                                   std::none_of(own.formula.nodes.begin(), own.formula.nodes.end(),
                                                [](const semantic::Node& n) {
                                                    return IsQuantifier(n.kind) || !n.arguments.empty();
                                                });
        Require(propositional == !values.empty(), "the semantic evaluation takes every formula of letters alone", text);
        if (propositional) {
            long firstFalse = -1;
            for (long row = 0; row < rows; ++row) {
                const int expected = streamed[static_cast<std::size_t>(row)];
                Require(values[static_cast<std::size_t>(row)] == (expected == 1),
                        "the semantic evaluation and the row program agree on every row", text);
                if (expected == 0 && firstFalse < 0) firstFalse = row;
            }
            const semantic::Judgement j = semantic::Entails({}, own.formula);
            Require(j.verdict == (firstFalse < 0 ? semantic::Verdict::kHolds : semantic::Verdict::kFails),
                    "the semantic verdict is that of the rows", text);
            if (firstFalse >= 0) {
                const semantic::Model& m = j.countermodel;
                Require(m.domain == 0 && m.symbols.size() == letters.size(), "the countermodel names every letter", text);
                for (std::size_t k = 0; k < letters.size(); ++k) {
                    Require(m.symbols[k].letter == static_cast<unsigned char>(letters[k]) &&
                                m.symbols[k].value == (((firstFalse >> k) & 1) != 0),
                            "the countermodel is the first row that refutes", text);
                }
            }
        }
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
