// Synthetic measured curves for the fit: a working cell drawn from the
// realistic ranges (area 0.1-10 cm^2, Jo 1e-15-1e-8 A/cm^2, Jph 1-50 mA/cm^2,
// Rs 0.01-50 ohm, Rsh 50 ohm-1 Mohm, n 1-2, T 250-350 K, log-uniform where
// the range spans decades), 20-200 points from just below 0 V to just past
// Voc, Gaussian noise of 0.1 % of Isc, either sign convention, shuffled.
// Cells whose series or shunt resistance alone would flatten the curve
// (Rs Isc above a third of Voc, Rsh Isc below three times Voc) are drawn
// again: their curves carry no information on the diode.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "core/cell.h"
#include "core/measured.h"
#include "core/reference.h"

namespace brenvik {

struct SyntheticCurve {
    CellParameters cell;
    std::vector<MeasuredPoint> points;
    bool photocurrentPositive = true;
    double Isc = 0, Voc = 0;
    std::vector<bool> outlier;  // per point (designed curves only)
};

// How a tracer or a user measured the curve (noise 0.1 % of Isc unless said):
enum class CurveDesign {
    PastVoc,      // -0.05 Voc to 1.05 Voc
    ToVoc,        // 0 to exactly Voc
    ToNinetyVoc,  // 0 to 0.9 Voc
    PastIsc,      // from 0.05-0.2 Voc to Voc
    Reverse,      // -Voc to 1.05 Voc
    Dark,         // Jph = 0, -0.1 V to Voc + 0.1 V of the lit cell; relative noise 1 %
    Outliers,     // PastVoc with 3 % of the points (at least one) 10-50 noise widths off
};

inline constexpr CurveDesign kCurveDesigns[] = {CurveDesign::PastVoc,  CurveDesign::ToVoc,   CurveDesign::ToNinetyVoc,
                                               CurveDesign::PastIsc,  CurveDesign::Reverse, CurveDesign::Dark,
                                               CurveDesign::Outliers};

inline const char* curveDesignName(CurveDesign d)
{
    switch (d) {
    case CurveDesign::PastVoc: return "past Voc";
    case CurveDesign::ToVoc: return "to Voc";
    case CurveDesign::ToNinetyVoc: return "to 0.9 Voc";
    case CurveDesign::PastIsc: return "from past Isc";
    case CurveDesign::Reverse: return "with reverse bias";
    case CurveDesign::Dark: return "dark";
    case CurveDesign::Outliers: return "with outliers";
    }
    return "";
}

// The relative noise of the dark design (at the default noise).
inline constexpr double kDarkNoise = 0.01;

class CurveSampler {
public:
    explicit CurveSampler(std::uint64_t seed) : rng_(seed) {}

    CellParameters cell()
    {
        for (;;) {
            const CellParameters p{logUniform(0.1, 10), logUniform(1e-15, 1e-8), logUniform(1e-3, 50e-3),
                                   logUniform(0.01, 50), logUniform(50, 1e6), uniform(1, 2), uniform(250, 350)};
            const ReferenceFigures f = referenceFigures(p);
            if (!f.Voc || !f.Isc || *f.Voc <= 0) continue;
            const double IL = p.Jph * p.S;
            if (p.Rs * IL > *f.Voc / 3 || p.Rsh * IL < 3 * *f.Voc) continue;
            return p;
        }
    }

    // noise: standard deviation as a fraction of Isc.
    SyntheticCurve curve(const CellParameters& p, int count, double noise = 1e-3, bool shuffle = true)
    {
        SyntheticCurve c;
        c.cell = p;
        const ReferenceFigures f = referenceFigures(p);
        c.Voc = *f.Voc;
        c.Isc = *f.Isc;
        c.photocurrentPositive = std::bernoulli_distribution(0.5)(rng_);
        std::normal_distribution<double> gauss(0, noise * c.Isc);
        const double from = -0.05 * c.Voc, to = 1.05 * c.Voc;
        for (int i = 0; i < count; ++i) {
            const double V = from + (to - from) * i / (count - 1);
            const double J = *referenceCurrent(p, V) + (noise > 0 ? gauss(rng_) : 0.0);
            c.points.push_back({V, c.photocurrentPositive ? -J : J});
        }
        if (shuffle) std::shuffle(c.points.begin(), c.points.end(), rng_);
        return c;
    }

    // A curve of the design, evenly spaced in V, shuffled; the cell's Jph is
    // set to 0 for the dark design.  stopShare (ToNinetyVoc only): where the
    // curve stops, as a share of Voc, instead of 0.9.
    SyntheticCurve designed(CellParameters p, int count, CurveDesign d, double noise = 1e-3, double stopShare = 0)
    {
        const ReferenceFigures lit = referenceFigures(p);
        const double Voc = *lit.Voc;
        double from = 0, to = Voc;
        switch (d) {
        case CurveDesign::PastVoc: case CurveDesign::Outliers: from = -0.05 * Voc; to = 1.05 * Voc; break;
        case CurveDesign::ToVoc: break;
        case CurveDesign::ToNinetyVoc: to = (stopShare > 0 ? stopShare : 0.9) * Voc; break;
        case CurveDesign::PastIsc: from = uniform(0.05, 0.2) * Voc; break;
        case CurveDesign::Reverse: from = -Voc; to = 1.05 * Voc; break;
        case CurveDesign::Dark: from = -0.1; to = Voc + 0.1; p.Jph = 0; break;
        }
        SyntheticCurve c;
        c.cell = p;
        c.Voc = Voc;
        c.Isc = *lit.Isc;
        c.photocurrentPositive = std::bernoulli_distribution(0.5)(rng_);
        std::normal_distribution<double> gauss(0, 1);
        for (int i = 0; i < count; ++i) {
            const double V = i == count - 1 ? to : from + (to - from) * i / (count - 1);
            const double J0 = *referenceCurrent(p, V);
            // The dark noise is relative: kDarkNoise at the default noise of 0.1 % of Isc.
            const double sd = d == CurveDesign::Dark ? noise / 1e-3 * kDarkNoise * std::fabs(J0) : noise * c.Isc;
            const double J = J0 + gauss(rng_) * sd;
            c.points.push_back({V, c.photocurrentPositive ? -J : J});
        }
        c.outlier.assign(c.points.size(), false);
        if (d == CurveDesign::Outliers) {
            const int k = std::max(1, count * 3 / 100);
            for (int j = 0; j < k; ++j) {
                const auto at = static_cast<std::size_t>(std::uniform_int_distribution<int>(0, count - 1)(rng_));
                const double off = uniform(10, 50) * noise * c.Isc * (std::bernoulli_distribution(0.5)(rng_) ? 1 : -1);
                c.points[at].I += off;
                c.outlier[at] = true;
            }
        }
        std::vector<std::size_t> order(c.points.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), rng_);
        SyntheticCurve shuffled = c;
        for (std::size_t i = 0; i < order.size(); ++i) {
            shuffled.points[i] = c.points[order[i]];
            shuffled.outlier[i] = c.outlier[order[i]];
        }
        return shuffled;
    }

    int count(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

private:
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    double logUniform(double lo, double hi) { return std::exp(uniform(std::log(lo), std::log(hi))); }

    std::mt19937_64 rng_;
};

}  // namespace brenvik
