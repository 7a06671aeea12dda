#include "app/analysis/chartexport.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QLineSeries>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QScrollBar>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "app/analysis/chartview.h"

namespace brenvik::analysis {

namespace {

constexpr int kSwatchWidth = 28;  // px
constexpr int kLegendGap = 6;     // px between swatch, name and column
constexpr int kLegendPad = 4;     // px around the legend

int rowHeight(const QFontMetrics& fm) { return fm.height() + 4; }

// At least one row, even for a height smaller than the padding; callers divide by this. With rows
// of 20 px, a height of 220 gives (220 - 8) / 20 = 10.
int rowsPerColumn(const QFontMetrics& fm, int height)
{
    return std::max(1, (height - 2 * kLegendPad) / rowHeight(fm));
}

// The widest name sets the width of every column. One gap follows the swatch and one the name: 80
// px of text make 28 + 6 + 80 + 6 = 120.
int columnWidth(const QFontMetrics& fm, const std::vector<LegendEntry>& entries)
{
    int w = 0;
    for (const LegendEntry& e : entries) w = std::max(w, fm.horizontalAdvance(e.name));
    return kSwatchWidth + kLegendGap + w + kLegendGap;
}

}  // namespace

// Liang–Barsky clipping: t runs from 0 at a to 1 at b, and each edge narrows the part t0 to t1
// that lies inside. From (-10, 5) to (10, 5) in a rectangle 0 to 20 wide and 0 to 10 high, the
// left edge gives t0 = -10 / -20 = 0.5 and t1 stays 1, so the piece runs from (0, 5) to (10, 5).
std::optional<QLineF> clipSegment(const QPointF& a, const QPointF& b, const QRectF& r)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0, t1 = 1;
    // p * t <= q for each of the four edges.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) return std::nullopt;  // parallel to the edge and outside it
            continue;
        }
        const double t = q[k] / p[k];
        // A negative p means the segment enters across this edge and a positive one that it
        // leaves, so the latest entry and the earliest exit count.
        if (p[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return std::nullopt;
    }
    return QLineF(a.x() + t0 * dx, a.y() + t0 * dy, a.x() + t1 * dx, a.y() + t1 * dy);
}

void paintSwatch(QPainter& painter, const QRectF& r, const LegendEntry& entry)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (entry.marker) {
        // At most 8 px, and less in a lower row, so that the marker stays within its swatch.
        const double d = std::min(r.height(), 8.0);
        painter.setPen(QPen(entry.colour, 1.2));
        painter.setBrush(entry.hollow ? QBrush(Qt::NoBrush) : QBrush(entry.colour));
        const QRectF box(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
        // The same shape as on the chart (the maximum power point's square).
        const auto* dots = qobject_cast<const QScatterSeries*>(entry.series);
        if (dots && dots->markerShape() == QScatterSeries::MarkerShapeRectangle)
            painter.drawRect(box);
        else
            painter.drawEllipse(box);
    } else {
        painter.setPen(QPen(entry.colour, entry.width, entry.style, Qt::FlatCap));
        painter.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    }
    painter.restore();
}

int legendWidth(const QFont& font, const std::vector<LegendEntry>& entries, int height)
{
    if (entries.empty()) return 0;
    const QFontMetrics fm(font);
    const int perColumn = rowsPerColumn(fm, height);
    // Rounded up: 23 entries at 10 to a column need (23 + 9) / 10 = 3 columns.
    const int columns = (static_cast<int>(entries.size()) + perColumn - 1) / perColumn;
    return 2 * kLegendPad + columns * columnWidth(fm, entries);
}

void paintLegend(QPainter& painter, const QRect& area, const QFont& font, const std::vector<LegendEntry>& entries)
{
    const QFontMetrics fm(font);
    const int perColumn = rowsPerColumn(fm, area.height());
    const int colW = columnWidth(fm, entries);
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Fills column by column: with 10 rows, entry 12 goes to column 1, row 2.
        const int col = static_cast<int>(i) / perColumn, row = static_cast<int>(i) % perColumn;
        const QRect line(area.left() + kLegendPad + col * colW, area.top() + kLegendPad + row * rowHeight(fm), colW,
                         rowHeight(fm));
        paintSwatch(painter, QRectF(line.left(), line.top(), kSwatchWidth, line.height()), entries[i]);
        painter.setPen(Qt::black);
        painter.drawText(line.adjusted(kSwatchWidth + kLegendGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         entries[i].name);
    }
    painter.restore();
}

namespace {

// Joins pieces that meet into one polyline, so that a dash pattern runs on across the points
// instead of starting anew at each. A curve that leaves the clip and comes back gives several
// polylines.
void paintLineClipped(QPainter& painter, const QList<QPointF>& points, const QRectF& clip)
{
    QPolygonF run;
    for (qsizetype i = 1; i < points.size(); ++i) {
        const auto piece = clipSegment(points[i - 1], points[i], clip);
        if (!piece) continue;
        // QPointF compares approximately, so the rounding in clipSegment() does not break a run.
        if (run.isEmpty() || run.last() != piece->p1()) {
            if (run.size() > 1) painter.drawPolyline(run);
            run = {piece->p1()};
        }
        run << piece->p2();
    }
    if (run.size() > 1) painter.drawPolyline(run);
}

}  // namespace

// Skips hidden series, so a caller that hides the curves to render the axes must show them again
// first.
void paintSeriesClipped(QPainter& painter, QChartView* view)
{
    QChart* chart = view->chart();
    // Scene to view in fractions of a pixel (mapFromScene rounds to whole
    // pixels, which put the clip up to a pixel outside the plot area).
    const QTransform toView = view->viewportTransform();
    const QRectF clip = toView.mapRect(chart->mapToScene(chart->plotArea()).boundingRect());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (QAbstractSeries* s : chart->series()) {
        auto* xy = qobject_cast<QXYSeries*>(s);
        if (!xy || !xy->isVisible()) continue;
        QList<QPointF> points;
        points.reserve(xy->count());
        // From the series' values through its own axes to the chart, then to the scene and the
        // view. Passing xy matters: a curve on the right axis would otherwise be scaled by the
        // wrong one.
        for (const QPointF& v : xy->points()) points << toView.map(chart->mapToScene(chart->mapToPosition(v, xy)));
        if (auto* dots = qobject_cast<QScatterSeries*>(xy)) {
            painter.setPen(QPen(dots->borderColor(), dots->pen().widthF()));
            painter.setBrush(dots->brush());
            const double d = dots->markerSize();
            for (const QPointF& p : points) {
                // A marker is drawn whole or not at all, by its centre; at the edge it may reach
                // past the clip by half its size.
                if (!clip.contains(p)) continue;
                if (dots->markerShape() == QScatterSeries::MarkerShapeRectangle)
                    painter.drawRect(QRectF(p.x() - d / 2, p.y() - d / 2, d, d));
                else
                    painter.drawEllipse(p, d / 2, d / 2);
            }
        } else {
            QPen pen = xy->pen();
            // A square cap reaches past the clip by half the width; dashes
            // keep theirs, which their lengths count on.
            if (pen.style() == Qt::SolidLine) pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            paintLineClipped(painter, points, clip);
        }
    }
    painter.restore();
}

LegendList::LegendList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::NoSelection);
    // One line an entry: a name never breaks ("G = 1000 W/m²" stays whole).
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    setIconSize(QSize(kSwatchWidth, 12));
    connect(this, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { emit shownChanged(row(item), item->checkState() == Qt::Checked); });
}

void LegendList::setEntries(const std::vector<LegendEntry>& entries, const std::vector<bool>& shown)
{
    const QSignalBlocker quiet(this);
    clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QPixmap swatch(iconSize());
        swatch.fill(Qt::transparent);
        QPainter p(&swatch);
        paintSwatch(p, QRectF(QPointF(0, 0), QSizeF(iconSize())), entries[i]);
        p.end();
        auto* item = new QListWidgetItem(QIcon(swatch), entries[i].name, this);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(i < shown.size() && !shown[i] ? Qt::Unchecked : Qt::Checked);
        item->setToolTip(entries[i].name);
    }
    widest_ = count() > 0 ? sizeHintForColumn(0) : 0;
    updateGeometry();  // another longest name
}

void LegendList::rename(int row, const QString& name)
{
    QListWidgetItem* entry = item(row);
    if (!entry || entry->text() == name) return;
    entry->setText(name);
    entry->setToolTip(name);
    // Wider only: a slider moving does not make the chart beside jitter.
    if (const int width = sizeHintForColumn(0); width > widest_) {
        widest_ = width;
        updateGeometry();
    }
}

QSize LegendList::sizeHint() const
{
    // The longest entry (check box, swatch and name), the frame and room
    // for the scroll bar, so that nothing moves when one appears.
    const int width = widest_ + 2 * frameWidth() + verticalScrollBar()->sizeHint().width() + kLegendPad;
    return {std::max(width, minimumSizeHint().width()), QListWidget::sizeHint().height()};
}

QSize LegendList::minimumSizeHint() const { return {kSwatchWidth * 4, QListWidget::minimumSizeHint().height()}; }

namespace {

// The visible entries of `legend`.
std::vector<LegendEntry> visibleEntries(const std::vector<LegendEntry>& legend)
{
    std::vector<LegendEntry> shown;
    for (const LegendEntry& e : legend)
        if (e.series->isVisible()) shown.push_back(e);
    return shown;
}

// The chart as shown and the legend of its visible series beside it.
QSize exportSize(QChartView* view, const std::vector<LegendEntry>& legend, const QFont& font)
{
    const QSize chart = view->viewport()->size();
    return {chart.width() + legendWidth(font, visibleEntries(legend), chart.height()), chart.height()};
}

void paintExport(QPainter& painter, bool vector, QChartView* view, const std::vector<LegendEntry>& legend, const QFont& font)
{
    const QSize chartSize = view->viewport()->size();
    const QSize size = exportSize(view, legend, font);
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    const std::vector<LegendEntry> shown = visibleEntries(legend);
    if (vector) {
        // Axes, grid and titles from the chart itself; the curves drawn here,
        // cut to the plot area (the SVG writer ignores clipping).
        for (const LegendEntry& e : shown) e.series->setVisible(false);
        view->render(&painter, QRectF(QPointF(0, 0), QSizeF(chartSize)), view->viewport()->rect());
        for (const LegendEntry& e : shown) e.series->setVisible(true);
        paintSeriesClipped(painter, view);
    } else {
        view->render(&painter, QRectF(QPointF(0, 0), QSizeF(chartSize)), view->viewport()->rect());
    }
    paintLegend(painter, QRect(chartSize.width(), 0, size.width() - chartSize.width(), chartSize.height()),
                font, shown);
}

}  // namespace

QImage chartPicture(ChartView* view, const std::vector<LegendEntry>& legend, const QFont& font, qreal ratio)
{
    QImage image(exportSize(view, legend, font) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    // Smooth as on the screen: curves, text and the rendered scene.
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    view->hideCrosshair();
    paintExport(painter, false, view, legend, font);
    painter.end();
    view->refreshCrosshair();
    return image;
}

void printChart(QPainter& painter, const QRectF& page, ChartView* view, const std::vector<LegendEntry>& legend,
                const QFont& font)
{
    const QSizeF size = exportSize(view, legend, font);
    if (size.isEmpty() || page.isEmpty()) return;
    // The whole chart, its proportions kept, as large as the page allows.
    const double scale = std::min(page.width() / size.width(), page.height() / size.height());
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.translate(page.topLeft());
    painter.scale(scale, scale);
    view->hideCrosshair();
    paintExport(painter, true, view, legend, font);
    view->refreshCrosshair();
    painter.restore();
}

QByteArray chartDrawing(ChartView* view, const std::vector<LegendEntry>& legend, const QFont& font, int dpi,
                        const QString& title)
{
    view->hideCrosshair();
    QBuffer drawing;
    drawing.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&drawing);
    svg.setSize(exportSize(view, legend, font));
    svg.setViewBox(QRect(QPoint(0, 0), exportSize(view, legend, font)));
    // Text sizes in the same unit as the screen's, so that a viewer sets the
    // words at the widths the chart measured.
    svg.setResolution(dpi);
    svg.setTitle(title);
    QPainter painter;
    const bool drawn = painter.begin(&svg);
    if (drawn) {
        paintExport(painter, true, view, legend, font);
        painter.end();
    }
    view->refreshCrosshair();
    if (!drawn) return {};
    // Qt names its own family aliases ("Sans Serif"), which a browser does
    // not know: each family falls back to the generic sans-serif there.
    QString svgText = QString::fromUtf8(drawing.data());
    svgText.replace(QRegularExpression(QStringLiteral("font-family=\"([^\",]*)\"")),
                    QStringLiteral("font-family=\"\\1, sans-serif\""));
    return svgText.toUtf8();
}

}  // namespace brenvik::analysis
