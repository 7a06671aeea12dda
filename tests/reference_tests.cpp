// The exact figures against 50-digit values found here independently: the
// implicit equation solved by bracketed Newton in the terminal voltage, the
// maximum power point as the root of dP/dV in V (the code under test works
// in the diode voltage with Lambert W in long double).
#include <gtest/gtest.h>

#include <boost/math/special_functions/expm1.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/reference.h"
#include "core/singlediode.h"
#include "core/sweep.h"
#include "text/referencetext.h"

using namespace brenvik;
using mp = boost::multiprecision::cpp_bin_float_50;

namespace {

// Root of f in [lo, hi] where f(lo) < 0 < f(hi): Newton kept in the bracket.
template <class F>
mp root(F f, mp lo, mp hi)
{
    mp x = (lo + hi) / 2;
    for (int i = 0; i < 400; ++i) {
        mp fx, dfx;
        f(x, fx, dfx);
        if (fx == 0) return x;
        (fx < 0 ? lo : hi) = x;
        mp next = x - fx / dfx;
        if (!(next > lo && next < hi)) next = (lo + hi) / 2;
        if (abs(next - x) <= mp(1e-45) * abs(x) || hi - lo <= mp(1e-45) * abs(x)) return next;
        x = next;
    }
    return x;
}

// Root of an increasing convex f from a start x with f(x) >= 0: plain
// Newton, which then approaches the root from above at any scale.
template <class F>
mp rootFromAbove(F f, mp x)
{
    for (int i = 0; i < 400; ++i) {
        mp fx, dfx;
        f(x, fx, dfx);
        if (fx <= 0) return x;
        const mp step = fx / dfx;
        x -= step;
        if (step <= mp(1e-45) * abs(x)) return x;
    }
    ADD_FAILURE() << "no convergence";
    return x;
}

struct Exact {
    mp I0, IL, a, g, Rs;

    explicit Exact(const CellParameters& p)
        : I0(mp(p.Jo) * p.S), IL(mp(p.Jph) * p.S), a(mp(p.n) * mp(kBoltzmann) * mp(p.T) / mp(kCharge)),
          g(1 / mp(p.Rsh)), Rs(p.Rs)
    {
    }

    // I0 e^(Vd/a), without 0 * infinity for a cell without a diode.
    mp diodeTerm(const mp& Vd) const { return I0 == 0 ? mp(0) : I0 * exp(Vd / a); }
    mp diode(const mp& Vd) const
    {
        return (I0 == 0 ? mp(0) : mp(I0 * boost::math::expm1(mp(Vd / a)))) - IL + Vd * g;
    }
    mp dDiode(const mp& Vd) const { return diodeTerm(Vd) / a + g; }
    mp ddDiode(const mp& Vd) const { return diodeTerm(Vd) / (a * a); }

    // Vd at terminal voltage V: Vd + Rs J(Vd) = V, increasing in Vd.
    mp diodeVoltage(const mp& V) const
    {
        if (Rs == 0) return V;
        auto F = [this, &V](const mp& Vd, mp& f, mp& df) {
            f = Vd + Rs * diode(Vd) - V;
            df = 1 + Rs * dDiode(Vd);
        };
        mp lo = V - 1, hi = V + 1, f, df;
        for (mp step = 1; (F(lo, f, df), f > 0); step *= 2) lo -= step;
        for (mp step = 1; (F(hi, f, df), f < 0); step *= 2) hi += step;
        return root(F, lo, hi);
    }
    // J at 0 <= V <= Voc with J itself the unknown: the root of the
    // increasing H(J) = J - J(V - Rs J) in [(V - Voc) / Rs, 0], where
    // V <= Vd <= Voc.  Any cancellation in the diode's current is divided by
    // H' = 1 + Rs G, which is large exactly where the cancellation is.
    mp currentBelowVoc(const mp& V, const mp& Voc) const
    {
        if (Rs == 0) return diode(V);
        auto H = [this, &V](const mp& J, mp& f, mp& df) {
            const mp Vd = V - Rs * J;
            f = J - diode(Vd);
            df = 1 + Rs * dDiode(Vd);
        };
        mp f, df;
        // And J >= -IL, since Vd >= 0.
        const mp lo = std::max(mp((V - Voc) / Rs), mp(-IL));
        H(lo, f, df);
        if (f >= 0) return lo;
        H(mp(0), f, df);
        if (f <= 0) return 0;
        return root(H, lo, 0);
    }
    mp current(const mp& V) const { return diode(diodeVoltage(V)); }
    // dJ/dV by implicit differentiation.
    mp dCurrent(const mp& V) const
    {
        const mp G = dDiode(diodeVoltage(V));
        return G / (1 + Rs * G);
    }
};

// The seven fields, for a failure's trace.
std::string cellText(const CellParameters& p)
{
    return (::testing::Message() << "S " << p.S << " Jo " << p.Jo << " Jph " << p.Jph << " Rs " << p.Rs << " Rsh "
                                 << p.Rsh << " n " << p.n << " T " << p.T)
        .GetString();
}

struct ExactFigures {
    mp Voc, Isc, Vmp, Imp, Pmax, FF, efficiency, Roc, Rsc;
    bool power = true;  // false without photocurrent
};

// The figures over the whole double range: Voc by Newton on the diode's
// current from the smaller of its two upper bounds (the shunt alone, the
// diode alone), J(V) by Newton from Voc down, Vmp as the root of
// dP/dV = -(J + V J') with J'' = C / (1 + Rs G)^3.
ExactFigures exactFigures(const CellParameters& p)
{
    const Exact e(p);
    ExactFigures x;
    if (e.IL == 0) {
        x.Voc = x.Isc = 0;
        x.Roc = x.Rsc = e.Rs + 1 / e.dDiode(0);
        x.power = false;
        return x;
    }
    mp hi = e.IL / e.g;
    if (e.I0 > 0) hi = std::min(hi, mp(e.a * log1p(e.IL / e.I0)));
    x.Voc = rootFromAbove(
        [&e](const mp& Vd, mp& f, mp& df) {
            f = e.diode(Vd);
            df = e.dDiode(Vd);
        },
        hi);
    const mp J0 = e.currentBelowVoc(0, x.Voc);
    x.Isc = -J0;
    x.Roc = e.Rs + 1 / e.dDiode(x.Voc);
    x.Rsc = e.Rs + 1 / e.dDiode(-e.Rs * J0);
    auto q = [&e, &x](const mp& V, mp& f, mp& df) {
        const mp J = e.currentBelowVoc(V, x.Voc);
        const mp Vd = V - e.Rs * J;
        const mp G = e.dDiode(Vd), d = 1 + e.Rs * G;
        f = J + V * G / d;
        df = 2 * G / d + V * e.ddDiode(Vd) / (d * d * d);
    };
    x.Vmp = root(q, 0, x.Voc);
    x.Imp = -e.currentBelowVoc(x.Vmp, x.Voc);
    x.Pmax = x.Vmp * x.Imp;
    x.FF = x.Pmax / (x.Voc * x.Isc);
    x.efficiency = 100 * x.Pmax / (mp(0.1) * p.S);
    return x;
}

// Each figure within 1e-15 relative of its 50-digit value, or missing with
// the gap that value calls for: beyond DBL_MAX, or below DBL_MIN where a
// subnormal double would keep fewer digits.
void expectFigures(const CellParameters& p, const ReferenceFigures& f)
{
    ASSERT_FALSE(f.invalid);
    const ExactFigures x = exactFigures(p);
    const mp* exact[] = {&x.Voc, &x.Isc, &x.Vmp, &x.Imp, &x.Pmax, &x.FF, &x.efficiency, &x.Roc, &x.Rsc};
    for (std::size_t i = 0; i < kReferenceFigureInfo.size(); ++i) {
        const char* name = kReferenceFigureInfo[i].name;
        const std::optional<double>& got = *f.byName(name);
        if (!x.power && i >= 2 && i <= 6) {
            EXPECT_FALSE(got.has_value()) << name;
            EXPECT_EQ(f.note(name), FigureGap::NoPhotocurrent) << name;
            continue;
        }
        const mp& v = *exact[i];
        if (abs(v) > std::numeric_limits<double>::max() || (v != 0 && abs(v) < std::numeric_limits<double>::min())) {
            EXPECT_FALSE(got.has_value()) << name << " = " << *got << ", exact " << v.str(20);
            const FigureGap gap = abs(v) > 1 ? FigureGap::AboveDoubleRange : FigureGap::BelowDoubleRange;
            EXPECT_EQ(f.note(name), gap) << name << ", exact " << v.str(20);
            continue;
        }
        ASSERT_TRUE(got.has_value()) << name << ", exact " << v.str(20);
        EXPECT_FALSE(f.note(name)) << name;
        EXPECT_LE(abs(mp(*got) - v), 1e-15 * abs(v)) << name << " = " << *got << ", exact " << v.str(20);
    }
}

struct Case {
    const char* name;
    CellParameters p;
};

const double kHuge = 1e300;

// Across the realistic ranges, and the corners.
const Case kCells[] = {
    {"start-up", {0.5, 1e-13, 10e-3, 10, 50e3, 1, 300}},
    {"small area, good cell", {0.1, 1e-15, 40e-3, 0.5, 1e6, 1, 298}},
    {"large area, leaky", {10, 1e-8, 30e-3, 0.05, 50, 2, 350}},
    {"cold, n 1.5", {1, 1e-12, 20e-3, 2, 1e4, 1.5, 250}},
    {"hot, high Rs", {2, 1e-10, 35e-3, 50, 1e5, 1.3, 340}},
    {"weak light", {4, 1e-14, 1e-3, 5, 500, 1.1, 310}},
    {"n 2, Jo 1e-9", {0.25, 1e-9, 50e-3, 20, 2e4, 2, 320}},
    {"Rs 0", {1, 1e-12, 25e-3, 0, 1e4, 1.2, 300}},
    {"Rsh 1e300", {1, 1e-12, 25e-3, 1, kHuge, 1.2, 300}},
    {"Rs 0 and Rsh 1e300", {1, 1e-12, 25e-3, 0, kHuge, 1, 300}},
    {"Jph tiny", {1, 1e-12, 1e-16, 1, 1e4, 1, 300}},
    {"Jph tiny, ideal", {1, 1e-12, 1e-18, 0, kHuge, 1, 300}},
    {"n small", {1, 1e-13, 20e-3, 1, 1e4, 0.3, 300}},
    {"amperes", {100, 1e-12, 40e-3, 0.01, 100, 1.1, 300}},
    {"amperes, Rs 50", {10, 1e-11, 50e-3, 50, 1e3, 1, 300}},
    {"Jo 0", {1, 0, 20e-3, 3, 1e3, 1, 300}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ReferenceCells : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(ReferenceCells, FiguresMatchFiftyDigitValues)
{
    const CellParameters& p = GetParam().p;
    const ReferenceFigures f = referenceFigures(p);
    EXPECT_TRUE(f.notes.empty());
    expectFigures(p, f);
}

TEST_P(ReferenceCells, CurveMatchesFiftyDigitValues)
{
    const CellParameters& p = GetParam().p;
    const std::vector<double> V = sweepVoltages();
    std::vector<double> J(V.size());
    ASSERT_TRUE(referenceCurve(p, V, J).ok());
    const Exact e(p);
    const mp Isc = -e.current(0);
    for (std::size_t i = 0; i < V.size(); i += 37) {
        const mp exact = e.current(V[i]);
        // Near Voc the current is a small difference: judge it on the scale of Isc.
        EXPECT_LE(abs(mp(J[i]) - exact), 1e-15 * abs(exact) + 1e-18 * Isc) << "V = " << V[i];
        EXPECT_EQ(*referenceCurrent(p, V[i]), J[i]);
    }
}

// Cells drawn over the realistic ranges, each curve sampled at 40 of its
// points: every path of the exact current (the closed form alone, the double
// or the long double exponential, either form of J) on cells no one chose.
TEST(ReferenceCurve, RandomRealisticCellsMatchFiftyDigitValues)
{
    std::mt19937_64 rng(16122026);
    auto logUniform = [&rng](double lo, double hi) {
        return std::pow(10.0, std::uniform_real_distribution<double>(std::log10(lo), std::log10(hi))(rng));
    };
    auto uniform = [&rng](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    const std::vector<double> V = sweepVoltages();
    std::vector<double> J(V.size());
    for (int c = 0; c < 60; ++c) {
        const CellParameters p{logUniform(0.01, 100), logUniform(1e-16, 1e-6), logUniform(1e-4, 0.1),
                               c % 5 == 0 ? 0 : logUniform(1e-3, 100), logUniform(10, 1e8), uniform(0.8, 2.5),
                               uniform(200, 400)};
        SCOPED_TRACE(cellText(p));
        ASSERT_TRUE(referenceCurve(p, V, J).ok());
        // A point of the curve at 0 V is the short-circuit figure, to the bit.
        EXPECT_EQ(*referenceCurrent(p, 0), -*referenceFigures(p).Isc);
        const Exact e(p);
        const mp Isc = -e.current(0);
        for (std::size_t i = static_cast<std::size_t>(c) % 25; i < V.size(); i += 25) {
            const mp exact = e.current(V[i]);
            EXPECT_LE(abs(mp(J[i]) - exact), 1e-15 * abs(exact) + 1e-18 * Isc) << "V = " << V[i];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, ReferenceCells, ::testing::ValuesIn(kCells), [](const auto& info) {
    std::string s = info.param.name;
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
});

// Just below Voc the diode carries most of the photocurrent and J is a
// difference: every point there, not a sample, against 50 digits.  With a
// small Rs (Rs G << 1) nothing damps the diode's rounding; the 4 mV below
// Voc are where it carries 9/10 to 16/17 of the current.  The floor: the
// diode current and the photocurrent each carry the long double resolution
// of x = Vd / a (about 25 here, so 3e-18 of themselves).
TEST(ReferenceCurveNearVoc, EveryPointMatchesFiftyDigitValues)
{
    const CellParameters smallRs{0.5, 1e-13, 10e-3, 1e-3, 50e3, 1, 300};
    // kCells[14]: the series resistance carries the curve, and the closed
    // form J0 + a w / Rs cancels all the more the nearer Voc.
    for (const CellParameters& p : {kCells[0].p, kCells[3].p, kCells[7].p, kCells[13].p, kCells[14].p, smallRs}) {
        const double Voc = *referenceFigures(p).Voc;
        std::vector<double> V;
        for (int i = 0; i < 400; ++i) V.push_back(Voc - 0.004 * (400 - i) / 400.0);
        // Densest where the diode carries 12/13 to 16/17 of the current.
        for (int i = 0; i < 1500; ++i) V.push_back(Voc - 0.0016 - 0.0005 * i / 1500.0);
        std::vector<double> J(V.size());
        ASSERT_TRUE(referenceCurve(p, V, J).ok());
        const Exact e(p);
        const mp Isc = -e.current(0);
        for (std::size_t i = 0; i < V.size(); ++i) {
            const mp exact = e.current(V[i]);
            ASSERT_LE(abs(mp(J[i]) - exact), 1e-15 * abs(exact) + 1e-17 * Isc) << "V = " << V[i];
        }
    }
}

TEST(ReferenceSweepVoltages, SameVoltagesAsTheSweep)
{
    std::vector<double> swept;
    runSweep({0.5, 1e-13, 10e-3, 10, 50e3, 1, 300}, [&swept](const CurvePoint& c) { swept.push_back(c.V); });
    EXPECT_EQ(sweepVoltages(), swept);
}

namespace {

// Cells over the whole double range, with the figures (or gaps) their
// 50-digit values call for.  The start-up cell with one field moved to an
// end of the range, and the corners where the solver once failed.
const CellParameters kStartup{0.5, 1e-13, 10e-3, 10, 50e3, 1, 300};
CellParameters startupWith(const char* field, double value)
{
    CellParameters p = kStartup;
    p.*kParameterFields[fieldIndex(field)].member = value;
    return p;
}

std::vector<Case> extremeCells()
{
    std::vector<Case> cells = {
        {"no light", {1, 1e-12, 0, 1, 1e4, 1, 300}},
        {"no diode, Rsh 1e6", {0.5, 0, 10e-3, 10, 1e6, 1, 300}},
        {"Voc beyond a double", {1e10, 0, 1, 0, kHuge, 1, 300}},
        {"near-short diode, Rs 0", {0.5, 1e308, 10e-3, 0, 50e3, 1, 300}},
        {"tiny light, no series", {1, 1e-12, 1e-300, 0, 1e300, 1, 300}},
        {"tiny everything", {1e-300, 1e-300, 1e-300, 1e-300, 1e-300, 1e-300, 1e-300}},
        {"huge light and area", {1e300, 1e-13, 1e300, 1e-300, 1e300, 1, 300}},
        {"no diode, huge shunt", {1, 0, 1e-3, 1e300, 1e300, 1, 300}},
        // W's argument below the normal doubles, where it keeps too few
        // digits for the closed form alone.
        {"Rs subnormal", startupWith("Rs", 1e-320)},
        // A diode so steep it acts as a resistor: Voc / a = 1.2e-37, and a
        // Newton step from 1e-28 carries that start's rounding into Voc.
        {"linear diode, tiny x", {5.2079314406509656e168, 6.0383677307056427e288, 7.4141971810375541e251,
                                  5.8438861625531765e-28, 4.7871312695135944e-87, 1.0852016107782201e106,
                                  4.5666355081293605e184}},
    };
    static std::vector<std::string> names;  // the cases point into these
    names.reserve(40);
    for (const auto& field : kParameterFields)
        for (const double v : {1e-300, 1e-100, 1e100, 1e300, 1e308}) {
            names.push_back(std::string(field.name) + " " + std::to_string(static_cast<int>(std::log10(v))));
            cells.push_back({names.back().c_str(), startupWith(field.name, v)});
        }
    return cells;
}

class ReferenceExtremeCells : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(ReferenceExtremeCells, FiguresMatchFiftyDigitValuesOrSayWhyNot)
{
    const CellParameters& p = GetParam().p;
    expectFigures(p, referenceFigures(p));
}

INSTANTIATE_TEST_SUITE_P(Cells, ReferenceExtremeCells, ::testing::ValuesIn(extremeCells()), [](const auto& info) {
    std::string s = info.param.name;
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
});

// The figures of a cell without a diode are those of a resistor divider:
// Vmp = Voc / 2 = Jph S Rsh / 2, FF = 1/4, Roc = Rs + Rsh.
TEST(ReferenceLinearCell, NoDiodeGivesTheDividerFigures)
{
    const ReferenceFigures f = referenceFigures({0.5, 0, 10e-3, 10, 1e6, 1, 300});
    ASSERT_TRUE(f.Vmp && f.Pmax && f.FF && f.Roc);
    EXPECT_NEAR(*f.Vmp, 2500, 1e-12);
    EXPECT_NEAR(*f.Pmax, 2500 * 0.005 / 1.00001 / 2, 1e-14);
    EXPECT_NEAR(*f.FF, 0.25, 1e-16);
    EXPECT_NEAR(*f.Roc, 1000010, 1e-9);
}

TEST(ReferenceInvalid, EachParameterOutsideTheDomain)
{
    const CellParameters good{1, 1e-12, 0.02, 1, 1e4, 1, 300};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    using Kind = ParameterWhy::Kind;
    struct Bad {
        const char* field;
        double value;
        Kind kind;
        const char* reason;
    };
    const Bad bad[] = {
        {"S", 0, Kind::NotPositive, "the area S must be greater than 0 cm^2"},
        {"S", -1, Kind::NotPositive, "the area S must be greater than 0 cm^2"},
        {"Jo", -1e-12, Kind::Negative, "the saturation current density Jo must not be negative"},
        {"Jph", -0.01, Kind::Negative, "the photocurrent density Jph must not be negative"},
        {"Rs", -1, Kind::Negative, "the series resistance Rs must not be negative"},
        {"Rsh", 0, Kind::NotPositive, "the shunt resistance Rsh must be greater than 0 ohm"},
        {"n", 0, Kind::NotPositive, "the ideality factor n must be greater than 0"},
        {"n", -5e-324, Kind::NotPositive, "the ideality factor n must be greater than 0"},
        {"T", -300, Kind::NotPositive, "the temperature T must be greater than 0 K"},
        {"Rsh", inf, Kind::NotFinite, "Rsh is not a finite number"},
        {"T", nan, Kind::NotFinite, "the temperature T is not a finite number"},
        {"Jo", -inf, Kind::NotFinite, "Jo is not a finite number"},
        {"S", nan, Kind::NotFinite, "the area S is not a finite number"},
    };
    for (const Bad& b : bad) {
        CellParameters p = good;
        const int field = fieldIndex(b.field);
        p.*kParameterFields[field].member = b.value;
        const ReferenceFigures f = referenceFigures(p);
        ASSERT_TRUE(f.invalid) << b.field;
        EXPECT_EQ(f.invalid->kind, b.kind) << b.field;
        EXPECT_EQ(f.invalid->field, field) << b.field;
        EXPECT_EQ(referenceText(*f.invalid), b.reason);
        EXPECT_TRUE(f.notes.empty());
        for (const auto& info : kReferenceFigureInfo) EXPECT_FALSE(f.byName(info.name)->has_value());
        const auto current = referenceCurrent(p, 0.1);
        ASSERT_FALSE(current.ok());
        EXPECT_EQ(referenceText(current.why()), b.reason);
        std::vector<double> V{0, 0.1}, J{5, 5};
        const auto c = referenceCurve(p, V, J);
        ASSERT_FALSE(c.ok());
        EXPECT_EQ(c.why().kind, CurveWhy::Kind::Parameters);
        EXPECT_EQ(referenceText(c.why()), b.reason);
        EXPECT_EQ(J, (std::vector<double>{0, 0}));
    }
    // The first field in table order is the one named.
    EXPECT_EQ(referenceInvalid({-1, -1, 0.02, 1, 0, 1, 300})->field, fieldIndex("S"));
    EXPECT_EQ(referenceInvalid({1, -1, 0.02, 1, nan, 1, 300})->kind, Kind::NotFinite);
    EXPECT_FALSE(referenceInvalid(good));
}

TEST(ReferenceCurveReasons, PointsAndSizes)
{
    const CellParameters good{1, 1e-12, 0.02, 1, 1e4, 1, 300};
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        std::vector<double> V;
        std::size_t sizeJ;
        std::optional<CurveWhy::Kind> kind;  // nullopt: every current given
        std::size_t point;
        const char* text;
    };
    using Kind = CurveWhy::Kind;
    const Row rows[] = {
        {{0, inf, 0.1}, 3, Kind::VoltageNotFinite, 1, "voltage 2 is not a finite number"},
        {{0, 0.1}, 1, Kind::SizeMismatch, 0, "the voltage and current lists differ in length"},
        {{0, 1e300}, 2, Kind::CurrentAboveDoubleRange, 1, "the current at point 2 lies beyond the range of a double"},
        {{0, 0.1}, 2, std::nullopt, 0, ""},
    };
    for (const Row& r : rows) {
        std::vector<double> J(r.sizeJ, 7.0);
        const auto c = referenceCurve(r.kind == Kind::CurrentAboveDoubleRange ? CellParameters{1, 1e-12, 0.02, 0, 1e4, 1, 300}
                                                                              : good,
                                      r.V, J);
        ASSERT_EQ(c.ok(), !r.kind) << r.text;
        if (c.ok()) continue;
        EXPECT_EQ(c.why().kind, *r.kind) << r.text;
        EXPECT_EQ(c.why().point, r.point) << r.text;
        EXPECT_EQ(referenceText(c.why()), r.text);
        if (r.kind == Kind::SizeMismatch) continue;
        for (std::size_t i = r.point; i < J.size(); ++i) EXPECT_EQ(J[i], 0.0) << r.text;
    }
    // One current: the same reasons, at point 0.
    EXPECT_EQ(referenceCurrent(good, inf).why().kind, Kind::VoltageNotFinite);
    EXPECT_EQ(referenceCurrent({1, 1e-12, 0.02, 0, 1e4, 1, 300}, 1e300).why().kind, Kind::CurrentAboveDoubleRange);
}

TEST(ReferenceNotes, WordedForEachGap)
{
    const struct {
        FigureNote note;
        const char* text;
    } rows[] = {
        {{0, FigureGap::AboveDoubleRange}, "Voc lies beyond the range of a double"},
        {{4, FigureGap::BelowDoubleRange},
         "Pmax lies below the range of a double at full precision (smaller than 2.2e-308 in magnitude)"},
        {{2, FigureGap::NoPhotocurrent}, "no maximum power point: without photocurrent the cell delivers no power"},
        {{3, FigureGap::NoPower}, "no maximum power point: the cell delivers no power between 0 V and Voc"},
    };
    for (const auto& r : rows) EXPECT_EQ(messageText(referenceMessage(r.note)), r.text);
    ReferenceFigures none;
    EXPECT_EQ(messageText(missingFigureMessage(none, 1)), "not available");
}

namespace {

// Every field 10^u, u uniform in [-300, 300]; every fifth cell without
// series resistance.
CellParameters spreadCell(std::mt19937_64& rng, int i)
{
    std::uniform_real_distribution<double> e(-300, 300);
    auto any = [&] { return std::pow(10.0, e(rng)); };
    // A braced list draws its fields in order.
    return {any(), any(), any(), i % 5 == 0 ? 0 : any(), any(), any(), any()};
}

}  // namespace

// Parameters spread over the whole double range: every figure is a finite
// number or missing with a reason, and nothing throws.
TEST(ReferenceExtremes, NeverNaNNeverThrows)
{
    std::mt19937_64 rng(20261216);
    for (int i = 0; i < 3000; ++i) {
        const CellParameters p = spreadCell(rng, i);
        ReferenceFigures f;
        ASSERT_NO_THROW(f = referenceFigures(p));
        ASSERT_FALSE(f.invalid);
        for (const auto& info : kReferenceFigureInfo) {
            const auto& v = *f.byName(info.name);
            if (v)
                EXPECT_TRUE(std::isfinite(*v)) << info.name;
            else
                EXPECT_TRUE(f.note(info.name).has_value()) << info.name;
        }
        const auto J = referenceCurrent(p, 0.5);
        if (J) {
            EXPECT_TRUE(std::isfinite(*J));
        }
    }
}

// A sample of the same spread against 50-digit values.
TEST(ReferenceExtremes, RandomCellsMatchFiftyDigitValues)
{
    std::mt19937_64 rng(26122016);
    for (int i = 0; i < 400; ++i) {
        const CellParameters p = spreadCell(rng, i);
        SCOPED_TRACE(cellText(p));
        expectFigures(p, referenceFigures(p));
    }
}

// W0(e^L) beyond a double's exponent, refined by one Newton step whose
// residual rests on ln w: ln w within its stated bound, and w within that
// bound, absolute, plus its own rounding, against 50 digits from L = 700 to
// near 1e300 (log-spaced, with random points between).
TEST(ReferenceLargeW, WithinTheBoundTheClosedFormCountsOn)
{
    using namespace brenvik::detail;
    std::mt19937_64 rng(16122026);
    std::vector<double> L;
    for (double l = 700; l < 9e299; l *= 1.07) L.push_back(l);
    for (int i = 0; i < 4000; ++i)
        L.push_back(std::pow(10.0, std::uniform_real_distribution<double>(std::log10(700.0), 299.9)(rng)));
    for (const double l : L) {
        mp w = l - log(mp(l));
        for (int i = 0; i < 8; ++i) w -= (w + log(w) - l) * w / (1 + w);
        const ld got = refinedLargeW(l);
        const mp lnW = log(w);
        ASSERT_LE(abs(mp(got) - w),
                  mp(kReducedLogError + kReducedLogErrorPerLog * static_cast<ld>(lnW)) + mp(kLdEpsilon / 2) * w)
            << "L = " << l;
        const double v = static_cast<double>(w);
        ASSERT_LE(abs(mp(reducedLog(v).value()) - log(mp(v))),
                  mp(kReducedLogError + kReducedLogErrorPerLog * std::log(static_cast<ld>(v))))
            << "v = " << v;
    }
}
