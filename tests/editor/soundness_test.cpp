// No command writes a line its rules do not license. Each scenario is a
// way the rules were once led to a formula that does not follow: the
// command now refuses, or writes the sound form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/commands.h"
#include "editor/menus.h"
#include "editor/program.h"
#include "editor/proof_window.h"
#include "editor/startup.h"
#include "logic/language/code_page.h"
#include "logic/rules/delete.h"
#include "support/session.h"

namespace corvane::test {
namespace {

const std::string kBracket = "Line is improperly bracketed or missing logical operator.";
const std::string kReplaceRefused = "Cannot perform Rule of Replacement.";

// A program in its main loop over the lines given (UTF-8), with the open
// proofs read off them as Load reads them.
struct Loop {
    Bench b;
    Program& p = b.program;

    explicit Loop(const std::vector<ProofLine>& lines) {
        for (const ProofLine& l : lines) AddLine(p, Cp(l.formula), l.justification, l.ref1, l.ref2, l.scope);
        ReadOpenProofs(p.system);
        RefreshWindow(p);
    }
    void At(int line, int pos = 1) {
        p.view.cursorRow = line - p.view.topLine + 2;
        p.view.cursorCol = pos + 5;
        p.view.newRow = p.view.cursorRow;
        p.view.newCol = p.view.cursorCol;
    }
    Loop& Keys(const std::vector<std::string>& keys) {
        for (const std::string& k : keys) b.console.Key(k);
        return *this;
    }
    Loop& Snap(const std::string& name) {
        b.console.Snap(name);
        return *this;
    }
    void Run() {
        try {
            MainLoop(p);
        } catch (const ScriptEnded&) {
        }
    }
    // Marks `length` characters of `line` from `pos` as the block.
    void Mark(int line, int pos, int length) {
        At(line, pos);
        Keys({Ctrl('b')});
        for (int i = 1; i < length; ++i) Keys({kRight});
        Keys({kEnter});
        Run();
    }
    // Definition n (F1..F3 of the main bar) on the whole of `line`: the
    // block from its first character to the matching bracket.
    void Define(int line, int n) {
        At(line);
        Keys({Ctrl('b'), Ctrl('v'), kEnter, F(n), kEnter});
        Run();
    }
    // Replace (F5 of the Other functions bar) on `equivalence`.
    void Replace(int equivalence) {
        ShowMainMenu(p);
        At(equivalence);
        Keys({F(8), F(5)});
    }
    std::string Shown(const std::string& name, int row) { return RowUtf8(b.console.snaps.at(name), row); }
    std::string Formula(int n) { return Cp437ToUtf8(p.system.line(n).formula); }
};

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// Substitution is sound only on a line that rests on no hypothesis: from
// the hypothesis p, p/q would give q, and the discharge (p→q).
TEST(Soundness, RuleTwoRefusesALineThatRestsOnAHypothesis) {
    Loop l({{"(p→q)", " Axiom", 1, 0, -1}, {"p", " HP", 2, 0, 1}, {"q", " R1", 1, 2, 2}});
    l.At(3);
    l.Keys({F(5)}).Snap("inside").Keys({kEnter});
    l.Run();
    l.At(2);
    l.Keys({F(5)}).Snap("hypothesis").Keys({kEnter});
    l.Run();
    EXPECT_EQ(l.Shown("inside", 15).substr(0, 23), "Cannot perform Rule 2. ");
    EXPECT_TRUE(StartsWith(l.Shown("inside", 16), "Line 3 rests on the hypothesis in line 2. "));
    EXPECT_TRUE(StartsWith(l.Shown("hypothesis", 16), "Line 2 is a hypothesis. "));
    EXPECT_EQ(l.p.system.lineCount, 3);
    EXPECT_EQ(l.p.menu.keyMode, 0);

    // An axiom serves inside the proof as outside it; the instance belongs
    // to the proof.
    l.At(1);
    l.Keys({F(5), "r", kEnter, kEnter, kEnter});
    l.Run();
    ASSERT_EQ(l.p.system.lineCount, 4);
    EXPECT_EQ(l.p.system.line(4), (ProofLine{Cp("(r→q)"), " p/r", 1, 0, 2}));
}

// A discharge inside another proof rests on that proof's hypothesis.
TEST(Soundness, RuleTwoRefusesTheDischargeOfANestedProof) {
    Loop l({{"p", " HP", 1, 0, 1}, {"q", " HP", 2, 0, 1}, {"(q→q)", " RCP", 2, 2, 2}});
    l.At(3);
    l.Keys({F(5)}).Snap("refused").Keys({kEnter});
    l.Run();
    EXPECT_TRUE(StartsWith(l.Shown("refused", 16), "Line 3 rests on the hypothesis in line 1. "));
    EXPECT_EQ(l.p.system.lineCount, 3);
}

// The editor refuses such a substitution once every variable is answered.
TEST(Soundness, RuleTwoRefusesAnUnsoundInstance) {
    Loop l({{"((x)φx→φy)", " Axiom", 1, 0, -1}});
    l.At(1);
    l.Keys({F(5), "G", "x", kEnter, kEnter}).Snap("refused").Keys({kEnter});
    l.Run();
    EXPECT_EQ(l.Shown("refused", 15).substr(0, 23), "Cannot perform Rule 2. ");
    EXPECT_TRUE(StartsWith(l.Shown("refused", 16), "φx and φy are atoms of one predicate: φy must be replaced too."));
    EXPECT_EQ(l.p.system.lineCount, 1);
    EXPECT_EQ(l.p.menu.keyMode, 0);

    l.At(1);
    l.Keys({F(5), "G", "x", kEnter, "G", "y", kEnter, kEnter});
    l.Run();
    ASSERT_EQ(l.p.system.lineCount, 2);
    EXPECT_EQ(l.Formula(2), "((x)Gx→Gy)");
}

// Inside (x) the equivalence must hold for every x: (φx=σx) as a
// hypothesis does not, so (x)φx does not give (x)σx by it.
TEST(Soundness, ReplaceInsideAQuantifierNeedsAnEquivalenceThatHoldsForEveryValue) {
    Loop l({{"(x)φx", " HP", 1, 0, 1}, {"(φx=σx)", " HP", 2, 0, 1}});
    l.Mark(1, 4, 2);
    l.Replace(2);
    l.Snap("refused").Keys({kEnter});
    l.Run();
    EXPECT_TRUE(StartsWith(l.Shown("refused", 15), kReplaceRefused));
    EXPECT_EQ(l.p.system.lineCount, 2);

    // Outside a quantifier the same equivalence serves: (φx=σx) and φx give σx.
    Loop outside({{"φx", " HP", 1, 0, 1}, {"(φx=σx)", " HP", 2, 0, 1}});
    outside.Mark(1, 1, 2);
    outside.Replace(2);
    outside.Keys({kEnter});
    outside.Run();
    ASSERT_EQ(outside.p.system.lineCount, 3);
    EXPECT_EQ(outside.p.system.line(3), (ProofLine{Cp("σx"), " RR", 2, 1, 2}));

    // And an equivalence that rests on no hypothesis serves inside (x).
    Loop axiom({{"(φx=σx)", " Axiom", 1, 0, -1}, {"(x)φx", " HP", 2, 0, 1}});
    axiom.Mark(2, 4, 2);
    axiom.Replace(1);
    axiom.Keys({kEnter});
    axiom.Run();
    ASSERT_EQ(axiom.p.system.lineCount, 3);
    EXPECT_EQ(axiom.p.system.line(3), (ProofLine{Cp("(x)σx"), " RR", 1, 2, 2}));
}

// φx taken from φxy is part of an atom: replacing it would make
// ((p→p)→φx)y, which Rule 1 reads as ((p→p)→φx).
TEST(Soundness, ReplaceTakesOnlyAWholeFormulaOfTheLine) {
    Loop l({{"(φx=((p→p)→φx))", " Axiom", 1, 0, -1}, {"(p→p)", " Axiom", 2, 0, -1}, {"φxy", " HP", 3, 0, 1}});
    l.Mark(3, 1, 2);
    l.Replace(1);
    l.Snap("refused").Keys({kEnter});
    l.Run();
    EXPECT_TRUE(StartsWith(l.Shown("refused", 15), kReplaceRefused));
    EXPECT_EQ(l.p.system.lineCount, 3);
}

// Definition 1 on ((x)φx→(x)φx): the sign goes in front of the whole
// operand, (~(x)φxv(x)φx); ((x)~φxv(x)φx) would say that everything is φ
// or nothing is.
TEST(Soundness, DefinitionOneNegatesAQuantifiedOperandWhole) {
    Loop l({{"((x)φx→(x)φx)", " Axiom", 1, 0, -1}});
    l.Define(1, 1);
    ASSERT_EQ(l.p.system.lineCount, 2);
    EXPECT_EQ(l.Formula(2), "(~(x)φxv(x)φx)");
    // And back.
    l.Define(2, 1);
    ASSERT_EQ(l.p.system.lineCount, 3);
    EXPECT_EQ(l.Formula(3), "((x)φx→(x)φx)");
}

// Definition 2 likewise negates each operand in front of its quantifiers.
TEST(Soundness, DefinitionTwoNegatesQuantifiedOperandsWhole) {
    Loop l({{"((x)φx+(Ey)σy)", " Axiom", 1, 0, -1}});
    l.Define(1, 2);
    ASSERT_EQ(l.p.system.lineCount, 2);
    EXPECT_EQ(l.Formula(2), "~(~(x)φxv~(Ey)σy)");
}

// A replacement, a hypothesis and an axiom are one whole formula: letters
// behind a complete formula get the bracket message, and nothing is made.
TEST(Soundness, TextsThatAreNotWholeFormulasAreRefused) {
    Loop rule2({{"(p→p)", " Axiom", 1, 0, -1}});
    rule2.At(1);
    rule2.Keys({F(5)}).Keys({"(", "q", F(1), "q", ")", "r", kEnter}).Snap("replacement").Keys({kEnter});
    rule2.Snap("again");
    rule2.Run();
    EXPECT_EQ(rule2.Shown("replacement", 16).substr(0, kBracket.size()), kBracket);
    EXPECT_EQ(rule2.p.system.lineCount, 1);
    // The same variable is asked again, its entry kept.
    EXPECT_EQ(rule2.p.menu.keyMode, 1);
    EXPECT_EQ(Cp437ToUtf8(rule2.p.view.blockText), "(q→q)r");

    // The cancel stays: a replacement ending in "~" drops the substitution.
    Loop cancel({{"(p→p)", " Axiom", 1, 0, -1}});
    cancel.At(1);
    cancel.Keys({F(5), "q", "~", kEnter});
    cancel.Run();
    EXPECT_EQ(cancel.p.system.lineCount, 1);
    EXPECT_EQ(cancel.p.menu.keyMode, 0);

    for (const char* text : {"(p→q)r", "p~", "~"}) {
        Bench b;
        for (const std::string& k : TypedKeys(text)) b.console.Key(k);
        b.console.Key(kEnter);
        b.console.Snap("hypothesis");
        b.console.Keys({kEnter, "y"});
        HypothesisCommand(b.program);
        EXPECT_EQ(RowUtf8(b.console.snaps.at("hypothesis"), 16).substr(0, kBracket.size()), kBracket) << text;
        EXPECT_EQ(b.program.system.lineCount, 0) << text;
        EXPECT_EQ(b.program.system.hypothesisDepth, 0) << text;
    }

    Bench axiom;
    axiom.console.Keys({"(", "p", F(1), "q", ")", "r", kEnter});
    axiom.console.Snap("axiom");
    axiom.console.Keys({kEnter, kEsc});
    try {
        AxiomCommand(axiom.program);
    } catch (const ScriptEnded&) {
    }
    EXPECT_EQ(RowUtf8(axiom.console.snaps.at("axiom"), 16).substr(0, kBracket.size()), kBracket);
    EXPECT_EQ(axiom.program.system.lineCount, 0);
}

// Load ends the substitution editor that was open on the old system: the
// keys typed next do not finish it on the new one, where line 1 is a
// hypothesis of a closed proof.
TEST(Soundness, LoadEndsTheEditorsOfTheOldSystem) {
    Session s;
    WriteFile(s.dir.path() / "CLOSED", "\"(p>q)\",1,0,1,\" HP\"\r\n\"((p>q)>(p>q))\",1,1,-2,\" RCP\"\r\n");
    s.console.Keys({"y", "(", "p", F(1), "q", ")", kEnter, "y", kEnter});  // axiom 1 (p→q)
    s.console.Keys({F(5)});                                              // Rule 2 on line 1
    s.console.Keys({Ctrl('r'), "n", "C", "L", "O", "S", "E", "D", kEnter});  // Load, not saving line 1
    s.console.Snap("loaded");
    s.console.Keys({"r", kEnter, kEnter});
    s.Start();
    ASSERT_EQ(s.program.system.lineCount, 2);
    EXPECT_EQ(s.program.system.line(1).justification, " HP");
    EXPECT_EQ(s.program.menu.keyMode, 0);
    EXPECT_EQ(s.program.substitution.sourceLine, 0);
}

// New with "y" ends a block selection in progress.
TEST(Soundness, NewEndsTheSelectionOfTheOldSystem) {
    Session s;
    s.console.Keys({"y", "(", "p", F(1), "q", ")", kEnter, "y", kEnter});
    s.console.Keys({Ctrl('b'), kRight});
    s.console.Keys({Ctrl('n'), "y", "n"});  // the axiom is not saved
    s.console.Snap("new");
    s.Start();
    EXPECT_EQ(s.program.view.blockMode, 0);
    EXPECT_EQ(s.program.view.blockLine, 0);
    EXPECT_EQ(s.program.system.pendingLine, 0);
}

}  // namespace
}  // namespace corvane::test
