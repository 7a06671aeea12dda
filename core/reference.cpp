#include "core/reference.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/singlediode.h"
#include "core/sweep.h"
#include "core/xfloat.h"

namespace brenvik {

namespace {

using namespace detail;

// Voc / a: I0 expm1(u) + a g u = IL.
ld openCircuitU(const Model& m)
{
    if (m.IL == 0) return 0;
    if (m.I0 == 0) return m.IL * m.Rsh / m.a;
    const ld y = (m.IL + m.I0) * m.Rsh / m.a;
    const ld lnK = std::log(m.I0) + std::log(m.Rsh) - std::log(m.a);
    ld u = yMinusW(lnK, y);
    const ld f = m.I0 * std::expm1(u) + m.a * m.g * u - m.IL;
    const ld df = m.I0 * std::exp(u) + m.a * m.g;
    if (std::isfinite(f) && std::isfinite(df) && df > 0) u -= f / df;
    return u;
}

// The diode voltage of the maximum power point in (lo, hi): the root of
// h = J (1 + 2 Rs G) + Vd G, which is -dP/dVd and has the sign of -dP/dV.
// Newton's method kept inside the bracket (bisection when it leaves).
ld maximumPowerDiodeVoltage(const Model& m, ld lo, ld hi)
{
    auto h = [&m](ld Vd) {
        const ld G = m.slope(Vd);
        return m.current(Vd) * (1 + 2 * m.Rs * G) + Vd * G;
    };
    auto dh = [&m](ld Vd) {
        const ld G = m.slope(Vd);
        return G * (2 + 2 * m.Rs * G) + (2 * m.Rs * m.current(Vd) + Vd) * m.curvature(Vd);
    };
    ld x = lo + (hi - lo) / 2;
    for (int i = 0; i < 200; ++i) {
        const ld hx = h(x);
        if (hx == 0) return x;
        if (hx < 0)
            lo = x;
        else
            hi = x;
        ld next = x - hx / dh(x);
        if (!(next > lo && next < hi)) next = lo + (hi - lo) / 2;
        if (next == x || hi - lo <= 2 * std::numeric_limits<ld>::epsilon() * std::fabs(x)) return next;
        const bool small = std::fabs(next - x) <= std::numeric_limits<ld>::epsilon() * std::fabs(x);
        x = next;
        if (small) return x;
    }
    return x;
}

std::string beyondDouble(const char* what) { return std::string(what) + " lies beyond the range of a double"; }

}  // namespace

const std::optional<double>* ReferenceFigures::byName(std::string_view name) const
{
    const std::optional<double>* all[] = {&Voc, &Isc, &Vmp, &Imp, &Pmax, &FF, &efficiency, &Roc, &Rsc};
    for (std::size_t i = 0; i < kReferenceFigureInfo.size(); ++i)
        if (name == kReferenceFigureInfo[i].name) return all[i];
    return nullptr;
}

std::string ReferenceFigures::note(std::string_view name) const
{
    for (const auto& [figure, reason] : notes)
        if (figure == name) return reason;
    return {};
}

std::string referenceInvalid(const CellParameters& p)
{
    const std::pair<const char*, double> all[] = {{"the area S", p.S},         {"Jo", p.Jo}, {"Jph", p.Jph},
                                                  {"Rs", p.Rs},                {"Rsh", p.Rsh},
                                                  {"the ideality factor n", p.n}, {"the temperature T", p.T}};
    for (const auto& [name, v] : all)
        if (!std::isfinite(v)) return std::string(name) + " is not a finite number";
    if (p.S <= 0) return "the area S must be greater than 0 cm^2";
    if (p.Jo < 0) return "the saturation current density Jo must not be negative";
    if (p.Jph < 0) return "the photocurrent density Jph must not be negative";
    if (p.Rs < 0) return "the series resistance Rs must not be negative";
    if (p.Rsh <= 0) return "the shunt resistance Rsh must be greater than 0 ohm";
    if (p.n <= 0) return "the ideality factor n must be greater than 0";
    if (p.T <= 0) return "the temperature T must be greater than 0 K";
    return {};
}

ReferenceFigures referenceFigures(const CellParameters& p)
{
    ReferenceFigures f;
    f.invalid = referenceInvalid(p);
    if (!f.invalid.empty()) return f;
    const Model m(p);

    auto put = [&f](std::optional<double>& out, const char* name, ld v) {
        const double d = static_cast<double>(v);
        if (std::isfinite(d))
            out = d;
        else
            f.notes.emplace_back(name, beyondDouble(name));
    };
    auto missing = [&f](const char* name, const std::string& why) { f.notes.emplace_back(name, why); };

    const ld uoc = openCircuitU(m);
    const ld Voc = m.a * uoc;
    const bool haveVoc = std::isfinite(Voc);
    if (haveVoc)
        put(f.Voc, "Voc", Voc);
    else
        missing("Voc", "the current does not reach zero within the long double range");

    const Solved sc = solveAt(m, 0);
    const ld Vd0 = sc.Vd, J0 = sc.J;
    put(f.Isc, "Isc", -J0);

    if (haveVoc) put(f.Roc, "Roc", m.Rs + 1 / m.slope(Voc));
    put(f.Rsc, "Rsc", m.Rs + 1 / m.slope(Vd0));

    const char* const noPower = "no maximum power point: without photocurrent the cell delivers no power";
    if (m.IL == 0 || !haveVoc || !(J0 < 0) || !(Voc > Vd0)) {
        const std::string why = m.IL == 0 ? noPower
                                          : "no maximum power point: the cell delivers no power between 0 V and Voc";
        for (const char* name : {"Vmp", "Imp", "Pmax", "FF", "efficiency"}) missing(name, why);
        return f;
    }
    const ld VdMp = maximumPowerDiodeVoltage(m, Vd0, Voc);
    const ld Jmp = m.current(VdMp);
    const ld Vmp = VdMp + m.Rs * Jmp;
    const ld Pmax = -Vmp * Jmp;
    put(f.Vmp, "Vmp", Vmp);
    put(f.Imp, "Imp", -Jmp);
    put(f.Pmax, "Pmax", Pmax);
    put(f.FF, "FF", Pmax / (Voc * -J0));
    put(f.efficiency, "efficiency", Pmax * 100 / (static_cast<ld>(kPin) * p.S));
    return f;
}

std::optional<double> referenceCurrent(const CellParameters& p, double V)
{
    if (!std::isfinite(V) || !referenceInvalid(p).empty()) return std::nullopt;
    const double J = static_cast<double>(solveAt(Model(p), V).J);
    if (!std::isfinite(J)) return std::nullopt;
    return J;
}

std::string referenceCurve(const CellParameters& p, std::span<const double> V, std::span<double> J)
{
    if (V.size() != J.size()) return "the voltage and current lists differ in length";
    std::string invalid = referenceInvalid(p);
    if (!invalid.empty()) {
        std::fill(J.begin(), J.end(), 0.0);
        return invalid;
    }
    const Model m(p);
    for (std::size_t i = 0; i < V.size(); ++i) {
        const double Ji = std::isfinite(V[i]) ? static_cast<double>(solveAt(m, V[i]).J) : 0.0;
        if (!std::isfinite(V[i]) || !std::isfinite(Ji)) {
            std::fill(J.begin() + static_cast<std::ptrdiff_t>(i), J.end(), 0.0);
            return std::isfinite(V[i]) ? "the current at point " + std::to_string(i + 1) + " lies beyond the range of a double"
                                       : "voltage " + std::to_string(i + 1) + " is not a finite number";
        }
        J[i] = Ji;
    }
    return {};
}

std::vector<double> sweepVoltages()
{
    std::vector<double> V;
    V.reserve(1001);
    for (double v = kSweepStart; v <= kSweepEnd; v = xf::store(xf::add(v, kSweepStep))) V.push_back(v);
    return V;
}

}  // namespace brenvik
