// How long corvane-check takes for a system of 1000 lines: the file read,
// parsed and installed as Load does it, every line derived again and
// judged by the semantic check. The system is made by the rule functions
// the editor's commands use: three axioms, then proofs of (X→X) for varied
// X by substitution and Rule 1, each followed by Definition 1 on its
// conclusion, and every fifth proof a conditional proof of the
// hypothetical syllogism.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench_support.h"
#include "cli/check_cli.h"
#include "logic/check/check.h"
#include "logic/check/semantic_check.h"
#include "logic/files/system_file.h"
#include "logic/language/atoms.h"
#include "logic/language/syntax.h"
#include "logic/rules/conditional_proof.h"
#include "logic/rules/definitions.h"
#include "logic/rules/substitution.h"
#include "logic/store/proof_system.h"

namespace {

using corvane::ProofLine;

const std::string kArrow = "\x1A";

std::string Implication(const std::string& a, const std::string& b) { return "(" + a + kArrow + b + ")"; }

// Lines as the editor's commands make them, one after another.
class SystemBuilder {
public:
    SystemBuilder() : slotTemplate_(corvane::StandardSlotTemplate()) {}

    int size() const { return static_cast<int>(lines_.size()); }
    const std::vector<ProofLine>& lines() const { return lines_; }
    const std::string& Formula(int n) const { return lines_[static_cast<std::size_t>(n - 1)].formula; }

    int Axiom(const std::string& formula) { return Add({formula, " Axiom", size() + 1, 0, corvane::kScopeAxiom}); }

    int Substitute(int source, const corvane::ReplacementList& replacements) {
        const corvane::AtomInventory inventory = corvane::CollectAtoms(Formula(source), true);
        const corvane::SubstitutionOutcome made =
            corvane::SubstituteVariables(Formula(source), inventory, replacements);
        return Add({made.formula, made.justification, source, 0, scope_});
    }

    int RuleOne(int implication, int antecedent) {
        corvane::Slots slots;
        corvane::DecomposeQuietly(Formula(implication), slotTemplate_, slots);
        return Add({corvane::JoinSlots(slots, 26, 39, 1), " R1", implication, antecedent, scope_});
    }

    int DefinitionOne(int source) {
        const corvane::DefinitionResult r = corvane::ApplyDefinition(1, "", Formula(source), "", slotTemplate_);
        return Add({r.formula, " " + corvane::DefinitionWord(1), source, 0, scope_});
    }

    int Hypothesis(const std::string& formula) {
        const int n = Add(corvane::HypothesisLine(formula, size() + 1));
        open_.push_back(n);
        scope_ = n;
        return n;
    }

    int Discharge() {
        const int hypothesis = open_.back();
        const int conclusion = size();
        ProofLine line = corvane::DischargeLine(Formula(hypothesis), hypothesis, Formula(conclusion), conclusion,
                                                static_cast<int>(open_.size()));
        open_.pop_back();
        scope_ = open_.empty() ? 0 : open_.back();
        return Add(std::move(line));
    }

private:
    int Add(ProofLine line) {
        lines_.push_back(std::move(line));
        return size();
    }

    corvane::SlotTemplate slotTemplate_;
    std::vector<ProofLine> lines_;
    std::vector<int> open_;
    int scope_ = 0;
};

std::vector<ProofLine> MixedSystem(int count) {
    const std::vector<std::string> terms = {"p",       "q",        "~r",          Implication("p", "q"),
                                            "(pvq)",   "(p+~q)",   "(x)Fx",      Implication("~p", Implication("q", "r")),
                                            "(p=q)",   "~~s",      "(Ey)(Gy+p)",  Implication("(p+q)", "(rvs)")};
    SystemBuilder b;
    const int k = b.Axiom(Implication("p", Implication("q", "p")));
    const int s = b.Axiom(Implication(Implication("p", Implication("q", "r")),
                                      Implication(Implication("p", "q"), Implication("p", "r"))));
    b.Axiom(Implication(Implication("~p", "~q"), Implication("q", "p")));
    constexpr int kIdentityLines = 6;
    constexpr int kSyllogismLines = 8;
    for (std::size_t round = 0;; ++round) {
        const std::string& x = terms[round % terms.size()];
        if (round % 5 == 4) {
            if (b.size() + kSyllogismLines > count) break;
            const std::string& y = terms[(round + 1) % terms.size()];
            const std::string& z = terms[(round + 2) % terms.size()];
            const int xy = b.Hypothesis(Implication(x, y));
            const int yz = b.Hypothesis(Implication(y, z));
            const int hx = b.Hypothesis(x);
            const int hy = b.RuleOne(xy, hx);
            b.RuleOne(yz, hy);
            b.Discharge();
            b.Discharge();
            b.Discharge();
        } else {
            if (b.size() + kIdentityLines > count) break;
            const std::string xx = Implication(x, x);
            const int a = b.Substitute(k, {x, xx});
            const int c = b.Substitute(s, {x, xx, x});
            const int d = b.RuleOne(c, a);
            const int e = b.Substitute(k, {x, x});
            const int f = b.RuleOne(d, e);
            b.DefinitionOne(f);
        }
    }
    while (b.size() < count) b.Substitute(k, {terms[static_cast<std::size_t>(b.size()) % terms.size()], ""});
    return b.lines();
}

std::string FileOf(const std::vector<ProofLine>& lines) {
    corvane::ProofSystem system;
    for (std::size_t i = 0; i < lines.size(); ++i) system.SetLine(static_cast<int>(i) + 1, lines[i]);
    system.lineCount = static_cast<int>(lines.size());
    return corvane::FormatSystemFile(system);
}

// The whole program on a file: read, parse, install, check, report.
void BM_CheckSystemOf1000Lines(benchmark::State& state) {
    const std::vector<ProofLine> lines = MixedSystem(corvane::maxLines);
    const corvane::SystemCheck check = corvane::CheckLines(lines);
    if (!check.faults.empty()) {
        state.SkipWithError(("line " + std::to_string(check.faults.front().line) +
                             " of the benchmark's system does not follow: " + check.faults.front().reason)
                                .c_str());
        return;
    }
    const corvane::bench::TemporaryDirectory directory;
    if (directory.path().empty()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string path = corvane::JoinPath(directory.path(), "BENCH.SYS");
    corvane::WriteWholeFile(path, FileOf(lines));
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        if (corvane::RunCheck({path}, out, err) != corvane::kCheckClean) {
            state.SkipWithError(("the check failed: " + out.str() + err.str()).c_str());
            break;
        }
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK(BM_CheckSystemOf1000Lines)->Unit(benchmark::kMillisecond);

// The derivations alone, on lines already in memory.
void BM_CheckLinesOf1000Lines(benchmark::State& state) {
    const std::vector<ProofLine> lines = MixedSystem(corvane::maxLines);
    for (auto _ : state) benchmark::DoNotOptimize(corvane::CheckLines(lines).faults.size());
}
BENCHMARK(BM_CheckLinesOf1000Lines)->Unit(benchmark::kMillisecond);

// The semantic check alone, on lines already in memory.
void BM_SemanticCheckOf1000Lines(benchmark::State& state) {
    const std::vector<ProofLine> lines = MixedSystem(corvane::maxLines);
    for (auto _ : state) benchmark::DoNotOptimize(corvane::semantic::CheckSystem(lines).size());
}
BENCHMARK(BM_SemanticCheckOf1000Lines)->Unit(benchmark::kMillisecond);

}  // namespace
