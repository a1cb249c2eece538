#include <gtest/gtest.h>

#include "semantics/evaluation.h"
#include "support/session.h"
#include "ui/cp437.h"

namespace corvane::test {
namespace {

const std::string kWarning = "WARNING: Not a tautology.  Do wish to add this line?";

struct Evaluated {
    Bench bench;
    Evaluation& e = bench.program.evaluation;

    void Run(const std::string& utf8) {
        e.tooComplex = 0;
        BuildSubformulaList(e, Cp(utf8), bench.program.formula.slotTemplate);
        EvaluateFormula(e, bench.program.tables, bench.program.formula.slotTemplate);
    }
    std::vector<std::string> List() const {
        std::vector<std::string> out;
        for (int i = 0; i <= e.lastEntry; ++i) out.push_back(Cp437ToUtf8(e.subformulaList[static_cast<std::size_t>(i)]));
        return out;
    }
    std::vector<int> Column(int i) const {
        std::vector<int> out;
        for (int row = 1; row <= e.rowCount; ++row)
            out.push_back(e.valueMatrix[static_cast<std::size_t>(i)][static_cast<std::size_t>(row)]);
        return out;
    }
};

using Strings = std::vector<std::string>;
using Values = std::vector<int>;

TEST(Evaluation, ImplicationIsNoTautology) {
    Evaluated ev;
    ev.Run("(p→q)");
    EXPECT_EQ(ev.List(), (Strings{"(p→q)", "p", "q"}));
    EXPECT_EQ(ev.e.lastEntry, 2);
    EXPECT_EQ(ev.e.rowCount, 4);
    EXPECT_EQ(ev.Column(1), (Values{0, 1, 0, 1}));  // p changes fastest
    EXPECT_EQ(ev.Column(2), (Values{0, 0, 1, 1}));
    EXPECT_EQ(ev.Column(0), (Values{1, 0, 1, 1}));
    EXPECT_EQ(ev.e.notTautology, 1);
    EXPECT_EQ(ev.e.tooComplex, 0);
}

TEST(Evaluation, ContrapositionIsATautology) {
    Evaluated ev;
    ev.Run("((p→q)→(~q→~p))");
    EXPECT_EQ(ev.List(), (Strings{"((p→q)→(~q→~p))", "(p→q)", "(~q→~p)", "~q", "~p", "p", "q"}));
    EXPECT_EQ(ev.Column(3), (Values{1, 1, 0, 0}));  // ~q
    EXPECT_EQ(ev.Column(4), (Values{1, 0, 1, 0}));  // ~p
    EXPECT_EQ(ev.Column(2), (Values{1, 0, 1, 1}));
    EXPECT_EQ(ev.Column(0), (Values{1, 1, 1, 1}));
    EXPECT_EQ(ev.e.notTautology, 0);
}

TEST(Evaluation, SimpleFormulas) {
    struct Case {
        const char* formula;
        Strings list;
        Values values;
        int notTautology;
    };
    const Case cases[] = {
        {"p", {"p", "p"}, {0, 1}, 1},
        {"~~p", {"~~p", "p"}, {0, 1}, 1},
        {"~p", {"~p", "p"}, {1, 0}, 1},
        {"(pv~p)", {"(pv~p)", "~p", "p"}, {1, 1}, 0},
        {"~(p+~p)", {"~(p+~p)", "~p", "p"}, {1, 1}, 0},
        {"(x)(φx→φx)", {"(x)(φx→φx)", "φx"}, {1, 1}, 0},
        {"(φx→φx)", {"(φx→φx)", "φx"}, {1, 1}, 0},
        {"~(Ex)~φx", {"~(Ex)~φx", "φx"}, {0, 1}, 1},
        {"((p=q)=(q=p))", {"((p=q)=(q=p))", "(p=q)", "(q=p)", "p", "q"}, {1, 1, 1, 1}, 0},
    };
    for (const Case& c : cases) {
        Evaluated ev;
        ev.Run(c.formula);
        EXPECT_EQ(ev.List(), c.list) << c.formula;
        EXPECT_EQ(ev.Column(0), c.values) << c.formula;
        EXPECT_EQ(ev.e.notTautology, c.notTautology) << c.formula;
    }
}

TEST(Evaluation, NineLettersAreTooComplex) {
    Evaluated ev;
    ev.Run("(a→(b→(c→(d→(e→(f→(g→(h→i))))))))");
    EXPECT_EQ(ev.e.tooComplex, 1);
    EXPECT_EQ(ev.e.notTautology, 0);
    Evaluated eight;
    eight.Run("(a→(b→(c→(d→(e→(f→(g→h)))))))");
    EXPECT_EQ(eight.e.tooComplex, 0);
    EXPECT_EQ(eight.e.rowCount, 256);
    EXPECT_EQ(eight.e.notTautology, 1);
}

TEST(Evaluation, TooManyEntriesAreTooComplex) {
    Evaluated ev;
    // Three atoms but twenty distinct entries.
    ev.Run("((p→q)→((q→r)→((r→p)→((p+q)→((q+r)→((r+p)→((pvq)→((qvr)→(rvp)))))))))");
    EXPECT_EQ(ev.e.lastEntry, 19);
    EXPECT_EQ(ev.e.tooComplex, 1);
    Evaluated fewer;
    fewer.Run("((q→r)→((r→p)→((p+q)→((q+r)→((r+p)→((pvq)→((qvr)→(rvp))))))))");
    EXPECT_EQ(fewer.e.lastEntry, 17);
    EXPECT_EQ(fewer.e.tooComplex, 0);
}

TEST(Evaluation, FalseValueIsTheConjunctionOfZeroAndOne) {
    Evaluated ev;
    TruthTables& t = ev.bench.program.tables;
    t.valueCount = 3;
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) t.connectiveTable[a][b][0] = 1;
    t.connectiveTable[0][1][0] = 2;
    t.connectiveTable[0][1][2] = 2;  // 2 counts as false
    ev.Run("(p→q)");
    EXPECT_EQ(ev.e.rowCount, 9);
    EXPECT_EQ(ev.Column(0), (Values{1, 1, 1, 2, 1, 1, 1, 1, 1}));
    EXPECT_EQ(ev.e.notTautology, 1);
    t.connectiveTable[0][1][0] = 0;  // 0 is not the false value any more
    ev.Run("(p→q)");
    EXPECT_EQ(ev.e.notTautology, 0);
    EXPECT_EQ(FalseValue(t), 2);
}

TEST(Evaluation, NegationTableAppliesOncePerSign) {
    Evaluated ev;
    TruthTables& t = ev.bench.program.tables;
    t.valueCount = 3;
    t.negationTable[0] = 1;
    t.negationTable[1] = 2;
    t.negationTable[2] = 0;
    ev.Run("~~p");
    EXPECT_EQ(ev.Column(1), (Values{0, 1, 2}));
    EXPECT_EQ(ev.Column(0), (Values{2, 0, 1}));
}

TEST(Evaluation, PredicateAtomsHaveValuesOfTheirOwn) {
    Evaluated ev;
    ev.Run("(x)(Fx→Gx)");
    EXPECT_EQ(ev.List(), (Strings{"(x)(Fx→Gx)", "Fx", "Gx"}));
    EXPECT_EQ(ev.Column(0), (Values{1, 0, 1, 1}));
    EXPECT_EQ(ev.e.notTautology, 1);
    ev.Run("(Fx→Fx)");
    EXPECT_EQ(ev.e.notTautology, 0);
    // The same formula gets the same verdict whatever was evaluated before.
    for (const char* before : {"p", "~p", "(p+~p)", "(Gx+~Gx)"}) {
        ev.Run(before);
        ev.Run("~(Fx+~Gx)");
        EXPECT_EQ(ev.Column(0), (Values{1, 0, 1, 1})) << before;
    }
}

TEST(Evaluation, TextsWithoutAtomsAreJudgedTheSameEveryTime) {
    Evaluated ev;
    for (const char* before : {"p", "~p"}) {
        ev.Run(before);
        ev.Run("~");
        EXPECT_EQ(ev.Column(0), (Values{1})) << before;
        EXPECT_EQ(ev.e.notTautology, 0) << before;
    }
}

TEST(Evaluation, FindSubformulaTakesTheHighestIndex) {
    Evaluated ev;
    ev.Run("((p→q)→(~q→~p))");
    EXPECT_EQ(FindSubformula(ev.e, "p"), 5);
    EXPECT_EQ(FindSubformula(ev.e, Cp("(p→q)")), 1);
    EXPECT_EQ(FindSubformula(ev.e, Cp("((p→q)→(~q→~p))")), 0);  // entry 0 is not searched
    EXPECT_EQ(FindSubformula(ev.e, "r"), 0);
}

TEST(CheckTautology, WarnsAboutANonTautologyAndTakesTheAnswer) {
    struct Case {
        std::string key;
        bool kept;
    };
    for (const Case& c : {Case{"y", true}, Case{"Y", true}, Case{kEnter, true}, Case{"n", false},
                          Case{kEsc, false}, Case{F(1), false}}) {
        Bench b;
        b.console.Snap("warning");
        b.console.Key(c.key);
        const std::string candidate = Cp("(p→q)");
        EXPECT_EQ(CheckTautology(b.program, candidate), c.kept ? candidate : "") << c.key;
        const Screen& warning = b.console.snaps.at("warning");
        EXPECT_EQ(warning.RowText(16).substr(0, kWarning.size()), kWarning);
        EXPECT_TRUE(warning.CursorVisible());
        EXPECT_EQ(warning.Row(), 16);
        EXPECT_EQ(warning.Col(), static_cast<int>(kWarning.size()) + 1);
        EXPECT_EQ(warning.RowText(24).substr(0, 26), "Press [ENTER] to continue.");
        for (int row = 15; row <= 17; ++row) EXPECT_EQ(b.screen().RowText(row), std::string(80, ' '));
    }
}

TEST(CheckTautology, AsksNothingForATautologyOrATooComplexFormula) {
    for (const char* formula : {"(p→(q→p))", "(a→(b→(c→(d→(e→(f→(g→(h→i))))))))"}) {
        Bench b;
        const std::string candidate = Cp(formula);
        EXPECT_EQ(CheckTautology(b.program, candidate), candidate) << formula;
        EXPECT_TRUE(b.console.snaps.empty());
        EXPECT_EQ(b.console.polls, 0) << formula;
    }
}

}  // namespace
}  // namespace corvane::test
