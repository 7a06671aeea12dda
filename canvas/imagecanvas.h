// A PlotCanvas over an in-memory image that a widget shows.
//
// Lines and outlines are set pixel by pixel, never through an antialiasing
// painter, so the grid lands exactly on the rows and columns computed for
// it.  Only the label text goes through QPainter.
#pragma once

#include <functional>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>

#include "canvas/windowfont.h"
#include "plot/plot.h"

namespace brenvik {

class ImageCanvas : public PlotCanvas {
public:
    // The pixels start white; pen black and 1 pixel wide, brush white.  The
    // label is written in `labelFont`.
    ImageCanvas(int width, int height, const QFont& labelFont = windowFont());

    std::int32_t width() const override;
    std::int32_t height() const override;

    void setBrushColor(Color c) override;
    void setPenColor(Color c) override;
    void setPenWidth(int w) override;

    void rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void moveTo(std::int32_t x, std::int32_t y) override;
    void lineTo(std::int32_t x, std::int32_t y) override;
    void textOut(std::int32_t x, std::int32_t y, const std::string& utf8) override;
    void setPixel(std::int32_t x, std::int32_t y, Color c) override;

    // Paints every pixel, leaving pen, brush and position alone; for showing
    // the window's own colour where no plot has been drawn.
    void fill(const QColor& c);

    const QImage& image() const { return image_; }
    Color penColor() const { return penColor_; }
    int penWidth() const { return penWidth_; }

    // Called with the (clipped, non-empty) region each operation changed,
    // so a widget can schedule a repaint of just that part.
    std::function<void(const QRect&)> changed;

    // Colour of the label's glyphs; the system window-text colour unless set.
    QColor textColor;

private:
    void fillBlock(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, QRgb rgb,
                   QRect* touched);
    void notify(const QRect& r);

    QImage image_;
    QFont labelFont_;
    Color brushColor_ = clWhite;
    Color penColor_ = clBlack;
    int penWidth_ = 1;
    std::int32_t curX_ = 0, curY_ = 0;
};

// $BBGGRR to Qt's 0xAARRGGBB.
QRgb toQRgb(Color c);

}  // namespace brenvik
