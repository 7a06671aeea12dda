// The analysis window: a Qt Charts view of the last press's legacy points
// and reference curve, pinned curves with their figures, a family of
// reference curves over one parameter with a live slider, and a measured
// curve with its fit; a legend list beside the chart that shows or hides
// each series; exports as PNG, SVG (both as the screen shows the chart,
// with the legend beside it) and CSV.
//
// The window's texts are English in the sources and Japanese under a
// Japanese locale (translations.h).  It opens beside the main window and
// remembers its place and size (QSettings).  Its files: this one (the
// commands), analysiswindow_ui.cpp (the controls), analysiswindow_chart.cpp
// (the series and axes), analysiswindow_export.cpp (the exports).
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <set>
#include <vector>

#include "app/analysis/analysisapi.h"
#include "analysis/analysismodel.h"
#include "app/analysis/chartexport.h"
#include "app/analysis/chartstyle.h"
#include "app/analysis/chartview.h"

class QChart;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPushButton;
class QSlider;
class QTabWidget;
class QTableWidget;
class QTimer;
class QValueAxis;

namespace brenvik::analysis {

// Significant digits of a family member's value in its name: enough to
// tell up to kMaxFamilyCount members apart, short enough for the legend.
inline constexpr int kFamilyNameDigits = 4;

class AnalysisWindow : public QWidget, public AnalysisWindowHandle {
    Q_OBJECT
public:
    explicit AnalysisWindow(AnalysisHost* host, QWidget* parent = nullptr);
    ~AnalysisWindow() override;

    QWidget* window() override { return this; }
    void pressRecorded() override;

    // File choosers: dialogs unless replaced (tests).  "" = cancelled.  The
    // dialogs open in the folder last used (remembered between runs).
    std::function<QString(const QString& caption, const QString& suggested, const QString& filter)> chooseSaveFile;
    std::function<QString(const QString& caption, const QString& filter)> chooseOpenFile;

    // Commands behind the buttons and keys (also for tests).
    void pin();
    void removePin(int index);
    void undoRemovePin();  // Ctrl+Z
    void drawFamily();
    void clearFamily();
    void setSliderPosition(int position);  // as a drag would, coalesced
    void openMeasured();
    void openMeasuredFile(const QString& path);
    void runFit();
    void sendFitToMainWindow();  // rounded unless exactFitDigits() is checked
    // The five parameters of the datasheet form's module into the main
    // window's fields, or why there are none.
    void sendDatasheetToMainWindow();
    void setPowerShown(bool shown);
    void setSeriesShown(int legendRow, bool shown);
    bool exportPng(const QString& path);
    bool exportSvg(const QString& path);
    bool exportCsv(const QString& path);

    // Every series the chart shows, currents in A (for the CSV).
    std::vector<Series> shownSeries() const;
    // The legend beside the chart, one entry per series in chart order.
    const std::vector<LegendEntry>& legendEntries() const { return legend_; }

    const AnalysisModel& model() const { return model_; }
    QChart* chart() const { return chart_; }
    ChartView* chartView() const { return view_; }
    LegendList* legendList() const { return legendList_; }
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
    QCheckBox* exactFitDigits() const { return exactDigits_; }
    // The datasheet form's entries in kDatasheetFormEntries order.
    QLineEdit* datasheetEntry(std::size_t index) const { return datasheet_.at(index); }
    QLineSeries* sliderSeries() const { return sliderSeries_; }
    QValueAxis* voltageAxis() const { return axisV_; }
    QValueAxis* currentAxis() const { return axisI_; }
    QValueAxis* powerAxis() const { return axisP_; }
    const CurrentUnit& currentUnit() const { return unit_; }

    // Columns of the table: the remove button and the name first, then the
    // figures.
    static constexpr int kRemoveColumn = 0;
    static constexpr int kNameColumn = 1;
    static constexpr int kLegacyFigureColumn = 2;  // first of the seven legacy figures
    static constexpr int kErrorColumn = kLegacyFigureColumn + kFieldCount;
    static constexpr int kReferenceColumn = kErrorColumn + 1;  // Voc, Isc, Vmp, Pmax, FF, efficiency
    static constexpr int kReferenceFigureCount = 6;
    static constexpr int kColumnCount = kReferenceColumn + kReferenceFigureCount;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // analysiswindow_ui.cpp
    void buildUi();
    QLayout* buildToolBar();
    QWidget* buildChartPane();
    QWidget* buildFamilyTab();
    QWidget* buildMeasuredTab();
    // analysiswindow_datasheet.cpp
    QWidget* buildDatasheetTab();
    QTableWidget* buildTable();
    void describe(QWidget* control, const QString& name, const QString& description);
    void placeOnScreen();
    void rememberPlace();
    // analysiswindow_chart.cpp
    void rebuildChart();
    void scaleCurrents();
    void addFamilySeries(QStringList& skipped);
    void addPinSeries();
    void addMeasuredSeries();
    void addPressSeries();
    void addPowerSeries();
    void setAxisRanges();
    void applyTicks();
    void refreshLegend();
    void refreshTable();
    void fillTableRow(int row, const QString& label, const PressRecord& press, const ReferenceCurve& ref);
    void applySlider();
    void updateReadout(const QPointF& position, bool inside);
    QLineSeries* addLine(const Series& s, const LineStyle& style, bool power = false);
    void addDots(const Series& s, const QColor& colour, qreal size, bool hollow);
    // analysiswindow_export.cpp
    QSize exportSize() const;
    void paintExport(QPainter& painter, bool vector);
    bool writeExport(const QString& path, const std::function<bool(QIODevice&)>& write);
    // analysiswindow.cpp
    void showMessage(const QString& text, bool error);
    QString saveTarget(const QString& caption, const QString& suggested, const QString& filter);
    QString pinLabel(const Pin& pin) const;
    QString seriesName(const Series& s) const;
    void removePinNumbered(int number);
    QString fitReport(const FitResult& r) const;
    char decimalMark() const;

    AnalysisHost* host_;
    AnalysisModel model_;
    CurrentUnit unit_{1000.0, "mA"};
    double powerScale_ = 1000.0;
    double currentTop_ = 0;  // A, the largest photocurrent shown
    bool powerShown_ = false;
    bool sliderActive_ = false;
    bool placed_ = false;
    bool measuredTEdited_ = false;
    int pendingSlider_ = 0;
    std::vector<LegendEntry> legend_;
    std::set<QString> hidden_;  // names of the series the legend hides

    QChart* chart_;
    ChartView* view_;
    QValueAxis* axisV_;
    QValueAxis* axisI_;
    QValueAxis* axisP_;
    QLineSeries* sliderSeries_ = nullptr;
    QTimer* sliderTimer_;

    LegendList* legendList_;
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
    QCheckBox* exactDigits_;
    std::array<QLineEdit*, kDatasheetFormEntries.size()> datasheet_{};
};

}  // namespace brenvik::analysis
