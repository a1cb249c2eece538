/*
 * Checks the proof window in rows 1 to 12 and the work line that starts in row 13, by comparing
 * screen cells, colours and the shared view state. Some tests use a Bench and call a drawing
 * function directly; the others use a Session, which must be started and filled before keys are
 * pressed, because each press runs the real main loop until its keys are used up. Cursor, scroll
 * offset and block fields persist between presses, so every step builds on the one before.
 * Expected texts are written in UTF-8 and converted to the code page before they are measured,
 * since one glyph there is one byte and one column.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "editor/program.h"
#include "editor/proof_window.h"
#include "logic/language/code_page.h"
#include "logic/language/text.h"
#include "support/session.h"

namespace corvane::test {
namespace {

// Repeats a piece of text, not a single character, because a glyph such as "═" is several bytes in
// UTF-8 and std::string(count, ch) cannot repeat it.
std::string Times(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

// A formula whose characters tell their positions apart: "abc...u" again
// and again.
std::string Letters(int length) {
    // The 21 letters give position n the letter of index (n - 1) % 21, so position 50 is "h" (49 %
    // 21 = 7). Two windows on the text agree only if their offsets differ by a multiple of 21.
    std::string text;
    for (int i = 0; i < length; ++i) text += static_cast<char>('a' + i % 21);
    return text;
}

// Window rows as the screen shows them, from texts written in UTF-8. The
// texts are the visible parts; they are only padded with blanks here.
std::string BothColumns(const std::string& number, const std::string& formula, const std::string& refs) {
    // The number must come in as exactly four characters, since it is not padded. The row then
    // adds up to 80: frame in column 1, number in 2 to 5, formula in 6 to 59, divider in 60,
    // references in 61 to 79, frame in 80.
    return Cp437ToUtf8(Cp("║") + number + PadRight(Cp(formula), 54) + Cp("║") + PadRight(Cp(refs), 19) + Cp("║"));
}
// Without the divider one text takes columns 6 to 79: 1 + 4 + 74 + 1 = 80.
std::string OneColumn(const std::string& number, const std::string& text) {
    return Cp437ToUtf8(Cp("║") + number + PadRight(Cp(text), 74) + Cp("║"));
}

// Starts the program, keeps the empty system at the first question and
// then holds `formulas` as axioms 1, 2, ..., as a loaded system would.
void StartWith(Session& s, const std::vector<std::string>& formulas) {
    // Esc has to be queued before Start, which would otherwise find no answer to its first
    // question.
    s.console.Keys({kEsc});
    s.Start();
    for (std::size_t i = 0; i < formulas.size(); ++i) {
        AddLine(s.program, Cp(formulas[i]), " Axiom", static_cast<int>(i) + 1, 0, kScopeAxiom);
    }
    // The lines were added behind the main loop's back, so the window has to be redrawn before its
    // rows can be compared.
    RefreshWindow(s.program);
}

void StartWithLines(Session& s, int count) {
    std::vector<std::string> formulas;
    for (int i = 0; i < count; ++i) formulas.push_back(Letters(i % 30 + 1));
    StartWith(s, formulas);
}

// Types the keys into the running main loop; returns when they are used.
void Press(Session& s, std::initializer_list<std::string> keys) {
    // All keys are queued before the loop runs, so nothing can be checked between them. A test
    // that needs the state after each key calls Press once per key.
    for (const std::string& key : keys) s.console.Key(key);
    s.Continue();
}

// A count of 0 queues nothing but still runs the loop, so the parameter sets can use 0 for the
// starting mode or column.
void PressTimes(Session& s, const std::string& key, int count) {
    for (int i = 0; i < count; ++i) s.console.Key(key);
    s.Continue();
}

// The cursor is at (row, col), and the main loop shows it there while it
// waits for the next key.
::testing::AssertionResult CursorAt(Session& s, int row, int col) {
    // Compares the stored position with the one on the screen, and wants the cursor visible: a
    // handler that changes the state without the loop placing the cursor, or the reverse, fails
    // here.
    const ViewState& v = s.program.view;
    const Screen& screen = s.screen();
    if (v.cursorRow == row && v.cursorCol == col && screen.CursorVisible() && screen.Row() == row &&
        screen.Col() == col) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "cursor at row " << v.cursorRow << ", column " << v.cursorCol << "; shown "
                                         << (screen.CursorVisible() ? "" : "(hidden) ") << "at row " << screen.Row()
                                         << ", column " << screen.Col();
}

// ---------------------------------------------------------------------------
// Frame and window rows in the three display modes.

struct LayoutCase {
    const char* name;
    int ctrlZ;  // presses of Ctrl+Z from the start in mode 3
    int mode;
    std::string row1;
    std::string row12;
    std::vector<std::pair<int, std::string>> rows;  // window rows 2..11
};

// GoogleTest finds this overload through the type's namespace and prints the case by its name;
// without it a failing case would be shown as a dump of its bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// Five code page characters times 16 exceed both the 54 columns beside the references and the 74
// of the wide mode, so the formula is cut in either.
const std::string kLongFormula = Times("(p→q)", 16);  // 80 characters
const std::string kLongJustification = " Justification " + std::string(70, 'j');

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, DrawsTheFrameAndTheLines) {
    const LayoutCase& c = GetParam();
    Session s;
    StartWith(s, {"(p→q)", "p"});
    AddLine(s.program, "q", " R1", 1, 2, kScopeOutside);
    AddLine(s.program, Cp("~q"), " D1", -1, 0, kScopeOutside);
    AddLine(s.program, Cp(kLongFormula), kLongJustification, 2, 3, kScopeOutside);
    RefreshWindow(s.program);
    PressTimes(s, Ctrl('z'), c.ctrlZ);

    const Screen& screen = s.screen();
    EXPECT_EQ(s.program.view.displayMode, c.mode);
    EXPECT_EQ(RowUtf8(screen, 1), c.row1);
    EXPECT_EQ(RowUtf8(screen, 12), c.row12);
    for (const auto& [row, text] : c.rows) EXPECT_EQ(RowUtf8(screen, row), text) << "row " << row;
    for (int row = 1; row <= 12; ++row) {
        // Frame, first formula column, divider and right frame. In the wide modes column 60 is an
        // ordinary text cell and must have the same colours.
        for (int col : {1, 6, 60, 80}) {
            EXPECT_EQ(screen.At(row, col).fg, 0) << row << "," << col;
            EXPECT_EQ(screen.At(row, col).bg, 7) << row << "," << col;
        }
    }
}

// The bars add up to 80 columns. In the two-column title, 12 characters up to the name's closing
// blank plus 47 bars reach column 59, the junction is column 60, 9 + 10 fill 61 to 79, and the
// corner is column 80. The cut texts follow the same widths: 10 * 5 + 4 = 54 for the formula, 14 *
// 5 + 4 = 74 in the wide mode, and " 2, 3 Justification" is exactly 19.
INSTANTIATE_TEST_SUITE_P(
    ProofWindow, Layout,
    ::testing::Values(
        LayoutCase{"BothColumns",
                   0,
                   3,
                   "╔═ 23-AXIOM " + Times("═", 47) + "╦═ PROOFS " + Times("═", 10) + "╗",
                   "╚" + Times("═", 58) + "╩" + Times("═", 19) + "╝",
                   {{2, BothColumns("  1 ", "(p→q)", " 1 Axiom")},
                    {3, BothColumns("  2 ", "p", " 2 Axiom")},
                    {4, BothColumns("  3 ", "q", " 1, 2 R1")},
                    {5, BothColumns("  4 ", "~q", "-1 D1")},
                    {6, BothColumns("  5 ", Times("(p→q)", 10) + "(p→q", " 2, 3 Justification")},
                    {7, BothColumns("  6 ", "", " 0")},
                    {11, BothColumns(" 10 ", "", " 0")}}},
        LayoutCase{"FormulasOnly",
                   1,
                   1,
                   "╔═ 23-AXIOM " + Times("═", 67) + "╗",
                   "╚" + Times("═", 78) + "╝",
                   {{2, OneColumn("  1 ", "(p→q)")},
                    {4, OneColumn("  3 ", "q")},
                    {6, OneColumn("  5 ", Times("(p→q)", 14) + "(p→q")},
                    {7, OneColumn("  6 ", "")}}},
        LayoutCase{"ReferencesOnly",
                   2,
                   2,
                   "╔═ PROOFS " + Times("═", 69) + "╗",
                   "╚" + Times("═", 78) + "╝",
                   {{2, OneColumn("  1 ", " 1 Axiom")},
                    {4, OneColumn("  3 ", " 1, 2 R1")},
                    {5, OneColumn("  4 ", "-1 D1")},
                    {6, OneColumn("  5 ", " 2, 3 Justification " + std::string(54, 'j'))},
                    {7, OneColumn("  6 ", " 0")}}},
        LayoutCase{"BothColumnsAgain",
                   3,
                   3,
                   "╔═ 23-AXIOM " + Times("═", 47) + "╦═ PROOFS " + Times("═", 10) + "╗",
                   "╚" + Times("═", 58) + "╩" + Times("═", 19) + "╝",
                   {{2, BothColumns("  1 ", "(p→q)", " 1 Axiom")},
                    {6, BothColumns("  5 ", Times("(p→q)", 10) + "(p→q", " 2, 3 Justification")}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProofWindow, FrameAndLinesUseTheConfiguredNameAndColours) {
    Session s;
    s.console.Keys({kEsc});
    // The start text carries the system name, the foreground and the background, in that order.
    // The shorter name must be made up with more bars: 9 characters plus 50 again reach column 59.
    s.Start("MYSYS 15 1");
    AddLine(s.program, "p", " Axiom", 1, 0, kScopeAxiom);
    RefreshWindow(s.program);
    EXPECT_EQ(s.Row(1), "╔═ MYSYS " + Times("═", 50) + "╦═ PROOFS " + Times("═", 10) + "╗");
    // Samples of the separately drawn parts: frame, both titles, line number, formula, divider, an
    // empty references cell and the bottom junction. A part drawn with colours left over from
    // another would stand out.
    const std::initializer_list<std::pair<int, int>> cells = {{1, 1},  {1, 5},  {1, 65}, {2, 3},
                                                              {2, 6},  {2, 60}, {7, 70}, {12, 60}};
    for (const auto& [row, col] : cells) {
        EXPECT_EQ(s.screen().At(row, col).fg, 15) << row << "," << col;
        EXPECT_EQ(s.screen().At(row, col).bg, 1) << row << "," << col;
    }
    Press(s, {Ctrl('z')});
    EXPECT_EQ(s.Row(1), "╔═ MYSYS " + Times("═", 70) + "╗");
}

void FillScreen(Screen& screen, char ch) {
    for (int row = 1; row <= Screen::kRows; ++row) {
        screen.Locate(row, 1);
        // The last row gets one character less, which leaves the bottom right cell unwritten.
        screen.Print(std::string(Screen::kCols - (row == Screen::kRows ? 1 : 0), ch));
    }
}

// The screen is filled with "x" first, so that a blank found later was really drawn and an "x"
// still there shows a row that was left alone, as row 17 is.
TEST(ProofWindow, MainFrameRedrawsAllButTheWindowLines) {
    Bench b;
    AddLine(b.program, "(p+q)", " Axiom", 1, 0, kScopeAxiom);
    b.program.view.blockLine = 1;
    FillScreen(b.screen(), 'x');
    DrawMainFrame(b.program);
    EXPECT_EQ(b.Row(1), "╔═ 23-AXIOM " + Times("═", 47) + "╦═ PROOFS " + Times("═", 10) + "╗");
    EXPECT_EQ(b.Row(5), "║" + std::string(58, ' ') + "║" + std::string(19, ' ') + "║");
    EXPECT_EQ(b.Row(12), "╚" + Times("═", 58) + "╩" + Times("═", 19) + "╝");
    // Four columns of number and a blank put the formula in column 6, the same column as in the
    // window above.
    EXPECT_EQ(b.Row(13), "   1 (p+q)" + std::string(70, ' '));
    for (int row = 14; row <= 16; ++row) EXPECT_EQ(b.Row(row), std::string(80, ' ')) << row;
    EXPECT_EQ(b.Row(17), std::string(80, 'x'));
    EXPECT_EQ(b.Row(18).substr(0, 7), "Def 1: ");
    EXPECT_EQ(b.Row(23).substr(0, 4), "[F1]");
    EXPECT_EQ(b.Row(24).substr(0, 6), "Def 1 ");
}

TEST(ProofWindow, RefreshWindowClearsTheMessageRowsAndDrawsTheLines) {
    Bench b;
    AddLine(b.program, "(p+q)", " Axiom", 1, 0, kScopeAxiom);
    FillScreen(b.screen(), 'x');
    // A colour that the window never uses is set beforehand: the redraw must choose its own, or
    // black on white would not come out at column 8.
    b.screen().SetColour(4, 2);
    RefreshWindow(b.program);
    // Columns 2 to 79 only: the frame around them is not drawn again.
    EXPECT_EQ(b.Row(2), "x  1 (p+q)" + std::string(49, ' ') + "║ 1 Axiom" + std::string(11, ' ') + "x");
    EXPECT_EQ(b.screen().At(2, 8).fg, 0);
    EXPECT_EQ(b.screen().At(2, 8).bg, 7);
    EXPECT_EQ(b.Row(14), std::string(80, 'x'));
    EXPECT_EQ(b.Row(15), std::string(80, ' '));
    EXPECT_EQ(b.Row(16), std::string(80, ' '));
    EXPECT_EQ(b.Row(17), std::string(80, 'x'));
}

TEST(ProofWindow, LineOneThousandFillsTheNumberField) {
    Bench b;
    for (int i = 1; i <= maxLines; ++i) AddLine(b.program, "(p" + std::string(1, kImplies) + "q)", " Axiom", i, 0, -1);
    b.program.view.topLine = 991;
    DrawWindowLines(b.program);
    EXPECT_EQ(b.Row(10), BothColumns("999 ", "(p→q)", " 999 Axiom"));
    EXPECT_EQ(b.Row(11), BothColumns("1000", "(p→q)", " 1000 Axiom"));
    b.program.view.displayMode = 1;
    DrawWindowLines(b.program);
    EXPECT_EQ(b.Row(11), OneColumn("1000", "(p→q)"));
}

// The bytes of a line are drawn as glyphs: a byte 29 from a hand-made file
// is a glyph like any other, not a move of the cursor.
TEST(ProofWindow, ControlBytesOfALineAreDrawnAsGlyphs) {
    Bench b;
    AddLine(b.program, "(p\x1Dq)", " R1\x1D", 1, 0, kScopeOutside);
    DrawWindowLines(b.program);
    EXPECT_EQ(b.Row(2), BothColumns("  1 ", "(p↔q)", " 1 R1↔"));
    EXPECT_EQ(b.screen().CharAt(2, 60), 0xBA);  // the divider stands where it belongs
    // The work line draws the formula separately from the window, so the same byte has to be
    // checked there too.
    b.program.view.blockLine = 1;
    ShowWorkLine(b.program);
    EXPECT_EQ(CellsUtf8(b.screen(), 13, 6, 5), "(p↔q)");
}

struct ReferenceCase {
    int ref1;
    int ref2;
    const char* justification;
    const char* text;
};

TEST(ProofWindow, ReferenceTextNamesTheLinesAndTheJustification) {
    // A positive first reference has a blank in front, a negative one its minus sign in the same
    // place. A second reference is shown only when positive: 7 and -3 give " 7 HP". A line with
    // nothing set reads " 0", just like a line that does not exist.
    const ReferenceCase cases[] = {
        {3, 5, " R1", " 3, 5 R1"},   {1, 0, " Axiom", " 1 Axiom"}, {-1, 0, " D1", "-1 D1"},
        {-2, 4, " DR1", "-2, 4 DR1"}, {7, -3, " HP", " 7 HP"},      {0, 0, "", " 0"},
        {12, 104, " RCP", " 12, 104 RCP"},
    };
    for (const ReferenceCase& c : cases) {
        Bench b;
        AddLine(b.program, "p", c.justification, c.ref1, c.ref2, kScopeOutside);
        EXPECT_EQ(ReferenceText(b.program, 1), c.text);
        EXPECT_EQ(ReferenceText(b.program, 2), " 0");  // after the last line
    }
}

TEST(ProofWindow, TheFormulaIsShownFromTheScrollOffset) {
    Bench b;
    const std::string formula = Letters(200);
    AddLine(b.program, formula, " Axiom", 1, 0, kScopeAxiom);
    // Offsets count from 1, string indexes from 0: offset 55 shows positions 55 to 108, which is
    // substr(54, 54).
    b.program.view.scrollOffset = 55;
    DrawWindowLines(b.program);
    EXPECT_EQ(b.Row(2), BothColumns("  1 ", formula.substr(54, 54), " 1 Axiom"));
    b.program.view.scrollOffset = 196;  // the last five characters, then blanks
    b.program.view.displayMode = 1;
    DrawWindowLines(b.program);
    EXPECT_EQ(b.Row(2), OneColumn("  1 ", formula.substr(195)));
}

// ---------------------------------------------------------------------------
// Vertical movement and scrolling.

class EmptySystem : public ::testing::TestWithParam<std::string> {};

TEST_P(EmptySystem, VerticalKeysKeepTheCursorOnTheFirstRow) {
    Session s;
    StartWith(s, {});
    // Pressed twice because several of these keys first go to the window's edge and scroll only on
    // the next press; neither step may move anything here.
    Press(s, {GetParam(), GetParam()});
    EXPECT_TRUE(CursorAt(s, 2, 6));
    EXPECT_EQ(s.program.view.topLine, 1);
    EXPECT_EQ(s.Row(2), BothColumns("  1 ", "", " 0"));
    EXPECT_EQ(s.Row(11), BothColumns(" 10 ", "", " 0"));
}

INSTANTIATE_TEST_SUITE_P(ProofWindow, EmptySystem,
                         ::testing::Values(kUp, kDown, kPgUp, kPgDn, kCtrlPgUp, kCtrlPgDn, kCtrlHome, kCtrlEnd));

TEST(ProofWindow, WithFiveLinesTheCursorStopsOnTheRowAfterTheLast) {
    Session s;
    StartWithLines(s, 5);
    PressTimes(s, kDown, 4);
    EXPECT_TRUE(CursorAt(s, 6, 6));
    Press(s, {kDown});
    EXPECT_TRUE(CursorAt(s, 7, 6));
    for (const std::string& key : {kDown, kPgDn, kCtrlPgDn, kCtrlEnd}) {
        Press(s, {key});
        EXPECT_TRUE(CursorAt(s, 7, 6));
        EXPECT_EQ(s.program.view.topLine, 1);
    }
    Press(s, {kCtrlHome});
    EXPECT_TRUE(CursorAt(s, 2, 6));
    Press(s, {kCtrlEnd});  // from the top straight to the row after line 5
    EXPECT_TRUE(CursorAt(s, 7, 6));
}

// A Jump puts a line of a small system on the first row; below the
// window's last line the cursor still goes no further than the row after it.
TEST(ProofWindow, BelowAJumpedToLineTheCursorStopsOnTheRowAfterTheLast) {
    Session s;
    StartWithLines(s, 5);
    s.console.Keys({Ctrl('j'), "3", kEnter});
    s.Continue();
    EXPECT_EQ(s.program.view.topLine, 3);
    EXPECT_TRUE(CursorAt(s, 2, 6));
    PressTimes(s, kDown, 2);
    EXPECT_TRUE(CursorAt(s, 4, 6));
    for (const std::string& key : {kDown, kDown, kPgDn, kCtrlPgDn, kCtrlEnd}) {
        Press(s, {key});
        EXPECT_TRUE(CursorAt(s, 5, 6));  // line 6, after the last
        EXPECT_EQ(s.program.view.topLine, 3);
    }
}

TEST(ProofWindow, CtrlEndReachesTheBottomRowThenTheLastPage) {
    Session s;
    StartWithLines(s, 50);
    Press(s, {kCtrlEnd});
    EXPECT_TRUE(CursorAt(s, 11, 6));
    EXPECT_EQ(s.program.view.topLine, 1);
    Press(s, {kCtrlEnd});
    EXPECT_TRUE(CursorAt(s, 11, 6));
    EXPECT_EQ(s.program.view.topLine, 41);
    EXPECT_EQ(CellsUtf8(s.screen(), 2, 2, 4), " 41 ");
    EXPECT_EQ(s.Row(11), BothColumns(" 50 ", Letters(20), " 50 Axiom"));
    Press(s, {kCtrlEnd});
    EXPECT_EQ(s.program.view.topLine, 41);

    Press(s, {kCtrlHome});
    EXPECT_TRUE(CursorAt(s, 2, 6));
    EXPECT_EQ(s.program.view.topLine, 41);
    Press(s, {kCtrlHome});
    EXPECT_TRUE(CursorAt(s, 2, 6));
    EXPECT_EQ(s.program.view.topLine, 1);
    EXPECT_EQ(s.Row(2), BothColumns("  1 ", "a", " 1 Axiom"));
}

TEST(ProofWindow, PageKeysReachTheWindowEdgeBeforeTheyScroll) {
    Session s;
    StartWithLines(s, 50);
    PressTimes(s, kDown, 3);
    EXPECT_TRUE(CursorAt(s, 5, 6));
    Press(s, {kPgDn});
    EXPECT_TRUE(CursorAt(s, 11, 6));
    EXPECT_EQ(s.program.view.topLine, 1);
    Press(s, {kPgDn});
    EXPECT_TRUE(CursorAt(s, 11, 6));
    EXPECT_EQ(s.program.view.topLine, 11);
    EXPECT_EQ(CellsUtf8(s.screen(), 11, 2, 4), " 20 ");
    PressTimes(s, kPgDn, 4);  // 21, 31, 41, then held at the last page
    EXPECT_EQ(s.program.view.topLine, 41);
    Press(s, {kPgUp});
    EXPECT_TRUE(CursorAt(s, 2, 6));
    EXPECT_EQ(s.program.view.topLine, 41);
    Press(s, {kPgUp});
    EXPECT_EQ(s.program.view.topLine, 31);
    // On the first row Up scrolls by a single line instead of moving the cursor, from 31 to 30.
    Press(s, {kUp});
    EXPECT_EQ(s.program.view.topLine, 30);
    EXPECT_TRUE(CursorAt(s, 2, 6));
    // Down leaves the first row, so Ctrl+PgUp has to spend its first press on returning there;
    // topLine stays 30 until the next one.
    Press(s, {kDown, kCtrlPgUp});
    EXPECT_TRUE(CursorAt(s, 2, 6));
    EXPECT_EQ(s.program.view.topLine, 30);
    Press(s, {kCtrlPgUp});
    EXPECT_EQ(s.program.view.topLine, 1);
    EXPECT_EQ(CellsUtf8(s.screen(), 2, 2, 4), "  1 ");
}

// ---------------------------------------------------------------------------
// Horizontal movement and scrolling, in each display mode.

struct ModeCase {
    // An End adds the width of the text area, 54 or 74, and stops at 196; a Home takes the same
    // width off and stops at 1. With 54 the offsets run 1, 55, 109, 163, then 196 instead of 217,
    // and back 142, 88, 34, then 1 instead of -20.
    const char* name;
    int ctrlZ;
    int rightEdge;
    bool showsFormula;
    std::vector<int> offsetsByEnd;   // after each End
    std::vector<int> offsetsByHome;  // after each Home that follows
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class Horizontal : public ::testing::TestWithParam<ModeCase> {};

TEST_P(Horizontal, ScrollOffsetStaysBetweenOneAndTheLastPosition) {
    const ModeCase& c = GetParam();
    Session s;
    const std::string formula = Letters(254);
    StartWith(s, {formula});
    PressTimes(s, Ctrl('z'), c.ctrlZ);
    EXPECT_EQ(s.program.view.rightEdge, c.rightEdge);
    // A reference to the live state, so each check below reads what the latest keys left.
    ViewState& v = s.program.view;

    Press(s, {kLeft});
    EXPECT_TRUE(CursorAt(s, 2, 6));
    EXPECT_EQ(v.scrollOffset, 1);

    // From column 6 this many presses end exactly on the right edge. The next Right cannot move
    // the cursor, so it scrolls the text by one.
    PressTimes(s, kRight, c.rightEdge - 6);
    EXPECT_TRUE(CursorAt(s, 2, c.rightEdge));
    EXPECT_EQ(v.scrollOffset, 1);
    Press(s, {kRight});
    EXPECT_TRUE(CursorAt(s, 2, c.rightEdge));
    EXPECT_EQ(v.scrollOffset, 2);
    if (c.showsFormula) {
        EXPECT_EQ(CellsUtf8(s.screen(), 2, 6, 3), "bcd");
    }
    // Going back, the cursor crosses the whole window before the text moves, which is why the
    // offset is still 2 here.
    PressTimes(s, kLeft, c.rightEdge - 6);
    EXPECT_TRUE(CursorAt(s, 2, 6));
    EXPECT_EQ(v.scrollOffset, 2);
    Press(s, {kLeft});
    EXPECT_EQ(v.scrollOffset, 1);
    if (c.showsFormula) {
        EXPECT_EQ(CellsUtf8(s.screen(), 2, 6, 3), "abc");
    }

    // Column 10 tells the two keys apart: End scrolls and keeps the column, while the first Home
    // takes the cursor to column 6.
    PressTimes(s, kRight, 4);
    for (int offset : c.offsetsByEnd) {
        Press(s, {kEnd});
        EXPECT_TRUE(CursorAt(s, 2, 10));
        EXPECT_EQ(v.scrollOffset, offset);
    }
    const int width = c.rightEdge - 5;
    if (c.showsFormula) {
        // From position 196 on 59 letters are left: more than the 54 columns beside the
        // references, fewer than the 74 of the wide mode. The expected text is therefore cut in
        // one case and filled with blanks in the other.
        EXPECT_EQ(CellsUtf8(s.screen(), 2, 6, width), PadRight(formula.substr(195), width));
    } else {
        // The offset changes in this mode too, but the references are still drawn from their
        // beginning.
        EXPECT_EQ(CellsUtf8(s.screen(), 2, 6, 9), " 1 Axiom ");
    }
    for (int offset : c.offsetsByHome) {
        Press(s, {kHome});
        EXPECT_TRUE(CursorAt(s, 2, 6));
        EXPECT_EQ(v.scrollOffset, offset);
    }
    if (c.showsFormula) {
        EXPECT_EQ(CellsUtf8(s.screen(), 2, 6, width), formula.substr(0, width));
    }

    // Two Ends and two Rights move both the offset and the column away, and a single Enter has to
    // bring back both. The row stays 2.
    Press(s, {kEnd, kEnd, kRight, kRight, kEnter});
    EXPECT_TRUE(CursorAt(s, 2, 6));
    EXPECT_EQ(v.scrollOffset, 1);
    if (c.showsFormula) {
        EXPECT_EQ(CellsUtf8(s.screen(), 2, 6, 3), "abc");
    }
}

INSTANTIATE_TEST_SUITE_P(
    ProofWindow, Horizontal,
    ::testing::Values(ModeCase{"BothColumns", 0, 59, true, {55, 109, 163, 196, 196}, {142, 88, 34, 1, 1}},
                      ModeCase{"FormulasOnly", 1, 79, true, {75, 149, 196, 196}, {122, 48, 1, 1}},
                      ModeCase{"ReferencesOnly", 2, 79, false, {75, 149, 196, 196}, {122, 48, 1, 1}},
                      ModeCase{"BothColumnsAgain", 3, 59, true, {55, 109, 163, 196, 196}, {142, 88, 34, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProofWindow, CtrlZCyclesTheModesAndPutsTheCursorInColumnSix) {
    Session s;
    StartWith(s, {Letters(254)});
    ViewState& v = s.program.view;
    // Cursor and offset are both away from their starting values, so the mode change must reset
    // each of them.
    PressTimes(s, kRight, 24);
    Press(s, {kEnd});
    ASSERT_EQ(v.cursorCol, 30);
    ASSERT_EQ(v.scrollOffset, 55);

    Press(s, {Ctrl('z')});
    EXPECT_EQ(v.displayMode, 1);
    EXPECT_EQ(v.rightEdge, 79);
    EXPECT_TRUE(CursorAt(s, 2, 6));
    EXPECT_EQ(v.scrollOffset, 1);

    PressTimes(s, kRight, 60);  // column 66 exists in this mode
    ASSERT_EQ(v.cursorCol, 66);
    Press(s, {Ctrl('z')});
    EXPECT_EQ(v.displayMode, 2);
    EXPECT_EQ(v.rightEdge, 79);
    EXPECT_TRUE(CursorAt(s, 2, 6));

    // Column 46 would still be valid in the next mode, which ends at 59; the cursor goes to column
    // 6 all the same.
    PressTimes(s, kRight, 40);
    Press(s, {Ctrl('z')});
    EXPECT_EQ(v.displayMode, 3);
    EXPECT_EQ(v.rightEdge, 59);
    EXPECT_TRUE(CursorAt(s, 2, 6));
    EXPECT_EQ(v.scrollOffset, 1);
}

// ---------------------------------------------------------------------------
// Bracket moves and Vroom.

struct BracketCase {
    // With offset 1, position n of the formula stands in column n + 5, so the nested formula's
    // brackets at 1, 4, 8 and 9 are columns 6, 9, 13 and 14. Where no bracket qualifies, the
    // expected column is the starting one, 6 plus the presses of Right.
    const char* name;
    std::string formula;
    int rights;  // presses of Right from column 6 before the key
    std::string key;
    int col;     // cursor column afterwards
    int offset;  // scroll offset afterwards
};

void PrintTo(const BracketCase& c, std::ostream* os) { *os << c.name; }

class Brackets : public ::testing::TestWithParam<BracketCase> {};

TEST_P(Brackets, MoveTheCursorToTheBracket) {
    const BracketCase& c = GetParam();
    Session s;
    StartWith(s, {c.formula});
    PressTimes(s, kRight, c.rights);
    Press(s, {c.key});
    EXPECT_TRUE(CursorAt(s, 2, c.col));
    EXPECT_EQ(s.program.view.scrollOffset, c.offset);
}

const std::string kNested = "(p→(q→r))";  // brackets at 1 and 4, closing at 8 and 9
const std::string kFar = "(" + std::string(60, '~') + "p)";  // closing bracket at 63

// From a negation, Vroom takes the bracket right after it: in "(p+~(qvr))" the cursor on position
// 4 goes to the partner of the bracket at 5, position 9, column 14. In the far formula the target
// at 63 would be column 68, past the edge at 59, so the text scrolls until the target stands in
// column 6, which makes the offset 63.
INSTANTIATE_TEST_SUITE_P(
    ProofWindow, Brackets,
    ::testing::Values(BracketCase{"VroomOuter", kNested, 0, Ctrl('v'), 14, 1},
                      BracketCase{"VroomInner", kNested, 3, Ctrl('v'), 13, 1},
                      BracketCase{"VroomFromNegation", "(p+~(qvr))", 3, Ctrl('v'), 14, 1},
                      BracketCase{"VroomNotOnABracket", kNested, 1, Ctrl('v'), 7, 1},
                      BracketCase{"VroomOnAClosingBracket", kNested, 7, Ctrl('v'), 13, 1},
                      BracketCase{"VroomNegationOfALetter", "(~pvq)", 1, Ctrl('v'), 7, 1},
                      BracketCase{"VroomUnmatched", "((p→q)", 0, Ctrl('v'), 6, 1},
                      BracketCase{"VroomAfterTheFormula", kNested, 12, Ctrl('v'), 18, 1},
                      BracketCase{"VroomBeyondTheRightEdge", kFar, 0, Ctrl('v'), 6, 63},
                      BracketCase{"RightToTheFirstClosing", kNested, 0, kCtrlRight, 13, 1},
                      BracketCase{"RightFromAClosing", kNested, 7, kCtrlRight, 14, 1},
                      BracketCase{"RightNoneAfter", kNested, 8, kCtrlRight, 14, 1},
                      BracketCase{"RightNoneAtAll", "~p", 0, kCtrlRight, 6, 1},
                      BracketCase{"RightBeyondTheRightEdge", kFar, 0, kCtrlRight, 6, 63},
                      BracketCase{"LeftToTheNearestOpening", kNested, 6, kCtrlLeft, 9, 1},
                      BracketCase{"LeftFromAnOpening", kNested, 3, kCtrlLeft, 6, 1},
                      BracketCase{"LeftNoneBefore", kNested, 0, kCtrlLeft, 6, 1},
                      BracketCase{"LeftNoneAtAll", "p→q", 2, kCtrlLeft, 8, 1},
                      BracketCase{"LeftFromAfterTheFormula", kNested, 14, kCtrlLeft, 9, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProofWindow, BracketMovesWorkOnTheLineUnderTheCursor) {
    Session s;
    StartWith(s, {"p", "((pvq)→r)"});
    Press(s, {kDown, kCtrlRight});
    EXPECT_TRUE(CursorAt(s, 3, 11));
    Press(s, {kCtrlLeft, kCtrlLeft, Ctrl('v')});
    EXPECT_TRUE(CursorAt(s, 3, 14));
    Press(s, {kUp, kCtrlLeft});  // line 1 has no bracket at all
    EXPECT_TRUE(CursorAt(s, 2, 14));
}

// ---------------------------------------------------------------------------
// Growing and shrinking a block that is being selected.

const std::string kBlockFormula = "((p+q)→(rvs))";  // 13 characters

// Line 2 of twelve holds kBlockFormula; the selection starts at its "p"
// (position 3), under the cursor in row 3, column 8.
void SelectAtP(Session& s) {
    // Twelve lines are more than the window's ten rows, so a page key that wrongly scrolled during
    // a selection would change topLine.
    StartWith(s, {"p", kBlockFormula, "q", "r", "s", "t", "u", "p", "q", "r", "s", "t"});
    Press(s, {kDown, kRight, kRight});
    ViewState& v = s.program.view;
    // The selection is set up by hand and its fields must agree: position 3 at offset 1 is column
    // 8, and 13 is the length of the whole formula. blockText starts empty, so the text that the
    // cases compare has to be produced by the keys.
    v.blockMode = 1;
    v.blockLine = 2;
    v.blockStart = 3;
    v.blockLength = 1;
    v.blockLineLength = 13;
    v.blockScreenCol = 8;
    v.blockText.clear();
}

struct BlockCase {
    const char* name;
    std::vector<std::string> keys;
    std::string text;   // the block afterwards
    std::string after;  // the rest of the formula after it
    int col;            // cursor column afterwards
};

void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class Block : public ::testing::TestWithParam<BlockCase> {};

TEST_P(Block, KeysChangeTheLengthAtTheRightEnd) {
    const BlockCase& c = GetParam();
    Session s;
    SelectAtP(s);
    for (const std::string& key : c.keys) s.console.Key(key);
    s.Continue();
    const ViewState& v = s.program.view;
    EXPECT_EQ(Cp437ToUtf8(v.blockText), c.text);
    // The length counts code page characters; the UTF-8 text has to be converted first, because
    // its arrow is three bytes long.
    EXPECT_EQ(v.blockLength, static_cast<int>(Cp(c.text).size()));
    // Slot 41 holds what follows the block, so block and slot together must give the formula from
    // position 3 to its end, without gap or overlap.
    EXPECT_EQ(Cp437ToUtf8(s.program.formula.formulaSlots[41]), c.after);
    EXPECT_EQ(v.blockStart, 3);
    EXPECT_EQ(v.blockMode, 1);
    EXPECT_TRUE(CursorAt(s, 3, c.col));
    EXPECT_EQ(v.topLine, 1);
}

// The block keeps between 1 and 11 characters, since 13 - 3 + 1 = 11 are left from its start.
// Fourteen Rights therefore end in column 8 + 10 = 18, and twelve M's in the same text. The arrows
// take the cursor along with the block's end, whereas M and K change the length and leave the
// cursor where it was.
INSTANTIATE_TEST_SUITE_P(
    ProofWindow, Block,
    ::testing::Values(BlockCase{"RightGrows", {kRight, kRight}, "p+q", ")→(rvs))", 10},
                      BlockCase{"LeftShrinks", {kRight, kRight, kRight, kLeft}, "p+q", ")→(rvs))", 10},
                      BlockCase{"NotPastTheEnd", std::vector<std::string>(14, kRight), "p+q)→(rvs))", "", 18},
                      BlockCase{"NotBelowOneCharacter", {kLeft, kLeft}, "p", "+q)→(rvs))", 8},
                      BlockCase{"BackToOneCharacter", {kRight, kLeft, kLeft, kLeft}, "p", "+q)→(rvs))", 8},
                      BlockCase{"LetterMGrowsInPlace", {"MM"}, "p+q", ")→(rvs))", 8},
                      BlockCase{"LetterKShrinksInPlace", {kRight, kRight, kRight, "K"}, "p+q", ")→(rvs))", 11},
                      BlockCase{"LetterKNotBelowOne", {"KK"}, "p", "+q)→(rvs))", 8},
                      BlockCase{"LetterMNotPastTheEnd", {std::string(12, 'M')}, "p+q)→(rvs))", "", 8},
                      BlockCase{"UpAndDownDoNotMoveIt", {kRight, kDown, kUp, kUp}, "p+", "q)→(rvs))", 9},
                      BlockCase{"PageKeysDoNotScrollIt", {kRight, kPgDn, kCtrlEnd, kCtrlHome}, "p+", "q)→(rvs))", 9}),
    [](const auto& info) { return std::string(info.param.name); });

// Both end columns are included. Every cell is checked, so a highlight that is one column too long
// or too short fails at its exact place.
void ExpectColours(const Screen& screen, int row, int fromCol, int toCol, int fg, int bg) {
    for (int col = fromCol; col <= toCol; ++col) {
        EXPECT_EQ(screen.At(row, col).fg, fg) << "row " << row << " column " << col;
        EXPECT_EQ(screen.At(row, col).bg, bg) << "row " << row << " column " << col;
    }
}

TEST(ProofWindow, ABlockIsHighlightedInTheWindowAndOnTheWorkLine) {
    Session s;
    SelectAtP(s);
    Press(s, {kRight, kRight});
    const Screen& screen = s.screen();
    // Window: the block in light grey on black, the rest in the frame colours.
    EXPECT_EQ(s.Row(3), BothColumns("  2 ", kBlockFormula, " 2 Axiom"));
    // Columns 2 to 7 are the line number and the two brackets before the block; the block "p+q"
    // covers columns 8 to 10.
    ExpectColours(screen, 3, 2, 7, 0, 7);
    ExpectColours(screen, 3, 8, 10, 7, 0);
    ExpectColours(screen, 3, 11, 59, 0, 7);
    // Work line: the whole formula, the block in the frame colours.
    EXPECT_EQ(CellsUtf8(screen, 13, 6, 14), kBlockFormula + " ");
    ExpectColours(screen, 13, 6, 7, 7, 0);
    ExpectColours(screen, 13, 8, 10, 0, 7);
    ExpectColours(screen, 13, 11, 18, 7, 0);

    Press(s, {kLeft});  // the cell given back shows the formula again
    EXPECT_EQ(s.Row(3), BothColumns("  2 ", kBlockFormula, " 2 Axiom"));
    ExpectColours(screen, 3, 8, 9, 7, 0);
    ExpectColours(screen, 3, 10, 59, 0, 7);
    EXPECT_EQ(CellsUtf8(screen, 13, 6, 14), kBlockFormula + " ");
    ExpectColours(screen, 13, 8, 9, 0, 7);
    ExpectColours(screen, 13, 10, 18, 7, 0);
    ExpectColours(screen, 2, 6, 59, 0, 7);  // other lines are untouched
}

TEST(ProofWindow, ABlockAtTheRightEdgeScrollsWithTheText) {
    Session s;
    const std::string formula = Letters(200);
    StartWith(s, {formula});
    // Column 55 is four short of the right edge, so the presses that follow first move the cursor
    // and then scroll.
    PressTimes(s, kRight, 49);  // position 50 in column 55
    ViewState& v = s.program.view;
    v.blockMode = 1;
    v.blockLine = 1;
    v.blockStart = 50;
    v.blockLength = 1;
    v.blockLineLength = 200;
    v.blockScreenCol = 55;

    PressTimes(s, kRight, 7);  // 4 to the edge, 3 more scroll
    EXPECT_TRUE(CursorAt(s, 2, 59));
    EXPECT_EQ(v.scrollOffset, 4);
    EXPECT_EQ(v.blockLength, 8);
    // The block's start moves left with the text, one column for each scrolled position: 55 - 3 =
    // 52. The block then reaches from there to the edge, 8 columns for 8 characters.
    EXPECT_EQ(v.blockScreenCol, 52);
    EXPECT_EQ(v.blockText, formula.substr(49, 8));
    EXPECT_EQ(CellsUtf8(s.screen(), 2, 6, 54), formula.substr(3, 54));
    ExpectColours(s.screen(), 2, 6, 51, 0, 7);
    ExpectColours(s.screen(), 2, 52, 59, 7, 0);

    PressTimes(s, kRight, 50);  // the start of the block leaves the window
    EXPECT_TRUE(CursorAt(s, 2, 59));
    EXPECT_EQ(v.scrollOffset, 54);
    EXPECT_EQ(v.blockLength, 58);
    // At offset 54 the start at position 50 would be column 2, inside the number field, so it is
    // held at column 6. The length still counts the hidden characters: positions 50 to 107 are 58.
    EXPECT_EQ(v.blockScreenCol, 6);
    EXPECT_EQ(v.blockText, formula.substr(49, 58));
    EXPECT_EQ(s.program.formula.formulaSlots[41], formula.substr(107));
    EXPECT_EQ(CellsUtf8(s.screen(), 2, 6, 54), formula.substr(53, 54));
    ExpectColours(s.screen(), 2, 6, 59, 7, 0);
    // The work line is not scrolled: positions 50 to 107 are marked.
    EXPECT_EQ(CellsUtf8(s.screen(), 13, 6, 75), formula.substr(0, 75));
    EXPECT_EQ(CellsUtf8(s.screen(), 14, 1, 80), formula.substr(75, 80));
    EXPECT_EQ(CellsUtf8(s.screen(), 15, 1, 46), formula.substr(155) + " ");
    ExpectColours(s.screen(), 13, 6, 54, 7, 0);
    ExpectColours(s.screen(), 13, 55, 80, 0, 7);
    ExpectColours(s.screen(), 14, 1, 32, 0, 7);
    ExpectColours(s.screen(), 14, 33, 80, 7, 0);
}

// The scratch slot (line 0) holds the work text of other commands, and the
// place of an old selection may still be set: with no line marked, neither
// is shown.
TEST(ProofWindow, WithoutAMarkedLineTheWorkLineStaysEmpty) {
    Bench b;
    AddLine(b.program, "(p+q)", " Axiom", 1, 0, kScopeAxiom);
    // No blockLine is set, and the leftovers put into slot 0 and the block fields would be visible
    // as "(p" if either function used them without a marked line.
    b.program.system.SetFormula(0, "(p");
    b.program.view.blockStart = 1;
    b.program.view.highlightEnd = 3;
    b.program.view.blockText = "(p";
    ShowWorkLineNumber(b.program);
    ShowWorkLine(b.program);
    EXPECT_EQ(b.Row(13), std::string(80, ' '));
    ExpectColours(b.screen(), 13, 1, 80, 7, 0);
}

struct WorkNumberCase {
    int blockLine;
    const char* field;
};

TEST(ProofWindow, WorkLineNumberShowsLinesOneToNineHundredNinetyNine) {
    // The field has room for three digits between blanks. 0 stands for no marked line, and 1000
    // does not fit, so both leave it empty.
    const WorkNumberCase cases[] = {{0, "     "}, {7, "   7 "}, {999, " 999 "}, {1000, "     "}};
    for (const WorkNumberCase& c : cases) {
        Bench b;
        for (int row = 13; row <= 17; ++row) {
            b.screen().Locate(row, 1);
            b.screen().Print(std::string(80, 'x'));
        }
        // The system has no lines at all here: the number comes from blockLine alone. Rows 13 to
        // 16 are cleared whichever number is set, and row 17 keeps its "x".
        b.program.view.blockLine = c.blockLine;
        ShowWorkLineNumber(b.program);
        EXPECT_EQ(CellsUtf8(b.screen(), 13, 1, 5), c.field) << c.blockLine;
        EXPECT_EQ(b.screen().RowText(13).substr(5), std::string(75, ' ')) << c.blockLine;
        for (int row = 14; row <= 16; ++row) EXPECT_EQ(b.screen().RowText(row), std::string(80, ' '));
        EXPECT_EQ(b.screen().RowText(17), std::string(80, 'x'));
    }
}

}  // namespace
}  // namespace corvane::test
