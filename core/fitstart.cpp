#include "core/fitstart.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brenvik::fitdetail {

namespace {

// A point counts as photocurrent when, at V > 0, it drives the current
// against the voltage by more than 1 % of the largest current: a dark
// curve's noise near 0 V is far below that, an illuminated curve's Isc is
// rarely below a tenth of its largest forward current.
constexpr double kPhotocurrentShare = 0.01;
// A curve without photocurrent is a dark curve when it reaches down to 0 V,
// or to a tenth of its highest voltage (where a dark current is still the
// shunt's); one that starts higher could be an illuminated curve measured
// beyond Voc only.
constexpr double kNearZeroShare = 0.1;
// The shunt line is fitted to the points below 30 % of Voc, where the diode
// current is below exp(-0.7 Voc / a), under a millionth of Isc for n <= 2.
constexpr double kLowShare = 0.3;
// The diode must lift the current at least 2 % of Isc above the shunt line
// somewhere: 20 times the 0.1 % noise of a good tracer.  Below that its
// exponential is not told from noise, nor Rs from n.
constexpr double kKneeRise = 0.02;
// Shunt start bounds, in Voc / Isc: below 3 the shunt alone flattens the
// curve; above 1e4 it changes the current by under 0.01 % of Isc, which no
// curve resolves, so the start sits there.
constexpr double kMinShunt = 3, kMaxShunt = 1e4;
// A dark shunt may lie far above Vmax / Jmax (a good diode leaks little):
// start between 1 and 1e9 times it.
constexpr double kDarkMinShunt = 1, kDarkMaxShunt = 1e9;
// The slope at Voc from the points around the crossing (one before, up to
// three from it) or the last three points: few enough to stay where the
// curve is straight, enough to average the noise of one.
constexpr std::size_t kSlopePoints = 3;
// Without a usable end slope, Voc is put 5 % of the voltage span beyond the
// last point: a curve that stops short of Voc stops within that, typically.
constexpr double kVocBeyondShare = 0.05;
// The diode's share of a dark current at least half of it at the points the
// start is read from (the middle and the top): there the diode dominates,
// whatever the shunt start says.
constexpr double kDarkDiodeShare = 0.5;
// A series resistance start below 1e-4 Voc / Isc (it would change the
// current by less than the noise) is replaced by 1e-3 Voc / Isc, from where
// the fit reaches either end.
constexpr double kMinSeries = 1e-4, kFallbackSeries = 1e-3;
// The second pass starts from a tenth of the first pass's series
// resistance: a start too high in Rs is the usual way to miss the optimum.
constexpr double kSecondPassSeries = 0.1;

// Least-squares slope dV/dJ of the points [from, to): +infinity when J is constant.
double slopeVJ(const Curve& c, std::size_t from, std::size_t to)
{
    const double n = static_cast<double>(to - from);
    double mv = 0, mj = 0;
    for (std::size_t i = from; i < to; ++i) {
        mv += c.V[i];
        mj += c.J[i];
    }
    mv /= n;
    mj /= n;
    double sjv = 0, sjj = 0;
    for (std::size_t i = from; i < to; ++i) {
        sjv += (c.J[i] - mj) * (c.V[i] - mv);
        sjj += (c.J[i] - mj) * (c.J[i] - mj);
    }
    return sjj > 0 ? sjv / sjj : std::numeric_limits<double>::infinity();
}

// The straight line J = J0 + V / R through the points [0, to).
struct Line {
    double J0 = 0, R = std::numeric_limits<double>::infinity();
    double at(double V) const { return std::isfinite(R) && R != 0 ? J0 + V / R : J0; }
};

// J regressed on V (not V on J): on a flat stretch dJ/dV is near 0 and
// well determined, dV/dJ is noise.
Line lowLine(const Curve& c, std::size_t to)
{
    const double n = static_cast<double>(to);
    double mv = 0, mj = 0;
    for (std::size_t i = 0; i < to; ++i) {
        mv += c.V[i];
        mj += c.J[i];
    }
    mv /= n;
    mj /= n;
    double svj = 0, svv = 0;
    for (std::size_t i = 0; i < to; ++i) {
        svj += (c.V[i] - mv) * (c.J[i] - mj);
        svv += (c.V[i] - mv) * (c.V[i] - mv);
    }
    Line l;
    l.R = svj > 0 ? svv / svj : std::numeric_limits<double>::infinity();  // a falling J: no shunt to see
    l.J0 = mj;
    l.J0 = l.at(-mv);  // back from the mean voltage to V = 0
    return l;
}

std::size_t pointsBelow(const Curve& c, double V)
{
    std::size_t k = 0;
    while (k < c.size() && c.V[k] <= V) ++k;
    return std::clamp<std::size_t>(k, 2, c.size());
}

double thermalVoltage(double n, double T) { return n * kBoltzmann * T / kCharge; }  // V

Eigen::VectorXd vec(std::initializer_list<double> v)
{
    Eigen::VectorXd x(static_cast<Eigen::Index>(v.size()));
    Eigen::Index i = 0;
    for (double e : v) x[i++] = std::log(e);
    return x;
}

// Where the illuminated curve is pinned: (Voc, 0) at a crossing of zero
// current, else the last point (Voc lies beyond the data); Roc the slope
// dV/dJ there.
struct Knee {
    double Voc = 0, Vref = 0, Jref = 0, Roc = 0;
    bool crossed = false;
};

Knee kneeOf(const Curve& c)
{
    Knee k;
    const std::size_t n = c.size();
    std::size_t i = 0;
    while (i + 1 < n && !(c.J[i] < 0 && c.J[i + 1] >= 0)) ++i;
    if (i + 1 < n) {
        k.crossed = true;
        k.Voc = c.V[i] + (c.V[i + 1] - c.V[i]) * (-c.J[i]) / (c.J[i + 1] - c.J[i]);
        k.Vref = k.Voc;
        k.Roc = slopeVJ(c, i > 0 ? i - 1 : i, std::min(i + kSlopePoints, n));
        return k;
    }
    k.Vref = c.V.back();
    k.Jref = c.J.back();
    k.Roc = slopeVJ(c, n - kSlopePoints, n);
    // Linear extrapolation to J = 0 overshoots a convex curve a little; the
    // fit takes it from there.
    const double span = c.V.back() - c.V.front();
    k.Voc = k.Vref - k.Jref * k.Roc;
    if (!(k.Voc > k.Vref) || !(k.Voc < k.Vref + span)) k.Voc = k.Vref + kVocBeyondShare * span;
    return k;
}

}  // namespace

Prepared prepare(std::span<const MeasuredPoint> points)
{
    Prepared p;
    p.given.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) p.given[i] = i;
    std::stable_sort(p.given.begin(), p.given.end(),
                     [&points](std::size_t a, std::size_t b) { return points[a].V < points[b].V; });
    std::vector<MeasuredPoint> pts(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) pts[i] = points[p.given[i]];
    Curve& c = p.curve;
    c.V.resize(pts.size());
    c.J.resize(pts.size());
    c.count.assign(pts.size(), 1.0);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        c.V[i] = pts[i].V;
        c.J[i] = pts[i].I;
        if (i > 0 && c.V[i] == c.V[i - 1]) ++p.repeatedVoltages;
    }
    // The model's J rises with V: a falling trend is the photocurrent-positive sign.
    if (slopeVJ(c, 0, c.size()) < 0) {
        p.convention = SignConvention::PhotocurrentPositive;
        for (double& j : c.J) j = -j;
    }
    return p;
}

Curve binned(const Curve& c, int bins)
{
    Curve out;
    const std::size_t n = c.size(), b = static_cast<std::size_t>(bins);
    for (std::size_t k = 0; k < b; ++k) {
        const std::size_t from = n * k / b, to = n * (k + 1) / b;
        double v = 0, j = 0;
        for (std::size_t i = from; i < to; ++i) {
            v += c.V[i];
            j += c.J[i];
        }
        const double m = static_cast<double>(to - from);
        out.V.push_back(v / m);
        out.J.push_back(j / m);
        out.count.push_back(m);
    }
    return out;
}

Result<bool, FitWhy> classify(const Curve& c, bool askDark)
{
    double scale = 0, photo = 0;
    bool forward = false;
    for (std::size_t i = 0; i < c.size(); ++i) {
        scale = std::max(scale, std::fabs(c.J[i]));
        if (c.V[i] > 0) {
            photo = std::max(photo, -c.J[i]);
            forward = forward || c.J[i] > 0;
        }
    }
    const bool lit = photo > kPhotocurrentShare * scale;
    if (askDark && lit) return FitWhy{.kind = FitWhy::Kind::NotDark, .value = photo};
    if (!askDark && lit) return false;
    const double reach = std::max(std::fabs(c.V.front()), std::fabs(c.V.back()));
    if (!askDark && c.V.front() > kNearZeroShare * reach)
        return FitWhy{.kind = FitWhy::Kind::Undecided, .lowestV = c.V.front(), .highestV = c.V.back()};
    if (!forward) return FitWhy{.kind = FitWhy::Kind::NoForwardBias, .highestV = c.V.back()};
    return true;
}

Result<Starts, FitWhy> illuminatedStarts(const Curve& c, double T, int pass)
{
    Starts s;
    const Knee k = kneeOf(c);
    s.reachesVoc = k.crossed;
    const Line low = lowLine(c, pointsBelow(c, kLowShare * k.Voc));
    double Isc = -low.J0;
    if (!(Isc > 0)) Isc = -*std::min_element(c.J.begin(), c.J.end());
    double rise = 0;
    for (std::size_t i = 0; i < c.size(); ++i) rise = std::max(rise, (c.J[i] - low.at(c.V[i])) / Isc);
    if (!(rise >= kKneeRise)) return FitWhy{.kind = FitWhy::Kind::NoKnee, .highestV = c.V.back(), .kneeRise = rise};

    s.Rchar = k.Voc / Isc;
    s.pivot = k.Voc;
    s.Rsh0 = std::clamp(std::isfinite(low.R) ? low.R : kMaxShunt * s.Rchar, kMinShunt * s.Rchar, kMaxShunt * s.Rchar);
    for (double n0 : kStartIdealities) {
        const double a = thermalVoltage(n0, T);
        // dV/dJ at the reference point = Rs + 1 / G, G = I_diode / a + 1 / Rsh.
        const double G = (Isc + k.Jref - k.Vref / s.Rsh0) / a + 1 / s.Rsh0;
        double Rs0 = k.Roc - 1 / G;
        if (!(Rs0 > kMinSeries * s.Rchar) || !std::isfinite(Rs0)) Rs0 = kFallbackSeries * s.Rchar;
        if (pass == 1) Rs0 *= kSecondPassSeries;
        const double IL0 = Isc * (1 + Rs0 / s.Rsh0);
        const double Vd = k.Vref - Rs0 * k.Jref;
        double I00 = (IL0 + k.Jref - Vd / s.Rsh0) / std::expm1(Vd / a);
        if (!(I00 > 0) || !std::isfinite(I00)) I00 = IL0 * std::exp(-Vd / a);
        if (!(I00 > 0)) I00 = std::numeric_limits<double>::min();
        s.x.push_back(vec({I00, IL0, Rs0, s.Rsh0, n0}));
    }
    return s;
}

Starts darkStarts(const Curve& c, double T, int pass)
{
    Starts s;
    const double Vtop = c.V.back(), Jtop = std::max(c.J.back(), std::numeric_limits<double>::min());
    s.Rchar = Vtop / Jtop;
    const double Rsc = lowLine(c, pointsBelow(c, kLowShare * Vtop)).R;
    s.Rsh0 = std::clamp(std::isfinite(Rsc) && Rsc > 0 ? Rsc : kDarkMaxShunt * s.Rchar, kDarkMinShunt * s.Rchar,
                        kDarkMaxShunt * s.Rchar);
    // The forward point in the geometric middle of the forward currents:
    // there the diode dominates the shunt and the series resistance alike.
    double lo = Jtop;
    for (std::size_t i = 0; i < c.size(); ++i)
        if (c.V[i] > 0 && c.J[i] > 0) lo = std::min(lo, c.J[i]);
    const double mid = std::sqrt(lo * Jtop);
    std::size_t m = c.size() - 1;
    for (std::size_t i = 0; i < c.size(); ++i)
        if (c.V[i] > 0 && c.J[i] > 0 && std::fabs(std::log(c.J[i] / mid)) < std::fabs(std::log(c.J[m] / mid))) m = i;
    s.pivot = c.V[m];
    for (double n0 : kStartIdealities) {
        const double a = thermalVoltage(n0, T);
        const double Id = std::max(c.J[m] - c.V[m] / s.Rsh0, kDarkDiodeShare * c.J[m]);
        double I00 = Id / std::expm1(c.V[m] / a);
        if (!(I00 > 0) || !std::isfinite(I00)) I00 = std::numeric_limits<double>::min();
        const double IdTop = std::max(Jtop - Vtop / s.Rsh0, kDarkDiodeShare * Jtop);
        double Rs0 = (Vtop - a * std::log1p(IdTop / I00)) / Jtop;
        if (!(Rs0 > kMinSeries * s.Rchar) || !std::isfinite(Rs0)) Rs0 = kFallbackSeries * s.Rchar;
        if (pass == 1) Rs0 *= kSecondPassSeries;
        s.x.push_back(vec({I00, Rs0, s.Rsh0, n0}));
    }
    return s;
}

}  // namespace brenvik::fitdetail
