// The shaded string's exact curve and figures.
//
// Cells.  Cells of the same irradiance are the same cell: the string keeps
// one model per distinct G (a "kind") and each group counts its cells of
// each kind.  A kind's V(I) is one root in its diode voltage Vd of the
// increasing f(Vd) = I - I(Vd), I(Vd) as in reversebias.h, found by
// bracketed Newton in long double from the Vd of the previous evaluation
// (the string's searches move I little between evaluations, so two or three
// steps); the brackets are reversebias.cpp's.  The residual's roundings
// (a few units of 2^-64 of its largest term) move Vd by their size over the
// slope G = -dI/dVd: about 1e-16 V at the flattest shunt, 1e-19 V
// elsewhere, far below 1e-15 of the string's voltage or the 1e-6 V floor.
// From the same evaluation: dV/dI = -1/G - Rs and d2V/dI2 = -G'/G^3.
//
// Why no maximum is missed.  Every cell's V(I) is strictly decreasing, so
// the string's V(I) is non-increasing and strictly decreasing wherever it
// is above -VF times the groups: on 0 < V < Voc the current is 0 < I < Isc,
// one to one with V, and P's local maxima in V are its local maxima in I.
// (1) Kinks.  Where group k's sum Sk(I) reaches -VF (at Tk, one root of a
// strictly decreasing function, bracketed by 0 and Isc) its slope jumps from
// Sk' < 0 to 0: P's slope from the left, V + I (S' + Sk'), is below the one
// from the right, V + I S'.  A maximum needs left >= 0 >= right: a kink is
// never one, nor are I = 0 and Isc (P = 0 < P inside).  So every maximum is
// a root of P' = V + I V' inside a piece between consecutive Tk, where the
// bypassed set is fixed and V = -VF (bypassed groups) + the sum of the
// other groups' cells, smooth.
// (2) Each cell's curvature changes sign at most once.  V'' = -G'/G^3 with
// G(Vd) = (I0/a) e^(Vd/a) + g + B g h(t), h = (1 - M) t^-M + M t^-(M+1),
// t = 1 - Vd/VBR.  dh/dt = -M t^-(M+2) ((1 - M) t + M + 1): where it is
// negative its magnitude falls with t (both terms of t^-(M+2) ((M+1) -
// (M-1) t) do, for t < (M+2)/(M-1)), while the diode's G' rises with Vd; so
// G' is increasing wherever breakdown makes it negative and positive
// elsewhere: one sign change at most, at Vd*.  A cell's V(I) is concave for
// I below I* = I(Vd*) and convex above (without breakdown, concave for all
// I: I* = +inf).
// (3) Concave stretches.  Splitting each piece at the I* of its cells gives
// stretches on which every V_j' is monotone.  Where every cell is concave
// (I < I* for all of them) V'' <= 0 and V' < 0, so P'' = 2V' + I V'' < 0:
// P' falls strictly, one root at most, and it exists exactly when P' > 0 at
// the stretch's start and <= 0 at its end: a bracketed Newton finds it.
// This is every stretch of a string without breakdown.
// (4) The other stretches ([a, b], some cell convex): with V decreasing and
// each V_j' monotone, P'(x) <= V(a) + a sum max(V_j'(a), V_j'(b)) and
// P'(x) >= V(b) + b sum min(V_j'(a), V_j'(b)) for all x in [a, b].  A
// stretch whose bounds exclude 0 holds no critical point; the others are
// halved (the bounds close in on P' as the width falls) down to 2^-36 of
// Isc, where a sign change of P' from + to - is one maximum (refined by the
// same Newton) and no sign change is none: what this could miss is a
// maximum and a minimum closer than 2^-36 Isc (1e-11 relative), whose P
// differ by less than P'' times that width squared: no peak at all.
#include "core/mismatch.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <map>

#include <boost/math/special_functions/expm1.hpp>
#include <boost/math/tools/toms748_solve.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>

namespace brenvik {

namespace {

using ld = long double;
using hp = boost::multiprecision::cpp_bin_float_quad;
using Why = MismatchWhy;
constexpr ld kInf = std::numeric_limits<ld>::infinity();
constexpr ld kLdUnit = std::numeric_limits<ld>::epsilon() / 2;  // 2^-64
// A cell's Newton stops where a step is below this share of Vd or below the
// residual's own noise over the slope.
constexpr ld kStepDone = 0x1p-60L;
constexpr int kMaxSteps = 400;
// The string's searches in I stop where a step is below this share of I
// (the residual's noise is about 2^-60 of it).
constexpr ld kCurrentDone = 0x1p-58L;
// The narrowest stretch the bound search halves down to, as a share of Isc.
constexpr ld kNarrowest = 0x1p-36L;

Why why(Why::Kind kind, double value = 0, int cell = -1)
{
    Why w{kind};
    w.value = value;
    w.cell = cell;
    return w;
}

// One distinct cell in long double (reversebias.cpp's coefficients for one
// cell).
struct Model {
    ld IL, I0, a, g, Rs, B, VBR, M;
    bool asymptote;
    ld Istar = kInf;  // the current above which V(I) is convex

    explicit Model(const CellParameters& p, const Breakdown& b)
    {
        IL = ld(p.Jph) * p.S;
        I0 = ld(p.Jo) * p.S;
        a = ld(p.n) * kBoltzmann * p.T / kCharge;
        g = std::isinf(p.Rsh) ? ld(0) : ld(1) / ld(p.Rsh);
        Rs = p.Rs;
        B = b.factor;
        VBR = b.voltage;
        M = b.exp;
        asymptote = B > 0 && M > 0 && g > 0;
        invA = 1 / a;
        I0overA = I0 / a;
        I0overA2 = I0overA / a;
    }
    ld invA, I0overA, I0overA2;

    // I(Vd), G = -dI/dVd, G' = dG/dVd and the residual's noise (A).
    struct Eval {
        ld I, G, dG, noise;
        ld loss = 0, diodeLoss = 0, breakdownG = 0;  // IL - I, the diode's share of it, the breakdown's of G
    };
    Eval at(ld Vd) const
    {
        ld loss = 0, G = g, dG = 0, weight = IL, diodeLoss = 0, breakdownG = 0;
        if (I0 > 0) {
            // Products with 1/a, I0/a and I0/a^2 (one rounding more each
            // than the quotients, far inside the noise bound's units).
            const ld x = Vd * invA;
            const ld em1 = std::expm1(x);
            const ld e = em1 + 1;
            diodeLoss = I0 * em1;
            loss += diodeLoss;
            G += I0overA * e;
            dG += I0overA2 * e;
            weight += I0 * (e * (3 + 4 * std::fabs(x)) + 1);
        }
        const ld shunt = Vd * g;
        loss += shunt;
        weight += 3 * std::fabs(shunt);
        if (B > 0 && g > 0) {
            const ld t = (Vd - VBR) / -VBR;
            const ld lnt = M == 0 ? ld(0) : std::log(t);
            const ld pw = M == 0 ? ld(1) : std::exp(-M * lnt);  // t^-M
            const ld Bg = B * g;
            const ld brk = Bg * Vd * pw;
            loss += brk;
            breakdownG = Bg * pw * (1 - M + M / t);
            G += breakdownG;
            // dh/dVd = dh/dt / -VBR
            dG += Bg * (-M * pw / (t * t) * ((1 - M) * t + M + 1)) / -VBR;
            weight += std::fabs(brk) * (7 + 2 * M * std::fabs(lnt));
        }
        return {IL - loss, G, dG, 8 * kLdUnit * weight, loss, diodeLoss, breakdownG};
    }

    // Vd at the delivered current I, from `warm` where it lies inside the
    // bracket; nullopt where no Vd delivers I.
    std::optional<ld> diodeAt(ld I, ld warm) const
    {
        ld lo = 0, hi = 0;
        if (I <= IL) {
            const ld d = IL - I;
            // The shunt alone, or else the diode alone, takes d there (the
            // shunt's bound costs no logarithm; the diode's own inverse
            // below brings Newton near the root from either).
            hi = g > 0 ? d / g : (I0 > 0 ? a * std::log1p(d / I0) : kInf);
            if (!std::isfinite(hi)) return std::nullopt;
        } else if (g == 0) {
            const ld d = (IL - I) / I0;
            if (!(d > -1)) return std::nullopt;
            lo = 2 * a * std::log1p(d);
        } else {
            lo = -(I - IL) / (g * (1 + B));
            if (asymptote && lo <= VBR) {
                // The first VBR (1 - 2^-j) that delivers at least I.
                ld prev = 0;
                bool found = false;
                for (int j = 1; j <= 64; ++j) {
                    const ld Vd = VBR - std::ldexp(VBR, -j);
                    if (!(Vd > VBR)) break;
                    if (at(Vd).I >= I) {
                        lo = Vd;
                        hi = prev;
                        found = true;
                        break;
                    }
                    prev = Vd;
                }
                if (!found) return std::nullopt;
            }
        }
        if (!std::isfinite(lo)) return std::nullopt;
        if (lo == hi) return lo;
        ld x = warm > lo && warm < hi ? warm : lo + (hi - lo) / 2;
        for (int i = 0; i < kMaxSteps; ++i) {
            const Eval e = at(x);
            const ld fx = I - e.I;
            if (fx == 0) return x;
            (fx < 0 ? lo : hi) = x;
            if (!std::isfinite(e.noise) || !std::isfinite(e.G)) {  // beyond the exponential's range: far above the root
                x = lo + (hi - lo) / 2;
                continue;
            }
            ld next = x - fx / e.G;
            // At the residual's own resolution one more step is all there is.
            if (std::fabs(fx) <= e.noise) return next > lo && next < hi ? next : x;
            // Where the diode carries most of the slope, Newton creeps
            // down the exponential by about a per step from above and
            // overshoots out of the bracket from below: the diode's own
            // inverse at the other terms' current, a log1p, lands next to
            // the root (its error is the other terms' share of the slope
            // times the distance).
            const ld diodeG = I0 > 0 ? e.G - g - e.breakdownG : 0;
            if (diodeG > e.G / 2 && (!(next > lo && next < hi) || std::fabs(next - x) > a / 4)) {
                const ld rest = IL - I - (e.loss - e.diodeLoss);
                if (rest > -I0) {
                    const ld y = a * std::log1p(rest / I0);
                    if (y > lo && y < hi) next = y;
                }
            }
            const ld step = std::fabs(next - x);
            if (step <= kStepDone * std::fabs(x) || step <= e.noise / e.G)
                return next >= lo && next <= hi ? next : x;
            if (!(hi - lo > kLdUnit * 2 * std::fabs(x))) return x;
            if (!(next > lo && next < hi)) next = lo + (hi - lo) / 2;
            x = next;
        }
        return x;
    }

    // The diode voltage where G' changes sign (see the top), as the current
    // there; +inf where V(I) is concave at every current.
    void findInflection()
    {
        if (!asymptote) return;
        auto dG = [this](ld Vd) { return at(Vd).dG; };
        ld lo, hi;
        if (dG(0) > 0) {
            hi = 0;
            lo = VBR / 2;
            for (int j = 2; dG(lo) >= 0; ++j) {
                hi = lo;
                lo = VBR - std::ldexp(VBR, -j);
                if (j > 64) return;  // no sign change at the long double's resolution
            }
        } else {
            lo = 0;
            hi = a;
            for (int j = 0; dG(hi) <= 0; ++j) {
                lo = hi;
                hi *= 2;
                if (j > 2000 || !std::isfinite(dG(hi))) break;
            }
            if (I0 == 0 && M <= 1) {  // convex everywhere
                Istar = -kInf;
                return;
            }
        }
        std::uintmax_t it = 200;
        const auto r = boost::math::tools::toms748_solve(dG, lo, hi, boost::math::tools::eps_tolerance<ld>(40), it);
        Istar = at(r.first + (r.second - r.first) / 2).I;
    }
};

// The same cell in 113 bits, for the last step of a value that is a small
// difference of large terms (a cell near 0 V, the string's Isc).
struct Precise {
    hp IL, I0, a, g, Rs, B, VBR, M;

    Precise(const CellParameters& p, const Breakdown& b)
    {
        IL = hp(p.Jph) * p.S;
        I0 = hp(p.Jo) * p.S;
        a = hp(p.n) * kBoltzmann * p.T / kCharge;
        g = std::isinf(p.Rsh) ? hp(0) : hp(1) / hp(p.Rsh);
        Rs = p.Rs;
        B = b.factor;
        VBR = b.voltage;
        M = b.exp;
    }
    // I(Vd) and G = -dI/dVd.
    void at(const hp& Vd, hp& I, hp& G) const
    {
        hp loss = Vd * g;
        G = g;
        if (I0 > 0) {
            const hp x = Vd / a;
            const hp em1 = boost::math::expm1(x);
            loss += I0 * em1;
            G += I0 * (em1 + 1) / a;
        }
        if (B > 0 && g > 0) {
            const hp t = (Vd - VBR) / -VBR;
            const hp pw = M == 0 ? hp(1) : hp(exp(-M * log(t)));
            loss += B * g * Vd * pw;
            G += B * g * pw * (1 - M + M / t);
        }
        I = IL - loss;
    }
    // The terminal voltage and dV/dI at current I by one Newton step on the
    // diode voltage from a long double root: its error (at most about
    // 1e-16 V where the shunt is flattest) squared times G'/G (below 1/a,
    // 40 /V) leaves some 1e-30 V.  dV/dI from the slope before the step
    // (1e-19 relative, and it only carries a step of the string's current
    // as small).
    void voltageAt(const hp& I, ld Vd0, hp& V, hp& dV) const
    {
        hp Vd = Vd0, Ic, G;
        at(Vd, Ic, G);
        Vd += (Ic - I) / G;
        V = Vd - Rs * I;
        dV = -1 / G - Rs;
    }
};

// A kind's values at one current.
struct KindAt {
    ld V = 0, dV = 0, d2V = 0, Vd = 0;
};

// The string's computation: the kinds, the groups, warm starts.
class Work {
public:
    Work(const std::vector<Model>& kinds, const std::vector<std::vector<std::pair<int, int>>>& groups, ld VF,
         bool bypass)
        : kinds_(kinds), groups_(groups), VF_(VF), bypass_(bypass), at_(kinds.size()), warm_(kinds.size(), 0), lastI_(kinds.size(), kInf),
          lastInvG_(kinds.size(), 0), seen_(kinds.size(), 0)
    {
    }

    // Every kind at I; false where some kind cannot deliver it (its index
    // in `failed`).
    bool evaluate(ld I, int* failed = nullptr)
    {
        for (std::size_t k = 0; k < kinds_.size(); ++k)
            if (!evaluateKind(k, I)) {
                if (failed) *failed = static_cast<int>(k);
                return false;
            }
        return true;
    }
    // The kinds of the groups not in `bypassed` only (the others' stay as
    // they were: a piece's sums never read them).
    void evaluateUnbypassed(ld I, const std::vector<char>& bypassed)
    {
        ++stamp_;
        for (std::size_t gi = 0; gi < groups_.size(); ++gi) {
            if (bypassed[gi]) continue;
            for (const auto& [k, n] : groups_[gi])
                if (seen_[k] != stamp_) {
                    seen_[k] = stamp_;
                    evaluateKind(k, I);
                }
        }
    }
    bool evaluateGroup(std::size_t gi, ld I)
    {
        for (const auto& [k, n] : groups_[gi])
            if (!evaluateKind(k, I)) return false;
        return true;
    }
    const KindAt& kind(std::size_t k) const { return at_[k]; }

    // Group sums after evaluate: S, S', S''.
    void groupSum(std::size_t gi, ld& S, ld& dS, ld& d2S) const
    {
        S = dS = d2S = 0;
        for (const auto& [k, n] : groups_[gi]) {
            S += n * at_[k].V;
            dS += n * at_[k].dV;
            d2S += n * at_[k].d2V;
        }
    }

    // The string with the given groups bypassed (mask), after evaluate.
    void stringSum(const std::vector<char>& bypassed, ld& V, ld& dV, ld& d2V) const
    {
        V = dV = d2V = 0;
        for (std::size_t gi = 0; gi < groups_.size(); ++gi) {
            if (bypassed[gi]) {
                V -= VF_;
                continue;
            }
            ld S, dS, d2S;
            groupSum(gi, S, dS, d2S);
            V += S;
            dV += dS;
            d2V += d2S;
        }
    }
    // The string as it is at I (each group clamped where it is below -VF).
    void actual(ld& V, ld& dV, std::vector<char>* bypassed = nullptr) const
    {
        V = dV = 0;
        for (std::size_t gi = 0; gi < groups_.size(); ++gi) {
            ld S, dS, d2S;
            groupSum(gi, S, dS, d2S);
            const bool on = bypass_ && S < -VF_;
            if (bypassed) (*bypassed)[gi] = on;
            V += on ? -VF_ : S;
            dV += on ? 0 : dS;
        }
    }

    std::size_t groups() const { return groups_.size(); }
    std::size_t kinds() const { return kinds_.size(); }
    const Model& model(std::size_t k) const { return kinds_[k]; }
    ld VF() const { return VF_; }
    bool bypass() const { return bypass_; }

private:
    bool evaluateKind(std::size_t k, ld I)
    {
        const Model& m = kinds_[k];
        // The last root moved along the tangent: dVd/dI = -1/G.
        const ld guess = lastI_[k] == kInf ? warm_[k] : warm_[k] - (I - lastI_[k]) * lastInvG_[k];
        const std::optional<ld> Vd = m.diodeAt(I, guess);
        if (!Vd) return false;
        warm_[k] = *Vd;
        const Model::Eval e = m.at(*Vd);
        const ld invG = 1 / e.G;
        lastI_[k] = I;
        lastInvG_[k] = invG;
        at_[k] = {*Vd - m.Rs * I, -invG - m.Rs, -e.dG * invG * invG * invG, *Vd};
        return true;
    }

    const std::vector<Model>& kinds_;
    const std::vector<std::vector<std::pair<int, int>>>& groups_;
    ld VF_;
    bool bypass_;
    std::vector<KindAt> at_;
    std::vector<ld> warm_, lastI_, lastInvG_;
    std::vector<long> seen_;
    long stamp_ = 0;
};

// Safeguarded Newton for a root of a decreasing f on [lo, hi], f(lo) > 0 >=
// f(hi); f(x) gives (value, slope).  Where Newton leaves the bracket (a
// kink of the clamped string, a slope that changes fast) the Illinois
// variant of the secant through the bracket's ends takes over, bisection
// where it stalls: each keeps the bracket, so the root is found in any case.
template <class F>
ld decreasingRoot(F f, ld lo, ld hi, ld flo = kInf, ld fhi = -kInf, ld start = -kInf)
{
    ld x = start > lo && start < hi ? start : lo + (hi - lo) / 2;
    ld lastStep = kInf;  // the step before, to tell Newton's convergence from a wander
    int side = 0;        // the end kept last: -1 lo, +1 hi
    for (int i = 0; i < 300; ++i) {
        const auto [fx, dfx] = f(x);
        if (fx == 0) return x;
        if (fx > 0) {
            lo = x;
            flo = fx;
            if (side == -1 && std::isfinite(fhi)) fhi /= 2;
            side = -1;
        } else {
            hi = x;
            fhi = fx;
            if (side == 1 && std::isfinite(flo)) flo /= 2;
            side = 1;
        }
        ld next = x - fx / dfx;
        if (std::fabs(next - x) <= kCurrentDone * std::fabs(x)) return next >= lo && next <= hi ? next : x;
        if (!(hi - lo > kLdUnit * 4 * std::fabs(hi))) return x;
        // A Newton step that does not shrink to half the one before wanders
        // (a kink, a fast-changing slope): the secant, or halving, instead.
        const bool wanders = std::fabs(next - x) > lastStep / 2;
        if (!(next > lo && next < hi) || wanders) {
            next = std::isfinite(flo) && std::isfinite(fhi) ? lo + flo * (hi - lo) / (flo - fhi) : lo + (hi - lo) / 2;
            if (!(next > lo && next < hi) || wanders) next = lo + (hi - lo) / 2;
        }
        lastStep = std::fabs(next - x);
        x = next;
    }
    return x;
}

std::optional<Why> outsideDouble(ld v)
{
    if (!(std::fabs(v) <= DBL_MAX)) return why(Why::Kind::AboveDoubleRange);
    return std::nullopt;
}

// The string's searches over one prepared string.
class Search {
public:
    Search(Work& w) : w_(w) {}

    // Voc, Isc and the turn-on currents; false with `fail` set otherwise.
    bool ends(ld& Voc, ld& Isc, std::vector<ld>& turnOn, Why& fail)
    {
        int failed = -1;
        if (!w_.evaluate(0, &failed)) {
            fail = why(Why::Kind::CurrentOutOfReach, 0, failed);
            return false;
        }
        ld dV;
        w_.actual(Voc, dV);
        std::vector<ld> S0(w_.groups());
        for (std::size_t gi = 0; gi < w_.groups(); ++gi) {
            ld dS, d2S;
            w_.groupSum(gi, S0[gi], dS, d2S);
        }
        // V(max IL) <= 0: every cell is at or beyond its own short circuit.
        ld hi = 0;
        for (std::size_t k = 0; k < w_.kinds(); ++k) hi = std::max(hi, w_.model(k).IL);
        if (!w_.evaluate(hi, &failed)) {
            fail = why(Why::Kind::CurrentOutOfReach, static_cast<double>(hi), failed);
            return false;
        }
        ld Vhi;
        w_.actual(Vhi, dV);
        if (Vhi == 0)
            Isc = hi;
        else
            Isc = decreasingRoot(
                [this](ld I) {
                    w_.evaluate(I);
                    ld V, dV;
                    w_.actual(V, dV);
                    return std::pair{V, dV};
                },
                0, hi, Voc, Vhi);
        turnOn.assign(w_.groups(), kInf);
        if (!w_.bypass()) return true;
        for (std::size_t gi = 0; gi < w_.groups(); ++gi) {
            w_.evaluateGroup(gi, Isc);
            ld S, dS, d2S;
            w_.groupSum(gi, S, dS, d2S);
            if (!(S + w_.VF() < 0)) continue;
            turnOn[gi] = decreasingRoot(
                [this, gi](ld I) {
                    w_.evaluateGroup(gi, I);
                    ld S, dS, d2S;
                    w_.groupSum(gi, S, dS, d2S);
                    return std::pair{S + w_.VF(), dS};
                },
                0, Isc, S0[gi] + w_.VF(), S + w_.VF(), leastIL(gi));
        }
        return true;
    }

    // Every local maximum of P in (0, Isc): (I, piece's bypass mask).
    std::vector<std::pair<ld, std::vector<char>>> maxima(ld Isc, const std::vector<ld>& turnOn)
    {
        std::vector<ld> cuts{0, Isc};
        for (const ld t : turnOn)
            if (t < Isc) cuts.push_back(t);
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        std::vector<std::pair<ld, std::vector<char>>> out;
        narrowest_ = kNarrowest * Isc;
        for (std::size_t p = 0; p + 1 < cuts.size(); ++p) {
            const ld lo = cuts[p], hi = cuts[p + 1];
            mask_.assign(w_.groups(), 0);
            for (std::size_t gi = 0; gi < w_.groups(); ++gi) mask_[gi] = turnOn[gi] <= lo;
            // The inflections of the unbypassed cells inside the piece.
            used_.assign(w_.kinds(), 0);
            for (std::size_t gi = 0; gi < w_.groups(); ++gi)
                if (!mask_[gi])
                    for (const auto& [k, n] : groupsOf(gi)) used_[k] = 1;
            std::vector<ld> stops{lo, hi};
            for (std::size_t k = 0; k < w_.kinds(); ++k)
                if (used_[k] && w_.model(k).Istar > lo && w_.model(k).Istar < hi) stops.push_back(w_.model(k).Istar);
            std::sort(stops.begin(), stops.end());
            stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
            End a = end(stops[0]);
            for (std::size_t s = 0; s + 1 < stops.size(); ++s) {
                const End b = end(stops[s + 1]);
                bool concave = true;
                for (std::size_t k = 0; k < w_.kinds(); ++k)
                    if (used_[k] && w_.model(k).Istar < b.I) concave = false;
                std::vector<ld> roots;
                if (concave) {
                    if (a.dP > 0 && b.dP <= 0) roots.push_back(b.dP == 0 ? b.I : root(a.I, b.I, a.dP, b.dP));
                } else {
                    bound(a, b, roots);
                }
                for (const ld r : roots) out.push_back({r, mask_});
                a = b;
            }
        }
        return out;
    }

    const std::vector<std::pair<int, int>>& groupsOf(std::size_t gi) const { return (*groups_)[gi]; }
    // The group's least photocurrent: its diode turns on a little above,
    // where that cell's reverse voltage grows fast.
    ld leastIL(std::size_t gi) const
    {
        ld least = kInf;
        for (const auto& [k, n] : groupsOf(gi)) least = std::min(least, w_.model(k).IL);
        return least;
    }
    void setGroups(const std::vector<std::vector<std::pair<int, int>>>& g) { groups_ = &g; }

private:
    // P' and what the bounds need at one end of a stretch.
    struct End {
        ld I, V, dP;
        std::vector<ld> dV;  // per kind
    };
    End end(ld I)
    {
        w_.evaluateUnbypassed(I, mask_);
        ld V, dV, d2V;
        w_.stringSum(mask_, V, dV, d2V);
        End e{I, V, V + I * dV, std::vector<ld>(w_.kinds())};
        for (std::size_t k = 0; k < w_.kinds(); ++k) e.dV[k] = w_.kind(k).dV;
        return e;
    }
    // Per-kind weights of the unbypassed cells.
    ld weightedSlope(const End& a, const End& b, bool upper) const
    {
        ld s = 0;
        for (std::size_t gi = 0; gi < w_.groups(); ++gi) {
            if (mask_[gi]) continue;
            for (const auto& [k, n] : groupsOf(gi)) s += n * (upper ? std::max(a.dV[k], b.dV[k]) : std::min(a.dV[k], b.dV[k]));
        }
        return s;
    }
    void bound(const End& a, const End& b, std::vector<ld>& roots)
    {
        const ld upper = a.V + a.I * weightedSlope(a, b, true);
        const ld lower = b.V + b.I * weightedSlope(a, b, false);
        const ld margin = 1e-12L * (std::fabs(a.V) + std::fabs(b.V) + std::fabs(b.I * weightedSlope(a, b, false)));
        if (upper < -margin || lower > margin) return;
        if (b.I - a.I <= narrowest_) {
            if (a.dP > 0 && b.dP <= 0) roots.push_back(b.dP == 0 ? b.I : root(a.I, b.I, a.dP, b.dP));
            return;
        }
        const End m = end(a.I + (b.I - a.I) / 2);
        bound(a, m, roots);
        bound(m, b, roots);
    }
    ld root(ld lo, ld hi, ld flo, ld fhi)
    {
        return decreasingRoot(
            [this](ld I) {
                w_.evaluateUnbypassed(I, mask_);
                ld V, dV, d2V;
                w_.stringSum(mask_, V, dV, d2V);
                // P'' is negative where P' falls; where it does not (a
                // convex stretch) the safeguard bisects.
                return std::pair{V + I * dV, 2 * dV + I * d2V};
            },
            lo, hi, flo, fhi);
    }

    Work& w_;
    const std::vector<std::vector<std::pair<int, int>>>* groups_ = nullptr;
    std::vector<char> mask_, used_;
    ld narrowest_ = 0;
};

}  // namespace

Result<ShadedString, MismatchWhy> ShadedString::make(const StringSetup& setup)
{
    const std::size_t N = setup.irradiance.size();
    if (N == 0) return why(Why::Kind::NoCells);
    if (N > static_cast<std::size_t>(kMaxSeriesCells)) return why(Why::Kind::TooManyCells, static_cast<double>(N));
    for (std::size_t i = 0; i < N; ++i) {
        const double G = setup.irradiance[i];
        if (!(G > 0)) return why(Why::Kind::IrradianceNotPositive, std::isnan(G) ? 0 : G, static_cast<int>(i));
        if (!std::isfinite(G)) {
            Why w = why(Why::Kind::Conditions, 0, static_cast<int>(i));
            w.conditions = ConditionsWhy{ConditionsWhy::Kind::IrradianceNotFinite, G};
            return w;
        }
    }
    if (!setup.groups.empty()) {
        long long sum = 0;
        for (std::size_t gi = 0; gi < setup.groups.size(); ++gi) {
            if (setup.groups[gi] <= 0) {
                Why w = why(Why::Kind::GroupNotPositive, setup.groups[gi]);
                w.field = static_cast<int>(gi);
                return w;
            }
            sum += setup.groups[gi];
        }
        if (sum != static_cast<long long>(N)) {
            Why w = why(Why::Kind::GroupsNotSumming, static_cast<double>(sum));
            w.count = static_cast<double>(N);
            return w;
        }
        if (!(setup.bypassVoltage > 0) || !std::isfinite(setup.bypassVoltage))
            return why(Why::Kind::BypassVoltageInvalid, std::isnan(setup.bypassVoltage) ? 0 : setup.bypassVoltage);
    }
    ShadedString s;
    s.breakdown_ = setup.breakdown;
    s.VF_ = setup.bypassVoltage;
    s.bypass_ = !setup.groups.empty();
    std::map<double, int> byG;
    s.cellKind_.resize(N);
    for (std::size_t i = 0; i < N; ++i) {
        const double G = setup.irradiance[i];
        auto it = byG.find(G);
        if (it == byG.end()) {
            Conditions c;
            c.G = G;
            c.Tc = setup.Tc;
            c.material = setup.material;
            const auto op = operatingCell(setup.reference, c);
            if (!op) {
                Why w = why(Why::Kind::Conditions, 0, static_cast<int>(i));
                w.conditions = op.why();
                return w;
            }
            if (auto bad = reverseCellInvalid(ReverseCell{op->cell, setup.breakdown, 1})) {
                Why w = why(Why::Kind::Cell, 0, static_cast<int>(i));
                w.reverse = *bad;
                return w;
            }
            it = byG.emplace(G, static_cast<int>(s.kinds_.size())).first;
            s.kinds_.push_back(op->cell);
        }
        s.cellKind_[i] = it->second;
    }
    const std::vector<int> groups = s.bypass_ ? setup.groups : std::vector<int>{static_cast<int>(N)};
    int start = 0;
    for (const int n : groups) {
        s.groupStart_.push_back(start);
        std::map<int, int> count;
        for (int i = start; i < start + n; ++i) ++count[s.cellKind_[i]];
        s.groupKinds_.emplace_back(count.begin(), count.end());
        start += n;
    }
    s.groupStart_.push_back(start);
    return s;
}

namespace {

std::vector<Model> models(const std::vector<CellParameters>& kinds, const Breakdown& b)
{
    std::vector<Model> m;
    m.reserve(kinds.size());
    for (const CellParameters& p : kinds) {
        m.emplace_back(p, b);
        m.back().findInflection();
    }
    return m;
}

}  // namespace

Result<StringFigures, MismatchWhy> ShadedString::figures() const
{
    const std::vector<Model> kinds = models(kinds_, breakdown_);
    Work w(kinds, groupKinds_, VF_, bypass_);
    Search search(w);
    search.setGroups(groupKinds_);
    ld Voc, Isc;
    std::vector<ld> turnOn;
    Why fail{Why::Kind::AboveDoubleRange};
    if (!search.ends(Voc, Isc, turnOn, fail)) return fail;
    const auto maxima = search.maxima(Isc, turnOn);

    StringFigures f;
    f.cells = cells();
    f.groups = groups();
    // Each maximum's V and P.
    struct Max {
        ld I, V, P;
        std::vector<char> mask;
    };
    std::vector<Max> ms;
    for (const auto& [I, mask] : maxima) {
        w.evaluate(I);
        ld V, dV, d2V;
        w.stringSum(mask, V, dV, d2V);
        if (V > 0) ms.push_back({I, V, I * V, mask});
    }
    std::sort(ms.begin(), ms.end(), [](const Max& x, const Max& y) { return x.V < y.V; });
    std::size_t best = 0;
    for (std::size_t i = 1; i < ms.size(); ++i)
        if (ms[i].P > ms[best].P) best = i;
    for (const Max& m : ms) f.localMaxima.push_back({double(m.V), double(m.I), double(m.P)});
    if (auto bad = outsideDouble(Voc)) return *bad;
    f.Voc = static_cast<double>(Voc);
    ld Imp = 0;
    if (!ms.empty()) {
        Imp = ms[best].I;
        f.Vmp = static_cast<double>(ms[best].V);
        f.Imp = static_cast<double>(Imp);
        f.Pmax = static_cast<double>(ms[best].P);
    }
    // Isc and the turn-on currents are roots of sums of cells' voltages,
    // the cells at them often near 0 V: one Newton step of the sum in 113
    // bits (each cell's voltage in 113 bits from its long double root)
    // squares the long double error away, and carries each cell's voltage
    // to the new current to first order.
    std::vector<std::optional<Precise>> precise(kinds.size());
    struct Fine {
        ld I = 0;
        std::vector<ld> V;  // per kind (those of the groups it covers)
        hp S = 0;           // the polished sum's own groups, per the caller
    };
    auto polish = [&](ld I, const std::vector<char>& set, ld c, std::vector<hp>* groupSums) {
        Fine out;
        out.V.assign(kinds.size(), 0);
        std::vector<hp> V(kinds.size()), dV(kinds.size());
        std::vector<char> done(kinds.size(), 0);
        hp F = c, dF = 0;
        for (std::size_t gi = 0; gi < w.groups(); ++gi) {
            if (!set[gi]) continue;
            w.evaluateGroup(gi, I);
            for (const auto& [k, n] : groupKinds_[gi]) {
                if (!done[k]) {
                    if (!precise[k]) precise[k].emplace(kinds_[k], breakdown_);
                    precise[k]->voltageAt(hp(I), w.kind(k).Vd, V[k], dV[k]);
                    done[k] = 1;
                }
                F += n * V[k];
                dF += n * dV[k];
            }
        }
        const hp d = dF == 0 ? hp(0) : hp(-F / dF);
        for (std::size_t k = 0; k < kinds.size(); ++k)
            if (done[k]) out.V[k] = static_cast<ld>(hp(V[k] + dV[k] * d));
        if (groupSums) {
            groupSums->assign(w.groups(), 0);
            for (std::size_t gi = 0; gi < w.groups(); ++gi)
                if (set[gi])
                    for (const auto& [k, n] : groupKinds_[gi]) (*groupSums)[gi] += n * (V[k] + dV[k] * d);
        }
        out.I = static_cast<ld>(hp(I) + d);
        return out;
    };
    std::vector<Fine> atTurnOn(w.groups());
    std::vector<char> bypassedAtIsc(w.groups(), 0);
    for (std::size_t gi = 0; gi < w.groups(); ++gi) {
        if (!std::isfinite(turnOn[gi])) continue;
        std::vector<char> set(w.groups(), 0);
        set[gi] = 1;
        atTurnOn[gi] = polish(turnOn[gi], set, VF_, nullptr);
        turnOn[gi] = atTurnOn[gi].I;
        bypassedAtIsc[gi] = 1;
    }
    std::vector<char> unbypassed(w.groups());
    ld c = 0;
    for (std::size_t gi = 0; gi < w.groups(); ++gi) {
        unbypassed[gi] = !bypassedAtIsc[gi];
        if (bypassedAtIsc[gi]) c -= VF_;
    }
    std::vector<hp> sumsAtIsc;
    const Fine atIsc = polish(Isc, unbypassed, c, &sumsAtIsc);
    if (auto bad = outsideDouble(atIsc.I)) return *bad;
    f.Isc = static_cast<double>(atIsc.I);
    for (const ld t : turnOn) f.turnOn.push_back(std::isfinite(t) ? std::optional<double>(double(t)) : std::nullopt);

    // The cells and groups at a string current: a bypassed group's cells
    // at its turn-on current.
    auto cellsAt = [&](ld I, const Fine* fine, std::vector<CellPoint>& cells, std::vector<double>& diss, int& hottest,
                       std::vector<double>& groupV, std::vector<bool>* bypassed) {
        cells.assign(f.cells, {});
        diss.assign(f.cells, 0);
        groupV.assign(w.groups(), 0);
        if (bypassed) bypassed->assign(bypass_ ? w.groups() : 0, false);
        for (std::size_t gi = 0; gi < w.groups(); ++gi) {
            const bool on = bypass_ && turnOn[gi] < I;
            const ld Ig = on ? turnOn[gi] : (fine ? fine->I : I);
            const std::vector<ld>* Vk = on ? &atTurnOn[gi].V : (fine ? &fine->V : nullptr);
            ld S = 0;
            if (!Vk) {
                w.evaluateGroup(gi, Ig);
                ld dS, d2S;
                w.groupSum(gi, S, dS, d2S);
            } else if (fine && !on) {
                S = static_cast<ld>(sumsAtIsc[gi]);
            }
            groupV[gi] = on ? -static_cast<double>(VF_) : static_cast<double>(S);
            if (bypassed && bypass_) (*bypassed)[gi] = on;
            for (int cell = groupStart_[gi]; cell < groupStart_[gi + 1]; ++cell) {
                const ld V = Vk ? (*Vk)[cellKind_[cell]] : w.kind(cellKind_[cell]).V;
                cells[cell] = {static_cast<double>(V), static_cast<double>(Ig)};
                diss[cell] = static_cast<double>(-V * Ig);
            }
        }
        hottest = static_cast<int>(std::max_element(diss.begin(), diss.end()) - diss.begin());
    };
    if (!ms.empty())
        cellsAt(Imp, nullptr, f.cellsAtMpp, f.dissipationAtMpp, f.hottestAtMpp, f.groupVoltagesAtMpp, &f.bypassedAtMpp);
    cellsAt(Isc, &atIsc, f.cellsAtIsc, f.dissipationAtIsc, f.hottestAtIsc, f.groupVoltagesAtIsc, nullptr);
    return f;
}

Result<StringPoint, MismatchWhy> ShadedString::atCurrent(double I) const
{
    if (!std::isfinite(I)) return why(Why::Kind::CurrentNotFinite);
    const std::vector<Model> kinds = models(kinds_, breakdown_);
    StringPoint p{I, 0, {}, {}};
    ld V = 0;
    for (std::size_t gi = 0; gi + 1 < groupStart_.size(); ++gi) {
        ld S = 0;
        bool reach = true;
        for (const auto& [k, n] : groupKinds_[gi]) {
            const std::optional<ld> Vd = kinds[k].diodeAt(I, 0);
            if (!Vd) {
                if (!bypass_) {
                    int cell = 0;
                    while (cellKind_[cell] != k) ++cell;
                    return why(Why::Kind::CurrentOutOfReach, I, cell);
                }
                reach = false;
                break;
            }
            S += n * (*Vd - kinds[k].Rs * I);
        }
        const bool on = bypass_ && (!reach || S < -ld(VF_));
        const ld Vg = on ? -ld(VF_) : S;
        if (auto bad = outsideDouble(Vg)) return *bad;
        p.groupVoltages.push_back(static_cast<double>(Vg));
        p.bypassed.push_back(on);
        V += Vg;
    }
    if (auto bad = outsideDouble(V)) return *bad;
    p.V = static_cast<double>(V);
    return p;
}

Result<std::vector<StringCurvePoint>, MismatchWhy> ShadedString::curve(int points) const
{
    const Result<StringFigures, MismatchWhy> f = figures();
    if (!f) return f.why();
    const std::vector<Model> kinds = models(kinds_, breakdown_);
    Work w(kinds, groupKinds_, VF_, bypass_);
    const ld Isc = f->Isc, Voc = f->Voc;
    std::vector<ld> I;
    const int n = std::max(points, 2) - 1;
    for (int i = 0; i <= n; ++i) I.push_back(Isc * i / n);
    std::vector<ld> fixed;  // kinks and maxima: exact points, not refined around
    for (const auto& t : f->turnOn)
        if (t) fixed.push_back(*t);
    for (const PowerPoint& m : f->localMaxima) fixed.push_back(m.I);
    I.insert(I.end(), fixed.begin(), fixed.end());
    auto V = [&w](ld i) {
        w.evaluate(i);
        ld v, dv;
        w.actual(v, dv);
        return v;
    };
    // Refine where the curve turns by more than about 3 degrees between
    // neighbours (in V / Voc and I / Isc), down to 2^-16 of Isc.
    for (int pass = 0; pass < 16; ++pass) {
        std::sort(I.begin(), I.end());
        I.erase(std::unique(I.begin(), I.end()), I.end());
        std::vector<ld> Vs(I.size());
        for (std::size_t i = 0; i < I.size(); ++i) Vs[i] = V(I[i]);
        std::vector<ld> add;
        for (std::size_t i = 1; i + 1 < I.size(); ++i) {
            if (std::find(fixed.begin(), fixed.end(), I[i]) != fixed.end()) continue;
            const ld ax = (Vs[i] - Vs[i - 1]) / Voc, ay = (I[i] - I[i - 1]) / Isc;
            const ld bx = (Vs[i + 1] - Vs[i]) / Voc, by = (I[i + 1] - I[i]) / Isc;
            const ld turn = std::fabs(std::atan2(ax * by - ay * bx, ax * bx + ay * by));
            if (turn > 0.05L) {
                if (I[i] - I[i - 1] > Isc / 65536) add.push_back(I[i - 1] + (I[i] - I[i - 1]) / 2);
                if (I[i + 1] - I[i] > Isc / 65536) add.push_back(I[i] + (I[i + 1] - I[i]) / 2);
            }
        }
        if (add.empty() || I.size() > 20000) break;
        I.insert(I.end(), add.begin(), add.end());
    }
    std::sort(I.begin(), I.end());
    I.erase(std::unique(I.begin(), I.end()), I.end());
    std::vector<StringCurvePoint> out;
    out.reserve(I.size());
    for (auto it = I.rbegin(); it != I.rend(); ++it) {
        const ld v = *it == 0 ? Voc : (*it == Isc ? 0 : V(*it));
        out.push_back({static_cast<double>(v), static_cast<double>(*it), static_cast<double>(v * *it)});
    }
    return out;
}

Result<StringFigures, MismatchWhy> stringFigures(const StringSetup& setup)
{
    const auto s = ShadedString::make(setup);
    if (!s) return s.why();
    return s->figures();
}

}  // namespace brenvik
