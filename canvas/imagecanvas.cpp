#include "canvas/imagecanvas.h"

#include <algorithm>
#include <cstdlib>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QString>
#include <QStringList>

namespace brenvik {

QRgb toQRgb(Color c) { return qRgb(c.r(), c.g(), c.b()); }

ImageCanvas::ImageCanvas(int width, int height, const QFont& labelFont)
    : textColor(qGuiApp ? QGuiApplication::palette().color(QPalette::WindowText) : QColor(Qt::black)),
      image_(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32),
      labelFont_(labelFont)
{
    image_.fill(toQRgb(clWhite));
}

std::int32_t ImageCanvas::width() const { return image_.width(); }
std::int32_t ImageCanvas::height() const { return image_.height(); }

void ImageCanvas::setBrushColor(Color c) { brushColor_ = c; }
void ImageCanvas::setPenColor(Color c) { penColor_ = c; }
// A zero or negative width still draws the thinnest line, as the platform
// pen does.
void ImageCanvas::setPenWidth(int w) { penWidth_ = std::max(w, 1); }

void ImageCanvas::notify(const QRect& r)
{
    if (changed && !r.isEmpty()) changed(r);
}

// Fills x1 <= x < x2, y1 <= y < y2, clipped to the image; adds what it
// painted to *touched.
void ImageCanvas::fillBlock(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                            QRgb rgb, QRect* touched)
{
    x1 = std::max<std::int64_t>(x1, 0);
    y1 = std::max<std::int64_t>(y1, 0);
    x2 = std::min<std::int64_t>(x2, image_.width());
    y2 = std::min<std::int64_t>(y2, image_.height());
    if (x1 >= x2 || y1 >= y2) return;
    for (auto y = y1; y < y2; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image_.scanLine(static_cast<int>(y)));
        std::fill(row + x1, row + x2, rgb);
    }
    *touched |= QRect(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2 - x1),
                      static_cast<int>(y2 - y1));
}

void ImageCanvas::rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    std::int64_t l = std::min(x1, x2), r = std::max(x1, x2);
    std::int64_t t = std::min(y1, y2), b = std::max(y1, y2);
    if (l == r || t == b) return;

    QRect touched;
    fillBlock(l, t, r, b, toQRgb(brushColor_), &touched);
    // The outline lies inside the block, on its outermost penWidth pixels.
    const QRgb pen = toQRgb(penColor_);
    const std::int64_t w = penWidth_;
    fillBlock(l, t, r, t + w, pen, &touched);
    fillBlock(l, b - w, r, b, pen, &touched);
    fillBlock(l, t, l + w, b, pen, &touched);
    fillBlock(r - w, t, r, b, pen, &touched);
    notify(touched);
}

void ImageCanvas::moveTo(std::int32_t x, std::int32_t y)
{
    curX_ = x;
    curY_ = y;
}

// Steps along the longer axis one pixel at a time; the other coordinate is
// the exact rounding of the ideal line, so horizontal and vertical lines
// stay on their row or column.  Each pixel is stamped with a square of the
// pen width centred on it; for an even width the extra row or column lies
// above or to the left (a 2-pixel line on row y covers rows y - 1 and y).
// Only the stretch that can reach the image is walked, so far-off end
// points cost nothing.
void ImageCanvas::lineTo(std::int32_t x, std::int32_t y)
{
    const std::int64_t x0 = curX_, y0 = curY_;
    curX_ = x;
    curY_ = y;

    const std::int64_t ddx = static_cast<std::int64_t>(x) - x0;
    const std::int64_t ddy = static_cast<std::int64_t>(y) - y0;
    const bool xMajor = std::llabs(ddx) >= std::llabs(ddy);
    const std::int64_t n = xMajor ? std::llabs(ddx) : std::llabs(ddy);  // pixels drawn
    if (n == 0) return;

    const std::int64_t majorStart = xMajor ? x0 : y0;
    const std::int64_t minorStart = xMajor ? y0 : x0;
    const std::int64_t majorStep = (xMajor ? ddx : ddy) < 0 ? -1 : 1;
    const std::int64_t minorDelta = xMajor ? ddy : ddx;
    const std::int64_t minorStep = minorDelta < 0 ? -1 : 1;
    const std::int64_t minorAbs = std::llabs(minorDelta);

    const std::int64_t w = penWidth_;
    const std::int64_t before = w / 2;  // stamp covers [p - before, p - before + w)
    const std::int64_t majorSize = xMajor ? image_.width() : image_.height();
    // Major coordinates whose stamp can touch the image.
    const std::int64_t visLo = before - w + 1, visHi = majorSize - 1 + before;
    std::int64_t iLo, iHi;  // inclusive step range
    if (majorStep > 0) {
        iLo = visLo - majorStart;
        iHi = visHi - majorStart;
    } else {
        iLo = majorStart - visHi;
        iHi = majorStart - visLo;
    }
    iLo = std::max<std::int64_t>(iLo, 0);
    iHi = std::min<std::int64_t>(iHi, n - 1);

    const QRgb pen = toQRgb(penColor_);
    QRect touched;
    for (std::int64_t i = iLo; i <= iHi; ++i) {
        const std::int64_t major = majorStart + majorStep * i;
        // round(i * minorAbs / n), halves up; the product needs more than 64 bits.
        const auto num = static_cast<__int128>(i) * minorAbs * 2 + n;
        const auto off = static_cast<std::int64_t>(num / (static_cast<__int128>(n) * 2));
        const std::int64_t minor = minorStart + minorStep * off;
        const std::int64_t px = xMajor ? major : minor;
        const std::int64_t py = xMajor ? minor : major;
        fillBlock(px - before, py - before, px - before + w, py - before + w, pen, &touched);
    }
    notify(touched);
}

void ImageCanvas::textOut(std::int32_t x, std::int32_t y, const std::string& utf8)
{
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const QFont& font = labelFont_;
    const QFontMetrics fm(font, &image_);
    const std::int64_t cellW = fm.horizontalAdvance(text);
    const std::int64_t cellH = fm.height();

    // Opaque background over the whole cells first, exactly like a fill.
    QRect touched;
    fillBlock(x, y, x + cellW, y + cellH, toQRgb(brushColor_), &touched);
    if (touched.isEmpty()) return;  // wholly outside: QPainter never sees far-off coordinates

    QPainter painter(&image_);
    painter.setClipRect(touched);  // glyphs stay inside their cells, so the report covers them
    painter.setFont(font);
    painter.setPen(textColor);
    painter.drawText(QPoint(x, y + fm.ascent()), text);
    painter.end();
    notify(touched);
}

void ImageCanvas::setPixel(std::int32_t x, std::int32_t y, Color c)
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
    reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = toQRgb(c);
    notify(QRect(x, y, 1, 1));
}

void ImageCanvas::fill(const QColor& c)
{
    image_.fill(c.rgb());
    notify(image_.rect());
}

}  // namespace brenvik
