// Extreme parameter values through the whole sweep and the plot.  Every run
// either completes with 1000 points and finite figures or stops with one
// floating-point fault; nothing ever hands a NaN on, a point the plot
// refuses ends the sweep, and where the failure tables name a cell its
// fault and the points handed over before it are the tables'.  Every
// sweep's points, figures, fault and reports are checked against the golden
// corpus (tests/data/extreme-sweeps.tsv, written by `make corpus`).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/sweep.h"
#include "core/xfloat.h"
#include "plot/plot.h"
#include "support/cells.h"
#include "support/counting.h"
#include "support/faults.h"
#include "support/sweep_record.h"
#include "tests/corpus/sweep_summary.h"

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



const CellParameters kStartup = kStartupCell;

// The cells of the sweeps below whose ending the failure tables name: the
// fault, and how many points the sink had by then.  Matched with ==, so a
// zero of either sign counts.
struct Prediction {
    const char* name;
    CellParameters p;
    Outcome outcome;
    std::size_t points;
};

CellParameters startupWith(double CellParameters::*field, double value)
{
    CellParameters p = kStartup;
    p.*field = value;
    return p;
}

const Prediction kPredicted[] = {
    {"S = 1: no Voc, FF divides by zero", startupWith(&CellParameters::S, 1), Outcome::ZeroDivide, 1000},
    {"S = 0: FF is 0/0", startupWith(&CellParameters::S, 0), Outcome::InvalidOp, 1000},
    {"Rsh = 0", startupWith(&CellParameters::Rsh, 0), Outcome::ZeroDivide, 0},
    {"n = 0", startupWith(&CellParameters::n, 0), Outcome::ZeroDivide, 0},
    {"T = 0", startupWith(&CellParameters::T, 0), Outcome::ZeroDivide, 0},
};

// The golden sweeps: cell description to the rest of its line.
const std::map<std::string, std::string>& goldenSweeps()
{
    static const std::map<std::string, std::string> sweeps = [] {
        std::map<std::string, std::string> m;
        std::ifstream f(std::string(BRENVIK_CORPUS_DIR) + "/extreme-sweeps.tsv", std::ios::binary);
        for (std::string l; std::getline(f, l);) {
            const auto tab = l.find('\t');
            if (!l.empty() && l[0] != '#' && tab != std::string::npos) m[l.substr(0, tab)] = l.substr(tab + 1);
        }
        return m;
    }();
    return sweeps;
}

bool sameCell(const CellParameters& a, const CellParameters& b)
{
    return a.S == b.S && a.Jo == b.Jo && a.Jph == b.Jph && a.Rs == b.Rs && a.Rsh == b.Rsh && a.n == b.n &&
           a.T == b.T;
}

// One sweep with the plot as its sink, checked against what holds for any
// sweep, and against the failure tables where they name the cell.  The
// exact points and figures of these cells are in the golden corpus.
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
    ASSERT_LE(handed.size(), 1000u);

    // Every point handed over is plotted, but for a last one the plot
    // refused, which ends the sweep with a fault; a plotted current is finite.
    const int plotted = canvas.pixels;
    ASSERT_TRUE(plotted == static_cast<int>(handed.size()) || plotted + 1 == static_cast<int>(handed.size()));
    if (plotted + 1 == static_cast<int>(handed.size())) {
        EXPECT_NE(outcome, Outcome::Completed);
    }
    for (int i = 0; i < plotted; ++i) EXPECT_TRUE(std::isfinite(handed[i].Jc));

    for (const Prediction& pr : kPredicted) {
        if (!sameCell(p, pr.p)) continue;
        EXPECT_EQ(outcome, pr.outcome) << pr.name;
        EXPECT_EQ(handed.size(), pr.points) << pr.name;
    }

    // Points, figures, fault and reports as the corpus has them.
    const auto golden = goldenSweeps().find(describeCell(p));
    if (golden == goldenSweeps().end()) {
        ADD_FAILURE() << "not in tests/data/extreme-sweeps.tsv";
    } else {
        const char* shown = outcome == Outcome::Completed ? "ok" : name(outcome);
        EXPECT_EQ(corpus::sweepSummary(shown, handed, plotted, figures, reporter.reports), golden->second);
    }

    if (outcome == Outcome::Completed) {
        ASSERT_EQ(handed.size(), 1000u);
        ASSERT_TRUE(figures.has_value());
        const double values[] = {figures->Voc, figures->Isc, figures->Pmax, figures->FF,
                                 figures->efficiency, figures->Roc, figures->Rsc};
        for (double v : values) EXPECT_TRUE(std::isfinite(v));
    } else {
        EXPECT_FALSE(figures.has_value());
    }
}

// Values that stress the arithmetic: zeros of both signs, the smallest
// subnormal, and magnitudes near both ends of the double range.
const std::vector<double> kStress = {0.0, -0.0, 5e-324, 1e-300, -1e-300, 1e300, -1e300};

std::vector<double> with(std::vector<double> normal)
{
    normal.insert(normal.end(), kStress.begin(), kStress.end());
    return normal;
}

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
