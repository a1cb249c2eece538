/*
 * Small systems are built from a list of lines and a list of open proofs, and Detach is asked for
 * the consequent of one of their lines. That line must be in scope and be an implication as a
 * whole before an antecedent is looked for. The result is filled only as far as the rule gets: a
 * refusal leaves both texts empty, while a missing premise still reports the antecedent that was
 * wanted.
 */
#include "logic/rules/rule_one.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/language/code_page.h"
#include "support/text.h"
#include "support/files.h"

namespace corvane::test {
namespace {

TEST(Detach, TheConsequentWithTheFirstLineInScopeThatHoldsTheAntecedent) {
    struct Case {
        const char* name;
        std::vector<ProofLine> lines;
        // Numbers of the hypothesis lines whose proofs are still open. The same two lines detach
        // with {2} here and find no antecedent with an empty list.
        std::vector<int> open;
        int major;
        DetachOutcome outcome;
        std::string antecedent;
        std::string consequent;
        // 0 when no premise was found, since lines count from 1.
        int minor;
    };
    using O = DetachOutcome;
    // A conditional proof opened at line 2 and closed at line 4.
    const std::vector<ProofLine> closedProof = {
        {"(p→q)", " Axiom", 1, 0, -1}, {"p", " HP", 2, 0, 1}, {"q", " R1", 1, 2, 2}, {"(p→q)", " RCP", 2, 3, -2}};
    const std::vector<Case> cases = {
        {"Detaches", {{"p", " Axiom", 1, 0, -1}, {"q", " Axiom", 2, 0, -1}, {"(p→q)", " Axiom", 3, 0, -1}}, {}, 3,
         O::kDetached, "p", "q", 1},
        {"FirstUsableAntecedent",
         {{"r", " Axiom", 1, 0, -1}, {"p", " Axiom", 2, 0, -1}, {"(p→(q→r))", " Axiom", 3, 0, -1},
          {"q", " Axiom", 4, 0, -1}, {"(r→p)", " R1", 1, 2, 0}, {"p", " R1", 5, 1, 0}},
         {}, 3, O::kDetached, "p", "(q→r)", 2},
        {"OperandsKeepTheirPrefixes", {{"~p", " Axiom", 1, 0, -1}, {"(~p→~(x)(q→r))", " Axiom", 2, 0, -1}}, {}, 2,
         O::kDetached, "~p", "~(x)(q→r)", 1},
        {"AntecedentBelow", {{"(p→q)", " Axiom", 1, 0, -1}, {"p", " Axiom", 2, 0, -1}}, {}, 1, O::kDetached, "p", "q", 2},
        {"ExactText", {{"(qvp)", " Axiom", 1, 0, -1}, {"((pvq)→r)", " Axiom", 2, 0, -1}}, {}, 2, O::kNoAntecedent,
         "(pvq)", "", 0},
        {"AntecedentOnlyInAClosedProof", closedProof, {}, 1, O::kNoAntecedent, "p", "", 0},
        {"ImplicationInAClosedProof",
         {{"p", " Axiom", 1, 0, -1}, {"q", " HP", 2, 0, 1}, {"(p→r)", " R1", 1, 2, 2}, {"(q→(p→r))", " RCP", 2, 3, -2}},
         {}, 3, O::kCannotPerform, "", "", 0},
        {"InsideAnOpenProofItsLinesServe", {{"(p→q)", " Axiom", 1, 0, -1}, {"p", " HP", 2, 0, 1}}, {2}, 1,
         O::kDetached, "p", "q", 2},
        {"OutsideItTheyDoNot", {{"(p→q)", " Axiom", 1, 0, -1}, {"p", " HP", 2, 0, 1}}, {}, 1, O::kNoAntecedent, "p",
         "", 0},
        // Letters behind the whole implication, as a line from an old file
        // may have them: no implication.
        {"NoWholeFormula", {{"p", " Axiom", 1, 0, -1}, {"(p→q)r", " Axiom", 2, 0, -1}}, {}, 2, O::kCannotPerform, "",
         "", 0},
        {"NoFormula", {{"p", " Axiom", 1, 0, -1}, {"(p→q", " Axiom", 2, 0, -1}}, {}, 2, O::kCannotPerform, "", "", 0},
        {"TheRowAfterTheLastLine", {{"(p→q)", " Axiom", 1, 0, -1}}, {}, 2, O::kCannotPerform, "", "", 0},
        {"NoLineNumber", {{"(p→q)", " Axiom", 1, 0, -1}}, {}, 0, O::kCannotPerform, "", "", 0},
    };
    for (const Case& c : cases) {
        const RuleOneResult r = Detach(SystemOf(c.lines, c.open), c.major, StandardSlotTemplate());
        EXPECT_EQ(r.outcome, c.outcome) << c.name;
        EXPECT_EQ(r.antecedent, Cp(c.antecedent)) << c.name;
        EXPECT_EQ(r.consequent, Cp(c.consequent)) << c.name;
        EXPECT_EQ(r.minorLine, c.minor) << c.name;
    }
    for (const char* formula : {"~(p→q)", "(x)(φx→σx)", "(p+q)", "p", "(pvq)", "((p→q)=r)"}) {
        const RuleOneResult r =
            Detach(SystemOf({{"p", " Axiom", 1, 0, -1}, {formula, " Axiom", 2, 0, -1}}), 2, StandardSlotTemplate());
        EXPECT_EQ(r.outcome, O::kCannotPerform) << formula;
    }
}

// What is left behind the scratch line and past the last line is never a
// premise.
TEST(Detach, ReadsOnlyTheLinesOfTheSystem) {
    ProofSystem sys = SystemOf({{"(p→q)", " Axiom", 1, 0, -1}});
    sys.SetFormula(0, "p");
    sys.SetFormula(2, "p");
    const RuleOneResult r = Detach(sys, 1, StandardSlotTemplate());
    EXPECT_EQ(r.outcome, DetachOutcome::kNoAntecedent);
    sys.SetFormula(2, Cp("(p→q)"));
    EXPECT_EQ(Detach(sys, 2, StandardSlotTemplate()).outcome, DetachOutcome::kCannotPerform);
}

}  // namespace
}  // namespace corvane::test
