// brenvik-fastdiff [N] [SEED]: sweeps N random cells (default 2000) with the
// plain scan and with the fast search and compares everything a sweep
// shows: every curve point and figure bit for bit, the error and after how
// many points it struck, and the overflow reports with the points drawn
// before each.  Prints the count of sets, the differing ones (the first few
// described), and the time of each side.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/cell.h"
#include "core/errors.h"
#include "core/sweep.h"
#include "support/random_cells.h"
#include "support/sweep_record.h"

using namespace brenvik;

namespace {

SweepRecord timedSweep(const CellParameters& p, SolverKind solver, double& seconds)
{
    const auto t0 = std::chrono::steady_clock::now();
    SweepRecord out = recordSweep(p, solver);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return out;
}

// The first difference, or empty.  Fast may only ever evaluate fewer points.
std::string difference(const SweepRecord& plain, const SweepRecord& fast)
{
    const std::string shown = firstDifference(plain, fast);
    if (!shown.empty()) return shown;
    if (fast.stats.evaluations > plain.stats.evaluations) return "fast evaluated more points than plain";
    return "";
}

// Broad cells, with now and then one extreme field; working cells; and
// cells near the start-up values.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : cells_(seed) {}

    CellParameters next()
    {
        switch (cells_.pick(3)) {
        case 0: return broad();
        case 1: return cells_.nearStartup();
        default: return cells_.narrow();
        }
    }

private:
    CellParameters broad()
    {
        CellParameters p = cells_.broad();
        if (cells_.uniform(0, 1) < 0.1) {
            double* fields[] = {&p.S, &p.Jo, &p.Jph, &p.Rs, &p.Rsh, &p.n, &p.T};
            const double extremes[] = {1e-300, 1e300, -1e300, 5e-324, 1e-310, 1e150};
            *fields[cells_.pick(7)] = extremes[cells_.pick(6)];
        }
        return p;
    }

    CellSampler cells_;
};

}  // namespace

int main(int argc, char** argv)
{
    const long n = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 2000;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20240611;
    if (n <= 0) {
        std::fprintf(stderr, "usage: brenvik-fastdiff [N > 0] [SEED]\n");
        return 2;
    }

    Generator gen(seed);
    double plainSeconds = 0, fastSeconds = 0;
    long differed = 0, failed = 0, reported = 0, searched = 0;
    std::uint64_t plainEvaluations = 0, fastEvaluations = 0;
    for (long i = 0; i < n; ++i) {
        const CellParameters p = gen.next();
        const SweepRecord plain = timedSweep(p, SolverKind::Plain, plainSeconds);
        const SweepRecord fast = timedSweep(p, SolverKind::Fast, fastSeconds);
        plainEvaluations += plain.stats.evaluations;
        fastEvaluations += fast.stats.evaluations;
        if (!plain.error.empty()) ++failed;
        if (!plain.reports.empty()) ++reported;
        if (fast.stats.evaluations * 10 < plain.stats.evaluations) ++searched;
        const std::string diff = difference(plain, fast);
        if (!diff.empty()) {
            if (++differed <= 10) std::printf("DIFFERS #%ld %s: %s\n", i, describeCell(p).c_str(), diff.c_str());
        }
    }
    std::printf("sets %ld (seed %llu): %ld differed; %ld ended with an error, %ld had an overflow report\n", n,
                static_cast<unsigned long long>(seed), differed, failed, reported);
    std::printf("model evaluations: plain %llu, fast %llu; fast made under a tenth of plain's in %ld sets\n",
                static_cast<unsigned long long>(plainEvaluations), static_cast<unsigned long long>(fastEvaluations),
                searched);
    std::printf("time: plain %s s, fast %s s\n", numberText(std::round(plainSeconds * 1000) / 1000).c_str(),
                numberText(std::round(fastSeconds * 1000) / 1000).c_str());
    return differed == 0 ? 0 : 1;
}
