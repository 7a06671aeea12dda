// The analysis window's chart over the AnalysisModel: every curve in the
// one palette of chartstyle.h and, with P-V, each cell's power; the axes
// (chartaxes.h), the legend list beside it that shows or hides each series
// (chartlegend.h), the slider's curve named by its value (solved once per
// pass of the event loop) and the data cursor (datacursor.h) over the shown
// series.
#pragma once

#include <QWidget>
#include <cmath>
#include <vector>

#include "analysis/analysismodel.h"
#include "analysis/cursor.h"
#include "app/analysis/chartaxes.h"
#include "app/analysis/chartexport.h"
#include "app/analysis/chartlegend.h"
#include "app/analysis/chartseries.h"
#include "app/analysis/chartstyle.h"
#include "app/analysis/chartview.h"
#include "app/analysis/datacursor.h"

class QAbstractAxis;
class QChart;
class QLineSeries;
class QTimer;
class QLogValueAxis;
class QValueAxis;

namespace brenvik::analysis {

class ChartPanel : public QWidget {
    Q_OBJECT
public:
    explicit ChartPanel(const AnalysisModel& model, QWidget* parent = nullptr);

    // Every series anew from the model (the slider's too); the view shows
    // everything, or the measured curve just read or fitted, unless the
    // user zoomed, panned or typed limits (then it stays until Show all).
    enum class View { All, Measured };
    void rebuild(View view = View::All);
    bool userZoomed() const { return axes_.userZoomed(); }
    bool powerShown() const { return powerShown_; }
    // The current axis logarithmic in |I| (dark curves, the diode region)
    // or linear; every curve drawn anew.
    bool logCurrent() const { return logCurrent_; }
    void setLogCurrent(bool on);
    void setPowerShown(bool shown);
    void setSeriesShown(int legendRow, bool shown);
    // The slider's curve on (at `position`) or off; rebuild() draws it.
    void setSliderActive(bool active, int position = 0);
    // The slider's new position, solved on the next pass of the event loop.
    void moveSlider(int position);
    void resetView();
    // Says what the crosshair at `position` points at (readoutChanged).
    void showReadout(const QPointF& position, bool inside);

    // Every series the chart shows, currents in A (for the CSV).
    std::vector<Series> shownSeries() const { return modelSeries(true); }
    // What the data cursor reaches: the shown current curves, the slider's
    // and the maximum power point (one point).
    const std::vector<Series>& cursorSeries() const { return cursor_.series(); }
    // The legend beside the chart, one entry per series in chart order.
    const std::vector<LegendEntry>& legendEntries() const { return legend_.entries(); }
    const CurrentUnit& currentUnit() const { return unit_; }

    QChart* chart() const { return chart_; }
    ChartView* view() const { return view_; }
    LegendList* legendList() const { return legend_.list(); }
    QLineSeries* sliderSeries() const { return sliderSeries_; }
    QValueAxis* voltageAxis() const { return axisV_; }
    QValueAxis* currentAxis() const { return axisI_; }
    QLogValueAxis* logCurrentAxis() const { return axisLogI_; }
    QValueAxis* powerAxis() const { return axisP_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

signals:
    void message(const QString& text, bool error);
    void readoutChanged(const QString& text);
    void sliderValueShown(const QString& text);

private:
    void scaleCurrents();
    void addFamilySeries(QStringList& skipped);
    void addPinSeries();
    void addMeasuredSeries();
    void addPressSeries();
    void addPowerSeries();
    void setAxisRanges();
    void applySlider();
    std::vector<Series> modelSeries(bool withSlider) const;
    void refreshCursorSeries();
    QAbstractAxis* shownCurrentAxis() const;
    // A current (A) as the chart draws it: in the unit, |I| on a log axis.
    double drawn(double I) const { return logCurrent_ ? std::fabs(I) * unit_.scale : I * unit_.scale; }
    // `key`: the legend's name for hiding it, when not its name.
    QLineSeries* addLine(const Series& s, const LineStyle& style, bool power = false, const QString& key = {});
    // A power curve's name and style: "P " and the curve's, its colour dotted.
    std::string powerName(const std::string& name) const;
    static LineStyle powerStyle(const QColor& colour) { return {colour, palette::kPowerWidth, Qt::DotLine}; }
    // A series' new name on the chart and in the legend.
    void rename(QLineSeries* series, const QString& name);
    void addDots(const Series& s, const QColor& colour, qreal size, bool hollow);

    const AnalysisModel& model_;
    CurrentUnit unit_{1000.0, "mA"};
    double powerScale_ = 1000.0;
    double currentTop_ = 0;  // A, the largest photocurrent shown
    bool powerShown_ = false;
    bool logCurrent_ = false;
    bool sliderActive_ = false;
    int pendingSlider_ = 0;

    QChart* chart_;
    ChartAxes axes_;
    QValueAxis* axisV_;
    QValueAxis* axisI_;
    QValueAxis* axisP_;
    QLogValueAxis* axisLogI_;
    QLineSeries* sliderSeries_ = nullptr;
    QLineSeries* sliderPower_ = nullptr;  // the slider's P-V curve, when shown
    Series sliderCurve_;  // V, A: the slider's curve as drawn (for the data cursor)
    QTimer* sliderTimer_;
    ChartView* view_;
    DataCursor cursor_;
    ChartLegend legend_;
};

}  // namespace brenvik::analysis
