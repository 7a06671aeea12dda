// A 1000-point curve from VBR - 1 V to Voc with breakdown against the
// forward reference curve (the sweep's 1000 voltages, no breakdown) of the
// same cell, interleaved in one run: the ratio of their CPU times is the
// figure (run with --benchmark_filter=reverse).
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

void reverseAgainstForward(benchmark::State& state, const ReverseCell c)
{
    const std::vector<double> forward = sweepVoltages();
    std::vector<double> J(forward.size());
    const double Voc = *breakdownFigures(c.cell, c.breakdown).Voc;
    const double lowest = c.breakdown.voltage - 1;
    std::vector<double> V(1000);
    for (std::size_t i = 0; i < V.size(); ++i) V[i] = lowest + (Voc - lowest) * static_cast<double>(i) / 999;
    double tForward = 0, tReverse = 0;
    for (auto _ : state) {
        const double t0 = cpuSeconds();
        benchmark::DoNotOptimize(referenceCurve(c.cell, forward, J));
        benchmark::ClobberMemory();
        const double t1 = cpuSeconds();
        auto curve = breakdownCurve(c, V);
        benchmark::DoNotOptimize(curve);
        benchmark::ClobberMemory();
        const double t2 = cpuSeconds();
        tForward += t1 - t0;
        tReverse += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["forward_us"] = 1e6 * tForward / n;
    state.counters["reverse_us"] = 1e6 * tReverse / n;
    state.counters["ratio"] = tReverse / tForward;
}

// A cell of Isc about 8 A with a strong breakdown, and the thin-film module
// of the tests (as one cell) with a weak one.
const ReverseCell kCell8A{{100, 2.36e-11, 0.08, 0.00181, 1023, 1.05, 298.15}, {0.1, -15, 3}, 1};
const ReverseCell kModule{{1, 4.3974285959709989e-8, 1.4083887315897464, 4.6, 5146.8655077214236, 162.93503865398673,
                           328.15},
                          {1e-4, -5.5, 3.28},
                          1};
const ReverseCell kStartup{{0.5, 1e-13, 0.01, 10, 50000, 1, 300}, {1.036748445065697e-4, -5.527260068445654, 3.284628553041425}, 1};

BENCHMARK_CAPTURE(reverseAgainstForward, 8A-cell, kCell8A)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(reverseAgainstForward, module, kModule)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(reverseAgainstForward, start-up, kStartup)->Unit(benchmark::kMicrosecond);

}  // namespace
