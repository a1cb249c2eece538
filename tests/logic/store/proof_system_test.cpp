#include "logic/store/proof_system.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/files.h"

namespace corvane {

// How a failed comparison shows the outcome of InsertLine.
static void PrintTo(const LineInsertion& made, std::ostream* os) {
    *os << "{line " << made.line << ", refusal " << static_cast<int>(made.refusal) << ", \"" << made.message << "\"}";
}

namespace test {
namespace {

const std::string kImp(1, '\x1A');

// Plenty of text memory, far from every limit.
constexpr long kRoomy = 100000;

void Append(ProofSystem& sys, ProofLine line) { sys.SetLine(++sys.lineCount, std::move(line)); }

void Open(ProofSystem& sys, const std::vector<int>& open) {
    sys.hypothesisDepth = static_cast<int>(open.size());
    sys.hypothesisStack.fill(0);
    for (std::size_t k = 0; k < open.size(); ++k) sys.hypothesisStack[k + 1] = open[k];
    sys.currentScope = open.empty() ? 0 : open.back();
}

// A system of ten lines: three axioms, two derived lines, a conditional
// proof opened at line 6 that is still open, and a proof inside it opened
// at line 9, open too.
ProofSystem TenLines() {
    ProofSystem sys;
    Append(sys, {"p", " Axiom", 1, 0, kScopeAxiom});
    Append(sys, {"(p" + kImp + "q)", " Axiom", 2, 0, kScopeAxiom});
    Append(sys, {"(q" + kImp + "r)", " Axiom", 3, 0, kScopeAxiom});
    Append(sys, {"q", " R1", 2, 1, 0});
    Append(sys, {"r", " R1", 3, 4, 0});
    Append(sys, {"s", " HP", 6, 0, kScopeHypothesis});
    Append(sys, {"(s+q)", " DR2", 6, 4, 6});
    Append(sys, {"(s+r)", " DR2", 6, 5, 6});
    Append(sys, {"t", " HP", 9, 0, kScopeHypothesis});
    Append(sys, {"(t+s)", " DR2", 9, 6, 9});
    sys.axiomCount = 3;
    Open(sys, {6, 9});
    return sys;
}

// ---------------------------------------------------------------------------
// InsertLine

TEST(InsertLine, AppendsAndMakesTheNewLineTheJumpTarget) {
    ProofSystem sys = TenLines();
    sys.jumpList[1] = 4;
    sys.jumpList[2] = 7;
    sys.jumpCount = 2;
    sys.jumpIndex = 2;
    const LineInsertion made = InsertLine(sys, NewLine{"(t+r)", " DR2", 9, 5, 11, false}, kRoomy);
    EXPECT_EQ(made, (LineInsertion{11, LineRefusal::kNone, {}}));
    EXPECT_EQ(sys.lineCount, 11);
    EXPECT_EQ(sys.line(11), (ProofLine{"(t+r)", " DR2", 9, 5, 9}));  // inside the open proof of line 9
    EXPECT_EQ(sys.line(10), (ProofLine{"(t+s)", " DR2", 9, 6, 9}));
    EXPECT_EQ(sys.jumpList[1], 11);
    EXPECT_EQ(sys.jumpCount, 1);
    ExpectTextBytesKept(sys);
}

TEST(InsertLine, AnAxiomBeforeDerivedLinesRenumbersEverythingThatNamesThem) {
    ProofSystem sys = TenLines();
    sys.templateLine = {0, 5, 2};
    sys.axiomCount = 4;  // as Axiom counts the new one before it is made
    const LineInsertion made = InsertLine(sys, NewLine{"(r" + kImp + "s)", " Axiom", 4, 0, 4, true}, kRoomy);
    EXPECT_EQ(made, (LineInsertion{4, LineRefusal::kNone, {}}));

    EXPECT_EQ(sys.lineCount, 11);
    EXPECT_EQ(sys.line(3), (ProofLine{"(q" + kImp + "r)", " Axiom", 3, 0, kScopeAxiom}));
    EXPECT_EQ(sys.line(4), (ProofLine{"(r" + kImp + "s)", " Axiom", 4, 0, kScopeAxiom}));
    EXPECT_EQ(sys.line(5), (ProofLine{"q", " R1", 2, 1, 0}));
    EXPECT_EQ(sys.line(6), (ProofLine{"r", " R1", 3, 5, 0}));
    EXPECT_EQ(sys.line(7), (ProofLine{"s", " HP", 7, 0, kScopeHypothesis}));
    EXPECT_EQ(sys.line(8), (ProofLine{"(s+q)", " DR2", 7, 5, 7}));
    EXPECT_EQ(sys.line(9), (ProofLine{"(s+r)", " DR2", 7, 6, 7}));
    EXPECT_EQ(sys.line(10), (ProofLine{"t", " HP", 10, 0, kScopeHypothesis}));
    EXPECT_EQ(sys.line(11), (ProofLine{"(t+s)", " DR2", 10, 7, 10}));
    EXPECT_EQ(sys.hypothesisStack[1], 7);
    EXPECT_EQ(sys.hypothesisStack[2], 10);
    EXPECT_EQ(sys.currentScope, 10);  // still the innermost open hypothesis
    EXPECT_EQ(sys.templateLine, (std::array<int, 3>{0, 6, 2}));
    EXPECT_EQ(sys.jumpList[1], 4);
    EXPECT_EQ(sys.jumpCount, 1);
    ExpectTextBytesKept(sys);
}

TEST(InsertLine, ADerivedLineGoesWhereItIsWantedAfterItsPremises) {
    ProofSystem sys = TenLines();
    Open(sys, {});
    const LineInsertion made = InsertLine(sys, NewLine{"(p+r)", " DR2", 3, 7, 8, false}, kRoomy);
    EXPECT_EQ(made.line, 8);
    EXPECT_EQ(sys.line(8), (ProofLine{"(p+r)", " DR2", 3, 7, 0}));
    EXPECT_EQ(sys.line(9), (ProofLine{"(s+r)", " DR2", 6, 5, 6}));  // below the insertion: unchanged
    EXPECT_EQ(sys.line(11), (ProofLine{"(t+s)", " DR2", 10, 6, 10}));
}

// An axiom wanted where no line is goes after the last line; so does one
// wanted nowhere.
TEST(InsertLine, AnAxiomWantedPastTheLinesGoesAtTheEnd) {
    for (const int wanted : {0, -1, 12, 1000, maxLines + 5}) {
        ProofSystem sys = TenLines();
        const LineInsertion made = InsertLine(sys, NewLine{"u", " Axiom", 11, 0, wanted, true}, kRoomy);
        EXPECT_EQ(made.line, 11) << wanted;
        EXPECT_EQ(sys.line(11), (ProofLine{"u", " Axiom", 11, 0, kScopeAxiom})) << wanted;
        EXPECT_EQ(sys.line(10).ref1, 9) << wanted;
    }
}

struct PlaceCase {
    const char* name;
    std::vector<int> open;  // open hypotheses of TenLines, outermost first
    int ref1;
    int ref2;
    int position;
    bool taken;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class PlaceCases : public ::testing::TestWithParam<PlaceCase> {};

// The place of a line that is no axiom: after the axioms, after both its
// premises and after the innermost open hypothesis, at most one past the
// last line. A refused place changes nothing and carries no message: the
// editor asks for another.
TEST_P(PlaceCases, ALineTakesOnlyAPlaceAfterWhatItRestsOn) {
    const PlaceCase& c = GetParam();
    ProofSystem sys = TenLines();
    Open(sys, c.open);
    const ProofSystem before = sys;
    const LineInsertion made = InsertLine(sys, NewLine{"u", " R1", c.ref1, c.ref2, c.position, false}, kRoomy);
    if (c.taken) {
        EXPECT_EQ(made, (LineInsertion{c.position, LineRefusal::kNone, {}}));
        EXPECT_EQ(sys.line(c.position).formula, "u");
        EXPECT_EQ(sys.lineCount, 11);
        // The lines from the place on are one further down, none lost.
        for (int i = 1; i <= before.lineCount; ++i) {
            EXPECT_EQ(sys.line(i < c.position ? i : i + 1).formula, before.line(i).formula) << i;
        }
        ExpectTextBytesKept(sys);
    } else {
        EXPECT_EQ(made, (LineInsertion{0, LineRefusal::kPlace, {}}));
        EXPECT_EQ(sys, before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    InsertLine, PlaceCases,
    ::testing::Values(PlaceCase{"JustAfterTheAxioms", {}, 1, 0, 4, true},
                      PlaceCase{"AmongTheAxioms", {}, 1, 0, 3, false},
                      PlaceCase{"BeforeTheFirstLine", {}, 1, 0, 1, false},
                      PlaceCase{"NoPlaceAsked", {}, 1, 0, 0, false},
                      PlaceCase{"ANegativePlace", {}, 1, 0, -4, false},
                      PlaceCase{"JustAfterTheSecondPremise", {}, 1, 7, 8, true},
                      PlaceCase{"AtTheSecondPremise", {}, 1, 7, 7, false},
                      PlaceCase{"BeforeTheFirstPremise", {}, 6, 2, 5, false},
                      PlaceCase{"AtTheEnd", {}, 1, 0, 11, true},
                      PlaceCase{"TwoPastTheEnd", {}, 1, 0, 12, false},
                      PlaceCase{"AtTheInnermostOpenHypothesis", {6, 9}, 1, 0, 9, false},
                      PlaceCase{"JustAfterTheInnermostOpenHypothesis", {6, 9}, 1, 0, 10, true},
                      PlaceCase{"BetweenTheOpenHypotheses", {6, 9}, 1, 0, 8, false},
                      PlaceCase{"AtTheEndInsideTheProofs", {6, 9}, 1, 0, 11, true},
                      // A hypothesis names itself: the end takes it all the same.
                      PlaceCase{"ALineNamingItselfAtTheEnd", {6, 9}, 11, 0, 11, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    int lines;          // lines of the system, axioms all
    NewLine line;
    long freeText;
    LineRefusal refusal;
    std::string_view message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RefusalCases : public ::testing::TestWithParam<RefusalCase> {};

// Each refusal with its message, and what just passes; where a line fails
// more than one test, the first in the order the program asks them.
TEST_P(RefusalCases, RefusesWithTheProgramsMessageAndChangesNothing) {
    const RefusalCase& c = GetParam();
    ProofSystem sys;
    for (int i = 1; i <= c.lines; ++i) Append(sys, {"p", " Axiom", i, 0, kScopeAxiom});
    sys.axiomCount = c.lines;
    const ProofSystem before = sys;
    const LineInsertion made = InsertLine(sys, c.line, c.freeText);
    EXPECT_EQ(made.refusal, c.refusal);
    EXPECT_EQ(made.message, c.message);
    if (c.refusal == LineRefusal::kNone) {
        EXPECT_EQ(made.line, c.lines + 1);
        EXPECT_EQ(sys.lineCount, c.lines + 1);
        EXPECT_EQ(sys.line(c.lines + 1).formula, c.line.formula);
        ExpectTextBytesKept(sys);
    } else {
        EXPECT_EQ(made.line, 0);
        EXPECT_EQ(sys, before);
    }
}

const std::string kFull = "You have reached the maximum number of lines.";
const std::string kTooLarge = "New line is too large.  Cannot create.";
const std::string kMemoryLow = "Cannot add line to system.  Out of memory.";
const std::string kOutOfMemory = "Out of memory.";

INSTANTIATE_TEST_SUITE_P(
    InsertLine, RefusalCases,
    ::testing::Values(
        RefusalCase{"TheLastLineOfTheStore", maxLines - 1, {"q", " R1", 1, 0, maxLines, false}, kRoomy,
                    LineRefusal::kNone, ""},
        RefusalCase{"TheStoreFull", maxLines, {"q", " R1", 1, 0, maxLines + 1, false}, kRoomy,
                    LineRefusal::kSystemFull, kFull},
        RefusalCase{"TheStoreFullForAnAxiom", maxLines, {"q", " Axiom", 1, 0, 1, true}, kRoomy,
                    LineRefusal::kSystemFull, kFull},
        // Asked before the place: no question for a line that cannot be made.
        RefusalCase{"TheStoreFullAndNoPlace", maxLines, {"q", " R1", 1, 0, 0, false}, kRoomy,
                    LineRefusal::kSystemFull, kFull},
        RefusalCase{"AFormulaOf254", 2, {std::string(254, 'p'), " Axiom", 3, 0, 3, true}, kRoomy,
                    LineRefusal::kNone, ""},
        RefusalCase{"AFormulaOf255", 2, {std::string(255, 'p'), " Axiom", 3, 0, 3, true}, kRoomy,
                    LineRefusal::kTooLarge, kTooLarge},
        // The place is settled before the size: the editor asks first.
        RefusalCase{"TooLargeAndNoPlace", 2, {std::string(255, 'p'), " R1", 1, 0, 1, false}, kRoomy,
                    LineRefusal::kPlace, ""},
        RefusalCase{"TooLargeAndLowMemory", 2, {std::string(255, 'p'), " R1", 1, 0, 3, false}, 10,
                    LineRefusal::kTooLarge, kTooLarge},
        RefusalCase{"TheReserveLeft", 2, {"q", " R1", 1, 0, 3, false}, kCreateLineReserve, LineRefusal::kMemoryLow,
                    kMemoryLow},
        RefusalCase{"OneByteMoreThanTheReserve", 2, {"q", " R1", 1, 0, 3, false}, kCreateLineReserve + 1,
                    LineRefusal::kNone, ""},
        RefusalCase{"NoMemoryAtAll", 2, {"q", " R1", 1, 0, 3, false}, -20, LineRefusal::kMemoryLow, kMemoryLow},
        RefusalCase{"TextsLargerThanWhatIsFree", 2, {"q", " " + std::string(1600, 'j'), 1, 0, 3, false}, 1600,
                    LineRefusal::kTextsDoNotFit, kOutOfMemory},
        RefusalCase{"TextsAsLargeAsWhatIsFree", 2, {"q", " " + std::string(1598, 'j'), 1, 0, 3, false}, 1600,
                    LineRefusal::kNone, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Conditional proofs opened at lines 1 and 2: their markers 1 and 2 must
// not be taken for line numbers when a line goes in at line 1.
TEST(InsertLine, HypothesisAndDischargeMarkersAreNotRenumbered) {
    ProofSystem sys;
    Append(sys, {"p", " HP", 1, 0, kScopeHypothesis});                       // open, outer
    Append(sys, {"q", " HP", 2, 0, kScopeHypothesis});                       // nested, closed
    Append(sys, {"r", " R1", 2, 1, 2});                                      // inside the nested proof
    Append(sys, {"(q" + kImp + "r)", " RCP", 2, 3, kScopeNestedDischarge});  // closes it
    Append(sys, {"s", " R1", 4, 1, 1});                                      // inside the outer proof
    Open(sys, {1});
    sys.axiomCount = 1;
    ASSERT_EQ(InsertLine(sys, NewLine{"(p" + kImp + "p)", " Axiom", 1, 0, 1, true}, kRoomy).line, 1);

    EXPECT_EQ(sys.line(2), (ProofLine{"p", " HP", 2, 0, kScopeHypothesis}));
    EXPECT_EQ(sys.line(3), (ProofLine{"q", " HP", 3, 0, kScopeHypothesis}));
    EXPECT_EQ(sys.line(4), (ProofLine{"r", " R1", 3, 2, 3}));
    EXPECT_EQ(sys.line(5), (ProofLine{"(q" + kImp + "r)", " RCP", 3, 4, kScopeNestedDischarge}));
    EXPECT_EQ(sys.line(6), (ProofLine{"s", " R1", 5, 2, 2}));
    EXPECT_EQ(sys.hypothesisStack[1], 2);
    EXPECT_EQ(sys.currentScope, 2);

    // The scope test still reads the proof correctly.
    EXPECT_EQ(IsOutOfScope(sys, 1), 0);  // the new axiom
    EXPECT_EQ(IsOutOfScope(sys, 2), 0);  // the open hypothesis
    EXPECT_EQ(IsOutOfScope(sys, 3), 1);  // the closed nested hypothesis
    EXPECT_EQ(IsOutOfScope(sys, 4), 1);  // inside the closed proof
    EXPECT_EQ(IsOutOfScope(sys, 5), 0);  // its discharge
    EXPECT_EQ(IsOutOfScope(sys, 6), 0);  // inside the open proof
}

TEST(NumberAfterInsertion, RaisesTheNumbersFromTheNewLineOn) {
    struct Case {
        int before, after;
    };
    for (const Case& c : std::vector<Case>{{0, 0}, {-1, -1}, {1, 1}, {3, 3}, {4, 5}, {5, 6}, {999, 1000}}) {
        EXPECT_EQ(NumberAfterInsertion(c.before, 4), c.after) << c.before;
    }
    EXPECT_EQ(NumberAfterInsertion(1, 1), 2);
}

// ---------------------------------------------------------------------------
// The system as a whole

TEST(ProofSystem, ResetLeavesANewSystemWithTheStoresCapacity) {
    ProofSystem sys = TenLines();
    sys.textCapacity = 5000;
    sys.pendingLine = 4;
    sys.templateLine = {1, 2, 3};
    sys.templateText = {"x", "y", "z"};
    sys.jumpList[3] = 5;
    sys.jumpCount = 3;
    sys.jumpIndex = 2;
    sys.SetFormula(0, "scratch");
    sys.Reset();
    ProofSystem fresh;
    fresh.textCapacity = 5000;
    EXPECT_EQ(sys, fresh);
    EXPECT_EQ(sys.LineTextBytes(), 0u);
}

TEST(ProofSystem, IsLineNamesOnlyTheLinesOfTheSystem) {
    ProofSystem sys = TenLines();
    for (const int n : {1, 5, 10}) EXPECT_TRUE(sys.IsLine(n)) << n;
    for (const int n : {0, -1, 11, maxLines}) EXPECT_FALSE(sys.IsLine(n)) << n;
    sys.lineCount = maxLines + 40;  // more lines than the store has
    EXPECT_TRUE(sys.IsLine(maxLines));
    EXPECT_FALSE(sys.IsLine(maxLines + 1));
}

// ---------------------------------------------------------------------------
// IsOutOfScope

// The discharge of a proof nested in another rests on the outer hypothesis:
// once the outer proof is closed it serves no later proof.
TEST(IsOutOfScope, ANestedDischargeGoesWithTheProofAroundIt) {
    ProofSystem sys;
    Append(sys, {"(a" + kImp + "s)", " Axiom", 1, 0, kScopeAxiom});
    Append(sys, {"a", " HP", 2, 0, kScopeHypothesis});
    Append(sys, {"p", " HP", 3, 0, kScopeHypothesis});
    Append(sys, {"s", " R1", 1, 2, 3});
    Append(sys, {"(p" + kImp + "s)", " RCP", 3, 4, kScopeNestedDischarge});
    Open(sys, {2});
    EXPECT_EQ(IsOutOfScope(sys, 5), 0);  // inside the proof around it

    // That proof closed, and another opened: line 5 is a line of a closed proof.
    Append(sys, {"(a" + kImp + "(p" + kImp + "s))", " RCP", 2, 5, kScopeOuterDischarge});
    Append(sys, {"q", " HP", 7, 0, kScopeHypothesis});
    Open(sys, {7});
    EXPECT_EQ(IsOutOfScope(sys, 5), 1);
    EXPECT_EQ(IsOutOfScope(sys, 6), 0);  // the outer discharge stands outside every proof
    EXPECT_EQ(IsOutOfScope(sys, 1), 0);

    // Three deep: the discharge of the innermost proof serves the middle one
    // and any proof inside it, not the outermost alone.
    ProofSystem t;
    Append(t, {"a", " HP", 1, 0, kScopeHypothesis});
    Append(t, {"b", " HP", 2, 0, kScopeHypothesis});
    Append(t, {"c", " HP", 3, 0, kScopeHypothesis});
    Append(t, {"(c" + kImp + "c)", " RCP", 3, 3, kScopeNestedDischarge});
    Append(t, {"d", " HP", 5, 0, kScopeHypothesis});
    Open(t, {1, 2, 5});
    EXPECT_EQ(IsOutOfScope(t, 4), 0);  // its proof, line 2, is open
    Append(t, {"(d" + kImp + "d)", " RCP", 5, 5, kScopeNestedDischarge});
    Append(t, {"(b" + kImp + "(c" + kImp + "c))", " RCP", 2, 4, kScopeNestedDischarge});
    t.hypothesisDepth = 1;
    t.currentScope = 1;
    EXPECT_EQ(IsOutOfScope(t, 4), 1);  // line 2's proof is closed now
    EXPECT_EQ(IsOutOfScope(t, 7), 0);  // the discharge of line 2's proof is line 1's
}

struct ScopeCase {
    const char* name;
    ProofLine line;
    int lineNumber;
    std::vector<int> open;  // open hypotheses, outermost first
    int expected;
};

void PrintTo(const ScopeCase& c, std::ostream* os) { *os << c.name; }

class ScopeCases : public ::testing::TestWithParam<ScopeCase> {};

TEST_P(ScopeCases, TellsWhetherALineMayServeAsPremise) {
    const ScopeCase& c = GetParam();
    ProofSystem sys;
    sys.lineCount = 20;
    sys.SetLine(c.lineNumber, c.line);
    Open(sys, c.open);
    EXPECT_EQ(IsOutOfScope(sys, c.lineNumber), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    IsOutOfScope, ScopeCases,
    ::testing::Values(
        ScopeCase{"AxiomNoProof", {"p", " Axiom", 1, 0, -1}, 1, {}, 0},
        ScopeCase{"AxiomInProof", {"p", " Axiom", 1, 0, -1}, 1, {3, 6}, 0},
        ScopeCase{"OutsideNoProof", {"p", " R1", 1, 2, 0}, 4, {}, 0},
        ScopeCase{"OutsideInProof", {"p", " R1", 1, 2, 0}, 4, {3}, 0},
        ScopeCase{"ClosedProofNoProof", {"p", " R1", 5, 0, 5}, 7, {}, 1},
        ScopeCase{"HypothesisNoProof", {"p", " HP", 5, 0, 1}, 5, {}, 1},
        ScopeCase{"OuterDischargeNoProof", {"p", " RCP", 5, 8, -2}, 9, {}, 0},
        ScopeCase{"NestedDischargeNoProof", {"p", " RCP", 5, 8, 2}, 9, {}, 1},
        ScopeCase{"InnerOpenProof", {"p", " R1", 6, 0, 6}, 8, {3, 6}, 0},
        ScopeCase{"OuterOpenProof", {"p", " R1", 3, 0, 3}, 5, {3, 6}, 0},
        ScopeCase{"ForeignClosedProof", {"p", " R1", 12, 0, 12}, 14, {3, 6}, 1},
        ScopeCase{"OpenHypothesisLine", {"p", " HP", 6, 0, 1}, 6, {3, 6}, 0},
        ScopeCase{"ClosedHypothesisLine", {"p", " HP", 12, 0, 1}, 12, {3, 6}, 1},
        // A nested discharge serves only while the proof around it is open;
        // with no lines before it that open one, there is none.
        ScopeCase{"NestedDischargeWithoutTheProofAroundIt", {"p", " RCP", 12, 14, 2}, 15, {3}, 1},
        ScopeCase{"OuterDischargeInProof", {"p", " RCP", 1, 2, -2}, 4, {5}, 0},
        // Scopes 1 and 2 of ordinary lines name the lines 1 and 2.
        ScopeCase{"ClosedProofAtLineTwo", {"p", " R1", 2, 0, 2}, 3, {5}, 1},
        ScopeCase{"OpenProofAtLineTwo", {"p", " R1", 2, 0, 2}, 3, {2}, 0},
        ScopeCase{"ClosedHypothesisUnderProofAtLineOne", {"p", " HP", 5, 0, 1}, 5, {1}, 1},
        ScopeCase{"InsideOpenProofAtLineOne", {"p", " R1", 1, 0, 1}, 2, {1}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace test
}  // namespace corvane
