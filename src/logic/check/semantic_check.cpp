// The semantic second opinion: a recursive-descent reading of the formula
// language, an evaluator over interpretations, and a reader of the
// conditional-proof structure of a system, none of them taken from the
// rule code.
//
// The evaluator judges 64 interpretations at once. For a domain of n
// elements each predicate letter of k arguments stands for n^k ground
// atoms, one for each tuple of elements, and each sentence letter for one;
// an interpretation is a row of values of the ground atoms, row r giving
// atom g the value of bit g of r. A formula is evaluated on a word of 64
// rows: a ground atom is a word, the connectives are bitwise, and a
// quantifier is the conjunction or disjunction of its operand's words for
// each value of its variable. The assignments of the free variables are
// tried one after another around the rows.
#include "logic/check/semantic_check.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <utility>

namespace corvane::semantic {

namespace {

constexpr unsigned char kArrow = 26;
constexpr std::size_t kMaxArguments = 4;
constexpr int kVariableCount = 4;  // w, x, y, z
// The ceiling of every count. Add and Multiply stop here instead of overflowing, so a count too
// big to hold still compares as larger than a budget set below it.
constexpr long kSaturated = 1L << 62;

// These classes do not overlap: v lies between the sentence letters and the variables because it
// is the sign of disjunction, and E is kept out of the predicate letters because it marks the
// existential quantifier. The reader relies on this to choose its path from one byte.
bool IsSentenceLetter(unsigned char c) { return c >= 'a' && c <= 'u'; }
bool IsVariable(unsigned char c) { return c >= 'w' && c <= 'z'; }
bool IsPredicateLetter(unsigned char c) { return (c >= 'A' && c <= 'Z' && c != 'E') || (c >= 224 && c <= 237); }
// Holds for w to z only, giving 0 to 3. The result indexes Evaluator::values and numbers the bits
// of the bound-variable masks in Collect.
int VariableIndex(unsigned char c) { return c - 'w'; }

std::optional<NodeKind> ConnectiveKind(unsigned char c) {
    switch (c) {
        case kArrow: return NodeKind::kImplication;
        case 'v': return NodeKind::kDisjunction;
        case '+': return NodeKind::kConjunction;
        case '=': return NodeKind::kEquivalence;
        default: return std::nullopt;
    }
}

// Takes counts from 0 to kSaturated. The zero test comes first because b divides below. Comparing
// a with kSaturated / b finds the overflow before the product is formed.
long Multiply(long a, long b) {
    if (a == 0 || b == 0) return 0;
    return a > kSaturated / b ? kSaturated : a * b;
}

long Add(long a, long b) { return a > kSaturated - b ? kSaturated : a + b; }

// Exponent 0 gives 1, and the callers need that: a letter without arguments gets one ground atom,
// and a judgement without free variables gets one assignment. Base 3 still fits at exponent 39 and
// gives kSaturated from 40 on.
long Power(long base, long exponent) {
    long p = 1;
    for (long k = 0; k < exponent; ++k) p = Multiply(p, base);
    return p;
}

// --- Reading ----------------------------------------------------------------

std::string At(std::size_t position) { return " at position " + std::to_string(position); }

// A character as the messages name it.
std::string Character(unsigned char c) { return c == ' ' ? std::string("a blank") : std::string(1, static_cast<char>(c)); }

const std::string kConnectives = std::string("a binary connective (") + static_cast<char>(kArrow) + ", v, +, =)";

// Recursive descent over one text, for a single Run. A reading method leaves pos_ just behind what
// it read, or returns -1 after Fail has noted the problem. Callers pass -1 straight up, so the
// first failure is the one reported.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    Reading Run() {
        Reading r;
        if (text_.empty()) {
            r.position = 1;
            r.problem = "the text is empty";
            return r;
        }
        // Offsets inside the parser count from 0 and the positions it reports from 1, hence the +
        // 1 here and in the messages.
        const int root = ReadFormula(0);
        if (root < 0) {
            r.position = failure_ + 1;
            r.problem = std::move(problem_);
            return r;
        }
        // A formula was read but text is left over. For "pq" the formula p ends at offset 1, so
        // formulaEnd is 1 and the position reported is 2; a caller can use formulaEnd to cut off
        // the part that reads.
        if (pos_ < text_.size()) {
            r.position = pos_ + 1;
            r.problem = Character(Byte(pos_)) + At(pos_ + 1) + " follows the end of the formula";
            r.formulaEnd = pos_;
            return r;
        }
        r.ok = true;
        // Nodes refer to each other by index and not by pointer, so the vector can be moved out
        // whole and root stays right.
        r.formula.nodes = std::move(nodes_);
        r.formula.root = root;
        return r;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::vector<Node> nodes_;
    std::size_t failure_ = 0;
    std::string problem_;

    bool AtEnd(std::size_t i) const { return i >= text_.size(); }
    // The cast matters for bytes from 128 up, which would be negative where char is signed and
    // would miss the upper range of predicate letters. The index is not tested here; callers go
    // through AtEnd, Is or VariableAt first.
    unsigned char Byte(std::size_t i) const { return static_cast<unsigned char>(text_[i]); }
    // False past the end, so the quantifier tests may look up to three bytes ahead near the end of
    // the text.
    bool Is(std::size_t i, unsigned char c) const { return !AtEnd(i) && Byte(i) == c; }
    bool VariableAt(std::size_t i) const { return !AtEnd(i) && IsVariable(Byte(i)); }

    int Fail(std::size_t at, std::string problem) {
        failure_ = at;
        problem_ = std::move(problem);
        return -1;
    }

    int Nesting(std::size_t at) {
        return Fail(at, "operators are nested more than " + std::to_string(kMaxNesting) + " deep" + At(at + 1));
    }

    // Operands are stored before the node that uses them, so an operand's index is always lower
    // than its operator's and the root is stored last.
    int Store(Node node) {
        nodes_.push_back(std::move(node));
        return static_cast<int>(nodes_.size()) - 1;
    }

    // The formula that starts at pos_, inside `depth` operators: its node,
    // or -1 with the failure noted.
    int ReadFormula(int depth) {
        struct Prefix {
            NodeKind kind;
            unsigned char variable;
            std::size_t start;
        };
        std::vector<Prefix> prefixes;
        for (;;) {
            if (Is(pos_, '~')) {
                prefixes.push_back({NodeKind::kNegation, 0, pos_});
                pos_ += 1;
            } else if (Is(pos_, '(') && VariableAt(pos_ + 1) && Is(pos_ + 2, ')')) {
                prefixes.push_back({NodeKind::kUniversal, Byte(pos_ + 1), pos_});
                pos_ += 3;
            } else if (Is(pos_, '(') && Is(pos_ + 1, 'E') && VariableAt(pos_ + 2) && Is(pos_ + 3, ')')) {
                prefixes.push_back({NodeKind::kExistential, Byte(pos_ + 2), pos_});
                pos_ += 4;
            } else {
                break;
            }
            // Tested after each prefix, so a long run of them stops at the first one too deep and
            // the message points to it. Exactly kMaxNesting operators are still accepted.
            if (depth + static_cast<int>(prefixes.size()) > kMaxNesting) return Nesting(prefixes.back().start);
        }
        int node = ReadBody(depth + static_cast<int>(prefixes.size()));
        if (node < 0) return -1;
        // Every prefix reaches as far as the body does, so these nodes share the end pos_ and
        // differ in their starts.
        for (auto prefix = prefixes.rbegin(); prefix != prefixes.rend(); ++prefix) {
            Node n;
            n.kind = prefix->kind;
            n.letter = prefix->variable;
            n.first = node;
            n.start = prefix->start;
            n.end = pos_;
            node = Store(std::move(n));
        }
        return node;
    }

    // Reads what is left once the prefixes are gone: a sentence letter, a predicate with its
    // arguments, or a bracketed binary formula. `depth` counts the operators already around it,
    // prefixes included.
    int ReadBody(int depth) {
        const std::size_t start = pos_;
        if (AtEnd(pos_)) return Fail(pos_, "a formula should begin" + At(pos_ + 1) + ", where the text ends");
        const unsigned char c = Byte(pos_);
        Node n;
        n.letter = c;
        n.start = start;
        if (IsSentenceLetter(c)) {
            n.kind = NodeKind::kSentenceLetter;
            n.end = ++pos_;
            return Store(std::move(n));
        }
        if (IsPredicateLetter(c)) {
            n.kind = NodeKind::kPredicate;
            // Takes every variable that follows; none can belong to anything else, as no formula
            // or connective begins with one. No argument at all is accepted and makes a symbol of
            // arity 0.
            for (++pos_; VariableAt(pos_); ++pos_) {
                // Tested before the letter is added, so four arguments pass and the failure is
                // placed at the fifth.
                if (n.arguments.size() == kMaxArguments) {
                    return Fail(pos_, "the predicate letter " + Character(c) + At(start + 1) +
                                          " has more than four argument letters");
                }
                n.arguments.push_back(static_cast<char>(Byte(pos_)));
            }
            n.end = pos_;
            return Store(std::move(n));
        }
        if (c == '(') {
            // The bracket counts as one operator, its connective. Together with the test in
            // ReadFormula this bounds the recursion of the two methods, and so the stack used by
            // Evaluator::Value, which descends the same tree.
            if (depth + 1 > kMaxNesting) return Nesting(pos_);
            ++pos_;
            const int left = ReadFormula(depth + 1);
            if (left < 0) return -1;
            if (AtEnd(pos_)) return Fail(pos_, kConnectives + " should follow" + At(pos_ + 1) + ", where the text ends");
            // A bracket holds exactly one connective between two formulas. "(p)" fails here at
            // position 3, while "(p+q+r)" fails further down at position 5, where the closing
            // bracket should stand.
            const std::optional<NodeKind> kind = ConnectiveKind(Byte(pos_));
            if (!kind) return Fail(pos_, Character(Byte(pos_)) + At(pos_ + 1) + " stands where " + kConnectives + " should");
            ++pos_;
            const int right = ReadFormula(depth + 1);
            if (right < 0) return -1;
            if (!Is(pos_, ')')) {
                const std::string closing = "the ) that closes the bracket" + At(start + 1);
                if (AtEnd(pos_)) return Fail(pos_, closing + " should follow" + At(pos_ + 1) + ", where the text ends");
                return Fail(pos_, Character(Byte(pos_)) + At(pos_ + 1) + " stands where " + closing + " should");
            }
            ++pos_;
            n.kind = *kind;
            // Clears the "(" that was put into letter above, before the kind was known.
            n.letter = 0;
            n.first = left;
            n.second = right;
            n.end = pos_;
            return Store(std::move(n));
        }
        if (IsVariable(c)) {
            return Fail(pos_, Character(c) + At(pos_ + 1) +
                                  " is an individual variable, which stands only in a quantifier or after a predicate letter");
        }
        if (c == 'E') return Fail(pos_, "E" + At(pos_ + 1) + " stands outside an existential quantifier");
        return Fail(pos_, Character(c) + At(pos_ + 1) + " cannot begin a formula");
    }
};

// --- The symbols of a judgement ------------------------------------------------

struct SymbolKey {
    unsigned char letter = 0;
    int arity = 0;

    bool operator==(const SymbolKey&) const = default;
};

// The symbols and free variables of the formulas judged together, in the
// order they first appear.
struct Signature {
    // Shared by every formula collected: the same letter and arity in a premise and in the
    // conclusion gets the same index, and so the same truth values.
    std::vector<SymbolKey> symbols;
    std::vector<unsigned char> variables;  // free variables
    // Decides whether Entails tries several domain sizes and whether ModelOf states a domain.
    bool firstOrder = false;               // a variable or a quantifier occurs
    // For each formula, each node's symbol; -1 for the other nodes.
    std::vector<std::vector<int>> symbolOf;

    // Call once for each formula, in the order in which they will be evaluated: the k-th call
    // fills symbolOf[k], and Refute pairs that with formulas[k].
    void Collect(const Formula& f) {
        std::vector<int>& of = symbolOf.emplace_back(f.nodes.size(), -1);
        struct Item {
            int node;
            unsigned bound;  // bit v: variable v is bound here
        };
        // In the order of the text: each node before its operands, the
        // left operand before the right.
        std::vector<Item> pending{{f.root, 0}};
        while (!pending.empty()) {
            const Item item = pending.back();
            pending.pop_back();
            const Node& n = f.node(item.node);
            switch (n.kind) {
                case NodeKind::kSentenceLetter:
                case NodeKind::kPredicate: {
                    const SymbolKey key{n.letter, static_cast<int>(n.arguments.size())};
                    const auto found = std::find(symbols.begin(), symbols.end(), key);
                    // When the symbol is new, `found` is the end and this difference is the index
                    // that push_back gives it on the next line. It has to be taken before
                    // push_back, which may invalidate the iterator.
                    of[static_cast<std::size_t>(item.node)] = static_cast<int>(found - symbols.begin());
                    if (found == symbols.end()) symbols.push_back(key);
                    for (const char a : n.arguments) {
                        firstOrder = true;
                        const auto v = static_cast<unsigned char>(a);
                        // Boundness belongs to the place and not to the letter: in ((x)Fx+Gx) the
                        // x of Fx is skipped and the x of Gx is recorded as free.
                        if ((item.bound & (1u << VariableIndex(v))) != 0) continue;
                        if (std::find(variables.begin(), variables.end(), v) == variables.end()) variables.push_back(v);
                    }
                    break;
                }
                case NodeKind::kNegation: pending.push_back({n.first, item.bound}); break;
                case NodeKind::kUniversal:
                case NodeKind::kExistential:
                    firstOrder = true;
                    // The mask travels with the item, so the binding reaches just this
                    // quantifier's operand and needs no undoing afterwards.
                    pending.push_back({n.first, item.bound | (1u << VariableIndex(n.letter))});
                    break;
                default:
                    // The stack gives back the last item first, so the right operand goes in
                    // before the left.
                    pending.push_back({n.second, item.bound});
                    pending.push_back({n.first, item.bound});
                    break;
            }
        }
    }
};

// The steps of one evaluation of a formula on a word of rows in a domain
// of n elements: each node once for every value of the variables of the
// quantifiers around it.
long Steps(const Formula& f, int n) {
    long total = 0;
    std::vector<std::pair<int, long>> pending{{f.root, 1}};
    while (!pending.empty()) {
        const auto [i, times] = pending.back();
        pending.pop_back();
        total = Add(total, times);
        const Node& node = f.node(i);
        if (node.kind == NodeKind::kUniversal || node.kind == NodeKind::kExistential) {
            pending.push_back({node.first, Multiply(times, n)});
        } else {
            if (node.first >= 0) pending.push_back({node.first, times});
            if (node.second >= 0) pending.push_back({node.second, times});
        }
    }
    return total;
}

// --- Evaluation ---------------------------------------------------------------------

// Bit r of kRowBits[g] is bit g of r: the values of ground atom g in the 64
// rows of a word, for the atoms that change within a word.
constexpr std::array<std::uint64_t, 6> kRowBits = {0xAAAAAAAAAAAAAAAAull, 0xCCCCCCCCCCCCCCCCull, 0xF0F0F0F0F0F0F0F0ull,
                                                   0xFF00FF00FF00FF00ull, 0xFFFF0000FFFF0000ull, 0xFFFFFFFF00000000ull};

// Before Value is called, SetWord must have chosen the rows and `values` must hold an element for
// each free variable. After that, one object serves every formula of the judgement.
class Evaluator {
public:
    // `base[s]`: the first ground atom of symbol s; its tuples follow, the
    // first argument changing fastest.
    Evaluator(int domain, std::vector<long> base, long groundAtoms)
        : domain_(domain), base_(std::move(base)), words_(static_cast<std::size_t>(groundAtoms)) {}

    std::array<int, kVariableCount> values{};  // of the variables w..z, 0-based elements

    // The values of the ground atoms in rows 64 * word .. 64 * word + 63.
    void SetWord(long word) {
        for (std::size_t g = 0; g < words_.size(); ++g) {
            // From the seventh atom on, a value is the same throughout a word and comes from the
            // word's number. Atom 7 in word 3 tests bit 1 of 3 and is true in all 64 rows, which
            // are rows 192 to 255.
            words_[g] = g < kRowBits.size() ? kRowBits[g] : (((word >> (g - kRowBits.size())) & 1) != 0 ? ~0ull : 0);
        }
    }

    // Bit r of the result is the truth of node i in row r of the current word. `symbolOf` must be
    // the list that Collect made for this same formula, since node indexes mean nothing in another
    // one.
    std::uint64_t Value(const Formula& f, const std::vector<int>& symbolOf, int i) {
        const Node& n = f.node(i);
        switch (n.kind) {
            case NodeKind::kSentenceLetter:
            case NodeKind::kPredicate: {
                long g = base_[static_cast<std::size_t>(symbolOf[static_cast<std::size_t>(i)])];
                long weight = 1;
                for (const char a : n.arguments) {
                    // The arguments are the digits of a number in base domain_, lowest first. With
                    // three elements, x = 2 and y = 1, Fxy is atom base + 2 + 1 * 3 = base + 5.
                    g += values[static_cast<std::size_t>(VariableIndex(static_cast<unsigned char>(a)))] * weight;
                    weight *= domain_;
                }
                return words_[static_cast<std::size_t>(g)];
            }
            case NodeKind::kNegation: return ~Value(f, symbolOf, n.first);
            case NodeKind::kUniversal:
            case NodeKind::kExistential: {
                const bool universal = n.kind == NodeKind::kUniversal;
                int& variable = values[static_cast<std::size_t>(VariableIndex(n.letter))];
                // An inner quantifier may reuse the letter of an outer one. In (x)((x)Gx+Fx) the
                // left operand runs first, and without the restoring below Fx would read the last
                // element tried there. It also keeps the free variables set by Refute intact.
                const int saved = variable;
                // The neutral value for each quantifier: true in all rows before a conjunction,
                // false in all rows before a disjunction.
                std::uint64_t result = universal ? ~0ull : 0;
                for (int d = 0; d < domain_; ++d) {
                    variable = d;
                    const std::uint64_t v = Value(f, symbolOf, n.first);
                    result = universal ? result & v : result | v;
                    // Once every row is settled, false for a universal or true for an existential,
                    // further elements cannot change the word.
                    if (result == (universal ? 0 : ~0ull)) break;
                }
                variable = saved;
                return result;
            }
            default: break;
        }
        const std::uint64_t left = Value(f, symbolOf, n.first);
        const std::uint64_t right = Value(f, symbolOf, n.second);
        switch (n.kind) {
            // A row fails an implication just where the left bit is 1 and the right bit is 0.
            case NodeKind::kImplication: return ~left | right;
            case NodeKind::kDisjunction: return left | right;
            case NodeKind::kConjunction: return left & right;
            // Reached by equivalence alone, as the other kinds have returned above: the bits where
            // both sides agree.
            default: return ~(left ^ right);
        }
    }

private:
    int domain_;
    std::vector<long> base_;
    std::vector<std::uint64_t> words_;
};

// The rows of a word that are interpretations: all 64, or fewer when there
// are fewer rows.
std::uint64_t RowMask(long rows) { return rows >= 64 ? ~0ull : (1ull << rows) - 1; }

struct Domain {
    int size = 0;
    std::vector<long> base;  // each symbol's first ground atom
    long groundAtoms = 0;
    long rows = 0;           // 2^groundAtoms; kSaturated beyond reach
    long assignments = 0;    // of the free variables
};

// Gives each symbol a run of consecutive ground atoms. With two elements and the symbols p and F
// of two arguments, the bases are 0 and 1, there are 1 + 4 = 5 atoms and 32 rows; two free
// variables add 4 assignments.
Domain Lay(const Signature& sig, int size) {
    Domain d;
    d.size = size;
    for (const SymbolKey& s : sig.symbols) {
        d.base.push_back(d.groundAtoms);
        d.groundAtoms = Add(d.groundAtoms, Power(size, s.arity));
    }
    // Below 62 the shift stays under kSaturated. A saturated count of atoms takes the other
    // branch, so it is never used as a shift width.
    d.rows = d.groundAtoms < 62 ? 1L << d.groundAtoms : kSaturated;
    d.assignments = Power(size, static_cast<long>(sig.variables.size()));
    return d;
}

// Turns a row number back into something that can be shown. Only the tuples for which a predicate
// is true are kept, and elements change from counting from 0 to counting from 1.
Model ModelOf(const Signature& sig, const Domain& d, long row, const std::array<int, kVariableCount>& values) {
    Model m;
    // Domain 0 marks a purely propositional model; DescribeModel then leaves the domain out.
    m.domain = sig.firstOrder ? d.size : 0;
    for (std::size_t s = 0; s < sig.symbols.size(); ++s) {
        Model::Symbol symbol;
        symbol.letter = sig.symbols[s].letter;
        symbol.arity = sig.symbols[s].arity;
        const long tuples = Power(d.size, symbol.arity);
        for (long t = 0; t < tuples; ++t) {
            // t counts the tuples with the first argument slowest; the
            // ground atoms have it fastest.
            std::vector<int> tuple(static_cast<std::size_t>(symbol.arity));
            long rest = t;
            // Splits t from the last argument backwards, so the tuples are listed in reading
            // order: (1,1), (1,2) and so on. With three elements, t = 5 gives the 0-based tuple
            // (1,2), whose atom is base + 1 + 2 * 3 = base + 7.
            for (int k = symbol.arity - 1; k >= 0; --k) {
                tuple[static_cast<std::size_t>(k)] = static_cast<int>(rest % d.size);
                rest /= d.size;
            }
            long g = d.base[s];
            long weight = 1;
            for (const int e : tuple) {
                g += e * weight;
                weight *= d.size;
            }
            if (((row >> g) & 1) == 0) continue;
            if (symbol.arity == 0) {
                // An arity of 0 has a single empty tuple, so this runs at most once for the
                // symbol.
                symbol.value = true;
            } else {
                for (int& e : tuple) ++e;
                symbol.tuples.push_back(std::move(tuple));
            }
        }
        m.symbols.push_back(std::move(symbol));
    }
    for (const unsigned char v : sig.variables) {
        m.variables.push_back({v, values[static_cast<std::size_t>(VariableIndex(v))] + 1});
    }
    return m;
}

// The first interpretation over the domain that makes the premises true
// and the conclusion false (formulas[0] is the conclusion).
std::optional<Model> Refute(const Signature& sig, const std::vector<const Formula*>& formulas, const Domain& d) {
    Evaluator e(d.size, d.base, d.groundAtoms);
    // Rounded up: 8 rows still take one word, and the mask hides the bits beyond them.
    const long words = (d.rows + 63) / 64;
    const std::uint64_t mask = RowMask(d.rows);
    for (long a = 0; a < d.assignments; ++a) {
        // The number a, written in base d.size, holds one digit for each free variable. With three
        // elements and free x and y, a = 5 gives x = 2 and y = 1. Without free variables the loop
        // body runs once.
        long rest = a;
        for (const unsigned char v : sig.variables) {
            e.values[static_cast<std::size_t>(VariableIndex(v))] = static_cast<int>(rest % d.size);
            rest /= d.size;
        }
        for (long w = 0; w < words; ++w) {
            e.SetWord(w);
            // Starts with every real row and keeps those where each premise is true. Without
            // premises all of them stay, and the search becomes a test of validity.
            std::uint64_t refuting = mask;
            for (std::size_t k = 1; k < formulas.size() && refuting != 0; ++k) {
                refuting &= e.Value(*formulas[k], sig.symbolOf[k], formulas[k]->root);
            }
            if (refuting == 0) continue;
            refuting &= ~e.Value(*formulas[0], sig.symbolOf[0], formulas[0]->root);
            if (refuting == 0) continue;
            // The lowest bit left is the first refuting row: bit 3 in word 2 is row 131. e.values
            // still holds the current assignment, since quantifiers put back what they change.
            return ModelOf(sig, d, w * 64 + std::countr_zero(refuting), e.values);
        }
    }
    return std::nullopt;
}

// --- Describing ---------------------------------------------------------------------

std::string Join(const std::vector<std::string>& items, const std::string& separator, const std::string& last) {
    std::string text;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k > 0) text += k + 1 == items.size() ? last : separator;
        text += items[k];
    }
    return text;
}

}  // namespace

Reading ReadFormula(std::string_view text) { return Parser(text).Run(); }

// Writes the symbols first and the free variables after them, for example "when p=1, q=0" or "in
// the domain {1,2} with F={1}, G={(1,2)}". A predicate true of nothing is written {}.
std::string DescribeModel(const Model& model) {
    std::vector<std::string> items;
    for (const Model::Symbol& s : model.symbols) {
        // A letter found twice stands for two arities, so the arity is added to keep them apart,
        // as in F/1 and F/2.
        const bool several = std::count_if(model.symbols.begin(), model.symbols.end(), [&s](const Model::Symbol& t) {
                                 return t.letter == s.letter;
                             }) > 1;
        std::string item(1, static_cast<char>(s.letter));
        if (several) item += "/" + std::to_string(s.arity);
        item += "=";
        if (s.arity == 0) {
            item += s.value ? "1" : "0";
        } else {
            std::vector<std::string> tuples;
            for (const std::vector<int>& tuple : s.tuples) {
                std::vector<std::string> elements;
                for (const int e : tuple) elements.push_back(std::to_string(e));
                const std::string inside = Join(elements, ",", ",");
                tuples.push_back(s.arity == 1 ? inside : "(" + inside + ")");
            }
            item += "{" + Join(tuples, ",", ",") + "}";
        }
        items.push_back(std::move(item));
    }
    for (const Model::Variable& v : model.variables) {
        items.push_back(std::string(1, static_cast<char>(v.letter)) + "=" + std::to_string(v.element));
    }
    const std::string values = Join(items, ", ", ", ");
    if (model.domain == 0) return "when " + values;
    std::vector<std::string> elements;
    for (int e = 1; e <= model.domain; ++e) elements.push_back(std::to_string(e));
    return "in the domain {" + Join(elements, ",", ",") + "} with " + values;
}

// Looks for a countermodel in growing domains, so one that is returned comes from the smallest
// domain that has any. For first-order formulas the answer covers domains of one to three
// elements; a countermodel that needs four is not found.
Judgement Entails(const std::vector<const Formula*>& premises, const Formula& conclusion, const Budget& budget) {
    // The conclusion goes first because Refute takes formulas[0] as the one to make false. Its
    // symbols therefore also come first in a described model.
    std::vector<const Formula*> formulas{&conclusion};
    formulas.insert(formulas.end(), premises.begin(), premises.end());
    Signature sig;
    for (const Formula* f : formulas) sig.Collect(*f);
    Judgement j;
    long interpretations = 0;
    long steps = 0;
    // Without variables or quantifiers each symbol has one ground atom whatever the size, so
    // larger domains would repeat the first search.
    const int largest = sig.firstOrder ? 3 : 1;
    for (int size = 1; size <= largest; ++size) {
        const Domain d = Lay(sig, size);
        long evaluations = 0;
        for (const Formula* f : formulas) evaluations = Add(evaluations, Steps(*f, size));
        // Both totals run on over the sizes and are tested before the search of each. A closed
        // formula with the single symbol F of two arguments costs 2, then 16, then 512
        // interpretations, 530 in all. A countermodel in a small domain is returned before the
        // larger ones are counted.
        interpretations = Add(interpretations, Multiply(d.rows, d.assignments));
        steps = Add(steps, Multiply(Multiply((d.rows + 63) / 64, d.assignments), evaluations));
        if (interpretations > budget.interpretations || steps > budget.steps) {
            j.verdict = Verdict::kUndecided;
            // When both limits are passed, the interpretations are the one named.
            j.limit = interpretations > budget.interpretations ? Judgement::Limit::kInterpretations
                                                               : Judgement::Limit::kSteps;
            return j;
        }
        if (std::optional<Model> m = Refute(sig, formulas, d)) {
            j.verdict = Verdict::kFails;
            j.countermodel = std::move(*m);
            return j;
        }
    }
    return j;
}

// Row r gives letters[k] the value of bit k of r. For (p+q) with the letters "pq", four rows give
// false, false, false, true. An empty result means the request was refused, or that no rows were
// asked for.
std::vector<bool> TruthValues(const Formula& formula, std::string_view letters, long rows) {
    Signature sig;
    sig.Collect(formula);
    // The length is tested before the shift that uses it. Asking for fewer rows than the letters
    // have is allowed.
    if (sig.firstOrder || letters.size() >= 62 || rows < 0 || rows > (1L << letters.size())) return {};
    std::vector<long> base;
    for (const SymbolKey& s : sig.symbols) {
        const std::size_t at = letters.find(static_cast<char>(s.letter));
        if (s.arity != 0 || at == std::string_view::npos) return {};
        // The atom's number is the letter's place in `letters`, not its order in the formula, so
        // letters the formula does not use still take up a bit.
        base.push_back(static_cast<long>(at));
    }
    Evaluator e(1, std::move(base), static_cast<long>(letters.size()));
    std::vector<bool> values;
    values.reserve(static_cast<std::size_t>(rows));
    for (long w = 0; w * 64 < rows; ++w) {
        e.SetWord(w);
        const std::uint64_t word = e.Value(formula, sig.symbolOf[0], formula.root);
        // The second condition ends the word and the first ends the last word early when rows is
        // not a multiple of 64.
        for (long r = w * 64; r < rows && r < w * 64 + 64; ++r) values.push_back(((word >> (r - w * 64)) & 1) != 0);
    }
    return values;
}

// --- Systems ----------------------------------------------------------------------

namespace {

const std::string kAxiomJustification = " Axiom";

bool IsAxiom(const ProofLine& line) { return line.justification == kAxiomJustification; }
// A hypothesis, and a discharge, as Load reads the nesting of proofs.
bool IsHypothesis(const ProofLine& line) {
    return line.justification == kHypothesisJustification && line.scope == kScopeHypothesis;
}
bool IsDischarge(const ProofLine& line) {
    return line.justification == kDischargeJustification &&
           (line.scope == kScopeNestedDischarge || line.scope == kScopeOuterDischarge);
}

// Meant for an undecided judgement, where j.limit says which budget ran out.
std::string NotChecked(const Judgement& j, const Budget& budget) {
    if (j.limit == Judgement::Limit::kInterpretations) {
        return "not checked (more than " + std::to_string(budget.interpretations) + " interpretations)";
    }
    return "not checked (more than " + std::to_string(budget.steps) + " evaluation steps)";
}

// The lines that rest on an axiom that is not known to be valid: each
// line rests on the lines its references name and on the line its scope
// names, and those on theirs. `unsound[i]`: line i is such an axiom.
std::vector<bool> RestOnUnsoundAxioms(const std::vector<ProofLine>& lines, std::vector<bool> unsound) {
    const int count = static_cast<int>(lines.size());
    std::vector<std::vector<int>> dependents(static_cast<std::size_t>(count) + 1);
    for (int i = 1; i <= count; ++i) {
        const ProofLine& line = lines[static_cast<std::size_t>(i) - 1];
        if (IsAxiom(line)) continue;  // an axiom rests on nothing
        std::vector<int> uses{line.ref1, line.ref2};
        // The scope of a hypothesis or a discharge is a code and not a line number, so it must not
        // be read as a reference.
        if (!IsHypothesis(line) && !IsDischarge(line)) uses.push_back(line.scope);
        for (const int used : uses) {
            // Drops values that name no line, and the reference a hypothesis makes to itself.
            if (used >= 1 && used <= count && used != i) dependents[static_cast<std::size_t>(used)].push_back(i);
        }
    }
    std::vector<int> pending;
    for (int i = 1; i <= count; ++i) {
        if (unsound[static_cast<std::size_t>(i)]) pending.push_back(i);
    }
    while (!pending.empty()) {
        const int i = pending.back();
        pending.pop_back();
        for (const int d : dependents[static_cast<std::size_t>(i)]) {
            // Each line enters the list at most once, so the loop ends even if references form a
            // circle.
            if (unsound[static_cast<std::size_t>(d)]) continue;
            unsound[static_cast<std::size_t>(d)] = true;
            pending.push_back(d);
        }
    }
    return unsound;
}

}  // namespace

// Two passes over the lines. The first reads every text and judges the axioms, because the second
// needs to know which lines rest on a bad one; the second follows the open proofs and judges each
// other line from its hypotheses alone, whatever rule it claims.
std::vector<Finding> CheckSystem(const std::vector<ProofLine>& lines, const Budget& budget) {
    const int count = static_cast<int>(lines.size());
    auto lineAt = [&lines](int i) -> const ProofLine& { return lines[static_cast<std::size_t>(i) - 1]; };
    std::vector<Reading> readings(static_cast<std::size_t>(count) + 1);
    // One slot a line, with slot 0 unused. This gives at most one finding for each line and keeps
    // the result in line order.
    std::vector<std::optional<Finding>> findings(static_cast<std::size_t>(count) + 1);
    std::vector<bool> unsound(static_cast<std::size_t>(count) + 1, false);

    // Every text read; every axiom judged.
    for (int i = 1; i <= count; ++i) {
        const ProofLine& line = lineAt(i);
        Reading& r = readings[static_cast<std::size_t>(i)];
        r = ReadFormula(line.formula);
        std::optional<Finding>& finding = findings[static_cast<std::size_t>(i)];
        if (!r.ok) {
            // The flag is true for a definite fault and false for a line that could not be judged
            // within the budget.
            finding = Finding{i, true,
                              line.formula.empty() ? std::string("the line holds no formula")
                                                   : line.formula + " is not a formula: " + r.problem};
        }
        if (!IsAxiom(line)) continue;
        if (!r.ok) {
            unsound[static_cast<std::size_t>(i)] = true;
            continue;
        }
        const Judgement j = Entails({}, r.formula, budget);
        // An axiom with a countermodel gets no finding here; it only exempts the lines that rest
        // on it. An undecided axiom does the same and is also reported.
        if (j.verdict != Verdict::kHolds) unsound[static_cast<std::size_t>(i)] = true;
        if (j.verdict == Verdict::kUndecided) finding = Finding{i, false, NotChecked(j, budget)};
    }
    // A line correctly derived from a false axiom may itself be false, and judging it would blame
    // the wrong line.
    const std::vector<bool> exempt = RestOnUnsoundAxioms(lines, unsound);

    // The proofs open at each line, and every line judged under them.
    std::vector<int> open;
    std::vector<std::vector<int>> chainOf(static_cast<std::size_t>(count) + 1);  // of a hypothesis: the open proofs, its own the last
    for (int i = 1; i <= count; ++i) {
        const ProofLine& line = lineAt(i);
        if (IsAxiom(line)) continue;
        if (IsHypothesis(line)) {
            if (line.ref1 == i) {
                open.push_back(i);
                // A copy of the chain, so it outlives the discharge of this proof. A chain that is
                // not empty also marks the line as one that opened a proof.
                chainOf[static_cast<std::size_t>(i)] = open;
            }
            continue;
        }
        std::vector<int> hypotheses;
        if (IsDischarge(line)) {
            // The line that closes a proof is judged outside it, so the innermost hypothesis goes
            // first. With 2 and 4 open, a nested discharge is judged under 2 and an outer one
            // under none.
            if (!open.empty()) open.pop_back();
            if (line.scope == kScopeOuterDischarge) open.clear();
            hypotheses = open;
        } else if (line.scope > 0 && line.scope < i && !chainOf[static_cast<std::size_t>(line.scope)].empty()) {
            // Taken from the line's own scope and not from `open`, so the line is judged under the
            // proof it names wherever it stands. With 4 opened inside 2, scope 4 gives both
            // hypotheses and scope 2 gives just 2.
            hypotheses = chainOf[static_cast<std::size_t>(line.scope)];
        } else if (line.scope != kScopeOutside) {
            continue;  // the scope names no proof
        }
        if (findings[static_cast<std::size_t>(i)] || exempt[static_cast<std::size_t>(i)]) continue;
        std::vector<const Formula*> premises;
        std::vector<std::string> named;
        for (const int h : hypotheses) {
            const Reading& hr = readings[static_cast<std::size_t>(h)];
            // Leaving early makes the two sizes differ, and the line is then skipped: with a
            // premise missing, a good line could look false. The unreadable hypothesis already has
            // a finding of its own.
            if (!hr.ok) break;
            // These pointers stay valid because readings has its full size from the start and does
            // not grow.
            premises.push_back(&hr.formula);
            named.push_back(std::to_string(h) + " " + lineAt(h).formula);
        }
        if (premises.size() != hypotheses.size()) continue;
        const Judgement j = Entails(premises, readings[static_cast<std::size_t>(i)].formula, budget);
        if (j.verdict == Verdict::kUndecided) {
            findings[static_cast<std::size_t>(i)] = Finding{i, false, NotChecked(j, budget)};
        } else if (j.verdict == Verdict::kFails) {
            const std::string model = DescribeModel(j.countermodel);
            std::string text = line.formula;
            if (named.empty()) {
                text += " is false " + model;
            } else {
                text += " does not follow from " + std::string(named.size() == 1 ? "hypothesis " : "hypotheses ") +
                        Join(named, ", ", " and ") + ": false " + model;
            }
            findings[static_cast<std::size_t>(i)] = Finding{i, true, std::move(text)};
        }
    }

    std::vector<Finding> result;
    for (std::optional<Finding>& f : findings) {
        if (f) result.push_back(std::move(*f));
    }
    return result;
}

}  // namespace corvane::semantic
