#include <gtest/gtest.h>

#include "editor/commands.h"
#include "editor/formula_entry.h"
#include "editor/proof_window.h"
#include "editor/startup.h"
#include "editor/system_edit.h"
#include "logic/rules/derived_rules.h"
#include "support/session.h"
#include "logic/rules/derived_templates.h"

namespace corvane::test {
namespace {

std::string TrimRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// A line with its formula in UTF-8.
ProofLine L(const std::string& formula, const std::string& justification, int ref1, int ref2, int scope) {
    return ProofLine{Cp(formula), Cp(justification), ref1, ref2, scope};
}

// A program past start-up holding these lines.
struct Derived {
    Bench b;
    Program& p = b.program;

    explicit Derived(const std::vector<ProofLine>& lines) {
        for (const ProofLine& l : lines) AddLine(p, l.formula, l.justification, l.ref1, l.ref2, l.scope);
        RefreshWindow(p);
    }
    // Opens a conditional proof at `hypothesis`, as CPon leaves it.
    void Open(int hypothesis) {
        p.system.hypothesisDepth = 1;
        p.system.hypothesisStack[1] = hypothesis;
        p.system.currentScope = hypothesis;
    }
    // Runs `command` with the marked line and the current line given and
    // answers `waits` key waits with Enter; gives row 15 as each wait showed
    // it. A wait more than `waits` fails the test.
    std::vector<std::string> Run(Command command, int marked, int current, int waits) {
        p.view.blockLine = marked;
        p.view.currentLine = current;
        for (int i = 0; i < waits; ++i) {
            b.console.Snap("wait" + std::to_string(i));
            b.console.Key(kEnter);
        }
        try {
            command(p);
        } catch (const ScriptEnded&) {
            ADD_FAILURE() << "the command waited for more keys than " << waits;
        }
        EXPECT_EQ(b.console.KeysLeft(), 0u) << "the command waited for fewer keys than " << waits;
        std::vector<std::string> shown;
        for (int i = 0; i < waits; ++i) {
            const auto snap = b.console.snaps.find("wait" + std::to_string(i));
            if (snap != b.console.snaps.end()) shown.push_back(TrimRight(RowUtf8(snap->second, 15)));
        }
        return shown;
    }
    const ProofLine& Line(int n) const { return p.system.line(n); }
    int Count() const { return p.system.lineCount; }
};

using Messages = std::vector<std::string>;

// ---------------------------------------------------------------------------
// DR 1

TEST(DerivedRuleOne, ChainsWithAVariantOfTemplateOne) {
    Derived d({L(kVariantOne, " Axiom", 1, 0, -1), L("(p→q)", " Axiom", 2, 0, -1), L("(q→r)", " Axiom", 3, 0, -1)});
    EXPECT_EQ(d.Run(DerivedRuleOne, 2, 3, 0), Messages{});
    ASSERT_EQ(d.Count(), 6);
    EXPECT_EQ(d.Line(4), L("((q→r)→((p→q)→(p→r)))", " a/q; b/r; c/p", 1, 0, 0));
    EXPECT_EQ(d.Line(5), L("((p→q)→(p→r))", " R1", 4, 3, 0));
    EXPECT_EQ(d.Line(6), L("(p→r)", " R1", 5, 2, 0));
    EXPECT_EQ(d.p.system.templateLine[kSyllogismTemplate], 1);
    EXPECT_EQ(d.p.system.pendingLine, 0);
    // Each line was shown with the new count and its pause.
    ASSERT_EQ(d.b.console.pauses.size(), 3u);
    EXPECT_EQ(CellsUtf8(d.b.console.pauses[0].screen, 24, 76, 4), "   4");
    EXPECT_EQ(CellsUtf8(d.b.console.pauses[2].screen, 24, 76, 4), "   6");
    // The window shows them, the main bar is back, and the marked line is still marked.
    EXPECT_EQ(CellsUtf8(d.b.screen(), 7, 2, 9), "  6 (p→r)");
    EXPECT_EQ(TrimRight(CellsUtf8(d.b.screen(), 7, 60, 20)), "║ 5, 2 R1");
    EXPECT_EQ(TrimRight(CellsUtf8(d.b.screen(), 5, 60, 20)), "║ 1 a/q; b/r; c/p");
    EXPECT_EQ(d.b.Row(24).substr(0, 11), "Def 1  Def ");
    EXPECT_EQ(d.p.view.blockLine, 2);
    EXPECT_EQ(d.p.view.currentLine, 3);
}

TEST(DerivedRuleOne, ReversedPremisesTakeTemplateTwo) {
    Derived d({L(kVariantOne, " Axiom", 1, 0, -1), L("(p→q)", " Axiom", 2, 0, -1), L("(q→r)", " Axiom", 3, 0, -1),
               L(kVariantTwo, " Axiom", 4, 0, -1)});
    EXPECT_EQ(d.Run(DerivedRuleOne, 3, 2, 0), Messages{});
    ASSERT_EQ(d.Count(), 7);
    EXPECT_EQ(d.Line(5), L("((p→q)→((q→r)→(p→r)))", " d/p; e/q; f/r", 4, 0, 0));
    EXPECT_EQ(d.Line(6), L("((q→r)→(p→r))", " R1", 5, 2, 0));
    EXPECT_EQ(d.Line(7), L("(p→r)", " R1", 6, 3, 0));
    EXPECT_EQ(d.p.system.templateLine[kChainTemplate], 4);
    EXPECT_EQ(d.p.system.templateLine[kSyllogismTemplate], 0);
}

TEST(DerivedRuleOne, ReversedPremisesWithoutTemplateTwo) {
    Derived d({L(kVariantOne, " Axiom", 1, 0, -1), L("(p→q)", " Axiom", 2, 0, -1), L("(q→r)", " Axiom", 3, 0, -1)});
    EXPECT_EQ(d.Run(DerivedRuleOne, 3, 2, 1), Messages{"Cannot find: " + kTemplateTwo});
    EXPECT_EQ(d.Count(), 3);
    EXPECT_EQ(d.p.system.templateLine[kChainTemplate], 0);
    EXPECT_EQ(d.p.system.pendingLine, 0);
}

TEST(DerivedRuleOne, TheFirstCaseIsTriedFirst) {
    Derived d({L(kTemplateOne, " Axiom", 1, 0, -1), L(kTemplateTwo, " Axiom", 2, 0, -1), L("(p→q)", " Axiom", 3, 0, -1),
               L("(q→p)", " Axiom", 4, 0, -1)});
    EXPECT_EQ(d.Run(DerivedRuleOne, 3, 4, 0), Messages{});
    ASSERT_EQ(d.Count(), 7);
    EXPECT_EQ(d.Line(5).ref1, 1);
    EXPECT_EQ(d.Line(7), L("(p→p)", " R1", 6, 3, 0));
}

TEST(DerivedRuleOne, RefusesLinesThatDoNotChain) {
    for (const auto& [a, b] : std::vector<std::pair<std::string, std::string>>{
             {"(p→q)", "(r→s)"}, {"~(p→q)", "(q→r)"}, {"(p+q)", "(q+r)"}, {"p", "(p→q)"}}) {
        Derived d({L(kTemplateOne, " Axiom", 1, 0, -1), L(kTemplateTwo, " Axiom", 2, 0, -1), L(a, " Axiom", 3, 0, -1),
                   L(b, " Axiom", 4, 0, -1)});
        EXPECT_EQ(d.Run(DerivedRuleOne, 3, 4, 1), Messages{"Selected lines do not satisfy conditions of DR 1."}) << a << b;
        EXPECT_EQ(d.Count(), 4) << a << b;
        EXPECT_EQ(d.p.system.templateLine, (std::array<int, 3>{0, 0, 0})) << a << b;  // not searched
    }
}

TEST(DerivedRuleOne, WithoutTheTemplate) {
    Derived d({L("(p→q)", " Axiom", 1, 0, -1), L("(q→r)", " Axiom", 2, 0, -1)});
    EXPECT_EQ(d.Run(DerivedRuleOne, 1, 2, 1), Messages{"Cannot find: " + kTemplateOne});
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d.b.Row(15), std::string(80, ' '));
    EXPECT_EQ(d.b.Row(24).substr(0, 11), "Def 1  Def ");
}

TEST(DerivedRuleOne, ATemplateFoundOnceMovesWithAnInsertedLine) {
    Derived d({L("(p→q)", " Axiom", 1, 0, -1), L("(q→r)", " Axiom", 2, 0, -1), L(kVariantOne, " R1", 1, 2, 0)});
    d.Run(DerivedRuleOne, 1, 2, 0);
    ASSERT_EQ(d.Count(), 6);
    EXPECT_EQ(d.p.system.templateLine[kSyllogismTemplate], 3);

    // A new axiom goes in behind the axioms, at line 3, with another variant.
    d.p.system.pendingLine = -1;
    int position = 3;
    CreateLine(d.p, Cp(kOtherVariantOne), " Axiom", 3, 0, position);
    ASSERT_EQ(d.Count(), 7);
    EXPECT_EQ(d.p.system.templateLine[kSyllogismTemplate], 4);
    EXPECT_EQ(d.Line(5).ref1, 4);

    // The remembered line is used again: a new search would take line 3.
    EXPECT_EQ(d.Run(DerivedRuleOne, 1, 2, 0), Messages{});
    ASSERT_EQ(d.Count(), 10);
    EXPECT_EQ(d.Line(8), L("((q→r)→((p→q)→(p→r)))", " a/q; b/r; c/p", 4, 0, 0));
    EXPECT_EQ(d.Line(10), L("(p→r)", " R1", 9, 1, 0));
}

TEST(DerivedRuleOne, AChangedTemplateLineIsSearchedAgain) {
    struct Case {
        const char* name;
        ProofLine changedTo;  // what the remembered line 1 now holds
        bool otherTemplate;   // whether a variant stands at line 4
    };
    const std::vector<Case> cases = {
        {"AnotherFormula", L(kTemplateTwo, " Axiom", 1, 0, -1), true},
        {"InsideAProof", L(kVariantOne, " R1", 2, 3, 5), true},
        {"NoOtherTemplate", L(kTemplateTwo, " Axiom", 1, 0, -1), false},
    };
    for (const Case& c : cases) {
        std::vector<ProofLine> lines = {L(kVariantOne, " Axiom", 1, 0, -1), L("(p→q)", " Axiom", 2, 0, -1),
                                        L("(q→r)", " Axiom", 3, 0, -1)};
        if (c.otherTemplate) lines.push_back(L(kOtherVariantOne, " R1", 1, 1, 0));
        Derived d(lines);
        // Line 1 was found as the template (every instance written from it
        // is a variant as well, so none is made here), then changed.
        d.p.system.templateLine[kSyllogismTemplate] = 1;
        d.p.system.SetLine(1, c.changedTo);
        const int count = d.Count();
        if (c.otherTemplate) {
            EXPECT_EQ(d.Run(DerivedRuleOne, 2, 3, 0), Messages{}) << c.name;
            ASSERT_EQ(d.Count(), count + 3) << c.name;
            EXPECT_EQ(d.Line(count + 1), L("((q→r)→((p→q)→(p→r)))", " d/q; e/r; f/p", 4, 0, 0)) << c.name;
            EXPECT_EQ(d.Line(count + 3), L("(p→r)", " R1", count + 2, 2, 0)) << c.name;
            EXPECT_EQ(d.p.system.templateLine[kSyllogismTemplate], 4) << c.name;
        } else {
            EXPECT_EQ(d.Run(DerivedRuleOne, 2, 3, 1), Messages{"Cannot find: " + kTemplateOne}) << c.name;
            EXPECT_EQ(d.Count(), count) << c.name;
            EXPECT_EQ(d.p.system.templateLine[kSyllogismTemplate], 0) << c.name;
        }
    }
}

TEST(DerivedRuleOne, ATemplateInsideAConditionalProofIsNotUsed) {
    // Closed: the proof of line 3 holds the only variant before line 6.
    Derived closed({L("(p→q)", " Axiom", 1, 0, -1), L("(q→r)", " Axiom", 2, 0, -1), L("s", " HP", 3, 0, 1),
                    L(kVariantOne, " R1", 1, 2, 3), L("(s→t)", " RCP", 3, 4, -2), L(kOtherVariantOne, " R1", 1, 2, 0)});
    EXPECT_EQ(closed.Run(DerivedRuleOne, 1, 2, 0), Messages{});
    ASSERT_EQ(closed.Count(), 9);
    EXPECT_EQ(closed.Line(7).ref1, 6);

    // Open: the variant in the open proof may serve as a premise, not as the template.
    Derived open({L("(p→q)", " Axiom", 1, 0, -1), L("(q→r)", " Axiom", 2, 0, -1), L("s", " HP", 3, 0, 1),
                  L(kVariantOne, " R1", 1, 2, 3)});
    open.Open(3);
    EXPECT_EQ(open.Run(DerivedRuleOne, 1, 2, 1), Messages{"Cannot find: " + kTemplateOne});
    EXPECT_EQ(open.Count(), 4);
}

TEST(DerivedRuleOne, BothPremisesOutOfScope) {
    Derived d({L(kVariantOne, " Axiom", 1, 0, -1), L("t", " Axiom", 2, 0, -1), L("s", " HP", 3, 0, 1),
               L("(p→q)", " R1", 2, 3, 3), L("(q→r)", " R1", 2, 3, 3), L("(s→(q→r))", " RCP", 3, 5, -2)});
    EXPECT_EQ(d.Run(DerivedRuleOne, 4, 5, 1), Messages{"RCP Conflict.  Cannot perform Derived Rule 1."});
    EXPECT_EQ(d.Count(), 6);
    EXPECT_EQ(d.p.system.templateLine[kSyllogismTemplate], 0);
}

TEST(DerivedRuleOne, OnePremiseOutOfScopeKeepsTheLinesBeforeTheFailingStep) {
    // The marked line is in the closed proof: the second detachment cannot find it.
    Derived marked({L(kVariantOne, " Axiom", 1, 0, -1), L("(q→r)", " Axiom", 2, 0, -1), L("s", " HP", 3, 0, 1),
                    L("(p→q)", " R1", 2, 3, 3), L("(s→(p→q))", " RCP", 3, 4, -2)});
    EXPECT_EQ(marked.Run(DerivedRuleOne, 4, 2, 1), Messages{"Cannot find: (p→q)"});
    ASSERT_EQ(marked.Count(), 7);
    EXPECT_EQ(marked.Line(6), L("((q→r)→((p→q)→(p→r)))", " a/q; b/r; c/p", 1, 0, 0));
    EXPECT_EQ(marked.Line(7), L("((p→q)→(p→r))", " R1", 6, 2, 0));
    EXPECT_EQ(marked.p.system.pendingLine, 0);

    // The current line is: the first detachment fails, and the rule ends there.
    Derived current({L(kVariantOne, " Axiom", 1, 0, -1), L("(p→q)", " Axiom", 2, 0, -1), L("s", " HP", 3, 0, 1),
                     L("(q→r)", " R1", 2, 3, 3), L("(s→(q→r))", " RCP", 3, 4, -2)});
    EXPECT_EQ(current.Run(DerivedRuleOne, 2, 4, 1), Messages{"Cannot find: (q→r)"});
    ASSERT_EQ(current.Count(), 6);
    EXPECT_EQ(current.Line(6), L("((q→r)→((p→q)→(p→r)))", " a/q; b/r; c/p", 1, 0, 0));
    EXPECT_EQ(current.p.system.pendingLine, 0);

    // Another usable line with the premise's text serves instead.
    Derived twin({L(kVariantOne, " Axiom", 1, 0, -1), L("(p→q)", " Axiom", 2, 0, -1), L("s", " HP", 3, 0, 1),
                  L("(q→r)", " R1", 2, 3, 3), L("(s→(q→r))", " RCP", 3, 4, -2), L("(q→r)", " R1", 2, 2, 0)});
    EXPECT_EQ(twin.Run(DerivedRuleOne, 2, 4, 0), Messages{});
    ASSERT_EQ(twin.Count(), 9);
    EXPECT_EQ(twin.Line(8), L("((p→q)→(p→r))", " R1", 7, 6, 0));
}

TEST(DerivedRuleOne, InsideAnOpenProofTheLinesTakeItsScope) {
    Derived d({L(kVariantOne, " Axiom", 1, 0, -1), L("(p→q)", " Axiom", 2, 0, -1), L("s", " HP", 3, 0, 1),
               L("(q→r)", " R1", 2, 3, 3)});
    d.Open(3);
    EXPECT_EQ(d.Run(DerivedRuleOne, 2, 4, 0), Messages{});
    ASSERT_EQ(d.Count(), 7);
    EXPECT_EQ(d.Line(5), L("((q→r)→((p→q)→(p→r)))", " a/q; b/r; c/p", 1, 0, 3));
    EXPECT_EQ(d.Line(6), L("((p→q)→(p→r))", " R1", 5, 4, 3));
    EXPECT_EQ(d.Line(7), L("(p→r)", " R1", 6, 2, 3));
}

// An instance too long for a line is refused by the line store; nothing
// follows it, so no detachment is made from whatever line is last (here the
// current line, which would detach with line 2).
TEST(DerivedRuleOne, AnInstanceTooLongIsTheOnlyStep) {
    std::string big = "p";  // 61 characters
    for (const char* letter : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o"}) {
        big = "(" + big + "v" + letter + ")";
    }
    Derived d({L(kVariantOne, " Axiom", 1, 0, -1), L("q", " Axiom", 2, 0, -1), L("(" + big + "→q)", " Axiom", 3, 0, -1),
               L("(q→" + big + ")", " Axiom", 4, 0, -1)});
    const std::optional<TemplateSteps> steps =
        PlanTemplate(Cp(kVariantOne), {"q", Cp(big), Cp(big)}, d.p.formula.slotTemplate);
    ASSERT_TRUE(steps.has_value());
    ASSERT_GT(steps->instance.size(), 254u);
    EXPECT_EQ(d.Run(DerivedRuleOne, 3, 4, 1), Messages{"New line is too large.  Cannot create."});
    EXPECT_EQ(d.Count(), 4);
    EXPECT_EQ(d.p.system.pendingLine, 0);
}

// ---------------------------------------------------------------------------
// DR 2

TEST(DerivedRuleTwo, ConjoinsTheCurrentLineWithTheMarkedLine) {
    Derived d({L(kTemplateZero, " Axiom", 1, 0, -1), L("s", " Axiom", 2, 0, -1), L("t", " Axiom", 3, 0, -1)});
    EXPECT_EQ(d.Run(DerivedRuleTwo, 2, 3, 0), Messages{});
    ASSERT_EQ(d.Count(), 6);
    EXPECT_EQ(d.Line(4), L("(t→(s→(t+s)))", " p/t; q/s", 1, 0, 0));
    EXPECT_EQ(d.Line(5), L("(s→(t+s))", " R1", 4, 3, 0));
    EXPECT_EQ(d.Line(6), L("(t+s)", " R1", 5, 2, 0));
    EXPECT_EQ(d.p.system.templateLine[kConjunctionTemplate], 1);
    EXPECT_EQ(d.p.system.pendingLine, 0);
    EXPECT_EQ(d.b.Row(24).substr(0, 11), "Def 1  Def ");
}

TEST(DerivedRuleTwo, AnyTwoFormulasAndAVariantTemplate) {
    Derived d({L("s", " Axiom", 1, 0, -1), L("(a→(b→(a+b)))", " Axiom", 2, 0, -1), L("~(x)(Fx→p)", " Axiom", 3, 0, -1)});
    EXPECT_EQ(d.Run(DerivedRuleTwo, 3, 3, 0), Messages{});
    ASSERT_EQ(d.Count(), 6);
    EXPECT_EQ(d.Line(4), L("(~(x)(Fx→p)→(~(x)(Fx→p)→(~(x)(Fx→p)+~(x)(Fx→p))))",
                           " a/~(x)(Fx→p); b/~(x)(Fx→p)", 2, 0, 0));
    EXPECT_EQ(d.Line(6), L("(~(x)(Fx→p)+~(x)(Fx→p))", " R1", 5, 3, 0));
}

TEST(DerivedRuleTwo, WithoutTheTemplate) {
    Derived d({L("s", " Axiom", 1, 0, -1), L("t", " Axiom", 2, 0, -1), L("s", " HP", 3, 0, 1),
               L(kTemplateZero, " R1", 1, 2, 3)});
    EXPECT_EQ(d.Run(DerivedRuleTwo, 1, 2, 2),
              (Messages{"Cannot find: " + kTemplateZero, "Cannot perform Derived Rule 2."}));
    EXPECT_EQ(d.Count(), 4);
}

TEST(DerivedRuleTwo, RefusesAPremiseOutOfScope) {
    for (const auto& [marked, current] : std::vector<std::pair<int, int>>{{4, 2}, {2, 4}, {4, 4}}) {
        Derived d({L(kTemplateZero, " Axiom", 1, 0, -1), L("t", " Axiom", 2, 0, -1), L("s", " HP", 3, 0, 1),
                   L("r", " R1", 2, 3, 3), L("(s→r)", " RCP", 3, 4, -2)});
        EXPECT_EQ(d.Run(DerivedRuleTwo, marked, current, 1), Messages{"Cannot perform Derived Rule 2."});
        EXPECT_EQ(d.Count(), 5);
    }
}

// A premise that ends in a negation sign would cancel the substitution:
// the rule is refused before anything is written.
TEST(DerivedRuleTwo, RefusesWhatCancelsTheInstance) {
    Derived d({L(kTemplateZero, " Axiom", 1, 0, -1), L("s", " Axiom", 2, 0, -1), L("t~", " Axiom", 3, 0, -1)});
    EXPECT_EQ(d.Run(DerivedRuleTwo, 2, 3, 1), Messages{"Cannot perform Derived Rule 2."});
    EXPECT_EQ(d.Count(), 3);
    EXPECT_EQ(d.p.system.pendingLine, 0);
}

// ---------------------------------------------------------------------------
// Both rules

// Without a marked line (none yet, or one past the last line) the scratch
// slot and the empty slots are never read as a premise.
TEST(DerivedRules, WithoutAMarkedLineTheyRefuse) {
    struct Case {
        Command command;
        int marked;
        int current;
        const char* message;
    };
    const std::vector<Case> cases = {
        {DerivedRuleOne, 0, 3, "Selected lines do not satisfy conditions of DR 1."},
        {DerivedRuleOne, 4, 3, "Selected lines do not satisfy conditions of DR 1."},
        {DerivedRuleOne, 3, 4, "Selected lines do not satisfy conditions of DR 1."},
        {DerivedRuleTwo, 0, 3, "Cannot perform Derived Rule 2."},
        {DerivedRuleTwo, 4, 3, "Cannot perform Derived Rule 2."},
        {DerivedRuleTwo, 3, 4, "Cannot perform Derived Rule 2."},
    };
    for (const Case& c : cases) {
        Derived d({L(kTemplateZero, " Axiom", 1, 0, -1), L(kTemplateOne, " Axiom", 2, 0, -1),
                   L("(q→r)", " Axiom", 3, 0, -1)});
        // Texts that would chain, left in the scratch slot and past the last line.
        d.p.system.SetFormula(0, Cp("(p→q)"));
        d.p.system.SetFormula(4, Cp("(r→s)"));
        EXPECT_EQ(d.Run(c.command, c.marked, c.current, 1), Messages{c.message}) << c.marked << " " << c.current;
        EXPECT_EQ(d.Count(), 3);
        EXPECT_EQ(d.p.system.templateLine, (std::array<int, 3>{0, 0, 0}));
    }
}

// As a user gives them: the marked line by Ctrl+B and Enter, the cursor on
// the other line, F6 or F7 on the main bar.
TEST(DerivedRules, FromTheMainBar) {
    Derived d({L(kVariantOne, " Axiom", 1, 0, -1), L("(p→q)", " Axiom", 2, 0, -1), L("(q→r)", " Axiom", 3, 0, -1),
               L(kTemplateZero, " Axiom", 4, 0, -1)});
    auto at = [&d](int line) {
        d.p.view.cursorRow = line + 1;
        d.p.view.newRow = d.p.view.cursorRow;
        d.p.view.cursorCol = 6;
        d.p.view.newCol = 6;
    };
    auto run = [&d](const std::vector<std::string>& keys) {
        for (const std::string& k : keys) d.b.console.Key(k);
        try {
            MainLoop(d.p);
        } catch (const ScriptEnded&) {
        }
    };
    at(2);
    run({Ctrl('b'), kEnter});
    ASSERT_EQ(d.p.view.blockLine, 2);
    at(3);
    run({F(6)});
    ASSERT_EQ(d.Count(), 7);
    EXPECT_EQ(d.Line(5), L("((q→r)→((p→q)→(p→r)))", " a/q; b/r; c/p", 1, 0, 0));
    EXPECT_EQ(d.Line(7), L("(p→r)", " R1", 6, 2, 0));
    EXPECT_EQ(CellsUtf8(d.b.screen(), 8, 2, 9), "  7 (p→r)");
    EXPECT_EQ(TrimRight(CellsUtf8(d.b.screen(), 8, 60, 20)), "║ 6, 2 R1");

    // DR 2 on the same marked line and the conclusion.
    at(7);
    run({F(7)});
    ASSERT_EQ(d.Count(), 10);
    EXPECT_EQ(d.Line(8), L("((p→r)→((p→q)→((p→r)+(p→q))))", " p/(p→r); q/(p→q)", 4, 0, 0));
    EXPECT_EQ(d.Line(10), L("((p→r)+(p→q))", " R1", 9, 2, 0));
    EXPECT_EQ(d.b.Row(24).substr(0, 11), "Def 1  Def ");
}

}  // namespace
}  // namespace corvane::test
