#include "logic/rules/delete.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "logic/check/check.h"
#include "logic/files/system_file.h"
#include "logic/language/code_page.h"
#include "support/files.h"
#include "support/text.h"

namespace corvane {

// How a failed comparison shows a line.
static void PrintTo(const ProofLine& line, std::ostream* os) {
    *os << '{' << Cp437ToUtf8(line.formula) << ", \"" << line.justification << "\", " << line.ref1 << ", "
        << line.ref2 << ", " << line.scope << '}';
}

namespace test {
namespace {

// Lines written with UTF-8 formulas.
ProofLine L(const std::string& formula, const std::string& justification, int ref1, int ref2, int scope) {
    return ProofLine{Cp(formula), justification, ref1, ref2, scope};
}

// A system holding these lines, with the open proofs and the axiom count a
// loaded system has.
ProofSystem Installed(const std::vector<ProofLine>& lines) {
    ProofSystem sys;
    EXPECT_TRUE(InstallLines(sys, lines));
    return sys;
}

// ---------------------------------------------------------------------------
// DeleteLine

TEST(DeleteLine, AProofGoesWholeWhicheverOfItsLinesGoes) {
    // Two proofs opened at lines 1 and 2, the inner one closed; a third
    // opened at 5, nested in the first and closed at 6; the first still open.
    const std::vector<ProofLine> lines = {
        L("(p→q)", " HP", 1, 0, 1),     // 1
        L("p", " HP", 2, 0, 1),         // 2
        L("q", " R1", 1, 2, 2),         // 3 inside the proof of line 2, its conclusion
        L("(p→q)", " RCP", 2, 3, 2),    // 4 closes it
        L("r", " HP", 5, 0, 1),         // 5
        L("(r→r)", " RCP", 5, 5, 2),    // 6 closes it
        L("(~pvq)", " D1", 4, 0, 1),    // 7 inside the proof of line 1, from line 4
    };
    const std::vector<ProofLine> withoutTheProofOf2 = {
        L("(p→q)", " HP", 1, 0, 1),
        L("r", " HP", 2, 0, 1),
        L("(r→r)", " RCP", 2, 2, 2),
    };
    const std::vector<ProofLine> withoutTheProofOf5 = {
        L("(p→q)", " HP", 1, 0, 1),   L("p", " HP", 2, 0, 1),        L("q", " R1", 1, 2, 2),
        L("(p→q)", " RCP", 2, 3, 2), L("(~pvq)", " D1", 4, 0, 1),
    };
    std::vector<ProofLine> withTheProofOf5Open = lines;
    withTheProofOf5Open.erase(withTheProofOf5Open.begin() + 5);
    struct Case {
        const char* name;
        int d;
        std::vector<int> removed;
        std::vector<ProofLine> after;
        std::vector<int> stack;
    };
    const std::vector<Case> cases = {
        // Line 1 opens the proof around all the others: its inner proofs go too.
        {"TheOuterHypothesis", 1, {1, 2, 3, 4, 5, 6, 7}, {}, {}},
        {"TheInnerHypothesis", 2, {2, 3, 4, 7}, withoutTheProofOf2, {1}},
        // The discharge rests on its conclusion and takes its proof.
        {"TheConclusionOfTheInnerProof", 3, {2, 3, 4, 7}, withoutTheProofOf2, {1}},
        // A proof opens after the discharge: the proof it closed cannot be
        // the innermost open one again, and goes.
        {"TheInnerDischarge", 4, {2, 3, 4, 7}, withoutTheProofOf2, {1}},
        {"AHypothesisWithoutLinesInside", 5, {5, 6}, withoutTheProofOf5, {1}},
        // Only lines of the proof around it follow: its proof is open again.
        {"TheLastDischarge", 6, {6}, withTheProofOf5Open, {1, 5}},
        {"TheLastLine", 7, {7}, std::vector<ProofLine>(lines.begin(), lines.begin() + 6), {1}},
    };
    for (const Case& c : cases) {
        ProofSystem sys = Installed(lines);
        ASSERT_EQ(StackOf(sys), std::vector<int>{1});
        EXPECT_EQ(DeleteLine(sys, c.d), c.removed) << c.name;
        EXPECT_EQ(LinesOf(sys), c.after) << c.name;
        EXPECT_EQ(StackOf(sys), c.stack) << c.name;
        EXPECT_EQ(sys.currentScope, c.stack.empty() ? 0 : c.stack.back()) << c.name;
        for (int i = sys.lineCount + 1; i <= 7; ++i) EXPECT_EQ(sys.line(i), ProofLine{}) << c.name << " " << i;
        ExpectTextBytesKept(sys);
        ExpectRoundTrip(sys);
        EXPECT_EQ(CheckLines(LinesOf(sys)).faults, std::vector<LineFault>{}) << c.name;
    }
}

TEST(DeleteLine, AxiomsStackEntriesAndTemplateLinesFollow) {
    ProofSystem sys = Installed({
        L("p", " Axiom", 1, 0, -1),
        L("q", " Axiom", 2, 0, -1),
        L("r", " HP", 3, 0, 1),
        L("s", " HP", 4, 0, 1),
    });
    sys.templateLine = {2, 3, 1};
    ASSERT_EQ(StackOf(sys), (std::vector<int>{3, 4}));
    EXPECT_EQ(DeleteLine(sys, 2), std::vector<int>{2});
    EXPECT_EQ(sys.axiomCount, 1);
    EXPECT_EQ(StackOf(sys), (std::vector<int>{2, 3}));
    EXPECT_EQ(sys.currentScope, 3);
    EXPECT_EQ(sys.templateLine, (std::array<int, 3>{0, 2, 1}));
    EXPECT_EQ(LinesOf(sys), (std::vector<ProofLine>{L("p", " Axiom", 1, 0, -1), L("r", " HP", 2, 0, 1),
                                                    L("s", " HP", 3, 0, 1)}));
    // No line there: nothing changes.
    const ProofSystem before = sys;
    for (const int d : {0, -1, 4, maxLines, maxLines + 1}) {
        EXPECT_EQ(DeleteLine(sys, d), std::vector<int>{}) << d;
        EXPECT_EQ(sys, before) << d;
    }
}

TEST(DeleteLine, TakesLinesRestingOnOneAnotherInOnePassAndNamesThemAsTheyWere) {
    ProofSystem sys = Installed({
        L("p", " Axiom", 1, 0, -1),    // 1
        L("q", " Axiom", 2, 0, -1),    // 2
        L("r", " R1", 2, 1, 0),        // 3 deleted
        L("s", " D1", 3, 0, 0),        // 4 on 3
        L("t", " R1", 1, 2, 0),        // 5
        L("u", " R1", 4, 2, 0),        // 6 on 4
        L("v", " R1", 5, 6, 0),        // 7 on 6
        L("w", " R1", 5, 1, 0),        // 8
    });
    EXPECT_EQ(DeleteLine(sys, 3), (std::vector<int>{3, 4, 6, 7}));
    EXPECT_EQ(LinesOf(sys), (std::vector<ProofLine>{L("p", " Axiom", 1, 0, -1), L("q", " Axiom", 2, 0, -1),
                                                    L("t", " R1", 1, 2, 0), L("w", " R1", 3, 1, 0)}));
}

TEST(NumberAfterRemoval, LowersByTheRemovedLinesBeforeAndEndsARemovedOne) {
    const std::vector<int> removed = {3, 4, 7};
    struct Case {
        int before, after;
    };
    for (const Case& c : std::vector<Case>{{0, 0}, {-1, -1}, {1, 1}, {2, 2}, {3, 0}, {4, 0}, {5, 3}, {6, 4},
                                           {7, 0}, {8, 5}, {1000, 997}}) {
        EXPECT_EQ(NumberAfterRemoval(c.before, removed), c.after) << c.before;
    }
    EXPECT_EQ(NumberAfterRemoval(5, {}), 5);
}

// ---------------------------------------------------------------------------
// References that name no line, as a hand-edited file may hold them

TEST(HandEditedFile, ReferencesThatNameNoLineAreNeverFollowed) {
    const auto lines = ParseSystemFile(kHandEdited);
    ASSERT_TRUE(lines.has_value());
    struct Case {
        const char* name;
        bool occamize;
        int line;
        std::vector<std::string> left;
    };
    const std::vector<Case> cases = {
        {"DeleteTheAxiom", false, 1, {"q", "r", "s", "t", "u", "v"}},
        {"DeleteTheLineALaterOneNames", false, 5, {"p", "q", "r", "s", "u", "v"}},
        {"DeleteALineThatNamesALaterOne", false, 4, {"p", "q", "r", "u", "v"}},
        {"OccamizeTheLastLine", true, 7, {"v"}},
        {"OccamizeWithoutReferences", true, 6, {"u"}},
        {"OccamizeFollowsWhatIsLeft", true, 5, {"q", "r", "s", "t"}},
    };
    for (const Case& c : cases) {
        ProofSystem sys;
        ASSERT_TRUE(InstallLines(sys, *lines));
        if (c.occamize) {
            OccamizeLines(sys, c.line);
        } else {
            DeleteLine(sys, c.line);
        }
        std::vector<std::string> left;
        for (const ProofLine& line : LinesOf(sys)) left.push_back(line.formula);
        EXPECT_EQ(left, c.left) << c.name;
        for (int i = sys.lineCount + 1; i <= maxLines; ++i) ASSERT_EQ(sys.line(i), ProofLine{}) << c.name << " " << i;
    }
}

// ---------------------------------------------------------------------------
// Occamize

TEST(OccamizeLines, KeepsTheDischargeOfAKeptProofThatClosesBeforeTheTarget) {
    // Line 4 was put into the closed proof of line 2 without belonging to
    // it; the target uses line 4 and the outer discharge.
    const std::vector<ProofLine> lines = {
        L("p", " HP", 1, 0, 1),         // 1
        L("q", " HP", 2, 0, 1),         // 2
        L("(q+q)", " DR 2", 2, 2, 2),   // 3
        L("(p+p)", " DR 2", 1, 1, 0),   // 4
        L("(q→(q+q))", " RCP", 2, 3, 2),  // 5
        L("(p→p)", " RCP", 1, 1, -2),   // 6 (hand-written: the conclusion is line 1)
        L("((p+p)+(p→p))", " DR 2", 4, 6, 0),  // 7
    };
    ProofSystem sys = Installed(lines);
    OccamizeLines(sys, 7);
    EXPECT_EQ(LinesOf(sys), lines);
    ExpectRoundTrip(sys);
}

TEST(OccamizeLines, AProofDroppedBeforeAKeptOneLeavesTheKeptOneWhole) {
    // Two proofs one after the other; the target is the second discharge,
    // so the whole first proof goes, discharge first, then its hypothesis.
    const std::vector<ProofLine> lines = {
        L("q", " HP", 1, 0, 1),         // 1
        L("(q→q)", " RCP", 1, 1, -2),   // 2
        L("r", " HP", 3, 0, 1),         // 3
        L("(r→r)", " RCP", 3, 3, -2),   // 4
    };
    ProofSystem sys = Installed(lines);
    EXPECT_EQ(OccamizeLines(sys, 4), (std::vector<int>{1, 2}));
    const std::vector<ProofLine> left = {
        L("r", " HP", 1, 0, 1),
        L("(r→r)", " RCP", 1, 1, -2),
    };
    EXPECT_EQ(LinesOf(sys), left);
    ExpectRoundTrip(sys);
}

// ---------------------------------------------------------------------------
// MayDeleteLine

TEST(MayDeleteLine, TakesALineWithAFirstReferenceInScopeOrAHypothesis) {
    // An axiom, a proof opened at 2 and closed at 4, a proof opened at 6
    // and still open with a line inside it.
    const ProofSystem sys = Installed({
        L("p", " Axiom", 1, 0, -1),            // 1
        L("q", " HP", 2, 0, 1),                // 2 the hypothesis of a closed proof
        L("(p+q)", " DR 2", 1, 2, 2),          // 3 inside the closed proof
        L("(q→(p+q))", " RCP", 2, 3, -2),      // 4 the discharge of an outermost proof
        L("(p+p)", " DR 2", 1, 1, 0),          // 5 outside every proof
        L("r", " HP", 6, 0, 1),                // 6 open
        L("(r+p)", " DR 2", 6, 1, 6),          // 7 inside the open proof
        L("s", " R1", 0, 0, 0),                // 8 no first reference
    });
    ASSERT_EQ(StackOf(sys), std::vector<int>{6});
    struct Case {
        int d;
        bool taken;
    };
    for (const Case& c : std::vector<Case>{{1, true}, {2, true}, {3, false}, {4, false}, {5, true}, {6, true},
                                           {7, true}, {8, false}, {0, false}, {-1, false}, {9, false},
                                           {maxLines, false}, {maxLines + 1, false}}) {
        EXPECT_EQ(MayDeleteLine(sys, c.d), c.taken) << c.d;
    }
    // The lines of a hand-edited file: line 6 has no first reference and
    // line 5 rests on a hypothesis no proof opens.
    const auto edited = ParseSystemFile(kHandEdited);
    ASSERT_TRUE(edited.has_value());
    ProofSystem hand;
    ASSERT_TRUE(InstallLines(hand, *edited));
    EXPECT_FALSE(MayDeleteLine(hand, 6));
    EXPECT_FALSE(MayDeleteLine(hand, 5));
    EXPECT_TRUE(MayDeleteLine(hand, 4));
}

}  // namespace
}  // namespace test
}  // namespace corvane
