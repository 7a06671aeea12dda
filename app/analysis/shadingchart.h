// The shading tab's chart: the string's I-V curve and its P-V curve on a
// power axis at the right, every local maximum of P (hollow circles on the
// P-V curve) and the global one (a filled square on both curves), the
// pinned strings' I-V curves, in the palette and with the legend list,
// zoom and exports of the analysis chart (chartstyle.h, chartview.h,
// chartexport.h).
#pragma once

#include <QStringList>
#include <QWidget>
#include <vector>

#include "analysis/curves.h"
#include "analysis/shadingmodel.h"
#include "app/analysis/chartexport.h"

class QChart;
class QPainter;
class QScatterSeries;
class QValueAxis;

namespace brenvik::analysis {

class ChartView;
struct LineStyle;

class ShadingChart : public QWidget {
    Q_OBJECT
public:
    explicit ShadingChart(QWidget* parent = nullptr);

    // Draws `result` (none: only the pins) and the pins under their names.
    void showString(const StringResult* result, const std::vector<StringPin>& pins, const QStringList& pinNames);

    // The shown current curves (the string's and the pins'), currents in A.
    std::vector<Series> shownSeries() const;
    const std::vector<LegendEntry>& legendEntries() const { return legend_; }
    const CurrentUnit& currentUnit() const { return unit_; }

    // As the analysis chart's: a picture (at the screen's pixel ratio, or
    // at `dpi`), an SVG drawing, a printed page.
    QImage picture(double dpi = 0);
    QByteArray drawing(const QString& title);
    void print(QPainter& painter, const QRectF& page);

    QChart* chart() const { return chart_; }
    ChartView* view() const { return view_; }
    QScatterSeries* localMaxima() const { return maxima_; }
    QScatterSeries* globalMaximum() const { return global_; }
    QValueAxis* voltageAxis() const { return axisV_; }
    QValueAxis* currentAxis() const { return axisI_; }
    QValueAxis* powerAxis() const { return axisP_; }

private:
    void addLine(const QString& name, const std::vector<double>& V, const std::vector<double>& I, const LineStyle& style,
                 bool power);
    QScatterSeries* addMarkers(const QString& name, const QList<QPointF>& points, bool power, const QColor& colour,
                               bool square, bool hollow);
    void setFullRanges();
    void applyTicks();

    CurrentUnit unit_{1000.0, "mA"};
    struct Shown {
        QString name;
        std::vector<double> V, I;
    };
    std::vector<Shown> curves_;  // the current curves, exact, for the CSV
    double v1_ = 1, i1_ = 1, p1_ = 1;  // the axes' tops showing everything
    std::vector<LegendEntry> legend_;
    QChart* chart_;
    ChartView* view_;
    QValueAxis* axisV_;
    QValueAxis* axisI_;
    QValueAxis* axisP_;
    QScatterSeries* maxima_ = nullptr;
    QScatterSeries* global_ = nullptr;
    LegendList* legendList_;
};

}  // namespace brenvik::analysis
