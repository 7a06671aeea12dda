/*
 * Turns wheel, keys and mouse into zooming and panning of the chart, and draws a crosshair and a
 * ring over it. The crosshair, the plot area and pointerMoved() work in scene coordinates, so
 * mouse and wheel positions are mapped first. The last pointer position is kept: once the axes
 * have changed, the crosshair is placed there again, and the pointerMoved() this emits lets a
 * listener read the new values under a pointer that has not moved.
 */
#include "app/analysis/chartview.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

namespace brenvik::analysis {

namespace {
constexpr qreal kMarkRadius = 5;  // px, the data cursor's ring
}

ChartView::ChartView(QChart* chart, QWidget* parent)
    : QChartView(chart, parent), vLine_(new QGraphicsLineItem), hLine_(new QGraphicsLineItem),
      mark_(new QGraphicsEllipseItem(-kMarkRadius, -kMarkRadius, 2 * kMarkRadius, 2 * kMarkRadius))
{
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::RectangleRubberBand);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Width 0 makes a cosmetic pen, one pixel wide at any scale.
    QPen pen(QColor(0x60, 0x60, 0x60), 0, Qt::DashLine);
    for (QGraphicsLineItem* line : {vLine_, hLine_}) {
        line->setPen(pen);
        line->setZValue(100);
        line->hide();
        // The scene owns the items from here on and deletes them; the high Z values keep them
        // above the chart, the ring above the lines.
        scene()->addItem(line);
    }
    mark_->setPen(QPen(QColor(0xD0, 0x20, 0x20), 1.5));
    mark_->setZValue(101);
    mark_->hide();
    scene()->addItem(mark_);
}

// The ellipse is built around its own origin, so setPos() centres the ring on the point.
void ChartView::showMark(const QPointF& position)
{
    mark_->setPos(position);
    mark_->show();
}

void ChartView::hideMark() { mark_->hide(); }

void ChartView::resetView()
{
    chart()->zoomReset();
    emit viewReset();
    // Comes after viewReset(), so that ranges set by a directly connected slot are already in
    // place when the position is read again.
    refreshCrosshair();
}

bool ChartView::pointerInside() const { return hasPointer_ && chart()->plotArea().contains(pointer_); }

void ChartView::refreshCrosshair()
{
    if (hasPointer_) placeCrosshair(pointer_);
}

void ChartView::hideCrosshair()
{
    vLine_->hide();
    hLine_->hide();
    mark_->hide();
}

// Emits also when the point lies outside the plot area, with `inside` false, so a listener can
// clear its reading. The ring is left as it is.
void ChartView::placeCrosshair(const QPointF& pos)
{
    pointer_ = pos;
    hasPointer_ = true;
    const QRectF area = chart()->plotArea();
    const bool inside = area.contains(pos);
    vLine_->setVisible(inside);
    hLine_->setVisible(inside);
    if (inside) {
        vLine_->setLine(pos.x(), area.top(), pos.x(), area.bottom());
        hLine_->setLine(area.left(), pos.y(), area.right(), pos.y());
    }
    emit pointerMoved(pos, inside);
}

// Keeps the value under `c` in place; a factor below 1 zooms in, above 1 out. With left = 100,
// width = 400, c.x = 200 and factor 0.5, the new left is 150 and the width 200: `c` lies a quarter
// of the way across both times.
void ChartView::zoomAbout(const QPointF& c, double factor)
{
    const QRectF area = chart()->plotArea();
    chart()->zoomIn(QRectF(c.x() - (c.x() - area.left()) * factor, c.y() - (c.y() - area.top()) * factor,
                           area.width() * factor, area.height() * factor));
    refreshCrosshair();
}

void ChartView::wheelEvent(QWheelEvent* event)
{
    // One wheel notch is 120 units. A fine-grained device may send 60, half a step, and std::pow()
    // makes two of those equal one notch. A purely horizontal turn gives 0 and is ignored.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0) return;
    zoomAbout(mapToScene(event->position().toPoint()), std::pow(kZoomStep, steps));
    event->accept();
}

// Returns false for a key it does not use, which keyPressEvent() then hands to the base class.
bool ChartView::keyAction(int key)
{
    const QRectF area = chart()->plotArea();
    switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:  // + without Shift on many layouts
        zoomAbout(area.center(), kZoomStep);
        return true;
    case Qt::Key_Minus:
        zoomAbout(area.center(), 1 / kZoomStep);
        return true;
    case Qt::Key_0:
    case Qt::Key_Home:
        resetView();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        chart()->scroll((key == Qt::Key_Left ? -1 : 1) * kPanStep * area.width(), 0);
        refreshCrosshair();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        chart()->scroll(0, (key == Qt::Key_Down ? -1 : 1) * kPanStep * area.height());
        refreshCrosshair();
        return true;
    default:
        return false;
    }
}

void ChartView::keyPressEvent(QKeyEvent* event)
{
    if (keyAction(event->key()))
        event->accept();
    else
        QChartView::keyPressEvent(event);
}

void ChartView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    // The base class does not see this press, so no rubber band starts while panning.
    if (event->button() == Qt::MiddleButton ||
        (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier))) {
        panning_ = true;
        lastPan_ = event->position();
        setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void ChartView::mouseMoveEvent(QMouseEvent* event)
{
    if (panning_) {
        const QPointF d = event->position() - lastPan_;
        lastPan_ = event->position();
        // The visible area moves against the drag so that the curves follow the pointer. Only x is
        // negated, because screen y grows downwards while scroll() counts upwards. Scrolling comes
        // before placeCrosshair(), whose signal then meets the moved axes.
        chart()->scroll(-d.x(), d.y());
    }
    placeCrosshair(mapToScene(event->position().toPoint()));
    QChartView::mouseMoveEvent(event);
}

void ChartView::mouseReleaseEvent(QMouseEvent* event)
{
    // The release of any button ends the pan.
    if (panning_) {
        panning_ = false;
        unsetCursor();
        event->accept();
        return;
    }
    // A right click would zoom out one step; the double click resets instead.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);  // a dragged rectangle zooms here
    refreshCrosshair();
}

void ChartView::mouseDoubleClickEvent(QMouseEvent* event)
{
    resetView();
    event->accept();
}

void ChartView::leaveEvent(QEvent* event)
{
    // Cleared so that a later zoom by key does not bring the crosshair back through
    // refreshCrosshair().
    hasPointer_ = false;
    hideCrosshair();
    emit pointerMoved({}, false);
    QChartView::leaveEvent(event);
}

}  // namespace brenvik::analysis
