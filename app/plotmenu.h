// The plot area's context menu.
//
// Right click on PaintBox1 (or the menu key in the main window) offers: open
// the analysis window, save the curve as CSV, save the plot as PNG, copy the
// seven results.  Saving writes what the last press drew (from the press
// log), byte for byte what brenvik-cli --curve/--plot would write.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QPoint;
class QShortcut;
class TForm1;

namespace brenvik {

class AnalysisLauncher;
class PressLog;

class PlotMenu : public QObject {
    Q_OBJECT
public:
    PlotMenu(TForm1* form, const PressLog& log, AnalysisLauncher& analysis);
    ~PlotMenu() override;

    // The menu, made on first use; its actions' enabled state is current.
    QMenu* menu();
    QAction* openAnalysisAction();
    QAction* saveCurveAction();
    QAction* savePlotAction();
    QAction* copyResultsAction();

    // Asks for a file name to save to ("" = cancelled); a file dialog unless
    // replaced (tests).
    std::function<QString(const QString& caption, const QString& suggested, const QString& filter)> chooseSaveFile;

    void saveCurve();
    void savePlot();
    void copyResults();

private:
    void updateActions();
    void popupAt(const QPoint& globalPos);

    TForm1* form_;
    const PressLog& log_;
    AnalysisLauncher& analysis_;
    std::unique_ptr<QMenu> menu_;
    QAction* open_ = nullptr;
    QAction* saveCurve_ = nullptr;
    QAction* savePlot_ = nullptr;
    QAction* copy_ = nullptr;
    QShortcut* menuKey_;
};

}  // namespace brenvik
