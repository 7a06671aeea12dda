// The analysis window's commands: pins, family and slider, measured curve
// and fit, and what they say in the status line.
#include "app/analysis/analysiswindow.h"

#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QValueAxis>
#include <cmath>

#include "app/analysis/settings.h"
#include "app/analysis/translations.h"
#include "text/numtext.h"

namespace brenvik::analysis {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

QString number(double v) { return std::isfinite(v) ? QString::number(v, 'g', 7) : QStringLiteral("—"); }

// The largest measured file read: far above any real curve, so that a wrong
// file never fills the memory.
constexpr qint64 kMaxMeasuredBytes = 64 * 1024 * 1024;

}  // namespace

AnalysisWindow::AnalysisWindow(AnalysisHost* host, QWidget* parent)
    : QWidget(parent, Qt::Window), host_(host), chart_(new QChart), axisV_(new QValueAxis), axisI_(new QValueAxis),
      axisP_(new QValueAxis), sliderTimer_(new QTimer(this))
{
    installTranslations(QLocale());
    setObjectName(QStringLiteral("AnalysisWindow"));
    setWindowTitle(tr("I-V analysis"));
    view_ = new ChartView(chart_, this);
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->legend()->hide();  // the legend list beside the chart names every series
    axisV_->setTitleText(tr("voltage V [V]"));
    chart_->addAxis(axisV_, Qt::AlignBottom);
    chart_->addAxis(axisI_, Qt::AlignLeft);
    chart_->addAxis(axisP_, Qt::AlignRight);
    axisP_->setGridLineVisible(false);
    axisP_->setVisible(false);
    // A zoom, a pan or a reset changes what the crosshair points at.
    for (QValueAxis* axis : {axisV_, axisI_})
        connect(axis, &QValueAxis::rangeChanged, this, [this] {
            applyTicks();
            view_->refreshCrosshair();
        });
    buildUi();

    chooseSaveFile = [this](const QString& caption, const QString& suggested, const QString& filter) {
        return QFileDialog::getSaveFileName(this, caption, QDir(AnalysisSettings().folder()).filePath(suggested), filter);
    };
    chooseOpenFile = [this](const QString& caption, const QString& filter) {
        return QFileDialog::getOpenFileName(this, caption, AnalysisSettings().folder(), filter);
    };

    // Slider moves are coalesced: the curve is solved once per pass of the
    // event loop, for the latest position only.
    sliderTimer_->setSingleShot(true);
    sliderTimer_->setInterval(0);
    connect(sliderTimer_, &QTimer::timeout, this, [this] { applySlider(); });

    pressRecorded();
    updateReadout({}, false);
}

AnalysisWindow::~AnalysisWindow()
{
    // Also when the program ends with the window open.
    if (placed_ && isVisible()) rememberPlace();
}

void AnalysisWindow::showEvent(QShowEvent* event)
{
    if (!placed_) {
        placed_ = true;
        placeOnScreen();
    }
    QWidget::showEvent(event);
}

void AnalysisWindow::hideEvent(QHideEvent* event)
{
    rememberPlace();
    QWidget::hideEvent(event);
}

char AnalysisWindow::decimalMark() const { return host_ ? host_->decimalMark() : '.'; }

void AnalysisWindow::showMessage(const QString& text, bool error)
{
    status_->setStyleSheet(error ? QStringLiteral("color: #b00000;") : QString());
    status_->setText(text);
}

QString AnalysisWindow::saveTarget(const QString& caption, const QString& suggested, const QString& filter)
{
    const QString path = chooseSaveFile ? chooseSaveFile(caption, suggested, filter) : QString();
    if (!path.isEmpty()) AnalysisSettings().setFolder(QFileInfo(path).absolutePath());
    return path;
}

QString AnalysisWindow::pinLabel(const Pin& pin) const
{
    if (!pin.cell) return QStringLiteral("#%1 (%2)").arg(pin.number).arg(qs(pin.press.errorKind));
    return QStringLiteral("#%1 %2").arg(pin.number).arg(pin.differences.empty() ? tr("start-up values") : qs(pin.differences));
}

void AnalysisWindow::pressRecorded()
{
    if (host_) model_.setPress(host_->lastPress());
    // The fit's temperature follows the main window's until edited here.
    if (!measuredTEdited_) measuredT_->setText(qs(fieldTextFor(model_.baseCell().T, decimalMark())));
    rebuildChart();
    const PressRecord& press = model_.press();
    if (press.pressed() && !press.completed)
        showMessage(tr("The last Start stopped with %1: the legacy points end where it stopped").arg(qs(press.errorKind)),
                    false);
}

void AnalysisWindow::pin()
{
    const Message why = model_.pinCurrent();
    if (!why.empty()) {
        showMessage(messageString(why), true);
        return;
    }
    showMessage(tr("Pinned: %1").arg(pinLabel(model_.pins().back())), false);
    rebuildChart();
}

void AnalysisWindow::removePin(int index)
{
    const auto& pins = model_.pins();
    if (index < 0 || index >= static_cast<int>(pins.size())) return;
    const QString label = pinLabel(pins[static_cast<std::size_t>(index)]);
    model_.removePin(index);
    rebuildChart();
    showMessage(tr("Removed: %1 (Ctrl+Z brings it back)").arg(label), false);
}

void AnalysisWindow::removePinNumbered(int number)
{
    const auto& pins = model_.pins();
    for (std::size_t i = 0; i < pins.size(); ++i)
        if (pins[i].number == number) return removePin(static_cast<int>(i));
}

void AnalysisWindow::undoRemovePin()
{
    if (!model_.undoRemovePin()) {
        showMessage(tr("No removed pin to bring back"), false);
        return;
    }
    rebuildChart();
    showMessage(tr("Pin brought back"), false);
}

void AnalysisWindow::drawFamily()
{
    const Message why =
        model_.setFamily(familyParameter_->currentIndex(), familyFrom_->text().toStdString(), familyTo_->text().toStdString(),
                         familyCount_->text().toStdString(), familyLog_->isChecked(), decimalMark());
    if (!why.empty()) {
        showMessage(messageString(why), true);
        return;
    }
    const FamilyRange& family = model_.familyRange();
    showMessage(tr("Family: %n curve(s)", nullptr, family.count), false);
    scale_->setRange(qs(parameterValueText(family.parameter, family.from)), qs(parameterValueText(family.parameter, family.to)),
                     qs(parameterLabel(family.parameter)) + (family.logarithmic ? tr(" (logarithmic)") : QString()));
    sliderActive_ = true;
    slider_->setEnabled(true);
    pendingSlider_ = slider_->value();
    rebuildChart();
}

void AnalysisWindow::clearFamily()
{
    model_.clearFamily();
    sliderActive_ = false;
    slider_->setEnabled(false);
    scale_->setRange({}, {}, {});
    rebuildChart();
}

void AnalysisWindow::setSliderPosition(int position)
{
    if (slider_->value() != position) {
        slider_->setValue(position);  // comes back here through valueChanged
        return;
    }
    pendingSlider_ = position;
    if (sliderActive_ && !sliderTimer_->isActive()) sliderTimer_->start();
}

void AnalysisWindow::openMeasured()
{
    const QString path = chooseOpenFile ? chooseOpenFile(tr("Open measured data"), tr("CSV (*.csv *.txt);;All files (*)"))
                                        : QString();
    if (path.isEmpty()) return;
    AnalysisSettings().setFolder(QFileInfo(path).absolutePath());
    openMeasuredFile(path);
}

void AnalysisWindow::openMeasuredFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showMessage(tr("Cannot open '%1': %2").arg(path, file.errorString()), true);
        return;
    }
    if (file.size() > kMaxMeasuredBytes) {
        showMessage(tr("'%1' is too large (at most %2 MiB)").arg(path).arg(kMaxMeasuredBytes / (1024 * 1024)), true);
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        showMessage(tr("Cannot read '%1': %2").arg(path, file.errorString()), true);
        return;
    }
    double S = model_.baseCell().S;
    try {
        S = parseFieldNumber(measuredS_->text().toStdString(), decimalMark());
    } catch (const std::exception&) {
        // A "V,J" file needs the area; others do not.  The fit reports it.
    }
    const std::string name = QFileInfo(path).fileName().toStdString();
    const Message why =
        model_.loadMeasured(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), name, S);
    if (!why.empty()) {
        showMessage(tr("Cannot read '%1': %2").arg(qs(name), messageString(why)), true);
        return;
    }
    measuredName_->setText(tr("%1 (%n point(s))", nullptr, static_cast<int>(model_.measuredPoints().size())).arg(qs(name)));
    fitText_->clear();
    send_->setEnabled(false);
    showMessage(tr("Read the measured data: %n point(s)", nullptr, static_cast<int>(model_.measuredPoints().size())), false);
    rebuildChart();
}

QString AnalysisWindow::fitReport(const FitResult& r) const
{
    const QString convention = r.convention == SignConvention::ProgramSign ? tr("current in the program's sign")
                                                                           : tr("photocurrent positive");
    QString text = tr("Fit (95 % intervals), %n point(s), %1:\n", nullptr, r.points).arg(convention);
    for (std::size_t k = 0; k < kCellParameterFields.size(); ++k) {
        const int f = kCellParameterFields[k];
        const ParameterInterval& iv = r.interval[k];
        text += qs(parameterValueText(f, r.cell.*kParameterFields[f].member)) +
                QStringLiteral("   [%1, %2]\n").arg(number(iv.lo), std::isinf(iv.hi) ? QStringLiteral("∞") : number(iv.hi));
    }
    text += QStringLiteral("RMSE = %1 mA").arg(number(r.rmse * 1000.0));
    if (!r.leftOut.empty()) {
        QStringList lines;
        for (int i : r.leftOut) {
            const auto at = static_cast<std::size_t>(i);
            lines << QString::number(at < model_.measuredLines().size() ? model_.measuredLines()[at] : i + 1);
        }
        text += QLatin1Char('\n') + tr("Left out (outliers): line(s) %1").arg(lines.join(QStringLiteral(", ")));
    }
    return text;
}

void AnalysisWindow::runFit()
{
    double S, T;
    try {
        S = parseFieldNumber(measuredS_->text().toStdString(), decimalMark());
    } catch (const std::exception&) {
        showMessage(tr("Area S: '%1' is not a number").arg(measuredS_->text()), true);
        return;
    }
    try {
        T = parseFieldNumber(measuredT_->text().toStdString(), decimalMark());
    } catch (const std::exception&) {
        showMessage(tr("Temperature T: '%1' is not a number").arg(measuredT_->text()), true);
        return;
    }
    const Message why = model_.fit(S, T);
    send_->setEnabled(why.empty());
    if (!why.empty()) {
        fitText_->clear();
        showMessage(messageString(why), true);
        rebuildChart();
        return;
    }
    fitText_->setText(fitReport(*model_.fitResult()));
    showMessage(tr("Fitted"), false);
    rebuildChart();
}

void AnalysisWindow::sendFitToMainWindow()
{
    if (!model_.fitResult() || !host_) return;
    const bool exact = exactDigits_->isChecked();
    host_->putFieldTexts(
        fittedFieldTexts(*model_.fitResult(), host_->decimalMark(), exact ? FitDigits::Exact : FitDigits::Supported));
    showMessage(exact ? tr("Put the fit's exact values into the main window's fields: press Start")
                      : tr("Put the fitted values, rounded to the digits their 95 % intervals support, into the main "
                           "window's fields (\"exact digits\" puts all): press Start"),
                false);
}

void AnalysisWindow::setPowerShown(bool shown)
{
    if (powerBox_->isChecked() != shown) {
        powerBox_->setChecked(shown);  // comes back here
        return;
    }
    powerShown_ = shown;
    rebuildChart();
}

std::vector<Series> AnalysisWindow::shownSeries() const
{
    // From the model, for its exact doubles (the chart holds scaled ones),
    // under the legend's names; the power curves are V times these.
    std::vector<Series> all;
    const ReferenceCurve& ref = model_.reference();
    if (model_.press().pressed()) all.push_back({tr("legacy points").toStdString(), model_.legacySeries().V, model_.legacySeries().I});
    if (!ref.V.empty()) all.push_back({tr("reference curve (exact)").toStdString(), ref.V, ref.I});
    for (const Pin& p : model_.pins())
        if (!p.reference.V.empty()) all.push_back({pinLabel(p).toStdString(), p.reference.V, p.reference.I});
    for (const FamilyCurve& f : model_.familyCurves())
        if (f.curve.error.empty())
            all.push_back({parameterValueText(model_.familyRange().parameter, f.value, kFamilyNameDigits), f.curve.V, f.curve.I});
    if (sliderActive_ && sliderSeries_ && !hidden_.count(tr("slider"))) {
        std::vector<double> I;
        const double value = model_.sliderValue(pendingSlider_);
        if (model_.sliderCurve(value, I).empty())
            all.push_back({tr("slider: %1").arg(qs(parameterValueText(model_.familyRange().parameter, value, 4))).toStdString(),
                           model_.sweepV(), I});
    }
    if (!model_.measuredPoints().empty())
        all.push_back({tr("measured %1").arg(qs(model_.measuredName())).toStdString(), model_.measuredSeries().V,
                       model_.measuredSeries().I});
    if (model_.fitResult()) all.push_back({tr("fit").toStdString(), model_.fittedSeries().V, model_.fittedSeries().I});
    std::vector<Series> shown;
    for (Series& s : all)
        if (!hidden_.count(qs(s.name))) shown.push_back(std::move(s));
    return shown;
}

}  // namespace brenvik::analysis
