// The exact reference beside the sweep: a curve at the sweep's 1000
// voltages plus the nine figures, for a few cells.  Linked into brenvik-bench
// (run with --benchmark_filter=reference to see these alone).
#include <benchmark/benchmark.h>

#include <vector>

#include "core/reference.h"

using namespace brenvik;

namespace {

void referenceCurveAndFigures(benchmark::State& state, const CellParameters p)
{
    const std::vector<double> V = sweepVoltages();
    std::vector<double> J(V.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(referenceCurve(p, V, J));
        ReferenceFigures f = referenceFigures(p);
        benchmark::DoNotOptimize(f);
        benchmark::ClobberMemory();
    }
    state.counters["points"] = static_cast<double>(V.size());
}

void referenceFiguresOnly(benchmark::State& state, const CellParameters p)
{
    for (auto _ : state) {
        ReferenceFigures f = referenceFigures(p);
        benchmark::DoNotOptimize(f);
    }
}

const CellParameters kStartupCell{0.5, 1e-13, 0.01, 10, 50000, 1, 300};
const CellParameters kHighRs{10, 1e-11, 0.05, 50, 1000, 1, 300};
const CellParameters kNoSeries{1, 1e-12, 0.025, 0, 1e300, 1, 300};

BENCHMARK_CAPTURE(referenceCurveAndFigures, start-up, kStartupCell)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(referenceCurveAndFigures, Rs=50, kHighRs)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(referenceCurveAndFigures, Rs=0, kNoSeries)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(referenceFiguresOnly, start-up, kStartupCell)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(referenceFiguresOnly, Rs=50, kHighRs)->Unit(benchmark::kMicrosecond);

}  // namespace
