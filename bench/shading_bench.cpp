// Shaded strings (core/mismatch.h), linked into brenvik-bench
// (--benchmark_filter=shadedString to see these alone): a 72-cell module
// with one cell shaded and one of 72 random irradiances, each the whole
// work of the string's figures (every local maximum, the bypassed groups,
// every cell at the maximum and at Isc); and brenvik-cli on a batch of 1000
// random patterns as one process against one of 100 (CPU, wall and peak
// memory: flat memory keeps the peak of the two alike).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/process_bench.h"
#include "core/mismatch.h"


using namespace brenvik;

namespace {

// A 72-cell module's cell, 243 cm^2.
const CellParameters kModuleCell{243, 4e-13, 0.035, 0.005, 100, 1.0, 298.15};

StringSetup oneShaded()
{
    StringSetup s;
    s.reference = kModuleCell;
    s.irradiance.assign(72, 1000);
    s.irradiance[5] = 200;
    s.groups = {24, 24, 24};
    return s;
}

// Whole W/m^2 from 100 to 1000, the same patterns in every run.
std::vector<double> randomPattern(std::mt19937_64& rng, int cells)
{
    std::uniform_int_distribution<int> G(100, 1000);
    std::vector<double> out(static_cast<std::size_t>(cells));
    for (double& g : out) g = G(rng);
    return out;
}

void figuresOf(benchmark::State& state, const std::vector<StringSetup>& setups)
{
    std::size_t i = 0, maxima = 0;
    for (auto _ : state) {
        const auto f = stringFigures(setups[i++ % setups.size()]);
        if (!f) {
            state.SkipWithError("no figures");
            return;
        }
        maxima += f->localMaxima.size();
        benchmark::DoNotOptimize(f->Pmax);
    }
    state.counters["maxima"] = benchmark::Counter(static_cast<double>(maxima), benchmark::Counter::kAvgIterations);
}

void oneShaded72(benchmark::State& state) { figuresOf(state, {oneShaded()}); }

void random72(benchmark::State& state)
{
    std::mt19937_64 rng(72);
    std::vector<StringSetup> setups;
    for (int k = 0; k < 64; ++k) {
        StringSetup s = oneShaded();
        s.irradiance = randomPattern(rng, 72);
        setups.push_back(s);
    }
    figuresOf(state, setups);
}

// brenvik-cli --batch on `rows` random patterns, its output thrown away.
void batchProcess(benchmark::State& state)
{
    const long rows = state.range(0);
    const std::string path = "/tmp/brenvik-bench-strings-" + std::to_string(getpid()) + ".csv";
    {
        std::mt19937_64 rng(1000);
        std::ofstream out(path);
        out << "cell_irradiance,bypass_groups\n";
        for (long r = 0; r < rows; ++r) {
            out << '"';
            const std::vector<double> G = randomPattern(rng, 72);
            for (std::size_t i = 0; i < G.size(); ++i) out << (i ? "," : "") << G[i];
            out << "\",\"24,24,24\"\n";
        }
    }
    const std::vector<std::string> args = {BRENVIK_CLI_PATH, "--S", "243", "--Jo", "4e-13", "--Jph", "0.035",
                                           "--Rs", "0.005", "--Rsh", "100", "--n", "1", "--T", "298.15",
                                           "--decimal-mark", ".", "--batch", path};
    double cpu = 0, peak = 0;
    for (auto _ : state) {
        ProcessCost cost{};
        int exitCode = -1;
        if (!runProcess(args, cost, nullptr, &exitCode) || exitCode != 0) {
            state.SkipWithError("brenvik-cli failed");
            break;
        }
        cpu += cost.cpuMs / 1e3;
        peak = std::max(peak, cost.peakKiB);
    }
    std::remove(path.c_str());
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["peak_KiB"] = peak;
}

BENCHMARK(oneShaded72)->Name("shadedString/one-shaded-72")->Unit(benchmark::kMicrosecond);
BENCHMARK(random72)->Name("shadedString/random-72")->Unit(benchmark::kMicrosecond);
BENCHMARK(batchProcess)->Name("shadedString/batch-process")->Arg(100)->Arg(1000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
