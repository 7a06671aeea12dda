// The single-diode model in long double, shared by the exact figures and
// the curve fit: the current at a terminal voltage from the Lambert W closed
// form, polished by Newton steps on the implicit equation.  Internal to core/.
#pragma once

#include <cmath>
#include <limits>

#include <boost/math/special_functions/lambert_w.hpp>

#include "core/cell.h"

namespace brenvik::detail {

using ld = long double;

// exp(L) for L below this fits a double (e^709.78 = DBL_MAX); 700 leaves a
// margin for the rounding of L itself, so Boost's W in double takes K e^y
// as it is.
inline constexpr ld kDoubleExpArgument = 700;
// From here on ln(w) / w is below 1e-297, far under the long double
// resolution: W0(e^L) = L - ln L to the last bit, and L stays a double.
inline constexpr ld kAsymptoticW = 1e300;
// Newton on w + ln w = L from the asymptotic start L - ln L + ln L / L
// (error below 1e-8 for L >= 700) gains at least 8 digits a step: 4 steps
// reach the double resolution.
inline constexpr int kLogSpaceNewtonSteps = 4;
// Newton steps on A x + B expm1(x) = b after the W start.  The start is off by
// at most about 1e-13 absolute; since F''/(2F') <= e^|e| / 2, each step at
// least squares an error below 0.69, so 16 steps take any start below the
// smallest long double (1e-4951).  The usual start needs one step.
inline constexpr int kMaxPolishSteps = 16;
inline constexpr ld kLdEpsilon = std::numeric_limits<ld>::epsilon();  // 2^-63

// y - W0(K e^y), given ln K, from the closed form.  W comes from Boost in
// double (a tenth of the cost of its long double form), or from Newton on
// w + ln w = L (log space) where K e^y would overflow a double; either is
// accurate to about 1e-16 relative in w, and the caller's Newton steps on the
// implicit equation in long double take the result to the full extended
// precision.
inline ld yMinusW(ld lnK, ld y)
{
    const ld L = lnK + y;
    ld w;
    if (L < kDoubleExpArgument) {
        w = boost::math::lambert_w0(std::exp(static_cast<double>(L)));
    } else if (L < kAsymptoticW) {
        const double Ld = static_cast<double>(L);
        double wd = Ld - std::log(Ld) + std::log(Ld) / Ld;
        for (int i = 0; i < kLogSpaceNewtonSteps; ++i) {
            const double step = (wd + std::log(wd) - Ld) / (1 + 1 / wd);
            wd -= step;
            if (std::fabs(step) <= 1e-16 * wd) break;
        }
        w = wd;
    } else {
        w = L - std::log(L);
    }
    // w e^w = K e^y gives y - w = ln w - ln K, which does not cancel when w is large.
    if (w <= 1) return y - w;
    return (w < kAsymptoticW ? std::log(static_cast<double>(w)) : std::log(w)) - lnK;
}

// The root x of F(x) = A x + B expm1(x) - b = 0 (A > 0, B > 0, lnBA = ln(B/A)),
// with expm1 at the x before the last step (em1) and that step, so that a
// caller can carry values to first order instead of calling expm1 again.
struct DiodeRoot {
    ld x, em1, step;
};

// F is increasing and convex: from the W start (exact to about 1e-16 in x
// where x is not small, about 1e-16 |y| absolute where y - w cancels) Newton
// converges quadratically, the error after a step s being at most about s^2.
// Steps stop once s^2 is below the long double resolution of x and the step
// is no larger than x (a step from an x far larger than the root carries
// that x's rounding into the result).
inline DiodeRoot solveDiode(ld A, ld B, ld lnBA, ld b)
{
    DiodeRoot r{yMinusW(lnBA, (b + B) / A), 0, 0};
    for (int i = 0; i < kMaxPolishSteps; ++i) {
        r.em1 = std::expm1(r.x);
        const ld F = A * r.x + B * r.em1 - b;
        const ld dF = A + B * (r.em1 + 1);
        if (!std::isfinite(F) || !std::isfinite(dF)) break;
        r.step = -F / dF;
        r.x += r.step;
        // The step's own error is about s^2; the rounding of F at the old x
        // moves the new one by about the resolution of max(|x|, |s|).
        if (r.step * r.step <= kLdEpsilon * std::fabs(r.x) && std::fabs(r.step) <= std::fabs(r.x)) break;
    }
    return r;
}

// The model in long double, with the diode voltage Vd = V - Rs J as the
// variable: J(Vd) = I0 expm1(Vd / a) - IL + Vd g, V(Vd) = Vd + Rs J(Vd).
struct Model {
    ld I0, IL, a, g, Rs, Rsh;
    ld c;      // 1 + Rs g
    ld lnKv;   // ln(Rs I0 / (a c)): W's argument at V is exp(lnKv + y)
    ld lnKoc;  // ln(I0 Rsh / a): the same at open circuit

    explicit Model(const CellParameters& p)
        : I0(static_cast<ld>(p.Jo) * p.S),
          IL(static_cast<ld>(p.Jph) * p.S),
          a(static_cast<ld>(p.n) * kBoltzmann * p.T / kCharge),  // n k T / q, V
          g(1 / static_cast<ld>(p.Rsh)),
          Rs(p.Rs),
          Rsh(p.Rsh),
          c(1 + Rs * g),
          lnKv(Rs > 0 && I0 > 0 ? std::log(Rs) + std::log(I0) - std::log(a * c) : 0),
          lnKoc(I0 > 0 ? std::log(I0) + std::log(Rsh) - std::log(a) : 0)
    {
    }

    // I0 e^(Vd/a), A; 0 without a diode (where e^(Vd/a) alone may overflow).
    ld diode(ld Vd) const { return I0 == 0 ? 0 : I0 * std::exp(Vd / a); }
    ld current(ld Vd) const { return I0 == 0 ? Vd * g - IL : I0 * std::expm1(Vd / a) - IL + Vd * g; }
    // dJ/dVd, A/V
    ld slope(ld Vd) const { return diode(Vd) / a + g; }
    // d^2J/dVd^2, A/V^2
    ld curvature(ld Vd) const { return diode(Vd) / (a * a); }
};

// The current J at terminal voltage V, its diode voltage and the slope
// G = dJ/dVd there.
struct Solved {
    ld Vd, J, G;
};

inline Solved solveAt(const Model& m, ld V)
{
    if (m.Rs == 0) return {V, m.current(V), m.slope(V)};
    if (V == 0 && m.IL == 0) return {0, 0, m.slope(0)};
    if (m.I0 == 0) {  // no diode: a linear cell
        const ld J = (V * m.g - m.IL) / m.c;
        return {V - m.Rs * J, J, m.g};
    }
    // J c = I0 expm1(Vd/a) - IL + V g; with x = Vd / a:
    // a c x + Rs I0 expm1(x) = V + Rs IL.
    const DiodeRoot r = solveDiode(m.a * m.c, m.Rs * m.I0, m.lnKv, V + m.Rs * m.IL);
    const ld Vd = m.a * r.x;
    // J and G at the x before the last step, carried over it to first order.
    const ld xPrev = r.x - r.step;
    const ld G = m.I0 / m.a * (r.em1 + 1) + m.g;
    const ld J = m.I0 * r.em1 - m.IL + m.a * xPrev * m.g + G * m.a * r.step;
    // The two forms' error bounds (in units of the rounding): the diode's
    // terms, and what an x off by its last digit moves, a G |Vd|; against the
    // divider (V - Vd) / Rs, which carries the smaller error when Rs is large.
    const ld err1 = m.I0 * std::fabs(r.em1) + m.IL + std::fabs(Vd) * (m.g + G);
    const ld err2 = (std::fabs(V) + 2 * std::fabs(Vd)) / m.Rs;
    return {Vd, err2 < err1 ? (V - Vd) / m.Rs : J, G};
}

}  // namespace brenvik::detail
