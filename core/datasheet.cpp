#include "core/datasheet.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unsupported/Eigen/NonLinearOptimization>

#include "core/xfloat.h"

namespace brenvik {

namespace {

using Why = DatasheetWhy;
using Vector = Eigen::Matrix<ld, Eigen::Dynamic, 1>;

// The hybrid solver stops when a step changes (ln a, Rs) by less than this,
// relative.  The residuals are about the Jacobian times the step: a hundred
// units of the long double's rounding (1.1e-19) puts them at their rounding
// floor of about 1e-16, well inside kDatasheetTolerance.
constexpr ld kStepTolerance = 1e-17L;

// The ideality factor of the start when beta gives no positive a: the
// middle of the usual 1 to 2.
constexpr ld kFallbackIdeality = 1.5L;

// The module in long double; Gsh = 1 / Rsh_m (0 for no shunt).
struct Module {
    ld IL, I0, Rs, Gsh, a;
};

// Conditions 1-5 at m, relative to Isc (1, 2, 3, 5) and Imp (4).
std::array<ld, 5> conditionsAt(const Datasheet& d, const Module& m)
{
    const ld Vd1 = static_cast<ld>(d.Isc) * m.Rs;
    const ld Vd3 = d.Vmp + d.Imp * m.Rs;
    const ld r1 = m.IL - m.I0 * std::expm1(Vd1 / m.a) - Vd1 * m.Gsh - d.Isc;
    const ld r2 = m.IL - m.I0 * std::expm1(d.Voc / m.a) - d.Voc * m.Gsh;
    const ld r3 = m.IL - m.I0 * std::expm1(Vd3 / m.a) - Vd3 * m.Gsh - d.Imp;
    // dP/dV = I + V dI/dV with dI/dV = -G / (1 + Rs G), G the diode's and shunt's conductance.
    const ld G = m.I0 / m.a * std::exp(Vd3 / m.a) + m.Gsh;
    const ld r4 = d.Imp - d.Vmp * G / (1 + m.Rs * G);
    // Condition 5: the module translated to Tref + 2 K.
    const ld T2 = static_cast<ld>(d.Tref) + kDatasheetStep;
    const ld I02 = m.I0 * detail::saturationFactor(d.material, d.Tref, T2);
    const ld a2 = m.a * T2 / d.Tref;
    const ld V2 = d.Voc + kDatasheetStep * static_cast<ld>(d.betaVoc);
    const ld r5 = m.IL + kDatasheetStep * static_cast<ld>(d.alphaIsc) - I02 * std::expm1(V2 / a2) - V2 * m.Gsh;
    return {r1 / d.Isc, r2 / d.Isc, r3 / d.Isc, r4 / d.Imp, r5 / d.Isc};
}

// Conditions 1-3 solved for (IL, I0, Gsh) at fixed (a, Rs): linear.  The
// unknowns are scaled to I0 expm1(Voc / a) and Gsh Voc, both of the order
// of Isc, so that the pivoting sees comparable columns.
std::optional<Module> withLinearPart(const Datasheet& d, ld a, ld Rs)
{
    const ld Vd[3] = {d.Isc * Rs, d.Voc, d.Vmp + d.Imp * Rs};
    const ld I[3] = {d.Isc, 0, d.Imp};
    const ld e2 = std::expm1(d.Voc / a);
    Eigen::Matrix<ld, 3, 3> A;
    Eigen::Matrix<ld, 3, 1> b;
    for (int i = 0; i < 3; ++i) {
        A(i, 0) = 1;
        A(i, 1) = -std::expm1(Vd[i] / a) / e2;
        A(i, 2) = -Vd[i] / d.Voc;
        b(i) = I[i];
    }
    const Eigen::Matrix<ld, 3, 1> x = A.fullPivLu().solve(b);
    const Module m{x(0), x(1) / e2, Rs, x(2) / d.Voc, a};
    if (!std::isfinite(m.IL) || !std::isfinite(m.I0) || !std::isfinite(m.Gsh)) return std::nullopt;
    return m;
}

// Conditions 4 and 5 as functions of (ln a, Rs), for Eigen's hybrid solver;
// a stays positive.  A non-finite value stops the search (status UserAsked).
struct Reduced {
    const Datasheet& d;
    mutable int evaluations = 0;

    int operator()(const Vector& x, Vector& f) const
    {
        ++evaluations;
        const auto m = withLinearPart(d, std::exp(x(0)), x(1));
        if (!m) return -1;
        const auto r = conditionsAt(d, *m);
        f(0) = r[3];
        f(1) = r[4];
        return std::isfinite(f(0)) && std::isfinite(f(1)) ? 0 : -1;
    }
};

// k' = k / q, eV/K.
ld boltzmannPerCharge(const Material& m) { return static_cast<ld>(m.k) / m.q; }

// Start values from the datasheet alone.  a: with Rs and Rsh neglected,
// Voc = a ln(IL / I0) and a ~ T give beta = Voc / Tref + a alpha / Isc -
// a d ln I0 / dT, d ln I0 / dT = 3 / Tref + Eg_ref (1 / Tref - dEgdT) /
// (k' Tref) at Tref.  Rs: the maximum power point of that ideal diode,
// Vmp + Imp Rs = Voc + a ln(1 - Imp / Isc).
Vector startValues(const Datasheet& d)
{
    const ld Tref = d.Tref;
    const ld kq = boltzmannPerCharge(d.material);
    const ld dlnI0 = 3 / Tref + d.material.EgRef * (1 / Tref - d.material.dEgdT) / (kq * Tref);
    ld a = (d.Voc / Tref - d.betaVoc) / (dlnI0 - d.alphaIsc / static_cast<ld>(d.Isc));
    if (!(a > 0 && std::isfinite(a))) a = d.cells * kFallbackIdeality * kq * Tref;
    ld Rs = (d.Voc - d.Vmp + a * std::log1p(-static_cast<ld>(d.Imp) / d.Isc)) / d.Imp;
    if (!(Rs > 0)) Rs = 0;
    Vector x(2);
    x << std::log(a), Rs;
    return x;
}

std::optional<Why> checkDatasheet(const Datasheet& d)
{
    double entries[kDatasheetEntries.size()];
    for (std::size_t i = 0; i < kDatasheetEntries.size(); ++i) entries[i] = d.*kDatasheetEntries[i].member;
    for (int i = 0; i < static_cast<int>(kDatasheetEntries.size()); ++i)
        if (!std::isfinite(entries[i])) return Why{Why::Kind::NotFinite, std::isnan(entries[i]) ? 0 : entries[i], i};
    for (const int i : {0, 1, 2, 3, 6, 7})
        if (entries[i] <= 0) return Why{Why::Kind::NotPositive, entries[i], i};
    // Voc falls as a cell warms: per cell, with I0 ~ T^3 exp(-Eg / (n k T)),
    // dVoc/dT ~ (Voc - Eg/q - 3 n k T / q) / T, below 0 since q Voc stays
    // below the band gap in every cell.  A rising Voc is a sign slip, and it
    // would be solved with an ideality far below 1.
    if (d.betaVoc >= 0) return Why{Why::Kind::NotNegative, d.betaVoc, 5};
    if (d.Vmp >= d.Voc) return Why{Why::Kind::MaxPowerPastOpenCircuit, d.Vmp};
    if (d.Imp >= d.Isc) return Why{Why::Kind::MaxPowerPastShortCircuit, d.Imp};
    if (d.cells < 1 || d.cells > kMaxSeriesCells) return Why{Why::Kind::CellsOutOfRange, static_cast<double>(d.cells)};
    const Material& m = d.material;
    for (const double v : {m.EgRef, m.dEgdT, m.k, m.q})
        if (!std::isfinite(v)) return Why{Why::Kind::MaterialInvalid, std::isnan(v) ? 0 : v};
    if (!(detail::bandGapAt(m, d.Tref, static_cast<ld>(d.Tref) + kDatasheetStep) > 0 && m.EgRef > 0))
        return Why{Why::Kind::MaterialInvalid, m.EgRef};
    const double hot = d.Voc + kDatasheetStep * d.betaVoc;
    if (!(hot > 0)) return Why{Why::Kind::HotOpenCircuitNotPositive, hot};
    return std::nullopt;
}

std::optional<Why> unphysical(const Module& m)
{
    if (m.Rs < 0) return Why{Why::Kind::NegativeSeries, static_cast<double>(m.Rs)};
    if (!(m.Gsh > 0))
        return Why{Why::Kind::NegativeShunt,
                   m.Gsh == 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(1 / m.Gsh)};
    if (!(m.I0 > 0)) return Why{Why::Kind::NegativeSaturation, static_cast<double>(m.I0)};
    if (!(m.IL > 0)) return Why{Why::Kind::NegativePhotocurrent, static_cast<double>(m.IL)};
    return std::nullopt;
}

Module moduleLd(const CellParameters& c, int cells, const Material& material)
{
    const ld Ns = cells;
    return {static_cast<ld>(c.Jph) * c.S, static_cast<ld>(c.Jo) * c.S, Ns * c.Rs, 1 / (Ns * c.Rsh),
            Ns * c.n * boltzmannPerCharge(material) * c.T};
}

// The cell of module m; nullopt when a value leaves the normal doubles.
std::optional<CellParameters> cellOf(const Datasheet& d, const Module& m)
{
    const ld Ns = d.cells;
    const ld values[5] = {m.I0 / d.S, m.IL / d.S, m.Rs / Ns, 1 / (m.Gsh * Ns),
                          m.a / (Ns * boltzmannPerCharge(d.material) * d.Tref)};
    for (const ld v : values)
        if (!(v <= std::numeric_limits<double>::max()) || (v != 0 && v < std::numeric_limits<double>::min()))
            return std::nullopt;
    CellParameters c;
    c.S = d.S;
    c.T = d.Tref;
    c.Jo = static_cast<double>(values[0]);
    c.Jph = static_cast<double>(values[1]);
    c.Rs = static_cast<double>(values[2]);
    c.Rsh = static_cast<double>(values[3]);
    c.n = static_cast<double>(values[4]);
    return c;
}

// The largest |residual|; infinity for a NaN (never a NaN as a reason's number).
double largest(const std::array<ld, 5>& r)
{
    ld worst = 0;
    for (const ld v : r) worst = std::max(worst, std::isnan(v) ? std::numeric_limits<ld>::infinity() : std::fabs(v));
    return static_cast<double>(worst);
}

}  // namespace

std::array<double, 5> datasheetResiduals(const Datasheet& d, const ModuleParameters& m)
{
    const auto r = conditionsAt(d, Module{m.IL, m.I0, m.Rs, 1 / static_cast<ld>(m.Rsh), m.a});
    return {static_cast<double>(r[0]), static_cast<double>(r[1]), static_cast<double>(r[2]),
            static_cast<double>(r[3]), static_cast<double>(r[4])};
}

ModuleParameters moduleOf(const CellParameters& cell, int cells, const Material& material)
{
    const Module m = moduleLd(cell, cells, material);
    return {static_cast<double>(m.IL), static_cast<double>(m.I0), static_cast<double>(m.Rs),
            static_cast<double>(1 / m.Gsh), static_cast<double>(m.a)};
}

Result<DatasheetFit, DatasheetWhy> parametersFromDatasheet(const Datasheet& d)
{
    if (auto why = checkDatasheet(d)) return *why;
    Reduced reduced{d};
    Eigen::HybridNonLinearSolver<Reduced, ld> solver(reduced);
    Vector x = startValues(d);
    solver.hybrd1(x, kStepTolerance);
    const auto m = withLinearPart(d, std::exp(x(0)), x(1));
    if (!m) return Why{Why::Kind::NoConvergence, std::numeric_limits<double>::infinity()};
    if (const double worst = largest(conditionsAt(d, *m)); !(worst <= kDatasheetTolerance))
        return Why{Why::Kind::NoConvergence, worst};
    if (auto why = unphysical(*m)) return *why;
    const auto cell = cellOf(d, *m);
    if (!cell) return Why{Why::Kind::BeyondRange};
    // The conditions as met by the parameters handed out (rounded to double).
    const auto met = conditionsAt(d, moduleLd(*cell, d.cells, d.material));
    if (const double worst = largest(met); !(worst <= kDatasheetTolerance)) return Why{Why::Kind::NoConvergence, worst};

    DatasheetFit fit;
    fit.cell = *cell;
    fit.alphaJsc = d.alphaIsc / d.S;
    fit.module = moduleOf(*cell, d.cells, d.material);
    for (int i = 0; i < 5; ++i) fit.residuals[i] = static_cast<double>(met[i]);
    fit.evaluations = reduced.evaluations;
    return fit;
}

}  // namespace brenvik
