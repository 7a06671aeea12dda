// An independent 50-digit model of a cell (or module) in bias, for tests:
// the single-diode cell with Bishop's breakdown term and an optional second
// diode, the current as a root in the terminal voltage's own equation by
// bisection-guarded Newton in 50 digits (brackets stepped outward, towards
// VBR by halving the distance), the maximum power point as the root of
// dP/dI in the current.  The code under test works in the diode voltage,
// in long double with a 113-bit finish.
#pragma once

#include <gtest/gtest.h>

#include <boost/math/special_functions/expm1.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <algorithm>
#include <cmath>

#include "core/cell.h"
#include "core/reversebias.h"

namespace brenvik::test {

using mp = boost::multiprecision::cpp_bin_float_50;

struct Bias50 {
    mp IL, I0, a, I02, a2, g, Rs, B, VBR, M;
    bool asymptote;

    Bias50(const ReverseCell& cell, const SecondDiode& d2 = {})
    {
        const CellParameters& p = cell.cell;
        const mp Ns = cell.cells;
        IL = mp(p.Jph) * p.S;
        I0 = mp(p.Jo) * p.S;
        a = mp(p.n) * mp(kBoltzmann) * mp(p.T) / mp(kCharge) * Ns;
        I02 = mp(d2.Jo2) * p.S;
        a2 = mp(d2.n2) * mp(kBoltzmann) * mp(p.T) / mp(kCharge) * Ns;
        g = std::isinf(p.Rsh) ? mp(0) : 1 / (mp(p.Rsh) * Ns);
        Rs = mp(p.Rs) * Ns;
        B = cell.breakdown.factor;
        VBR = mp(cell.breakdown.voltage) * Ns;
        M = cell.breakdown.exp;
        asymptote = B > 0 && M > 0 && g > 0;
    }
    // I(Vd) and dI/dVd.
    void current(const mp& Vd, mp& I, mp& dI) const
    {
        I = IL - I0 * boost::math::expm1(mp(Vd / a)) - I02 * boost::math::expm1(mp(Vd / a2)) - Vd * g;
        dI = -I0 * exp(Vd / a) / a - I02 * exp(Vd / a2) / a2 - g;
        if (B > 0) {
            const mp r = 1 - Vd / VBR;
            const mp pw = pow(r, -M);
            I -= B * g * Vd * pw;
            dI -= B * g * (pw + Vd * M / VBR * pow(r, -M - 1));
        }
    }
    mp current(const mp& Vd) const
    {
        mp I, dI;
        current(Vd, I, dI);
        return I;
    }
    template <class F>
    mp root(F f, mp x0) const
    {
        mp hi = x0 + 1, fx, dfx;
        if (asymptote && hi <= VBR) hi = VBR / 2;
        mp lo = hi - 2;
        for (mp step = 1; (f(hi, fx, dfx), fx < 0); step *= 2) hi += step;
        for (mp step = 1;; step *= 2) {
            if (asymptote && lo <= VBR) lo = VBR + (std::min(hi, mp(0)) - VBR) / 2;
            f(lo, fx, dfx);
            if (fx <= 0) break;
            hi = lo;
            lo = asymptote ? VBR + (lo - VBR) / 2 : lo - step;
        }
        mp x = (lo + hi) / 2;
        for (int i = 0; i < 3000; ++i) {
            f(x, fx, dfx);
            if (fx == 0) return x;
            (fx < 0 ? lo : hi) = x;
            mp next = x - fx / dfx;
            if (!(next > lo && next < hi)) next = (lo + hi) / 2;
            if (abs(next - x) <= mp(1e-45) * (abs(x) + mp(1e-30))) return next;
            x = next;
        }
        ADD_FAILURE() << "no convergence";
        return x;
    }
    mp diodeAtVoltage(const mp& V) const
    {
        if (Rs == 0) return V;
        return root(
            [this, &V](const mp& Vd, mp& f, mp& df) {
                mp I, dI;
                current(Vd, I, dI);
                f = Vd - Rs * I - V;
                df = 1 - Rs * dI;
            },
            V);
    }
    mp diodeAtCurrent(const mp& I) const
    {
        return root(
            [this, &I](const mp& Vd, mp& f, mp& df) {
                mp J, dI;
                current(Vd, J, dI);
                f = I - J;
                df = -dI;
            },
            0);
    }
    mp voltageAt(const mp& I) const { return diodeAtCurrent(I) - Rs * I; }
    mp maxPowerCurrent(const mp& Isc) const
    {
        auto q = [this](const mp& I) {
            const mp Vd = diodeAtCurrent(I);
            mp J, dI;
            current(Vd, J, dI);
            return Vd - Rs * I + I * (1 / dI - Rs);
        };
        mp lo = 0, hi = Isc;
        for (int i = 0; i < 170; ++i) {
            const mp mid = (lo + hi) / 2;
            (q(mid) > 0 ? lo : hi) = mid;
        }
        return (lo + hi) / 2;
    }
};

}  // namespace brenvik::test
