/*
 * Checks how conditional proofs are opened, recorded and discharged. Opening pushes a hypothesis's
 * line number on a stack in the ProofSystem and makes it the current scope; closing pops it and
 * returns to the enclosing one. The stack holds numbers only, so DischargeLine and OpenHypotheses
 * read the formulas from the system's lines, and the tests set both the lines and lineCount before
 * calling them. Splitting a whole formula into slots is tested here too.
 */
#include "logic/rules/conditional_proof.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane::test {
namespace {

// The code page 437 arrow. As a separate string, its hex escape cannot swallow a following letter
// that is also a hex digit.
const std::string kImp(1, '\x1A');

// Entries count from 1, so open[0] is compared with hypothesisStack[1]. With no proof open, both
// the scope and the innermost hypothesis are 0.
void ExpectStack(const ProofSystem& sys, const std::vector<int>& open) {
    ASSERT_EQ(sys.hypothesisDepth, static_cast<int>(open.size()));
    for (std::size_t k = 0; k < open.size(); ++k) EXPECT_EQ(sys.hypothesisStack[k + 1], open[k]) << "entry " << k + 1;
    EXPECT_EQ(sys.currentScope, open.empty() ? 0 : open.back());
    EXPECT_EQ(InnermostHypothesis(sys), open.empty() ? 0 : open.back());
}

TEST(ConditionalProof, TheLinesItWrites) {
    EXPECT_EQ(HypothesisLine("(p" + kImp + "q)", 7), (ProofLine{"(p" + kImp + "q)", " HP", 7, 0, kScopeHypothesis}));
    struct Case {
        std::string hypothesis;
        int hypothesisLine;
        std::string conclusion;
        int conclusionLine;
        // Proofs open before the discharge, counting the one it closes: 1 gives the outer scope,
        // while 2 and 10 give the nested one.
        int depth;
        ProofLine line;
    };
    const std::vector<Case> cases = {
        {"p", 1, "q", 3, 1, {"(p" + kImp + "q)", " RCP", 1, 3, kScopeOuterDischarge}},
        {"p", 4, "p", 4, 1, {"(p" + kImp + "p)", " RCP", 4, 4, kScopeOuterDischarge}},
        {"~(x)\xED" "x", 6, "(q+r)", 8, 2, {"(~(x)\xED" "x" + kImp + "(q+r))", " RCP", 6, 8, kScopeNestedDischarge}},
        {"(p" + kImp + "q)", 9, "r", 12, 10, {"((p" + kImp + "q)" + kImp + "r)", " RCP", 9, 12, kScopeNestedDischarge}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DischargeLine(c.hypothesis, c.hypothesisLine, c.conclusion, c.conclusionLine, c.depth), c.line)
            << c.line.formula;
        EXPECT_EQ(DischargeFormula(c.hypothesis, c.conclusion), c.line.formula);
        EXPECT_EQ(DischargeScope(c.depth), c.line.scope);
    }
}

TEST(ConditionalProof, OpeningAndClosingKeepTheStackAndTheScope) {
    ProofSystem sys;
    EXPECT_FALSE(CloseProof(sys));
    ExpectStack(sys, {});
    std::vector<int> open;
    // Line numbers in steps of three differ from the depth, so storing k in place of the line
    // would show.
    for (int k = 1; k <= kMaxOpenProofs; ++k) {
        EXPECT_TRUE(CanOpenProof(sys.hypothesisDepth));
        EXPECT_TRUE(OpenProof(sys, 3 * k));
        open.push_back(3 * k);
        ExpectStack(sys, open);
    }
    EXPECT_FALSE(CanOpenProof(sys.hypothesisDepth));
    // A refused opening must leave the full stack as it was, without 99 on it.
    EXPECT_FALSE(OpenProof(sys, 99));
    ExpectStack(sys, open);
    while (!open.empty()) {
        EXPECT_TRUE(CloseProof(sys));
        open.pop_back();
        ExpectStack(sys, open);
    }
    EXPECT_FALSE(CloseProof(sys));
    EXPECT_EQ(sys, ProofSystem{});  // nothing left behind of the closed proofs
}

TEST(ConditionalProof, TheDischargeOfASystemFollowsItsLastLine) {
    ProofSystem sys;
    EXPECT_FALSE(DischargeLine(sys).has_value());
    sys.SetLine(1, ProofLine{"p", " Axiom", 1, 0, kScopeAxiom});
    sys.SetLine(2, HypothesisLine("q", 2));
    sys.SetLine(3, ProofLine{"r", " R1", 1, 2, 2});
    sys.lineCount = 3;
    EXPECT_FALSE(DischargeLine(sys).has_value());  // no proof open
    OpenProof(sys, 2);
    EXPECT_EQ(DischargeLine(sys), (ProofLine{"(q" + kImp + "r)", " RCP", 2, 3, kScopeOuterDischarge}));
    sys.SetLine(4, HypothesisLine("s", 4));
    sys.lineCount = 4;
    OpenProof(sys, 4);
    EXPECT_EQ(DischargeLine(sys), (ProofLine{"(s" + kImp + "s)", " RCP", 4, 4, kScopeNestedDischarge}));
}

TEST(ConditionalProof, SlotsOfWholeTextGiveTheTextBack) {
    struct Case {
        std::string text;
        bool formula;
        std::string connective;  // slot 25
    };
    const std::vector<Case> cases = {
        {"((p" + kImp + "q)" + kImp + "(~q" + kImp + "~p))", true, kImp},
        {"~(x)(\xED" "x+q)", true, "+"},
        {"p", true, ""},
        {"(r" + kImp + "p)xz", true, kImp},  // letters behind the whole formula stay behind it
        {"~~p~", true, ""},
        {"(p" + kImp, false, ""},
        {"(p" + kImp + "(p)", false, ""},
    };
    for (const Case& c : cases) {
        Slots slots;
        // Left over from an earlier formula, this text would turn up in the joined slots below
        // unless the call clears it, also when it returns false. Slots 0 and 41 hold the text
        // around the block and must survive.
        slots[5] = "stale";
        slots[0] = "before";
        slots[41] = "after";
        EXPECT_EQ(SlotsOfWholeText(c.text, StandardSlotTemplate(), slots), c.formula) << c.text;
        EXPECT_EQ(JoinSlots(slots, 1, kTemplateSlots, 1), c.formula ? c.text : "") << c.text;
        EXPECT_EQ(slots[25], c.connective) << c.text;
        EXPECT_EQ(slots[0], "before");
        EXPECT_EQ(slots[41], "after");
    }
}

TEST(ConditionalProof, TheOpenHypothesesOutermostFirst) {
    ProofSystem sys;
    EXPECT_TRUE(OpenHypotheses(sys).empty());
    sys.SetLine(1, HypothesisLine("p", 1));
    sys.SetLine(2, ProofLine{"q", " R1", 1, 1, 1});
    sys.SetLine(3, HypothesisLine("(r" + kImp + "s)", 3));
    sys.lineCount = 3;
    OpenProof(sys, 1);
    OpenProof(sys, 3);
    const std::vector<OpenHypothesis> open = OpenHypotheses(sys);
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0].line, 1);
    EXPECT_EQ(open[0].formula, "p");
    EXPECT_EQ(open[1].line, 3);
    EXPECT_EQ(open[1].formula, "(r" + kImp + "s)");
    // A number on the stack that is no line (a system cut short) has no formula.
    sys.lineCount = 2;
    // Row 3 still has its text, but it now lies past lineCount, so the entry keeps its number and
    // loses its formula.
    const std::vector<OpenHypothesis> cut = OpenHypotheses(sys);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[1].line, 3);
    EXPECT_EQ(cut[1].formula, "");
    CloseProof(sys);
    EXPECT_EQ(OpenHypotheses(sys).size(), 1u);
}

}  // namespace
}  // namespace corvane::test
