/*
 * Checks three operations on proof lines: renaming a letter, testing that a marked block still
 * matches its line, and swapping the block for the other side of an equivalence. SystemOf builds
 * the systems from rows of formula, justification, two line references and scope. UTF-8 text
 * passes through Cp into code page 437, where byte 0x1A is the arrow. A refusal comes back as
 * false or as an empty optional.
 */
#include "logic/rules/block.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "logic/language/code_page.h"
#include "support/text.h"
#include "support/files.h"

namespace corvane::test {
namespace {

TEST(RenameLetter, RenamesInTheFormulaAndInASubstitutionList) {
    const ProofLine axiom{"(o\x1Am)", " Axiom", 1, 0, -1};
    EXPECT_EQ(RenameLetter(axiom, 'o', 'i', 'a', 'u'), (ProofLine{"(i\x1Am)", " Axiom", 1, 0, -1}));
    // Renaming o to m would turn (o→m) into (m→m), a different formula, so a letter already in use
    // is refused.
    EXPECT_EQ(RenameLetter(axiom, 'o', 'm', 'a', 'u'), std::nullopt);
    EXPECT_EQ(RenameLetter(axiom, 'o', 'x', 'a', 'u'), std::nullopt);
    // The letter r changes in the formula and in the list together, so the justification still
    // describes the line. The formula has no s, but the list does, and that is enough to refuse
    // it.
    const ProofLine instance{"(q\x1Ar)", " p/q; s/r", 1, 0, 0};
    EXPECT_EQ(RenameLetter(instance, 'r', 't', 'a', 'u'), (ProofLine{"(q\x1At)", " p/q; s/t", 1, 0, 0}));
    EXPECT_EQ(RenameLetter(instance, 'r', 's', 'a', 'u'), std::nullopt);  // s stands in the list
    EXPECT_TRUE(IsSubstitutionList(" p/(qvr); s/~t"));
    for (const char* word : {" Axiom", " A", " R1", " HP", " RCP", " RR", " D1", " D4", " R3"}) {
        EXPECT_FALSE(IsSubstitutionList(word)) << word;
    }
}

TEST(BlockStandsInLine, TheBlockAndTheTextAroundItMakeUpTheLine) {
    const ProofSystem sys = SystemOf({{"((p→q)→r)", " Axiom", 1, 0, -1}});
    EXPECT_TRUE(BlockStandsInLine(sys, 1, "(", Cp("(p→q)"), Cp("→r)")));
    EXPECT_TRUE(BlockStandsInLine(sys, 1, "", Cp("((p→q)→r)"), ""));
    EXPECT_FALSE(BlockStandsInLine(sys, 1, "(", Cp("(p→q)"), Cp("→s)")));
    // Without the opening parenthesis the pieces join to (p→q)→r), one character short of the
    // line.
    EXPECT_FALSE(BlockStandsInLine(sys, 1, "", Cp("(p→q)"), Cp("→r)")));
    EXPECT_FALSE(BlockStandsInLine(sys, 0, "(", Cp("(p→q)"), Cp("→r)")));
    // Three empty texts would equal an empty row, so the line number has to be checked as well as
    // the text.
    EXPECT_FALSE(BlockStandsInLine(sys, 2, "", "", ""));  // the row after the last line
}

TEST(ReplaceBlock, TheMarkedLineWithTheOtherSideOfTheEquivalence) {
    struct Case {
        const char* name;
        std::vector<ProofLine> lines;
        // Line numbers of the hypotheses whose proofs are still open, outermost first.
        std::vector<int> open;
        int equivalence;
        int marked;
        const char* before;
        const char* block;
        const char* after;
        const char* result;  // nullptr: refused
    };
    const std::vector<ProofLine> two = {{"(p=(qvr))", " Axiom", 1, 0, -1}, {"(s→p)", " Axiom", 2, 0, -1}};
    // A proof opened at line 2 and closed at line 4.
    const std::vector<ProofLine> closed = {{"(p=q)", " Axiom", 1, 0, -1},
                                           {"s", " HP", 2, 0, 1},
                                           {"(p→s)", " R1", 1, 2, 2},
                                           {"(s→(p→s))", " RCP", 2, 3, -2}};
    const std::vector<Case> cases = {
        {"ThereAndBack", two, {}, 1, 2, "(s→", "p", ")", "(s→(qvr))"},
        {"TheOtherSide", {{"(p=(qvr))", " Axiom", 1, 0, -1}, {"(s→(qvr))", " Axiom", 2, 0, -1}}, {}, 1, 2, "(s→",
         "(qvr)", ")", "(s→p)"},
        {"StaleBlock", two, {}, 1, 2, "(s→", "q", ")", nullptr},
        {"NeitherSide", two, {}, 1, 2, "(", "s", "→p)", nullptr},
        {"NoEquivalenceLine", two, {}, 3, 2, "(s→", "p", ")", nullptr},
        {"NoMarkedLine", two, {}, 1, 0, "", "", "", nullptr},
        {"MarkedLineOutOfScope", closed, {}, 1, 3, "(", "p", "→s)", nullptr},
        {"TheSameBlockInScope", closed, {}, 1, 4, "(s→(", "p", "→s))", "(s→(q→s))"},
        {"EquivalenceOutOfScope",
         {{"(p→s)", " Axiom", 1, 0, -1}, {"q", " HP", 2, 0, 1}, {"(s=t)", " R1", 1, 2, 2}, {"(q→(s=t))", " RCP", 2, 3, -2}},
         {}, 3, 1, "(p→", "s", ")", nullptr},
        // Under (x) the equivalence must hold for every x: not when it rests
        // on a hypothesis in which x is free.
        {"CapturedByTheQuantifier", {{"(x)φx", " HP", 1, 0, 1}, {"(φx=σx)", " HP", 2, 0, 1}}, {1, 2}, 2, 1, "(x)", "φx",
         "", nullptr},
        {"OutsideAQuantifier", {{"φx", " HP", 1, 0, 1}, {"(φx=σx)", " HP", 2, 0, 1}}, {1, 2}, 2, 1, "", "φx", "", "σx"},
        {"AnEquivalenceOnNoHypothesis", {{"(φx=σx)", " Axiom", 1, 0, -1}, {"(x)φx", " HP", 2, 0, 1}}, {2}, 1, 2, "(x)",
         "φx", "", "(x)σx"},
        // Part of an atom is no formula of the line.
        {"PartOfAnAtom", {{"(φx=((p→p)→φx))", " Axiom", 1, 0, -1}, {"φxy", " Axiom", 2, 0, -1}}, {}, 1, 2, "", "φx",
         "y", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> r = ReplaceBlock(SystemOf(c.lines, c.open), c.equivalence, c.marked,
                                                          Cp(c.before), Cp(c.block), Cp(c.after), StandardSlotTemplate());
        if (c.result == nullptr) {
            EXPECT_EQ(r, std::nullopt) << c.name;
        } else {
            // An empty optional never equals a string, so an unexpected refusal fails here without
            // being dereferenced.
            EXPECT_EQ(r, Cp(c.result)) << c.name;
        }
    }
}

}  // namespace
}  // namespace corvane::test
