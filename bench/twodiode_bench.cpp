// The two-diode model's 1000-point curve with its nine figures against the
// single-diode reference curve with its figures (the sweep's 1000 voltages,
// Jo2 = 0) of the same cell, interleaved in one run: the ratio of their CPU
// times is the figure (run with --benchmark_filter=twoDiode).
#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include "core/reference.h"
#include "core/reversebias.h"

using namespace brenvik;

namespace {

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

struct TwoDiodeCell {
    CellParameters cell;
    SecondDiode d2;
};

void twoDiodeAgainstSingle(benchmark::State& state, const TwoDiodeCell c)
{
    // 1000 voltages from 0 to the two-diode cell's Voc: the curve a plot draws.
    const double Voc = *breakdownFigures(c.cell, {}, c.d2).Voc;
    std::vector<double> V(1000), J(V.size());
    for (std::size_t i = 0; i < V.size(); ++i) V[i] = Voc * static_cast<double>(i) / 999;
    double tSingle = 0, tTwo = 0;
    for (auto _ : state) {
        const double t0 = cpuSeconds();
        benchmark::DoNotOptimize(referenceCurve(c.cell, V, J));
        benchmark::DoNotOptimize(referenceFigures(c.cell));
        benchmark::ClobberMemory();
        const double t1 = cpuSeconds();
        auto curve = breakdownCurve(ReverseCell{c.cell, {}, 1}, V, c.d2);
        benchmark::DoNotOptimize(curve);
        benchmark::DoNotOptimize(breakdownFigures(c.cell, {}, c.d2));
        benchmark::ClobberMemory();
        const double t2 = cpuSeconds();
        tSingle += t1 - t0;
        tTwo += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["single_us"] = 1e6 * tSingle / n;
    state.counters["two_us"] = 1e6 * tTwo / n;
    state.counters["ratio"] = tTwo / tSingle;
}

// A 156 mm cell, the mismatch library's default cell as the tests take it
// (153.33 cm^2), a recombination-dominated 1 cm^2 cell.
const TwoDiodeCell k156{{243.36, 4.1e-14, 0.037, 0.003, 50, 1, 298.15}, {2.05e-8, 2}};
const TwoDiodeCell kMismatch{{153.33, 2.286188161253440e-11 / 153.33, 6.3056 / 153.33, 0.004267236774264931,
                              10.01226369025448, 1, 298.15},
                             {1.117455042372326e-6 / 153.33, 2}};
const TwoDiodeCell kRecombination{{1, 1e-15, 0.035, 0.5, 1e4, 1, 300}, {1e-7, 2}};

BENCHMARK_CAPTURE(twoDiodeAgainstSingle, 156mm, k156)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(twoDiodeAgainstSingle, mismatch-default, kMismatch)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(twoDiodeAgainstSingle, recombination, kRecombination)->Unit(benchmark::kMicrosecond);

}  // namespace
