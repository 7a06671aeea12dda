// The analysis window's opener and the program's side of its seam: loads
// the module on first use (see app/analysis/analysisapi.h), makes the
// window, raises it on Ctrl+E, and offers it the last press and the main
// window's fields.
#pragma once

#include <QObject>
#include <QStringList>
#include <memory>

#include "app/analysis/analysisapi.h"

class QLibrary;
class QShortcut;
class QWidget;
class TForm1;

namespace brenvik {

class PressLog;

class AnalysisLauncher : public QObject, public AnalysisHost {
    Q_OBJECT
public:
    AnalysisLauncher(TForm1* form, const PressLog& log);
    ~AnalysisLauncher() override;

    // Opens (first time: loads and makes) or raises the analysis window;
    // a module that cannot be loaded is reported in a box.
    void openAnalysisWindow();
    // The analysis window, or nullptr before its first opening.
    QWidget* analysisWindow() const;

    // AnalysisHost
    const PressRecord& lastPress() const override;
    char decimalMark() const override;
    void putFieldTexts(const FieldTexts& texts) override;
    QWidget* mainWindow() const override;

    // Where the analysis module is looked for, in order.
    static QStringList moduleCandidates();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window made by the first module that loads; nullptr and the
    // reasons in *tried when none does.
    AnalysisWindowHandle* loadWindow(QStringList* tried);

    TForm1* form_;
    const PressLog& log_;
    QShortcut* openShortcut_;
    std::unique_ptr<QLibrary> module_;
    AnalysisWindowHandle* window_ = nullptr;  // owned; deleted with this launcher
};

}  // namespace brenvik
