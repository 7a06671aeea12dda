// brenvik-fitrate: many seeded synthetic noisy curves through the fit; prints
// the convergence rate and how often the 95 % intervals hold the true
// parameters.  Usage: brenvik-fitrate [curves=10000] [seed=1]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/fit.h"
#include "support/synthetic_curves.h"

using namespace brenvik;

int main(int argc, char** argv)
{
    const long curves = argc > 1 ? std::atol(argv[1]) : 10000;
    const unsigned long seed = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1;
    CurveSampler sampler(seed);
    long converged = 0, covered = 0, intervals = 0, signRight = 0;
    long coveredBy[5] = {};
    const char* names[5] = {"Jo", "Jph", "Rs", "Rsh", "n"};
    double worstMs = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (long i = 0; i < curves; ++i) {
        const CellParameters p = sampler.cell();
        const SyntheticCurve c = sampler.curve(p, sampler.count(20, 200));
        const auto a = std::chrono::steady_clock::now();
        const FitResult r = fitCurve(c.points, p.S, p.T);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
        if (ms > worstMs) worstMs = ms;
        if (!r.error.empty()) {
            if (argc > 3) std::printf("failed %ld: %s\n", i, r.error.c_str());
            continue;
        }
        ++converged;
        signRight += (r.convention == SignConvention::PhotocurrentPositive) == c.photocurrentPositive;
        const double truth[5] = {p.Jo, p.Jph, p.Rs, p.Rsh, p.n};
        for (int k = 0; k < 5; ++k) {
            const bool in = r.interval[k].lo <= truth[k] && truth[k] <= r.interval[k].hi;
            covered += in;
            coveredBy[k] += in;
            ++intervals;
        }
    }
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("curves %ld, seed %lu\n", curves, seed);
    std::printf("converged: %ld (%.2f %%, target >= 99.5 %%)\n", converged, 100.0 * converged / curves);
    std::printf("sign convention detected right: %ld of %ld\n", signRight, converged);
    std::printf("95 %% interval coverage: %.2f %% (target 93-97 %%)\n", 100.0 * covered / std::max(1L, intervals));
    for (int k = 0; k < 5; ++k)
        std::printf("  %-4s %.2f %%\n", names[k], 100.0 * coveredBy[k] / std::max(1L, converged));
    std::printf("time: %.1f s in all, slowest fit %.1f ms\n", total, worstMs);
    return 0;
}
