// The measured-data tab's commands over the model: reading a file (with the
// reader's columns or chosen ones), fitting it, and what each says in the
// status line.  The window connects its messages and redraws.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "analysis/analysismodel.h"

class QWidget;

namespace brenvik::analysis {

class MeasuredPanel;

class MeasuredCommands : public QObject {
    Q_OBJECT
public:
    // `decimalMark`: the main window's mark now (it follows its locale).
    MeasuredCommands(AnalysisModel& model, MeasuredPanel* panel, std::function<char()> decimalMark, QObject* parent = nullptr);

    void openFile(const QString& path);
    // The column chooser over the last file tried (`parent` its dialog's), then readColumns.
    void chooseColumns(QWidget* parent);
    void readColumns(const MeasuredChoice& choice);
    void fit();

signals:
    void message(const QString& text, bool error);
    // The measured curve or its fit changed: the chart shows them.
    void measuredChanged();

private:
    // The panel's area S [cm²], or the cell's when it is not a number (a
    // "V,J" file needs it; others do not, and the fit reports a bad one).
    double area() const;

    AnalysisModel& model_;
    MeasuredPanel* panel_;
    std::function<char()> decimalMark_;
};

}  // namespace brenvik::analysis
