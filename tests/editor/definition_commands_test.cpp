/*
 * Exercises the commands that rewrite a marked block of a proof line by one of four definitions
 * and store the result as a new line citing the marked one. The command tests fill a Bench with
 * lines, set the block state directly through MarkBlock, and let RunDefinition queue the keys
 * before the command starts reading them. They then check the proof lines, the surviving block and
 * the screens captured while a key was awaited. The scenarios at the end drive a whole Session
 * from scripted keys, so that marking and menu choice take part too.
 */
#include <gtest/gtest.h>

#include "editor/commands.h"
#include "editor/menus.h"
#include "editor/rule_commands.h"
#include "logic/language/text.h"
#include "support/session.h"

namespace corvane::test {
namespace {

// Screen rows are compared as 80 characters, so an empty row is 80 spaces rather than an empty
// string.
const std::string kBlank(80, ' ');
const std::string kBlockPrompt = "Please specify block on which to perform definitional transformation.";
const std::string kMainBar = "Def 1  Def 2  Def 3  Rule 1 Rule 2  DR 1  DR 2  Other Edit  File   Quit";
const std::string kContinueBar = "Press [ENTER] to continue.";

// ---------------------------------------------------------------------------
// The commands.

// The block as an ended selection leaves it: `length` characters of line
// `line` from position `start`, the text before it in slot 0 and the text
// after it in slot 41.
void MarkBlock(Program& p, int line, int start, int length) {
    const std::string& formula = p.system.line(line).formula;
    ViewState& v = p.view;
    v.blockMode = 0;
    v.blockLine = line;
    v.blockStart = start;
    v.blockLength = length;
    // The size is also the character count, because stored formulas use a code page with one byte
    // per symbol. "((p→q)→r)" therefore has length 9, and positions count from 1.
    v.blockLineLength = static_cast<int>(formula.size());
    v.blockText = Mid(formula, start, length);
    // With a block at position 1 the length here is 0, so slot 0 becomes empty.
    p.formula.formulaSlots[0] = Mid(formula, 1, start - 1);
    // The length asked for is deliberately more than remains; Mid stops at the end of the text.
    // For start 2 and length 5 in "((p→q)→r)" it begins at position 7 and yields "→r)".
    p.formula.formulaSlots[41] = Mid(formula, start + length, static_cast<int>(formula.size()));
}

// Runs a definition with the keys given; the screen as it stood when each
// key was awaited is kept as "key1", "key2", ...
void RunDefinition(Bench& b, int number, const std::vector<std::string>& keys) {
    int n = 0;
    for (const std::string& k : keys) {
        // The snapshot is queued ahead of its key, so it captures the screen the command shows
        // just before reading that key. A later run reuses the names, and "key1" then means the
        // latest run.
        b.console.Snap("key" + std::to_string(++n));
        b.console.Key(k);
    }
    // Definition 4 has its own entry point; the other three share one command that takes the
    // number.
    if (number == 4) {
        DefinitionFour(b.program);
    } else {
        DefinitionCommand(b.program, number);
    }
    // A leftover key means the command asked fewer questions than the test expected, even if the
    // resulting lines look right.
    EXPECT_EQ(b.console.KeysLeft(), 0U);
}

// A snapshot that was never taken makes at() throw, so a question that was not asked fails the
// test instead of comparing an empty row.
std::string Row(Bench& b, const std::string& snap, int row) { return RowUtf8(b.console.snaps.at(snap), row); }

// The start of a row as long as the text it is compared with.
std::string Head(const std::string& row, const std::string& expected) { return row.substr(0, expected.size()); }

TEST(DefinitionCommand, WritesTheRewrittenLineAsANewLine) {
    Bench b;
    AddLines(b.program, {{"((p→q)→r)", " Axiom", 1, 0, -1}});
    // Position 2 with length 5 selects "(p→q)"; the outer bracket before it and "→r)" after it
    // must reappear unchanged around the rewritten part.
    MarkBlock(b.program, 1, 2, 5);
    RunDefinition(b, 1, {kEnter});
    EXPECT_EQ(Row(b, "key1", 15).substr(0, 15), "Create line 2  ");
    ASSERT_EQ(b.program.system.lineCount, 2);
    EXPECT_EQ(b.program.system.line(2), (ProofLine{Cp("((~pvq)→r)"), " D1", 1, 0, 0}));
    EXPECT_EQ(b.program.system.line(1).formula, Cp("((p→q)→r)"));  // the marked line stays
    EXPECT_EQ(b.program.system.pendingLine, 0);
    EXPECT_EQ(Head(b.Row(24), kMainBar), kMainBar);
    EXPECT_EQ(b.Row(24).substr(75, 4), "   2");
    EXPECT_EQ(CellsUtf8(b.screen(), 3, 2, 14), "  2 ((~pvq)→r)");
}

TEST(DefinitionCommand, TheBlockSurvivesForTheNextDefinition) {
    Bench b;
    AddLines(b.program, {{"((p→q)→r)", " Axiom", 1, 0, -1}});
    MarkBlock(b.program, 1, 2, 5);
    b.program.view.blockMode = 1;  // still being selected
    RunDefinition(b, 1, {kEnter});
    const ViewState& v = b.program.view;
    EXPECT_EQ(v.blockMode, 0);  // the selection has ended
    EXPECT_EQ(v.blockLine, 1);
    EXPECT_EQ(v.blockText, Cp("(p→q)"));
    EXPECT_EQ(b.program.formula.formulaSlots[0], "(");
    EXPECT_EQ(b.program.formula.formulaSlots[41], Cp("→r)"));
    EXPECT_EQ(b.program.input.editResult, Cp("(p→q)"));
    // The same block again.
    RunDefinition(b, 1, {kEnter});
    ASSERT_EQ(b.program.system.lineCount, 3);
    EXPECT_EQ(b.program.system.line(3), (ProofLine{Cp("((~pvq)→r)"), " D1", 1, 0, 0}));
    RunDefinition(b, 2, {kEnter});  // not a conjunction
    EXPECT_EQ(Row(b, "key1", 15).substr(0, 29), "Cannot perform Definition 2. ");
    EXPECT_EQ(b.program.system.lineCount, 3);
}

TEST(DefinitionCommand, EachDefinitionJustifiesItsLine) {
    // Each case gives the block by position and length. In "(s→(p→q))", start 4 and length 5 pick
    // "(p→q)", which becomes "(~pvq)" inside the untouched rest. The two cases for Definition 4
    // cover both directions: "(Ex)" becomes "~(x)~", and "~(x)~" becomes "(Ex)".
    const struct {
        int number;
        std::string formula;
        int start;
        int length;
        std::string expected;
    } cases[] = {{1, "(s→(p→q))", 4, 5, "(s→(~pvq))"},
                 {2, "(s→(p+q))", 4, 5, "(s→~(~pv~q))"},
                 {3, "~(p=q)", 2, 5, "~((p→q)+(q→p))"},
                 {4, "(Ex)φx", 1, 4, "~(x)~φx"},
                 {4, "~(x)~φx", 1, 5, "(Ex)φx"}};
    for (const auto& c : cases) {
        Bench b;
        // The marked line is line 2, below an axiom and above another line.
        AddLines(b.program, {{"p", " Axiom", 1, 0, -1}, {c.formula, " Axiom", 2, 0, -1}, {"q", " Axiom", 3, 0, -1}});
        MarkBlock(b.program, 2, c.start, c.length);
        RunDefinition(b, c.number, {kEnter});
        ASSERT_EQ(b.program.system.lineCount, 4) << c.formula;
        EXPECT_EQ(b.program.system.line(4), (ProofLine{Cp(c.expected), " D" + std::to_string(c.number), 2, 0, 0}))
            << c.formula;
        EXPECT_EQ(Row(b, "key1", 15).substr(0, 15), "Create line 4  ") << c.formula;
        EXPECT_EQ(b.program.view.blockText, Mid(Cp(c.formula), c.start, c.length));
    }
}

TEST(DefinitionCommand, TheLineGoesWhereTheUserSays) {
    Bench b;
    AddLines(b.program, {{"(p→q)", " Axiom", 1, 0, -1}, {"(Ex)Fx", " Axiom", 2, 0, -1}, {"q", " R1", 1, 2, 0}});
    MarkBlock(b.program, 1, 1, 5);
    RunDefinition(b, 1, {"2", kEnter, "3", kEnter});
    // Line 2 is an axiom's place: asked again; line 3 is free for it.
    EXPECT_EQ(Row(b, "key1", 15).substr(0, 15), "Create line 4  ");
    EXPECT_EQ(Row(b, "key3", 15).substr(0, 15), "Create line 4  ");
    ASSERT_EQ(b.program.system.lineCount, 4);
    EXPECT_EQ(b.program.system.line(3), (ProofLine{Cp("(~pvq)"), " D1", 1, 0, 0}));
    EXPECT_EQ(b.program.system.line(4), (ProofLine{"q", " R1", 1, 2, 0}));

    // Definition 4 asks just the same.
    MarkBlock(b.program, 2, 1, 4);
    RunDefinition(b, 4, {"4", kEnter});
    EXPECT_EQ(b.program.system.line(4), (ProofLine{Cp("~(x)~Fx"), " D4", 2, 0, 0}));
    EXPECT_EQ(b.program.system.line(5), (ProofLine{"q", " R1", 1, 2, 0}));
}

TEST(DefinitionCommand, EscAtTheQuestionCreatesNothingAndKeepsTheBlock) {
    Bench b;
    AddLines(b.program, {{"(p+q)", " Axiom", 1, 0, -1}});
    MarkBlock(b.program, 1, 1, 5);
    RunDefinition(b, 2, {kEsc});
    EXPECT_EQ(b.program.system.lineCount, 1);
    EXPECT_EQ(b.program.view.blockText, "(p+q)");
    // The block is not marked again here, so success depends on Esc having left the block state
    // whole.
    RunDefinition(b, 2, {kEnter});
    EXPECT_EQ(b.program.system.line(2), (ProofLine{Cp("~(~pv~q)"), " D2", 1, 0, 0}));
}

TEST(DefinitionCommand, InsideAConditionalProofTheLineTakesItsScope) {
    Bench b;
    AddLines(b.program, {{"p", " Axiom", 1, 0, -1}, {"(q=r)", " HP", 2, 0, 1}, {"(s+t)", " R1", 1, 2, 2}});
    ProofSystem& sys = b.program.system;
    // The open proof is set up by hand. The stack is filled from entry 1, and the current scope
    // equals the line number of the innermost hypothesis, here 2.
    sys.hypothesisDepth = 1;
    sys.hypothesisStack[1] = 2;
    sys.currentScope = 2;
    MarkBlock(b.program, 3, 1, 5);
    RunDefinition(b, 2, {kEnter});
    EXPECT_EQ(sys.line(4), (ProofLine{Cp("~(~sv~t)"), " D2", 3, 0, 2}));
    MarkBlock(b.program, 2, 1, 5);  // the open hypothesis itself
    RunDefinition(b, 3, {kEnter});
    // The hypothesis itself carries scope 1, but the line derived from it gets scope 2, the number
    // of the open hypothesis. The scope comes from the proof being worked in and is not copied
    // from the marked line.
    EXPECT_EQ(sys.line(5), (ProofLine{Cp("((q→r)+(r→q))"), " D3", 2, 0, 2}));
}

TEST(DefinitionCommand, RefusesAMarkedLineOutOfScope) {
    // A conditional proof opened at line 2 and closed at line 4.
    const std::vector<ProofLine> lines = {{"p", " Axiom", 1, 0, -1},
                                     {"(Ex)Fx", " HP", 2, 0, 1},
                                     {"((Ex)Fx→p)", " R1", 1, 2, 2},
                                     {"((Ex)Fx→(Ex)Fx)", " RCP", 2, 3, -2}};
    for (int number : {1, 4}) {
        Bench b;
        AddLines(b.program, lines);
        if (number == 1) {
            MarkBlock(b.program, 3, 1, 10);
        } else {
            MarkBlock(b.program, 3, 2, 4);
        }
        RunDefinition(b, number, {kEnter});
        // The message is 28 characters long; padding it to 80 also checks that nothing older is
        // left on the row.
        EXPECT_EQ(Row(b, "key1", 15), "Cannot perform Definition " + std::to_string(number) + "." +
                                          std::string(80 - 28, ' '));
        EXPECT_EQ(b.program.system.lineCount, 4);
        // The same block in the line outside the proof is usable.
        MarkBlock(b.program, 4, 1, 15);
        if (number == 4) MarkBlock(b.program, 4, 2, 4);
        RunDefinition(b, number, {kEnter});
        EXPECT_EQ(b.program.system.lineCount, 5) << number;
        EXPECT_EQ(b.program.system.line(5).ref1, 4);
    }
}

TEST(DefinitionCommand, EachRefusalNamesItsDefinition) {
    // These blocks have the wrong shape for their definition. Among them are "~(p=q)", where the
    // negation is included in the block, "((p→q)+(r→p))", whose halves are not converses of each
    // other, and "(Ex)(Ey)", which takes in two quantifiers at once.
    const struct {
        int number;
        std::string formula;
        int start;
        int length;
    } cases[] = {{1, "((pvq)→r)", 2, 5}, {2, "(~pv~q)", 1, 7}, {3, "~(p=q)", 1, 6}, {3, "((p→q)+(r→p))", 1, 13},
                 {3, "((pvq)+(qvp))", 1, 13}, {4, "(x)Fx", 1, 3}, {4, "(Ex)(Ey)Fxy", 1, 8}};
    for (const auto& c : cases) {
        Bench b;
        AddLines(b.program, {{c.formula, " Axiom", 1, 0, -1}});
        MarkBlock(b.program, 1, c.start, c.length);
        RunDefinition(b, c.number, {kEnter});
        const std::string message = "Cannot perform Definition " + std::to_string(c.number) + ".";
        EXPECT_EQ(Row(b, "key1", 15), message + std::string(80 - message.size(), ' ')) << c.formula;
        EXPECT_EQ(Row(b, "key1", 24).substr(0, 26), kContinueBar) << c.formula;
        EXPECT_EQ(b.program.system.lineCount, 1) << c.formula;
        // Once the key is pressed the message row is cleared and the main menu returns, while the
        // block stays marked for another try.
        EXPECT_EQ(b.Row(15), kBlank);
        EXPECT_EQ(b.Row(24).substr(0, kMainBar.size()), kMainBar);
        EXPECT_EQ(b.program.view.blockMode, 0);
        EXPECT_EQ(b.program.view.blockText, Mid(Cp(c.formula), c.start, c.length));
    }
}

TEST(DefinitionCommand, WithoutABlockAsksForOne) {
    for (int number : {1, 2, 3}) {
        Bench b;
        AddLines(b.program, {{"(p→q)", " Axiom", 1, 0, -1}});
        // The letter "x" serves as the key here: the prompt names ENTER, yet another key also ends
        // the wait.
        RunDefinition(b, number, {"x"});
        EXPECT_EQ(Row(b, "key1", 15), kBlockPrompt + std::string(80 - kBlockPrompt.size(), ' '));
        EXPECT_EQ(Row(b, "key1", 16), kBlank);
        // The function key labels on row 23 are gone while the message waits; the check on "[F1]
        // [F2]" below shows that they come back.
        EXPECT_EQ(Row(b, "key1", 23).substr(0, 66), std::string(66, ' '));
        EXPECT_EQ(Row(b, "key1", 24).substr(0, 26), kContinueBar);
        EXPECT_EQ(b.Row(24).substr(0, kMainBar.size()), kMainBar);
        EXPECT_EQ(b.Row(23).substr(0, 11), "[F1]   [F2]");
        EXPECT_EQ(b.program.system.lineCount, 1);
    }
    // Definition 4 asks for nothing: an empty block does not fit.
    Bench b;
    AddLines(b.program, {{"(Ex)Fx", " Axiom", 1, 0, -1}});
    RunDefinition(b, 4, {kEnter});
    EXPECT_EQ(Row(b, "key1", 15).substr(0, 29), "Cannot perform Definition 4. ");
    EXPECT_EQ(b.program.system.lineCount, 1);
}

TEST(DefinitionCommand, ABlockThatIsNoFormulaShowsTheSyntaxMessageFirst) {
    Bench b;
    AddLines(b.program, {{"((p→q)→r)", " Axiom", 1, 0, -1}});
    MarkBlock(b.program, 1, 2, 6);  // "(p→q)→"
    // Two keys are needed because two messages appear in turn: the syntax message under the
    // block's text, then the refusal.
    RunDefinition(b, 1, {kEnter, kEnter});
    EXPECT_EQ(Head(Row(b, "key1", 15), "(p→q)→  "), "(p→q)→  ");
    EXPECT_EQ(Row(b, "key1", 16).substr(0, 58), "Line is improperly bracketed or missing logical operator. ");
    EXPECT_EQ(Row(b, "key2", 15).substr(0, 29), "Cannot perform Definition 1. ");
    // The syntax message on row 16 has to be gone by the time the refusal is shown on row 15.
    EXPECT_EQ(Row(b, "key2", 16), kBlank);
    EXPECT_EQ(b.program.system.lineCount, 1);

    // An illegal character brings its own display, then the refusal.
    Bench c;
    AddLines(c.program, {{"(p→3)", " Axiom", 1, 0, -1}});
    MarkBlock(c.program, 1, 1, 5);
    RunDefinition(c, 3, {kEnter, kEnter});
    // The caret stands below the offending character: "3" is the fourth character of "(p→3)", so
    // three spaces come before it.
    EXPECT_EQ(Row(c, "key1", 16).substr(0, 24), "   ^ Illegal character. ");
    EXPECT_EQ(Row(c, "key2", 15).substr(0, 29), "Cannot perform Definition 3. ");
    EXPECT_EQ(c.program.system.lineCount, 1);
}

TEST(DefinitionCommand, RefusesABlockThatNoLongerStandsInItsLine) {
    // The marked line was changed in place after the block was taken.
    Bench b;
    AddLines(b.program, {{"((p→q)→r)", " Axiom", 1, 0, -1}, {"(Ex)Fx", " Axiom", 2, 0, -1}});
    MarkBlock(b.program, 1, 2, 5);
    // The block text still says "(p→q)" while positions 2 to 6 of the line now hold "(s→q)".
    // Replacing by position alone would silently overwrite the changed text.
    b.program.system.SetFormula(1, Cp("((s→q)→r)"));
    RunDefinition(b, 1, {kEnter});
    EXPECT_EQ(Row(b, "key1", 15).substr(0, 29), "Cannot perform Definition 1. ");
    EXPECT_EQ(b.program.system.lineCount, 2);

    // The marked line moved to another line, the text around the block
    // emptied, as a conditional proof leaves them.
    MarkBlock(b.program, 2, 1, 4);
    b.program.view.blockLine = 1;
    // Slot 0 needs no clearing, since the block began at position 1 and left it empty.
    b.program.formula.formulaSlots[41].clear();
    RunDefinition(b, 4, {kEnter});
    EXPECT_EQ(Row(b, "key1", 15).substr(0, 29), "Cannot perform Definition 4. ");
    EXPECT_EQ(b.program.system.lineCount, 2);

    // No marked line at all.
    MarkBlock(b.program, 2, 1, 4);
    b.program.view.blockLine = 0;
    RunDefinition(b, 4, {kEnter});
    EXPECT_EQ(Row(b, "key1", 15).substr(0, 29), "Cannot perform Definition 4. ");
    EXPECT_EQ(b.program.system.lineCount, 2);
}

TEST(DefinitionCommand, ATooLongResultIsRefusedByTheLineStore) {
    // 249 characters: its expansion by Definition 3 passes 254.
    std::string formula = "(p=q)";
    while (formula.size() + 4 <= 250) formula = "(" + formula + "vr)";
    // The formula starts with 5 characters and each round adds 4, so 61 rounds give 5 + 244 = 249.
    // Definition 3 turns the 5 characters of "(p=q)" into 13, which makes 257.
    ASSERT_EQ(formula.size(), 249U);
    Bench b;
    AddLines(b.program, {{formula, " Axiom", 1, 0, -1}});
    // find() counts from 0 and block positions from 1, hence the added 1.
    MarkBlock(b.program, 1, static_cast<int>(formula.find("(p=q)")) + 1, 5);
    // The first Enter accepts the proposed line number and the second dismisses the message, so
    // the size is refused only after the question has been answered.
    RunDefinition(b, 3, {kEnter, kEnter});
    EXPECT_EQ(Row(b, "key2", 15).substr(0, 39), "New line is too large.  Cannot create. ");
    EXPECT_EQ(b.program.system.lineCount, 1);
}

TEST(DefinitionCommand, TheFunctionKeyGivesTheNumber) {
    // A block that only Definition 3 fits: F1 and F2 refuse, F3 rewrites.
    Bench b;
    AddLines(b.program, {{"(p=q)", " Axiom", 1, 0, -1}});
    MarkBlock(b.program, 1, 1, 5);
    b.console.Snap("F1");
    // One Enter dismisses each refusal; the last of the queued keys accepts the line number that
    // F3 proposes.
    b.console.Keys({kEnter});
    b.console.Snap("F2");
    b.console.Keys({kEnter, kEnter});
    for (int key = 1; key <= 3; ++key) {
        b.program.input.keyKind = 2;
        // The key code is 58 plus the key's number, so F1 arrives as 59 and F3 as 61.
        b.program.input.keyCode = 58 + key;
        DispatchFunctionKey(b.program);
    }
    EXPECT_EQ(b.console.KeysLeft(), 0U);
    EXPECT_EQ(RowUtf8(b.console.snaps.at("F1"), 15).substr(0, 29), "Cannot perform Definition 1. ");
    EXPECT_EQ(RowUtf8(b.console.snaps.at("F2"), 15).substr(0, 29), "Cannot perform Definition 2. ");
    ASSERT_EQ(b.program.system.lineCount, 2);
    EXPECT_EQ(b.program.system.line(2), (ProofLine{Cp("((p→q)+(q→p))"), " D3", 1, 0, 0}));

    // F1 of the other functions is Definition 4.
    AddLines(b.program, {{"(Ex)Fx", " Axiom", 3, 0, -1}});
    MarkBlock(b.program, 3, 1, 4);
    // The same key code 59 now leads to Definition 4, because the menu level decides what a
    // function key means.
    b.program.menu.menuLevel = kMenuOther;
    b.console.Keys({kEnter});
    b.program.input.keyCode = 59;
    DispatchFunctionKey(b.program);
    EXPECT_EQ(b.program.system.line(4), (ProofLine{Cp("~(x)~Fx"), " D4", 3, 0, 0}));
    EXPECT_EQ(b.Row(24).substr(0, 6), "Def 4 ");

    // Called by another key, the command does nothing.
    b.program.input.keyCode = 68;
    // Without a number argument the command works it out from the key code; 68 would be F10, which
    // stands for no definition.
    DefinitionCommand(b.program);
    EXPECT_EQ(b.program.system.lineCount, 4);
}

// ---------------------------------------------------------------------------
// The whole program, the block marked with the keys.

TEST(DefinitionScenario, BlockVroomEnterThenDefOne) {
    Session s;
    // F1 has two meanings in this script: while a formula is being typed it enters "→", and at the
    // main menu it runs Definition 1.
    s.console.Keys({"y", "((p", F(1), "q)", F(1), "r)", kEnter, "y", kEnter,  // the axiom
                    kRight, Ctrl('B'), Ctrl('V'), kEnter,                    // block (p→q)
                    F(1), kEnter,                                            // Def 1, line 2
                    F(1), kEnter});                                          // and again
    s.Start();
    ASSERT_EQ(s.program.system.lineCount, 3);
    EXPECT_EQ(s.program.system.line(2), (ProofLine{Cp("((~pvq)→r)"), " D1", 1, 0, 0}));
    EXPECT_EQ(s.program.system.line(3), s.program.system.line(2));
    EXPECT_EQ(CellsUtf8(s.screen(), 3, 2, 14), "  2 ((~pvq)→r)");
    EXPECT_EQ(CellsUtf8(s.screen(), 3, 60, 8), "║ 1 D1  ");
}

TEST(DefinitionScenario, DefFourThereAndBack) {
    Session s;
    // Three steps to the right stretch the block from one character to the four of "(Ex)". The
    // second time, four steps cover "~(x)~", and F1 is enough because the Other menu is still
    // showing.
    s.console.Keys({"y", "(Ex)", F(10), "x", kEnter, "y", kEnter,  // (Ex)φx
                    Ctrl('B'), kRight, kRight, kRight, kEnter,     // block (Ex)
                    F(8), F(1), kEnter,                            // Other, Def 4
                    kDown, Ctrl('B'), kRight, kRight, kRight, kRight, kEnter, F(1), kEnter});
    s.Start();
    ASSERT_EQ(s.program.system.lineCount, 3);
    EXPECT_EQ(s.program.system.line(2), (ProofLine{Cp("~(x)~φx"), " D4", 1, 0, 0}));
    EXPECT_EQ(s.program.system.line(3), (ProofLine{Cp("(Ex)φx"), " D4", 2, 0, 0}));
    EXPECT_EQ(CellsUtf8(s.screen(), 4, 2, 10), "  3 (Ex)φx");
}

TEST(DefinitionScenario, ABlockStartedBehindTheFormulaAsksForABlock) {
    Session s;
    // End puts the cursor behind the last character, so the block started there holds no text and
    // Definition 2 has nothing to work on.
    s.console.Keys({"y", "(p", F(3), "q)", kEnter, "y", kEnter, kEnd, Ctrl('B'), F(2)});
    s.console.Snap("asked");
    s.console.Keys({kEnter});
    s.Start();
    EXPECT_EQ(Head(RowUtf8(s.console.snaps.at("asked"), 15), kBlockPrompt), kBlockPrompt);
    EXPECT_EQ(s.program.view.blockText, "");
    EXPECT_EQ(s.program.system.lineCount, 1);
}

}  // namespace
}  // namespace corvane::test
