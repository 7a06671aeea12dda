// The curve fit on a 100-point noisy synthetic curve (all starts), and a
// single model pass over it, for the ratio of a fit to one curve evaluation.
// Linked into brenvik-bench (--benchmark_filter=fit).
#include <benchmark/benchmark.h>

#include <vector>

#include "core/fit.h"
#include "support/synthetic_curves.h"

using namespace brenvik;

namespace {

void fit100(benchmark::State& state, const CellParameters p)
{
    CurveSampler sampler(7);
    const SyntheticCurve c = sampler.curve(p, 100);
    int evaluations = 0;
    for (auto _ : state) {
        const auto r = fitCurve(c.points, p.S, p.T);
        evaluations = r.ok() ? r->evaluations : -1;
        benchmark::DoNotOptimize(r);
    }
    state.counters["evaluations"] = evaluations;
}

void curve100(benchmark::State& state, const CellParameters p)
{
    std::vector<double> V(100), J(100);
    for (int i = 0; i < 100; ++i) V[static_cast<std::size_t>(i)] = -0.03 + 0.7 * i / 99.0;
    for (auto _ : state) benchmark::DoNotOptimize(referenceCurve(p, V, J));
}

const CellParameters kStartupCell{0.5, 1e-13, 0.01, 10, 50000, 1, 300};
const CellParameters kGoodCell{1, 1e-12, 0.035, 0.5, 2e4, 1.3, 300};

BENCHMARK_CAPTURE(fit100, start-up, kStartupCell)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fit100, good, kGoodCell)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(curve100, start-up, kStartupCell)->Unit(benchmark::kMicrosecond);

}  // namespace
