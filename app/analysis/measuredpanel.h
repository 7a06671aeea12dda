// The "Measured data" tab: the measured curve's file, its area and
// temperature, the fit with its report, and putting the fitted values into
// the main window's fields.
#pragma once

#include <QWidget>

#include "analysis/measuredfit.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brenvik::analysis {

class MeasuredPanel : public QWidget {
    Q_OBJECT
public:
    // `area` and `temperature`: the first texts of S [cm²] and T [K].
    MeasuredPanel(const QString& area, const QString& temperature, QWidget* parent = nullptr);

    QString areaText() const;
    QString temperatureText() const;
    // The last press's T, unless T was typed here.
    void followTemperature(const QString& text);
    FitDigits fitDigits() const;

    // A file was read: its name and point count; the fit's report cleared.
    void showMeasured(const QString& fileName, int points);
    // No measured curve (a session without one).
    void clearMeasured();
    // The fit's report, or none (then nothing can be sent).
    // The fit's report; `lines`: each measured point's line in its file,
    // for the points left out.
    void showFit(const FitResult& fit, const std::vector<long>& lines);
    void clearFit();
    bool canSend() const;
    // The report as plain text (its rows' cells separated by blanks).
    QString fitReportText() const;
    // "Columns…" is there once a file was tried, read or refused.
    void setColumnsEnabled(bool enabled);

signals:
    void openRequested();
    void columnsRequested();
    void fitRequested();
    void sendRequested();

private:
    QLabel* name_;
    QLineEdit* area_;
    QLineEdit* temperature_;
    QLabel* report_;
    QPushButton* send_;
    QPushButton* columns_;
    QCheckBox* exactDigits_;
    bool temperatureEdited_ = false;
};

}  // namespace brenvik::analysis
