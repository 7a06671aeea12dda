/*
 * Draws a string of cells as a wrapped grid and turns mouse positions back into cell indices.
 * columns() and cellSize() derive the geometry from the cell count, the groups and the width;
 * cellRect() and cellAt() apply it in opposite directions and must stay in step. setCells() drops
 * the bypass, hot spot and tooltip state when the layout changes, so setState() has to follow it
 * then. The mouse handlers change no irradiance: they emit cellPainted(), and a new value shows
 * once setCells() brings it.
 */
#include "app/analysis/stripwidget.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace brenvik::analysis {

namespace {

constexpr int kMargin = 4;       // px around the grid
constexpr int kBand = 5;         // px: the group's band under each row
constexpr int kRowGap = 3;       // px between rows
constexpr int kMinCell = 8;      // px: a cell stays clickable
constexpr int kMaxCell = 30;     // px
constexpr int kMaxColumns = 24;  // cells per row unless a group fits a row
constexpr int kMaxGroupRow = 36;
const QColor kDark{0x1a, 0x1a, 0x33};  // no light
const QColor kSun{0xff, 0xd5, 0x00};   // full sun
const QColor kBandColours[2] = {QColor(0x55, 0x55, 0x55), QColor(0xaa, 0xaa, 0xaa)};
const QColor kBypassed{0x00, 0x77, 0xbb};
const QColor kHot{0xdd, 0x00, 0x00};

}  // namespace

QColor irradianceColour(double G, double top)
{
    // NaN, an infinite G or a scale without extent gives the dark end. With top 1000, G 500 gives
    // t = 0.5 and the colour (141, 120, 26).
    const double t = top > 0 && std::isfinite(G) ? std::clamp(G / top, 0.0, 1.0) : 0.0;
    auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(mix(kDark.red(), kSun.red()), mix(kDark.green(), kSun.green()), mix(kDark.blue(), kSun.blue()));
}

StripWidget::StripWidget(QWidget* parent) : QWidget(parent)
{
    // Moves then arrive only while a button is held; dragging_ tells whether a left press began
    // them.
    setMouseTracking(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void StripWidget::setCells(const std::vector<double>& irradiance, const std::vector<int>& groupOfCell)
{
    // New irradiance on the same layout keeps the marks and tips, which go by group and cell
    // index; another layout would attach them to the wrong cells.
    const bool resized = irradiance.size() != irradiance_.size() || groupOfCell != group_;
    irradiance_ = irradiance;
    group_ = groupOfCell;
    // One group entry per cell from here on: paintEvent() indexes group_ by cell without a check.
    group_.resize(irradiance_.size(), 0);
    if (resized) {
        bypassed_.clear();
        hot_.reset();
        tips_.clear();
        updateGeometry();
    }
    update();
}

void StripWidget::setState(const std::vector<bool>& bypassed, std::optional<int> hotSpot, const QStringList& tips)
{
    bypassed_ = bypassed;
    hot_ = hotSpot;
    tips_ = tips;
    update();
}

int StripWidget::columns() const
{
    const int n = cellCount();
    if (n == 0) return 1;
    // Equal groups of a row's length: one group a row, as on a module.
    std::vector<int> sizes;
    // Counts runs of equal neighbours, not distinct group numbers. Three runs of 20 give 20
    // columns; a single run of 60 falls through to min(60, 24) = 24.
    for (std::size_t i = 0; i < group_.size(); ++i) {
        if (i == 0 || group_[i] != group_[i - 1]) sizes.push_back(0);
        ++sizes.back();
    }
    if (sizes.size() > 1 && sizes.front() <= kMaxGroupRow &&
        std::all_of(sizes.begin(), sizes.end(), [&](int s) { return s == sizes.front(); }))
        return sizes.front();
    return std::min(n, kMaxColumns);
}

// columns() is at least 1, also for an empty strip, so the division holds. A width of 200 with 24
// columns gives 192 / 24 = 8; a narrower widget keeps 8 and the grid runs past its edge.
int StripWidget::cellSize(int width) const { return std::clamp((width - 2 * kMargin) / columns(), kMinCell, kMaxCell); }

int StripWidget::heightForWidth(int width) const
{
    // Rounds up, so a part-filled last row counts: 60 cells in 24 columns take 3 rows.
    const int rows = (cellCount() + columns() - 1) / columns();
    return 2 * kMargin + rows * (cellSize(width) + kBand + kRowGap);
}

QSize StripWidget::sizeHint() const { return {2 * kMargin + columns() * kMaxCell, heightForWidth(2 * kMargin + columns() * kMaxCell)}; }
QSize StripWidget::minimumSizeHint() const { return {2 * kMargin + columns() * kMinCell, heightForWidth(width())}; }

QRect StripWidget::cellRect(int cell) const
{
    const int s = cellSize(width());
    const int c = columns();
    return {kMargin + (cell % c) * s, kMargin + (cell / c) * (s + kBand + kRowGap), s, s};
}

int StripWidget::cellAt(const QPoint& p) const
{
    const int s = cellSize(width());
    const int c = columns();
    if (p.x() < kMargin || p.y() < kMargin) return -1;
    const int col = (p.x() - kMargin) / s;
    const int row = (p.y() - kMargin) / (s + kBand + kRowGap);
    // The band belongs to the cell above it, the gap to none. At cell size 30 a row repeats every
    // 38 px, and offsets 35 to 37 give -1.
    if (col >= c || (p.y() - kMargin) % (s + kBand + kRowGap) >= s + kBand) return -1;
    const int cell = row * c + col;
    return cell < cellCount() ? cell : -1;
}

void StripWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The scale reaches at least 1000, so a dim string looks dim instead of being stretched to
    // full yellow; a brighter cell raises it.
    const double top = std::max(1000.0, irradiance_.empty() ? 0.0 : *std::max_element(irradiance_.begin(), irradiance_.end()));
    const int s = cellSize(width());
    for (int i = 0; i < cellCount(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        const QRect r = cellRect(i);
        p.fillRect(r.adjusted(1, 1, -1, -1), irradianceColour(irradiance_[k], top));
        const int g = group_[k];
        // bypassed_ may be empty or shorter than the number of groups; a group beyond its end
        // counts as not bypassed.
        const bool bypassed = static_cast<std::size_t>(g) < bypassed_.size() && bypassed_[static_cast<std::size_t>(g)];
        if (bypassed) p.fillRect(r.adjusted(1, 1, -1, -1), QBrush(kBypassed, Qt::BDiagPattern));
        p.fillRect(QRect(r.left(), r.bottom() + 2, s, kBand - 1), bypassed ? kBypassed : kBandColours[g % 2]);
        // A new group begins after this cell in the same row: a thick line.
        if (k + 1 < group_.size() && group_[k + 1] != g && (i + 1) % columns() != 0)
            p.fillRect(QRect(r.right() - 1, r.top() - 2, 3, s + kBand + 3), palette().windowText());
    }
    // Drawn after the loop, so that no neighbouring cell paints over the frame.
    if (hot_ && *hot_ >= 0 && *hot_ < cellCount()) {
        p.setPen(QPen(kHot, 3));
        p.setBrush(Qt::NoBrush);
        p.drawRect(cellRect(*hot_).adjusted(1, 1, -2, -2));
    }
}

void StripWidget::paintAlong(const QPoint& from, const QPoint& to)
{
    // Every cell on the way, so that a quick drag leaves none out.
    const QPoint d = to - from;
    // Samples lie at most 5 px apart along the longer axis, less than the smallest cell of 8 px. A
    // move of 30 px takes 10 steps.
    const int steps = std::max(1, std::max(std::abs(d.x()), std::abs(d.y())) / 3);
    for (int i = 1; i <= steps; ++i) {
        const int cell = cellAt(from + d * i / steps);
        // lastCell_ outlives a stretch over no cell, so returning to the same cell emits nothing;
        // returning after another cell emits again.
        if (cell >= 0 && cell != lastCell_) {
            lastCell_ = cell;
            emit cellPainted(cell);
        }
    }
}

void StripWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // Set even when the press hits no cell, so a drag begun in the margin paints once it reaches
    // the grid.
    dragging_ = true;
    last_ = event->position().toPoint();
    lastCell_ = cellAt(last_);
    if (lastCell_ >= 0) emit cellPainted(lastCell_);
}

void StripWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_) return QWidget::mouseMoveEvent(event);
    const QPoint now = event->position().toPoint();
    paintAlong(last_, now);
    last_ = now;
}

void StripWidget::mouseReleaseEvent(QMouseEvent* event)
{
    dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

bool StripWidget::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int cell = cellAt(help->pos());
        if (cell >= 0 && cell < tips_.size())
            QToolTip::showText(help->globalPos(), tips_[cell], this, cellRect(cell));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

}  // namespace brenvik::analysis
