// Random cells for differential runs: "broad" ones with any signs and
// magnitudes (a plain sweep that runs out costs up to ~0.1 s), "narrow"
// working cells whose current starts just above the first trial current,
// so that most plain sweeps stay short while the curve still bends, and
// cells near the start-up values, as a user might type them.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>

#include "core/cell.h"

namespace brenvik {

class CellSampler {
public:
    explicit CellSampler(std::uint64_t seed) : rng_(seed) {}

    CellParameters broad()
    {
        return {around(0.5, 4), around(1e-13, 10), around(0.01, 4), around(10, 5),
                around(50000, 6), around(1, 2), around(300, 3)};
    }

    CellParameters narrow()
    {
        CellParameters p;
        p.S = logUniform(0.1, 10);
        p.Rsh = logUniform(1e4, 1e8);
        // Photocurrent just below 0.0055 A: the first match lies a little
        // above the start.
        const double margin = logUniform(1e-6, 3e-4) + 0.2 / p.Rsh;
        p.Jph = (0.0055 - margin) / p.S;
        p.Rs = uniform(0, 1) < 0.2 ? 0 : logUniform(1e-2, 100);
        p.n = logUniform(0.7, 2.5);
        p.T = logUniform(200, 400);
        // A diode current at 0.8 V between 1 uA and 20 mA: the knee, and
        // sometimes the crossing of zero, fall inside the sweep.
        const double thermal = p.n * 1.38e-23 * p.T / 1.6e-19;
        p.Jo = logUniform(1e-6, 2e-2) / std::exp(0.8 / thermal) / p.S;
        return p;
    }

    CellParameters nearStartup()
    {
        return {0.5 * std::pow(10.0, uniform(-1, 0.5)), 1e-13 * std::pow(10.0, uniform(-4, 4)),
                0.01 * std::pow(10.0, uniform(-1, 0.5)), 10 * std::pow(10.0, uniform(-2, 2.5)),
                50000 * std::pow(10.0, uniform(-3, 2)),  std::pow(10.0, uniform(-1, 0.5)),
                300 * std::pow(10.0, uniform(-0.5, 0.5))};
    }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    double logUniform(double a, double b) { return std::exp(uniform(std::log(a), std::log(b))); }

    // A typical value scaled by up to 10^decades either way; sometimes zero
    // or negative.
    double around(double typical, double decades)
    {
        const double u = uniform(0, 1);
        if (u < 0.04) return 0;
        const double v = typical * std::pow(10.0, uniform(-decades, decades));
        return u < 0.12 ? -v : v;
    }

private:
    std::mt19937_64 rng_;
};

}  // namespace brenvik
