// Cells at operating conditions and modules, against 50-digit values found
// here independently: the translation in its textbook form (two large
// exponents subtracted, which 50 digits afford), the module solved as one
// diode of Ns n k Tc / q with Ns Rs and Ns Rsh by bisection on the diode
// voltage.  The datasheet solver against datasheets made from known cells
// and against a published case.
#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "core/conditions.h"
#include "core/datasheet.h"
#include "core/plausibility.h"
#include "tests/support/datasheets.h"
#include "core/fields.h"
#include "text/referencetext.h"

using namespace brenvik;
using mp = boost::multiprecision::cpp_bin_float_50;
using Kind = ConditionsWhy::Kind;

namespace {

// De Soto's translation as written, in 50 digits.
struct ExactTranslation {
    mp Jo, Jph, Rsh;
};

// The reference temperature is the cell's own T, and irradiance counts relative to 1000 W/m2. G
// must not be 0, since Rsh divides by it. The doubles convert to mp without loss, so both sides of
// a comparison start from the same inputs.
ExactTranslation exactTranslation(const CellParameters& p, double G, double Tc, const Material& m)
{
    // Boltzmann's constant over the charge, so k T is in volts and can divide a band gap in
    // electronvolts: 1.38e-23 / 1.6e-19 = 8.625e-5, about 0.0259 at 300 K.
    const mp k = mp(m.k) / mp(m.q), Tref = p.T, T = Tc;
    // dEgdT is a fraction of EgRef per kelvin, not electronvolts per kelvin.
    const mp EgT = mp(m.EgRef) * (1 + mp(m.dEgdT) * (T - Tref));
    ExactTranslation x;
    x.Jo = mp(p.Jo) * pow(T / Tref, 3) * exp(mp(m.EgRef) / (k * Tref) - EgT / (k * T));
    x.Jph = mp(G) / 1000 * (mp(p.Jph) + mp(m.alphaJsc) * (T - Tref));
    x.Rsh = mp(p.Rsh) * 1000 / mp(G);
    return x;
}

// Root of f (increasing) in [lo, hi] by bisection: 200 halvings reach 50 digits.
template <class F>
mp bisect(F f, mp lo, mp hi)
{
    // The interval shrinks by 2^200, about 1.6e60. The sign change is the caller's duty: without
    // one the loop simply closes in on an end of the interval. A midpoint where f is exactly 0
    // becomes hi, so the root stays inside.
    for (int i = 0; i < 200; ++i) {
        const mp mid = (lo + hi) / 2;
        (f(mid) < 0 ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// Everything is a function of the diode voltage Vd, because current and terminal voltage are then
// both explicit. As functions of the terminal voltage they would need an equation solved at every
// point. The current J is negative while the module delivers power, hence the minus signs where
// Isc and Imp are taken.
struct ExactModule {
    mp IL, I0, A, R, Gsh;  // one diode for the whole module: A = Ns n k Tc / q, R = Ns Rs, Gsh = 1 / (Ns Rsh)
    mp J(const mp& Vd) const { return I0 * (exp(Vd / A) - 1) - IL + Vd * Gsh; }
    mp dJ(const mp& Vd) const { return I0 / A * exp(Vd / A) + Gsh; }
    // With J negative the terminal voltage lies below the diode's: at J = -9 A and R = 0.3 ohm it
    // is Vd - 2.7 V.
    mp V(const mp& Vd) const { return Vd + R * J(Vd); }
};

struct ExactFigures {
    mp Voc, Isc, Vmp, Imp, Pmax, FF, efficiency, Roc, Rsc;
};

ExactFigures exactFigures(const ExactModule& m, const mp& G, const mp& areaAll)
{
    ExactFigures x;
    // Doubled until the current is no longer negative, which puts Voc below hi: a Voc of 38 V
    // stops at 64. The same hi brackets both searches below, as J and V are negative at -hi and
    // not negative at hi. It needs a diode or a shunt that conducts, or the doubling would not
    // end.
    mp hi = 1;
    while (m.J(hi) < 0) hi *= 2;
    x.Voc = bisect([&m](const mp& v) { return m.J(v); }, -hi, hi);
    // Short circuit is where the terminal voltage is 0. The diode voltage there is not 0 but R
    // Isc, so J(0) would give the wrong current with any series resistance.
    const mp Vd0 = bisect([&m](const mp& v) { return m.V(v); }, -hi, hi);
    x.Isc = -m.J(Vd0);
    // dP/dVd = -(V' J + V J'), V' = 1 + R J': falls through 0 at the maximum.
    auto mdP = [&m](const mp& v) { return (1 + m.R * m.dJ(v)) * m.J(v) + m.V(v) * m.dJ(v); };
    // The ends have opposite signs: at Vd0 the terminal voltage is 0 and the negative V' J
    // remains, at Voc the current is 0 and the positive V J' remains.
    const mp VdMp = bisect(mdP, Vd0, x.Voc);
    x.Vmp = m.V(VdMp);
    x.Imp = -m.J(VdMp);
    x.Pmax = x.Vmp * x.Imp;
    x.FF = x.Pmax / (x.Voc * x.Isc);
    // S is in cm2 and G in W/m2, hence 1e-4: 156 cm2 at 1000 W/m2 receive 15.6 W. The factor is
    // built from a string because the double 1e-4 is already rounded near its 17th digit.
    x.efficiency = 100 * x.Pmax / (G * mp("1e-4") * areaAll);
    // The slope dV/dJ of the terminal curve: the series resistance plus the inverse of the diode's
    // and shunt's conductance at that point.
    x.Roc = m.R + 1 / m.dJ(x.Voc);
    x.Rsc = m.R + 1 / m.dJ(Vd0);
    return x;
}

// The tolerance is relative, so an exact value of 0 would demand exactly 0. A NaN fails too, since
// its comparison is false. At 1e-15 there is room for only a few roundings of a double.
void expectClose(const char* what, double got, const mp& exact, double tol)
{
    EXPECT_LE(abs(mp(got) - exact), tol * abs(exact)) << what << " = " << got << ", exact " << exact.str(20);
}

// A missing figure fails here and leaves only this helper, so the caller goes on to check the
// other figures.
void expectClose(const char* what, const std::optional<double>& got, const mp& exact, double tol)
{
    ASSERT_TRUE(got.has_value()) << what;
    expectClose(what, *got, exact, tol);
}

// The legacy start-up cell, a silicon wafer and one module cell (about a
// 60-cell, 9 A module's).
const CellParameters kStartup{0.5, 1e-13, 10e-3, 10, 50e3, 1, 300};
const CellParameters kWafer{100, 1e-12, 0.035, 0.005, 20, 1.1, 298.15};
// Close to the module in MeetsThePublishedModule, taken per cell: 9.45232 / 156 = 0.0606 for Jph,
// 0.297814 / 60 = 0.00496 for Rs and 125.798 / 60 = 2.1 for Rsh.
const CellParameters kModuleCell{156, 2.1e-12, 0.0606, 0.005, 2.1, 1.03, 298.15};

struct TranslationCase {
    const char* name;
    CellParameters cell;
    double G, Tc;
    int cells;
    double alphaJsc;
};

// Irradiance and temperature go to both sides of the reference, and one row keeps the cell at 1000
// W/m2 while heating it, so a wrong sign or an inverted ratio cannot pass unnoticed.
const TranslationCase kTranslations[] = {
    {"startup hot, half light", kStartup, 500, 330, 1, 0},
    {"startup cold, bright", kStartup, 1200, 250, 1, 0},
    {"wafer 800 W/m2 at 50 C", kWafer, 800, 323.15, 1, 0},
    {"wafer with alpha at 75 C", kWafer, 1000, 348.15, 1, 2e-5},
    {"wafer dim and frosty", kWafer, 20, 263.15, 1, 2e-5},
    {"module of 60 at 200 W/m2", kModuleCell, 200, 273.15, 60, 3.6e-5},
    {"module of 36, hot", kModuleCell, 1000, 358.15, 36, 3.6e-5},
};

TEST(Conditions, TranslationAndFiguresMatch50Digits)
{
    for (const TranslationCase& c : kTranslations) {
        SCOPED_TRACE(c.name);
        Conditions cond;
        cond.G = c.G;
        cond.Tc = c.Tc;
        cond.cells = c.cells;
        cond.material.alphaJsc = c.alphaJsc;
        const auto op = operatingCell(c.cell, cond);
        ASSERT_TRUE(op.ok());
        // Takes the same material as the tested code, including the members the case leaves at
        // their defaults.
        const ExactTranslation x = exactTranslation(c.cell, c.G, c.Tc, cond.material);
        expectClose("Jo", op->cell.Jo, x.Jo, 1e-14);
        expectClose("Jph", op->cell.Jph, x.Jph, 1e-14);
        expectClose("Rsh", op->cell.Rsh, x.Rsh, 1e-14);
        EXPECT_EQ(op->cell.Rs, c.cell.Rs);
        EXPECT_EQ(op->cell.n, c.cell.n);
        EXPECT_EQ(op->cell.T, c.Tc);

        const mp Ns = c.cells;
        // Current densities times S give currents, while Rs and Rsh are already ohms per cell and
        // only add up along the string. For 60 cells with n = 1.03 at 273.15 K, A is 60 * 1.03 *
        // 8.625e-5 * 273.15, about 1.456 V. Each product starts with an mp, so nothing is rounded
        // to a double on the way.
        const ExactModule m{x.Jph * c.cell.S, x.Jo * c.cell.S, Ns * c.cell.n * mp(kBoltzmann) * c.Tc / mp(kCharge),
                            Ns * c.cell.Rs, 1 / (Ns * x.Rsh)};
        const ExactFigures e = exactFigures(m, c.G, Ns * c.cell.S);
        const ReferenceFigures f = operatingFigures(*op);
        ASSERT_FALSE(f.invalid) << referenceText(*f.invalid);
        expectClose("Voc", f.Voc, e.Voc, 1e-15);
        expectClose("Isc", f.Isc, e.Isc, 1e-15);
        expectClose("Vmp", f.Vmp, e.Vmp, 1e-15);
        expectClose("Imp", f.Imp, e.Imp, 1e-15);
        expectClose("Pmax", f.Pmax, e.Pmax, 1e-15);
        expectClose("FF", f.FF, e.FF, 1e-15);
        expectClose("efficiency", f.efficiency, e.efficiency, 1e-15);
        expectClose("Roc", f.Roc, e.Roc, 1e-15);
        expectClose("Rsc", f.Rsc, e.Rsc, 1e-15);
    }
}

// At Gref and Tref nothing moves: the translated cell and its figures are
// the fields' own, bit for bit (whatever the material).
TEST(Conditions, ReferenceConditionsChangeNothing)
{
    for (const CellParameters& p : {kStartup, kWafer, kModuleCell}) {
        Conditions cond;
        // Odd values on purpose: both coefficients multiply T - Tref, which is 0 here, so neither
        // may leave a trace. Tc is not set, which stands for the cell's own temperature.
        cond.material.alphaJsc = -3e-5;
        cond.material.dEgdT = 0.01;
        const auto op = operatingCell(p, cond);
        ASSERT_TRUE(op.ok());
        for (const ParameterField& field : kParameterFields) EXPECT_EQ(op->cell.*field.member, p.*field.member) << field.name;
        const ReferenceFigures a = operatingFigures(*op), b = referenceFigures(p);
        // byName gives a pointer to an optional, and the optionals are compared, so a figure
        // missing on both sides counts as equal.
        for (const ReferenceFigureInfo& info : kReferenceFigureInfo) EXPECT_EQ(*a.byName(info.name), *b.byName(info.name)) << info.name;
    }
}

// The point of the translation: a silicon cell loses about 2 mV per kelvin
// (the legacy model, with Jo fixed, gains).
TEST(Conditions, SiliconVocFallsWithTemperature)
{
    auto voc = [](double Tc) {
        Conditions cond;
        cond.Tc = Tc;
        const auto op = operatingCell(kWafer, cond);
        return *operatingFigures(*op).Voc;
    };
    // A central difference over 2 K, in volts per kelvin; the bounds below are -2.5 and -1.8 mV.
    const double dVdT = (voc(kWafer.T + 1) - voc(kWafer.T - 1)) / 2;
    EXPECT_GE(dVdT, -2.5e-3);
    EXPECT_LE(dVdT, -1.8e-3);
    // With the band gap and cube taken out, only the thermal voltage is left: Voc rises.
    auto vocFixedJo = [](double Tc) {
        CellParameters p = kWafer;
        // Changes the field itself instead of the operating temperature, so no translation takes
        // place and Jo keeps its value.
        p.T = Tc;
        return *referenceFigures(p).Voc;
    };
    EXPECT_GT(vocFixedJo(kWafer.T + 1), vocFixedJo(kWafer.T - 1));
}

TEST(Conditions, DarkCellHasNoPowerAndNoNaN)
{
    Conditions cond;
    cond.G = 0;
    // Away from the reference temperature, so the dark resistances below also show that Jo is
    // still translated without light.
    cond.Tc = 310;
    cond.cells = 4;
    const auto op = operatingCell(kWafer, cond);
    ASSERT_TRUE(op.ok());
    EXPECT_TRUE(op->dark());
    EXPECT_EQ(op->cell.Jph, 0);
    // Rsh grows as 1000 / G, so no light means no shunt path at all.
    EXPECT_EQ(op->cell.Rsh, std::numeric_limits<double>::infinity());
    const ReferenceFigures f = operatingFigures(*op);
    ASSERT_FALSE(f.invalid);
    EXPECT_EQ(f.Voc, 0.0);
    EXPECT_EQ(f.Isc, 0.0);
    // Four diodes in series, each Rs + n k Tc / (q I0) at 0 V.
    const ExactTranslation x = exactTranslation(kWafer, 1000, 310, cond.material);
    const mp R = 4 * (mp(kWafer.Rs) + mp(kWafer.n) * mp(kBoltzmann) * 310 / (mp(kCharge) * x.Jo * kWafer.S));
    expectClose("Roc", f.Roc, R, 1e-15);
    expectClose("Rsc", f.Rsc, R, 1e-15);
    // There is no maximum power point in the dark, and FF and efficiency would be 0 / 0. Each
    // figure is left empty and carries a note with the reason.
    for (const char* name : {"Vmp", "Imp", "Pmax", "FF", "efficiency"}) {
        EXPECT_FALSE(f.byName(name)->has_value()) << name;
        EXPECT_TRUE(f.note(name).has_value()) << name;
    }
    // Without a diode either, nothing conducts: no resistance to give.
    CellParameters noDiode = kWafer;
    noDiode.Jo = 0;
    const ReferenceFigures g = operatingFigures(*operatingCell(noDiode, cond));
    EXPECT_FALSE(g.Roc.has_value());
    EXPECT_EQ(g.note("Roc"), FigureGap::NoConduction);
}

struct ConditionsError {
    const char* name;
    CellParameters cell;
    double G;
    // Empty means the cell's own temperature.
    std::optional<double> Tc;
    int cells;
    Material material;
    Kind kind;
    double value;  // NaN: not checked
    const char* field;
};

Material withGap(double EgRef, double dEgdT)
{
    Material m;
    m.EgRef = EgRef;
    m.dEgdT = dEgdT;
    return m;
}

Material withAlpha(double alpha)
{
    Material m;
    m.alphaJsc = alpha;
    return m;
}

TEST(Conditions, ErrorsGiveReasonsNotNaN)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    CellParameters noShunt = kWafer, hugeJo = kWafer, bigShunt = kWafer, bigJph = kWafer;
    noShunt.Rsh = 0;
    // At 1e308 W/m2 this gives 1e10 * 1e308 / 1000 = 1e315, above the largest double of about
    // 1.8e308.
    bigJph.Jph = 1e10;
    hugeJo.Jo = 1e305;
    // At 1e-300 W/m2 this gives 1e10 * 1000 / 1e-300 = 1e313, also too large.
    bigShunt.Rsh = 1e10;
    // For BeyondRange the value is a direction, 1 above the doubles and -1 below, and the field
    // names the parameter. A NaN input is reported as 0. In the photocurrent row the sum is 0.035
    // + 1e-3 * (250 - 298.15), about -0.013.
    const ConditionsError cases[] = {
        {"negative irradiance", kWafer, -1, {}, 1, {}, Kind::IrradianceNegative, -1, nullptr},
        {"smallest negative irradiance", kWafer, -5e-324, {}, 1, {}, Kind::IrradianceNegative, -5e-324, nullptr},
        {"infinite irradiance", kWafer, inf, {}, 1, {}, Kind::IrradianceNotFinite, inf, nullptr},
        {"NaN irradiance", kWafer, nan, {}, 1, {}, Kind::IrradianceNotFinite, 0, nullptr},
        {"zero kelvin", kWafer, 1000, 0.0, 1, {}, Kind::TemperatureNotPositive, 0, nullptr},
        {"negative kelvin", kWafer, 1000, -20.0, 1, {}, Kind::TemperatureNotPositive, -20, nullptr},
        {"infinite temperature", kWafer, 1000, inf, 1, {}, Kind::TemperatureNotFinite, inf, nullptr},
        {"no cells", kWafer, 1000, {}, 0, {}, Kind::CellsOutOfRange, 0, nullptr},
        {"too many cells", kWafer, 1000, {}, kMaxSeriesCells + 1, {}, Kind::CellsOutOfRange, kMaxSeriesCells + 1, nullptr},
        {"NaN band gap", kWafer, 1000, {}, 1, withGap(nan, 0), Kind::MaterialNotFinite, 0, nullptr},
        {"infinite alpha", kWafer, 1000, {}, 1, withAlpha(inf), Kind::MaterialNotFinite, inf, nullptr},
        {"zero band gap", kWafer, 1000, {}, 1, withGap(0, 0), Kind::BandGapNotPositive, 0, nullptr},
        {"gap closed by heat", kWafer, 1000, 4500.0, 1, {}, Kind::BandGapNotPositive, nan, nullptr},
        {"fields outside the model", noShunt, 1000, 320.0, 1, {}, Kind::ReferenceCellInvalid, nan, nullptr},
        {"photocurrent gone below 0", kWafer, 1000, 250.0, 1, withAlpha(1e-3), Kind::PhotocurrentNegative, nan, nullptr},
        {"Jo above the doubles", hugeJo, 1000, 400.0, 1, {}, Kind::BeyondRange, 1, "Jo"},
        {"Jo below the doubles", kWafer, 1000, 3.0, 1, {}, Kind::BeyondRange, -1, "Jo"},
        {"Jo below even the long doubles", kWafer, 1000, 1.0, 1, {}, Kind::BeyondRange, -1, "Jo"},
        {"Rsh above the doubles", bigShunt, 1e-300, {}, 1, {}, Kind::BeyondRange, 1, "Rsh"},
        {"Jph above the doubles", bigJph, 1e308, {}, 1, {}, Kind::BeyondRange, 1, "Jph"},
    };
    for (const ConditionsError& c : cases) {
        SCOPED_TRACE(c.name);
        Conditions cond;
        cond.G = c.G;
        cond.Tc = c.Tc;
        cond.cells = c.cells;
        cond.material = c.material;
        const auto op = operatingCell(c.cell, cond);
        ASSERT_FALSE(op.ok());
        EXPECT_EQ(op.why().kind, c.kind);
        // Checked for every case, also where the expected value is left open: a reason must never
        // carry a NaN itself.
        EXPECT_FALSE(std::isnan(op.why().value));
        if (!std::isnan(c.value)) {
            EXPECT_EQ(op.why().value, c.value);
        }
        if (c.field) {
            EXPECT_EQ(op.why().field, fieldIndex(c.field));
        }
    }
}

// --- parameters from a datasheet ---

// The datasheet of a known module, from its exact figures: Voc, Isc, Vmp,
// Imp at Tref; beta from Voc at Tref + 2 K; alpha = alpha_jsc S.
Datasheet datasheetOf(const CellParameters& cell, int cells, double alphaJsc)
{
    Conditions cond;
    cond.cells = cells;
    cond.material.alphaJsc = alphaJsc;
    const ReferenceFigures f = operatingFigures(*operatingCell(cell, cond));
    cond.Tc = cell.T + kDatasheetStep;
    const ReferenceFigures hot = operatingFigures(*operatingCell(cell, cond));
    Datasheet d;
    d.Voc = *f.Voc;
    d.Isc = *f.Isc;
    d.Vmp = *f.Vmp;
    d.Imp = *f.Imp;
    d.alphaIsc = alphaJsc * cell.S;
    // A difference over the step, not the derivative at Tref. Voc is slightly curved in
    // temperature, so a derivative would describe a slightly different cell and the recovery to
    // 1e-9 could fail.
    d.betaVoc = (*hot.Voc - *f.Voc) / kDatasheetStep;
    d.S = cell.S;
    d.Tref = cell.T;
    d.cells = cells;
    return d;
}

struct KnownModule {
    const char* name;
    CellParameters cell;
    int cells;
    double alphaJsc;
};

TEST(Datasheet, RecoversTheCellItWasMadeFrom)
{
    const KnownModule modules[] = {
        {"60-cell module", kModuleCell, 60, 3.6e-5},
        {"36-cell module, lossy", {156, 8e-11, 0.055, 0.012, 0.9, 1.35, 298.15}, 36, 4e-5},
        {"one wafer", kWafer, 1, 2e-5},
        {"one wafer, no alpha, cold reference", {100, 1e-12, 0.035, 0.005, 20, 1.1, 273.15}, 1, 0},
        {"72 thin-film cells", {1.2, 3e-9, 0.02, 0.4, 300, 1.6, 300}, 72, 1e-5},
    };
    for (const KnownModule& k : modules) {
        SCOPED_TRACE(k.name);
        const Datasheet d = datasheetOf(k.cell, k.cells, k.alphaJsc);
        const auto fit = parametersFromDatasheet(d);
        ASSERT_TRUE(fit.ok()) << static_cast<int>(fit.why().kind) << " " << fit.why().value;
        for (const int i : kCellParameterFields) {
            const ParameterField& f = kParameterFields[i];
            // A ratio, since the parameters span many orders of magnitude: an absolute bound of
            // 1e-9 would say nothing about a Jo of 1e-12.
            EXPECT_NEAR(fit->cell.*f.member / (k.cell.*f.member), 1, 1e-9) << f.name;
        }
        EXPECT_EQ(fit->cell.S, k.cell.S);
        EXPECT_EQ(fit->cell.T, k.cell.T);
        // Absolute, because one of the modules has an alpha of 0 and a ratio would divide by it.
        EXPECT_NEAR(fit->alphaJsc, k.alphaJsc, 1e-15);
        for (int i = 0; i < 5; ++i) EXPECT_LE(std::fabs(fit->residuals[i]), 1e-12) << "condition " << i + 1;
        // The residuals are those of the parameters handed out.
        const auto again = datasheetResiduals(d, moduleOf(fit->cell, d.cells, d.material));
        for (int i = 0; i < 5; ++i) EXPECT_LE(std::fabs(again[i]), 1e-12) << "condition " << i + 1;
    }
}

// A published case: a 60-cell module solved with CODATA constants.  With the
// program's k = 1.38e-23 and q = 1.6e-19 (k / q 0.09 % above CODATA's)
// condition 5 moves: I0 about 2 % higher, the others by 0.2 % at most.
TEST(Datasheet, MeetsThePublishedModule)
{
    const Datasheet d = publishedModuleDatasheet();
    struct Expect {
        double IL, I0, Rs, Rsh, a, tol;
    };
    const Expect published{9.45232, 3.22460e-10, 0.297814, 125.798, 1.59128, 2e-5};
    for (const bool codata : {true, false}) {
        SCOPED_TRACE(codata ? "CODATA constants" : "the program's constants");
        // A fresh copy for each pass, so the CODATA constants of the first do not reach the
        // second.
        Datasheet s = d;
        if (codata) {
            s.material.k = 1.380649e-23;
            s.material.q = 1.602176634e-19;
        }
        const auto fit = parametersFromDatasheet(s);
        ASSERT_TRUE(fit.ok());
        const ModuleParameters& m = fit->module;
        const double tol = codata ? 2e-5 : 2e-3;
        EXPECT_NEAR(m.IL / published.IL, 1, tol);
        // I0 has its own bound, as it moves far more than the others when k / q goes from CODATA's
        // 8.6173e-5 to the program's 8.625e-5.
        EXPECT_NEAR(m.I0 / published.I0, 1, codata ? 2e-5 : 0.025);
        EXPECT_NEAR(m.Rs / published.Rs, 1, tol);
        EXPECT_NEAR(m.Rsh / published.Rsh, 1, tol);
        EXPECT_NEAR(m.a / published.a, 1, tol);
        for (int i = 0; i < 5; ++i) EXPECT_LE(std::fabs(fit->residuals[i]), 1e-12) << "condition " << i + 1;
    }
}

struct DatasheetError {
    const char* name;
    double Voc, Isc, Vmp, Imp, alpha, beta;
    int cells;
    DatasheetWhy::Kind kind;
    const char* entry;  // nullptr: not checked
};

TEST(Datasheet, ImpossibleDatasheetsGiveReasons)
{
    using K = DatasheetWhy::Kind;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The rows start from one plausible module (38.3 V, 9.43 A, 31 V, 8.71 A, fill factor 0.75)
    // and most change a single entry. With beta at -20 V/K, Voc at +2 K would be 38.3 - 40 = -1.7
    // V.
    const DatasheetError cases[] = {
        {"NaN Voc", nan, 9.43, 31, 8.71, 0.005658, -0.13788, 60, K::NotFinite, "Voc"},
        {"infinite beta", 38.3, 9.43, 31, 8.71, 0.005658, -1 / 0.0, 60, K::NotFinite, "beta_voc"},
        {"zero Isc", 38.3, 0, 31, 8.71, 0.005658, -0.13788, 60, K::NotPositive, "Isc"},
        {"negative Imp", 38.3, 9.43, 31, -8.71, 0.005658, -0.13788, 60, K::NotPositive, "Imp"},
        {"Voc rising with temperature", 38.3, 9.43, 31, 8.71, 0.005658, 0.01, 60, K::NotNegative, "beta_voc"},
        {"Voc flat in temperature", 38.3, 9.43, 31, 8.71, 0.005658, 0, 60, K::NotNegative, "beta_voc"},
        {"Vmp at Voc", 38.3, 9.43, 38.3, 8.71, 0.005658, -0.13788, 60, K::MaxPowerPastOpenCircuit, nullptr},
        {"Imp above Isc", 38.3, 9.43, 31, 9.5, 0.005658, -0.13788, 60, K::MaxPowerPastShortCircuit, nullptr},
        {"no cells", 38.3, 9.43, 31, 8.71, 0.005658, -0.13788, 0, K::CellsOutOfRange, nullptr},
        {"Voc gone at +2 K", 38.3, 9.43, 31, 8.71, 0.005658, -20, 60, K::HotOpenCircuitNotPositive, nullptr},
        // A fill factor of 0.93: only a negative series resistance gets there.
        {"square curve", 38.3, 9.43, 36, 9.3, 0.005658, -0.13788, 60, K::NegativeSeries, nullptr},
        // Imp 0.3 % below Isc at Vmp far below Voc: the curve must bend back.
        {"flat to the knee", 38.3, 9.43, 31, 9.4, 0.005658, -0.13788, 60, K::NegativeShunt, nullptr},
        // The same at half of Voc: the search finds no root at all, and says so.
        {"flat to a knee at half of Voc", 30, 8.2, 15.9, 8.11, 0.0044, -0.142, 46, K::NoConvergence, nullptr},
    };
    for (const DatasheetError& c : cases) {
        SCOPED_TRACE(c.name);
        Datasheet d;
        d.Voc = c.Voc;
        d.Isc = c.Isc;
        d.Vmp = c.Vmp;
        d.Imp = c.Imp;
        d.alphaIsc = c.alpha;
        d.betaVoc = c.beta;
        d.S = 156;
        d.Tref = 298.15;
        d.cells = c.cells;
        const auto fit = parametersFromDatasheet(d);
        ASSERT_FALSE(fit.ok());
        EXPECT_EQ(fit.why().kind, c.kind);
        EXPECT_FALSE(std::isnan(fit.why().value));
        if (c.kind == K::NoConvergence) {
            // Here the value is what the search was left with, which must lie above the tolerance
            // or it would have counted as a solution.
            EXPECT_GT(fit.why().value, kDatasheetTolerance);
        }
        if (c.entry) {
            // at() throws on an index outside the table, including a negative one, which the cast
            // turns into a huge number.
            EXPECT_STREQ(kDatasheetEntries.at(static_cast<std::size_t>(fit.why().entry)).name, c.entry);
        }
    }
}

// The notes on cells beyond any physical cell, at their bounds: a figure on
// the bound is plausible, one just beyond it is not.
TEST(Plausibility, NotesStartJustBeyondTheBounds)
{
    using K = ImplausibleWhy::Kind;
    struct Case {
        const char* name;
        double Jph, n, efficiency;
        // Whether n is to be judged as well; with false even n = 6 draws no note.
        bool ideality;
        std::vector<K> notes;
    };
    const Case cases[] = {
        {"a silicon cell", 0.04, 1.2, 22, true, {}},
        {"on every bound", kMaxOneSunPhotocurrent, kMaxCellIdeality, kMaxEfficiency, true, {}},
        {"lowest ideality", 0.04, kMinCellIdeality, 22, true, {}},
        {"efficiency past 100 %", 0.04, 1, 100.01, false, {K::EfficiencyAboveAll}},
        {"photocurrent past one sun", 0.0701, 1, 22, false, {K::PhotocurrentAboveOneSun}},
        {"n too low, checked", 0.04, 0.79, 22, true, {K::IdealityOutsideCells}},
        {"n too high, checked", 0.04, 3.01, 22, true, {K::IdealityOutsideCells}},
        {"n too high, not checked (a fit)", 0.04, 6, 22, false, {}},
        {"mA read as A", 10, 1, 5027, false, {K::EfficiencyAboveAll, K::PhotocurrentAboveOneSun}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CellParameters cell{1, 1e-13, c.Jph, 0.1, 1e4, c.n, 300};
        ReferenceFigures figures;
        // Set by hand and not computed from the cell, so that efficiency can cross its bound while
        // Jph and n stay within theirs.
        figures.efficiency = c.efficiency;
        std::vector<K> kinds;
        for (const ImplausibleWhy& w : implausibleCell(cell, figures, c.ideality)) kinds.push_back(w.kind);
        // Compares order as well as content: the efficiency note comes before the photocurrent
        // note.
        EXPECT_EQ(kinds, c.notes);
    }
}

}  // namespace
