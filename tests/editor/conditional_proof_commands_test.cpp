#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/commands.h"
#include "editor/program.h"
#include "editor/proof_window.h"
#include "editor/system_edit.h"
#include "logic/rules/conditional_proof.h"
#include "support/session.h"

namespace corvane::test {
namespace {

const std::string kImp(1, '\x1A');
const std::string kWarning = "WARNING: Not a tautology.  Do wish to add this line?";
const std::string kTooLarge = "New line is too large.  Cannot create.";
const std::string kOutOfMemory = "Cannot add line to system.  Out of memory.";

std::string Marks(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "■";
    return out;
}

// Types into a session's script: formulas the way a user does, with F1 for
// the implication sign and F10 for φ.
struct Typist {
    ScriptConsole& c;

    Typist& Keys(std::initializer_list<std::string> keys) {
        for (const std::string& k : keys) c.Key(k);
        return *this;
    }
    Typist& Formula(const std::string& utf8) {
        const std::string implication = "→";
        const std::string phi = "φ";
        for (std::size_t i = 0; i < utf8.size();) {
            if (utf8.compare(i, implication.size(), implication) == 0) {
                c.Key(F(1));
                i += implication.size();
            } else if (utf8.compare(i, phi.size(), phi) == 0) {
                c.Key(F(10));
                i += phi.size();
            } else {
                c.Key(std::string(1, utf8[i]));
                ++i;
            }
        }
        return *this;
    }
    // CPon (F6 of the Other functions bar) with the hypothesis typed, and
    // the answer to the tautology warning when one is given.
    Typist& CPon(const std::string& formula, const std::string& answer = "") {
        c.Key(F(6));
        Formula(formula);
        c.Key(kEnter);
        if (!answer.empty()) c.Key(answer);
        return *this;
    }
    Typist& CPoff() { return Keys({F(7)}); }
    // Rule 1 (F4 of the main bar), its line accepted where it is offered.
    Typist& RuleOne() { return Keys({F(4), kEnter}); }
    Typist& Snap(const std::string& name) {
        c.Snap(name);
        return *this;
    }
};

// A new system without axioms, at the Other functions bar.
Typist NewSystemAtOtherBar(Session& s) {
    Typist t{s.console};
    t.Keys({"y", kEnter, F(8)});
    return t;
}

void ExpectStack(const ProofSystem& sys, const std::vector<int>& open) {
    ASSERT_EQ(sys.hypothesisDepth, static_cast<int>(open.size()));
    for (std::size_t k = 0; k < open.size(); ++k) EXPECT_EQ(sys.hypothesisStack[k + 1], open[k]) << "entry " << k + 1;
    EXPECT_EQ(sys.currentScope, open.empty() ? 0 : open.back());
}

std::string Message(const Screen& shown) { return shown.RowText(15) + shown.RowText(16); }

// ---------------------------------------------------------------------------
// CPon and CPoff at the keyboard

// An empty system: CPon with p gives line 1 p HP. Nothing but p itself
// follows from p alone: Rule 2 on the hypothesis is refused (substituting
// into p would give any formula), and CPoff discharges the last line.
TEST(CPon, EmptySystemExample) {
    Session s;
    Typist t = NewSystemAtOtherBar(s);
    t.Keys({F(6)}).Snap("entry").Formula("p").Keys({kEnter}).Snap("warning").Keys({"y", kEsc});
    t.Keys({F(5)}).Snap("refused").Keys({kEnter});
    s.Start();
    const Screen& entry = s.console.snaps.at("entry");
    EXPECT_EQ(RowUtf8(entry, 15), "  1 " + Marks(76));
    EXPECT_EQ(entry.Col(), 5);
    EXPECT_EQ(CellsUtf8(entry, 24, 1, 9), " →      v");
    const Screen& warning = s.console.snaps.at("warning");
    EXPECT_EQ(warning.RowText(15).substr(0, 6), "  1 p ");
    EXPECT_EQ(warning.RowText(16).substr(0, kWarning.size()), kWarning);
    const Screen& refused = s.console.snaps.at("refused");
    EXPECT_EQ(refused.RowText(15).substr(0, 23), "Cannot perform Rule 2. ");
    EXPECT_EQ(refused.RowText(16).substr(0, 24), "Line 1 is a hypothesis. ");
    EXPECT_EQ(s.program.menu.keyMode, 0);

    const ProofSystem& sys = s.program.system;
    ASSERT_EQ(sys.lineCount, 1);
    EXPECT_EQ(sys.line(1), (ProofLine{"p", " HP", 1, 0, kScopeHypothesis}));
    ExpectStack(sys, {1});

    Typist{s.console}.Keys({F(8)}).CPoff();
    s.Continue();
    ASSERT_EQ(sys.lineCount, 2);
    EXPECT_EQ(sys.line(2), (ProofLine{"(p" + kImp + "p)", " RCP", 1, 1, kScopeOuterDischarge}));
    ExpectStack(sys, {});
    EXPECT_EQ(s.program.view.blockLine, 0);
    EXPECT_EQ(CellsUtf8(s.screen(), 2, 60, 7), "║ 1 HP ");
    EXPECT_EQ(CellsUtf8(s.screen(), 3, 2, 9), "  2 (p→p)");
    EXPECT_EQ(CellsUtf8(s.screen(), 3, 60, 11), "║ 1, 1 RCP ");
    EXPECT_EQ(s.Row(24).substr(0, 13), "Def 4  Rule 3");

    // The lines of the closed proof serve no rule any more: Rule 1 on
    // line 2 finds its antecedent only inside it.
    // (Ctrl+End goes to the empty line after the last one.)
    Typist{s.console}.Keys({kEsc, kCtrlEnd, kUp, F(4)}).Snap("line 2").Keys({kEnter});
    s.Continue();
    EXPECT_EQ(s.console.snaps.at("line 2").RowText(15).substr(0, 16), "Cannot find: p  ");
    EXPECT_EQ(sys.lineCount, 2);
}

// A proof opened at line 6 inside one opened at line 3: the inner
// discharge is a line of the outer proof, usable there and no longer
// once the outer proof is closed.
TEST(CPon, NestedProofs) {
    Session s;
    Typist t{s.console};
    t.Keys({"y"}).Formula("(p→q)").Keys({kEnter, "y"}).Formula("(q→r)").Keys({kEnter, "y", kEnter});
    t.Keys({F(8)}).CPon("p", "y").Keys({kEsc});                   // line 3
    t.RuleOne().Keys({kDown}).RuleOne();                          // 4 q, 5 r
    t.Keys({F(8)}).CPon("q", "y").Keys({kEsc});                   // line 6
    t.RuleOne().Keys({kUp}).RuleOne();                            // 7 r, 8 q
    t.Keys({F(8)}).CPoff();                                       // 9 (q→q)
    s.Start();
    const ProofSystem& sys = s.program.system;
    ASSERT_EQ(sys.lineCount, 9);
    EXPECT_EQ(sys.line(3), HypothesisLine("p", 3));
    EXPECT_EQ(sys.line(4), (ProofLine{"q", " R1", 1, 3, 3}));
    EXPECT_EQ(sys.line(5), (ProofLine{"r", " R1", 2, 4, 3}));
    EXPECT_EQ(sys.line(6), HypothesisLine("q", 6));
    EXPECT_EQ(sys.line(7), (ProofLine{"r", " R1", 2, 4, 6}));
    EXPECT_EQ(sys.line(8), (ProofLine{"q", " R1", 1, 3, 6}));
    EXPECT_EQ(sys.line(9), (ProofLine{"(q" + kImp + "q)", " RCP", 6, 8, kScopeNestedDischarge}));
    ExpectStack(sys, {3});
    EXPECT_EQ(IsOutOfScope(s.program.system, 9), 0);
    for (int closed : {6, 7, 8}) EXPECT_EQ(IsOutOfScope(s.program.system, closed), 1) << closed;

    // Inside the outer proof Rule 1 detaches from line 9.
    Typist{s.console}.Keys({kEsc, kCtrlEnd, kUp}).RuleOne().Keys({F(8)}).CPoff();
    s.Continue();
    ASSERT_EQ(sys.lineCount, 11);
    EXPECT_EQ(sys.line(10), (ProofLine{"q", " R1", 9, 4, 3}));
    EXPECT_EQ(sys.line(11), (ProofLine{"(p" + kImp + "q)", " RCP", 3, 10, kScopeOuterDischarge}));
    ExpectStack(sys, {});
    EXPECT_EQ(IsOutOfScope(s.program.system, 9), 1);

    // Outside it, line 9 is refused. (Ctrl+End: line 11 on the last row.)
    Typist{s.console}.Keys({kEsc, kCtrlEnd, kUp, kUp, F(4)}).Snap("refused").Keys({kEnter});
    s.Continue();
    EXPECT_EQ(s.console.snaps.at("refused").RowText(15).substr(0, 23), "Cannot perform Rule 1. ");
    EXPECT_EQ(sys.lineCount, 11);
}

// DR 1 chains two hypotheses while their proofs are open, and refuses them
// once both proofs are closed.
TEST(CPon, DerivedRuleOneOnHypothesesOpenAndClosed) {
    Session s;
    Typist t{s.console};
    t.Keys({"y"}).Formula("((p→q)→((q→r)→(p→r)))").Keys({kEnter, kEnter});
    t.Keys({F(8)}).CPon("(s→t)", "y").CPon("(t→u)", "y").Keys({kEsc});
    // Line 3 marked, DR 1 on line 2.
    t.Keys({kDown, kDown, Ctrl('b'), kEnter, kUp, F(6)});
    s.Start();
    const ProofSystem& sys = s.program.system;
    ASSERT_EQ(sys.lineCount, 6);
    EXPECT_EQ(sys.line(6), (ProofLine{"(s" + kImp + "u)", " R1", 5, 3, 3}));
    for (int n = 4; n <= 6; ++n) EXPECT_EQ(sys.line(n).scope, 3) << n;

    Typist{s.console}.Keys({F(8)}).CPoff().CPoff().Keys({kEsc, kCtrlHome, kDown, kDown, Ctrl('b'), kEnter, kUp, F(6)})
        .Snap("refused")
        .Keys({kEnter});
    s.Continue();
    ASSERT_EQ(sys.lineCount, 8);
    EXPECT_EQ(sys.line(7), (ProofLine{"((t" + kImp + "u)" + kImp + "(s" + kImp + "u))", " RCP", 3, 6, kScopeNestedDischarge}));
    EXPECT_EQ(sys.line(8).ref2, 7);
    EXPECT_EQ(s.program.view.blockLine, 3);
    const std::string conflict = "RCP Conflict.  Cannot perform Derived Rule 1.";
    EXPECT_EQ(s.console.snaps.at("refused").RowText(15).substr(0, conflict.size() + 1), conflict + " ");
}

TEST(CPon, TheEleventhIsIgnored) {
    Session s;
    Typist t = NewSystemAtOtherBar(s);
    for (int k = 1; k <= kMaxOpenProofs; ++k) t.CPon("(p→p)");  // a tautology: no question
    t.Keys({F(6)}).Snap("entry").Formula("(p→p)").Keys({kEnter}).Snap("after");
    s.Start();
    const ProofSystem& sys = s.program.system;
    ASSERT_EQ(sys.lineCount, kMaxOpenProofs);
    for (int k = 1; k <= kMaxOpenProofs; ++k) EXPECT_EQ(sys.line(k), HypothesisLine("(p" + kImp + "p)", k)) << k;
    ExpectStack(sys, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_EQ(RowUtf8(s.console.snaps.at("entry"), 15), " 11 " + Marks(76));
    EXPECT_EQ(Message(s.console.snaps.at("after")), std::string(160, ' '));

    // Ten discharges close them all, innermost first.
    for (int k = 1; k <= kMaxOpenProofs; ++k) t.CPoff();
    s.Continue();
    ASSERT_EQ(sys.lineCount, 2 * kMaxOpenProofs);
    for (int k = 1; k <= kMaxOpenProofs; ++k) {
        const int n = kMaxOpenProofs + k;
        const int hypothesis = kMaxOpenProofs + 1 - k;
        EXPECT_EQ(sys.line(n), DischargeLine(sys.line(hypothesis).formula, hypothesis, sys.line(n - 1).formula, n - 1,
                                             hypothesis))
            << n;
        EXPECT_EQ(sys.line(n).scope, k < kMaxOpenProofs ? kScopeNestedDischarge : kScopeOuterDischarge) << n;
    }
    ExpectStack(sys, {});
}

TEST(CPon, DirectlyFollowedByCPoffGivesTheIdentity) {
    Session s;
    NewSystemAtOtherBar(s).CPon("p", "y").CPoff();
    s.Start();
    const ProofSystem& sys = s.program.system;
    ASSERT_EQ(sys.lineCount, 2);
    EXPECT_EQ(sys.line(1), HypothesisLine("p", 1));
    EXPECT_EQ(sys.line(2), (ProofLine{"(p" + kImp + "p)", " RCP", 1, 1, kScopeOuterDischarge}));
    ExpectStack(sys, {});
    EXPECT_EQ(CellsUtf8(s.screen(), 3, 2, 9), "  2 (p→p)");
    EXPECT_EQ(CellsUtf8(s.screen(), 3, 60, 11), "║ 1, 1 RCP ");
}

TEST(CPon, TheTautologyWarningKeepsOrDropsTheHypothesis) {
    struct Case {
        std::string answer;
        bool kept;
    };
    for (const Case& c : std::vector<Case>{{"y", true}, {"Y", true}, {kEnter, true}, {"n", false}, {kEsc, false}}) {
        Session s;
        Typist t = NewSystemAtOtherBar(s);
        t.Keys({F(6)}).Formula("(p→q)").Keys({kEnter}).Snap("warning").Keys({c.answer}).Snap("after");
        // CPoff afterwards discharges the hypothesis when it was kept, and
        // does nothing when it was dropped.
        t.CPoff();
        s.Start();
        const Screen& warning = s.console.snaps.at("warning");
        EXPECT_EQ(CellsUtf8(warning, 15, 1, 10), "  1 (p→q) ");
        EXPECT_EQ(warning.RowText(16).substr(0, kWarning.size()), kWarning);
        EXPECT_EQ(warning.RowText(24).substr(0, 26), "Press [ENTER] to continue.");
        const Screen& after = s.console.snaps.at("after");
        EXPECT_EQ(Message(after) + after.RowText(17), std::string(240, ' '));
        EXPECT_EQ(RowUtf8(after, 24).substr(0, 13), "Def 4  Rule 3");
        const ProofSystem& sys = s.program.system;
        if (c.kept) {
            ASSERT_EQ(sys.lineCount, 2) << c.answer;
            EXPECT_EQ(sys.line(1), HypothesisLine("(p" + kImp + "q)", 1));
            EXPECT_EQ(sys.line(2).formula, "((p" + kImp + "q)" + kImp + "(p" + kImp + "q))");
        } else {
            EXPECT_EQ(sys.lineCount, 0) << c.answer;
            EXPECT_EQ(sys.line(1), ProofLine{});
        }
        ExpectStack(sys, {});
    }
    // A tautology goes in without the question.
    Session s;
    NewSystemAtOtherBar(s).Keys({F(6)}).Formula("(p→(q→p))").Keys({kEnter}).Snap("after");
    s.Start();
    EXPECT_EQ(Message(s.console.snaps.at("after")), std::string(160, ' '));
    EXPECT_EQ(s.program.system.line(1), HypothesisLine("(p" + kImp + "(q" + kImp + "p))", 1));
    ExpectStack(s.program.system, {1});
}

TEST(CPon, ASyntaxErrorOrAnEmptyEntryChangesNothing) {
    Session s;
    Typist t = NewSystemAtOtherBar(s);
    t.Keys({F(6)}).Formula("(p→").Keys({kEnter}).Snap("syntax").Keys({kEnter});
    t.Keys({F(6), kEnter}).Snap("empty");
    t.Keys({F(6), "p", kEsc}).Snap("esc");
    t.CPoff().Snap("cpoff");
    s.Start();
    const Screen& syntax = s.console.snaps.at("syntax");
    EXPECT_EQ(CellsUtf8(syntax, 15, 1, 4), "(p→ ");
    EXPECT_EQ(syntax.RowText(16).substr(0, 57), "Line is improperly bracketed or missing logical operator.");
    for (const char* name : {"empty", "esc", "cpoff"}) {
        const Screen& shown = s.console.snaps.at(name);
        EXPECT_EQ(Message(shown), std::string(160, ' ')) << name;
        EXPECT_EQ(RowUtf8(shown, 24).substr(0, 13), "Def 4  Rule 3") << name;
    }
    EXPECT_EQ(s.program.system.lineCount, 0);
    ExpectStack(s.program.system, {});
}

// The hypothesis line holds the hypothesis as it was typed.
TEST(CPon, TheHypothesisLineIsTheTypedText) {
    for (const char* formula : {"p", "~~p", "(x)(φx→φx)", "((p→q)+~(qvr))"}) {
        Bench b;
        Typist{b.console}.Formula(formula).Keys({kEnter, "y"});
        HypothesisCommand(b.program);
        ASSERT_EQ(b.program.system.lineCount, 1) << formula;
        EXPECT_EQ(b.program.system.line(1), HypothesisLine(Cp(formula), 1)) << formula;
        ExpectStack(b.program.system, {1});
    }
}

// A proof in the middle of a system: an axiom entered while it is open
// moves the hypothesis down, and CPoff discharges it where it went.
TEST(CPon, AnAxiomEnteredInsideMovesTheHypothesis) {
    Session s;
    Typist t = NewSystemAtOtherBar(s);
    t.CPon("p", "y").Keys({F(8), "q", kEnter, "y", kEnter}).CPoff();
    s.Start();
    const ProofSystem& sys = s.program.system;
    ASSERT_EQ(sys.lineCount, 3);
    EXPECT_EQ(sys.line(1), (ProofLine{"q", " Axiom", 1, 0, kScopeAxiom}));
    EXPECT_EQ(sys.line(2), (ProofLine{"p", " HP", 2, 0, kScopeHypothesis}));
    EXPECT_EQ(sys.line(3), (ProofLine{"(p" + kImp + "p)", " RCP", 2, 2, kScopeOuterDischarge}));
    ExpectStack(sys, {});
}

// ---------------------------------------------------------------------------
// Refusals

// Lines set up as a loaded system holds them, with the open proofs.
struct Open {
    Bench b;
    Program& p = b.program;
    void Line(const ProofLine& l) { AddLine(p, l.formula, l.justification, l.ref1, l.ref2, l.scope); }
    void Hypothesis(const std::string& formula) {
        Line(HypothesisLine(formula, p.system.lineCount + 1));
        OpenProof(p.system, p.system.lineCount);
    }
};

// A discharge line that CreateLine refuses: its message, no line, and the
// proof stays open, so that the next CPoff tries it again instead of
// taking a line of it for the conclusion of the proof around it.
TEST(CPoff, ARefusedDischargeLeavesTheProofOpen) {
    Open o;
    // (~s→~...~q) is one character too long.
    const std::string longest = std::string(kMaxFormulaLength - 5, '~') + "q";
    o.Hypothesis("s");
    o.Hypothesis("~s");
    o.Line({longest, " R1", 1, 2, 2});
    const ProofSystem before = o.p.system;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        o.b.console.Snap("inner");
        o.b.console.Key(kEnter);
        o.b.console.Snap("open");
        o.b.console.Key(kEnter);
        DischargeCommand(o.p);
        EXPECT_EQ(o.b.console.snaps.at("inner").RowText(15).substr(0, kTooLarge.size() + 1), kTooLarge + " ");
        EXPECT_EQ(o.b.console.snaps.at("open").RowText(15).substr(0, 42), "The conditional proof of line 2 stays open")
            << attempt;
        EXPECT_EQ(o.p.system, before) << attempt;
        ExpectStack(o.p.system, {1, 2});
        EXPECT_EQ(o.p.system.currentScope, 2);
        EXPECT_EQ(o.p.system.pendingLine, 0);
        EXPECT_EQ(o.p.view.blockLine, 0);
    }
}

// With no room left for the hypothesis line no proof is opened: the next
// lines keep the scope they had, and CPoff has nothing to close.
TEST(CPon, ARefusedHypothesisOpensNothing) {
    for (const bool nested : {false, true}) {
        Open o;
        o.Line({"r", " Axiom", 1, 0, kScopeAxiom});
        if (nested) o.Hypothesis("s");
        const ProofSystem before = o.p.system;
        o.p.view.blockLine = 1;
        o.p.system.textCapacity = static_cast<std::size_t>(static_cast<long>(o.p.system.textCapacity) -
                                                           FreeTextMemory(o.p) + kCreateLineReserve);
        o.b.console.Keys({"p", kEnter, "y"});
        o.b.console.Snap("refused");
        o.b.console.Key(kEnter);
        HypothesisCommand(o.p);
        EXPECT_EQ(Message(o.b.console.snaps.at("refused")).substr(0, kOutOfMemory.size()), kOutOfMemory) << nested;
        ProofSystem after = o.p.system;
        after.textCapacity = before.textCapacity;
        EXPECT_EQ(after, before) << nested;
        EXPECT_EQ(o.p.view.blockLine, 1) << nested;

        // The same refusal for the discharge, when nested, and the proof stays open.
        o.b.console.Keys({kEnter, kEnter});
        DischargeCommand(o.p);
        EXPECT_EQ(o.p.system.lineCount, before.lineCount) << nested;
        if (nested) {
            ExpectStack(o.p.system, {2});
        } else {
            ExpectStack(o.p.system, {});
        }
    }
}

// A hypothesis and a conclusion that came from a file unchecked may not
// make a formula: the syntax message, no line, and the proof stays open.
TEST(CPoff, ADischargeThatIsNoFormulaGivesNoLine) {
    Open o;
    o.Hypothesis("p");
    o.Line({"(p", " R1", 1, 0, 1});
    o.b.console.Snap("message");
    o.b.console.Keys({kEnter, kEnter});
    DischargeCommand(o.p);
    const Screen& message = o.b.console.snaps.at("message");
    EXPECT_EQ(CellsUtf8(message, 15, 1, 7), "(p→(p) ");
    EXPECT_EQ(message.RowText(16).substr(0, 57), "Line is improperly bracketed or missing logical operator.");
    EXPECT_EQ(o.p.system.lineCount, 2);
    EXPECT_EQ(o.p.system.line(3), ProofLine{});
    ExpectStack(o.p.system, {1});
}

// ---------------------------------------------------------------------------
// Open proofs saved and loaded

// Two proofs, opened at lines 1 and 2, with line 3 derived in the inner
// one; the system is saved as TWO.
void TwoOpenProofs(Session& s) {
    NewSystemAtOtherBar(s).CPon("(p→q)", "y").CPon("p", "y").Keys({kEsc}).RuleOne().Keys({Ctrl('w'), "TWO", kEnter});
}

TEST(CPoff, AfterLoadClosesTheProofsThatLoadReopened) {
    Session direct;
    TwoOpenProofs(direct);
    direct.Start();
    const ProofSystem& sys = direct.program.system;
    ASSERT_EQ(sys.lineCount, 3);
    EXPECT_EQ(sys.line(3), (ProofLine{"q", " R1", 1, 2, 2}));
    ExpectStack(sys, {1, 2});
    Typist{direct.console}.Keys({F(8)}).CPoff().CPoff();
    direct.Continue();
    ASSERT_EQ(sys.lineCount, 5);
    EXPECT_EQ(sys.line(4), (ProofLine{"(p" + kImp + "q)", " RCP", 2, 3, kScopeNestedDischarge}));
    EXPECT_EQ(sys.line(5),
              (ProofLine{"((p" + kImp + "q)" + kImp + "(p" + kImp + "q))", " RCP", 1, 4, kScopeOuterDischarge}));
    ExpectStack(sys, {});

    // The saved file, loaded by a new start elsewhere.
    const std::filesystem::path saved = direct.dir.path() / "TWO";
    Session loaded;
    std::filesystem::copy_file(saved, loaded.dir.path() / "TWO");
    Typist{loaded.console}.Keys({"n", "TWO", kEnter});
    loaded.Start();
    const ProofSystem& again = loaded.program.system;
    ASSERT_EQ(again.lineCount, 3);
    ExpectStack(again, {1, 2});
    Typist{loaded.console}.Keys({F(8)}).CPoff().CPoff();
    loaded.Continue();
    ASSERT_EQ(again.lineCount, sys.lineCount);
    for (int n = 1; n <= sys.lineCount; ++n) EXPECT_EQ(again.line(n), sys.line(n)) << n;
    ExpectStack(again, {});
    for (int row = 2; row <= 11; ++row) EXPECT_EQ(loaded.Row(row), direct.Row(row)) << row;
}

}  // namespace
}  // namespace corvane::test
