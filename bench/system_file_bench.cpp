// How long Load and Save take for a system of 1000 lines: the file read
// into lines and installed, and the lines formatted and written whole
// (with its flush to the disk) into a temporary directory.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench_support.h"
#include "logic/files/system_file.h"
#include "logic/store/proof_system.h"

namespace {

std::string FileOfLines(int count) {
    corvane::ProofSystem system;
    corvane::bench::FillVariedSystem(system, count);
    return corvane::FormatSystemFile(system);
}

void BM_LoadSystemOf1000Lines(benchmark::State& state) {
    const std::string bytes = FileOfLines(corvane::maxLines);
    corvane::ProofSystem system;
    for (auto _ : state) {
        auto lines = corvane::ParseSystemFile(bytes);
        if (!lines || !corvane::InstallLines(system, std::move(*lines))) {
            state.SkipWithError("the file was refused");
            break;
        }
        benchmark::DoNotOptimize(system.lineCount);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_LoadSystemOf1000Lines)->Unit(benchmark::kMicrosecond);

void BM_SaveSystemOf1000Lines(benchmark::State& state) {
    corvane::ProofSystem system;
    corvane::bench::FillVariedSystem(system, corvane::maxLines);
    const corvane::bench::TemporaryDirectory directory;
    if (directory.path().empty()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string path = corvane::JoinPath(directory.path(), "BENCH.SYS");
    for (auto _ : state) {
        try {
            corvane::WriteWholeFile(path, corvane::FormatSystemFile(system));
        } catch (...) {
            state.SkipWithError("the file could not be written");
            break;
        }
    }
}
BENCHMARK(BM_SaveSystemOf1000Lines)->Unit(benchmark::kMicrosecond);

}  // namespace
