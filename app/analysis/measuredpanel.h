// The "Measured data" tab: the measured curve's file, its area and
// temperature, the fit with its report, and putting the fitted values into
// the main window's fields.
#pragma once

#include <QWidget>

#include "analysis/measuredfit.h"

class QCheckBox;
class QComboBox;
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
    // The model to fit: single diode, or two diode (core/fit2.h).
    bool twoDiode() const;
    void setTwoDiode(bool on);

    // A file was read: its name and point count; the fit's report cleared.
    void showMeasured(const QString& fileName, int points);
    // No measured curve (a session without one).
    void clearMeasured();
    // The fit's report, or none (then nothing can be sent).
    // The fit's report with its notes; `lines`: each measured point's line
    // in its file, for the points left out.
    void showFit(const FitResult& fit, const std::vector<long>& lines);
    // The two-diode fit's report: its seven values, then the comparison
    // with the single-diode fit of the same points (BIC); every point
    // counts (no outliers left out).
    void showTwoDiodeFit(const TwoDiodeFit& fit);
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
    QComboBox* model_;
    QString leftOutText(const std::vector<int>& leftOut, const std::vector<long>& lines) const;
    bool temperatureEdited_ = false;
};

}  // namespace brenvik::analysis
