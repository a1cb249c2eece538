// The figure of the line texts that the store keeps as it is written.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "logic/store/proof_system.h"

namespace corvane::test {
namespace {

TEST(TextMemory, TheWritersOfASlotKeepTheFigure) {
    ProofSystem sys;
    EXPECT_EQ(sys.LineTextBytes(), 0u);
    struct Step {
        const char* name;
        std::function<void(ProofSystem&)> write;
        std::size_t bytes;  // the figure after the step
    };
    const std::vector<Step> steps = {
        {"SetLine", [](ProofSystem& s) { s.SetLine(3, ProofLine{"(p+q)", " Axiom", 3, 0, -1}); }, 11},
        {"SetLineOverALine", [](ProofSystem& s) { s.SetLine(3, ProofLine{"p", " R1", 1, 2, 0}); }, 4},
        {"SetFormula", [](ProofSystem& s) { s.SetFormula(3, "(q+r)"); }, 8},
        {"SetJustification", [](ProofSystem& s) { s.SetJustification(3, " RR"); }, 8},
        {"ScratchSlot", [](ProofSystem& s) { s.SetFormula(0, "pq"); }, 10},
        {"LastSlot", [](ProofSystem& s) { s.SetJustification(maxLines, " HP"); }, 13},
        {"MoveOntoAnEmptySlot", [](ProofSystem& s) { s.MoveLine(3, 4); }, 13},
        {"MoveOntoAFullSlot", [](ProofSystem& s) { s.MoveLine(0, 4); }, 5},
        {"MoveOntoItself", [](ProofSystem& s) { s.MoveLine(4, 4); }, 5},
        {"ClearLine", [](ProofSystem& s) { s.ClearLine(maxLines); }, 2},
    };
    for (const Step& step : steps) {
        step.write(sys);
        EXPECT_EQ(sys.LineTextBytes(), step.bytes) << step.name;
        EXPECT_EQ(sys.CountTextBytes(), step.bytes) << step.name;
    }
    // A move leaves the slot it came from empty.
    EXPECT_EQ(sys.line(4), (ProofLine{"pq", "", 0, 0, 0}));
    EXPECT_EQ(sys.line(0), ProofLine{});
    EXPECT_EQ(sys.line(3), ProofLine{});
    sys.ClearLines();
    EXPECT_EQ(sys.LineTextBytes(), 0u);
    EXPECT_EQ(sys, ProofSystem{});
}

TEST(TextMemory, RecountTakesTheFigureFromTheSlots) {
    ProofSystem sys;
    sys.line(7).formula = "(p+q)";
    sys.line(0).justification = " R1";
    EXPECT_EQ(sys.LineTextBytes(), 0u);
    sys.RecountTextBytes();
    EXPECT_EQ(sys.LineTextBytes(), 8u);
}

}  // namespace
}  // namespace corvane::test
