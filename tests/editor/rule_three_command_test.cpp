#include <gtest/gtest.h>

#include "editor/commands.h"
#include "editor/menus.h"
#include "logic/rules/rule_three.h"
#include "support/session.h"

namespace corvane::test {
namespace {

// Runs Rule 3 on `current` of the lines given, in the proofs opened at
// `hypotheses`, with the keys given. The screen shown while key i was
// awaited is kept as "k<i>".
struct RuleThree {
    Bench b;
    Program& p = b.program;

    RuleThree(const std::vector<ProofLine>& lines, const std::vector<int>& hypotheses = {}) {
        AddLines(p, lines);
        OpenProofs(p.system, hypotheses);
    }
    void Run(int current, const std::vector<std::string>& keys) {
        p.view.currentLine = current;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            b.console.Snap("k" + std::to_string(i));
            b.console.Key(keys[i]);
        }
        RuleThreeCommand(p);
        EXPECT_EQ(b.console.KeysLeft(), 0u);
    }
    const Screen& Shown(int i) const { return b.console.snaps.at("k" + std::to_string(i)); }
    std::string Row(int i, int row) const { return RowUtf8(Shown(i), row); }
    const ProofSystem& sys() const { return p.system; }
};

std::string Trimmed(std::string row) {
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
}

bool StartsWith(const std::string& row, const std::string& text) { return row.rfind(text, 0) == 0; }

const std::string kQuestion = "Which variable do you wish to quantify (";

TEST(RuleThree, GeneralisesALineOutsideEveryProof) {
    RuleThree r({{"p", " Axiom", 1, 0, -1}, {"φx", " Axiom", 2, 0, -1}});
    r.Run(2, {"x", kEnter});
    EXPECT_EQ(Trimmed(r.Row(0, 15)), kQuestion + "x)?");
    // The cursor waits right behind the question.
    EXPECT_TRUE(r.Shown(0).CursorVisible());
    EXPECT_EQ(r.Shown(0).Row(), 15);
    EXPECT_EQ(r.Shown(0).Col(), static_cast<int>(kQuestion.size() + 3) + 1);
    // CreateLine asks where the line goes, offering the next free number.
    EXPECT_EQ(r.Shown(1).RowText(15).substr(0, 13), "Create line 3");
    ASSERT_EQ(r.sys().lineCount, 3);
    EXPECT_EQ(r.sys().line(3), (ProofLine{Cp("(x)φx"), " R3", 2, 0, 0}));
    EXPECT_EQ(r.sys().pendingLine, 0);
}

TEST(RuleThree, AsksForEveryVariableAndQuantifiesTheOneTyped) {
    struct Case {
        const char* formula;
        const char* choices;
        const char* key;
        const char* made;
    };
    const std::vector<Case> cases = {
        {"(φx→σy)", "x/y", "y", "(y)(φx→σy)"},
        {"(φx→σy)", "x/y", "x", "(x)(φx→σy)"},
        {"~(x)φx", "x", "x", "(x)~(x)φx"},
        {"~φx", "x", "x", "(x)~φx"},
        {"(σyx→(φxz+αw))", "y/x/z/w", "z", "(z)(σyx→(φxz+αw))"},
        {"((Fx→p)→σy)", "y", "y", "(y)((Fx→p)→σy)"},
        {"~(w)~~(x)~(y)~φwxy", "w/x/y", "w", "(w)~(w)~~(x)~(y)~φwxy"},
    };
    for (const Case& c : cases) {
        RuleThree r({{c.formula, " Axiom", 1, 0, -1}});
        r.Run(1, {c.key, kEnter});
        EXPECT_EQ(Trimmed(r.Row(0, 15)), kQuestion + c.choices + ")?") << c.formula;
        ASSERT_EQ(r.sys().lineCount, 2) << c.formula;
        EXPECT_EQ(r.sys().line(2), (ProofLine{Cp(c.made), " R3", 1, 0, 0})) << c.formula;
    }
}

TEST(RuleThree, CannotPerformWithoutAQuantifiableVariable) {
    struct Case {
        const char* name;
        std::vector<ProofLine> lines;
        int current;
        int displayMode;
    };
    const std::vector<Case> cases = {
        {"CapitalPredicateLetter", {{"(Fx→p)", " Axiom", 1, 0, -1}}, 1, 3},
        {"SentenceLetters", {{"(p→q)", " Axiom", 1, 0, -1}}, 1, 3},
        {"VariablesOnlyInQuantifiers", {{"(x)(Ex)(p→q)", " Axiom", 1, 0, -1}}, 1, 3},
        {"GreekLetterWithoutArguments", {{"(φ→σ)", " Axiom", 1, 0, -1}}, 1, 3},
        {"BehindTheLastLine", {{"φx", " Axiom", 1, 0, -1}}, 2, 3},
        {"JustificationLayout", {{"φx", " Axiom", 1, 0, -1}}, 1, 2},
        // A proof opened at line 2 and closed at line 4; none is open now.
        {"LineOfAClosedProof",
         {{"p", " Axiom", 1, 0, -1}, {"φx", " HP", 2, 0, 1}, {"(φx+φx)", " R1", 1, 2, 2}, {"(φx→(φx+φx))", " RCP", 2, 3, -2}},
         3,
         3},
    };
    for (const Case& c : cases) {
        RuleThree r(c.lines);
        r.p.view.displayMode = c.displayMode;
        r.Run(c.current, {kEnter});
        EXPECT_EQ(Trimmed(r.Shown(0).RowText(15)), kCannotPerformRuleThree) << c.name;
        EXPECT_EQ(r.sys().lineCount, static_cast<int>(c.lines.size())) << c.name;
    }
}

TEST(RuleThree, ALineThatIsNoFormulaShowsWhyAndMakesNothing) {
    // As a system file edited by hand may bring it.
    RuleThree r({{"(φx", " Axiom", 1, 0, -1}});
    r.Run(1, {kEnter, kEnter});
    EXPECT_EQ(Trimmed(r.Shown(0).RowText(16)), kBracketMessage);
    EXPECT_EQ(Trimmed(r.Shown(1).RowText(15)), kCannotPerformRuleThree);
    EXPECT_EQ(r.sys().lineCount, 1);
}

TEST(RuleThree, RefusesAKeyThatIsNoListedVariable) {
    for (const std::string& key : std::vector<std::string>{"/", "y", "w", "p", "E", "(", F(1), kCtrlLeft}) {
        RuleThree r({{"(φx→σz)", " Axiom", 1, 0, -1}});
        r.Run(1, {key, kEnter});
        EXPECT_EQ(Trimmed(r.Row(0, 15)), kQuestion + "x/z)?") << key;
        EXPECT_EQ(Trimmed(r.Shown(1).RowText(15)), kCannotFindVariable) << key;
        EXPECT_EQ(r.sys().lineCount, 1) << key;
    }
}

// Esc at the question leaves the command without a word and without a
// line, whatever the key would have met: a variable that is there, one in
// conflict with an open hypothesis, none at all.
TEST(RuleThree, EscAtTheQuestionCancelsWithoutAMessage) {
    const struct {
        const char* name;
        std::vector<ProofLine> lines;
        std::vector<int> hypotheses;
        int current;
    } cases[] = {
        {"outside every proof", {{"(φx→σz)", " Axiom", 1, 0, -1}}, {}, 1},
        {"x free in the open hypothesis", {{"φx", " HP", 1, 0, 1}, {"(φx+φx)", " R1", 1, 1, 1}}, {1}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RuleThree r(c.lines, c.hypotheses);
        DrawBars(r.p, r.p.menu.menuLevel, 0);
        const Screen before = r.b.screen();
        r.Run(c.current, {kEsc});  // no key is left for a message to wait for
        EXPECT_TRUE(StartsWith(Trimmed(r.Row(0, 15)), kQuestion)) << r.Row(0, 15);
        for (int row = 13; row <= 25; ++row) EXPECT_EQ(r.b.screen().RowText(row), before.RowText(row)) << row;
        EXPECT_EQ(r.sys().lineCount, static_cast<int>(c.lines.size()));
        EXPECT_EQ(r.sys().pendingLine, 0);
    }
}

TEST(RuleThree, FourQuantifiersInFrontAreTooMany) {
    // Whatever the key, and even where a hypothesis would conflict.
    for (const std::string& key : std::vector<std::string>{"x", "w", "/", "q", F(1)}) {
        RuleThree r({{"(w)(x)(y)(z)φwxyz", " Axiom", 1, 0, -1}});
        r.Run(1, {key, kEnter});
        EXPECT_EQ(Trimmed(r.Row(0, 15)), kQuestion + "w/x/y/z)?") << key;
        EXPECT_EQ(Trimmed(r.Shown(1).RowText(15)), "Too many quantifyers.") << key;
        EXPECT_EQ(r.sys().lineCount, 1) << key;
    }
    RuleThree r({{"φx", " HP", 1, 0, 1}, {"~(w)~(x)(y)~(z)(φwxyz→φx)", " R1", 1, 1, 1}}, {1});
    r.Run(2, {"x", kEnter});
    EXPECT_EQ(Trimmed(r.Shown(1).RowText(15)), "Too many quantifyers.");
    EXPECT_EQ(r.sys().lineCount, 2);
    // Three are not.
    RuleThree three({{"(x)(y)(z)(φwxyz→p)", " Axiom", 1, 0, -1}});
    three.Run(1, {"w", kEnter});
    EXPECT_EQ(three.sys().line(2).formula, Cp("(w)(x)(y)(z)(φwxyz→p)"));
}

// Axioms 1 and 2, then a proof opened at line 3 on `hypothesis`; line 4 is
// derived inside it.
std::vector<ProofLine> OneProof(const char* hypothesis, const char* derived) {
    return {{"p", " Axiom", 1, 0, -1},
            {"q", " Axiom", 2, 0, -1},
            {hypothesis, " HP", 3, 0, 1},
            {derived, " R1", 1, 3, 3}};
}

TEST(RuleThree, AVariableFreeInTheOpenHypothesisIsAConflict) {
    RuleThree r(OneProof("φx", "(φx+σy)"), {3});
    r.Run(4, {"x", kEnter});
    EXPECT_EQ(Trimmed(r.Shown(1).RowText(15)), "RCP conflict.  Variable-x is hypothesized free in line 3");
    EXPECT_EQ(r.sys().lineCount, 4);
    // The hypothesis line itself is no exception.
    RuleThree h(OneProof("φx", "(φx+σy)"), {3});
    h.Run(3, {"x", kEnter});
    EXPECT_EQ(Trimmed(h.Shown(1).RowText(15)), "RCP conflict.  Variable-x is hypothesized free in line 3");
    EXPECT_EQ(h.sys().lineCount, 4);
}

TEST(RuleThree, AVariableBoundOrAbsentInTheHypothesisIsGeneralised) {
    ASSERT_EQ(Cp("φ"), "\xED");
    struct Case {
        const char* hypothesis;
        const char* key;
        const char* made;
    };
    const std::vector<Case> cases = {
        {"(x)φx", "x", "(x)(φx+σy)"},
        {"φx", "y", "(y)(φx+σy)"},
        {"~(x)~(φx→σx)", "x", "(x)(φx+σy)"},
        {"((x)φx→(x)σx)", "x", "(x)(φx+σy)"},
        {"(y)(x)(φx→σy)", "y", "(y)(φx+σy)"},
    };
    for (const Case& c : cases) {
        RuleThree r(OneProof(c.hypothesis, "(φx+σy)"), {3});
        r.Run(4, {c.key, kEnter});
        ASSERT_EQ(r.sys().lineCount, 5) << c.hypothesis;
        // The new line lies in the open proof.
        EXPECT_EQ(r.sys().line(5), (ProofLine{Cp(c.made), " R3", 4, 0, 3})) << c.hypothesis;
        EXPECT_EQ(r.sys().currentScope, 3) << c.hypothesis;
    }
}

TEST(RuleThree, OnlyAUniversalQuantifierOverTheWholeOccurrenceBinds) {
    // The variable is bound in one part of the hypothesis and free in
    // another, or bound only by an existential quantifier: it is free.
    for (const char* hypothesis : {"((x)φx→σx)", "(σx+(x)φx)", "((Ex)φx→(x)σy)", "(Ex)φx", "((x)p→Fx)",
                                   "(((x)φx→σy)+(p→φx))"}) {
        RuleThree r(OneProof(hypothesis, "(φx+σy)"), {3});
        r.Run(4, {"x", kEnter});
        EXPECT_EQ(Trimmed(r.Shown(1).RowText(15)), "RCP conflict.  Variable-x is hypothesized free in line 3")
            << hypothesis;
        EXPECT_EQ(r.sys().lineCount, 4) << hypothesis;
    }
}

TEST(RuleThree, EveryOpenHypothesisCountsAndTheInnermostConflictIsNamed) {
    // Proofs opened at lines 3 and 5; line 6 is derived in the inner one.
    auto lines = [](const char* outer, const char* inner) {
        return std::vector<ProofLine>{{"p", " Axiom", 1, 0, -1},
                                 {"q", " Axiom", 2, 0, -1},
                                 {outer, " HP", 3, 0, 1},
                                 {"(φx+p)", " R1", 1, 3, 3},
                                 {inner, " HP", 5, 0, 1},
                                 {"(φx→σy)", " R1", 4, 5, 5}};
    };
    struct Case {
        const char* outer;
        const char* inner;
        const char* key;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"φx", "σy", "x", "RCP conflict.  Variable-x is hypothesized free in line 3"},
        {"φx", "σy", "y", "RCP conflict.  Variable-y is hypothesized free in line 5"},
        {"φx", "(x)φx", "x", "RCP conflict.  Variable-x is hypothesized free in line 3"},
        {"φx", "σx", "x", "RCP conflict.  Variable-x is hypothesized free in line 5"},
        {"(x)φx", "((x)σx→φx)", "x", "RCP conflict.  Variable-x is hypothesized free in line 5"},
    };
    for (const Case& c : cases) {
        RuleThree r(lines(c.outer, c.inner), {3, 5});
        r.Run(6, {c.key, kEnter});
        EXPECT_EQ(Trimmed(r.Shown(1).RowText(15)), c.message) << c.outer << " " << c.inner << " " << c.key;
        EXPECT_EQ(r.sys().lineCount, 6);
    }
    // A line of the outer proof is tested against the inner hypothesis too.
    RuleThree outerLine(lines("(x)φx", "σx"), {3, 5});
    outerLine.Run(4, {"x", kEnter});
    EXPECT_EQ(Trimmed(outerLine.Shown(1).RowText(15)), "RCP conflict.  Variable-x is hypothesized free in line 5");
    // Free in neither: made, and placed in the inner proof.
    RuleThree made(lines("(x)φx", "(x)(σx→p)"), {3, 5});
    made.Run(6, {"x", kEnter});
    ASSERT_EQ(made.sys().lineCount, 7);
    EXPECT_EQ(made.sys().line(7), (ProofLine{Cp("(x)(φx→σy)"), " R3", 6, 0, 5}));
}

TEST(RuleThree, TheHypothesesAreTestedForAKeyThatIsNoListedVariable) {
    // y is not offered by the line, but free in the hypothesis: the conflict
    // is what is shown.
    RuleThree r(OneProof("σy", "(φx+p)"), {3});
    r.Run(4, {"y", kEnter});
    EXPECT_EQ(Trimmed(r.Shown(1).RowText(15)), "RCP conflict.  Variable-y is hypothesized free in line 3");
    RuleThree z(OneProof("σy", "(φx+p)"), {3});
    z.Run(4, {"z", kEnter});
    EXPECT_EQ(Trimmed(z.Shown(1).RowText(15)), kCannotFindVariable);
    EXPECT_EQ(z.sys().lineCount, 4);
}

TEST(RuleThree, ALineOutsideEveryProofIsNotTestedAgainstTheHypothesis) {
    // The axiom rests on no hypothesis, so the open one does not restrict it;
    // the new line is made inside the open proof.
    RuleThree r({{"φx", " Axiom", 1, 0, -1}, {"φx", " HP", 2, 0, 1}}, {2});
    r.Run(1, {"x", kEnter});
    ASSERT_EQ(r.sys().lineCount, 3);
    EXPECT_EQ(r.sys().line(3), (ProofLine{Cp("(x)φx"), " R3", 1, 0, 2}));
}

TEST(RuleThree, EscAtTheLinePositionMakesNothing) {
    RuleThree r({{"φx", " Axiom", 1, 0, -1}, {"p", " Axiom", 2, 0, -1}});
    r.Run(1, {"x", kEsc});
    EXPECT_EQ(r.sys().lineCount, 2);
}

TEST(RuleThree, TheLineCanBePlacedFurtherDown) {
    RuleThree r({{"φx", " Axiom", 1, 0, -1}, {"p", " Axiom", 2, 0, -1}, {"(p→q)", " Axiom", 3, 0, -1}});
    r.Run(1, {"x", kEnter});
    EXPECT_EQ(r.sys().line(4).formula, Cp("(x)φx"));
}

TEST(RuleThree, LeavesTheBlockEndedAndTheBarsOfTheMenu) {
    RuleThree r({{"φx", " Axiom", 1, 0, -1}});
    ShowOtherMenu(r.p);
    const std::string bar = r.b.Row(24);
    r.p.view.blockMode = 1;
    r.p.view.blockText = "q";
    r.Run(1, {"x", kEnter});
    EXPECT_EQ(r.p.view.blockMode, 0);
    EXPECT_EQ(r.p.input.editResult, "q");
    EXPECT_EQ(r.b.Row(24).substr(0, 20), bar.substr(0, 20));
    EXPECT_EQ(r.b.Row(15), std::string(80, ' '));
}

TEST(RuleThree, FromTheOtherFunctionsBar) {
    Session s;
    // φx as the only axiom (not a tautology: kept with "y"), then Rule 3 on
    // it from the Other functions bar, the line placed at the next number.
    s.console.Keys({"y", F(10), "x", kEnter, "y", kEnter, F(8), F(2), "x", kEnter});
    s.Start();
    ASSERT_EQ(s.program.system.lineCount, 2);
    EXPECT_EQ(s.program.system.line(2), (ProofLine{Cp("(x)φx"), " R3", 1, 0, 0}));
    EXPECT_EQ(CellsUtf8(s.screen(), 3, 2, 9), "  2 (x)φx");
    EXPECT_EQ(Trimmed(CellsUtf8(s.screen(), 3, 60, 9)), "║ 1 R3");
}

}  // namespace
}  // namespace corvane::test
