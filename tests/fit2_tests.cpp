// The two-diode fit on synthetic curves of known cells: it reaches the
// optimum (a sum of squares no larger than the true parameters'), its 95 %
// intervals hold the true values at least 90 % of the time over noise
// draws, and its comparison prefers the model the curve was made with.
#include <gtest/gtest.h>

#include "text/fittext.h"

#include <cmath>
#include <random>
#include <vector>

#include "core/fit2.h"
#include "core/reversebias.h"

using namespace brenvik;

namespace {

struct Truth {
    const char* name;
    CellParameters cell;
    SecondDiode d2;
    double Vlo, Vhi;
    int points;
    double noise;  // lit: absolute, share of Isc; dark: relative
};

// Both with a second diode that carries a real share of the current near
// the knee (1 cm^2, 300 K).
const Truth kLit{"lit", {1, 1e-13, 0.035, 0.5, 1000, 1, 300}, {1e-8, 2}, -0.1, 0.7, 80, 2e-4};
const Truth kDark{"dark", {1, 1e-13, 0, 0.5, 1e5, 1, 300}, {1e-8, 2}, 0.02, 0.75, 60, 0.01};

// The curve in the measurement's sign (photocurrent positive), with noise.
std::vector<MeasuredPoint> curve(const Truth& t, std::mt19937_64* rng)
{
    std::normal_distribution<double> gauss(0, 1);
    std::vector<MeasuredPoint> p;
    const double Isc = t.cell.Jph * t.cell.S;
    for (int i = 0; i < t.points; ++i) {
        const double V = t.Vlo + (t.Vhi - t.Vlo) * i / (t.points - 1);
        const auto r = pointAtVoltage(ReverseCell{t.cell, {}, 1}, V, t.d2);
        double I = r->I;
        if (rng) I = Isc > 0 ? I + t.noise * Isc * gauss(*rng) : I * (1 + t.noise * gauss(*rng));
        p.push_back({V, I});
    }
    return p;
}

void PrintTo(const Truth& t, std::ostream* os) { *os << t.name; }

bool inside(const ParameterInterval& iv, double v) { return iv.lo <= v && v <= iv.hi; }

class TwoDiodeFitCases : public ::testing::TestWithParam<Truth> {};

TEST_P(TwoDiodeFitCases, NoiselessCurveGivesTheCellBack)
{
    const Truth& t = GetParam();
    const auto fit = fitTwoDiode(curve(t, nullptr), t.cell.S, t.cell.T);
    ASSERT_TRUE(fit) << messageText(fitWhyMessage(fit.why()));
    EXPECT_NEAR(fit->cell.Jo / t.cell.Jo, 1, 1e-4);
    EXPECT_NEAR(fit->diode2.Jo2 / t.d2.Jo2, 1, 1e-4);
    EXPECT_NEAR(fit->cell.Rs / t.cell.Rs, 1, 1e-4);
    EXPECT_EQ(fit->cell.n, 1);
    EXPECT_EQ(fit->diode2.n2, 2);
    EXPECT_EQ(fit->dark, t.cell.Jph == 0);
    if (t.cell.Jph > 0) {
        EXPECT_NEAR(fit->cell.Jph / t.cell.Jph, 1, 1e-6);
    }
    EXPECT_EQ(fit->interval[kFit2N].lo, 1);
    EXPECT_EQ(fit->interval[kFit2N2].hi, 2);
    // The single-diode model cannot follow the two slopes: BIC says so.
    EXPECT_TRUE(fit->twoDiodePreferred());
    EXPECT_LT(fit->residualRms, fit->singleResidualRms * 1e-2);
}

// Over noise draws: the optimum reached every time, the intervals cover.
TEST_P(TwoDiodeFitCases, OptimumReachedAndIntervalsCover)
{
    const Truth& t = GetParam();
    const bool dark = t.cell.Jph == 0;
    std::mt19937_64 rng(20270102);
    constexpr int kDraws = 100;
    int held[kFit2Count] = {};
    const double truth[kFit2Count] = {t.cell.Jo, t.cell.Jph, t.cell.Rs, t.cell.Rsh, t.cell.n, t.d2.Jo2, t.d2.n2};
    for (int draw = 0; draw < kDraws; ++draw) {
        const auto points = curve(t, &rng);
        const auto fit = fitTwoDiode(points, t.cell.S, t.cell.T);
        ASSERT_TRUE(fit) << draw;
        const double trueSsr = twoDiodeSumOfSquares(points, t.cell, t.d2, dark);
        const double fitSsr = twoDiodeSumOfSquares(points, fit->cell, fit->diode2, dark);
        EXPECT_LE(fitSsr, trueSsr * (1 + 1e-9)) << draw;
        for (int k = 0; k < kFit2Count; ++k) held[k] += inside(fit->interval[static_cast<std::size_t>(k)], truth[k]);
    }
    for (int k = 0; k < kFit2Count; ++k) EXPECT_GE(held[k], 90) << "parameter " << k;
}

INSTANTIATE_TEST_SUITE_P(Curves, TwoDiodeFitCases, ::testing::Values(kLit, kDark),
                         [](const auto& info) { return std::string(info.param.name); });

// A single-diode curve: the second diode is not warranted (BIC), and with
// n free the fit finds the single-diode cell's n.
TEST(TwoDiodeFit, SingleDiodeCurveKeepsTheSingleModel)
{
    const Truth t{"one", {1, 1e-12, 0.035, 0.5, 1000, 1.3, 300}, {1e-15, 2}, -0.1, 0.85, 80, 2e-4};
    std::mt19937_64 rng(7);
    const auto points = curve(t, &rng);
    const auto fixed = fitTwoDiode(points, 1, 300);
    ASSERT_TRUE(fixed) << messageText(fitWhyMessage(fixed.why()));
    EXPECT_FALSE(fixed->twoDiodePreferred());
    TwoDiodeFitOptions o;
    o.freeN = true;
    o.n = 1.1;
    const auto free = fitTwoDiode(points, 1, 300, o);
    ASSERT_TRUE(free);
    EXPECT_EQ(free->unknowns, 6);
    EXPECT_NEAR(free->cell.n, 1.3, 0.05);
    EXPECT_LT(free->interval[kFit2N].lo, free->interval[kFit2N].hi);
}

TEST(TwoDiodeFit, RefusalsAreTheSingleFitsOrHeldIdealities)
{
    const std::vector<MeasuredPoint> few{{0, 1}, {0.1, 1}};
    const auto r = fitTwoDiode(few, 1, 300);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.why().kind, FitWhy::Kind::TooFewPoints);
    TwoDiodeFitOptions bad;
    bad.n2 = 0;
    EXPECT_FALSE(fitTwoDiode(curve(kLit, nullptr), 1, 300, bad));
    bad.n2 = 2;
    bad.n = NAN;
    EXPECT_FALSE(fitTwoDiode(curve(kLit, nullptr), 1, 300, bad));
}

}  // namespace
