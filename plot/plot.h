// The I-V graph: frame, grid, axes and origin label, and one pixel per
// curve point, drawn through a small set of canvas operations so that the
// geometry stays independent of the windowing toolkit.
#pragma once

#include <cstdint>
#include <string>

#include "core/sweep.h"

namespace brenvik {

// A colour in the platform's $BBGGRR layout: blue in the high byte, red in
// the low byte.
struct Color {
    std::uint32_t value = 0;

    constexpr std::uint8_t r() const { return static_cast<std::uint8_t>(value & 0xFF); }
    constexpr std::uint8_t g() const { return static_cast<std::uint8_t>((value >> 8) & 0xFF); }
    constexpr std::uint8_t b() const { return static_cast<std::uint8_t>((value >> 16) & 0xFF); }

    static constexpr Color fromRgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        return Color{static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
                     (static_cast<std::uint32_t>(b) << 16)};
    }

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color clWhite{0xFFFFFF};
inline constexpr Color clBlue{0xFF0000};
inline constexpr Color clRed{0x0000FF};
inline constexpr Color clBlack{0x000000};

// The drawing surface.  Coordinates are pixels from the top-left corner, y
// growing downward; whatever falls outside 0 <= x < width, 0 <= y < height
// is clipped without error.  Pen, brush and current position persist
// between calls.
class PlotCanvas {
public:
    virtual ~PlotCanvas() = default;

    virtual std::int32_t width() const = 0;
    virtual std::int32_t height() const = 0;

    virtual void setBrushColor(Color c) = 0;
    virtual void setPenColor(Color c) = 0;
    virtual void setPenWidth(int w) = 0;

    // Fills x1 <= x < x2, y1 <= y < y2 with the brush and outlines that
    // block's outermost pixels with the pen.
    virtual void rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
    virtual void moveTo(std::int32_t x, std::int32_t y) = 0;
    // Draws from the current position up to, but not including, (x, y).
    virtual void lineTo(std::int32_t x, std::int32_t y) = 0;
    // Top-left of the first character cell at (x, y); cells filled with the
    // brush first.
    virtual void textOut(std::int32_t x, std::int32_t y, const std::string& utf8) = 0;
    virtual void setPixel(std::int32_t x, std::int32_t y, Color c) = 0;
};

// Size, grid spacings, axis positions and scales of one drawing of the
// frame; every plotted point of the same run reads it.
struct PlotGeometry {
    double W = 0, H = 0;    // area size, pixels
    double dx = 0, dy = 0;  // grid spacing, 0.1 W and 0.1 H, pixels
    double xa = 0, ya = 0;  // column of V = 0 (0.2 W), row of zero current (0.2 H)
    double sx = 0, sy = 0;  // W / 30 and H / 30; a point lands at xa + 30 sx V, ya - 2000 sy Jc
};

// Pixel coordinate of an extended value: truncation toward zero to a signed
// 64-bit integer whose low 32 bits, read as two's complement, are the
// result.  An infinity, a NaN or a value outside the 64-bit range raises
// EInvalidOp.
std::int32_t pixelCoord(long double v);

// Clears the area and draws the frame, a ten-by-ten grid, both axes and the
// label "0".  Leaves the pen blue and 1 pixel wide.  Throws
// std::invalid_argument, drawing nothing, for an area narrower or lower than
// one pixel (the grid could never advance).
PlotGeometry drawPlotFrame(PlotCanvas& canvas);

// Sets the red pixel of one curve point.  A current whose row cannot be
// computed raises EInvalidOp or EOverflow; nothing is drawn then.
void plotPoint(PlotCanvas& canvas, const PlotGeometry& g, const CurvePoint& p);

}  // namespace brenvik
