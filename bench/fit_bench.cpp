// The curve fit on a 100-point noisy synthetic curve (all starts) and on
// the published 26-point curve, and a single model pass over each, for the
// ratio of a fit to one curve evaluation in the same run (the machine's
// speed drifts between runs; the ratio does not).  Linked into
// brenvik-bench (--benchmark_filter=fit).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "core/fit.h"
#include "support/synthetic_curves.h"

using namespace brenvik;

namespace {

void fit100(benchmark::State& state, const CellParameters p)
{
    CurveSampler sampler(7);
    const SyntheticCurve c = sampler.curve(p, 100);
    int evaluations = 0, profiled = 0, open = 0;
    for (auto _ : state) {
        const auto r = fitCurve(c.points, p.S, p.T);
        evaluations = r.ok() ? r->evaluations : -1;
        profiled = r.ok() ? static_cast<int>(std::count(r->profiled.begin(), r->profiled.end(), true)) : -1;
        open = r.ok() ? static_cast<int>(std::count_if(r->interval.begin(), r->interval.end(), [](const auto& iv) {
            return iv.openBelow() || iv.openAbove();
        }))
                      : -1;
        benchmark::DoNotOptimize(r);
    }
    state.counters["evaluations"] = evaluations;
    state.counters["profiled"] = profiled;  // intervals from the profile
    state.counters["open"] = open;          // intervals with an open end
}

void curve100(benchmark::State& state, const CellParameters p)
{
    std::vector<double> V(100), J(100);
    for (int i = 0; i < 100; ++i) V[static_cast<std::size_t>(i)] = -0.03 + 0.7 * i / 99.0;
    for (auto _ : state) benchmark::DoNotOptimize(referenceCurve(p, V, J));
}

// The 57 mm silicon cell of Easwarakhanthan et al. (1986), 33 degC, as in
// the fit tests (V in volts, I in amperes, photocurrent positive).
const std::vector<MeasuredPoint> kPublished = {
    {-0.2057, 0.7640}, {-0.1291, 0.7620}, {-0.0588, 0.7605}, {0.0057, 0.7605}, {0.0646, 0.7600}, {0.1185, 0.7590},
    {0.1678, 0.7570},  {0.2132, 0.7570},  {0.2545, 0.7555},  {0.2924, 0.7540}, {0.3269, 0.7505}, {0.3585, 0.7465},
    {0.3873, 0.7385},  {0.4137, 0.7280},  {0.4373, 0.7065},  {0.4590, 0.6755}, {0.4784, 0.6320}, {0.4960, 0.5730},
    {0.5119, 0.4990},  {0.5265, 0.4130},  {0.5398, 0.3165},  {0.5521, 0.2120}, {0.5633, 0.1035}, {0.5736, -0.0100},
    {0.5833, -0.1230}, {0.5900, -0.2100}};
constexpr double kPublishedS = 25.5, kPublishedT = 306.15;

void fitPublished(benchmark::State& state)
{
    int evaluations = 0, profiled = 0;
    for (auto _ : state) {
        const auto r = fitCurve(kPublished, kPublishedS, kPublishedT);
        evaluations = r.ok() ? r->evaluations : -1;
        profiled = r.ok() ? static_cast<int>(std::count(r->profiled.begin(), r->profiled.end(), true)) : -1;
        benchmark::DoNotOptimize(r);
    }
    state.counters["evaluations"] = evaluations;
    state.counters["profiled"] = profiled;
}

// One model pass over the published curve's voltages with its fitted cell.
void curvePublished(benchmark::State& state)
{
    const auto fit = fitCurve(kPublished, kPublishedS, kPublishedT);
    if (!fit.ok()) {
        state.SkipWithError("the published curve does not fit");
        return;
    }
    std::vector<double> V, J(kPublished.size());
    for (const MeasuredPoint& m : kPublished) V.push_back(m.V);
    for (auto _ : state) benchmark::DoNotOptimize(referenceCurve(fit->cell, V, J));
}

const CellParameters kStartupCell{0.5, 1e-13, 0.01, 10, 50000, 1, 300};
// Its shunt's current stays under the noise: the data bound Rsh only from
// below (profiled, open above), the costlier case of the intervals.
const CellParameters kGoodCell{1, 1e-12, 0.035, 0.5, 2e4, 1.3, 300};

BENCHMARK_CAPTURE(fit100, start-up, kStartupCell)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fit100, good, kGoodCell)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(curve100, start-up, kStartupCell)->Unit(benchmark::kMicrosecond);
BENCHMARK(fitPublished)->Unit(benchmark::kMicrosecond);
BENCHMARK(curvePublished)->Unit(benchmark::kMicrosecond);

}  // namespace
