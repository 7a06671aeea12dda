/*
 * Keeps the plot as an image: canvas() hands it out for drawing, and each change it reports
 * repaints only that rectangle from the image.
 */
#include "app/plotarea.h"

#include <QPainter>

#include "canvas/imagecanvas.h"

PlotArea::PlotArea(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PlotArea::~PlotArea() = default;

brenvik::ImageCanvas& PlotArea::canvas()
{
    // A changed size replaces the canvas, so a reference kept from an earlier call is then
    // invalid.
    if (!canvas_ || canvas_->width() != width() || canvas_->height() != height()) {
        canvas_ = std::make_unique<brenvik::ImageCanvas>(width(), height());
        canvas_->changed = [this](const QRect& r) { update(r); };
    }
    return *canvas_;
}

void PlotArea::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    if (canvas_)
        painter.drawImage(0, 0, canvas_->image());
    else
        painter.fillRect(rect(), palette().color(QPalette::Window));
}
