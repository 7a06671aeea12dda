// The "Shading" tab: a string of the fields' cell with its layout (cells,
// bypass groups, VF), the cells as a grid to shade by click or drag
// (stripwidget.h), the string's I-V and P-V with every local maximum
// (shadingchart.h), each cell at the maximum power point in a table with
// the hot spot highlighted, pins and the exports.  A thin view over
// ShadingModel (analysis/shadingmodel.h): each change is computed once on
// the next pass of the event loop (a slow string on a worker thread,
// shadingcompute.cpp), so a drag over many cells stays smooth.
// When it is the current tab it takes the place of the window's chart
// (attach).
#pragma once

#include <QWidget>
#include <functional>
#include <thread>

#include "analysis/shadingmodel.h"

class QBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QMenu;
class QPrinter;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace brenvik::analysis {

class ShadingChart;
class StripWidget;

class ShadingPanel : public QWidget {
    Q_OBJECT
public:
    explicit ShadingPanel(char decimalMark, QWidget* parent = nullptr);
    ~ShadingPanel() override;

    // Its tab, added to `tabs`: while it is current every other widget of
    // `root` but `tabs` and `keep` is hidden and the tabs take the room
    // (else their height is at most `tabsHeight`).
    void attach(QTabWidget* tabs, QBoxLayout* root, QWidget* keep, int tabsHeight);
    // The fields' cell (the last press's): the string is computed anew.
    void setCell(const CellParameters& cell);
    // The cell model tab's breakdown (and whether it has a second diode,
    // which the string leaves out and says so): computed anew.
    void setPhysics(const CellPhysics& physics);
    // Save dialogs: "" = cancelled.
    std::function<QString(const QString& caption, const QString& suggested, const QString& filter)> chooseSaveFile;

    // Commands behind the entries and buttons (also for tests).
    void applyLayout();        // the cells, groups and VF entries
    void applyTemperature();   // the Tc entry
    // A saved session's string into the model and the entries, or why not
    // (nothing changes).
    Result<Done, Message> restore(const StringLayout& layout, const std::vector<double>& irradiance,
                                  std::optional<double> Tc);
    void shadeCell(int cell);  // at the entry's G, as a click does
    void shadeAll();           // every cell at full sun
    void pin();
    void unpin(int index);  // pins() order; nothing for a bad index
    void unpinLast();
    void savePng();  // asks where (Ctrl+S while the tab is current)
    bool exportPng(const QString& path, double dpi = 0);
    bool exportSvg(const QString& path);
    bool exportCsv(const QString& path);       // the shown curves
    bool exportCellsCsv(const QString& path);  // each cell at the maximum
    // The window's Ctrl+C and Ctrl+P while the tab is current.
    void copyChart();
    void print();
    bool printTo(QPrinter& printer);
    // Computes a change now instead of on the next pass of the event loop.
    void computeNow();
    // Whether a computation runs on the worker thread.
    bool computing() const { return busy_; }

    const ShadingModel& model() const { return model_; }
    StripWidget* strip() const { return strip_; }
    ShadingChart* chart() const { return chart_; }
    QTableWidget* cellsTable() const { return table_; }
    QLabel* summary() const { return summary_; }
    QLineEdit* cellsEntry() const { return cells_; }
    QLineEdit* groupsEntry() const { return groups_; }
    QLineEdit* bypassVoltageEntry() const { return vf_; }
    QLineEdit* shadeEntry() const { return shade_; }
    QLineEdit* temperatureEntry() const { return tc_; }
    // What the string leaves out of the cell model ("" when nothing).
    QLabel* modelNote() const { return note_; }
    // A pin's name in the legend: "#2 72 cells: 71 × 1000, 1 × 200 W/m², 24 per diode".
    QString pinName(const StringPin& pin) const;

signals:
    void message(const QString& text, bool error);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sizeTableOnce();
    void schedule();
    void settle();  // a change still waiting computed now
    // The next pass of the event loop: a string that took less than half a
    // frame is computed here, a slower one on the worker thread, one at a
    // time; changes meanwhile wait and the latest goes next, so the view is
    // never more than one computation behind and the window never waits.
    void step();
    void startWorker();
    void finished(Result<StringResult, Message> computed, unsigned generation, double ms);
    void present(Result<StringResult, Message> computed, unsigned generation);
    void showStrip();
    void showResult();
    void fillTable();
    void fillUnpinMenu(QMenu* menu);
    QString number(double x) const;  // 5 significant digits, the user's decimal mark
    bool write(const QString& path, const QByteArray& bytes);
    void save(const QString& caption, const QString& suggested, const QString& filter,
              const std::function<bool(const QString&)>& write);

    char mark_;
    ShadingModel model_;
    bool failed_ = false;
    bool sized_ = false;
    std::optional<int> shownHot_;  // the hot spot the table last showed  // the splitter's first sizes set  // the last computation said why not
    QTimer* timer_;
    std::thread worker_;
    bool busy_ = false;      // the worker computes
    bool pending_ = false;   // a change came while it did
    unsigned generation_ = 0, shownGeneration_ = 0;  // computations started; the one shown
    double lastMs_ = 0;      // the last computation's time, ms
    QLineEdit* cells_;
    QLineEdit* groups_;
    QLineEdit* vf_;
    QLineEdit* shade_;
    QLineEdit* tc_;
    QLabel* note_;
    StripWidget* strip_;
    ShadingChart* chart_;
    QTableWidget* table_;
    QSplitter* split_;
    QLabel* summary_;
};

}  // namespace brenvik::analysis
