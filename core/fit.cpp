#include "core/fit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include <Eigen/Dense>
#include <boost/math/distributions/students_t.hpp>
#include <unsupported/Eigen/LevenbergMarquardt>

#include "core/singlediode.h"

namespace brenvik {

namespace {

using detail::ld;
using Vec = Eigen::VectorXd;
using Mat = Eigen::MatrixXd;

constexpr int kUnknowns = 5;  // ln I0, ln IL, ln Rs, ln Rsh, ln n

std::string numberText(double v) { return shortestText(v, '.'); }

// The model's current at each V for the unknowns x, and its Jacobian.
struct CurveFunctor : Eigen::DenseFunctor<double> {
    const std::vector<double>& V;
    const std::vector<double>& J;  // measured, program sign, A
    double S, T;
    int evaluations = 0;

    CurveFunctor(const std::vector<double>& V_, const std::vector<double>& J_, double S_, double T_)
        : DenseFunctor<double>(kUnknowns, static_cast<int>(V_.size())), V(V_), J(J_), S(S_), T(T_)
    {
    }

    // The cell of the unknowns, or false when a parameter leaves the range
    // where the model can be evaluated.
    bool cell(const InputType& x, CellParameters& p) const
    {
        for (int k = 0; k < kUnknowns; ++k)
            if (!(std::fabs(x[k]) < 700)) return false;
        p = {S, std::exp(x[0]) / S, std::exp(x[1]) / S, std::exp(x[2]), std::exp(x[3]), std::exp(x[4]), T};
        return std::isfinite(p.Jo) && std::isfinite(p.Jph) && p.Jo > 0 && p.Jph > 0;
    }

    int operator()(const InputType& x, ValueType& r)
    {
        CellParameters p;
        if (!cell(x, p)) return -1;
        const detail::Model m(p);
        for (std::size_t i = 0; i < V.size(); ++i) {
            const ld Jm = detail::solveAt(m, V[i]).J;
            r[static_cast<Eigen::Index>(i)] = static_cast<double>(Jm - J[i]);
            if (!std::isfinite(r[static_cast<Eigen::Index>(i)])) return -1;
        }
        ++evaluations;
        return 0;
    }

    // dJ/dp from implicit differentiation of the model at each point:
    // dJ/dp = (df/dp) / (1 + Rs G), G = dJ/dVd.
    int df(const InputType& x, JacobianType& jac)
    {
        CellParameters p;
        if (!cell(x, p)) return -1;
        const detail::Model m(p);
        for (std::size_t i = 0; i < V.size(); ++i) {
            const detail::Solved s = detail::solveAt(m, V[i]);
            const ld em1 = std::expm1(s.Vd / m.a);
            const ld E = em1 + 1;
            const ld G = m.I0 * E / m.a + m.g;
            const ld d = 1 + m.Rs * G;
            const auto row = static_cast<Eigen::Index>(i);
            jac(row, 0) = static_cast<double>(m.I0 * em1 / d);
            jac(row, 1) = static_cast<double>(-m.IL / d);
            jac(row, 2) = static_cast<double>(-m.Rs * s.J * G / d);
            jac(row, 3) = static_cast<double>(-s.Vd * m.g / d);
            jac(row, 4) = static_cast<double>(-m.I0 * E * (s.Vd / m.a) / d);
            for (int k = 0; k < kUnknowns; ++k)
                if (!std::isfinite(jac(row, k))) return -1;
        }
        ++evaluations;
        return 0;
    }
};

struct Start {
    Vec x;
};

struct Outcome {
    bool converged = false;
    Vec x;
    double ssr = std::numeric_limits<double>::infinity();
    int iterations = 0;
};

Outcome runStart(CurveFunctor& f, const Vec& x0)
{
    Outcome o;
    o.x = x0;
    Eigen::LevenbergMarquardt<CurveFunctor> lm(f);
    lm.setMaxfev(kFitMaxEvaluations);
    lm.setXtol(1e-12);
    lm.setFtol(1e-14);
    const Eigen::LevenbergMarquardtSpace::Status st = lm.minimize(o.x);
    using namespace Eigen::LevenbergMarquardtSpace;
    o.converged = st == RelativeReductionTooSmall || st == RelativeErrorTooSmall ||
                  st == RelativeErrorAndReductionTooSmall || st == CosinusTooSmall || st == FtolTooSmall ||
                  st == XtolTooSmall || st == GtolTooSmall;
    o.iterations = static_cast<int>(lm.iterations());
    Vec r(f.values());
    if (o.converged && f(o.x, r) == 0)
        o.ssr = r.squaredNorm();
    else
        o.converged = false;
    return o;
}

// Least-squares slope dV/dJ of the points [from, to).
double slopeVJ(const std::vector<double>& V, const std::vector<double>& J, std::size_t from, std::size_t to)
{
    const double n = static_cast<double>(to - from);
    double mv = 0, mj = 0;
    for (std::size_t i = from; i < to; ++i) {
        mv += V[i];
        mj += J[i];
    }
    mv /= n;
    mj /= n;
    double sjv = 0, sjj = 0;
    for (std::size_t i = from; i < to; ++i) {
        sjv += (J[i] - mj) * (V[i] - mv);
        sjj += (J[i] - mj) * (J[i] - mj);
    }
    return sjj > 0 ? sjv / sjj : std::numeric_limits<double>::infinity();
}

}  // namespace

const char* signConventionName(SignConvention c)
{
    return c == SignConvention::PhotocurrentPositive ? "photocurrent positive" : "program sign (J < 0 at V = 0)";
}

std::string shortestText(double v, char decimalMark)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, res.ptr);
    std::replace(s.begin(), s.end(), '.', decimalMark);
    return s;
}

FitResult fitCurve(std::span<const MeasuredPoint> points, double S, double T, char decimalMark)
{
    FitResult out;
    auto fail = [&out](std::string why) {
        FitResult f;
        f.error = std::move(why);
        f.points = out.points;
        return f;
    };
    if (!(S > 0) || !std::isfinite(S)) return fail("the area S must be a finite number above 0 cm^2");
    if (!(T > 0) || !std::isfinite(T)) return fail("the temperature T must be a finite number above 0 K");
    out.points = static_cast<int>(points.size());
    if (points.size() < 6)
        return fail("too few points: " + std::to_string(points.size()) + ", at least 6 are needed for 5 parameters");
    for (const MeasuredPoint& p : points)
        if (!std::isfinite(p.V) || !std::isfinite(p.I)) return fail("a point is not a finite number");

    // Sorted by V; the sign convention from the trend of the current with V
    // (the model's J rises with V).
    std::vector<MeasuredPoint> pts(points.begin(), points.end());
    std::stable_sort(pts.begin(), pts.end(), [](const auto& a, const auto& b) { return a.V < b.V; });
    std::vector<double> V(pts.size()), J(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
        V[i] = pts[i].V;
        J[i] = pts[i].I;
    }
    const double trend = slopeVJ(V, J, 0, V.size());  // dV/dI: sign of dI/dV
    if (V.front() == V.back()) return fail("every point has the same voltage");
    const bool positive = trend < 0;
    out.convention = positive ? SignConvention::PhotocurrentPositive : SignConvention::ProgramSign;
    if (positive)
        for (double& j : J) j = -j;

    const bool anyNeg = std::any_of(J.begin(), J.end(), [](double j) { return j < 0; });
    const bool anyPos = std::any_of(J.begin(), J.end(), [](double j) { return j >= 0; });
    if (!anyNeg || !anyPos)
        return fail(std::string("all currents have one sign (") + (anyNeg == positive ? "positive" : "negative") +
                    "): the curve does not cross zero current at open circuit");

    // Beyond noise: a fall of more than 5 % of the current range below an
    // earlier point.
    const auto [jmin, jmax] = std::minmax_element(J.begin(), J.end());
    const double range = *jmax - *jmin;
    double runMax = J[0];
    std::size_t runAt = 0;
    for (std::size_t i = 1; i < J.size(); ++i) {
        if (runMax - J[i] > 0.05 * range)
            return fail("the current is not monotonic in the voltage beyond noise: it turns back between " +
                        numberText(V[runAt]) + " V and " + numberText(V[i]) + " V");
        if (J[i] > runMax) {
            runMax = J[i];
            runAt = i;
        }
    }

    // Voc from the first crossing of zero current, Isc from the points nearest V = 0.
    std::size_t k = 0;
    while (k + 1 < J.size() && !(J[k] < 0 && J[k + 1] >= 0)) ++k;
    const double VocEst = V[k] + (V[k + 1] - V[k]) * (-J[k]) / (J[k + 1] - J[k]);
    if (!(VocEst > 0)) return fail("no point near short circuit: the current crosses zero at " + numberText(VocEst) + " V, not above 0 V");
    if (V.front() > 0.2 * VocEst)
        return fail("no point near short circuit: the lowest voltage, " + numberText(V.front()) +
                    " V, is above a fifth of the open-circuit voltage (about " + numberText(VocEst) + " V)");
    if (V[k + 1] - V[k] > 0.25 * VocEst)
        return fail("no point near open circuit: the current crosses zero between " + numberText(V[k]) + " V and " +
                    numberText(V[k + 1]) + " V");
    std::size_t lowEnd = 0;  // points with V below 30 % of Voc
    while (lowEnd < V.size() && V[lowEnd] <= 0.3 * VocEst) ++lowEnd;
    lowEnd = std::max<std::size_t>(lowEnd, 2);
    double Rsc = slopeVJ(V, J, 0, lowEnd);
    double J0 = J[0];
    {
        double mv = 0, mj = 0;
        for (std::size_t i = 0; i < lowEnd; ++i) {
            mv += V[i];
            mj += J[i];
        }
        mv /= static_cast<double>(lowEnd);
        mj /= static_cast<double>(lowEnd);
        J0 = std::isfinite(Rsc) && Rsc != 0 ? mj - mv / Rsc : mj;
    }
    const double IscEst = J0 < 0 ? -J0 : -J[0];
    if (!(IscEst > 0)) return fail("no point near short circuit: the current near 0 V is not negative after the sign is set");
    const double Rchar = VocEst / IscEst;  // ohm
    const double Rsh0 = std::clamp(std::isfinite(Rsc) ? Rsc : 1e4 * Rchar, 3 * Rchar, 1e4 * Rchar);
    const std::size_t lo = k > 0 ? k - 1 : k, hi = std::min(k + 3, V.size());
    const double Roc = slopeVJ(V, J, lo, hi);

    CurveFunctor f(V, J, S, T);
    Outcome best;
    int starts = 0;
    const double nStarts[] = {1, 1.5, 2};
    for (int pass = 0; pass < 2 && !(pass == 1 && best.converged); ++pass) {
        for (double n0 : nStarts) {
            if (starts >= kFitStarts) break;
            const double a = n0 * kBoltzmann * T / kCharge;
            // dV/dJ at Voc = Rs + 1/G with G = (IL - Voc/Rsh)/a + 1/Rsh.
            const double G = (IscEst - VocEst / Rsh0) / a + 1 / Rsh0;
            double Rs0 = Roc - 1 / G;
            if (!(Rs0 > 1e-4 * Rchar) || !std::isfinite(Rs0)) Rs0 = 1e-3 * Rchar;
            if (pass == 1) Rs0 *= 0.1;  // second pass: a much smaller series resistance
            const double IL0 = IscEst * (1 + Rs0 / Rsh0);
            double I00 = (IL0 - VocEst / Rsh0) / std::expm1(VocEst / a);
            if (!(I00 > 0) || !std::isfinite(I00)) I00 = IL0 * std::exp(-VocEst / a);
            if (!(I00 > 0)) I00 = 1e-300;
            Vec x0(kUnknowns);
            x0 << std::log(I00), std::log(IL0), std::log(Rs0), std::log(Rsh0), std::log(n0);
            ++starts;
            const Outcome o = runStart(f, x0);
            if (o.converged && o.ssr < best.ssr) best = o;
        }
    }
    // A resistance that ran off towards 0 or infinity sits on a plateau where
    // its derivative vanishes, not necessarily at the optimum: start again
    // from the best point with it back at its estimate from the data.
    for (int again = 0; again < 2 && best.converged && starts < kFitStarts + 2; ++again) {
        Vec x0 = best.x;
        bool reset = false;
        if (x0[3] > std::log(1e3 * Rsh0)) {
            x0[3] = std::log(Rsh0);
            reset = true;
        }
        if (x0[2] < std::log(1e-6 * Rchar)) {
            x0[2] = std::log(1e-2 * Rchar);
            reset = true;
        }
        if (!reset) break;
        ++starts;
        const Outcome o = runStart(f, x0);
        if (o.converged && o.ssr < best.ssr) best = o;
        else break;
    }
    out.evaluations = f.evaluations;
    if (!best.converged)
        return fail("no convergence after " + std::to_string(starts) + " starts of the least-squares fit");

    const Vec& x = best.x;
    out.cell = {S, std::exp(x[0]) / S, std::exp(x[1]) / S, std::exp(x[2]), std::exp(x[3]), std::exp(x[4]), T};
    out.iterations = best.iterations;
    const auto m = static_cast<double>(V.size());
    out.rmse = std::sqrt(best.ssr / m);

    // Intervals on the unknowns from s^2 (J^T J)^-1, then mapped to the parameters.
    Mat jac(static_cast<Eigen::Index>(V.size()), kUnknowns);
    const int dof = static_cast<int>(V.size()) - kUnknowns;
    const double t = boost::math::quantile(boost::math::students_t(dof), 0.975);
    const double s2 = best.ssr / dof;
    const double inf = std::numeric_limits<double>::infinity();
    std::array<double, kUnknowns> halfWidth;
    halfWidth.fill(inf);
    if (f.df(x, jac) == 0) {
        // (J^T J)^-1 = P R^-1 R^-T P^T from the pivoted QR of J itself, which
        // does not square the condition number.
        const Eigen::ColPivHouseholderQR<Mat> qr(jac);
        if (qr.rank() == kUnknowns) {
            const Mat R = qr.matrixR().topLeftCorner(kUnknowns, kUnknowns).triangularView<Eigen::Upper>();
            const Mat Rinv = R.triangularView<Eigen::Upper>().solve(Mat::Identity(kUnknowns, kUnknowns));
            const Mat cov = qr.colsPermutation() * (Rinv * Rinv.transpose()) * qr.colsPermutation().transpose() * s2;
            for (int i = 0; i < kUnknowns; ++i) {
                const double v = cov(i, i);
                if (v >= 0 && std::isfinite(v)) halfWidth[static_cast<std::size_t>(i)] = t * std::sqrt(v);
            }
        }
    }
    const double divide[kUnknowns] = {S, S, 1, 1, 1};
    for (int i = 0; i < kUnknowns; ++i) {
        const double h = halfWidth[static_cast<std::size_t>(i)];
        ParameterInterval& iv = out.interval[static_cast<std::size_t>(i)];
        iv.lo = h == inf ? 0 : std::exp(x[i] - h) / divide[i];
        iv.hi = h == inf ? inf : std::exp(x[i] + h) / divide[i];
    }

    const double fields[7] = {out.cell.S, out.cell.Jo, out.cell.Jph, out.cell.Rs, out.cell.Rsh, out.cell.n, out.cell.T};
    for (int i = 0; i < 7; ++i) out.fieldTexts[static_cast<std::size_t>(i)] = shortestText(fields[i], decimalMark);
    out.figures = referenceFigures(out.cell);
    return out;
}

}  // namespace brenvik
