#include "plot/plot.h"

#include <cmath>
#include <stdexcept>

#include "core/xfloat.h"

namespace brenvik {

namespace {

using xf::ext;

// The grid and axis factors are the extended values nearest to 0.1 and 0.2,
// not the double ones: the pixel columns of the curve depend on it.  The
// scale factor is a stored multiplier, never a division at run time;
// 1.0L / 30 is a single IEEE division in extended precision, so it is the
// correctly rounded (nearest) extended value of 1/30.
constexpr ext kTenth = 0.1L;
constexpr ext kFifth = 0.2L;
constexpr ext kThirtieth = 1.0L / 30;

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
    canvas.rectangle(0, 0, pixelCoord(g.W), pixelCoord(g.H));

    g.dx = xf::store(xf::mul(kTenth, g.W));
    canvas.setPenColor(clBlue);
    for (double x = 0; x <= g.W; x = xf::store(xf::add(x, g.dx))) {
        canvas.moveTo(pixelCoord(x), 0);
        canvas.lineTo(pixelCoord(x), pixelCoord(g.H));
    }

    g.dy = xf::store(xf::mul(kTenth, g.H));
    // The horizontal grid starts one row down, so none lies on the top edge.
    for (double y = 1; y <= g.H; y = xf::store(xf::add(y, g.dy))) {
        canvas.moveTo(0, pixelCoord(y));
        canvas.lineTo(pixelCoord(g.W), pixelCoord(y));
    }

    g.xa = xf::store(xf::mul(kFifth, g.W));
    g.ya = xf::store(xf::mul(kFifth, g.H));

    canvas.setPenWidth(2);
    canvas.moveTo(0, pixelCoord(g.ya));
    canvas.lineTo(pixelCoord(g.W), pixelCoord(g.ya));
    canvas.moveTo(pixelCoord(g.xa), 0);
    canvas.lineTo(pixelCoord(g.xa), pixelCoord(g.H));
    canvas.setPenWidth(1);

    // Converted straight from extended, never stored as doubles.
    canvas.textOut(pixelCoord(xf::sub(g.xa, kLabelLeft)), pixelCoord(xf::add(g.ya, kLabelDown)), "0");

    g.sx = xf::store(xf::mul(g.W, kThirtieth));
    g.sy = xf::store(xf::mul(g.H, kThirtieth));
    return g;
}

void plotPoint(PlotCanvas& canvas, const PlotGeometry& g, const CurvePoint& p)
{
    const double px = xf::store(xf::add(xf::mul(xf::mul(g.sx, p.V), kVoltScale), g.xa));
    const double py = xf::store(xf::sub(g.ya, xf::mul(xf::mul(g.sy, p.Jc), kCurrentScale)));
    canvas.setPixel(pixelCoord(px), pixelCoord(py), clRed);
}

}  // namespace brenvik
