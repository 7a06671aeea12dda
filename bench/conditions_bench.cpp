// The cell at operating conditions and the datasheet solver.  Linked into
// brenvik-bench (--benchmark_filter=conditions|datasheet to see these
// alone): a translation with the exact figures of the translated module
// beside the figures alone of the same cell, so one run shows what the
// translation adds; and one solve of the five parameters from a datasheet.
#include <benchmark/benchmark.h>

#include "core/conditions.h"
#include "core/datasheet.h"
#include "tests/support/datasheets.h"

using namespace brenvik;

namespace {

const CellParameters kModuleCell{156, 2.1e-12, 0.0606, 0.005, 2.1, 1.03, 298.15};
const CellParameters kStartup{0.5, 1e-13, 0.01, 10, 50000, 1, 300};

void conditionsTranslationAndFigures(benchmark::State& state, const CellParameters p, int cells)
{
    Conditions c;
    c.G = 800;
    c.Tc = 323.15;
    c.cells = cells;
    for (auto _ : state) {
        const auto op = operatingCell(p, c);
        ReferenceFigures f = operatingFigures(*op);
        benchmark::DoNotOptimize(f);
    }
}

void conditionsFiguresAlone(benchmark::State& state, const CellParameters p)
{
    for (auto _ : state) {
        ReferenceFigures f = referenceFigures(p);
        benchmark::DoNotOptimize(f);
    }
}

void datasheetSolve(benchmark::State& state, const Datasheet d)
{
    int evaluations = 0;
    for (auto _ : state) {
        const auto fit = parametersFromDatasheet(d);
        evaluations = fit ? fit->evaluations : -1;
        benchmark::DoNotOptimize(fit);
    }
    state.counters["evaluations"] = evaluations;
}

Datasheet publishedModule() { return publishedModuleDatasheet(); }

BENCHMARK_CAPTURE(conditionsTranslationAndFigures, module-cell x60, kModuleCell, 60)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(conditionsFiguresAlone, module-cell, kModuleCell)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(conditionsTranslationAndFigures, start-up, kStartup, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(conditionsFiguresAlone, start-up, kStartup)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(datasheetSolve, published 60-cell module, publishedModule())->Unit(benchmark::kMicrosecond);

}  // namespace
