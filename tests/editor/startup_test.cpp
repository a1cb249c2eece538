#include <gtest/gtest.h>

#include <ostream>

#include "editor/menus.h"
#include "editor/startup.h"
#include "editor/system_edit.h"
#include "support/session.h"

namespace corvane::test {
namespace {

const std::string kQuestion = "Create a new system (y/n)?";
const std::string kExitPrompt = "Exit Corvane 5.3 (y/n)?";
const std::string kLimit = "You have reached the maximum number of lines.";

std::string Head(const Screen& screen, int row, std::size_t count) {
    return screen.RowText(row).substr(0, count);
}

TEST(Startup, ShowsTheTitleBoxForThreeSeconds) {
    Session s;
    s.Start();
    ASSERT_EQ(s.console.pauses.size(), 1u);
    const PauseRecord& title = s.console.pauses[0];
    EXPECT_EQ(title.seconds, 3);
    const Screen& t = title.screen;
    EXPECT_EQ(CellsUtf8(t, 3, 10, 60), "╔" + std::string() + [] {
        std::string edge;
        for (int i = 0; i < 58; ++i) edge += "═";
        return edge;
    }() + "╗");
    EXPECT_EQ(CellsUtf8(t, 13, 10, 1), "╚");
    EXPECT_EQ(CellsUtf8(t, 13, 69, 1), "╝");
    for (int row = 4; row <= 12; ++row) {
        EXPECT_EQ(CellsUtf8(t, row, 10, 1), "║") << row;
        EXPECT_EQ(CellsUtf8(t, row, 69, 1), "║") << row;
    }
    EXPECT_EQ(t.RowText(4).substr(33, 11), "Corvane 5.3");
    // Credit lines on row 5 and rows 7 to 12, centred; row 6 stays empty.
    for (int row : {5, 7, 8, 9, 10, 11, 12}) {
        const std::string inner = t.RowText(row).substr(10, 58);
        const std::size_t first = inner.find_first_not_of(' ');
        const std::size_t last = inner.find_last_not_of(' ');
        ASSERT_NE(first, std::string::npos) << row;
        EXPECT_LE(static_cast<int>(first) - static_cast<int>(inner.size() - 1 - last), 1) << row;
        EXPECT_GE(static_cast<int>(first) - static_cast<int>(inner.size() - 1 - last), -1) << row;
    }
    EXPECT_EQ(t.RowText(6).substr(10, 58), std::string(58, ' '));
    EXPECT_EQ(t.At(4, 20).fg, 0);
    EXPECT_EQ(t.At(4, 20).bg, 7);
    EXPECT_FALSE(t.CursorVisible());
}

TEST(Startup, AsksTheFirstQuestionUnderTheMainFrame) {
    Session s;
    s.Start();
    const Screen& screen = s.screen();
    EXPECT_EQ(CellsUtf8(screen, 1, 1, 13), "╔═ 23-AXIOM ═");
    EXPECT_EQ(Head(screen, 15, kQuestion.size()), kQuestion);
    EXPECT_TRUE(screen.CursorVisible());
    EXPECT_EQ(screen.Row(), 15);
    EXPECT_EQ(screen.Col(), 27);
    EXPECT_EQ(s.Row(24).substr(0, 5), "Def 1");
}

TEST(Startup, EscAtTheQuestionKeepsTheEmptySystem) {
    Session s;
    s.console.Keys({"x", kEsc});
    s.Start();
    EXPECT_EQ(s.program.system.lineCount, 0);
    EXPECT_EQ(s.screen().RowText(15), std::string(80, ' '));
    EXPECT_EQ(CellsUtf8(s.screen(), 2, 1, 62), "║  1 " + std::string(54, ' ') + "║ 0");
    EXPECT_EQ(s.console.KeysLeft(), 0u);
}

TEST(Startup, YesAtTheQuestionStartsAnEmptySystem) {
    Session s;
    s.console.Keys({kEsc});
    s.Start();
    AddLine(s.program, "p", " Axiom", 1, 0, -1);
    s.console.Keys({Ctrl('n'), "Y", "n"});  // the line is given up unsaved
    s.Continue();
    EXPECT_EQ(s.program.system.lineCount, 0);
    EXPECT_EQ(CellsUtf8(s.screen(), 2, 1, 62), "║  1 " + std::string(54, ' ') + "║ 0");
}

TEST(Startup, CommandLineSetsNameAndColours) {
    Session s;
    s.Start("MYSYS 15 1");
    EXPECT_EQ(s.program.settings.systemName, "MYSYS");
    EXPECT_EQ(CellsUtf8(s.screen(), 1, 1, 10), "╔═ MYSYS ═");
    EXPECT_EQ(s.screen().At(1, 1).fg, 15);
    EXPECT_EQ(s.screen().At(1, 1).bg, 1);
    EXPECT_EQ(s.console.pauses[0].screen.At(3, 10).fg, 15);
}

struct CommandLineCase {
    const char* name;
    const char* text;
    const char* systemName;
    int colour1;
    int colour2;
};

void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.name; }

class CommandLineCases : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineCases, ReadsNameAndColours) {
    const CommandLineCase& c = GetParam();
    Bench b;
    b.program.settings.colour1 = 3;
    b.program.settings.colour2 = 5;
    ParseCommandLine(b.program, c.text);
    EXPECT_EQ(b.program.settings.systemName, c.systemName);
    EXPECT_EQ(b.program.settings.colour1, c.colour1);
    EXPECT_EQ(b.program.settings.colour2, c.colour2);
}

INSTANTIATE_TEST_SUITE_P(
    ParseCommandLine, CommandLineCases,
    ::testing::Values(CommandLineCase{"NameAndColours", "MYSYS 15 1", "MYSYS", 15, 1},
                      CommandLineCase{"ColoursOnly", "15 1", "23-AXIOM", 15, 1},
                      CommandLineCase{"NameOnly", "MYSYS", "MYSYS", 3, 5},
                      CommandLineCase{"TwoCharactersOnly", "MYSYS 123", "MYSYS", 12, 5},
                      CommandLineCase{"OneColourAfterName", "MYSYS 4", "MYSYS", 4, 5},
                      CommandLineCase{"ForegroundOnly", "14", "23-AXIOM", 14, 5},
                      CommandLineCase{"DigitStartsColours", "1SYS 2", "23-AXIOM", 1, 2},
                      CommandLineCase{"FullStopStartsColours", ".SYS 2", "23-AXIOM", 0, 2},
                      CommandLineCase{"BlanksNotCollapsed", "MYSYS  15", "MYSYS", 1, 15},
                      CommandLineCase{"ColourNotANumber", "MYSYS xx 7", "MYSYS", 0, 7},
                      CommandLineCase{"DrivePath", "C:PROOFS 2", "C:PROOFS", 2, 5},
                      CommandLineCase{"LowerCaseName", "peano", "peano", 3, 5},
                      // Kept as the screen shows them: 16 more blinks, the
                      // background has 16 colours.
                      CommandLineCase{"BlinkingForeground", "MYSYS 20 1", "MYSYS", 20, 1},
                      CommandLineCase{"BeyondTheColours", "MYSYS 99 -1", "MYSYS", 3, 15},
                      CommandLineCase{"LargeFirstColour", "100033 17", "23-AXIOM", 1, 1},
                      CommandLineCase{"NegativeColours", "-5 -9", "23-AXIOM", 27, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExitCommand, OnlyYesEndsTheProgram) {
    for (const std::string& answer : {std::string("n"), kEnter, kDown, std::string("x")}) {
        Session s;
        s.console.Keys({kEsc, kEsc});
        s.console.Snap("prompt");
        s.console.Key(answer);
        s.Start();
        const Screen& prompt = s.console.snaps.at("prompt");
        EXPECT_EQ(Head(prompt, 15, kExitPrompt.size()), kExitPrompt);
        EXPECT_EQ(prompt.Col(), 24);
        EXPECT_TRUE(prompt.CursorVisible());
        EXPECT_FALSE(s.finished);
        EXPECT_EQ(s.screen().RowText(15), std::string(80, ' '));
    }
    for (const std::string& answer : {std::string("y"), std::string("Y")}) {
        Session s;
        s.console.Keys({kEsc, kEsc, answer});
        s.Start();
        EXPECT_TRUE(s.finished);
        EXPECT_EQ(s.screen().RowText(1), std::string(80, ' '));
        EXPECT_EQ(s.screen().RowText(24), std::string(80, ' '));
    }
}

TEST(MainLoop, TheDisjunctionLetterStartsNothing) {
    Session s;
    s.console.Keys({kEsc});
    s.console.Snap("before");
    s.console.Keys({"v", "V", Ctrl('a')});
    s.Start();
    EXPECT_EQ(s.screen(), s.console.snaps.at("before"));
}

TEST(MainLoop, EnterMovesToTheStartOfTheFormula) {
    Session s;
    s.console.Keys({kEsc});
    s.Start();
    AddLine(s.program, std::string(100, 'p'), " Axiom", 1, 0, -1);
    s.console.Keys({kEnd, kRight, kRight, kEnter});
    s.Continue();
    EXPECT_EQ(s.program.view.cursorCol, 6);
    EXPECT_EQ(s.program.view.scrollOffset, 1);
}

TEST(MainLoop, LimitOfLinesShowsTheMessageOnceAndLetsTheUserLeave) {
    Session s;
    s.console.Keys({kEsc});
    s.Start();
    for (int i = 1; i <= maxLines; ++i) AddLine(s.program, "p", " Axiom", i, 0, -1);
    // No key is taken before the message.
    s.console.Snap("message");
    s.console.Keys({"x", kEsc});  // the message, then Esc at the Save prompt
    s.console.Snap("after");
    s.console.Keys({kCtrlEnd, kCtrlEnd, F(8), kEsc});
    s.console.Snap("moved");
    s.console.Keys({kEsc, "y", "n"});  // leaves without saving the lines
    s.Continue();
    const Screen& message = s.console.snaps.at("message");
    EXPECT_EQ(Head(message, 15, kLimit.size()), kLimit);
    EXPECT_EQ(message.RowText(24).substr(0, 26), "Press [ENTER] to continue.");
    EXPECT_EQ(s.console.snaps.at("after").RowText(15), std::string(80, ' '));
    EXPECT_EQ(s.program.view.topLine, 991);
    EXPECT_EQ(s.console.snaps.at("moved").RowText(24).substr(0, 5), "Def 1");
    EXPECT_EQ(CellsUtf8(s.console.snaps.at("moved"), 11, 2, 5), "1000p");
    EXPECT_TRUE(s.finished);
}

TEST(MainLoop, LimitOfTextMemoryShowsTheMessage) {
    Session s;
    s.console.Keys({kEsc});
    s.Start();
    const long used = static_cast<long>(s.program.system.textCapacity) - FreeTextMemory(s.program);
    s.program.system.textCapacity = static_cast<std::size_t>(used + 1256);
    s.console.Snap("message");
    s.console.Keys({kEnter, kEsc, kEsc, "y"});
    s.Continue();
    EXPECT_EQ(Head(s.console.snaps.at("message"), 15, kLimit.size()), kLimit);
    EXPECT_TRUE(s.finished);
}

}  // namespace
}  // namespace corvane::test
