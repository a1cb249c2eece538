// How long the value matrix of a formula of 5 atoms takes under
// three-valued tables (3^5 = 243 rows): the subformula list built and
// every column computed, as the truth table of a line needs it.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "logic/semantics/evaluation.h"
#include "logic/semantics/truth_tables.h"

namespace {

// Lukasiewicz's three values: 0 false, 1 undetermined, 2 true.
corvane::TruthTables ThreeValuedTables() {
    corvane::TruthTables tables;
    tables.valueCount = 3;
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            tables.connectiveTable[a][b][0] = std::min(2, 2 - a + b);
            tables.connectiveTable[a][b][1] = std::max(a, b);
            tables.connectiveTable[a][b][2] = std::min(a, b);
            tables.connectiveTable[a][b][3] = 2 - std::abs(a - b);
        }
        tables.negationTable[a] = 2 - a;
    }
    return tables;
}

void BM_EvaluateFiveAtomsThreeValues(benchmark::State& state) {
    // ((p→q)→((q→r)→((r→s)→(~t v (p→s))))): 5 atoms, 11 subformulas.
    const std::string formula = "((p\x1Aq)\x1A((q\x1Ar)\x1A((r\x1As)\x1A(~tv(p\x1As)))))";
    const corvane::TruthTables tables = ThreeValuedTables();
    const corvane::SlotTemplate slotTemplate = corvane::StandardSlotTemplate();
    corvane::Evaluation e;
    for (auto _ : state) {
        e.tooComplex = 0;
        corvane::BuildSubformulaList(e, formula, slotTemplate);
        corvane::EvaluateFormula(e, tables, slotTemplate);
        if (e.tooComplex != 0 || e.atomCount != 5 || e.rowCount != 243) {
            state.SkipWithError("the formula was not evaluated over 243 rows");
            break;
        }
        benchmark::DoNotOptimize(e.valueMatrix[0][1]);
    }
}
BENCHMARK(BM_EvaluateFiveAtomsThreeValues)->Unit(benchmark::kMicrosecond);

}  // namespace
