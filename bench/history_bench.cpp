// What the history of undo and redo costs on a system of 1000 lines: a key
// that changes nothing (the comparison made after every key), a step of a
// changed line and a step of a system of new texts (a Load); Delete from
// the key to the screen settled, with the history and without it; and the
// memory of a hundred steps, by the history's figure and by the heap.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstddef>
#include <string>

#include "bench_support.h"
#include "editor/commands.h"
#include "editor/history.h"
#include "editor/program.h"
#include "editor/proof_window.h"
#include "editor/startup.h"
#include "editor/system_edit.h"
#include "logic/language/symbols.h"
#include "logic/store/proof_system.h"

namespace {

using corvane::bench::QuietConsole;
using corvane::maxLines;
using corvane::Program;
using corvane::ProofLine;

constexpr int kLines = maxLines;

// A program past start-up, the main menu drawn.
struct Running {
    QuietConsole console;
    Program p{console};
    Running() {
        corvane::FillSymbolTables(p.formula);
        corvane::LoadKeyTables(p);
        corvane::ResetSystem(p);
        corvane::DrawMainFrame(p);
    }
};

// A formula of the longest kind, its own for every `serial`.
std::string LongFormula(long serial) {
    std::string letters;
    for (int i = 0; i < 5; ++i, serial /= 21) letters.push_back(static_cast<char>('a' + serial % 21));
    std::string chain = "(";
    for (std::size_t i = 0; i + 1 < letters.size(); ++i) chain += std::string(1, letters[i]) + "\x1A(";
    chain += letters.back();
    chain += std::string(letters.size() - 1, ')');
    chain += ')';
    return std::string(static_cast<std::size_t>(corvane::kMaxFormulaLength) - chain.size(), '~') + chain;
}

// One key of the main loop as MainLoop runs it: the history's steps around
// the dispatch and the movement step.
void KeyWithHistory(Program& p) {
    p.history.BeginKey(p);
    corvane::DispatchOrdinaryKey(p);
    corvane::MoveCursor(p);
    p.history.EndKey(p);
}

void KeyWithoutHistory(Program& p) {
    corvane::DispatchOrdinaryKey(p);
    corvane::MoveCursor(p);
}

void Press(Program& p, int code) {
    p.input.keyKind = 1;
    p.input.keyCode = code;
    p.input.keyText = std::string(1, static_cast<char>(code));
}

// The cursor on `line`, at the top of the window.
void CursorOn(Program& p, int line) {
    p.view.topLine = line;
    p.view.cursorRow = 2;
    p.view.cursorCol = 6;
    p.view.newRow = 2;
    p.view.newCol = 6;
}

// The comparison after a key that changed nothing: every key pays it.
void BM_HistoryKeyWithoutChangeOn1000Lines(benchmark::State& state) {
    Running r;
    corvane::bench::FillVariedSystem(r.p.system, kLines);
    r.p.history.Resume(r.p);
    for (auto _ : state) {
        r.p.history.BeginKey(r.p);
        r.p.history.EndKey(r.p);
    }
    if (r.p.history.UndoSteps() != 0) state.SkipWithError("a key that changed nothing made a step");
}
BENCHMARK(BM_HistoryKeyWithoutChangeOn1000Lines)->Unit(benchmark::kMicrosecond);

// A step of one changed line of 1000 (Change all): the comparison and the
// snapshot, whose other lines share the texts of the state before.
void BM_HistoryStepOfOneLineOf1000(benchmark::State& state) {
    Running r;
    corvane::bench::FillVariedSystem(r.p.system, kLines);
    r.p.history.Resume(r.p);
    long serial = 0;
    for (auto _ : state) {
        state.PauseTiming();
        r.p.system.SetFormula(kLines, LongFormula(++serial));
        state.ResumeTiming();
        r.p.history.BeginKey(r.p);
        r.p.history.EndKey(r.p);
    }
    if (r.p.history.UndoSteps() == 0) state.SkipWithError("no step was made");
}
BENCHMARK(BM_HistoryStepOfOneLineOf1000)->Unit(benchmark::kMicrosecond);

// A step of 1000 lines of texts no state holds yet (a Load): every text
// goes into the pool.
void BM_HistoryStepOf1000NewLines(benchmark::State& state) {
    Running r;
    r.p.history.Resume(r.p);
    long serial = 0;
    for (auto _ : state) {
        state.PauseTiming();
        r.p.system.ClearLines();
        for (int i = 1; i <= kLines; ++i) r.p.system.SetLine(i, ProofLine{LongFormula(++serial), " Axiom", i, 0, -1});
        r.p.system.lineCount = kLines;
        r.p.system.axiomCount = kLines;
        state.ResumeTiming();
        r.p.history.BeginKey(r.p);
        r.p.history.EndKey(r.p);
    }
    if (r.p.history.UndoSteps() == 0) state.SkipWithError("no step was made");
}
BENCHMARK(BM_HistoryStepOf1000NewLines)->Unit(benchmark::kMicrosecond);

// Lines 2..1000 rest on line 1 alone, the axiom: deleting line 2 takes one
// line and moves the 998 after it up.
void FillFlatSystem(Program& p) {
    corvane::bench::FillVariedSystem(p.system, kLines);
    for (int i = 2; i <= kLines; ++i) {
        p.system.line(i).ref1 = 1;
        p.system.line(i).ref2 = 0;
    }
    p.system.axiomCount = 1;
    for (int i = 2; i <= 3; ++i) p.system.line(i).scope = corvane::kScopeOutside;
}

// Ctrl+D from the key to the screen settled (the window redrawn, the
// cursor placed), on the line that every later line moves up for.
template <bool kHistory>
void DeleteKeyToScreen(benchmark::State& state) {
    Running r;
    for (auto _ : state) {
        state.PauseTiming();
        FillFlatSystem(r.p);
        CursorOn(r.p, 2);
        corvane::RefreshWindow(r.p);
        if (kHistory) r.p.history.Resume(r.p);
        Press(r.p, 4);
        state.ResumeTiming();
        if (kHistory) {
            KeyWithHistory(r.p);
        } else {
            KeyWithoutHistory(r.p);
        }
    }
    if (r.p.system.lineCount != kLines - 1) state.SkipWithError("Delete did not take one line");
    if (kHistory && r.p.history.UndoSteps() != 1) state.SkipWithError("the Delete made no step");
}

void BM_DeleteKeyToScreenWithoutHistory(benchmark::State& state) { DeleteKeyToScreen<false>(state); }
void BM_DeleteKeyToScreenWithHistory(benchmark::State& state) { DeleteKeyToScreen<true>(state); }
BENCHMARK(BM_DeleteKeyToScreenWithoutHistory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeleteKeyToScreenWithHistory)->Unit(benchmark::kMicrosecond);

// Ctrl+U after that Delete: the 999 lines back to 1000, the screen redrawn.
void BM_UndoOfADeleteKeyToScreen(benchmark::State& state) {
    Running r;
    for (auto _ : state) {
        state.PauseTiming();
        FillFlatSystem(r.p);
        CursorOn(r.p, 2);
        r.p.history.Resume(r.p);
        Press(r.p, 4);
        KeyWithHistory(r.p);
        Press(r.p, 21);
        state.ResumeTiming();
        KeyWithHistory(r.p);
    }
    if (r.p.system.lineCount != kLines) state.SkipWithError("the Delete was not undone");
}
BENCHMARK(BM_UndoOfADeleteKeyToScreen)->Unit(benchmark::kMicrosecond);

// The bytes the allocator has handed out and not taken back.
std::size_t HeapInUse() { return mallinfo2().uordblks; }

// A hundred steps on a system of 1000 lines of the longest formulas, each
// step a line changed: the history's own figure of its memory, and what
// the heap holds for it.
void BM_HistoryMemoryAt100Steps(benchmark::State& state) {
    std::size_t figure = 0;
    std::size_t heap = 0;
    std::size_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Running r;
        r.p.system.ClearLines();
        for (int i = 1; i <= kLines; ++i) r.p.system.SetLine(i, ProofLine{LongFormula(i), " Axiom", i, 0, -1});
        r.p.system.lineCount = kLines;
        r.p.system.axiomCount = kLines;
        const std::size_t before = HeapInUse();
        state.ResumeTiming();
        r.p.history.Resume(r.p);
        for (int step = 1; step <= 100; ++step) {
            r.p.system.SetFormula(1 + (step * 37) % kLines, LongFormula(kLines + step));
            r.p.history.BeginKey(r.p);
            r.p.history.EndKey(r.p);
        }
        state.PauseTiming();
        heap = HeapInUse() - before;
        figure = r.p.history.Bytes();
        steps = r.p.history.UndoSteps();
        state.ResumeTiming();
    }
    if (steps != 100) state.SkipWithError("the history did not keep 100 steps");
    state.counters["history_bytes"] = static_cast<double>(figure);
    state.counters["heap_bytes"] = static_cast<double>(heap);
}
BENCHMARK(BM_HistoryMemoryAt100Steps)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
