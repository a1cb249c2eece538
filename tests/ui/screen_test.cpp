#include <gtest/gtest.h>

#include "support/script_console.h"
#include "ui/screen.h"

namespace corvane::test {
namespace {

TEST(Screen, TextThatDoesNotFitStartsOnTheNextRow) {
    Screen s;
    s.Locate(3, 75);
    s.Print("abcdefghij");  // 10 characters, 6 columns left
    EXPECT_EQ(s.RowText(3).substr(74), std::string(6, ' '));
    EXPECT_EQ(s.RowText(4).substr(0, 10), "abcdefghij");
    EXPECT_EQ(s.Row(), 4);
    EXPECT_EQ(s.Col(), 11);
}

TEST(Screen, TextThatFitsExactlyEndsAtColumnOneOfTheNextRow) {
    Screen s;
    s.Locate(5, 71);
    s.Print("0123456789");
    EXPECT_EQ(s.RowText(5).substr(70), "0123456789");
    EXPECT_EQ(s.Row(), 6);
    EXPECT_EQ(s.Col(), 1);
}

TEST(Screen, LongTextContinuesOnTheFollowingRows) {
    Screen s;
    s.Locate(10, 1);
    s.Print(std::string(100, 'x'));
    EXPECT_EQ(s.RowText(10), std::string(80, 'x'));
    EXPECT_EQ(s.RowText(11).substr(0, 21), std::string(20, 'x') + " ");
}

TEST(Screen, ByteTwentyNineMovesOneColumnLeft) {
    Screen s;
    s.Locate(2, 10);
    s.Print("ab\x1D" "c");
    EXPECT_EQ(s.RowText(2).substr(9, 3), "ac ");
    EXPECT_EQ(s.Col(), 12);
    s.Locate(4, 80);
    s.PrintChar('z');  // wraps to row 5 column 1
    s.PrintChar(Screen::kCursorLeft);
    EXPECT_EQ(s.Row(), 4);
    EXPECT_EQ(s.Col(), 80);
}

TEST(Screen, NothingScrollsAtTheBottom) {
    Screen s;
    s.Locate(1, 1);
    s.Print("top");
    s.Locate(25, 78);
    s.Print("xyz");  // does not fit: next row does not exist
    s.NewLine();
    s.Print("more");
    EXPECT_EQ(s.RowText(1).substr(0, 3), "top");
    EXPECT_EQ(s.Row(), 25);
}

TEST(Screen, CellsKeepTheirColours) {
    Screen s;
    s.SetColour(23, 0);
    s.Locate(23, 74);
    s.Print("Block");
    EXPECT_EQ(s.At(23, 74).fg, 23);
    EXPECT_EQ(s.At(23, 74).bg, 0);
    s.SetColour(15, 1);
    s.Print("!");
    EXPECT_EQ(s.At(23, 79).fg, 15);
    EXPECT_EQ(s.At(23, 79).bg, 1);
}

TEST(Screen, PositioningHidesTheCursor) {
    Screen s;
    s.ShowCursor(3, 4);
    EXPECT_TRUE(s.CursorVisible());
    s.Locate(5, 5);
    EXPECT_FALSE(s.CursorVisible());
}

std::uint32_t RowBit(int row) { return 1u << (row - 1); }

TEST(Screen, WritesMarkTheirRowsForTheNextPaint) {
    Screen s;
    EXPECT_EQ(s.TakeDirtyRows(), (1u << Screen::kRows) - 1) << "a new screen is painted whole";
    EXPECT_EQ(s.TakeDirtyRows(), 0u) << "the marks are taken once";

    struct Case {
        const char* name;
        void (*write)(Screen&);
        std::uint32_t rows;
    };
    const Case cases[] = {
        {"moving and colours only", [](Screen& x) { x.Locate(7, 3); x.SetColour(14, 1); x.ShowCursor(9, 9); }, 0},
        {"a text on one row", [](Screen& x) { x.Locate(4, 10); x.Print("abc"); }, RowBit(4)},
        {"a text over the end of its row", [](Screen& x) { x.Locate(4, 79); x.PrintGlyphs("abc"); }, RowBit(5)},
        {"a long text", [](Screen& x) { x.Locate(2, 1); x.Print(std::string(100, 'x')); }, RowBit(2) | RowBit(3)},
        {"byte 29 alone", [](Screen& x) { x.Locate(6, 5); x.Print("\x1D"); }, 0},
        {"the last cell", [](Screen& x) { x.Locate(25, 80); x.PrintChar('z'); }, RowBit(25)},
        {"an unchanged cell rewritten", [](Screen& x) { x.Locate(1, 1); x.PrintChar(' '); }, RowBit(1)},
        {"a clear", [](Screen& x) { x.Clear(); }, (1u << Screen::kRows) - 1},
    };
    for (const Case& c : cases) {
        s.TakeDirtyRows();
        c.write(s);
        EXPECT_EQ(s.TakeDirtyRows(), c.rows) << c.name;
    }
}

TEST(Screen, TwoScreensShowingTheSameAreEqualWhateverTheirMarks) {
    Screen a;
    Screen b;
    a.TakeDirtyRows();
    EXPECT_TRUE(a == b);
    a.Print("x");
    EXPECT_FALSE(a == b);
    b.Print("x");
    b.TakeDirtyRows();
    EXPECT_TRUE(a == b);
}

}  // namespace
}  // namespace corvane::test
