// Delete and Occamize on systems built at random by the rule functions,
// as the editor's commands build them: axioms, hypotheses and discharges,
// detachment, substitution and Definition 1, lines placed above later ones
// wherever InsertLine takes them, proofs nested up to the deepest the
// editor opens and proofs left open. After every Delete of a line the
// command would take and every Occamize, the system saves to a file that
// Load takes back unchanged, and the checker finds every line derived.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "logic/check/check.h"
#include "logic/files/system_file.h"
#include "logic/language/atoms.h"
#include "logic/language/code_page.h"
#include "logic/rules/conditional_proof.h"
#include "logic/rules/definitions.h"
#include "logic/rules/delete.h"
#include "logic/rules/rule_one.h"
#include "logic/rules/substitution.h"
#include "logic/store/proof_system.h"
#include "support/files.h"
#include "support/text.h"

namespace corvane::test {
namespace {

// The formulas lines are made of, and the replacements of substitutions.
const std::vector<std::string> kFormulas = {
    "p", "q", "r", "(p→q)", "(q→r)", "(p→(q→p))", "(~p→q)", "((p→q)→r)", "(r→p)", "~q",
};
const std::vector<std::string> kReplacements = {"q", "r", "s", "~p", "(p→q)", "(qvr)"};

// Longer formulas are not made, so that discharges stay below the limit.
constexpr std::size_t kLongest = 120;
constexpr int kMostLines = 160;

// The lines and the checker's report on them, for the failure messages.
std::string Describe(const std::vector<ProofLine>& lines) {
    std::ostringstream out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ProofLine& line = lines[i];
        out << i + 1 << "  " << Cp437ToUtf8(line.formula) << "  " << line.ref1 << ' ' << line.ref2 << ' ' << line.scope
            << " \"" << line.justification << "\"\n";
    }
    std::string text = out.str();
    for (const LineFault& f : CheckLines(lines).faults) {
        text += "fault: line " + std::to_string(f.line) + " " + f.justification + ": " + Cp437ToUtf8(f.reason) + "\n";
    }
    return text;
}

// What the tests below learn about the systems they went through, to make
// sure the cases they mean to reach were reached.
struct Reached {
    int deepest = 0;           // the most conditional proofs open at once
    int deletes = 0;
    int occamizes = 0;
    int insertions = 0;        // lines placed above later ones
    int proofsTakenWhole = 0;  // Deletes of a line that is no hypothesis that took a proof through its discharge
    int openProofsKept = 0;    // Deletes that left a proof open that was open before
    int proofsOpenAgain = 0;   // Deletes of a discharge line that left its proof open
};

// Saved and loaded again, the system comes back as it is, and the checker
// finds no fault in it. `loaded` is the system to load into, emptied here.
::testing::AssertionResult SavesLoadsAndChecks(const ProofSystem& sys, ProofSystem& loaded) {
    SystemFileRefusal refusal;
    const std::optional<std::vector<ProofLine>> lines = ParseSystemFile(FormatSystemFile(sys), &refusal);
    if (!lines) return ::testing::AssertionFailure() << "the file is refused: " << refusal.reason;
    loaded.Reset();
    if (!InstallLines(loaded, *lines, &refusal)) {
        return ::testing::AssertionFailure() << "Load refuses the file: " << refusal.reason;
    }
    if (LinesOf(loaded) != LinesOf(sys)) return ::testing::AssertionFailure() << "the lines come back changed";
    if (StackOf(loaded) != StackOf(sys) || loaded.currentScope != sys.currentScope) {
        return ::testing::AssertionFailure() << "the open proofs come back changed";
    }
    if (loaded.axiomCount != sys.axiomCount) {
        return ::testing::AssertionFailure() << "the axiom count comes back changed";
    }
    const SystemCheck check = CheckLines(*lines);
    if (!check.faults.empty()) return ::testing::AssertionFailure() << "the checker finds faults";
    return ::testing::AssertionSuccess();
}

class RandomSystem {
public:
    RandomSystem(std::uint32_t seed, Reached& reached) : random_(seed), reached_(reached) {}

    // One step: a new line most of the time, else a Delete or an Occamize
    // of the system built so far, which must save, load and check. Whether
    // lines were removed.
    bool Step() {
        const int roll = Below(100);
        bool removed = false;
        if (roll < 10) {
            EXPECT_TRUE(SavesLoadsAndChecks(sys(), loaded_)) << "the system built";
            removed = roll < 8 ? Delete() : Occamize();
        } else {
            Grow();
        }
        reached_.deepest = std::max(reached_.deepest, sys().hypothesisDepth);
        return removed;
    }

    const ProofSystem& sys() const { return system_; }

private:
    ProofSystem system_;
    std::mt19937 random_;
    Reached& reached_;
    ProofSystem loaded_;
    const SlotTemplate slotTemplate_ = StandardSlotTemplate();

    ProofSystem& system() { return system_; }

    // What the text store has left once the lines' texts are in.
    long FreeText() const {
        return static_cast<long>(sys().textCapacity) - static_cast<long>(sys().LineTextBytes());
    }

    int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }
    template <typename T>
    const T& Pick(const std::vector<T>& v) {
        return v[static_cast<std::size_t>(Below(static_cast<int>(v.size())))];
    }

    int Innermost() const {
        return sys().hypothesisDepth > 0 ? sys().hypothesisStack[static_cast<std::size_t>(sys().hypothesisDepth)] : 0;
    }

    // The lines a rule may take as premises now.
    std::vector<int> Usable() const {
        std::vector<int> out;
        for (int i = 1; i <= sys().lineCount; ++i) {
            if (IsOutOfScope(sys(), i) == 0) out.push_back(i);
        }
        return out;
    }

    // A place InsertLine takes: after the axioms, the premises and the
    // innermost open hypothesis; most often the end.
    int Place(int ref1, int ref2) {
        const int end = sys().lineCount + 1;
        const int lowest = std::max({sys().axiomCount, ref1, ref2, Innermost()}) + 1;
        if (lowest >= end || Below(3) != 0) return end;
        return lowest + Below(end - lowest + 1);
    }

    void Create(const std::string& formula, const std::string& justification, int ref1, int ref2, int position) {
        const int before = sys().lineCount;
        if (position <= before) ++reached_.insertions;
        const LineInsertion made =
            InsertLine(system(), NewLine{formula, justification, ref1, ref2, position, false}, FreeText());
        ASSERT_EQ(made.refusal, LineRefusal::kNone) << "InsertLine refused " << Cp437ToUtf8(formula);
        ASSERT_EQ(made.line, position);
        ASSERT_EQ(sys().lineCount, before + 1);
    }

    void Grow() {
        if (sys().lineCount >= kMostLines) return;
        const int depth = sys().hypothesisDepth;
        const int roll = Below(100);
        if (roll < 5 && sys().axiomCount < 6) return Axiom();
        if (roll < 25 && CanOpenProof(depth)) return Hypothesis();
        if (roll < 38 && depth > 0) return Discharge();
        if (roll < 65) return RuleOne();
        if (roll < 85) return RuleTwo();
        return DefinitionOne();
    }

    // When a rule finds no premises: a line that needs none.
    void Fallback() {
        if (CanOpenProof(sys().hypothesisDepth)) return Hypothesis();
        if (sys().axiomCount < 6) return Axiom();
        Discharge();
    }

    void Axiom() {
        ProofSystem& s = system();
        ++s.axiomCount;
        const int before = s.lineCount;
        const LineInsertion made =
            InsertLine(s, NewLine{Cp(Pick(kFormulas)), " Axiom", s.axiomCount, 0, s.axiomCount, true}, FreeText());
        ASSERT_EQ(made.line, s.axiomCount);
        ASSERT_EQ(s.lineCount, before + 1);
    }

    void Hypothesis() {
        ProofSystem& s = system();
        const int n = s.lineCount + 1;
        const ProofLine line = HypothesisLine(Cp(Pick(kFormulas)), n);
        ASSERT_TRUE(OpenProof(s, n));
        s.currentScope = kScopeHypothesis;
        Create(line.formula, line.justification, line.ref1, line.ref2, n);
        s.currentScope = Innermost();
    }

    void Discharge() {
        ProofSystem& s = system();
        const std::optional<ProofLine> line = DischargeLine(s);
        ASSERT_TRUE(line.has_value());
        if (line->formula.size() > static_cast<std::size_t>(kMaxFormulaLength)) return;
        s.currentScope = line->scope;
        Create(line->formula, line->justification, line->ref1, line->ref2, s.lineCount + 1);
        ASSERT_TRUE(CloseProof(s));
    }

    void RuleOne() {
        const std::vector<int> usable = Usable();
        std::vector<std::pair<int, int>> pairs;
        for (const int major : usable) {
            const std::optional<Detachment> d = MajorPremise(sys().line(major).formula, slotTemplate_);
            if (!d) continue;
            for (const int minor : usable) {
                if (sys().line(minor).formula == d->antecedent) pairs.emplace_back(major, minor);
            }
        }
        if (pairs.empty()) return Fallback();
        const auto [major, minor] = Pick(pairs);
        const std::string consequent = MajorPremise(sys().line(major).formula, slotTemplate_)->consequent;
        Create(consequent, " R1", major, minor, Place(major, minor));
    }

    // Only on a line outside every proof, the one kind substitution is
    // sound on.
    void RuleTwo() {
        std::vector<int> sources;
        for (const int i : Usable()) {
            if (sys().line(i).scope <= 0 && sys().line(i).formula.size() <= kLongest) sources.push_back(i);
        }
        if (sources.empty()) return Fallback();
        const int source = Pick(sources);
        const std::string& formula = sys().line(source).formula;
        const AtomInventory inventory = CollectAtoms(formula, true);
        if (inventory.entries.empty()) return;
        ReplacementList replacements(inventory.entries.size());
        replacements[static_cast<std::size_t>(Below(static_cast<int>(inventory.entries.size())))] =
            Cp(Pick(kReplacements));
        const SubstitutionOutcome made = SubstituteVariables(formula, inventory, replacements);
        if (made.kind != SubstitutionOutcome::Kind::kMade || made.formula.size() > kLongest) return;
        Create(made.formula, made.justification, source, 0, Place(source, 0));
    }

    void DefinitionOne() {
        std::vector<int> sources;
        for (const int i : Usable()) {
            if (sys().line(i).formula.size() <= kLongest) sources.push_back(i);
        }
        if (sources.empty()) return Fallback();
        const int source = Pick(sources);
        const DefinitionResult r = ApplyDefinition(1, "", sys().line(source).formula, "", slotTemplate_);
        if (r.outcome != DefinitionOutcome::kRewritten || r.formula.size() > kLongest) return;
        Create(r.formula, " " + DefinitionWord(1), source, 0, Place(source, 0));
    }

    bool Delete() {
        std::vector<int> candidates;
        for (int d = 1; d <= sys().lineCount; ++d) {
            if (MayDeleteLine(sys(), d)) candidates.push_back(d);
        }
        if (candidates.empty()) return false;
        // Earlier lines have more resting on them; the last one is often
        // the discharge just made.
        const int how = Below(5);
        const int d = how < 2   ? std::min(Pick(candidates), Pick(candidates))
                      : how < 4 ? Pick(candidates)
                                : candidates.back();
        const ProofSystem before = sys();
        const std::vector<int> removed = DeleteLine(system(), d);
        ++reached_.deletes;
        EXPECT_TRUE(std::binary_search(removed.begin(), removed.end(), d));
        bool hypothesesTaken = false;
        for (const int r : removed) {
            // A line goes because it rests on one that goes, or as a part of
            // a proof that goes.
            const ProofLine& line = before.line(r);
            const bool restsOnRemoved =
                std::binary_search(removed.begin(), removed.end(), line.ref1) ||
                std::binary_search(removed.begin(), removed.end(), line.ref2) ||
                (!ScopeIsMarker(line) && std::binary_search(removed.begin(), removed.end(), line.scope));
            EXPECT_TRUE(r == d || restsOnRemoved || ScopeIsMarker(line)) << "line " << r << " went without a reason";
            if (r != d && OpensProof(before, r)) hypothesesTaken = true;
        }
        if (hypothesesTaken && !OpensProof(before, d)) ++reached_.proofsTakenWhole;
        if (IsDischargeLine(before.line(d)) && NumberAfterRemoval(before.line(d).ref1, removed) != 0) {
            ++reached_.proofsOpenAgain;
        }
        for (const int h : StackOf(before)) {
            if (h < d && NumberAfterRemoval(h, removed) != 0) ++reached_.openProofsKept;
        }
        ExpectRemoved(before, removed);
        return true;
    }

    bool Occamize() {
        if (sys().lineCount == 0) return false;
        const int t = 1 + Below(sys().lineCount);
        const ProofSystem before = sys();
        const std::vector<int> removed = OccamizeLines(system(), t);
        ++reached_.occamizes;
        EXPECT_FALSE(std::binary_search(removed.begin(), removed.end(), t));
        for (int i = t + 1; i <= before.lineCount; ++i) {
            EXPECT_TRUE(std::binary_search(removed.begin(), removed.end(), i)) << "line " << i << " is after " << t;
        }
        ExpectRemoved(before, removed);
        return true;
    }

    // The lines left are the lines before less the removed ones, in their
    // order, and every number held outside follows them.
    void ExpectRemoved(const ProofSystem& before, const std::vector<int>& removed) {
        ASSERT_TRUE(std::is_sorted(removed.begin(), removed.end()));
        ASSERT_EQ(sys().lineCount, before.lineCount - static_cast<int>(removed.size()));
        for (int i = 1; i <= before.lineCount; ++i) {
            const int now = NumberAfterRemoval(i, removed);
            const bool gone = std::binary_search(removed.begin(), removed.end(), i);
            ASSERT_EQ(now == 0, gone) << i;
            if (gone) continue;
            ASSERT_EQ(sys().line(now).formula, before.line(i).formula) << i;
            ASSERT_EQ(sys().line(now).justification, before.line(i).justification) << i;
        }
        for (int i = sys().lineCount + 1; i <= before.lineCount; ++i) ASSERT_EQ(sys().line(i), ProofLine{}) << i;
        ExpectTextBytesKept(sys());
        int axioms = 0;
        for (int i = 1; i <= sys().lineCount; ++i) axioms += sys().line(i).scope == kScopeAxiom ? 1 : 0;
        EXPECT_EQ(sys().axiomCount, axioms);
    }
};

TEST(DeleteProperty, EveryDeleteAndOccamizeLeavesASystemThatLoadsAndChecks) {
    constexpr int kSeeds = 60;
    constexpr int kStepsPerSeed = 150;
    ProofSystem loaded;
    Reached reached;
    auto failure = [](std::uint32_t seed, int step, const std::vector<ProofLine>& before, const ProofSystem& after) {
        return "seed " + std::to_string(seed) + ", step " + std::to_string(step) + "\nbefore:\n" + Describe(before) +
               "after:\n" + Describe(LinesOf(after));
    };
    for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
        RandomSystem system(seed, reached);
        for (int step = 1; step <= kStepsPerSeed; ++step) {
            const std::vector<ProofLine> before = LinesOf(system.sys());
            const bool removed = system.Step();
            if (::testing::Test::HasFailure()) FAIL() << failure(seed, step, before, system.sys());
            if (!removed) continue;
            const ::testing::AssertionResult result = SavesLoadsAndChecks(system.sys(), loaded);
            if (!result) FAIL() << result.message() << "\n" << failure(seed, step, before, system.sys());
        }
        ASSERT_TRUE(SavesLoadsAndChecks(system.sys(), loaded)) << "the system built, seed " << seed;
    }
    // The systems went where the cases are.
    EXPECT_EQ(reached.deepest, kMaxOpenProofs);
    EXPECT_GT(reached.deletes, 300);
    EXPECT_GT(reached.occamizes, 50);
    EXPECT_GT(reached.insertions, 100);
    EXPECT_GT(reached.proofsTakenWhole, 10);
    EXPECT_GT(reached.openProofsKept, 10);
    EXPECT_GT(reached.proofsOpenAgain, 5);
}

}  // namespace
}  // namespace corvane::test
