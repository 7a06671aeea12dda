#include "core/fit2.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <Eigen/Core>
#include <Eigen/QR>
#include <boost/math/distributions/students_t.hpp>
#include <unsupported/Eigen/LevenbergMarquardt>

#include "core/fitstart.h"

namespace brenvik {

namespace {

using fitdetail::Curve;
using Vec = Eigen::VectorXd;
using Mat = Eigen::MatrixXd;
using ld = long double;

// As in fit.cpp: |ln p| below 700 keeps e^(ln p) a double; the same
// stopping tolerances and evaluation bound per run, the same dark floor.
constexpr double kMaxLogParameter = 700;
constexpr double kXtol = 1e-12, kFtol = 1e-14;
constexpr double kLogFloorShare = 1e-9;
// The single-diode fit's diode current is split between the two diodes at
// two voltages (the high one near Voc or the last point, the low one half
// of it): one start solves the split exactly, the others give the high
// voltage's current to the first diode in these shares.
constexpr double kStartShares[] = {0.99, 0.5, 0.01};
constexpr double kLowVoltageShare = 0.5;
// The residual of a refused step.
constexpr double kRefused = 1e100;
// A series resistance on the single-diode fit's plateau (near 0) starts at
// 1e-2 of the curve's Vmax / Jmax instead, as fit.cpp restarts it.
constexpr double kSeriesStart = 1e-2;

double logFloor(const Curve& c)
{
    double largest = 0, smallest = std::numeric_limits<double>::infinity();
    for (double j : c.J) {
        largest = std::max(largest, std::fabs(j));
        if (j != 0) smallest = std::min(smallest, std::fabs(j));
    }
    return std::max(std::isfinite(smallest) ? smallest : largest, kLogFloorShare * largest);
}

// Unknowns: ln I0, ln I02, ln IL (lit only), ln Rs, ln Rsh, ln n (free n
// only), with I0 = Jo S, I02 = Jo2 S, IL = Jph S in A.
struct Layout {
    bool dark, freeN;
    int size() const { return 4 + (dark ? 0 : 1) + (freeN ? 1 : 0); }
    int I0() const { return 0; }
    int I02() const { return 1; }
    int IL() const { return dark ? -1 : 2; }
    int Rs() const { return dark ? 2 : 3; }
    int Rsh() const { return dark ? 3 : 4; }
    int n() const { return freeN ? size() - 1 : -1; }
};

// The residuals sqrt(w) (h(J_model) - h(J_data)), h the identity or
// asinh(J / floor) as in fit.cpp, J in the program's sign (into the cell),
// and their Jacobian by implicit differentiation: with Vd = V - Rs J,
// dJ (1 + Rs G) = (df/dp) dp - G J dRs, G = dJ/dVd.
struct Residuals : Eigen::DenseFunctor<double> {
    const Curve& c;
    double S, T, n, n2;
    Layout L;
    double floor;
    std::vector<double> hData, sw, Jm;
    int evaluations = 0;
    Vec cachedX;

    Residuals(const Curve& c_, double S_, double T_, const TwoDiodeFitOptions& o, bool dark, double floor_)
        : DenseFunctor<double>(Layout{dark, o.freeN}.size(), static_cast<int>(c_.size())), c(c_), S(S_), T(T_),
          n(o.n), n2(o.n2), L{dark, o.freeN}, floor(floor_), hData(c_.size()), sw(c_.size()), Jm(c_.size())
    {
        for (std::size_t i = 0; i < c.size(); ++i) {
            hData[i] = h(c.J[i]);
            sw[i] = std::sqrt(c.count[i]);
        }
    }

    double h(double J) const { return floor > 0 ? std::asinh(J / floor) : J; }
    double dh(double J) const { return floor > 0 ? 1 / std::hypot(floor, J) : 1; }

    bool cellOf(const InputType& x, CellParameters& p, SecondDiode& d) const
    {
        for (Eigen::Index k = 0; k < x.size(); ++k)
            if (!(std::fabs(x[k]) < kMaxLogParameter)) return false;
        p = {S, std::exp(x[L.I0()]) / S, L.dark ? 0.0 : std::exp(x[L.IL()]) / S, std::exp(x[L.Rs()]),
             std::exp(x[L.Rsh()]), L.freeN ? std::exp(x[L.n()]) : n, T};
        d = {std::exp(x[L.I02()]) / S, n2};
        return std::isfinite(p.Jo) && p.Jo > 0 && std::isfinite(d.Jo2) && d.Jo2 > 0 && (L.dark || p.Jph > 0);
    }

    // The model's J at every voltage, or false where it has none.
    bool currents(const InputType& x)
    {
        CellParameters p;
        SecondDiode d;
        cachedX.resize(0);
        if (!cellOf(x, p, d)) return false;
        const auto J = breakdownCurve(ReverseCell{p, {}, 1}, c.V, d);
        if (!J) return false;
        for (std::size_t i = 0; i < c.size(); ++i) {
            if (!(*J)[i]) return false;
            Jm[i] = *(*J)[i];
        }
        cachedX = x;
        ++evaluations;
        return true;
    }

    int operator()(const InputType& x, ValueType& r)
    {
        // A step that runs off (a parameter beyond the double range, no
        // current) is refused by residuals far above any fit's, so that
        // Levenberg-Marquardt shortens it instead of ending.
        const bool ok = currents(x);
        for (std::size_t i = 0; i < c.size(); ++i) {
            const auto row = static_cast<Eigen::Index>(i);
            r[row] = ok ? sw[i] * (h(Jm[i]) - hData[i]) : kRefused;
            if (!std::isfinite(r[row])) r[row] = kRefused;
        }
        return 0;
    }

    int df(const InputType& x, JacobianType& jac)
    {
        if (!(cachedX.size() == x.size() && cachedX == x) && !currents(x)) return -1;
        CellParameters p;
        SecondDiode d;
        cellOf(x, p, d);
        const ld kT = static_cast<ld>(kBoltzmann) * T / kCharge;
        const ld a = p.n * kT, a2 = d.n2 * kT;
        const ld I0 = static_cast<ld>(p.Jo) * S, I02 = static_cast<ld>(d.Jo2) * S, IL = static_cast<ld>(p.Jph) * S;
        const ld Rs = p.Rs, g = 1 / static_cast<ld>(p.Rsh);
        for (std::size_t i = 0; i < c.size(); ++i) {
            const ld J = Jm[i], Vd = c.V[i] - Rs * J;
            const ld x1 = Vd / a, x2 = Vd / a2;
            const ld E1 = std::exp(x1), E2 = std::exp(x2);
            const ld G = I0 * E1 / a + I02 * E2 / a2 + g, den = 1 + Rs * G;
            const double scale = sw[i] * dh(Jm[i]);
            const auto row = static_cast<Eigen::Index>(i);
            auto put = [&](int col, ld v) {
                if (col >= 0) jac(row, col) = scale * static_cast<double>(v / den);
            };
            put(L.I0(), I0 * std::expm1(x1));
            put(L.I02(), I02 * std::expm1(x2));
            put(L.IL(), -IL);
            put(L.Rs(), -Rs * J * G);
            put(L.Rsh(), -Vd * g);
            put(L.n(), -I0 * E1 * x1);
            for (Eigen::Index k = 0; k < jac.cols(); ++k)
                if (!std::isfinite(jac(row, k))) return -1;
        }
        return 0;
    }
};

struct Run {
    bool converged = false;
    Vec x;
    double ssr = std::numeric_limits<double>::infinity();
    Vec r;
};

Run runFrom(Residuals& f, const Vec& x0, int& runs, int& iterations)
{
    Run o;
    o.x = x0;
    Eigen::LevenbergMarquardt<Residuals> lm(f);
    lm.setMaxfev(kFitMaxEvaluations);
    lm.setXtol(kXtol);
    lm.setFtol(kFtol);
    using namespace Eigen::LevenbergMarquardtSpace;
    const Status st = lm.minimize(o.x);
    o.converged = st == RelativeReductionTooSmall || st == RelativeErrorTooSmall ||
                  st == RelativeErrorAndReductionTooSmall || st == CosinusTooSmall || st == FtolTooSmall ||
                  st == XtolTooSmall || st == GtolTooSmall;
    ++runs;
    if (o.converged) iterations += static_cast<int>(lm.iterations());
    o.r.resize(f.values());
    if (o.converged && f(o.x, o.r) == 0 && f.cachedX.size() > 0)
        o.ssr = o.r.squaredNorm();
    else
        o.converged = false;
    return o;
}

// The starts from the single-diode fit: its diode current
// D(V) = I0s (exp(V / (ns kT/q)) - 1) split between the two diodes at a
// high voltage Vh and at Vh / 2.
std::vector<Vec> startsFrom(const FitResult& single, const Curve& c, const Layout& L, const TwoDiodeFitOptions& o)
{
    const CellParameters& s = single.cell;
    const double kT = kBoltzmann * s.T / kCharge;
    const double I0s = s.Jo * s.S, a = o.n * kT, a2 = o.n2 * kT;
    double Vh = c.V.back();
    if (!single.dark && single.figures.Voc) Vh = std::min(Vh, *single.figures.Voc);
    if (!(Vh > 0)) Vh = std::fabs(c.V.back());
    const double Vl = kLowVoltageShare * Vh;
    auto D = [&](double V) { return I0s * std::expm1(V / (s.n * kT)); };
    const double Dh = D(Vh), Dl = D(Vl);
    double Jmax = 0;
    for (const double J : c.J) Jmax = std::max(Jmax, std::fabs(J));
    const double Vmax = std::max(std::fabs(c.V.front()), std::fabs(c.V.back()));
    std::vector<std::pair<double, double>> splits;
    // Exact split: I0 e1(Vh) + I02 e2(Vh) = Dh, the same at Vl.
    const double e1h = std::expm1(Vh / a), e2h = std::expm1(Vh / a2), e1l = std::expm1(Vl / a), e2l = std::expm1(Vl / a2);
    const double det = e1h * e2l - e2h * e1l;
    const double I0x = (Dh * e2l - Dl * e2h) / det, I02x = (e1h * Dl - e1l * Dh) / det;
    if (I0x > 0 && I02x > 0 && std::isfinite(I0x) && std::isfinite(I02x)) splits.push_back({I0x, I02x});
    for (const double share : kStartShares) splits.push_back({share * Dh / e1h, (1 - share) * Dh / e2h});
    std::vector<Vec> out;
    for (const auto& [I0, I02] : splits) {
        if (!(I0 > 0 && I02 > 0 && std::isfinite(I0) && std::isfinite(I02))) continue;
        Vec x(L.size());
        x[L.I0()] = std::log(I0);
        x[L.I02()] = std::log(I02);
        if (!L.dark) x[L.IL()] = std::log(s.Jph * s.S);
        x[L.Rs()] = std::log(std::max(s.Rs, kSeriesStart * Vmax / Jmax));
        x[L.Rsh()] = std::log(s.Rsh);
        if (L.freeN) x[L.n()] = std::log(o.n);
        out.push_back(x);
    }
    return out;
}

// Half-widths t sigma on the unknowns from s^2 (J^T J)^-1 (pivoted QR of
// J, as fit.cpp); +infinity where undetermined.
std::vector<double> halfWidths(Residuals& f, const Run& best)
{
    const int p = f.inputs(), m = f.values();
    std::vector<double> half(static_cast<std::size_t>(p), std::numeric_limits<double>::infinity());
    const int dof = m - p;
    if (dof < 1) return half;
    const double t = boost::math::quantile(boost::math::students_t(dof), 0.975);
    Mat jac(m, p);
    if (f.df(best.x, jac) != 0) return half;
    const Eigen::ColPivHouseholderQR<Mat> qr(jac);
    if (qr.rank() < p) return half;
    const Mat R = qr.matrixR().topLeftCorner(p, p).triangularView<Eigen::Upper>();
    const Mat Rinv = R.triangularView<Eigen::Upper>().solve(Mat::Identity(p, p));
    const Mat cov = qr.colsPermutation() * (Rinv * Rinv.transpose()) * qr.colsPermutation().transpose();
    for (int k = 0; k < p; ++k) {
        const double v = cov(k, k) * best.ssr / dof;
        if (v >= 0 && std::isfinite(v)) half[static_cast<std::size_t>(k)] = t * std::sqrt(v);
    }
    return half;
}

// Sum of w h-residual^2 of (cell, d2) on the curve, +infinity where there is no current.
double sumOfSquares(const Curve& c, double floor, const CellParameters& cell, const SecondDiode& d2)
{
    const auto J = breakdownCurve(ReverseCell{cell, {}, 1}, c.V, d2);
    if (!J) return std::numeric_limits<double>::infinity();
    auto h = [floor](double v) { return floor > 0 ? std::asinh(v / floor) : v; };
    double s = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        if (!(*J)[i]) return std::numeric_limits<double>::infinity();
        const double r = h(*(*J)[i]) - h(c.J[i]);
        s += c.count[i] * r * r;
    }
    return s;
}

double weightOf(const Curve& c)
{
    double n = 0;
    for (double w : c.count) n += w;
    return n;
}

double bicOf(double ssr, double N, int k) { return N * std::log(std::max(ssr, 1e-300) / N) + k * std::log(N); }

}  // namespace

double twoDiodeSumOfSquares(std::span<const MeasuredPoint> points, const CellParameters& cell, const SecondDiode& d2,
                            bool dark)
{
    const fitdetail::Prepared prep = fitdetail::prepare(points);
    return sumOfSquares(prep.curve, dark ? logFloor(prep.curve) : 0.0, cell, d2);
}

Result<TwoDiodeFit, FitWhy> fitTwoDiode(std::span<const MeasuredPoint> points, double S, double T,
                                            const TwoDiodeFitOptions& options)
{
    for (const double v : {options.n, options.n2})
        if (!(v > 0) || !std::isfinite(v)) return FitWhy{.kind = FitWhy::Kind::NoConvergence};
    auto single = fitCurve(points, S, T, FitOptions{options.dark});
    if (!single) return single.why();
    TwoDiodeFit out;
    out.single = *single;
    const bool dark = single->dark;
    const fitdetail::Prepared prep = fitdetail::prepare(points);
    const bool bin = prep.curve.size() > static_cast<std::size_t>(kMaxFitPoints);
    const Curve curve = bin ? fitdetail::binned(prep.curve, kMaxFitPoints) : prep.curve;
    const double floor = dark ? logFloor(prep.curve) : 0.0;

    Residuals f(curve, S, T, options, dark, floor);
    Run best;
    for (const Vec& x0 : startsFrom(*single, curve, f.L, options)) {
        const Run r = runFrom(f, x0, out.runs, out.iterations);
        if (r.converged && r.ssr < best.ssr) best = r;
    }
    if (!best.converged) return FitWhy{.kind = FitWhy::Kind::NoConvergence, .runs = out.runs};
    SecondDiode d2;
    f.cellOf(best.x, out.cell, d2);
    out.diode2 = d2;

    // Intervals on the logarithms, as fields: Jo, Jph, Rs, Rsh, n, Jo2, n2.
    const std::vector<double> half = halfWidths(f, best);
    const int slots[kFit2Count] = {f.L.I0(), f.L.IL(), f.L.Rs(), f.L.Rsh(), f.L.n(), f.L.I02(), -1};
    const double divide[kFit2Count] = {S, S, 1, 1, 1, S, 1};
    const double held[kFit2Count] = {0, 0, 0, 0, out.cell.n, 0, d2.n2};
    for (int k = 0; k < kFit2Count; ++k) {
        ParameterInterval& iv = out.interval[static_cast<std::size_t>(k)];
        if (slots[k] < 0) {
            iv = {held[k], held[k]};  // a dark fit's Jph: 0
            continue;
        }
        const double hw = half[static_cast<std::size_t>(slots[k])], centre = best.x[slots[k]];
        iv.lo = std::isinf(hw) ? 0 : std::exp(centre - hw) / divide[k];
        iv.hi = std::isinf(hw) ? std::numeric_limits<double>::infinity() : std::exp(centre + hw) / divide[k];
    }

    // Both models over every point, with the same residuals.
    const double N = weightOf(prep.curve);
    const double ssr2 = sumOfSquares(prep.curve, floor, out.cell, d2);
    const double ssr1 = sumOfSquares(prep.curve, floor, single->cell, {});
    out.unknowns = f.inputs();
    out.singleUnknowns = dark ? 4 : 5;
    out.residualRms = std::sqrt(ssr2 / N);
    out.singleResidualRms = std::sqrt(ssr1 / N);
    out.bic = bicOf(ssr2, N, out.unknowns);
    out.singleBic = bicOf(ssr1, N, out.singleUnknowns);
    const double plain = sumOfSquares(prep.curve, 0, out.cell, d2);
    out.rmse = std::sqrt(plain / N);

    out.dark = dark;
    out.weighting = dark ? FitWeighting::LogCurrent : FitWeighting::Current;
    out.convention = prep.convention;
    out.points = static_cast<int>(points.size());
    out.binnedInto = bin ? kMaxFitPoints : 0;
    out.evaluations = f.evaluations;
    out.figures = breakdownFigures(out.cell, {}, d2);
    return out;
}

}  // namespace brenvik
