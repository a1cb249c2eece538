// How long a form search takes through a system of 1000 lines when no line
// has the form, so that every line is looked at.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "logic/rules/search.h"
#include "logic/store/proof_system.h"

namespace {

void BM_FormSearchThrough1000Lines(benchmark::State& state) {
    corvane::ProofSystem system;
    corvane::bench::FillVariedSystem(system, corvane::maxLines);
    // The form of (a→(a→a)): no line of the system has it.
    const std::string pattern = corvane::SearchPattern("(a\x1A(a\x1A" "a))", corvane::kSearchForm, false);
    for (auto _ : state) {
        const std::vector<int> found = corvane::FindMatches(system, 1, pattern, corvane::kSearchForm, false);
        if (!found.empty()) {
            state.SkipWithError("a line matched");
            break;
        }
    }
}
BENCHMARK(BM_FormSearchThrough1000Lines)->Unit(benchmark::kMicrosecond);

}  // namespace
