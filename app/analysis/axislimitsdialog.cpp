/*
 * Shows the chart's current voltage and current ranges as editable text and writes them back to
 * the axes on OK. The constructor fills four fields from the live axes, and the OK handler passes
 * their text to the static setLimits, which parses both pairs before it touches an axis. A
 * returned reason goes into the red label and leaves the dialog open; an empty result closes it.
 */
#include "app/analysis/axislimitsdialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLogValueAxis>
#include <QValueAxis>
#include <algorithm>

#include "analysis/axes.h"
#include "app/analysis/chartpanel.h"
#include "app/analysis/describe.h"
#include "app/analysis/translations.h"

namespace brenvik::analysis {

AxisLimitsDialog::AxisLimitsDialog(ChartPanel& chart, char decimalMark, QWidget* parent)
    : QDialog(parent), chart_(chart), decimalMark_(decimalMark)
{
    setWindowTitle(tr("Axis limits"));
    auto* form = new QFormLayout(this);
    // The shown limits, one decimal finer than the ticks, in the user's mark.
    auto text = [this](const QValueAxis* a, double x) {
        // If tickDecimals gives 1, a limit of 0.6 is shown as "0.60", or "0,60" with a comma as
        // the mark. The cap of 12 bounds the text when zoomed in very far.
        QString t = QString::number(x, 'f', std::min(tickDecimals(a->tickInterval()) + 1, 12));
        return t.replace(QLatin1Char('.'), QLatin1Char(decimalMark_));
    };
    const QValueAxis* V = chart_.voltageAxis();
    const QValueAxis* I = chart_.currentAxis();
    const QLogValueAxis* logI = chart_.logCurrentAxis();
    const bool log = chart_.logCurrent();
    // Limits on a log axis can lie decades apart, so they get six significant digits instead of
    // fixed decimals: 0.00001 becomes "1e-05".
    auto logText = [this](double x) { return QString::number(x, 'g', 6).replace(QLatin1Char('.'), QLatin1Char(decimalMark_)); };
    const QString unit = QLatin1String(chart_.currentUnit().name);
    struct Entry {
        QString label, name;
        QString value;
    } entries[] = {{tr("Voltage from [V]"), tr("Voltage axis from"), text(V, V->min())},
                   {tr("Voltage to [V]"), tr("Voltage axis to"), text(V, V->max())},
                   {tr("Current from [%1]").arg(unit), tr("Current axis from"), log ? logText(logI->min()) : text(I, I->min())},
                   {tr("Current to [%1]").arg(unit), tr("Current axis to"), log ? logText(logI->max()) : text(I, I->max())}};
    // The order of entries is the order of setLimits' arguments, so edits_[0] to edits_[3] must
    // stay voltage from, to, then current from, to.
    for (int k = 0; k < 4; ++k) {
        edits_[k] = new QLineEdit(entries[k].value);
        describe(edits_[k], entries[k].name, entries[k].label);
        form->addRow(entries[k].label, edits_[k]);
    }
    why_ = new QLabel;
    why_->setWordWrap(true);
    why_->setStyleSheet(QStringLiteral("color: #b00000;"));
    describe(why_, tr("Why not"), tr("Why the limits cannot be set"));
    form->addRow(why_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        const auto reason =
            setLimits(chart_, edits_[0]->text(), edits_[1]->text(), edits_[2]->text(), edits_[3]->text(), decimalMark_);
        if (!reason)
            accept();
        else
            why_->setText(*reason);
    });
}

std::optional<QString> AxisLimitsDialog::setLimits(ChartPanel& chart, const QString& vLow, const QString& vHigh,
                                                   const QString& iLow, const QString& iHigh, char decimalMark)
{
    const bool log = chart.logCurrent();
    const auto v = readAxisLimits(tr("voltage").toStdString(), vLow.toStdString(), vHigh.toStdString(), decimalMark);
    if (!v) return messageString(v.why());
    const auto i = readAxisLimits(tr("current").toStdString(), iLow.toStdString(), iHigh.toStdString(), decimalMark, log);
    if (!i) return messageString(i.why());
    QValueAxis* axisV = chart.voltageAxis();
    // On a log axis only voltage and the log current axis change; the linear current and power
    // axes keep their ranges.
    if (log) {
        axisV->setRange(v->low, v->high);
        chart.logCurrentAxis()->setRange(i->low, i->high);
        chart.view()->refreshCrosshair();
        return std::nullopt;
    }
    // The power axis keeps its factor to the current axis (zero shared).
    QValueAxis* axisI = chart.currentAxis();
    QValueAxis* axisP = chart.powerAxis();
    // Must be read before the current axis changes, as it comes from the old spans. With current 0
    // to 10 and power 0 to 5 it is 0.5, so typing 2 to 8 gives power 1 to 4.
    const double factor = (axisP->max() - axisP->min()) / (axisI->max() - axisI->min());
    axisV->setRange(v->low, v->high);
    axisI->setRange(i->low, i->high);
    axisP->setRange(i->low * factor, i->high * factor);
    chart.view()->refreshCrosshair();
    return std::nullopt;
}

}  // namespace brenvik::analysis
