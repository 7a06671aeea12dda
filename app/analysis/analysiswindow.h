// The analysis window "I-V解析": a Qt Charts view of the last press's
// legacy and reference curves, pinned curves with their figures, a family of
// reference curves over one parameter with a live slider, and a measured
// curve with its fit; exports as PNG, SVG and CSV.
//
// The mouse on the chart: wheel zooms about the pointer, a left drag zooms
// to the dragged rectangle, a middle drag (or Ctrl + left drag) pans, a
// double click shows everything again; the crosshair's V, I and P are read
// out below the chart.
#pragma once

#include <QChartView>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/analysis/analysisapi.h"
#include "app/analysis/analysismodel.h"

class QCheckBox;
class QComboBox;
class QGraphicsLineItem;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPushButton;
class QScatterSeries;
class QSlider;
class QTabWidget;
class QTableWidget;
class QTimer;
class QValueAxis;
class QXYSeries;

namespace brenvik::analysis {

// The chart view with zoom, pan and the crosshair.
class ChartView : public QChartView {
    Q_OBJECT
public:
    explicit ChartView(QChart* chart, QWidget* parent = nullptr);

signals:
    // Chart position under the pointer, in scene pixels; inside = within the plot area.
    void pointerMoved(const QPointF& position, bool inside);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void placeCrosshair(const QPointF& pos);
    QGraphicsLineItem* vLine_;
    QGraphicsLineItem* hLine_;
    bool panning_ = false;
    QPointF lastPan_;
};

// The colour bar of a family: low values blue, high values red.
class ColourScale : public QWidget {
public:
    explicit ColourScale(QWidget* parent = nullptr);
    void setRange(const QString& low, const QString& high, const QString& title);
    static QColor colourAt(double t);  // t in [0, 1]

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString low_, high_, title_;
};

class AnalysisWindow : public QWidget, public AnalysisWindowHandle {
    Q_OBJECT
public:
    explicit AnalysisWindow(AnalysisHost* host, QWidget* parent = nullptr);
    ~AnalysisWindow() override;

    QWidget* window() override { return this; }
    void pressRecorded() override;

    // File choosers: dialogs unless replaced (tests).  "" = cancelled.
    std::function<QString(const QString& caption, const QString& suggested, const QString& filter)> chooseSaveFile;
    std::function<QString(const QString& caption, const QString& filter)> chooseOpenFile;

    // Commands behind the buttons (also for tests).
    void pin();
    void removePin(int index);
    void drawFamily();
    void setSliderPosition(int position);  // as a drag would, coalesced
    void openMeasured();
    void openMeasuredFile(const QString& path);
    void runFit();
    void sendFitToMainWindow();
    void setPowerShown(bool shown);
    bool exportPng(const QString& path);
    bool exportSvg(const QString& path);
    bool exportCsv(const QString& path);

    // Every series the chart shows, currents in A (for the CSV).
    std::vector<Series> shownSeries() const;

    const AnalysisModel& model() const { return model_; }
    QChart* chart() const { return chart_; }
    ChartView* chartView() const { return view_; }
    QTableWidget* table() const { return table_; }
    QLabel* statusLabel() const { return status_; }
    QLabel* readoutLabel() const { return readout_; }
    QLineEdit* familyFrom() const { return familyFrom_; }
    QLineEdit* familyTo() const { return familyTo_; }
    QLineEdit* familyCount() const { return familyCount_; }
    QComboBox* familyParameter() const { return familyParameter_; }
    QCheckBox* familyLog() const { return familyLog_; }
    QSlider* slider() const { return slider_; }
    QLineEdit* measuredS() const { return measuredS_; }
    QLineEdit* measuredT() const { return measuredT_; }
    QLabel* fitLabel() const { return fitText_; }
    QPushButton* sendButton() const { return send_; }
    QLineSeries* sliderSeries() const { return sliderSeries_; }
    const CurrentUnit& currentUnit() const { return unit_; }

private:
    void buildUi();
    QWidget* buildFamilyTab();
    QWidget* buildMeasuredTab();
    void rebuildChart();
    void refreshTable();
    void applySlider();
    void showMessage(const QString& text, bool error);
    void updateReadout(const QPointF& position, bool inside);
    QLineSeries* addLine(const Series& s, const QColor& colour, qreal width, Qt::PenStyle style, bool power = false);
    QString saveTarget(const QString& caption, const QString& suggested, const QString& filter);

    AnalysisHost* host_;
    AnalysisModel model_;
    CurrentUnit unit_{1000.0, "mA"};
    double powerScale_ = 1000.0;
    bool powerShown_ = false;
    bool sliderActive_ = false;
    int pendingSlider_ = 0;

    QChart* chart_;
    ChartView* view_;
    QValueAxis* axisV_;
    QValueAxis* axisI_;
    QValueAxis* axisP_;
    QLineSeries* sliderSeries_ = nullptr;
    QTimer* sliderTimer_;

    QCheckBox* powerBox_;
    QLabel* readout_;
    QLabel* status_;
    QTabWidget* tabs_;
    QTableWidget* table_;
    QComboBox* familyParameter_;
    QLineEdit* familyFrom_;
    QLineEdit* familyTo_;
    QLineEdit* familyCount_;
    QCheckBox* familyLog_;
    ColourScale* scale_;
    QSlider* slider_;
    QLabel* sliderValue_;
    QLabel* measuredName_;
    QLineEdit* measuredS_;
    QLineEdit* measuredT_;
    QLabel* fitText_;
    QPushButton* send_;
};

}  // namespace brenvik::analysis
