// brenvik-outcomes: random parameter sets through the sweep and the plot,
// counted by how they end.
//
//   brenvik-outcomes [SETS [SEED]]     (default 10000 sets, seed 1)
//
// Each parameter is zero (either sign) one time in sixteen, otherwise a
// random sign times 10^u, u uniform in [-30, 30] three times in four and
// over the whole double range, [-323, 308], otherwise.  Every set runs
// through runSweep with plotPoint as the sink, as a press of Start does.
// A fault is placed from the points the sink received: the derived value
// I0 or the first scan point (both re-evaluated alone), the rest of the
// first scan, a later scan or figure update, the plot of a point, or the
// final divisions after all 1000 points.
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

#include "core/errors.h"
#include "core/sweep.h"
#include "core/xfloat.h"
#include "plot/plot.h"
#include "support/counting.h"
#include "support/faults.h"

using namespace brenvik;

namespace {

// Uniform in [0, 1) from the engine's bits alone, so that the sets are the
// same with every standard library.
double unit(std::mt19937_64& rng) { return static_cast<double>(rng() >> 11) * 0x1p-53; }

double randomValue(std::mt19937_64& rng)
{
    const bool negative = (rng() & 1) != 0;
    if (rng() % 16 == 0) return negative ? -0.0 : 0.0;
    const double u = rng() % 4 != 0 ? -30 + 60 * unit(rng) : -323 + 631 * unit(rng);
    const double magnitude = std::pow(10.0, u);
    return negative ? -magnitude : magnitude;
}

}  // namespace

int main(int argc, char** argv)
{
    const long sets = argc > 1 ? std::atol(argv[1]) : 10000;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    std::mt19937_64 rng(seed);

    std::map<std::string, long> outcomes;
    long reported = 0;
    std::uint64_t overflows = 0, evaluations = 0, maxEvaluations = 0;
    const auto started = std::chrono::steady_clock::now();

    for (long i = 0; i < sets; ++i) {
        CellParameters p;
        for (double* v : {&p.S, &p.Jo, &p.Jph, &p.Rs, &p.Rsh, &p.n, &p.T}) *v = randomValue(rng);

        CountingCanvas canvas;
        const PlotGeometry geometry = drawPlotFrame(canvas);
        int handed = 0;
        ScanStats stats;
        CountingReporter reporter;
        SweepOptions options;
        options.stats = &stats;
        options.reporter = &reporter;
        const std::string fault = faultKindOf([&] {
            runSweep(
                p,
                [&](const CurvePoint& point) {
                    ++handed;
                    plotPoint(canvas, geometry, point);
                },
                options);
        });

        std::string where;
        if (fault.empty()) {
            where = "completed";
        } else if (handed == 0) {
            double I0 = 0;
            ScanContext ctx;
            if (!faultKindOf([&] { I0 = saturationCurrent(p); }).empty())
                where = "I0";
            else if (!faultKindOf([&] { modelCurrent(p, I0, kSweepStart, kFirstJstart, ctx); }).empty())
                where = "first point";
            else
                where = "first scan";
        } else if (canvas.pixels < handed) {
            where = "plot";
        } else if (handed == 1000) {
            where = "finish";
        } else {
            where = "scan";
        }
        ++outcomes[fault.empty() ? where : fault + " at " + where];
        reported += reporter.reports;
        overflows += stats.overflows;
        evaluations += stats.evaluations;
        if (stats.evaluations > maxEvaluations) maxEvaluations = stats.evaluations;
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%ld parameter sets, seed %llu, %.1f s\n", sets, seed, seconds);
    for (const auto& [outcome, count] : outcomes) std::printf("%8ld  %s\n", count, outcome.c_str());
    std::printf("%8ld  sweeps with an exp overflow report\n", reported);
    std::printf("%8" PRIu64 "  overflowing exponentials in all\n", overflows);
    std::printf("%8" PRIu64 "  model evaluations in all, at most %" PRIu64 " in one sweep\n", evaluations,
                maxEvaluations);
    return 0;
}
