#include <gtest/gtest.h>

#include "editor/commands.h"
#include "editor/menus.h"
#include "editor/proof_window.h"
#include "editor/startup.h"
#include "support/files.h"
#include "support/session.h"

namespace corvane::test {
namespace {

// A program in its main loop over the lines given (UTF-8 formulas), the
// cursor on line 1 at formula position 1.
struct Loop {
    Bench b;
    Program& p = b.program;

    explicit Loop(const std::vector<ProofLine>& lines) {
        for (const ProofLine& l : lines) AddLine(p, Cp(l.formula), l.justification, l.ref1, l.ref2, l.scope);
        RefreshWindow(p);
    }
    // The cursor on `line` (in the window) at formula position `pos`.
    void At(int line, int pos) {
        p.view.cursorRow = line - p.view.topLine + 2;
        p.view.cursorCol = pos + 5;
        p.view.newRow = p.view.cursorRow;
        p.view.newCol = p.view.cursorCol;
    }
    void Run(const std::vector<std::string>& keys) {
        for (const std::string& k : keys) b.console.Key(k);
        try {
            MainLoop(p);
        } catch (const ScriptEnded&) {
        }
    }
    std::string Slot(int k) const { return RowUtf8Text(p.formula.formulaSlots[static_cast<std::size_t>(k)]); }
    static std::string RowUtf8Text(const std::string& cp437) {
        Screen s;
        s.Print(cp437);
        return CellsUtf8(s, 1, 1, static_cast<int>(cp437.size()));
    }
};

TEST(Block, VroomAndEnterSelectAWholeSubformula) {
    Loop l({{"((p→q)→r)", " Axiom", 1, 0, -1}});
    l.At(1, 2);
    l.b.console.Key(Ctrl('b'));
    l.b.console.Snap("selecting");
    l.Run({Ctrl('v'), kEnter});
    const Screen& selecting = l.b.console.snaps.at("selecting");
    EXPECT_EQ(CellsUtf8(selecting, 23, 74, 5), "Block");
    EXPECT_EQ(selecting.At(23, 74).fg, 7 + 16);  // blinking light grey
    EXPECT_EQ(selecting.At(23, 74).bg, 0);
    EXPECT_EQ(CellsUtf8(selecting, 13, 1, 5), "   1 ");
    const ViewState& v = l.p.view;
    EXPECT_EQ(v.blockMode, 0);
    EXPECT_EQ(v.blockLine, 1);
    EXPECT_EQ(l.RowUtf8Text(v.blockText), "(p→q)");
    EXPECT_EQ(l.Slot(0), "(");
    EXPECT_EQ(l.Slot(41), "→r)");
    EXPECT_EQ(l.RowUtf8Text(l.p.input.editResult), "(p→q)");
    // Enter ends the selection and the indicator with it; the cursor goes home.
    EXPECT_NE(CellsUtf8(l.b.screen(), 23, 74, 5), "Block");
    EXPECT_EQ(v.cursorCol, 6);
}

TEST(Block, TheSelectionFollowsTheMovementKeys) {
    struct Case {
        const char* name;
        int pos;
        std::vector<std::string> keys;
        const char* block;
        const char* after;
    };
    const std::vector<Case> cases = {
        {"RightFourTimes", 2, {kRight, kRight, kRight, kRight}, "(p→q)", "→r)"},
        {"OneCharacter", 3, {}, "p", "→q)→r)"},
        {"GrowAndShrink", 1, {kRight, kRight, kLeft}, "((", "p→q)→r)"},
        {"NeverBelowOneCharacter", 4, {kLeft, kLeft}, "→", "q)→r)"},
        {"NeverPastTheEnd", 8, {kRight, kRight, kRight}, "r)", ""},
        {"CtrlRightToTheNextClosingBracket", 2, {kCtrlRight}, "(p→q)", "→r)"},
    };
    for (const Case& c : cases) {
        Loop l({{"((p→q)→r)", " Axiom", 1, 0, -1}});
        l.At(1, c.pos);
        std::vector<std::string> keys = {Ctrl('b')};
        keys.insert(keys.end(), c.keys.begin(), c.keys.end());
        keys.push_back(kEnter);
        l.Run(keys);
        EXPECT_EQ(l.RowUtf8Text(l.p.view.blockText), c.block) << c.name;
        EXPECT_EQ(l.Slot(41), c.after) << c.name;
        EXPECT_EQ(l.Slot(0) + c.block + c.after, "((p→q)→r)") << c.name;
    }
}

TEST(Block, BehindTheEndOfTheFormulaTheBlockIsEmpty) {
    Loop l({{"(p→q)", " Axiom", 1, 0, -1}});
    l.At(1, 7);
    l.Run({Ctrl('b')});
    EXPECT_EQ(l.p.view.blockMode, 0);
    EXPECT_EQ(l.p.view.blockText, "");
    EXPECT_NE(CellsUtf8(l.b.screen(), 23, 74, 5), "Block");
}

// The row after the last line holds no line to mark, so that a line made
// there afterwards does not become the marked line.
TEST(Block, AfterTheLastLineNoLineIsMarked) {
    Loop l({{"(p→q)", " Axiom", 1, 0, -1}});
    l.p.view.blockLine = 1;
    l.At(2, 1);
    l.Run({Ctrl('b')});
    EXPECT_EQ(l.p.view.blockMode, 0);
    EXPECT_EQ(l.p.view.blockText, "");
    EXPECT_EQ(l.p.view.blockLine, 0);
}

TEST(Block, InTheJustificationLayoutBlockOnlyEndsASelection) {
    Loop l({{"(p→q)", " Axiom", 1, 0, -1}});
    l.p.view.displayMode = 2;
    l.At(1, 1);
    l.Run({Ctrl('b')});
    EXPECT_EQ(l.p.view.blockMode, 0);
    EXPECT_EQ(l.p.view.blockLine, 0);
}

// Rule of Replacement on the equivalence under the cursor, the block marked before.
struct Replacement {
    Loop l;
    explicit Replacement(const std::vector<ProofLine>& lines) : l(lines) {}
    // Marks `length` characters of `line` from `pos`, then gives Replace on `equivalence`.
    void Mark(int line, int pos, int length) {
        l.At(line, pos);
        std::vector<std::string> keys = {Ctrl('b')};
        for (int i = 1; i < length; ++i) keys.push_back(kRight);
        keys.push_back(kEnter);
        l.Run(keys);
    }
    // Gives Replace on the line `equivalence` from the main menu; each of the
    // `shown` screens that then wait for a key is kept as "shown0", "shown1", ...
    // and answered with Enter.
    void Replace(int equivalence, int shown) {
        ShowMainMenu(l.p);
        l.At(equivalence, 1);
        l.b.console.Key(F(8));
        l.b.console.Key(F(5));
        for (int i = 0; i < shown; ++i) {
            l.b.console.Snap("shown" + std::to_string(i));
            l.b.console.Key(kEnter);
        }
        l.Run({});
    }
    std::string Shown(int i) {
        const Screen& s = l.b.console.snaps.at("shown" + std::to_string(i));
        return s.RowText(15) + s.RowText(16);
    }
};

TEST(Replace, TheBlockBecomesTheOtherSide) {
    Replacement r({{"(p=(qvr))", " Axiom", 1, 0, -1}, {"(s→p)", " Axiom", 2, 0, -1}});
    r.Mark(2, 4, 1);
    r.Replace(1, 1);
    EXPECT_EQ(r.Shown(0).substr(0, 14), "Create line 3 ");
    ASSERT_EQ(r.l.p.system.lineCount, 3);
    EXPECT_EQ(r.l.p.system.line(3), (ProofLine{Cp("(s→(qvr))"), " RR", 1, 2, 0}));

    // And back: the block (qvr) of the new line becomes p.
    r.Mark(3, 4, 5);
    r.Replace(1, 1);
    ASSERT_EQ(r.l.p.system.lineCount, 4);
    EXPECT_EQ(r.l.p.system.line(4), (ProofLine{Cp("(s→p)"), " RR", 1, 3, 0}));
}

TEST(Replace, RefusesWhatTheRuleDoesNotLicense) {
    struct Case {
        const char* name;
        std::vector<ProofLine> lines;
        int line, pos, length;  // the block
        int equivalence;
        std::vector<std::string> messages;  // rows 15 and 16 of each message, in order
    };
    const std::string refused = "Cannot perform Rule of Replacement.";
    const std::vector<Case> cases = {
        {"NegatedEquivalence", {{"~(p=q)", " Axiom", 1, 0, -1}, {"(p→r)", " Axiom", 2, 0, -1}}, 2, 2, 1, 1, {refused}},
        {"QuantifiedEquivalence", {{"(x)(p=q)", " Axiom", 1, 0, -1}, {"(p→r)", " Axiom", 2, 0, -1}}, 2, 2, 1, 1, {refused}},
        {"NoEquivalence", {{"(p→q)", " Axiom", 1, 0, -1}, {"(p→r)", " Axiom", 2, 0, -1}}, 2, 2, 1, 1, {refused}},
        {"NeitherSide", {{"(p=q)", " Axiom", 1, 0, -1}, {"(r→s)", " Axiom", 2, 0, -1}}, 2, 2, 1, 1, {refused}},
        {"PrefixCounts", {{"(~p=q)", " Axiom", 1, 0, -1}, {"(p→r)", " Axiom", 2, 0, -1}}, 2, 2, 1, 1, {refused}},
        {"BlockNotAFormula",
         {{"(p=q)", " Axiom", 1, 0, -1}, {"(p→r)", " Axiom", 2, 0, -1}},
         2, 1, 2, 1,
         {"Line is improperly bracketed or missing logical operator.", refused}},
        {"MarkedLineOutOfScope",
         {{"(p=q)", " Axiom", 1, 0, -1}, {"s", " HP", 2, 0, 1}, {"(p→s)", " R1", 1, 2, 2}, {"(s→(p→s))", " RCP", 2, 3, -2}},
         3, 2, 1, 1, {refused}},
    };
    for (const Case& c : cases) {
        Replacement r(c.lines);
        r.Mark(c.line, c.pos, c.length);
        const int before = r.l.p.system.lineCount;
        r.Replace(c.equivalence, static_cast<int>(c.messages.size()));
        EXPECT_EQ(r.l.p.system.lineCount, before) << c.name;
        for (std::size_t i = 0; i < c.messages.size(); ++i) {
            EXPECT_NE(r.Shown(static_cast<int>(i)).find(c.messages[i]), std::string::npos) << c.name << ": " << c.messages[i];
        }
        // The block is kept for the next command.
        EXPECT_EQ(r.l.p.view.blockLine, c.line) << c.name;
        EXPECT_EQ(static_cast<int>(r.l.p.view.blockText.size()), c.length) << c.name;
    }
}

// A block marked before its line was changed no longer stands in the line:
// it is not used.
TEST(Replace, AStaleBlockIsRefused) {
    Replacement r({{"(p=q)", " Axiom", 1, 0, -1}, {"(p→r)", " Axiom", 2, 0, -1}});
    r.Mark(2, 2, 1);
    r.l.p.system.SetFormula(2, Cp("(s→r)"));  // as Change all leaves it
    r.Replace(1, 1);
    EXPECT_EQ(r.l.p.system.lineCount, 2);
    EXPECT_EQ(r.Shown(0).substr(0, 36), "Cannot perform Rule of Replacement. ");
}

TEST(ChangeAll, AsksAndRenamesTheLetterUnderTheCursor) {
    Loop l({{"(p→q)", " R1", 1, 0, 0}});
    l.At(1, 4);
    l.b.console.Key("r");
    l.b.console.Snap("question");
    l.Run({"y"});
    const Screen& question = l.b.console.snaps.at("question");
    EXPECT_EQ(question.RowText(15).substr(0, 29), "Change all q's to r's (y/n)? ");
    EXPECT_EQ(l.p.system.line(1), (ProofLine{Cp("(p→r)"), " R1", 1, 0, 0}));
    EXPECT_EQ(CellsUtf8(l.b.screen(), 2, 6, 5), "(p→r)");
}

TEST(ChangeAll, RefusalsAndAnswers) {
    struct Case {
        const char* name;
        ProofLine line;
        int pos;
        std::vector<std::string> keys;
        bool asked;
        ProofLine after;
    };
    const std::vector<Case> cases = {
        {"LetterAlreadyInTheFormula", {"(p→q)", " R1", 1, 0, 0}, 4, {"p"}, false, {"(p→q)", " R1", 1, 0, 0}},
        {"OtherClass", {"(p→q)", " R1", 1, 0, 0}, 4, {"x"}, false, {"(p→q)", " R1", 1, 0, 0}},
        {"NotALetterUnderTheCursor", {"(p→q)", " R1", 1, 0, 0}, 3, {"r"}, false, {"(p→q)", " R1", 1, 0, 0}},
        {"AnswerNo", {"(p→q)", " R1", 1, 0, 0}, 4, {"r", "n"}, true, {"(p→q)", " R1", 1, 0, 0}},
        {"AnswerEnter", {"(p→q)", " R1", 1, 0, 0}, 4, {"r", kEnter}, true, {"(p→r)", " R1", 1, 0, 0}},
        {"IndividualVariables", {"(x)Fx", " Axiom", 1, 0, -1}, 2, {"y", "y"}, true, {"(y)Fy", " Axiom", 1, 0, -1}},
        // The fixed words that mark a line's kind are never renamed.
        {"AxiomKeepsItsWord", {"(o→p)", " Axiom", 1, 0, -1}, 2, {"i", "y"}, true, {"(i→p)", " Axiom", 1, 0, -1}},
        {"HypothesisKeepsItsWord", {"(p→q)", " HP", 1, 0, 1}, 2, {"h", "y"}, true, {"(h→q)", " HP", 1, 0, 1}},
        // A substitution list is part of what is renamed.
        {"SubstitutionList", {"(q→r)", " p/q; s/r", 1, 0, 0}, 4, {"t", "y"}, true, {"(q→t)", " p/q; s/t", 1, 0, 0}},
        {"LetterUsedInTheList", {"(q→r)", " p/q; s/r", 1, 0, 0}, 4, {"s"}, false, {"(q→r)", " p/q; s/r", 1, 0, 0}},
    };
    for (const Case& c : cases) {
        Loop l({c.line});
        l.At(1, c.pos);
        l.b.console.Key(c.keys.front());
        l.b.console.Snap("after-first");
        l.Run(std::vector<std::string>(c.keys.begin() + 1, c.keys.end()));
        const bool asked = l.b.console.snaps.at("after-first").RowText(15).rfind("Change all ", 0) == 0;
        EXPECT_EQ(asked, c.asked) << c.name;
        const ProofLine& want = c.after;
        EXPECT_EQ(l.p.system.line(1), (ProofLine{Cp(want.formula), want.justification, want.ref1, want.ref2, want.scope}))
            << c.name;
    }
}

// The work line on row 13 draws the block lit only while the rules still
// take it: after a command that changed the marked line in place, marked
// another line or gave up the text around the block, the marked line is
// shown plain and the definitions refuse the block; with no line marked the
// row is empty. Commands that keep the block keep it lit, under the number
// the marked line has now.
TEST(Block, AStaleBlockIsNoLongerDrawnOnTheWorkLine) {
    const std::vector<ProofLine> lines = {
        {"φx", " Axiom", 1, 0, -1},
        {"q", " Axiom", 2, 0, -1},
        {"((p→q)→r)", " R1", 1, 2, 0},  // 3, the marked line; (p→q) the block
    };
    const std::string kNoBlock = "Please specify block on which to perform definitional transformation.";
    const std::string kRefused = "Cannot perform Definition 1.";
    const struct {
        const char* name;
        int line, pos;  // where the cursor goes for the command
        std::vector<std::string> keys;
        std::string row13;    // columns 1 to 14 afterwards
        bool lit;             // the block is drawn at columns 7 to 11
        std::string refusal;  // what Def 1 says then; empty: it makes its line
    } cases[] = {
        {"a command that keeps it", 1, 1, {Ctrl('o'), kEnter}, "   3 ((p→q)→r)", true, ""},
        {"Change all in the marked line", 3, 3, {"s", "y"}, "   3 ((s→q)→r)", false, kRefused},
        {"Change all in another line", 2, 1, {"s", "y"}, "   3 ((p→q)→r)", true, ""},
        {"Rule 2 opened and left", 2, 1, {F(5), kEsc}, "   3 ((p→q)→r)", false, kNoBlock},
        {"Rule 3", 1, 1, {F(8), F(2), "x", kEnter, kEsc}, "   3 ((p→q)→r)", false, kRefused},
        {"Rule 3 left with Esc", 1, 1, {F(8), F(2), kEsc, kEsc}, "   3 ((p→q)→r)", true, ""},
        {"CPon", 1, 1, {F(8), F(6), "p", kEnter, "y", kEsc}, "   4 p        ", false, kRefused},
        {"an axiom moving the marked line down", 1, 1, {Ctrl('e'), "(p", F(1), "p)", kEnter, kEnter},
         "   4 ((p→q)→r)", true, ""},
        {"Load", 1, 1, {Ctrl('r'), "n", "OTHER", kEnter}, "              ", false, kNoBlock},
        {"New", 1, 1, {Ctrl('n'), "y", "n", kEsc}, "              ", false, kNoBlock},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFile("OTHER", "\"s\",1,0,-1,\" Axiom\"\r\n");
        Loop l(lines);
        l.At(3, 2);
        l.Run({Ctrl('b'), Ctrl('v'), kEnter});
        ASSERT_EQ(CellsUtf8(l.b.screen(), 13, 1, 14), "   3 ((p→q)→r)");
        ASSERT_EQ(l.b.screen().At(13, 7).bg, 7);  // lit: the frame colours
        l.At(c.line, c.pos);
        l.Run(c.keys);
        const Screen& after = l.b.screen();
        EXPECT_EQ(CellsUtf8(after, 13, 1, 14), c.row13);
        for (int col = 6; col <= 14; ++col) {
            const bool litCell = c.lit && col >= 7 && col <= 11;
            EXPECT_EQ(after.At(13, col).fg, litCell ? 0 : 7) << "column " << col;
            EXPECT_EQ(after.At(13, col).bg, litCell ? 7 : 0) << "column " << col;
        }
        // What the row says is what Def 1 finds.
        const int before = l.p.system.lineCount;
        l.b.console.Key(F(1));
        l.b.console.Snap("def");
        l.Run({kEnter});
        if (c.refusal.empty()) {
            EXPECT_EQ(l.p.system.lineCount, before + 1);
            EXPECT_EQ(l.p.system.line(l.p.system.lineCount).formula, Cp("((~pvq)→r)"));
        } else {
            EXPECT_EQ(l.b.console.snaps.at("def").RowText(15).substr(0, c.refusal.size()), c.refusal);
            EXPECT_EQ(l.p.system.lineCount, before);
        }
    }
}

}  // namespace
}  // namespace corvane::test
