#include "logic/rules/definitions.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "logic/language/code_page.h"
#include "logic/language/syntax.h"
#include "support/text.h"

namespace corvane::test {
namespace {

// ---------------------------------------------------------------------------
// The rewriting itself, as the plain functions give it.

struct Case {
    int number;
    std::string before;  // UTF-8
    std::string block;
    std::string after;
    std::string expected;  // the new line; empty when refused
};

void PrintTo(const Case& c, std::ostream* os) { *os << "Def " << c.number << " on " << c.block; }

class Rewriting : public ::testing::TestWithParam<Case> {};

TEST_P(Rewriting, GivesTheNewLineOrRefuses) {
    const Case& c = GetParam();
    const DefinitionResult result = ApplyDefinition(c.number, Cp(c.before), Cp(c.block), Cp(c.after), StandardSlotTemplate());
    if (c.expected.empty()) {
        EXPECT_EQ(result.outcome, DefinitionOutcome::kFitsNeither);
        EXPECT_EQ(result.formula, "");
    } else {
        EXPECT_EQ(result.outcome, DefinitionOutcome::kRewritten);
        EXPECT_EQ(result.formula, Cp(c.expected));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Definitions, Rewriting,
    ::testing::Values(
        // Def 1.
        Case{1, "(", "(p→q)", "→r)", "((~pvq)→r)"},
        Case{1, "", "(~~pvq)", "", "(~p→q)"},
        Case{1, "", "(pvq)", "", ""},
        // The sign goes in front of the whole operand, its quantifier
        // included: ~(x)φx, not (x)~φx, which says something else.
        Case{1, "", "((x)φx→p)", "", "(~(x)φxvp)"},
        Case{1, "", "((x)φx→(x)φx)", "", "(~(x)φxv(x)φx)"},
        Case{1, "", "((x)~φxvp)", "", ""},  // its "~" stands behind the quantifier
        Case{1, "", "(~p→q)", "", "(~~pvq)"},
        Case{1, "", "~(x)(Fx→Gx)", "", "~(x)(~FxvGx)"},
        Case{1, "", "(~(x)Fxvq)", "", "((x)Fx→q)"},
        Case{1, "", "(~~(x)Fxvq)", "", "(~(x)Fx→q)"},
        Case{1, "", "(p+q)", "", ""},
        Case{1, "", "p", "", ""},
        // Def 2.
        Case{2, "", "(p+q)", "", "~(~pv~q)"},
        Case{2, "", "~(~pv~q)", "", "(p+q)"},
        Case{2, "", "(~pv~q)", "", ""},
        Case{2, "", "~(pv~q)", "", ""},
        Case{2, "", "~(~pvq)", "", ""},
        Case{2, "", "~(p+q)", "", "~~(~pv~q)"},
        Case{2, "(s→", "((x)Fx+~q)", ")", "(s→~(~(x)Fxv~~q))"},
        Case{2, "", "~(~(x)Fxv~q)", "", "((x)Fx+q)"},
        Case{2, "", "~((x)~Fxv~q)", "", ""},
        Case{2, "", "~~(~~pv~q)", "", "~(~p+q)"},
        // Def 3.
        Case{3, "", "(p=q)", "", "((p→q)+(q→p))"},
        Case{3, "", "~(p=q)", "", ""},
        Case{3, "", "((p→q)+(q→p))", "", "(p=q)"},
        Case{3, "", "((p→q)+(r→p))", "", ""},
        Case{3, "", "((pvq)+(qvp))", "", ""},
        Case{3, "", "((p→(q+r))=~s)", "", "(((p→(q+r))→~s)+(~s→(p→(q+r))))"},
        Case{3, "", "(((p→(q+r))→~s)+(~s→(p→(q+r))))", "", "((p→(q+r))=~s)"},
        Case{3, "", "(x)(Fx=Gx)", "", "(x)((Fx→Gx)+(Gx→Fx))"},
        Case{3, "", "~(x)((Fx→Gx)+(Gx→Fx))", "", "~(x)(Fx=Gx)"},  // the prefix stays in front
        Case{3, "", "~((p→q)+(q→p))", "", ""},
        Case{3, "", "(~(p→q)+(q→p))", "", ""},  // an operand with a prefix is no bare implication
        Case{3, "", "((p→q)+(x)(q→p))", "", ""},
        Case{3, "", "((p→q)+(p→q))", "", ""},
        Case{3, "(r→", "(p=q)", ")", "(r→((p→q)+(q→p)))"},
        // Def 4, on the raw text.
        Case{4, "", "(Ex)", "φx", "~(x)~φx"},
        Case{4, "", "~(x)~", "φx", "(Ex)φx"},
        Case{4, "(", "(Ey)", "Fy→p)", "(~(y)~Fy→p)"},
        Case{4, "~", "~(z)~", "(Fz→Gz)", "~(Ez)(Fz→Gz)"},
        Case{4, "", "(x)", "φx", ""},
        Case{4, "", "~(x)", "~φx", ""},
        Case{4, "", "(Ex)φ", "x", ""},
        Case{4, "", "~(Ex)~", "φx", ""},  // more than five characters
        Case{4, "", "", "(Ex)φx", ""}));

TEST(Definitions, EachDirectionUndoesTheOther) {
    const SlotTemplate t = StandardSlotTemplate();
    const struct {
        int number;
        std::string formula;
    } cases[] = {{1, "((p→q)→~r)"}, {1, "(x)(~Fx→(Ey)Gy)"}, {1, "(~~p→q)"}, {1, "((x)Fx→~(Ey)Gy)"},
                 {2, "((pvq)+~(r→s))"}, {2, "((x)Fx+(Ey)~Gy)"},
                 {2, "~(x)(Fx+Gx)"}, {3, "((p+q)=(rvs))"}, {3, "~~(x)(Fx=~Gx)"}};
    for (const auto& c : cases) {
        const DefinitionResult there = ApplyDefinition(c.number, "", Cp(c.formula), "", t);
        ASSERT_EQ(there.outcome, DefinitionOutcome::kRewritten) << c.formula;
        EXPECT_NE(there.formula, Cp(c.formula));
        EXPECT_TRUE(FormulaFaults(there.formula).empty()) << c.formula;
        const DefinitionResult back = ApplyDefinition(c.number, "", there.formula, "", t);
        ASSERT_EQ(back.outcome, DefinitionOutcome::kRewritten) << c.formula;
        EXPECT_EQ(back.formula, Cp(c.formula));
    }
}

TEST(Definitions, ABlockThatIsNoFormulaIsToldApart) {
    const SlotTemplate t = StandardSlotTemplate();
    for (int number : {1, 2, 3}) {
        for (const char* block : {"(p→q", "p→q)", "(p→q)→", "(p→3)", "pq"}) {
            EXPECT_EQ(ApplyDefinition(number, "(", Cp(block), ")", t).outcome, DefinitionOutcome::kNotAFormula)
                << number << " " << block;
        }
    }
    // Definition 4 reads no formula: a block that does not fit is refused.
    EXPECT_EQ(ApplyDefinition(4, "", Cp("(p→q"), "", t).outcome, DefinitionOutcome::kFitsNeither);
}

TEST(Definitions, TheBlockMustBeOneWholeFormulaOfItsLine) {
    // The check lets letters and negation signs stand behind a whole
    // formula, and a block may end where an atom goes on: such a block is
    // no formula of its line and is rewritten by no definition.
    const SlotTemplate t = StandardSlotTemplate();
    EXPECT_EQ(ApplyDefinition(1, "", Cp("(p→q)r"), "", t).outcome, DefinitionOutcome::kFitsNeither);
    EXPECT_EQ(ApplyDefinition(2, "", Cp("(p+q)~"), "", t).outcome, DefinitionOutcome::kFitsNeither);
    EXPECT_EQ(ApplyDefinition(3, "", Cp("((p→q)+(q→p))Fx"), "", t).outcome, DefinitionOutcome::kFitsNeither);
    EXPECT_EQ(ApplyDefinition(1, "(", Cp("(p→q)"), "x→r)", t).outcome, DefinitionOutcome::kFitsNeither);
    EXPECT_EQ(ApplyDefinition(1, "(", Cp("(p→q)"), "→r)", t).outcome, DefinitionOutcome::kRewritten);
}

TEST(Definitions, TheWordNamesTheDefinition) {
    EXPECT_EQ(DefinitionWord(1), "D1");
    EXPECT_EQ(DefinitionWord(4), "D4");
}

TEST(Definitions, TransformSlotsLeavesTheSlotsAloneWhenNothingFits) {
    const SlotTemplate t = StandardSlotTemplate();
    Slots slots;
    slots[0] = "(";
    slots[41] = Cp("→r)");
    ASSERT_TRUE(DecomposeQuietly(Cp("((p→q)+(r→p))"), t, slots));
    const Slots before = slots;
    EXPECT_FALSE(TransformSlots(3, Cp("((p→q)+(r→p))"), slots, t));
    EXPECT_EQ(slots, before);
    EXPECT_FALSE(TransformSlots(1, Cp("((p→q)+(r→p))"), slots, t));
    // A number that names no slot definition fits nothing.
    EXPECT_FALSE(TransformSlots(4, Cp("((p→q)+(r→p))"), slots, t));
    EXPECT_EQ(slots, before);
}

}  // namespace
}  // namespace corvane::test
