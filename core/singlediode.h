// The single-diode model in long double, shared by the exact figures and
// the curve fit: the current at a terminal voltage from the Lambert W closed
// form, alone where the diode carries little of the current, else polished
// by Newton steps on the implicit equation.  Internal to core/.
#pragma once

#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include <boost/math/special_functions/lambert_w.hpp>

#include "core/cell.h"
#include "core/xfloat.h"

namespace brenvik::detail {

using brenvik::ld;

// exp(L) for L below this fits a double (e^709.78 = DBL_MAX); 700 leaves a
// margin for the rounding of L itself, so Boost's W in double takes K e^y
// as it is.
inline constexpr ld kDoubleExpArgument = 700;
// From here on ln(w) / w is below 1e-297, far under the long double
// resolution: W0(e^L) = L - ln L to the last bit, and L stays a double.
inline constexpr ld kAsymptoticW = 1e300;
// W0(e^L) for kDoubleExpArgument <= L < kAsymptoticW from its asymptotic
// series in l = ln L (Corless et al., "On the Lambert W function", 1996,
// eq. 4.19) up to the L^-4 term: L - l + l/L + l(l - 2)/(2L^2)
// + l(6 - 9l + 2l^2)/(6L^3) + l(-12 + 36l - 22l^2 + 3l^3)/(12L^4).  The
// first term left out is about (l/L)^5, 4e-11 of w at L = 700; measured
// against 50 digits at 20 000 arguments from 700 to 1e300 the sum in double
// is within 1.22 units in the last place (2.7e-16 of w).  One logarithm and
// one division, where Newton on w + ln w = L needed three and five.
inline double largeW(double L)
{
    // The bracketed coefficients as products, so that no division but 1 / L
    // is left (-11/6 and 1/3 are rounded, far below the terms' weight), and
    // the four terms side by side rather than nested, for a shorter chain.
    const double l = std::log(L), r = 1 / L;
    const double t2 = l * (l * 0.5 - 1);
    const double t3 = l * (1 + l * (-1.5 + l * (1.0 / 3)));
    const double t4 = l * (-1 + l * (3 + l * (-11.0 / 6 + l * 0.25)));
    return (L - l) + (r * (l + r * t2) + r * r * r * (t3 + r * t4));
}
// y - w with w from a double keeps |x| / w of the double's 53 bits; while
// that fraction is at least 2^-10 the start is good to 1e-13 of x and one long
// double Newton step finishes it; below, ln w - ln K is the better start.
inline constexpr ld kCancelledDivisor = 1024;
// Newton steps on A x + B expm1(x) = b after the W start.  The start is off by
// at most about 1e-13 absolute; since F''/(2F') <= e^|e| / 2, each step at
// least squares an error below 0.69, so 16 steps take any start below the
// smallest long double (1e-4951).  The usual start needs one step; across
// 200 000 parameter sets spread over 1e-300..1e300 the most was 5.
inline constexpr int kMaxPolishSteps = 16;
inline constexpr ld kLdEpsilon = std::numeric_limits<ld>::epsilon();  // 2^-63
// The exponential may come from the double form (expm1ViaDouble: within one
// unit in the double's last place, 2.2e-16 of e^x; glibc's exp and expm1
// measured within half of that over 3e5 arguments each) while what that
// moves J by is at most |J| times it: J is then off by at most 2.2e-16 of
// itself before its own rounding to double (another 1.1e-16), a third of the
// 1e-15 the figures and curves promise.  With the diode's current
// D = I0 e^x, the move is D / (1 + Rs g + Rs D / a) times the exponential's
// error (polishedAt): the series resistance damps it, since a larger diode
// current lowers Vd.
inline constexpr ld kDoubleExpMargin = 1;

// W0(z) for 0 <= z <= 1e-3 from its series, sum of (-k)^(k-1) z^k / k!: the
// first term left out, 16807/720 z^7, is at most 2.4e-17 of w, below the
// double's resolution, so this is as good as Boost's W and cheaper by half
// on the lower part of a curve, where z is small.
inline constexpr ld kWSeriesArgument = -6.9077552789821371;  // ln 1e-3
inline double smallW(double z)
{
    return z * (1 + z * (-1 + z * (1.5 + z * (-8.0 / 3 + z * (125.0 / 24 + z * (-54.0 / 5))))));
}

// e^L in double for L below kDoubleExpArgument: the double exponential at L
// rounded to double, carried over the rest L - (double)L to first order.
// Without that step a rounding of L (up to 1.1e-16 |L| absolute, 8e-14 at
// L = 700) would go into e^L as a relative error; with it e^L is within about
// 1.5 units in the double's last place (the exponential's error and the
// final rounding).
inline double expCarried(ld L)
{
    const double Ld = static_cast<double>(L);
    const ld e = std::exp(Ld);
    return static_cast<double>(e + e * (L - Ld));
}

// ln v for a double v >= 1 to about 2^-54 absolute: glibc's log is within
// 0.52 units in the last place of its result, and ln v itself (up to 690
// for v < 1e300) has units of up to 2^-43, but ln z with z = v 2^-k in
// [sqrt(1/2), sqrt(2)) is at most 0.35 and its units at most 2^-54.  k ln 2
// in long double adds a rounding of 2^-64 of itself for ln 2 and one for the
// product, the sum one more of ln v: within 2^-54 + 2^-62 ln v in all.
inline constexpr double kSqrtHalf = std::numbers::sqrt2 / 2;
struct ReducedLog {
    double lnz;  // ln z
    int k;
    ld value() const { return lnz + k * std::numbers::ln2_v<ld>; }
};
inline ReducedLog reducedLog(double v)
{
    int k = 0;
    double z = std::frexp(v, &k);  // v = z 2^k, z in [1/2, 1): exact
    if (z < kSqrtHalf) {
        z *= 2;
        --k;
    }
    return {std::log(z), k};
}
inline constexpr ld kReducedLogError = 0x1p-54L;        // absolute
inline constexpr ld kReducedLogErrorPerLog = 0x1p-62L;  // times ln v

// W0(e^L) for kDoubleExpArgument <= L < kAsymptoticW: largeW's w0 and one
// Newton step on f(w) = w + ln w - L, w = w0 - f(w0) w0 / (1 + w0).  By
// Sterbenz' lemma (w0 - L) + ln w0 is exact in long double (w0 lies within
// a factor 2 of L, ln w0 within one of L - w0), so f(w0) is off by the
// error of ln w0 alone (reducedLog), and w by as much, absolute.  What Newton leaves, about
// (2.7e-16)^2 / 2 of w, and the final rounding, 2^-64 of w, are far below a
// double's resolution: w is good to about 1e-19 of itself (measured against
// 50 digits), exact enough for the closed form where the diode carries most
// of the current (closedForm), with one more logarithm in double instead of
// a Newton step with its exponential.
//
// The double work (three calls into libm) is done out of line, apart from
// the long double work: every call makes the caller store and reload each
// long double it holds, and long double stores are slow.
struct LargeWStart {
    double w0, step;  // w0 / (1 + w0): the Newton step's factor on w + ln w = L
    ReducedLog lnw0;
};
[[gnu::noinline]] inline LargeWStart largeWStart(double L)
{
    const double w0 = largeW(L);
    return {w0, w0 / (1 + w0), reducedLog(w0)};
}
inline ld refinedLargeW(ld L)
{
    const LargeWStart s = largeWStart(static_cast<double>(L));
    const ld f = (s.w0 - L) + s.lnw0.value();
    return s.w0 - f * s.step;
}

// W0(e^L).  Below kDoubleExpArgument from the series or Boost's W in double
// (a tenth of the cost of its long double form), of e^L within 1.5 units in
// the last place: measured against 50 digits over 2e5 arguments each, the
// series and Boost's W are within 0.75 and 0.96 units of W at their
// argument, and an error e in z moves w by e / (1 + w), so w is within 2.5
// units (5.6e-16 of itself).  Above, where e^L would overflow a double,
// refinedLargeW, within kReducedLogError + kReducedLogErrorPerLog ln w
// absolute.
//
// wBelowDoubleExp is out of line for the reason given at largeWStart: its
// calls into libm and Boost then cost the caller one round of stores
// instead of two.
[[gnu::noinline]] inline double wBelowDoubleExp(ld L)
{
    return L < kWSeriesArgument ? smallW(expCarried(L)) : boost::math::lambert_w0(expCarried(L));
}
inline ld lambertWOfExp(ld L)
{
    if (L < kDoubleExpArgument) return wBelowDoubleExp(L);
    if (L >= kAsymptoticW) return L - std::log(L);
    return refinedLargeW(L);
}

// x = y - w with w = W0(K e^y), given ln K, from the closed form: accurate
// to about 1e-16 relative in w, and the caller's Newton steps on the
// implicit equation in long double take x to the full extended precision.
// w itself is K e^x, for free.
struct WStart {
    ld x, w;
};

inline WStart startFrom(ld lnK, ld y, ld w)
{
    // Where y - w cancels (|x| < w / kCancelledDivisor), w e^w = K e^y gives
    // it as ln w - ln K instead, which does not.
    const ld x = y - w;
    if (w <= 1 || std::fabs(x) * kCancelledDivisor >= w) return {x, w};
    return {(w < kAsymptoticW ? std::log(static_cast<double>(w)) : std::log(w)) - lnK, w};
}

inline WStart yMinusW(ld lnK, ld y) { return startFrom(lnK, y, lambertWOfExp(lnK + y)); }

// F(x) = A x + B expm1(x) - b with A > 0, B > 0 and, for speed, ln(B / A)
// and 1 / A worked out once.
struct DiodeEquation {
    ld A, B, lnBA, invA;

    DiodeEquation(ld A_, ld B_, ld lnBA_) : A(A_), B(B_), lnBA(lnBA_), invA(1 / A_) {}
};

// The root x of F(x) = 0, with expm1 at the x before the last step (em1) and
// that step, so that a caller can carry values to first order instead of
// calling expm1 again.
struct DiodeRoot {
    ld x, em1, step;
};

// F is increasing and convex: from the W start (exact to about 1e-16 in x
// where x is not small, about 1e-16 |y| absolute where y - w cancels) Newton
// converges quadratically, the error after a step s being at most about s^2.
// Steps stop once s^2 is below the long double resolution of x and the step
// is no larger than x (a step from an x far larger than the root carries
// that x's rounding into the result).
//
inline constexpr double kLn2 = 0.69314718055994531;

// expm1(x) to the double's relative rounding (1.1e-16 of the result), x in
// long double below kDoubleExpArgument: the double form at x rounded to
// double, carried over the rest r = x - (double)x (|r| <= 2^-53 |x|) to first
// order, since e^x = e^xd (1 + r + ...).  Without that step e^x would be off
// by up to 1.1e-16 |x| of itself.
//
// Where |x| >= ln 2, e^xd - 1 is as good (e^x - 1 >= e^x / 2 or <= -1/2: at
// most 2.2e-16 of the result) and exp costs a third of expm1.
//
// carriedExpm1 is the carrying step alone, for a caller that has e^xd.
inline ld carriedExpm1(ld x, double xd, ld em1) { return em1 + (em1 + 1) * (x - xd); }
inline ld expm1ViaDouble(ld x)
{
    const double xd = static_cast<double>(x);
    return carriedExpm1(x, xd, std::fabs(xd) >= kLn2 ? std::exp(xd) - 1.0L : std::expm1(xd));
}

// expm1 in long double costs about eight times its double form.  Where
// `doubleEnough(x, B e^x)` says the double's error (2.2e-16 relative in e^x)
// does not matter, the first step uses the double form; x then moves by at
// most 2.2e-16 B e^x / F'.  B e^x is A w at the start, known without an
// exponential.
template <class DoubleEnough>
DiodeRoot solveDiode(const DiodeEquation& e, ld b, WStart start, DoubleEnough doubleEnough)
{
    DiodeRoot r{start.x, 0, 0};
    bool doubleExp = start.x < kDoubleExpArgument && doubleEnough(start.x, e.A * start.w);
    // The first step divides by F' at the start, A + B e^x = A (1 + w),
    // worked out before the exponential instead of after it.  It is off by
    // w times w's relative error where the start is y - w (w e^(w - w~) =
    // K e^x; w <= 1024 |x| there), by the log's rounding where it is
    // ln w - ln K: a relative error under 1024 |x| 2.7e-16, so is the step's.
    // A step small enough to stop at (s^2 <= 2^-63 |x|) is then off by at
    // most 9.1e-23 |x|^1.5, below 1e-20 |x| for any |x| under the long
    // double exponential's limit (11357): under the resolution of x.
    const ld invStartSlope = 1 / (e.A + e.A * start.w);
    for (int i = 0; i < kMaxPolishSteps; ++i) {
        r.em1 = doubleExp ? expm1ViaDouble(r.x) : std::expm1(r.x);
        doubleExp = false;
        const ld F = e.A * r.x + e.B * r.em1 - b;
        const ld step = i == 0 ? -F * invStartSlope : -F / (e.A + e.B * (r.em1 + 1));
        // An infinite F or F' (e^x beyond the long double) gives no step.
        if (!(std::fabs(step) <= std::numeric_limits<ld>::max())) break;
        r.step = step;
        r.x += step;
        if (r.step * r.step <= kLdEpsilon * std::fabs(r.x) && std::fabs(r.step) <= std::fabs(r.x)) break;
    }
    return r;
}

inline DiodeRoot solveDiode(const DiodeEquation& e, ld b)
{
    return solveDiode(e, b, yMinusW(e.lnBA, (b + e.B) * e.invA), [](ld, ld) { return false; });
}

// The model in long double, with the diode voltage Vd = V - Rs J as the
// variable: J(Vd) = I0 expm1(Vd / a) - IL + Vd g, V(Vd) = Vd + Rs J(Vd).
struct Model {
    ld I0, IL, a, g, Rs, Rsh;
    ld c;        // 1 + Rs g
    ld I0perA;   // I0 / a, A/V
    ld invRs;    // 1 / Rs (0 when Rs = 0), 1/ohm
    ld invC;     // 1 / c
    ld aPerRs;   // a / Rs (0 when Rs = 0), A
    double I0d, ILd, gd, invRsd;  // I0, IL, g, 1 / Rs as doubles (inf or 0 beyond their range)
    // a c x + Rs I0 expm1(x) = V + Rs IL: the diode's x = Vd / a at V
    // (W's argument is exp(ln(Rs I0 / (a c)) + y)).
    DiodeEquation atV;
    // a g u + I0 expm1(u) = IL: u = Voc / a.
    DiodeEquation atOpenCircuit;

    explicit Model(const CellParameters& p)
        : I0(static_cast<ld>(p.Jo) * p.S),
          IL(static_cast<ld>(p.Jph) * p.S),
          a(static_cast<ld>(p.n) * kBoltzmann * p.T / kCharge),  // n k T / q, V
          g(1 / static_cast<ld>(p.Rsh)),
          Rs(p.Rs),
          Rsh(p.Rsh),
          c(1 + Rs * g),
          I0perA(I0 / a),
          invRs(Rs > 0 ? 1 / Rs : 0),
          invC(1 / c),
          aPerRs(a * invRs),
          I0d(static_cast<double>(I0)),
          ILd(static_cast<double>(IL)),
          gd(static_cast<double>(g)),
          invRsd(static_cast<double>(invRs)),
          atV(a * c, Rs * I0, Rs > 0 && I0 > 0 ? std::log(Rs) + std::log(I0) - std::log(a * c) : 0),
          atOpenCircuit(a * g, I0, I0 > 0 ? std::log(I0) + std::log(Rsh) - std::log(a) : 0)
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

// expm1(V / a) for the cell without series resistance, where J is explicit
// (the exponential that estimates the diode's part serves the result too):
// in double (expm1ViaDouble) where the diode's current I0 e^x is at most
// |J| / kDoubleExpMargin, else in long double.
inline ld explicitExpm1(const Model& m, ld V)
{
    const ld x = V / m.a;
    if (x < kDoubleExpArgument) {
        const double xd = static_cast<double>(x);
        const double e = std::exp(xd);
        const ld D = m.I0 * e;  // about I0 e^x
        if (D * kDoubleExpMargin <= std::fabs(D - m.I0 - m.IL + V * m.g))
            return std::fabs(xd) >= kLn2 ? carriedExpm1(x, xd, e - 1.0L) : expm1ViaDouble(x);
    }
    return std::expm1(x);
}

// The closed form alone where it is exact enough (inline, since it is most
// points of a curve and cheap): with J0 = (V g - IL - I0) / c, the current
// without the diode's e^x term, J = J0 + T, T = a w / Rs (w = W0(e^L) as in
// the W start; T = I0 e^x / c).  J0's own rounding, a unit of |V g| or IL
// where they cancel near Voc, is the floor of every form (V g is rounded in
// any of them).  No Newton step and no second exponential.
//
// Below kDoubleExpArgument w is within 5.6e-16 of itself
// (lambertWOfExp); while T is at most |J| / kClosedFormDivisor that moves J by
// at most 3.5e-17 of itself: most of a curve below the maximum power point.
inline constexpr ld kClosedFormDivisor = 16;
// e^-690 = 5e-300 is well above the smallest normal double (2.2e-308), so
// w keeps its full relative precision; below, as with a subnormal Rs, w
// would lose digits that a w / Rs still needs.
inline constexpr ld kClosedFormLowestL = -690;
// From kDoubleExpArgument to kAsymptoticW w is off by at most
// kReducedLogError + kReducedLogErrorPerLog ln w (refinedLargeW, with
// ln w = L - w), so T by a / Rs times that.  J0 and T themselves are each
// a few roundings of 2^-64 of |V g| + IL + I0 and of T, and cancel where
// the diode carries most of the current: the closed form serves while all
// this is at most DBL_EPSILON |J|, the budget of the double exponential
// (kDoubleExpMargin; J's own roundings come on top, as in every form).  With
// a large Rs that is nearly all of a curve, but for a band around Voc.
inline constexpr ld kDblEpsilon = DBL_EPSILON;
// J0: V g, the two sums, the product with 1 / c and 1 / c's own rounding;
// T: a / Rs, w and their product; 2^-64 each, with one to spare.
inline constexpr ld kClosedFormJ0Roundings = 6 * kLdEpsilon / 2;
inline constexpr ld kClosedFormTRoundings = 4 * kLdEpsilon / 2;

inline bool largeWClosedFormExact(const Model& m, ld V, ld L, ld w, ld T, ld J)
{
    const ld wError = kReducedLogError + kReducedLogErrorPerLog * (L - w);
    const ld rounding = (std::fabs(V * m.g) + m.IL + m.I0) * m.invC * kClosedFormJ0Roundings + T * kClosedFormTRoundings;
    return m.aPerRs * wError + rounding <= kDblEpsilon * std::fabs(J);
}

// kBeyondDoubleExp: L >= kDoubleExpArgument, else below.
template <bool kBeyondDoubleExp>
inline std::optional<Solved> closedForm(const Model& m, ld V, ld y, ld L, ld w)
{
    if (!(kBeyondDoubleExp ? L < kAsymptoticW : L >= kClosedFormLowestL)) return std::nullopt;
    const ld T = w * m.aPerRs;
    const ld J = (V * m.g - m.IL - m.I0) * m.invC + T;
    if (kBeyondDoubleExp ? !largeWClosedFormExact(m, V, L, w, T, J) : T * kClosedFormDivisor > std::fabs(J))
        return std::nullopt;
    // G = I0 e^x / a + g = c w / Rs + g.
    return Solved{m.a * (y - w), J, m.c * w * m.invRs + m.g};
}

// Which of J's two forms after the Newton steps carries the smaller error
// bound (in units of the rounding): the diode's terms, and what an x off by
// its last digit moves, G |Vd|; against the divider (V - Vd) / Rs, better
// when Rs is large.  A bound needs only a few digits: in double where both
// are normal doubles (in long double these few operations took a sixth of a
// point's time), else in long double.
inline bool dividerIsBetter(const Model& m, ld V, ld em1, ld Vd, ld G)
{
    const double em1d = static_cast<double>(em1), Vdd = static_cast<double>(Vd);
    const double err1 = m.I0d * std::fabs(em1d) + m.ILd + std::fabs(Vdd) * (m.gd + static_cast<double>(G));
    const double err2 = (std::fabs(static_cast<double>(V)) + 2 * std::fabs(Vdd)) * m.invRsd;
    if (err1 >= DBL_MIN && err1 <= DBL_MAX && err2 >= DBL_MIN && err2 <= DBL_MAX) return err2 < err1;
    return (std::fabs(V) + 2 * std::fabs(Vd)) * m.invRs < m.I0 * std::fabs(em1) + m.IL + std::fabs(Vd) * (m.g + G);
}

// J where the closed form is not enough: Newton steps on the implicit
// equation from the W start (out of line: inlining it into a curve's loop
// costs more than the call).  G only when kWithSlope (a curve needs J alone,
// and G's few long double operations are a tenth of its time).
template <bool kWithSlope>
[[gnu::noinline]] Solved polishedAt(const Model& m, ld V, ld b, ld y, ld w)
{
    // A relative error e in e^x moves x by B e^x e / (A + B e^x) and so J,
    // in either form below (both are first order in the same x), by
    // a B e^x e / (Rs (A + B e^x)) = D e / (c + Rs D / a).  The double
    // exponential is enough while that is at most |J| e / kDoubleExpMargin,
    // |J| = |V - a x| / Rs: most of a curve outside a band around Voc, and
    // with a large Rs nearly all of it.
    const DiodeRoot r = solveDiode(m.atV, b, startFrom(m.atV.lnBA, y, w), [&m, V](ld x, ld BeX) {
        return BeX * m.a * kDoubleExpMargin <= std::fabs(V - m.a * x) * (m.atV.A + BeX);
    });
    const ld Vd = m.a * r.x;
    // G at the x before the last step, carried over it to first order (and
    // as it is before the step in the error bounds, so that J is the same
    // with G or without).
    const ld G0 = m.I0perA * (r.em1 + 1) + m.g;
    const ld G = kWithSlope ? G0 + (G0 - m.g) * r.step : 0;
    if (dividerIsBetter(m, V, r.em1, Vd, G0)) return {Vd, (V - Vd) * m.invRs, G};
    // J at the x before the last step, carried over it like G.
    return {Vd, m.I0 * r.em1 - m.IL + (Vd - m.a * r.step) * m.g + G0 * m.a * r.step, G};
}

// solveAt where W's argument is beyond a double (L >= kDoubleExpArgument),
// on a branch of its own, so that the common case's code does not carry
// its bounds.  Inline: out of line, its five long double arguments through
// memory cost more than it saves.
template <bool kWithSlope>
[[gnu::always_inline]] inline Solved solveBeyondDoubleExp(const Model& m, ld V, ld b, ld y, ld L)
{
    const ld w = lambertWOfExp(L);
    if (const std::optional<Solved> s = closedForm<true>(m, V, y, L, w)) return *s;
    return polishedAt<kWithSlope>(m, V, b, y, w);
}

template <bool kWithSlope = true>
[[gnu::always_inline]] inline Solved solveAt(const Model& m, ld V)
{
    if (m.I0 == 0) {  // no diode: a linear cell
        const ld J = (V * m.g - m.IL) / m.c;
        return {V - m.Rs * J, J, m.g};
    }
    if (m.Rs == 0) {
        const ld em1 = explicitExpm1(m, V);
        return {V, m.I0 * em1 - m.IL + V * m.g, m.I0perA * (em1 + 1) + m.g};
    }
    if (V == 0 && m.IL == 0) return {0, 0, m.I0perA + m.g};
    // J c = I0 expm1(Vd/a) - IL + V g; with x = Vd / a:
    // a c x + Rs I0 expm1(x) = V + Rs IL.
    const ld b = V + m.Rs * m.IL;
    const ld y = (b + m.atV.B) * m.atV.invA;
    const ld L = m.atV.lnBA + y;
    if (L >= kDoubleExpArgument) return solveBeyondDoubleExp<kWithSlope>(m, V, b, y, L);
    const ld w = wBelowDoubleExp(L);
    if (const std::optional<Solved> s = closedForm<false>(m, V, y, L, w)) return *s;
    return polishedAt<kWithSlope>(m, V, b, y, w);
}

// J at V alone, the same as solveAt(m, V).J; G may be left out (0).
inline ld currentAt(const Model& m, ld V) { return solveAt<false>(m, V).J; }

}  // namespace brenvik::detail
