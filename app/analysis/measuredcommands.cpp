/*
 * Carries out the measured-data tab's requests: it takes a file path or the panel's texts, calls
 * the model, and reports the outcome to the panel and through message. openFile hands the bytes to
 * the model, which remembers the file it tried, so that chooseColumns and readColumns can read it
 * again without a path. fit works from the panel's texts. Each failure ends in a message with the
 * error flag set and an early return. On success the panel is updated before measuredChanged goes
 * out.
 */
#include "app/analysis/measuredcommands.h"

#include <QFile>
#include <QFileInfo>

#include "app/analysis/columnchooser.h"
#include "app/analysis/measuredpanel.h"
#include "app/analysis/translations.h"
#include "text/readers.h"

namespace brenvik::analysis {

namespace {
// The largest measured file read: far above any real curve, so that a wrong
// file never fills the memory.
constexpr qint64 kMaxMeasuredBytes = 64 * 1024 * 1024;
}  // namespace

MeasuredCommands::MeasuredCommands(AnalysisModel& model, MeasuredPanel* panel, std::function<char()> decimalMark,
                                   QObject* parent)
    : QObject(parent), model_(model), panel_(panel), decimalMark_(std::move(decimalMark))
{
}

double MeasuredCommands::area() const
{
    // The mark is asked for at each reading, so a change of locale counts from the next command
    // on.
    const auto area = readNumber(panel_->areaText().toStdString(), decimalMark_());
    return area ? *area : model_.baseCell().S;
}

void MeasuredCommands::openFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        emit message(tr("Cannot open '%1': %2").arg(path, file.errorString()), true);
        return;
    }
    // Refused by its reported size first, before up to 64 MiB are read for nothing.
    if (file.size() > kMaxMeasuredBytes) {
        emit message(tr("'%1' is too large (at most %2 MiB)").arg(path).arg(kMaxMeasuredBytes / (1024 * 1024)), true);
        return;
    }
    // Read to one byte past the limit: a device or pipe has no size to check first.
    const QByteArray bytes = file.read(kMaxMeasuredBytes + 1);
    // A file of exactly 67108864 bytes passes; with one byte more the read returns 67108865 and is
    // refused.
    if (bytes.size() > kMaxMeasuredBytes) {
        emit message(tr("'%1' is too large (at most %2 MiB)").arg(path).arg(kMaxMeasuredBytes / (1024 * 1024)), true);
        return;
    }
    // A failing read can still return the bytes it got, so without this check a truncated curve
    // would be parsed as a whole one.
    if (file.error() != QFileDevice::NoError) {
        emit message(tr("Cannot read '%1': %2").arg(path, file.errorString()), true);
        return;
    }
    const QString name = QFileInfo(path).fileName();
    const auto loaded = model_.loadMeasured(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                            name.toStdString(), area());
    // Set before the result is checked: a file the reader refused may still have columns to choose
    // from.
    panel_->setColumnsEnabled(model_.measured().hasTried());
    if (!loaded) {
        emit message(tr("Cannot read '%1': %2").arg(name, messageString(loaded.why())), true);
        return;
    }
    panel_->showMeasured(name, static_cast<int>(model_.measuredPoints().size()));
    emit message(tr("Read the measured data: %n point(s)", nullptr, static_cast<int>(model_.measuredPoints().size())), false);
    emit measuredChanged();
}

void MeasuredCommands::chooseColumns(QWidget* parent)
{
    const auto columns = model_.measured().triedColumns();
    if (!columns) {
        emit message(tr("No columns to choose: %1").arg(messageString(columns.why())), true);
        return;
    }
    ColumnChooser chooser(columns.value(), model_.measured().choice(), parent);
    // A cancelled dialog leaves the curve and its fit as they were.
    if (chooser.exec() == QDialog::Accepted) readColumns(chooser.choice());
}

void MeasuredCommands::readColumns(const MeasuredChoice& choice)
{
    // The area is read anew, so an S edited since the file was opened counts here.
    const auto read = model_.rereadMeasured(choice, area());
    const QString name = QString::fromStdString(model_.measured().triedName());
    if (!read) {
        emit message(tr("Cannot read '%1' with these columns: %2").arg(name, messageString(read.why())), true);
        return;
    }
    panel_->showMeasured(name, static_cast<int>(model_.measuredPoints().size()));
    emit message(tr("Read the measured data: %n point(s)", nullptr, static_cast<int>(model_.measuredPoints().size())), false);
    emit measuredChanged();
}

void MeasuredCommands::fit()
{
    const auto request =
        readFitRequest(panel_->areaText().toStdString(), panel_->temperatureText().toStdString(), decimalMark_());
    // The refusal names the bad entry: "S" picks the area's message, anything else the
    // temperature's.
    if (!request) {
        emit message(request.why().entry == "S" ? tr("Area S: '%1' is not a number").arg(panel_->areaText())
                                                : tr("Temperature T: '%1' is not a number").arg(panel_->temperatureText()),
                     true);
        return;
    }
    const auto fitted = model_.fit(request->S, request->T, panel_->twoDiode());
    if (!fitted) {
        // With the report gone the chart has to follow, so measuredChanged is sent here too,
        // unlike after a failed read.
        panel_->clearFit();
        emit message(messageString(fitted.why()), true);
        emit measuredChanged();
        return;
    }
    // Chosen by the result the model holds, not by the panel's model box.
    if (model_.twoDiodeFit())
        panel_->showTwoDiodeFit(*model_.twoDiodeFit());
    else
        panel_->showFit(*model_.fitResult(), model_.measuredLines());
    emit message(tr("Fitted"), false);
    emit measuredChanged();
}

}  // namespace brenvik::analysis
