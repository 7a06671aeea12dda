// The measured-curve reader and the curve fit.
#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <random>
#include <cmath>
#include <string>
#include <vector>

#include "core/fit.h"
#include "core/measured.h"
#include "support/synthetic_curves.h"

using namespace brenvik;

namespace {

struct ReadCase {
    const char* name;
    std::string text;
    double S;
    std::vector<MeasuredPoint> points;  // expected when error is empty
    std::string error;
};

const ReadCase kReadCases[] = {
    {"header V,I, comments, blank lines, CRLF", "# cell 7\r\nV,I\r\n\r\n0,0.01\r\n  # dark\r\n0.5,-0.002\r\n", 1,
     {{0, 0.01}, {0.5, -0.002}}, ""},
    {"header V,J scaled by the area", "V, J\n0.1, 0.02\n0.6,-1e-3\n", 2.5, {{0.1, 0.05}, {0.6, -2.5e-3}}, ""},
    {"no header, blanks around cells, sign", "\t0.25 , +3.5e-3 \n-0.1,4e-3", 1, {{0.25, 3.5e-3}, {-0.1, 4e-3}}, ""},
    {"lower-case header, duplicates kept", "v,i\n0.3,1\n0.3,1\n", 1, {{0.3, 1}, {0.3, 1}}, ""},
    {"not a number", "V,I\n0,0.01\n0.1,abc\n", 1, {}, "line 3: the current \"abc\" is not a number"},
    {"decimal comma", "0,5;0,01\n", 1, {}, "line 1: a row has two cells, V and the current; found 3"},
    {"infinite", "0,0.01\ninf,0\n", 1, {}, "line 2: the voltage \"inf\" is not a number"},
    {"short row", "V,I\n# x\n0.1\n", 1, {}, "line 3: a row needs two cells, V and the current; found one"},
    {"third column", "0,1\n0.1,0.9,7\n", 1, {}, "line 2: a row has two cells, V and the current; found 3"},
    {"empty cell", "0,\n", 1, {}, "line 1: the current \"\" is not a number"},
    {"unknown header", "V,P\n0,1\n", 1, {},
     "line 1: the header must be \"V,I\" (A) or \"V,J\" (A/cm^2), or the first row two numbers"},
    {"V,J without an area", "V,J\n0,1\n", 0, {}, "line 1: current densities (V,J) need a cell area S above 0 cm^2"},
    {"only comments", "# nothing\n\n", 1, {}, "the text holds no data rows"},
};

const CellParameters kStartup{0.5, 1e-13, 10e-3, 10, 50e3, 1, 300};

bool inside(const ParameterInterval& iv, double v) { return iv.lo <= v && v <= iv.hi; }

}  // namespace

TEST(MeasuredReader, Table)
{
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.name);
        const MeasuredRead r = readMeasuredCurve(c.text, c.S);
        EXPECT_EQ(r.error, c.error);
        ASSERT_EQ(r.points.size(), c.points.size());
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_EQ(r.points[i].V, c.points[i].V);
            EXPECT_EQ(r.points[i].I, c.points[i].I);
        }
    }
}

// Noisy synthetic curves, both conventions, shuffled, 20-200 points: every
// fit converges, finds the convention, and the 95 % intervals hold the true
// values at about that rate (200 intervals: 95 % +- 2 standard deviations,
// widened a little).
TEST(Fit, NoisyCurvesConvergeAndIntervalsCover)
{
    CurveSampler sampler(11);
    int covered = 0, intervals = 0;
    for (int i = 0; i < 40; ++i) {
        const CellParameters p = sampler.cell();
        const SyntheticCurve c = sampler.curve(p, sampler.count(20, 200));
        const FitResult r = fitCurve(c.points, p.S, p.T);
        ASSERT_EQ(r.error, "") << "curve " << i;
        EXPECT_EQ(r.convention == SignConvention::PhotocurrentPositive, c.photocurrentPositive);
        EXPECT_EQ(r.points, static_cast<int>(c.points.size()));
        EXPECT_GT(r.iterations, 0);
        // The noise is 0.1 % of Isc: the residual is about that.
        EXPECT_LT(r.rmse, 2e-3 * c.Isc);
        EXPECT_GT(r.rmse, 0.5e-3 * c.Isc);
        const double truth[5] = {p.Jo, p.Jph, p.Rs, p.Rsh, p.n};
        for (int k = 0; k < 5; ++k) {
            covered += inside(r.interval[static_cast<std::size_t>(k)], truth[k]);
            ++intervals;
        }
        ASSERT_TRUE(r.figures.Voc && r.figures.Pmax);
        EXPECT_NEAR(*r.figures.Voc, c.Voc, 0.01 * c.Voc);
    }
    const double rate = static_cast<double>(covered) / intervals;
    EXPECT_GE(rate, 0.88);
    EXPECT_LE(rate, 0.995);
}

TEST(Fit, NoiselessCurvesRecoverTheParameters)
{
    const CellParameters cells[] = {
        kStartup,
        {0.1, 1e-15, 40e-3, 0.5, 1e6, 1, 298},
        {10, 1e-8, 30e-3, 0.01, 50, 2, 350},
        {2, 1e-10, 20e-3, 1.5, 2e3, 1.4, 260},
    };
    CurveSampler sampler(3);
    for (const CellParameters& p : cells) {
        const SyntheticCurve c = sampler.curve(p, 60, 0.0);
        const FitResult r = fitCurve(c.points, p.S, p.T);
        ASSERT_EQ(r.error, "");
        const double fitted[5] = {r.cell.Jo, r.cell.Jph, r.cell.Rs, r.cell.Rsh, r.cell.n};
        const double truth[5] = {p.Jo, p.Jph, p.Rs, p.Rsh, p.n};
        for (int k = 0; k < 5; ++k) EXPECT_NEAR(fitted[k], truth[k], 1e-6 * truth[k]) << "parameter " << k;
        EXPECT_EQ(r.cell.S, p.S);
        EXPECT_EQ(r.cell.T, p.T);
    }
}

TEST(Fit, FieldTextsReadBackWithTheDecimalMark)
{
    CurveSampler sampler(5);
    const SyntheticCurve c = sampler.curve(kStartup, 40);
    const FitResult r = fitCurve(c.points, kStartup.S, kStartup.T, ',');
    ASSERT_EQ(r.error, "");
    const double fields[7] = {r.cell.S, r.cell.Jo, r.cell.Jph, r.cell.Rs, r.cell.Rsh, r.cell.n, r.cell.T};
    for (int i = 0; i < 7; ++i) {
        std::string t = r.fieldTexts[static_cast<std::size_t>(i)];
        EXPECT_EQ(t.find('.'), std::string::npos) << t;
        for (char& ch : t)
            if (ch == ',') ch = '.';
        double back = 0;
        std::from_chars(t.data(), t.data() + t.size(), back);
        EXPECT_EQ(back, fields[i]) << t;
    }
    EXPECT_EQ(r.fieldTexts[0], "0,5");
    EXPECT_EQ(r.fieldTexts[6], "300");
    EXPECT_EQ(shortestText(1e-13, '.'), "1e-13");
}

TEST(Fit, DuplicatePointsAreUsed)
{
    CurveSampler sampler(9);
    SyntheticCurve c = sampler.curve(kStartup, 30);
    const std::vector<MeasuredPoint> once = c.points;
    c.points.insert(c.points.end(), once.begin(), once.end());
    const FitResult r = fitCurve(c.points, kStartup.S, kStartup.T);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.points, 60);
}

TEST(Fit, ErrorsSayWhy)
{
    CurveSampler sampler(13);
    const SyntheticCurve full = sampler.curve(kStartup, 40, 1e-3, false);  // ascending V
    const double Voc = full.Voc;
    auto keep = [&full](auto pred) {
        std::vector<MeasuredPoint> out;
        for (const MeasuredPoint& p : full.points)
            if (pred(p.V)) out.push_back(p);
        return out;
    };
    std::vector<MeasuredPoint> spike = full.points;
    spike[20].I += (full.photocurrentPositive ? 1 : -1) * 0.5 * full.Isc;
    std::vector<MeasuredPoint> gap = keep([Voc](double V) { return V < 0.6 * Voc; });
    gap.push_back(full.points.back());
    struct Case {
        const char* name;
        std::vector<MeasuredPoint> points;
        std::string start;  // the message begins with this
    };
    const Case cases[] = {
        {"five points", {full.points.begin(), full.points.begin() + 5}, "too few points: 5, at least 6"},
        {"below Voc only", keep([Voc](double V) { return V < 0.9 * Voc; }), "all currents have one sign"},
        {"forward only", keep([Voc](double V) { return V > 0.5 * Voc; }), "no point near short circuit"},
        {"gap at Voc", gap, "no point near open circuit"},
        {"spike", spike, "the current is not monotonic in the voltage beyond noise"},
        {"one voltage", std::vector<MeasuredPoint>(8, MeasuredPoint{0.3, 1e-3}), "every point has the same voltage"},
    };
    for (const Case& c : cases) {
        const FitResult r = fitCurve(c.points, kStartup.S, kStartup.T);
        EXPECT_EQ(r.error.rfind(c.start, 0), 0u) << c.name << ": " << r.error;
        EXPECT_FALSE(r.figures.Voc.has_value()) << c.name;
    }
    EXPECT_EQ(fitCurve(full.points, 0, 300).error, "the area S must be a finite number above 0 cm^2");
    EXPECT_EQ(fitCurve(full.points, 0.5, NAN).error, "the temperature T must be a finite number above 0 K");
}

// A published measured curve: the 57 mm silicon cell of Easwarakhanthan et
// al. (1986), 33 degC, 26 points, photocurrent positive.  Its single-diode
// least-squares optimum is reported as RMSE 7.7301e-4 A (Iph 0.7608 A,
// I0 0.31-0.32 uA, Rs 0.0364-0.0365 ohm, Rsh 52.9-53.7 ohm, n about 1.48 with
// CODATA's k/q); a local optimum would show as a larger residual or other
// resistances.
TEST(Fit, PublishedCurveReachesTheKnownOptimum)
{
    const char* text =
        "V,I\n-0.2057,0.7640\n-0.1291,0.7620\n-0.0588,0.7605\n0.0057,0.7605\n0.0646,0.7600\n0.1185,0.7590\n"
        "0.1678,0.7570\n0.2132,0.7570\n0.2545,0.7555\n0.2924,0.7540\n0.3269,0.7505\n0.3585,0.7465\n"
        "0.3873,0.7385\n0.4137,0.7280\n0.4373,0.7065\n0.4590,0.6755\n0.4784,0.6320\n0.4960,0.5730\n"
        "0.5119,0.4990\n0.5265,0.4130\n0.5398,0.3165\n0.5521,0.2120\n0.5633,0.1035\n0.5736,-0.0100\n"
        "0.5833,-0.1230\n0.5900,-0.2100\n";
    const double S = 25.5;  // cm^2 (57 mm diameter); the fit of the current does not depend on it
    const MeasuredRead m = readMeasuredCurve(text, S);
    ASSERT_EQ(m.error, "");
    const FitResult r = fitCurve(m.points, S, 306.15);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.convention, SignConvention::PhotocurrentPositive);
    EXPECT_EQ(r.points, 26);
    EXPECT_LE(r.rmse, 7.7301e-4);
    EXPECT_GE(r.rmse, 7.7290e-4);
    EXPECT_NEAR(r.cell.Jph * S, 0.7608, 0.0001);
    EXPECT_NEAR(r.cell.Jo * S, 0.315e-6, 0.01e-6);
    EXPECT_NEAR(r.cell.Rs, 0.0365, 0.0002);
    EXPECT_NEAR(r.cell.Rsh, 53.3, 0.6);
    // n with this program's k/q (8.625e-5 V/K) against CODATA's (8.617e-5 V/K)
    EXPECT_NEAR(r.cell.n * 1.38e-23 / 1.6e-19, 1.48 * 1.380649e-23 / 1.602176634e-19, 0.01 * 8.6e-5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_GT(r.interval[static_cast<std::size_t>(k)].lo, 0);
        EXPECT_LT(r.interval[static_cast<std::size_t>(k)].hi, std::numeric_limits<double>::infinity());
    }
}

// Point sets of every shape and scale: a fit either succeeds with finite
// numbers or says why; it never gives NaN.
TEST(Fit, AnyPointsGiveNumbersOrAReason)
{
    std::mt19937_64 rng(17);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int t = 0; t < 300; ++t) {
        const double sV = std::pow(10, 5 * u(rng)), sI = std::pow(10, 8 * u(rng));
        std::vector<MeasuredPoint> p;
        for (int i = 0, n = 6 + static_cast<int>(rng() % 40); i < n; ++i) {
            const double V = sV * u(rng);
            const double I = t % 3 == 0 ? sI * u(rng) : t % 3 == 1 ? (V - 0.3 * sV) * sI : std::expm1(20 * V / sV) * sI - sI;
            p.push_back({V, I});
        }
        const FitResult r = fitCurve(p, std::pow(10, 3 * u(rng)), 300);
        if (!r.error.empty()) continue;
        for (double v : {r.cell.Jo, r.cell.Jph, r.cell.Rs, r.cell.Rsh, r.cell.n, r.rmse}) EXPECT_TRUE(std::isfinite(v)) << t;
        for (const ParameterInterval& iv : r.interval) EXPECT_TRUE(iv.lo <= iv.hi) << t;
    }
}
