// The plot frame and curve points: the drawing calls and geometry, the exact
// pixels they leave on the image canvas, the pixel mapping of the sweep and
// the faults of an unplottable current.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>

#include "canvas/imagecanvas.h"
#include "core/errors.h"
#include "core/sweep.h"
#include "core/xfloat.h"
#include "plot/plot.h"

using namespace brenvik;

namespace {

// Checks the plot code from two sides: the drawing calls it makes and the pixels those calls leave
// in an image. drawPlotFrame runs first and returns the geometry that plotPoint needs to place a
// curve point. RecordingCanvas turns calls into lines of text and clips nothing, so coordinates
// outside the area stay visible to the tests, while ImageCanvas draws and clips. The expected
// frame is built pixel by pixel; the label cell, whose glyph depends on the font, is checked on
// its own and blanked before images are compared. The closing tests take pixelCoord and
// ImageCanvas by themselves.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Records every call as a line of text, coordinates unclipped.
struct RecordingCanvas : PlotCanvas {
    // Handed back as given, with no check, so a test can offer a zero or negative size.
    std::int32_t w, h;
    std::vector<std::string> calls;
    // The setPixel coordinates once more as numbers, so the sweep test can count points per column
    // without parsing the text in calls.
    std::vector<std::pair<std::int32_t, std::int32_t>> pixels;

    RecordingCanvas(std::int32_t width, std::int32_t height) : w(width), h(height) {}

    std::int32_t width() const override { return w; }
    std::int32_t height() const override { return h; }
    // Colours are logged as their plain integer value, so an expected line has to give the number,
    // such as 0xFFFFFF, and not a Color.
    void setBrushColor(Color c) override { log("brush", c.value); }
    void setPenColor(Color c) override { log("pen", c.value); }
    void setPenWidth(int width) override { log("width", width); }
    void rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override
    {
        log("rect", x1, y1, x2, y2);
    }
    void moveTo(std::int32_t x, std::int32_t y) override { log("move", x, y); }
    void lineTo(std::int32_t x, std::int32_t y) override { log("line", x, y); }
    void textOut(std::int32_t x, std::int32_t y, const std::string& s) override { log("text", x, y, s); }
    void setPixel(std::int32_t x, std::int32_t y, Color c) override
    {
        log("pixel", x, y, c.value);
        pixels.emplace_back(x, y);
    }

    // Joins the name and the arguments with single blanks, so log("rect", 0, 0, 250, 250) stores
    // "rect 0 0 250 250". Hexadecimal literals come out in decimal, on the recorded and the
    // expected side alike.
    template <typename... A>
    void log(const char* op, const A&... args)
    {
        std::ostringstream s;
        s << op;
        ((s << ' ' << args), ...);
        calls.push_back(s.str());
    }
};

// Builds an expected line by sending it through the same log as the recorded ones, so the two
// cannot differ in format. The 0 x 0 canvas is never drawn on; it just lends its log, and front()
// is the line stored one statement earlier.
template <typename... A>
std::string call(const char* op, const A&... args)
{
    RecordingCanvas c(0, 0);
    c.log(op, args...);
    return c.calls.front();
}

// qRgb sets alpha to 255, which is also what QImage::pixel gives for an RGB32 image, so these
// values can be compared with pixels directly.
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);

// Compares two images and names the first few differing pixels.
::testing::AssertionResult sameImage(const QImage& actual, const QImage& expected)
{
    // The sizes must agree before the loops run, since they go by the expected size and would
    // otherwise read outside a smaller actual image.
    if (actual.size() != expected.size()) return ::testing::AssertionFailure() << "size differs";
    int bad = 0;
    std::ostringstream s;
    // The count goes up for each differing pixel, but just the first eight are written out. The
    // switch back to std::dec keeps the coordinates of the next pixel decimal after the
    // hexadecimal colours.
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y) && bad++ < 8)
                s << " (" << x << "," << y << ") is " << std::hex << actual.pixel(x, y) << " not "
                  << expected.pixel(x, y) << std::dec;
    if (bad == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << bad << " pixels differ:" << s.str();
}

// The rectangle the "0" label covers in a 250 x 250 frame: its corner is the position of the
// textOut call, and its size comes from the font in use, so nothing here is tied to one font's
// metrics.
QRect labelCell()
{
    const QFontMetrics fm(windowFont());
    return QRect(40, 55, fm.horizontalAdvance(QStringLiteral("0")), fm.height());
}

// The 250 x 250 frame as it must look, label cell left white.
QImage expectedFrame(QRgb outline)
{
    QImage img(250, 250, QImage::Format_RGB32);
    img.fill(kWhite);
    // The outline goes in first because the grid is painted over it. Blue then takes all of column
    // 0, while row 0 keeps the outline colour between the vertical lines, as the horizontal ones
    // start at row 1.
    for (int i = 0; i < 250; ++i) {
        img.setPixel(i, 0, outline);
        img.setPixel(i, 249, outline);
        img.setPixel(0, i, outline);
        img.setPixel(249, i, outline);
    }
    // The frame also draws a vertical line at x = 250, but that is one past the last column and
    // leaves no pixel.
    for (int x = 0; x < 250; x += 25)
        for (int y = 0; y < 250; ++y) img.setPixel(x, y, kBlue);
    for (int y = 1; y < 250; y += 25)
        for (int x = 0; x < 250; ++x) img.setPixel(x, y, kBlue);
    // Two-pixel axes on row 50 and column 50 take the row/column before too.
    for (int i = 0; i < 250; ++i)
        for (int k : {49, 50}) {
            img.setPixel(i, k, kBlue);
            img.setPixel(k, i, kBlue);
        }
    // The label is drawn after grid and axes, so its cell is whitened last and wins wherever the
    // two would meet.
    const QRect cell = labelCell();
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <= and
    // not <.
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) img.setPixel(x, y, kWhite);
    return img;
}

// The label cell holds white background and glyph pixels in the text
// colour only; blank it so the rest can be compared exactly.
QImage checkAndBlankLabel(const QImage& drawn)
{
    // The blanking is done on a copy, so the drawn image keeps its label.
    QImage img = drawn.copy();
    const QRect cell = labelCell();
    int glyph = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            // A grey or coloured edge pixel from text smoothing would fail here. EXPECT is needed
            // in place of ASSERT because the function returns a value, and a failed ASSERT can
            // only return from a void function.
            EXPECT_TRUE(p == kWhite || p == kBlack) << "label pixel (" << x << "," << y << ")";
            glyph += p == kBlack;
            img.setPixel(x, y, kWhite);
        }
    // Without this count a frame that drew no label would pass, as an all-white cell satisfies the
    // colour check and the blanking hides the rest.
    EXPECT_GT(glyph, 5) << "no glyph drawn in the label cell";
    return img;
}

}  // namespace

// ---------------------------------------------------------------- frame

TEST(PlotFrame, DrawsTheFrameCallsInOrderAndReturnsGeometry)
{
    RecordingCanvas c(250, 250);
    const PlotGeometry g = drawPlotFrame(c);

    // The rectangle comes before the first pen colour, so its outline takes whatever pen the
    // canvas already had. In the colour layout used here the high byte is blue, so 0xFF0000 is a
    // blue pen.
    std::vector<std::string> want = {call("brush", 0xFFFFFF), call("rect", 0, 0, 250, 250),
                                     call("pen", 0xFF0000)};
    // Eleven vertical lines, the last at x = 250 and so outside the area; the call is still
    // expected.
    for (int x = 0; x <= 250; x += 25) {
        want.push_back(call("move", x, 0));
        want.push_back(call("line", x, 250));
    }
    // Ten horizontal lines at 1, 26 and so on to 226: they are shifted down by one, and unlike the
    // vertical ones there is none at the far edge.
    for (int y = 1; y <= 226; y += 25) {
        want.push_back(call("move", 0, y));
        want.push_back(call("line", 250, y));
    }
    // The axes are drawn with a two-pixel pen through row 50 and column 50. The width must be back
    // at 1 before the frame ends, or a second frame would begin with a thick outline.
    for (const auto& s : {call("width", 2), call("move", 0, 50), call("line", 250, 50), call("move", 50, 0),
                          call("line", 50, 250), call("width", 1), call("text", 40, 55, "0")})
        want.push_back(s);
    // Comparing the whole list pins the number and order of the calls, so an extra or repeated
    // call fails too.
    EXPECT_EQ(c.calls, want);

    // Exact comparison is meant: the step is a tenth of the side (25), the axis sits at two steps
    // (50) and the scale is a thirtieth (250 / 30 = 8.33...).
    EXPECT_EQ(g.W, 250.0);
    EXPECT_EQ(g.H, 250.0);
    EXPECT_EQ(g.dx, 25.0);
    EXPECT_EQ(g.dy, 25.0);
    EXPECT_EQ(g.xa, 50.0);
    EXPECT_EQ(g.ya, 50.0);
    EXPECT_EQ(g.sx, 8.333333333333334);
    EXPECT_EQ(g.sy, 8.333333333333334);
}

TEST(PlotFrame, GeometryUsesExtendedFactorsForEachSide)
{
    // At 23 x 31 the double factors 0.1, 0.2 and 1/30 would give 2.3000000000000003,
    // 4.6000000000000005 and 0.7666666666666666 / 1.0333333333333332.
    struct Case {
        int w, h;
        PlotGeometry want;
    };
    // The 300 x 120 case has whole results and unequal sides, so mixing up width and height shows
    // at once: 300 gives 30, 60 and 10, and 120 gives 12, 24 and 4. The 23 x 31 case tells the two
    // ways of rounding apart.
    const Case cases[] = {
        {300, 120, {300, 120, 30, 12, 60, 24, 10, 4}},
        {23, 31, {23, 31, 2.3, 3.1, 4.6, 6.2, 0.7666666666666667, 1.0333333333333334}},
    };
    for (const Case& k : cases) {
        RecordingCanvas c(k.w, k.h);
        const PlotGeometry g = drawPlotFrame(c);
        // The field checks below do not print the size themselves; the trace adds it to each of
        // their failures.
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h));
        EXPECT_EQ(g.W, k.want.W);
        EXPECT_EQ(g.H, k.want.H);
        EXPECT_EQ(g.dx, k.want.dx);
        EXPECT_EQ(g.dy, k.want.dy);
        EXPECT_EQ(g.xa, k.want.xa);
        EXPECT_EQ(g.ya, k.want.ya);
        EXPECT_EQ(g.sx, k.want.sx);
        EXPECT_EQ(g.sy, k.want.sy);
        // Call 0 is the brush and call 1 the rectangle; the pen colour and the first move take 2
        // and 3.
        EXPECT_EQ(c.calls[1], call("rect", 0, 0, k.w, k.h));
        EXPECT_EQ(c.calls[4], call("line", 0, k.h));  // first vertical grid line
    }
}

TEST(PlotFrame, RefusesAnEmptyAreaWithoutDrawing)
{
    // Width and height are each tried at zero, and once a side is negative.
    const std::pair<int, int> sizes[] = {{0, 250}, {250, 0}, {-5, 10}};
    for (auto [w, h] : sizes) {
        RecordingCanvas c(w, h);
        EXPECT_THROW(drawPlotFrame(c), std::invalid_argument) << w << "x" << h;
        // The size has to be refused before even the brush is set, so a caller that catches the
        // exception finds the canvas as it was.
        EXPECT_TRUE(c.calls.empty());
    }
}

TEST(PlotFrame, ImagePixelsAtFirstAndSecondDrawing)
{
    ImageCanvas canvas(250, 250);
    canvas.fill(QColor(Qt::darkGreen));  // whatever was there before is covered

    drawPlotFrame(canvas);
    EXPECT_TRUE(sameImage(checkAndBlankLabel(canvas.image()), expectedFrame(kBlack)));
    // The frame leaves this pen behind, and the next frame's outline is drawn with it. That is why
    // the first drawing is expected with a black outline and the second with a blue one.
    EXPECT_EQ(canvas.penColor(), clBlue);
    EXPECT_EQ(canvas.penWidth(), 1);

    // A curve point from the first run must not survive the second.
    canvas.setPixel(120, 200, clRed);
    drawPlotFrame(canvas);
    EXPECT_TRUE(sameImage(checkAndBlankLabel(canvas.image()), expectedFrame(kBlue)));
}

// ---------------------------------------------------------------- points

TEST(PlotPoint, MapsVoltageToColumnAndCurrentToRow)
{
    struct Case {
        double V, Jc;
        int col, row;
    };
    // At this size 0.1 V is 25 columns and a current of 0.003 is 50 rows, counted downward for
    // negative values. So V = 0.1 gives 50 + 25 = 75, Jc = -0.005 gives 50 + 83.3, cut to 133, and
    // Jc = 0.004 gives 50 - 66.7 = -16.7, cut toward zero to -16 where rounding down would give
    // -17.
    const Case cases[] = {
        {-0.2, 0, 0, 50},      // px is a tiny negative number: truncation, not floor
        {0, 0, 50, 50},
        {0.1, 0, 75, 50},
        {0.8, 0, 250, 50},     // one past the right edge
        {0, -0.003, 50, 100},
        {0, -0.005, 50, 133},
        {0, 0.003, 50, 0},     // py a tiny negative number
        {0, 0.004, 50, -16},   // above the area
        {0, -0.012, 50, 250},  // below the area
    };
    // The geometry is taken from a canvas of its own, so that each canvas in the loop holds
    // nothing but the call of plotPoint.
    RecordingCanvas geo(250, 250);
    const PlotGeometry g = drawPlotFrame(geo);
    for (const Case& k : cases) {
        RecordingCanvas c(250, 250);
        // plotPoint passes on coordinates outside the area as they are; leaving them out is the
        // canvas's part.
        plotPoint(c, g, {k.V, k.Jc});
        ASSERT_EQ(c.calls.size(), 1u);
        EXPECT_EQ(c.calls[0], call("pixel", k.col, k.row, 0x0000FF)) << "V=" << k.V << " Jc=" << k.Jc;
    }
}

TEST(PlotPoint, SetsOneRedPixelAndClipsTheRest)
{
    ImageCanvas canvas(250, 250);
    const PlotGeometry g = drawPlotFrame(canvas);
    QImage want = canvas.image().copy();

    plotPoint(canvas, g, {0.1, -0.003});
    want.setPixel(75, 100, kRed);
    // These land on row -16, row 250 and column 250, each outside the image, so the expected
    // picture gains just the one red pixel set above.
    for (const CurvePoint p : {CurvePoint{0, 0.004}, CurvePoint{0, -0.012}, CurvePoint{0.8, 0}})
        plotPoint(canvas, g, p);
    EXPECT_TRUE(sameImage(canvas.image(), want));
}

TEST(PlotPoint, SweepVoltagesFillEveryColumnEvenly)
{
    RecordingCanvas geo(250, 250);
    const PlotGeometry g = drawPlotFrame(geo);

    RecordingCanvas c(250, 250);
    std::vector<double> volts;
    // Each sum is stored as a double before the next step is added, so rounding builds up along
    // the way. Computing start + k * step instead could move points near a column edge into the
    // neighbouring column.
    for (double V = kSweepStart; V <= kSweepEnd; V = xf::store(xf::add(V, kSweepStep))) {
        volts.push_back(V);
        plotPoint(c, g, {V, 0});
    }
    // Steps of 0.001 V are a quarter of a column, so 1000 points make about four per column. The
    // size is asserted because single points are indexed further down.
    ASSERT_EQ(c.pixels.size(), 1000u);

    std::map<int, int> perColumn;
    for (auto [x, y] : c.pixels) ++perColumn[x];
    // The end columns are checked before the loop below, because operator[] adds a zero entry for
    // a missing column and would hide a gap at either end.
    EXPECT_EQ(perColumn.begin()->first, 0);
    EXPECT_EQ(perColumn.rbegin()->first, 249);
    for (int col = 0; col < 250; ++col) {
        // The fifth point would fall on exactly 1.0 without rounding but comes out just under it
        // and is cut to column 0. Columns 1 to 5 start one step late in the same way; column 6
        // loses its first point but not its last and has three. The total is 5 + 3 + 248 * 4 =
        // 1000.
        const int want = col == 0 ? 5 : col == 6 ? 3 : 4;
        EXPECT_EQ(perColumn[col], want) << "column " << col;
    }
    // Column 0 holds exactly the first five steps.
    EXPECT_EQ(c.pixels[4].first, 0);
    EXPECT_EQ(c.pixels[5].first, 1);
    EXPECT_NEAR(volts[4], -0.196, 1e-12);
}

TEST(PlotPoint, UnplottableCurrentsRaiseTheirFaultAndKeepEarlierPixels)
{
    struct Case {
        double Jc;
        bool overflow;  // EOverflow, else EInvalidOp
    };
    // One unit of current is about 16667 rows. So 1e300 gives about 1.7e304, which a double holds
    // but a 64-bit integer does not, while 1.5e305 gives about 2.5e309, past the largest double of
    // about 1.8e308.
    const Case cases[] = {
        {kInf, false},      // an exponential that overflowed
        {-kInf, false},
        {1e300, false},     // py fits a double but not 64 bits
        {-1e300, false},
        {1.5e305, true},    // py beyond the double range when stored
        {-1.5e305, true},
    };
    for (const Case& k : cases) {
        ImageCanvas canvas(250, 250);
        const PlotGeometry g = drawPlotFrame(canvas);
        // A good point goes in first, so the comparison at the end also shows that an earlier
        // curve pixel outlives the fault.
        plotPoint(canvas, g, {0, -0.003});
        const QImage before = canvas.image().copy();
        try {
            plotPoint(canvas, g, {0.1, k.Jc});
            ADD_FAILURE() << "no fault for Jc=" << k.Jc;
        } catch (const EOverflow&) {
            EXPECT_TRUE(k.overflow) << "EOverflow for Jc=" << k.Jc;
        } catch (const EInvalidOp&) {
            EXPECT_FALSE(k.overflow) << "EInvalidOp for Jc=" << k.Jc;
        }
        // Equal images mean the failing point set no pixel before it raised its fault.
        EXPECT_TRUE(sameImage(canvas.image(), before)) << "Jc=" << k.Jc;
    }
}

TEST(PixelCoord, TruncatesTowardZeroAndKeepsTheLow32Bits)
{
    constexpr long double k2p31 = 2147483648.0L;
    constexpr long double k2p32 = 4294967296.0L;
    // 2^63 - 1 and -2^63 - 1 need a 64-bit significand. Where long double is no wider than double
    // both would round to a power of two, and the cases at the limits would test something else.
    constexpr long double k2p63 = 9223372036854775808.0L;
    struct Case {
        long double v;
        std::int32_t want;
    };
    // The value is cut to a 64-bit integer and its low 32 bits are read as signed: 2^32 + 5 leaves
    // 5, 2^31 sets just the sign bit and gives the minimum, and -2^31 - 1 leaves 31 one bits, the
    // maximum.
    const Case cases[] = {
        {0.0L, 0},
        {0.999L, 0},
        {-0.999L, 0},
        {-6.3e-15L, 0},
        {249.9999L, 249},
        {-1.5L, -1},
        {k2p32 + 5, 5},
        {-k2p32 - 5, -5},
        {k2p31, std::numeric_limits<std::int32_t>::min()},
        {-k2p31 - 1, std::numeric_limits<std::int32_t>::max()},
        {k2p63 - 1, -1},  // largest 64-bit value: all low bits set
        {-k2p63, 0},      // smallest 64-bit value: low bits clear
    };
    for (const Case& k : cases) EXPECT_EQ(pixelCoord(k.v), k.want) << static_cast<double>(k.v);

    // The 64-bit range is lopsided: -2^63 is still accepted above, but 2^63 is already too large.
    // NaN and the infinities raise the same fault.
    for (long double bad : {k2p63, -k2p63 - 1, 1e300L, static_cast<long double>(kInf),
                            static_cast<long double>(-kInf), std::numeric_limits<long double>::quiet_NaN()})
        EXPECT_THROW(pixelCoord(bad), EInvalidOp) << static_cast<double>(bad);
}

// ---------------------------------------------------------------- canvas

TEST(ImageCanvas, ColorsMapFromBgrLayout)
{
    ImageCanvas c(4, 1);
    c.setPixel(0, 0, clRed);
    c.setPixel(1, 0, clBlue);
    c.setPixel(2, 0, Color{0x123456});  // blue 0x12, green 0x34, red 0x56
    // Three different values, so that any two swapped channels would show.
    c.setPixel(3, 0, Color::fromRgb(1, 2, 3));
    EXPECT_EQ(c.image().pixel(0, 0), kRed);
    EXPECT_EQ(c.image().pixel(1, 0), kBlue);
    EXPECT_EQ(c.image().pixel(2, 0), qRgb(0x56, 0x34, 0x12));
    EXPECT_EQ(c.image().pixel(3, 0), qRgb(1, 2, 3));
}

// A 10 x 8 canvas, small enough to write the expected picture out as text. Each test gets a new
// one, which starts white with a black one-pixel pen.
class SmallCanvas : public ::testing::Test {
protected:
    ImageCanvas canvas{10, 8};
    std::vector<QRect> reported;

    void SetUp() override
    {
        // Collects the areas the canvas reports as changed, in the order they come in.
        canvas.changed = [this](const QRect& r) { reported.push_back(r); };
    }

    // The image as rows of characters: '.' white, 'k' black, 'b' blue,
    // 'r' red, '?' anything else.
    std::vector<std::string> rows() const
    {
        std::vector<std::string> out;
        const QImage& img = canvas.image();
        for (int y = 0; y < img.height(); ++y) {
            std::string s;
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                s += p == kWhite ? '.' : p == kBlack ? 'k' : p == kBlue ? 'b' : p == kRed ? 'r' : '?';
            }
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(SmallCanvas, RectangleFillsHalfOpenBlockAndOutlinesItsEdge)
{
    // A red ground keeps untouched pixels apart from the white the brush fills in.
    canvas.fill(QColor(255, 0, 0));
    canvas.setBrushColor(clWhite);
    canvas.rectangle(1, 2, 5, 6);
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          "rrrrrrrrrr",
                          "rrrrrrrrrr",
                          "rkkkkrrrrr",
                          "rk..krrrrr",
                          "rk..krrrrr",
                          "rkkkkrrrrr",
                          "rrrrrrrrrr",
                          "rrrrrrrrrr",
                      }));
    // The right and bottom coordinates are left out, so (1, 2)-(5, 6) covers columns 1 to 4 and
    // rows 2 to 5: a 4 x 4 area.
    EXPECT_EQ(reported.back(), QRect(1, 2, 4, 4));
}

TEST_F(SmallCanvas, RectanglePartlyOutsideIsClipped)
{
    canvas.setPenColor(clBlue);
    // The outline stays where the whole rectangle has it. The left and bottom edges lie outside
    // and are not redrawn along the canvas border, so just row 5 and column 3 turn blue.
    canvas.rectangle(-3, 5, 4, 100);
    canvas.setBrushColor(clRed);
    canvas.rectangle(8, -1, std::numeric_limits<std::int32_t>::max(), 3);
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          "........br",
                          "........br",
                          "........bb",
                          "..........",
                          "..........",
                          "bbbb......",
                          "...b......",
                          "...b......",
                      }));
}

TEST_F(SmallCanvas, LinesLeaveOutTheirEndPointAndKeepThePen)
{
    canvas.moveTo(1, 1);
    canvas.lineTo(6, 1);   // black, 1 px
    canvas.setPenColor(clBlue);
    // A line leaves out its end point but moves the pen there, so (6, 1) is painted by this second
    // line, in blue and not black.
    canvas.lineTo(6, 5);   // continues from (6, 1), width kept
    canvas.setPenWidth(2);
    canvas.moveTo(0, 7);
    canvas.lineTo(3, 7);   // 2 px: rows 6 and 7
    canvas.moveTo(8, 0);
    canvas.lineTo(8, 3);   // 2 px: columns 7 and 8
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          ".......bb.",
                          ".kkkkkbbb.",
                          "......bbb.",
                          "......b...",
                          "......b...",
                          "..........",
                          "bbb.......",
                          "bbb.......",
                      }));
    EXPECT_EQ(canvas.penColor(), clBlue);
    EXPECT_EQ(canvas.penWidth(), 2);
}

TEST_F(SmallCanvas, DiagonalAndFarOffLinesClipWithoutError)
{
    canvas.moveTo(0, 0);
    // Covers (0, 0), (1, 1), (2, 1) and (3, 2): the half steps at columns 1 and 3 go to the lower
    // row, and (4, 2) is left out as the end point.
    canvas.lineTo(4, 2);
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    canvas.setPenColor(clRed);
    canvas.moveTo(lo, 6);
    // The distance from lo to hi is 2^32 - 1, more than a 32-bit integer holds, so the clipping
    // may not work out the length in that type.
    canvas.lineTo(hi, 6);  // crosses the whole area
    canvas.moveTo(lo, lo);
    canvas.lineTo(hi, lo);  // entirely above
    canvas.moveTo(9, lo);
    canvas.lineTo(9, hi);
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          "k........r",
                          ".kk......r",
                          "...k.....r",
                          ".........r",
                          ".........r",
                          ".........r",
                          "rrrrrrrrrr",
                          ".........r",
                      }));
}

TEST_F(SmallCanvas, TextFillsItsCellWithTheBrushAndClipsSilently)
{
    canvas.fill(QColor(255, 0, 0));
    canvas.setBrushColor(clWhite);
    // The cell starts at the largest coordinate, so its right edge is beyond the 32-bit range;
    // this call and the next must leave each pixel red.
    canvas.textOut(std::numeric_limits<std::int32_t>::max(), 0, "0");
    canvas.textOut(-100, 3, "0");
    EXPECT_EQ(rows(), std::vector<std::string>(8, "rrrrrrrrrr"));

    ImageCanvas big(60, 40);
    big.fill(QColor(255, 0, 0));
    big.setBrushColor(clWhite);
    big.textOut(10, 5, "0");
    // Moves the cell from (40, 55) to (10, 5), where the text was just drawn.
    const QRect cell = labelCell().translated(-30, -50);
    // With a font too large for the canvas the cell would be clipped and the checks below would
    // prove less, so the test stops here.
    ASSERT_TRUE(QRect(0, 0, 60, 40).contains(cell));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            if (!cell.contains(x, y)) {
                ASSERT_EQ(big.image().pixel(x, y), kRed) << x << "," << y;
            }
    // The glyph does not reach the corner of its cell, so white there comes from the brush filling
    // the background.
    EXPECT_EQ(big.image().pixel(cell.left(), cell.top()), kWhite);
}
