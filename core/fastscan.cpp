#include "core/fastscan.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/errors.h"
#include "core/sweep.h"
#include "core/xfloat.h"

namespace brenvik {

// Why the search finds the point where the plain scan stops
// ---------------------------------------------------------
// With Rs >= 0, Rsh > 0, den > 0 and I0 >= 0, every operation of
// modelCurrent is a monotone function of J followed by a monotone rounding:
// V - Rs J, the product with q, the quotient by den (so x) fall as J rises;
// e^x, e - 1, the product with I0 fall with x; the model current is a sum of
// two falling terms, and resid = J - model rises.  Rounding to nearest (to
// extended or to double) never reverses an order, so with an exponential
// that is monotone the computed residual is non-decreasing along the grid.
//
// expl is not known to be monotone, only accurate: within a few units in
// the last extended place (~1e-18 relative), and the argument below holds
// for anything better than 1e-15.  Compare the computation with one that
// uses e^x correctly rounded (same thresholds, same 1 at 0): that one is
// monotone, so its residual never falls.  A relative change of 1e-15 in e
// moves Id by 1e-15 (|Id| + I0) plus at most one rounding step of its double
// (2.2e-16 |Id|), and resid by about as much.  A residual that close to a
// band edge has |J - model| ~ 1e-6, so there |Id| <= |J| + |Jph S| +
// |V - Rs J| / Rsh + a little; we require that bound, plus I0, to be at most
// 1e6, which keeps the shift below 1.5e-9.  Near the band consecutive
// residuals differ by 1e-8 (J rises by 1e-8, the model does not rise), so at
// most one grid point per edge lies that close to it, and the tests
// "resid > -1e-6" and "resid < 1e-6" each still switch once along the grid.
// Far from the band the shift is a tiny fraction of |resid| and cannot cross
// an edge.  Bisection on a test that switches once finds the switching point
// exactly: there the plain scan stops or, if the residual there is already
// >= 1e-6, it runs out.
//
// Faults.  arg and x are stored from values that are monotone in J with no
// exponential involved, so their overflows happen on a prefix and/or a suffix
// of the grid: a point between two points that did not fault cannot fault.
// The exponential's overflow (x >= the threshold) likewise covers a prefix,
// so a point after the start overflows only if the start did; with I0 = 0 it
// is a fault, which the start then raised for real.  With I0 <= 0.5 no finite
// e (<= 1.797e308) makes Id too large for a double, and with the 1e6 bound
// the model, resid and Jc cannot overflow either.  So on the points the plain
// scan would evaluate, from the start to where it stops, nothing can fault
// when the start and the last point evaluated do not.
//
// Reports.  The start point is evaluated for real, as the plain scan does
// first.  Later points overflow only if it did, and by then the context has
// had its one report: further overflows are silent.  Search points use a
// scratch context, so they neither report nor count.  The point the scan
// stops at is evaluated again for real, which gives the plain scan's Jc bit
// for bit (modelCurrent depends on nothing but its arguments).
namespace {

using namespace xf;

// A bound on |Id| near the band above which the argument above is not made.
constexpr long double kNearBandBound = 1e6L;
// With I0 at most this, no finite exponential overflows the stored Id.
constexpr double kMaxI0 = 0.5;

bool inBand(double resid) { return -kTolerance < resid && resid < kTolerance; }

}  // namespace

TrialCurrents::TrialCurrents()
{
    // Run lengths stop this many steps short of the binade's edge; the steps
    // near it get runs of one value each, made by real additions.
    constexpr long double kMargin = 2;
    std::size_t i = 0;
    double J = kFirstJstart;
    while (i < size()) {
        const double next = store(add(J, kScanStep));  // exactly the scan's accumulation
        const double step = next - J;                  // exact: J and next are close
        std::size_t count = 1;
        int eJ, eNext;  // 2^(e-1) <= |x| < 2^e
        std::frexp(J, &eJ);
        std::frexp(next, &eNext);
        if (J != 0 && next != 0 && eJ == eNext && (J < 0) == (next < 0)) {
            // Steps to the binade edge in the direction of travel: towards
            // zero for negative J (|J| >= 2^(e-1)), away from it for
            // positive J (J < 2^e).
            const long double edge = std::ldexp(1.0L, J < 0 ? eJ - 1 : eJ);
            const long double distance = J < 0 ? -static_cast<long double>(J) - edge : edge - J;
            const long double steps = std::floor(distance / step) - kMargin;
            if (steps > 1) count = static_cast<std::size_t>(steps);
        }
        count = std::min(count, size() - i);
        runs_.push_back({i, count, J, step});
        i += count;
        // The next run starts where the scan's own addition leads.
        J = count == 1 ? next : store(add(std::fma(static_cast<double>(count - 1), step, J), kScanStep));
    }
}

double TrialCurrents::operator[](std::size_t i) const
{
    // The last run whose first index is <= i.
    const auto it = std::upper_bound(runs_.begin(), runs_.end(), i,
                                     [](std::size_t index, const Run& r) { return index < r.first; });
    const Run& r = *(it - 1);
    return std::fma(static_cast<double>(i - r.first), r.step, r.J0);
}

long TrialCurrents::indexOf(double J) const
{
    if (!std::isfinite(J)) return -1;
    // The values rise strictly, and so do the runs' first values.
    const auto it = std::upper_bound(runs_.begin(), runs_.end(), J,
                                     [](double value, const Run& r) { return value < r.J0; });
    if (it == runs_.begin()) return -1;
    const Run& r = *(it - 1);
    const long double k = std::nearbyint((static_cast<long double>(J) - r.J0) / r.step);
    if (!(k >= 0 && k < static_cast<long double>(r.count))) return -1;
    const auto index = static_cast<std::size_t>(k);
    if (!sameBits(std::fma(static_cast<double>(index), r.step, r.J0), J)) return -1;
    return static_cast<long>(r.first + index);
}

const TrialCurrents& trialCurrentGrid()
{
    static const TrialCurrents grid;  // thread-safe initialisation
    return grid;
}

FastScan::FastScan(const CellParameters& p, double I0) : p_(p), I0_(I0)
{
    const double values[] = {p.S, p.Jo, p.Jph, p.Rs, p.Rsh, p.n, p.T, I0};
    for (double v : values)
        if (!std::isfinite(v)) return;
    if (!(p.Rs >= 0 && p.Rsh > 0 && I0 >= 0 && I0 <= kMaxI0)) return;
    try {
        // As modelCurrent computes it; if it faults, the plain scan raises it.
        const double den = thermalDenominator(p);
        if (!(den > 0 && std::isfinite(den))) return;
    } catch (const EMathError&) {
        return;
    }
    // |J| <= 0.0055 on the grid, and a little more for |J - model| ~ 1e-6.
    fixedCurrent_ = 0.0056L + std::fabs(static_cast<long double>(p.Jph) * p.S) + I0;
    searchable_ = true;
}

ScanResult FastScan::solve(double V, double Jstart, double Jc, ScanContext& ctx) const
{
    const CellParameters& p = p_;
    if (!searchable_ || !(Jstart <= kScanLimit)) return solveCurrent(p, I0_, V, Jstart, Jc, ctx);
    const long double idBound = fixedCurrent_ + (std::fabs(static_cast<long double>(V)) + 0.0056L * p.Rs) / p.Rsh;
    if (!(idBound <= kNearBandBound)) return solveCurrent(p, I0_, V, Jstart, Jc, ctx);
    const TrialCurrents& grid = trialCurrentGrid();
    const long start = grid.indexOf(Jstart);
    if (start < 0) return solveCurrent(p, I0_, V, Jstart, Jc, ctx);  // a start off the grid

    const std::size_t s = static_cast<std::size_t>(start);
    const std::size_t last = kLastScanIndex;

    // The plain scan's first point, for real: it raises, reports and counts
    // exactly as there.
    const std::uint64_t overflowsBefore = ctx.stats.overflows;
    const ModelPoint first = modelCurrent(p, I0_, V, grid[s], ctx);
    if (inBand(first.resid)) return {grid[s], first.Jc};
    const bool startOverflowed = ctx.stats.overflows != overflowsBefore;

    // Whatever the search cannot vouch for, the plain scan finishes.  Its
    // first point would be the one just evaluated, with the same outcome, so
    // it goes on from the next one.
    auto plainFromNext = [&]() { return solveCurrent(p, I0_, V, grid[s + 1], first.Jc, ctx); };

    // A search point: its residual, or false if it faulted or overflowed
    // where the argument above says it cannot.
    auto probe = [&](std::size_t i, double& resid) {
        ScanContext scratch;
        try {
            resid = modelCurrent(p, I0_, V, grid[i], scratch).resid;
        } catch (const EMathError&) {
            return false;
        }
        return startOverflowed || scratch.stats.overflows == 0;
    };

    // The scan runs out: J is the first grid value above the limit and Jc
    // the model current at the last one, provided nothing faults up to it.
    auto runOut = [&](bool lastProbed) -> ScanResult {
        if (s == last) return {grid[last + 1], first.Jc};
        double resid;
        if (!lastProbed && !probe(last, resid)) return plainFromNext();
        const ModelPoint m = modelCurrent(p, I0_, V, grid[last], ctx);
        return {grid[last + 1], m.Jc};
    };

    // >= 1e-6 and rising, or nothing left to search.
    if (first.resid > -kTolerance || s == last) return runOut(false);

    // Gallop: lo has resid <= -1e-6, find some hi with resid > -1e-6.
    std::size_t lo = s;
    std::size_t hi;
    double residHi;
    for (std::size_t step = 1;; step *= 2) {
        hi = std::min(lo + step, last);
        if (!probe(hi, residHi)) return plainFromNext();
        if (residHi > -kTolerance) break;
        if (hi == last) return runOut(true);
        lo = hi;
    }
    // Bisect down to the first point with resid > -1e-6.
    while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        double r;
        if (!probe(mid, r)) return plainFromNext();
        if (r > -kTolerance) {
            hi = mid;
            residHi = r;
        } else {
            lo = mid;
        }
    }
    if (residHi < kTolerance) {
        const ModelPoint m = modelCurrent(p, I0_, V, grid[hi], ctx);
        return {grid[hi], m.Jc};
    }
    return runOut(hi == last);
}

ScanResult solveCurrentFast(const CellParameters& p, double I0, double V, double Jstart, double Jc,
                            ScanContext& ctx)
{
    return FastScan(p, I0).solve(V, Jstart, Jc, ctx);
}

}  // namespace brenvik
