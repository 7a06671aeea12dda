// The exact figures against 50-digit values found here independently: the
// implicit equation solved by bracketed Newton in the terminal voltage, the
// maximum power point as the root of dP/dV in V (the code under test works
// in the diode voltage with Lambert W in long double).
#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/reference.h"
#include "core/sweep.h"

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

struct Exact {
    mp I0, IL, a, g, Rs;

    explicit Exact(const CellParameters& p)
        : I0(mp(p.Jo) * p.S), IL(mp(p.Jph) * p.S), a(mp(p.n) * mp(kBoltzmann) * mp(p.T) / mp(kCharge)),
          g(1 / mp(p.Rsh)), Rs(p.Rs)
    {
    }

    mp diode(const mp& Vd) const { return I0 * (exp(Vd / a) - 1) - IL + Vd * g; }
    mp dDiode(const mp& Vd) const { return I0 / a * exp(Vd / a) + g; }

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
    mp current(const mp& V) const { return diode(diodeVoltage(V)); }
    // dJ/dV by implicit differentiation.
    mp dCurrent(const mp& V) const
    {
        const mp G = dDiode(diodeVoltage(V));
        return G / (1 + Rs * G);
    }
};

struct ExactFigures {
    mp Voc, Isc, Vmp, Imp, Pmax, FF, efficiency, Roc, Rsc;
};

ExactFigures exactFigures(const CellParameters& p)
{
    const Exact e(p);
    ExactFigures x;
    auto J = [&e](const mp& V, mp& f, mp& df) {
        f = e.current(V);
        df = e.dCurrent(V);
    };
    mp hi = 1, f, df;
    while ((J(hi, f, df), f < 0)) hi *= 2;
    x.Voc = root(J, 0, hi);
    x.Isc = -e.current(0);
    x.Roc = 1 / e.dCurrent(x.Voc);
    x.Rsc = 1 / e.dCurrent(0);
    // -dP/dV = J + V dJ/dV, increasing through the maximum power point; its
    // derivative by a central difference is enough to steer Newton.
    auto mdP = [&e](const mp& V, mp& f, mp& df) {
        auto g = [&e](const mp& v) { return e.current(v) + v * e.dCurrent(v); };
        f = g(V);
        const mp h = abs(V) * mp(1e-20) + mp(1e-30);
        df = (g(V + h) - g(V - h)) / (2 * h);
    };
    x.Vmp = root(mdP, 0, x.Voc);
    x.Imp = -e.current(x.Vmp);
    x.Pmax = x.Vmp * x.Imp;
    x.FF = x.Pmax / (x.Voc * x.Isc);
    x.efficiency = 100 * x.Pmax / (mp(0.1) * p.S);
    return x;
}

void expectClose(const char* name, const std::optional<double>& got, const mp& exact, double tol = 1e-15)
{
    ASSERT_TRUE(got.has_value()) << name;
    const mp err = abs(mp(*got) - exact);
    EXPECT_LE(err, tol * abs(exact)) << name << " = " << *got << ", exact " << exact.str(20);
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
    ASSERT_EQ(f.invalid, "");
    ASSERT_TRUE(f.notes.empty()) << f.notes.front().first << ": " << f.notes.front().second;
    const ExactFigures x = exactFigures(p);
    expectClose("Voc", f.Voc, x.Voc);
    expectClose("Isc", f.Isc, x.Isc);
    expectClose("Vmp", f.Vmp, x.Vmp);
    expectClose("Imp", f.Imp, x.Imp);
    expectClose("Pmax", f.Pmax, x.Pmax);
    expectClose("FF", f.FF, x.FF);
    expectClose("efficiency", f.efficiency, x.efficiency);
    expectClose("Roc", f.Roc, x.Roc);
    expectClose("Rsc", f.Rsc, x.Rsc);
}

TEST_P(ReferenceCells, CurveMatchesFiftyDigitValues)
{
    const CellParameters& p = GetParam().p;
    const std::vector<double> V = sweepVoltages();
    std::vector<double> J(V.size());
    ASSERT_EQ(referenceCurve(p, V, J), "");
    const Exact e(p);
    const mp Isc = -e.current(0);
    for (std::size_t i = 0; i < V.size(); i += 37) {
        const mp exact = e.current(V[i]);
        // Near Voc the current is a small difference: judge it on the scale of Isc.
        EXPECT_LE(abs(mp(J[i]) - exact), 1e-15 * abs(exact) + 1e-18 * Isc) << "V = " << V[i];
        EXPECT_EQ(referenceCurrent(p, V[i]), J[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, ReferenceCells, ::testing::ValuesIn(kCells), [](const auto& info) {
    std::string s = info.param.name;
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
});

TEST(ReferenceSweepVoltages, SameVoltagesAsTheSweep)
{
    std::vector<double> swept;
    runSweep({0.5, 1e-13, 10e-3, 10, 50e3, 1, 300}, [&swept](const CurvePoint& c) { swept.push_back(c.V); });
    EXPECT_EQ(sweepVoltages(), swept);
}

TEST(ReferenceMissing, NoPhotocurrentHasNoPowerPoint)
{
    const ReferenceFigures f = referenceFigures({1, 1e-12, 0, 1, 1e4, 1, 300});
    EXPECT_EQ(f.invalid, "");
    EXPECT_EQ(f.Voc, 0.0);
    EXPECT_EQ(f.Isc, 0.0);
    ASSERT_TRUE(f.Roc && f.Rsc);
    EXPECT_NEAR(*f.Roc, *f.Rsc, 1e-9 * *f.Rsc);
    for (const char* name : {"Vmp", "Imp", "Pmax", "FF", "efficiency"}) {
        EXPECT_FALSE(f.byName(name)->has_value()) << name;
        EXPECT_NE(f.note(name).find("without photocurrent"), std::string::npos) << name;
    }
}

TEST(ReferenceMissing, VocBeyondTheDoubleRange)
{
    // No diode and an almost open shunt: Voc = Jph S Rsh = 1e310 V.
    const ReferenceFigures f = referenceFigures({1e10, 0, 1, 0, kHuge, 1, 300});
    EXPECT_EQ(f.invalid, "");
    EXPECT_FALSE(f.Voc.has_value());
    EXPECT_EQ(f.note("Voc"), "Voc lies beyond the range of a double");
    EXPECT_EQ(f.Isc, 1e10);
}

TEST(ReferenceInvalid, EachParameterOutsideTheDomain)
{
    const CellParameters good{1, 1e-12, 0.02, 1, 1e4, 1, 300};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Bad {
        double CellParameters::*field;
        double value;
        const char* reason;
    };
    const Bad bad[] = {
        {&CellParameters::S, 0, "the area S must be greater than 0 cm^2"},
        {&CellParameters::S, -1, "the area S must be greater than 0 cm^2"},
        {&CellParameters::Jo, -1e-12, "the saturation current density Jo must not be negative"},
        {&CellParameters::Jph, -0.01, "the photocurrent density Jph must not be negative"},
        {&CellParameters::Rs, -1, "the series resistance Rs must not be negative"},
        {&CellParameters::Rsh, 0, "the shunt resistance Rsh must be greater than 0 ohm"},
        {&CellParameters::n, 0, "the ideality factor n must be greater than 0"},
        {&CellParameters::T, -300, "the temperature T must be greater than 0 K"},
        {&CellParameters::Rsh, inf, "Rsh is not a finite number"},
        {&CellParameters::T, nan, "the temperature T is not a finite number"},
        {&CellParameters::Jo, -inf, "Jo is not a finite number"},
    };
    for (const Bad& b : bad) {
        CellParameters p = good;
        p.*b.field = b.value;
        const ReferenceFigures f = referenceFigures(p);
        EXPECT_EQ(f.invalid, b.reason);
        for (const auto& info : kReferenceFigureInfo) EXPECT_FALSE(f.byName(info.name)->has_value());
        EXPECT_FALSE(referenceCurrent(p, 0.1).has_value());
        std::vector<double> V{0, 0.1}, J{5, 5};
        EXPECT_EQ(referenceCurve(p, V, J), b.reason);
        EXPECT_EQ(J, (std::vector<double>{0, 0}));
    }
    EXPECT_FALSE(referenceCurrent(good, nan).has_value());
    std::vector<double> V{0, inf}, J(2);
    EXPECT_EQ(referenceCurve(good, V, J), "voltage 2 is not a finite number");
    std::vector<double> J1(1);
    EXPECT_NE(referenceCurve(good, V, J1), "");
}

// Parameters spread over the whole double range: every figure is a finite
// number or missing with a reason, and nothing throws.
TEST(ReferenceExtremes, NeverNaNNeverThrows)
{
    std::mt19937_64 rng(20261216);
    std::uniform_real_distribution<double> e(-300, 300);
    auto any = [&] { return std::pow(10.0, e(rng)); };
    for (int i = 0; i < 3000; ++i) {
        const CellParameters p{any(), any(), any(), i % 5 == 0 ? 0 : any(), any(), any(), any()};
        ReferenceFigures f;
        ASSERT_NO_THROW(f = referenceFigures(p));
        ASSERT_EQ(f.invalid, "");
        for (const auto& info : kReferenceFigureInfo) {
            const auto& v = *f.byName(info.name);
            if (v)
                EXPECT_TRUE(std::isfinite(*v)) << info.name;
            else
                EXPECT_NE(f.note(info.name), "") << info.name;
        }
        const auto J = referenceCurrent(p, 0.5);
        if (J) {
            EXPECT_TRUE(std::isfinite(*J));
        }
    }
}
