// The record of a press both front ends keep, the curve file written from
// it and the one turning of a fault into a text.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "command/pressforecast.h"
#include "command/pressrecord.h"
#include "core/errors.h"
#include "plot/nullcanvas.h"
#include "text/fault.h"
#include "text/numtext.h"

using namespace brenvik;

namespace {

// Gives the start-up texts with one replaced. The index counts from 0 in reading order, so with(4,
// "x") lets four fields be read before the fault. The text is a std::string, which keeps an
// embedded NUL.
FieldTexts with(int field, std::string text)
{
    FieldTexts t = kStartupFieldTexts;
    t[static_cast<std::size_t>(field)] = std::move(text);
    return t;
}

}  // namespace

TEST(PressRecord, OutcomeFieldsAndCell)
{
    using namespace std::string_literals;
    struct Case {
        const char* name;
        FieldTexts texts;
        bool completed;
        const char* kind;
        std::string message;  // whole, raw (no box "." added)
        // Reading stops at the first bad text, so this equals the index of that field, or 7 when
        // all of them are good.
        int fieldsRead;
        bool drawn;
    };
    // The last case separates drawing from completion: all fields are read and the curve is drawn,
    // then the figures fail. The record must hold the points and the error together.
    const Case cases[] = {
        {"start-up", kStartupFieldTexts, true, "", "", 7, true},
        {"Rsh text bad", with(4, "x"), false, "EConvertError", "'x' は浮動小数点数ではありません", 4, false},
        // A NUL typed into a field: the record keeps what follows it.
        {"NUL in Jo", with(1, "1e-13\0z"s), false, "EConvertError", "'1e-13\0z' は浮動小数点数ではありません"s, 1, false},
        {"S = 1: figures divide by zero", with(0, "1"), false, "EZeroDivide", "0 による浮動小数点数除算", 7, true},
    };
    for (const Case& c : cases) {
        NullCanvas canvas;
        const PressRecord r = recordPress(c.texts, '.', canvas, {}, 3);
        EXPECT_EQ(r.serial, 3) << c.name;
        EXPECT_EQ(r.fieldTexts, c.texts) << c.name;
        EXPECT_EQ(r.completed, c.completed) << c.name;
        EXPECT_EQ(r.failed(), !c.completed) << c.name;
        EXPECT_EQ(r.errorKind, c.kind) << c.name;
        EXPECT_EQ(r.errorMessage, c.message) << c.name;
        int read = 0;
        for (const auto& f : r.fields) read += f.has_value();
        EXPECT_EQ(read, c.fieldsRead) << c.name;
        // The parameters depend only on the fields read, not on success, so the press with S = 1
        // still has them.
        EXPECT_EQ(r.parameters().has_value(), c.fieldsRead == kFieldCount) << c.name;
        EXPECT_EQ(!r.points.empty(), c.drawn) << c.name;
        // Result texts stay empty after a fault, even when the curve was already drawn.
        EXPECT_EQ(r.resultTexts[0].empty(), !c.completed) << c.name;
    }
}

TEST(PressRecord, CellIsTheFieldsReadInTableOrder)
{
    NullCanvas canvas;
    // All seven values differ, so two members exchanged in the table would fail the comparison.
    const FieldTexts texts = {"0.25", "2e-12", "0.03", "1.5", "1e4", "1.2", "310"};
    const PressRecord r = recordPress(texts, '.', canvas);
    // This guards the dereferences in the loop, as parameters() is empty unless every field was
    // read.
    ASSERT_TRUE(r.parameters());
    for (int i = 0; i < kFieldCount; ++i)
        EXPECT_EQ((*r.parameters()).*kParameterFields[i].member, parseFieldNumber(texts[i], '.')) << i;
}

TEST(PressRecord, SinksAlreadySetStillSeeEveryPointAndField)
{
    NullCanvas canvas;
    StartOptions options;
    std::size_t points = 0;
    int fields = 0;
    // recordPress gathers points and fields for its record during the run. Callbacks the caller
    // has set must be called as well, not replaced, which the two counters prove.
    options.onPoint = [&](const CurvePoint&) { ++points; };
    options.onField = [&](int, double) { ++fields; };
    const PressRecord r = recordPress(kStartupFieldTexts, '.', canvas, options);
    EXPECT_EQ(points, r.points.size());
    EXPECT_EQ(points, 1000u);
    EXPECT_EQ(fields, kFieldCount);
}

TEST(PressRecord, RecorderStartsEachPressEmpty)
{
    NullCanvas canvas;
    PressRecorder recorder;
    StartOptions options;
    // start() comes before the run and gets the same options the command then uses. A fault is
    // handed over with fail(), and take() fetches the finished record.
    recorder.start(1, with(4, "x"), '.', options);
    try {
        runStartCommand(with(4, "x"), canvas, options);
    } catch (const std::exception& e) {
        recorder.fail(e);
    }
    const PressRecord failed = recorder.take();
    EXPECT_TRUE(failed.failed());

    StartOptions next;
    // No command runs after this start, so the checks see what start() alone leaves: the new
    // serial and mark, and none of the four fields or the error of the failed press.
    recorder.start(2, kStartupFieldTexts, ',', next);
    const PressRecord& r = recorder.record();
    EXPECT_EQ(r.serial, 2);
    EXPECT_EQ(r.decimalMark, ',');
    EXPECT_FALSE(r.failed());
    EXPECT_TRUE(r.points.empty());
    for (const auto& f : r.fields) EXPECT_FALSE(f.has_value());
}

// Every number of a curve file reads back to its double through the
// program's own field parser and through std::from_chars.  The shortest
// round-trip text alone (std::to_chars) fails the field parser for about one
// double in ten thousand: the rows from -0.005001349995366318 (a current of
// the press with Rs = 0.1) on are such doubles.
// Before a cell goes to the main window: whether its Start completes, and
// if not why, in words that name no internal error kind.
TEST(PressForecast, SaysWhyStartWillStop)
{
    struct Case {
        const char* name;
        FieldTexts texts;
        const char* says;  // nullptr: Start completes
    };
    const Case cases[] = {
        {"the start-up cell", kStartupFieldTexts, nullptr},
        // A 156 mm module cell as a datasheet gives it: 9.4 A.
        {"a module cell", {"243.36", "1.2e-12", "0.0387", "0.0045", "300", "1.1", "298.15"},
         "short-circuit current is "},
        {"a cell beyond the sweep's 0.8 V", {"0.5", "1e-20", "10e-3", "10", "50e3", "1", "300"},
         "open-circuit voltage is "},
        {"a field that is no number", {"0.5", "x", "10e-3", "10", "50e3", "1", "300"}, "a field's text is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto forecast = legacyPressForecast(c.texts, '.');
        ASSERT_EQ(forecast.has_value(), c.says != nullptr);
        if (!forecast) continue;
        const std::string text = messageText(*forecast);
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_EQ(text.find(" E"), std::string::npos) << "an internal error kind: " << text;
    }
}

// Every number of a curve file reads back to its double through the
// program's own field parser and through std::from_chars.  The shortest
// round-trip text alone (std::to_chars) fails the field parser for about one
// double in ten thousand: the rows from -0.005001349995366318 (a current of
// the press with Rs = 0.1) on are such doubles.
TEST(CurveCsv, NumbersReadBackExactly)
{
    // The set mixes short decimals, full-length values, very small and large exponents and a
    // negative zero.
    const double values[] = {0.1, -0.004999, -0.2, -0.005001349995366318, 4.824816272897652e-05, -1.706777165336792e-07,
                             6.091436722597301e-24, 1e300, -0.0};
    for (const double v : values) {
        const std::string csv = curveCsvText({{v, v}});
        // Skips the header line. Both cells hold the same value, so the row must be the same text
        // twice.
        const std::string row = csv.substr(csv.find('\n') + 1);
        const std::string text = row.substr(0, row.find(','));
        EXPECT_EQ(row, text + ',' + text + '\n') << v;
        EXPECT_EQ(parseFieldNumber(text, '.'), v) << text;
        // Starting at 0 makes a failed parse visible, since from_chars then leaves the variable
        // unchanged.
        double back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, v) << text;
        // -0.0 == 0.0 is true, so the equality checks can't notice a lost minus sign.
        EXPECT_EQ(std::signbit(back), std::signbit(v)) << text;
    }
}

TEST(CurveCsv, HeaderAndFurtherColumn)
{
    EXPECT_EQ(curveCsvText({}), "V,Jc\n");
    EXPECT_EQ(curveCsvText({{0.1, -0.004999}}), "V,Jc\n0.1,-0.004999\n");
    // The function gets the voltage, not the current: 0.5 gives 0.25 though Jc is 2. An empty
    // result leaves the cell blank but keeps its comma, so each row has the same number of cells.
    const CurveColumn half{"Jhalf", [](double V) -> std::optional<double> {
                               if (V < 0) return std::nullopt;
                               return V / 2;
                           }};
    EXPECT_EQ(curveCsvText({{-0.1, 1}, {0.5, 2}}, &half), "V,Jc,Jhalf\n-0.1,1,\n0.5,2,0.25\n");
}

TEST(Fault, KindAndWholeMessage)
{
    using namespace std::string_literals;
    // The text holds a NUL, which would cut the message short if it passed through a plain C
    // string such as what() returns.
    const EConvertError nul("a\0b"s);
    const Fault f = faultOf(nul);
    EXPECT_EQ(f.kind, "EConvertError");
    EXPECT_EQ(f.message, "'a\0b' は浮動小数点数ではありません"s);
    EXPECT_EQ(faultOf(EOverflow()).kind, "EOverflow");
    // An exception outside the program's own types gets the general kind "Exception" and keeps its
    // message unchanged.
    const std::runtime_error other("plain");
    EXPECT_EQ(faultOf(other).kind, "Exception");
    EXPECT_EQ(faultOf(other).message, "plain");
}
