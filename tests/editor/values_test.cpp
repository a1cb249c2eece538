#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "editor/commands.h"
#include "editor/menus.h"
#include "logic/semantics/truth_tables.h"
#include "support/session.h"

namespace corvane::test {
namespace {

const std::string kPrompt = "How many truth values (1-6) ";
const std::string kOtherBar = "Def 4  Rule 3 Values Table  Replace CPon  CPoff Axiom Edit  File   Return      ";
const std::string kOtherPanelTop = "                          *** OTHER FUNCTIONS MENU ***                         ";
const std::string kOtherPanelLast = "Values:   Enter truth values    Axiom:    Add a new axiom to your system       ";
const std::string kLabels = "[F1]   [F2]   [F3]   [F4]   [F5]    [F6]  [F7]  [F8]  [F9]  [F10]  [ESC]       ";

// Runs the command on the keys queued so far. True when it ended by itself,
// false when it was still waiting for a key as the script ran dry.
bool RunValues(Bench& b) {
    try {
        ValuesCommand(b.program);
        return true;
    } catch (const ScriptEnded&) {
        return false;
    }
}

// The cells the dialog asks for with n values, in the order it asks: the
// tables of implication, disjunction, conjunction and equivalence, each
// row by row, then the negation table.
std::vector<int*> CellsInOrder(TruthTables& t, int n) {
    std::vector<int*> cells;
    for (int op = 0; op < 4; ++op)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) cells.push_back(&t.connectiveTable[i][j][op]);
    for (int i = 0; i < n; ++i) cells.push_back(&t.negationTable[i]);
    return cells;
}

// Every cell, edited or not, to compare whole tables.
std::vector<int> AllCells(const TruthTables& t) {
    std::vector<int> all;
    for (const auto& left : t.connectiveTable)
        for (const auto& right : left)
            for (int cell : right) all.push_back(cell);
    for (int v : t.negationTable) all.push_back(v);
    return all;
}

// Fills every cell, also those beyond the shown squares, with values below
// `n` that differ from cell to cell.
void FillTables(TruthTables& t, int n) {
    for (int i = 0; i < kMaxTruthValues; ++i)
        for (int j = 0; j < kMaxTruthValues; ++j)
            for (int op = 0; op < 4; ++op) t.connectiveTable[i][j][op] = (i + 2 * j + op) % n;
    for (int i = 0; i < kMaxTruthValues; ++i) t.negationTable[i] = (i + 1) % n;
}

void ExpectColours(const Screen& s, int row, int col, int count, int fg, int bg) {
    for (int c = col; c < col + count; ++c) {
        EXPECT_EQ(s.At(row, c).fg, fg) << "row " << row << " col " << c;
        EXPECT_EQ(s.At(row, c).bg, bg) << "row " << row << " col " << c;
    }
}

void ExpectCursorAt(const Screen& s, int row, int col) {
    EXPECT_TRUE(s.CursorVisible());
    EXPECT_EQ(s.Row(), row);
    EXPECT_EQ(s.Col(), col);
}

// The first columns of a row, as many as the expected text has.
std::string Head(const Screen& s, int row, const std::string& expected) {
    return CellsUtf8(s, row, 1, static_cast<int>(expected.size()));
}

void ExpectOtherMenu(const Screen& s) {
    for (int row = 15; row <= 17; ++row) EXPECT_EQ(s.RowText(row), std::string(80, ' ')) << row;
    EXPECT_EQ(Head(s, 18, kOtherPanelTop), kOtherPanelTop);
    EXPECT_EQ(Head(s, 22, kOtherPanelLast), kOtherPanelLast);
    EXPECT_EQ(Head(s, 23, kLabels), kLabels);
    EXPECT_EQ(Head(s, 24, kOtherBar), kOtherBar);
}

TEST(Values, CountPromptOffersTheCountAndAcceptsThree) {
    Bench b;
    b.console.Snap("prompt");
    b.console.Keys({"3", kEnter});
    b.console.Snap("first cell");
    b.console.Keys({kEsc});
    EXPECT_TRUE(RunValues(b));
    EXPECT_EQ(b.program.tables.valueCount, 3);

    const Screen& prompt = b.console.snaps.at("prompt");
    EXPECT_EQ(CellsUtf8(prompt, 15, 1, 30), kPrompt + "2 ");
    ExpectColours(prompt, 15, 1, 29, 7, 0);
    ExpectCursorAt(prompt, 15, 29);
    EXPECT_EQ(RowUtf8(prompt, 24).substr(0, 26), "Press [ENTER] to continue.");
    EXPECT_EQ(prompt.RowText(23).substr(0, 66), std::string(66, ' '));
    for (int row = 16; row <= 22; ++row) EXPECT_EQ(prompt.RowText(row), std::string(80, ' ')) << row;

    // The new count is in force at once: the first table has three columns.
    EXPECT_EQ(CellsUtf8(b.console.snaps.at("first cell"), 15, 1, 13), " →  0  1  2  ");
}

TEST(Values, EntriesLandInTheirCellsInTheOrderAsked) {
    Bench b;
    TruthTables& t = b.program.tables;
    t.valueCount = 2;
    for (auto& left : t.connectiveTable)
        for (auto& right : left)
            for (int& cell : right) cell = 9;  // outside every shown square
    for (int& v : t.negationTable) v = 9;

    // Each cell gets a value that tells it apart from its neighbours in
    // the walk: (i + 2j + op) mod 3 for the binary tables, i + 1 mod 3 for
    // negation.
    b.console.Keys({"3", kEnter});
    std::vector<int> wanted;
    for (int op = 0; op < 4; ++op)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) wanted.push_back((i + 2 * j + op) % 3);
    for (int i = 0; i < 3; ++i) wanted.push_back((i + 1) % 3);
    for (int v : wanted) b.console.Keys({std::to_string(v), kEnter});
    b.console.Key("z");  // left over once the dialog has ended
    EXPECT_TRUE(RunValues(b));
    EXPECT_EQ(b.console.KeysLeft(), 1u);

    for (int op = 0; op < 4; ++op)
        for (int i = 0; i < kMaxTruthValues; ++i)
            for (int j = 0; j < kMaxTruthValues; ++j) {
                const int expected = (i < 3 && j < 3) ? (i + 2 * j + op) % 3 : 9;
                EXPECT_EQ(t.connectiveTable[i][j][op], expected) << "op " << op << " (" << i << "," << j << ")";
            }
    for (int i = 0; i < kMaxTruthValues; ++i)
        EXPECT_EQ(t.negationTable[i], i < 3 ? (i + 1) % 3 : 9) << "~" << i;
}

struct RefusalCase {
    const char* name;
    int valueCount;
    int cellsBefore;  // cells accepted with Enter before the refused one
    int row;
    int col;
    const char* refused;
    const char* accepted;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RefusedEntry : public ::testing::TestWithParam<RefusalCase> {};

// The refused entry stays in the cell and is offered there again, also a
// second time; the cell keeps its value until an entry in range comes.
TEST_P(RefusedEntry, IsAskedAgainInTheSameCell) {
    const RefusalCase& c = GetParam();
    for (bool thenAccept : {false, true}) {
        Bench b;
        TruthTables& t = b.program.tables;
        t.valueCount = c.valueCount;
        FillTables(t, c.valueCount);
        int* cell = CellsInOrder(t, c.valueCount)[static_cast<std::size_t>(c.cellsBefore)];
        const int old = *cell;
        const std::vector<int> before = AllCells(t);

        b.console.Key(kEnter);
        for (int k = 0; k < c.cellsBefore; ++k) b.console.Key(kEnter);
        b.console.Keys({c.refused, kEnter});
        b.console.Snap("refused");
        b.console.Key(kEnter);  // the refused entry as offered: refused again
        b.console.Snap("refused twice");
        if (thenAccept) b.console.Keys({c.accepted, kEnter});
        b.console.Key(kEsc);
        EXPECT_TRUE(RunValues(b)) << c.name;

        for (const char* name : {"refused", "refused twice"}) {
            const Screen& s = b.console.snaps.at(name);
            EXPECT_EQ(CellsUtf8(s, c.row, c.col - 1, 3), std::string(" ") + c.refused + " ") << c.name << " " << name;
            ExpectCursorAt(s, c.row, c.col);
        }
        if (thenAccept) {
            EXPECT_EQ(*cell, std::stoi(c.accepted)) << c.name;
            *cell = old;
        }
        EXPECT_EQ(AllCells(t), before) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, RefusedEntry,
    ::testing::Values(RefusalCase{"ImplicationFirstCell", 2, 0, 16, 5, "2", "1"},
                      RefusalCase{"DisjunctionLastCell", 2, 7, 17, 8, "9", "1"},
                      RefusalCase{"EquivalenceOfThreeValues", 3, 34, 18, 8, "3", "2"},
                      RefusalCase{"NegationOfThreeValues", 3, 37, 17, 44, "5", "0"}),
    [](const auto& info) { return std::string(info.param.name); });

class EscAfterAccepted : public ::testing::TestWithParam<int> {};

// With two values, the walk asks 18 cells. Every cell before the Esc is
// flipped; those from the Esc on keep their values.
TEST_P(EscAfterAccepted, KeepsTheAcceptedEntries) {
    const int accepted = GetParam();
    Bench b;
    b.program.menu.menuLevel = kMenuOther;
    TruthTables before;
    std::vector<int*> order = CellsInOrder(before, 2);
    b.console.Key(kEnter);
    for (int k = 0; k < accepted; ++k) b.console.Keys({std::to_string(1 - *order[static_cast<std::size_t>(k)]), kEnter});
    if (accepted < 18) b.console.Key(kEsc);
    EXPECT_TRUE(RunValues(b));
    EXPECT_EQ(b.console.KeysLeft(), 0u);

    std::vector<int*> after = CellsInOrder(b.program.tables, 2);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int expected = static_cast<int>(k) < accepted ? 1 - *order[k] : *order[k];
        EXPECT_EQ(*after[k], expected) << "cell " << k;
    }
    EXPECT_EQ(b.program.tables.valueCount, 2);
    ExpectOtherMenu(b.screen());
}

INSTANTIATE_TEST_SUITE_P(Values, EscAfterAccepted, ::testing::Values(0, 1, 3, 4, 15, 16, 17, 18));

TEST(Values, EscAtTheCountPromptChangesNothing) {
    Bench b;
    b.program.menu.menuLevel = kMenuOther;
    b.program.tables.valueCount = 4;
    FillTables(b.program.tables, 4);
    const std::vector<int> before = AllCells(b.program.tables);
    b.console.Keys({"5", kEsc});
    EXPECT_TRUE(RunValues(b));
    EXPECT_EQ(b.program.tables.valueCount, 4);
    EXPECT_EQ(AllCells(b.program.tables), before);
    EXPECT_EQ(b.program.input.keyCode, 27);
    ExpectOtherMenu(b.screen());
}

TEST(Values, EntriesThatAreNoNumberReadAsZero) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"letter", {"x", kEnter}},
        {"capital letter", {"Q", kEnter}},
        {"implication key", {F(1), kEnter}},
        {"minus sign", {"-", kEnter}},
        {"emptied field", {kBackspace, kEnter}},
    };
    for (const Case& c : cases) {
        Bench b;
        TruthTables& t = b.program.tables;
        t.connectiveTable[1][1][3] = 1;
        // Enter the count, walk to the last cell of the table of =.
        b.console.Key(kEnter);
        for (int k = 0; k < 15; ++k) b.console.Key(kEnter);
        for (const std::string& k : c.keys) b.console.Key(k);
        b.console.Snap("negation");
        b.console.Key(kEsc);
        EXPECT_TRUE(RunValues(b)) << c.name;
        EXPECT_EQ(t.connectiveTable[1][1][3], 0) << c.name;
        // Accepted: the dialog went on to the negation table.
        ExpectCursorAt(b.console.snaps.at("negation"), 16, 44);
    }
}

TEST(Values, EnterEverywhereWalksEveryCellAndChangesNothing) {
    for (int n : {2, 3}) {
        const int cells = 4 * n * n + n;
        for (bool oneShort : {false, true}) {
            Bench b;
            b.program.menu.menuLevel = kMenuOther;
            b.program.tables.valueCount = n;
            FillTables(b.program.tables, n);
            const std::vector<int> before = AllCells(b.program.tables);
            const int enters = 1 + cells - (oneShort ? 1 : 0);
            for (int k = 0; k < enters; ++k) b.console.Key(kEnter);
            // One Enter short, the dialog still waits at the last negation cell.
            EXPECT_EQ(RunValues(b), !oneShort) << "n " << n;
            EXPECT_EQ(b.program.tables.valueCount, n);
            EXPECT_EQ(AllCells(b.program.tables), before) << "n " << n;
            if (oneShort) {
                ExpectCursorAt(b.screen(), 15 + n, 44);
            } else {
                ExpectOtherMenu(b.screen());
            }
        }
    }
}

TEST(Values, FewerValuesLeaveTheCellsOfTheOthersAlone) {
    Bench b;
    TruthTables& t = b.program.tables;
    t.valueCount = 3;
    FillTables(t, 2);  // in range for two values
    for (int i = 0; i < kMaxTruthValues; ++i)
        for (int op = 0; op < 4; ++op) {
            t.connectiveTable[i][2][op] = 2;
            t.connectiveTable[2][i][op] = 2;
        }
    t.negationTable[2] = 2;

    b.console.Keys({"2", kEnter});
    b.console.Snap("implication");
    // Every shown cell is flipped, so an edit of a third-value cell would show.
    TruthTables expected = t;
    expected.valueCount = 2;
    for (int* cell : CellsInOrder(expected, 2)) {
        *cell = 1 - *cell;
        b.console.Keys({std::to_string(*cell), kEnter});
    }
    b.console.Key("z");
    EXPECT_TRUE(RunValues(b));
    EXPECT_EQ(b.console.KeysLeft(), 1u);
    EXPECT_EQ(t.valueCount, 2);
    EXPECT_EQ(AllCells(t), AllCells(expected));
    EXPECT_EQ(t.connectiveTable[2][0][0], 2);
    EXPECT_EQ(t.connectiveTable[1][2][3], 2);
    EXPECT_EQ(t.negationTable[2], 2);

    const Screen& s = b.console.snaps.at("implication");
    EXPECT_EQ(CellsUtf8(s, 15, 1, 10), " →  0  1  ");
    EXPECT_EQ(s.RowText(18), std::string(80, ' '));  // no row for the third value
}

TEST(Values, RefusedCountIsShownAgainAndEscKeepsTheOldCount) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {{"9", "9"}, {"7", "7"}, {"0", "0"}, {"x", "x"}};
    for (const Case& c : cases) {
        Bench b;
        b.program.tables.valueCount = 4;
        b.console.Keys({c.typed, kEnter});
        b.console.Snap("again");
        b.console.Keys({kEnter});  // the refused count offered again is refused again
        b.console.Snap("again twice");
        b.console.Keys({kEsc});
        EXPECT_TRUE(RunValues(b)) << c.typed;
        EXPECT_EQ(b.program.tables.valueCount, 4) << c.typed;
        for (const char* name : {"again", "again twice"}) {
            const Screen& s = b.console.snaps.at(name);
            EXPECT_EQ(CellsUtf8(s, 15, 1, 30), kPrompt + c.shown + " ") << c.typed << " " << name;
            ExpectCursorAt(s, 15, 29);
            for (int row = 16; row <= 22; ++row) EXPECT_EQ(s.RowText(row), std::string(80, ' ')) << row;
        }
    }
}

TEST(Values, TablesAreLaidOutInTheirFixedColours) {
    Bench b;
    // Window and bar colours that differ from the dialog's own.
    b.program.settings.colour1 = 14;
    b.program.settings.colour2 = 1;
    TruthTables& t = b.program.tables;
    t.valueCount = 3;
    FillTables(t, 3);

    b.console.Key(kEnter);
    const char* names[] = {"→", "v", "+", "="};
    for (const char* name : names) {
        b.console.Snap(name);
        for (int k = 0; k < 9; ++k) b.console.Key(kEnter);
    }
    b.console.Snap("~");
    b.console.Keys({kEsc});
    EXPECT_TRUE(RunValues(b));

    for (int op = 0; op < 4; ++op) {
        const Screen& s = b.console.snaps.at(names[op]);
        EXPECT_EQ(CellsUtf8(s, 15, 1, 12), std::string(" ") + names[op] + " " + " 0  1  2 ") << names[op];
        ExpectColours(s, 15, 1, 12, 0, 7);
        for (int i = 0; i < 3; ++i) {
            std::string row = " " + std::to_string(i) + " ";
            for (int j = 0; j < 3; ++j) row += " " + std::to_string((i + 2 * j + op) % 3) + " ";
            EXPECT_EQ(CellsUtf8(s, 16 + i, 1, 13), row + " ") << names[op] << " row " << i;
            ExpectColours(s, 16 + i, 1, 3, 0, 7);
            ExpectColours(s, 16 + i, 4, 9, 7, 0);
        }
        EXPECT_EQ(s.RowText(19), std::string(80, ' ')) << names[op];
        ExpectCursorAt(s, 16, 5);
        // The bar of the dialog keeps the configured colours.
        EXPECT_EQ(s.At(24, 3).fg, 14);
        EXPECT_EQ(s.At(24, 3).bg, 1);
    }

    // The negation table stands at column 40 beside the table of =.
    const Screen& s = b.console.snaps.at("~");
    EXPECT_EQ(CellsUtf8(s, 15, 1, 12), " =  0  1  2 ");
    EXPECT_EQ(CellsUtf8(s, 15, 40, 7), "    ~  ");
    ExpectColours(s, 15, 40, 6, 0, 7);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(CellsUtf8(s, 16 + i, 40, 7), " " + std::to_string(i) + "  " + std::to_string((i + 1) % 3) + "  ");
        ExpectColours(s, 16 + i, 40, 3, 0, 7);
        ExpectColours(s, 16 + i, 43, 3, 7, 0);
        EXPECT_EQ(CellsUtf8(s, 16 + i, 1, 3), " " + std::to_string(i) + " ");
    }
    EXPECT_EQ(s.RowText(19).substr(39, 6), std::string(6, ' '));
    ExpectCursorAt(s, 16, 44);
}

TEST(Values, TypedEntryReplacesTheShownValue) {
    Bench b;
    b.console.Keys({kEnter});
    b.console.Keys({"0"});
    b.console.Snap("typed");
    b.console.Keys({kEnter, kEsc});
    EXPECT_TRUE(RunValues(b));
    const Screen& s = b.console.snaps.at("typed");
    EXPECT_EQ(CellsUtf8(s, 16, 4, 3), " 0 ");
    ExpectColours(s, 16, 5, 1, 7, 0);
    ExpectCursorAt(s, 16, 6);
}

TEST(Values, StoredValuesBeyondOneDigitAreShownWholeAndRefused) {
    Bench b;
    TruthTables& t = b.program.tables;
    t.connectiveTable[0][0][0] = 12;
    t.connectiveTable[0][1][0] = -1;
    b.console.Key(kEnter);
    b.console.Snap("shown");
    b.console.Key(kEnter);
    b.console.Snap("refused");
    b.console.Keys({"1", kEnter, kEnter});
    b.console.Snap("negative refused");
    b.console.Keys({"0", kEnter, kEsc});
    EXPECT_TRUE(RunValues(b));

    EXPECT_EQ(CellsUtf8(b.console.snaps.at("shown"), 16, 1, 10), " 0  12 -1 ");
    ExpectCursorAt(b.console.snaps.at("refused"), 16, 5);
    ExpectCursorAt(b.console.snaps.at("negative refused"), 16, 8);
    EXPECT_EQ(t.connectiveTable[0][0][0], 1);
    EXPECT_EQ(t.connectiveTable[0][1][0], 0);
}

TEST(Values, OneValueMakesEveryTableOneCellThatMustBeZero) {
    Bench b;
    TruthTables& t = b.program.tables;  // classical tables: 0→0 and ~0 are 1
    // The false value of the tautology check, (0,1) of +, lies outside the
    // one-cell square and keeps what it holds.
    t.connectiveTable[0][1][2] = 1;
    TruthTables expected = t;
    expected.valueCount = 1;
    for (int op = 0; op < 4; ++op) expected.connectiveTable[0][0][op] = 0;
    expected.negationTable[0] = 0;

    b.console.Keys({"1", kEnter});
    b.console.Snap("implication");
    for (int k = 0; k < 5; ++k) b.console.Keys({"1", kEnter, "0", kEnter});  // 1 is refused
    b.console.Key("z");
    EXPECT_TRUE(RunValues(b));
    EXPECT_EQ(b.console.KeysLeft(), 1u);
    EXPECT_EQ(t.valueCount, 1);
    EXPECT_EQ(AllCells(t), AllCells(expected));

    const Screen& s = b.console.snaps.at("implication");
    EXPECT_EQ(CellsUtf8(s, 15, 1, 7), " →  0  ");
    EXPECT_EQ(CellsUtf8(s, 16, 1, 7), " 0  1  ");
    EXPECT_EQ(s.RowText(17), std::string(80, ' '));
}

TEST(Values, ReachedFromTheOtherFunctionsMenu) {
    Session s;
    s.console.Keys({kEsc, F(8), F(3)});
    s.console.Snap("prompt");
    s.console.Keys({"3", kEnter});
    s.console.Snap("first cell");
    s.console.Keys({"0", kEnter, kEsc});
    s.console.Snap("back");
    s.console.Keys({F(3)});
    s.console.Snap("again");
    s.console.Keys({kEsc});
    s.Start();
    EXPECT_FALSE(s.finished);
    EXPECT_EQ(s.program.tables.valueCount, 3);
    EXPECT_EQ(s.program.tables.connectiveTable[0][0][0], 0);
    EXPECT_EQ(s.program.tables.connectiveTable[0][1][0], 1);

    EXPECT_EQ(CellsUtf8(s.console.snaps.at("prompt"), 15, 1, 29), kPrompt + "2");
    EXPECT_EQ(RowUtf8(s.console.snaps.at("prompt"), 24).substr(0, 26), "Press [ENTER] to continue.");
    EXPECT_EQ(CellsUtf8(s.console.snaps.at("first cell"), 16, 1, 12), " 0  1  1  0 ");
    ExpectOtherMenu(s.console.snaps.at("back"));
    EXPECT_EQ(s.program.menu.menuLevel, kMenuOther);
    // Opened again, the prompt offers the count now in force.
    EXPECT_EQ(CellsUtf8(s.console.snaps.at("again"), 15, 1, 29), kPrompt + "3");
    ExpectOtherMenu(s.screen());
}

}  // namespace
}  // namespace corvane::test
