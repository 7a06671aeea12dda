// The chart's legend entries, the list beside the chart that shows and
// hides them, and the pictures of the chart for the exports: the series
// clipped to the plot area (the SVG writer ignores a painter's clip, so the
// curves are cut here) and the legend drawn beside the plot.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QListWidget>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

class QAbstractSeries;
class QChart;
class QChartView;
class QPainter;

namespace brenvik::analysis {

class ChartView;

// One legend entry: how its series is drawn.
struct LegendEntry {
    QString name;
    QColor colour;
    qreal width = 1;  // px, of the line or the marker's outline
    Qt::PenStyle style = Qt::SolidLine;
    bool marker = false;  // points rather than a line
    bool hollow = false;  // a marker's inside left empty
    QAbstractSeries* series = nullptr;
};

// The part of the segment a-b inside r (Liang-Barsky), or nothing when it
// misses r.  Hand-written: Qt clips only filled shapes (QPainterPath), and
// a curve is an open polyline.
std::optional<QLineF> clipSegment(const QPointF& a, const QPointF& b, const QRectF& r);

// The entry's line or marker, drawn into r.
void paintSwatch(QPainter& painter, const QRectF& r, const LegendEntry& entry);

// The legend as a column (or several, when the entries do not fit the
// height) of swatches and names: its width for `height`, and its painting.
int legendWidth(const QFont& font, const std::vector<LegendEntry>& entries, int height);
void paintLegend(QPainter& painter, const QRect& area, const QFont& font, const std::vector<LegendEntry>& entries);

// Draws the visible series of the view's chart onto a painter whose
// coordinates are the view's, each cut to the plot area.
void paintSeriesClipped(QPainter& painter, QChartView* view);

// The chart of `view` as the screen shows it, curves cut at the plot area,
// with the legend of its visible series beside it: a picture at `ratio`
// device pixels per pixel, and an SVG drawing titled `title` at `dpi`
// ("" when it cannot be drawn).
QImage chartPicture(ChartView* view, const std::vector<LegendEntry>& legend, const QFont& font, qreal ratio);
QByteArray chartDrawing(ChartView* view, const std::vector<LegendEntry>& legend, const QFont& font, int dpi,
                        const QString& title);

// The same as a drawing on a printer's (or any) painter, scaled to fit
// `page` (painter coordinates) with its proportions kept.
void printChart(QPainter& painter, const QRectF& page, ChartView* view, const std::vector<LegendEntry>& legend,
                const QFont& font);

// The legend beside the chart: every name on one line, with its swatch and
// a check box that shows or hides the series.  It asks for the width of its
// longest entry; given less, names end in "…" (whole in the tooltip).
class LegendList : public QListWidget {
    Q_OBJECT
public:
    explicit LegendList(QWidget* parent = nullptr);
    // Replaces the entries; `shown[i]` is entry i's check.
    void setEntries(const std::vector<LegendEntry>& entries, const std::vector<bool>& shown);
    // Entry `row`'s name anew (the slider's value).
    void rename(int row, const QString& name);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int widest_ = 0;  // px, the longest entry since setEntries

signals:
    void shownChanged(int row, bool shown);
};

}  // namespace brenvik::analysis
