// Delete, Occamize and Mem as the user runs them: the keys, the warning
// and the refusal, the window afterwards, and the line numbers the editor
// holds outside the system.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "editor/commands.h"
#include "editor/proof_window.h"
#include "editor/startup.h"
#include "editor/system_edit.h"
#include "logic/check/check.h"
#include "logic/files/system_file.h"
#include "logic/language/code_page.h"
#include "logic/rules/delete.h"
#include "support/session.h"
#include "support/files.h"

namespace corvane {

// How a failed comparison shows a line.
static void PrintTo(const ProofLine& line, std::ostream* os) {
    *os << '{' << Cp437ToUtf8(line.formula) << ", \"" << line.justification << "\", " << line.ref1 << ", "
        << line.ref2 << ", " << line.scope << '}';
}

namespace test {
namespace {

const std::string kCannotDelete = "Cannot delete this line.";
const std::string kWarning1 = "WARNING:  This function deletes all lines which are not used in proving";
const std::string kWarning2 = "          the current line.";

std::string Pad(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// Lines written with UTF-8 formulas.
ProofLine L(const std::string& formula, const std::string& justification, int ref1, int ref2, int scope) {
    return ProofLine{Cp(formula), justification, ref1, ref2, scope};
}

// A program in its main loop over the lines given, installed as Load
// installs them.
struct Loop {
    Bench b;
    Program& p = b.program;

    explicit Loop(const std::vector<ProofLine>& lines) {
        EXPECT_TRUE(InstallLines(p.system, lines));
        RefreshWindow(p);
    }
    // The cursor on `line` (shown in the window) at formula position `pos`.
    void At(int line, int pos = 1) {
        ViewState& v = p.view;
        if (line < v.topLine || line > v.topLine + 9) v.topLine = std::max(1, line - 9);
        v.cursorRow = line - v.topLine + 2;
        v.cursorCol = pos + 5;
        v.newRow = v.cursorRow;
        v.newCol = v.cursorCol;
        RefreshWindow(p);
    }
    void Run(const std::vector<std::string>& keys) {
        for (const std::string& k : keys) b.console.Key(k);
        try {
            MainLoop(p);
        } catch (const ScriptEnded&) {
        }
    }
    int CursorLine() const { return p.view.topLine + p.view.cursorRow - 2; }
};

// ---------------------------------------------------------------------------
// Delete

TEST(Delete, AnAxiomGoesWithEveryLineRestingOnItAndLaterReferencesAreLowered) {
    Loop l({
        L("p", " Axiom", 1, 0, -1),      // 1
        L("(p→q)", " Axiom", 2, 0, -1),  // 2  deleted
        L("(q→r)", " Axiom", 3, 0, -1),  // 3
        L("(p→s)", " Axiom", 4, 0, -1),  // 4
        L("q", " R1", 2, 1, 0),          // 5  rests on 2
        L("s", " R1", 4, 1, 0),          // 6
        L("r", " R1", 3, 5, 0),          // 7  rests on 5
        L("(s+p)", " DR 2", 6, 1, 0),    // 8
    });
    Program& p = l.p;
    p.system.templateLine = {6, 5, 0};
    p.view.blockLine = 8;
    p.view.blockText = Cp("(s+p)");
    p.substitution.sourceLine = 7;
    l.At(2, 3);
    l.Run({Ctrl('d')});

    EXPECT_EQ(LinesOf(p.system), (std::vector<ProofLine>{
                                     L("p", " Axiom", 1, 0, -1),
                                     L("(q→r)", " Axiom", 2, 0, -1),
                                     L("(p→s)", " Axiom", 3, 0, -1),
                                     L("s", " R1", 3, 1, 0),
                                     L("(s+p)", " DR 2", 4, 1, 0),
                                 }));
    EXPECT_EQ(p.system.axiomCount, 3);
    EXPECT_EQ(p.system.templateLine, (std::array<int, 3>{4, 0, 0}));
    EXPECT_EQ(p.view.blockLine, 5);
    EXPECT_EQ(CellsUtf8(l.b.screen(), 13, 1, 10), "   5 (s+p)");
    EXPECT_EQ(p.substitution.sourceLine, 0);
    // The window shows what is left; the cursor is on the first formula column.
    EXPECT_EQ(CellsUtf8(l.b.screen(), 3, 2, 12), "  2 (q→r)   ");
    EXPECT_EQ(CellsUtf8(l.b.screen(), 7, 2, 10), "  6       ");
    EXPECT_EQ(p.view.cursorCol, 6);
    EXPECT_EQ(l.CursorLine(), 2);
    ExpectRoundTrip(p.system);
}

// Every line the window showed goes: the window shows the system again,
// the cursor on the row it was on.
TEST(Delete, AWindowWhoseLinesAllGoShowsTheSystemAgain) {
    std::vector<ProofLine> lines = {L("p", " Axiom", 1, 0, -1), L("(p→q)", " Axiom", 2, 0, -1),
                                    L("q", " R1", 2, 1, 0)};
    for (int i = 4; i <= 15; ++i) lines.push_back(L("q", " R1", 2, 1, 0));  // each rests on line 2
    Loop l(lines);
    Program& p = l.p;
    p.view.topLine = 2;  // as scrolling down leaves it
    l.At(2);
    l.Run({Ctrl('d')});
    EXPECT_EQ(p.system.lineCount, 1);
    EXPECT_EQ(p.view.topLine, 1);
    EXPECT_EQ(p.view.cursorRow, 2);
    EXPECT_EQ(CellsUtf8(l.b.screen(), 2, 2, 6), "  1 p ");
}

TEST(Delete, FromTheEditMenuTheMarkedLineEndsWhenItGoes) {
    Loop l({
        L("p", " Axiom", 1, 0, -1),
        L("(p→q)", " Axiom", 2, 0, -1),
        L("q", " R1", 2, 1, 0),
    });
    Program& p = l.p;
    p.view.blockLine = 3;
    p.view.blockText = Cp("q");
    ShowWorkLineNumber(p);
    ShowWorkLine(p);
    l.At(2, 4);
    l.Run({F(9), F(4)});
    EXPECT_EQ(p.system.lineCount, 1);
    EXPECT_EQ(p.view.blockLine, 0);
    EXPECT_EQ(p.view.blockText, "");
    EXPECT_EQ(l.b.Row(13), Pad(""));
    EXPECT_EQ(p.view.cursorCol, 6);
    EXPECT_EQ(p.menu.menuLevel, 3);
}

// Lines that go with the one under the cursor are counted on row 15, from
// either key, and the message stays while the cursor moves, until the next
// command; a line that goes alone says nothing.
TEST(Delete, SaysHowManyLinesWentWithTheLineAndThatCtrlUBringsThemBack) {
    const std::vector<ProofLine> lines = {
        L("p", " Axiom", 1, 0, -1),      // 1
        L("(p→q)", " Axiom", 2, 0, -1),  // 2
        L("q", " R1", 2, 1, 0),          // 3  rests on 2
        L("(q+p)", " DR 2", 3, 1, 0),    // 4  rests on 3
        L("(p+p)", " DR 2", 1, 1, 0),    // 5
    };
    const struct {
        const char* name;
        int line;
        std::vector<std::string> keys;
        std::string said;
        int left;
    } cases[] = {
        {"two more", 2, {Ctrl('d')}, "Deleted line 2 and 2 lines with it.  Ctrl+U brings them back.", 2},
        {"one more", 3, {Ctrl('d')}, "Deleted line 3 and 1 line with it.  Ctrl+U brings them back.", 3},
        {"from the Edit menu", 1, {F(9), F(4)}, "Deleted line 1 and 3 lines with it.  Ctrl+U brings them back.",
         1},
        {"the line alone", 5, {Ctrl('d')}, "", 4},
        {"the last line of a chain alone", 4, {Ctrl('d')}, "", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Loop l(lines);
        l.At(c.line, 2);
        for (const std::string& k : c.keys) l.b.console.Key(k);
        l.b.console.Snap("deleted");
        l.b.console.Keys({kDown, kUp});
        l.b.console.Snap("moved");
        l.b.console.Keys({Ctrl('z')});  // the next command
        l.Run({});
        EXPECT_EQ(l.p.system.lineCount, c.left);
        EXPECT_EQ(RowUtf8(l.b.console.snaps.at("deleted"), 15), Pad(c.said));
        EXPECT_EQ(RowUtf8(l.b.console.snaps.at("deleted"), 16), Pad(""));
        EXPECT_EQ(RowUtf8(l.b.console.snaps.at("moved"), 15), Pad(c.said));
        EXPECT_EQ(l.b.Row(15), Pad(""));
    }
}

TEST(Delete, AnOpenHypothesisTakesItsProofAndTheProofsInside) {
    const std::vector<ProofLine> lines = {
        L("p", " Axiom", 1, 0, -1),      // 1
        L("(p→q)", " Axiom", 2, 0, -1),  // 2
        L("r", " HP", 3, 0, 1),          // 3 opens the outer proof
        L("(p+r)", " DR 2", 1, 3, 3),    // 4 inside it
        L("s", " HP", 5, 0, 1),          // 5 opens the inner proof
        L("q", " R1", 2, 1, 5),          // 6 inside it, from the axioms only
        L("(q+s)", " DR 2", 6, 5, 5),    // 7
    };
    struct Case {
        const char* name;
        int d;
        int linesLeft;
        std::vector<int> stack;
    };
    const std::vector<Case> cases = {
        {"Innermost", 5, 4, {3}},
        {"Outermost", 3, 2, {}},
    };
    for (const Case& c : cases) {
        Loop l(lines);
        ASSERT_EQ(StackOf(l.p.system), (std::vector<int>{3, 5}));
        l.At(c.d);
        l.Run({Ctrl('d')});
        const ProofSystem& sys = l.p.system;
        EXPECT_EQ(LinesOf(sys), std::vector<ProofLine>(lines.begin(), lines.begin() + c.linesLeft)) << c.name;
        EXPECT_EQ(StackOf(sys), c.stack) << c.name;
        EXPECT_EQ(sys.currentScope, c.stack.empty() ? 0 : c.stack.back()) << c.name;
        ExpectRoundTrip(sys);
    }
}

TEST(Delete, ALineBeforeAnOpenHypothesisLowersItsStackEntry) {
    Loop l({
        L("p", " Axiom", 1, 0, -1),
        L("q", " Axiom", 2, 0, -1),
        L("r", " HP", 3, 0, 1),
        L("(r+p)", " DR 2", 3, 1, 3),
    });
    l.At(2);
    l.Run({Ctrl('d')});
    const ProofSystem& sys = l.p.system;
    EXPECT_EQ(LinesOf(sys), (std::vector<ProofLine>{L("p", " Axiom", 1, 0, -1), L("r", " HP", 2, 0, 1),
                                                    L("(r+p)", " DR 2", 2, 1, 2)}));
    EXPECT_EQ(StackOf(sys), std::vector<int>{2});
    EXPECT_EQ(sys.currentScope, 2);
    EXPECT_EQ(sys.axiomCount, 1);
    ExpectRoundTrip(sys);
    // The proof goes on where it was: the next line is inside it.
    l.p.system.pendingLine = 0;
    int position = sys.lineCount + 1;
    CreateLine(l.p, Cp("(p+r)"), " DR 2", 1, 2, position);
    EXPECT_EQ(sys.line(4).scope, 2);
}

TEST(Delete, RefusedLinesChangeNothing) {
    // A proof opened at 2 and closed at 4.
    const std::vector<ProofLine> lines = {
        L("p", " Axiom", 1, 0, -1),
        L("q", " HP", 2, 0, 1),
        L("(p+q)", " DR 2", 1, 2, 2),
        L("(q→(p+q))", " RCP", 2, 3, -2),
    };
    struct Case {
        const char* name;
        int line;
        std::string said;  // on row 15 once the command is done
        std::vector<ProofLine> left;
        std::vector<int> stack;
    };
    const std::vector<Case> cases = {
        {"OutermostDischarge", 4, kCannotDelete, lines, {}},
        {"OutOfScope", 3, kCannotDelete, lines, {}},
        {"EmptyRowAfterTheLast", 5, kCannotDelete, lines, {}},
        {"HypothesisOfAClosedProof", 2, "Deleted line 2 and 2 lines with it.  Ctrl+U brings them back.",
         {lines[0]}, {}},
        // The discharge rests on a line that rests on the axiom: the whole
        // proof goes with it.
        {"AxiomUsedInAClosedProof", 1, "Deleted line 1 and 3 lines with it.  Ctrl+U brings them back.", {}, {}},
    };
    for (const Case& c : cases) {
        Loop l(lines);
        l.At(c.line, 2);
        l.b.console.Key(Ctrl('d'));
        l.b.console.Snap("asked");
        l.Run({kEnter});
        const Screen& asked = l.b.console.snaps.at("asked");
        EXPECT_EQ(RowUtf8(asked, 15), Pad(c.said)) << c.name;
        EXPECT_EQ(l.b.Row(15), Pad("")) << c.name;
        EXPECT_EQ(LinesOf(l.p.system), c.left) << c.name;
        EXPECT_EQ(StackOf(l.p.system), c.stack) << c.name;
        ExpectRoundTrip(l.p.system);
    }
}

// Proofs opened at lines 1 and 2, built with the commands; the second one
// closed, a third opened and closed inside the first.
TEST(Delete, ASystemBuiltEditedAndSavedLoadsBackTheSame) {
    Session s;
    ScriptConsole& c = s.console;
    c.Keys({"y", kEnter, F(8)});
    c.Keys({F(6), "(p", F(1), "q)", kEnter, "y"});  // 1 (p→q) HP
    c.Keys({F(6), "p", kEnter, "y"});                // 2 p HP
    c.Keys({kEsc, kCtrlHome, F(4), kEnter});         // 3 q R1 from 1 and 2
    c.Keys({F(8), F(7)});                            // 4 (p→q) RCP
    c.Keys({F(6), "r", kEnter, "y"});                // 5 r HP
    c.Keys({F(7), kEsc});                            // 6 (r→r) RCP
    s.Start();
    const ProofSystem& sys = s.program.system;
    ASSERT_EQ(LinesOf(sys), (std::vector<ProofLine>{
                                L("(p→q)", " HP", 1, 0, 1),
                                L("p", " HP", 2, 0, 1),
                                L("q", " R1", 1, 2, 2),
                                L("(p→q)", " RCP", 2, 3, 2),
                                L("r", " HP", 5, 0, 1),
                                L("(r→r)", " RCP", 5, 5, 2),
                            }));
    ASSERT_EQ(StackOf(sys), std::vector<int>{1});

    c.Keys({kCtrlHome, kDown, Ctrl('d')});
    s.Continue();
    EXPECT_EQ(LinesOf(sys), (std::vector<ProofLine>{
                                L("(p→q)", " HP", 1, 0, 1),
                                L("r", " HP", 2, 0, 1),
                                L("(r→r)", " RCP", 2, 2, 2),
                            }));
    EXPECT_EQ(StackOf(sys), std::vector<int>{1});
    EXPECT_EQ(sys.currentScope, 1);
    ExpectRoundTrip(sys);
}

TEST(Delete, ADischargeLineDeletedOpensItsProofAgainUnlessAProofFollows) {
    struct Case {
        const char* name;
        std::vector<ProofLine> lines;
        std::vector<ProofLine> left;
        std::vector<int> stack;
    };
    const std::vector<ProofLine> closed = {
        L("p", " HP", 1, 0, 1),
        L("q", " HP", 2, 0, 1),
        L("(q→q)", " RCP", 2, 2, 2),
    };
    std::vector<ProofLine> followed = closed;
    followed.push_back(L("r", " HP", 4, 0, 1));
    followed.push_back(L("(r→r)", " RCP", 4, 4, 2));
    const std::vector<Case> cases = {
        {"ClosedLast", closed, {closed[0], closed[1]}, {1, 2}},
        {"AProofAfterIt", followed, {closed[0], L("r", " HP", 2, 0, 1), L("(r→r)", " RCP", 2, 2, 2)}, {1}},
    };
    for (const Case& c : cases) {
        Loop l(c.lines);
        ASSERT_EQ(StackOf(l.p.system), std::vector<int>{1}) << c.name;
        l.At(3);
        l.Run({Ctrl('d')});
        EXPECT_EQ(LinesOf(l.p.system), c.left) << c.name;
        EXPECT_EQ(StackOf(l.p.system), c.stack) << c.name;
        EXPECT_EQ(l.p.system.currentScope, c.stack.back()) << c.name;
        ExpectRoundTrip(l.p.system);
        EXPECT_EQ(CheckLines(LinesOf(l.p.system)).faults, std::vector<LineFault>{}) << c.name;
    }
}

// An axiom, a proof closed at 4 whose conclusion rests on the axiom, and a
// second proof that uses nothing of the first.
std::vector<ProofLine> TwoClosedProofs() {
    return {
        L("(p→p)", " Axiom", 1, 0, -1),       // 1
        L("q", " HP", 2, 0, 1),               // 2
        L("(r→r)", " p/r", 1, 0, 2),          // 3 inside the proof of line 2
        L("(q→(r→r))", " RCP", 2, 3, -2),     // 4
        L("s", " HP", 5, 0, 1),               // 5
        L("(s→s)", " RCP", 5, 5, -2),         // 6
    };
}

TEST(Delete, ADischargeThatGoesTakesTheWholeProofItClosed) {
    Loop l(TwoClosedProofs());
    Program& p = l.p;
    p.view.blockLine = 6;
    p.view.blockText = Cp("(s→s)");
    p.substitution.sourceLine = 5;
    l.At(1);
    l.Run({Ctrl('d')});
    const ProofSystem& sys = p.system;
    EXPECT_EQ(LinesOf(sys), (std::vector<ProofLine>{L("s", " HP", 1, 0, 1), L("(s→s)", " RCP", 1, 1, -2)}));
    EXPECT_EQ(StackOf(sys), std::vector<int>{});
    EXPECT_EQ(sys.currentScope, 0);
    EXPECT_EQ(sys.axiomCount, 0);
    EXPECT_EQ(p.view.blockLine, 2);
    EXPECT_EQ(p.substitution.sourceLine, 1);
    ExpectRoundTrip(sys);
    EXPECT_EQ(CheckLines(LinesOf(sys)).faults, std::vector<LineFault>{});
}

// ---------------------------------------------------------------------------
// References that name no line, as a hand-edited file may hold them

// Delete refuses the lines that name no line they rest on, and a cursor
// below the last line takes nothing.
TEST(HandEditedFile, DeleteAndOccamizeTakeNothingTheyMayNot) {
    const auto lines = ParseSystemFile(kHandEdited);
    ASSERT_TRUE(lines.has_value());
    // Line 6 has no first reference and line 5 is out of scope: Delete refuses both.
    Loop l(*lines);
    for (const int line : {6, 5}) {
        l.At(line);
        l.Run({Ctrl('d'), kEnter});
        EXPECT_EQ(l.p.system.lineCount, 7) << line;
    }
    // A cursor far below the last line deletes nothing and occamizes nothing.
    l.p.view.topLine = 995;
    l.p.view.cursorRow = 11;
    l.p.view.newRow = 11;
    l.Run({Ctrl('d'), kEnter, F(9), F(5), kEnter});
    EXPECT_EQ(LinesOf(l.p.system), *lines);
}

// ---------------------------------------------------------------------------
// Occamize

std::vector<ProofLine> TwelveLines() {
    return {
        L("p", " Axiom", 1, 0, -1),         // 1
        L("(p→q)", " Axiom", 2, 0, -1),     // 2
        L("(q→r)", " Axiom", 3, 0, -1),     // 3
        L("q", " R1", 2, 1, 0),             // 4
        L("(p+q)", " DR 2", 1, 4, 0),       // 5
        L("((p+q)+p)", " DR 2", 5, 1, 0),   // 6
        L("r", " R1", 3, 4, 0),             // 7
        L("(r+p)", " DR 2", 7, 1, 0),       // 8
        L("(q+q)", " DR 2", 4, 4, 0),       // 9
        L("r", " R1", 3, 4, 0),             // 10
        L("(r+r)", " DR 2", 10, 10, 0),     // 11
        L("(r+q)", " DR 2", 10, 4, 0),      // 12
    };
}

TEST(Occamize, KeepsOnlyWhatTheProofOfTheCurrentLineUses) {
    Loop l(TwelveLines());
    l.p.system.templateLine = {10, 7, 3};
    l.At(10, 2);
    l.b.console.Keys({F(9), F(5)});
    l.b.console.Snap("warning");
    l.Run({kEnter});
    const Screen& warning = l.b.console.snaps.at("warning");
    EXPECT_EQ(RowUtf8(warning, 15), Pad(kWarning1));
    EXPECT_EQ(RowUtf8(warning, 16), Pad(kWarning2));
    EXPECT_EQ(RowUtf8(warning, 24).substr(0, 26), "Press [ENTER] to continue.");

    const ProofSystem& sys = l.p.system;
    EXPECT_EQ(LinesOf(sys), (std::vector<ProofLine>{
                                L("p", " Axiom", 1, 0, -1),
                                L("(p→q)", " Axiom", 2, 0, -1),
                                L("(q→r)", " Axiom", 3, 0, -1),
                                L("q", " R1", 2, 1, 0),
                                L("r", " R1", 3, 4, 0),
                            }));
    EXPECT_EQ(sys.axiomCount, 3);
    EXPECT_EQ(sys.templateLine, (std::array<int, 3>{5, 0, 3}));
    EXPECT_EQ(l.p.view.topLine, 1);
    EXPECT_EQ(l.p.view.cursorRow, 2);
    EXPECT_EQ(l.p.view.cursorCol, 6);
    EXPECT_EQ(l.b.Row(15), Pad(""));
    EXPECT_EQ(CellsUtf8(l.b.screen(), 6, 2, 6), "  5 r ");
    EXPECT_EQ(CellsUtf8(l.b.screen(), 7, 2, 6), "  6   ");
    EXPECT_EQ(l.p.menu.menuLevel, 3);
}

TEST(Occamize, AnyOtherKeyChangesNoLineAndGoesToLineOne) {
    for (const std::string& key : {std::string("n"), std::string("P"), kEsc, kDown, kPgDn, F(5)}) {
        Loop l(TwelveLines());
        l.At(12, 3);
        ASSERT_EQ(l.p.view.topLine, 3);
        l.Run({F(9), F(5), key});
        EXPECT_EQ(LinesOf(l.p.system), TwelveLines()) << key;
        EXPECT_EQ(l.p.view.topLine, 1) << key;
        EXPECT_EQ(l.p.view.cursorRow, 2) << key;
        EXPECT_EQ(l.p.view.cursorCol, 6) << key;
        EXPECT_EQ(l.p.view.scrollOffset, 1) << key;
        EXPECT_EQ(l.b.Row(15), Pad("")) << key;
        EXPECT_EQ(CellsUtf8(l.b.screen(), 2, 2, 6), "  1 p ") << key;
    }
}

TEST(Occamize, KeepsTheHypothesesOfTheProofsAroundWhatItKeeps) {
    // Axioms, a proof opened at 3 and one inside it opened at 4; the target
    // on line 6 comes from the axioms alone.
    const std::vector<ProofLine> open = {
        L("p", " Axiom", 1, 0, -1),     // 1
        L("(p→q)", " Axiom", 2, 0, -1), // 2
        L("r", " HP", 3, 0, 1),         // 3
        L("s", " HP", 4, 0, 1),         // 4
        L("(s+s)", " DR 2", 4, 4, 4),   // 5
        L("q", " R1", 2, 1, 4),         // 6
    };
    std::vector<ProofLine> closed = open;
    closed.push_back(L("(s→q)", " RCP", 4, 6, 2));           // 7
    closed.push_back(L("(r→(s→q))", " RCP", 3, 7, -2));      // 8
    std::vector<ProofLine> inner = open;
    inner.erase(inner.begin() + 4);
    struct Case {
        const char* name;
        std::vector<ProofLine> lines;
        int target;
        std::vector<ProofLine> left;
        std::vector<int> stack;
    };
    std::vector<ProofLine> wholeProof = closed;
    wholeProof.erase(wholeProof.begin() + 4);
    wholeProof[5] = L("(s→q)", " RCP", 4, 5, 2);
    wholeProof[6] = L("(r→(s→q))", " RCP", 3, 6, -2);
    const std::vector<Case> cases = {
        {"InsideOpenProofs", open, 6, inner, {3, 4}},
        {"InsideClosedProofs", closed, 6, inner, {3, 4}},
        {"TheDischargeOfTheClosedProofs", closed, 8, wholeProof, {}},
    };
    for (const Case& c : cases) {
        Loop l(c.lines);
        l.At(c.target);
        l.Run({F(9), F(5), kEnter});
        const ProofSystem& sys = l.p.system;
        EXPECT_EQ(LinesOf(sys), c.left) << c.name;
        EXPECT_EQ(StackOf(sys), c.stack) << c.name;
        EXPECT_EQ(sys.currentScope, c.stack.empty() ? 0 : c.stack.back()) << c.name;
        for (const ProofLine& line : LinesOf(sys)) EXPECT_NE(line.scope, deletionMark) << c.name;
        ExpectRoundTrip(sys);
    }
}

// ---------------------------------------------------------------------------
// Mem

TEST(Mem, ShowsTheFreeTextMemoryAsTheStoreReportsIt) {
    // From the main menu, then again from the menu Mem left shown: the edit
    // menu stays, so F6 alone starts Mem there (F9 would be Param).
    struct Route {
        std::vector<std::string> keys, again;
    };
    for (const Route& route : {Route{{Ctrl('o')}, {Ctrl('o')}}, Route{{F(9), F(6)}, {F(6)}}}) {
        const std::vector<std::string>& keys = route.keys;
        Loop l({L("p", " Axiom", 1, 0, -1)});
        Program& p = l.p;
        for (const std::string& k : keys) l.b.console.Key(k);
        l.b.console.Snap("first");
        l.b.console.Key(kEnter);
        l.Run({});
        const long before = FreeTextMemory(p);
        const std::string text = "Free Memory =  " + std::to_string(before) + " ";
        const Screen& first = l.b.console.snaps.at("first");
        EXPECT_EQ(RowUtf8(first, 15), Pad(text));
        EXPECT_EQ(RowUtf8(first, 24).substr(0, 26), "Press [ENTER] to continue.");
        EXPECT_EQ(l.b.Row(15), Pad(""));

        AddLine(p, Cp("((p→q)→(q→p))"), " R2", 1, 0, 0);
        for (const std::string& k : route.again) l.b.console.Key(k);
        l.b.console.Snap("second");
        l.Run({kEnter});
        const long after = before - static_cast<long>(Cp("((p→q)→(q→p))").size() + std::string(" R2").size());
        EXPECT_EQ(after, FreeTextMemory(p));
        EXPECT_EQ(RowUtf8(l.b.console.snaps.at("second"), 15), Pad("Free Memory =  " + std::to_string(after) + " "));
    }
}

// A loaded axiom that names an earlier line goes with it; the axioms are
// counted by what they were, so an axiom entered next takes its right
// place and number, and the saved file checks clean.
TEST(Delete, AxiomsThatGoWithALineAreCounted) {
    Session s;
    WriteFile(s.dir.path() / "AXIOMS",
              "\"(p>p)\",1,0,-1,\" Axiom\"\r\n\"(q>q)\",1,0,-1,\" Axiom\"\r\n\"(r>r)\",3,0,-1,\" Axiom\"\r\n");
    s.console.Keys({"n", "AXIOMS", kEnter});     // load at the first question
    s.console.Keys({Ctrl('d')});                 // Delete line 1, and line 2 with it
    s.console.Keys({F(8), F(8), "(", "s", F(1), "s", ")", kEnter, kEnter, kEsc});  // a new axiom
    s.Start();
    const ProofSystem& sys = s.program.system;
    ASSERT_EQ(sys.lineCount, 2);
    EXPECT_EQ(sys.axiomCount, 2);
    EXPECT_EQ(sys.line(1), (ProofLine{"(r\x1Ar)", " Axiom", 1, 0, kScopeAxiom}));
    EXPECT_EQ(sys.line(2), (ProofLine{"(s\x1As)", " Axiom", 2, 0, kScopeAxiom}));
    SystemFileRefusal refusal;
    const std::optional<std::vector<ProofLine>> lines = ParseSystemFile(FormatSystemFile(sys), &refusal);
    ASSERT_TRUE(lines.has_value()) << refusal.reason;
    EXPECT_TRUE(CheckLines(*lines).faults.empty());
}

}  // namespace
}  // namespace test
}  // namespace corvane
