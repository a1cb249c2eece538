#include <gtest/gtest.h>

#include <ostream>

#include <sstream>

#include "support/session.h"
#include "logic/store/proof_system.h"
#include "editor/menus.h"
#include "ui/screen_procs.h"
#include "editor/system_edit.h"

namespace corvane::test {
namespace {

constexpr char kFill[] = "\xFE";

TEST(ScreenProcs, ClearRowsBlanksInLightGreyOnBlackAndParksTheCursor) {
    Bench b;
    b.screen().SetColour(1, 4);
    b.screen().Locate(16, 1);
    b.screen().Print("old text");
    ClearRows(b.program, 15, 17);
    for (int row = 15; row <= 17; ++row) {
        EXPECT_EQ(b.screen().RowText(row), std::string(80, ' '));
        EXPECT_EQ(b.screen().At(row, 40).fg, 7);
        EXPECT_EQ(b.screen().At(row, 40).bg, 0);
    }
    EXPECT_EQ(b.screen().Row(), 15);
    EXPECT_EQ(b.screen().Col(), 1);
    EXPECT_FALSE(b.screen().CursorVisible());
    EXPECT_NE(b.screen().RowText(18), std::string(80, ' '));  // the help panel stays
}

TEST(ScreenProcs, CenterTextRoundsTheColumnDown) {
    Bench b;
    CenterText(b.program, 20, "Corvane 5.3");  // 11 characters
    EXPECT_EQ(b.screen().RowText(20).substr(33, 11), "Corvane 5.3");
    EXPECT_NE(b.screen().RowText(20)[32], 'C');
    CenterText(b.program, 21, "ab");  // (80 - 2) / 2 = 39
    EXPECT_EQ(b.screen().RowText(21).substr(38, 2), "ab");
}

TEST(ScreenProcs, DrawBoxFillsAFrame) {
    Bench b;
    DrawBox(b.program, 10, 14, 5, 4, 15, 1, "-+*|<>");
    EXPECT_EQ(b.screen().RowText(14).substr(9, 5), "+---*");
    EXPECT_EQ(b.screen().RowText(15).substr(9, 5), "|   |");
    EXPECT_EQ(b.screen().RowText(16).substr(9, 5), "|   |");
    EXPECT_EQ(b.screen().RowText(17).substr(9, 5), "<--->");
    EXPECT_EQ(b.screen().At(15, 11).fg, 15);
    EXPECT_EQ(b.screen().At(15, 11).bg, 1);
}

TEST(ScreenProcs, FrameTitleFillsTheEdgeAndCutsALongTitle) {
    Bench b;
    FrameTitle(b.program, "MYSYS", 1, 3, 20);
    EXPECT_EQ(CellsUtf8(b.screen(), 1, 3, 17), " MYSYS ══════════");
    // A name longer than the edge stays inside it and does not wrap.
    FrameTitle(b.program, std::string(70, 'N'), 1, 3, 59);
    EXPECT_EQ(b.screen().RowText(1).substr(2, 56), " " + std::string(54, 'N') + " ");
    EXPECT_EQ(CellsUtf8(b.screen(), 1, 59, 2), "═╦");
    EXPECT_EQ(b.screen().RowText(2)[1], ' ');
}

TEST(ScreenProcs, ShowMessageWaitsForAnyKeyAndRestoresTheBars) {
    Bench b;
    b.program.menu.menuLevel = kMenuEdit;
    DrawBars(b.program, kMenuEdit, 0);
    b.console.Snap("waiting");
    b.console.Keys({kDown});
    ShowMessage(b.program, "Letter", 1);
    const Screen& waiting = b.console.snaps.at("waiting");
    EXPECT_EQ(waiting.RowText(15).substr(0, 19), "Cannot find: Letter");
    EXPECT_EQ(RowUtf8(waiting, 24), "Press [ENTER] to continue.                                         Return       ");
    // Row 23 is blank up to column 66 and still labels [ESC] above Return.
    EXPECT_EQ(waiting.RowText(23).substr(0, 66), std::string(66, ' '));
    EXPECT_EQ(waiting.RowText(23).substr(67, 5), "[ESC]");
    EXPECT_TRUE(waiting.CursorVisible());
    EXPECT_EQ(waiting.Row(), b.program.view.cursorRow);
    EXPECT_EQ(waiting.Col(), b.program.view.cursorCol);

    EXPECT_EQ(b.screen().RowText(15), std::string(80, ' '));
    EXPECT_EQ(b.Row(24).substr(0, 5), "Block");
    EXPECT_EQ(b.Row(23).substr(0, 4), "[F1]");
}

TEST(ScreenProcs, ShowPathPleaseWaitAndDefinitionRefused) {
    Bench b;
    ShowPath(b.program, "/home/logic/");
    EXPECT_EQ(b.Row(15).substr(0, 26), "Current path: /home/logic/");
    PleaseWait(b.program);
    EXPECT_EQ(b.Row(15).substr(0, 15), "Please wait... ");
    b.program.view.blockText = "(p+q)";
    b.console.Snap("message");
    b.console.Keys({kEnter});
    DefinitionRefused(b.program, "D3");
    EXPECT_EQ(RowUtf8(b.console.snaps.at("message"), 15).substr(0, 29), "Cannot perform Definition 3. ");
    EXPECT_EQ(b.program.input.editResult, "(p+q)");
}

TEST(ScreenProcs, WaitKeyReportsOrdinaryAndExtendedKeys) {
    Bench b;
    b.console.Keys({"x", F(4)});
    WaitKey(b.program, 0, 0, 1);
    EXPECT_EQ(b.program.input.keyKind, 1);
    EXPECT_EQ(b.program.input.keyCode, 'x');
    WaitKey(b.program, 30, 16, 2);
    EXPECT_EQ(b.program.input.keyKind, 2);
    EXPECT_EQ(b.program.input.keyCode, 62);
    EXPECT_EQ(b.program.input.keyText, F(4));
    EXPECT_FALSE(b.screen().CursorVisible());
}

TEST(ScreenProcs, WaitKeyModeThreeAlternatesTheCursor) {
    struct Case {
        int idlePolls;
        int row;
        int col;
    };
    // The proof cursor is at (2, 6); the other place is (17, 40).
    for (const Case& c : {Case{150, 2, 6}, Case{250, 17, 40}, Case{450, 2, 6}, Case{550, 17, 40}}) {
        Bench b;
        b.console.Idle(c.idlePolls);
        b.console.Snap("cursor");
        b.console.Keys({"k"});
        WaitKey(b.program, 40, 17, 3);
        const Screen& at = b.console.snaps.at("cursor");
        EXPECT_TRUE(at.CursorVisible()) << c.idlePolls;
        EXPECT_EQ(at.Row(), c.row) << c.idlePolls;
        EXPECT_EQ(at.Col(), c.col) << c.idlePolls;
        EXPECT_EQ(b.program.input.keyCode, 'k');
        // It wakes when the cursor moves, not every tick: one wait a move,
        // and the one that ends with the key.
        EXPECT_LE(b.console.polls, c.idlePolls / 100 + 1) << c.idlePolls;
    }
}

struct EditCase {
    const char* name;
    int length;
    int mode;
    std::string text;
    std::vector<std::string> keys;
    std::string result;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class LineEditCases : public ::testing::TestWithParam<EditCase> {};

TEST_P(LineEditCases, GivesTheEditedText) {
    const EditCase& c = GetParam();
    Bench b;
    for (const std::string& k : c.keys) b.console.Key(k);
    b.screen().Locate(16, 10);
    std::string text = c.text;
    LineEdit(b.program, c.length, c.mode, text);
    EXPECT_EQ(b.program.input.editResult, c.result);
    EXPECT_EQ(b.program.input.editLength, static_cast<int>(c.result.size()));
}

INSTANTIATE_TEST_SUITE_P(
    ScreenProcs, LineEditCases,
    ::testing::Values(
        EditCase{"DefaultAcceptedWithEnter", 3, 0, " 12", {kEnter}, "12"},
        EditCase{"DefaultReplacedByTyping", 3, 0, " 12", {"5", kEnter}, "5"},
        EditCase{"DefaultDroppedByEsc", 3, 0, " 12", {kEsc}, ""},
        EditCase{"FullFieldIgnoresMore", 3, 1, "", {"1234", F(1), kEnter}, "123"},
        EditCase{"BackspaceInFullField", 3, 1, "", {"123", kBackspace, kEnter}, "12"},
        EditCase{"BackspaceOnEmptyField", 5, 1, "", {kBackspace, "a", kEnter}, "a"},
        EditCase{"FunctionKeysInsertSymbols", 20, 1, "",
                 {F(1), F(2), F(3), F(4), F(5), F(6), F(7), F(8), F(9), F(10), kShiftF1, kEnter},
                 "\x1Av+=~\xEB\xE1\xE5\xE7\xED\x1B"},
        EditCase{"ExtendedKeyPlus69IsACharacter", 5, 1, "", {kAltQ, kEnter}, "U"},
        EditCase{"BlankAndControlKeysInsertNothing", 9, 1, "", {"p q", Ctrl('e'), kUp, "r", kEnter}, "pqr"},
        EditCase{"ContinueWithPendingKey", 9, 2, "(p", {")", kEnter}, "(p)"},
        EditCase{"ContinueWithoutPendingKey", 9, 3, "(p", {"v", kEnter}, "(pv"},
        EditCase{"EscEmptiesAContinuedText", 9, 3, "(p", {"q", kEsc}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenProcs, LineEditModeTwoHandlesThePendingKeyFirst) {
    Bench b;
    b.program.input.keyCode = 'x';
    b.program.input.keyKind = 1;
    b.console.Keys({kEnter});
    std::string text = "(p";
    LineEdit(b.program, 9, 2, text);
    EXPECT_EQ(b.program.input.editResult, "(px");
}

TEST(ScreenProcs, LineEditShowsFillMarksAndBlanksTheRestOnEnter) {
    Bench b;
    b.console.Snap("empty");
    b.console.Keys({"pq"});
    b.console.Snap("typed");
    b.console.Keys({kBackspace});
    b.console.Snap("erased");
    b.console.Keys({kEnter});
    b.screen().Locate(16, 10);
    std::string text;
    LineEdit(b.program, 5, 1, text);
    EXPECT_EQ(b.console.snaps.at("empty").RowText(16).substr(9, 6), std::string(5, kFill[0]) + " ");
    EXPECT_EQ(b.console.snaps.at("empty").Col(), 10);
    EXPECT_EQ(b.console.snaps.at("typed").RowText(16).substr(9, 5), "pq" + std::string(3, kFill[0]));
    EXPECT_EQ(b.console.snaps.at("typed").Col(), 12);
    EXPECT_EQ(b.console.snaps.at("erased").RowText(16).substr(9, 5), "p" + std::string(4, kFill[0]));
    EXPECT_EQ(b.console.snaps.at("erased").Col(), 11);
    // Enter blanks the rest of the field and leaves the cursor after it.
    EXPECT_EQ(b.screen().RowText(16).substr(9, 6), "p     ");
    EXPECT_EQ(b.screen().Col(), 15);
}

TEST(ScreenProcs, LineEditDefaultIsShownAndTypingStartsAFreshField) {
    Bench b;
    b.console.Snap("offered");
    b.console.Keys({"7"});
    b.console.Snap("typed");
    b.console.Keys({kEnter});
    b.screen().Locate(15, 13);
    std::string text = " 12";
    LineEdit(b.program, 3, 0, text);
    EXPECT_EQ(text, "12");  // the one leading blank is taken off the caller's text
    const Screen& offered = b.console.snaps.at("offered");
    EXPECT_EQ(offered.RowText(15).substr(12, 3), "12 ");
    EXPECT_EQ(offered.Col(), 13);
    EXPECT_TRUE(offered.CursorVisible());
    EXPECT_EQ(b.console.snaps.at("typed").RowText(15).substr(12, 3), "7" + std::string(2, kFill[0]));
    EXPECT_EQ(b.program.input.editResult, "7");
}

// Whatever key but Enter drops the offered text: the field shows it empty
// from the first key on, also where the offer was wider than the field.
TEST(ScreenProcs, LineEditShowsTheFieldAsItReallyStands) {
    struct Case {
        const char* name;
        std::string offer;
        int length;
        std::vector<std::string> keys;
        std::string shown;   // the field and the two places after it, before Enter
        std::string result;  // what Enter gives
    };
    const std::string marks12(12, kFill[0]);
    const std::vector<Case> cases = {
        {"BackspaceFirst", "AB-AXIOM", 12, {kBackspace}, marks12 + "  ", ""},
        {"BackspaceThenTyping", "AB-AXIOM", 12, {kBackspace, "AB"}, "AB" + marks12.substr(2) + "  ", "AB"},
        {"ControlKeyFirst", "AB-AXIOM", 12, {Ctrl('a')}, marks12 + "  ", ""},
        {"OfferWiderThanTheField", "1000", 3, {"999"}, "999   ", "999"},
        {"OfferWiderThanTheFieldBackspace", "1000", 3, {kBackspace}, std::string(3, kFill[0]) + "   ", ""},
    };
    for (const Case& c : cases) {
        Bench b;
        for (const std::string& k : c.keys) b.console.Key(k);
        b.console.Snap("before-enter");
        b.console.Key(kEnter);
        b.screen().Locate(16, 25);
        std::string text = c.offer;
        LineEdit(b.program, c.length, 0, text);
        const Screen& before = b.console.snaps.at("before-enter");
        EXPECT_EQ(before.RowText(16).substr(24, c.shown.size()), c.shown) << c.name;
        EXPECT_EQ(b.program.input.editResult, c.result) << c.name;
    }
}

// "Create line " offers 1000 in its three places; what it reads is what it shows.
TEST(ScreenProcs, CreateLineShowsTheNumberItReads) {
    Bench b;
    for (int i = 1; i <= 999; ++i) AddLine(b.program, "p", " R1", 0, 0, kScopeOutside);
    b.program.system.axiomCount = 0;
    b.console.Snap("offered");
    b.console.Keys({"999"});
    b.console.Snap("typed");
    b.console.Keys({kEnter});
    int position = 5;
    CreateLine(b.program, "q", " R1", 998, 0, position);
    EXPECT_EQ(b.console.snaps.at("offered").RowText(15).substr(0, 17), "Create line 1000 ");
    EXPECT_EQ(b.console.snaps.at("typed").RowText(15).substr(0, 17), "Create line 999  ");
    EXPECT_EQ(position, 999);
    EXPECT_EQ(b.program.system.line(999).formula, "q");
}

struct NumberCase {
    const char* name;
    std::vector<std::string> keys;
    int value;
    int lastKey;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class InputNumberCases : public ::testing::TestWithParam<NumberCase> {};

TEST_P(InputNumberCases, ReturnsANumberInRange) {
    const NumberCase& c = GetParam();
    Bench b;
    for (const std::string& k : c.keys) b.console.Key(k);
    const int value = InputNumber(b.program, 2, 30, 16, 80, 0, 45);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(b.program.input.keyCode, c.lastKey);
    EXPECT_EQ(b.console.KeysLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    ScreenProcs, InputNumberCases,
    ::testing::Values(NumberCase{"InRange", {"12", kEnter}, 12, 13},
                      NumberCase{"OutOfRangeAskedAgain", {"81", kEnter, "80", kEnter}, 80, 13},
                      NumberCase{"NegativeAskedAgain", {"-1", kEnter, "0", kEnter}, 0, 13},
                      NumberCase{"TrailingLettersIgnored", {"7x", kEnter}, 7, 13},
                      NumberCase{"EnterAloneGivesTheDefault", {kEnter}, 45, 13},
                      NumberCase{"EscGivesTheDefault", {"3", kEsc}, 45, 27},
                      NumberCase{"LettersReadAsZero", {"ab", kEnter}, 0, 13}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenProcs, InputNumberShowsTheValueOverTheField) {
    Bench b;
    b.console.Keys({"7x", kEnter});
    InputNumber(b.program, 2, 30, 16, 80, 0, 45);
    EXPECT_EQ(b.screen().RowText(16).substr(28, 5), " 7   ");
}

TEST(ScreenProcs, InputNumberWithUnorderedBoundsAsksOnce) {
    Bench b;
    b.console.Keys({"99", kEnter, "5", kEnter});
    EXPECT_EQ(InputNumber(b.program, 2, 30, 16, 3, 3, 0), 99);
    EXPECT_EQ(b.console.KeysLeft(), 2u);
}

TEST(ScreenProcs, ReplaceCharReplacesEveryOccurrence) {
    EXPECT_EQ(ReplaceChar("(p\x1A(q\x1Ap))", '\x1A', '>'), "(p>(q>p))");
    EXPECT_EQ(ReplaceChar("pp", 'p', 'q'), "qq");
    EXPECT_EQ(ReplaceChar("", 'p', 'q'), "");
}

TEST(ScreenProcs, WriteOutputLineNeverWritesTheArrowByte) {
    Bench b;
    std::ostringstream disk;
    std::ostringstream printer;
    b.program.outputFile1 = &disk;
    b.program.outputFile2 = &printer;
    std::string text = "(p\x1Aq)";
    WriteOutputLine(b.program, text, 2);
    EXPECT_EQ(printer.str(), "(p>q)\r\n");
    EXPECT_EQ(text, "(p>q)");  // the caller's text is changed too
    std::string quoted = "  1 (p\x1Aq)";
    WriteOutputLine(b.program, quoted, 1);
    EXPECT_EQ(disk.str(), "\"  1 (p>q)\"\r\n");
}

TEST(ScreenProcs, JoinSlotsConcatenatesByStep) {
    Bench b;
    auto& slots = b.program.formula.formulaSlots;
    slots[1] = "~";
    slots[2] = "(x)";
    slots[3] = "~~";
    slots[9] = "~";
    slots[11] = "p";
    EXPECT_EQ(JoinSlots(b.program, 1, 9, 2), "~~~~");
    EXPECT_EQ(JoinSlots(b.program, 1, 3, 1), "~(x)~~");
    EXPECT_EQ(JoinSlots(b.program, 11, 24, 1), "p");
    b.program.formula.savedSlots[26] = "q";
    b.program.formula.savedSlots[34] = "~";
    EXPECT_EQ(JoinSavedSlots(b.program, 26, 39, 1), "q~");
    EXPECT_EQ(JoinSavedSlots(b.program, 26, 39, 8), "q~");
}

TEST(ScreenProcs, NumericValueReadsTheNumberAtTheStart) {
    struct Case {
        const char* text;
        double value;
    };
    for (const Case& c : {Case{"12", 12}, Case{" 1", 1}, Case{"7x", 7}, Case{"x7", 0}, Case{"", 0},
                          Case{"-3", -3}, Case{"2.5", 2.5}, Case{"1e2", 100}, Case{"15 1", 15}, Case{".", 0}}) {
        EXPECT_DOUBLE_EQ(NumericValue(c.text), c.value) << c.text;
    }
    EXPECT_EQ(NumberText(5), " 5");
    EXPECT_EQ(NumberText(-1), "-1");
    EXPECT_EQ(Padded(7, 4), "   7");
}

}  // namespace
}  // namespace corvane::test
