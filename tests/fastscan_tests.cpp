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
#include "core/xfloat.h"
#include "core/sweep.h"
#include "support/cells.h"
#include "support/counting.h"
#include "support/random_cells.h"
#include "support/sweep_record.h"

using namespace brenvik;

namespace {

const CellParameters kStartup = kStartupCell;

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

    // Every value against the scan's own accumulation, and back to its index;
    // the doubles next to each value are not on the grid.
    double J = kFirstJstart;
    for (std::size_t i = 0; i < grid.size(); ++i) {
        ASSERT_TRUE(sameBits(grid[i], J)) << i << ": " << grid[i] << " vs " << J;
        ASSERT_EQ(grid.indexOf(J), static_cast<long>(i)) << J;
        ASSERT_EQ(grid.indexOf(std::nextafter(J, 1.0)), -1) << i;
        ASSERT_EQ(grid.indexOf(std::nextafter(J, -1.0)), -1) << i;
        J = xf::store(xf::add(J, kScanStep));
    }
    for (const double off : {-0.0056, 0.0051, 0.0, HUGE_VAL, -HUGE_VAL, std::nan("")})
        EXPECT_EQ(grid.indexOf(off), -1) << off;
    EXPECT_EQ(grid.indexOf(J), -1);  // one step of the accumulation past the last value
    // The value one step past each run is the next run's first value or none.
    for (const auto& r : grid.runs()) {
        const double past = std::fma(static_cast<double>(r.count), r.step, r.J0);
        const std::size_t next = r.first + r.count;
        const bool isNext = next < grid.size() && sameBits(grid[next], past);
        EXPECT_EQ(grid.indexOf(past), isNext ? static_cast<long>(next) : -1) << r.first;
    }
    // A short table, not a million values.
    EXPECT_LT(grid.runs().size(), 1000u);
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
        {"runs out from the start", cellWith("S=1"), -0.2, -0.0055, 0},
        {"overflowing start", cellWith("Rs=10000"), -0.2, -0.0055, 0},
        {"overflowing start, I0 = 0.5", cellWith("Rs=10000 Jo=1"), 0.1,
         -0.0055, 0},
        {"infinite voltage", kStartup, HUGE_VAL, grid[1000000], 0},
        {"NaN voltage", kStartup, std::nan(""), -0.0055, 0},
        // Where the residual falls, the plain scan can stop where a search
        // that assumes it rises would not.
        {"negative I0", cellWith("Jo=-1e-13 Jph=-0.02"), 0.7, -0.0055, 0},
        {"negative Rsh", cellWith("Rsh=-5 Jph=0.08"), -0.2, -0.0055, 0},
        {"negative Rs", cellWith("Rs=-1000 Jph=0"), -0.2, -0.0055, 0},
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

    const SweepRecord rs = recordSweep(cellWith("Rs=10000"), SolverKind::Fast);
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
    // Each row: the start-up cell with these fields changed.
    const char* const cases[] = {
        "",  // the start-up cell
        "S=1",
        "n=0.02",
        "Rs=10000",
        "Rs=0",
        "Rs=1e-300",
        "Rs=5e-324",
        // Zeros, one at a time and all together.
        "S=0",
        "Jo=0",
        "Jph=0",
        "Rsh=0",
        "n=0",
        "T=0",
        "S=0 Jo=0 Jph=0 Rs=0 Rsh=0 n=0 T=0",
        "Jo=0 Rs=10000",
        // Negative values, one at a time.
        "S=-0.5",
        "Jo=-1e-13",
        "Jph=-0.01",
        "Rs=-10",
        "Rsh=-50000",
        "n=-1",
        "T=-300",
        "n=-1 T=-300",
        "Rs=-1000 Jph=0",
        "Rsh=-5 Jph=0.08",
        // Shunt resistance from tiny to huge.
        "Rsh=1e-310",
        "Rsh=1e-7",
        "Rsh=1e-3",
        "Rsh=10",
        "Rsh=1e300",
        // I0 = Jo S around the largest the search accepts, with and without
        // an overflowing exponential.
        "Jo=1",
        "Jo=1 Rs=10000",
        "Jo=1.2 Rs=10000",
        "Jo=4 Rs=10000",
        "Jo=1e300 S=1e10",
        // The exponential's argument and the diode.
        "n=1e-300 T=1e-10",
        "n=1e300 T=1e300",
        "n=1e-3",
        "n=100",
        "T=1e-3",
        "T=1e6",
        "Jo=1e-5",
        "Jo=1e-300",
        // Photocurrent and area.
        "Jph=1",
        "Jph=1e7",
        "Jph=0.0109",
        "S=1e-6",
        "S=1e4",
        "S=0.25 Rs=100",
        "Rs=1e300 n=1e-10 T=1e-10",
    };
    for (const char* changes : cases) sweepsAgree(cellWith(changes));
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
