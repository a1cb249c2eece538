#include <gtest/gtest.h>

#include "editor/commands.h"
#include "support/session.h"

namespace corvane::test {
namespace {

const std::string kImp(1, '\x1A');

// Runs Rule 1 on `current` with the keys given; returns the screen shown
// when the first key was awaited.
Screen RuleOne(Bench& b, const std::vector<ProofLine>& lines, int current, const std::vector<std::string>& keys) {
    AddLines(b.program, lines);
    b.program.view.currentLine = current;
    b.console.Snap("first");
    for (const std::string& k : keys) b.console.Key(k);
    RuleOneCommand(b.program);
    return b.console.snaps.at("first");
}

TEST(RuleOne, DetachesTheConsequent) {
    Bench b;
    const Screen asked = RuleOne(b, {{"p", " Axiom", 1, 0, -1}, {"q", " Axiom", 2, 0, -1}, {"(p→q)", " Axiom", 3, 0, -1}},
                                 3, {kEnter});
    EXPECT_EQ(asked.RowText(15).substr(0, 15), "Create line 4  ");
    ASSERT_EQ(b.program.system.lineCount, 4);
    EXPECT_EQ(b.program.system.line(4), (ProofLine{"q", " R1", 3, 1, 0}));
    EXPECT_EQ(b.program.system.pendingLine, 0);
}

TEST(RuleOne, TakesTheFirstUsableAntecedent) {
    Bench b;
    RuleOne(b,
            {{"r", " Axiom", 1, 0, -1},
             {"p", " Axiom", 2, 0, -1},
             {"(p→(q→r))", " Axiom", 3, 0, -1},
             {"q", " Axiom", 4, 0, -1},
             {"(r→p)", " R1", 1, 2, 0},
             {"p", " R1", 5, 1, 0}},
            3, {kEnter});
    EXPECT_EQ(b.program.system.line(7), (ProofLine{Cp("(q→r)"), " R1", 3, 2, 0}));
}

TEST(RuleOne, KeepsThePrefixesOfTheOperands) {
    Bench b;
    RuleOne(b, {{"~p", " Axiom", 1, 0, -1}, {"(~p→~(x)(q→r))", " Axiom", 2, 0, -1}}, 2, {kEnter});
    EXPECT_EQ(b.program.system.line(3), (ProofLine{Cp("~(x)(q→r)"), " R1", 2, 1, 0}));
}

TEST(RuleOne, AntecedentBelowTheImplication) {
    Bench b;
    RuleOne(b, {{"(p→q)", " Axiom", 1, 0, -1}, {"p", " Axiom", 2, 0, -1}}, 1, {kEnter});
    EXPECT_EQ(b.program.system.line(3), (ProofLine{"q", " R1", 1, 2, 0}));
}

TEST(RuleOne, RefusesWhatIsNoPlainImplication) {
    for (const char* formula : {"~(p→q)", "(x)(φx→σx)", "(p+q)", "p", "(pvq)", "((p→q)=r)"}) {
        Bench b;
        const Screen shown = RuleOne(b, {{"p", " Axiom", 1, 0, -1}, {formula, " Axiom", 2, 0, -1}}, 2, {kEnter});
        EXPECT_EQ(shown.RowText(15).substr(0, 23), "Cannot perform Rule 1. ") << formula;
        EXPECT_EQ(b.program.system.lineCount, 2) << formula;
    }
    Bench empty;  // the empty slot after the last line
    const Screen shown = RuleOne(empty, {{"p", " Axiom", 1, 0, -1}}, 2, {kEnter});
    EXPECT_EQ(shown.RowText(15).substr(0, 22), "Cannot perform Rule 1.");
}

TEST(RuleOne, RefusesAnImplicationOutOfScope) {
    Bench b;
    // A conditional proof at line 2, closed at line 4.
    const Screen shown = RuleOne(b,
                                 {{"p", " Axiom", 1, 0, -1},
                                  {"q", " HP", 2, 0, 1},
                                  {"(p→r)", " R1", 1, 2, 2},
                                  {"(q→(p→r))", " RCP", 2, 3, -2}},
                                 3, {kEnter});
    EXPECT_EQ(shown.RowText(15).substr(0, 22), "Cannot perform Rule 1.");
    EXPECT_EQ(b.program.system.lineCount, 4);
}

TEST(RuleOne, MatchesTheExactText) {
    Bench b;
    const Screen shown = RuleOne(b, {{"(qvp)", " Axiom", 1, 0, -1}, {"((pvq)→r)", " Axiom", 2, 0, -1}}, 2, {kEnter});
    EXPECT_EQ(shown.RowText(15).substr(0, 20), "Cannot find: (pvq)  ");
    EXPECT_EQ(b.program.system.lineCount, 2);
}

TEST(RuleOne, IgnoresAnAntecedentInAClosedProof) {
    Bench b;
    const Screen shown = RuleOne(b,
                                 {{"(p→q)", " Axiom", 1, 0, -1},
                                  {"p", " HP", 2, 0, 1},
                                  {"q", " R1", 1, 2, 2},
                                  {"(p→q)", " RCP", 2, 3, -2}},
                                 1, {kEnter});
    EXPECT_EQ(shown.RowText(15).substr(0, 16), "Cannot find: p  ");
    EXPECT_EQ(b.program.system.lineCount, 4);
}

TEST(RuleOne, InsideAnOpenProofUsesItsLines) {
    Bench b;
    RuleOne(b, {{"(p→q)", " Axiom", 1, 0, -1}, {"p", " HP", 2, 0, 1}}, 1, {kEnter});
    b.program.system.hypothesisDepth = 1;
    b.program.system.hypothesisStack[1] = 2;
    b.program.system.currentScope = 2;
    ASSERT_EQ(b.program.system.lineCount, 2);  // no proof was open during the first try
    b.console.Keys({kEnter});
    RuleOneCommand(b.program);
    EXPECT_EQ(b.program.system.line(3), (ProofLine{"q", " R1", 1, 2, 2}));
}

TEST(RuleOne, EscAtTheQuestionCreatesNothing) {
    Bench b;
    RuleOne(b, {{"p", " Axiom", 1, 0, -1}, {"(p→q)", " Axiom", 2, 0, -1}}, 2, {kEsc});
    EXPECT_EQ(b.program.system.lineCount, 2);
    EXPECT_EQ(b.screen().RowText(15), std::string(80, ' '));
}

TEST(RuleOne, FromTheMainBar) {
    Session s;
    s.console.Keys({"y", "p", kEnter, "y", "(p", F(1), "q)", kEnter, "y", kEnter, kDown, F(4), kEnter});
    s.Start();
    ASSERT_EQ(s.program.system.lineCount, 3);
    EXPECT_EQ(s.program.system.line(3), (ProofLine{"q", " R1", 2, 1, 0}));
    EXPECT_EQ(CellsUtf8(s.screen(), 4, 2, 5), "  3 q");
    EXPECT_EQ(CellsUtf8(s.screen(), 4, 60, 9), "║ 2, 1 R1");
}

}  // namespace
}  // namespace corvane::test
