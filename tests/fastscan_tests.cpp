// The fast current search against the plain scan: the same curve, figures,
// errors and overflow reports, bit for bit, over hand-picked and random
// cells.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/cell.h"
#include "core/errors.h"
#include "core/fastscan.h"
#include "core/sweep.h"
#include "tests/support/counting.h"
#include "tests/support/random_cells.h"
#include "tests/support/sweep_record.h"

using namespace brenvik;

namespace {

const CellParameters kStartup{0.5, 1e-13, 0.01, 10, 50000, 1, 300};

// Fast against plain; returns whether they agreed, with the first
// difference recorded as a test failure.
bool sweepsAgree(const CellParameters& p)
{
    const SweepRecord plain = recordSweep(p, SolverKind::Plain);
    const SweepRecord fast = recordSweep(p, SolverKind::Fast);
    const std::string who = describeCell(p);
    EXPECT_EQ(firstDifference(fast, plain), "") << who;
    for (const SweepRecord::Report& r : fast.reports) EXPECT_EQ(r.text, "exp: OVERFLOW error") << who;
    // Real evaluations are a subset of the plain scan's points.
    EXPECT_LE(fast.stats.evaluations, plain.stats.evaluations) << who;
    return !::testing::Test::HasFailure();
}

CellParameters with(void (*change)(CellParameters&))
{
    CellParameters p = kStartup;
    change(p);
    return p;
}

using CellGenerator = CellSampler;

}  // namespace

TEST(TrialGrid, IsTheScansAccumulation)
{
    const auto grid = trialCurrentGrid();
    ASSERT_EQ(grid.size(), kLastScanIndex + 2);
    EXPECT_EQ(grid[0], -0.0055);
    EXPECT_EQ(grid[kLastScanIndex], 0.004999999999953602);
    EXPECT_EQ(grid[kLastScanIndex + 1], 0.005000009999953602);
    EXPECT_EQ(grid[550000], -2.4683353383512186e-14);  // no exact zero: the drift of the additions
}

// Single scans, including starts that a sweep never passes.
TEST(FastScan, SingleScansMatchThePlainScan)
{
    const auto grid = trialCurrentGrid();
    CellParameters suffixFault = kStartup;  // x overflows (as a fault) far above the start
    suffixFault.Rs = 1e288;
    suffixFault.Rsh = 1e300;
    suffixFault.n = 1e-10;
    suffixFault.T = 1e-10;
    CellParameters matchBeforeFault = suffixFault;
    // resid = J + Jph S + I0 crosses zero near J = 1e-4, 10 000 points up;
    // x overflows from 15 506 points up, where the galloping search lands.
    matchBeforeFault.Jph = -2e-4;

    struct Case {
        const char* name;
        CellParameters p;
        double V, Jstart, Jc;
    } cases[] = {
        {"first scan of the start-up sweep", kStartup, -0.2, -0.0055, 0},
        {"start off the grid", kStartup, -0.2, -0.0055 + 3e-9, 0},
        {"start between grid points near zero", kStartup, 0.3, 1e-12, 0},
        {"start at the last point", kStartup, 0.75, grid[kLastScanIndex], 0.25},
        {"start above the limit", kStartup, 0.75, grid[kLastScanIndex + 1], -0.123},
        {"match right at the start", kStartup, -0.2, -0.005003990000002945, 0},
        {"runs out from the start", with([](CellParameters& p) { p.S = 1; }), -0.2, -0.0055, 0},
        {"overflowing start", with([](CellParameters& p) { p.Rs = 10000; }), -0.2, -0.0055, 0},
        {"overflowing start, I0 = 0.5", with([](CellParameters& p) { p.Rs = 10000; p.Jo = 1; }), 0.1,
         -0.0055, 0},
        {"infinite voltage", kStartup, HUGE_VAL, grid[1000000], 0},
        {"NaN voltage", kStartup, std::nan(""), -0.0055, 0},
        // Where the residual falls, the plain scan can stop where a search
        // that assumes it rises would not.
        {"negative I0", with([](CellParameters& p) { p.Jo = -1e-13; p.Jph = -0.02; }), 0.7, -0.0055, 0},
        {"negative Rsh", with([](CellParameters& p) { p.Rsh = -5; p.Jph = 0.08; }), -0.2, -0.0055, 0},
        {"negative Rs", with([](CellParameters& p) { p.Rs = -1000; p.Jph = 0; }), -0.2, -0.0055, 0},
        {"fault far above the start", suffixFault, 0.0, grid[550001], 0},
        {"match below a fault the search may probe", matchBeforeFault, 0.0, grid[550001], 0},
    };
    for (const Case& c : cases) {
        struct Run {
            ScanResult r{0, 0};
            std::string error;
        };
        auto run = [&](bool fast, std::size_t& reports) {
            CountingReporter rep;
            ScanContext ctx(&rep);
            Run out;
            try {
                out.r = fast ? solveCurrentFast(c.p, saturationCurrent(c.p), c.V, c.Jstart, c.Jc, ctx)
                             : solveCurrent(c.p, saturationCurrent(c.p), c.V, c.Jstart, c.Jc, ctx);
            } catch (const EMathError& e) {
                out.error = errorKindName(e);
            }
            reports = static_cast<std::size_t>(rep.reports);
            return out;
        };
        std::size_t plainReports = 0, fastReports = 0;
        const Run plain = run(false, plainReports);
        const Run fast = run(true, fastReports);
        EXPECT_EQ(fast.error, plain.error) << c.name;
        EXPECT_TRUE(sameBits(fast.r.J, plain.r.J)) << c.name << ": " << fast.r.J << " vs " << plain.r.J;
        EXPECT_TRUE(sameBits(fast.r.Jc, plain.r.Jc)) << c.name << ": " << fast.r.Jc << " vs " << plain.r.Jc;
        EXPECT_EQ(fastReports, plainReports) << c.name;
    }
}

// The point of the search: far fewer real evaluations, also when the
// exponential overflows for a long stretch of the first scan.
TEST(FastSweep, EvaluatesFarFewerPoints)
{
    const SweepRecord startup = recordSweep(kStartup, SolverKind::Fast);
    EXPECT_EQ(startup.error, "");
    EXPECT_LT(startup.stats.evaluations, 1050925u / 20);

    const SweepRecord rs = recordSweep(with([](CellParameters& p) { p.Rs = 10000; }), SolverKind::Fast);
    EXPECT_LT(rs.stats.evaluations, 1000u);
    EXPECT_EQ(rs.reports.size(), 1u);

    // Fast is the default.
    ScanStats stats;
    SweepOptions o;
    o.stats = &stats;
    runSweep(kStartup, [](const CurvePoint&) {}, o);
    EXPECT_EQ(stats.evaluations, startup.stats.evaluations);
}

TEST(FastSweep, HandPickedCellsMatchThePlainSweep)
{
    const CellParameters cases[] = {
        kStartup,
        with([](CellParameters& p) { p.S = 1; }),
        with([](CellParameters& p) { p.n = 0.02; }),
        with([](CellParameters& p) { p.Rs = 10000; }),
        with([](CellParameters& p) { p.Rs = 0; }),
        with([](CellParameters& p) { p.Rs = 1e-300; }),
        with([](CellParameters& p) { p.Rs = 5e-324; }),
        // Zeros, one at a time and all together.
        with([](CellParameters& p) { p.S = 0; }),
        with([](CellParameters& p) { p.Jo = 0; }),
        with([](CellParameters& p) { p.Jph = 0; }),
        with([](CellParameters& p) { p.Rsh = 0; }),
        with([](CellParameters& p) { p.n = 0; }),
        with([](CellParameters& p) { p.T = 0; }),
        CellParameters{0, 0, 0, 0, 0, 0, 0},
        with([](CellParameters& p) { p.Jo = 0; p.Rs = 10000; }),
        // Negative values, one at a time.
        with([](CellParameters& p) { p.S = -0.5; }),
        with([](CellParameters& p) { p.Jo = -1e-13; }),
        with([](CellParameters& p) { p.Jph = -0.01; }),
        with([](CellParameters& p) { p.Rs = -10; }),
        with([](CellParameters& p) { p.Rsh = -50000; }),
        with([](CellParameters& p) { p.n = -1; }),
        with([](CellParameters& p) { p.T = -300; }),
        with([](CellParameters& p) { p.n = -1; p.T = -300; }),
        with([](CellParameters& p) { p.Rs = -1000; p.Jph = 0; }),
        with([](CellParameters& p) { p.Rsh = -5; p.Jph = 0.08; }),
        // Shunt resistance from tiny to huge.
        with([](CellParameters& p) { p.Rsh = 1e-310; }),
        with([](CellParameters& p) { p.Rsh = 1e-7; }),
        with([](CellParameters& p) { p.Rsh = 1e-3; }),
        with([](CellParameters& p) { p.Rsh = 10; }),
        with([](CellParameters& p) { p.Rsh = 1e300; }),
        // I0 = Jo S around the largest the search accepts, with and without
        // an overflowing exponential.
        with([](CellParameters& p) { p.Jo = 1; }),
        with([](CellParameters& p) { p.Jo = 1; p.Rs = 10000; }),
        with([](CellParameters& p) { p.Jo = 1.2; p.Rs = 10000; }),
        with([](CellParameters& p) { p.Jo = 4; p.Rs = 10000; }),
        with([](CellParameters& p) { p.Jo = 1e300; p.S = 1e10; }),
        // The exponential's argument and the diode.
        with([](CellParameters& p) { p.n = 1e-300; p.T = 1e-10; }),
        with([](CellParameters& p) { p.n = 1e300; p.T = 1e300; }),
        with([](CellParameters& p) { p.n = 1e-3; }),
        with([](CellParameters& p) { p.n = 100; }),
        with([](CellParameters& p) { p.T = 1e-3; }),
        with([](CellParameters& p) { p.T = 1e6; }),
        with([](CellParameters& p) { p.Jo = 1e-5; }),
        with([](CellParameters& p) { p.Jo = 1e-300; }),
        // Photocurrent and area.
        with([](CellParameters& p) { p.Jph = 1; }),
        with([](CellParameters& p) { p.Jph = 1e7; }),
        with([](CellParameters& p) { p.Jph = 0.0109; }),
        with([](CellParameters& p) { p.S = 1e-6; }),
        with([](CellParameters& p) { p.S = 1e4; }),
        with([](CellParameters& p) { p.S = 0.25; p.Rs = 100; }),
        with([](CellParameters& p) { p.Rs = 1e300; p.n = 1e-10; p.T = 1e-10; }),
    };
    for (const CellParameters& p : cases) sweepsAgree(p);
}

// Random cells, in chunks so that ctest can spread them.
class RandomCells : public ::testing::TestWithParam<int> {};

TEST_P(RandomCells, MatchThePlainSweep)
{
    CellGenerator gen(0x5eed0000u + GetParam());
    for (int i = 0; i < 12; ++i) {
        if (!sweepsAgree(gen.broad())) return;
    }
    for (int i = 0; i < 40; ++i) {
        if (!sweepsAgree(gen.narrow())) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Chunks, RandomCells, ::testing::Range(0, 6));
