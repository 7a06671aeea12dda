// The cells of a shaded string as a grid in string order, each coloured by
// its irradiance (dark at 0, yellow at full sun), its bypass group marked
// by a band under it and a thick line where the next group begins; a
// bypassed group hatched, the hot spot framed in red.  A click or a drag
// over cells asks for each cell it passes (cellPainted).
#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

namespace brenvik::analysis {

// A cell's colour at G (W/m^2) on the scale 0 to `top`.
QColor irradianceColour(double G, double top);

class StripWidget : public QWidget {
    Q_OBJECT
public:
    explicit StripWidget(QWidget* parent = nullptr);

    // Each cell's G (W/m^2) and group (0-based; all 0 without bypass diodes).
    void setCells(const std::vector<double>& irradiance, const std::vector<int>& groupOfCell);
    // The groups bypassed at the maximum power point (empty: none known),
    // the hot spot, and each cell's tooltip.
    void setState(const std::vector<bool>& bypassed, std::optional<int> hotSpot, const QStringList& tips);

    int cellCount() const { return static_cast<int>(irradiance_.size()); }
    const std::vector<double>& irradiance() const { return irradiance_; }
    // Cells per row: a row a group where the groups are equal and short.
    int columns() const;
    QRect cellRect(int cell) const;
    int cellAt(const QPoint& position) const;  // -1: no cell there

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void cellPainted(int cell);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    int cellSize(int width) const;
    void paintAlong(const QPoint& from, const QPoint& to);

    std::vector<double> irradiance_;
    std::vector<int> group_;
    std::vector<bool> bypassed_;
    std::optional<int> hot_;
    QStringList tips_;
    bool dragging_ = false;
    QPoint last_;
    int lastCell_ = -1;
};

}  // namespace brenvik::analysis
