// Extreme parameter values through the whole sweep and the plot.  Every run
// either completes with finite figures or stops with one floating-point
// fault, and the points the sink received say where it struck: a fault of
// the derived values or of the first scan point leaves none, a fault of a
// later scan or figure update leaves the steps before it, a plot fault
// leaves its own point unplotted, a fault of the final divisions leaves all
// 1000.  Nothing ever hands a NaN on.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "core/errors.h"
#include "core/sweep.h"
#include "core/xfloat.h"
#include "plot/plot.h"
#include "support/cells.h"
#include "support/counting.h"
#include "support/faults.h"
#include "support/sweep_record.h"

using namespace brenvik;

namespace {

enum class Outcome { Completed, ZeroDivide, InvalidOp, Overflow };

const char* name(Outcome o)
{
    switch (o) {
    case Outcome::Completed: return "completed";
    case Outcome::ZeroDivide: return "EZeroDivide";
    case Outcome::InvalidOp: return "EInvalidOp";
    case Outcome::Overflow: return "EOverflow";
    }
    return "?";
}

// The fault f raises, if any.  Any other exception escapes and fails the test.
template <class F>
Outcome outcomeOf(F&& f)
{
    const std::string kind = faultKindOf(f);
    for (const Outcome o : {Outcome::Completed, Outcome::ZeroDivide, Outcome::InvalidOp, Outcome::Overflow})
        if (kind == (o == Outcome::Completed ? "" : name(o))) return o;
    throw std::logic_error("unexpected error kind " + kind);
}



// The fault of the derived value I0 or of the first scan point, which every
// sweep evaluates first.
Outcome firstPointOutcome(const CellParameters& p)
{
    double I0 = 0;
    const Outcome derived = outcomeOf([&] { I0 = saturationCurrent(p); });
    if (derived != Outcome::Completed) return derived;
    ScanContext ctx;
    return outcomeOf([&] { modelCurrent(p, I0, kSweepStart, kFirstJstart, ctx); });
}

// One sweep with the plot as its sink, checked against what its points say.
void checkSweep(const CellParameters& p)
{
    SCOPED_TRACE(describeCell(p));
    CountingCanvas canvas;
    const PlotGeometry geometry = drawPlotFrame(canvas);
    std::vector<CurvePoint> handed;
    ScanStats stats;
    CountingReporter reporter;
    SweepOptions options;
    options.stats = &stats;
    options.reporter = &reporter;
    std::optional<CellFigures> figures;
    const Outcome outcome = outcomeOf([&] {
        figures = runSweep(
            p,
            [&](const CurvePoint& point) {
                handed.push_back(point);
                plotPoint(canvas, geometry, point);
            },
            options);
    });
    SCOPED_TRACE(std::string(name(outcome)) + " after " + std::to_string(handed.size()) + " points");

    EXPECT_LE(stats.evaluations, 1051000u);
    EXPECT_EQ(reporter.reports, stats.overflows > 0 ? 1 : 0);

    // The voltages are the fixed accumulated ones; nothing is NaN.
    double V = kSweepStart;
    for (const CurvePoint& point : handed) {
        ASSERT_TRUE(sameBits(point.V, V));
        ASSERT_FALSE(std::isnan(point.Jc));
        V = xf::store(xf::add(V, kSweepStep));
    }

    // A fault before the first point is the derived value's or the first
    // scan point's, found again by evaluating them alone.
    const Outcome first = firstPointOutcome(p);
    if (first != Outcome::Completed) {
        EXPECT_EQ(outcome, first);
        EXPECT_TRUE(handed.empty());
        return;
    }

    // Each point was handed over after its figures were updated, so the
    // update replays without a fault.
    FigureTracker tracker;
    for (const CurvePoint& point : handed)
        ASSERT_EQ(outcomeOf([&] { updateFigures(tracker, point.V, point.Jc); }), Outcome::Completed);

    const int plotted = canvas.pixels;
    ASSERT_TRUE(plotted == static_cast<int>(handed.size()) || plotted + 1 == static_cast<int>(handed.size()));
    for (int i = 0; i < plotted; ++i) EXPECT_TRUE(std::isfinite(handed[i].Jc));

    if (plotted + 1 == static_cast<int>(handed.size())) {
        // The plot refused the last point: it does so again on its own.
        CountingCanvas again;
        EXPECT_NE(outcome, Outcome::Completed);
        EXPECT_EQ(outcomeOf([&] { plotPoint(again, geometry, handed.back()); }), outcome);
        EXPECT_EQ(again.pixels, 0);
        return;
    }
    if (outcome == Outcome::Completed) {
        ASSERT_EQ(handed.size(), 1000u);
        ASSERT_TRUE(figures.has_value());
        const double values[] = {figures->Voc, figures->Isc, figures->Pmax, figures->FF,
                                 figures->efficiency, figures->Roc, figures->Rsc};
        for (double v : values) EXPECT_TRUE(std::isfinite(v));
        const CellFigures replayed = finishFigures(tracker, p);
        EXPECT_TRUE(std::memcmp(&replayed, &*figures, sizeof replayed) == 0);
        return;
    }
    if (handed.size() == 1000u) {
        // The final divisions: they fail the same way from the replayed state.
        EXPECT_EQ(outcomeOf([&] { finishFigures(tracker, p); }), outcome);
        return;
    }
    // Otherwise the scan or the figure update of the step after the last
    // point handed over; its fault is one of the three kinds by the
    // construction of outcomeOf.
    EXPECT_NE(outcome, Outcome::Completed);
}

// Values that stress the arithmetic: zeros of both signs, the smallest
// subnormal, and magnitudes near both ends of the double range.
const std::vector<double> kStress = {0.0, -0.0, 5e-324, 1e-300, -1e-300, 1e300, -1e300};

std::vector<double> with(std::vector<double> normal)
{
    normal.insert(normal.end(), kStress.begin(), kStress.end());
    return normal;
}

const CellParameters kStartup = kStartupCell;

}  // namespace

// Area and current densities: I0 = Jo x S overflowing or vanishing, the
// photocurrent swamping everything, a zero area in the efficiency.
TEST(ExtremeInputs, AreaAndCurrentDensities)
{
    for (double S : with({0.5, 1, -0.5}))
        for (double Jo : with({1e-13, -1e-13}))
            for (double Jph : {0.01, -0.01, 0.0, 1e300}) {
                CellParameters p = kStartup;
                p.S = S;
                p.Jo = Jo;
                p.Jph = Jph;
                checkSweep(p);
            }
}

// Series and shunt resistance: negative ones, a zero shunt, a series
// resistance that drives the exponential over its limit.
TEST(ExtremeInputs, Resistances)
{
    for (double Rs : with({10, -10, 1e4, 5e-324}))
        for (double Rsh : with({50e3, -50e3, 1})) {
            CellParameters p = kStartup;
            p.Rs = Rs;
            p.Rsh = Rsh;
            checkSweep(p);
        }
}

// Ideality factor and temperature of either sign: the exponent's
// denominator zero, subnormal, or too large for a double.
TEST(ExtremeInputs, IdealityAndTemperature)
{
    for (double n : with({1, -1, 0.02}))
        for (double T : with({300, -300, 1e-20})) {
            CellParameters p = kStartup;
            p.n = n;
            p.T = T;
            checkSweep(p);
        }
}

// Everything extreme at once, for the interplay: huge I0 with a tiny
// denominator, a huge shunt current with a huge photocurrent.
TEST(ExtremeInputs, AllAtOnce)
{
    const double values[] = {5e-324, -1e-300, 1e300};
    for (double a : values)
        for (double b : values)
            for (double c : values) {
                checkSweep({a, b, c, a, b, c, a});
                checkSweep({c, a, b, 10, 50e3, b, c});
            }
}
