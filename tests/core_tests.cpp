// The cell model, the scan, the sweep and the figures against the values
// this program has always produced for them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <typeinfo>
#include <vector>

#include "core/cell.h"
#include "core/errors.h"
#include "core/sweep.h"
#include "support/cells.h"
#include "support/counting.h"
#include "support/sweep_record.h"

using namespace brenvik;

namespace {

const CellParameters kStartup = kStartupCell;
const double kInf = std::numeric_limits<double>::infinity();

// For a positive x this is the largest double below it, which lets a test probe the last value on
// the near side of a threshold.
double nextDown(double x) { return std::nextafter(x, -kInf); }

}  // namespace

TEST(Exponential, ThresholdsAndExactValues)
{
    CountingReporter rep;
    ScanContext ctx(&rep);

    EXPECT_EQ(ctx.exp(0.0), 1.0L);
    EXPECT_EQ(ctx.exp(-0.0), 1.0L);

    // The threshold itself already counts as overflow. e^709.7822265625 is about 1.7968e308 and
    // would still fit in a double, so the infinity comes from the cut-off and not from the range
    // of double.
    EXPECT_TRUE(std::isinf(ctx.exp(709.7822265625)));
    ASSERT_EQ(rep.records.size(), 1u);
    EXPECT_EQ(mathErrorText(rep.records[0]), "exp: OVERFLOW error");
    EXPECT_EQ(rep.records[0].arg1, 709.7822265625);
    EXPECT_EQ(rep.records[0].arg2, 0.0);

    const long double below = ctx.exp(nextDown(709.7822265625));
    EXPECT_FALSE(std::isinf(below));
    // The tolerance of 1e294 is some fifty steps between neighbouring doubles at this size, so a
    // last-bit difference in the exponential does not fail the test.
    EXPECT_NEAR(static_cast<double>(below), 1.7968190737293683e308, 1e294);

    // The lower threshold is inclusive too and gives an exact zero. One double nearer to zero the
    // result is an ordinary value just above the smallest normal double.
    EXPECT_EQ(ctx.exp(-708.39599609375), 0.0L);
    EXPECT_NEAR(static_cast<double>(ctx.exp(std::nextafter(-708.39599609375, 0.0))),
                2.2260140139669752e-308, 1e-322);
    EXPECT_EQ(ctx.stats.overflows, 1u);
    EXPECT_EQ(ctx.stats.underflows, 1u);

    // Later overflows in the same context continue with +inf but are not
    // reported again.
    EXPECT_TRUE(std::isinf(ctx.exp(800.0)));
    // Still a single record, which also shows that the underflow above was counted but never
    // handed to the reporter.
    EXPECT_EQ(rep.records.size(), 1u);
    EXPECT_EQ(ctx.stats.overflows, 2u);
}

TEST(ModelCurrent, KnownPoints)
{
    struct Case {
        // resid is J - Jc: in the first row -0.0055 + 0.0050029 = -0.0004971. The last two rows
        // are neighbouring trial currents, 1e-8 apart, on either side of the -1e-6 edge where the
        // scan starts to accept. NaN marks a Jc that is not checked.
        double V, J, resid, Jc;
    } cases[] = {
        {-0.2, -0.0055, -0.00049709999995018372, -0.0050029000000498163},
        {0.0, 0.0, 0.005, -0.005},
        {-0.2, -0.005003990000002945, -9.9079795309792378e-07, -0.0050029992020498475},
        {-0.2, -0.005004000000002945, -1.0007999530978649e-06, std::nan("")},
    };
    // The product Jo x S of the start-up cell, 1e-13 x 0.5. A test that changes S has to pass a
    // matching value itself, as the scan with S = 1 does with 1e-13.
    const double I0 = 5e-14;
    for (const Case& c : cases) {
        ScanContext ctx;
        const ModelPoint m = modelCurrent(kStartup, I0, c.V, c.J, ctx);
        // The comparison is exact on purpose: a reordered operation or a changed intermediate
        // precision shows up in the last digits.
        EXPECT_EQ(m.resid, c.resid) << "V=" << c.V << " J=" << c.J;
        if (!std::isnan(c.Jc)) {
            EXPECT_EQ(m.Jc, c.Jc) << "V=" << c.V << " J=" << c.J;
        }
    }
}

TEST(SolveCurrent, FirstScanOfTheStartupSweep)
{
    ScanContext ctx;
    const ScanResult r = solveCurrent(kStartup, 5e-14, -0.2, -0.0055, 0, ctx);
    // The scan climbs in steps of 1e-8 from -0.0055 to -0.00500399, which is 49601 steps, and the
    // starting current is evaluated as well.
    EXPECT_EQ(ctx.stats.evaluations, 49602u);
    EXPECT_EQ(r.J, -0.005003990000002945);
    EXPECT_EQ(r.Jc, -0.0050029992020498475);
}

TEST(SolveCurrent, StartAboveTheLimitEvaluatesNothing)
{
    ScanContext ctx;
    const ScanResult r = solveCurrent(kStartup, 5e-14, 0.7, 0.005000009999953602, -0.123, ctx);
    EXPECT_EQ(ctx.stats.evaluations, 0u);
    EXPECT_EQ(r.J, 0.005000009999953602);
    // With no evaluation the last argument comes back as Jc. A sweep relies on this once a scan
    // has run out: later points start above the limit and repeat the previous Jc.
    EXPECT_EQ(r.Jc, -0.123);
}

// The band -1e-6 < resid < 1e-6 is open at both ends: a residual of
// exactly -1e-6 does not stop the scan.
TEST(SolveCurrent, ToleranceBandIsOpen)
{
    // With Jo, Rs and V at zero, Jc stays at 1e-6 for every J. The first trial, J = 0, gives
    // exactly -1e-6 and is refused; the second, J = 1e-8, gives -9.9e-7 and is accepted, hence two
    // evaluations.
    struct Case {
        CellParameters p;
        double V, Jstart;
        double J;
        std::uint64_t evaluations;
    } cases[] = {
        {{1, 0, -1e-6, 0, 1, 1, 300}, 0, 0, 1e-8, 2},
    };
    for (const Case& c : cases) {
        ScanContext ctx;
        const ScanResult r = solveCurrent(c.p, 0, c.V, c.Jstart, 0, ctx);
        EXPECT_EQ(r.J, c.J);
        EXPECT_EQ(ctx.stats.evaluations, c.evaluations);
    }
}

// The limit itself is still a trial current (J <= 0.005); sweeps never
// land on it exactly, a direct call can.
TEST(SolveCurrent, TheLimitIsEvaluated)
{
    ScanContext ctx;
    const ScanResult r = solveCurrent(kStartup, 5e-14, 0.7, kScanLimit, -0.123, ctx);
    EXPECT_EQ(ctx.stats.evaluations, 1u);
    // A refused trial still advances J by one step, so an unmatched scan ends at 0.005 + 1e-8,
    // whereas a match leaves J at the accepted current.
    EXPECT_EQ(r.J, 0.00500001);
}

TEST(SolveCurrent, ScanThatRunsOutEndsOnTheGrid)
{
    CellParameters p = kStartup;
    // With S = 1 the model current stays near -0.01, below every trial current from -0.0055 up, so
    // no residual comes near zero.
    p.S = 1;
    ScanContext ctx;
    const ScanResult r = solveCurrent(p, 1e-13, -0.2, -0.0055, 0, ctx);
    // The range from -0.0055 to 0.005 holds 1050000 steps of 1e-8, plus the starting current. J
    // ends slightly under 0.00500001 because the rounding of a million additions piles up;
    // computing J as start + i x step would change these digits.
    EXPECT_EQ(ctx.stats.evaluations, 1050001u);
    EXPECT_EQ(r.J, 0.005000009999953602);
    EXPECT_EQ(r.Jc, -0.010005000000099984);
}

TEST(Sweep, StartupFiguresAndCounts)
{
    const SweepRecord run = recordSweep(kStartup, SolverKind::Plain);
    ASSERT_EQ(run.error, "");
    ASSERT_TRUE(run.figures);
    const CellFigures& f = *run.figures;
    EXPECT_EQ(f.Voc, 0.6583652301843624);
    EXPECT_EQ(f.Isc, 0.004999000001704709);
    EXPECT_EQ(f.Pmax, 0.0025135805972003656);
    EXPECT_EQ(f.FF, 0.763735172442747);
    EXPECT_EQ(f.efficiency, 5.027161194400731);
    EXPECT_EQ(f.Roc, 14.97925547913968);
    EXPECT_EQ(f.Rsc, 50009.96926853388);
    // Each scan resumes at the current where the previous one stopped and evaluates it again. The
    // whole range costs 1050001 evaluations, and points 1 to 924 add one repeat each, giving
    // 1050925.
    EXPECT_EQ(run.stats.evaluations, 1050925u);
    EXPECT_EQ(run.stats.overflows, 0u);

    ASSERT_EQ(run.points.size(), 1000u);
    // V is built by adding 0.001 repeatedly from -0.2, so the point at index 200 holds 1.6e-16
    // instead of 0.
    EXPECT_EQ(run.points[199].V, -0.0009999999999998404);
    EXPECT_EQ(run.points[200].V, 1.5959455978986625e-16);
    EXPECT_EQ(run.points[201].V, 0.0010000000000001596);
    EXPECT_EQ(run.points[731].V, 0.5310000000000006);
    EXPECT_EQ(run.points[731].Jc, -0.004733673441055297);
    EXPECT_EQ(run.points[999].V, 0.7990000000000008);
    // Point 924 is the first whose scan finds no match. From there J lies above the limit, nothing
    // more is evaluated and Jc stays frozen.
    for (int i = 924; i < 1000; ++i) EXPECT_EQ(run.points[i].Jc, 0.005284343171399012) << i;
}

// The figures as they grow step by step, replayed through updateFigures.
TEST(Sweep, VocAndRocSequences)
{
    const SweepRecord run = recordSweep(kStartup, SolverKind::Plain);
    ASSERT_EQ(run.points.size(), 1000u);
    FigureTracker t;
    std::vector<double> voc, roc;
    for (const CurvePoint& c : run.points) {
        // The tracker carries state from point to point, so the points must be replayed in sweep
        // order.
        updateFigures(t, c.V, c.Jc);
        voc.push_back(t.Voc);
        roc.push_back(t.Roc);
    }
    EXPECT_EQ(voc[855], 0.0);
    // Voc stays 0 until a point falls in the J2 window, then is recomputed at each of the points
    // 856 to 858. The last value is (V1 J1 + V2 J2) / (J1 + J2) with the state checked below:
    // 0.655 + 0.003 x 1.12174 = 0.658365.
    EXPECT_EQ(voc[856], 0.6567196137215048);
    EXPECT_EQ(voc[857], 0.6574172040933588);
    EXPECT_EQ(voc[858], 0.6583652301843624);
    EXPECT_EQ(t.J1, -1.944306496371136e-05);
    EXPECT_EQ(t.V1, 0.6550000000000007);
    EXPECT_EQ(t.J2, 0.00017914836148259322);
    EXPECT_EQ(t.V2, 0.6580000000000007);

    EXPECT_EQ(roc[198], 0.0);
    // While Voc is still 0, the windows around it lie around 0 V, so the point near -0.001 V
    // already sets Roc: 0.001 / 0.00499902 = 0.20004. The value that follows equals Rsc, until Voc
    // moves and takes the windows along.
    EXPECT_EQ(roc[199], 0.2000392077759982);
    for (int i = 200; i <= 855; ++i) ASSERT_EQ(roc[i], 50009.96926853388) << i;
    EXPECT_EQ(roc[856], 130.0178305821266);
    EXPECT_EQ(roc[857], 128.52993783682035);
    EXPECT_EQ(roc[858], 127.0724501981983);
    // Index 859, at 0.659 V, is the last point within 0.001 of the final Voc; 0.660 V lies
    // outside, so Roc no longer changes.
    for (int i = 859; i < 1000; ++i) ASSERT_EQ(roc[i], 14.97925547913968) << i;
}

TEST(Sweep, SmallIdealityFactor)
{
    CellParameters p = kStartup;
    p.n = 0.02;
    const SweepRecord run = recordSweep(p, SolverKind::Plain);
    ASSERT_EQ(run.error, "");
    const CellFigures& f = *run.figures;
    EXPECT_EQ(f.Voc, 0.015112894397478342);
    EXPECT_EQ(f.Isc, 0.001294330038222666);
    EXPECT_EQ(f.Pmax, 4.222677861793958e-06);
    EXPECT_EQ(f.FF, 0.2158714822166735);
    EXPECT_EQ(f.efficiency, 0.008445355723587915);
    EXPECT_EQ(f.Roc, 10.083720989735461);
    EXPECT_EQ(f.Rsc, 10.111276427180552);
    // At 0.799 V the exponent would be far above 709, but the scan has run out by index 264 and
    // later points never evaluate the exponential.
    EXPECT_EQ(run.stats.overflows, 0u);
    for (int i = 264; i < 1000; ++i) ASSERT_EQ(run.points[i].Jc, 0.02305458193885019) << i;
}

TEST(Sweep, LargeSeriesResistanceOverflowsOnceReported)
{
    CellParameters p = kStartup;
    // The voltage in the exponent, V - J Rs, runs from -0.2 + 55 = 54.8 down to -50.2 within one
    // scan, crossing both thresholds of the exponential.
    p.Rs = 10000;
    // The first scan alone: 364 344 overflowing points, then 318 703 silent
    // underflows, and no match.
    CountingReporter rep;
    ScanContext ctx(&rep);
    const ScanResult r = solveCurrent(p, 5e-14, -0.2, -0.0055, 0, ctx);
    EXPECT_EQ(ctx.stats.evaluations, 1050001u);
    EXPECT_EQ(ctx.stats.overflows, 364344u);
    EXPECT_EQ(ctx.stats.underflows, 318703u);
    EXPECT_EQ(r.Jc, -0.006004000000040721);
    ASSERT_EQ(rep.records.size(), 1u);
    EXPECT_EQ(mathErrorText(rep.records[0]), "exp: OVERFLOW error");

    const SweepRecord run = recordSweep(p, SolverKind::Plain);
    // One report for the entire sweep: the reported-once state outlives the single scan.
    EXPECT_EQ(run.reports.size(), 1u);
    EXPECT_GE(run.stats.overflows, 364344u);
}

// Faults: the error kind, and how many points the sink had been given.
TEST(Sweep, FailureTable)
{
    struct Case {
        const char* name;
        CellParameters p;
        const char* error;
        // 0 means the fault came before the first point was handed over; 1000 means the whole
        // curve was delivered and the closing divisions failed.
        size_t pointsBefore;
    };
    auto with = [](auto change) {
        CellParameters p = kStartup;
        change(p);
        return p;
    };
    // In the last row Jc is V / 128 - Jph, and Jph is 0.1005 / 128. The points at 0.100 V and
    // 0.101 V therefore give -3.90625e-6 and +3.90625e-6, which cancel exactly. Jph's trailing
    // digits matter, since the accumulated V is not quite 0.1.
    const Case cases[] = {
        {"n = 0", with([](CellParameters& p) { p.n = 0; }), "EZeroDivide", 0},
        {"T = 0", with([](CellParameters& p) { p.T = 0; }), "EZeroDivide", 0},
        {"Rsh = 0", with([](CellParameters& p) { p.Rsh = 0; }), "EZeroDivide", 0},
        {"den too small", with([](CellParameters& p) { p.n = 1e-300; p.T = 1e-10; }), "EZeroDivide", 0},
        {"huge Jo x S", with([](CellParameters& p) { p.Jo = 1e300; p.S = 1e10; }), "EOverflow", 0},
        {"huge den", with([](CellParameters& p) { p.n = 1e300; p.T = 1e300; }), "EOverflow", 0},
        {"S = 1", with([](CellParameters& p) { p.S = 1; }), "EZeroDivide", 1000},
        {"S = 0 (0/0 at FF)", with([](CellParameters& p) { p.S = 0; }), "EInvalidOp", 1000},
        {"Jo = 0, exp overflows", with([](CellParameters& p) { p.Jo = 0; p.Rs = 10000; }), "EInvalidOp", 0},
        {"tiny Rsh", with([](CellParameters& p) { p.Rsh = 1e-310; }), "EOverflow", 0},
        // Voc's J1 + J2 = 0 at step 302: the points before it reached the sink,
        // that one not.
        {"J1 + J2 = 0 at step 302",
         with([](CellParameters& p) { p.S = 1; p.Jo = 0; p.Rs = 0; p.Rsh = 128; p.Jph = 0.0007851562500000019; }),
         "EZeroDivide", 301},
    };
    for (const Case& c : cases) {
        const SweepRecord run = recordSweep(c.p, SolverKind::Plain);
        EXPECT_EQ(run.error, c.error) << c.name;
        EXPECT_EQ(run.points.size(), c.pointsBefore) << c.name;
        // The figures stay empty after any fault, even when all 1000 points reached the sink.
        EXPECT_FALSE(run.figures) << c.name;
    }
}

// Whole sweeps whose figures hang on the order and rounding of single
// operations: the thermal denominator (n k) T, FF's Voc x Isc kept extended.
TEST(Sweep, FiguresOfKnownCells)
{
    struct Case {
        const char* name;
        CellParameters p;
        CellFigures f;
    };
    auto with = [](auto change) {
        CellParameters p = kStartup;
        change(p);
        return p;
    };
    const Case cases[] = {
        {"n 0.778..., T 206.65...",
         with([](CellParameters& p) { p.n = 0.77862611862147324; p.T = 206.65180674321783; }),
         {0.35469972415337575, 0.0049990000002149313, 0.0012462478226285204, 0.70284640055730074,
          2.4924956452570406, 12.652136324510314, 50009.682996064395}},
        {"T 273.15", with([](CellParameters& p) { p.T = 273.15; }),
         {0.60014102194160934, 0.0049990000016324788, 0.0022689878981910949, 0.75630283644503082,
          4.5379757963821898, 14.484054274841016, 50009.958613086194}},
    };
    for (const Case& c : cases) {
        // The fast search is used here, so the exact comparisons hold it to the same digits too.
        const SweepRecord run = recordSweep(c.p, SolverKind::Fast);
        ASSERT_TRUE(run.figures) << c.name << ": " << run.error;
        const CellFigures& f = *run.figures;
        // Both arrays follow the field order of CellFigures, so the index in a failure message
        // runs from 0 for Voc to 6 for Rsc.
        const double got[] = {f.Voc, f.Isc, f.Pmax, f.FF, f.efficiency, f.Roc, f.Rsc};
        const double expected[] = {c.f.Voc, c.f.Isc, c.f.Pmax, c.f.FF, c.f.efficiency, c.f.Roc, c.f.Rsc};
        for (int k = 0; k < 7; ++k) EXPECT_EQ(got[k], expected[k]) << c.name << ", figure " << k;
    }
}

// The final divisions from a given state: FF = Pmax / (Voc Isc) and
// efficiency = Pmax 100 / (0.1 S), each product kept extended.
TEST(Figures, FinishDivisions)
{
    // The first row is the end state of the start-up sweep and must give that sweep's FF and
    // efficiency. The hexadecimal literal in the second fixes the exact bits of the expected
    // double.
    struct Case {
        double Pmax, Voc, Isc, S;
        double FF, efficiency;
    } cases[] = {
        {0.0025135805972003656, 0.6583652301843624, 0.004999000001704709, 0.5, 0.763735172442747,
         5.027161194400731},
        {0.0049907737182536601, 0.5, 0.01, 1.276134634677645, 0.99815474365073202, 0x1.f496cc922832p+1},
    };
    for (const Case& c : cases) {
        FigureTracker t;
        t.Pmax = c.Pmax;
        t.Voc = c.Voc;
        t.Isc = c.Isc;
        CellParameters p = kStartup;
        p.S = c.S;
        const CellFigures f = finishFigures(t, p);
        EXPECT_EQ(f.FF, c.FF) << c.Pmax;
        EXPECT_EQ(f.efficiency, c.efficiency) << c.Pmax;
    }
}

// The windows around Voc compare their bounds unrounded: Voc + 0.001 is
// above 0.5 in the first case, though it rounds to 0.5 as a double.  The
// currents lie outside the windows that move Voc.
TEST(Figures, WindowBoundsAroundVoc)
{
    struct Case {
        double Voc, V, Jc;
        // Va is taken in the window above Voc and Vb in the one below. A 0 means the tracker must
        // leave that field at its initial value.
        double Va, Vb;
    } cases[] = {
        {0.49900000000000005, 0.5, 0.001, 0.5, 0},
        {0.5, 0.49900000000000005, -0.001, 0, 0.49900000000000005},
        // Voc - 0.001 lies just below V, though it rounds to V as a double.
        {0.01345558862435736, 0.012455588624357361, -0.001, 0, 0.012455588624357361},
    };
    for (const Case& c : cases) {
        FigureTracker t;
        t.Voc = c.Voc;
        updateFigures(t, c.V, c.Jc);
        EXPECT_EQ(t.Va, c.Va) << c.Voc << " " << c.V;
        EXPECT_EQ(t.Vb, c.Vb) << c.Voc << " " << c.V;
    }
}

TEST(Figures, VocDivisionByZeroAndFinishFaults)
{
    // J1 + J2 = 0 at the J2 window.
    FigureTracker t;
    // This point fills J1 and V1 without a fault, since J2 is still 0 and the sum is -0.0001. The
    // next call makes the sum 0 while the numerator is 0.00001, hence a zero divide and not an
    // invalid operation.
    updateFigures(t, 0.5, -0.0001);
    EXPECT_THROW(updateFigures(t, 0.6, 0.0001), EZeroDivide);

    // ... and 0/0 when the numerator vanishes too: both points at 0 V.
    FigureTracker z;
    updateFigures(z, 0.0, -0.0001);
    EXPECT_THROW(updateFigures(z, 0.0, 0.0001), EInvalidOp);

    FigureTracker none;
    CellParameters p = kStartup;
    EXPECT_THROW(finishFigures(none, p), EInvalidOp);  // Pmax = 0 and Voc x Isc = 0
    none.Pmax = 1;
    // Same zero divisor, but a nonzero Pmax turns 0/0 into 1/0 and changes the error kind, as
    // between the rows S = 0 and S = 1 of the failure table.
    EXPECT_THROW(finishFigures(none, p), EZeroDivide);
}
