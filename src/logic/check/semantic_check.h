// A second opinion on a saved system that owes nothing to the rule code:
// each formula read by a parser of its own, and each line judged by truth
// in interpretations, not by the rule that made it. A line must hold in
// every interpretation that makes the hypotheses open at it true; where it
// does not, the interpretation that shows it is the report.
//
// The language, as the program stores it (code page 437, byte 26 the
// implication sign):
//
//   formula  := prefix* body
//   prefix   := "~" | "(" variable ")" | "(E" variable ")"
//   body     := sentence letter | predicate letter variable{0,4}
//             | "(" formula connective formula ")"
//
// sentence letters a..u, variables w..z, predicate letters A..Z but E and
// the Greek letters (bytes 224..237), connectives byte 26 (→), v, + and =.
//
// Truth: a formula of sentence letters alone is judged under every
// assignment of its letters. A formula with predicate letters, variables
// or quantifiers is judged in every interpretation over the domains of 1,
// 2 and 3 elements: each predicate letter with each number of argument
// letters it is written with has an extension, each sentence letter a
// value, each free variable an element. Free variables are not closed: a
// line with x free must hold for every value of x, under which the
// hypotheses must hold too. The predicate check is bounded by these
// domains: a fault is always shown by an interpretation, but a line that
// passes is only known to hold in them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logic/store/proof_system.h"

namespace corvane::semantic {

// --- Reading ----------------------------------------------------------------

enum class NodeKind {
    kSentenceLetter,
    kPredicate,
    kNegation,
    kUniversal,
    kExistential,
    kImplication,
    kDisjunction,
    kConjunction,
    kEquivalence,
};

struct Node {
    NodeKind kind = NodeKind::kSentenceLetter;
    // A sentence or predicate letter; the variable of a quantifier.
    unsigned char letter = 0;
    std::string arguments;  // a predicate's argument letters
    int first = -1;         // the operand of a prefix, the left operand of a binary node
    int second = -1;        // the right operand of a binary node
    std::size_t start = 0;  // where the node's text starts in the formula (0-based)
    std::size_t end = 0;    // one past its end
};

struct Formula {
    std::vector<Node> nodes;
    int root = -1;

    const Node& node(int i) const { return nodes[static_cast<std::size_t>(i)]; }
};

// Operators nested deeper than this (prefixes and brackets) are refused.
inline constexpr int kMaxNesting = 1000;

struct Reading {
    bool ok = false;
    Formula formula;
    // When the text is no formula: the 1-based position where the reading
    // stopped and what is wrong there, in the program's bytes.
    std::size_t position = 0;
    std::string problem;
    // When a whole formula was read and something follows it: where the
    // formula ends (0-based, one past its last character); npos otherwise.
    std::size_t formulaEnd = std::string_view::npos;
};

Reading ReadFormula(std::string_view text);

// --- Truth --------------------------------------------------------------------

// An interpretation that refutes: the values of the symbols of the formulas
// judged, in the order they first appear (the conclusion's first, then
// the premises' in order), and the elements of the free variables.
struct Model {
    // Elements 1..domain; 0 when no variable and no quantifier occurs, and
    // the formulas are judged by the values of their letters alone.
    int domain = 0;
    struct Symbol {
        unsigned char letter = 0;
        int arity = 0;                         // its number of argument letters
        bool value = false;                    // arity 0
        std::vector<std::vector<int>> tuples;  // arity > 0: the extension, in order
    };
    std::vector<Symbol> symbols;
    struct Variable {
        unsigned char letter = 0;
        int element = 1;
    };
    std::vector<Variable> variables;
};

// The model as the report shows it, in the program's bytes:
//   "when p=1, q=0"
//   "in the domain {1,2} with φ={1}, R={(1,2),(2,2)}, p=0, x=2"
// A letter written with several numbers of arguments is named with its
// number: φ/1={1}, φ/2={(1,1)}.
std::string DescribeModel(const Model& model);

// The limits of one judgement: the interpretations tried (assignments of
// the free variables counted in), summed over the domains, and the
// evaluation steps (one step a subformula on 64 interpretations).
struct Budget {
    long interpretations = 1L << 20;
    long steps = 1L << 26;
};

enum class Verdict { kHolds, kFails, kUndecided };

struct Judgement {
    Verdict verdict = Verdict::kHolds;
    Model countermodel;  // kFails: premises true, conclusion false
    // kUndecided: which limit was reached.
    enum class Limit { kNone, kInterpretations, kSteps } limit = Limit::kNone;
};

// Whether the conclusion is true in every interpretation (under every
// assignment of the free variables) that makes all premises true. The
// domains are tried from the smallest, and the first interpretation that
// refutes is given; a domain that would take the judgement past the
// budget is not tried and the verdict is kUndecided, unless a smaller one
// refuted.
Judgement Entails(const std::vector<const Formula*>& premises, const Formula& conclusion, const Budget& budget = {});

// The value of a formula of sentence and predicate letters without
// arguments, with no quantifier, in rows 0..rows-1: letters[k] is true in
// row r when bit k of r is set. Empty when the formula has anything else,
// or a letter that is not in `letters`, or rows is beyond 2^letters.size().
std::vector<bool> TruthValues(const Formula& formula, std::string_view letters, long rows);

// --- Systems ----------------------------------------------------------------------

struct Finding {
    int line = 0;        // 1-based
    bool fault = false;  // false: a note that the line could not be judged
    std::string text;    // in the program's bytes

    bool operator==(const Finding&) const = default;
};

// Every line of a system (lines[0] is line 1) judged:
// - every text must be a formula;
// - an axiom is judged valid or not; one that is not, or whose validity
//   cannot be decided, leaves every line resting on it (through its
//   references and its scope, to any depth) unjudged;
// - a hypothesis holds under itself;
// - every other line must be a consequence of the hypotheses open at it:
//   those of the proof its scope names, and of the proofs around that
//   one (a discharge: those around the proof it closes). A line whose
//   hypotheses are not all formulas, or whose scope names no hypothesis,
//   is not judged.
// A line that fails is a fault; the lines that rest on it are judged on
// their own. A line that would take a judgement past the budget gets a
// note. In line order, at most one finding a line.
std::vector<Finding> CheckSystem(const std::vector<ProofLine>& lines, const Budget& budget = {});

}  // namespace corvane::semantic
