#include "plot/plot.h"

#include <cmath>
#include <stdexcept>

#include "core/xfloat.h"

namespace brenvik {

namespace {


// The grid and axis factors are the extended values nearest to 0.1 and 0.2,
// not the double ones: the pixel columns of the curve depend on it.  The
// scale factor is a stored multiplier, never a division at run time;
// 1.0L / 30 is a single IEEE division in extended precision, so it is the
// correctly rounded (nearest) extended value of 1/30.
constexpr ld kTenth = 0.1L;
constexpr ld kFifth = 0.2L;
constexpr ld kThirtieth = 1.0L / 30;

// Label offsets and point scaling are exact small numbers kept in single
// precision; they widen to extended without change.
constexpr float kLabelLeft = 10.0f;
constexpr float kLabelDown = 5.0f;
constexpr float kVoltScale = 30.0f;
constexpr float kCurrentScale = 2000.0f;

}  // namespace

std::int32_t pixelCoord(long double v)
{
    // The 64-bit range is [-2^63, 2^63); every extended value in it
    // truncates to a representable integer.
    constexpr long double kTwo63 = 9223372036854775808.0L;
    if (!std::isfinite(v) || v >= kTwo63 || v < -kTwo63) xf::raiseInvalid();
    const auto whole = static_cast<std::int64_t>(v);  // truncates toward zero
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(whole));
}

PlotGeometry drawPlotFrame(PlotCanvas& canvas)
{
    const std::int32_t width = canvas.width();
    const std::int32_t height = canvas.height();
    if (width < 1 || height < 1)
        throw std::invalid_argument("plot area must be at least one pixel wide and high");

    PlotGeometry g;
    g.W = width;
    g.H = height;

    canvas.setBrushColor(clWhite);
    // The outline takes whatever pen the previous drawing left: black the
    // first time, blue afterwards.
    // Pixel coordinates are converted one per statement (x before y): a
    // conversion can fault, and a call's arguments have no fixed order.
    const std::int32_t right = pixelCoord(g.W);
    const std::int32_t bottom = pixelCoord(g.H);
    canvas.rectangle(0, 0, right, bottom);

    // dx = 0.1 W, the vertical grid's spacing [pixels], stored
    g.dx = xf::store(xf::mul(kTenth, g.W));
    canvas.setPenColor(clBlue);
    for (double x = 0; x <= g.W; x = xf::store(xf::add(x, g.dx))) {
        const std::int32_t column = pixelCoord(x);
        canvas.moveTo(column, 0);
        canvas.lineTo(column, bottom);
    }

    // dy = 0.1 H [pixels], stored
    g.dy = xf::store(xf::mul(kTenth, g.H));
    // The horizontal grid starts one row down, so none lies on the top edge.
    for (double y = 1; y <= g.H; y = xf::store(xf::add(y, g.dy))) {
        const std::int32_t row = pixelCoord(y);
        canvas.moveTo(0, row);
        canvas.lineTo(right, row);
    }

    // xa = 0.2 W, the column of V = 0; ya = 0.2 H, the row of zero current
    g.xa = xf::store(xf::mul(kFifth, g.W));
    g.ya = xf::store(xf::mul(kFifth, g.H));
    const std::int32_t axisRow = pixelCoord(g.ya);
    const std::int32_t axisColumn = pixelCoord(g.xa);

    canvas.setPenWidth(2);
    canvas.moveTo(0, axisRow);
    canvas.lineTo(right, axisRow);
    canvas.moveTo(axisColumn, 0);
    canvas.lineTo(axisColumn, bottom);
    canvas.setPenWidth(1);

    // The label at (xa - 10, ya + 5), converted straight from extended,
    // never stored as doubles.
    const std::int32_t labelX = pixelCoord(xf::sub(g.xa, kLabelLeft));
    const std::int32_t labelY = pixelCoord(xf::add(g.ya, kLabelDown));
    canvas.textOut(labelX, labelY, "0");

    // sx = W / 30, sy = H / 30 [pixels per unit], stored
    g.sx = xf::store(xf::mul(g.W, kThirtieth));
    g.sy = xf::store(xf::mul(g.H, kThirtieth));
    return g;
}

void plotPoint(PlotCanvas& canvas, const PlotGeometry& g, const CurvePoint& p)
{
    // px = (sx V) 30 + xa, py = ya - (sy Jc) 2000 [pixels], stored
    const double px = xf::store(xf::add(xf::mul(xf::mul(g.sx, p.V), kVoltScale), g.xa));
    const double py = xf::store(xf::sub(g.ya, xf::mul(xf::mul(g.sy, p.Jc), kCurrentScale)));
    const std::int32_t x = pixelCoord(px);
    const std::int32_t y = pixelCoord(py);
    canvas.setPixel(x, y, clRed);
}

}  // namespace brenvik
