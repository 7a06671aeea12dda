// The analysis window: a Qt Charts view of the last press's legacy points
// and reference curve, pinned curves with their figures, a family of
// reference curves over one parameter with a live slider, and a measured
// curve with its fit; a legend list beside the chart that shows or hides
// each series; exports as PNG, SVG (both as the screen shows the chart,
// with the legend beside it) and CSV.
//
// Panels over one AnalysisModel (analysis/): the chart (chartpanel.h) and
// one class a tab: curves and figures (pinstable.h, a table model and its
// view), family (familypanel.h), measured data (measuredpanel.h),
// datasheet (datasheetpanel.h).  The window holds the model, runs the
// commands of the toolbar and the panels on it, and says in its status line
// what they did.  Its texts are English in the sources and Japanese under a
// Japanese locale (translations.h).  It opens beside the main window and
// remembers its place and size (QSettings).
#pragma once

#include <QWidget>

#include "app/analysis/chartoutput.h"
#include "app/analysis/chartpanel.h"
#include <functional>
#include <vector>

#include "analysis/analysismodel.h"
#include "app/analysis/analysisapi.h"

class QCheckBox;
class QPrinter;
class QLabel;
class QLayout;
class QTabWidget;

namespace brenvik::analysis {

class ChartPanel;
class DatasheetPanel;
class FamilyPanel;
class MeasuredCommands;
class MeasuredPanel;
class PhysicsPanel;
class PinsTable;
class ViewHistory;
class ShadingPanel;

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
    // The cell model tab's entries into the model (breakdown, second
    // diode, reverse bias), or why not.
    void applyPhysics();
    // The measured file's columns and units: the chooser, or a choice as
    // the chooser gives it (the file read again).
    void chooseMeasuredColumns();
    void readMeasuredColumns(const MeasuredChoice& choice);
    // A file dropped on the window: a saved session (.json) or measured data.
    void openDroppedFile(const QString& path);
    // Saved sessions (windowextras.cpp): pins, family and measured curve.
    void saveSession();
    bool saveSessionFile(const QString& path);
    void openSession();
    void openSessionFile(const QString& path);
    void sendFitToMainWindow();  // rounded unless "exact digits" is checked
    // The five parameters of the datasheet form's module into the main
    // window's fields, or why there are none.
    void sendDatasheetToMainWindow();
    // Puts `texts` into the main window's fields and says `done`; first
    // asks (a window-modal box) when the main window's Start cannot finish
    // the cell, saying why.
    void sendWhenConfirmed(const FieldTexts& texts, const QString& done);
    void setPowerShown(bool shown);
    // The axis limits dialog: the shown ranges to edit; OK sets them or says
    // why not and stays open.
    void editAxisLimits();
    // The save dialog for `file`, then the file (chartoutput.h).
    void save(ChartFile file);
    // The file type chosen in the last save dialog (its filter).
    QString chosenFilter;
    // The exports and printing without a dialog (ChartOutput's).
    bool exportPng(const QString& path, double dpi = 0);
    bool exportSvg(const QString& path);
    bool exportCsv(const QString& path);
    bool printTo(QPrinter& printer);
    ChartOutput* chartOutput() const { return output_; }

    const AnalysisModel& model() const { return model_; }
    // What the last command did, or why it could not.
    QString statusText() const;
    bool statusIsError() const { return statusError_; }
    ChartPanel* chartPanel() const { return chart_; }
    PinsTable* pinsTable() const { return pins_; }
    FamilyPanel* familyPanel() const { return family_; }
    MeasuredPanel* measuredPanel() const { return measured_; }
    DatasheetPanel* datasheetPanel() const { return datasheet_; }
    PhysicsPanel* physicsPanel() const { return physics_; }
    ViewHistory* viewHistory() const { return history_; }
    ShadingPanel* shadingPanel() const { return shading_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildUi();
    void placeOnScreen();
    void rememberPlace();
    // The chart and the table anew from the model.
    void refresh(ChartPanel::View view = ChartPanel::View::All);
    void showMessage(const QString& text, bool error);
    QString saveTarget(const QString& caption, const QString& suggested, const QString& filter);
    void removePinNumbered(int number);
    char decimalMark() const;
    QString sessionFilter() const;
    QWidget* sessionButton();

    AnalysisHost* host_;
    AnalysisModel model_;
    bool placed_ = false;
    bool statusError_ = false;

    QCheckBox* powerBox_;
    ChartPanel* chart_;
    ChartOutput* output_;
    QLabel* status_;
    QTabWidget* tabs_;
    PinsTable* pins_;
    FamilyPanel* family_;
    MeasuredPanel* measured_;
    MeasuredCommands* measuredCommands_;
    DatasheetPanel* datasheet_;
    PhysicsPanel* physics_;
    ViewHistory* history_;
    ShadingPanel* shading_;
};

}  // namespace brenvik::analysis
