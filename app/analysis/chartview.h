// The chart view of the analysis window: zoom, pan and reset by mouse and
// by keys, and a crosshair.
//
// Mouse: the wheel zooms about the pointer, a left drag zooms to the
// dragged rectangle, a middle drag (or Ctrl + left drag) pans, a double
// click shows everything.  Keys (the view takes the focus by Tab or a
// click): + and - zoom about the centre, the arrows pan, 0 and Home show
// everything.
#pragma once

#include <QChartView>

class QGraphicsEllipseItem;
class QGraphicsLineItem;

namespace brenvik::analysis {

// One key or wheel step zooms by this factor (< 1: in), about 25 % a step.
inline constexpr double kZoomStep = 0.8;
// One arrow key pans by this fraction of the plot area.
inline constexpr double kPanStep = 0.1;

class ChartView : public QChartView {
    Q_OBJECT
public:
    explicit ChartView(QChart* chart, QWidget* parent = nullptr);

    // Shows everything again.
    void resetView();
    // What a key does on the chart (+, =, -, 0, Home, the arrows); false
    // for any other key.
    bool keyAction(int key);
    // The last pointer position in scene pixels, and whether it is inside
    // the plot area now (after a zoom or a resize the area moves).
    QPointF pointer() const { return pointer_; }
    bool pointerInside() const;
    // Places the crosshair at the last pointer position again and reports it
    // (after a zoom, a pan or a redraw the values under it change).
    void refreshCrosshair();
    // Hides the crosshair until the pointer moves or refreshCrosshair()
    // (for the exports).
    void hideCrosshair();
    // The data cursor's ring at `position` (scene pixels), or hidden.
    void showMark(const QPointF& position);
    void hideMark();

signals:
    // Chart position under the pointer, in scene pixels; inside = within the plot area.
    void pointerMoved(const QPointF& position, bool inside);
    // Everything shown again (after the chart's own zoom reset).
    void viewReset();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void zoomAbout(const QPointF& centre, double factor);
    void placeCrosshair(const QPointF& pos);
    QGraphicsLineItem* vLine_;
    QGraphicsLineItem* hLine_;
    QGraphicsEllipseItem* mark_;
    bool panning_ = false;
    bool hasPointer_ = false;
    QPointF lastPan_;
    QPointF pointer_;
};

}  // namespace brenvik::analysis
