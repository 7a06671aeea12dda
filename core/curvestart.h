// A curve's start for its next point: the polynomial through the points
// before (breakdownCurve keeps them newest first).  Toolkit-free, header
// only, so that the curve's loop takes it inline.
#pragma once

#include <cmath>

namespace brenvik::detail {

// The polynomial through the n points (V[j], Vd[j]) at v, a start for
// Newton: where v lies two spacings beyond V[0] on evenly spaced voltages
// (to 1e-9 of the spacing) the quartic's or the sextic's fixed weights
// (five or seven points), else Neville's scheme (points at one voltage leave
// only the first).  The sextic where the curve has the asymptote: by its knee
// and the forward one a quartic's start missed the root's grid cell for a
// fifth of the points, each then evaluated twice (the start-up cell's curve
// some 7 % faster with seven points, the 8 A cell's 4 %); a two-diode curve
// without breakdown is as fast with five (its starts good enough already,
// and seven a few per cent slower).
inline double extrapolated(const double* V, const double* Vd, int n, double v)
{
    // (The two weight sums are written out: as a loop over weight tables
    // the curves took some 8 % longer.)
    if (n == 5) {
        const double h = (v - V[0]) / 2, tol = 1e-9 * std::fabs(h);
        if (std::fabs(V[0] - V[1] - h) <= tol && std::fabs(V[1] - V[2] - h) <= tol && std::fabs(V[2] - V[3] - h) <= tol &&
            std::fabs(V[3] - V[4] - h) <= tol)
            return 15 * Vd[0] - 40 * Vd[1] + 45 * Vd[2] - 24 * Vd[3] + 5 * Vd[4];
    }
    if (n == 7) {
        // Equally spaced, v two spacings beyond V[0]: the sextic's Lagrange
        // weights at v (their magnitudes add up to 769, so the inputs'
        // roundings move the start by some 1e-13 of it, far inside a grid
        // cell of the final step).
        const double h = (v - V[0]) / 2, tol = 1e-9 * std::fabs(h);
        bool even = true;
        for (int j = 0; j + 1 < n; ++j) even = even && std::fabs(V[j] - V[j + 1] - h) <= tol;
        if (even)
            return 28 * Vd[0] - 112 * Vd[1] + 210 * Vd[2] - 224 * Vd[3] + 140 * Vd[4] - 48 * Vd[5] + 7 * Vd[6];
    }
    for (int j = 1; j < n; ++j)
        if (V[j] == V[j - 1]) n = j;
    double p[7];
    for (int j = 0; j < n; ++j) p[j] = Vd[j];
    for (int m = 1; m < n; ++m)
        for (int j = 0; j + m < n; ++j) p[j] = ((v - V[j + m]) * p[j] + (V[j] - v) * p[j + 1]) / (V[j] - V[j + m]);
    return p[0];
}

}  // namespace brenvik::detail
