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
};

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

    int count(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

private:
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    double logUniform(double lo, double hi) { return std::exp(uniform(std::log(lo), std::log(hi))); }

    std::mt19937_64 rng_;
};

}  // namespace brenvik
