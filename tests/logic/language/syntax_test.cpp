#include <gtest/gtest.h>

#include <ostream>

#include <map>
#include <string>
#include <vector>

#include "logic/language/syntax.h"
#include "support/text.h"

namespace corvane::test {
namespace {

struct FaultCase {
    const char* formula;  // UTF-8; → is the implication sign
    std::vector<std::string> faults;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.formula; }

class Faults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Faults, AreTheDisplaysOfTheCheck) {
    const FaultCase& c = GetParam();
    EXPECT_EQ(FormulaFaults(Cp(c.formula)), c.faults) << c.formula;
}

const std::vector<std::string> kNone;
const std::vector<std::string> kBracket{kBracketMessage};
const std::vector<std::string> kVariable{kVariableMessage};

INSTANTIATE_TEST_SUITE_P(
    Accepted, Faults,
    ::testing::Values(FaultCase{"(p→q)", kNone}, FaultCase{"~(p→~q)", kNone}, FaultCase{"((p→q)→(~q→~p))", kNone},
                      FaultCase{"(x)(Fx→Gx)", kNone}, FaultCase{"~(Ex)~Fx", kNone}, FaultCase{"φx", kNone},
                      FaultCase{"~~p", kNone}, FaultCase{"P", kNone}, FaultCase{"(Px→q)", kNone},
                      FaultCase{"Pxyzw", kNone}, FaultCase{"(pvq)", kNone}, FaultCase{"((p+q)=(q+p))", kNone},
                      FaultCase{"(Ex)(Fxy→(y)Gy)", kNone}, FaultCase{"", kNone}, FaultCase{"p~", kNone},
                      FaultCase{"~", kNone}, FaultCase{"(p→q)r", kNone}));

INSTANTIATE_TEST_SUITE_P(
    Refused, Faults,
    ::testing::Values(FaultCase{"p→q", kBracket}, FaultCase{"((p→q))", kBracket}, FaultCase{"(p)", kBracket},
                      FaultCase{"(Ep)", kBracket}, FaultCase{"(px)", kBracket}, FaultCase{"(p→q", kBracket},
                      FaultCase{"(pq→r)", kBracket}, FaultCase{"pq", kVariable}, FaultCase{"x", kVariable},
                      FaultCase{"PQ", kVariable}, FaultCase{"Pxyzwx", kVariable}, FaultCase{"~x", kVariable},
                      FaultCase{"(p→3)", {"   " + kIllegalMessage}},
                      FaultCase{"(p q)", {kBracketMessage, "  " + kIllegalMessage}},
                      FaultCase{"p1", {kVariableMessage, " " + kIllegalMessage}},
                      FaultCase{"(p→q)#", {"     " + kIllegalMessage}},
                      FaultCase{"(#→$)", {" " + kIllegalMessage}}));

const std::vector<std::string> kMisplaced{kMisplacedMessage};

// Texts the scan passes that are read whole as well: what the slots can
// hold at every depth is accepted, and nothing else.
INSTANTIATE_TEST_SUITE_P(
    ReadWhole, Faults,
    ::testing::Values(FaultCase{"(a→~Gxyyy)", kNone}, FaultCase{"(x)(y)(z)(w)(p→q)", kNone},
                      FaultCase{"~(x)~(y)(Ez)~(w)~(Fxyzw→~(Ex)(Ey)(Ez)(Ew)~~Gw)", kNone},
                      FaultCase{"(((p→q)→r)v(φxyzw+~~(x)~s))", kNone}, FaultCase{"(x)Fx", kNone},
                      FaultCase{"~(Ew)~p", kNone}, FaultCase{"(p→q)~", kNone}, FaultCase{"(p→q)~r", kNone},
                      FaultCase{"(x)(Fx→Gx)y", kNone}, FaultCase{"((p→q)→(~q→~p))φ", kNone},
                      // Five argument letters, in an operand at any depth.
                      FaultCase{"(a→~Gxyyyy)", kVariable}, FaultCase{"((Fxxxxx→p)→q)", kVariable},
                      FaultCase{"(Fxxxxx→p)", kVariable}, FaultCase{"(p→(q→(x)~φwxyzw))", kVariable},
                      // Five quantifiers in one prefix, at any depth.
                      FaultCase{"(((x)(y)(z)(w)(x)(p→q)→r)→s)", kMisplaced},
                      FaultCase{"(x)(y)(z)(w)(x)~p", kMisplaced}, FaultCase{"(x)(y)(z)(w)(x)(p→q)", kMisplaced},
                      FaultCase{"(p→~(x)~(y)~(z)~(w)~(Ex)q)", kMisplaced},
                      // An operand without a body.
                      FaultCase{"(p→~)", kVariable}, FaultCase{"(→p)", kVariable}, FaultCase{"(p→)", kVariable},
                      FaultCase{"(x→p)", kVariable}, FaultCase{"(x)", kVariable}, FaultCase{"~(x)~", kVariable},
                      // Anything else the slots would cut short or misread.
                      FaultCase{"(p→(q→r)s)", kBracket}, FaultCase{"((p→q)x→r)", kBracket},
                      FaultCase{"(p→q)(r→s)", kBracket}, FaultCase{"(p→q)→(r)", kBracket},
                      FaultCase{"((a)→p→q)", kBracket}, FaultCase{"(x)Fx)→((y)", kBracket},
                      // The first fault from the left decides the message.
                      FaultCase{"(Fxxxxx→(x)(y)(z)(w)(x)p)", kVariable},
                      // Without brackets the whole text is one atom after its negations.
                      FaultCase{"ab~p", kVariable}, FaultCase{"Fxab", kVariable}, FaultCase{"Fxpq", kVariable},
                      FaultCase{"E", kVariable}, FaultCase{"~Ex", kVariable}, FaultCase{"p~q", kVariable},
                      FaultCase{"pq~", kNone}, FaultCase{"~~Fxyzw", kNone}, FaultCase{"~φ", kNone},
                      FaultCase{"((x)(y)(z)(w)(x)p→Fxxxxx)", kMisplaced}));

TEST(SymbolScore, SumsTheFirstPositionsOfTheSymbols) {
    EXPECT_EQ(SymbolScore("", 5), -1);
    EXPECT_EQ(SymbolScore("p", 5), 0);
    EXPECT_EQ(SymbolScore(Cp("(p→q)"), 3), 3);
    EXPECT_EQ(SymbolScore(Cp("(p→q)"), 5), 3 + 1 + 5);
    EXPECT_EQ(SymbolScore("(pvq)", 0), 0);
    EXPECT_EQ(SymbolScore("~p", 5), 0);
    EXPECT_EQ(SymbolScore("~p", 6), 1);
    EXPECT_GT(SymbolScore("=", 3), 0);
}

struct SlotCase {
    const char* formula;
    std::map<int, std::string> slots;  // every other slot 1..40 is empty
};

void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.formula; }

class Decomposition : public ::testing::TestWithParam<SlotCase> {};

TEST_P(Decomposition, FillsTheSlots) {
    const SlotCase& c = GetParam();
    Slots slots;
    slots[0] = "before";
    slots[41] = "after";
    ASSERT_TRUE(DecomposeQuietly(Cp(c.formula), StandardSlotTemplate(), slots)) << c.formula;
    for (int k = 1; k <= 40; ++k) {
        const auto found = c.slots.find(k);
        EXPECT_EQ(slots[static_cast<std::size_t>(k)], found == c.slots.end() ? "" : Cp(found->second))
            << c.formula << " slot " << k;
    }
    EXPECT_EQ(slots[0], "before");
    EXPECT_EQ(slots[41], "after");
}

INSTANTIATE_TEST_SUITE_P(
    Formulas, Decomposition,
    ::testing::Values(
        SlotCase{"(p→q)", {{10, "("}, {20, "p"}, {25, "→"}, {35, "q"}, {40, ")"}}},
        SlotCase{"~(p→~q)", {{9, "~"}, {10, "("}, {20, "p"}, {25, "→"}, {34, "~"}, {35, "q"}, {40, ")"}}},
        SlotCase{"((p→q)→(~q→~p))",
                 {{10, "("}, {20, "(p→q)"}, {25, "→"}, {35, "(~q→~p)"}, {40, ")"}}},
        SlotCase{"~(x)~~(Ey)(Fxy→Gx)",
                 {{1, "~"}, {2, "(x)"}, {3, "~~"}, {4, "(Ey)"}, {10, "("}, {20, "F"}, {21, "x"}, {22, "y"},
                  {25, "→"}, {35, "G"}, {36, "x"}, {40, ")"}}},
        SlotCase{"(x)~(φxy→~~(z)~p)",
                 {{2, "(x)"}, {9, "~"}, {10, "("}, {20, "φ"}, {21, "x"}, {22, "y"}, {25, "→"}, {26, "~~"},
                  {27, "(z)"}, {34, "~"}, {35, "p"}, {40, ")"}}},
        SlotCase{"(~(pvq)+r)", {{10, "("}, {19, "~"}, {20, "(pvq)"}, {25, "+"}, {35, "r"}, {40, ")"}}},
        SlotCase{"(Pxyzw=q)",
                 {{10, "("}, {20, "P"}, {21, "x"}, {22, "y"}, {23, "z"}, {24, "w"}, {25, "="}, {35, "q"}, {40, ")"}}},
        // Without a connective only the outer prefix means anything.
        SlotCase{"~~p", {{9, "~~"}, {10, "p"}}},
        SlotCase{"~(x)~φx", {{1, "~"}, {2, "(x)"}, {9, "~"}, {10, "φ"}, {20, "x"}}},
        // Four quantifiers and four argument letters fill their slots.
        SlotCase{"~(x)~(y)(Ez)~~(w)(Fxyzw→~(Ex)(Ey)(Ez)(Ew)~Gwxyz)",
                 {{1, "~"}, {2, "(x)"}, {3, "~"}, {4, "(y)"}, {6, "(Ez)"}, {7, "~~"}, {8, "(w)"}, {10, "("},
                  {20, "F"}, {21, "x"}, {22, "y"}, {23, "z"}, {24, "w"}, {25, "→"}, {26, "~"}, {27, "(Ex)"},
                  {29, "(Ey)"}, {31, "(Ez)"}, {33, "(Ew)"}, {34, "~"}, {35, "G"}, {36, "w"}, {37, "x"},
                  {38, "y"}, {39, "z"}, {40, ")"}}},
        // What follows the whole formula stays out of the slots.
        SlotCase{"(p→q)~r", {{10, "("}, {20, "p"}, {25, "→"}, {35, "q"}, {40, ")"}}}));

TEST(Decomposition, RefusedTextLeavesTheSlotsEmpty) {
    Slots slots;
    slots[20] = "stale";
    EXPECT_FALSE(DecomposeQuietly("pq", StandardSlotTemplate(), slots));
    EXPECT_EQ(slots[20], "");
}

// A text that is one formula whole, and what may stand behind one.
TEST(PassesWholeFormula, AllowsNothingBehindTheFormulaButCancellingNegations) {
    struct Case {
        const char* formula;
        bool whole;                  // negationsMayFollow false
        bool withNegationsBehind;    // negationsMayFollow true
    };
    const Case cases[] = {
        {"", true, true},
        {"(p→q)", true, true},
        {"~(x)(Fx→Gx)", true, true},
        {"Fxy", true, true},
        {"(p→q)r", false, false},
        {"(x)(Fx→Gx)y", false, false},
        {"(p→q)~", false, true},
        {"p~~", false, true},
        {"p~q", false, false},
        // No formula at the start: all of the text stands behind.
        {"~", false, true},
        {"~~", false, true},
        {"(p→q", false, false},
        {"→p", false, false},
    };
    for (const Case& c : cases) {
        const std::string text = Cp(c.formula);
        EXPECT_EQ(PassesWholeFormula(text), c.whole) << c.formula;
        EXPECT_EQ(PassesWholeFormula(text, true), c.withNegationsBehind) << c.formula;
    }
}

}  // namespace
}  // namespace corvane::test
