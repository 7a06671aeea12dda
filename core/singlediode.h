// The single-diode model in long double, shared by the exact figures and
// the curve fit: the current at a terminal voltage from the Lambert W closed
// form, polished by one Newton step.  Internal to core/.
#pragma once

#include <cmath>
#include <limits>

#include <boost/math/special_functions/lambert_w.hpp>

#include "core/cell.h"

namespace brenvik::detail {

using ld = long double;

// The model in long double, with the diode voltage Vd = V - Rs J as the
// variable: J(Vd) = I0 expm1(Vd / a) - IL + Vd g, V(Vd) = Vd + Rs J(Vd).
struct Model {
    ld I0, IL, a, g, Rs, Rsh;
    ld c;     // 1 + Rs g
    ld lnKv;  // ln(Rs I0 / (a c)): W's argument at V is exp(lnKv + y)

    explicit Model(const CellParameters& p)
        : I0(static_cast<ld>(p.Jo) * p.S),
          IL(static_cast<ld>(p.Jph) * p.S),
          a(static_cast<ld>(p.n) * kBoltzmann * p.T / kCharge),  // n k T / q, V
          g(1 / static_cast<ld>(p.Rsh)),
          Rs(p.Rs),
          Rsh(p.Rsh),
          c(1 + Rs * g),
          lnKv(Rs > 0 && I0 > 0 ? std::log(Rs) + std::log(I0) - std::log(a * c) : 0)
    {
    }

    ld current(ld Vd) const { return I0 * std::expm1(Vd / a) - IL + Vd * g; }
    // dJ/dVd, A/V
    ld slope(ld Vd) const { return I0 / a * std::exp(Vd / a) + g; }
    // d^2J/dVd^2, A/V^2
    ld curvature(ld Vd) const { return I0 / (a * a) * std::exp(Vd / a); }
};

// y - W0(K e^y), given ln K, from the closed form.  W comes from Boost in
// double (a tenth of the cost of its long double form), or from Newton on
// w + ln w = L (log space) where K e^y would overflow a double; either is accurate to about
// 1e-16, and the caller's Newton step on the implicit equation in long double
// takes the result to the full extended precision.
inline ld yMinusW(ld lnK, ld y)
{
    const ld L = lnK + y;
    ld w;
    if (L < 700) {
        w = boost::math::lambert_w0(std::exp(static_cast<double>(L)));
    } else if (L < 1e300) {
        // Newton on w + ln w = L from the asymptotic start, in double.
        const double Ld = static_cast<double>(L);
        double wd = Ld - std::log(Ld) + std::log(Ld) / Ld;
        for (int i = 0; i < 4; ++i) {
            const double step = (wd + std::log(wd) - Ld) / (1 + 1 / wd);
            wd -= step;
            if (std::fabs(step) <= 1e-16 * wd) break;
        }
        w = wd;
    } else {
        w = L - std::log(L);  // ln w / w is below the long double resolution
    }
    // w e^w = K e^y gives y - w = ln w - ln K, which does not cancel when w is large.
    if (w <= 1) return y - w;
    return (w < 1e300 ? std::log(static_cast<double>(w)) : std::log(w)) - lnK;
}

// The current J at terminal voltage V, and its diode voltage.
struct Solved {
    ld Vd, J;
};

inline Solved solveAt(const Model& m, ld V)
{
    if (m.Rs == 0) return {V, m.current(V)};
    if (V == 0 && m.IL == 0) return {0, 0};
    if (m.I0 == 0) {  // no diode: a linear cell
        const ld J = (V * m.g - m.IL) / m.c;
        return {V - m.Rs * J, J};
    }
    // J c = I0 e^(Vd/a) - I0 - IL + V g; with w = Rs I0 e^(Vd/a) / (a c):
    // Vd / a = y - w and w e^w = (Rs I0 / (a c)) e^y.
    const ld y = (V + m.Rs * (m.IL + m.I0)) / (m.a * m.c);
    ld Vd = m.a * yMinusW(m.lnKv, y);
    // One Newton step on F(Vd) = Vd + Rs J(Vd) - V = 0; J follows to first order.
    const ld em1 = std::expm1(Vd / m.a);
    ld J = m.I0 * em1 - m.IL + Vd * m.g;
    const ld G = m.I0 / m.a * (em1 + 1) + m.g;
    const ld F = Vd + m.Rs * J - V;
    const ld dF = 1 + m.Rs * G;
    if (!std::isfinite(F) || !std::isfinite(dF)) return {Vd, J};
    const ld step = -F / dF;
    Vd += step;
    J += G * step;
    // (V - Vd) / Rs carries the smaller rounding error when Rs is large.
    const ld err1 = m.I0 * (em1 + 1) + m.IL + std::fabs(Vd) * (m.g + G);
    const ld err2 = (std::fabs(V) + 2 * std::fabs(Vd)) / m.Rs;
    return {Vd, err2 < err1 ? (V - Vd) / m.Rs : J};
}

}  // namespace brenvik::detail
