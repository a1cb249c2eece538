/*
 * Calls the editor's screen helpers one at a time: messages, menu bars, the line editor, output
 * lines and the line number prompt. Keys are queued on the console before the call that reads
 * them, because the call blocks until it has its input. Snap, queued among the keys, keeps the
 * screen as it stood while the call was waiting, a state that is gone once the call returns.
 * Results are then read from the screen, from the program's shared input and view state, or from
 * string streams put in place of the disk and the printer.
 */
#include "editor/program.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "editor/menus.h"
#include "editor/program_procs.h"
#include "editor/system_edit.h"
#include "logic/store/proof_system.h"
#include "support/session.h"
#include "ui/screen_procs.h"

namespace corvane::test {
namespace {

// A message waits at the proof cursor and gives back the bars of the menu
// the user is in.
TEST(Program, AMessageWaitsAtTheProofCursorAndRestoresTheMenuBars) {
    Bench b;
    b.program.menu.menuLevel = kMenuEdit;
    b.program.view.cursorRow = 5;
    b.program.view.cursorCol = 17;
    DrawBars(b.program, kMenuEdit, 0);
    b.console.Snap("waiting");
    // The bar asks for Enter, yet Down is the key queued here: the wait has to end on it as well,
    // and the message row must be blank afterwards.
    b.console.Keys({kDown});
    ShowMessage(b.program, "Letter", 1);
    const Screen& waiting = b.console.snaps.at("waiting");
    EXPECT_EQ(waiting.RowText(15).substr(0, 19), "Cannot find: Letter");
    EXPECT_EQ(RowUtf8(waiting, 24), "Press [ENTER] to continue.                                         Return       ");
    // Row 23 is blank up to column 66 and still labels [ESC] above Return.
    EXPECT_EQ(waiting.RowText(23).substr(0, 66), std::string(66, ' '));
    EXPECT_EQ(waiting.RowText(23).substr(67, 5), "[ESC]");
    EXPECT_TRUE(waiting.CursorVisible());
    EXPECT_EQ(waiting.Row(), 5);
    EXPECT_EQ(waiting.Col(), 17);

    EXPECT_EQ(b.screen().RowText(15), std::string(80, ' '));
    EXPECT_EQ(b.Row(24).substr(0, 5), "Block");
    EXPECT_EQ(b.Row(23).substr(0, 4), "[F1]");
}

// The bars that come back show the system as it is now.
TEST(Program, TheRestoredMainBarCountsTheLinesMadeMeanwhile) {
    Bench b;
    DrawBars(b.program, kMenuMain, 0);
    // The bars were drawn before these twelve lines existed, so a 12 in columns 76 to 80 can come
    // only from a redraw that counts again.
    for (int i = 0; i < 12; ++i) AddLine(b.program, "p", " Axiom", 0, 0, kScopeAxiom);
    b.console.Keys({kEnter});
    ShowMessage(b.program, "Done.");
    EXPECT_EQ(b.screen().RowText(24).substr(75, 5), "  12 ");
}

TEST(Program, FrameTitlesAndBarsAreInTheColoursOfTheSettings) {
    Bench b;
    b.program.settings.colour1 = 14;
    b.program.settings.colour2 = 1;
    FrameTitle(b.program, "MYSYS", 1, 3, 20);
    EXPECT_EQ(b.screen().At(1, 5).fg, 14);
    EXPECT_EQ(b.screen().At(1, 5).bg, 1);
    DrawBars(b.program, kMenuFile, 0);
    EXPECT_EQ(b.screen().At(24, 3).fg, 14);
    EXPECT_EQ(b.screen().At(23, 3).bg, 1);
}

// F1..F10 type in the line editor what the symbol bar shows above them.
TEST(Program, FunctionKeysTypeTheSymbolsOfTheSymbolBar) {
    Bench b;
    b.console.Keys({F(1), F(2), F(3), F(4), F(5), F(6), F(7), F(8), F(9), F(10), kShiftF1, kEnter});
    b.screen().Locate(15, 14);
    std::string text;
    LineEdit(b.program, 20, 1, text);
    EXPECT_EQ(b.program.input.editResult, "\x1Av+=~\xEB\xE1\xE5\xE7\xED\x1B");

    DrawBars(b.program, kBarSymbols, 0);
    const std::string labels = b.screen().RowText(23);
    const std::string bar = b.screen().RowText(24);
    for (int key = 1; key <= 10; ++key) {
        const std::size_t label = labels.find("[F" + std::to_string(key) + "]");
        ASSERT_NE(label, std::string::npos) << key;
        // The symbol stands one column right of the label's opening bracket, under the F. F1's
        // byte is at index 0 of the typed text, hence key - 1; the eleventh byte, from Shift+F1,
        // has no label to compare.
        EXPECT_EQ(bar[label + 1], b.program.input.editResult[static_cast<std::size_t>(key - 1)]) << "F" << key;
    }
}

TEST(Program, DefinitionRefusedKeepsTheBlockAsTheEditedText) {
    Bench b;
    b.program.view.blockText = "(p+q)";
    b.console.Snap("message");
    b.console.Keys({kEnter});
    DefinitionRefused(b.program, "D3");
    EXPECT_EQ(RowUtf8(b.console.snaps.at("message"), 15).substr(0, 29), "Cannot perform Definition 3. ");
    EXPECT_EQ(b.program.input.editResult, "(p+q)");
}

TEST(Program, WriteOutputLineNeverWritesTheArrowByte) {
    Bench b;
    std::ostringstream disk;
    std::ostringstream printer;
    b.program.outputFile1 = &disk;
    b.program.outputFile2 = &printer;
    std::string text = "(p\x1Aq)";
    // Target 2 goes to the second stream as bare text, while target 1 below goes to the first
    // stream in double quotes. Both lines end in CR LF.
    WriteOutputLine(b.program, text, 2);
    EXPECT_EQ(printer.str(), "(p>q)\r\n");
    EXPECT_EQ(text, "(p>q)");  // the caller's text is changed too
    std::string quoted = "  1 (p\x1Aq)";
    WriteOutputLine(b.program, quoted, 1);
    EXPECT_EQ(disk.str(), "\"  1 (p>q)\"\r\n");
}

// "Create line " offers 1000 in its three places; what it reads is what it shows.
TEST(Program, CreateLineShowsTheNumberItReads) {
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

}  // namespace
}  // namespace corvane::test
