// brenvik-fitrate: seeded synthetic noisy curves of each design through the
// fit; prints per design the converged share, the median RMSE over the
// noise, how often the 95 % intervals hold the true parameters, and the
// time per fit.  Usage: brenvik-fitrate [curves per design=10000] [seed=1] [design name]
#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/fields.h"
#include "core/fit.h"
#include "support/synthetic_curves.h"

using namespace brenvik;

namespace {

// CPU time of this thread, ms: the machine may be shared.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}

double median(std::vector<double> v)
{
    if (v.empty()) return NAN;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// RMSE of the fitted cell against the points that are not outliers, over
// the noise: absolute for lit curves, relative (the fit's own measure) for dark ones.
double rmseOverNoise(const SyntheticCurve& c, const FitResult& r, CurveDesign d)
{
    if (d == CurveDesign::Dark) return r.residualRms / kDarkNoise;
    double s = 0;
    int n = 0;
    for (std::size_t i = 0; i < c.points.size(); ++i) {
        if (c.outlier[i]) continue;
        const double J = c.photocurrentPositive ? -c.points[i].I : c.points[i].I;
        const double e = *referenceCurrent(r.cell, c.points[i].V) - J;
        s += e * e;
        ++n;
    }
    return std::sqrt(s / n) / (1e-3 * c.Isc);
}

void runDesign(CurveDesign d, long curves, unsigned long seed)
{
    CurveSampler sampler(seed);
    long converged = 0, covered = 0, intervals = 0;
    std::vector<double> ratio, ms;
    std::vector<long> coveredBy(5, 0);
    for (long i = 0; i < curves; ++i) {
        const CellParameters p = sampler.cell();
        const SyntheticCurve c = sampler.designed(p, sampler.count(20, 200), d);
        const double a = cpuMs();
        const auto r = fitCurve(c.points, p.S, p.T);
        ms.push_back(cpuMs() - a);
        if (!r) continue;
        ++converged;
        ratio.push_back(rmseOverNoise(c, *r, d));
        for (std::size_t k = 0; k < 5; ++k) {
            if (d == CurveDesign::Dark && k == 1) continue;  // Jph is held at 0
            const double truth = c.cell.*kParameterFields[kCellParameterFields[k]].member;
            const bool in = r->interval[k].lo <= truth && truth <= r->interval[k].hi;
            covered += in;
            coveredBy[k] += in;
            ++intervals;
        }
    }
    std::printf("%-18s converged %6.2f %%  median RMSE/noise %.3f  coverage %5.2f %% (Jo %.1f Jph %.1f Rs %.1f "
                "Rsh %.1f n %.1f)  CPU median %.3f ms, slowest %.1f ms\n",
                curveDesignName(d), 100.0 * converged / curves, median(ratio),
                100.0 * covered / std::max(1L, intervals), 100.0 * coveredBy[0] / std::max(1L, converged),
                100.0 * coveredBy[1] / std::max(1L, converged), 100.0 * coveredBy[2] / std::max(1L, converged),
                100.0 * coveredBy[3] / std::max(1L, converged), 100.0 * coveredBy[4] / std::max(1L, converged),
                median(ms), *std::max_element(ms.begin(), ms.end()));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    const long curves = argc > 1 ? std::atol(argv[1]) : 10000;
    const unsigned long seed = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1;
    std::printf("%ld curves per design (20-200 points), seed %lu; targets: converged >= 99 %%, "
                "RMSE/noise <= 1.05, coverage 93-97 %%\n", curves, seed);
    for (CurveDesign d : kCurveDesigns)
        if (argc <= 3 || std::strcmp(argv[3], curveDesignName(d)) == 0) runDesign(d, curves, seed);
    return 0;
}
