/*
 * Feeds numbered proof lines to CheckLines and compares the counts and faults it returns with the
 * expected ones. Many systems are written as file records and pass through FromRecords, which
 * converts the text with Cp and parses it with ParseSystemFile; others are built as ProofLine
 * values, by hand or from the output of the rule functions, so that checker and rules must agree.
 * Two parameterised suites carry the hand-written cases: one wants no fault, the other a single
 * exact one. The remaining tests cover counts, scopes, size limits and a save and load round trip.
 */
#include "logic/check/check.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "logic/files/system_file.h"
#include "logic/language/atoms.h"
#include "logic/language/syntax.h"
#include "logic/rules/block.h"
#include "logic/rules/conditional_proof.h"
#include "logic/rules/definitions.h"
#include "logic/rules/rule_one.h"
#include "logic/rules/rule_three.h"
#include "logic/rules/substitution.h"
#include "support/files.h"
#include "support/text.h"

namespace corvane {

static std::ostream& operator<<(std::ostream& os, const LineFault& f) {
    return os << "line " << f.line << " " << f.justification << ": " << f.reason;
}

}  // namespace corvane

namespace corvane::test {
namespace {

void Append(ProofSystem& system, ProofLine line) {
    // The count goes up before the line is stored, because lines are numbered from 1: the first
    // line appended to an empty system gets number 1, where system.line(1) finds it again.
    ++system.lineCount;
    system.SetLine(system.lineCount, std::move(line));
}

// The lines of a system file whose records are given one a line, in UTF-8
// (">" is the implication sign, as the file writes it).
std::vector<ProofLine> FromRecords(const std::string& records) {
    SystemFileRefusal refusal;
    const std::optional<std::vector<ProofLine>> lines = ParseSystemFile(Cp(records), &refusal);
    // EXPECT and not ASSERT, since a fatal gtest assertion needs a function returning void. A
    // refused text therefore fails the test with the parser's reason, and the caller goes on with
    // an empty vector.
    EXPECT_TRUE(lines.has_value()) << refusal.reason;
    return lines.value_or(std::vector<ProofLine>{});
}

// ---------------------------------------------------------------------------
// Systems that follow throughout.

struct Valid {
    const char* what;
    // Each record gives the formula, the first reference, the second reference, the scope and the
    // justification with a blank in front. An axiom or hypothesis has its own number as first
    // reference, and an unused second one is 0. As scope, -1 marks an axiom, 0 a line outside
    // every proof, 1 a hypothesis, -2 the discharge of an outermost proof and 2 that of a nested
    // one. Another line inside a proof carries the number of the hypothesis that opened it.
    std::string records;
};

// gtest finds this overload by argument-dependent lookup and prints the short description where it
// would otherwise dump the bytes of the struct. The suites pass no name generator, so their tests
// are merely numbered, and this text tells one failing case from another.
void PrintTo(const Valid& v, std::ostream* os) { *os << v.what; }

class ValidSystem : public ::testing::TestWithParam<Valid> {};

TEST_P(ValidSystem, EveryLineFollows) {
    const std::vector<ProofLine> lines = FromRecords(GetParam().records);
    // An empty vector from a refused text stops the test here; the count below would otherwise
    // compare 0 with 0 and prove nothing.
    ASSERT_FALSE(lines.empty());
    const SystemCheck check = CheckLines(lines);
    EXPECT_EQ(check.lines, static_cast<int>(lines.size()));
    // The streamed front() is evaluated only when the expectation fails, which is when there is a
    // first fault to show. The same pattern in the later tests relies on this too, as front() on
    // an empty vector is undefined.
    EXPECT_TRUE(check.faults.empty()) << check.faults.front();
}

INSTANTIATE_TEST_SUITE_P(
    ByHand, ValidSystem,
    ::testing::Values(
        Valid{"every kind of line",
              "\"(p>(q>p))\",1,0,-1,\" Axiom\"\n"
              "\"p\",2,0,-1,\" Axiom\"\n"
              "\"(p=~~p)\",3,0,-1,\" Axiom\"\n"
              "\"φx\",4,0,-1,\" Axiom\"\n"
              "\"(Ey)σy\",5,0,-1,\" Axiom\"\n"
              "\"(q>p)\",1,2,0,\" R1\"\n"
              "\"(r>p)\",6,0,0,\" q/r\"\n"
              "\"(~rvp)\",7,0,0,\" D1\"\n"
              "\"(~rv~~p)\",3,8,0,\" RR\"\n"
              "\"(x)φx\",4,0,0,\" R3\"\n"
              "\"~(y)~σy\",5,0,0,\" D4\"\n"
              "\"q\",12,0,1,\" HP\"\n"
              "\"(q>p)\",1,2,12,\" R1\"\n"
              "\"p\",13,12,12,\" R1\"\n"
              "\"(q>p)\",12,14,-2,\" RCP\"\n"},
        Valid{"nested proofs closing in order",
              "\"p\",1,0,1,\" HP\"\n"
              "\"q\",2,0,1,\" HP\"\n"
              "\"r\",3,0,1,\" HP\"\n"
              "\"(r>r)\",3,3,2,\" RCP\"\n"
              "\"(q>(r>r))\",2,4,2,\" RCP\"\n"
              "\"(p>(q>(r>r)))\",1,5,-2,\" RCP\"\n"
              "\"s\",7,0,1,\" HP\"\n"
              "\"(s>s)\",7,7,-2,\" RCP\"\n"},
        Valid{"a nested discharge used inside the proof around it",
              "\"(p>((q>q)>r))\",1,0,-1,\" Axiom\"\n"
              "\"p\",2,0,1,\" HP\"\n"
              "\"((q>q)>r)\",1,2,2,\" R1\"\n"
              "\"q\",4,0,1,\" HP\"\n"
              "\"(q>q)\",4,4,2,\" RCP\"\n"
              "\"r\",3,5,2,\" R1\"\n"
              "\"(p>r)\",2,6,-2,\" RCP\"\n"},
        Valid{"the other direction of each definition",
              "\"(~pvq)\",1,0,-1,\" Axiom\"\n"
              "\"~(~pv~q)\",2,0,-1,\" Axiom\"\n"
              "\"((p>q)+(q>p))\",3,0,-1,\" Axiom\"\n"
              "\"~(x)~φx\",4,0,-1,\" Axiom\"\n"
              "\"(p>q)\",1,0,0,\" D1\"\n"
              "\"(p+q)\",2,0,0,\" D2\"\n"
              "\"(p=q)\",3,0,0,\" D3\"\n"
              "\"(Ex)φx\",4,0,0,\" D4\"\n"
              "\"((p>q)+(q>p))\",7,0,0,\" D3\"\n"},
        Valid{"substitutions as the editor writes them",
              "\"(p>(q>p))\",1,0,-1,\" Axiom\"\n"
              "\"(Fx>p)\",2,0,-1,\" Axiom\"\n"
              "\"(φx>p)\",3,0,-1,\" Axiom\"\n"
              "\"(q>(p>q))\",1,0,0,\" p/q; q/p\"\n"
              "\"((rvs)>(q>(rvs)))\",1,0,0,\" p/(rvs)\"\n"
              "\"((q+r)>p)\",2,0,0,\" Fx/(q+r)\"\n"
              "\"((Gx+~p)>~q)\",3,0,0,\" φx/(Gx+~p); p/~q\"\n"},
        Valid{"a derived rule's instance of a template with Greek variables",
              "\"(α>(ß>(α+ß)))\",1,0,-1,\" Axiom\"\n"
              "\"p\",2,0,-1,\" Axiom\"\n"
              "\"q\",3,0,-1,\" Axiom\"\n"
              "\"(q>(p>(q+p)))\",1,0,0,\" α/q; ß/p\"\n"
              "\"(p>(q+p))\",4,3,0,\" R1\"\n"
              "\"(q+p)\",5,2,0,\" R1\"\n"},
        Valid{"replacement by either side",
              "\"(p=(qvr))\",1,0,-1,\" Axiom\"\n"
              "\"(s>p)\",2,0,-1,\" Axiom\"\n"
              "\"((qvr)>s)\",3,0,-1,\" Axiom\"\n"
              "\"(p=p)\",4,0,-1,\" Axiom\"\n"
              "\"(s>(qvr))\",1,2,0,\" RR\"\n"
              "\"(p>s)\",1,3,0,\" RR\"\n"
              "\"(s>p)\",4,2,0,\" RR\"\n"},
        Valid{"Rule 3 inside a proof over a variable its hypothesis binds",
              "\"(φx>φx)\",1,0,-1,\" Axiom\"\n"
              "\"(x)φx\",2,0,1,\" HP\"\n"
              "\"(x)(x)φx\",2,0,2,\" R3\"\n"
              "\"(x)(φx>φx)\",1,0,2,\" R3\"\n"
              "\"((x)φx>(x)(φx>φx))\",2,4,-2,\" RCP\"\n"}));

// ---------------------------------------------------------------------------
// Lines that do not follow, kind by kind: the one fault and its reason.

struct Faulty {
    const char* what;
    std::string records;  // UTF-8
    int line;
    // The name the checker reports, which can differ from the text in the record: the leading
    // blank is gone, and a substitution list such as p/q appears as R2. An unknown word such as
    // DR1 is reported as it stands.
    std::string justification;
    std::string reason;  // UTF-8
};

void PrintTo(const Faulty& f, std::ostream* os) { *os << f.what; }

class FaultySystem : public ::testing::TestWithParam<Faulty> {};

TEST_P(FaultySystem, TheLineIsRejectedWithItsReason) {
    const Faulty& f = GetParam();
    const SystemCheck check = CheckLines(FromRecords(f.records));
    // When this fails the fault list may be empty, so the message falls back to a default
    // LineFault instead of calling back() on nothing. A second fault fails the case as well, so a
    // new case has to break one rule and leave its other lines sound.
    ASSERT_EQ(check.faults.size(), 1u) << (check.faults.empty() ? LineFault{} : check.faults.back());
    // The records spell implication as > while the reasons here use →, which Cp turns into the
    // character the checker writes in its messages. The comparison is exact, so rewording a reason
    // in the checker breaks its cases.
    EXPECT_EQ(check.faults.front(), (LineFault{f.line, f.justification, Cp(f.reason)}));
}

const std::string kTwoAxioms =
    "\"(p>q)\",1,0,-1,\" Axiom\"\n"
    "\"p\",2,0,-1,\" Axiom\"\n";

// A conditional proof at line 3, closed at line 4.
const std::string kClosedProof = kTwoAxioms +
                                 "\"p\",3,0,1,\" HP\"\n"
                                 "\"(p>p)\",3,3,-2,\" RCP\"\n";

INSTANTIATE_TEST_SUITE_P(
    Axioms, FaultySystem,
    ::testing::Values(
        Faulty{"below a derived line", kTwoAxioms + "\"q\",1,2,0,\" R1\"\n\"r\",4,0,-1,\" Axiom\"\n", 4, "Axiom",
               "the axiom on line 4 stands below line 3, which is no axiom"},
        Faulty{"not its own number", "\"p\",2,0,-1,\" Axiom\"\n", 1, "Axiom",
               "the axiom on line 1 names line 2 instead of itself"},
        Faulty{"a second line", "\"p\",1,1,-1,\" Axiom\"\n", 1, "Axiom",
               "the axiom on line 1 names line 1 as a second line"},
        Faulty{"not bracketed", "\"(p>q\",1,0,-1,\" Axiom\"\n", 1, "Axiom",
               "line 1 is not a formula: it is improperly bracketed or misses a logical operator"},
        Faulty{"an illegal character", "\"(p>3)\",1,0,-1,\" Axiom\"\n", 1, "Axiom",
               "line 1 is not a formula: it has an illegal character at position 4"},
        Faulty{"empty", "\"\",1,0,-1,\" Axiom\"\n", 1, "Axiom", "line 1 holds no formula"},
        Faulty{"an unknown justification", "\"p\",1,0,0,\" DR1\"\n", 1, "DR1", "unknown justification"}));

INSTANTIATE_TEST_SUITE_P(
    RuleOne, FaultySystem,
    ::testing::Values(
        Faulty{"the wrong consequent", kTwoAxioms + "\"r\",1,2,0,\" R1\"\n", 3, "R1",
               "the consequent of line 1 is q, not r"},
        Faulty{"a premise that is not the antecedent", kTwoAxioms + "\"r\",3,0,-1,\" Axiom\"\n\"q\",1,3,0,\" R1\"\n", 4,
               "R1", "line 1 is not an implication whose antecedent is line 3"},
        Faulty{"no plain implication", "\"~(p>q)\",1,0,-1,\" Axiom\"\n\"p\",2,0,-1,\" Axiom\"\n\"q\",1,2,0,\" R1\"\n", 3,
               "R1", "line 1 is not an implication without a prefix"},
        Faulty{"a later line", kTwoAxioms + "\"q\",1,4,0,\" R1\"\n\"q\",1,2,0,\" R1\"\n", 3, "R1",
               "line 3 refers to line 4, which is not above it"},
        Faulty{"itself", kTwoAxioms + "\"q\",3,2,0,\" R1\"\n", 3, "R1", "line 3 refers to line 3, which is not above it"},
        Faulty{"no line", kTwoAxioms + "\"q\",1,0,0,\" R1\"\n", 3, "R1", "line 3 refers to line 0, which is not above it"},
        Faulty{"a premise inside a closed proof", kClosedProof + "\"q\",1,3,0,\" R1\"\n", 5, "R1",
               "line 3 is inside a closed conditional proof"},
        Faulty{"a line outside every proof using one inside",
               kTwoAxioms + "\"p\",3,0,1,\" HP\"\n\"q\",1,3,0,\" R1\"\n", 4, "R1",
               "line 3 is inside a conditional proof that line 4 is not in"},
        Faulty{"a line moved out of its proof by hand", kClosedProof + "\"q\",1,2,3,\" R1\"\n", 5, "R1",
               "line 5 belongs to the conditional proof of line 3, which is not open at line 5"},
        Faulty{"the axiom mark on a derived line", kTwoAxioms + "\"q\",1,2,-1,\" R1\"\n", 3, "R1",
               "line 3 carries the axiom mark in its scope but is no axiom"}));

const std::string kImplicationAxiom = "\"(p>q)\",1,0,-1,\" Axiom\"\n";

// The justification is the list itself, and its replacements go in all at once: the valid p/q; q/p
// turns (p>(q>p)) into (q>(p>q)), where one after the other would leave a single letter. The list
// must keep the order of the source line's variables, so q/p; p/q is refused although it yields
// the expected (q>p). The last two cases give well-formed lines that are still unsound: φx/Gx
// leaves φy behind, and Fy for φx brings a free y under (y).
INSTANTIATE_TEST_SUITE_P(
    Substitution, FaultySystem,
    ::testing::Values(
        Faulty{"a list that does not give the line", kImplicationAxiom + "\"(q>p)\",1,0,0,\" p/q\"\n", 2, "R2",
               "substituting p/q into line 1 gives (q→q), not (q→p)"},
        Faulty{"an unknown variable", kImplicationAxiom + "\"(p>r)\",1,0,0,\" r/q\"\n", 2, "R2",
               "r is not a variable of line 1"},
        Faulty{"a replacement that is no formula", kImplicationAxiom + "\"((q>q)\",1,0,0,\" p/(q>\"\n", 2, "R2",
               "the replacement (q→ for p is not a formula: it is improperly bracketed or misses a logical operator"},
        Faulty{"a Greek variable replaced by a sentence letter",
               "\"(φx>p)\",1,0,-1,\" Axiom\"\n\"(q>p)\",1,0,0,\" φx/q\"\n", 2, "R2",
               "the Greek variable φx is replaced by q, which begins like a sentence letter"},
        Faulty{"the variables out of their order", kImplicationAxiom + "\"(q>p)\",1,0,0,\" q/p; p/q\"\n", 2, "R2",
               "the substitution list does not follow the order of the variables of line 1 (p, q): the editor writes p/q; q/p"},
        Faulty{"a variable named twice", kImplicationAxiom + "\"(q>q)\",1,0,0,\" p/q; p/r\"\n", 2, "R2",
               "p is named twice in the substitution list"},
        Faulty{"a replacement that cancels", kImplicationAxiom + "\"(q~>q)\",1,0,0,\" p/q~\"\n", 2, "R2",
               "the replacement q~ for p ends in a negation sign, which cancels the substitution"},
        Faulty{"no list at all", kImplicationAxiom + "\"(p>q)\",1,0,0,\" p/\"\n", 2, "R2",
               "the substitution list is not of the form p/A; q/B"},
        Faulty{"a capital letter outside the editor's inventory", kImplicationAxiom + "\"(p>q)\",1,0,0,\" F/q\"\n", 2,
               "R2", "F is not a variable of line 1"},
        Faulty{"a derived rule's instance of a template proved inside a proof",
               "\"p\",1,0,-1,\" Axiom\"\n\"q\",2,0,-1,\" Axiom\"\n\"(α>(ß>(α+ß)))\",3,0,1,\" HP\"\n"
               "\"(q>(p>(q+p)))\",3,0,3,\" α/q; ß/p\"\n",
               4, "R2", "Rule 2 on line 3, which is a hypothesis"},
        // Substitution is sound only on a line that rests on no hypothesis:
        // from the hypothesis p, Rule 2 would give any formula.
        Faulty{"Rule 2 on a hypothesis", "\"p\",1,0,1,\" HP\"\n\"q\",1,0,1,\" p/q\"\n", 2, "R2",
               "Rule 2 on line 1, which is a hypothesis"},
        Faulty{"Rule 2 on a line inside a proof",
               kImplicationAxiom + "\"p\",2,0,1,\" HP\"\n\"q\",1,2,2,\" R1\"\n\"r\",3,0,2,\" q/r\"\n", 4, "R2",
               "Rule 2 on line 3, which rests on the hypothesis of line 2"},
        Faulty{"Rule 2 on the discharge of a nested proof",
               "\"p\",1,0,1,\" HP\"\n\"q\",2,0,1,\" HP\"\n\"(q>q)\",2,2,2,\" RCP\"\n\"(r>r)\",3,0,1,\" q/r\"\n", 4,
               "R2", "Rule 2 on line 3, which rests on the hypothesis of line 1"},
        Faulty{"a replacement with letters behind its formula",
               "\"(p>p)\",1,0,-1,\" Axiom\"\n\"((q>q)r>(q>q)r)\",1,0,0,\" p/(q>q)r\"\n", 2, "R2",
               "the replacement (q→q)r for p is not a formula: it is not one whole formula: r stands behind (q→q)"},
        Faulty{"one atom of a predicate replaced, another not",
               "\"((x)φx>φy)\",1,0,-1,\" Axiom\"\n\"((x)Gx>φy)\",1,0,0,\" φx/Gx\"\n", 2, "R2",
               "the substitution is not sound: φx and φy are atoms of one predicate: φy must be replaced too."},
        Faulty{"a replacement caught by a quantifier of the line",
               "\"(φx>(y)φx)\",1,0,-1,\" Axiom\"\n\"(Fy>(y)Fy)\",1,0,0,\" φx/Fy\"\n", 2, "R2",
               "the substitution is not sound: The replacement Fy for φx would have its y bound by a quantifier of the line."}));

INSTANTIATE_TEST_SUITE_P(
    Definitions, FaultySystem,
    ::testing::Values(
        Faulty{"a definition that fits no part", "\"(p+q)\",1,0,-1,\" Axiom\"\n\"(~pvq)\",1,0,0,\" D1\"\n", 2, "D1",
               "Definition 1 fits no part of line 1"},
        Faulty{"a part rewritten wrongly", "\"((p>q)>r)\",1,0,-1,\" Axiom\"\n\"((~pvq)>~r)\",1,0,0,\" D1\"\n", 2, "D1",
               "line 2 is not line 1 with one part rewritten by Definition 1"},
        Faulty{"two parts rewritten", "\"((p>q)>(r>s))\",1,0,-1,\" Axiom\"\n\"((~pvq)>(~rvs))\",1,0,0,\" D1\"\n", 2,
               "D1", "line 2 is not line 1 with one part rewritten by Definition 1"},
        Faulty{"Definition 2 without the outer negation", "\"(p+q)\",1,0,-1,\" Axiom\"\n\"(~pv~q)\",1,0,0,\" D2\"\n", 2,
               "D2", "line 2 is not line 1 with one part rewritten by Definition 2"},
        Faulty{"Definition 3 on implications that do not mirror each other",
               "\"((p>q)+(r>p))\",1,0,-1,\" Axiom\"\n\"(p=q)\",1,0,0,\" D3\"\n", 2, "D3",
               "Definition 3 fits no part of line 1"},
        Faulty{"Definition 4 without a quantifier", "\"(p>q)\",1,0,-1,\" Axiom\"\n\"~(x)~(p>q)\",1,0,0,\" D4\"\n", 2,
               "D4", "Definition 4 fits no part of line 1"},
        Faulty{"a definition applied to a line of a closed proof", kClosedProof + "\"~p\",3,0,0,\" D1\"\n", 5, "D1",
               "line 3 is inside a closed conditional proof"},
        Faulty{"a second premise", kImplicationAxiom + "\"(~pvq)\",1,1,0,\" D1\"\n", 2, "D1",
               "line 2 names line 1 as a second premise, but D1 takes one"},
        // The sign goes in front of a quantified operand, not behind its
        // quantifier: ((x)~φxv(x)φx) is no consequence of ((x)φx→(x)φx).
        Faulty{"Definition 1 behind the quantifier of its operand",
               "\"((x)φx>(x)φx)\",1,0,-1,\" Axiom\"\n\"((x)~φxv(x)φx)\",1,0,0,\" D1\"\n", 2, "D1",
               "line 2 is not line 1 with one part rewritten by Definition 1"},
        Faulty{"Definition 2 behind the quantifiers of its operands",
               "\"((x)φx+(y)σy)\",1,0,-1,\" Axiom\"\n\"~((x)~φxv(y)~σy)\",1,0,0,\" D2\"\n", 2, "D2",
               "line 2 is not line 1 with one part rewritten by Definition 2"}));

const std::string kEquivalence =
    "\"(p=(qvr))\",1,0,-1,\" Axiom\"\n"
    "\"(s>p)\",2,0,-1,\" Axiom\"\n";

INSTANTIATE_TEST_SUITE_P(
    Replacement, FaultySystem,
    ::testing::Values(
        Faulty{"a side replaced by something else", kEquivalence + "\"(s>r)\",1,2,0,\" RR\"\n", 3, "RR",
               "line 3 is not line 2 with one occurrence of a side of line 1 replaced by the other"},
        Faulty{"the references the other way round", kEquivalence + "\"(s>(qvr))\",2,1,0,\" RR\"\n", 3, "RR",
               "line 2 is not an equivalence without a prefix"},
        Faulty{"a negated equivalence",
               "\"~(p=(qvr))\",1,0,-1,\" Axiom\"\n\"(s>p)\",2,0,-1,\" Axiom\"\n\"(s>(qvr))\",1,2,0,\" RR\"\n", 3, "RR",
               "line 1 is not an equivalence without a prefix"},
        Faulty{"a later marked line", kEquivalence + "\"(s>(qvr))\",1,4,0,\" RR\"\n\"p\",4,0,1,\" HP\"\n", 3, "RR",
               "line 3 refers to line 4, which is not above it"},
        // φx taken from φxy is part of an atom: ((p→p)→φx)y is no formula
        // of the line.
        Faulty{"a block that is part of an atom",
               "\"(φx=((p>p)>φx))\",1,0,-1,\" Axiom\"\n\"φxy\",2,0,1,\" HP\"\n\"((p>p)>φx)y\",1,2,2,\" RR\"\n", 3, "RR",
               "line 3 is not line 2 with one occurrence of a side of line 1 replaced by the other"},
        // Inside (x), the equivalence must hold for every x: not when it
        // rests on a hypothesis in which x is free.
        Faulty{"a replacement inside a quantifier by a hypothesis with the variable free",
               "\"(x)φx\",1,0,1,\" HP\"\n\"(φx=σx)\",2,0,1,\" HP\"\n\"(x)σx\",2,1,2,\" RR\"\n", 3, "RR",
               "the block lies inside a quantifier over x, and line 2 rests on a hypothesis in which x is free"}));

// Rule 3 puts one quantifier in front of the whole line, over a variable the line contains, and
// leaves the rest unchanged. Which reason appears depends on how far the match gets: ~(x)φx does
// not begin with a quantifier, while (x)~φx does, over a proper variable, so there the full result
// is compared. The first case fails because x is free in the open hypothesis φx; with the
// hypothesis (x)φx, which binds x, the valid suite accepts the step.
INSTANTIATE_TEST_SUITE_P(
    RuleThree, FaultySystem,
    ::testing::Values(
        Faulty{"a variable free in an open hypothesis",
               "\"(φx>φx)\",1,0,-1,\" Axiom\"\n\"p\",2,0,-1,\" Axiom\"\n\"φx\",3,0,1,\" HP\"\n\"(x)φx\",3,0,3,\" R3\"\n", 4,
               "R3", "x is free in hypothesis line 3"},
        Faulty{"a variable the line does not offer", "\"φx\",1,0,-1,\" Axiom\"\n\"(y)φx\",1,0,0,\" R3\"\n", 2, "R3",
               "line 2 is not line 1 quantified over one of its variables (x)"},
        Faulty{"a line without variables", kImplicationAxiom + "\"(x)(p>q)\",1,0,0,\" R3\"\n", 2, "R3",
               "line 1 has no variable that Rule 3 can quantify"},
        Faulty{"four quantifiers in front already",
               "\"(w)(x)(y)(z)φwxyz\",1,0,-1,\" Axiom\"\n\"(x)(w)(x)(y)(z)φwxyz\",1,0,0,\" R3\"\n", 2, "R3",
               "line 1 has 4 quantifiers in front already"},
        Faulty{"the quantifier in the wrong place", "\"~φx\",1,0,-1,\" Axiom\"\n\"~(x)φx\",1,0,0,\" R3\"\n", 2, "R3",
               "line 2 is not line 1 quantified over one of its variables (x)"},
        Faulty{"more than the quantifier", "\"φx\",1,0,-1,\" Axiom\"\n\"(x)~φx\",1,0,0,\" R3\"\n", 2, "R3",
               "quantifying line 1 over x gives (x)φx, not (x)~φx"}));

INSTANTIATE_TEST_SUITE_P(
    ConditionalProof, FaultySystem,
    ::testing::Values(
        Faulty{"a discharge with no proof open", "\"p\",1,0,-1,\" Axiom\"\n\"(p>p)\",1,1,-2,\" RCP\"\n", 2, "RCP",
               "line 2 discharges a conditional proof, but none is open"},
        Faulty{"a discharge of the outer proof first",
               "\"p\",1,0,1,\" HP\"\n\"q\",2,0,1,\" HP\"\n\"(p>q)\",1,2,2,\" RCP\"\n", 3,
               "RCP", "line 3 discharges line 1, but the innermost open conditional proof is that of line 2"},
        Faulty{"the wrong implication", "\"p\",1,0,1,\" HP\"\n\"(q>p)\",1,1,-2,\" RCP\"\n", 2, "RCP",
               "line 2 is not (p→p), the discharge of line 1 with the conclusion line 1"},
        Faulty{"a nested discharge marked outermost",
               "\"p\",1,0,1,\" HP\"\n\"q\",2,0,1,\" HP\"\n\"(q>q)\",2,2,-2,\" RCP\"\n", 3, "RCP",
               "line 3 closes a nested conditional proof but does not carry its mark 2 in its scope"},
        Faulty{"a conclusion before the end of the proof",
               "\"p\",1,0,1,\" HP\"\n\"q\",2,0,1,\" HP\"\n\"(q>q)\",2,2,2,\" RCP\"\n\"(p>q)\",1,2,-2,\" RCP\"\n", 4, "RCP",
               "line 4 takes line 2 as its conclusion, which is not the last line of the proof"},
        Faulty{"a hypothesis that names another line", "\"p\",1,0,-1,\" Axiom\"\n\"q\",1,0,1,\" HP\"\n", 2, "HP",
               "the hypothesis on line 2 names line 1 instead of itself"},
        Faulty{"a hypothesis that is no formula", "\"(pq)\",1,0,1,\" HP\"\n", 1, "HP",
               "line 1 is not a formula: it is improperly bracketed or misses a logical operator"},
        Faulty{"a hypothesis with letters behind its formula", "\"(p>q)r\",1,0,1,\" HP\"\n", 1, "HP",
               "line 1 is not a formula: it is not one whole formula: r stands behind (p→q)"}));

// Systems the editor once wrote with lines that do not follow: each of
// those lines is a fault, and a line that detaches from a text that is no
// formula is one too.
TEST(CheckLines, TheLinesTheRulesOnceWroteWithoutLicenceAreFaults) {
    const struct {
        const char* file;
        // Line numbers from 1 in ascending order. They are compared as a whole vector, so a
        // missing fault, an additional one or a different order fails the case.
        std::vector<int> faulty;
    } cases[] = {
        {"substitution-into-hypothesis.sys", {2}},
        {"replacement-under-quantifier.sys", {3}},
        {"replacement-inside-atom.sys", {4, 5}},
        {"definition-on-quantified-operand.sys", {2}},
        {"substituted-text-not-formula.sys", {2}},
        {"hypothesis-text-not-formula.sys", {1, 3}},
    };
    for (const auto& c : cases) {
        SystemFileRefusal refusal;
        // Unlike the records above, these bytes go to the parser without Cp, which is meant for
        // UTF-8 text; a system file already holds the program's own character set.
        const std::string bytes = ReadFile(kSourceRoot / "tests" / "data" / c.file);
        ASSERT_FALSE(bytes.empty()) << c.file;
        const std::optional<std::vector<ProofLine>> lines = ParseSystemFile(bytes, &refusal);
        ASSERT_TRUE(lines.has_value()) << c.file << ": " << refusal.reason;
        std::vector<int> faulty;
        // The loop may run over a member of the temporary SystemCheck because binding a data
        // member to the range reference keeps the whole temporary alive. If faults became a
        // function returning a reference, the result would have to be stored in a variable first.
        for (const LineFault& f : CheckLines(*lines).faults) faulty.push_back(f.line);
        EXPECT_EQ(faulty, c.faulty) << c.file;
    }
}

// Load makes an axiom of every line whose justification begins with " A",
// and opens a proof only for a hypothesis that names itself.
TEST(CheckLines, KindsAndCountsAsLoadReadsThem) {
    const SystemCheck check = CheckLines(FromRecords("\"p\",1,0,-1,\" A\"\n"
                                                     "\"q\",2,0,-1,\" Axiom\"\n"
                                                     "\"r\",1,0,1,\" HP\"\n"));
    EXPECT_EQ(check.axioms, 2);
    EXPECT_EQ(check.hypotheses, 0);
    ASSERT_EQ(check.faults.size(), 1u);
    EXPECT_EQ(check.faults[0].line, 3);
}

// What the mended rules write passes: the sign in front of a quantified
// operand, a replacement inside a quantifier by an equivalence that rests
// on no hypothesis, Rule 2 on an axiom inside a proof.
TEST(CheckLines, TheSoundFormsPass) {
    const SystemCheck check = CheckLines(FromRecords("\"(φx=σx)\",1,0,-1,\" Axiom\"\n"
                                                     "\"((x)φx>p)\",2,0,-1,\" Axiom\"\n"
                                                     "\"(~(x)φxvp)\",2,0,0,\" D1\"\n"
                                                     "\"(x)φx\",4,0,1,\" HP\"\n"
                                                     "\"(x)σx\",1,4,4,\" RR\"\n"
                                                     "\"((x)σx>q)\",2,0,4,\" φx/σx; p/q\"\n"
                                                     "\"((x)φx>(x)σx)\",4,5,-2,\" RCP\"\n"));
    EXPECT_TRUE(check.faults.empty()) << check.faults.front();
}

TEST(CheckLines, AnEleventhOpenProofIsRefused) {
    std::string records;
    // Each hypothesis names itself, as it must to open a proof, and none is closed, so record i is
    // reached with i-1 proofs open. Record 11 is the first to find 10 of them.
    for (int i = 1; i <= kMaxOpenProofs + 1; ++i) records += "\"p\"," + std::to_string(i) + ",0,1,\" HP\"\n";
    const SystemCheck check = CheckLines(FromRecords(records));
    ASSERT_EQ(check.faults.size(), 1u);
    EXPECT_EQ(check.faults[0], (LineFault{kMaxOpenProofs + 1, "HP",
                                          "line 11 opens a conditional proof while 10 are open, the most there may be"}));
    // The refused hypothesis is counted all the same, since it names itself; compare
    // KindsAndCountsAsLoadReadsThem, where one that names another line is not.
    EXPECT_EQ(check.hypotheses, kMaxOpenProofs + 1);
}

TEST(CheckLines, ScopesThatNameNoOpenProof) {
    // Marks that the file's records cannot carry for such lines: a derived
    // line with a discharge mark, an axiom without its mark.
    const std::vector<ProofLine> lines = {
        {"p", " Axiom", 1, 0, kScopeOutside},
        {"p", " HP", 2, 0, kScopeHypothesis},
        {"(p\x1Ap)", " RCP", 2, 2, kScopeOuterDischarge},
        {"(q\x1Aq)", " p/q", 3, 0, kScopeOuterDischarge},
        {"(r\x1Ar)", " q/r", 4, 0, deletionMark},
    };
    const SystemCheck check = CheckLines(lines);
    const std::vector<LineFault> expected = {
        {1, "Axiom", "the axiom on line 1 does not carry the axiom mark in its scope"},
        {4, "R2", "line 4 has the scope -2, which names no conditional proof"},
        {5, "R2", "line 5 has the scope -99, which names no conditional proof"},
    };
    EXPECT_EQ(check.faults, expected);
}

TEST(CheckLines, CountsAndFaultsInLineOrder) {
    const SystemCheck check = CheckLines(FromRecords(kTwoAxioms +
                                                     "\"r\",1,2,0,\" R1\"\n"
                                                     "\"p\",4,0,1,\" HP\"\n"
                                                     "\"q\",1,4,4,\" R1\"\n"
                                                     "\"(p>q)\",4,5,-2,\" RCP\"\n"
                                                     "\"q\",9,0,0,\" R1\"\n"));
    EXPECT_EQ(check.lines, 7);
    EXPECT_EQ(check.axioms, 2);
    EXPECT_EQ(check.hypotheses, 1);
    const std::vector<LineFault> expected = {
        {3, "R1", "the consequent of line 1 is q, not r"},
        {7, "R1", "line 7 refers to line 9, which is not above it"},
    };
    EXPECT_EQ(check.faults, expected);
}

// ---------------------------------------------------------------------------
// Lines made by the rule functions are accepted.

TEST(CheckLines, AcceptsWhatTheRuleFunctionsMake) {
    const SlotTemplate slotTemplate = StandardSlotTemplate();
    std::vector<ProofLine> s;
    // Takes a line number from 1 and returns a copy of the text, so nothing made from it points
    // into s, whose storage may move at the next push_back. The line must already have been
    // pushed.
    auto formula = [&s](int n) { return s[static_cast<std::size_t>(n - 1)].formula; };
    s.push_back({Cp("(p→(q→p))"), " Axiom", 1, 0, kScopeAxiom});
    s.push_back({"p", " Axiom", 2, 0, kScopeAxiom});
    s.push_back({Cp("(p=(q→p))"), " Axiom", 3, 0, kScopeAxiom});
    s.push_back({Cp("(σx→φy)"), " Axiom", 4, 0, kScopeAxiom});
    // 5: Rule 1 on lines 1 and 2.
    const std::optional<Detachment> major = MajorPremise(formula(1), slotTemplate);
    ASSERT_TRUE(major);
    s.push_back({major->consequent, kRuleOneJustification, 1, 2, kScopeOutside});
    // 6: Rule 2 on line 5.
    const AtomInventory inventory = CollectAtoms(formula(5), true);
    // Gives one replacement for each of the two variables of (q→p), in the order of the inventory.
    // The justification is taken from the outcome and not typed here, so the checker also has to
    // accept the list as SubstituteVariables writes it.
    const SubstitutionOutcome r2 = SubstituteVariables(formula(5), inventory, {"~r", "(svt)"});
    ASSERT_EQ(r2.kind, SubstitutionOutcome::Kind::kMade);
    s.push_back({r2.formula, r2.justification, 5, 0, kScopeOutside});
    // 7: Definition 1 on the whole of line 6.
    const DefinitionResult d1 = ApplyDefinition(1, "", formula(6), "", slotTemplate);
    ASSERT_EQ(d1.outcome, DefinitionOutcome::kRewritten);
    s.push_back({d1.formula, " D1", 6, 0, kScopeOutside});
    // 8: line 2's p replaced by the other side of line 3.
    const std::optional<std::string> rr = ReplaceByEquivalence(formula(3), "", "p", "", slotTemplate);
    ASSERT_TRUE(rr);
    s.push_back({*rr, " RR", 3, 2, kScopeOutside});
    // 9..11: a conditional proof with Rule 3 on line 4 inside it.
    s.push_back(HypothesisLine(Cp("σx"), 9));
    const Generalisation g = GeneraliseFormula(formula(4), 'y', slotTemplate);
    ASSERT_EQ(g.outcome, GeneralisationOutcome::kMade);
    s.push_back({g.formula, kRuleThreeJustification, 4, 0, 9});
    s.push_back(DischargeLine(formula(9), 9, formula(10), 10, 1));

    const SystemCheck check = CheckLines(s);
    EXPECT_EQ(check.lines, 11);
    EXPECT_TRUE(check.faults.empty()) << check.faults.front();
}

// Rule 2 on the predicate letter A: saved and loaded, the line stays a
// substitution (a list that began with " A" would be read as an axiom) and
// follows.
TEST(CheckLines, ASubstitutionForTheLetterASurvivesSaveAndLoad) {
    ProofSystem system;
    Append(system, {Cp("(A→(q→A))"), " Axiom", 1, 0, kScopeAxiom});
    const AtomInventory inventory = CollectAtoms(system.line(1).formula, true);
    const SubstitutionOutcome r2 = SubstituteVariables(system.line(1).formula, inventory, {Cp("~(p→q)")});
    ASSERT_EQ(r2.kind, SubstitutionOutcome::Kind::kMade);
    Append(system, {r2.formula, r2.justification, 1, 0, kScopeOutside});
    const std::optional<std::vector<ProofLine>> lines = ParseSystemFile(FormatSystemFile(system));
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ((*lines)[1].scope, kScopeOutside);
    const SystemCheck check = CheckLines(*lines);
    EXPECT_EQ(check.axioms, 1);
    EXPECT_TRUE(check.faults.empty()) << check.faults.front();
}

// Every block the definition commands can be given, every start and every
// length: the line a definition makes of it is accepted.
TEST(CheckLines, AcceptsEveryLineADefinitionMakes) {
    const SlotTemplate slotTemplate = StandardSlotTemplate();
    const std::vector<std::string> formulas = {
        "((p→q)→r)",      "(~~pvq)",          "~(~pv~q)",           "((p=q)+(q→p))",    "(x)(Ex)(φx→~(y)~σy)",
        "((p→q)+(q→p))",  "~(p+q)",           "(Ex)φx",             "((x)φx→p)",        "(((p+q)=r)v~(s→t))",
        "((Ey)φy=(Ex)σx)", "~~(x)((p→q)+(q→p))", "((~p→q)v~(~rv~~s))", "(Fxy→(Ez)~(w)~Gzw)",
    };
    int made = 0;
    for (const std::string& utf8 : formulas) {
        const std::string source = Cp(utf8);
        for (int number = 1; number <= 4; ++number) {
            // Runs through every non-empty block of the formula, n(n+1)/2 of them for n
            // characters. For ~(p+q), with 6 characters, that makes 21 blocks and 84 calls over
            // the four definitions.
            for (std::size_t start = 0; start < source.size(); ++start) {
                for (std::size_t length = 1; start + length <= source.size(); ++length) {
                    const DefinitionResult r = ApplyDefinition(number, source.substr(0, start),
                                                               source.substr(start, length),
                                                               source.substr(start + length), slotTemplate);
                    // A block that the definition does not fit is no failure, and many blocks are
                    // not even formulas. Only blocks that were rewritten go on to the checker.
                    if (r.outcome != DefinitionOutcome::kRewritten) continue;
                    ++made;
                    // The two lines hold no trace of where the block was, so the checker must find
                    // the rewritten part from the two formulas alone.
                    const std::vector<ProofLine> lines = {{source, " Axiom", 1, 0, kScopeAxiom},
                                                          {r.formula, " " + DefinitionWord(number), 1, 0, 0}};
                    const SystemCheck check = CheckLines(lines);
                    EXPECT_TRUE(check.faults.empty())
                        << utf8 << " Def " << number << " block at " << start << " length " << length << ": "
                        << check.faults.front();
                }
            }
        }
    }
    // Guards against an empty success: if ApplyDefinition rewrote nothing, the loops would finish
    // without having checked a single line.
    EXPECT_GT(made, 0);
}

// A line in the outer proof that uses a line of the nested proof around its
// position: the nested proof was closed when the line was placed there.
TEST(CheckLines, RefusesALineOfTheOuterProofUsingTheNestedOne) {
    const SystemCheck check = CheckLines(FromRecords(kTwoAxioms +
                                                     "\"r\",3,0,1,\" HP\"\n"
                                                     "\"p\",4,0,1,\" HP\"\n"
                                                     "\"q\",1,4,3,\" R1\"\n"
                                                     "\"(p>p)\",4,4,2,\" RCP\"\n"));
    ASSERT_EQ(check.faults.size(), 1u);
    EXPECT_EQ(check.faults[0], (LineFault{5, "R1", "line 4 is inside a conditional proof that line 5 is not in"}));
}

// ---------------------------------------------------------------------------
// Size.

// Blocks of five lines: a hypothesis, Rule 1, Rule 2, Definition 1 and the
// discharge; the system filled up with Rule 1 lines.
std::vector<ProofLine> LargeSystem(int count) {
    // The two axioms are there whatever the count, so a count below 2 still returns two lines.
    // Every later block refers back to them and to itself, never to another block.
    std::vector<ProofLine> s = {{Cp("(p→(q→p))"), " Axiom", 1, 0, kScopeAxiom}, {"p", " Axiom", 2, 0, kScopeAxiom}};
    while (static_cast<int>(s.size()) + 5 <= count) {
        // The number the next line will have. It serves as the scope of the lines inside the
        // block, and the offsets below count from it: Definition 1 rewrites line h+2, and the
        // discharge takes line h+3 as its conclusion.
        const int h = static_cast<int>(s.size()) + 1;
        s.push_back(HypothesisLine("q", h));
        s.push_back({Cp("(q→p)"), " R1", 1, 2, h});
        s.push_back({Cp("(p→(r→p))"), " q/r", 1, 0, h});
        s.push_back({Cp("(~pv(r→p))"), " D1", h + 2, 0, h});
        s.push_back(DischargeLine("q", h, Cp("(~pv(r→p))"), h + 3, 1));
    }
    while (static_cast<int>(s.size()) < count) s.push_back({Cp("(q→p)"), " R1", 1, 2, 0});
    return s;
}

TEST(CheckLines, ChecksAThousandLines) {
    std::vector<ProofLine> lines = LargeSystem(maxLines);
    SystemCheck check = CheckLines(lines);
    EXPECT_EQ(check.lines, maxLines);
    EXPECT_EQ(check.axioms, 2);
    EXPECT_EQ(check.hypotheses, (maxLines - 2) / 5);
    EXPECT_TRUE(check.faults.empty()) << check.faults.front();

    lines[499].ref1 = 600;
    lines[997].formula = "q";
    check = CheckLines(lines);
    ASSERT_EQ(check.faults.size(), 2u);
    EXPECT_EQ(check.faults[0].line, 500);
    EXPECT_EQ(check.faults[0].reason, "line 500 refers to line 600, which is not above it");
    EXPECT_EQ(check.faults[1].line, 998);
}

TEST(CheckLines, ALinePastTheLastAFileHolds) {
    std::vector<ProofLine> lines = LargeSystem(maxLines);
    lines.push_back({Cp("(q→p)"), " R1", 1, 2, 0});
    const SystemCheck check = CheckLines(lines);
    ASSERT_EQ(check.faults.size(), 1u);
    EXPECT_EQ(check.faults[0], (LineFault{maxLines + 1, "R1", "line 1001 is past the 1000 lines a system holds"}));
}

}  // namespace
}  // namespace corvane::test
