// brenvik-fitrate: seeded synthetic noisy curves of each design through the
// fit; prints per design the converged share, the median RMSE over the
// noise, how often the 95 % intervals hold the true parameters, and the
// time per fit.  Usage: brenvik-fitrate [curves per design=10000] [seed=1] [design name]
// or: brenvik-fitrate harness [N] -- the fixed sets of the fit tests (60 curves
// of each lab design, or N): fitted, interval coverage per parameter, CPU time;
// or: brenvik-fitrate outliers [N] -- the outlier study on the same sets
// (designs x placements of three 10-sigma outliers): curves whose fit names
// the outliers and reaches the inliers' RMSE, CPU time against the clean fits;
// or: brenvik-fitrate million -- brenvik-cli --fit on a file of 1 000 000
// noisy points: wall and CPU time, peak memory.
#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/fields.h"
#include "core/fit.h"
#include "support/fit_harness.h"
#include "support/synthetic_curves.h"

extern char** environ;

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

// A file of `count` noisy points of the start-up cell from -0.05 to 1.05 Voc,
// written with 17 digits as an instrument's export would be.
std::string writeMillion(int count)
{
    const std::string path = "/tmp/brenvik-fitrate-" + std::to_string(count) + ".csv";
    CurveSampler sampler(5);
    const CellParameters p{0.5, 1e-13, 10e-3, 10, 50e3, 1, 300};
    const SyntheticCurve c = sampler.curve(p, count);
    std::ofstream out(path);
    out << "V [V],I [A]\n";
    char buf[64];
    for (const MeasuredPoint& m : c.points) {
        std::snprintf(buf, sizeof buf, "%.17g,%.17g\n", m.V, m.I);
        out << buf;
    }
    return path;
}

int runMillion()
{
    const int count = 1000000;
    const std::string path = writeMillion(count);
    std::vector<std::string> args = {BRENVIK_CLI_PATH, "--fit", path, "--json"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/tmp/brenvik-fitrate-million.json", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return 1;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage u{};
    if (wait4(pid, &status, 0, &u) != pid) return 1;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
                       1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
    std::printf("brenvik-cli --fit, %d points: exit %d, %.2f s wall, %.2f s CPU, peak %.1f MiB "
                "(targets <= 2 s, <= 200 MiB); JSON in /tmp/brenvik-fitrate-million.json\n",
                count, WIFEXITED(status) ? WEXITSTATUS(status) : -1, wall, cpu, static_cast<double>(u.ru_maxrss) / 1024);
    return 0;
}

// The fixed sets: per design, curves fitted and how often each 95 %
// interval holds the true value.
int runHarness(int curves)
{
    long allCovered = 0, allIntervals = 0;
    for (HarnessDesign d : kHarnessDesigns) {
        int fitted = 0, covered[5] = {}, open[5] = {};
        std::vector<double> ms;
        for (int i = 0; i < curves; ++i) {
            const HarnessCurve c = harnessCurve(d, i);
            const double a = cpuMs();
            const auto r = fitCurve(c.points, c.cell.S, c.cell.T, FitOptions{c.dark});
            ms.push_back(cpuMs() - a);
            if (!r) {
                std::printf("  %s %d: failure kind %d (%g)\n", harnessDesignName(d), i, static_cast<int>(r.why().kind), r.why().value);
                continue;
            }
            ++fitted;
            for (std::size_t k = 0; k < 5; ++k) {
                if (c.dark && k == 1) continue;
                const double truth = c.cell.*kParameterFields[kCellParameterFields[k]].member;
                covered[k] += r->interval[k].lo <= truth && truth <= r->interval[k].hi;
                open[k] += !(r->interval[k].lo > 0) || !std::isfinite(r->interval[k].hi);
            }
        }
        int sum = 0, n = 0;
        std::printf("%-13s fitted %2d/%d  coverage:", harnessDesignName(d), fitted, curves);
        for (std::size_t k = 0; k < 5; ++k) {
            if (d == HarnessDesign::Dark && k == 1) continue;
            std::printf(" %s %5.1f %% (%d open)", kParameterFields[kCellParameterFields[k]].name,
                        100.0 * covered[k] / curves, open[k]);
            sum += covered[k];
            n += curves;
        }
        std::printf("  CPU median %.3f ms, slowest %.2f ms\n", median(ms), *std::max_element(ms.begin(), ms.end()));
        allCovered += sum;
        allIntervals += n;
    }
    std::printf("overall coverage %.2f %%\n", 100.0 * static_cast<double>(allCovered) / static_cast<double>(allIntervals));
    return 0;
}

// The outlier study: per design and placement, the curves whose fit names
// exactly the three outliers and comes within 2 % of the inliers' RMSE,
// and beside it the issue's own measure: the RMSE over the inliers within
// 1 % of the inliers' own fit, whatever the points left out.
int runOutliers(int curves)
{
    int allPassed = 0, allNear = 0, all = 0, cleanLeavingOut = 0;
    for (HarnessDesign d : kHarnessDesigns) {
        std::printf("%-13s", harnessDesignName(d));
        for (OutlierPlacement w : kOutlierPlacements) {
            int passed = 0, near = 0;
            std::vector<double> msClean, msSpiked;
            for (int i = 0; i < curves; ++i) {
                const OutlierCurve o = outlierCurve(d, w, i);
                const double a = cpuMs();
                const auto clean = fitCurve(o.inliers, o.curve.cell.S, o.curve.cell.T, FitOptions{o.curve.dark});
                const double b = cpuMs();
                const auto r = fitCurve(o.curve.points, o.curve.cell.S, o.curve.cell.T, FitOptions{o.curve.dark});
                const double e = cpuMs();
                msClean.push_back(b - a);
                msSpiked.push_back(e - b);
                const bool ok = outlierFitPasses(o, clean, r);
                passed += ok;
                near += clean && r && inlierRms(o, *r) <= 1.01 * inlierRms(o, *clean);
                cleanLeavingOut += clean && !clean->leftOut.empty();
                if (!ok && std::getenv("FITRATE_VERBOSE"))
                    std::printf("\n  %s %s %d: %zu points, %s, left out %zu, RMSE ratio %.3f", harnessDesignName(d),
                                outlierPlacementName(w), i, o.curve.points.size(), r ? "fitted" : "refused",
                                r ? r->leftOut.size() : 0, r && clean ? inlierRms(o, *r) / inlierRms(o, *clean) : NAN);
            }
            std::printf("  %s %2d/%d, %2d within 1 %% (CPU median %.3f ms, clean %.3f ms)", outlierPlacementName(w), passed,
                        curves, near, median(msSpiked), median(msClean));
            allPassed += passed;
            allNear += near;
            all += curves;
        }
        std::printf("\n");
    }
    std::printf("passed %d of %d; the fit's RMSE over the inliers within 1 %% of their own fit's: %d of %d\n", allPassed,
                all, allNear, all);
    std::printf("fits of the curves without the outliers that leave points out: %d\n", cleanLeavingOut);
    return 0;
}

// The study's misses, one line each: the points' places along the curve
// (0 = lowest voltage) of the outliers and of the points left out, the RMSE
// ratio, and each outlier's distance from the inliers' own fit in units of
// its RMSE (an outlier that fit puts within a few units, as at a curve's end
// the others do not reach, cannot be told from the curve by any residual).
int runOutlierMisses(int curves)
{
    for (HarnessDesign d : kHarnessDesigns)
        for (OutlierPlacement w : kOutlierPlacements)
            for (int i = 0; i < curves; ++i) {
                const OutlierCurve o = outlierCurve(d, w, i);
                const auto clean = fitCurve(o.inliers, o.curve.cell.S, o.curve.cell.T, FitOptions{o.curve.dark});
                const auto r = fitCurve(o.curve.points, o.curve.cell.S, o.curve.cell.T, FitOptions{o.curve.dark});
                if (outlierFitPasses(o, clean, r)) continue;
                std::printf("%s, %s %d: ", harnessDesignName(d), outlierPlacementName(w), i);
                if (!clean || !r) {
                    std::printf("refused (%s)\n", clean ? "with the outliers" : "without them");
                    continue;
                }
                std::vector<int> byV(o.curve.points.size());
                for (std::size_t k = 0; k < byV.size(); ++k) byV[k] = static_cast<int>(k);
                std::stable_sort(byV.begin(), byV.end(), [&o](int a, int b) {
                    return o.curve.points[static_cast<std::size_t>(a)].V < o.curve.points[static_cast<std::size_t>(b)].V;
                });
                auto place = [&byV](int k) { return std::find(byV.begin(), byV.end(), k) - byV.begin(); };
                std::printf("%zu points, outliers at", byV.size());
                for (int k : o.spikes) std::printf(" %ld", place(k));
                std::printf(", left out");
                for (int k : r->leftOut) std::printf(" %ld", place(k));
                std::printf(", RMSE ratio %.3f, off the inliers' fit by", inlierRms(o, *r) / inlierRms(o, *clean));
                for (int k : o.spikes) {
                    const MeasuredPoint& m = o.curve.points[static_cast<std::size_t>(k)];
                    const double J = *referenceCurrent(clean->cell, m.V);
                    const double data = clean->convention == SignConvention::PhotocurrentPositive ? -m.I : m.I;
                    std::printf(" %.1f", (o.curve.dark ? J / data - 1 : J - data) / clean->residualRms);
                }
                std::printf("\n");
            }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "outlier-misses") == 0)
        return runOutlierMisses(argc > 2 ? std::atoi(argv[2]) : kHarnessCurves);
    if (argc > 1 && std::strcmp(argv[1], "million") == 0) return runMillion();
    if (argc > 1 && std::strcmp(argv[1], "outliers") == 0) return runOutliers(argc > 2 ? std::atoi(argv[2]) : kHarnessCurves);
    if (argc > 1 && std::strcmp(argv[1], "harness") == 0) return runHarness(argc > 2 ? std::atoi(argv[2]) : kHarnessCurves);
    const long curves = argc > 1 ? std::atol(argv[1]) : 10000;
    const unsigned long seed = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1;
    std::printf("%ld curves per design (20-200 points), seed %lu; targets: converged >= 99 %%, "
                "RMSE/noise <= 1.05, coverage 93-97 %%\n", curves, seed);
    for (CurveDesign d : kCurveDesigns)
        if (argc <= 3 || std::strcmp(argv[3], curveDesignName(d)) == 0) runDesign(d, curves, seed);
    return 0;
}
