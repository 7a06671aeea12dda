// brenvik-fastdiff [N] [SEED]: sweeps N random cells (default 2000) with the
// plain scan and with the fast search and compares everything a sweep
// shows: every curve point and figure bit for bit, the error and after how
// many points it struck, and the overflow reports with the points drawn
// before each.  Prints the count of sets, the differing ones (the first few
// described), and the time of each side.
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/cell.h"
#include "core/errors.h"
#include "core/sweep.h"
#include "tests/support/random_cells.h"

using namespace brenvik;

namespace {

std::string text(double v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string describe(const CellParameters& p)
{
    return "S=" + text(p.S) + " Jo=" + text(p.Jo) + " Jph=" + text(p.Jph) + " Rs=" + text(p.Rs) +
           " Rsh=" + text(p.Rsh) + " n=" + text(p.n) + " T=" + text(p.T);
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Outcome {
    std::vector<CurvePoint> points;
    std::optional<CellFigures> figures;
    std::string error;
    std::vector<std::pair<std::size_t, double>> reports;  // points drawn before, argument
    ScanStats stats;
};

struct Recorder : MathErrorReporter {
    Outcome& out;
    explicit Recorder(Outcome& o) : out(o) {}
    void reportMathError(const MathErrorRecord& r) override { out.reports.emplace_back(out.points.size(), r.arg1); }
};

Outcome sweep(const CellParameters& p, SolverKind solver, double& seconds)
{
    Outcome out;
    Recorder rec(out);
    SweepOptions o;
    o.reporter = &rec;
    o.stats = &out.stats;
    o.solver = solver;
    out.points.reserve(1000);
    const auto t0 = std::chrono::steady_clock::now();
    try {
        out.figures = runSweep(p, [&out](const CurvePoint& c) { out.points.push_back(c); }, o);
    } catch (const EMathError& e) {
        out.error = typeid(e).name();
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return out;
}

// The first difference, or empty.
std::string difference(const Outcome& plain, const Outcome& fast)
{
    if (plain.error != fast.error) return "error " + plain.error + " vs " + fast.error;
    if (plain.points.size() != fast.points.size())
        return "points " + std::to_string(plain.points.size()) + " vs " + std::to_string(fast.points.size());
    for (std::size_t i = 0; i < plain.points.size(); ++i)
        if (!sameBits(plain.points[i].V, fast.points[i].V) || !sameBits(plain.points[i].Jc, fast.points[i].Jc))
            return "point " + std::to_string(i) + " Jc " + text(plain.points[i].Jc) + " vs " + text(fast.points[i].Jc);
    if (plain.figures.has_value() != fast.figures.has_value()) return "figures present vs absent";
    if (plain.figures) {
        const CellFigures& a = *plain.figures;
        const CellFigures& b = *fast.figures;
        const double fa[] = {a.Voc, a.Isc, a.Pmax, a.FF, a.efficiency, a.Roc, a.Rsc};
        const double fb[] = {b.Voc, b.Isc, b.Pmax, b.FF, b.efficiency, b.Roc, b.Rsc};
        for (int k = 0; k < 7; ++k)
            if (!sameBits(fa[k], fb[k])) return "figure " + std::to_string(k) + " " + text(fa[k]) + " vs " + text(fb[k]);
    }
    if (plain.reports != fast.reports)
        return "reports " + std::to_string(plain.reports.size()) + " vs " + std::to_string(fast.reports.size());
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
        const Outcome plain = sweep(p, SolverKind::Plain, plainSeconds);
        const Outcome fast = sweep(p, SolverKind::Fast, fastSeconds);
        plainEvaluations += plain.stats.evaluations;
        fastEvaluations += fast.stats.evaluations;
        if (!plain.error.empty()) ++failed;
        if (!plain.reports.empty()) ++reported;
        if (fast.stats.evaluations * 10 < plain.stats.evaluations) ++searched;
        const std::string diff = difference(plain, fast);
        if (!diff.empty()) {
            if (++differed <= 10) std::printf("DIFFERS #%ld %s: %s\n", i, describe(p).c_str(), diff.c_str());
        }
    }
    std::printf("sets %ld (seed %llu): %ld differed; %ld ended with an error, %ld had an overflow report\n", n,
                static_cast<unsigned long long>(seed), differed, failed, reported);
    std::printf("model evaluations: plain %llu, fast %llu; fast made under a tenth of plain's in %ld sets\n",
                static_cast<unsigned long long>(plainEvaluations), static_cast<unsigned long long>(fastEvaluations),
                searched);
    std::printf("time: plain %s s, fast %s s\n", text(std::round(plainSeconds * 1000) / 1000).c_str(),
                text(std::round(fastSeconds * 1000) / 1000).c_str());
    return differed == 0 ? 0 : 1;
}
