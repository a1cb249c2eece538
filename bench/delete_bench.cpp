// How long Delete and Occamize take on a full system: a line that the 823
// lines below it rest on, deleted with all of them; and the last of 1000
// lines occamized when the 500 lines it rests on stand below 498 that it
// does not use.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "logic/rules/delete.h"
#include "logic/store/proof_system.h"

namespace {

using corvane::ProofLine;
using corvane::ProofSystem;

// Lines 178 to 1000 rest on the line before them: deleting line 178 takes
// 823 lines.
constexpr int kCascadeStart = 178;
constexpr int kOccamizeKeptFrom = 501;

void BM_DeleteCascadeOf823Lines(benchmark::State& state) {
    ProofSystem system;
    for (auto _ : state) {
        state.PauseTiming();
        corvane::bench::FillVariedSystem(system, corvane::maxLines);
        state.ResumeTiming();
        benchmark::DoNotOptimize(corvane::DeleteLine(system, kCascadeStart));
    }
    if (system.lineCount != kCascadeStart - 1) state.SkipWithError("the cascade did not take 823 lines");
}
BENCHMARK(BM_DeleteCascadeOf823Lines);

// Three axioms, lines 4 to 500 resting on the lines before them, and
// lines 501 to 1000 resting on the first two axioms and on one another:
// occamizing line 1000 drops lines 3 to 500 and keeps the 500 after them.
void FillOccamizeSystem(ProofSystem& system) {
    corvane::bench::FillVariedSystem(system, corvane::maxLines);
    for (int i = kOccamizeKeptFrom; i <= corvane::maxLines; ++i) {
        ProofLine& line = system.line(i);
        line.ref1 = i == kOccamizeKeptFrom ? 2 : i - 1;
        line.ref2 = 1;
    }
}

void BM_OccamizeKeeping500Of1000Lines(benchmark::State& state) {
    ProofSystem system;
    for (auto _ : state) {
        state.PauseTiming();
        FillOccamizeSystem(system);
        state.ResumeTiming();
        benchmark::DoNotOptimize(corvane::OccamizeLines(system, corvane::maxLines));
    }
    if (system.lineCount != 502) state.SkipWithError("Occamize did not keep the two axioms and the last 500 lines");
}
BENCHMARK(BM_OccamizeKeeping500Of1000Lines);

}  // namespace
