#include "core/conditions.h"

#include <cmath>
#include <limits>

#include "core/fields.h"
#include "core/xfloat.h"
#include "core/reversebias.h"

namespace brenvik {

namespace {

using Why = ConditionsWhy;

// A reason's number: a NaN is said by the reason's kind, never shown.
double shown(double v) { return std::isnan(v) ? 0 : v; }

// A positive translated value is kept only as a normal double: a
// subnormal one would carry fewer digits than the 1e-14 the translation
// promises, an infinite one no figure at all.  0 stays 0.
std::optional<Why> outsideDouble(ld v, int field)
{
    const ld a = std::fabs(v);
    if (!(a <= std::numeric_limits<double>::max())) return Why{Why::Kind::BeyondRange, 1, field};
    if (a != 0 && a < std::numeric_limits<double>::min()) return Why{Why::Kind::BeyondRange, -1, field};
    return std::nullopt;
}

std::optional<Why> checkConditions(const CellParameters& ref, const Conditions& c, double Tc)
{
    if (referenceInvalid(ref)) return Why{Why::Kind::ReferenceCellInvalid};
    if (!std::isfinite(c.G)) return Why{Why::Kind::IrradianceNotFinite, shown(c.G)};
    if (c.G < 0) return Why{Why::Kind::IrradianceNegative, c.G};
    if (!std::isfinite(Tc)) return Why{Why::Kind::TemperatureNotFinite, shown(Tc)};
    if (Tc <= 0) return Why{Why::Kind::TemperatureNotPositive, Tc};
    if (c.cells < 1 || c.cells > kMaxSeriesCells) return Why{Why::Kind::CellsOutOfRange, static_cast<double>(c.cells)};
    const Material& m = c.material;
    for (const double v : {m.EgRef, m.dEgdT, m.alphaJsc, m.k, m.q})
        if (!std::isfinite(v)) return Why{Why::Kind::MaterialNotFinite, shown(v)};
    if (m.EgRef <= 0) return Why{Why::Kind::BandGapNotPositive, m.EgRef};
    return std::nullopt;
}

// Jo(Tc), A/cm^2.
Result<double, Why> saturationAt(const CellParameters& ref, const Material& m, ld Tc)
{
    const ld Eg = detail::bandGapAt(m, ref.T, Tc);
    if (!(Eg > 0)) return Why{Why::Kind::BandGapNotPositive, static_cast<double>(Eg)};
    if (ref.Jo == 0) return 0.0;  // no diode at any temperature (and no 0 times infinity)
    const ld Jo = ref.Jo * detail::saturationFactor(m, ref.T, Tc);
    // A translated Jo below even the long double's range (the factor falls
    // as e^(-Eg/kTc): for Jo = 1e-13 A/cm^2 at 300 K, below about 1.2 K)
    // gives 0: below the range, not "no diode".
    if (Jo == 0) return Why{Why::Kind::BeyondRange, -1, fieldIndex("Jo")};
    if (auto why = outsideDouble(Jo, fieldIndex("Jo"))) return *why;
    return static_cast<double>(Jo);
}

}  // namespace

namespace detail {

long double bandGapAt(const Material& m, long double Tref, long double Tc)
{
    return m.EgRef * (1 + m.dEgdT * (Tc - Tref));
}

// The exponent Eg_ref / (k' Tref) - Eg(Tc) / (k' Tc) is taken as
// Eg_ref (Tc - Tref) (1 / Tref - dEgdT) / (k' Tc): the same value without
// the cancellation of two terms near 43, and exactly 0 at Tref.
long double saturationFactor(const Material& m, long double Tref, long double Tc, long double ideality)
{
    if (!(bandGapAt(m, Tref, Tc) > 0)) return 0;
    const ld dT = Tc - Tref;  // exact: both are doubles of nearby binades
    const ld kq = static_cast<ld>(m.k) / m.q;  // k', eV/K
    // Times an ideality of 1 is exact: the first diode's value bit for bit.
    const ld exponent = m.EgRef * dT * (1 / Tref - m.dEgdT) / (kq * Tc * ideality);
    const ld r = Tc / Tref;
    return r * r * r * std::exp(exponent);
}

}  // namespace detail

Result<OperatingCell, ConditionsWhy> operatingCell(const CellParameters& ref, const Conditions& c)
{
    const double Tc = c.Tc ? *c.Tc : ref.T;
    if (auto why = checkConditions(ref, c, Tc)) return *why;

    OperatingCell out;
    out.G = c.G;
    out.cells = c.cells;
    out.cell = ref;
    out.cell.T = Tc;

    const auto Jo = saturationAt(ref, c.material, Tc);
    if (!Jo) return Jo.why();
    out.cell.Jo = *Jo;

    if (c.G == 0) {  // dark: no photocurrent, no shunt conductance
        out.cell.Jph = 0;
        out.cell.Rsh = std::numeric_limits<double>::infinity();
        return out;
    }
    const ld dT = static_cast<ld>(Tc) - ref.T;
    const ld Jph25 = ref.Jph + c.material.alphaJsc * dT;  // at Gref, A/cm^2
    const ld Jph = static_cast<ld>(c.G) / kReferenceIrradiance * Jph25;
    if (Jph < 0) return Why{Why::Kind::PhotocurrentNegative, static_cast<double>(Jph)};
    if (auto why = outsideDouble(Jph, fieldIndex("Jph"))) return *why;
    const ld Rsh = static_cast<ld>(ref.Rsh) * kReferenceIrradiance / c.G;
    if (auto why = outsideDouble(Rsh, fieldIndex("Rsh"))) return *why;
    out.cell.Jph = static_cast<double>(Jph);
    out.cell.Rsh = static_cast<double>(Rsh);
    return out;
}

namespace {

void dropWithNote(ReferenceFigures& f, std::optional<double>& v, const char* name, FigureGap gap)
{
    v.reset();
    f.notes.push_back({referenceFigureIndex(name), gap});
}

// Without light the cell is a diode in series with Rs: J(0) = 0, and the
// slope at 0 V is I0 / (n k Tc / q).
ReferenceFigures darkFigures(const CellParameters& p)
{
    ReferenceFigures f;
    CellParameters finite = p;
    finite.Rsh = 1;  // Rsh is infinite by design; check the rest
    f.invalid = referenceInvalid(finite);
    if (f.invalid) return f;
    f.Voc = 0.0;
    f.Isc = 0.0;
    const ld a = static_cast<ld>(p.n) * kBoltzmann * p.T / kCharge;  // V
    const ld I0 = static_cast<ld>(p.Jo) * p.S;                     // A
    const ld R = p.Rs + a / I0;
    if (I0 > 0 && R <= std::numeric_limits<double>::max()) {
        f.Roc = static_cast<double>(R);
        f.Rsc = f.Roc;
    } else {
        const FigureGap gap = I0 > 0 ? FigureGap::AboveDoubleRange : FigureGap::NoConduction;
        for (const char* name : {"Roc", "Rsc"}) f.notes.push_back({referenceFigureIndex(name), gap});
    }
    for (const char* name : {"Vmp", "Imp", "Pmax", "FF", "efficiency"})
        f.notes.push_back({referenceFigureIndex(name), FigureGap::NoPhotocurrent});
    return f;
}

}  // namespace

namespace {

// A cell's figures made the module's.
ReferenceFigures moduleFigures(ReferenceFigures f, const OperatingCell& oc)
{
    if (f.invalid) return f;
    // Ns cells in series: the voltages (and so power and resistances) add.
    const double Ns = oc.cells;
    for (auto [v, name] : {std::pair{&f.Voc, "Voc"}, {&f.Vmp, "Vmp"}, {&f.Pmax, "Pmax"}, {&f.Roc, "Roc"},
                           {&f.Rsc, "Rsc"}}) {
        if (!*v) continue;
        **v *= Ns;
        if (!std::isfinite(**v)) dropWithNote(f, *v, name, FigureGap::AboveDoubleRange);
    }
    // Incident power G S per cell instead of Gref S: exact at G = Gref.
    if (f.efficiency) {
        f.efficiency = static_cast<double>(*f.efficiency * (kReferenceIrradiance / static_cast<ld>(oc.G)));
        if (!std::isfinite(*f.efficiency))
            dropWithNote(f, f.efficiency, "efficiency", FigureGap::AboveDoubleRange);
    }
    return f;
}

}  // namespace

ReferenceFigures operatingFigures(const OperatingCell& oc)
{
    return moduleFigures(oc.dark() ? darkFigures(oc.cell) : referenceFigures(oc.cell), oc);
}

// The dark cell's breakdown term vanishes with its shunt conductance.
ReferenceFigures operatingFigures(const OperatingCell& oc, const Breakdown& b)
{
    return moduleFigures(oc.dark() ? darkFigures(oc.cell) : breakdownFigures(oc.cell, b), oc);
}

ReferenceFigures operatingFigures(const OperatingCell& oc, const Breakdown& b, const SecondDiode& d)
{
    if (d.Jo2 == 0) return operatingFigures(oc, b);
    if (!oc.dark()) return moduleFigures(breakdownFigures(oc.cell, b, d), oc);
    ReferenceFigures f = darkFigures(oc.cell);
    if (f.invalid) return f;
    if (const auto why = reverseCellInvalid(ReverseCell{oc.cell, b, 1}, d)) {
        ReferenceFigures bad;
        bad.invalid = ParameterWhy{why->kind == ReverseWhy::Kind::SecondDiodeNotFinite ? ParameterWhy::Kind::NotFinite
                                                                                       : ParameterWhy::Kind::Negative,
                                   -1, why->value};
        return bad;
    }
    // Both diodes in parallel at Vd = 0: conductance I0 / a + I02 / a2, each
    // term three roundings, the sum and Rs + 1 / G three more: 1e-18.
    const ld a = static_cast<ld>(oc.cell.n) * kBoltzmann * oc.cell.T / kCharge;  // V
    const ld a2 = static_cast<ld>(d.n2) * kBoltzmann * oc.cell.T / kCharge;      // V
    const ld G = static_cast<ld>(oc.cell.Jo) * oc.cell.S / a + static_cast<ld>(d.Jo2) * oc.cell.S / a2;
    const ld R = oc.cell.Rs + 1 / G;
    std::vector<FigureNote> notes;
    if (R <= std::numeric_limits<double>::max()) {
        f.Roc = static_cast<double>(R);
        f.Rsc = f.Roc;
    } else {
        f.Roc.reset();
        f.Rsc.reset();
        for (const char* name : {"Roc", "Rsc"}) notes.push_back({referenceFigureIndex(name), FigureGap::AboveDoubleRange});
    }
    for (const FigureNote& n : f.notes)
        if (n.gap == FigureGap::NoPhotocurrent) notes.push_back(n);
    f.notes = notes;
    return moduleFigures(f, oc);
}

Result<SecondDiode, ConditionsWhy> secondDiodeAt(const CellParameters& ref, const SecondDiode& d, const Conditions& c)
{
    const double Tc = c.Tc ? *c.Tc : ref.T;
    if (auto why = checkConditions(ref, c, Tc)) return *why;
    const ld Eg = detail::bandGapAt(c.material, ref.T, Tc);
    if (!(Eg > 0)) return Why{Why::Kind::BandGapNotPositive, static_cast<double>(Eg)};
    // Jo2 = 0, or an n2 outside the model (the solver says why): unchanged.
    if (d.Jo2 == 0 || !(d.n2 > 0) || !std::isfinite(d.Jo2) || !std::isfinite(d.n2)) return d;
    const ld Jo2 = d.Jo2 * detail::saturationFactor(c.material, ref.T, Tc, d.n2);
    if (Jo2 == 0) return Why{Why::Kind::BeyondRange, -1, kSecondDiodeConditionsField};
    if (auto why = outsideDouble(Jo2, kSecondDiodeConditionsField)) return *why;
    SecondDiode out = d;
    out.Jo2 = static_cast<double>(Jo2);
    return out;
}

}  // namespace brenvik
