#include "logic/rules/substitution.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/language/code_page.h"
#include "support/text.h"

namespace corvane::test {
namespace {

TEST(SubstituteVariables, Cases) {
    struct Case {
        std::string formula;
        ReplacementList replacements;
        SubstitutionOutcome::Kind kind;
        std::string result;
        std::string justification;
    };
    using K = SubstitutionOutcome::Kind;
    const Case cases[] = {
        {"(p→q)", {"q", "p"}, K::kMade, "(q→p)", " p/q; q/p"},
        {"(p→(q→p))", {"(rvs)", ""}, K::kMade, "((rvs)→(q→(rvs)))", " p/(rvs)"},
        {"(p→(q→s))", {"(qvr)", "", "~t"}, K::kMade, "((qvr)→(q→~t))", " p/(qvr); s/~t"},
        {"(q→(p→q))", {"r", "s"}, K::kMade, "(r→(s→r))", " q/r; p/s"},
        {"(φx→p)", {"(Fx+Gx)", ""}, K::kMade, "((Fx+Gx)→p)", " φx/(Fx+Gx)"},
        // A list that began with " A" would be read back as an axiom.
        {"(Ax→p)", {"~Bx", "q"}, K::kMade, "(~Bx→q)", "  Ax/~Bx; p/q"},
        {"(p→A)", {"q", "~p"}, K::kMade, "(q→~p)", " p/q; A/~p"},
        {"(p→q)", {"", ""}, K::kNothing, "", ""},
        {"(p→q)", {}, K::kNothing, "", ""},
        {"(p→q)", {"r"}, K::kMade, "(r→q)", " p/r"},  // a list shorter than the inventory
        {"(p→q)", {"~", "r"}, K::kCancelled, "", ""},
        {"(p→q)", {"r", "(svt)~"}, K::kCancelled, "", ""},
        {"(p→q)", {"r", "s", "~"}, K::kMade, "(r→s)", " p/r; q/s"},  // past the inventory: not read
        // The twelfth variable stays as it is, whatever the list holds for it.
        {"(a→(b→(c→(d→(e→(f→(g→(h→(i→(j→(k→l)))))))))))",
         {"", "", "", "", "", "", "", "", "", "", "m", "n"},
         K::kMade,
         "(a→(b→(c→(d→(e→(f→(g→(h→(i→(j→(m→l)))))))))))",
         " k/m"},
    };
    for (const Case& c : cases) {
        const std::string formula = Cp(c.formula);
        ReplacementList replacements;
        for (const std::string& r : c.replacements) replacements.push_back(Cp(r));
        const SubstitutionOutcome out = SubstituteVariables(formula, CollectAtoms(formula, true), replacements);
        EXPECT_EQ(out.kind, c.kind) << c.formula;
        EXPECT_EQ(out.formula, Cp(c.result)) << c.formula;
        EXPECT_EQ(out.justification, Cp(c.justification)) << c.formula;
    }
}

TEST(SubstituteVariables, GreekVariablesRefuseSentenceLetters) {
    EXPECT_TRUE(RefusesReplacement(Cp("φx"), "q"));
    EXPECT_TRUE(RefusesReplacement(Cp("φx"), "v"));
    EXPECT_TRUE(RefusesReplacement(Cp("φx"), "["));
    EXPECT_FALSE(RefusesReplacement(Cp("φx"), "w"));  // 119: past the range
    EXPECT_FALSE(RefusesReplacement(Cp("φx"), "Fx"));
    EXPECT_FALSE(RefusesReplacement(Cp("φx"), "(Fx+Gx)"));
    EXPECT_FALSE(RefusesReplacement(Cp("φx"), Cp("σy")));
    EXPECT_FALSE(RefusesReplacement(Cp("φx"), "~Fx"));
    EXPECT_FALSE(RefusesReplacement(Cp("φx"), ""));
    EXPECT_FALSE(RefusesReplacement("p", "q"));
    EXPECT_FALSE(RefusesReplacement("Fx", "q"));
}

// Rule 2 replaces atom texts. With predicate letters and quantifiers that
// gives a consequence only when the atoms of one predicate are replaced
// alike and no replacement has a variable of its own caught by a
// quantifier of the line: ((x)φx→φy) is valid, ((x)φx→Gy) is not.
TEST(Soundness, SubstitutionWithPredicatesAndQuantifiers) {
    struct Case {
        const char* formula;
        std::vector<std::string> replacements;  // by first appearance, capitals included
        const char* why;                        // empty: sound
    };
    const std::vector<Case> cases = {
        {"((x)φx→φy)", {"(Fx→Gx)", "(Fy→Gy)"}, ""},
        {"((x)φx→φy)", {"(Fx→Gx)", ""}, "φx and φy are atoms of one predicate: φy must be replaced too."},
        {"((x)φx→φy)", {"", "Gy"}, "φy and φx are atoms of one predicate: φx must be replaced too."},
        {"((x)φx→φy)", {"(Fx→Gx)", "(Gy→Fy)"}, "φy must be replaced as φx is: by (Fy→Gy)."},
        {"((x)φx→φy)", {"(Fx+Gz)", "(Fy+Gz)"}, ""},
        {"((x)φx→φy)", {"(y)(Fx→Gy)", "(y)(Fy→Gy)"}, "φy must be replaced as φx is: by the same formula of its arguments."},
        {"((x)Fx→Fy)", {"Gx", ""}, "Fx and Fy are atoms of one predicate: Fy must be replaced too."},
        {"(φ→φx)", {"(p→p)", ""}, ""},  // φ and φx have different numbers of arguments
        {"((x)(p→φx)→(p→(x)φx))", {"Fx", ""}, "The replacement Fx for p would have its x bound by a quantifier of the line."},
        {"(x)φx", {"(Fx+Gy)"}, ""},
        {"(y)(x)φx", {"(Fx+Gy)"}, "The replacement (Fx+Gy) for φx would have its y bound by a quantifier of the line."},
        {"(φx→(y)φx)", {"Fy"}, "The replacement Fy for φx would have its y bound by a quantifier of the line."},
        {"(x)φx", {"(Ex)Fx"}, ""},
        {"(p→q)", {"Fx", "Gy"}, ""},
    };
    for (const Case& c : cases) {
        const std::string formula = Cp(c.formula);
        const AtomInventory inventory = CollectAtoms(formula, true);
        ReplacementList list;
        for (const std::string& r : c.replacements) list.push_back(Cp(r));
        ASSERT_EQ(inventory.entries.size(), list.size()) << c.formula;
        EXPECT_EQ(Cp437ToUtf8(SubstitutionUnsound(formula, inventory, list)), c.why) << c.formula;
    }
}

// Rule 2 takes no line that rests on a hypothesis; the second row of the
// refusal names the hypothesis.
TEST(SubstitutionBarred, EveryLineThatRestsOnAHypothesis) {
    ProofSystem sys;
    const std::vector<ProofLine> lines = {
        {"p", " Axiom", 1, 0, kScopeAxiom},
        {"q", " HP", 2, 0, kScopeHypothesis},
        {"r", " HP", 3, 0, kScopeHypothesis},
        {"s", " R1", 1, 3, 3},
        {"(r\x1As)", " RCP", 3, 4, kScopeNestedDischarge},
        {"(q\x1A(r\x1As))", " RCP", 2, 5, kScopeOuterDischarge},
        {"t", " R1", 1, 6, kScopeOutside},
    };
    for (const ProofLine& l : lines) {
        ++sys.lineCount;
        sys.SetLine(sys.lineCount, l);
    }
    const std::vector<std::string> expected = {
        "",
        "Line 2 is a hypothesis.",
        "Line 3 is a hypothesis.",
        "Line 4 rests on the hypothesis in line 3.",
        "Line 5 rests on the hypothesis in line 2.",
        "",
        "",
    };
    for (int n = 1; n <= sys.lineCount; ++n) {
        EXPECT_EQ(SubstitutionBarred(sys, n), expected[static_cast<std::size_t>(n - 1)]) << n;
    }
    // No line, nothing to bar.
    EXPECT_EQ(SubstitutionBarred(sys, 0), "");
    EXPECT_EQ(SubstitutionBarred(sys, 8), "");

    // A nested discharge with no proof before it to rest on.
    ProofSystem lone;
    lone.lineCount = 2;
    lone.SetLine(1, {"q", " HP", 1, 0, kScopeHypothesis});
    lone.SetLine(2, {"(q\x1Aq)", " RCP", 1, 1, kScopeNestedDischarge});
    EXPECT_EQ(SubstitutionBarred(lone, 2), "Line 2 lies inside a conditional proof.");
}

}  // namespace
}  // namespace corvane::test
