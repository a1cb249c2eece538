// How long the work of one key takes on a full system: inserting a line at
// the top (every later line moves and is renumbered), measuring free text
// memory (done after every key) and redrawing the window.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "editor/program.h"
#include "editor/proof_window.h"
#include "editor/system_edit.h"
#include "logic/language/symbols.h"
#include "logic/store/proof_system.h"

namespace {

using corvane::bench::QuietConsole;

// Lines 1..lines through the store's writers, so that the text figure
// stays right; every slot above them is empty again.
void FillSystem(corvane::Program& p, int lines) {
    p.system.ClearLines();
    for (int i = 1; i <= lines; ++i) {
        p.system.SetLine(i, {"((p\x1Aq)\x1A(~q\x1A~p))", " R1", i > 2 ? i - 2 : 0, i > 1 ? i - 1 : 0, 0});
    }
    p.system.lineCount = lines;
}

void BM_InsertAtTopOfFullSystem(benchmark::State& state) {
    QuietConsole console;
    corvane::Program p(console);
    corvane::FillSymbolTables(p.formula);
    corvane::LoadKeyTables(p);
    for (auto _ : state) {
        state.PauseTiming();
        FillSystem(p, corvane::maxLines - 1);
        p.system.axiomCount = 0;
        p.system.pendingLine = -1;
        state.ResumeTiming();
        int position = 1;
        corvane::CreateLine(p, "p", " Axiom", 1, 0, position);
    }
}
BENCHMARK(BM_InsertAtTopOfFullSystem);

void BM_FreeTextMemory(benchmark::State& state) {
    QuietConsole console;
    corvane::Program p(console);
    FillSystem(p, corvane::maxLines);
    for (auto _ : state) benchmark::DoNotOptimize(corvane::FreeTextMemory(p));
}
BENCHMARK(BM_FreeTextMemory);

void BM_DrawWindowLines(benchmark::State& state) {
    QuietConsole console;
    corvane::Program p(console);
    FillSystem(p, corvane::maxLines);
    for (auto _ : state) corvane::DrawWindowLines(p);
}
BENCHMARK(BM_DrawWindowLines);

}  // namespace
