// The two-diode model against 50-digit values found here independently:
// the current as a root in the terminal voltage's own equation by
// bisection-guarded Newton in 50 digits (brackets stepped outward), the
// maximum power point as the root of dP/dI in the current.  The code under
// test works in the diode voltage, in long double with a 113-bit finish.
#include <gtest/gtest.h>

#include <boost/math/special_functions/expm1.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "core/conditions.h"
#include "core/reference.h"
#include "core/reversebias.h"
#include "tests/support/bias50.h"

using namespace brenvik;
using mp = boost::multiprecision::cpp_bin_float_50;

namespace {

struct Cell2 {
    ReverseCell cell;
    SecondDiode d2;
};

// The independent 50-digit model (tests/support/bias50.h) of a cell with
// its second diode.
struct Exact : test::Bias50 {
    explicit Exact(const Cell2& c2) : Bias50(c2.cell, c2.d2) {}
};

struct Case {
    const char* name;
    Cell2 cell;
    std::vector<double> V, I;  // where to ask
};

// The default cell of the mismatch library's two-diode model (n1 = 1,
// n2 = 2) as we take it: 153.33 cm^2, Isat1 = 2.286e-11 A, Isat2 =
// 1.117e-6 A, Isc 6.3056 A, Rs 4.27 mohm, Rsh 10.0 ohm, 25 C, its breakdown
// coefficients.  Plausible published values; the test needs a realistic
// cell, not those exact digits.
constexpr double kMismatchS = 153.33;
const Cell2 kMismatch{{{kMismatchS, 2.286188161253440e-11 / kMismatchS, 6.3056 / kMismatchS, 0.004267236774264931,
                        10.01226369025448, 1, 298.15},
                       {1.036748445065697e-4, -5.527260068445654, 3.284628553041425},
                       1},
                      {1.117455042372326e-6 / kMismatchS, 2}};
// A 156 mm cell (243.36 cm^2, Isc 9 A): I01 = 1e-11 A, I02 = 5e-6 A.
const CellParameters k156{243.36, 4.1e-14, 0.037, 0.003, 50, 1, 298.15};
const SecondDiode k156d2{2.05e-8, 2};

const std::vector<Case> kCases = {
    {"mismatch default cell", kMismatch, {-8, -5.6, -3, -0.5, 0, 0.3, 0.5, 0.55, 0.6, 0.62, 0.7},
     {0, 1, 3, 6, 6.3, 6.5, 8, -2}},
    {"156 mm cell", {{k156, {}, 1}, k156d2}, {-5, -0.5, 0, 0.3, 0.5, 0.6, 0.62, 0.64, 0.7},
     {0, 2, 8, 8.9, 9.0, 9.1, 20, -3}},
    {"recombination dominated", {{{1, 1e-15, 0.035, 0.5, 1e4, 1, 300}, {}, 1}, {1e-7, 2}},
     {-2, 0, 0.2, 0.4, 0.5, 0.55, 0.6}, {0, 0.01, 0.03, 0.035, 0.04, -0.01}},
    {"no series resistance", {{{243.36, 4.1e-14, 0.037, 0, 50, 1, 298.15}, {}, 1}, k156d2},
     {-5, 0, 0.3, 0.55, 0.6, 0.63, 0.7}, {0, 4, 9, 9.1, 30}},
    {"large series resistance", {{{1, 1e-13, 0.03, 20, 2000, 1.1, 300}, {}, 1}, {5e-9, 2.3}},
     {-5, -1, 0, 0.2, 0.4, 0.5, 0.6, 1}, {0, 0.01, 0.029, 0.03, 0.031, -0.02}},
    {"no second diode", {{k156, {}, 1}, {0, 2}}, {-1, 0, 0.3, 0.6, 0.65}, {0, 4, 9, 9.1}},
    {"free idealities, module", {{{243.36, 2e-13, 0.037, 0.004, 80, 1.2, 318.15}, {5e-3, -12, 4.5}, 60}, {1e-8, 2.6}},
     {-800, -100, 0, 20, 34, 36, 40}, {0, 4, 8.9, 9.1, 30}},
    {"dark cell", {{{1, 1e-12, 0, 0.5, 1e5, 1, 300}, {}, 1}, {1e-8, 2}}, {-1, -0.1, 0, 0.05, 0.3, 0.6, 0.8},
     {0, 1e-9, 1e-3, 0.1, -1e-6}},
    {"dark cell, no shunt", {{{1, 1e-12, 0, 0.5, INFINITY, 1, 300}, {}, 1}, {1e-8, 2}},
     {-1, -0.1, 0, 0.05, 0.3, 0.6, 0.8}, {0, 1e-9, 1e-3, 0.1, -1e-6}},
    // The second diode's a beyond twice the first's: its reverse current
    // sets the bracket's lower end.
    {"dark cell, no shunt, n2 = 3", {{{1, 1e-12, 0, 0.5, INFINITY, 1, 300}, {}, 1}, {1e-8, 3}},
     {-1, -0.1, 0, 0.3, 0.8}, {0, 1e-9, 5e-9, 9.9e-9, 1.0009e-8, -1e-6}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TwoDiodeCases : public ::testing::TestWithParam<Case> {};

void expectClose(double got, const mp& exact, const mp& floor, const char* what, double at)
{
    const mp scale = std::max(mp(abs(exact)), floor);
    EXPECT_LE(abs(mp(got) - exact), mp(1e-15) * scale)
        << what << " at " << at << ": " << got << ", exact " << exact.str(20);
}

// The floor of currents: 1e-6 of Isc, 1e-12 A for a dark cell.
mp currentFloor(const Exact& e, const mp& Isc) { return e.IL == 0 ? mp(1e-12) : Isc * mp(1e-6); }

TEST_P(TwoDiodeCases, PointsMatchFiftyDigitValues)
{
    const Case& c = GetParam();
    const Exact e(c.cell);
    const mp Isc = e.current(e.diodeAtVoltage(0));
    for (const double V : c.V) {
        const auto r = pointAtVoltage(c.cell.cell, V, c.cell.d2);
        ASSERT_TRUE(r) << V;
        const mp Vd = e.diodeAtVoltage(V);
        EXPECT_EQ(r->V, V);
        expectClose(r->I, e.current(Vd), currentFloor(e, Isc), "I", V);
        expectClose(r->Vd, Vd, 1e-6, "Vd", V);
    }
    for (const double I : c.I) {
        const auto r = pointAtCurrent(c.cell.cell, I, c.cell.d2);
        if (e.g == 0 && I > e.IL + e.I0 + e.I02) {
            ASSERT_FALSE(r) << I;
            EXPECT_EQ(r.why().kind, ReverseWhy::Kind::CurrentOutOfReach);
            continue;
        }
        ASSERT_TRUE(r) << I;
        const mp Vd = e.diodeAtCurrent(I);
        EXPECT_EQ(r->I, I);
        expectClose(r->V, Vd - e.Rs * I, 1e-6, "V", I);
        expectClose(r->Vd, Vd, 1e-6, "Vd", I);
    }
}

// The curve is the point at each voltage, 1000 points across the cell's
// forward quadrant and below it.
TEST_P(TwoDiodeCases, CurveIsThePointAtEachVoltage)
{
    const Case& c = GetParam();
    std::vector<double> V;
    for (int i = 0; i < 1000; ++i) V.push_back(-0.2 + 0.9 * i / 999 * c.cell.cell.cells);
    const auto curve = breakdownCurve(c.cell.cell, V, c.cell.d2);
    ASSERT_TRUE(curve);
    for (std::size_t i = 0; i < V.size(); i += 37) {
        const auto r = pointAtVoltage(c.cell.cell, V[i], c.cell.d2);
        ASSERT_TRUE(r && (*curve)[i]);
        EXPECT_EQ(*(*curve)[i], -r->I) << V[i];
    }
}

TEST_P(TwoDiodeCases, FiguresMatchFiftyDigitValues)
{
    const Case& c = GetParam();
    if (c.cell.cell.cells != 1) GTEST_SKIP() << "figures are a cell's";
    const Exact e(c.cell);
    const bool dark = e.IL == 0;
    ReferenceFigures f;
    if (std::isinf(c.cell.cell.cell.Rsh)) {
        // Only a cell at conditions without light has no shunt.
        OperatingCell oc;
        oc.cell = c.cell.cell.cell;
        oc.G = 0;
        f = operatingFigures(oc, c.cell.cell.breakdown, c.cell.d2);
    } else {
        f = breakdownFigures(c.cell.cell.cell, c.cell.cell.breakdown, c.cell.d2);
    }
    ASSERT_FALSE(f.invalid);
    const mp Vdsc = e.diodeAtVoltage(0), Isc = e.current(Vdsc);
    const mp Vdoc = e.diodeAtCurrent(0), Voc = Vdoc;
    mp J, dI;
    e.current(Vdoc, J, dI);
    const mp Roc = e.Rs - 1 / dI;
    e.current(Vdsc, J, dI);
    const mp Rsc = e.Rs - 1 / dI;
    std::vector<std::pair<const char*, mp>> expected = {{"Voc", Voc}, {"Isc", Isc}, {"Roc", Roc}, {"Rsc", Rsc}};
    if (!dark) {
        EXPECT_TRUE(f.notes.empty());
        const mp Imp = e.maxPowerCurrent(Isc), Vmp = e.voltageAt(Imp), Pmax = Vmp * Imp;
        expected.insert(expected.end(), {{"Vmp", Vmp},
                                         {"Imp", Imp},
                                         {"Pmax", Pmax},
                                         {"FF", Pmax / (Voc * Isc)},
                                         {"efficiency", 100 * Pmax / (mp(0.1) * c.cell.cell.cell.S)}});
    } else {
        for (const char* name : {"Vmp", "Imp", "Pmax", "FF", "efficiency"})
            EXPECT_EQ(f.note(name), FigureGap::NoPhotocurrent) << name;
    }
    for (const auto& [name, v] : expected) {
        const std::optional<double>* got = f.byName(name);
        ASSERT_TRUE(got && *got) << name;
        const mp floor = std::string(name) == "Isc" && dark ? mp(1e-12) : mp(0);
        EXPECT_LE(abs(mp(**got) - v), mp(1e-15) * std::max(mp(abs(v)), floor))
            << name << " = " << **got << ", exact " << v.str(20);
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, TwoDiodeCases, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string s = info.param.name;
    for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return s;
});

// Near Voc the current is a small difference: every point of the last
// 3 mV of the 156 mm, the mismatch and a recombination-dominated cell, on
// the floor of 1e-6 Isc (the finish with exact diode arguments, then the
// 113-bit one nearest I = 0).
TEST(TwoDiodeCurve, NearOpenCircuitEveryPointMatches)
{
    for (const Cell2& c : {kMismatch, Cell2{{k156, {}, 1}, k156d2},
                           Cell2{{{1, 1e-15, 0.035, 0.5, 1e4, 1, 300}, {}, 1}, {1e-7, 2}}}) {
        const double Voc = *breakdownFigures(c.cell.cell, c.cell.breakdown, c.d2).Voc;
        const Exact e(c);
        const mp Isc = e.current(e.diodeAtVoltage(0));
        for (int i = -100; i <= 10; ++i) {
            const double V = Voc + 3e-3 * i / 100;
            const auto r = pointAtVoltage(c.cell, V, c.d2);
            ASSERT_TRUE(r);
            expectClose(r->I, e.current(e.diodeAtVoltage(V)), Isc * 1e-6, "I", V);
        }
    }
}

// The curve a plot draws, 1000 points from 0 V to Voc, against 50 digits at
// every point (the continuation's paths: the hint's own grid point, the
// final step in double and in long double, the 113-bit finish at Voc).
// The cold cell (200 K, the first diode's x = Vd / a near 41 by the knee)
// is where the double step's exact argument matters most: a double's
// rounding of x moves e^x by 41 of its units there.  The module's
// idealities (n2 != 2 n) take an exponential for each diode.
TEST(TwoDiodeCurve, WholeCurveEveryPointMatchesFiftyDigits)
{
    for (const Cell2& c : {kMismatch, Cell2{{k156, {}, 1}, k156d2},
                           Cell2{{{1, 1e-15, 0.035, 0.5, 1e4, 1, 300}, {}, 1}, {1e-7, 2}},
                           Cell2{{{1, 1e-20, 0.03, 0.2, 1e4, 1, 200}, {}, 1}, {1e-12, 2}},
                           Cell2{{{243.36, 2e-13, 0.037, 0.004, 80, 1.2, 318.15}, {}, 60}, {1e-8, 2.6}}}) {
        const Exact e(c);
        const mp Isc = e.current(e.diodeAtVoltage(0));
        const double Voc = static_cast<double>(e.voltageAt(0));
        std::vector<double> V(1000);
        for (std::size_t i = 0; i < V.size(); ++i) V[i] = Voc * static_cast<double>(i) / 999;
        const auto curve = breakdownCurve(c.cell, V, c.d2);
        ASSERT_TRUE(curve);
        for (std::size_t i = 0; i < V.size(); ++i) {
            ASSERT_TRUE((*curve)[i]) << V[i];
            expectClose(-*(*curve)[i], e.current(e.diodeAtVoltage(V[i])), Isc * 1e-6, "I", V[i]);
        }
    }
}

// Jo2 = 0 is the single-diode code, bit for bit, whatever n2 says.
TEST(TwoDiodeFigures, NoSecondDiodeIsTheSingleDiodeModelBitForBit)
{
    const ReverseCell cells[] = {{k156, {}, 1}, {k156, {0.1, -15, 3}, 1}, kMismatch.cell,
                                 {{0.5, 1e-13, 10e-3, 10, 50e3, 1, 300}, {}, 1}};
    for (const ReverseCell& c : cells) {
        for (const SecondDiode d2 : {SecondDiode{0, 2}, SecondDiode{0, 0.7}}) {
            const ReferenceFigures a = breakdownFigures(c.cell, c.breakdown, d2), b = breakdownFigures(c.cell, c.breakdown);
            for (const auto& info : kReferenceFigureInfo) EXPECT_EQ(*a.byName(info.name), *b.byName(info.name)) << info.name;
            EXPECT_EQ(a.notes, b.notes);
            OperatingCell dark;
            dark.cell = c.cell;
            dark.cell.Jph = 0;
            dark.cell.Rsh = INFINITY;
            dark.G = 0;
            const ReferenceFigures da = operatingFigures(dark, c.breakdown, d2), db = operatingFigures(dark, c.breakdown);
            for (const auto& info : kReferenceFigureInfo) EXPECT_EQ(*da.byName(info.name), *db.byName(info.name)) << info.name;
            const std::vector<double> V{-3, -0.2, 0, 0.3, 0.6, 0.7};
            const auto ca = breakdownCurve(c, V, d2), cb = breakdownCurve(c, V);
            ASSERT_TRUE(ca && cb);
            EXPECT_EQ(*ca, *cb);
            for (const double v : V) {
                const auto pa = pointAtVoltage(c, v, d2), pb = pointAtVoltage(c, v);
                ASSERT_TRUE(pa && pb);
                EXPECT_EQ(pa->I, pb->I);
                EXPECT_EQ(pa->Vd, pb->Vd);
            }
            for (const double I : {0.0, 1e-3, 4.0, -1.0}) {
                const auto pa = pointAtCurrent(c, I, d2), pb = pointAtCurrent(c, I);
                ASSERT_EQ(pa.ok(), pb.ok());
                if (pa) {
                    EXPECT_EQ(pa->V, pb->V);
                }
            }
        }
    }
}

// A curve's point where the point alone has no double value (a subnormal
// voltage, of either sign) is left out between points that have one, the
// continuation going on after it.
TEST(TwoDiodeCurve, PointsBeyondTheDoubleRangeLeftOut)
{
    using Kind = ReverseWhy::Kind;
    const ReverseCell c{k156, {}, 1};
    const SecondDiode d2{2.05e-8, 2};
    const std::vector<double> V{0.30, 0.31, 1e-310, 0.32, 0.33, -1e-310, 0.34, 0.35};
    const auto curve = breakdownCurve(c, V, d2);
    ASSERT_TRUE(curve);
    for (std::size_t i = 0; i < V.size(); ++i) {
        const auto r = pointAtVoltage(c, V[i], d2);
        if (std::fabs(V[i]) < DBL_MIN) {
            ASSERT_FALSE(r) << V[i];
            EXPECT_EQ(r.why().kind, Kind::BelowDoubleRange);
            EXPECT_FALSE((*curve)[i].has_value()) << V[i];
        } else {
            ASSERT_TRUE(r && (*curve)[i]) << V[i];
            EXPECT_EQ(*(*curve)[i], -r->I) << V[i];
        }
    }
}

// With Rsh = inf and no light only the diodes conduct: their reverse
// currents saturate at I0 + I02.
TEST(TwoDiodeReasons, BadSecondDiodesAndReach)
{
    using Kind = ReverseWhy::Kind;
    const ReverseCell c{k156, {}, 1};
    const struct {
        SecondDiode d2;
        Kind kind;
        int field;
        double value;
    } rows[] = {
        {{-1e-9, 2}, Kind::SecondDiodeOutOfDomain, kSecondDiodeJo2, -1e-9},
        {{1e-9, 0}, Kind::SecondDiodeOutOfDomain, kSecondDiodeN2, 0},
        {{1e-9, -2}, Kind::SecondDiodeOutOfDomain, kSecondDiodeN2, -2},
        {{NAN, 2}, Kind::SecondDiodeNotFinite, kSecondDiodeJo2, 0},
        {{INFINITY, 2}, Kind::SecondDiodeNotFinite, kSecondDiodeJo2, 0},
        {{1e-9, INFINITY}, Kind::SecondDiodeNotFinite, kSecondDiodeN2, 0},
    };
    for (const auto& row : rows) {
        for (const auto& r : {pointAtVoltage(c, 0.5, row.d2), pointAtCurrent(c, 1, row.d2)}) {
            ASSERT_FALSE(r);
            EXPECT_EQ(r.why().kind, row.kind);
            EXPECT_EQ(r.why().field, row.field);
            EXPECT_EQ(r.why().value, row.value);
        }
        EXPECT_TRUE(breakdownFigures(c.cell, c.breakdown, row.d2).invalid.has_value());
        EXPECT_FALSE(breakdownCurve(c, std::vector<double>{0.0}, row.d2));
    }
    // No first diode, no shunt, no light: the second diode alone conducts.
    const ReverseCell lone{{1, 0, 0, 1, INFINITY, 1, 300}, {}, 1};
    const SecondDiode d2{1e-8, 2};
    const auto reach = pointAtCurrent(lone, 2e-8, d2);
    ASSERT_FALSE(reach);
    EXPECT_EQ(reach.why().kind, Kind::CurrentOutOfReach);
    EXPECT_EQ(reach.why().value, 1e-8);
    const auto near = pointAtCurrent(lone, 0.999e-8, d2);
    ASSERT_TRUE(near);
    EXPECT_LT(near->V, -0.3);
    EXPECT_EQ(pointAtCurrent(lone, 1e-3, {0, 2}).why().kind, Kind::NoConduction);
    // A second diode of an ideality near 0 is a step at Vd = 0: Voc and Isc
    // tiny and one diode voltage at both (no bracket in Vd).  The power point
    // is then the root in the current, never a throw: on the line
    // V = Vd - Rs I at a fixed Vd it is half of Voc and of Isc (50 digits
    // agree to 20), Pmax = 3.1947337268957333e-63 W with n2 = 1e-30 and
    // below the double range with n2 = 1e-300.
    for (const double n2 : {1e-300, 1e-30}) {
        const ReferenceFigures f = breakdownFigures({0.5, 1e-13, 10e-3, 10, 50e3, 1, 300}, {}, {1e-8, n2});
        ASSERT_TRUE(!f.invalid && f.Voc && f.Isc) << n2;
        EXPECT_GT(*f.Voc, 0);
        EXPECT_LT(*f.Voc, 1e-20);
        ASSERT_TRUE(f.Vmp && f.Imp) << n2;
        EXPECT_NEAR(*f.Vmp / (*f.Voc / 2), 1, 1e-15) << n2;
        EXPECT_NEAR(*f.Imp / (*f.Isc / 2), 1, 1e-15) << n2;
        if (n2 == 1e-30) {
            ASSERT_TRUE(f.Pmax) << n2;
            EXPECT_NEAR(*f.Pmax / 3.1947337268957332755e-63, 1, 1e-15);
        } else {
            EXPECT_EQ(f.note("Pmax"), FigureGap::BelowDoubleRange);
        }
    }
}

// Jo2(Tc) = Jo2 (Tc/Tref)^3 exp[(Eg_ref/Tref - Eg(Tc)/Tc) / (n2 k/q)],
// checked in 50 digits; at Tref it is Jo2 bit for bit, with n2 = 1 it is the
// first diode's translation.
TEST(TwoDiodeConditions, SecondSaturationFollowsTemperature)
{
    const CellParameters ref = k156;
    for (const double Tc : {250.0, 298.15, 320.0, 350.0}) {
        for (const double n2 : {1.0, 2.0, 1.7}) {
            Conditions c;
            c.Tc = Tc;
            const auto d = secondDiodeAt(ref, {2e-8, n2}, c);
            ASSERT_TRUE(d);
            EXPECT_EQ(d->n2, n2);
            const mp kq = mp(kBoltzmann) / mp(kCharge), Tr = ref.T, T = Tc;
            const mp Eg = mp(c.material.EgRef) * (1 + mp(c.material.dEgdT) * (T - Tr));
            const mp exact = mp(2e-8) * pow(T / Tr, 3) * exp((mp(c.material.EgRef) / Tr - Eg / T) / (mp(n2) * kq));
            EXPECT_LE(abs(mp(d->Jo2) - exact), mp(1e-14) * exact) << Tc << " " << n2;
            if (Tc == ref.T) {
                EXPECT_EQ(d->Jo2, 2e-8);
            }
            if (n2 == 1) {
                CellParameters same = ref;
                same.Jo = 2e-8;
                EXPECT_EQ(d->Jo2, operatingCell(same, c)->cell.Jo);
            }
        }
    }
    Conditions cold;
    cold.Tc = 0.5;
    const auto below = secondDiodeAt(ref, {1e-13, 1}, cold);
    ASSERT_FALSE(below);
    EXPECT_EQ(below.why().kind, ConditionsWhy::Kind::BeyondRange);
    EXPECT_EQ(below.why().field, kSecondDiodeConditionsField);
    EXPECT_EQ(secondDiodeAt(ref, {0, 2}, cold)->Jo2, 0);
    Conditions bad;
    bad.G = -1;
    EXPECT_EQ(secondDiodeAt(ref, {1e-8, 2}, bad).why().kind, ConditionsWhy::Kind::IrradianceNegative);
}

}  // namespace
