// How long the tautology check takes when it has to run through every row:
// tautologies over 20 and 22 atoms (2^20 and 2^22 rows), one a chain of
// implications, one with many subformulas.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "logic/language/syntax.h"
#include "logic/semantics/row_program.h"
#include "logic/semantics/truth_tables.h"

namespace {

std::vector<std::string> Atoms(int count) {
    std::vector<std::string> atoms;
    for (char c = 'a'; c <= 'u' && static_cast<int>(atoms.size()) < count; ++c) atoms.emplace_back(1, c);
    for (int g = 224; static_cast<int>(atoms.size()) < count; ++g) atoms.emplace_back(1, static_cast<char>(g));
    return atoms;
}

// (a→(b→ ... (last→a))): true in every row.
std::string Chain(int count) {
    const std::vector<std::string> atoms = Atoms(count);
    std::string formula = "a";
    for (int i = count - 1; i >= 0; --i) formula = "(" + atoms[static_cast<std::size_t>(i)] + "\x1A" + formula + ")";
    return formula;
}

// ((x1+x2) v (~x1 v ~x2)) for pairs of atoms, joined by disjunction: a
// tautology with about five nodes per atom.
std::string Pairs(int count) {
    const std::vector<std::string> atoms = Atoms(count);
    std::string formula;
    for (int i = 0; i + 1 < count; i += 2) {
        const std::string& x = atoms[static_cast<std::size_t>(i)];
        const std::string& y = atoms[static_cast<std::size_t>(i) + 1];
        const std::string part = "((" + x + "+" + y + ")v(~" + x + "v~" + y + "))";
        formula = formula.empty() ? part : "(" + formula + "v" + part + ")";
    }
    return formula;
}

void Decide(benchmark::State& state, const std::string& formula) {
    const corvane::TruthTables tables;
    const corvane::SlotTemplate slotTemplate = corvane::StandardSlotTemplate();
    for (auto _ : state) {
        benchmark::DoNotOptimize(corvane::DecideTautology(formula, tables, slotTemplate));
    }
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(corvane::RowProgram(formula, tables, slotTemplate).RowCount(1L << 30)),
                           benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ChainOf20Atoms(benchmark::State& state) { Decide(state, Chain(20)); }
void BM_ChainOf22Atoms(benchmark::State& state) { Decide(state, Chain(22)); }
void BM_PairsOf20Atoms(benchmark::State& state) { Decide(state, Pairs(20)); }

}  // namespace

BENCHMARK(BM_ChainOf20Atoms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainOf22Atoms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairsOf20Atoms)->Unit(benchmark::kMillisecond);
