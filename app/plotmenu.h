// The plot area's context menu and the analysis window's opener.
//
// Right click on PaintBox1 (or the menu key in the main window) offers: open
// the analysis window, save the curve as CSV, save the plot as PNG, copy the
// seven results.  Ctrl+E opens or raises the analysis window.  The menu
// records each press (its points through StartOptions::onPoint) so that
// saving writes what the press drew, byte for byte what brenvik-cli
// --curve/--plot would write.  The analysis window lives in a module that is
// loaded on first use only (see app/analysis/analysisapi.h).
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "app/analysis/analysisapi.h"
#include "app/pressobserver.h"
#include "app/pressrecord.h"

class QAction;
class QLibrary;
class QMenu;
class QShortcut;
class TForm1;

namespace brenvik {

class PlotMenu : public QObject, public PressObserver, public AnalysisHost {
    Q_OBJECT
public:
    explicit PlotMenu(TForm1* form);
    ~PlotMenu() override;

    // The menu, made on first use; its actions' enabled state is current.
    QMenu* menu();
    QAction* openAnalysisAction();
    QAction* saveCurveAction();
    QAction* savePlotAction();
    QAction* copyResultsAction();

    // Opens (first time: loads and makes) or raises the analysis window;
    // a module that cannot be loaded is reported in a box.
    void openAnalysisWindow();
    // The analysis window, or nullptr before its first opening.
    QWidget* analysisWindow() const;

    // Asks for a file name to save to ("" = cancelled); a file dialog unless
    // replaced (tests).
    std::function<QString(const QString& caption, const QString& suggested, const QString& filter)> chooseSaveFile;

    void saveCurve();
    void savePlot();
    void copyResults();

    // PressObserver
    void pressStarting(const FieldTexts& texts, char decimalMark, StartOptions& options) override;
    void pressCompleted(const StartResult& result) override;
    void pressFailed(const std::exception& error) override;

    // AnalysisHost
    const PressRecord& lastPress() const override { return record_; }
    char decimalMark() const override;
    void putFieldTexts(const FieldTexts& texts) override;
    QWidget* mainWindow() const override;

    // Where the analysis module is looked for, in order.
    static QStringList moduleCandidates();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateActions();
    void pressEnded();
    void popupAt(const QPoint& globalPos);

    TForm1* form_;
    PressRecord record_;
    PressRecord pending_;  // the press under way
    std::optional<ResultTexts> lastResults_;  // of the last completed press
    std::unique_ptr<QMenu> menu_;
    QAction* open_ = nullptr;
    QAction* saveCurve_ = nullptr;
    QAction* savePlot_ = nullptr;
    QAction* copy_ = nullptr;
    QShortcut* openShortcut_;
    QShortcut* menuKey_;
    std::unique_ptr<QLibrary> module_;
    AnalysisWindowHandle* window_ = nullptr;  // owned; deleted with this menu
};

}  // namespace brenvik
