#include <gtest/gtest.h>

#include <algorithm>

#include "logic/language/atoms.h"
#include "fuzz/formula_reading.h"
#include "logic/semantics/evaluation.h"
#include "logic/semantics/row_program.h"
#include "support/session.h"
#include "support/tables.h"
#include "logic/language/code_page.h"
#include "editor/formula_entry.h"

namespace corvane::test {
namespace {

const std::string kWarning = "WARNING: Not a tautology.  Do wish to add this line?";
const std::string kTooComplex = "WARNING: Too complex to check.  Do you wish to add this line?";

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

// (first→(second→ ... →last)) over the letters given, in UTF-8.
std::string Chain(const std::vector<std::string>& letters, const std::string& connective = "→") {
    std::string formula = letters.back();
    for (std::size_t i = letters.size() - 1; i-- > 0;) formula = "(" + letters[i] + connective + formula + ")";
    return formula;
}

std::vector<std::string> Letters(char from, char to) {
    std::vector<std::string> out;
    for (char c = from; c <= to; ++c) out.emplace_back(1, c);
    return out;
}

TEST(CheckTautology, AsksNothingForATautology) {
    std::vector<std::string> twelve = Letters('a', 'l');
    twelve.push_back("a");  // (a→(b→ ... (l→a)))
    for (const std::string& formula : {std::string("(p→(q→p))"), Chain(twelve)}) {
        Bench b;
        const std::string candidate = Cp(formula);
        EXPECT_EQ(CheckTautology(b.program, candidate), candidate) << formula;
        EXPECT_TRUE(b.console.snaps.empty());
        EXPECT_EQ(b.console.polls, 0) << formula;
    }
}

// Neither the number of rows of the value matrix nor its number of entries
// lets a formula that is no tautology through.
TEST(CheckTautology, WarnsBeyondTheLimitsOfTheValueMatrix) {
    for (const char* formula : {"(a→(b→(c→(d→(e→(f→(g→(h→i))))))))",
                                "((p→q)→((q→r)→((r→p)→((pvq)→((qvr)→((rvp)→((p=q)→((q=r)→(r+~p)))))))))"}) {
        Evaluated matrix;
        matrix.Run(formula);
        EXPECT_EQ(matrix.e.tooComplex, 1) << formula;
        Bench b;
        b.console.Snap("warning");
        b.console.Keys({"n"});
        EXPECT_EQ(CheckTautology(b.program, Cp(formula)), "") << formula;
        EXPECT_EQ(b.console.snaps.at("warning").RowText(16).substr(0, kWarning.size()), kWarning) << formula;
    }
}

// 23 atoms are 2^23 rows, more than the check runs through: the user is
// asked as for a formula that is no tautology.
TEST(CheckTautology, AsksAboutAFormulaWithTooManyRows) {
    std::vector<std::string> letters{"α", "φ"};
    for (const std::string& letter : Letters('a', 'u')) letters.push_back(letter);
    const std::string formula = Chain(letters);
    ASSERT_EQ(CollectAtoms(Cp(formula), true).atomCount(), 23);
    for (const std::string& key : {std::string("y"), std::string(kEnter), std::string("n"), std::string(kEsc)}) {
        Bench b;
        b.console.Snap("warning");
        b.console.Key(key);
        const std::string candidate = Cp(formula);
        const bool kept = key != "n" && key != kEsc;
        EXPECT_EQ(CheckTautology(b.program, candidate), kept ? candidate : "") << key;
        const Screen& warning = b.console.snaps.at("warning");
        EXPECT_EQ(warning.RowText(16).substr(0, kTooComplex.size() + 1), kTooComplex + " ");
        EXPECT_TRUE(warning.CursorVisible());
        EXPECT_EQ(warning.Row(), 16);
        EXPECT_EQ(warning.Col(), static_cast<int>(kTooComplex.size()) + 1);
        EXPECT_EQ(warning.RowText(24).substr(0, 26), "Press [ENTER] to continue.");
        for (int row = 15; row <= 17; ++row) EXPECT_EQ(b.screen().RowText(row), std::string(80, ' '));
    }
    // With 22 atoms there are 2^22 rows, and they are run through: the
    // conjunction of all is false in the first.
    Bench b;
    const TruthTables& tables = b.program.tables;
    const SlotTemplate& slotTemplate = b.program.formula.slotTemplate;
    letters.erase(letters.begin());
    const std::string twentyTwo = Cp(Chain(letters, "+"));
    EXPECT_EQ(RowProgram(twentyTwo, tables, slotTemplate).RowCount(kCheckRowLimit), 1L << 22);
    EXPECT_EQ(RowProgram(Cp(formula), tables, slotTemplate).RowCount(kCheckRowLimit), 0);
    EXPECT_EQ(DecideTautology(twentyTwo, tables, slotTemplate), TautologyVerdict::kNotTautology);
    EXPECT_EQ(DecideTautology(Cp(formula), tables, slotTemplate), TautologyVerdict::kTooComplex);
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
            ev.bench.program.tables = t.tables;
            ev.Run(formula);
            const std::string text = Cp(formula);
            ASSERT_TRUE(FormulaFaults(text).empty()) << formula;
            ASSERT_EQ(ev.e.tooComplex, 0) << formula;
            const std::vector<int> expected = ReadRows(text, t.tables, ev.e.rowCount);
            ASSERT_EQ(static_cast<int>(expected.size()), ev.e.rowCount) << formula;
            EXPECT_EQ(ev.Column(0), expected) << t.name << ": " << formula;
            EXPECT_EQ(RowValues(text, t.tables, ev.bench.program.formula.slotTemplate, kCheckRowLimit), expected)
                << t.name << ": " << formula;
            const bool someFalse = std::count(expected.begin(), expected.end(), FalseValue(t.tables)) > 0;
            EXPECT_EQ(ev.e.notTautology, someFalse ? 1 : 0) << t.name << ": " << formula;
            EXPECT_EQ(DecideTautology(text, t.tables, ev.bench.program.formula.slotTemplate),
                      someFalse ? TautologyVerdict::kNotTautology : TautologyVerdict::kTautology)
                << t.name << ": " << formula;
        }
    }
}

// Past the limits of the value matrix the row program still gives the
// reading's values, row by row, in the same order.
TEST(RowProgram, GoesOnWhereTheValueMatrixStops) {
    Bench b;
    const SlotTemplate& slotTemplate = b.program.formula.slotTemplate;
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
        const std::vector<int> values = RowValues(text, b.program.tables, slotTemplate, kCheckRowLimit);
        const long rows = 1L << CollectAtoms(text, true).atomCount();
        ASSERT_EQ(static_cast<long>(values.size()), rows) << formula;
        EXPECT_EQ(values, ReadRows(text, b.program.tables, rows)) << formula;
    }
    EXPECT_TRUE(RowValues(Cp("(p→(q→r))"), b.program.tables, slotTemplate, 7).empty());
    EXPECT_EQ(RowValues(Cp("(p→(q→r))"), b.program.tables, slotTemplate, 8).size(), 8u);
}

TEST(RowProgram, TextsOutsideTheReadingAreJudgedAsTheValueMatrixJudgesThem) {
    // Texts the check passes that are no formulas of the reading.
    for (const char* formula : {"p~", "~", "ab~p", "~~ab~p", "Fxab", "E"}) {
        Evaluated ev;
        ev.Run(formula);
        ASSERT_EQ(ev.e.tooComplex, 0) << formula;
        EXPECT_EQ(RowValues(Cp(formula), ev.bench.program.tables, ev.bench.program.formula.slotTemplate, 256),
                  ev.Column(0))
            << formula;
    }
}

}  // namespace
}  // namespace corvane::test
