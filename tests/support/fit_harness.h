// Reproducible sets of measured curves for judging the fit: per design a
// fixed number of curves from fixed seeds, as a laboratory measures them.
//   to Voc        0 V to exactly Voc, noise 0.1 % of Isc
//   to 0.92 Voc   0 V to 0.92 Voc (Voc is the model's)
//   past Isc      from 0.05-0.2 Voc to Voc
//   reverse side  -Voc to 1.05 Voc
//   dark          Jph = 0, 0.05-0.75 V, relative noise 1 %, fitted with
//                 FitOptions::dark; the cell is drawn so that the current
//                 at the top (0.75 V) is 7 uA to 3 mA, log-uniform, with a
//                 shunt of 1 kohm to 1 Mohm (log-uniform)
// 20-200 points, evenly spaced, shuffled, either sign convention.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "core/cell.h"
#include "core/fit.h"
#include "core/reference.h"
#include "support/synthetic_curves.h"

namespace brenvik {

enum class HarnessDesign { ToVoc, ToNinetyTwoVoc, PastIsc, Reverse, Dark };

inline constexpr HarnessDesign kHarnessDesigns[] = {HarnessDesign::ToVoc, HarnessDesign::ToNinetyTwoVoc,
                                                   HarnessDesign::PastIsc, HarnessDesign::Reverse,
                                                   HarnessDesign::Dark};
inline constexpr int kHarnessCurves = 60;  // per design

inline const char* harnessDesignName(HarnessDesign d)
{
    switch (d) {
    case HarnessDesign::ToVoc: return "to Voc";
    case HarnessDesign::ToNinetyTwoVoc: return "to 0.92 Voc";
    case HarnessDesign::PastIsc: return "past Isc";
    case HarnessDesign::Reverse: return "reverse side";
    case HarnessDesign::Dark: return "dark";
    }
    return "";
}

struct HarnessCurve {
    CellParameters cell;  // the truth (Jph = 0 for the dark design)
    std::vector<MeasuredPoint> points;
    bool dark = false;
};

namespace harnessdetail {

inline double uniform(std::mt19937_64& rng, double lo, double hi)
{
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}
inline double logUniform(std::mt19937_64& rng, double lo, double hi)
{
    return std::exp(uniform(rng, std::log(lo), std::log(hi)));
}

// A dark cell with the top current of the dark design.
inline CellParameters darkCell(std::mt19937_64& rng)
{
    constexpr double kTopV = 0.75;
    for (;;) {
        CellParameters p{logUniform(rng, 0.1, 10), 0, 0, logUniform(rng, 0.01, 50), logUniform(rng, 1e3, 1e6),
                         uniform(rng, 1, 2), uniform(rng, 250, 350)};
        const double Itop = logUniform(rng, 7e-6, 3e-3);
        if (p.Rs * Itop > 0.25) continue;  // the resistance alone would carry the top
        const double a = p.n * kBoltzmann * p.T / kCharge, Vd = kTopV - p.Rs * Itop;
        const double I0 = (Itop - Vd / p.Rsh) / std::expm1(Vd / a);
        if (!(I0 > 0)) continue;
        p.Jo = I0 / p.S;
        return p;
    }
}

}  // namespace harnessdetail

// Curve `index` (0 .. kHarnessCurves - 1) of a design; the same every run.
inline HarnessCurve harnessCurve(HarnessDesign d, int index)
{
    const std::uint64_t seed = 0x5eed0000u + 1000u * static_cast<std::uint64_t>(d) + static_cast<std::uint64_t>(index);
    HarnessCurve h;
    if (d == HarnessDesign::Dark) {
        std::mt19937_64 rng(seed);
        h.cell = harnessdetail::darkCell(rng);
        h.dark = true;
        const int count = std::uniform_int_distribution<int>(20, 200)(rng);
        const bool positive = std::bernoulli_distribution(0.5)(rng);
        std::normal_distribution<double> gauss(0, 1);
        for (int i = 0; i < count; ++i) {
            const double V = 0.05 + 0.7 * i / (count - 1);
            const double J0 = *referenceCurrent(h.cell, V);
            const double J = J0 * (1 + kDarkNoise * gauss(rng));
            h.points.push_back({V, positive ? -J : J});
        }
        std::shuffle(h.points.begin(), h.points.end(), rng);
        return h;
    }
    CurveSampler sampler(seed);
    h.cell = sampler.cell();
    const int count = sampler.count(20, 200);
    const CurveDesign base = d == HarnessDesign::ToVoc            ? CurveDesign::ToVoc
                             : d == HarnessDesign::ToNinetyTwoVoc ? CurveDesign::ToNinetyVoc
                             : d == HarnessDesign::PastIsc        ? CurveDesign::PastIsc
                                                                  : CurveDesign::Reverse;
    SyntheticCurve c = sampler.designed(h.cell, count, base, 1e-3, d == HarnessDesign::ToNinetyTwoVoc ? 0.92 : 0.0);
    h.points = std::move(c.points);
    return h;
}


// The outlier study: three points of a lab-set curve moved by 10 noise
// widths (0.01 Isc on lit curves, 10 % of the current on dark ones), each
// up or down at random, placed
//   anywhere      three points drawn from the whole curve
//   steep end     three of the top quarter of the voltages (the steep part
//                 near Voc, the top of a dark curve where Rs acts)
//   together      three neighbours in voltage
// A fit passes when it leaves out exactly those points (and any the fit of
// the curve without them leaves out itself) and its RMSE over the others is
// within 2 % of that fit's.
enum class OutlierPlacement { Anywhere, SteepEnd, Together };

inline constexpr OutlierPlacement kOutlierPlacements[] = {OutlierPlacement::Anywhere, OutlierPlacement::SteepEnd,
                                                          OutlierPlacement::Together};

inline const char* outlierPlacementName(OutlierPlacement p)
{
    switch (p) {
    case OutlierPlacement::Anywhere: return "anywhere";
    case OutlierPlacement::SteepEnd: return "steep end";
    case OutlierPlacement::Together: return "together";
    }
    return "";
}

struct OutlierCurve {
    HarnessCurve curve;                 // with the outliers
    std::vector<MeasuredPoint> inliers;  // the same curve without them
    std::vector<int> spikes;            // their indices in curve.points, ascending
    std::vector<int> inlierAt;          // per inlier, its index in curve.points
};

inline OutlierCurve outlierCurve(HarnessDesign d, OutlierPlacement where, int index)
{
    OutlierCurve o;
    o.curve = harnessCurve(d, index);
    std::vector<MeasuredPoint>& pts = o.curve.points;
    std::mt19937_64 rng(0x0071e700u + 100u * static_cast<std::uint64_t>(where) + 1000u * static_cast<std::uint64_t>(d) +
                        static_cast<std::uint64_t>(index));
    std::vector<int> byV(pts.size());
    for (std::size_t i = 0; i < byV.size(); ++i) byV[i] = static_cast<int>(i);
    std::sort(byV.begin(), byV.end(), [&pts](int a, int b) { return pts[static_cast<std::size_t>(a)].V < pts[static_cast<std::size_t>(b)].V; });
    const int n = static_cast<int>(pts.size());
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    if (where == OutlierPlacement::Together) {
        const int at = pick(0, n - 3);
        o.spikes = {byV[static_cast<std::size_t>(at)], byV[static_cast<std::size_t>(at + 1)], byV[static_cast<std::size_t>(at + 2)]};
    } else {
        const int from = where == OutlierPlacement::SteepEnd ? n - n / 4 : 0;
        while (o.spikes.size() < 3) {
            const int at = byV[static_cast<std::size_t>(pick(from, n - 1))];
            if (std::find(o.spikes.begin(), o.spikes.end(), at) == o.spikes.end()) o.spikes.push_back(at);
        }
    }
    std::sort(o.spikes.begin(), o.spikes.end());
    for (int i = 0; i < n; ++i)
        if (!std::binary_search(o.spikes.begin(), o.spikes.end(), i)) {
            o.inliers.push_back(pts[static_cast<std::size_t>(i)]);
            o.inlierAt.push_back(i);
        }
    const double Isc = d == HarnessDesign::Dark ? 0 : *referenceFigures(o.curve.cell).Isc;
    for (int at : o.spikes) {
        const double sign = std::bernoulli_distribution(0.5)(rng) ? 1 : -1;
        MeasuredPoint& m = pts[static_cast<std::size_t>(at)];
        if (d == HarnessDesign::Dark)
            m.I *= 1 + sign * 10 * kDarkNoise;
        else
            m.I += sign * 10 * 1e-3 * Isc;
    }
    return o;
}

// Root mean square residual of a fitted cell over the inliers: of the
// current (A) on lit curves, relative on dark ones (the dark fit's measure).
inline double inlierRms(const OutlierCurve& o, const FitResult& r)
{
    double sum = 0;
    for (const MeasuredPoint& m : o.inliers) {
        const double J = *referenceCurrent(r.cell, m.V);
        const double data = r.convention == SignConvention::PhotocurrentPositive ? -m.I : m.I;
        const double e = o.curve.dark ? J / data - 1 : J - data;
        sum += e * e;
    }
    return std::sqrt(sum / static_cast<double>(o.inliers.size()));
}

// The study's verdict on one curve: the fit of the curve with outliers
// names them and comes within 2 % of the inliers' own fit.
inline bool outlierFitPasses(const OutlierCurve& o, const Result<FitResult, FitWhy>& clean,
                             const Result<FitResult, FitWhy>& r)
{
    if (!clean.ok() || !r.ok()) return false;
    std::vector<int> expected = o.spikes;
    for (int i : clean->leftOut) expected.push_back(o.inlierAt[static_cast<std::size_t>(i)]);
    std::sort(expected.begin(), expected.end());
    return r->leftOut == expected && inlierRms(o, *r) <= 1.02 * inlierRms(o, *clean);
}

}  // namespace brenvik
