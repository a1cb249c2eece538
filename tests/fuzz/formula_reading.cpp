/*
 * Reads a formula by plain recursive descent into a flat list of nodes and computes its truth
 * value for every row of atom values. Read runs the Reader over the text, judges what is left
 * behind the formula and turns the list round so that the whole formula is node 0. Values depends
 * on that order: it starts at node 0 in each row and follows the operand indices down.
 */
#include "fuzz/formula_reading.h"

#include <algorithm>

namespace corvane::reading {

namespace {

bool InRange(unsigned char c, unsigned char from, unsigned char to) { return c >= from && c <= to; }
bool Variable(unsigned char c) { return InRange(c, 'w', 'z'); }
bool Sentence(unsigned char c) { return InRange(c, 'a', 'u'); }
// E is left out because it marks the existential quantifier, as in (Ex).
bool Predicate(unsigned char c) { return (InRange(c, 'A', 'Z') && c != 'E') || InRange(c, 224, 237); }
// The result is also the last index into connectiveTable, so the numbering must match the order of
// the tables.
int Connective(unsigned char c) {
    switch (c) {
        case 26: return 0;
        case 'v': return 1;
        case '+': return 2;
        case '=': return 3;
        default: return -1;
    }
}

// Nodes are appended to the caller's vector, operands before the formula that joins them. After a
// failure the nodes already stored stay there, so the list is usable only when Formula returned an
// index.
class Reader {
public:
    explicit Reader(std::string_view text, std::vector<Node>& nodes) : text_(text), nodes_(nodes) {}

    // The index of the node read at the current place, or -1.
    int Formula() {
        const std::size_t start = pos_;
        Node node;
        for (;;) {
            if (Peek(0) == '~') {
                ++node.negations;
                ++pos_;
            } else if (Peek(0) == '(' && Variable(Peek(1)) && Peek(2) == ')') {
                // No formula begins with a variable, so a bracket followed by one can only open a
                // quantifier, never a compound.
                ++node.quantifiers;
                pos_ += 3;
            } else if (Peek(0) == '(' && Peek(1) == 'E' && Variable(Peek(2)) && Peek(3) == ')') {
                ++node.quantifiers;
                pos_ += 4;
            } else {
                break;
            }
        }
        // The count covers the whole prefix, negations between the quantifiers or not, and starts
        // afresh for each operand.
        if (node.quantifiers > 4) return -1;
        const unsigned char c = Peek(0);
        if (Sentence(c)) {
            node.atom = std::string(1, static_cast<char>(c));
            ++pos_;
        } else if (Predicate(c)) {
            node.atom = std::string(1, static_cast<char>(c));
            ++pos_;
            while (Variable(Peek(0))) node.atom.push_back(static_cast<char>(Peek(0))), ++pos_;
            // One predicate letter and at most four variables: Fwxyz passes, Fwxyzw does not.
            if (node.atom.size() > 5) return -1;
        } else if (c == '(') {
            ++pos_;
            // Operands are kept as indices, since the nested calls grow the vector and may move
            // its elements.
            const int left = Formula();
            if (left < 0) return -1;
            node.op = Connective(Peek(0));
            if (node.op < 0) return -1;
            ++pos_;
            const int right = Formula();
            if (right < 0 || Peek(0) != ')') return -1;
            ++pos_;
            node.left = left;
            node.right = right;
        } else {
            return -1;
        }
        node.text = std::string(text_.substr(start, pos_ - start));
        nodes_.push_back(std::move(node));
        return static_cast<int>(nodes_.size()) - 1;
    }

    std::size_t pos() const { return pos_; }

private:
    // Past the end this gives 0, which no test in Formula accepts, so a text cut short fails
    // without a separate length check.
    unsigned char Peek(std::size_t ahead) const {
        return pos_ + ahead < text_.size() ? static_cast<unsigned char>(text_[pos_ + ahead]) : 0;
    }

    std::string_view text_;
    std::vector<Node>& nodes_;
    std::size_t pos_ = 0;
};

// Table cells may hold values outside the table; used as an index, such a value counts as 0.
int Index(int value) { return value >= 0 && value < kMaxTruthValues ? value : 0; }

// An atom missing from the list clears known, which is never set again here, so the caller must
// set it to true before each row.
int Value(const std::vector<Node>& nodes, int n, const std::vector<int>& atomValues,
          const std::vector<std::string>& atoms, const TruthTables& tables, bool& known) {
    const Node& node = nodes[static_cast<std::size_t>(n)];
    int value = 0;
    if (node.op < 0) {
        const auto found = std::find(atoms.begin(), atoms.end(), node.atom);
        if (found == atoms.end()) {
            known = false;
            return 0;
        }
        value = atomValues[static_cast<std::size_t>(found - atoms.begin())];
    } else {
        const int left = Value(nodes, node.left, atomValues, atoms, tables, known);
        const int right = Value(nodes, node.right, atomValues, atoms, tables, known);
        value = tables.connectiveTable[Index(left)][Index(right)][node.op];
    }
    // Quantifiers leave the value as it is; only the negations of the prefix are applied.
    for (int c = 0; c < node.negations; ++c) value = tables.negationTable[Index(value)];
    return value;
}

}  // namespace

Reading Read(std::string_view text) {
    Reading reading;
    std::vector<Node> nodes;
    Reader reader(text, nodes);
    const int root = reader.Formula();
    if (root < 0) return reading;
    // Set before the checks below, so the rest is reported even when they refuse the text.
    reading.rest = std::string(text.substr(reader.pos()));
    const std::string_view symbols("\x1A" "v+=()");
    const bool compound = text.find_first_of(symbols) != std::string_view::npos;
    for (const char ch : reading.rest) {
        const auto c = static_cast<unsigned char>(ch);
        const bool letter = (InRange(c, 'a', 'z') && c != 'v') || InRange(c, 'A', 'Z') || InRange(c, 224, 237);
        // Letters and negation signs may trail only in a text with a bracket or connective: (p+q)r
        // is taken with the rest r, while pq is refused.
        if (!compound || !(letter || c == '~')) return reading;
    }
    // The nodes were stored operands first; the whole formula goes first.
    reading.formula = true;
    const int count = static_cast<int>(nodes.size());
    // For (p+q) the stored order is p, q, whole. Reversed, the whole is 0, with its left operand
    // at 2 and its right at 1; a negative index means no operand and is kept.
    auto moved = [count](int i) { return i < 0 ? i : count - 1 - i; };
    for (int i = count - 1; i >= 0; --i) {
        Node node = nodes[static_cast<std::size_t>(i)];
        node.left = moved(node.left);
        node.right = moved(node.right);
        reading.nodes.push_back(std::move(node));
    }
    return reading;
}

std::vector<int> Values(const Reading& reading, const std::vector<std::string>& atoms, const TruthTables& tables,
                        long rows) {
    std::vector<int> out;
    if (!reading.formula) return out;
    std::vector<int> atomValues(atoms.size());
    for (long row = 0; row < rows; ++row) {
        long power = 1;
        for (std::size_t k = 0; k < atoms.size(); ++k) {
            // The row number is read as digits in base valueCount, the first atom changing
            // fastest: with two values and three atoms, row 5 gives 1, 0, 1.
            atomValues[k] = static_cast<int>((row / power) % tables.valueCount);
            power *= tables.valueCount;
        }
        bool known = true;
        out.push_back(Value(reading.nodes, 0, atomValues, atoms, tables, known));
        // One unknown atom discards the rows already computed, so an incomplete atom list yields
        // an empty result.
        if (!known) return {};
    }
    return out;
}

}  // namespace corvane::reading
