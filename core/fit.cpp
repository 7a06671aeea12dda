#include "core/fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <Eigen/Dense>
#include <boost/math/distributions/students_t.hpp>
#include <unsupported/Eigen/LevenbergMarquardt>

#include "core/fitstart.h"
#include "core/singlediode.h"

namespace brenvik {

namespace {

using detail::ld;
using fitdetail::Curve;
using Vec = Eigen::VectorXd;
using Mat = Eigen::MatrixXd;

// |ln p| below 700 keeps e^(ln p) inside the double range (e^709.8 is the
// largest double); a parameter beyond has run off and the step is refused.
constexpr double kMaxLogParameter = 700;
// A dark fit's current floor J_floor, as a share of the largest current:
// below the smallest current measured, and never below nine decades under
// the largest (one instrument range does not span more).
constexpr double kLogFloorShare = 1e-9;
// Lag-1 correlation of the residuals along V above which a run is a misfit
// and the other starts run: white noise gives +-1/sqrt(points), under 0.23
// for the 20 points of a short curve, while a curve missed by more than the
// noise gives nearly 1.
constexpr double kMisfitCorrelation = 0.5;
// Plateau detection (as multiples of the data's own estimates): a shunt
// 1000 times above its start, a series resistance below 1e-6 Voc / Isc, has
// a vanishing derivative; it restarts at its start or at 1e-2 Voc / Isc.
constexpr double kShuntPlateau = 1e3, kSeriesPlateau = 1e-6, kSeriesRestart = 1e-2;
// MAD to standard deviation for Gaussian noise.
constexpr double kMadToSigma = 1.4826;
// The mean square of Gaussian noise within 3 standard deviations is 0.97334
// of its variance (1 - 6 phi(3) / (2 Phi(3) - 1)).
constexpr double kRmsWithin = 3, kTruncatedVariance = 0.97334;
// The robust scale never below 1e-9 of the largest current (or its log):
// no instrument resolves finer, and the residuals of a noiseless curve,
// near the rounding of the model, are not outliers.
constexpr double kMinRobustScale = 1e-9;
// Huber rounds until the cut moves by under 5 %, at most 10: a fit pulled
// far by outliers needs a few rounds to come back, a clean one none.
constexpr int kHuberRounds = 10;
constexpr double kHuberSettled = 0.05;
// More than a fifth of the points far from the curve is not a curve with
// outliers but data the model does not describe.
constexpr double kMaxOutlierShare = 0.2;
// Levenberg-Marquardt stops when a step changes the unknowns (logarithms)
// by under 1e-10 relative or the sum of squares by under 1e-12 relative:
// far inside every interval, and without the polishing steps that change
// nothing a user can see.
constexpr double kXtol = 1e-10, kFtol = 1e-12;
// A flat valley: the sum of squares down by under 0.01 residual variances
// over 25 iterations, 1/384 of the 3.84 that bounds a 95 % interval (a
// converging run gains orders of magnitude more per step).
constexpr std::size_t kFlatWindow = 25;
constexpr double kFlatValley = 0.01;
// A profile point: its sum of squares to 0.2 % of the threshold t^2 s^2
// (the end's position to about 0.1 % of the interval), flat after 3
// iterations that gain under that, and steps of 1e-8 relative.
constexpr double kProfileFlat = 0.002;
constexpr std::size_t kProfileFlatWindow = 3;
constexpr double kProfileXtol = 1e-8, kProfileFtol = 1e-8;

// Full unknown index (ln I0, ln IL, ln Rs, ln Rsh, ln n) to the index in
// the fit's vector: the dark fit has no ln IL.
enum Unknown { kI0, kIL, kRs, kRsh, kN };
int slot(bool dark, int k) { return dark && k > kIL ? k - 1 : k; }

// The residuals sqrt(w) (h(J_model) - h(J_data)) with h the identity or
// asinh(J / floor), and their Jacobian by implicit differentiation of the
// model.  The first unknown is not ln I0 but u = ln I0 + pivot / (n kT/q),
// the log of the diode current at the pivot voltage (Voc, or the middle of
// a dark curve): ln I0 and ln n are nearly collinear along the curve, u and
// ln n are not, and Levenberg-Marquardt needs a fraction of the iterations.  The diode voltages of the last evaluation are kept for the
// Jacobian at the same unknowns, which Levenberg-Marquardt asks for next.
struct Residuals : Eigen::DenseFunctor<double> {
    const Curve& c;
    double S, T;
    bool dark;
    double floor;                 // 0: plain current residuals
    double pivot = 0;             // V
    std::vector<double> hData;    // h(J) of the data
    std::vector<double> sw;       // sqrt of each residual's weight
    int evaluations = 0;
    Vec cachedX;
    std::vector<ld> Vd, Jm, Gm;  // diode voltage, current and dJ/dVd of the model at each point

    Residuals(const Curve& c_, double S_, double T_, bool dark_, double floor_)
        : DenseFunctor<double>(dark_ ? 4 : 5, static_cast<int>(c_.size())), c(c_), S(S_), T(T_), dark(dark_),
          floor(floor_), hData(c_.size()), sw(c_.size()), Vd(c_.size()), Jm(c_.size()), Gm(c_.size())
    {
        for (std::size_t i = 0; i < c.size(); ++i) {
            hData[i] = h(c.J[i]);
            sw[i] = std::sqrt(c.count[i]);
        }
    }

    double h(double J) const { return floor > 0 ? std::asinh(J / floor) : J; }
    double dh(double J) const { return floor > 0 ? 1 / std::hypot(floor, J) : 1; }

    double thermal() const { return kBoltzmann * T / kCharge; }  // kT/q, V

    // d ln I0 / d ln n at fixed u.
    double pivotSlope(const InputType& x) const { return pivot / (std::exp(x[slot(dark, kN)]) * thermal()); }

    double logParameter(const InputType& x, int k) const
    {
        if (k == kI0) return x[0] - pivotSlope(x);
        return dark && k == kIL ? -std::numeric_limits<double>::infinity() : x[slot(dark, k)];
    }

    // The unknowns of a start given with ln I0 first.
    Vec fromLogI0(Vec x) const
    {
        x[0] += pivotSlope(x);
        return x;
    }

    // The cell of the unknowns, or false when a parameter has run off.
    bool cellOf(const InputType& x, CellParameters& p) const
    {
        for (Eigen::Index k = 0; k < x.size(); ++k)
            if (!(std::fabs(x[k]) < kMaxLogParameter)) return false;
        p = {S, std::exp(logParameter(x, kI0)) / S, std::exp(logParameter(x, kIL)) / S, std::exp(x[slot(dark, kRs)]),
             std::exp(x[slot(dark, kRsh)]), std::exp(x[slot(dark, kN)]), T};
        return std::isfinite(p.Jo) && p.Jo > 0 && std::isfinite(p.Jph) && (dark || p.Jph > 0);
    }

    // During a least-squares run a trial step that runs a parameter off
    // (or makes a residual not finite) is given residuals of kOffResidual
    // each instead of ending the run: Levenberg-Marquardt then refuses the
    // step and shortens the next one, as it does for any step uphill.
    bool refuseSteps = false;
    static constexpr double kOffResidual = 1e100;

    int operator()(const InputType& x, ValueType& r)
    {
        const int status = evaluate(x, r);
        if (status == 0 || !refuseSteps) return status;
        r.setConstant(kOffResidual);
        return 0;
    }

    int evaluate(const InputType& x, ValueType& r)
    {
        CellParameters p;
        cachedX.resize(0);
        if (!cellOf(x, p)) return -1;
        const detail::Model m(p);
        for (std::size_t i = 0; i < c.size(); ++i) {
            const detail::Solved s = detail::solveAt(m, c.V[i]);
            Vd[i] = s.Vd;
            Jm[i] = s.J;
            Gm[i] = s.G;
            const auto row = static_cast<Eigen::Index>(i);
            r[row] = sw[i] * (h(static_cast<double>(s.J)) - hData[i]);
            if (!std::isfinite(r[row])) return -1;
        }
        cachedX = x;
        ++evaluations;
        return 0;
    }

    // dJ/dp = (df/dp) / (1 + Rs G), G = dJ/dVd, per logarithm of a parameter.
    int df(const InputType& x, JacobianType& jac)
    {
        CellParameters p;
        if (!cellOf(x, p)) return -1;
        const detail::Model m(p);
        const bool cached = cachedX.size() == x.size() && cachedX == x;
        const double c0 = pivotSlope(x);
        for (std::size_t i = 0; i < c.size(); ++i) {
            if (!cached) {
                const detail::Solved s = detail::solveAt(m, c.V[i]);
                Vd[i] = s.Vd;
                Jm[i] = s.J;
                Gm[i] = s.G;
            }
            // The solver's slope G = I0 e^(Vd/a) / a + g gives the diode's
            // current I0 e^(Vd/a) = (G - g) a without another exponential.
            const ld G = Gm[i], diode = (G - m.g) * m.a, d = 1 + m.Rs * G;
            const ld full[5] = {(diode - m.I0) / d, -m.IL / d, -m.Rs * Jm[i] * G / d, -Vd[i] * m.g / d,
                                -diode * (Vd[i] / m.a) / d};
            const double scale = sw[i] * dh(static_cast<double>(Jm[i]));
            const auto row = static_cast<Eigen::Index>(i);
            for (int k = 0; k < 5; ++k) {
                if (dark && k == kIL) continue;
                const double v = scale * static_cast<double>(full[k]);
                if (!std::isfinite(v)) return -1;
                jac(row, slot(dark, k)) = v;
            }
            jac(row, slot(dark, kN)) += jac(row, 0) * c0;  // ln I0 = u - pivot / (n kT/q) moves with ln n
        }
        if (!cached) ++evaluations;
        return 0;
    }
};

struct Outcome {
    bool converged = false;
    Vec x;
    double ssr = std::numeric_limits<double>::infinity();
    Vec r;  // residuals at x
};

struct Search {
    Outcome best;
    int runs = 0, iterations = 0;
};

// Levenberg-Marquardt on `g` (the residuals f, or f with one unknown held)
// from x; whether it converged.
// flatSsr > 0: the valley's test on the sum of squares itself (a profile
// point needs its sum to a small share of the interval's threshold only:
// kProfileFlatWindow iterations, no polishing).
template <class Functor>
bool minimiseFrom(Functor& g, Residuals& f, Vec& x, int& iterations, double flatSsr = 0)
{
    Eigen::LevenbergMarquardt<Functor> lm(g);
    lm.setMaxfev(kFitMaxEvaluations);
    lm.setXtol(flatSsr > 0 ? kProfileXtol : kXtol);
    lm.setFtol(flatSsr > 0 ? kProfileFtol : kFtol);
    const std::size_t window = flatSsr > 0 ? kProfileFlatWindow : kFlatWindow;
    using namespace Eigen::LevenbergMarquardtSpace;
    // A run along a valley the data do not close (a diode under the noise
    // of a shunt's current, Rs against n) lowers the sum of squares by
    // nothing a test could tell from noise while the unknowns drift: it is
    // stopped as converged once the sum fell by under kFlatValley residual
    // variances over kFlatWindow iterations (the intervals then say which
    // parameter the data leave open).
    const double dof = std::max(1, f.values() - f.inputs());
    std::vector<double> norms;
    bool flat = false;
    f.refuseSteps = true;
    Status st = lm.minimizeInit(x);
    if (st != ImproperInputParameters) {
        do {
            st = lm.minimizeOneStep(x);
            norms.push_back(lm.fnorm());
            const std::size_t n = norms.size();
            if (st != Running || n <= window) continue;
            const double was = norms[n - 1 - window], now = norms[n - 1];
            flat = (was - now) * (was + now) <= (flatSsr > 0 ? flatSsr : kFlatValley * now * now / dof);
        } while (st == Running && !flat);
    }
    f.refuseSteps = false;
    iterations = static_cast<int>(norms.size());
    return flat || st == RelativeReductionTooSmall || st == RelativeErrorTooSmall ||
           st == RelativeErrorAndReductionTooSmall || st == CosinusTooSmall || st == FtolTooSmall ||
           st == XtolTooSmall || st == GtolTooSmall;
}

Outcome runFrom(Residuals& f, const Vec& x0, Search& s)
{
    Outcome o;
    o.x = x0;
    int iterations = 0;
    o.converged = minimiseFrom(f, f, o.x, iterations);
    ++s.runs;
    if (o.converged) s.iterations += iterations;
    o.r.resize(f.values());
    if (o.converged && f(o.x, o.r) == 0)
        o.ssr = o.r.squaredNorm();
    else
        o.converged = false;
    if (o.converged && o.ssr < s.best.ssr) s.best = o;
    return o;
}

double initialSsr(Residuals& f, const Vec& x)
{
    Vec r(f.values());
    return f(x, r) == 0 ? r.squaredNorm() : std::numeric_limits<double>::infinity();
}

// Lag-1 correlation of the residuals along V.
double lagCorrelation(const Vec& r)
{
    double num = 0;
    for (Eigen::Index i = 0; i + 1 < r.size(); ++i) num += r[i] * r[i + 1];
    const double den = r.squaredNorm();
    return den > 0 ? num / den : 0;
}


// The best start first; the others when it misfits, a second pass with a
// tenth of Rs when none converged.
Result<fitdetail::Starts, FitWhy> searchStarts(Residuals& f, const Curve& c, double T, Search& s)
{
    auto startsOf = [&](int pass) -> Result<fitdetail::Starts, FitWhy> {
        if (f.dark) return fitdetail::darkStarts(c, T, pass);
        return fitdetail::illuminatedStarts(c, T, pass);
    };
    auto first = startsOf(0);
    if (!first) return first;
    f.pivot = first->pivot;
    std::vector<Vec> order;
    for (const Vec& x : first->x) order.push_back(f.fromLogI0(x));
    std::vector<double> ssr;
    for (const Vec& x : order) ssr.push_back(initialSsr(f, x));
    std::vector<std::size_t> idx(order.size());
    for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    std::stable_sort(idx.begin(), idx.end(), [&ssr](std::size_t a, std::size_t b) { return ssr[a] < ssr[b]; });
    const Outcome o = runFrom(f, order[idx[0]], s);
    if (o.converged && lagCorrelation(o.r) <= kMisfitCorrelation) return first;
    for (std::size_t i = 1; i < idx.size(); ++i) runFrom(f, order[idx[i]], s);
    if (!s.best.converged) {
        auto second = startsOf(1);
        if (second)
            for (const Vec& x : second->x) runFrom(f, f.fromLogI0(x), s);
    }
    return first;
}

// A resistance that ran off towards 0 or infinity sits on a plateau where
// its derivative vanishes, not necessarily at the optimum: start again from
// the best point with it back at its estimate from the data.
void releasePlateaus(Residuals& f, const fitdetail::Starts& st, Search& s)
{
    const int rs = slot(f.dark, kRs), rsh = slot(f.dark, kRsh);
    for (int again = 0; again < kPlateauRestarts && s.best.converged; ++again) {
        Vec x0 = s.best.x;
        bool reset = false;
        if (x0[rsh] > std::log(kShuntPlateau * st.Rsh0)) {
            x0[rsh] = std::log(st.Rsh0);
            reset = true;
        }
        if (x0[rs] < std::log(kSeriesPlateau * st.Rchar)) {
            x0[rs] = std::log(kSeriesRestart * st.Rchar);
            reset = true;
        }
        if (!reset) return;
        const double before = s.best.ssr;
        runFrom(f, x0, s);
        if (!(s.best.ssr < before)) return;
    }
}

double median(std::vector<double> v)
{
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

// The residuals without the Huber weights (bin weights only), and the
// Huber cut kHuberCut standard deviations out.  The standard deviation is
// the root mean square of the residuals within kRmsWithin of the median's
// estimate (1.4826 x median |r|), per degree of freedom, corrected for the
// truncation: the median alone varies by a fifth over 20 points and would
// make a clean curve's largest residuals look like outliers, while a mean
// square out to the cut itself takes in the outliers a pulled fit has
// brought within it (three of 10 sigma on 44 points hid each other so).
// The cut over residual magnitudes `kept` (infinite where a point is left
// out), as said above.
double cutOver(const Residuals& f, const std::vector<double>& base, const std::vector<double>& kept)
{
    double largest = 0;
    for (std::size_t i = 0; i < base.size(); ++i) largest = std::max(largest, std::fabs(f.hData[i]) * base[i]);
    const double floor = kMinRobustScale * largest, rough = std::max(kMadToSigma * median(kept), floor);
    double sum = 0;
    int within = 0;
    for (double k : kept)
        if (k <= kRmsWithin * rough) {
            sum += k * k;
            ++within;
        }
    const int dof = within - f.inputs();
    const double sigma = dof > 0 ? std::sqrt(sum / (dof * kTruncatedVariance)) : rough;
    return kHuberCut * std::max(sigma, floor);
}

double plainResiduals(const Residuals& f, const std::vector<double>& base, const Vec& r, std::vector<double>& plain)
{
    plain.resize(base.size());
    for (std::size_t i = 0; i < base.size(); ++i)
        plain[i] = f.sw[i] > 0 ? std::fabs(r[static_cast<Eigen::Index>(i)]) / f.sw[i] * base[i]
                               : std::numeric_limits<double>::infinity();
    return cutOver(f, base, plain);
}

// Each point's residual (bin weights only, as in plainResiduals) at the
// unknowns x, scaled by its leverage h (the share of the point's own
// value in its fitted value, from the Jacobian of the points kept): a
// point kept is divided by sqrt(1 - h), which puts it on the scale of the
// noise; one left out keeps its plain residual from the fit of the others
// (not divided by sqrt(1 + h): a point the robust start found far off
// stays out unless it lies within the cut of the curve itself, however
// little the others say about the curve there, as at the last point past
// Voc).  A point of high leverage (the steep
// part near Voc, the ends of a short curve) pulls the fit towards itself
// and its plain residual understates how far it lies from the curve of the
// others.  False when the model cannot be evaluated at x.
constexpr double kMaxLeverage = 0.95;  // h kept below 1: a point that alone sets a parameter
// `known`: the residuals at x with the weights `base`, where the caller
// has them (no evaluation more).
bool scaledResiduals(Residuals& f, const std::vector<double>& base, const Vec& x, std::vector<double>& scaled,
                     const Vec* known = nullptr, std::vector<double>* leverage = nullptr)
{
    const std::vector<double> weights = f.sw;
    f.sw = base;
    Vec r(f.values());
    Mat jac(f.values(), f.inputs());
    if (known) r = *known;
    const bool ok = (known || f(x, r) == 0) && f.df(x, jac) == 0;
    f.sw = weights;
    if (!ok) return false;
    Mat kept = jac;
    for (Eigen::Index i = 0; i < kept.rows(); ++i)
        if (weights[static_cast<std::size_t>(i)] == 0) kept.row(i).setZero();
    // h_i = |R^-T P^T j_i|^2 with j_i the point's row of the Jacobian, over
    // the unknowns the points kept resolve (an unknown on a plateau, whose
    // column vanishes, sets no point's value).
    const Eigen::ColPivHouseholderQR<Mat> qr(kept);
    const Eigen::Index rank = qr.rank();
    if (rank == 0) return false;
    const Mat R = qr.matrixR().topLeftCorner(rank, rank).triangularView<Eigen::Upper>();
    const Mat rows = (jac * qr.colsPermutation()).transpose().topRows(rank);
    const Mat z = R.transpose().triangularView<Eigen::Lower>().solve(rows);
    scaled.resize(base.size());
    if (leverage) leverage->resize(base.size());
    for (std::size_t i = 0; i < base.size(); ++i) {
        const auto row = static_cast<Eigen::Index>(i);
        const double h = z.col(row).squaredNorm();
        if (leverage) (*leverage)[i] = h;
        const double plain = std::fabs(r[row]);
        scaled[i] = weights[i] == 0 ? plain : plain / std::sqrt(1 - std::min(h, kMaxLeverage));
        if (!std::isfinite(scaled[i])) return false;
    }
    return true;
}

// The cut of plainResiduals over scaled residuals: kHuberCut robust
// standard deviations of the points kept.
double scaledCut(const Residuals& f, const std::vector<double>& base, const std::vector<double>& scaled)
{
    std::vector<double> kept(scaled.size());
    for (std::size_t i = 0; i < scaled.size(); ++i) kept[i] = f.sw[i] > 0 ? scaled[i] : std::numeric_limits<double>::infinity();
    return cutOver(f, base, kept);
}

// Outliers are suspected where a scaled residual of the least-squares fit
// lies beyond kSuspectCut standard deviations: least squares pulls towards
// three 10-sigma outliers on 20-40 points until they lie at 4-6 sigma,
// below the Huber cut.  Gaussian noise passes 3.5 sigma once in 2000
// points, so a clean curve is rarely looked at again, and then changes
// nothing (see robustTrim).
constexpr double kSuspectCut = 3.5;
// The robust start: Cauchy weights 1 / (1 + (r / (c s))^2) on the scaled
// residuals, c = 2.385 (95 % efficiency on Gaussian noise), s their MAD
// scale, by rounds of weighted least squares until no unknown moves by
// more than 1e-3, at most 8.  Its loss falls off far out, so that points
// 10 sigma off hardly pull the fit, which least squares and Huber's loss
// (a convex loss: its optimum does not depend on the start) do.
constexpr double kCauchyC = 2.385;
constexpr int kCauchyRounds = 8;
constexpr double kCauchySettled = 1e-3;
// Rounds of leaving out the points beyond the cut at the fit of the others
// until the set no longer changes.
constexpr int kTrimRounds = 4;
constexpr double kTrimEntry = 3;

// Least trimmed squares on short curves (a Cauchy start there is still
// pulled by the outliers, three of 20-60 points, until they hide under the
// cut): fits with a block of kTrimBlock neighbouring points left out at
// each place along the curve compete with the Cauchy start on the sum of
// squares of all points but the kTrimBlock largest (at most
// kMaxOutlierShare of the curve); the smallest wins.
constexpr std::size_t kShortCurve = 60;
constexpr std::size_t kTrimBlock = 4;

// The residuals at x with the weights `base` into r, f's own weights kept;
// false where the model cannot be evaluated.
bool residualsWithBase(Residuals& f, const std::vector<double>& base, const Vec& x, Vec& r)
{
    const std::vector<double> weights = f.sw;
    f.sw = base;
    r.resize(f.values());
    const bool ok = f(x, r) == 0;
    f.sw = weights;
    return ok;
}

// The sum of squares (weights `base`) at x of all points but the q largest;
// infinite where the model cannot be evaluated.
double trimmedSum(Residuals& f, const std::vector<double>& base, const Vec& x, std::size_t q)
{
    Vec r;
    if (!residualsWithBase(f, base, x, r)) return std::numeric_limits<double>::infinity();
    std::vector<double> squares(base.size());
    for (std::size_t i = 0; i < base.size(); ++i) {
        const double e = r[static_cast<Eigen::Index>(i)];
        squares[i] = std::isfinite(e) ? e * e : std::numeric_limits<double>::infinity();
    }
    const auto kept = squares.begin() + static_cast<std::ptrdiff_t>(squares.size() - q);
    std::nth_element(squares.begin(), kept, squares.end());
    double sum = 0;
    for (auto it = squares.begin(); it != kept; ++it) sum += *it;
    return std::isfinite(sum) ? sum : std::numeric_limits<double>::infinity();
}

// The start of least trimmed sum among the Cauchy start x and the fits
// from `from` without each block; x then holds it.  f.sw is left at base.
void trimmedStart(Residuals& f, const std::vector<double>& base, const Vec& from, Vec& x, Search& s)
{
    const std::size_t n = base.size();
    const std::size_t q = std::min(kTrimBlock, static_cast<std::size_t>(kMaxOutlierShare * static_cast<double>(n)));
    if (n > kShortCurve || q == 0) return;
    double best = trimmedSum(f, base, x, q);
    auto tryWithout = [&](const std::vector<std::size_t>& out, const Vec& x0) {
        f.sw = base;
        for (std::size_t i : out) f.sw[i] = 0;
        Search scratch;
        const Outcome o = runFrom(f, x0, scratch);
        s.runs += scratch.runs;
        s.iterations += scratch.iterations;
        f.sw = base;
        if (!o.converged) return;
        if (const double t = trimmedSum(f, base, o.x, q); t < best) {
            best = t;
            x = o.x;
        }
    };
    std::vector<std::size_t> block(q);
    for (std::size_t at = 0; at + q <= n; ++at) {
        for (std::size_t k = 0; k < q; ++k) block[k] = at + k;
        tryWithout(block, from);
    }
}

// The robust path, only where outliers are suspected: the Cauchy start,
// then the points beyond the cut of its scaled residuals left out and the
// others fitted by least squares, again until the points left out stay the
// same.  Where the robust start finds no point beyond the cut, everything
// is put back as it was (the least-squares fit stands, bit for bit) and
// -1 is returned; else the points left out.
int robustTrim(Residuals& f, const std::vector<double>& base, const fitdetail::Starts& st, Search& s, bool& suspected)
{
    std::vector<double> scaled;
    if (!scaledResiduals(f, base, s.best.x, scaled, f.sw == base ? &s.best.r : nullptr)) return -1;
    std::vector<double> sorted = scaled;
    const double suspect = kSuspectCut * kMadToSigma * median(sorted);
    if (*std::max_element(scaled.begin(), scaled.end()) <= suspect) return -1;
    suspected = true;
    const Search saved = s;
    const std::vector<double> savedWeights = f.sw;
    auto putBack = [&] {
        s = saved;
        f.sw = savedWeights;
        return -1;
    };
    const double floor = kMinRobustScale * scaledCut(f, base, scaled) / kHuberCut;
    Vec x = s.best.x;
    for (int round = 0; round < kCauchyRounds; ++round) {
        const double scale = std::max(kMadToSigma * median(scaled), floor);
        for (std::size_t i = 0; i < base.size(); ++i) {
            const double u = scaled[i] / (kCauchyC * scale);
            f.sw[i] = base[i] / std::sqrt(1 + u * u);
        }
        s.best = Outcome{};
        const Outcome o = runFrom(f, x, s);
        if (!o.converged) return putBack();
        const double moved = (o.x - x).cwiseAbs().maxCoeff();
        x = o.x;
        f.sw = base;
        if (!scaledResiduals(f, base, x, scaled)) return putBack();
        if (moved <= kCauchySettled) break;
    }
    // From the robust start: leave out the points beyond the cut, fit the
    // others, judge again at that fit.
    auto trimFrom = [&](Vec x, std::vector<double> scaled) {
        f.sw = base;
        int left = 0;
        for (int round = 0; round < kTrimRounds; ++round) {
            const double cut = scaledCut(f, base, scaled);
            // The first round leaves out what lies beyond kTrimEntry standard
            // deviations of the robust start (still pulled a little by the
            // outliers, which may then lie just under the cut); the others
            // come back in the next round where the fit without them puts
            // them within the cut.
            const double entry = round == 0 ? cut * kTrimEntry / kHuberCut : cut;
            std::vector<double> weights(base.size());
            int out = 0, far = 0;
            for (std::size_t i = 0; i < base.size(); ++i) {
                const bool beyond = scaled[i] > entry;
                weights[i] = beyond ? 0.0 : base[i];
                out += beyond;
                far += scaled[i] > cut;
            }
            if (round == 0 && far == 0) return -1;
            if (weights == f.sw) break;
            if (out > kMaxOutlierShare * static_cast<double>(base.size())) {
                if (round == 0) return -1;
                break;
            }
            const std::vector<double> before = f.sw;
            const Outcome previous = s.best;
            f.sw = weights;
            s.best = Outcome{};
            runFrom(f, x, s);
            if (!s.best.converged) {
                if (round == 0) return -1;
                f.sw = before;
                s.best = previous;
                break;
            }
            x = s.best.x;
            left = out;
            if (!scaledResiduals(f, base, x, scaled)) break;
        }
        return left;
    };
    // Where that leaves out fewer points than a block less one, the same
    // from the start of least trimmed sum, where that differs; the end of
    // smaller sum of squares capped at the first end's cut stands.
    int left = trimFrom(x, scaled);
    const Search first = s;
    const std::vector<double> firstWeights = f.sw;
    Vec lts = x;
    if (left < static_cast<int>(kTrimBlock) - 1) trimmedStart(f, base, saved.best.x, lts, s);
    if (lts != x && scaledResiduals(f, base, lts, scaled)) {
        std::vector<double> plain;
        const double cap = left >= 0 ? plainResiduals(f, base, s.best.r, plain) : 0;
        auto capped = [&](const Vec& at) {
            Vec r;
            if (!residualsWithBase(f, base, at, r)) return std::numeric_limits<double>::infinity();
            double sum = 0;
            for (Eigen::Index i = 0; i < r.size(); ++i) sum += std::min(r[i] * r[i], cap * cap);
            return sum;
        };
        const double before = left >= 0 ? capped(s.best.x) : std::numeric_limits<double>::infinity();
        const int other = trimFrom(lts, scaled);
        if (other >= 0 && capped(s.best.x) < before) {
            left = other;
        } else {
            const int runs = s.runs, iterations = s.iterations;
            s = first;
            s.runs = runs;
            s.iterations = iterations;
            f.sw = firstWeights;
        }
    } else {
        f.sw = firstWeights;
    }
    if (left < 0) return putBack();
    // The others also fitted from the data's own starts: the fit from the
    // robust start may stay in a hollow the outliers made (outliers 100
    // times the curve and more drive the shunt to 0, the series resistance off).
    if (left > 0)
        for (const Vec& x0 : st.x) runFrom(f, f.fromLogI0(x0), s);
    releasePlateaus(f, st, s);
    return left;
}

// Huber re-weighting by rounds of weighted least squares, only when some
// residual lies beyond the cut, until the cut settles; then a last round
// without the points still beyond it (a Huber point far out keeps a pull of
// kHuberCut standard deviations, which would bias the fit and narrow
// nothing), and the plateau restarts, as outliers can drive a resistance
// off.  Returns the points down-weighted; f.sw then holds the final weights.
// The set of points left out, searched where outliers are suspected (after
// the trim or the Huber rounds, on curves of up to kSearchCurve points):
// least squares pulls towards outliers on a short curve and at its steep
// end until the trim's cut hides some of them, and there the trim may leave
// out a good neighbour instead.  From the set the trim left out, each round
// refits (from the set's fit) the sets with one point more (of the
// kSearchCandidates kept with the largest scaled residuals and the
// kSearchHigh of highest leverage above kSearchLeverage, whose residuals
// understate how far they lie from the curve of the others), one less, or
// one exchanged for another; on short curves first also with each block of
// 2 to kSearchBlock neighbours more (outliers side by side hide each other,
// one left out alone stands no further off).  A set counts where each point
// it leaves out lies beyond the cut of the fit of the others (the plain
// residual, as the trim judges), a point newly left out only where the
// others predict it well: its leverage over them (the variance of their
// prediction there in units of the noise's) at most kSearchPrediction.  A
// point that alone sets a stretch of the curve (the last points past Voc,
// the end of a curve stopping short of it) is predicted by the others only
// loosely, and a 10-sigma error there cannot be told from the curve: the
// search leaves such a point as the trim judged it.  The set of least
// sum of squares of the points kept plus kSearchGain^2 s^2 per point left
// out wins (s^2 the residual variance of the round's set: a point is left
// out where that lowers the sum by more than a deleted residual of
// kSearchGain standard deviations would, a good point by chance only where
// it lies beyond the cut too), until none wins, at most kSearchRounds
// rounds; where none ever wins, or the final fit of the set (from the
// data's starts too) puts a point left out within its cut, the trim's
// result stands bit for bit.
constexpr std::size_t kSearchCurve = 200;  // points
constexpr std::size_t kSearchCandidates = 4;
constexpr std::size_t kSearchHigh = 2;
constexpr double kSearchLeverage = 0.5;
constexpr std::size_t kSearchBlock = 3;
constexpr double kSearchPrediction = 3;
constexpr double kSearchGain = 2;
constexpr int kSearchRounds = 6;

struct TrimSet {
    std::vector<char> out;
    Outcome fit;
    std::vector<double> scaled;    // scaledResiduals: kept |r| / sqrt(1 - h), left out |r|
    std::vector<double> leverage;  // h over the points kept (of a point left out: its prediction's)
    double cut = 0;
    double variance = std::numeric_limits<double>::infinity();  // sum of squares of the points kept per degree of freedom
    bool valid = false;  // each point left out lies beyond the cut (see above)
    int count = 0;       // points left out
};

// The fit of the set t.out from x0 and its judgement (`given`: the points
// the trim left out); false where it does not converge.  f.sw is left at
// the set's weights.
bool fitSet(Residuals& f, const std::vector<double>& base, const std::vector<char>& given, TrimSet& t, const Vec& x0,
            Search& s)
{
    f.sw = base;
    t.count = 0;
    for (std::size_t i = 0; i < base.size(); ++i)
        if (t.out[i]) {
            f.sw[i] = 0;
            ++t.count;
        }
    Search scratch;
    t.fit = runFrom(f, x0, scratch);
    s.runs += scratch.runs;
    s.iterations += scratch.iterations;
    std::vector<double>& leverage = t.leverage;
    if (!t.fit.converged || !scaledResiduals(f, base, t.fit.x, t.scaled, nullptr, &leverage)) return false;
    t.cut = scaledCut(f, base, t.scaled);
    t.variance = t.fit.ssr / std::max(1, static_cast<int>(base.size()) - t.count - f.inputs());
    t.valid = true;
    for (std::size_t i = 0; i < base.size(); ++i)
        if (t.out[i]) t.valid = t.valid && t.scaled[i] > t.cut && (given[i] || leverage[i] <= kSearchPrediction);
    return true;
}

int searchSets(Residuals& f, const std::vector<double>& base, const fitdetail::Starts& st, Search& s, int left)
{
    const std::size_t n = base.size();
    if (n > kSearchCurve || !s.best.converged) return left;
    const Search saved = s;
    const std::vector<double> savedWeights = f.sw;
    // Nothing better found: the fit as it came, bit for bit.
    auto putBack = [&] {
        s = saved;
        f.sw = savedWeights;
        return left;
    };
    std::vector<char> given(n);
    for (std::size_t i = 0; i < n; ++i) given[i] = f.sw[i] == 0;
    TrimSet cur;
    cur.out = given;
    if (!fitSet(f, base, given, cur, saved.best.x, s)) return putBack();
    const auto most = static_cast<int>(kMaxOutlierShare * static_cast<double>(n));
    bool changed = false;
    for (int round = 0; round < kSearchRounds; ++round) {
        std::vector<std::size_t> kept, out;
        for (std::size_t i = 0; i < n; ++i) (cur.out[i] ? out : kept).push_back(i);
        const std::size_t k = std::min(kSearchCandidates, kept.size());
        std::partial_sort(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(k), kept.end(),
                          [&cur](std::size_t a, std::size_t b) { return cur.scaled[a] > cur.scaled[b]; });
        std::vector<std::size_t> high;
        for (std::size_t i = 0; i < n; ++i)
            if (!cur.out[i] && cur.leverage[i] > kSearchLeverage &&
                std::find(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(k), i) == kept.begin() + static_cast<std::ptrdiff_t>(k))
                high.push_back(i);
        std::sort(high.begin(), high.end(), [&cur](std::size_t a, std::size_t b) { return cur.leverage[a] > cur.leverage[b]; });
        if (high.size() > kSearchHigh) high.resize(kSearchHigh);
        kept.resize(k);
        kept.insert(kept.end(), high.begin(), high.end());
        std::vector<std::vector<char>> sets;
        if (cur.count < most)
            for (std::size_t i : kept) {
                sets.push_back(cur.out);
                sets.back()[i] = 1;
            }
        for (std::size_t j : out) {
            sets.push_back(cur.out);
            sets.back()[j] = 0;
            for (std::size_t i : kept) {
                sets.push_back(cur.out);
                sets.back()[j] = 0;
                sets.back()[i] = 1;
            }
        }
        if (round == 0 && n <= kShortCurve && cur.count + 2 <= most)
            for (std::size_t b = 2; b <= kSearchBlock && cur.count + static_cast<int>(b) <= most; ++b)
                for (std::size_t at = 0; at + b <= n; ++at) {
                    std::vector<char> set = cur.out;
                    bool fresh = true;
                    for (std::size_t q = at; q < at + b; ++q) {
                        fresh = fresh && !set[q];
                        set[q] = 1;
                    }
                    if (fresh) sets.push_back(std::move(set));
                }
        TrimSet best;
        const double penalty = kSearchGain * kSearchGain * cur.variance;
        auto score = [penalty](const TrimSet& t) { return t.fit.ssr + penalty * t.count; };
        double bestScore = std::numeric_limits<double>::infinity();
        for (const std::vector<char>& set : sets) {
            TrimSet t;
            t.out = set;
            if (fitSet(f, base, given, t, cur.fit.x, s) && t.valid && score(t) < bestScore) {
                bestScore = score(t);
                best = std::move(t);
            }
        }
        if (!(bestScore < score(cur)) && cur.valid) break;
        if (!best.valid) break;
        cur = std::move(best);
        changed = true;
    }
    if (!changed) return putBack();
    f.sw = base;
    for (std::size_t i = 0; i < n; ++i)
        if (cur.out[i]) f.sw[i] = 0;
    s.best = cur.fit;
    if (cur.count > 0)
        for (const Vec& x0 : st.x) runFrom(f, f.fromLogI0(x0), s);
    releasePlateaus(f, st, s);
    // The final check: each point left out beyond the cut of the final fit.
    std::vector<double> scaled;
    bool beyond = scaledResiduals(f, base, s.best.x, scaled);
    const double cut = beyond ? scaledCut(f, base, scaled) : 0;
    for (std::size_t i = 0; i < n && beyond; ++i) beyond = !cur.out[i] || scaled[i] > cut;
    if (!beyond) return putBack();
    return cur.count;
}

int huberRounds(Residuals& f, const std::vector<double>& base, const fitdetail::Starts& st, Search& s);

int huber(Residuals& f, const std::vector<double>& base, const fitdetail::Starts& st, Search& s)
{
    bool suspected = false;
    int left = robustTrim(f, base, st, s, suspected);
    if (left < 0) left = huberRounds(f, base, st, s);
    return suspected ? searchSets(f, base, st, s, left) : left;
}

int huberRounds(Residuals& f, const std::vector<double>& base, const fitdetail::Starts& st, Search& s)
{
    std::vector<double> plain;
    double lastCut = 0;
    int beyond = 0;
    for (int round = 0; round <= kHuberRounds; ++round) {
        const double cut = plainResiduals(f, base, s.best.r, plain);
        const bool last = round == kHuberRounds || std::fabs(cut - lastCut) <= kHuberSettled * cut;
        const std::vector<double> before = f.sw;
        beyond = 0;
        for (std::size_t i = 0; i < base.size(); ++i) {
            const bool out = plain[i] > cut;
            f.sw[i] = !out ? base[i] : last ? 0.0 : base[i] * std::sqrt(cut / plain[i]);
            beyond += out;
        }
        if (beyond == 0 && round == 0) return 0;
        const Outcome previous = s.best;
        s.best = Outcome{};  // the weights changed: compare anew
        runFrom(f, previous.x, s);
        if (!s.best.converged) {  // keep the last weights that converged
            s.best = previous;
            f.sw = before;
            return beyond;
        }
        if (last) {
            // Without the points left out the fit may move off another
            // outlier it had been pulled towards (one near Voc, where the
            // curve is steep): another last round then leaves it out too;
            // not where it would leave out more than the share a curve with
            // outliers can have (a curve the model misses, as the legacy
            // scan's steps, would lose point after point).
            const double again = plainResiduals(f, base, s.best.r, plain);
            int more = 0;
            for (std::size_t i = 0; i < base.size(); ++i) more += f.sw[i] > 0 && plain[i] > again;
            if (more == 0 || beyond + more > kMaxOutlierShare * static_cast<double>(base.size())) break;
            lastCut = again;
            continue;
        }
        lastCut = cut;
    }
    releasePlateaus(f, st, s);
    return beyond;
}

// The linearised model at the optimum: s^2 (J^T J)^-1 on the logarithms of
// the parameters (ln I0 first, not u), s^2 from the residuals the Huber
// loss kept whole, and the two-sided 95 % Student t.
struct Linear {
    Mat cov;          // empty when J^T J is singular
    Mat covU;         // the same on the fit's own unknowns (u first)
    Mat A;            // d(ln I0, ...)/d(u, ...)
    Vec column;       // the norm of each column of the Jacobian (f's unknowns)
    double ssr = 0;   // of the points kept whole
    int dof = 1;
    double t = 0;
};

Linear linearised(Residuals& f, const Outcome& best, const std::vector<double>& base)
{
    Linear l;
    const int p = f.inputs(), m = f.values();
    int whole = 0;
    for (int i = 0; i < m; ++i)
        if (f.sw[static_cast<std::size_t>(i)] == base[static_cast<std::size_t>(i)]) {
            l.ssr += best.r[i] * best.r[i];
            ++whole;
        }
    if (whole - p < 1) {
        l.ssr = best.ssr;
        whole = m;
    }
    l.dof = std::max(1, whole - p);
    // Two-sided: 2.5 % in each tail.
    l.t = boost::math::quantile(boost::math::students_t(l.dof), 0.975);
    Mat jac(m, p);
    if (f.df(best.x, jac) != 0) return l;
    // (J^T J)^-1 = P R^-1 R^-T P^T from the pivoted QR of J itself, which
    // does not square the condition number.
    l.column = jac.colwise().norm().transpose();
    const Eigen::ColPivHouseholderQR<Mat> qr(jac);
    if (qr.rank() < p) return l;
    const Mat R = qr.matrixR().topLeftCorner(p, p).triangularView<Eigen::Upper>();
    const Mat Rinv = R.triangularView<Eigen::Upper>().solve(Mat::Identity(p, p));
    l.A = Mat::Identity(p, p);
    l.A(0, slot(f.dark, kN)) = f.pivotSlope(best.x);
    l.covU = qr.colsPermutation() * (Rinv * Rinv.transpose()) * qr.colsPermutation().transpose() * (l.ssr / l.dof);
    l.cov = l.A * l.covU * l.A.transpose();
    if (!l.cov.allFinite() || !l.covU.allFinite()) l.cov.resize(0, 0);
    return l;
}

// The residuals with unknown j held at v: the profile of parameter j is
// the least sum of squares over the others.
struct Held : Eigen::DenseFunctor<double> {
    Residuals& f;
    int j;
    double v;
    Held(Residuals& f_, int j_, double v_) : DenseFunctor<double>(f_.inputs() - 1, f_.values()), f(f_), j(j_), v(v_) {}
    Vec full(const Vec& y) const
    {
        Vec x(y.size() + 1);
        for (Eigen::Index i = 0; i < x.size(); ++i) x[i] = i < j ? y[i] : i == j ? v : y[i - 1];
        return x;
    }
    Vec reduced(const Vec& x) const
    {
        Vec y(x.size() - 1);
        for (Eigen::Index i = 0; i < y.size(); ++i) y[i] = x[i < j ? i : i + 1];
        return y;
    }
    int operator()(const InputType& y, ValueType& r) { return f(full(y), r); }
    Mat J;  // the full Jacobian, kept between calls
    int df(const InputType& y, JacobianType& jac)
    {
        J.resize(f.values(), f.inputs());
        if (f.df(full(y), J) != 0) return -1;
        for (Eigen::Index c = 0; c < jac.cols(); ++c) jac.col(c) = J.col(c < j ? c : c + 1);
        return 0;
    }
};

// The profile of a parameter is the least sum of squares with it held;
// its 95 % interval is where the profile rises by less than t^2 s^2 above
// the optimum (the likelihood-ratio interval, with the t quantile of the
// linearised one).  The linearised interval is kept where the profile at
// each of its ends (the others re-optimised by Gauss-Newton steps from the
// covariance's conditional direction) rises by 0.9^2-1.1^2 of that (the model is linear
// enough out to them: each end within about 10 % of its width of the
// profile's); a curved valley (Rs against n where Rs I is near the noise, a
// shunt far above the curve, a diode under the noise) rises far less or
// far more, and that parameter's ends are searched on its profile.  An
// end not reached within kProfileSpan of the optimum (twelve decades) is
// open.  (The sum of squares along the covariance's conditional direction
// alone is no test: the others' logarithms move by up to a factor 3 along
// it, and the model is far from linear in them over that.)
constexpr double kLinearLow = 0.9, kLinearHigh = 1.1;  // on sqrt(rise / (t^2 s^2))
// No profile is needed where the linearised end moves every unknown (the
// fit's own logarithms, u first) by at most 0.2: each factor e^x of the
// model then stays within 2 % of its linearisation (x^2 / 2), and the ends
// within a few percent of their width of the profile's, as the profiles of
// the test sets show.  Most well-measured curves take this path, and the
// fit stays as fast as without intervals.
constexpr double kLinearReach = 0.2;
constexpr double kLinearCurving = 0.1;
// Gauss-Newton steps on a profile point end when a step moves no unknown
// by more than 0.05, or when the second-order change of the residuals the
// step leaves out, sum 1/2 dx_k^2 |J_k|, is at most 0.1 t s: a shunt far
// above the curve moves by 0.1-0.9 in its logarithm while hardly changing
// a residual, and the part of its second-order term along its own column
// (e^-x's second derivative is itself) is taken up by the others.  On the
// lab sets the prediction of a step so settled is within 0.019 of the
// settled profile's sqrt(rise / threshold) (0.004 for 95 % of them),
// inside the ends' tolerance kProfileTolerance.
// After three steps without, a least-squares run takes over.
constexpr double kNewtonReach = 0.05;
constexpr double kNewtonSecondOrder = 0.1;
constexpr int kNewtonSteps = 3;
constexpr double kProfileSpan = 27.6;  // ln(1e12)
constexpr int kProfileRefinements = 8;
constexpr double kProfileClamp = 0.1;
constexpr double kMaxLinearised = 3;
// Levelled off: sqrt(rise / threshold) between 0.5 and 0.9 and changed by
// at most 0.01 over the last doubling of the distance (below 0.5 the
// profile may still be on the flat way from a plateau to the curve).
constexpr double kLevelledFrom = 0.5, kLevelledOff = 0.9, kLevelTolerance = 0.01;
constexpr double kProfileTolerance = 0.02;  // on sqrt(rise / (t^2 s^2)), near 1
// An end is tried at the far end of the search once the profile is below
// 0.65 (a rise of 0.42 of the threshold) as far out as the first step: on
// the lab sets 56 of 57 linearised ends with sqrt(rise) below 0.6 at the
// linearised end were open, none above 0.7.  The test there takes the sum
// of squares with the others as at the last point and after one
// Gauss-Newton step of them (two evaluations at most): 161 of the 166 open
// ends of the lab sets show so.
constexpr double kFarTry = 0.65;
constexpr int kFarSteps = 2;

// Unknown x[j] on the fit's own unknowns (u first) is the coordinate the
// profile holds, except for ln I0 = u - pivot / (n kT/q), held on plain
// logarithms (g): with I0 held, ln n is no longer collinear with it.
struct Profiler {
    Residuals& f;
    Residuals g;  // f with plain logarithms (no pivot)
    Vec best;     // the optimum on f's unknowns
    Vec released;  // empty, or per unknown the restart value of one on a plateau (else NaN)
    Vec edge;      // the same, the plateau's edge (the threshold that detects it)
    double ssr, threshold;

    double rise(Residuals& h, const Vec& x)
    {
        Vec r(h.values());
        if (h(x, r) != 0) return std::numeric_limits<double>::infinity();
        return std::max(0.0, r.squaredNorm() - ssr) / threshold;
    }

    double held(const Vec& x, int j) const { return j == 0 ? f.logParameter(x, kI0) : x[j]; }

    // sqrt(profile rise / threshold) with parameter j held at v, from the
    // warm start x (f's unknowns, re-optimised in place) and, where that
    // says the point is outside the interval, from `near` (the last profile
    // point) with only the parameter moved: the lower of the two, as a run
    // that stalls in a curved valley overstates the profile and would
    // narrow the interval.
    double at(int j, double v, Vec& x, const Vec& near)
    {
        Vec y = near;
        if (j == 0)
            y[0] += v - f.logParameter(near, kI0);
        else
            y[j] = v;
        bool settled = false;
        double z = newtonStep(j, v, x, &settled);
        // Only a point said to be outside by a search that did not settle
        // can narrow the interval.
        if (!settled && !(z < 1)) {
            const double zy = once(j, v, y);
            if (zy < z) {
                x = y;
                z = zy;
            }
        }
        // A resistance on a plateau (run off towards 0 or infinity, where
        // its derivative vanishes) cannot come back by itself: the profile
        // of another parameter would be the one with it pinned there, far
        // too narrow.  Also tried with it put back at its restart value.
        if (released.size() > 0 && !(z < 1)) {
            Vec w = near;
            for (Eigen::Index k = 0; k < w.size(); ++k)
                if (k != j && std::isfinite(released[k])) w[k] = released[k];
            if (j == 0)
                w[0] += v - f.logParameter(w, kI0);
            else
                w[j] = v;
            const double zw = once(j, v, w);
            if (zw < z) {
                x = w;
                z = zw;
            }
        }
        return z;
    }

    // The same after Gauss-Newton steps of the others from x, at most
    // kNewtonSteps, until a step moves no unknown by more than
    // kNewtonReach or changes the residuals at second order by at most
    // kNewtonSecondOrder t s (the profile of a linear enough valley to well within
    // the tolerance of the ends' test, at a fraction of a least-squares
    // run's work); a run (once) where they do not settle.
    double newtonStep(int j, double v, Vec& x, bool* settled = nullptr)
    {
        if (settled) *settled = false;
        Residuals& h = j == 0 ? g : f;
        Vec xh = x;
        if (j == 0) xh[0] = f.logParameter(x, kI0);
        xh[j] = v;
        Held hold(h, j, v);
        Vec r(h.values());
        Mat J(h.values(), h.inputs()), others(h.values(), h.inputs() - 1);
        for (int step = 0; step < kNewtonSteps; ++step) {
            if (h(xh, r) != 0 || h.df(xh, J) != 0) break;
            for (Eigen::Index k = 0; k < others.cols(); ++k) others.col(k) = J.col(k < j ? k : k + 1);
            const Vec delta = others.colPivHouseholderQr().solve(-r);
            if (!delta.allFinite()) break;
            xh = hold.full(hold.reduced(xh) + delta);
            const double second = 0.5 * delta.cwiseAbs2().dot(others.colwise().norm().transpose());
            if (delta.cwiseAbs().maxCoeff() <= kNewtonReach || second <= kNewtonSecondOrder * std::sqrt(threshold)) {
                // The sum of squares after a step this short is the linear
                // prediction's to a few percent of the threshold: no
                // evaluation more.
                const double z = std::sqrt(std::max(0.0, (r + others * delta).squaredNorm() - ssr) / threshold);
                if (std::isfinite(z)) {
                    if (settled) *settled = true;
                    x = j == 0 ? f.fromLogI0(xh) : xh;
                    return z;
                }
                break;
            }
        }
        return once(j, v, x);
    }

    // sqrt(rise / threshold) of the sum of squares itself with parameter j
    // held at v, from the others of x and after Gauss-Newton steps of them
    // (at most kFarSteps evaluations) until it is below 1: the lowest seen,
    // an upper bound on the profile's.
    double bound(int j, double v, const Vec& x)
    {
        Residuals& h = j == 0 ? g : f;
        Vec xh = x;
        if (j == 0) xh[0] = f.logParameter(x, kI0);
        xh[j] = v;
        Held hold(h, j, v);
        Vec r(h.values());
        Mat J(h.values(), h.inputs()), others(h.values(), h.inputs() - 1);
        double lowest = std::numeric_limits<double>::infinity();
        for (int step = 0; step < kFarSteps; ++step) {
            if (h(xh, r) != 0) break;
            lowest = std::min(lowest, std::sqrt(std::max(0.0, r.squaredNorm() - ssr) / threshold));
            if (lowest < 1 || step + 1 == kFarSteps || h.df(xh, J) != 0) break;
            for (Eigen::Index k = 0; k < others.cols(); ++k) others.col(k) = J.col(k < j ? k : k + 1);
            const Vec delta = others.colPivHouseholderQr().solve(-r);
            if (!delta.allFinite()) break;
            xh = hold.full(hold.reduced(xh) + delta);
        }
        return lowest;
    }

    double once(int j, double v, Vec& x)
    {
        Residuals& h = j == 0 ? g : f;
        Vec xh = x;
        if (j == 0) xh[0] = f.logParameter(x, kI0);
        Held hold(h, j, v);
        Vec y = hold.reduced(xh);
        int iterations = 0;
        minimiseFrom(hold, h, y, iterations, kProfileFlat * threshold);
        xh = hold.full(y);
        x = j == 0 ? f.fromLogI0(xh) : xh;
        return std::sqrt(rise(h, xh));
    }

    // One end (side -1 or +1) of parameter j's profile interval, as a
    // logarithm; +-infinity where open.  dir: f's unknowns per unit of the
    // parameter along the conditional direction (zero without a
    // covariance), step: the first try.
    double end(int j, int side, const Vec& dir, double step, bool linearised, bool& trusted)
    {
        const double c = held(best, j);
        double in = 0, zin = 0;
        Vec xin = best;
        // From a plateau back towards the curve the search starts at the
        // plateau's edge: the way there is flat.
        const double back = edge.size() > 0 && std::isfinite(edge[j]) && (edge[j] - c) * side > 0
                                ? std::fabs(edge[j] - c)
                                : 0;
        double t = back > 0 ? back : step;
        bool farTried = false;
        for (double grow = step; t <= back + kProfileSpan && std::fabs(c + side * t) < kMaxLogParameter;
             t += grow, grow *= 2) {
            Vec x = xin + dir * (side * (t - in));
            // The linearised end is tried by Gauss-Newton steps from its own
            // warm start alone: a linear valley needs no more.
            const bool check = t == step && linearised;
            const double z = check ? newtonStep(j, c + side * t, x) : at(j, c + side * t, x, xin);
            if (check) {
                trusted = z >= kLinearLow && z <= kLinearHigh;
                if (trusted) return c + side * t;
            }
            if (!(z >= 1)) {
                // A profile that has levelled off below the threshold (a
                // shunt towards infinity, a series resistance towards 0)
                // stays there: the end is open.
                if (in > 0 && z >= kLevelledFrom && z < kLevelledOff && std::fabs(z - zin) <= kLevelTolerance) break;
                in = t;
                zin = z;
                xin = x;
                // Well below the threshold this far out, a profile that
                // flattens (a shunt far above the curve, a series
                // resistance towards 0) is tried once at the far end of the
                // search with the others as here: a sum of squares below
                // the threshold there bounds the profile (the least over
                // the others) from above, and the end is open without the
                // doubling steps in between (which sample no finer than 2,
                // 4, 8, 16 first steps where a profile levels off either).
                if (!farTried && z < kFarTry) {
                    farTried = true;
                    const double far = std::min(back + kProfileSpan, kMaxLogParameter - 1 - side * c);
                    if (far > t && bound(j, c + side * far, xin) < 1) break;
                }
                continue;
            }
            // Bracketed: the square root of the rise is nearly linear in the parameter.
            double out = t, zout = z;
            Vec xo = x;
            for (int k = 0; k < kProfileRefinements; ++k) {
                // Where z = a t + b t^2 (z is 0 at the optimum, and a
                // profile curves little over its interval) through the
                // bracket's ends reaches 1, with the slope a = 1 / hw of a
                // linearised parameter at the optimum while the inner end
                // is the optimum itself; a curving profile is followed in
                // one or two tries where the chord needs four.  Not where
                // the profile rises across the bracket less steeply than
                // its linearisation: there any point within the tolerance
                // is far from the crossing, and the chord's lies beyond the
                // model's.  Else (or where that falls outside the bracket)
                // regula falsi, kept a tenth of the bracket from its ends
                // so that a profile flat on one side still shrinks it.
                double tm = -1;
                if (back == 0 && linearised && (in == 0 || (zout - zin) * step >= out - in)) {
                    const double b = in > 0 ? (zout / out - zin / in) / (out - in) : (zout - out / step) / (out * out);
                    const double a = in > 0 ? zin / in - b * in : 1 / step, disc = a * a + 4 * b;
                    if (disc >= 0 && a + std::sqrt(disc) > 0) tm = 2 / (a + std::sqrt(disc));
                }
                if (!(tm > in && tm < out))
                    tm = std::clamp(in + (1 - zin) * (out - in) / (zout - zin), in + kProfileClamp * (out - in),
                                    out - kProfileClamp * (out - in));
                Vec xm = xin + (xo - xin) * ((tm - in) / (out - in));
                const double zm = at(j, c + side * tm, xm, xin);
                if (std::fabs(zm - 1) <= kProfileTolerance) return c + side * tm;
                if (zm < 1) {
                    in = tm;
                    zin = zm;
                    xin = xm;
                } else {
                    out = tm;
                    zout = zm;
                    xo = xm;
                }
            }
            return c + side * (in + (1 - zin) * (out - in) / (zout - zin));
        }
        return side * std::numeric_limits<double>::infinity();
    }
};

// The intervals in plain logarithms per unknown (ln I0 first); profiled[j]
// says which came from the profile.
void setIntervals(FitResult& out, Residuals& f, const Outcome& best, const std::vector<double>& base,
                  const fitdetail::Starts& st)
{
    const Linear l = linearised(f, best, base);
    const int p = f.inputs();
    Profiler pr{f, f, best.x, Vec(), Vec(), best.ssr, l.t * l.t * l.ssr / l.dof};
    const int rs = slot(f.dark, kRs), rsh = slot(f.dark, kRsh);
    const bool seriesOff = best.x[rs] < std::log(kSeriesPlateau * st.Rchar);
    const bool shuntOff = best.x[rsh] > std::log(kShuntPlateau * st.Rsh0);
    if (seriesOff || shuntOff) {
        pr.released = Vec::Constant(p, std::numeric_limits<double>::quiet_NaN());
        pr.edge = pr.released;
        if (seriesOff) {
            pr.released[rs] = std::log(kSeriesRestart * st.Rchar);
            pr.edge[rs] = std::log(kSeriesPlateau * st.Rchar);
        }
        if (shuntOff) {
            pr.released[rsh] = std::log(st.Rsh0);
            pr.edge[rsh] = std::log(kShuntPlateau * st.Rsh0);
        }
    }
    pr.g.pivot = 0;
    const double divide[5] = {out.cell.S, out.cell.S, 1, 1, 1};  // I0, IL in A to Jo, Jph in A/cm^2
    for (int k = 0; k < 5; ++k) {
        ParameterInterval& iv = out.interval[static_cast<std::size_t>(k)];
        if (f.dark && k == kIL) {
            iv = {0, 0};
            continue;
        }
        const int j = slot(f.dark, k);
        const double c = pr.held(best.x, j);
        double lo = -std::numeric_limits<double>::infinity(), hi = -lo;
        Vec dir = Vec::Zero(p);
        double hw = std::numeric_limits<double>::infinity();
        if (l.cov.size() > 0 && l.cov(j, j) > 0) {
            hw = l.t * std::sqrt(l.cov(j, j));
            dir = l.covU * l.A.row(j).transpose() / l.cov(j, j);  // on f's unknowns, per unit of parameter j
        }
        // A linearised half-width beyond kMaxLinearised (a factor 20) is no
        // end to test: the search steps from the optimum instead.
        const bool linearised = std::isfinite(hw) && hw > 0 && hw <= kMaxLinearised;
        // The second-order change of the residuals at the end, bounded by
        // sum 1/2 (dx_i)^2 |J_i| (the model's second derivative in a log of
        // a parameter is of the order of its first), against the t s the
        // end moves them by: where that is small the linearised end stands
        // without a profile, however far an unknown that hardly acts on
        // the curve (a shunt far above it) moves.
        const double curving =
            linearised ? 0.5 * (dir * hw).cwiseAbs2().dot(l.column) / (l.t * std::sqrt(l.ssr / l.dof)) : 0;
        if (linearised && ((dir * hw).cwiseAbs().maxCoeff() <= kLinearReach || curving <= kLinearCurving)) {
            lo = c - hw;
            hi = c + hw;
        } else {
            bool lowTrusted = false, highTrusted = false;
            lo = pr.end(j, -1, dir, linearised ? hw : 1.0, linearised, lowTrusted);
            hi = pr.end(j, +1, dir, linearised ? hw : 1.0, linearised, highTrusted);
            out.profiled[static_cast<std::size_t>(k)] = !(lowTrusted && highTrusted);
        }
        // Where both exist, neither end inside the linearised one: a profile
        // run that stalls short of the valley's floor can only narrow.
        if (linearised) {
            lo = std::min(lo, c - hw);
            hi = std::max(hi, c + hw);
        }
        iv.lo = std::isfinite(lo) ? std::exp(lo) / divide[k] : 0;
        iv.hi = std::isfinite(hi) ? std::exp(hi) / divide[k] : std::numeric_limits<double>::infinity();
    }
}

// RMSE over every point (not the bins), in A and in the weighting's unit.
// f's currents of its last evaluation serve where they are those of x on
// the same points.
void setResiduals(FitResult& out, const Curve& all, const Residuals& f, const Vec& x, bool binned)
{
    const detail::Model m(out.cell);
    const bool known = !binned && f.cachedX.size() == x.size() && f.cachedX == x;
    double sa = 0, sh = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const double J = static_cast<double>(known ? f.Jm[i] : detail::currentAt(m, all.V[i]));
        sa += (J - all.J[i]) * (J - all.J[i]);
        const double dh = f.h(J) - f.h(all.J[i]);
        sh += dh * dh;
    }
    const auto n = static_cast<double>(all.size());
    out.rmse = std::sqrt(sa / n);
    out.residualRms = std::sqrt(sh / n);
}

std::optional<FitWhy> checkInputs(std::span<const MeasuredPoint> points, double S, double T, bool dark)
{
    if (!(S > 0) || !std::isfinite(S)) return FitWhy{.kind = FitWhy::Kind::BadArea, .value = S};
    if (!(T > 0) || !std::isfinite(T)) return FitWhy{.kind = FitWhy::Kind::BadTemperature, .value = T};
    const std::size_t needed = dark ? 5 : 6;  // one more point than unknowns
    if (points.size() < needed)
        return FitWhy{.kind = FitWhy::Kind::TooFewPoints, .points = static_cast<long>(points.size()), .needed = static_cast<long>(needed)};
    for (std::size_t i = 0; i < points.size(); ++i)
        if (!std::isfinite(points[i].V) || !std::isfinite(points[i].I))
            return FitWhy{.kind = FitWhy::Kind::NotFinite, .point = static_cast<long>(i + 1)};
    const auto [lo, hi] = std::minmax_element(points.begin(), points.end(),
                                              [](const auto& a, const auto& b) { return a.V < b.V; });
    if (lo->V == hi->V) return FitWhy{.kind = FitWhy::Kind::OneVoltage, .value = lo->V};
    return std::nullopt;
}

double logFloor(const Curve& c)
{
    double largest = 0, smallest = std::numeric_limits<double>::infinity();
    for (double j : c.J) {
        largest = std::max(largest, std::fabs(j));
        if (j != 0) smallest = std::min(smallest, std::fabs(j));
    }
    return std::max(std::isfinite(smallest) ? smallest : largest, kLogFloorShare * largest);
}

}  // namespace

Result<FitResult, FitWhy> fitCurve(std::span<const MeasuredPoint> points, double S, double T,
                                       const FitOptions& options)
{
    if (auto bad = checkInputs(points, S, T, options.dark)) return *bad;
    const fitdetail::Prepared prep = fitdetail::prepare(points);
    const auto dark = fitdetail::classify(prep.curve, options.dark);
    if (!dark) return dark.why();
    const bool bin = prep.curve.size() > static_cast<std::size_t>(kMaxFitPoints);
    const Curve curve = bin ? fitdetail::binned(prep.curve, kMaxFitPoints) : prep.curve;
    if (!*dark && points.size() < 6)
        return FitWhy{.kind = FitWhy::Kind::TooFewPoints, .points = static_cast<long>(points.size()), .needed = 6};

    Residuals f(curve, S, T, *dark, *dark ? logFloor(prep.curve) : 0.0);
    const std::vector<double> base = f.sw;
    Search s;
    const auto starts = searchStarts(f, curve, T, s);
    if (!starts) return starts.why();
    releasePlateaus(f, *starts, s);
    if (!s.best.converged) return FitWhy{.kind = FitWhy::Kind::NoConvergence, .runs = s.runs};
    FitResult out;
    out.downWeighted = huber(f, base, *starts, s);
    for (std::size_t i = 0; i < f.sw.size(); ++i)
        if (f.sw[i] == 0) {
            ++out.excluded;
            if (!bin) out.leftOut.push_back(static_cast<int>(prep.given[i]));
        }
    std::sort(out.leftOut.begin(), out.leftOut.end());
    if (out.downWeighted > kMaxOutlierShare * static_cast<double>(curve.size()))
        return FitWhy{.kind = FitWhy::Kind::TooManyOutliers, .points = static_cast<long>(curve.size()),
                      .downWeighted = static_cast<long>(out.downWeighted)};

    f.cellOf(s.best.x, out.cell);
    setResiduals(out, prep.curve, f, s.best.x, bin);
    setIntervals(out, f, s.best, base, *starts);
    out.dark = *dark;
    out.weighting = *dark ? FitWeighting::LogCurrent : FitWeighting::Current;
    out.points = static_cast<int>(points.size());
    out.binnedInto = bin ? kMaxFitPoints : 0;
    out.repeatedVoltages = prep.repeatedVoltages;
    out.reachesVoc = *dark || starts->reachesVoc;
    out.starts = s.runs;
    out.iterations = s.iterations;
    out.evaluations = f.evaluations;
    out.convention = prep.convention;
    out.figures = referenceFigures(out.cell);
    return out;
}

}  // namespace brenvik
