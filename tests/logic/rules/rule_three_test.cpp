/*
 * Generalising over a variable is tested from its parts up to the whole rule: which variables a
 * formula offers, whether a letter occurs free in it, how the quantifier is put in front, and then
 * the rule on a bare formula and on a line of a system. The whole rule can refuse because of the
 * formula, the key or an open hypothesis, and some rows break several conditions at once to fix
 * which refusal wins. Formulas are converted by Cp before each call.
 */
#include "logic/rules/rule_three.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/language/code_page.h"
#include "support/text.h"

namespace corvane::test {
namespace {

TEST(RuleThreePlain, OfferedVariables) {
    struct Case {
        const char* formula;
        const char* variables;
    };
    // Variables come in order of first appearance, each once: (σyx→φxz) gives yxz. Bound ones are
    // offered too, as in ~(x)φx. Those behind a capital letter are not, so (Fx→φy) offers only y.
    const std::vector<Case> cases = {
        {"φx", "x"},
        {"(φx→σy)", "xy"},
        {"(σyx→φxz)", "yxz"},
        {"(φx→φx)", "x"},
        {"(φxy→φyx)", "xy"},
        {"~(x)φx", "x"},
        {"(w)(x)(y)(z)φwxyz", "wxyz"},
        {"(Fx→φy)", "y"},
        {"(Fx→p)", ""},
        {"(p→q)", ""},
        {"(x)(Fx→Gx)", ""},
        {"(φ→σ)", ""},
        {"(φx", ""},   // no formula
        {"φx y", ""},  // no formula
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(OfferedVariables(Cp(c.formula)), c.variables) << c.formula;
    // The slash only separates the choices; ApplyRuleThree refuses it as a key.
    EXPECT_EQ(VariableChoices("xy"), "x/y");
    EXPECT_EQ(VariableChoices("x"), "x");
    EXPECT_EQ(VariableChoices(""), "");
}

TEST(RuleThreePlain, OccursFree) {
    struct Case {
        const char* formula;
        // A single code page byte. That is why φ is given as '\xED' below: in UTF-8 it would take
        // two bytes and not fit a char.
        char letter;
        bool free;
    };
    // One free occurrence is enough, and a quantifier binds only within its own scope: in
    // ((x)φx→σx) the x of σx lies outside it. The letter inside a binding quantifier does not
    // count, so x is not free in (x)p. Where nothing is bound it does count, which makes x free in
    // (Ex)p and in a lone (x).
    const std::vector<Case> cases = {
        {"φx", 'x', true},
        {"(x)φx", 'x', false},
        {"~(x)~φx", 'x', false},
        {"~~(x)~~φx", 'x', false},
        {"(x)p", 'x', false},
        {"p", 'x', false},
        {"φxy", 'z', false},
        {"(x)φx", 'y', false},
        {"(x)(φx→σx)", 'x', false},
        {"(x)~(φx→σx)", 'x', false},
        {"((x)φx→(x)σx)", 'x', false},
        {"(y)(x)φxy", 'x', false},
        {"(x)(y)φxy", 'y', false},
        {"(x)((y)φxy→σx)", 'y', false},
        {"(x)(Ex)φx", 'x', false},
        // Bound in one part, free in another.
        {"((x)φx→σx)", 'x', true},
        {"(σx+(x)φx)", 'x', true},
        {"((y)φxy→(x)σx)", 'x', true},
        {"((x)(φx→σy)→(y)σy)", 'y', true},
        {"(((x)φx→σy)+(p→φx))", 'x', true},
        {"((x)p→Fx)", 'x', true},
        // An existential quantifier binds nothing here.
        {"(Ex)φx", 'x', true},
        {"(Ex)p", 'x', true},
        {"~(Ex)~φx", 'x', true},
        // Capital predicate letters carry variables too.
        {"Fx", 'x', true},
        {"(Fx→Gy)", 'y', true},
        // A letter that is no variable is free wherever it stands.
        {"(p→q)", 'p', true},
        {"(x)φx", '\xED', true},
        {"(Ex)φx", 'E', true},
        {"φx", '(', false},
        // A quantifier whose scope cannot be read binds nothing.
        {"(x)(φx", 'x', true},
        {"(x)", 'x', true},
        {"", 'x', false},
    };
    for (const Case& c : cases) EXPECT_EQ(OccursFree(Cp(c.formula), c.letter), c.free) << c.formula << " " << c.letter;
}

TEST(RuleThreePlain, GeneraliseFormula) {
    const SlotTemplate t = StandardSlotTemplate();
    struct Case {
        const char* formula;
        char variable;
        GeneralisationOutcome outcome;
        const char* made;
    };
    using O = GeneralisationOutcome;
    // Three leading quantifiers leave room for one more, four do not. Negations between them do
    // not break the row, and an existential one counts: ~(w)~(x)(y)~(Ez)~ has four. Whether the
    // variable occurs at all is not asked here, so z is put before (w)(x)(y)φwxy; ApplyRuleThree
    // judges the key.
    const std::vector<Case> cases = {
        {"φx", 'x', O::kMade, "(x)φx"},
        {"~φx", 'x', O::kMade, "(x)~φx"},
        {"~(x)φx", 'x', O::kMade, "(x)~(x)φx"},
        {"(φx→σy)", 'y', O::kMade, "(y)(φx→σy)"},
        {"~~(φx→σy)", 'y', O::kMade, "(y)~~(φx→σy)"},
        {"(w)(x)(y)φwxy", 'z', O::kMade, "(z)(w)(x)(y)φwxy"},
        {"~(w)~(x)~(y)~φwxy", 'z', O::kMade, "(z)~(w)~(x)~(y)~φwxy"},
        {"(Ew)~(x)(φwx→(y)σy)", 'x', O::kMade, "(x)(Ew)~(x)(φwx→(y)σy)"},
        {"(w)(x)(y)(z)φwxyz", 'x', O::kTooManyQuantifiers, ""},
        {"~(w)~(x)(y)~(Ez)~(φwxyz→p)", 'x', O::kTooManyQuantifiers, ""},
        {"(φx", 'x', O::kNotAFormula, ""},
        {"", 'x', O::kNotAFormula, ""},
    };
    for (const Case& c : cases) {
        const Generalisation g = GeneraliseFormula(Cp(c.formula), c.variable, t);
        EXPECT_EQ(g.outcome, c.outcome) << c.formula;
        EXPECT_EQ(g.formula, Cp(c.made)) << c.formula;
        // A refusal carries an empty formula, so only a made one is checked for being well formed.
        if (g.outcome == O::kMade) {
            EXPECT_TRUE(FormulaFaults(g.formula).empty()) << c.made;
        }
    }
}

TEST(RuleThreePlain, ApplyRuleThree) {
    const SlotTemplate t = StandardSlotTemplate();
    using O = RuleThreeOutcome;
    struct Case {
        const char* formula;
        // A std::string and not a char pointer, so that a row can hold a key that begins with a
        // zero byte; a C string would end there and leave the key empty.
        std::string key;
        bool inside;
        std::vector<OpenHypothesis> open;  // UTF-8 formulas
        O outcome;
        const char* made;
        std::string message;
        int conflictLine;
    };
    const std::vector<Case> cases = {
        {"φx", "x", false, {}, O::kMade, "(x)φx", "", 0},
        {"φx", "x", false, {{3, "φx"}}, O::kMade, "(x)φx", "", 0},
        {"φx", "x", true, {{3, "φx"}}, O::kConflict, "", "RCP conflict.  Variable-x is hypothesized free in line 3", 3},
        {"φx", "x", true, {{3, "(x)φx"}}, O::kMade, "(x)φx", "", 0},
        {"φx", "x", true, {{3, "((x)φx→σx)"}}, O::kConflict, "", ConflictMessage('x', 3), 3},
        {"φx", "x", true, {{3, "φx"}, {7, "σx"}, {9, "(x)σx"}}, O::kConflict, "", ConflictMessage('x', 7), 7},
        {"φx", "x", true, {{12, "σy"}, {130, "φx"}}, O::kConflict, "",
         "RCP conflict.  Variable-x is hypothesized free in line 130", 130},
        {"φx", "y", false, {}, O::kCannotFindVariable, "", kCannotFindVariable, 0},
        {"φx", "/", false, {}, O::kCannotFindVariable, "", kCannotFindVariable, 0},
        {"φx", std::string("\0;", 2), true, {{3, "φx"}}, O::kCannotFindVariable, "", kCannotFindVariable, 0},
        {"φx", "y", true, {{3, "σy"}}, O::kConflict, "", ConflictMessage('y', 3), 3},
        {"(p→q)", "p", true, {{3, "p"}}, O::kCannotPerform, "", kCannotPerformRuleThree, 0},
        {"(w)(x)(y)(z)φwxyz", "x", true, {{3, "φx"}}, O::kTooManyQuantifiers, "", kTooManyQuantifiers, 0},
        {"(w)(x)(y)(z)φwxyz", "/", false, {}, O::kTooManyQuantifiers, "", kTooManyQuantifiers, 0},
    };
    for (const Case& c : cases) {
        std::vector<OpenHypothesis> open;
        for (const OpenHypothesis& h : c.open) open.push_back({h.line, Cp(h.formula)});
        const RuleThreeResult r = ApplyRuleThree(Cp(c.formula), c.key, c.inside, open, t);
        EXPECT_EQ(r.outcome, c.outcome) << c.formula << " " << c.key;
        EXPECT_EQ(r.formula, Cp(c.made)) << c.formula << " " << c.key;
        EXPECT_EQ(r.message, c.message) << c.formula << " " << c.key;
        EXPECT_EQ(r.conflictLine, c.conflictLine) << c.formula << " " << c.key;
    }
}

// On a line of a system: the premise's scope and the open hypotheses are
// read off the system.
TEST(RuleThreePlain, ApplyRuleThreeOnALineOfTheSystem) {
    ProofSystem sys;
    const std::vector<ProofLine> lines = {
        {Cp("φx"), " Axiom", 1, 0, kScopeAxiom},
        {Cp("σx"), " HP", 2, 0, kScopeHypothesis},
        {Cp("(φx+σy)"), " R1", 1, 2, 2},
        {Cp("σy"), " HP", 4, 0, kScopeHypothesis},
        {Cp("(φx→σy)"), " R1", 1, 4, 4},
    };
    for (const ProofLine& l : lines) {
        ++sys.lineCount;
        sys.SetLine(sys.lineCount, l);
    }
    // The stack is filled from index 1, outermost proof first, and the current scope equals its
    // top entry. The entries are line numbers, through which the hypothesis formulas are found.
    sys.hypothesisDepth = 2;
    sys.hypothesisStack[1] = 2;
    sys.hypothesisStack[2] = 4;
    sys.currentScope = 4;
    const SlotTemplate t = StandardSlotTemplate();
    using O = RuleThreeOutcome;
    struct Case {
        int line;
        const char* key;
        O outcome;
        const char* made;
        int conflictLine;
    };
    const std::vector<Case> cases = {
        {1, "x", O::kMade, "(x)φx", 0},      // an axiom rests on no hypothesis
        {3, "x", O::kConflict, "", 2},       // x is free in the outer hypothesis
        {3, "y", O::kConflict, "", 4},       // y in the inner one
        {5, "y", O::kConflict, "", 4},
        {4, "y", O::kConflict, "", 4},       // the hypothesis itself
        {6, "x", O::kCannotPerform, "", 0},  // no line
        {0, "x", O::kCannotPerform, "", 0},
    };
    for (const Case& c : cases) {
        const RuleThreeResult r = ApplyRuleThree(sys, c.line, c.key, t);
        EXPECT_EQ(r.outcome, c.outcome) << c.line << " " << c.key;
        EXPECT_EQ(r.formula, Cp(c.made)) << c.line << " " << c.key;
        EXPECT_EQ(r.conflictLine, c.conflictLine) << c.line << " " << c.key;
    }
    // With the proofs closed no hypothesis is left to conflict with.
    sys.hypothesisDepth = 0;
    sys.currentScope = 0;
    EXPECT_EQ(ApplyRuleThree(sys, 3, "x", t).formula, Cp("(x)(φx+σy)"));
}

}  // namespace
}  // namespace corvane::test
