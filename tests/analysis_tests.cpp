// The analysis window's model without a screen: the press's curves, pins
// and their labels, the family and the slider, the measured curve and its
// fit, the CSV of the shown series.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/nullcanvas.h"
#include "analysis/analysismodel.h"
#include "analysis/axes.h"
#include "analysis/cursor.h"
#include "text/numtext.h"
#include "text/referencetext.h"
#include "core/datasheet.h"
#include "core/errors.h"
#include "plot/plot.h"
#include "support/cells.h"
#include "support/synthetic_curves.h"

using namespace brenvik;
using namespace brenvik::analysis;

namespace {

// A press as the main window records it: fields read, points drawn, outcome.
PressRecord pressOf(const FieldTexts& texts, int serial = 1)
{
    // The canvas keeps no picture; the tests use the record alone. The mark is fixed to '.', so
    // texts passed in must use it even where a test later reads numbers with a comma.
    NullCanvas canvas;
    return recordPress(texts, '.', canvas, {}, serial);
}

// A message as the command-line tool words it; "" for none.
std::string says(const Message& m) { return messageText(m); }
// The reason of a refusal in English, "" for Done.
std::string says(const Result<Done, Message>& r) { return r ? std::string() : messageText(r.why()); }

// Field indices used throughout: 0 S, 1 Jo, 2 Jph, 3 Rs, 4 Rsh, 5 n, 6 T. The other fields keep
// their start-up texts, so a test varies one parameter at a time.
FieldTexts textsWith(int field, const char* text)
{
    FieldTexts t = kStartupFieldTexts;
    t[static_cast<std::size_t>(field)] = text;
    return t;
}

}  // namespace

// Covers the model before and after a press. The legacy series repeats the recorded points with
// the sign turned, while the reference curve is solved anew for the pressed cell on its own
// voltage grid.
TEST(AnalysisModel, PressGivesLegacyAndReferenceCurves)
{
    AnalysisModel m;
    EXPECT_FALSE(m.press().pressed());
    // Before any press: the start-up cell's reference, no legacy points.
    EXPECT_TRUE(m.reference().error.empty());
    EXPECT_TRUE(m.legacySeries().V.empty());

    const PressRecord press = pressOf(textsWith(3, "20"));
    ASSERT_TRUE(press.completed);
    m.setPress(press);
    EXPECT_EQ(m.baseCell().Rs, 20);
    const Series legacy = m.legacySeries();
    ASSERT_EQ(legacy.V.size(), press.points.size());
    for (std::size_t i = 0; i < legacy.V.size(); ++i) {
        EXPECT_EQ(legacy.V[i], press.points[i].V);
        EXPECT_EQ(legacy.I[i], -press.points[i].Jc);  // photocurrent positive
    }
    const ReferenceCurve& ref = m.reference();
    EXPECT_EQ(ref.V, sweepVoltages());
    ASSERT_EQ(ref.I.size(), ref.V.size());
    // The figures are optional, so they are asserted here before the lines below dereference them.
    ASSERT_TRUE(ref.figures.Isc && ref.figures.Vmp && ref.figures.Imp);
    // The curve at 0 V is the short-circuit current; the marked point lies on it.
    const auto zero = std::find_if(ref.V.begin(), ref.V.end(), [](double v) { return std::fabs(v) < 1e-9; });
    // The grid's 0 V point is sought within 1e-9 V rather than by ==, which would fail if a step
    // left a rounding residue.
    ASSERT_NE(zero, ref.V.end());
    EXPECT_NEAR(ref.I[static_cast<std::size_t>(zero - ref.V.begin())], *ref.figures.Isc, 1e-9);
    // referenceCurrent gives the photocurrent as negative, the figures give it as positive, hence
    // the minus sign.
    EXPECT_NEAR(-*referenceCurrent(m.baseCell(), *ref.figures.Vmp), *ref.figures.Imp, 1e-12);
}

TEST(AnalysisModel, FailedPressKeepsItsPointsAndErrorKind)
{
    AnalysisModel m;
    // A text that is not a number: nothing drawn, no cell, start-up base.
    const PressRecord bad = pressOf(textsWith(4, "abc"));
    ASSERT_FALSE(bad.completed);
    m.setPress(bad);
    EXPECT_EQ(m.press().errorKind, "EConvertError");
    // The reference curve carries an error after a failed press, although baseCell falls back to
    // the start-up cell. Before any press the same start-up cell gives a curve without an error,
    // so the two states must stay distinct.
    EXPECT_FALSE(m.reference().error.empty());
    EXPECT_EQ(m.baseCell().Rsh, kStartupCell.Rsh);
    EXPECT_TRUE(m.legacySeries().V.empty());
    // A failed press can still be pinned; having no parameters to compare, its label carries the
    // error kind instead.
    ASSERT_TRUE(says(m.pinCurrent()).empty());
    EXPECT_EQ(m.pins().back().label, "#1 (EConvertError)");
}

TEST(AnalysisModel, PinsAreLabelledByWhatDiffers)
{
    AnalysisModel m;
    // A non-empty text from says() means that the call was refused, so the ASSERTs on an empty
    // text below are checks for success.
    EXPECT_FALSE(says(m.pinCurrent()).empty()) << "nothing to pin before a press";
    EXPECT_TRUE(m.pins().empty());

    m.setPress(pressOf(kStartupFieldTexts));
    ASSERT_TRUE(says(m.pinCurrent()).empty());
    EXPECT_EQ(m.pins()[0].label, "#1 start-up values");

    FieldTexts t = kStartupFieldTexts;
    t[3] = "20";
    t[5] = "1.5";
    m.setPress(pressOf(t, 2));
    ASSERT_TRUE(says(m.pinCurrent()).empty());
    // Rs and n now differ between the pins, the others never.
    EXPECT_EQ(m.pins()[0].label, "#1 Rs = 10 Ω, n = 1");
    EXPECT_EQ(m.pins()[1].label, "#2 Rs = 20 Ω, n = 1.5");
    // The pin carries the result texts of the press it was made from, the same ones the model
    // still holds as its current press.
    EXPECT_EQ(m.pins()[1].press.resultTexts, m.press().resultTexts);

    m.removePin(0);
    ASSERT_EQ(m.pins().size(), 1u);
    // With one pin left there is no other pin to compare with, but the start-up cell still counts:
    // Rs 20 against 10 and n 1.5 against 1 keep both names in the label.
    EXPECT_EQ(m.pins()[0].label, "#2 Rs = 20 Ω, n = 1.5");  // still differs from start-up
    m.removePin(5);                                         // no such pin: nothing happens
    EXPECT_EQ(m.pins().size(), 1u);

    // Fitted values: as few digits as tell the pins (and the start-up cell) apart.
    AnalysisModel fitted;
    // Each press here has serial 1, yet the pins become #1, #2 and #3: the number comes from
    // pinning, not from the press.
    const auto pinWithText = [&fitted](int field, const char* text) {
        FieldTexts f = kStartupFieldTexts;
        f[static_cast<std::size_t>(field)] = text;
        fitted.setPress(pressOf(f));
        EXPECT_TRUE(says(fitted.pinCurrent()).empty());
    };
    pinWithText(1, "2.1059039068301143e-12");
    EXPECT_EQ(fitted.pins()[0].label, "#1 Jo = 2.106e-12 A/cm²");
    pinWithText(1, "2.1062e-12");
    // A new pin can lengthen the labels of older ones. To four digits 2.10590e-12 and 2.1062e-12
    // both read 2.106e-12, so both labels move to five digits.
    EXPECT_EQ(fitted.pins()[0].label, "#1 Jo = 2.1059e-12 A/cm²");
    EXPECT_EQ(fitted.pins()[1].label, "#2 Jo = 2.1062e-12 A/cm²");
    pinWithText(3, "10.0000001");  // Rs, one part in 1e8 from the start-up cell's
    // This press has the start-up Jo, but Jo is named because the other pins differ in it. Rs
    // needs nine digits before 10.0000001 parts from the start-up value of 10.
    EXPECT_EQ(fitted.pins()[2].label, "#3 Jo = 1e-13 A/cm², Rs = 10.0000001 Ω");

    while (static_cast<int>(m.pins().size()) < kMaxPins) ASSERT_TRUE(says(m.pinCurrent()).empty());
    // The loop above pinned one and the same press until the list was full, so equal pins are
    // allowed and kMaxPins is the only bound it met.
    EXPECT_GE(kMaxPins, 10);
    EXPECT_FALSE(says(m.pinCurrent()).empty()) << "beyond the limit";
    EXPECT_EQ(static_cast<int>(m.pins().size()), kMaxPins);
}

// Undo keeps one removal: the pin, its number and its place. A further removal replaces it, and
// using it or adding a pin clears it.
TEST(AnalysisModel, UndoPutsTheLastRemovedPinBackInItsPlace)
{
    AnalysisModel m;
    EXPECT_FALSE(m.undoRemovePin()) << "nothing removed yet";
    for (int k = 0; k < 3; ++k) {
        FieldTexts t = kStartupFieldTexts;
        // Three pins with Rs = 10, 20 and 30. The first equals the start-up cell; the middle one
        // is removed next, so that returning it to its place differs from appending it.
        t[3] = k == 0 ? "10" : k == 1 ? "20" : "30";
        m.setPress(pressOf(t, k + 1));
        ASSERT_TRUE(says(m.pinCurrent()).empty());
    }
    m.removePin(1);
    ASSERT_TRUE(m.canUndoRemovePin());
    ASSERT_TRUE(m.undoRemovePin());
    ASSERT_EQ(m.pins().size(), 3u);
    EXPECT_EQ(m.pins()[1].number, 2) << "back where it stood";
    EXPECT_EQ(m.pins()[1].label, "#2 Rs = 20 Ω");
    // `differences` is the label without the number in front.
    EXPECT_EQ(m.pins()[1].differences, "Rs = 20 Ω");
    EXPECT_FALSE(m.undoRemovePin()) << "one removal, one undo";

    // Only the last removal comes back; a new pin ends the undo.
    m.removePin(0);
    // From #1, #2, #3 the two removals at index 0 take #1 and then #2. Undo returns #2 ahead of
    // #3, and #1 is gone for good.
    m.removePin(0);
    ASSERT_TRUE(m.undoRemovePin());
    ASSERT_EQ(m.pins().size(), 2u);
    EXPECT_EQ(m.pins()[0].number, 2);
    m.removePin(1);
    // Pinning while a removal is pending discards that removal, so undo below has nothing to
    // return.
    ASSERT_TRUE(says(m.pinCurrent()).empty());
    EXPECT_FALSE(m.undoRemovePin());
    m.removePin(7);  // no such pin: nothing to undo either
    EXPECT_FALSE(m.canUndoRemovePin());

    // The last pin removed from the end comes back at the end.
    const std::size_t n = m.pins().size();
    // After this removal the remembered place equals the list's size, one past its last pin, and
    // undo has to accept it as an insertion point.
    m.removePin(static_cast<int>(n) - 1);
    ASSERT_TRUE(m.undoRemovePin());
    EXPECT_EQ(m.pins().size(), n);
}

TEST(AnalysisModel, SupportedDigitsFollowTheInterval)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        double value, lo, hi;
        int digits;
    } cases[] = {
        {2.0134, 1.99, 2.03, 4},        // half-width 0.02: 2.01 and a guard digit
        {2.0134, 2.0, 2.0268, 4},       // half-width 0.0134
        {2.0134, 1.9, 2.1, 3},          // half-width 0.1
        {1.2345e-7, 1.0e-7, 1.5e-7, 3}, // half-width 2.5e-8
        {98.7, 98.69999, 98.70001, 8},
        {5e4, 1e4, kInf, kUnsupportedDigits},           // unbounded above
        {5e4, 5e4, 5e4, kMaxSignificantDigits},         // no width: the data pin it exactly
        {3.0, 2.0, std::nan(""), kUnsupportedDigits},   // not finite
        {1.0, 1.0 - 1e-15, 1.0 + 1e-15, kMaxSignificantDigits},
        {1.0, -1e6, 1e6, 1},                            // wider than the value
    };
    // An interval with an infinite or NaN end gives kUnsupportedDigits, a value apart from the
    // counts, while zero width means full precision rather than a division by zero or a logarithm
    // of it.
    for (const Case& c : cases)
        EXPECT_EQ(supportedDigits(c.value, {c.lo, c.hi}), c.digits) << c.value << " [" << c.lo << ", " << c.hi << "]";
}

TEST(AnalysisModel, FamilyInputErrorsKeepThePreviousFamily)
{
    AnalysisModel m;
    // A valid family comes first, 1, 10 and 100 in logarithmic steps, so that a refusal has
    // something it could damage.
    ASSERT_EQ(says(m.setFamily(3, "1", "100", "3", true, '.')), "");
    const std::vector<double> before = {1, 10, 100};
    struct Case {
        const char *from, *to, *count;
        bool log;
        const char* says;
    } cases[] = {
        {"1", "100", "0", false, "Count: '0'"},       {"1", "100", "", false, "Count: ''"},
        {"1", "100", "2.5", false, "Count: '2.5'"},   {"1", "100", "201", false, "from 1 to 200"},
        {"1", "100", "-3", false, "Count: '-3'"},     {"abc", "100", "3", false, "From: 'abc' is not a number"},
        {"1", "1,5", "3", false, "To: '1,5' is not"}, {"1", "1e999", "3", false, "To: '1e999' is too large"},
        {"-1", "100", "3", true, "logarithmic"},      {"0", "100", "3", true, "logarithmic"},
        {"1", "-100", "3", true, "logarithmic"},
    };
    // The refusals name the entry and quote its text as typed. A count of 2.5 is refused rather
    // than cut to 2, 201 exceeds the limit of 200, and with '.' as the mark \"1,5\" is no number.
    // Logarithmic steps need both limits above zero.
    for (const Case& c : cases) {
        const std::string error = says(m.setFamily(3, c.from, c.to, c.count, c.log, '.'));
        EXPECT_NE(error.find(c.says), std::string::npos) << c.from << ' ' << c.to << ' ' << c.count << ": " << error;
        // Checked after each bad input: setFamily must judge its entries before it touches the
        // stored curves.
        ASSERT_EQ(m.familyCurves().size(), 3u);
        for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(m.familyCurves()[k].value, before[k]);
    }
}

TEST(AnalysisModel, FamilyValuesAndCurves)
{
    AnalysisModel m;
    struct Case {
        const char *from, *to, *count;
        bool log;
        std::vector<double> values;
    } cases[] = {
        {"1", "100", "3", false, {1, 50.5, 100}},
        {"1", "100", "3", true, {1, 10, 100}},
        {" 7 ", "9", "1", false, {7}},
        {"100", "1", "2", true, {100, 1}},
    };
    // Linear steps put (1 + 100) / 2 = 50.5 in the middle, logarithmic ones sqrt(1 * 100) = 10. A
    // count of 1 gives From and leaves To unused, and From may lie above To, in which case the
    // values descend. Blanks around a number are ignored.
    for (const Case& c : cases) {
        ASSERT_EQ(says(m.setFamily(3, c.from, c.to, c.count, c.log, '.')), "");
        ASSERT_EQ(m.familyCurves().size(), c.values.size());
        for (std::size_t k = 0; k < c.values.size(); ++k) {
            EXPECT_NEAR(m.familyCurves()[k].value, c.values[k], 1e-12 * c.values[k]);
            CellParameters cell = kStartupCell;
            // The cell takes the family's own value, not the expected one, because a logarithmic
            // step may differ in the last bits and the currents below are compared exactly.
            cell.Rs = m.familyCurves()[k].value;
            EXPECT_EQ(m.familyCurves()[k].curve.I, referenceCurveOf(cell).I);
        }
    }
    // The decimal mark of the fields.
    EXPECT_EQ(says(m.setFamily(6, "250,5", "350", "2", false, ',')), "");
    EXPECT_EQ(m.familyCurves()[0].value, 250.5);
    // A value outside the model's domain gives that curve a reason, not a NaN.
    ASSERT_EQ(says(m.setFamily(4, "0", "100", "2", false, '.')), "");
    // setFamily itself succeeds with Rsh = 0 in the range. The domain is checked curve by curve,
    // so one bad value leaves its neighbour drawn.
    EXPECT_FALSE(m.familyCurves()[0].curve.error.empty());
    EXPECT_TRUE(m.familyCurves()[0].curve.I.empty());
    EXPECT_TRUE(m.familyCurves()[1].curve.error.empty());
}

// A family is drawn around the last press's cell, and clearing it leaves
// no curve and no range behind.
TEST(AnalysisModel, FamilyAroundTheLastPressAndCleared)
{
    AnalysisModel m;
    m.setPress(pressOf(textsWith(4, "2000")));  // Rsh = 2000 ohm cm^2
    ASSERT_EQ(m.baseCell().Rsh, 2000);
    ASSERT_EQ(says(m.setFamily(3, "5", "50", "2", false, '.')), "");
    ASSERT_EQ(m.familyCurves().size(), 2u);
    CellParameters cell = kStartupCell;
    cell.Rsh = 2000;
    // The family varies Rs alone; Rsh = 2000 must come from the pressed cell, as a family around
    // the start-up cell would give other currents.
    cell.Rs = 50;
    EXPECT_EQ(m.familyCurves()[1].curve.I, referenceCurveOf(cell).I);
    m.clearFamily();
    EXPECT_TRUE(m.familyCurves().empty());
    EXPECT_EQ(m.familyRange().count, 0);
    EXPECT_EQ(m.familyRange().from, 0);
    EXPECT_EQ(m.familyRange().to, 0);
}

TEST(AnalysisModel, SliderFollowsTheFamilyRange)
{
    AnalysisModel m;
    ASSERT_EQ(says(m.setFamily(5, "1", "2", "5", false, '.')), "");
    // Positions 0 to kSliderSteps cover the family's range from end to end, whatever its count of
    // curves.
    EXPECT_EQ(m.sliderValue(0), 1);
    EXPECT_EQ(m.sliderValue(kSliderSteps), 2);
    EXPECT_EQ(m.sliderValue(kSliderSteps / 2), 1.5);
    EXPECT_EQ(m.sliderValue(-5), 1);  // clamped
    ASSERT_EQ(says(m.setFamily(3, "1", "100", "5", true, '.')), "");
    // On a logarithmic range the middle position is the geometric mean, sqrt(1 * 100) = 10, and
    // not 50.5.
    EXPECT_NEAR(m.sliderValue(kSliderSteps / 2), 10, 1e-12);

    std::vector<double> I;
    ASSERT_EQ(says(m.sliderReason(m.sliderValue(kSliderSteps / 2), I)), "");
    CellParameters cell = kStartupCell;
    cell.Rs = m.sliderValue(kSliderSteps / 2);
    EXPECT_EQ(I, referenceCurveOf(cell).I);
    // Outside the domain: a reason and no points.
    ASSERT_EQ(says(m.setFamily(4, "0", "1", "2", false, '.')), "");
    EXPECT_NE(says(m.sliderReason(0, I)), "");
    EXPECT_TRUE(I.empty());
}

// A family over G or Tc does not replace a cell parameter. Each value translates the reference
// cell to those conditions, and the translated cell is what gets solved.
TEST(AnalysisModel, FamilyOverOperatingConditions)
{
    AnalysisModel m;  // the start-up cell: reference at 1000 W/m^2 and T = 300 K
    // Over Tc the saturation current climbs: Voc falls from curve to curve,
    // by about 2 mV/K for this silicon cell.
    ASSERT_EQ(says(m.setFamily(kFamilyCellTemperature, "250", "350", "5", false, '.')), "");
    const auto& tc = m.familyCurves();
    // Five values from 250 to 350 K lie 25 K apart, so tc[2] is 300 K, the reference temperature
    // of the start-up cell.
    ASSERT_EQ(tc.size(), 5u);
    for (std::size_t k = 1; k < tc.size(); ++k) {
        ASSERT_TRUE(tc[k].curve.error.empty()) << says(tc[k].curve.error);
        EXPECT_LT(tc[k].curve.figures.Voc.value(), tc[k - 1].curve.figures.Voc.value()) << "Tc = " << tc[k].value;
    }
    // The mean change of Voc over the 100 K between the first and last curve, in volts per kelvin;
    // the bounds allow a fall of 1.5 to 3 mV/K.
    const double slope = (tc[4].curve.figures.Voc.value() - tc[0].curve.figures.Voc.value()) / 100;
    EXPECT_LT(slope, -1.5e-3);
    EXPECT_GT(slope, -3e-3);
    // Tc = Tref is the reference cell itself, bit for bit.
    EXPECT_EQ(tc[2].curve.I, referenceCurveOf(kStartupCell).I);

    // Over G: each curve and its figures are those of the translated cell
    // (efficiency against G S); G = 0 is a dark cell, drawn without a NaN.
    ASSERT_EQ(says(m.setFamily(kFamilyIrradiance, "0", "1000", "3", false, '.')), "");
    const auto& g = m.familyCurves();
    EXPECT_EQ(g[2].curve.I, referenceCurveOf(kStartupCell).I);
    // Only G departs from the default conditions, matching the middle one of 0, 500 and 1000
    // W/m^2.
    Conditions half;
    half.G = 500;
    const OperatingCell op = operatingCell(kStartupCell, half).value();
    EXPECT_EQ(g[1].curve.I, referenceCurveOf(op.cell).I);
    EXPECT_EQ(g[1].curve.figures.efficiency, operatingFigures(op).efficiency);
    // Guards the choice of figures: those made for the bare cell do not know that G is 500, so
    // their efficiency must differ.
    EXPECT_NE(g[1].curve.figures.efficiency, referenceFigures(op.cell).efficiency);
    ASSERT_TRUE(g[0].curve.error.empty()) << says(g[0].curve.error);
    // Without light the curve passes through the origin, so Voc is exactly 0 rather than absent.
    EXPECT_EQ(g[0].curve.figures.Voc, 0);
    for (double i : g[0].curve.I) ASSERT_TRUE(std::isfinite(i));
    EXPECT_FALSE(g[0].curve.I.empty());

    // The slider moves the same translated cell.
    std::vector<double> I;
    ASSERT_EQ(says(m.setFamily(kFamilyCellTemperature, "250", "350", "3", false, '.')), "");
    ASSERT_EQ(says(m.sliderReason(250, I)), "");
    EXPECT_EQ(I, m.familyCurves()[0].curve.I);
}

TEST(AnalysisModel, OperatingConditionsOutsideTheModelGiveReasons)
{
    AnalysisModel m;
    struct Case {
        int parameter;
        const char *from, *to;
        const char* reason;  // of the first curve
    } cases[] = {
        {kFamilyIrradiance, "-100", "1000", "the irradiance G must not be negative; got -100 W/m^2"},
        {kFamilyCellTemperature, "0", "300", "the cell temperature Tc must be greater than 0 K; got 0 K"},
    };
    for (const Case& c : cases) {
        // The range is accepted although its first value is impossible; the reason belongs to that
        // curve, and the second curve is drawn.
        ASSERT_EQ(says(m.setFamily(c.parameter, c.from, c.to, "2", false, '.')), "");
        EXPECT_EQ(says(m.familyCurves()[0].curve.error), c.reason);
        EXPECT_TRUE(m.familyCurves()[0].curve.I.empty());
        EXPECT_TRUE(m.familyCurves()[1].curve.error.empty());
        std::vector<double> I;
        // The slider at the start of the range meets the same bad value and must give the same
        // words as the family's curve.
        EXPECT_EQ(says(m.sliderReason(m.sliderValue(0), I)), c.reason);
        EXPECT_TRUE(I.empty());
    }
    // kFamilyParameterCount is one past the last valid index.
    EXPECT_EQ(says(m.setFamily(kFamilyParameterCount, "1", "2", "2", false, '.')), "Choose a parameter");
    // A cell outside the model at reference conditions: its own reason, one
    // template (translated whole by the window).
    const ReferenceCurve bad = familyCurveOf(cellWith("Rsh=0"), kFamilyIrradiance, 500);
    // Compares the message templates before any values are filled in, as a translation needs the
    // whole template.
    EXPECT_STREQ(bad.error.text, referenceMessage(*referenceInvalid(cellWith("Rsh=0"))).text);
    EXPECT_EQ(says(bad.error), "the shunt resistance Rsh must be greater than 0 ohm");
    EXPECT_EQ(parameterLabel(kFamilyIrradiance), "G [W/m²]");
    // Labels and value texts shown in the window write units such as W/m² with the raised sign,
    // whereas the reasons above write W/m^2.
    EXPECT_EQ(parameterValueText(kFamilyCellTemperature, 250), "Tc = 250 K");
}

namespace {

// The 60-cell module of the datasheet solver's tests, cells of 156.25 cm^2.
const DatasheetFormTexts kModuleForm = {"38.3", "9.43", "31.0", "8.71", "0.005658", "-0.13788", "60", "156.25", "298.15"};

// Entries are addressed by position: 0 is Voc, 2 Vmp, 5 beta_voc, 6 the number of cells and 8 the
// temperature, as the reasons in the next test show.
DatasheetFormTexts formWith(std::size_t entry, const char* text)
{
    DatasheetFormTexts t = kModuleForm;
    t[entry] = text;
    return t;
}

}  // namespace

TEST(AnalysisModel, DatasheetFormGivesTheFieldTexts)
{
    // The same figures as in the form, but in the struct's order: here the number of cells follows
    // area and temperature, in the form it precedes them.
    Datasheet d{38.3, 9.43, 31.0, 8.71, 0.005658, -0.13788, 156.25, 298.15, 60, {}};
    const CellParameters want = parametersFromDatasheet(d).value().cell;
    for (const char mark : {'.', ','}) {
        // Each entry of a copy of the form gets the decimal mark under test, so both the reading
        // of the form and the writing of the field texts are tried with it.
        DatasheetFormTexts form = kModuleForm;
        for (auto& t : form) std::replace(t.begin(), t.end(), '.', mark);
        const auto texts = datasheetFieldTexts(form, mark);
        ASSERT_TRUE(texts) << says(texts.why());
        // The very doubles of the solver, read back by the fields' parser.
        for (int i = 0; i < kFieldCount; ++i)
            EXPECT_EQ(parseFieldNumber(texts.value()[i], mark), want.*kParameterFields[i].member) << texts.value()[i];
    }
    EXPECT_NEAR(want.Jph * want.S, 9.45, 0.01);  // the module's photocurrent, A

    struct Case {
        DatasheetFormTexts form;
        const char* reason;
    } errors[] = {
        {formWith(0, "x"), "Voc: 'x' is not a number"},
        {formWith(5, ""), "beta_voc: '' is not a number"},
        {formWith(6, "60.5"), "Ns: '60.5' is not a whole number"},
        {formWith(6, "0"), "the number of cells in series must be from 1 to 100000; got 0"},
        {formWith(2, "40"), "Vmp must lie below Voc; got Vmp 40 V"},
        {formWith(8, "-1"), "the datasheet's T must be greater than 0; got -1"},
    };
    // The first four cases are wrong as text, named by their entry; 60.5 cells are refused, not
    // rounded. The rest are numbers that break a rule of the datasheet model, such as Vmp = 40 V
    // above Voc = 38.3 V.
    for (const Case& c : errors) {
        const auto texts = datasheetFieldTexts(c.form, '.');
        ASSERT_FALSE(texts);
        EXPECT_EQ(says(texts.why()), c.reason);
    }
}

TEST(AnalysisModel, MeasuredCurveAndFit)
{
    AnalysisModel m;
    // Order matters: a fit needs a loaded curve, and without one it is refused with a reason.
    EXPECT_NE(says(m.fit(0.5, 300)), "") << "no data yet";
    EXPECT_NE(says(m.loadMeasured("V,I\n0,abc\n", "bad.csv", 0.5)), "");
    EXPECT_TRUE(m.measuredPoints().empty());
    EXPECT_NE(says(m.loadMeasured("# nothing\n", "empty.csv", 0.5)), "");

    // A noiseless curve in the program's sign: shown photocurrent-positive.
    CurveSampler sampler(7);
    const CellParameters cell = cellWith("Rs=2");
    // Sixty points with the noise argument at 0.0, so the fit below can be held to a narrow
    // tolerance.
    const SyntheticCurve curve = sampler.curve(cell, 60, 0.0, false);
    std::string csv = "V,I\n";
    for (const MeasuredPoint& p : curve.points) csv += numberText(p.V) + "," + numberText(p.I) + "\n";
    ASSERT_EQ(says(m.loadMeasured(csv, "cell.csv", cell.S)), "");
    ASSERT_EQ(m.measuredPoints().size(), 60u);
    const Series shown = m.measuredSeries();
    // Looks for the voltage nearest zero by magnitude instead of taking an index, so the check
    // does not depend on the order of the sampled points. There the cell delivers its
    // photocurrent, which must be shown as positive.
    const auto nearZero = std::min_element(shown.V.begin(), shown.V.end(),
                                           [](double a, double b) { return std::fabs(a) < std::fabs(b); });
    EXPECT_GT(shown.I[static_cast<std::size_t>(nearZero - shown.V.begin())], 0);

    // A bad file later keeps the good one.
    EXPECT_NE(says(m.loadMeasured("V,P\n1,2\n", "power.csv", 0.5)), "");
    EXPECT_EQ(m.measuredName(), "cell.csv");

    // Area and temperature are given to the fit, not found by it; the other five parameters are
    // fitted, and Rs must return to 2 within 1 %.
    ASSERT_EQ(says(m.fit(cell.S, cell.T)), "");
    ASSERT_TRUE(m.fitResult());
    EXPECT_NEAR(m.fitResult()->cell.Rs, 2, 0.02);
    // The fitted curve spans the measured voltages, end to end.
    const Series fitted = m.fittedSeries();
    ASSERT_FALSE(fitted.V.empty());
    // The samples' lowest and highest voltages are searched for, as the sampler's order is not
    // assumed to be ascending.
    const auto [lowest, highest] = std::minmax_element(
        curve.points.begin(), curve.points.end(), [](const MeasuredPoint& a, const MeasuredPoint& b) { return a.V < b.V; });
    EXPECT_DOUBLE_EQ(fitted.V.front(), lowest->V);
    EXPECT_DOUBLE_EQ(fitted.V.back(), highest->V);
    // The texts for the main window read back to the fitted doubles, with
    // either decimal mark.
    for (char mark : {'.', ','}) {
        const FieldTexts texts = fittedFieldTexts(*m.fitResult(), mark);
        // Exact equality of doubles: the default texts must carry enough digits to lose nothing on
        // the way through the fields.
        for (int i = 0; i < kFieldCount; ++i)
            EXPECT_EQ(parseFieldNumber(texts[i], mark), m.fitResult()->cell.*kParameterFields[i].member) << texts[i];
    }
    // Rounded to what the interval supports: each text reads back within the
    // interval and carries no more digits than supported; S and T exact.
    for (char mark : {'.', ','}) {
        const FitResult& fit = *m.fitResult();
        const FieldTexts rounded = fittedFieldTexts(fit, mark, FitDigits::Supported);
        // S and T were inputs of the fit and have no interval, so they are written in full even
        // when the others are rounded.
        EXPECT_EQ(rounded[0], fieldTextFor(fit.cell.S, mark));
        EXPECT_EQ(rounded[6], fieldTextFor(fit.cell.T, mark));
        // k counts the fitted parameters and indexes the intervals, while f is the matching field
        // number. The two differ, because the intervals leave out S and T.
        for (std::size_t k = 0; k < kCellParameterFields.size(); ++k) {
            const int f = kCellParameterFields[k];
            const double exact = fit.cell.*kParameterFields[f].member;
            const double read = parseFieldNumber(rounded[f], mark);
            const ParameterInterval& iv = fit.interval[k];
            // An interval open above has no half-width to compare with, so such a parameter is
            // held only to the 5 % bound below.
            if (std::isfinite(iv.hi)) {
                EXPECT_LE(std::fabs(read - exact), (iv.hi - iv.lo) / 2) << rounded[f];
            }
            EXPECT_NEAR(read, exact, std::fabs(exact) * 0.05) << rounded[f];
            std::string digits;
            // Counts significant digits of the mantissa: the text up to 'e', or all of it without
            // an exponent, less marks and leading zeros. \"0.0205\" becomes \"205\", three digits.
            for (char ch : rounded[f].substr(0, rounded[f].find('e')))
                if (ch >= '0' && ch <= '9' && !(digits.empty() && ch == '0')) digits += ch;
            EXPECT_LE(static_cast<int>(digits.size()), supportedDigits(exact, iv)) << rounded[f];
        }
    }
    // A fit that cannot succeed removes the old one and says why.
    EXPECT_NE(says(m.fit(-1, 300)), "");
    // A refused fit clears the earlier result, unlike a refused file, which leaves the earlier
    // curve in place.
    EXPECT_FALSE(m.fitResult());
    EXPECT_TRUE(m.fittedSeries().V.empty());
}

TEST(AnalysisModel, SeriesCsvAndUnits)
{
    // The second name holds a comma and quotes, so it must be quoted with its quotes doubled. A
    // series without points writes no row at all, and 1/3 tests that numbers keep their full
    // digits.
    const std::vector<Series> series = {{"a", {0.1, 0.2}, {0.005, -1e-3}}, {"b,\"c\"", {0.3}, {1.0 / 3}}, {"empty", {}, {}}};
    EXPECT_EQ(seriesCsv(series),
              "series,V,I\n"
              "a,0.1,0.005\n"
              "a,0.2,-0.001\n"
              "\"b,\"\"c\"\"\",0.3,0.3333333333333333\n");

    struct UnitCase {
        double maxCurrent;
        const char* unit;
    } units[] = {{0.005, "mA"}, {1.0, "mA"}, {1.5, "A"}, {NAN, "mA"}, {INFINITY, "mA"}};
    // A current of exactly 1 A is still shown in mA, and 1.5 A in A. A maximum that is NaN or
    // infinite falls back to mA.
    for (const UnitCase& c : units) EXPECT_STREQ(currentUnitFor(c.maxCurrent).name, c.unit) << c.maxCurrent;

    EXPECT_EQ(parameterLabel(1), "Jo [A/cm²]");
    EXPECT_EQ(parameterLabel(5), "n");
    EXPECT_EQ(parameterValueText(0, 0.5), "S = 0.5 cm²");
}

TEST(DataCursor, SnapsToTheNearestPointOnScreen)
{
    // A flat curve "a" and a steep one "b": near in amperes is not near on
    // screen when an ampere takes many pixels.
    const std::vector<Series> series = {{"a", {0.0, 0.1, 0.2, 0.3}, {0.010, 0.010, 0.010, 0.010}},
                                        {"b", {0.30, 0.31, 0.32}, {0.009, 0.005, 0.001}},
                                        {"dark", {0.4, 0.5, 0.6}, {0.0, -1e-6, NAN}}};
    // The scale holds pixels per volt, pixels per ampere (per decade on a log axis) and whether
    // the axis is logarithmic. At 0.31 V and 9.8 mA with 1000 px/V and 1e5 px/A, the last point of
    // \"a\" is 10 px across and 20 px up, about 22 px off, while \"b\" at 0.31 V is 480 px off.
    // With 1e5 px/V and 1000 px/A, \"a\" is 1000 px off and \"b\" about 5.
    struct Case {
        const char* what;
        double V, I;
        ScreenScale scale;
        std::size_t series, index;
    } cases[] = {
        {"on a point", 0.1, 0.010, {1000, 1e5, false}, 0, 1},
        {"between two points, the nearer", 0.14, 0.010, {1000, 1e5, false}, 0, 1},
        {"an ampere wide on screen", 0.31, 0.0098, {1000, 1e5, false}, 0, 3},
        {"a volt wide on screen", 0.31, 0.0098, {1e5, 1000, false}, 1, 1},
        {"log axis: decades, not amperes", 0.5, 2e-6, {1000, 100, true}, 2, 1},
        {"log axis skips I = 0 and NaN", 0.4, 1e-9, {1000, 100, true}, 2, 1},
    };
    for (const Case& c : cases) {
        const auto hit = nearestPoint(series, c.V, c.I, c.scale);
        ASSERT_TRUE(hit) << c.what;
        EXPECT_EQ(hit->series, c.series) << c.what;
        EXPECT_EQ(hit->index, c.index) << c.what;
        const Series& s = series[hit->series];
        EXPECT_EQ(hit->V, s.V[hit->index]) << c.what;
        EXPECT_EQ(hit->I, s.I[hit->index]) << c.what;
        // The hit reports the stored values with their sign, even where a log axis measured the
        // distance by |I|.
        EXPECT_EQ(hit->P, hit->V * hit->I) << c.what;
    }
    const auto on = nearestPoint(series, 0.1, 0.011, {1000, 1e5, false});
    ASSERT_TRUE(on);
    EXPECT_NEAR(on->distance, 100, 1e-9);  // 1 mA at 100 px per mA

    // A marker over a dense curve wins within its reach, and only there.
    const std::vector<Series> withMarker = {{"curve", {0.50, 0.501, 0.502}, {0.005, 0.005, 0.005}},
                                            {"marker", {0.501}, {0.005}}};
    // The last two arguments of the calls below say that series from index 1 on are markers and
    // that they reach 5 px. At 10000 px/V, 0.5014 V is 4 px from the marker and 0.5015 V is 5 px,
    // still within reach; 0.502 V and 0.5 V are 10 px away and go to the curve.
    struct MarkerCase {
        double V;
        std::size_t series;
    } markerCases[] = {{0.501, 1}, {0.5014, 1}, {0.5015, 1}, {0.502, 0}, {0.5, 0}};
    for (const MarkerCase& c : markerCases) {
        const auto hit = nearestPoint(withMarker, c.V, 0.005, {10000, 1e5, false}, 1, 5);
        ASSERT_TRUE(hit) << c.V;
        EXPECT_EQ(hit->series, c.series) << c.V;
    }
    EXPECT_EQ(nearestPoint(withMarker, 0.501, 0.005, {10000, 1e5, false})->series, 0u) << "no markers: ties to the first";

    // Nothing to reach: no hit, never a NaN one.
    EXPECT_FALSE(nearestPoint({}, 0.1, 0.01, {}));
    EXPECT_FALSE(nearestPoint({{"nan", {0.1}, {NAN}}}, 0.1, 0.01, {}));
    EXPECT_FALSE(nearestPoint(series, NAN, 0.01, {}));
    // Zero current has no place on a log axis, so a series with nothing else yields no hit.
    EXPECT_FALSE(nearestPoint({{"zero", {0.1}, {0.0}}}, 0.1, 1e-3, {1000, 100, true}));
}

TEST(ChartAxes, FiveToTenLabelledTicksAtAnyZoom)
{
    // The default views (volts, mA, A), deep zooms, spans across zero and
    // the ends that made two labels before.
    struct Case {
        double low, high;
    } cases[] = {{-0.2, 0.8},   {-0.5, 1.0}, {-100, 1100},     {0, 9.9},       {0.47, 0.4712}, {-1e-7, 3e-7},
                 {1e6, 1e6 + 3}, {-5, -4.1}, {0.123, 0.1299}, {0, 1},         {1.9, 22.9},    {-0.06, 0.04},
                 {0, 21},       {0.3, 0.55}, {-2e-11, 2e-11}, {2.51, 2.5199}, {0, 5.5e-3},     {-3e5, 7e5}};
    for (const Case& c : cases) {
        // Step and count are taken together: the step is chosen for the range, then the count says
        // how many multiples of it lie inside, ends included.
        const double step = tickStep(c.low, c.high);
        const int n = tickCount(c.low, c.high, step);
        EXPECT_GE(n, kMinTicks) << c.low << " .. " << c.high << " step " << step;
        EXPECT_LE(n, kMaxTicks) << c.low << " .. " << c.high << " step " << step;
        // 1, 2, 2.5 or 5 times a power of ten, each label written exactly.
        const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        // The 1e-9 added inside floor() keeps a step that is a power of ten at mantissa 1 when its
        // logarithm comes out just below a whole number; otherwise it would read as 10.
        EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 || std::fabs(mantissa - 2.5) < 1e-9 ||
                    std::fabs(mantissa - 5) < 1e-9)
            << step;
        const int d = tickDecimals(step);
        const double scaled = step * std::pow(10.0, d);
        EXPECT_NEAR(scaled, std::round(scaled), 1e-6 * scaled) << step;
        // Fewer decimals must not suffice. A step of 0.25 needs 2, since 25 is whole and 2.5 is
        // not.
        if (d > 0) {
            const double fewer = step * std::pow(10.0, d - 1);
            EXPECT_GT(std::fabs(fewer - std::round(fewer)), 1e-6 * fewer) << step << ": one decimal too many";
        }
    }
    struct DecimalsCase {
        double step;
        int decimals;
    } decimals[] = {{1, 0}, {20, 0}, {500, 0}, {0.25, 2}, {0.5, 1}, {2.5e-3, 4}, {1e-20, 12}, {0, 0}, {NAN, 0}};
    // A tiny step such as 1e-20 is capped at 12 decimals, and a step of 0 or NaN gives none.
    for (const DecimalsCase& c : decimals) EXPECT_EQ(tickDecimals(c.step), c.decimals) << c.step;
    // No range: one step, never a NaN or a hang.
    for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{NAN, 1}, Case{0, INFINITY}, Case{-1.7e308, 1.7e308}})
        EXPECT_EQ(tickStep(c.low, c.high), 1) << c.low << " .. " << c.high;
    // A step of zero gives no ticks instead of a division by zero.
    EXPECT_EQ(tickCount(0, 1, 0), 0);
    EXPECT_EQ(tickCount(0, 1, 0.25), 5);
    // 0.1 and 0.2 are not exact in binary, so counting needs some tolerance or a tick at one of
    // the ends could be lost.
    EXPECT_EQ(tickCount(0.1, 0.2, 0.1), 2) << "both ends on a tick count";
}

TEST(ChartAxes, TypedLimits)
{
    // Limits are read with the fields' decimal mark, here a comma, and blanks around them are
    // ignored.
    const auto ok = readAxisLimits("voltage", " -0,1 ", "0,75", ',');
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->low, -0.1);
    EXPECT_EQ(ok->high, 0.75);
    struct Case {
        const char *low, *high, *reason;
    } bad[] = {
        {"a", "1", "The voltage axis: 'a' is not a number"},
        {"0", "", "The voltage axis: '' is not a number"},
        {"1", "1", "The voltage axis: the lower limit must be below the upper one"},
        {"2", "1", "The voltage axis: the lower limit must be below the upper one"},
        {"-1e308", "1e308", "The voltage axis: the lower limit must be below the upper one"},
        {"0", "1e999", "The voltage axis: '1e999' is not a number"},
    };
    // Equal limits are refused along with reversed ones. -1e308 to 1e308 is in order, but its
    // width of 2e308 exceeds the largest double, so it is turned away too, in the same words.
    for (const Case& c : bad) {
        const auto r = readAxisLimits("voltage", c.low, c.high, ',');
        ASSERT_FALSE(r) << c.low << " " << c.high;
        EXPECT_EQ(says(r.why()), c.reason);
    }
    // A logarithmic axis starts above zero.
    EXPECT_TRUE(readAxisLimits("current", "1e-9", "1", '.', true));
    for (const char* low : {"0", "-1e-9"})
        EXPECT_EQ(says(readAxisLimits("current", low, "1", '.', true).why()),
                  "The current axis is logarithmic: its lower limit must be above zero");
}

TEST(ChartAxes, LogCurrentRangeInWholeDecades)
{
    struct Case {
        const char* what;
        std::vector<Series> series;
        double low, high;
    } cases[] = {
        {"a dark curve", {{"d", {}, {-1e-9, -3e-7, 0.0, 2.5e-3}}}, 1e-9, 1e-2},
        {"a top on a decade stays", {{"a", {}, {1e-6, 1e-3}}}, 1e-6, 1e-3},
        {"through zero: ten decades at most", {{"a", {}, {1e-30, 5.0}}, {"b", {}, {NAN, INFINITY}}}, 1e-9, 10},
        {"one value: one decade", {{"a", {}, {0.5}}}, 0.1, 1},
        {"nothing", {{"a", {}, {0.0, NAN}}}, 1e-12, 1},
    };
    // The range uses magnitudes and widens to whole decades: 1e-9 to 2.5e-3 becomes 1e-9 to 1e-2.
    // Zero, NaN and infinity are passed over. A top of 5 gives 10, and the bottom stops ten
    // decades lower at 1e-9 although a point lies at 1e-30.
    for (const Case& c : cases) {
        const LogRange r = logCurrentRange(c.series);
        // Logarithms are compared, so the tolerance is the same for 1e-12 as for 10.
        EXPECT_NEAR(std::log10(r.low), std::log10(c.low), 1e-12) << c.what;
        EXPECT_NEAR(std::log10(r.high), std::log10(c.high), 1e-12) << c.what;
    }
}

// Staleness follows from comparing the current base cell with the one the family was drawn around.
// It is not a flag set by a press, so returning to the old cell ends it.
TEST(AnalysisModel, AFamilyIsStaleAfterAStartWithAnotherCell)
{
    AnalysisModel m;
    m.setPress(pressOf(kStartupFieldTexts));
    EXPECT_FALSE(m.familyStale()) << "no family";
    ASSERT_TRUE(m.setFamily(3, "1", "20", "3", false, '.').ok());
    EXPECT_FALSE(m.familyStale());
    m.setPress(pressOf(kStartupFieldTexts, 2));
    EXPECT_FALSE(m.familyStale()) << "the same cell pressed again";
    // Each parameter counts, the family's own too (its base value).
    for (int field = 0; field < kFieldCount; ++field) {
        FieldTexts t = kStartupFieldTexts;
        // A value that differs from the start-up one for each field; n and T get their own, since
        // 0.002 would be far outside any usable ideality or temperature.
        t[static_cast<std::size_t>(field)] = field == 5 ? "1.5" : field == 6 ? "310" : "0.002";
        m.setPress(pressOf(t, 3));
        EXPECT_TRUE(m.familyStale()) << field;
        m.setPress(pressOf(kStartupFieldTexts, 4));
        EXPECT_FALSE(m.familyStale()) << field;
    }
    m.setPress(pressOf(textsWith(3, "20"), 5));
    // Drawing the family again ties it to the current cell, Rs = 20, which ends the staleness.
    ASSERT_TRUE(m.setFamily(3, "1", "20", "3", false, '.').ok());
    EXPECT_FALSE(m.familyStale()) << "drawn again around the new cell";
    m.setPress(pressOf(kStartupFieldTexts, 6));
    m.clearFamily();
    EXPECT_FALSE(m.familyStale()) << "no family";
}

TEST(ChartAxes, TheViewOfTheShownSeries)
{
    struct Case {
        const char* what;
        std::vector<Series> series;
        double unit;
        double v0, v1, i0, i1, top;
    } cases[] = {
        {"the start-up cell in mA", {{"", {-0.2, 0.3, 0.8}, {0.005, 0.0049, -0.002}}}, 1000, -0.2, 0.8, -2, 6, 0.005},
        {"a 5 mA curve in A", {{"", {0, 0.6}, {0.005, 0.0005}}}, 1, 0, 0.6, -0.002, 0.006, 0.005},
        {"a 9 A cell", {{"", {0, 0.7}, {9.0, -1.0}}}, 1, 0, 0.8, -2, 10, 9},
        {"nothing: 0 to 0.8 V, 5 mA", {}, 1000, 0, 0.8, -2, 6, 0.005},
        {"no photocurrent: 5 mA", {{"", {-0.5, 0.5}, {-1e-6, -0.01}}}, 1000, -0.6, 0.6, -2, 6, 0.005},
        {"voltages in any order", {{"", {0.5, -0.3, 0.2}, {0.003, 0.004, 0.002}}}, 1000, -0.4, 0.6, -1, 5, 0.004},
        {"one voltage: a step wide", {{"", {0.4}, {0.002}}}, 1000, 0, 1, -0.5, 2.5, 0.002},
        {"NaN and infinite points left out", {{"", {0.1, NAN, 0.5}, {0.004, 0.1, INFINITY}}}, 1000, 0.1, 0.5, -1, 5, 0.004},
    };
    // Voltage ends move outwards to a whole step: -0.3 to 0.5 V becomes -0.4 to 0.6 V, while ends
    // already on one stay. The current range follows the top, not the lowest current: in the case
    // without photocurrent -0.01 A, or -10 mA, lies below the view's -2 mA. The range is in the
    // shown unit, `top` in amperes.
    for (const Case& c : cases) {
        const ViewRange r = viewRangeOf(c.series, c.unit);
        EXPECT_NEAR(r.v0, c.v0, 1e-12) << c.what;
        EXPECT_NEAR(r.v1, c.v1, 1e-12) << c.what;
        EXPECT_NEAR(r.i0, c.i0, 1e-12) << c.what;
        EXPECT_NEAR(r.i1, c.i1, 1e-12) << c.what;
        EXPECT_EQ(r.top, c.top) << c.what;
    }
}

// Walks through the parameter indices, so a newly added parameter without a usable default range
// fails here.
TEST(AnalysisModel, EveryFamilyParameterHasADefaultRangeThatDraws)
{
    AnalysisModel m;
    m.setPress(pressOf(kStartupFieldTexts));
    for (int p = 0; p < kFamilyParameterCount; ++p) {
        const FamilyRange r = defaultFamilyRange(p);
        EXPECT_EQ(r.parameter, p);
        EXPECT_LT(r.from, r.to) << p;
        EXPECT_GE(r.count, 2) << p;
        EXPECT_LE(r.count, kMaxFamilyCount) << p;
        // The range goes through texts, as if typed into the entries, so it must also survive the
        // parser and its limits.
        const auto drawn = m.setFamily(p, fieldTextFor(r.from, '.'), fieldTextFor(r.to, '.'), std::to_string(r.count),
                                       r.logarithmic, '.');
        EXPECT_TRUE(drawn.ok()) << p << ": " << says(drawn);
        int solved = 0;
        // Adds 1 for each curve without an error. setFamily succeeds even if single curves fail,
        // so its result alone would not show this.
        for (const FamilyCurve& c : m.familyCurves()) solved += c.curve.error.empty();
        EXPECT_EQ(solved, r.count) << p << ": every curve of the default range is drawn";
    }
    // Ranges over decades are logarithmic; n, T, G and Tc linear.
    for (const char* name : {"S", "Jo", "Jph", "Rs", "Rsh"}) EXPECT_TRUE(defaultFamilyRange(fieldIndex(name)).logarithmic) << name;
    for (int p : {fieldIndex("n"), fieldIndex("T"), kFamilyIrradiance, kFamilyCellTemperature})
        EXPECT_FALSE(defaultFamilyRange(p).logarithmic) << p;
    EXPECT_EQ(defaultFamilyRange(kFamilyIrradiance).to, 1000);
    EXPECT_EQ(defaultFamilyRange(-1).parameter, 3) << "an unknown parameter: Rs";
}

TEST(PressRecord, CurveCsvIsTheCommandLineToolsFormat)
{
    const PressRecord r = pressOf(kStartupFieldTexts);
    const std::string csv = curveCsvText(r.points);
    EXPECT_EQ(csv.substr(0, 5), "V,Jc\n");
    // One line for the header and one for each point, the last line ending in a newline as well.
    EXPECT_EQ(static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n')), r.points.size() + 1);
    EXPECT_NE(csv.find("\n-0.2,"), std::string::npos);
    ASSERT_TRUE(r.parameters());
    // The cells are compared by their descriptions; this shows that the start-up texts read back
    // to the start-up cell.
    EXPECT_EQ(describeCell(*r.parameters()), describeCell(kStartupCell));
    // This export keeps the program's own sign, photocurrent negative, unlike the series shown in
    // the analysis window.
    EXPECT_EQ(curveCsvText({{0.1, -0.004999}}), "V,Jc\n0.1,-0.004999\n");
}
