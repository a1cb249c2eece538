/*
 * These tests take the rules that detach twice from a template theorem through their plain
 * functions, first judging which lines can be the template, then planning what it yields. Template
 * lookup compares normal forms, so an alphabetic variant serves as well as the theorem itself. The
 * replacement lists expected of the two-line fit have the order the planning step takes, as with
 * q, r, p in both tables. Formulas are written in UTF-8 and pass through Cp before a call, because
 * the logic works on code page text.
 */
#include "logic/rules/derived_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "logic/language/code_page.h"
#include "support/text.h"
#include "logic/rules/derived_templates.h"

namespace corvane::test {
namespace {

// A line with its formula in UTF-8.
ProofLine L(const std::string& formula, const std::string& justification, int ref1, int ref2, int scope) {
    return ProofLine{Cp(formula), Cp(justification), ref1, ref2, scope};
}

// Atoms are renamed p, q, r in order of first appearance. In ((q→r)→((p→q)→(p→r))) q becomes p, r
// becomes q and p becomes r, which gives kTemplateOne. A piece such as φx is renamed as one atom.
TEST(DerivedRulesPlain, FormsAreTheNormalForm) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {kVariantOne, kTemplateOne},
        {kTemplateOne, kTemplateOne},
        {"((q→r)→((p→q)→(p→r)))", kTemplateOne},  // letters in another order
        {"((φx→σx)→((τx→φx)→(τx→σx)))", kTemplateOne},
        {"(s→(t→(s+t)))", kTemplateZero},
        {kVariantTwo, kTemplateTwo},
        {"((a→b)→((c→a)→(c→a)))", "((p→q)→((r→p)→(r→p)))"},
        {"(q→p)", "(p→q)"},
        {"((Fx→a)→b)", "((Fx→p)→q)"},  // capitals are no atoms here
        {"(p→p)", "(p→p)"},
    };
    for (const auto& [formula, form] : cases) EXPECT_EQ(FormOf(Cp(formula)), Cp(form)) << formula;
    EXPECT_TRUE(NormalisesTo(Cp(kVariantOne), Cp(kTemplateOne)));
    EXPECT_FALSE(NormalisesTo(Cp(kVariantOne), Cp(kTemplateTwo)));
    // Which atoms repeat is part of the form: this one ends in (r→p) where the template ends in
    // (r→q), so equal shape is not enough.
    EXPECT_FALSE(NormalisesTo(Cp("((a→b)→((c→a)→(c→a)))"), Cp(kTemplateOne)));
}

TEST(DerivedRulesPlain, TemplateLinesStandOutsideEveryConditionalProof) {
    struct Case {
        ProofLine line;
        bool serves;
    };
    // All rows but the last hold the same formula, so there the scope alone decides. A positive
    // scope such as 3 is the number of the line that opened the proof.
    const std::vector<Case> cases = {
        {L(kVariantOne, " Axiom", 1, 0, kScopeAxiom), true},
        {L(kVariantOne, " R1", 3, 4, kScopeOutside), true},
        {L(kVariantOne, " RCP", 3, 6, kScopeOuterDischarge), true},
        {L(kVariantOne, " R1", 4, 5, 3), false},                    // inside the proof opened at line 3
        {L(kVariantOne, " HP", 3, 0, kScopeHypothesis), false},     // a hypothesis
        {L(kVariantOne, " RCP", 3, 6, kScopeNestedDischarge), false},  // closes a nested proof
        {L(kVariantTwo, " Axiom", 1, 0, kScopeAxiom), false},       // another template
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ServesAsTemplate(c.line, Cp(kTemplateOne)), c.serves) << c.line.justification << c.line.scope;
    }

    ProofSystem sys;
    for (const ProofLine& l : {L("(p→q)", " Axiom", 1, 0, -1), L("s", " HP", 2, 0, 1), L(kVariantOne, " R1", 1, 2, 2),
                               L("(s→x)", " RCP", 2, 3, -2), L(kOtherVariantOne, " R1", 1, 1, 0),
                               L(kVariantOne, " R1", 1, 1, 0)}) {
        ++sys.lineCount;
        sys.SetLine(sys.lineCount, l);
    }
    EXPECT_EQ(FindTemplate(sys, Cp(kTemplateOne)), 5);
    EXPECT_EQ(FindTemplate(sys, Cp(kTemplateTwo)), 0);
    EXPECT_EQ(FindTemplate(sys, Cp(kTemplateZero)), 0);
    // A remembered line: by its number.
    EXPECT_FALSE(ServesAsTemplate(sys, 3, Cp(kTemplateOne)));
    EXPECT_TRUE(ServesAsTemplate(sys, 6, Cp(kTemplateOne)));
    // FindTemplate returns 0 when it finds nothing, so 0 must not pass as a remembered line.
    EXPECT_FALSE(ServesAsTemplate(sys, 0, Cp(kTemplateOne)));
    sys.lineCount = 4;  // lines past the last one do not count
    EXPECT_EQ(FindTemplate(sys, Cp(kTemplateOne)), 0);
    EXPECT_FALSE(ServesAsTemplate(sys, 5, Cp(kTemplateOne)));
}

TEST(DerivedRulesPlain, WhichCaseOfTheSyllogismTwoLinesFit) {
    struct Case {
        std::string marked;
        std::string current;
        int templateIndex;  // -1: they do not chain
        std::vector<std::string> replacements;
    };
    // The replacements stand in the order in which the template's letters first appear. For (p→q)
    // and (q→r) they are q, r, p; put for p, q, r in kTemplateOne they give ((q→r)→((p→q)→(p→r))),
    // whose antecedents are the current and the marked line. The chain case is the reverse: the
    // current line's consequent is the marked line's antecedent.
    const std::vector<Case> cases = {
        {"(p→q)", "(q→r)", kSyllogismTemplate, {"q", "r", "p"}},
        {"(q→r)", "(p→q)", kChainTemplate, {"p", "q", "r"}},
        // Both cases fit; the first one is taken.
        {"(p→q)", "(q→p)", kSyllogismTemplate, {"q", "p", "p"}},
        // The operands with their own prefixes.
        {"((p+q)→~(x)Fx)", "(~(x)Fx→~r)", kSyllogismTemplate, {"~(x)Fx", "~r", "(p+q)"}},
        {"(~r→s)", "((p→q)→~r)", kChainTemplate, {"(p→q)", "~r", "s"}},
        {"(p→q)", "(r→s)", -1, {}},
        {"(p→q)", "(~q→r)", -1, {}},  // the text must be the same
        {"~(p→q)", "(q→r)", -1, {}},
        {"(p→q)", "(x)(q→r)", -1, {}},
        {"(p+q)", "(q→r)", -1, {}},
        {"(p→q)", "(qvr)", -1, {}},
        {"(p→q)", "q", -1, {}},
        {"(p→q)", "(q→", -1, {}},  // no formula
    };
    const SlotTemplate slotTemplate = StandardSlotTemplate();
    for (const Case& c : cases) {
        const std::optional<SyllogismFit> fit = FitSyllogism(Cp(c.marked), Cp(c.current), slotTemplate);
        const std::string name = c.marked + " " + c.current;
        if (c.templateIndex < 0) {
            EXPECT_FALSE(fit.has_value()) << name;
            continue;
        }
        ASSERT_TRUE(fit.has_value()) << name;
        EXPECT_EQ(fit->templateIndex, c.templateIndex) << name;
        ReplacementList expected;
        for (const std::string& r : c.replacements) expected.push_back(Cp(r));
        EXPECT_EQ(fit->replacements, expected) << name;
    }
    // The second argument comes first, so the conjunction planned from these replacements is
    // (t+s).
    EXPECT_EQ(ConjunctionReplacements("s", "t"), (ReplacementList{"t", "s"}));
}

TEST(DerivedRulesPlain, TheThreeStepsFromATemplateLine) {
    struct Case {
        std::string templateFormula;
        std::vector<std::string> replacements;
        std::vector<std::string> steps;  // instance, justification, antecedent, middle, antecedent, conclusion
    };
    // All letters are replaced at once. With t for s and s for t, replacing one after the other
    // would first merge both into t and lose the difference; the instance expected here is
    // (t→(s→(t+s))). The justification names the letters of the template line itself, not those of
    // its normal form.
    const std::vector<Case> cases = {
        {kVariantOne,
         {"q", "r", "p"},
         {"((q→r)→((p→q)→(p→r)))", " a/q; b/r; c/p", "(q→r)", "((p→q)→(p→r))", "(p→q)", "(p→r)"}},
        {kVariantTwo,
         {"p", "q", "r"},
         {"((p→q)→((q→r)→(p→r)))", " d/p; e/q; f/r", "(p→q)", "((q→r)→(p→r))", "(q→r)", "(p→r)"}},
        {"(s→(t→(s+t)))",
         {"t", "s"},
         {"(t→(s→(t+s)))", " s/t; t/s", "t", "(s→(t+s))", "s", "(t+s)"}},
        {kTemplateZero,
         {"(p→q)", "~r"},
         {"((p→q)→(~r→((p→q)+~r)))", " p/(p→q); q/~r", "(p→q)", "(~r→((p→q)+~r))", "~r", "((p→q)+~r)"}},
        // Nothing without a replacement for each variable, or with one that cancels.
        {kVariantOne, {"q", "", "p"}, {}},
        {kVariantOne, {"q", "r"}, {}},
        {kTemplateZero, {"t~", "s"}, {}},
        // A theorem that does not detach twice.
        {"(p→q)", {"r", "s"}, {}},
    };
    const SlotTemplate slotTemplate = StandardSlotTemplate();
    for (const Case& c : cases) {
        ReplacementList replacements;
        for (const std::string& r : c.replacements) replacements.push_back(Cp(r));
        const std::optional<TemplateSteps> steps = PlanTemplate(Cp(c.templateFormula), replacements, slotTemplate);
        // An empty list marks a row that must yield no plan. (p→q) with r and s becomes (r→s), and
        // s is no implication to detach from again.
        if (c.steps.empty()) {
            EXPECT_FALSE(steps.has_value()) << c.templateFormula;
            continue;
        }
        ASSERT_TRUE(steps.has_value()) << c.templateFormula;
        // Each detachment takes an antecedent off the text before it: the instance without the
        // first antecedent is the middle, and the middle without the second is the conclusion.
        EXPECT_EQ(steps->instance, Cp(c.steps[0])) << c.templateFormula;
        EXPECT_EQ(steps->justification, Cp(c.steps[1])) << c.templateFormula;
        EXPECT_EQ(steps->firstAntecedent, Cp(c.steps[2])) << c.templateFormula;
        EXPECT_EQ(steps->middle, Cp(c.steps[3])) << c.templateFormula;
        EXPECT_EQ(steps->secondAntecedent, Cp(c.steps[4])) << c.templateFormula;
        EXPECT_EQ(steps->conclusion, Cp(c.steps[5])) << c.templateFormula;
    }
}

}  // namespace
}  // namespace corvane::test
