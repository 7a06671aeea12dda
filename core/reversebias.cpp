// The exact curve with breakdown.  No closed form exists once B > 0, but
// I(Vd) is monotone in the diode voltage (every loss term increases with
// Vd), and so is V(Vd) = Vd - Rs I(Vd): each value is one root in Vd,
// found in three steps, each with its error bound:
//
//  1. A bracket [lo, hi] from the model's bounds (no evaluation: the signs
//     at its ends follow from the terms' signs), and near the asymptote by
//     halving the distance to VBR.  The variable is u = Vd - VBR there
//     (see Solver), Vd elsewhere.
//  2. Newton's method kept inside the bracket, first in double from the
//     breakdown-free root (singlediode.h; close wherever breakdown is
//     small) until a step is below 2^-40 of the scale, then in long double
//     until one is below 2^-45 of it (one step, as a rule): the next error
//     is the step's square times the curvature, far below the variable's
//     resolution, so it is the root of the long double residual to a few
//     units of 2^-64.  What the residual's own roundings move it by is
//     bounded from the terms' magnitudes (Eval::err): each term is a few
//     long double operations, an exponential's relative error grows with
//     its argument.
//  3. Where that bound is within kLongDoubleShare of the value, the long
//     double result is final (its rounding to double adds 1.1e-16, within
//     the 1e-15 promised).  Elsewhere (a current near 0 by Voc, a voltage
//     near 0, a Vd near 0) the value is a small difference of large terms:
//     one or two Newton steps on the same equation in 113-bit arithmetic
//     (Boost's header-only cpp_bin_float_quad) from the long double root,
//     whose error (about 1e-18 of the terms) they square away; the
//     residual's roundings there are 1e-34 of the terms, far below 1e-15 of
//     the floor (1e-6 of IL, 1e-6 V).  Only the few points of a curve near
//     such a crossing take it.  A two-diode cell without breakdown first
//     tries one long double step with the diodes' arguments exact
//     (finishExactArgument): by Voc its points down to I near 3e-3 of IL
//     stay in long double, and only the point nearest I = 0 is left.  A
//     cell with breakdown and one diode takes the same step with the
//     breakdown term beside it in long double (finishBreakdownExact); its
//     113-bit finish computes that term (a 113-bit logarithm and
//     exponential, most of the finish's cost) in long double where its
//     bound is within an eighth of 1e-15 of the floor (preciseAt).
//
// The fast path (breakdown or a second diode; without either the steps
// above alone, bit for bit).  The long double exponential, logarithm and
// power cost 40 ns and more each, a point of the forward curve about as
// much, so a point here takes double libm calls (each within 2^-52 of its
// result) and a final step whose bound is computed:
//
//  a. The double root x: the bracketed Newton of step 2 in double, or on
//     a curve Newton from the sextic through the seven points before the
//     one before (Solver::atVoltageNear), one step as a rule.
//  b. c = x on the grid of 2^-28 of the scale, the same point from either
//     start (their x differ by a few units of a double), so that a curve's
//     point is the point asked alone, bit for bit; a curve's hint whose own
//     grid point one Halley step does not leave is that point already,
//     and its evaluation serves (one evaluation a point).  Where the step
//     leads to another grid point (the hint near a grid line, or farther
//     off where Halley's computed remainder says the step's end is the
//     double root) that point is the root's, and the final step starts
//     there (two evaluations).
//  c. At c one Halley step, whose error (A^2 + B) e^3 with e <= 2^-28 of
//     the scale is below 2^-70 of it (finishAt), first all in double
//     (evaluateDoubleBounded: every rounding and libm error weighed; the
//     result is a double, so its bound may take kDoubleShare = 8e-16; in
//     a two-diode cell off the asymptote the diodes' arguments exact, since
//     c has at most 29 bits, the exponentials from exp where |x| >= ln 2,
//     and I's bound from the step's error alone: down to I near 0.75 IL),
//     where digits cancel in long double arithmetic on the double libm
//     results carried to the long double argument (evaluateMixed:
//     kFastShare = 6e-16 plus the final rounding), by Voc with expm1l;
//     with breakdown and one diode the double evaluation's expm1 and pow
//     at c serve that step too (carried from their own arguments).
//     Where none of these bounds holds (near I = 0 or Vd = 0 mostly),
//     steps 2 and 3 above from x.
//
// The second diode of the two-diode model is one more block in `evaluate`:
// its value, its slope and the weight of its roundings, the same budget as
// the first diode's.  The brackets stay valid because the term is >= 0 for
// Vd >= 0 and <= 0 for Vd <= 0: each bound below that one diode alone gives
// holds with both, and the two bounds that a diode's reverse saturation
// sets take both diodes' (I0 + I02 and the larger a).  With Jo2 = 0 every
// coefficient, bound and step is the one without it, bit for bit (I02 = 0
// skips its block; aMin = a).
#include "core/reversebias.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cfloat>
#include <cmath>
#include <limits>
#include <type_traits>

#include <boost/math/special_functions/expm1.hpp>
#include <boost/math/tools/toms748_solve.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>

#include "core/conditions.h"
#include "core/curvestart.h"
#include "core/singlediode.h"
#include "core/sweep.h"

namespace brenvik {

namespace {

using ld = long double;
using hp = boost::multiprecision::cpp_bin_float_quad;
using Why = ReverseWhy;

constexpr ld kLdUnit = std::numeric_limits<ld>::epsilon() / 2;  // 2^-64, one rounding
// The share of 1e-15 a long double result may carry before the final
// rounding to double (1.1e-16) and still be within 1e-15.
constexpr ld kLongDoubleShare = 2.5e-16L;
// Safeguarded Newton from a start inside a bracket halves the bracket at
// worst; 64-bit mantissas need 64 halvings from any bracket of one binade,
// and brackets here span at most about 2^12 binades from their bounds.
constexpr int kMaxSteps = 400;
// 113-bit steps after the long double root: one squares its error (about
// 1e-18 relative) to 1e-36; more only where that root was poorer.
constexpr int kMaxPreciseSteps = 3;
// A 113-bit step of at most 2^-50 of the scale (|Vd| + aMin) leaves its square
// times the curvature, under 2^-100 scale^2 / a: far below 1e-15 of the floor.
constexpr ld kPreciseStepDone = 0x1p-50L;
// The fast path's share of 1e-15: its bound (each libm result's 2^-52 and
// the long double roundings, to first order with the remainders bounded)
// plus the rounding to double (1.1e-16) stays below 7.2e-16, the rest a
// margin.
constexpr ld kFastShare = 6e-16L;
// The share of the fast path in double alone (finishDouble), whose result
// is the double given: 1e-15 less a margin of a fifth for what its first
// order bound leaves out.
constexpr ld kDoubleShare = 8e-16L;
// Newton steps in double from a curve's hint before the point is solved as
// if alone (a good hint needs one or two).
constexpr int kMaxHintSteps = 6;

Why why(Why::Kind kind, int field = -1, double value = 0) { return Why{kind, field, value, {}}; }
ld expm1Of(ld x) { return std::expm1(x); }
// Boost.Math's errors as IEEE results (an overflow gives infinity, as the
// long double functions do), never as exceptions.
using QuietPolicy = boost::math::policies::policy<
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::underflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::pole_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>>;
hp expm1Of(const hp& x) { return boost::math::expm1(x, QuietPolicy()); }

// The module as one cell: a, Rs, Rsh and VBR times the cells in series.
template <class T>
struct Coeffs {
    T IL, I0, a, g, Rs, B, VBR, M;
    // The second diode: I02 = Jo2 S, a2 = n2 k T / q Ns; aMin the smaller of
    // the diodes' a (the curvature's scale), a without a second diode.
    T I02, a2, aMin;

    Coeffs(const ReverseCell& c, const SecondDiode& d2)
    {
        const CellParameters& p = c.cell;
        const T Ns = c.cells;
        IL = T(p.Jph) * p.S;
        I0 = T(p.Jo) * p.S;
        a = T(p.n) * kBoltzmann * p.T / kCharge * Ns;  // n k T / q, V
        g = std::isinf(p.Rsh) ? T(0) : T(1) / (T(p.Rsh) * Ns);
        Rs = T(p.Rs) * Ns;
        B = c.breakdown.factor;
        VBR = T(c.breakdown.voltage) * Ns;
        M = c.breakdown.exp;
        I02 = T(d2.Jo2) * p.S;
        a2 = T(d2.n2) * kBoltzmann * p.T / kCharge * Ns;
        aMin = I02 > 0 ? std::min(a, a2) : a;
    }
    // The double phase of a two-diode cell takes double's own expm1 (its
    // root is a start for the long double phase and needs no more than a
    // double's digits, at a fraction of expm1l's cost); without the second
    // diode the phase is as it always was.
    bool doubleExp() const { return I02 > 0; }
    // The larger a of the diodes that conduct (a when only the first does).
    T aMax() const { return I02 > 0 && (I0 == 0 || a2 > a) ? a2 : a; }
};

// I(Vd), G = -dI/dVd (> 0) and, in long double, a bound on I's rounding
// error (err, A).
template <class T>
struct Eval {
    T I, G;
    ld err = 0;
};

// expm1 of one phase's type (see Coeffs::doubleExp).
template <class T>
T expm1In(const Coeffs<T>& k, const T& x)
{
    if constexpr (std::is_same_v<T, double>)
        if (k.doubleExp()) return std::expm1(x);
    return static_cast<T>(expm1Of(x));
}

// At Vd, with s = Vd - VBR given apart (near the asymptote it is the
// solver's variable and known to more digits than Vd).  Err = false leaves
// the bound out (the double phase, whose roots only start the next phase,
// needs no bound: its x87 arithmetic would cost as much as the rest).
template <class T, bool Err = true>
Eval<T> evaluate(const Coeffs<T>& k, const T& Vd, const T& s)
{
    using std::exp;
    using std::log;
    T loss = 0, G = 0;
    ld weight = static_cast<ld>(k.IL);  // IL = Jph S: one rounding
    // In 113 bits with a2 = 2 a exactly (n2 = 2 n): one expm1 for both
    // diodes, h = e^(x/2) - 1 and e^x - 1 = h (h + 2), x / 2 = Vd / a2
    // exactly (Boost's expm1 costs 2 us at 113 bits).  h (h + 2) carries
    // twice h's relative error and two roundings, some 2^-110 of itself:
    // the 113-bit finish's budget (1e-34 of the terms) holds.
    const bool halfA2 = std::is_same_v<T, hp> && k.I0 > 0 && k.I02 > 0 && k.a2 == 2 * k.a;
    T h2 = 0;
    if (halfA2) h2 = expm1Of(T(Vd / k.a2));
    // Diode: I0 expm1(x), x = Vd / a.  a carries three roundings and x one
    // more, so x is off by 4 units of itself, e^x by 4 |x| units; expm1 and
    // the product two more.
    if (k.I0 > 0) {
        const T x = Vd / k.a;
        const T em1 = halfA2 ? T(h2 * (h2 + 2)) : expm1In(k, x);
        const T e = em1 + 1;
        loss += k.I0 * em1;
        G += k.I0 * e / k.a;
        if constexpr (Err) weight += static_cast<ld>(k.I0) * (static_cast<ld>(e) * (3 + 4 * std::fabs(static_cast<ld>(x))) + 1);
    }
    // Second diode: I02 expm1(x2), x2 = Vd / a2, the same roundings as the
    // first (a2 three, x2 one more, e^x2 4 |x2| units, expm1 and the product
    // two more).
    if (k.I02 > 0) {
        const T x = Vd / k.a2;
        const T em1 = halfA2 ? h2 : expm1In(k, x);
        const T e = em1 + 1;
        loss += k.I02 * em1;
        G += k.I02 * e / k.a2;
        if constexpr (Err) weight += static_cast<ld>(k.I02) * (static_cast<ld>(e) * (3 + 4 * std::fabs(static_cast<ld>(x))) + 1);
    }
    // Shunt: Vd g (g = 1 / (Rsh Ns), two roundings, the product one).
    const T shunt = Vd * k.g;
    loss += shunt;
    G += k.g;
    if constexpr (Err) weight += 3 * std::fabs(static_cast<ld>(shunt));
    // Breakdown: B g Vd t^-M with t = s / -VBR = 1 - Vd / VBR in (0, inf).
    // s is the solver's variable near the asymptote (exact) and one
    // rounding elsewhere, t one more, ln t two (glibc's logl), so
    // t^-M = e^(-M ln t) is off by 4 + 2 M |ln t| units; the products three.
    if (k.B > 0 && k.g > 0) {
        const T t = s / -k.VBR;
        const T lnt = k.M == 0 ? T(0) : T(log(t));
        const T pw = k.M == 0 ? T(1) : T(exp(-k.M * lnt));
        const T Bg = k.B * k.g;
        const T brk = Bg * Vd * pw;
        loss += brk;
        // d/dVd [Vd t^-M] = t^-M (1 - M Vd / (Vd - VBR)): > 0 for Vd <= 0,
        // and the whole slope positive by the monotonicity check.
        G += Bg * pw * (1 - k.M * Vd / s);
        if constexpr (Err) weight += std::fabs(static_cast<ld>(brk)) * (7 + 2 * static_cast<ld>(k.M) * std::fabs(static_cast<ld>(lnt)));
    }
    // The sum's roundings: one of each partial sum, at most the weight.
    return {k.IL - loss, G, 2 * kLdUnit * weight * 2};
}

template <class T, bool Err = true>
Eval<T> evaluate(const Coeffs<T>& k, const T& Vd)
{
    return evaluate<T, Err>(k, Vd, T(Vd - k.VBR));
}

// The fast path of a cell with breakdown or a second diode (the model
// without either keeps the code above, bit for bit).  Its transcendentals
// are double libm calls (exp, expm1, pow: 9 to 22 ns, where expm1l, logl
// and expl cost 40 ns and more), each within one unit in the last place of
// its result (glibc's documented bound; singlediode.h takes the same),
// 2^-52 of it.  Reciprocals are taken once (FastCoeffs), so that an
// evaluation divides once, by s.
struct FastCoeffs {
    ld invA, invA2, invNegVBR, invRs;  // 1 / a, 1 / a2, 1 / -VBR, 1 / Rs (0 without)
    double invAd, invA2d, invNegVBRd;  // the same in double
    // Both diodes with a2 = 2 a exactly (n2 = 2 n, the usual n = 1, n2 = 2):
    // the double evaluations take one expm1 for both, h = e^(x/2) - 1 and
    // e^x - 1 = h (h + 2) (halfExp).
    bool halfA2;
    // A two-diode cell: 1 / a and 1 / a2 each as hi + lo, two doubles that
    // add up to the long double exactly, hi of 24 bits (so that its product
    // with a grid point of at most 29 bits is exact; ExactX).
    bool exactX = false;
    double invAhi, invAlo, invA2hi, invA2lo;
    template <class K>
    explicit FastCoeffs(const K& k)
        : invA(1 / k.a), invA2(1 / k.a2), invNegVBR(1 / -k.VBR), invRs(k.Rs > 0 ? 1 / k.Rs : 0), invAd(static_cast<double>(invA)),
          invA2d(static_cast<double>(invA2)), invNegVBRd(static_cast<double>(invNegVBR)),
          halfA2(k.I0 > 0 && k.I02 > 0 && k.a2 == 2 * k.a), invAhi(top24(invA)), invAlo(static_cast<double>(invA - invAhi)),
          invA2hi(top24(invA2)), invA2lo(static_cast<double>(invA2 - invA2hi))
    {
        // Only where both splits are exact in normal doubles (1 / a of
        // ordinary magnitude).
        auto exact = [](ld v, double hi, double lo) {
            return std::fabs(hi) >= 0x1p-900 && std::fabs(hi) <= 0x1p900 && static_cast<ld>(hi) + lo == v;
        };
        exactX = k.I02 > 0 && exact(invA, invAhi, invAlo) && exact(invA2, invA2hi, invA2lo);
    }
    // The leading 24 bits of v (v rounded toward 0 to them); v - that keeps
    // the other 40 of the long double's 64, a double exactly.
    static double top24(ld v)
    {
        const double d = static_cast<double>(v);
        if (!std::isfinite(d)) return d;
        return std::bit_cast<double>(std::bit_cast<std::uint64_t>(d) & ~((std::uint64_t{1} << 29) - 1));
    }
};

// e^x - 1 and e^(x/2) - 1 from one expm1 (FastCoeffs::halfA2).  x / 2 is
// exact, so both carry x's own error as two expm1 calls would.  h is
// expm1's, within 2u of itself; h (h + 2) takes twice h's relative error
// at most (its relative sensitivity 2 (h + 1) / (h + 2) is below 2, and
// below 1 for x < 0) and two roundings: within 6u of itself.
struct HalfExp {
    double em1, h;
};
HalfExp halfExp(double x)
{
    const double h = std::expm1(0.5 * x);
    return {h * (h + 2), h};
}

// In double alone: the double phase's current, its slope G = -dI/dVd and
// dG/dVd (Newton's curvature), no bound.
struct DoubleEval {
    double I, G, dG;
};

DoubleEval evaluateDouble(const Coeffs<double>& k, const FastCoeffs& f, double Vd, double s)
{
    double loss = Vd * k.g, G = k.g, dG = 0;
    if (f.halfA2) {
        const HalfExp he = halfExp(Vd * f.invAd);
        const double D = k.I0 * (he.em1 + 1) * f.invAd, D2 = k.I02 * (he.h + 1) * f.invA2d;
        loss += k.I0 * he.em1 + k.I02 * he.h;
        G += D + D2;
        dG += D * f.invAd + D2 * f.invA2d;
    } else if (k.I0 > 0) {
        const double x = Vd * f.invAd;
        const double em1 = std::expm1(x);
        const double D = k.I0 * (em1 + 1) * f.invAd;
        loss += k.I0 * em1;
        G += D;
        dG += D * f.invAd;
    }
    if (k.I02 > 0 && !f.halfA2) {
        const double x = Vd * f.invA2d;
        const double em1 = std::expm1(x);
        const double D = k.I02 * (em1 + 1) * f.invA2d;
        loss += k.I02 * em1;
        G += D;
        dG += D * f.invA2d;
    }
    if (k.B > 0 && k.g > 0) {
        const double t = s * f.invNegVBRd;
        const double pw = k.M == 0 ? 1.0 : std::pow(t, -k.M);
        const double invS = 1 / s;
        const double Bpw = k.B * k.g * pw, r = Vd * invS;
        loss += Bpw * Vd;
        G += Bpw * (1 - k.M * r);
        // d2/dVd2 [Vd t^-M] = t^-M (M / s) ((M + 1) Vd / s - 2)
        dG += Bpw * (k.M * invS) * ((k.M + 1) * r - 2);
    }
    return {k.IL - loss, G, dG};
}

// The same in double with a bound on I's error (err, A), and g3 bounding
// |d2G/dVd2|, for the final step where no digit cancels (reverse bias, the
// forward flank below the knee): each double operation rounds by u =
// 2^-53 of its result, each libm result is within 2u.  x = Vd / a is off
// by 2u of itself (1 / a and the product; a's long double roundings are far
// below), e^x by 2u |x|; t by 3u, t^-M by 3M u, pow's own 2u and four
// products; the sums a u of the running sum each.  Near the asymptote the
// point is s (exact) and Vd = VBR + s a rounding from it, which moves the
// diodes and the shunt by their slope times u |Vd|, the breakdown term by
// u of itself (it is Vd times a function of s).
struct BoundedEval {
    double I, G, dG, g3, err;
    // The libm calls of a cell with breakdown and one diode, for the final
    // step in long double arithmetic at the same point (evaluateMixed):
    // the diode's expm1 at x1, pow at t (0 where not called).
    double x1 = 0, em1 = 0, t = 0, pw = 0;
};

// Inlined with the final step (finishAt), which shares its products and
// quotients with the hint's own step in Solver::atVoltageNear.
[[gnu::always_inline]] inline BoundedEval evaluateDoubleBounded(const Coeffs<double>& k, const FastCoeffs& f, double Vd, double s, bool VdRounded)
{
    const double shunt = Vd * k.g;
    double loss = shunt, G = k.g, dG = 0, g3 = 0;
    double weight = k.IL + 3 * std::fabs(shunt), terms = std::fabs(shunt);
    double x1 = 0, em1x1 = 0, t = 0, pw = 1;
    // A diode's term I0 em1 and its slope D = I0 e / a into the sums, with
    // the weight of its roundings in units of u.
    auto addDiode = [&](double term, double D, double invA, double roundings) {
        loss += term;
        terms += std::fabs(term);
        G += D;
        dG += D * invA;
        g3 += D * invA * invA;
        weight += roundings;
    };
    // expm1's result within 2u of itself (libm); 6u from halfExp (lib = 6).
    auto diode = [&](double I0, double invA, double x, double em1, double lib) {
        const double e = em1 + 1;
        // (Where e^x is below a unit of -1, em1 + 1 is 0 or a few units of
        // 2^-53 and expm1's 2u |em1| is the bound.)
        addDiode(I0 * em1, I0 * e * invA, invA, I0 * (e * (3 * std::fabs(x) + 2) + (1 + lib) * std::fabs(em1)));
    };
    // A two-diode cell away from the asymptote, whose Vd is a grid point
    // (onGrid: at most 29 significant bits): x exact but for 1 / a's own
    // error.  By the knee x = Vd / a is near 25, and its 2u, which e^x
    // carries 25 times, would be most of the bound (the double step would
    // end at I near 0.96 IL).  Here x = xh + xl: xh = Vd hi exact (24 + 29
    // bits), xl = Vd lo (lo below 2^-23 of hi, its rounding 2^-76 of x);
    // xd = xh + xl rounded and r = x - xd exactly (Fast2Sum, |xh| > |xl|).
    // 1 / a is within 7 units of 2^-64 of itself (a's constants and products,
    // the quotient): with that, x is within u |x| / 256.  e^x = e^xd (1 + r)
    // to u e x^2 2^-52 (r is at most 2^-53 |x|), the carry e r with its
    // roundings (3u of itself, below 2^-50 u e |x|) added to expm1 (a unit
    // of the sum).  Bound of a diode's term in u: e (2 + libE + |x| / 256 +
    // x^2 2^-52) + (1 + lib) |em1| + |em1 + e r|, each term as above, with
    // em1's own error lib |em1| + libE e.  Where |x| >= ln 2 em1 is taken
    // from exp (3 ns where expm1 takes 6, and 10 ns of latency against 17):
    // E = exp(x) within 2u of e^x, E - 1 a unit of itself (lib = 1, libE =
    // 2); with n2 = 2 n, E of x / 2, the first diode's E^2 - 1 (libE = 5:
    // E's 2u twice and the product; lib = 1) -- no wider than expm1's
    // lib = 2 where e^x is large, as it is by the knee.
    auto diodeExact = [&](double I0, double invA, double x, double r, double em1, double lib, double libE) {
        const double e = em1 + 1;
        const double em1x = em1 + e * r;
        addDiode(I0 * em1x, I0 * e * invA, invA,
                 I0 * (e * (2 + libE + std::fabs(x) * 0x1p-8 + x * x * 0x1p-52) + (1 + lib) * std::fabs(em1) + std::fabs(em1x)));
    };
    auto diodeOf = [&](double I0, double invA, double x, double r) {
        if (std::fabs(x) < detail::kLn2) {
            diodeExact(I0, invA, x, r, std::expm1(x), 2, 0);
        } else {
            diodeExact(I0, invA, x, r, std::exp(x) - 1, 1, 2);
        }
    };
    auto exactArgument = [Vd](double hi, double lo) {
        const double xh = Vd * hi, xl = Vd * lo, xd = xh + xl;
        return std::pair{xd, xl - (xd - xh)};
    };
    if (f.exactX && !VdRounded) {
        if (f.halfA2) {
            const auto [x, r] = exactArgument(f.invAhi, f.invAlo);
            const double x2 = 0.5 * x, r2 = 0.5 * r;
            if (std::fabs(x2) < detail::kLn2) {
                const HalfExp he = halfExp(x);
                diodeExact(k.I0, f.invAd, x, r, he.em1, 6, 0);
                diodeExact(k.I02, f.invA2d, x2, r2, he.h, 2, 0);
            } else {
                const double E = std::exp(x2);
                diodeExact(k.I0, f.invAd, x, r, E * E - 1, 1, 5);
                diodeExact(k.I02, f.invA2d, x2, r2, E - 1, 1, 2);
            }
        } else {
            if (k.I0 > 0) {
                const auto [x, r] = exactArgument(f.invAhi, f.invAlo);
                diodeOf(k.I0, f.invAd, x, r);
            }
            const auto [x, r] = exactArgument(f.invA2hi, f.invA2lo);
            diodeOf(k.I02, f.invA2d, x, r);
        }
    } else if (f.halfA2) {
        const double x = Vd * f.invAd;
        const HalfExp he = halfExp(x);
        diode(k.I0, f.invAd, x, he.em1, 6);
        diode(k.I02, f.invA2d, 0.5 * x, he.h, 2);
    } else {
        if (k.I0 > 0) {
            const double x = Vd * f.invAd;
            const double em1 = std::expm1(x);
            diode(k.I0, f.invAd, x, em1, 2);
            x1 = x;
            em1x1 = em1;
        }
        if (k.I02 > 0) {
            const double x = Vd * f.invA2d;
            const double em1 = std::expm1(x);
            diode(k.I02, f.invA2d, x, em1, 2);
        }
    }
    const double diodesAndShunt = G;
    if (k.B > 0 && k.g > 0) {
        t = s * f.invNegVBRd;
        pw = k.M == 0 ? 1.0 : std::pow(t, -k.M);
        if (!(pw >= DBL_MIN && pw <= DBL_MAX)) return {0, 0, 0, 0, INFINITY};
        const double invS = 1 / s;
        const double Bpw = k.B * k.g * pw, r = Vd * invS;
        const double brk = Bpw * Vd;
        loss += brk;
        terms += std::fabs(brk);
        G += Bpw * (1 - k.M * r);
        dG += Bpw * (k.M * invS) * ((k.M + 1) * r - 2);
        g3 += std::fabs(Bpw) * k.M * (k.M + 1) * invS * invS * (3 + (k.M + 2) * std::fabs(r));
        weight += std::fabs(brk) * (7 + 3 * k.M + (VdRounded ? 1 : 0));
    }
    const double I = k.IL - loss;
    if (VdRounded) weight += std::fabs(Vd) * diodesAndShunt;
    weight += 4 * terms + std::fabs(I);
    // A margin of 2^-20 for the bound's own roundings.
    return {I, G, dG, g3, 0x1p-53 * (1 + 0x1p-20) * weight, x1, em1x1, k.B > 0 && k.g > 0 && k.M != 0 ? t : 0, pw};
}

// In long double arithmetic where I's digits need it, with the double
// transcendentals carried to the long double argument: e^x = e^xd (1 + r),
// xd = x rounded to double, r = x - xd exact and at most 2^-53 |x| (the
// neglected square is below 2^-107 x^2 of e^x), t^-M = td^-M (1 - M rt),
// rt = (t - td) / td (the neglected term below M (M + 1) rt^2).  I in long
// double with err, the bound on its error: the long double roundings
// weighed as in `evaluate`, plus 2^-52 of each libm result.  G, dG and g3,
// a bound on |d2G/dVd2|, in double: they set the final step (at most 2^-27
// of the scale) and its remainders, where a double's digits are plenty.
// false where a libm result leaves the normal doubles (the long double
// path takes such a point).
//
// kLongExp: the diodes' exponentials from expm1l instead (its error, a few
// units of 2^-64, in the weight; 2^-62 of the result taken), for the band
// by Voc where the diode's current nearly cancels the photocurrent and
// 2^-52 of it is too much.
//
// `again`: the bounded double evaluation at the same point (a cell with
// breakdown and one diode), whose expm1 and pow serve again where their
// arguments are within 2^-50 of these: x1 = xb + r, r = x - xb exact
// (Sterbenz, and under 15 bits) and at most 2^-50 |x|, the neglected square
// below e^xb r^2, e = em1 + 1 off by a unit of 2^-53 (its carry's error
// 2^-53 |r| I0); t likewise from tb.
struct MixedEval {
    ld I;
    double G, dG, g3, err;
};

template <bool kLongExp>
bool evaluateMixed(const Coeffs<ld>& k, const Coeffs<double>& kd, const FastCoeffs& f, ld Vd, ld s, MixedEval& out,
                   const BoundedEval* again = nullptr)
{
    const ld shunt = Vd * k.g;
    ld loss = shunt;
    double G = kd.g, dG = 0, g3 = 0;
    double weight = kd.IL;  // in long double roundings (2^-64), as in `evaluate`
    double ulps = 0;        // the libm results' magnitudes, each off by 2^-52 of itself
    double tiny = 0;        // what the carries leave out, A
    const double Vdd = static_cast<double>(Vd);
    weight += 3 * std::fabs(static_cast<double>(shunt));
    auto diode = [&](ld I0, double I0d, ld invA, double invAd, bool first) {
        const ld x = Vd * invA;
        const double xd = static_cast<double>(x);
        double e = 0;
        [[maybe_unused]] const ld rb = first && again && again->x1 != 0 ? x - again->x1 : ld(INFINITY);
        if constexpr (kLongExp) {
            const ld em1 = std::expm1(x);
            if (!(std::fabs(em1) <= LDBL_MAX)) return false;
            e = static_cast<double>(em1 + 1);
            loss += I0 * em1;
            weight += 4 * I0d * std::fabs(static_cast<double>(em1));
        } else if (std::fabs(rb) <= 0x1p-50L * std::fabs(x) && std::fabs(again->em1) <= DBL_MAX) {
            const double r = static_cast<double>(rb), em1 = again->em1;
            e = em1 + 1;
            loss += I0 * (em1 + e * r);
            ulps += I0d * (xd >= 0 ? e : std::fabs(em1));
            tiny += I0d * (e * r * r + 0x1p-52 * std::fabs(r));
        } else {
            // expm1 where it does not cancel, else exp - 1 (as expm1ViaDouble):
            // either is within 2^-52 of e^x (x >= 0) or of |expm1| (x < 0).
            const bool small = std::fabs(xd) < detail::kLn2;
            const double lib = small ? std::expm1(xd) : std::exp(xd);
            if (!(std::fabs(lib) <= DBL_MAX) || (!small && lib < DBL_MIN)) return false;
            const ld em1d = small ? ld(lib) : lib - 1.0L;
            const double r = static_cast<double>(x - xd);
            e = small ? lib + 1 : lib;  // e^x to a few 2^-53: the carry's factor
            loss += I0 * (em1d + e * r);
            ulps += I0d * (xd >= 0 ? e : std::fabs(static_cast<double>(em1d)));
            tiny += I0d * e * xd * xd * 0x1p-107;
        }
        const double D = I0d * e * invAd;
        G += D;
        dG += D * invAd;
        g3 += D * invAd * invAd;
        // x off by 5 units of itself (a three roundings, 1 / a and the
        // product two), e^x by 5 |x| units; the carry's product and sum, the
        // product with I0 and e^x's own 2^-53 in the carry: 5 more.
        weight += I0d * (e * (5 + 5 * std::fabs(xd)) + 1);
        return true;
    };
    if (k.I0 > 0 && !diode(k.I0, kd.I0, f.invA, f.invAd, true)) return false;
    if (k.I02 > 0 && !diode(k.I02, kd.I02, f.invA2, f.invA2d, false)) return false;
    const double diodesAndShunt = G;
    if (k.B > 0 && k.g > 0) {
        ld pw = 1;
        double pwd = 1;
        const double sd = static_cast<double>(s);
        if (k.M != 0) {
            const ld t = s * f.invNegVBR;
            const bool reuse = again && again->t > 0 && std::fabs(t - again->t) <= 0x1p-50L * t;
            const double td = reuse ? again->t : static_cast<double>(t);
            if (!(td >= DBL_MIN && td <= DBL_MAX)) return false;
            pwd = reuse ? again->pw : std::pow(td, -kd.M);
            if (!(pwd >= DBL_MIN && pwd <= DBL_MAX)) return false;
            // pow's own 2^-52 of its result, carried into the term.
            ulps += std::fabs(kd.B * kd.g * Vdd * pwd);
            const double rt = static_cast<double>(t - td) / td;
            pw = pwd - pwd * (kd.M * rt);
            tiny += std::fabs(kd.B * kd.g * Vdd * pwd) * kd.M * (kd.M + 1) * rt * rt;
        }
        const ld brk = k.B * k.g * Vd * pw;
        loss += brk;
        const double invS = 1 / sd, ratio = Vdd * invS, Bpw = kd.B * kd.g * pwd, brkd = static_cast<double>(brk);
        G += Bpw * (1 - kd.M * ratio);
        dG += Bpw * (kd.M * invS) * ((kd.M + 1) * ratio - 2);
        g3 += std::fabs(Bpw) * kd.M * (kd.M + 1) * invS * invS * (3 + (kd.M + 2) * std::fabs(ratio));
        // s one rounding (or exact), VBR one, 1 / -VBR and t two more: t^-M
        // off by 4 M units; the carry's product and difference, B g and the
        // two products: 5 (rt's own error is a fraction of 2^-53 of 2^-53).
        // Near the asymptote s is the point and Vd = VBR + s one rounding
        // from it: a unit of the term (Vd times a function of s).
        weight += std::fabs(brkd) * (6 + 4 * kd.M);
    }
    // ... and the diodes and shunt their slope times a unit of Vd; a few
    // extra units for the bounds' own double roundings.
    weight += std::fabs(diodesAndShunt * Vdd);
    out = {k.IL - loss, G, dG, g3, 4 * 0x1p-64 * weight * (1 + 0x1p-40) + 0x1p-52 * (1 + 0x1p-20) * ulps + tiny};
    return true;
}

// A two-diode cell without breakdown by Voc, where the current is a small
// difference of the photocurrent and the diodes': there the long double
// evaluation's bound is set by x = Vd / a, off by 4 units of itself (a's
// three roundings and the quotient), which e^x carries 4 |x| times (x near
// 27 at Voc) -- most points within 2 % of IL of I = 0 would take the
// 113-bit finish.  Here x is exact instead: 1 / a as hi + lo from the
// 113-bit a (to 2^-110 of itself), Vd hi split into two exact long double
// products (Dekker's two-product, halves of 32 bits), so that x = xh + xl
// with xh = Vd hi rounded and xl its exact remainder plus Vd lo; x's error
// (2^-100 of x at most, below a unit of 2^-64 in e^x while |x| < 2^30) is
// no longer multiplied by x.  e^x - 1 = expm1l(xh) + e^xh xl (the next term,
// e^xh xl^2, below 2^-126 x^2 e^xh, in `tiny`).  The bound in units of
// 2^-64: expm1l's 4 of its result (as evaluateMixed<true> takes it), e^xh's
// rounding a unit of e^xh, the carry's sum one of the result; I0 (one
// rounding) and the product two of the term; the shunt's three (as in
// `evaluate`); IL one; the partial sums and the difference IL - loss a
// unit each of at most IL plus the terms.  The current is then within
// about 15 units of IL of its value, good to 2.5e-16 down to I near 3e-3
// of IL; only the points nearer I = 0 keep the 113-bit finish.
struct ExactReciprocal {
    ld hi = 0, lo = 0;
};

ExactReciprocal exactReciprocal(const hp& a)
{
    const hp r = 1 / a;
    const ld hi = static_cast<ld>(r);
    return {hi, static_cast<ld>(r - hp(hi))};
}

// x = hi + lo exactly (Veltkamp's split at 32 bits of a 64-bit mantissa).
std::pair<ld, ld> splitLd(ld x)
{
    constexpr ld kSplit = 0x1p32L + 1;
    const ld t = kSplit * x;
    const ld hi = t - (t - x);
    return {hi, x - hi};
}

// a b - p exactly, p = a b rounded (no overflow, no underflow).
ld productError(ld a, ld b, ld p)
{
    const auto [a1, a2] = splitLd(a);
    const auto [b1, b2] = splitLd(b);
    return ((a1 * b1 - p) + a1 * b2 + a2 * b1) + a2 * b2;
}

Eval<ld> evaluateExactArgument(const Coeffs<ld>& k, const ExactReciprocal& r1, const ExactReciprocal& r2, ld Vd)
{
    ld loss = 0, G = k.g, weight = k.IL, terms = 0, tiny = 0;
    bool finite = true;
    auto diode = [&](ld I0, const ExactReciprocal& r) {
        const ld xh = Vd * r.hi;
        if (!(std::fabs(xh) < 0x1p30L)) {
            finite = false;
            return;
        }
        const ld xl = productError(Vd, r.hi, xh) + Vd * r.lo;
        const ld em1h = std::expm1(xh), eh = em1h + 1;
        const ld em1 = em1h + eh * xl;
        const ld term = I0 * em1;
        if (!(std::fabs(term) <= LDBL_MAX)) finite = false;
        loss += term;
        terms += std::fabs(term);
        G += I0 * eh * r.hi;
        weight += I0 * (4 * std::fabs(em1h) + eh + std::fabs(em1)) + 2 * std::fabs(term);
        tiny += I0 * eh * xl * xl;
    };
    if (k.I0 > 0) diode(k.I0, r1);
    if (k.I02 > 0) diode(k.I02, r2);
    const ld shunt = Vd * k.g;
    loss += shunt;
    terms += std::fabs(shunt);
    weight += 3 * std::fabs(shunt) + 3 * (k.IL + terms);
    if (!finite) return {0, 0, std::numeric_limits<ld>::infinity()};
    // A margin of 2^-20 for the bound's own roundings; x's 2^-100 (a unit of
    // e^x while |x| < 2^30, with the diodes' e^x in `weight` already).
    return {k.IL - loss, G, kLdUnit * weight * (1 + 0x1p-20L) + tiny};
}

bool hasAsymptote(const Breakdown& b, const CellParameters& p)
{
    return b.factor > 0 && b.exp > 0 && !std::isinf(p.Rsh);
}

// A root-finding result in Vd with the point's values in long double.
struct Point {
    ld V, I, Vd;
};

// Safeguarded Newton on an increasing f in [lo, hi] with f(lo) <= 0 <= f(hi)
// from x, until a step is at most `done(x)`; returns the point after the
// last step.
template <class T, class F, class Done>
T bracketedRoot(F f, T lo, T hi, T x, Done done)
{
    if (!(x > lo && x < hi)) x = lo + (hi - lo) / 2;
    for (int i = 0; i < kMaxSteps; ++i) {
        const auto [fx, dfx] = f(x);
        if (fx == 0) return x;
        (fx < 0 ? lo : hi) = x;
        T next = x - fx / dfx;
        // A step small enough is done, even where rounding puts it on the
        // bracket's edge (a bisection there would crawl).
        if (std::fabs(next - x) <= done(x)) return std::clamp(next, lo, hi);
        if (!(next > lo && next < hi)) next = lo + (hi - lo) / 2;
        if (!(hi - lo > std::numeric_limits<T>::epsilon() * std::fabs(x))) return next;
        x = next;
    }
    return x;
}

// The root's variable is u = Vd - base: base = VBR where the current has its
// asymptote, so that u = Vd - VBR keeps its relative precision however near
// VBR the root lies (a string's current through a cell with a small M needs
// Vd within 1e-19 of VBR, below Vd's own resolution); base = 0 elsewhere.
class Solver {
    // The double phase stops where a step is below 2^-40 of the scale
    // (|Vd| + aMin, and at most u near the asymptote): Newton's next error, the
    // step's square times a curvature of at most about 1 / a or M / u, is
    // then under a double's resolution, and one long double step takes it
    // the rest of the way; that phase stops at 2^-45 of the scale (the
    // step's square then 2^-90 of it).
    ld scale(ld u) const
    {
        const ld s = std::fabs(base_ + u) + k_.aMin;
        return asymptote_ ? std::min(s, u) : s;
    }
    auto doubleDone() const
    {
        return [this](double u) { return static_cast<double>(0x1p-40L * scale(u)); };
    }
    auto longDoubleDone() const
    {
        return [this](ld u) { return 0x1p-45L * scale(u); };
    }
    // Err = false: without the rounding bound (the double phase's signs and
    // steps).
    template <bool Err = true, class T>
    Eval<T> at(const Coeffs<T>& k, const T& u) const
    {
        if (!asymptote_) return evaluate<T, Err>(k, u, T(u - k.VBR));
        return evaluate<T, Err>(k, T(k.VBR + u), u);
    }
    DoubleEval atDouble(double u) const
    {
        if (!asymptote_) return evaluateDouble(kd_, fc_, u, u - kd_.VBR);
        return evaluateDouble(kd_, fc_, kd_.VBR + u, u);
    }
    // The scale in double (the fast path's steps and grid).
    double scaleDouble(double u) const
    {
        if (!asymptote_) return std::fabs(u) + kd_.aMin;
        return std::min(std::fabs(kd_.VBR + u) + kd_.aMin, u);
    }

public:
    explicit Solver(const ReverseCell& c, const SecondDiode& d2 = {})
        : c_(c), d2_(d2), k_(c, d2), asymptote_(hasAsymptote(c.breakdown, c.cell)), base_(asymptote_ ? k_.VBR : 0)
    {
        // The single-diode root starts Newton near the two-diode one too
        // (the second diode only lowers it), inside the same bracket.
        if (c.cells == 1 && c.cell.Rs > 0) start_.emplace(c.cell);
    }

    // A curve's point from `hintU`, an extrapolation of the solver's variable
    // u = Vd - base (see variable()) from the points before
    // it: Newton in double from there (one step, as a rule, from a hint good
    // to 1e-8), then the final step of finishFast.  Where either does not
    // settle, the point as asked alone (atVoltage), so that a curve's point
    // is that point, bit for bit, whichever way it was found (finishFast
    // starts from a grid point both ways reach).
    Result<Point, Why> atVoltageNear(ld V, double hintU) const
    {
        if (!fast_ || k_.Rs == 0) return atVoltage(V);
        const double c0d = static_cast<double>(base_ - V), Rs = kd_.Rs;
        double x = hintU;
        // The hint's own grid point first: one Halley step in double from
        // there (a step of at most 2^-27 of the scale from a point that
        // close leaves a few units of a double) lands in the same grid cell
        // where the hint was within it, and that cell is the one the
        // point's bracketed search reaches: the evaluation there serves the
        // final step too.  Otherwise Newton from the hint as below.
        if (const std::optional<double> ch = onGrid(x)) {
            const BoundedEval m = boundedAt(*ch);
            const double Vd0 = asymptote_ ? kd_.VBR + *ch : *ch;
            const double f = (Vd0 - static_cast<double>(V)) - Rs * m.I, f1 = 1 + Rs * m.G, f2 = Rs * m.dG;
            const double step = 2 * f * f1 / (2 * f1 * f1 - f * f2);
            const double r = *ch - step;
            // r is the double root to a few units where the step is at most
            // 2^-27 of the scale, or where Halley's remainder, twice
            // (A^2 + B) step^3 from the derivatives at ch, is below 2^-56 of
            // the scale, as the loop below settles (the step within 2^-8 of
            // the lengths over which the derivatives change, a and
            // s / (M + 2): they move by a few 2^-8 over it, the factor 2
            // covers that).
            const double sc = scaleDouble(*ch), as = std::fabs(step);
            bool close = as <= 0x1p-27 * sc;
            if (!close && m.err <= DBL_MAX &&
                as <= 0x1p-8 * (asymptote_ ? std::min(kd_.aMin, *ch * invM2_) : kd_.aMin)) {
                const double A = std::fabs(f2) * 0.5 / f1, B = Rs * m.g3 / (6 * f1);
                close = 2 * (A * A + B) * as * as * as <= 0x1p-56 * sc;
            }
            if (std::isfinite(r) && close) {
                const std::optional<double> cr = onGrid(r);
                // The root's own grid point: the hint's, or (a hint near a
                // grid line) its neighbour, where r, a few units of a double
                // from the root, puts it as the search alone does (not where
                // the evaluation at ch left the normal doubles: r says
                // nothing then).
                if (cr && (cr == ch || m.err <= DBL_MAX)) {
                    if (const std::optional<Point> p = cr == ch ? finishAt(V, *ch, m) : finishFast(V, r)) return *p;
                    return atVoltage(V);
                }
            }
            if (std::isfinite(r) && (!asymptote_ || r > 0)) x = r;
        }
        bool settled = false;
        for (int i = 0; i < kMaxHintSteps && std::isfinite(x) && (!asymptote_ || x > 0); ++i) {
            const DoubleEval e = atDouble(x);
            const double f1 = 1 + Rs * e.G;
            const double step = (c0d + x - Rs * e.I) / f1;
            if (!std::isfinite(step)) break;
            x -= step;
            // Done where the step is below 2^-40 of the scale, or where its
            // square times Newton's curvature |f''| / (2 f') (what the next
            // step would still move) is below 2^-56 of it, under a double's
            // own resolution: x is then the double root as the bracketed
            // double phase finds it.
            const double sc = scaleDouble(x), step2 = step * step;
            if (std::fabs(step) <= 0x1p-40 * sc ||
                (std::fabs(step) <= 0x1p-20 * sc && std::fabs(Rs * e.dG) * step2 <= 0x1p-55 * sc * f1)) {
                settled = std::isfinite(x) && (!asymptote_ || x > 0);
                break;
            }
        }
        if (settled)
            if (const std::optional<Point> p = finishFast(V, x)) return *p;
        return atVoltage(V);
    }

    // `hint`: a start for Newton near the root in Vd (a curve's
    // extrapolation from its last points), instead of the single-diode root.
    // withFast = false: without the fast path (the figures: their maximum
    // power point's bracket takes the diode voltages at short and open
    // circuit to the last long double bit as the long double path finds
    // them).
    Result<Point, Why> atVoltage(ld V, std::optional<ld> hint = std::nullopt, bool withFast = true) const
    {
        const bool fast = fast_ && withFast;
        if (k_.Rs == 0) return explicitAt(V, fast);
        // f = Vd - Rs I(Vd) - V, increasing.  With w = V + Rs IL: for
        // w >= 0 the root is in Vd in [0, w] (I(0) = IL, I <= IL above 0);
        // for w < 0 in [w, 0] (I >= IL below 0), or nearer the asymptote.
        const ld c0 = base_ - V;  // exact where both are near (Sterbenz), else one rounding
        auto f = [this, c0](ld u, const Eval<ld>& e) { return c0 + u - k_.Rs * e.I; };
        const double c0d = static_cast<double>(c0);
        auto below = [this, c0d](double u) { return c0d + u - kd_.Rs * at<false>(kd_, u).I <= 0; };
        const ld w = V + k_.Rs * k_.IL;
        ld lo = std::min(w, ld(0)), hi = std::max(w, ld(0));
        if (w > 0 && k_.I02 > 0) {
            // With the second diode each diode alone bounds the root: at
            // a log1p((IL + V / Rs) / I0) the first carries -V / Rs, at
            // a2 log1p(...) the second.  The bounds in double (a fraction of
            // log1pl's cost), moved up by 2^-40 of themselves, far beyond
            // their few roundings: a bound only needs to stay above the root.
            const ld d = k_.IL + V / k_.Rs;
            constexpr ld kUp = 1 + 0x1p-40L;
            if (d > 0 && k_.I0 > 0)
                hi = std::min(hi, k_.a * kUp * std::log1p(static_cast<double>(d / k_.I0)));
            if (d > 0) hi = std::min(hi, k_.a2 * kUp * std::log1p(static_cast<double>(d / k_.I02)));
        } else if (w > 0 && k_.I0 > 0) {
            // At a log1p((IL + V / Rs) / I0) the diode alone carries -V / Rs.
            const ld d = k_.IL + V / k_.Rs;
            if (d > 0) hi = std::min(hi, k_.a * std::log1p(d / k_.I0));
        }
        lo -= base_;
        hi -= base_;
        const bool nearVBR = asymptote_ && lo <= 0;
        if (nearVBR) {
            const auto near = nearAsymptote(below);
            if (!near) return why(Why::Kind::CurrentOutOfReach, -1, outOfReach());
            lo = near->first;
            hi = std::min(hi, near->second);
        }
        if (!(hi > lo)) lo = hi;  // w = 0: the root is Vd = 0
        if (lo == hi) return finishAtVoltage(V, lo, at(k_, lo), 0);
        auto fd = [this, c0d, fast](double u) {
            if (fast) {
                const DoubleEval e = atDouble(u);
                return std::pair{c0d + u - kd_.Rs * e.I, 1 + kd_.Rs * e.G};
            }
            const Eval<double> e = at<false>(kd_, u);
            return std::pair{c0d + u - kd_.Rs * e.I, 1 + kd_.Rs * e.G};
        };
        // The breakdown-free root is a start wherever breakdown is small,
        // not beyond VBR; a curve's hint before it.
        const ld start = hint                 ? *hint - base_
                         : start_ && !nearVBR ? detail::solveAt<false>(*start_, V).Vd - base_
                                              : lo + (hi - lo) / 2;
        const double x = bracketedRoot<double>(fd, static_cast<double>(lo), static_cast<double>(hi),
                                               static_cast<double>(start), doubleDone());
        if (fast)
            if (const std::optional<Point> p = finishFast(V, x)) return *p;
        Eval<ld> last;
        ld lastX = x;
        auto fl = [&f, &last, &lastX, this](ld u) {
            last = at(k_, u);
            lastX = u;
            return std::pair{f(u, last), 1 + k_.Rs * last.G};
        };
        const ld u = bracketedRoot<ld>(fl, lo, hi, x, longDoubleDone());
        return finishAtVoltage(V, u, last, lastX - u);
    }

    Result<Point, Why> atCurrent(ld I) const
    {
        if (k_.I0 == 0 && k_.I02 == 0 && k_.g == 0) return why(Why::Kind::NoConduction);
        // f = I - I(Vd), increasing.
        const double Id = static_cast<double>(I);
        auto below = [this, Id](double u) { return Id - at<false>(kd_, u).I <= 0; };
        ld lo = 0, hi = 0;  // Vd
        bool nearVBR = false;
        if (I <= k_.IL) {
            // The diode or the shunt alone takes IL - I at these voltages.
            const ld d = k_.IL - I;
            hi = std::numeric_limits<ld>::infinity();
            if (k_.I0 > 0) hi = k_.a * std::log1p(d / k_.I0);
            if (k_.I02 > 0) hi = std::min(hi, k_.a2 * std::log1p(d / k_.I02));
            if (k_.g > 0) hi = std::min(hi, d / k_.g);
        } else if (k_.g == 0) {
            // Only the diodes, whose reverse current saturates at I0 + I02:
            // each diode's share 1 - e^(Vd/a) is at least that of the larger
            // a, so below aMax log1p(d) both together carry I - IL.
            const ld Isat = k_.I02 > 0 ? k_.I0 + k_.I02 : k_.I0;
            const ld d = (k_.IL - I) / Isat;  // in (-1, 0) when reachable
            if (!(d > -1)) return why(Why::Kind::CurrentOutOfReach, -1, static_cast<double>(k_.IL + Isat));
            lo = 2 * k_.aMax() * std::log1p(d);
        } else {
            // I >= IL + |Vd| g (1 + B) below 0 (t <= 1, so t^-M >= 1).
            lo = -(I - k_.IL) / (k_.g * (1 + k_.B));
            nearVBR = asymptote_ && lo <= k_.VBR;
        }
        if (!std::isfinite(lo) || !std::isfinite(hi)) return why(Why::Kind::AboveDoubleRange);
        lo -= base_;
        hi -= base_;
        if (nearVBR) {
            const auto near = nearAsymptote(below);
            if (!near) return why(Why::Kind::CurrentOutOfReach, -1, outOfReach());
            lo = near->first;
            hi = near->second;
        }
        if (lo == hi) return finishAtCurrent(I, lo, at(k_, lo));
        auto fd = [this, Id](double u) {
            const Eval<double> e = at<false>(kd_, u);
            return std::pair{Id - e.I, e.G};
        };
        const double x = bracketedRoot<double>(fd, static_cast<double>(lo), static_cast<double>(hi),
                                               static_cast<double>(lo + (hi - lo) / 2), doubleDone());
        Eval<ld> last;
        auto fl = [&last, this, I](ld u) {
            last = at(k_, u);
            return std::pair{I - last.I, last.G};
        };
        const ld u = bracketedRoot<ld>(fl, lo, hi, x, longDoubleDone());
        return finishAtCurrent(I, u, last);
    }

    // G = -dI/dVd at Vd, long double.
    ld slope(ld Vd) const { return evaluate(k_, Vd).G; }
    Eval<ld> evaluation(ld Vd) const { return evaluate(k_, Vd); }
    ld current(ld Vd) const { return evaluate(k_, Vd).I; }
    const Coeffs<ld>& coeffs() const { return k_; }
    // The solver's variable at a point's Vd: Vd - VBR near the asymptote
    // (where a double of Vd keeps too few of its digits), else Vd.
    double variable(const Point& p) const { return static_cast<double>(p.Vd - base_); }

private:
    // The final step of the fast path from the double root x: from c, x
    // rounded to the grid of 2^-28 of the scale (so that a curve's
    // continuation and the bracketed search, whose double roots differ by
    // a few units of a double, start it from the same point; they straddle
    // a grid line once in about 2^22 points), one Halley step in long double
    // arithmetic on evaluateMixed, first with the double exponentials, then
    // where their bound is too wide with expm1l.  Halley's error after the
    // step is about (A^2 + B) e^3 for a start e off, with A = |f''| / (2 f')
    // and B = |f'''| / (6 f'); e is at most 2^-28 of the scale and the step
    // within a few 2^-64 of it, so twice that bound holds while the
    // derivatives barely change over the step (it is at most 2^-20 of a and
    // of s / (M + 2), the lengths over which they change).  I carried over
    // the step to second order, its remainder |G''| step^3 / 6.  nullopt
    // where the bounds exceed kFastShare of I or Vd (the long double path
    // then takes the point).
    std::optional<Point> finishFast(ld V, double x) const
    {
        const std::optional<double> c = onGrid(x);
        if (!c) return std::nullopt;
        return finishAt(V, *c, boundedAt(*c));
    }

    // x rounded to the grid of kGridBits below its scale, if it has one.
    std::optional<double> onGrid(double x) const
    {
        const double sc = scaleDouble(x);
        if (!(sc >= DBL_MIN && std::fabs(x) < 0x1p18 * sc)) return std::nullopt;
        // (x + big) - big rounds x to a multiple of q = 2^(ilogb(sc) - 28):
        // big = 1.5 2^52 q, |x| below 2^46 q.
        const double q = std::bit_cast<double>(std::bit_cast<std::uint64_t>(sc) & 0x7ff0000000000000u) * 0x1p-28;
        const double big = q * 0x1.8p52;
        const double c = (x + big) - big;
        if (asymptote_ && !(c > 0)) return std::nullopt;
        return c;
    }

    [[gnu::always_inline]] BoundedEval boundedAt(double c) const
    {
        const double Vd0 = asymptote_ ? kd_.VBR + c : c, s0 = asymptote_ ? c : c - kd_.VBR;
        return evaluateDoubleBounded(kd_, fc_, Vd0, s0, asymptote_);
    }

    // The final step from the grid point c, m0 the double evaluation there.
    [[gnu::always_inline]] std::optional<Point> finishAt(ld V, double c, const BoundedEval& m0) const
    {
        if (const std::optional<Point> p = finishDouble(V, c, m0)) return *p;
        const ld Vdc = base_ + c;  // one rounding of Vdc (in MixedEval's weight)
        const ld sc0 = asymptote_ ? ld(c) : Vdc - k_.VBR;
        MixedEval m;
        // With breakdown and one diode, m0's libm results serve again.
        if (!evaluateMixed<false>(k_, kd_, fc_, Vdc, sc0, m, k_.I02 > 0 ? nullptr : &m0)) return std::nullopt;
        std::optional<Point> p = finishFastFrom(V, c, Vdc, m);
        if (!p && evaluateMixed<true>(k_, kd_, fc_, Vdc, sc0, m, k_.I02 > 0 ? nullptr : &m0)) p = finishFastFrom(V, c, Vdc, m);
        return p;
    }

    // The same step in double alone, where its bound allows (no digit
    // cancels): a double result needs no further rounding, so its bound may
    // take kDoubleShare, most of the 1e-15.
    [[gnu::always_inline]] std::optional<Point> finishDouble(ld V, double c, const BoundedEval& m) const
    {
        const double Vd0 = asymptote_ ? kd_.VBR + c : c, s0 = asymptote_ ? c : c - kd_.VBR;
        if (!(m.err <= DBL_MAX && std::fabs(m.I) <= DBL_MAX && m.G <= DBL_MAX)) return std::nullopt;
        const double Vt = static_cast<double>(V), Rs = kd_.Rs;
        const double u = 0x1p-53;
        // Near the asymptote, where V is within a factor 2 of VBR (a cell's,
        // exact), Vd0 - V as (VBR - V) + c, VBR - V exact (Sterbenz):
        // without Vd0's rounding.
        const double vbrV = kd_.VBR - Vt;
        const bool viaBase = asymptote_ && c_.cells == 1 && Vt < 0 && std::fabs(kd_.VBR) <= 2 * std::fabs(Vt) &&
                             std::fabs(Vt) <= 2 * std::fabs(kd_.VBR);
        const double dV = viaBase ? vbrV + c : Vd0 - Vt;
        const double f = dV - Rs * m.I;
        const double f1 = 1 + Rs * m.G, f2 = Rs * m.dG;
        const double step = 2 * f * f1 / (2 * f1 * f1 - f * f2);
        const double sVd = asymptote_ ? c : s0;
        const double reach = 0x1p-20 * (asymptote_ ? std::min(kd_.aMin, sVd * invM2_) : kd_.aMin);
        if (!(std::fabs(step) <= reach)) return std::nullopt;
        const double Vd = Vd0 - step;
        const double invF1 = 1 / f1;
        const double A = std::fabs(f2) * 0.5 * invF1, B = Rs * m.g3 * invF1 * (1.0 / 6);
        const double s3 = std::fabs(step) * step * step;
        // The residual's roundings (Vd0 - V, the product, the difference)
        // and I's error over the slope, Halley's remainder, the step's
        // roundings (a few u of itself): the root's error dS; Vd's own
        // rounding beside it (u, and u of Vd0 near the asymptote).
        const double fErr = u * (std::fabs(dV) + 2 * Rs * std::fabs(m.I) + (asymptote_ && !viaBase ? std::fabs(Vd0) : 0)) + Rs * m.err;
        const double dS = fErr * invF1 + 2 * (A * A + B) * s3 + 4 * u * std::fabs(step);
        const double dVd = dS + u * (std::fabs(Vd) + std::fabs(Vd0));
        // I is carried over the step from c, so Vd's own rounding does not
        // enter it, only the step's error.  With the diodes' exact
        // arguments (a two-diode cell off the asymptote, evaluateDoubleBounded)
        // G is within 12u of itself (e's 9u, the sum's), f1 within 14u, and
        // the step, beyond fErr over the slope, within 20u of itself (f1's
        // 14u once, as f / f1, and six roundings): 64u taken (the step is at
        // most 2^-20 of aMin, so G times that is far below u of I).  Near
        // the asymptote, where the residual takes (VBR - V) + c, I is a
        // function of s (exact at c): carried to c - step, it is off by its
        // slope times the root's error dS alone, and the divider takes
        // (VBR - V) + (c - step), without Vd's rounding (a unit of |Vd|,
        // which in reverse bias is several times V - Vd).  Elsewhere Vd's
        // bound as it always was.
        const double dStep = fc_.exactX && !asymptote_ ? fErr * invF1 + 2 * (A * A + B) * s3 + 64 * u * std::fabs(step)
                                                       : (viaBase ? dS : dVd);
        const double carry = m.G * step - m.dG * step * step * 0.5;
        const double Iexp = m.I + carry;
        const double errExp = m.err + m.G * dStep + m.g3 * s3 * (1.0 / 6) + 4 * u * std::fabs(carry) + u * std::fabs(Iexp);
        const double sNew = c - step;
        const double dVfinal = viaBase ? vbrV + sNew : Vd - Vt, Idiv = dVfinal / Rs;
        const double errDiv = ((viaBase ? dS + u * std::fabs(sNew) : dVd) + u * std::fabs(dVfinal)) / Rs + 2 * u * std::fabs(Idiv);
        const bool div = errDiv < errExp;
        const double I = div ? Idiv : Iexp, errI = div ? errDiv : errExp;
        const double limit = static_cast<double>(kDoubleShare);
        if (!(errI <= limit * std::fabs(I) && dVd <= limit * std::fabs(Vd) && I != 0)) return std::nullopt;
        return Point{V, I, Vd};
    }

    std::optional<Point> finishFastFrom(ld V, double c, ld Vdc, const MixedEval& m) const
    {
        const ld dV = Vdc - V;
        const double f = static_cast<double>(dV - k_.Rs * m.I);
        const double Rs = kd_.Rs, f1 = 1 + Rs * m.G, f2 = Rs * m.dG;
        // Halley: f / f' / (1 - f f'' / (2 f'^2)).
        const double step = 2 * f * f1 / (2 * f1 * f1 - f * f2);
        const double sVd = asymptote_ ? c : static_cast<double>(Vdc) - kd_.VBR;
        const double reach = 0x1p-20 * (asymptote_ ? std::min(kd_.aMin, sVd * invM2_) : kd_.aMin);
        if (!(std::fabs(step) <= reach)) return std::nullopt;
        const ld Vd = Vdc - step;
        const double invF1 = 1 / f1;
        const double A = std::fabs(f2) * 0.5 * invF1, B = Rs * m.g3 * invF1 / 6;
        const double s3 = std::fabs(step) * step * step;
        const double halley = 2 * (A * A + B) * s3;
        // The residual's roundings (Vdc - V, the product, the difference; f's
        // rounding to double moves the step by 2^-53 of itself) and I's
        // error, over the slope; Vd's own rounding.
        const double dVd0 = static_cast<double>(dV), Vdd = static_cast<double>(Vd), Id = static_cast<double>(m.I);
        const double fErr = 0x1p-63 * (std::fabs(dVd0) + Rs * std::fabs(Id) + std::fabs(static_cast<double>(Vdc))) + Rs * m.err;
        const double dVd = fErr * invF1 + halley + 0x1p-52 * std::fabs(step) + 0x1p-63 * std::fabs(Vdd);
        const double carry = m.G * step - m.dG * step * step / 2;
        const double errExp = m.err + m.G * dVd + m.g3 * s3 / 6 + 0x1p-52 * std::fabs(carry) + 0x1p-63 * std::fabs(Id);
        const ld dVfinal = Vd - V;
        const double errDiv = (dVd + 0x1p-63 * std::fabs(static_cast<double>(dVfinal))) / Rs + 0x1p-62 * std::fabs(Id);
        const bool div = errDiv < errExp;
        const ld I = div ? dVfinal * fc_.invRs : m.I + static_cast<ld>(carry);
        const double errI = div ? errDiv : errExp;
        const double limit = static_cast<double>(kFastShare);
        if (!(errI <= limit * std::fabs(static_cast<double>(I)) && dVd <= limit * std::fabs(Vdd))) return std::nullopt;
        return Point{V, I, Vd};
    }

    // The first u = -VBR 2^-j, j = 1, 2, ..., where `below` holds, as a
    // bracket: `below` is a sign in double, so the bracket reaches one
    // probe beyond on either side, where the sign is certain (the current
    // changes by the factor 2^M or more from probe to probe, far beyond a
    // double's rounding; at j = 0, Vd = 0, the sign is the bounds').
    // nullopt when it holds for no u down to the long double's least (the
    // current there beyond any double).  Unit steps of j to 2^-80, then
    // steps of 16 (a bracket of 2^16, which Newton and halving take in a
    // few dozen steps).
    template <class Below>
    std::optional<std::pair<ld, ld>> nearAsymptote(Below below) const
    {
        auto probe = [this](int j) { return std::ldexp(-k_.VBR, -j); };
        int before = 0, beforeThat = 0;  // j of the last two probes above
        for (int j = 1; j <= 16000; j += j < 80 ? 1 : 16) {
            const ld u = probe(j);
            if (!(u > 0)) break;
            const double ud = static_cast<double>(u);
            if (!(ud > 0) ? below(DBL_MIN) : below(ud)) {
                const int next = j < 80 ? j + 1 : j + 16;
                const ld low = probe(next) > 0 ? probe(next) : std::nextafter(ld(0), ld(1));
                return std::pair{low, probe(beforeThat)};
            }
            beforeThat = before;
            before = j;
        }
        return std::nullopt;
    }
    double outOfReach() const
    {
        const ld I = at(k_, std::ldexp(-k_.VBR, -16000)).I;
        return I <= DBL_MAX ? static_cast<double>(I) : DBL_MAX;
    }

    const Coeffs<hp>& precise() const
    {
        if (!hp_) hp_.emplace(c_, d2_);
        return *hp_;
    }

    // fast: the explicit current from evaluateMixed first, with the double
    // exponentials, then expm1l, where its bound allows.
    Result<Point, Why> explicitAt(ld V, bool fast) const
    {
        if (asymptote_ && !(V > k_.VBR)) return why(Why::Kind::BelowBreakdown, -1, static_cast<double>(k_.VBR));
        MixedEval m;
        if (fast && evaluateMixed<false>(k_, kd_, fc_, V, V - k_.VBR, m) && m.err <= kFastShare * std::fabs(m.I))
            return Point{V, m.I, V};
        if (fast && evaluateMixed<true>(k_, kd_, fc_, V, V - k_.VBR, m) && m.err <= kFastShare * std::fabs(m.I))
            return Point{V, m.I, V};
        const Eval<ld> e = evaluate(k_, V);
        if (e.err <= kLongDoubleShare * std::fabs(e.I)) return Point{V, e.I, V};
        return Point{V, static_cast<ld>(evaluate(precise(), hp(V)).I), V};
    }

    // u after its last step `step` from the point of `e`.
    // A two-diode cell without breakdown by Voc: one Newton step from the
    // long double root u (Vd = u, base 0) on the residual with the exact
    // diode arguments (evaluateExactArgument), I carried over the step from
    // u, where it was evaluated, so that Vd's rounding does not enter it
    // (G |Vd| 2^-64 would be x units of IL again).  The residual c0 + u - Rs I:
    // c0 + u exact where u and V are within a factor 2 (Sterbenz; Vd near V
    // by Voc), else a unit of it; Rs I two (Rs's rounding, the product), the
    // difference one of f, and Rs times I's error.  The step: that over the
    // slope, and 4 units of itself (the quotient, the slope's roundings);
    // Newton's remainder below G / aMin step^2 (d2I/dVd2 = sum of I0 e^x / a^2).
    // I: its error, G times the step's, 4 units of G step and one of I.
    // nullopt where that is not within kLongDoubleShare (the 113-bit finish).
    std::optional<Point> finishExactArgument(ld V, ld u) const
    {
        const Coeffs<hp>& kh = precise();
        if (!exactArg_) exactArg_.emplace(exactReciprocal(kh.a), exactReciprocal(kh.a2));
        const Eval<ld> ex = evaluateExactArgument(k_, exactArg_->first, exactArg_->second, u);
        if (!(ex.err <= LDBL_MAX) || !(u > 0) || !(V > 0)) return std::nullopt;
        const ld c0 = -V, cu = c0 + u, RsI = k_.Rs * ex.I, f = cu - RsI, f1 = 1 + k_.Rs * ex.G;
        const bool sterbenz = V >= u / 2 && V <= 2 * u;
        const ld fErr = (sterbenz ? 0 : kLdUnit * std::fabs(cu)) + kLdUnit * (2 * std::fabs(RsI) + std::fabs(f)) + k_.Rs * ex.err;
        const ld step = f / f1;
        const ld errStep = fErr / f1 + kLdUnit * 4 * std::fabs(step) + ex.G / k_.aMin * step * step;
        const ld carry = ex.G * step, I = ex.I + carry, Vd = u - step;
        const ld errI = ex.err + ex.G * errStep + kLdUnit * (4 * std::fabs(carry) + std::fabs(I));
        const ld dVd = errStep + kLdUnit * std::fabs(Vd);
        if (!(errI <= kLongDoubleShare * std::fabs(I) && dVd <= kLongDoubleShare * std::fabs(Vd))) return std::nullopt;
        return Point{V, I, Vd};
    }

    Result<Point, Why> finishAtVoltage(ld V, ld u, const Eval<ld>& e, ld step) const
    {
        // u is off by the residual's roundings over its slope, and by its
        // own last units; Vd = base + u by one more rounding.
        const ld c0 = base_ - V;
        const ld fErr = kLdUnit * 2 * (std::fabs(c0) + std::fabs(u)) + k_.Rs * e.err;
        const ld du = fErr / (1 + k_.Rs * e.G) + kLdUnit * 4 * std::fabs(u);
        const ld Vd = base_ + u;
        const ld dVd = du + kLdUnit * std::fabs(Vd);
        // I either explicit, carried over the last step to first order (what
        // is left, the step's square times the curvature, is below 2^-90 of
        // the scale), or as the divider (Vd - V) / Rs, whichever is the
        // better bounded.
        const ld Iexp = e.I + e.G * step, errExp = e.err + e.G * du;
        const ld Idiv = (c0 + u) / k_.Rs;
        const ld errDiv = (du + kLdUnit * 2 * (std::fabs(c0) + std::fabs(u))) / k_.Rs + kLdUnit * 2 * std::fabs(Idiv);
        const bool div = errDiv < errExp;
        const ld I = div ? Idiv : Iexp, errI = div ? errDiv : errExp;
        if (errI <= kLongDoubleShare * std::fabs(I) && dVd <= kLongDoubleShare * std::fabs(Vd)) return Point{V, I, Vd};
        if (k_.I02 > 0 && k_.B == 0 && !asymptote_)
            if (const std::optional<Point> p = finishExactArgument(V, u)) return *p;
        if (k_.B > 0 && k_.g > 0 && k_.I02 == 0)
            if (const std::optional<Point> p = finishBreakdownExact(V, Vd)) return *p;
        // 113-bit Newton steps on the same residual from u.
        const Coeffs<hp>& k = precise();
        const hp base = asymptote_ ? k.VBR : hp(0), c0h = base - hp(V);
        hp x = u, Ih = 0;
        for (int i = 0; i < kMaxPreciseSteps; ++i) {
            const Eval<hp> h = preciseAt(x);
            const hp step = (c0h + x - k.Rs * h.I) / (1 + k.Rs * h.G);
            x -= step;
            Ih = h.I + h.G * step;  // I carried over the step to first order
            if (abs(step) <= kPreciseStepDone * (abs(base + x) + k.aMin)) break;
        }
        return Point{V, static_cast<ld>(Ih), static_cast<ld>(base + x)};
    }

    // I and G at u in 113 bits for the finish, with the breakdown term (a
    // 113-bit logarithm and exponential, most of the finish's cost) in long
    // double where that is exact enough: t = s / -VBR with s and Vd rounded
    // from 113 bits (a unit each), the rest as `evaluate` weighs it, so the
    // term is within 4 (10 + 2 M (1 + |ln t|)) units of 2^-64 of itself.
    // That moves I by as much at most, the finish's current by no more (its
    // step takes Rs times it over 1 + Rs G back), and G's relative 2^-60
    // only the step's square.  Where it is below an eighth of 1e-15 of the
    // floor (1e-6 of Isc, shortCircuitFloor) it fits the budget beside the
    // final rounding (1.1e-16 of I) and the 113-bit roundings (1e-34 of the
    // terms); elsewhere, and without breakdown, all in 113 bits.
    Eval<hp> preciseAt(const hp& u) const
    {
        const Coeffs<hp>& k = precise();
        if (!(k_.B > 0 && k_.g > 0)) return at(k, u);
        const hp Vd = asymptote_ ? k.VBR + u : u, s = asymptote_ ? u : u - k.VBR;
        const BreakdownTerm b = breakdownTerm(static_cast<ld>(Vd), static_cast<ld>(s));
        if (!(b.err <= 0.125L * 1e-21L * shortCircuitFloor())) return at(k, u);
        if (!hpNoBreakdown_) {
            hpNoBreakdown_.emplace(k);
            hpNoBreakdown_->B = 0;
        }
        const Eval<hp> rest = evaluate(*hpNoBreakdown_, Vd, s);
        return {rest.I - hp(b.I), rest.G + hp(b.G), 0};
    }

    // The breakdown term B g Vd t^-M in long double at Vd and s = Vd - VBR,
    // each within a unit of 2^-64 of itself: its value, slope, curvature's
    // magnitude and error bound (as preciseAt weighs it).
    struct BreakdownTerm {
        ld I, G, dG, err;
    };
    BreakdownTerm breakdownTerm(ld Vd, ld s) const
    {
        const ld t = s / -k_.VBR;
        const ld lnt = k_.M == 0 ? ld(0) : std::log(t);
        const ld pw = k_.M == 0 ? ld(1) : std::exp(-k_.M * lnt);
        const ld Bpw = k_.B * k_.g * pw, brk = Bpw * Vd;
        return {brk, Bpw * (1 - k_.M * Vd / s), std::fabs(Bpw * (k_.M / s) * ((k_.M + 1) * Vd / s - 2)),
                4 * kLdUnit * std::fabs(brk) * (10 + 2 * k_.M * (1 + std::fabs(lnt)))};
    }

    // A cell with breakdown and one diode by Voc: finishExactArgument's
    // step (there the argued bounds) from Vd, the long double root (base +
    // u rounded: the step starts anywhere that close), the breakdown term
    // beside the exact diode and shunt in long double (breakdownTerm; one
    // more unit of I for the difference), Newton's remainder with the
    // term's curvature too.  The points down to I near 3e-3 of IL stay in
    // long double.
    std::optional<Point> finishBreakdownExact(ld V, ld Vd0) const
    {
        if (!(Vd0 > 0) || !(V > 0)) return std::nullopt;
        const Coeffs<hp>& kh = precise();
        if (!exactArg_) exactArg_.emplace(exactReciprocal(kh.a), exactReciprocal(kh.a2));
        const Eval<ld> rest = evaluateExactArgument(k_, exactArg_->first, exactArg_->second, Vd0);
        const BreakdownTerm b = breakdownTerm(Vd0, Vd0 - k_.VBR);
        const ld Ia = rest.I - b.I, G = rest.G + b.G;
        const ld errIa = rest.err + b.err + kLdUnit * std::fabs(Ia);
        if (!(errIa <= LDBL_MAX) || !(std::fabs(Ia) <= LDBL_MAX) || !(G > 0 && G <= LDBL_MAX)) return std::nullopt;
        const ld c0 = -V, cu = c0 + Vd0, RsI = k_.Rs * Ia, f = cu - RsI, f1 = 1 + k_.Rs * G;
        const bool sterbenz = V >= Vd0 / 2 && V <= 2 * Vd0;
        const ld fErr = (sterbenz ? 0 : kLdUnit * std::fabs(cu)) + kLdUnit * (2 * std::fabs(RsI) + std::fabs(f)) + k_.Rs * errIa;
        const ld step = f / f1;
        const ld errStep = fErr / f1 + kLdUnit * 4 * std::fabs(step) + (G / k_.aMin + b.dG) * step * step;
        const ld carry = G * step, I = Ia + carry, Vd = Vd0 - step;
        const ld errI = errIa + G * errStep + kLdUnit * (4 * std::fabs(carry) + std::fabs(I));
        const ld dVd = errStep + kLdUnit * std::fabs(Vd);
        if (!(errI <= kLongDoubleShare * std::fabs(I) && dVd <= kLongDoubleShare * std::fabs(Vd))) return std::nullopt;
        return Point{V, I, Vd};
    }

    // Isc from below: at short circuit Vd = Rs Isc <= Rs IL (the losses are
    // >= 0 there), and I falls with Vd, so Isc >= I(Rs IL) less its error
    // (Vd taken a little above Rs IL, past its rounding).  0 where that
    // says nothing (a dark cell, a huge Rs).
    ld shortCircuitFloor() const
    {
        if (!iscFloor_) {
            const Eval<ld> e = evaluate(k_, k_.Rs * k_.IL * (1 + 0x1p-60L));
            const ld low = e.I - e.err;
            iscFloor_ = std::isfinite(low) && low > 0 ? low : ld(0);
        }
        return *iscFloor_;
    }

    Result<Point, Why> finishAtCurrent(ld I, ld u, const Eval<ld>& e) const
    {
        const ld du = e.err / e.G + kLdUnit * 4 * std::fabs(u);
        const ld c1 = base_ - k_.Rs * I;
        const ld V = c1 + u, Vd = base_ + u;
        const ld errV = du + kLdUnit * 2 * (std::fabs(base_) + 2 * k_.Rs * std::fabs(I) + std::fabs(u));
        const ld dVd = du + kLdUnit * std::fabs(Vd);
        if (errV <= kLongDoubleShare * std::fabs(V) && dVd <= kLongDoubleShare * std::fabs(Vd)) return Point{V, I, Vd};
        const Coeffs<hp>& k = precise();
        const hp base = asymptote_ ? k.VBR : hp(0);
        hp x = u;
        for (int i = 0; i < kMaxPreciseSteps; ++i) {
            const Eval<hp> h = at(k, x);
            const hp step = (hp(I) - h.I) / h.G;
            x -= step;
            if (abs(step) <= kPreciseStepDone * (abs(base + x) + k.aMin)) break;
        }
        return Point{static_cast<ld>(base + x - k.Rs * hp(I)), I, static_cast<ld>(base + x)};
    }

    ReverseCell c_;
    SecondDiode d2_;
    Coeffs<ld> k_;
    Coeffs<double> kd_{c_, d2_};
    bool asymptote_;
    ld base_;
    // Breakdown or a second diode: the fast path (evaluateDouble,
    // evaluateMixed); without either the code as it always was.
    bool fast_ = k_.B > 0 || k_.I02 > 0;
    FastCoeffs fc_{k_};
    // 1 / (M + 2): the final step's reach near the asymptote, 2^-20 of
    // s / (M + 2), taken as a product (a unit either way is no matter).
    double invM2_ = 1 / (kd_.M + 2);
    std::optional<detail::Model> start_;
    mutable std::optional<Coeffs<hp>> hp_;
    // The breakdown finish's 113-bit coefficients without the term
    // (preciseAt) and its floor on Isc, once needed.
    mutable std::optional<Coeffs<hp>> hpNoBreakdown_;
    mutable std::optional<ld> iscFloor_;
    // 1 / a and 1 / a2 as hi + lo (evaluateExactArgument), once needed.
    mutable std::optional<std::pair<ExactReciprocal, ExactReciprocal>> exactArg_;
};

// A long double value as a double, or why not.
std::optional<Why> outsideDouble(ld v)
{
    const ld a = std::fabs(v);
    if (!(a <= DBL_MAX)) return why(Why::Kind::AboveDoubleRange);
    if (a != 0 && a < DBL_MIN) return why(Why::Kind::BelowDoubleRange);
    return std::nullopt;
}

// v as a double keeps its digits (outsideDouble has nothing to say).
bool fitsDouble(ld v)
{
    const ld a = std::fabs(v);
    return a <= DBL_MAX && (a >= DBL_MIN || a == 0);
}

Result<BiasPoint, Why> toDouble(const Result<Point, Why>& r)
{
    if (!r) return r.why();
    for (const ld v : {r->V, r->I, r->Vd})
        if (auto why = outsideDouble(v)) return *why;
    return BiasPoint{static_cast<double>(r->V), static_cast<double>(r->I), static_cast<double>(r->Vd)};
}

std::optional<Why> breakdownInvalid(const Breakdown& b)
{
    const double v[3] = {b.factor, b.voltage, b.exp};
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(v[i])) return why(Why::Kind::BreakdownNotFinite, i, 0);
    if (b.factor < 0) return why(Why::Kind::BreakdownOutOfDomain, kBreakdownFactor, b.factor);
    if (b.voltage >= 0) return why(Why::Kind::BreakdownOutOfDomain, kBreakdownVoltage, b.voltage);
    if (b.exp < 0) return why(Why::Kind::BreakdownOutOfDomain, kBreakdownExp, b.exp);
    // The breakdown term's slope, B g t^-M (1 - M Vd / (Vd - VBR)), is
    // least at t = (M + 1) / (M - 1), where it is -B g ((M - 1) / (M + 1))^(M + 1);
    // the shunt's g outweighs it while that factor times B is below 1.
    if (b.exp > 1 && b.factor > 0) {  // (B = 0: nothing to outweigh)
        const ld M = b.exp;
        const ld least = std::pow((M - 1) / (M + 1), M + 1);
        if (b.factor * least >= 1) return why(Why::Kind::BreakdownNotMonotone, kBreakdownFactor, b.factor);
    }
    return std::nullopt;
}

std::optional<Why> secondDiodeInvalid(const SecondDiode& d)
{
    if (!std::isfinite(d.Jo2)) return why(Why::Kind::SecondDiodeNotFinite, kSecondDiodeJo2, 0);
    if (!std::isfinite(d.n2)) return why(Why::Kind::SecondDiodeNotFinite, kSecondDiodeN2, 0);
    if (d.Jo2 < 0) return why(Why::Kind::SecondDiodeOutOfDomain, kSecondDiodeJo2, d.Jo2);
    if (d.n2 <= 0) return why(Why::Kind::SecondDiodeOutOfDomain, kSecondDiodeN2, d.n2);
    return std::nullopt;
}

}  // namespace

std::optional<ReverseWhy> reverseCellInvalid(const ReverseCell& c, const SecondDiode& d2)
{
    CellParameters p = c.cell;
    if (std::isinf(p.Rsh) && p.Rsh > 0) p.Rsh = 1;  // a dark cell's infinite shunt
    if (const auto fault = referenceInvalid(p)) return Why{Why::Kind::CellInvalid, -1, 0, *fault};
    if (c.cells < 1 || c.cells > kMaxSeriesCells) return why(Why::Kind::CellsOutOfRange, -1, static_cast<double>(c.cells));
    if (auto why = breakdownInvalid(c.breakdown)) return why;
    return secondDiodeInvalid(d2);
}

Result<BiasPoint, ReverseWhy> pointAtVoltage(const ReverseCell& c, double V, const SecondDiode& d2)
{
    if (auto why = reverseCellInvalid(c, d2)) return *why;
    if (!std::isfinite(V)) return why(Why::Kind::ValueNotFinite);
    return toDouble(Solver(c, d2).atVoltage(V));
}

Result<BiasPoint, ReverseWhy> pointAtCurrent(const ReverseCell& c, double I, const SecondDiode& d2)
{
    if (auto why = reverseCellInvalid(c, d2)) return *why;
    if (!std::isfinite(I)) return why(Why::Kind::ValueNotFinite);
    return toDouble(Solver(c, d2).atCurrent(I));
}

Result<std::vector<std::optional<double>>, ReverseWhy> breakdownCurve(const ReverseCell& c,
                                                                       std::span<const double> V,
                                                                       const SecondDiode& d2)
{
    if (auto why = reverseCellInvalid(c, d2)) return *why;
    std::vector<std::optional<double>> J(V.size());
    if (c.breakdown.factor == 0 && d2.Jo2 == 0 && c.cells == 1 && !std::isinf(c.cell.Rsh)) {
        std::vector<double> Jr(V.size());
        const auto curve = referenceCurve(c.cell, V, Jr);
        const std::size_t end = curve ? V.size() : curve.why().point;
        for (std::size_t i = 0; i < end; ++i) J[i] = Jr[i];
        return J;
    }
    const Solver s(c, d2);
    // Each point starts from the sextic through the solver's variables
    // (the diode voltages, or near the asymptote their distances to VBR) of
    // the (up to) seven before the point before it, the quartic through five
    // without the asymptote (good to 1e-9 or better on a curve of a few
    // hundred points), Solver::atVoltageNear.  Leaving out
    // the point just before makes each point's search independent of its
    // neighbour's: two points' chains of dependent operations (libm calls,
    // divisions) overlap in the processor, where one after the other they
    // would each wait for the last.  The point just solved waits in
    // `pending` until the next point's start is taken.
    constexpr int kKnown = 7;
    const int use = hasAsymptote(c.breakdown, c.cell) ? 7 : 5;  // points for the start (extrapolated)
    double knownV[kKnown];
    double knownVd[kKnown];  // Solver::variable: a double's digits are plenty for a start
    int known = 0;
    std::optional<std::pair<double, double>> pending;
    auto remember = [&](double v, double vd) {
        for (int j = std::min(known, use - 1); j > 0; --j) {
            knownV[j] = knownV[j - 1];
            knownVd[j] = knownVd[j - 1];
        }
        knownV[0] = v;
        knownVd[0] = vd;
        known = std::min(known + 1, use);
    };
    for (std::size_t i = 0; i < V.size(); ++i) {
        if (!std::isfinite(V[i])) continue;
        const Result<Point, Why> p = known > 0 ? s.atVoltageNear(V[i], detail::extrapolated(knownV, knownVd, known, V[i]))
                                               : s.atVoltage(V[i]);
        if (pending) remember(pending->first, pending->second);
        pending.reset();
        if (!p) {
            known = 0;
            continue;
        }
        // As toDouble, without its copies where all three values are
        // normal doubles (or 0).
        if (fitsDouble(p->V) && fitsDouble(p->I) && fitsDouble(p->Vd)) {
            J[i] = -static_cast<double>(p->I);
        } else if (const Result<BiasPoint, Why> r = toDouble(p)) {
            J[i] = -r->I;
        }
        pending = std::pair{V[i], s.variable(*p)};
    }
    return J;
}

ReferenceFigures breakdownFigures(const CellParameters& p, const Breakdown& b, const SecondDiode& d2)
{
    if (b.factor == 0 && d2.Jo2 == 0) return referenceFigures(p);
    ReferenceFigures f;
    f.invalid = referenceInvalid(p);
    if (f.invalid) return f;
    if (auto why = breakdownInvalid(b)) {
        f.invalid = ParameterWhy{why->kind == Why::Kind::BreakdownNotFinite ? ParameterWhy::Kind::NotFinite
                                                                            : ParameterWhy::Kind::Negative,
                                 -1, why->value};
        return f;
    }
    if (auto why = secondDiodeInvalid(d2)) {
        f.invalid = ParameterWhy{why->kind == Why::Kind::SecondDiodeNotFinite ? ParameterWhy::Kind::NotFinite
                                                                              : ParameterWhy::Kind::Negative,
                                 -1, why->value};
        return f;
    }
    const Solver s(ReverseCell{p, b, 1}, d2);
    auto put = [&f](std::optional<double> ReferenceFigures::*member, ld v) { putFigure(f, member, v); };
    const Result<Point, Why> oc = s.atCurrent(0);
    const Result<Point, Why> sc = s.atVoltage(0, std::nullopt, false);
    if (!oc || !sc) {  // no conduction: the shunt and the diode both absent cannot happen (Rsh finite)
        for (const char* name : {"Voc", "Isc", "Vmp", "Imp", "Pmax", "FF", "efficiency", "Roc", "Rsc"})
            f.notes.push_back({referenceFigureIndex(name), FigureGap::AboveDoubleRange});
        return f;
    }
    const ld Rs = p.Rs;
    put(&ReferenceFigures::Voc, oc->V);
    put(&ReferenceFigures::Isc, sc->I);
    put(&ReferenceFigures::Roc, Rs + 1 / s.slope(oc->Vd));
    put(&ReferenceFigures::Rsc, Rs + 1 / s.slope(sc->Vd));
    const ld IL = s.coeffs().IL;
    if (IL == 0 || !(sc->I > 0) || !(oc->V > 0)) {
        const FigureGap gap = IL == 0 ? FigureGap::NoPhotocurrent : FigureGap::NoPower;
        for (const char* name : {"Vmp", "Imp", "Pmax", "FF", "efficiency"})
            f.notes.push_back({referenceFigureIndex(name), gap});
        return f;
    }
    // dP/dVd = (1 + Rs G) I - V G = I (1 + 2 Rs G) - Vd G: positive at short
    // circuit, negative at open circuit; divided by G (> 0), so that a huge
    // G does not overflow it.  TOMS 748 brackets the root to 2^-62 of Vd
    // (1e-19 relative where P is flat: Vmp, and Imp through it, to that;
    // Pmax to its square).  Where the diode voltages at short and open
    // circuit round to one value (a huge Rs G, or a second diode of an
    // ideality near 0, a step at Vd = 0) there is no bracket in Vd.
    // (I and G from one evaluation: current() and slope() would take two.)
    auto h = [&s, Rs](ld Vd) {
        const Eval<ld> e = s.evaluation(Vd);
        return e.I * (1 / e.G + 2 * Rs) - Vd;
    };
    const ld from = sc->Vd, to = oc->Vd;
    const ld hFrom = from < to ? h(from) : ld(0), hTo = from < to ? h(to) : ld(0);
    ld Vmp = 0, Imp = 0;
    if (hFrom > 0 && hTo < 0) {
        std::uintmax_t iterations = 200;
        const auto bracket = boost::math::tools::toms748_solve(h, from, to, hFrom, hTo,
                                                               boost::math::tools::eps_tolerance<ld>(62), iterations);
        const ld Vdmp = bracket.first + (bracket.second - bracket.first) / 2;
        Imp = s.current(Vdmp);
        Vmp = Vdmp - Rs * Imp;
    } else {
        // Where Rs G is beyond 1e19 the diode voltage barely moves between
        // short and open circuit (below its resolution): the root in the
        // current instead, dP/dI = V(I) - I (Rs + 1 / G) (each V an exact
        // solve), positive at 0 A, negative at Isc.
        auto q = [&s, Rs](ld I) {
            const Result<Point, Why> p = s.atCurrent(I);
            return p ? p->V - I * (Rs + 1 / s.slope(p->Vd)) : ld(0);
        };
        std::uintmax_t iterations = 200;
        const ld top = sc->I;
        if (!(q(top) < 0) || !(q(0) > 0)) {
            for (const char* name : {"Vmp", "Imp", "Pmax", "FF", "efficiency"})
                f.notes.push_back({referenceFigureIndex(name), FigureGap::NoPower});
            return f;
        }
        const auto bracket =
            boost::math::tools::toms748_solve(q, ld(0), top, boost::math::tools::eps_tolerance<ld>(62), iterations);
        Imp = bracket.first + (bracket.second - bracket.first) / 2;
        const Result<Point, Why> p = s.atCurrent(Imp);
        Vmp = p ? p->V : 0;
    }
    const ld Pmax = Vmp * Imp;
    put(&ReferenceFigures::Vmp, Vmp);
    put(&ReferenceFigures::Imp, Imp);
    put(&ReferenceFigures::Pmax, Pmax);
    put(&ReferenceFigures::FF, Pmax / (oc->V * sc->I));
    put(&ReferenceFigures::efficiency, Pmax * 100 / (static_cast<ld>(kPin) * p.S));
    return f;
}

}  // namespace brenvik
