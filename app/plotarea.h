// PaintBox1: the 250 x 250 plot area of the main window.
//
// The Start command draws into an image canvas that this widget keeps, and
// the widget paints itself from that image, so covering, minimising or
// resizing the window never loses the curve.  Before the first press it
// shows the window colour.
#pragma once

#include <QWidget>
#include <memory>


namespace brenvik {
class ImageCanvas;
}

class PlotArea : public QWidget {
    Q_OBJECT
public:
    explicit PlotArea(QWidget* parent = nullptr);
    ~PlotArea() override;

    // The canvas of the area's current size, made on first use.  Its pen
    // and pixels live as long as the area.
    brenvik::ImageCanvas& canvas();
    bool hasDrawing() const { return canvas_ != nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<brenvik::ImageCanvas> canvas_;  // none until the first press
};
