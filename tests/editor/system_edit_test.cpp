// Line creation as the user meets it: the question for the place, the
// messages of a refused line, the count on the bar; New's reset and the
// free text memory of the editor.
#include "editor/system_edit.h"

#include <gtest/gtest.h>

#include "editor/menus.h"
#include "editor/program.h"
#include "support/session.h"

namespace corvane::test {
namespace {

const std::string kImp(1, '\x1A');

// A system of ten lines: three axioms, a derived line, a conditional proof
// opened at line 6 that is still open, and lines inside it.
void TenLines(Program& p) {
    AddLine(p, "p", " Axiom", 1, 0, kScopeAxiom);
    AddLine(p, "(p" + kImp + "q)", " Axiom", 2, 0, kScopeAxiom);
    AddLine(p, "(q" + kImp + "r)", " Axiom", 3, 0, kScopeAxiom);
    AddLine(p, "q", " R1", 2, 1, 0);
    AddLine(p, "r", " R1", 3, 4, 0);
    AddLine(p, "s", " HP", 6, 0, kScopeHypothesis);
    AddLine(p, "(s+q)", " DR2", 6, 4, 6);
    AddLine(p, "(s+r)", " DR2", 6, 5, 6);
    AddLine(p, "t", " HP", 9, 0, kScopeHypothesis);
    AddLine(p, "(t+s)", " DR2", 9, 6, 9);
    p.system.hypothesisDepth = 2;
    p.system.hypothesisStack[1] = 6;
    p.system.hypothesisStack[2] = 9;
    p.system.currentScope = 9;
}

TEST(CreateLine, AppendsWithoutAQuestionAndShowsTheCount) {
    Bench b;
    TenLines(b.program);
    int position = 11;
    CreateLine(b.program, "(t+r)", " DR2", 9, 5, position);
    const ProofSystem& sys = b.program.system;
    EXPECT_EQ(sys.lineCount, 11);
    EXPECT_EQ(sys.line(11), (ProofLine{"(t+r)", " DR2", 9, 5, 9}));
    EXPECT_EQ(position, 11);
    EXPECT_EQ(sys.pendingLine, 0);
    EXPECT_EQ(sys.jumpList[1], 11);
    EXPECT_EQ(sys.jumpCount, 1);
    ASSERT_EQ(b.console.pauses.size(), 1u);
    const PauseRecord& pause = b.console.pauses[0];
    EXPECT_EQ(pause.seconds, 1);
    EXPECT_EQ(pause.screen.RowText(24).substr(75, 4), "  11");
    EXPECT_EQ(pause.screen.At(24, 76).fg, 7);
    EXPECT_EQ(pause.screen.At(24, 76).bg, 0);
    // Afterwards the main bar shows the count in the bar colours.
    EXPECT_EQ(b.screen().RowText(24).substr(75, 4), "  11");
    EXPECT_EQ(b.screen().At(24, 79).bg, 7);
}


// Axiom mode puts the line where it is wanted without a question; the
// line numbers the editor holds outside the system follow the lines that
// move down, and a number before the new line stays.
TEST(CreateLine, AnAxiomPutBeforeOtherLinesTakesTheEditorsLineNumbersAlong) {
    Bench b;
    Program& p = b.program;
    TenLines(p);
    p.view.blockLine = 8;
    p.substitution.sourceLine = 3;
    p.system.pendingLine = -1;
    p.system.axiomCount = 4;
    int position = p.system.axiomCount;
    CreateLine(p, "(r" + kImp + "s)", " Axiom", 4, 0, position);
    EXPECT_EQ(position, 4);
    EXPECT_EQ(p.system.lineCount, 11);
    EXPECT_EQ(p.system.line(4), (ProofLine{"(r" + kImp + "s)", " Axiom", 4, 0, kScopeAxiom}));
    EXPECT_EQ(p.system.line(9).formula, "(s+r)");
    EXPECT_EQ(p.view.blockLine, 9);
    EXPECT_EQ(p.substitution.sourceLine, 3);
    EXPECT_EQ(p.system.pendingLine, 0);
    EXPECT_EQ(b.console.KeysLeft(), 0u);  // no question in axiom mode
}

// At the end nothing moves: a marked line past the last one stays as it is.
TEST(CreateLine, AtTheEndTheEditorsLineNumbersStay) {
    Bench b;
    Program& p = b.program;
    TenLines(p);
    p.view.blockLine = 11;
    p.substitution.sourceLine = 10;
    int position = 11;
    CreateLine(p, "(t+r)", " DR2", 9, 5, position);
    EXPECT_EQ(p.system.line(11).formula, "(t+r)");
    EXPECT_EQ(p.view.blockLine, 11);
    EXPECT_EQ(p.substitution.sourceLine, 10);
}

TEST(CreateLine, AsksForThePositionUntilItIsAcceptable) {
    Bench b;
    Program& p = b.program;
    TenLines(p);
    p.system.hypothesisDepth = 0;
    p.system.currentScope = 0;
    b.console.Snap("question");
    b.console.Keys({"5", kEnter});
    b.console.Snap("again");
    b.console.Keys({"8", kEnter});
    int position = 0;
    CreateLine(p, "(p+r)", " DR2", 3, 7, position);

    const Screen& question = b.console.snaps.at("question");
    EXPECT_EQ(RowUtf8(question, 15).substr(0, 15), "Create line 11 ");
    EXPECT_EQ(question.Col(), 13);
    EXPECT_EQ(question.RowText(24).substr(0, 26), "Press [ENTER] to continue.");
    EXPECT_EQ(question.RowText(23).substr(0, 66), std::string(66, ' '));
    EXPECT_EQ(RowUtf8(b.console.snaps.at("again"), 15).substr(0, 15), "Create line 11 ");

    EXPECT_EQ(position, 8);
    EXPECT_EQ(p.system.lineCount, 11);
    EXPECT_EQ(p.system.line(8), (ProofLine{"(p+r)", " DR2", 3, 7, 0}));
    EXPECT_EQ(p.system.line(9).formula, "(s+r)");
    EXPECT_EQ(p.system.line(9).ref1, 6);  // below the insertion: unchanged
    EXPECT_EQ(p.system.line(11).ref2, 6);
    EXPECT_EQ(p.system.jumpList[1], 8);
    EXPECT_EQ(b.Row(24).substr(0, 5), "Def 1");
}

TEST(CreateLine, EnterAtTheQuestionAppends) {
    Bench b;
    TenLines(b.program);
    b.program.system.hypothesisDepth = 0;
    b.program.system.currentScope = 0;
    b.console.Keys({kEnter});
    int position = 0;
    CreateLine(b.program, "u", " R1", 3, 7, position);
    EXPECT_EQ(position, 11);
    EXPECT_EQ(b.program.system.line(11).formula, "u");
}

TEST(CreateLine, NoPositionAtOrBeforeAnOpenHypothesis) {
    Bench b;
    TenLines(b.program);  // hypotheses at 6 and 9 are open
    b.console.Keys({"9", kEnter, "10", kEnter});
    int position = 0;
    CreateLine(b.program, "u", " R1", 1, 0, position);
    EXPECT_EQ(position, 10);
    EXPECT_EQ(b.program.system.line(10).formula, "u");
    EXPECT_EQ(b.program.system.line(10).scope, 9);
}

TEST(CreateLine, EscAtTheQuestionCreatesNothing) {
    Bench b;
    TenLines(b.program);
    const ProofSystem before = b.program.system;
    b.program.system.pendingLine = 4;
    b.console.Keys({"2", kEnter, kEsc});
    CreateLine(b.program, "u", " R1", 3, 7, b.program.system.pendingLine);
    ProofSystem after = b.program.system;
    EXPECT_EQ(after.pendingLine, 0);
    after.pendingLine = before.pendingLine;
    EXPECT_EQ(after, before);
    EXPECT_TRUE(b.console.pauses.empty());
    EXPECT_EQ(b.Row(24).substr(0, 5), "Def 1");
}

TEST(CreateLine, FormulaOf254CharactersFitsAnd255DoNot) {
    Bench b;
    int position = 1;
    CreateLine(b.program, std::string(254, 'p'), " Axiom", 1, 0, position);
    EXPECT_EQ(b.program.system.lineCount, 1);

    b.console.Snap("refused");
    b.console.Keys({kEnter});
    position = 2;
    CreateLine(b.program, std::string(255, 'p'), " Axiom", 2, 0, position);
    EXPECT_EQ(b.program.system.lineCount, 1);
    EXPECT_EQ(b.console.snaps.at("refused").RowText(15).substr(0, 39), "New line is too large.  Cannot create. ");
    EXPECT_EQ(b.program.system.line(2), ProofLine{});
}

TEST(CreateLine, RefusesWhenTextMemoryIsLow) {
    Bench b;
    TenLines(b.program);
    const long used = static_cast<long>(b.program.system.textCapacity) - FreeTextMemory(b.program);
    b.program.system.textCapacity = static_cast<std::size_t>(used + 1500);
    const ProofSystem before = b.program.system;
    b.console.Snap("refused");
    b.console.Keys({kEnter});
    int position = 11;
    CreateLine(b.program, "u", " R1", 1, 0, position);
    EXPECT_EQ(b.program.system, before);
    EXPECT_EQ(b.console.snaps.at("refused").RowText(15).substr(0, 43), "Cannot add line to system.  Out of memory. ");

    b.program.system.textCapacity += 1;  // 1501 bytes free: accepted
    b.console.Keys({kEnter});
    CreateLine(b.program, "u", " R1", 1, 0, position);
    EXPECT_EQ(b.program.system.lineCount, 11);
}

TEST(CreateLine, StorageFailureLeavesTheSystemExactlyAsBefore) {
    Bench b;
    Program& p = b.program;
    TenLines(p);
    const long used = static_cast<long>(p.system.textCapacity) - FreeTextMemory(p);
    p.system.textCapacity = static_cast<std::size_t>(used + 1600);
    p.system.pendingLine = -1;
    p.system.axiomCount = 4;
    ProofSystem before = p.system;
    b.console.Snap("message");
    b.console.Keys({kEnter});
    int position = 4;
    // A justification longer than what is left of the store.
    EXPECT_THROW(CreateLine(p, "p", " " + std::string(2000, 'j'), 4, 0, position), CommandAborted);
    EXPECT_EQ(b.console.snaps.at("message").RowText(15).substr(0, 15), "Out of memory. ");
    EXPECT_EQ(p.system.pendingLine, 0);
    p.system.pendingLine = -1;
    EXPECT_EQ(p.system, before);
}

TEST(CreateLine, NeverWritesPastTheLastLine) {
    Bench b;
    for (int i = 1; i <= maxLines; ++i) AddLine(b.program, "p", " Axiom", i, 0, kScopeAxiom);
    b.console.Keys({kEnter});
    int position = maxLines + 1;
    CreateLine(b.program, "q", " R1", 1, 0, position);
    EXPECT_EQ(b.program.system.lineCount, maxLines);
    EXPECT_EQ(b.program.system.line(maxLines).formula, "p");
}

TEST(ResetSystem, EmptiesTheSystemAndKeepsTheSettings) {
    Bench b;
    Program& p = b.program;
    TenLines(p);
    p.view.cursorRow = 7;
    p.view.cursorCol = 30;
    p.view.topLine = 3;
    p.view.scrollOffset = 40;
    p.view.blockLine = 4;
    p.view.blockText = "q";
    p.view.displayMode = 2;
    p.menu.menuLevel = kMenuFile;
    p.settings.systemName = "MINE";
    p.system.templateLine = {1, 2, 3};
    p.system.templateText[0] = "x";
    p.system.jumpList[3] = 5;
    ResetSystem(p);
    EXPECT_EQ(p.system.lineCount, 0);
    EXPECT_EQ(p.system.axiomCount, 0);
    EXPECT_EQ(p.system.hypothesisDepth, 0);
    EXPECT_EQ(p.system.currentScope, 0);
    EXPECT_EQ(p.system.line(1), ProofLine{});
    EXPECT_EQ(p.system.line(10), ProofLine{});
    EXPECT_EQ(p.system.templateLine, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(p.system.templateText[0], "");
    EXPECT_EQ(p.system.jumpList[3], 0);
    EXPECT_EQ(p.view.cursorRow, 2);
    EXPECT_EQ(p.view.cursorCol, 6);
    EXPECT_EQ(p.view.topLine, 1);
    EXPECT_EQ(p.view.scrollOffset, 1);
    EXPECT_EQ(p.view.blockLine, 0);
    EXPECT_EQ(p.view.blockText, "");
    EXPECT_EQ(p.view.displayMode, 2);
    EXPECT_EQ(p.menu.menuLevel, kMenuFile);
    EXPECT_EQ(p.settings.systemName, "MINE");
}

TEST(FreeTextMemory, CountsTheTextsOfTheLines) {
    Bench b;
    const long empty = FreeTextMemory(b.program);
    EXPECT_LE(empty, static_cast<long>(kTextStoreBytes));
    EXPECT_GT(empty, static_cast<long>(kTextStoreBytes) - 100);
    AddLine(b.program, "(p+q)", " Axiom", 1, 0, kScopeAxiom);
    EXPECT_EQ(FreeTextMemory(b.program), empty - 11);
}

}  // namespace
}  // namespace corvane::test
