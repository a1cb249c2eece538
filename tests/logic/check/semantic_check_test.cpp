#include "logic/check/semantic_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/language/atoms.h"
#include "logic/language/code_page.h"
#include "logic/language/syntax.h"
#include "logic/semantics/row_program.h"
#include "support/text.h"

namespace corvane::test {
namespace {

using semantic::Budget;
using semantic::Finding;
using semantic::Formula;
using semantic::Judgement;
using semantic::Node;
using semantic::NodeKind;
using semantic::Reading;
using semantic::Verdict;

std::string Utf8(const std::string& cp437) { return Cp437ToUtf8(cp437); }

// The text of a node of a reading.
std::string TextOf(const std::string& text, const Node& n) { return text.substr(n.start, n.end - n.start); }

char ConnectiveOf(NodeKind kind) {
    switch (kind) {
        case NodeKind::kImplication: return '\x1A';
        case NodeKind::kDisjunction: return 'v';
        case NodeKind::kConjunction: return '+';
        case NodeKind::kEquivalence: return '=';
        default: return '?';
    }
}

bool IsBinary(NodeKind kind) { return ConnectiveOf(kind) != '?'; }

// --- the reading -------------------------------------------------------------

// For every bracketed subformula the reading finds, the editor's
// decomposition of its text gives the same prefix, connective and operands.
TEST(SemanticReading, AgreesWithTheSlotDecompositionOnEveryBracketedSubformula) {
    const SlotTemplate slotTemplate = StandardSlotTemplate();
    const char* const formulas[] = {
        "(p→q)",
        "~(p→q)",
        "(~p→~~q)",
        "((p→q)→(~q→~p))",
        "(((p=q)=r)=(p=(q=r)))",
        "(x)(φx→σx)",
        "~(Ex)~(Fxy+Gz)",
        "((x)~φxv(x)φx)",
        "(~(x)φxv(x)φx)",
        "((x)(φx→σx)→((x)φx→(x)σx))",
        "(Fwxyz=(Ey)Gy)",
        "~~(x)(y)~(Ez)(Rxyz→~p)",
        "(δxyv(ß+~τ))",
        "~(Ew)~(x)(Ey)~(z)(Awxyz+~(Bw→(Cx=Dz)))",
        "(((((a→b)→c)→d)→e)→((f+g)v~(h=i)))",
        "((x)(y)Fxy→(y)(x)Fxy)",
        "(F→(Gv~H))",
    };
    for (const char* utf8 : formulas) {
        const std::string text = Cp(utf8);
        const Reading r = semantic::ReadFormula(text);
        ASSERT_TRUE(r.ok) << utf8 << ": " << Utf8(r.problem);
        ASSERT_EQ(r.formula.node(r.formula.root).start, 0u) << utf8;
        ASSERT_EQ(r.formula.node(r.formula.root).end, text.size()) << utf8;
        int binaries = 0;
        for (std::size_t i = 0; i < r.formula.nodes.size(); ++i) {
            // A node of a prefix or a body: the subformula it starts, down
            // to its body.
            const Node& whole = r.formula.nodes[i];
            const Node* body = &whole;
            while (body->kind == NodeKind::kNegation || body->kind == NodeKind::kUniversal ||
                   body->kind == NodeKind::kExistential) {
                body = &r.formula.node(body->first);
            }
            if (!IsBinary(body->kind)) continue;
            const std::string sub = TextOf(text, whole);
            Slots slots;
            ASSERT_TRUE(DecomposeQuietly(sub, slotTemplate, slots)) << Utf8(sub);
            ++binaries;
            EXPECT_EQ(JoinSlots(slots, 1, 9, 1), text.substr(whole.start, body->start - whole.start)) << Utf8(sub);
            EXPECT_EQ(slots[10], "(") << Utf8(sub);
            EXPECT_EQ(JoinSlots(slots, 11, 24, 1), TextOf(text, r.formula.node(body->first))) << Utf8(sub);
            EXPECT_EQ(slots[25], std::string(1, ConnectiveOf(body->kind))) << Utf8(sub);
            EXPECT_EQ(JoinSlots(slots, 26, 39, 1), TextOf(text, r.formula.node(body->second))) << Utf8(sub);
            EXPECT_EQ(slots[40], ")") << Utf8(sub);
        }
        EXPECT_GT(binaries, 0) << utf8;
    }
}

TEST(SemanticReading, ReadsPrefixesAndAtomsIntoTheirNodes) {
    const std::string text = Cp("~(x)(Ey)~Fwxyz");
    const Reading r = semantic::ReadFormula(text);
    ASSERT_TRUE(r.ok) << Utf8(r.problem);
    std::vector<NodeKind> chain;
    std::string variables;
    int i = r.formula.root;
    for (;;) {
        const Node& n = r.formula.node(i);
        chain.push_back(n.kind);
        if (n.kind == NodeKind::kUniversal || n.kind == NodeKind::kExistential) variables += static_cast<char>(n.letter);
        if (n.first < 0) break;
        i = n.first;
    }
    EXPECT_EQ(chain, (std::vector<NodeKind>{NodeKind::kNegation, NodeKind::kUniversal, NodeKind::kExistential,
                                            NodeKind::kNegation, NodeKind::kPredicate}));
    EXPECT_EQ(variables, "xy");
    const Node& atom = r.formula.node(i);
    EXPECT_EQ(atom.letter, 'F');
    EXPECT_EQ(atom.arguments, "wxyz");
    EXPECT_EQ(TextOf(text, atom), "Fwxyz");

    // Quantifiers stand in any number, and a letter may stand without
    // arguments.
    for (const char* utf8 : {"p", "F", "~φ", "(x)(y)(z)(w)(Ex)(Ey)p", "~~~~(Ew)Rwwww", "((x)φx→(Ey)φy)"}) {
        EXPECT_TRUE(semantic::ReadFormula(Cp(utf8)).ok) << utf8;
    }
}

TEST(SemanticReading, RefusesWhatIsNoFormulaAndSaysWhere) {
    struct Case {
        std::string text;  // UTF-8
        std::size_t position;
        const char* problem;
        std::size_t formulaEnd;  // npos: no whole formula before the fault
    };
    constexpr std::size_t kNo = std::string::npos;
    const Case cases[] = {
        {"", 1, "the text is empty", kNo},
        // Letters after a whole formula, as the editor's check lets through.
        {"(p→q)r", 6, "r at position 6 follows the end of the formula", 5},
        {"((p→p)→φx)y", 11, "y at position 11 follows the end of the formula", 10},
        {"p~", 2, "~ at position 2 follows the end of the formula", 1},
        {"(p→p)(q→q)", 6, "( at position 6 follows the end of the formula", 5},
        {"~", 2, "a formula should begin at position 2, where the text ends", kNo},
        {"(x)", 4, "a formula should begin at position 4, where the text ends", kNo},
        {"x", 1, "x at position 1 is an individual variable, which stands only in a quantifier or after a predicate letter",
         kNo},
        {"(xvp)", 2,
         "x at position 2 is an individual variable, which stands only in a quantifier or after a predicate letter", kNo},
        {"(Exvp)", 2, "E at position 2 stands outside an existential quantifier", kNo},
        {"(E)p", 2, "E at position 2 stands outside an existential quantifier", kNo},
        {"Fwxyzw", 6, "the predicate letter F at position 1 has more than four argument letters", kNo},
        {"(p→Gxxxxx)", 9, "the predicate letter G at position 4 has more than four argument letters", kNo},
        {"(pq)", 3, "q at position 3 stands where a binary connective (→, v, +, =) should", kNo},
        {"(p q)", 3, "a blank at position 3 stands where a binary connective (→, v, +, =) should", kNo},
        {"(p", 3, "a binary connective (→, v, +, =) should follow at position 3, where the text ends", kNo},
        {"(p→q", 5, "the ) that closes the bracket at position 1 should follow at position 5, where the text ends", kNo},
        {"(p→qr)", 5, "r at position 5 stands where the ) that closes the bracket at position 1 should", kNo},
        {"((p→q)v(r→s)", 13,
         "the ) that closes the bracket at position 1 should follow at position 13, where the text ends", kNo},
        {")", 1, ") at position 1 cannot begin a formula", kNo},
        {"v", 1, "v at position 1 cannot begin a formula", kNo},
        {"(p→→q)", 4, "→ at position 4 cannot begin a formula", kNo},
        {std::string(1000, '~') + "p", 0, "", kNo},  // as deep as may be: read
        {std::string(1001, '~') + "p", 1001, "operators are nested more than 1000 deep at position 1001", kNo},
        {std::string(1001, '(') + "p", 1001, "operators are nested more than 1000 deep at position 1001", kNo},
    };
    for (const Case& c : cases) {
        const std::string where = c.text.size() > 40 ? c.text.substr(0, 40) + "..." : c.text;
        const Reading r = semantic::ReadFormula(Cp(c.text));
        if (c.position == 0) {
            EXPECT_TRUE(r.ok) << where << ": " << Utf8(r.problem);
            continue;
        }
        EXPECT_FALSE(r.ok) << where;
        EXPECT_EQ(r.position, c.position) << where;
        EXPECT_EQ(Utf8(r.problem), c.problem) << where;
        EXPECT_EQ(r.formulaEnd, c.formulaEnd) << where;
    }
}

// --- truth ---------------------------------------------------------------------

Formula Read(const std::string& utf8) {
    const Reading r = semantic::ReadFormula(Cp(utf8));
    EXPECT_TRUE(r.ok) << utf8 << ": " << Utf8(r.problem);
    return r.formula;
}

Judgement Judge(const std::vector<std::string>& premises, const std::string& conclusion, const Budget& budget = {}) {
    std::vector<Formula> read;
    for (const std::string& p : premises) read.push_back(Read(p));
    std::vector<const Formula*> pointers;
    for (const Formula& f : read) pointers.push_back(&f);
    return semantic::Entails(pointers, Read(conclusion), budget);
}

// (((a+b)+c)...+last): every letter from a to `last`.
std::string Conjunction(char last) {
    std::string c = "a";
    for (char l = 'b'; l <= last; ++l) c = "(" + c + "+" + std::string(1, l) + ")";
    return c;
}

TEST(SemanticTruth, ValidFormulasHoldAndInvalidOnesGetTheFirstInterpretationThatRefutes) {
    struct Case {
        std::vector<std::string> premises;
        std::string conclusion;
        const char* countermodel;  // nullptr: the conclusion follows
    };
    const Case cases[] = {
        // Sentence letters: every assignment, the first letter changing fastest.
        {{}, "(p→(q→p))", nullptr},
        {{}, "(((p→q)→p)→p)", nullptr},
        {{}, "((p→q)→(q→p))", "when p=0, q=1"},
        {{}, "(pv~p)", nullptr},
        {{}, "(p+~p)", "when p=0"},
        {{}, "((p=q)=(~p=~q))", nullptr},
        {{}, "(F→(G→F))", nullptr},
        {{}, "(F→G)", "when F=1, G=0"},
        {{"(p→q)", "p"}, "q", nullptr},
        {{"(p→q)", "q"}, "p", "when p=0, q=1"},
        {{"p", "~p"}, "q", nullptr},
        // Quantifiers.
        {{}, "((x)φx→φx)", nullptr},
        {{}, "(φx→(x)φx)", "in the domain {1,2} with φ={1}, x=1"},
        {{}, "((x)(φx→σx)→((x)φx→(x)σx))", nullptr},
        {{}, "((Ex)φx→(x)φx)", "in the domain {1,2} with φ={1}"},
        {{}, "((x)~φxv(x)φx)", "in the domain {1,2} with φ={1}"},
        {{}, "(~(x)φxv(x)φx)", nullptr},
        {{}, "(~(Ex)φx=(x)~φx)", nullptr},
        {{}, "((x)(y)Fxy→(y)(x)Fxy)", nullptr},
        {{}, "((Ey)(x)Fxy→(x)(Ey)Fxy)", nullptr},
        {{}, "((x)(Ey)Fxy→(Ey)(x)Fxy)", "in the domain {1,2} with F={(1,2),(2,1)}"},
        {{}, "((x)(p→φx)→(p→(x)φx))", nullptr},
        {{}, "(x)p", "in the domain {1} with p=0"},
        // Free variables: the hypotheses hold under the same value.
        {{"φx"}, "(x)φx", "in the domain {1,2} with φ={1}, x=1"},
        {{"(x)φx"}, "φy", nullptr},
        {{"(x)(φx→σx)", "φy"}, "σy", nullptr},
        {{"φy"}, "(Ex)φx", nullptr},
        {{"(Ex)φx"}, "φy", "in the domain {1,2} with φ={2}, y=1"},
        // The same letter with different numbers of arguments is two predicates.
        {{}, "(φx→φ)", "in the domain {1} with φ/1={1}, φ/0=0, x=1"},
        {{"φxy"}, "φx", "in the domain {1} with φ/1={}, φ/2={(1,1)}, x=1, y=1"},
        // No three elements told apart by F, G and H: true in domains of
        // one and two, false in one of three.
        {{}, "~(Ex)(Ey)(Ez)((Fx+~Fy)+((Gx+~Gz)+(Hy+~Hz)))", "in the domain {1,2,3} with F={2}, G={2}, H={1}"},
        // Refuted in the domain of one, before the larger domains that are
        // beyond the budget.
        {{}, "Fwxyz", "in the domain {1} with F={}, w=1, x=1, y=1, z=1"},
    };
    for (const Case& c : cases) {
        const Judgement j = Judge(c.premises, c.conclusion);
        if (c.countermodel == nullptr) {
            EXPECT_EQ(j.verdict, Verdict::kHolds) << c.conclusion << ": " << Utf8(semantic::DescribeModel(j.countermodel));
        } else {
            EXPECT_EQ(j.verdict, Verdict::kFails) << c.conclusion;
            EXPECT_EQ(Utf8(semantic::DescribeModel(j.countermodel)), c.countermodel) << c.conclusion;
        }
    }
}

TEST(SemanticTruth, BeyondTheBudgetNothingIsDecided) {
    // 21 letters: 2^21 assignments.
    const std::string wide = "(" + Conjunction('u') + "→a)";
    const Judgement tooMany = Judge({}, wide);
    EXPECT_EQ(tooMany.verdict, Verdict::kUndecided);
    EXPECT_EQ(tooMany.limit, Judgement::Limit::kInterpretations);
    EXPECT_EQ(Judge({}, wide, Budget{1L << 21, 1L << 26}).verdict, Verdict::kHolds);
    // 20 letters are within it, and refuted in the last row.
    const Judgement twenty = Judge({}, "~" + Conjunction('t'));
    ASSERT_EQ(twenty.verdict, Verdict::kFails);
    const std::string ones = Utf8(semantic::DescribeModel(twenty.countermodel));
    EXPECT_EQ(ones.find("=0"), std::string::npos) << ones;
    EXPECT_NE(ones.find("t=1"), std::string::npos) << ones;

    // Four arguments: 2^16 tuples of two elements and 16 values of the free
    // variables are 2^20 interpretations, past the budget with the two of
    // the domain of one.
    const Judgement fourPlaces = Judge({}, "(Fwxyz→Fwxyz)");
    EXPECT_EQ(fourPlaces.verdict, Verdict::kUndecided);
    EXPECT_EQ(fourPlaces.limit, Judgement::Limit::kInterpretations);

    // Sixteen quantifiers nested: 3^16 evaluations of the innermost part
    // in the domain of three; ten are within the budget.
    auto nestedIn = [](int quantifiers) {
        std::string f = "(Fx→Fx)";
        for (int k = 0; k < quantifiers; ++k) f = std::string("(") + "wxyz"[k % 4] + ")" + f;
        return f;
    };
    const Judgement nested = Judge({}, nestedIn(16));
    EXPECT_EQ(nested.verdict, Verdict::kUndecided);
    EXPECT_EQ(nested.limit, Judgement::Limit::kSteps);
    EXPECT_EQ(Judge({}, nestedIn(10)).verdict, Verdict::kHolds);
}

// The word-wide evaluation, letters beyond the sixth included, against the
// editor's row program under the classical tables.
TEST(SemanticTruth, TruthValuesAgreeWithTheRowProgram) {
    const SlotTemplate slotTemplate = StandardSlotTemplate();
    for (const char* utf8 : {"((((a→b)v(c+~d))=((e→f)+~(gvh)))→a)", "(~(p=q)v((r+s)→(t=~(u+a))))", "~~(p→p)",
                             "(((((((((a+b)+c)+d)+e)+f)+g)+h)+i)vj)", "(F=(Gv~p))"}) {
        const std::string text = Cp(utf8);
        std::string letters;
        for (const AtomEntry& atom : CollectAtoms(text, true).entries) letters += atom.text;
        const long rows = 1L << letters.size();
        const std::vector<int> expected = RowValues(text, TruthTables{}, slotTemplate, rows);
        ASSERT_EQ(static_cast<long>(expected.size()), rows) << utf8;
        const std::vector<bool> values = semantic::TruthValues(Read(utf8), letters, rows);
        ASSERT_EQ(static_cast<long>(values.size()), rows) << utf8;
        for (long r = 0; r < rows; ++r) {
            ASSERT_EQ(values[static_cast<std::size_t>(r)] ? 1 : 0, expected[static_cast<std::size_t>(r)])
                << utf8 << " row " << r;
        }
    }
    // Nothing for what has variables or quantifiers, or a letter not named.
    EXPECT_TRUE(semantic::TruthValues(Read("(x)p"), "p", 2).empty());
    EXPECT_TRUE(semantic::TruthValues(Read("Fx"), "F", 2).empty());
    EXPECT_TRUE(semantic::TruthValues(Read("(p→q)"), "p", 2).empty());
    EXPECT_TRUE(semantic::TruthValues(Read("(p→q)"), "pq", 5).empty());
}

// --- systems --------------------------------------------------------------------

ProofLine L(const std::string& formula, const std::string& justification, int ref1, int ref2, int scope) {
    return ProofLine{Cp(formula), Cp(justification), ref1, ref2, scope};
}

struct Expected {
    int line;
    bool fault;
    std::string text;  // UTF-8
};

std::vector<std::string> Shown(const std::vector<Finding>& findings) {
    std::vector<std::string> out;
    for (const Finding& f : findings) {
        out.push_back(std::to_string(f.line) + (f.fault ? " fault: " : " note: ") + Utf8(f.text));
    }
    return out;
}

std::vector<std::string> Shown(const std::vector<Expected>& expected) {
    std::vector<std::string> out;
    for (const Expected& e : expected) out.push_back(std::to_string(e.line) + (e.fault ? " fault: " : " note: ") + e.text);
    return out;
}

TEST(SemanticSystems, EachLineIsJudgedUnderTheHypothesesOpenAtIt) {
    struct Case {
        const char* name;
        std::vector<ProofLine> lines;
        std::vector<Expected> findings;
    };
    const std::string wide = "(" + Conjunction('u') + "→a)";
    const Case cases[] = {
        {"AProofOfTheHypotheticalSyllogism",
         {L("(p→q)", " HP", 1, 0, 1), L("(q→r)", " HP", 2, 0, 1), L("p", " HP", 3, 0, 1), L("q", " R1", 1, 3, 3),
          L("r", " R1", 2, 4, 3), L("(p→r)", " RCP", 3, 5, 2), L("((q→r)→(p→r))", " RCP", 2, 6, 2),
          L("((p→q)→((q→r)→(p→r)))", " RCP", 1, 7, -2)},
         {}},
        // Line 3 stands in the proof of line 1, below the hypothesis of line
        // 2: q does not follow from p alone. Line 4 is in the proof of
        // line 2, with both hypotheses.
        {"ALineInTheProofItsScopeNames",
         {L("p", " HP", 1, 0, 1), L("q", " HP", 2, 0, 1), L("q", " R1", 2, 0, 1), L("(p+q)", " R1", 1, 2, 2),
          L("(q→(p+q))", " RCP", 2, 4, 2), L("(p→(q→(p+q)))", " RCP", 1, 5, -2)},
         {{3, true, "q does not follow from hypothesis 1 p: false when q=0, p=1"}}},
        // A discharge is judged under the proofs around the one it closes:
        // (q→p) follows from p, (q→r) does not.
        {"ADischargeUnderTheProofsAroundIt",
         {L("p", " HP", 1, 0, 1), L("q", " HP", 2, 0, 1), L("(q→p)", " RCP", 2, 2, 2), L("(p→(q→p))", " RCP", 1, 3, -2),
          L("p", " HP", 5, 0, 1), L("q", " HP", 6, 0, 1), L("(q→r)", " RCP", 6, 6, 2),
          L("(p→(q→r))", " RCP", 5, 7, -2)},
         {{7, true, "(q→r) does not follow from hypothesis 5 p: false when q=1, r=0, p=1"},
          {8, true, "(p→(q→r)) is false when p=1, q=1, r=0"}}},
        {"SeveralHypothesesNamed",
         {L("(x)φx", " HP", 1, 0, 1), L("(φx=σx)", " HP", 2, 0, 1), L("(x)σx", " RR", 2, 1, 2)},
         {{3, true,
           "(x)σx does not follow from hypotheses 1 (x)φx and 2 (φx=σx): false in the domain {1,2} with σ={1}, "
           "φ={1,2}, x=1"}}},
        // A line that fails is a fault; the lines below are judged on their
        // own, whatever they rest on.
        {"LinesOnAFaultyLineAreJudgedOnTheirOwn",
         {L("(p→p)", " Axiom", 1, 0, -1), L("q", " p/q", 1, 0, 0), L("(q→q)", " p/q", 2, 0, 0),
          L("(q→p)", " q/p", 2, 0, 0)},
         {{2, true, "q is false when q=0"}, {4, true, "(q→p) is false when q=1, p=0"}}},
        // Only the lines that rest on the axiom that is not valid, through
        // references at any depth, are left alone.
        {"LinesOnAnAxiomThatIsNotValidAreNotJudged",
         {L("(p→(q→p))", " Axiom", 1, 0, -1), L("p", " Axiom", 2, 0, -1), L("(q→p)", " R1", 1, 2, 0),
          L("(q→r)", " p/q; q/r", 1, 0, 0), L("(r→q)", " R1", 3, 0, 0), L("r", " HP", 6, 0, 1),
          L("q", " R1", 5, 6, 6), L("s", " R1", 5, 6, 6)},
         {{4, true, "(q→r) is false when q=1, r=0"}}},
        {"AnAxiomThatIsNoFormula",
         {L("(p→p)r", " Axiom", 1, 0, -1), L("(p→p)", " Axiom", 2, 0, -1), L("q", " R1", 1, 2, 0), L("q", " R1", 2, 2, 0)},
         {{1, true, "(p→p)r is not a formula: r at position 6 follows the end of the formula"},
          {4, true, "q is false when q=0"}}},
        // Under a hypothesis that is no formula nothing is judged; its
        // discharge is no formula either; a line after the proof is judged.
        {"AHypothesisThatIsNoFormula",
         {L("(p→q)r", " HP", 1, 0, 1), L("p", " HP", 2, 0, 1), L("q", " R1", 1, 2, 2), L("(p→q)", " RCP", 2, 3, 2),
          L("((p→q)r→(p→q))", " RCP", 1, 4, -2), L("r", " R1", 5, 0, 0)},
         {{1, true, "(p→q)r is not a formula: r at position 6 follows the end of the formula"},
          {5, true, "((p→q)r→(p→q)) is not a formula: r at position 7 stands where a binary connective (→, v, +, =) should"},
          {6, true, "r is false when r=0"}}},
        // A scope that names no proof: an axiom, a line below, a mark.
        {"ScopesThatNameNoProof",
         {L("(p→p)", " Axiom", 1, 0, -1), L("q", " R1", 1, 1, 1), L("q", " R1", 1, 1, 9), L("q", " R1", 1, 1, -3),
          L("q", " HP", 1, 0, 1), L("q", " R1", 1, 1, 5), L("q", " R1", 1, 1, 0)},
         {{7, true, "q is false when q=0"}}},
        {"EmptyAndForeignTexts",
         {L("", " Axiom", 1, 0, -1), L("(p→q))", " HP", 2, 0, 1), L("Fx", " R1", 0, 0, 0)},
         {{1, true, "the line holds no formula"},
          {2, true, "(p→q)) is not a formula: ) at position 6 follows the end of the formula"},
          {3, true, "Fx is false in the domain {1} with F={}, x=1"}}},
        // Beyond the budget: a note, and the lines on such an axiom are
        // not judged.
        {"PastTheBudget",
         {L(wide, " Axiom", 1, 0, -1), L("q", " R1", 1, 0, 0), L("~" + wide, " R1", 0, 0, 0)},
         {{1, false, "not checked (more than 1048576 interpretations)"},
          {3, false, "not checked (more than 1048576 interpretations)"}}},
        // A sound proof with quantifiers and free variables in its lines.
        {"AProofWithQuantifiers",
         {L("((x)φx→φx)", " Axiom", 1, 0, -1), L("(x)(φx→σx)", " HP", 2, 0, 1), L("(x)φx", " HP", 3, 0, 1),
          L("((x)(φx→σx)→(φx→σx))", " φx/(φx→σx)", 1, 0, 3), L("(φx→σx)", " R1", 4, 2, 3), L("φx", " R1", 1, 3, 3),
          L("σx", " R1", 5, 6, 3), L("(x)σx", " R3", 7, 0, 3), L("((x)φx→(x)σx)", " RCP", 3, 8, 2),
          L("((x)(φx→σx)→((x)φx→(x)σx))", " RCP", 2, 9, -2), L("φy", " HP", 11, 0, 1),
          L("(Ex)φx", " R1", 11, 0, 11), L("(φy→(Ex)φx)", " RCP", 11, 12, -2)},
         {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Shown(semantic::CheckSystem(c.lines)), Shown(c.findings)) << c.name;
    }
}

TEST(SemanticSystems, ABudgetOfItsOwn) {
    const std::vector<ProofLine> lines = {L("(((a+b)+c)→d)", " Axiom", 1, 0, -1), L("(p→q)", " R1", 0, 0, 0)};
    // 16 assignments for the axiom, four for the line.
    EXPECT_EQ(Shown(semantic::CheckSystem(lines, Budget{16, 1000})),
              Shown(std::vector<Expected>{{2, true, "(p→q) is false when p=1, q=0"}}));
    EXPECT_EQ(Shown(semantic::CheckSystem(lines, Budget{8, 1000})),
              Shown(std::vector<Expected>{{1, false, "not checked (more than 8 interpretations)"},
                                          {2, true, "(p→q) is false when p=1, q=0"}}));
    EXPECT_EQ(Shown(semantic::CheckSystem(lines, Budget{16, 2})),
              Shown(std::vector<Expected>{{1, false, "not checked (more than 2 evaluation steps)"},
                                          {2, false, "not checked (more than 2 evaluation steps)"}}));
}

}  // namespace
}  // namespace corvane::test
