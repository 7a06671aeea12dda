// The analysis window's model beyond the seven fields: breakdown, the
// second diode and the reverse-bias stretch of the curves, through the
// reference curve, the family and slider, the pins and the two-diode fit.
// The plain model (B = 0, Jo2 = 0, from -0.2 V) must be today's bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/analysismodel.h"
#include "analysis/axes.h"
#include "analysis/physics.h"
#include "core/conditions.h"
#include "plot/nullcanvas.h"
#include "text/numtext.h"
#include "support/cells.h"

using namespace brenvik;
using namespace brenvik::analysis;

namespace {

PressRecord pressOf(const FieldTexts& texts)
{
    NullCanvas canvas;
    return recordPress(texts, '.', canvas, {}, 1);
}

std::string says(const Result<Done, Message>& r) { return r ? std::string() : messageText(r.why()); }

CellPhysics withBreakdown(double B, double lowest, double VBR = -5.5)
{
    CellPhysics p;
    p.breakdown = {B, VBR, 3.28};
    p.lowest = lowest;
    return p;
}

CellPhysics withSecondDiode(double Jo2, double n2 = 2)
{
    CellPhysics p;
    p.diode2 = {Jo2, n2};
    return p;
}

// The exact current the curve must hold at V (photocurrent positive).
double exactAt(const CellParameters& cell, const CellPhysics& p, double V)
{
    const auto r = pointAtVoltage(ReverseCell{cell, p.breakdown, 1}, V, p.diode2);
    EXPECT_TRUE(r) << V;
    return r ? r->I : 0;
}

}  // namespace

TEST(CellPhysics, PlainModelIsTodaysCurveBitForBit)
{
    const CellParameters cell = cellWith("Rs=2");
    const ReferenceCurve today = referenceCurveOf(cell);
    // B = 0 with any VBR and M, Jo2 = 0 with any n2: still plain.
    for (const CellPhysics& p : {CellPhysics{}, withBreakdown(0, kSweepLowest, -12), withSecondDiode(0, 3.5)}) {
        ASSERT_TRUE(p.plain());
        const ReferenceCurve c = physicsCurveOf(cell, p);
        EXPECT_EQ(c.V, today.V);
        EXPECT_EQ(c.I, today.I);
        EXPECT_EQ(c.figures.Pmax, today.figures.Pmax);
        EXPECT_EQ(c.figures.Voc, today.figures.Voc);
    }
    // Run into reverse bias without breakdown: the sweep's part unchanged.
    const ReferenceCurve longer = physicsCurveOf(cell, withBreakdown(0, -3));
    ASSERT_EQ(longer.V.size(), today.V.size() + kReversePoints);
    EXPECT_EQ(longer.V.front(), -3);
    EXPECT_LT(longer.V[kReversePoints - 1], kSweepLowest);
    EXPECT_TRUE(std::equal(today.I.begin(), today.I.end(), longer.I.begin() + kReversePoints));
    EXPECT_EQ(longer.figures.Pmax, today.figures.Pmax);

    // The model and its slider with the plain model set: as before.
    AnalysisModel m;
    m.setPress(pressOf(kStartupFieldTexts));
    const ReferenceCurve before = m.reference();
    m.setPhysics(CellPhysics{});
    EXPECT_EQ(m.reference().I, before.I);
    ASSERT_EQ(says(m.setFamily(3, "1", "100", "3", true, '.')), "");
    std::vector<double> I;
    ASSERT_TRUE(m.sliderReason(m.sliderValue(300), I));
    const auto slider = m.sliderCurve(m.sliderValue(300));
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->V, m.sweepV());
    EXPECT_EQ(slider->I, I);
}

TEST(CellPhysics, ReverseBiasCurveReachesTheBreakdownExactly)
{
    const CellParameters cell = kStartupCell;  // Rs = 10 Ω
    const CellPhysics p = withBreakdown(0.1, -6);
    AnalysisModel m;
    m.setPress(pressOf(kStartupFieldTexts));
    m.setPhysics(p);
    const ReferenceCurve& c = m.reference();
    ASSERT_TRUE(c.error.empty()) << messageText(c.error);
    EXPECT_EQ(c.V.front(), -6);
    EXPECT_EQ(m.sweepV(), c.V);
    // Every point is the exact solver's.
    for (std::size_t i : {std::size_t{0}, std::size_t{150}, std::size_t{kReversePoints - 1}, c.V.size() - 1})
        EXPECT_EQ(c.I[i], exactAt(cell, p, c.V[i])) << c.V[i];
    EXPECT_EQ(c.figures.Voc, breakdownFigures(cell, p.breakdown).Voc);
    // Past VBR the current runs up the asymptote: far above the
    // photocurrent, the shunt's current alone a hundredth of it.
    const double IL = cell.Jph * cell.S;
    EXPECT_GT(c.I.front(), 5 * IL);
    const auto atMinusFour = std::lower_bound(c.V.begin(), c.V.end(), -4.0) - c.V.begin();
    EXPECT_LT(c.I[static_cast<std::size_t>(atMinusFour)], 2 * IL);

    // Without series resistance no current exists at V <= VBR: those points
    // are left out, and the ones just above climb without bound.
    const ReferenceCurve hard = physicsCurveOf(cellWith("Rs=0"), withBreakdown(0.1, -6));
    ASSERT_TRUE(hard.error.empty()) << messageText(hard.error);
    EXPECT_GT(hard.V.front(), -5.5);
    EXPECT_GT(hard.I.front(), 100 * IL);
    for (double I : hard.I) EXPECT_TRUE(std::isfinite(I));
}

TEST(CellPhysics, DarkTwoDiodeCurveShowsTwoSlopesOnTheLogAxis)
{
    // Dark, recombination below 0.35 V, diffusion above: on a log |I| axis
    // ln|I| rises by 1/(n2 Vt) per volt, then by 1/(n Vt).
    const CellParameters dark = cellWith("Jph=0 S=1 Rs=0.01 Rsh=1e9");
    const CellPhysics p = withSecondDiode(1e-9, 2);
    const ReferenceCurve c = physicsCurveOf(dark, p);
    ASSERT_TRUE(c.error.empty()) << messageText(c.error);
    const double Vt = kBoltzmann * dark.T / kCharge;
    auto slope = [&](double v0, double v1) {
        const auto i0 = static_cast<std::size_t>(std::lower_bound(c.V.begin(), c.V.end(), v0) - c.V.begin());
        const auto i1 = static_cast<std::size_t>(std::lower_bound(c.V.begin(), c.V.end(), v1) - c.V.begin());
        return (std::log(std::fabs(c.I[i1])) - std::log(std::fabs(c.I[i0]))) / (c.V[i1] - c.V[i0]);
    };
    EXPECT_NEAR(slope(0.15, 0.25) * 2 * Vt, 1, 0.05);
    EXPECT_NEAR(slope(0.6, 0.7) * Vt, 1, 0.05);
    // At 0.2 V the second diode carries the current, not the first.
    const ReferenceCurve single = physicsCurveOf(dark, CellPhysics{});
    ASSERT_EQ(c.V[400], single.V[400]);
    EXPECT_GT(std::fabs(c.I[400]), 50 * std::fabs(single.I[400]));
    // The log axis spans both stretches: down to the recombination current
    // at the lowest voltages shown.
    const LogRange decades = logCurrentRange({{"", c.V, c.I}});
    EXPECT_LE(decades.low, std::fabs(c.I[std::size_t{250}]));
    EXPECT_GE(decades.high, std::fabs(c.I.back()));
}

TEST(CellPhysics, EntriesAreReadOrRefusedWithTheirReason)
{
    struct Case {
        const char* what;
        PhysicsTexts texts;
        const char* reason;  // "" for a model
    };
    const Case cases[] = {
        {"plain", {false, "x", "x", "0", "-5.5", "3.28", false, "x"}, ""},
        {"two-diode", {true, "1e-8", "2", "0", "-5.5", "3.28", false, ""}, ""},
        {"reverse", {false, "", "", "0.1", "-5.5", "3.28", true, "-6"}, ""},
        {"B not a number", {false, "", "", "b", "-5.5", "3.28", false, ""}, "B"},
        {"Jo2 not a number", {true, "", "2", "0", "-5.5", "3.28", false, ""}, "Jo2"},
        {"n2 not a number", {true, "1e-8", "two", "0", "-5.5", "3.28", false, ""}, "n2"},
        {"lowest not a number", {false, "", "", "0", "-5.5", "3.28", true, "low"}, "Lowest voltage"},
        {"B negative", {false, "", "", "-0.1", "-5.5", "3.28", false, ""}, "must not be negative"},
        {"VBR not negative", {false, "", "", "0.1", "0", "3.28", false, ""}, "below 0 V"},
        {"M negative", {false, "", "", "0.1", "-5.5", "-1", false, ""}, "must not be negative"},
        {"B too large", {false, "", "", "20", "-5.5", "3.28", false, ""}, "too large"},
        {"Jo2 negative", {true, "-1e-8", "2", "0", "-5.5", "3.28", false, ""}, "Jo2 must not be negative"},
        {"n2 zero", {true, "1e-8", "0", "0", "-5.5", "3.28", false, ""}, "n2 must be above 0"},
        {"lowest at the sweep", {false, "", "", "0", "-5.5", "3.28", true, "-0.2"}, "lowest voltage"},
        {"lowest too low", {false, "", "", "0", "-5.5", "3.28", true, "-20000"}, "lowest voltage"},
    };
    for (const Case& c : cases) {
        const auto p = readPhysics(c.texts, '.');
        if (!*c.reason) {
            EXPECT_TRUE(p) << c.what << ": " << (p ? "" : messageText(p.why()));
            continue;
        }
        ASSERT_FALSE(p) << c.what;
        EXPECT_NE(messageText(p.why()).find(c.reason), std::string::npos) << c.what << ": " << messageText(p.why());
    }
    // A single-diode choice has no second diode, whatever its entries hold.
    const auto single = readPhysics({false, "1e-8", "3", "0", "-5.5", "3.28", false, ""}, '.');
    ASSERT_TRUE(single);
    EXPECT_TRUE(single->plain());
    const auto comma = readPhysics({true, "1,5e-8", "2,5", "0,1", "-5,5", "3,28", true, "-6,5"}, ',');
    ASSERT_TRUE(comma);
    EXPECT_EQ(comma->diode2.Jo2, 1.5e-8);
    EXPECT_EQ(comma->diode2.n2, 2.5);
    EXPECT_EQ(comma->lowest, -6.5);
}

TEST(CellPhysics, FamilyAndSliderOverTheModelsCoefficients)
{
    AnalysisModel m;
    m.setPress(pressOf(kStartupFieldTexts));
    const CellParameters cell = m.baseCell();
    CellPhysics base = withBreakdown(0.1, -8);
    base.diode2 = {1e-9, 2};
    m.setPhysics(base);
    for (const int parameter : {kFamilyBreakdownFactor, kFamilyBreakdownVoltage, kFamilyBreakdownExp, kFamilyJo2, kFamilyN2}) {
        const FamilyRange r = defaultFamilyRange(parameter);
        ASSERT_EQ(says(m.setFamily(parameter, numberText(r.from), numberText(r.to), "3", r.logarithmic, '.')), "")
            << parameterLabel(parameter);
        ASSERT_EQ(m.familyCurves().size(), 3u);
        for (std::size_t k : {std::size_t{0}, std::size_t{2}}) {
            const FamilyCurve& f = m.familyCurves()[k];
            CellPhysics p = base;
            double* member[] = {&p.breakdown.factor, &p.breakdown.voltage, &p.breakdown.exp, &p.diode2.Jo2, &p.diode2.n2};
            *member[parameter - kFamilyBreakdownFactor] = f.value;
            const ReferenceCurve want = physicsCurveOf(cell, p);
            ASSERT_TRUE(f.curve.error.empty()) << parameterLabel(parameter) << ": " << messageText(f.curve.error);
            EXPECT_EQ(f.curve.I, want.I) << parameterLabel(parameter) << " = " << f.value;
            EXPECT_EQ(f.curve.figures.Pmax, want.figures.Pmax);
            // The slider at the family's ends draws the same curve.
            const auto slider = m.sliderCurve(m.sliderValue(k == 0 ? 0 : kSliderSteps));
            ASSERT_TRUE(slider) << messageText(slider.why());
            EXPECT_EQ(slider->I, want.I) << parameterLabel(parameter);
        }
    }
    // Changing the model makes the family stale, as a Start does.
    EXPECT_FALSE(m.familyStale());
    m.setPhysics(CellPhysics{});
    EXPECT_TRUE(m.familyStale());
    // A slider value outside the model says why.
    m.setPhysics(withSecondDiode(1e-9));
    ASSERT_EQ(says(m.setFamily(kFamilyN2, "-1", "2", "2", false, '.')), "");
    EXPECT_FALSE(m.familyCurves()[0].curve.error.empty());
    EXPECT_FALSE(m.sliderCurve(m.sliderValue(0)));
    EXPECT_EQ(parameterValueText(kFamilyJo2, 1e-8), "Jo2 = 1e-08 A/cm²");
    EXPECT_EQ(parameterLabel(kFamilyBreakdownVoltage), "VBR [V]");
}

TEST(CellPhysics, FamilyOverConditionsCarriesTheSecondDiode)
{
    const CellParameters cell = kStartupCell;
    const CellPhysics p = withSecondDiode(1e-9);
    const ReferenceCurve c = familyCurveOf(cell, kFamilyCellTemperature, 330, '.', p);
    ASSERT_TRUE(c.error.empty()) << messageText(c.error);
    Conditions at;
    at.Tc = 330;
    const auto op = operatingCell(cell, at);
    const auto d2 = secondDiodeAt(cell, p.diode2, at);
    ASSERT_TRUE(op && d2);
    CellPhysics moved = p;
    moved.diode2 = d2.value();
    EXPECT_EQ(c.I, physicsCurveOf(op->cell, moved).I);
    EXPECT_EQ(c.figures.Pmax, operatingFigures(op.value(), Breakdown{}, d2.value()).Pmax);
    EXPECT_GT(d2->Jo2, p.diode2.Jo2) << "a hotter cell's second diode carries more";
}

TEST(CellPhysics, PinsAreLabelledByModel)
{
    AnalysisModel m;
    m.setPress(pressOf(kStartupFieldTexts));
    ASSERT_EQ(says(m.pinCurrent()), "");
    EXPECT_EQ(m.pins()[0].label, "#1 start-up values") << "one plain pin: as before";
    m.setPhysics(withSecondDiode(1e-8));
    ASSERT_EQ(says(m.pinCurrent()), "");
    m.setPhysics(withBreakdown(0.1, -6));
    ASSERT_EQ(says(m.pinCurrent()), "");
    ASSERT_EQ(m.pins().size(), 3u);
    // What differs among the pins, after the model's name.
    EXPECT_EQ(m.pins()[0].label, "#1 single-diode B = 0, Jo2 = 0 A/cm²");
    EXPECT_EQ(m.pins()[1].label, "#2 two-diode B = 0, Jo2 = 1e-08 A/cm²");
    EXPECT_EQ(m.pins()[2].label, "#3 single-diode B = 0.1, Jo2 = 0 A/cm²");
    EXPECT_EQ(m.pins()[2].physics, withBreakdown(0.1, -6));
    EXPECT_EQ(m.pins()[1].reference.I, physicsCurveOf(m.baseCell(), withSecondDiode(1e-8)).I);
    m.removePin(1);
    EXPECT_EQ(m.pins()[0].label, "#1 B = 0") << "no two-diode pin left: no model named";
    EXPECT_EQ(m.pins()[1].label, "#3 B = 0.1");
    // VBR named once it differs where there is a breakdown.
    m.setPhysics(withBreakdown(0.1, -6, -12));
    ASSERT_EQ(says(m.pinCurrent()), "");
    EXPECT_EQ(m.pins()[2].label, "#4 B = 0.1, VBR = -12 V");
}

TEST(CellPhysics, TwoDiodeFitGoesIntoTheModelsFields)
{
    // A dark two-diode curve, noiseless, in the program's sign.
    const CellParameters dark{1, 1e-13, 0, 0.5, 1e5, 1, 300};
    const SecondDiode d2{1e-8, 2};
    std::string csv = "V,I\n";
    for (int i = 0; i < 60; ++i) {
        const double V = 0.02 + 0.73 * i / 59;
        const auto r = pointAtVoltage(ReverseCell{dark, {}, 1}, V, d2);
        ASSERT_TRUE(r);
        csv += numberText(V) + "," + numberText(r->I) + "\n";
    }
    AnalysisModel m;
    ASSERT_EQ(says(m.loadMeasured(csv, "dark.csv", 1)), "");
    ASSERT_EQ(says(m.fit(1, 300, true)), "");
    ASSERT_TRUE(m.twoDiodeFit());
    ASSERT_TRUE(m.fitResult()) << "the single-diode side";
    const TwoDiodeFit& fit = *m.twoDiodeFit();
    EXPECT_NEAR(fit.diode2.Jo2 / d2.Jo2, 1, 1e-4);
    // The fitted curve is the two-diode one.
    const Series fitted = m.fittedSeries();
    ASSERT_FALSE(fitted.V.empty());
    const auto at = pointAtVoltage(ReverseCell{fit.cell, {}, 1}, fitted.V[200], fit.diode2);
    EXPECT_EQ(fitted.I[200], at->I);
    const TwoDiodeTexts exact = fittedTwoDiodeTexts(fit, ',', FitDigits::Exact);
    EXPECT_EQ(exact.Jo2, fieldTextFor(fit.diode2.Jo2, ','));
    EXPECT_EQ(exact.n2, "2");
    EXPECT_EQ(exact.fields[3], fieldTextFor(fit.cell.Rs, ','));
    const TwoDiodeTexts rounded = fittedTwoDiodeTexts(fit, '.', FitDigits::Supported);
    EXPECT_EQ(rounded.Jo2, significantText(fit.diode2.Jo2, supportedDigits(fit.diode2.Jo2, fit.interval[kFit2Jo2]), '.'));
    EXPECT_EQ(rounded.fields[5], "1") << "the held n exact";
    EXPECT_EQ(rounded.fields[0], "1") << "S given";
    // A single-diode fit afterwards drops the two-diode one.
    ASSERT_EQ(says(m.fit(1, 300)), "");
    EXPECT_FALSE(m.twoDiodeFit());
}
