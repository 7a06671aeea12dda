// brenvik-bench: whole sweeps with the plain scan and with the fast search,
// and a bare loop of as many exponentials as the start-up sweep evaluates
// model points, so that one run shows what the exponential costs of a sweep.
// After the usual table it prints the plain/fast time ratios.
#include <cstdlib>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <tuple>
#include <string>
#include <vector>

#include "process_bench.h"
#include "support/cells.h"
#include "core/cell.h"
#include "core/errors.h"
#include "core/fastscan.h"
#include "core/sweep.h"

using namespace brenvik;

namespace {

struct SweepCase {
    const char* name;
    CellParameters p;
};

const SweepCase kCases[] = {
    {"start-up", kStartupCell},
    {"S=1", cellWith("S=1")},
    {"n=0.02", cellWith("n=0.02")},
    {"Rs=10000", cellWith("Rs=10000")},
};

constexpr long kStartupEvaluations = 1050925;

void sweep(benchmark::State& state, const CellParameters p, SolverKind solver)
{
    ScanStats stats;
    SweepOptions o;  // no reporter: overflows go on silently
    o.stats = &stats;
    o.solver = solver;
    double sum = 0;
    for (auto _ : state) {
        try {
            runSweep(p, [&sum](const CurvePoint& c) { sum += c.Jc; }, o);
        } catch (const EMathError&) {
            // S = 1 ends at the fill factor, after the last point.
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["evaluations"] = static_cast<double>(stats.evaluations);
}

void exponentials(benchmark::State& state)
{
    ScanContext ctx;
    // The start-up sweep's arguments lie between about -10 and 30.
    const double step = 40.0 / kStartupEvaluations;
    for (auto _ : state) {
        long double sum = 0;
        double x = -10;
        for (long i = 0; i < kStartupEvaluations; ++i) {
            sum += ctx.exp(x);
            x += step;
        }
        benchmark::DoNotOptimize(sum);
    }
}

// Building the trial currents' table of runs (done once per process).
void trialCurrentTable(benchmark::State& state)
{
    for (auto _ : state) {
        TrialCurrents table;
        benchmark::DoNotOptimize(table.runs().data());
    }
    const TrialCurrents table;
    state.counters["runs"] = static_cast<double>(table.runs().size());
    state.counters["bytes"] = static_cast<double>(table.runs().size() * sizeof(TrialCurrents::Run));
}

// Passes everything on to the console and keeps the real time of each run.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;  // per iteration, in the run's time unit
    std::map<std::string, double> cpu;    // the same, CPU time

    CollectingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (!r.error_occurred) {
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
                cpu[r.benchmark_name()] = r.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    // BRENVIK_BENCH_EXACT_ONLY=1: the exact-only runs alone (they take a minute or two).
    if (const char* only = std::getenv("BRENVIK_BENCH_EXACT_ONLY"); only && std::string(only) == "1")
        return measureExactOnly() ? 0 : 1;
    // BRENVIK_BENCH_STUDIES=1: the studies against the figures' cost alone (a few minutes).
    if (const char* only = std::getenv("BRENVIK_BENCH_STUDIES"); only && std::string(only) == "1")
        return measureStudies() ? 0 : 1;
    for (const SweepCase& c : kCases) {
        for (const auto& [solver, tag] : {std::pair{SolverKind::Plain, "plain"}, std::pair{SolverKind::Fast, "fast"}}) {
            benchmark::RegisterBenchmark((std::string("sweep/") + c.name + "/" + tag).c_str(), sweep, c.p, solver)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("exp/1050925", exponentials)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("trial-currents/build", trialCurrentTable)->Unit(benchmark::kMicrosecond);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    trialCurrentGrid();  // built once per process; not part of any sweep's time

    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto time = [&](const std::string& name) {
        const auto it = reporter.times.find(name);
        return it == reporter.times.end() ? -1.0 : it->second;
    };
    std::printf("\n%-10s %12s %12s %10s\n", "sweep", "plain ms", "fast ms", "plain/fast");
    for (const SweepCase& c : kCases) {
        const double plain = time(std::string("sweep/") + c.name + "/plain");
        const double fast = time(std::string("sweep/") + c.name + "/fast");
        if (plain < 0 || fast <= 0) continue;
        std::printf("%-10s %12.3f %12.3f %10.1f\n", c.name, plain, fast, plain / fast);
    }
    // The fits in CPU time against one model pass over the same curve (the
    // benchmarks' time units: fits in ms and us, passes in us).
    auto cpuOf = [&](const std::string& name) {
        const auto it = reporter.cpu.find(name);
        return it == reporter.cpu.end() ? -1.0 : it->second;
    };
    for (const auto& [fit, pass, toUs] : {std::tuple{"fit100/start-up", "curve100/start-up", 1000.0},
                                          std::tuple{"fit100/good", "curve100/start-up", 1000.0},
                                          std::tuple{"fitPublished", "curvePublished", 1.0}}) {
        const double f = cpuOf(fit), c = cpuOf(pass);
        if (f > 0 && c > 0)
            std::printf("fit %-16s %9.1f us CPU = %6.1f model passes of %.2f us\n", fit, f * toUs, f * toUs / c, c);
    }
    const double e = time("exp/1050925");
    const double startup = time("sweep/start-up/plain");
    if (e > 0 && startup > 0)
        std::printf("1 050 925 exponentials: %.3f ms; plain start-up sweep / exponentials: %.2f\n", e,
                    startup / e);
    return compareProcesses(21) && measureBatch() && measureHostileInputs() && measureExactOnly() && measureStudies()
               ? 0
               : 1;
}
