// The Start command end to end on an image canvas: what each failure leaves
// on the plot, and the result texts of a completed press.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdint>
#include <string>
#include <vector>

#include "canvas/imagecanvas.h"
#include "text/fault.h"
#include "command/startcommand.h"
#include "core/errors.h"
#include "core/xfloat.h"
#include "support/cells.h"

using namespace brenvik;

namespace {

// Keeps counting across presses, so a test can tell one report per press from a report made only
// once per reporter.
struct Overflows : MathErrorReporter {
    int count = 0;
    void reportMathError(const MathErrorRecord&) override { ++count; }
};

// Works on a copy of the start-up texts, so cases stay independent. `field` indexes the texts
// directly and must be one of the Field positions below.
FieldTexts with(int field, std::string text)
{
    FieldTexts t = kStartupFieldTexts;
    t[field] = std::move(text);
    return t;
}

// Matches pure opaque red only; a blended or anti-aliased shade would not count as curve.
bool isRed(const QImage& img, int x, int y) { return img.pixel(x, y) == qRgb(255, 0, 0); }

int redPixels(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += isRed(img, x, y);
    return n;
}

// FNV-1a 64 over the red pixels' coordinates in row order (x, y as two
// little-endian 16-bit numbers each): equal hashes, equal pixel sets.
std::uint64_t redPixelHash(const QImage& img)
{
    // With no red pixel at all, this starting value is returned unchanged.
    std::uint64_t h = 0xcbf29ce484222325ULL;
    // Feeds the low byte first: 300 (0x012C) goes in as 0x2C, then 0x01. Bits above the sixteenth
    // are dropped, so coordinates must stay below 65536.
    const auto add = [&h](int v) {
        for (int b = 0; b < 2; ++b) {
            h ^= static_cast<unsigned>(v >> (8 * b)) & 0xFFU;
            h *= 0x100000001b3ULL;
        }
    };
    // The scan order is part of the hash: swapping the loops would give the same pixel set another
    // value.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (isRed(img, x, y)) {
                add(x);
                add(y);
            }
    return h;
}

// Positions in FieldTexts, 0 to 6, so the order must stay that of the start-up texts.
enum Field { S, Jo, Jph, Rs, Rsh, N, T };

}  // namespace

// The tests' and tools' start-up cell is what the window's texts read as.
TEST(StartCommand, StartupTextsReadAsTheStartupCell)
{
    const CellParameters p = readFields(kStartupFieldTexts, '.');
    for (const ParameterField& f : kParameterFields)
        EXPECT_TRUE(xf::sameBits(p.*f.member, kStartupCell.*f.member)) << f.name;
}

TEST(StartCommand, StartupTextsGiveTheKnownResults)
{
    ImageCanvas canvas(250, 250);
    const StartResult r = runStartCommand(kStartupFieldTexts, canvas);
    const ResultTexts expected = {"0.65836523",  "0.004999",     "0.00251358",     "0.763735172",
                                  "5.027161194", "14.979255479", "50009.969268534"};
    EXPECT_EQ(r.texts, expected);
    // The first point (V = -0.2) truncates into column 0.
    EXPECT_TRUE(isRed(canvas.image(), 0, 133));
    // The count says how many pixels were gained or lost; the hash below also catches a curve of
    // equal size that has moved.
    EXPECT_EQ(redPixels(canvas.image()), 323);
    EXPECT_EQ(redPixelHash(canvas.image()), 7419868828958969820u);
}

TEST(StartCommand, SmallIdealityFactorPmaxText)
{
    ImageCanvas canvas(250, 250);
    const StartResult r = runStartCommand(with(N, "0.02"), canvas);
    // A Pmax this small must still read as plain decimals, not with an exponent. The fill factor
    // comes from unrounded values: 0.00000422 / (0.01511289 * 0.00129433) gives about 0.2157, not
    // the 0.2158... expected here.
    const ResultTexts expected = {"0.01511289",  "0.00129433",  "0.00000422",  "0.215871482",
                                  "0.008445356", "10.08372099", "10.111276427"};
    EXPECT_EQ(r.texts, expected);
}

// Each failure: its message, and whether the curve had been drawn.
TEST(StartCommand, FailureTable)
{
    struct Case {
        const char* name;
        FieldTexts texts;
        std::string message;
        bool curveDrawn;
    };
    // Both Jo and Rsh are unreadable; the expected message names 'abc', so the earlier field is
    // the one reported.
    const FieldTexts twoBad = {"0.5", "abc", "10e-3", "10", "x", "1", "300"};
    const Case cases[] = {
        {"empty Jph", with(Jph, ""), "'' は浮動小数点数ではありません", false},
        {"Jo and Rsh bad", twoBad, "'abc' は浮動小数点数ではありません", false},
        {"field too large", with(T, "1e309"), "浮動小数点数のオーバーフロー", false},
        {"Rsh = 0", with(Rsh, "0"), "0 による浮動小数点数除算", false},
        {"n = 0", with(N, "0"), "0 による浮動小数点数除算", false},
        {"T = 0", with(T, "0"), "0 による浮動小数点数除算", false},
        {"S = 1: no Voc, FF divides by zero", with(S, "1"), "0 による浮動小数点数除算", true},
    };
    for (const Case& c : cases) {
        // A fresh canvas per case, so red left by one case cannot pass for the curve of the next.
        ImageCanvas canvas(250, 250);
        try {
            runStartCommand(c.texts, canvas);
            ADD_FAILURE() << c.name << ": completed";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), c.message) << c.name;
        }
        // The frame is always there: the blue axes cross at (50, 50).
        EXPECT_EQ(canvas.image().pixel(50, 50), qRgb(0, 0, 255)) << c.name;
        EXPECT_EQ(redPixels(canvas.image()) > 0, c.curveDrawn) << c.name;
    }
}

TEST(StartCommand, AllThousandPointsReachTheSinkBeforeTheFillFactorFails)
{
    ImageCanvas canvas(250, 250);
    std::vector<CurvePoint> seen;
    StartOptions o;
    // Points are collected while the press runs, so they survive the exception that keeps it from
    // returning a result.
    o.onPoint = [&](const CurvePoint& p) { seen.push_back(p); };
    EXPECT_THROW(runStartCommand(with(S, "1"), canvas, o), EZeroDivide);
    // Asserted, because the loop below would pass without checking anything if no point had
    // arrived.
    ASSERT_EQ(seen.size(), 1000u);
    for (const CurvePoint& p : seen) EXPECT_EQ(p.Jc, -0.010005000000099984);
}

TEST(StartCommand, CommaDecimalMark)
{
    ImageCanvas canvas(250, 250);
    StartOptions o;
    o.decimalMark = ',';
    try {
        runStartCommand(kStartupFieldTexts, canvas, o);
        ADD_FAILURE() << "0.5 accepted with a comma mark";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), "'0.5' は浮動小数点数ではありません");
    }
    // Only S needs rewriting, as no other start-up text contains a point.
    const StartResult r = runStartCommand(with(S, "0,5"), canvas, o);
    EXPECT_EQ(r.texts[0], "0,65836523");
    EXPECT_EQ(r.texts[6], "50009,969268534");
}

TEST(StartCommand, OverflowReportedOncePerPress)
{
    ImageCanvas canvas(250, 250);
    Overflows reporter;
    StartOptions o;
    // Both presses share this reporter, so its count adds up: 1, then 2.
    o.sweep.reporter = &reporter;
    // The press goes on after the report and ends at FF's division by zero.
    EXPECT_THROW(runStartCommand(with(Rs, "10000"), canvas, o), EZeroDivide);
    EXPECT_EQ(reporter.count, 1);
    EXPECT_THROW(runStartCommand(with(Rs, "10000"), canvas, o), EZeroDivide);
    EXPECT_EQ(reporter.count, 2);  // a new press reports again
}

TEST(StartCommand, SecondPressRedrawsIdenticallyButForTheOutline)
{
    ImageCanvas canvas(250, 250);
    const StartResult first = runStartCommand(kStartupFieldTexts, canvas);
    // A deep copy, so the second press cannot alter the snapshot it is compared with.
    const QImage afterFirst = canvas.image().copy();
    const StartResult second = runStartCommand(kStartupFieldTexts, canvas);
    EXPECT_EQ(first.texts, second.texts);
    int differing = 0;
    for (int y = 0; y < 250; ++y)
        for (int x = 0; x < 250; ++x)
            if (afterFirst.pixel(x, y) != canvas.image().pixel(x, y)) {
                ++differing;
                EXPECT_TRUE(x == 0 || y == 0 || x == 249 || y == 249) << x << "," << y;
            }
    // Without this, a second press that left the outline unchanged would pass too.
    EXPECT_GT(differing, 0);
}

TEST(ErrorBoxText, PeriodRule)
{
    // The endings left alone have codes up to that of '.' (46); '/' (47) is the first to gain a
    // period. The Japanese message ends in a UTF-8 byte above 127, negative as a signed char, so a
    // plain signed comparison would wrongly leave it without one.
    const struct {
        std::string message, shown;
    } cases[] = {
        {"0 による浮動小数点数除算", "0 による浮動小数点数除算."},
        {"ends.", "ends."},
        {"ends)", "ends)"},
        {"ends-", "ends-"},
        {"ends ", "ends "},
        {"ends\n", "ends\n"},
        {"ends/", "ends/."},
        {"ends a", "ends a."},
        {"ends 7", "ends 7."},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(errorBoxText(c.message), c.shown) << c.message;
}
