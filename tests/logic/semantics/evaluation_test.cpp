#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "fuzz/formula_reading.h"
#include "logic/language/atoms.h"
#include "logic/language/code_page.h"
#include "logic/semantics/evaluation.h"
#include "logic/semantics/row_program.h"
#include "support/tables.h"
#include "support/text.h"

namespace corvane::test {
namespace {

// One value matrix, evaluated again for each formula, as the Table command
// evaluates it.
struct Evaluated {
    Evaluation e;
    TruthTables tables;
    SlotTemplate slotTemplate = StandardSlotTemplate();

    void Run(const std::string& utf8) {
        e.tooComplex = 0;
        BuildSubformulaList(e, Cp(utf8), slotTemplate);
        EvaluateFormula(e, tables, slotTemplate);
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
    TruthTables& t = ev.tables;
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
    TruthTables& t = ev.tables;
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

// 2^22 rows are run through, 2^23 are more than the check runs: the
// formula is then too complex to decide.
TEST(DecideTautology, RunsThroughTheRowLimitAndNoFurther) {
    std::vector<std::string> letters{"φ"};
    for (const std::string& letter : Letters('a', 'u')) letters.push_back(letter);
    ASSERT_EQ(letters.size(), 22u);
    const std::string twentyTwo = Cp(Chain(letters, "+"));
    letters.insert(letters.begin(), "α");
    const std::string twentyThree = Cp(Chain(letters));
    ASSERT_EQ(CollectAtoms(twentyThree, true).atomCount(), 23);
    const TruthTables tables;
    const SlotTemplate slotTemplate = StandardSlotTemplate();
    EXPECT_EQ(RowProgram(twentyTwo, tables, slotTemplate).RowCount(kCheckRowLimit), 1L << 22);
    EXPECT_EQ(RowProgram(twentyThree, tables, slotTemplate).RowCount(kCheckRowLimit), 0);
    // The conjunction of all is false in the first row.
    EXPECT_EQ(DecideTautology(twentyTwo, tables, slotTemplate), TautologyVerdict::kNotTautology);
    EXPECT_EQ(DecideTautology(twentyThree, tables, slotTemplate), TautologyVerdict::kTooComplex);
}

// The rows as a plain recursive reading of the formula gives them, atom k
// taking the value (row / values^k) mod values.
std::vector<int> ReadRows(const std::string& formula, const TruthTables& tables, long rows) {
    std::vector<std::string> atoms;
    for (const AtomEntry& atom : CollectAtoms(formula, true).entries) atoms.push_back(atom.text);
    return reading::Values(reading::Read(formula), atoms, tables, rows);
}

const char* const kJudgedFormulas[] = {
    "(p→q)", "((p→q)→(~q→~p))", "(a→~Gxyyy)", "((Fxxxx→p)→q)", "(((x)(y)(z)(w)(p→q)→r)→s)", "(x)(y)(z)(w)~p",
    "~(x)~(y)(Ez)~~(w)(Fxyzw→~(Ex)(Ey)(Ez)(Ew)~Gwxyz)", "((p→(q→r))→((p→q)→(p→r)))", "(~~p=p)", "((pv~p)+~(p+~p))",
    "(((p=q)=r)=(p=(q=r)))", "(φx→(φy→φx))", "(p→q)r", "(p→q)~", "~(Ex)~(Fx→(Gx+~Fx))",
    "((((((((p→q)→p)→p)→q)→r)→s)→t)→p)", "(((p+q)v(~p+~q))v((p+~q)v(~p+q)))",
};

TEST(Evaluation, BothEvaluationsGiveTheRecursiveReadingsValues) {
    struct Tables {
        const char* name;
        TruthTables tables;
    };
    for (const Tables& t : {Tables{"classical", TruthTables{}}, Tables{"three values", ThreeValued()},
                            Tables{"values beyond the tables", Lopsided()}}) {
        for (const char* formula : kJudgedFormulas) {
            Evaluated ev;
            ev.tables = t.tables;
            ev.Run(formula);
            const std::string text = Cp(formula);
            ASSERT_TRUE(FormulaFaults(text).empty()) << formula;
            ASSERT_EQ(ev.e.tooComplex, 0) << formula;
            const std::vector<int> expected = ReadRows(text, t.tables, ev.e.rowCount);
            ASSERT_EQ(static_cast<int>(expected.size()), ev.e.rowCount) << formula;
            EXPECT_EQ(ev.Column(0), expected) << t.name << ": " << formula;
            EXPECT_EQ(RowValues(text, t.tables, ev.slotTemplate, kCheckRowLimit), expected)
                << t.name << ": " << formula;
            const bool someFalse = std::count(expected.begin(), expected.end(), FalseValue(t.tables)) > 0;
            EXPECT_EQ(ev.e.notTautology, someFalse ? 1 : 0) << t.name << ": " << formula;
            EXPECT_EQ(DecideTautology(text, t.tables, ev.slotTemplate),
                      someFalse ? TautologyVerdict::kNotTautology : TautologyVerdict::kTautology)
                << t.name << ": " << formula;
        }
    }
}

// Past the limits of the value matrix the row program still gives the
// reading's values, row by row, in the same order.
TEST(RowProgram, GoesOnWhereTheValueMatrixStops) {
    const TruthTables tables;
    const SlotTemplate slotTemplate = StandardSlotTemplate();
    for (const char* formula : {"(a→(b→(c→(d→(e→(f→(g→(h→(i→a)))))))))",
                                "((p→q)→((q→r)→((r→p)→((p+q)→((q+r)→((r+p)→((pvq)→((qvr)→(rvp)))))))))",
                                "(((a+b)+(c+d))v((e+f)v(~g=(h→(i+(j→~k))))))",
                                // Few distinct entries, but the split stops at the end of the list
                                // before the operands of the repeated ones are listed behind them.
                                "(((((p→p)→(p→p))→((p→p)→(p→p)))→(((p→p)→(p→p))→((p→p)→(p→p))))→(((((q→r)→s)→t)→u)→a))"}) {
        const std::string text = Cp(formula);
        Evaluated ev;
        ev.Run(formula);
        EXPECT_EQ(ev.e.tooComplex, 1) << formula;
        const std::vector<int> values = RowValues(text, tables, slotTemplate, kCheckRowLimit);
        const long rows = 1L << CollectAtoms(text, true).atomCount();
        ASSERT_EQ(static_cast<long>(values.size()), rows) << formula;
        EXPECT_EQ(values, ReadRows(text, tables, rows)) << formula;
    }
    EXPECT_TRUE(RowValues(Cp("(p→(q→r))"), tables, slotTemplate, 7).empty());
    EXPECT_EQ(RowValues(Cp("(p→(q→r))"), tables, slotTemplate, 8).size(), 8u);
}

TEST(RowProgram, TextsOutsideTheReadingAreJudgedAsTheValueMatrixJudgesThem) {
    // Texts the check passes that are no formulas of the reading.
    for (const char* formula : {"p~", "~", "ab~p", "~~ab~p", "Fxab", "E"}) {
        Evaluated ev;
        ev.Run(formula);
        ASSERT_EQ(ev.e.tooComplex, 0) << formula;
        EXPECT_EQ(RowValues(Cp(formula), ev.tables, ev.slotTemplate, 256),
                  ev.Column(0))
            << formula;
    }
}

}  // namespace
}  // namespace corvane::test
