// The axis limits dialog: the chart's shown ranges of voltage and current
// as texts in the user's decimal mark, to edit; OK sets them on the axes or
// says why not and stays open.
#pragma once

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;

namespace brenvik::analysis {

class ChartPanel;

class AxisLimitsDialog : public QDialog {
    Q_OBJECT
public:
    AxisLimitsDialog(ChartPanel& chart, char decimalMark, QWidget* parent = nullptr);

    // The axes from the typed limits (voltage in V, current in the chart's
    // current unit; |I| on a log axis), or why not (the view unchanged).
    static std::optional<QString> setLimits(ChartPanel& chart, const QString& vLow, const QString& vHigh,
                                            const QString& iLow, const QString& iHigh, char decimalMark);

private:
    ChartPanel& chart_;
    char decimalMark_;
    QLineEdit* edits_[4] = {};  // voltage from, to; current from, to
    QLabel* why_;
};

}  // namespace brenvik::analysis
