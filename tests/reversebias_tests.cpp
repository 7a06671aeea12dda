// The curve with breakdown against 50-digit values found here
// independently: the current as a root in the terminal voltage's own
// equation by bisection-guarded Newton in 50 digits, brackets found by
// stepping outward (towards VBR by halving the distance), the maximum power
// point as the root of dP/dV in the current (the code under test works in
// the diode voltage, in long double with a 113-bit finish).
#include <gtest/gtest.h>

#include <boost/math/special_functions/expm1.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/conditions.h"
#include "core/curvestart.h"
#include "core/reference.h"
#include "core/reversebias.h"
#include "tests/support/bias50.h"

using namespace brenvik;
using mp = boost::multiprecision::cpp_bin_float_50;

namespace {

// The independent 50-digit model (tests/support/bias50.h).
using Exact = test::Bias50;

struct Case {
    const char* name;
    ReverseCell cell;
    std::vector<double> V, I;  // where to ask
};

// The 108-cell thin-film module at 888 W/m^2 and 55 C as one cell of the
// module's a, Rs and Rsh (n = gamma Ns scaled to the program's k / q), VBR
// of the module: with these parameters its published Isc, Voc and Pmax
// come out within 2.2e-5.
const CellParameters kModule{1, 4.3974285959709989e-8, 1.4083887315897464, 4.6, 5146.8655077214236,
                             162.93503865398673, 328.15};
// A large cell of Isc about 8 A (I0 = 2.36e-9 A, a = 27 mV).
const CellParameters kCell8A{100, 2.36e-11, 0.08, 0.00181, 1023, 1.05, 298.15};

const std::vector<Case> kCases = {
    {"published module", {kModule, {1e-4, -5.5, 3.28}, 1},
     {-200, -6.5, -5.6, -5.0, -1, 0, 40, 65, 79.6, 79.646, 85},
     {0, 0.5, 1.3, 1.4071, 1.5, 3, 100, -0.2}},
    {"8 A cell, B 0.1, at 8.1 A", {kCell8A, {0.1, -15, 3}, 1},
     {-40, -16, -14, -5, -0.5, 0, 0.3, 0.5, 0.6, 0.7},
     {8.1, 8.0, 0, 4, 7.99, 9, 20, 1000, -5}},
    {"8 A cell at 200 W/m^2", {{100, 2.36e-11, 0.016, 0.00181, 5115, 1.05, 298.15}, {2e-3, -15, 3}, 1},
     {-30, -15.5, -10, 0, 0.5, 0.62},
     {0, 1.6, 1.7, 5, 8.24}},
    {"mismatch defaults", {{153, 1e-12, 0.0425, 0.004, 110, 1.0, 298.15},
                           {1.036748445065697e-4, -5.527260068445654, 3.284628553041425}, 1},
     {-8, -5.6, -5.5, -3, 0, 0.4, 0.6, 0.65},
     {0, 3, 6.5, 6.6, 7, 50}},
    {"no series resistance", {{100, 2.36e-11, 0.08, 0, 1023, 1.05, 298.15}, {0.1, -15, 3}, 1},
     {-14.999, -14, -3, 0, 0.5, 0.62},
     {0, 8, 8.1, 50, 1e4}},
    {"no breakdown", {kCell8A, {0, -15, 3}, 1},
     {-20, -1, 0, 0.5, 0.6},
     {0, 4, 8.1, 20}},
    {"exponent 0, large factor", {{1, 1e-12, 0.035, 0.5, 200, 1.3, 300}, {2, -5, 0}, 1},
     {-50, -1, 0, 0.3, 0.55},
     {0, 0.01, 0.05, 1}},
    // A small exponent: 10 kA (V = VBR - 2 V) flows within 1e-19 of VBR.
    {"small exponent, a string's current",
     {{1.8347255633728881, 3.131502266463874e-11, 0.027117960052604351, 1.8412247656921199e-4, 4356.2395843840613,
       1.4932204902263231, 295.44505114257953},
      {3.7775741804325692e-05, -4.7398156591561644, 0.59956195587544325},
      1},
     {-6.7398156591561644, -5.5, -4.74, 0, 0.5},
     {0, 0.04, 1000, 10000}},
    // Rs G beyond 1e19: the diode voltage barely moves from short to open
    // circuit, the maximum power point is found in the current.
    {"huge series resistance", {{0.5, 1e-13, 0.01, 1e20, 5e4, 1, 300}, {0.1, -5.5, 3.28}, 1},
     {-10, 0, 0.3, 0.65},
     {0, 1e-21, 6e-21}},
    {"60-cell module", {{243, 3e-13, 0.037, 0.003, 300, 1.1, 318.15}, {5e-3, -12, 4.5}, 60},
     {-800, -700, -100, 0, 20, 35, 38, 40},
     {0, 4, 8.9, 9.5, 30}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class BreakdownCases : public ::testing::TestWithParam<Case> {};

// |got - exact| within 1e-15 of |exact|, or of the floor below it.
void expectClose(double got, const mp& exact, const mp& floor, const char* what, double at)
{
    const mp scale = std::max(mp(abs(exact)), floor);
    EXPECT_LE(abs(mp(got) - exact), mp(1e-15) * scale)
        << what << " at " << at << ": " << got << ", exact " << exact.str(20);
}

TEST_P(BreakdownCases, PointsMatchFiftyDigitValues)
{
    const Case& c = GetParam();
    const Exact e(c.cell);
    const mp Isc = e.current(e.diodeAtVoltage(0));
    for (const double V : c.V) {
        const auto r = pointAtVoltage(c.cell, V);
        if (c.cell.cell.Rs == 0 && e.asymptote && V <= static_cast<double>(e.VBR)) {
            ASSERT_FALSE(r) << V;
            EXPECT_EQ(r.why().kind, ReverseWhy::Kind::BelowBreakdown);
            continue;
        }
        ASSERT_TRUE(r) << V;
        const mp Vd = e.diodeAtVoltage(V);
        EXPECT_EQ(r->V, V);
        expectClose(r->I, e.current(Vd), Isc * 1e-6, "I", V);
        expectClose(r->Vd, Vd, 1e-6, "Vd", V);
    }
    for (const double I : c.I) {
        const auto r = pointAtCurrent(c.cell, I);
        ASSERT_TRUE(r) << I;
        const mp Vd = e.diodeAtCurrent(I);
        EXPECT_EQ(r->I, I);
        expectClose(r->V, Vd - e.Rs * I, 1e-6, "V", I);
        expectClose(r->Vd, Vd, 1e-6, "Vd", I);
    }
}

TEST_P(BreakdownCases, FiguresMatchFiftyDigitValues)
{
    const Case& c = GetParam();
    if (c.cell.cells != 1) GTEST_SKIP() << "figures are a cell's";
    const Exact e(c.cell);
    const ReferenceFigures f = breakdownFigures(c.cell.cell, c.cell.breakdown);
    ASSERT_FALSE(f.invalid);
    EXPECT_TRUE(f.notes.empty());
    const mp Vdsc = e.diodeAtVoltage(0), Isc = e.current(Vdsc);
    const mp Vdoc = e.diodeAtCurrent(0), Voc = Vdoc;
    mp J, dI;
    e.current(Vdoc, J, dI);
    const mp Roc = e.Rs - 1 / dI;
    e.current(Vdsc, J, dI);
    const mp Rsc = e.Rs - 1 / dI;
    const mp Imp = e.maxPowerCurrent(Isc), Vmp = e.voltageAt(Imp), Pmax = Vmp * Imp;
    const std::pair<const char*, mp> expected[] = {
        {"Voc", Voc}, {"Isc", Isc}, {"Vmp", Vmp}, {"Imp", Imp}, {"Pmax", Pmax}, {"FF", Pmax / (Voc * Isc)},
        {"efficiency", 100 * Pmax / (mp(0.1) * c.cell.cell.S)}, {"Roc", Roc}, {"Rsc", Rsc}};
    for (const auto& [name, v] : expected) {
        const std::optional<double>* got = f.byName(name);
        ASSERT_TRUE(got && *got) << name;
        // Vmp sits where P is flat: 1e-15 of it is what the 170 halvings above resolve.
        EXPECT_LE(abs(mp(**got) - v), mp(1e-15) * abs(v)) << name << " = " << **got << ", exact " << v.str(20);
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, BreakdownCases, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string s = info.param.name;
    for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return s;
});

TEST(BreakdownFigures, PublishedModuleWithinItsPublishedDigits)
{
    const ReferenceFigures f = breakdownFigures(kModule, {1e-4, -5.5, 3.28});
    ASSERT_TRUE(f.Pmax && f.Isc && f.Voc);
    EXPECT_NEAR(*f.Pmax, 79.723, 79.723 * 1e-4);
    EXPECT_NEAR(*f.Isc, 1.4071, 1.4071 * 1e-4);
    EXPECT_NEAR(*f.Voc, 79.646, 79.646 * 1e-4);
}

TEST(BreakdownFigures, NoBreakdownIsTheReferenceSolverBitForBit)
{
    for (const CellParameters& p : {kModule, kCell8A, CellParameters{0.5, 1e-13, 10e-3, 10, 50e3, 1, 300}}) {
        const ReferenceFigures a = breakdownFigures(p, {0, -5.5, 3.28}), b = referenceFigures(p);
        for (const auto& info : kReferenceFigureInfo) EXPECT_EQ(*a.byName(info.name), *b.byName(info.name)) << info.name;
        const std::vector<double> V{-3, -0.2, 0, 0.3, 0.6};
        std::vector<double> J(V.size());
        ASSERT_TRUE(referenceCurve(p, V, J).ok());
        const auto curve = breakdownCurve({p, {0, -5.5, 3.28}, 1}, V);
        ASSERT_TRUE(curve);
        for (std::size_t i = 0; i < V.size(); ++i) EXPECT_EQ((*curve)[i], J[i]);
    }
}

TEST(BreakdownCurve, EveryPointIsThePointAtItsVoltage)
{
    const ReverseCell c{kCell8A, {0.1, -15, 3}, 1};
    std::vector<double> V;
    for (int i = 0; i <= 200; ++i) V.push_back(-16 + 16.7 * i / 200);
    const auto curve = breakdownCurve(c, V);
    ASSERT_TRUE(curve);
    for (std::size_t i = 0; i < V.size(); ++i) EXPECT_EQ((*curve)[i], -pointAtVoltage(c, V[i])->I) << V[i];
    // Without series resistance the points at or below VBR have no current.
    ReverseCell bare = c;
    bare.cell.Rs = 0;
    const auto bareCurve = breakdownCurve(bare, V);
    ASSERT_TRUE(bareCurve);
    for (std::size_t i = 0; i < V.size(); ++i) EXPECT_EQ((*bareCurve)[i].has_value(), V[i] > -15) << V[i];
}

// A curve's start for the next point is the polynomial through the points
// before: on even spacings by fixed weights (five or seven points, two
// spacings ahead), elsewhere by Neville's scheme; a repeated voltage leaves
// the points before it.  Each case's polynomial has the degree its points
// determine, so the start is its value at v up to roundings.
TEST(BreakdownCurve, StartIsThePolynomialThroughThePointsBefore)
{
    struct Case {
        const char* name;
        std::vector<double> V;  // newest first, as breakdownCurve keeps them
        double v;
        int degree;
    };
    const double h = 0.01;
    auto even = [h](int n) {
        std::vector<double> V;
        for (int j = 0; j < n; ++j) V.push_back(0.5 - j * h);
        return V;
    };
    std::vector<double> lastUneven = even(7);
    lastUneven[6] -= 0.3 * h;
    std::vector<double> repeated = even(7);
    repeated[2] = repeated[1];
    const Case cases[] = {
        {"seven even", even(7), 0.5 + 2 * h, 6},
        {"five even", even(5), 0.5 + 2 * h, 4},
        {"seven, the oldest spacing uneven", lastUneven, 0.5 + 2 * h, 6},
        {"seven, one spacing ahead", even(7), 0.5 + h, 6},
        {"a repeated voltage", repeated, 0.5 + 2 * h, 1},
    };
    for (const Case& k : cases) {
        // A polynomial of the case's degree with terms of order 1 over the
        // points' range.
        auto poly = [&k](double x) {
            double p = 0;
            for (int d = k.degree; d >= 0; --d) p = p * (x - 0.45) * 20 + (d % 2 ? -0.7 : 1.3) / (d + 1);
            return p;
        };
        std::vector<double> u;
        for (const double x : k.V) u.push_back(poly(x));
        const double want = poly(k.v);
        EXPECT_NEAR(detail::extrapolated(k.V.data(), u.data(), static_cast<int>(k.V.size()), k.v), want,
                    1e-10 * std::fabs(want))
            << k.name;
    }
}

// Near Voc the current is a small difference of the diode's and the
// photocurrent: every point of the last 3 mV, on the floor of 1e-6 Isc.
TEST(BreakdownCurve, NearOpenCircuitEveryPointMatches)
{
    // The last cell's diode has x = Vd / a near 450 at Voc, where the
    // exponential's rounding grows with x, and no series resistance to damp it.
    for (const ReverseCell& c : {ReverseCell{kCell8A, {0.1, -15, 3}, 1}, ReverseCell{kModule, {1e-4, -5.5, 3.28}, 1},
                                 ReverseCell{{1, 1e-200, 0.03, 0, 1000, 1, 300}, {0.01, -10, 3}, 1}}) {
        const double Voc = *breakdownFigures(c.cell, c.breakdown).Voc;
        const Exact e(c);
        const mp Isc = e.current(e.diodeAtVoltage(0));
        for (int i = -300; i <= 30; ++i) {
            const double V = Voc + Voc * 4e-5 * i / 300;
            const auto r = pointAtVoltage(c, V);
            ASSERT_TRUE(r);
            expectClose(r->I, e.current(e.diodeAtVoltage(V)), Isc * 1e-6, "I", V);
        }
        expectClose(pointAtCurrent(c, 0)->V, e.voltageAt(0), 1e-6, "V", 0);
    }
}

// By Voc, where the current is 0.2 to 3 % of Isc: a small difference of the
// photocurrent and the diode's, beside the breakdown term, where the long
// double evaluation's rounding of x = Vd / a would leave too few digits and
// the point takes one step with the diode's argument exact (before the
// 113-bit finish): every point against 50 digits.
TEST(BreakdownCurve, ByOpenCircuitSmallCurrentsMatchFiftyDigits)
{
    for (const ReverseCell& c : {ReverseCell{kModule, {1e-4, -5.5, 3.28}, 1}, ReverseCell{kCell8A, {0.1, -15, 3}, 1},
                                 ReverseCell{{1, 1e-25, 0.03, 0.01, 1000, 1, 300}, {0.5, -10, 3}, 1}}) {
        const Exact e(c);
        const mp Isc = e.current(e.diodeAtVoltage(0));
        const double from = static_cast<double>(e.voltageAt(Isc * mp(0.03))), to = static_cast<double>(e.voltageAt(Isc * mp(0.002)));
        for (int i = 0; i <= 150; ++i) {
            const double V = from + (to - from) * i / 150;
            const auto r = pointAtVoltage(c, V);
            ASSERT_TRUE(r) << V;
            const mp Vd = e.diodeAtVoltage(V);
            expectClose(r->I, e.current(Vd), Isc * 1e-6, "I", V);
            expectClose(r->Vd, Vd, 1e-6, "Vd", V);
        }
    }
}

// A whole curve from VBR - 1 V to Voc, 1000 points, against 50 digits at
// every point: the continuation's paths (the hint's own grid point, Newton
// from the hint, the final step in double, in long double with double or
// extended exponentials, the 113-bit finish at Voc) all meet there, in
// reverse bias, at the asymptote, across Vd = 0 and through the knee; and
// each point is the point asked alone.  One cell's diode has x = Vd / a
// near 55 at its knee, where an error in x moves e^x 55 times as much; the
// module without breakdown takes the long double path alone.  The last two
// are modules whose VBR times the cells in series is no double (the
// double evaluation's VBR is that product rounded).
TEST(BreakdownCurve, WholeCurveEveryPointMatchesFiftyDigits)
{
    const ReverseCell cells[] = {{kCell8A, {0.1, -15, 3}, 1},
                                 {kModule, {1e-4, -5.5, 3.28}, 1},
                                 {{1, 1e-25, 0.03, 0.01, 1000, 1, 300}, {0.01, -10, 3}, 1},
                                 {{243, 3e-13, 0.037, 0.003, 300, 1.1, 318.15}, {0, -12, 4.5}, 60},
                                 {{0.5, 1e-13, 0.01, 10, 50000, 1, 300}, {1.036748445065697e-4, -5.527260068445654, 3.284628553041425}, 1},
                                 {{243, 3e-13, 0.037, 0.003, 300, 1.1, 318.15}, {5e-3, -12, 4.5}, 60},
                                 {{0.5, 1e-13, 0.01, 10, 50000, 1, 300}, {1.036748445065697e-4, -5.527260068445654, 3.284628553041425}, 72},
                                 {{243, 3e-13, 0.037, 0.003, 300, 1.1, 318.15}, {5e-3, -12.345678901234567, 4.5}, 37}};
    for (const ReverseCell& c : cells) {
        const Exact e(c);
        const mp Isc = e.current(e.diodeAtVoltage(0));
        const double Voc = static_cast<double>(e.voltageAt(0)), lowest = static_cast<double>(e.VBR) - 1;
        std::vector<double> V(1000);
        for (std::size_t i = 0; i < V.size(); ++i) V[i] = lowest + (Voc - lowest) * static_cast<double>(i) / 999;
        const auto curve = breakdownCurve(c, V);
        ASSERT_TRUE(curve);
        for (std::size_t i = 0; i < V.size(); ++i) {
            ASSERT_TRUE((*curve)[i]) << V[i];
            expectClose(-*(*curve)[i], e.current(e.diodeAtVoltage(V[i])), Isc * 1e-6, "I", V[i]);
            EXPECT_EQ(*(*curve)[i], -pointAtVoltage(c, V[i])->I) << V[i];
        }
    }
}

// The knee of a cell whose diode has x = Vd / a near 55 there: every point
// of the band where the diode takes 5 to 60 % of the photocurrent, where
// the final step in double must count an error in x 55 times in e^x (it
// carries over to the current while the diode's share is large).
TEST(BreakdownCurve, KneeOfALargeExponentCellMatchesFiftyDigits)
{
    const ReverseCell c{{1, 1e-25, 0.03, 0.01, 1000, 1, 300}, {0.01, -10, 3}, 1};
    const Exact e(c);
    const mp Isc = e.current(e.diodeAtVoltage(0));
    const double from = static_cast<double>(e.voltageAt(Isc * mp(0.95))), to = static_cast<double>(e.voltageAt(Isc * mp(0.4)));
    std::vector<double> V(400);
    for (std::size_t i = 0; i < V.size(); ++i) V[i] = from + (to - from) * static_cast<double>(i) / 399;
    const auto curve = breakdownCurve(c, V);
    ASSERT_TRUE(curve);
    for (std::size_t i = 0; i < V.size(); ++i) {
        ASSERT_TRUE((*curve)[i]) << V[i];
        expectClose(-*(*curve)[i], e.current(e.diodeAtVoltage(V[i])), Isc * 1e-6, "I", V[i]);
    }
}

// Voltages in no order, unevenly spaced and repeated (a measured curve's,
// as the two-diode fit passes them): each point is still the point asked
// alone, bit for bit, whatever start its neighbours gave it.
TEST(BreakdownCurve, UnorderedVoltagesGiveThePointsAskedAlone)
{
    const ReverseCell c{kCell8A, {0.1, -15, 3}, 1};
    std::vector<double> V;
    std::mt19937_64 rng(35);
    std::uniform_real_distribution<double> any(-16, 0.62);
    for (int i = 0; i < 150; ++i) V.push_back(-16 + 16.6 * std::pow(i / 149.0, 0.7));
    for (int i = 0; i < 60; ++i) V.push_back(any(rng));
    V.insert(V.end(), {0.3, 0.3, 0.3, -15.2, 0.3, -14.999});
    const auto curve = breakdownCurve(c, V);
    ASSERT_TRUE(curve);
    for (std::size_t i = 0; i < V.size(); ++i) EXPECT_EQ((*curve)[i], -pointAtVoltage(c, V[i])->I) << V[i];
}

// Cells drawn over realistic ranges, breakdown and all, each at voltages
// from VBR - 2 V to past Voc and currents from -Isc to 5 Isc: the paths no
// one chose (near the asymptote, across Vd = 0, the 113-bit finish).
TEST(BreakdownCurve, RandomRealisticCellsMatchFiftyDigitValues)
{
    std::mt19937_64 rng(2012027);
    auto logUniform = [&rng](double lo, double hi) {
        return std::pow(10.0, std::uniform_real_distribution<double>(std::log10(lo), std::log10(hi))(rng));
    };
    auto uniform = [&rng](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    for (int k = 0; k < 40; ++k) {
        const ReverseCell c{{logUniform(0.1, 200), logUniform(1e-15, 1e-8), logUniform(1e-3, 0.05),
                             k % 5 == 0 ? 0 : logUniform(1e-4, 1), logUniform(10, 1e5), uniform(0.9, 2), uniform(250, 350)},
                            {logUniform(1e-5, 1), uniform(-30, -3), uniform(0.5, 5)},
                            k % 7 == 0 ? 36 : 1};
        SCOPED_TRACE(::testing::Message() << "cell " << k);
        const Exact e(c);
        const mp Isc = e.current(e.diodeAtVoltage(0));
        const double Voc = static_cast<double>(e.voltageAt(0));
        const double VBR = static_cast<double>(e.VBR);
        for (int i = 0; i < 12; ++i) {
            const double V = VBR - 2 + (Voc + 0.05 - VBR + 2) * i / 11;
            const auto r = pointAtVoltage(c, V);
            if (c.cell.Rs == 0 && V <= VBR) {
                EXPECT_FALSE(r);
                continue;
            }
            ASSERT_TRUE(r) << V;
            const mp Vd = e.diodeAtVoltage(V);
            expectClose(r->I, e.current(Vd), Isc * 1e-6, "I", V);
            expectClose(r->Vd, Vd, 1e-6, "Vd", V);
        }
        for (int i = 0; i < 8; ++i) {
            const double I = static_cast<double>(Isc) * (-1 + 6.0 * i / 7);
            const auto r = pointAtCurrent(c, I);
            ASSERT_TRUE(r) << I;
            const mp Vd = e.diodeAtCurrent(I);
            expectClose(r->V, Vd - e.Rs * I, 1e-6, "V", I);
        }
    }
}

// Cells at the ends of the double range: every point and figure is a
// finite value or a reason (no NaN, no exception from the 113-bit finish
// or the root finders).
TEST(BreakdownReasons, ExtremeCellsGiveValuesOrReasons)
{
    const CellParameters base{0.5, 1e-13, 0.01, 10, 5e4, 1, 300};
    const Breakdown b{0.1, -5.5, 3.28};
    std::vector<ReverseCell> cells;
    for (const auto& [field, value] : std::vector<std::pair<double CellParameters::*, double>>{
             {&CellParameters::Rs, 1e300}, {&CellParameters::Rs, 0}, {&CellParameters::n, 1e-300},
             {&CellParameters::T, 1e-300}, {&CellParameters::n, 1e300}, {&CellParameters::Jph, 1e300},
             {&CellParameters::Jph, 0}, {&CellParameters::Rsh, 1e-300}, {&CellParameters::Jo, 1e300},
             {&CellParameters::Jo, 0}, {&CellParameters::S, 1e300}}) {
        ReverseCell c{base, b, 1};
        c.cell.*field = value;
        cells.push_back(c);
    }
    for (const Breakdown& other : {Breakdown{0.1, -1e300, 3.28}, Breakdown{0.1, -1e-300, 3.28}, Breakdown{0.1, -5.5, 1e300},
                                   Breakdown{1e-300, -5.5, 3.28}, Breakdown{1e300, -5.5, 0}})
        cells.push_back({base, other, 1});
    cells.push_back({base, b, 100000});
    for (const ReverseCell& c : cells) {
        for (const double x : {-1e308, -6.0, 0.0, 0.6, 1e308}) {
            for (const auto& r : {pointAtVoltage(c, x), pointAtCurrent(c, x)}) {
                if (r)
                    EXPECT_TRUE(std::isfinite(r->V) && std::isfinite(r->I) && std::isfinite(r->Vd)) << x;
                else
                    EXPECT_FALSE(std::isnan(r.why().value)) << x;
            }
        }
        const ReferenceFigures f = breakdownFigures(c.cell, c.breakdown);
        for (const auto& info : kReferenceFigureInfo) {
            const std::optional<double>* v = f.byName(info.name);
            EXPECT_TRUE(*v ? std::isfinite(**v) : f.note(info.name).has_value() || f.invalid.has_value()) << info.name;
        }
    }
}

TEST(BreakdownReasons, BadCellsAndValues)
{
    using Kind = ReverseWhy::Kind;
    const struct {
        ReverseCell cell;
        double V;
        Kind kind;
        int field;
    } rows[] = {
        {{kCell8A, {-1e-3, -15, 3}, 1}, 0, Kind::BreakdownOutOfDomain, kBreakdownFactor},
        {{kCell8A, {0.1, 0, 3}, 1}, 0, Kind::BreakdownOutOfDomain, kBreakdownVoltage},
        {{kCell8A, {0.1, 2, 3}, 1}, 0, Kind::BreakdownOutOfDomain, kBreakdownVoltage},
        {{kCell8A, {0.1, -15, -1}, 1}, 0, Kind::BreakdownOutOfDomain, kBreakdownExp},
        {{kCell8A, {NAN, -15, 3}, 1}, 0, Kind::BreakdownNotFinite, kBreakdownFactor},
        {{kCell8A, {0.1, -INFINITY, 3}, 1}, 0, Kind::BreakdownNotFinite, kBreakdownVoltage},
        {{kCell8A, {20, -15, 3}, 1}, 0, Kind::BreakdownNotMonotone, kBreakdownFactor},
        {{{100, 2.36e-11, 0.08, 0.01, -5, 1, 300}, {0.1, -15, 3}, 1}, 0, Kind::CellInvalid, -1},
        {{kCell8A, {0.1, -15, 3}, 0}, 0, Kind::CellsOutOfRange, -1},
        {{kCell8A, {0.1, -15, 3}, 1}, NAN, Kind::ValueNotFinite, -1},
        {{{100, 2.36e-11, 0.08, 0, 1023, 1.05, 298.15}, {0.1, -15, 3}, 1}, -15, Kind::BelowBreakdown, -1},
    };
    for (const auto& row : rows) {
        const auto r = pointAtVoltage(row.cell, row.V);
        ASSERT_FALSE(r) << static_cast<int>(row.kind);
        EXPECT_EQ(r.why().kind, row.kind);
        EXPECT_EQ(r.why().field, row.field);
        EXPECT_FALSE(std::isnan(r.why().value));
    }
    // A dark cell (no shunt, diode only) saturates at IL + I0 in reverse.
    const ReverseCell dark{{1, 1e-12, 0, 0.01, INFINITY, 1, 300}, {0.1, -15, 3}, 1};
    const auto beyond = pointAtCurrent(dark, 1e-11);
    ASSERT_FALSE(beyond);
    EXPECT_EQ(beyond.why().kind, Kind::CurrentOutOfReach);
    EXPECT_EQ(beyond.why().value, 1e-12);
    EXPECT_TRUE(pointAtCurrent(dark, 0.5e-12));
    // No diode and no shunt: no voltage belongs to a current.
    const auto none = pointAtCurrent({{1, 0, 0.01, 0.01, INFINITY, 1, 300}, {}, 1}, 0);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.why().kind, Kind::NoConduction);
}

}  // namespace
