// The curve fit: synthetic curves of every design with known parameters,
// the published curve, refusals with their reasons, and arbitrary points.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <boost/math/distributions/students_t.hpp>
#include <unsupported/Eigen/LevenbergMarquardt>
#include <unsupported/Eigen/NumericalDiff>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/fit.h"
#include "support/fit_harness.h"
#include "support/synthetic_curves.h"
#include "text/fittext.h"
#include "text/measured.h"

using namespace brenvik;

namespace {

const CellParameters kStartup{0.5, 1e-13, 10e-3, 10, 50e3, 1, 300};

bool inside(const ParameterInterval& iv, double v) { return iv.lo <= v && v <= iv.hi; }

double truth(const CellParameters& p, std::size_t k) { return p.*kParameterFields[kCellParameterFields[k]].member; }

std::string why(const Result<FitResult, FitWhy>& r) { return r.ok() ? "" : messageText(fitWhyMessage(r.why())); }

// The least sum of squares of the current over the other four parameters
// with parameter k held at `held`, from `start`: an independent profile
// (numerical derivatives of the exact current, Eigen's Levenberg-Marquardt
// on the logarithms).
struct HeldFit : Eigen::DenseFunctor<double> {
    const std::vector<MeasuredPoint>& points;
    bool positive;
    CellParameters cell;
    std::size_t k;
    HeldFit(const std::vector<MeasuredPoint>& p, bool pos, const CellParameters& c, std::size_t held)
        : DenseFunctor<double>(4, static_cast<int>(p.size())), points(p), positive(pos), cell(c), k(held) {}
    CellParameters at(const InputType& x) const
    {
        CellParameters c = cell;
        for (std::size_t i = 0, u = 0; i < 5; ++i)
            if (i != k) c.*kParameterFields[kCellParameterFields[i]].member = std::exp(x[static_cast<Eigen::Index>(u++)]);
        return c;
    }
    int operator()(const InputType& x, ValueType& r) const
    {
        const CellParameters c = at(x);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto J = referenceCurrent(c, points[i].V);
            if (!J) return -1;
            r[static_cast<Eigen::Index>(i)] = *J - (positive ? -points[i].I : points[i].I);
        }
        return 0;
    }
};

double heldMinimum(const std::vector<MeasuredPoint>& points, bool positive, CellParameters start, std::size_t k,
                   double held)
{
    start.*kParameterFields[kCellParameterFields[k]].member = held;
    HeldFit f(points, positive, start, k);
    Eigen::NumericalDiff<HeldFit, Eigen::Central> nd(f, 1e-7);
    Eigen::LevenbergMarquardt<Eigen::NumericalDiff<HeldFit, Eigen::Central>> lm(nd);
    lm.setXtol(1e-12);
    lm.setFtol(1e-14);
    Eigen::VectorXd x(4);
    for (std::size_t i = 0, u = 0; i < 5; ++i)
        if (i != k) x[static_cast<Eigen::Index>(u++)] = std::log(start.*kParameterFields[kCellParameterFields[i]].member);
    lm.minimize(x);
    Eigen::VectorXd r(static_cast<Eigen::Index>(points.size()));
    return f(x, r) == 0 ? r.squaredNorm() : std::numeric_limits<double>::infinity();
}

}  // namespace

// Profiled ends against an independent profile: at a finite end the least
// sum of squares with the parameter held there has risen above the
// optimum's by at least the interval's threshold t^2 s^2 (sqrt of the ratio
// within 0.05 of 1, or above where the linearised end lies beyond the
// profile's); at an open end it stays below the threshold twelve decades
// out.  A shunt bounded on both sides (the start-up cell) and one the data
// bound only from below (its current under the noise), on 100 points.
TEST(Fit, ProfiledEndsLieOnTheProfile)
{
    struct Case {
        const char* name;
        std::vector<MeasuredPoint> points;
        CellParameters cell;  // S and T
        bool open;            // an end is open
        int crossings;        // finite ends that are the profile's own, at least
    };
    CurveSampler sampler(7);
    const CellParameters quiet{1, 1e-12, 0.035, 0.5, 2e4, 1.3, 300};
    const HarnessCurve lab = harnessCurve(HarnessDesign::ToVoc, 3);
    const Case cases[] = {
        {"start-up cell", sampler.curve(kStartup, 100).points, kStartup, false, 1},
        {"shunt under the noise", CurveSampler(7).curve(quiet, 100).points, quiet, true, 0},
        // Rs open below, Rsh bounded although its profile flattens below the optimum
        {"lab curve to Voc 3", lab.points, lab.cell, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = fitCurve(c.points, c.cell.S, c.cell.T);
        ASSERT_TRUE(r.ok()) << why(r);
        ASSERT_EQ(r->downWeighted, 0);
        const bool positive = r->convention == SignConvention::PhotocurrentPositive;
        const double n = static_cast<double>(c.points.size());
        const double ssr = r->rmse * r->rmse * n;
        const double t = boost::math::quantile(boost::math::students_t(n - 5), 0.975);
        const double threshold = t * t * ssr / (n - 5);
        bool sawOpen = false;
        int crossings = 0;
        for (std::size_t k = 0; k < 5; ++k) {
            if (!r->profiled[k]) continue;
            const ParameterInterval& iv = r->interval[k];
            const double value = truth(r->cell, k);
            for (double end : {iv.lo, iv.hi}) {
                const bool open = end == 0 || std::isinf(end);
                sawOpen = sawOpen || open;
                const double held = open ? value * (end == 0 ? 1e-12 : 1e12) : end;
                const double z =
                    std::sqrt(std::max(0.0, heldMinimum(c.points, positive, r->cell, k, held) - ssr) / threshold);
                if (open) {
                    EXPECT_LT(z, 1) << "parameter " << k << " open at " << end;
                } else {
                    EXPECT_GE(z, 0.95) << "parameter " << k << " end " << end;
                    crossings += z <= 1.05;
                }
            }
        }
        EXPECT_EQ(sawOpen, c.open);
        EXPECT_GE(crossings, c.crossings);
    }
}

// Noisy curves of each design: every fit converges, says whether it is
// dark and whether the data reach Voc, leaves a residual of about the noise
// and, over all designs, the 95 % intervals hold the true values at about
// that rate (two-sided t: a one-sided quantile would give about 90 %).
TEST(Fit, EveryDesignFitsNoisyCurves)
{
    CurveSampler sampler(11);
    int covered = 0, intervals = 0, caught = 0;
    for (CurveDesign d : kCurveDesigns) {
        for (int i = 0; i < 30; ++i) {
            SCOPED_TRACE(std::string(curveDesignName(d)) + " " + std::to_string(i));
            const CellParameters p = sampler.cell();
            const SyntheticCurve c = sampler.designed(p, sampler.count(20, 200), d);
            const auto r = fitCurve(c.points, p.S, p.T);
            ASSERT_TRUE(r.ok()) << why(r);
            const bool dark = d == CurveDesign::Dark;
            EXPECT_EQ(r->dark, dark);
            EXPECT_EQ(r->weighting, dark ? FitWeighting::LogCurrent : FitWeighting::Current);
            EXPECT_EQ(r->convention == SignConvention::PhotocurrentPositive, c.photocurrentPositive);
            EXPECT_EQ(r->points, static_cast<int>(c.points.size()));
            if (d == CurveDesign::ToNinetyVoc) {
                EXPECT_FALSE(r->reachesVoc);
            }
            if (d == CurveDesign::PastVoc || d == CurveDesign::Reverse) {
                EXPECT_TRUE(r->reachesVoc);
            }
            if (d == CurveDesign::Outliers) caught += r->downWeighted >= 1;
            if (d == CurveDesign::PastVoc) {
                EXPECT_EQ(r->downWeighted, 0);
            }
            const double noise = dark ? kDarkNoise : 1e-3 * c.Isc;
            const double rms = dark ? r->residualRms : r->rmse;
            if (d != CurveDesign::Outliers) {
                EXPECT_LT(rms, 1.6 * noise);
            }
            if (d != CurveDesign::Outliers) {
                EXPECT_GT(rms, 0.5 * noise);
            }
            for (std::size_t k = 0; k < 5; ++k) {
                if (dark && k == 1) {
                    EXPECT_EQ(r->cell.Jph, 0);
                    continue;
                }
                covered += inside(r->interval[k], truth(p, k));
                ++intervals;
            }
        }
    }
    // An outlier of 10 noise widths at the steep end can be within reach of
    // the curve and need no down-weighting; most are caught.
    EXPECT_GE(caught, 25);
    const double rate = static_cast<double>(covered) / intervals;
    EXPECT_GE(rate, 0.925);
    EXPECT_LE(rate, 0.975);
}

// The fixed sets of laboratory designs (support/fit_harness.h): every curve
// fitted, and for every design and parameter the 95 % interval holds the
// true value on at least 88 % of the curves, 93 % over all; an open end
// counts as holding, and a parameter the data bound on neither side is
// named in the notes (a dark curve whose diode is under the shunt's noise
// pins neither Jo nor n).
TEST(Fit, IntervalsHoldOnTheLabSets)
{
    int allCovered = 0, allIntervals = 0;
    for (HarnessDesign d : kHarnessDesigns) {
        int covered[5] = {};
        for (int i = 0; i < kHarnessCurves; ++i) {
            SCOPED_TRACE(std::string(harnessDesignName(d)) + " " + std::to_string(i));
            const HarnessCurve c = harnessCurve(d, i);
            const auto r = fitCurve(c.points, c.cell.S, c.cell.T, FitOptions{c.dark});
            ASSERT_TRUE(r.ok()) << why(r);
            for (std::size_t k = 0; k < 5; ++k) {
                if (c.dark && k == 1) continue;
                const ParameterInterval& iv = r->interval[k];
                // On a lit curve a series resistance always shows before it
                // reaches Voc / Isc: its interval is bounded above.
                if (!c.dark && k == 2) {
                    EXPECT_FALSE(iv.openAbove()) << "Rs open above";
                }
                if (iv.openBelow() && iv.openAbove()) {
                    const std::string name = kParameterFields[kCellParameterFields[k]].name;
                    bool named = false;
                    for (const Message& m : fitNotes(*r))
                        named = named || messageText(m) == "the data cannot pin " + name +
                                                               ": its 95 % interval is open on both sides";
                    EXPECT_TRUE(named) << "parameter " << k << " open on both sides without a note";
                }
                covered[k] += inside(iv, truth(c.cell, k));
            }
        }
        for (std::size_t k = 0; k < 5; ++k) {
            if (d == HarnessDesign::Dark && k == 1) continue;
            EXPECT_GE(covered[k], 0.88 * kHarnessCurves) << harnessDesignName(d) << ", parameter " << k;
            allCovered += covered[k];
            allIntervals += kHarnessCurves;
        }
    }
    EXPECT_GE(allCovered, 0.93 * allIntervals);
}

// Dark curves of the lab design that once ended without convergence: a
// diode under the noise of the shunt's current (the least squares drift
// along a valley the data do not close), a trial step off the range.
TEST(Fit, HardDarkCurvesConverge)
{
    for (int i : {54, 326, 432, 887}) {
        const HarnessCurve c = harnessCurve(HarnessDesign::Dark, i);
        const auto r = fitCurve(c.points, c.cell.S, c.cell.T, FitOptions{true});
        ASSERT_TRUE(r.ok()) << "curve " << i << ": " << why(r);
        EXPECT_LT(r->residualRms, 1.3 * kDarkNoise) << "curve " << i;
    }
}

// Noiseless curves of each design come back to their cell.
TEST(Fit, NoiselessCurvesRecoverTheParameters)
{
    const CellParameters cells[] = {
        kStartup,
        {0.1, 1e-15, 40e-3, 0.5, 1e6, 1, 298},
        {10, 1e-8, 30e-3, 0.01, 50, 2, 350},
        {2, 1e-10, 20e-3, 1.5, 2e3, 1.4, 260},
    };
    CurveSampler sampler(3);
    for (CurveDesign d : kCurveDesigns) {
        if (d == CurveDesign::Outliers) continue;
        for (const CellParameters& p : cells) {
            SCOPED_TRACE(curveDesignName(d));
            const SyntheticCurve c = sampler.designed(p, 80, d, 0.0);
            const auto r = fitCurve(c.points, p.S, p.T);
            ASSERT_TRUE(r.ok()) << why(r);
            for (std::size_t k = 0; k < 5; ++k)
                EXPECT_NEAR(r->cell.*kParameterFields[kCellParameterFields[k]].member, truth(c.cell, k),
                            1e-5 * truth(c.cell, k))
                    << "parameter " << k;
            EXPECT_EQ(r->cell.S, p.S);
            EXPECT_EQ(r->cell.T, p.T);
        }
    }
}

// Gross outliers on a clean curve, all on one side: down-weighted, counted
// and in the end left out, so the fit is the one of the curve without
// them; kept with a Huber weight they would still pull each parameter by a
// good part of its interval.
TEST(Fit, OutliersAreLeftOut)
{
    CurveSampler sampler(21);
    SyntheticCurve c = sampler.curve(kStartup, 100, 1e-3, false);
    std::vector<MeasuredPoint> without;
    const std::vector<std::size_t> spikes = {10, 25, 40, 55, 70};
    for (std::size_t i = 0; i < c.points.size(); ++i)
        if (std::find(spikes.begin(), spikes.end(), i) == spikes.end()) without.push_back(c.points[i]);
    for (std::size_t i : spikes) c.points[i].I += 0.2 * c.Isc;
    const auto clean = fitCurve(without, kStartup.S, kStartup.T);
    ASSERT_TRUE(clean.ok());
    EXPECT_EQ(clean->downWeighted, 0);
    const auto r = fitCurve(c.points, kStartup.S, kStartup.T);
    ASSERT_TRUE(r.ok()) << why(r);
    EXPECT_EQ(r->downWeighted, 5);
    EXPECT_EQ(r->leftOut, std::vector<int>(spikes.begin(), spikes.end()));
    EXPECT_TRUE(clean->leftOut.empty());
    // The note says what was done to them: left out, not down-weighted.
    std::vector<std::string> notes;
    for (const Message& m : fitNotes(*r)) notes.push_back(messageText(m));
    EXPECT_NE(std::find(notes.begin(), notes.end(), "5 outlying points left out of the fit"), notes.end());
    for (const std::string& n : notes) EXPECT_EQ(n.find("down-weighted"), std::string::npos) << n;
    for (std::size_t k = 0; k < 5; ++k) {
        const double a = std::log(truth(r->cell, k)), b = std::log(truth(clean->cell, k));
        const double width = std::log(clean->interval[k].hi / clean->interval[k].lo);
        EXPECT_LT(std::fabs(a - b), 0.01 * width) << "parameter " << k;
        EXPECT_NEAR(std::log(r->interval[k].hi / r->interval[k].lo), width, 0.01 * width) << "parameter " << k;
    }
}

// Outliers of 10 noise widths: each fit comes to the curve without them
// (its RMSE over the inliers within 2 % of the inliers' own fit) and names
// exactly those points as left out.  Three on curves of every size; and a
// fifth of the points, the most a curve may have, on curves of over 200
// points (there the trim's first round finds more than a fifth beyond 3
// standard deviations and gives up, and the set left out is not searched:
// the Huber rounds' last round must leave them out, not down-weight them,
// and further last rounds the last one or two that only the fit without
// the others puts beyond the cut).
TEST(Fit, OutliersAreNamed)
{
    auto check = [](SyntheticCurve c, const CellParameters& p, std::vector<int> spikes) {
        const std::vector<MeasuredPoint> inliers = c.points;
        std::sort(spikes.begin(), spikes.end());
        for (int at : spikes) c.points[static_cast<std::size_t>(at)].I += (at % 2 ? 10 : -10) * 1e-3 * c.Isc;
        const auto clean = fitCurve(inliers, p.S, p.T);
        const auto r = fitCurve(c.points, p.S, p.T);
        ASSERT_TRUE(clean.ok() && r.ok()) << why(r);
        EXPECT_EQ(r->leftOut, spikes);
        double sum = 0;
        for (std::size_t k = 0; k < inliers.size(); ++k) {
            const double J = *referenceCurrent(r->cell, inliers[k].V);
            const double e = (c.photocurrentPositive ? -J : J) - inliers[k].I;
            sum += e * e;
        }
        EXPECT_LE(std::sqrt(sum / static_cast<double>(inliers.size())), 1.02 * clean->rmse);
    };
    auto distinct = [](std::size_t count, int points, std::mt19937_64& rng) {
        std::vector<int> spikes;
        while (spikes.size() < count) {
            const int at = std::uniform_int_distribution<int>(0, points - 1)(rng);
            if (std::find(spikes.begin(), spikes.end(), at) == spikes.end()) spikes.push_back(at);
        }
        return spikes;
    };
    CurveSampler sampler(31);
    std::mt19937_64 rng(32);
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        const CellParameters p = sampler.cell();
        const SyntheticCurve c = sampler.designed(p, sampler.count(20, 200), CurveDesign::PastVoc);
        check(c, p, distinct(3, static_cast<int>(c.points.size()), rng));
    }
    struct Fifth {
        std::uint64_t seed;  // of the cell and the noise; of the outliers' places
        int points;
    };
    for (const Fifth& f : {Fifth{20, 201}, Fifth{33, 331}}) {
        SCOPED_TRACE(f.points);
        CurveSampler one(500 + f.seed);
        std::mt19937_64 places(f.seed);
        const CellParameters p = one.cell();
        const SyntheticCurve c = one.designed(p, f.points, CurveDesign::PastVoc);
        check(c, p, distinct(static_cast<std::size_t>(f.points / 5), f.points, places));
    }
}

// Two outliers on a short curve, from barely off to a million times its
// current: left out, and the fit of the others is the fit without them
// (before: from 100 times on it stayed where the outliers had pulled the
// shunt to 0, a cell of Voc 1e-29 V).
TEST(Fit, FarOutliersLeaveTheFitOfTheOthers)
{
    const std::vector<MeasuredPoint> inliers = {{0, 0.03},    {0.1, 0.03},  {0.2, 0.03},  {0.3, 0.029},
                                                {0.4, 0.025}, {0.5, 0.01},  {0.55, 0.0},  {0.6, -0.02}};
    const auto clean = fitCurve(inliers, 0.5, 300);
    ASSERT_TRUE(clean.ok()) << why(clean);
    for (const double off : {1.0, 100.0, 1e6}) {
        SCOPED_TRACE(off);
        std::vector<MeasuredPoint> points = inliers;
        points.push_back({0.3, off});
        points.push_back({0.35, -off});
        const auto r = fitCurve(points, 0.5, 300);
        ASSERT_TRUE(r.ok()) << why(r);
        EXPECT_EQ(r->leftOut, (std::vector<int>{8, 9}));
        double sum = 0;
        for (const MeasuredPoint& q : inliers) {
            const double e = -*referenceCurrent(r->cell, q.V) - q.I;
            sum += e * e;
        }
        EXPECT_LE(std::sqrt(sum / static_cast<double>(inliers.size())), 1.02 * clean->rmse);
    }
}

// The outlier study (support/fit_harness.h) on every lab set: three
// 10-sigma outliers anywhere, at the steep end or side by side.  Per
// design and placement the curves whose fit names exactly the outliers and
// comes within 2 % of the inliers' own RMSE (see outlierFitPasses), at
// least as many as measured with the robust start, the least trimmed
// squares start on short curves and the search over the set left out: 843
// of 900, where least squares and the Huber loss alone gave 788 (they pull
// towards outliers on short curves and at the steep end until these hide
// under the cut).
TEST(Fit, OutlierStudyOnTheLabSets)
{
    struct Row {
        HarnessDesign design;
        int anywhere, steepEnd, together;  // curves of kHarnessCurves that pass, at least
    };
    const Row rows[] = {
        {HarnessDesign::ToVoc, 60, 53, 58},    {HarnessDesign::ToNinetyTwoVoc, 57, 51, 57},
        {HarnessDesign::PastIsc, 58, 53, 58},  {HarnessDesign::Reverse, 56, 47, 58},
        {HarnessDesign::Dark, 60, 57, 60},
    };
    for (const Row& row : rows) {
        const int atLeast[] = {row.anywhere, row.steepEnd, row.together};
        for (std::size_t w = 0; w < std::size(kOutlierPlacements); ++w) {
            int passed = 0;
            for (int i = 0; i < kHarnessCurves; ++i) {
                const OutlierCurve o = outlierCurve(row.design, kOutlierPlacements[w], i);
                const FitOptions options{o.curve.dark};
                const auto clean = fitCurve(o.inliers, o.curve.cell.S, o.curve.cell.T, options);
                const auto r = fitCurve(o.curve.points, o.curve.cell.S, o.curve.cell.T, options);
                ASSERT_TRUE(r.ok()) << harnessDesignName(row.design) << " " << i << ": " << why(r);
                passed += outlierFitPasses(o, clean, r);
            }
            EXPECT_GE(passed, atLeast[w]) << harnessDesignName(row.design) << ", "
                                          << outlierPlacementName(kOutlierPlacements[w]);
        }
    }
}

// Curves of the study where the trim alone left out too few points or a
// good neighbour of an outlier, and the search over the set left out names
// exactly the three outliers at the inliers' RMSE.
TEST(Fit, SearchedSetNamesWhatTheTrimMissed)
{
    struct Case {
        HarnessDesign design;
        OutlierPlacement where;
        int index;
        const char* trim;  // what the trim alone left out
    };
    const Case cases[] = {
        {HarnessDesign::ToVoc, OutlierPlacement::Together, 35, "the last of three side by side near Voc"},
        {HarnessDesign::ToNinetyTwoVoc, OutlierPlacement::Anywhere, 6, "one of three on 26 points"},
        {HarnessDesign::ToNinetyTwoVoc, OutlierPlacement::SteepEnd, 8, "two of three"},
        {HarnessDesign::PastIsc, OutlierPlacement::SteepEnd, 1, "a good neighbour instead of an outlier"},
        {HarnessDesign::PastIsc, OutlierPlacement::SteepEnd, 26, "a good neighbour instead of an outlier"},
        {HarnessDesign::PastIsc, OutlierPlacement::SteepEnd, 45, "an outlier and a good neighbour"},
        {HarnessDesign::Dark, OutlierPlacement::SteepEnd, 10, "one of three at the top"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(harnessDesignName(c.design)) + ", " + outlierPlacementName(c.where) + " " +
                     std::to_string(c.index) + " (the trim: " + c.trim + ")");
        const OutlierCurve o = outlierCurve(c.design, c.where, c.index);
        const FitOptions options{o.curve.dark};
        const auto clean = fitCurve(o.inliers, o.curve.cell.S, o.curve.cell.T, options);
        const auto r = fitCurve(o.curve.points, o.curve.cell.S, o.curve.cell.T, options);
        ASSERT_TRUE(clean.ok() && r.ok()) << why(r);
        EXPECT_EQ(r->leftOut, o.spikes);
        EXPECT_EQ(r->excluded, 3);
        EXPECT_TRUE(outlierFitPasses(o, clean, r)) << inlierRms(o, *r) / inlierRms(o, *clean);
    }
}

// Each point named as left out lies far off the fit that leaves it out:
// beyond 6 root mean squares of the points kept (the fit's cut is 5 robust
// standard deviations of their leverage-scaled residuals; a point the fit
// puts within the cut lay at 5.3 here).  On the first curve the search's
// set, refitted from the data's starts, put a point it left out back
// within the cut: the trim's set stands there instead.
TEST(Fit, PointsLeftOutLieOffTheFit)
{
    struct Case {
        HarnessDesign design;
        OutlierPlacement where;
        int index;
    };
    const Case cases[] = {
        {HarnessDesign::ToNinetyTwoVoc, OutlierPlacement::SteepEnd, 28},
        {HarnessDesign::ToVoc, OutlierPlacement::Together, 35},
        {HarnessDesign::PastIsc, OutlierPlacement::SteepEnd, 1},
        {HarnessDesign::Dark, OutlierPlacement::SteepEnd, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(harnessDesignName(c.design)) + ", " + outlierPlacementName(c.where) + " " +
                     std::to_string(c.index));
        const OutlierCurve o = outlierCurve(c.design, c.where, c.index);
        const auto r = fitCurve(o.curve.points, o.curve.cell.S, o.curve.cell.T, FitOptions{o.curve.dark});
        ASSERT_TRUE(r.ok()) << why(r);
        ASSERT_FALSE(r->leftOut.empty());
        std::vector<double> off(o.curve.points.size());
        double kept = 0;
        for (std::size_t k = 0; k < off.size(); ++k) {
            const MeasuredPoint& m = o.curve.points[k];
            const double J = *referenceCurrent(r->cell, m.V);
            const double data = r->convention == SignConvention::PhotocurrentPositive ? -m.I : m.I;
            off[k] = o.curve.dark ? std::asinh(J / data - 1) : J - data;
            if (!std::binary_search(r->leftOut.begin(), r->leftOut.end(), static_cast<int>(k))) kept += off[k] * off[k];
        }
        const double rms = std::sqrt(kept / static_cast<double>(off.size() - r->leftOut.size()));
        for (int k : r->leftOut) {
            EXPECT_GT(std::fabs(off[static_cast<std::size_t>(k)]), 6 * rms) << "point " << k;
        }
    }
}

// The points named as left out are the ones the fit left out: the fit of
// the curve without them is the same fit.  A short curve of the study where
// the second trim, from the least trimmed squares start, is tried and loses
// (its points left out must not stay with the first end's fit, which keeps
// every point).
TEST(Fit, PointsNamedLeftOutAreTheOnesLeftOut)
{
    const OutlierCurve o = outlierCurve(HarnessDesign::PastIsc, OutlierPlacement::SteepEnd, 39);
    const auto r = fitCurve(o.curve.points, o.curve.cell.S, o.curve.cell.T);
    ASSERT_TRUE(r.ok()) << why(r);
    std::vector<MeasuredPoint> kept;
    for (std::size_t k = 0; k < o.curve.points.size(); ++k)
        if (!std::binary_search(r->leftOut.begin(), r->leftOut.end(), static_cast<int>(k)))
            kept.push_back(o.curve.points[k]);
    const auto again = fitCurve(kept, o.curve.cell.S, o.curve.cell.T);
    ASSERT_TRUE(again.ok()) << why(again);
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_NEAR(std::log(truth(r->cell, k)), std::log(truth(again->cell, k)), 1e-3) << "parameter " << k;
}

// The same on dark curves, fitted on the log of the current: three points
// 30 % off (30 noise widths) anywhere from the shunt's region to the top
// are left out and named, and the fit is the one of the curve without them.
TEST(Fit, DarkOutliersAreNamed)
{
    std::mt19937_64 rng(41);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const HarnessCurve c = harnessCurve(HarnessDesign::Dark, i);
        std::vector<MeasuredPoint> spiked = c.points;
        std::vector<int> spikes;
        while (spikes.size() < 3) {
            const int at = std::uniform_int_distribution<int>(0, static_cast<int>(spiked.size()) - 1)(rng);
            if (std::find(spikes.begin(), spikes.end(), at) == spikes.end()) spikes.push_back(at);
        }
        std::sort(spikes.begin(), spikes.end());
        std::vector<MeasuredPoint> without;
        for (std::size_t k = 0; k < spiked.size(); ++k)
            if (!std::binary_search(spikes.begin(), spikes.end(), static_cast<int>(k))) without.push_back(spiked[k]);
        for (int at : spikes) spiked[static_cast<std::size_t>(at)].I *= at % 2 ? 1.3 : 0.7;
        const auto clean = fitCurve(without, c.cell.S, c.cell.T, FitOptions{true});
        const auto r = fitCurve(spiked, c.cell.S, c.cell.T, FitOptions{true});
        ASSERT_TRUE(clean.ok() && r.ok()) << why(r);
        EXPECT_EQ(r->leftOut, spikes);
        EXPECT_EQ(r->downWeighted, 3);
        for (std::size_t k : {0u, 2u, 3u, 4u})
            EXPECT_NEAR(std::log(truth(r->cell, k)), std::log(truth(clean->cell, k)),
                        0.01 * std::log(clean->interval[k].hi / clean->interval[k].lo))
                << "parameter " << k;
    }
}

// Repeated voltages are kept (each its own residual) and counted; a huge
// file is binned and says so, with the parameters of the unbinned fit.
TEST(Fit, RepeatedVoltagesAndBinning)
{
    CurveSampler sampler(9);
    SyntheticCurve c = sampler.curve(kStartup, 30);
    const std::vector<MeasuredPoint> once = c.points;
    c.points.insert(c.points.end(), once.begin(), once.end());
    const auto twice = fitCurve(c.points, kStartup.S, kStartup.T);
    ASSERT_TRUE(twice.ok());
    EXPECT_EQ(twice->points, 60);
    EXPECT_EQ(twice->repeatedVoltages, 30);
    EXPECT_EQ(twice->binnedInto, 0);

    // Binning starts past the cap, not at it.
    const auto atCap = fitCurve(sampler.curve(kStartup, kMaxFitPoints).points, kStartup.S, kStartup.T);
    ASSERT_TRUE(atCap.ok()) << why(atCap);
    EXPECT_EQ(atCap->binnedInto, 0);

    const int many = 4 * kMaxFitPoints + 1;
    const SyntheticCurve big = sampler.curve(kStartup, many);
    const auto r = fitCurve(big.points, kStartup.S, kStartup.T);
    ASSERT_TRUE(r.ok()) << why(r);
    EXPECT_EQ(r->points, many);
    EXPECT_EQ(r->binnedInto, kMaxFitPoints);
    EXPECT_NEAR(r->rmse, 1e-3 * big.Isc, 0.05e-3 * big.Isc);  // over every point, not the bins
    for (std::size_t k = 0; k < 5; ++k) EXPECT_TRUE(inside(r->interval[k], truth(kStartup, k))) << k;
}

TEST(Fit, RefusalsSayWhy)
{
    CurveSampler sampler(13);
    const SyntheticCurve full = sampler.curve(kStartup, 40, 1e-3, false);  // ascending V
    const double Voc = full.Voc;
    const SyntheticCurve dense = sampler.curve(kStartup, 400, 1e-3, false);
    auto keep = [&dense](auto pred) {
        std::vector<MeasuredPoint> out;
        for (const MeasuredPoint& p : dense.points)
            if (pred(p.V)) out.push_back(p);
        return out;
    };
    const SyntheticCurve dark = sampler.designed(kStartup, 40, CurveDesign::Dark);
    std::vector<MeasuredPoint> notFinite = full.points;
    notFinite[7].I = NAN;
    struct Case {
        const char* name;
        std::vector<MeasuredPoint> points;
        FitWhy::Kind kind;
        std::string start;  // the message begins with this
        bool askDark = false;
    };
    const Case cases[] = {
        {"five points", {full.points.begin(), full.points.begin() + 5}, FitWhy::Kind::TooFewPoints,
         "too few points: 5, at least 6"},
        {"before the knee", keep([Voc](double V) { return V < 0.5 * Voc; }), FitWhy::Kind::NoKnee, "no point beyond the knee"},
        {"beyond Voc only", keep([Voc](double V) { return V > 1.01 * Voc; }), FitWhy::Kind::Undecided,
         "no point in the power quadrant and none near 0 V"},
        {"one voltage", std::vector<MeasuredPoint>(8, MeasuredPoint{0.3, 1e-3}), FitWhy::Kind::OneVoltage,
         "every point has the same voltage"},
        {"not finite", notFinite, FitWhy::Kind::NotFinite, "point 8 is not a finite number"},
        {"dark asked of a lit curve", full.points, FitWhy::Kind::NotDark, "not a dark curve", true},
        {"dark without forward bias", keep([](double V) { return V <= 0; }), FitWhy::Kind::NoForwardBias,
         "a dark curve needs points in forward bias", true},
    };
    for (const Case& c : cases) {
        const auto r = fitCurve(c.points, kStartup.S, kStartup.T, FitOptions{c.askDark});
        ASSERT_FALSE(r.ok()) << c.name;
        EXPECT_EQ(r.why().kind, c.kind) << c.name;
        EXPECT_EQ(why(r).rfind(c.start, 0), 0u) << c.name << ": " << why(r);
    }
    EXPECT_EQ(fitCurve(full.points, 0, 300).why().kind, FitWhy::Kind::BadArea);
    EXPECT_EQ(fitCurve(full.points, 0.5, NAN).why().kind, FitWhy::Kind::BadTemperature);
    // Asked for or detected, a dark curve gives the same dark fit.
    const auto asked = fitCurve(dark.points, kStartup.S, kStartup.T, FitOptions{true});
    const auto found = fitCurve(dark.points, kStartup.S, kStartup.T);
    ASSERT_TRUE(asked.ok() && found.ok());
    EXPECT_TRUE(asked->dark && found->dark);
    EXPECT_EQ(asked->cell.Jo, found->cell.Jo);
}

// A published measured curve: the 57 mm silicon cell of Easwarakhanthan et
// al. (1986), 33 degC, 26 points, photocurrent positive.  Its single-diode
// least-squares optimum is reported as RMSE 7.7301e-4 A (Iph 0.7608 A,
// I0 0.31-0.32 uA, Rs 0.0364-0.0365 ohm, Rsh 52.9-53.7 ohm, n about 1.48 with
// CODATA's k/q); a local optimum would show as a larger residual or other
// resistances.
TEST(Fit, PublishedCurveReachesTheKnownOptimum)
{
    const char* text =
        "V,I\n-0.2057,0.7640\n-0.1291,0.7620\n-0.0588,0.7605\n0.0057,0.7605\n0.0646,0.7600\n0.1185,0.7590\n"
        "0.1678,0.7570\n0.2132,0.7570\n0.2545,0.7555\n0.2924,0.7540\n0.3269,0.7505\n0.3585,0.7465\n"
        "0.3873,0.7385\n0.4137,0.7280\n0.4373,0.7065\n0.4590,0.6755\n0.4784,0.6320\n0.4960,0.5730\n"
        "0.5119,0.4990\n0.5265,0.4130\n0.5398,0.3165\n0.5521,0.2120\n0.5633,0.1035\n0.5736,-0.0100\n"
        "0.5833,-0.1230\n0.5900,-0.2100\n";
    const double S = 25.5;  // cm^2 (57 mm diameter); the fit of the current does not depend on it
    const auto m = readMeasuredCurve(text, {S, std::nullopt});
    ASSERT_TRUE(m.ok());
    const auto r = fitCurve(m->points, S, 306.15);
    ASSERT_TRUE(r.ok()) << why(r);
    EXPECT_EQ(r->convention, SignConvention::PhotocurrentPositive);
    EXPECT_EQ(r->points, 26);
    EXPECT_EQ(r->downWeighted, 0);
    EXPECT_LE(r->rmse, 7.7301e-4);
    EXPECT_GE(r->rmse, 7.7290e-4);
    EXPECT_NEAR(r->cell.Jph * S, 0.7608, 0.0001);
    EXPECT_NEAR(r->cell.Jo * S, 0.315e-6, 0.01e-6);
    EXPECT_NEAR(r->cell.Rs, 0.0365, 0.0002);
    EXPECT_NEAR(r->cell.Rsh, 53.3, 0.6);
    // n with this program's k/q (8.625e-5 V/K) against CODATA's (8.617e-5 V/K)
    EXPECT_NEAR(r->cell.n * 1.38e-23 / 1.6e-19, 1.48 * 1.380649e-23 / 1.602176634e-19, 0.01 * 8.6e-5);
    for (const ParameterInterval& iv : r->interval) {
        EXPECT_GT(iv.lo, 0);
        EXPECT_LT(iv.hi, std::numeric_limits<double>::infinity());
    }
    // Its intervals are the linearised ones (the model is linear enough out
    // to their ends): those of s^2 (J^T J)^-1 with J by central differences
    // of the exact current in the logarithms of the five parameters.
    EXPECT_TRUE(std::none_of(r->profiled.begin(), r->profiled.end(), [](bool p) { return p; }));
    const std::size_t n = m->points.size();
    Eigen::MatrixXd J(static_cast<Eigen::Index>(n), 5);
    double ssr = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double e = *referenceCurrent(r->cell, m->points[i].V) + m->points[i].I;  // photocurrent positive
        ssr += e * e;
    }
    for (std::size_t k = 0; k < 5; ++k) {
        constexpr double h = 1e-5;
        CellParameters up = r->cell, down = r->cell;
        up.*kParameterFields[kCellParameterFields[k]].member *= std::exp(h);
        down.*kParameterFields[kCellParameterFields[k]].member *= std::exp(-h);
        for (std::size_t i = 0; i < n; ++i)
            J(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(k)) =
                (*referenceCurrent(up, m->points[i].V) - *referenceCurrent(down, m->points[i].V)) / (2 * h);
    }
    const Eigen::MatrixXd cov = (J.transpose() * J).inverse() * (ssr / static_cast<double>(n - 5));
    const double t = boost::math::quantile(boost::math::students_t(static_cast<double>(n - 5)), 0.975);
    for (std::size_t k = 0; k < 5; ++k) {
        const double half = t * std::sqrt(cov(static_cast<Eigen::Index>(k), static_cast<Eigen::Index>(k)));
        const ParameterInterval& iv = r->interval[k];
        EXPECT_NEAR(std::log(iv.hi / iv.lo) / 2, half, 0.01 * half) << "parameter " << k;
        EXPECT_NEAR(std::log(iv.hi * iv.lo) / 2, std::log(truth(r->cell, k)), 0.01 * half) << "parameter " << k;
    }
}

// Point sets of every shape and scale: a fit either succeeds with finite
// numbers or says why; it never gives NaN.
TEST(Fit, AnyPointsGiveNumbersOrAReason)
{
    std::mt19937_64 rng(17);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int t = 0; t < 300; ++t) {
        const double sV = std::pow(10, 5 * u(rng)), sI = std::pow(10, 8 * u(rng));
        std::vector<MeasuredPoint> p;
        for (int i = 0, n = 6 + static_cast<int>(rng() % 40); i < n; ++i) {
            const double V = sV * u(rng);
            const double I = t % 3 == 0 ? sI * u(rng) : t % 3 == 1 ? (V - 0.3 * sV) * sI : std::expm1(20 * V / sV) * sI - sI;
            p.push_back({V, I});
        }
        const auto r = fitCurve(p, std::pow(10, 3 * u(rng)), 300, FitOptions{t % 7 == 0});
        if (!r.ok()) {
            EXPECT_FALSE(messageText(fitWhyMessage(r.why())).empty());
            continue;
        }
        for (double v : {r->cell.Jo, r->cell.Jph, r->cell.Rs, r->cell.Rsh, r->cell.n, r->rmse, r->residualRms})
            EXPECT_TRUE(std::isfinite(v)) << t;
        for (const ParameterInterval& iv : r->interval) EXPECT_TRUE(iv.lo <= iv.hi) << t;
    }
}
