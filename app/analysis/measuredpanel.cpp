#include "app/analysis/measuredpanel.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextDocument>
#include <cmath>

#include "analysis/family.h"
#include "app/analysis/describe.h"

namespace brenvik::analysis {

namespace {

QString number(double v, int digits = 7)
{
    return std::isfinite(v) ? QString::number(v, 'g', digits) : QStringLiteral("—");
}

// One font for every line of the report: the window's, with the Latin and
// Greek letters (Ω, µ) of one family before the Japanese ones, so that a
// line with Ω is written as the lines without it.
QFont reportFont(QFont font)
{
    QStringList families{QStringLiteral("DejaVu Sans")};
    families << font.families();
    families << QStringLiteral("IPAPGothic") << QStringLiteral("IPAGothic");
    font.setFamilies(families);
    return font;
}

}  // namespace

MeasuredPanel::MeasuredPanel(const QString& area, const QString& temperature, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    auto* left = new QFormLayout;
    auto* open = new QPushButton(tr("Open CSV…"));
    describe(open, tr("Open measured curve"),
             tr("A measured curve: header V,I (A) or V,J (A/cm²), or two columns V, I"));
    connect(open, &QPushButton::clicked, this, &MeasuredPanel::openRequested);
    name_ = new QLabel(tr("(none)"));
    columns_ = new QPushButton(tr("Columns…"));
    describe(columns_, tr("Choose the columns"),
             tr("Choose the voltage and current columns of the file, and their units, and read it again"));
    columns_->setEnabled(false);
    connect(columns_, &QPushButton::clicked, this, &MeasuredPanel::columnsRequested);
    left->addRow(open, name_);
    area_ = new QLineEdit(area);
    area_->setCursorPosition(0);
    temperature_ = new QLineEdit(temperature);
    describe(area_, tr("Area S [cm²]"), tr("The measured cell's area, for a V,J file and the fit"));
    describe(temperature_, tr("Temperature T [K]"), tr("The measured cell's temperature; the last press's T until edited"));
    connect(temperature_, &QLineEdit::textEdited, this, [this] { temperatureEdited_ = true; });
    left->addRow(tr("Area S [cm²]"), area_);
    left->addRow(tr("Temperature T [K]"), temperature_);
    auto* fitButton = new QPushButton(tr("Fit"));
    describe(fitButton, tr("Fit"), tr("Fit Jo, Jph, Rs, Rsh and n (Levenberg–Marquardt) with 95 % intervals"));
    connect(fitButton, &QPushButton::clicked, this, &MeasuredPanel::fitRequested);
    send_ = new QPushButton(tr("To the main window"));
    describe(send_, tr("Put into the main window's fields"),
             tr("Put the fitted values into the main window's fields, rounded to what the fit can tell; then press "
                "Start"));
    send_->setEnabled(false);
    connect(send_, &QPushButton::clicked, this, &MeasuredPanel::sendRequested);
    exactDigits_ = new QCheckBox(tr("exact digits"));
    describe(exactDigits_, tr("Exact digits"), tr("Put the fit's exact values (17 digits) instead of rounded ones"));
    left->addRow(fitButton, send_);
    // In the free cell beside "exact digits": the form keeps its width and
    // its rows their places.
    left->addRow(columns_, exactDigits_);
    layout->addLayout(left);
    report_ = new QLabel;
    report_->setTextFormat(Qt::RichText);
    report_->setWordWrap(true);
    report_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    report_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    report_->setFont(reportFont(report_->font()));
    describe(report_, tr("Fit result"), tr("The fitted values with their 95 % intervals"));
    // Scrolled should a report ever be longer than the page; its rows are
    // as narrow as the default width beside the form allows.
    auto* fitScroll = new QScrollArea;
    fitScroll->setWidget(report_);
    fitScroll->setWidgetResizable(true);
    fitScroll->setFrameShape(QFrame::NoFrame);
    fitScroll->viewport()->setAutoFillBackground(false);  // the page's own background
    report_->setAutoFillBackground(false);
    layout->addWidget(fitScroll, 1);
}

QString MeasuredPanel::areaText() const { return area_->text(); }
QString MeasuredPanel::temperatureText() const { return temperature_->text(); }
void MeasuredPanel::followTemperature(const QString& text)
{
    if (!temperatureEdited_) temperature_->setText(text);
}

FitDigits MeasuredPanel::fitDigits() const { return exactDigits_->isChecked() ? FitDigits::Exact : FitDigits::Supported; }

void MeasuredPanel::showMeasured(const QString& fileName, int points)
{
    name_->setText(tr("%1 (%n point(s))", nullptr, points).arg(fileName));
    clearFit();
}

void MeasuredPanel::clearMeasured()
{
    name_->setText(tr("(none)"));
    columns_->setEnabled(false);
    clearFit();
}

void MeasuredPanel::showFit(const FitResult& r, const std::vector<long>& lines)
{
    const QString convention = r.convention == SignConvention::ProgramSign ? tr("current in the program's sign")
                                                                           : tr("photocurrent positive");
    // A table, one row a parameter: the value to the digits its interval
    // supports (the exact ones go to the main window) and the interval.
    QString text = QStringLiteral("<p>%1</p><table cellspacing=\"0\" cellpadding=\"1\">")
                       .arg(tr("Fit (95 % intervals), %n point(s), %1:", nullptr, r.points).arg(convention).toHtmlEscaped());
    for (std::size_t k = 0; k < kCellParameterFields.size(); ++k) {
        const int f = kCellParameterFields[k];
        const ParameterInterval& iv = r.interval[k];
        const double value = r.cell.*kParameterFields[f].member;
        const int digits = supportedDigits(value, iv);
        const QString interval = QStringLiteral("[%1, %2]").arg(number(iv.lo, std::max(digits, 3)),
                                                                std::isinf(iv.hi) ? QStringLiteral("∞") : number(iv.hi, std::max(digits, 3)));
        text += QStringLiteral("<tr><td>%1</td><td>&nbsp;&nbsp;%2</td></tr>")
                    .arg(QString::fromStdString(parameterValueText(f, value, digits)).toHtmlEscaped(), interval.toHtmlEscaped());
    }
    text += QStringLiteral("</table><p>RMSE = %1 mA").arg(number(r.rmse * 1000.0, 4));
    if (!r.leftOut.empty()) {
        QStringList left;
        for (int i : r.leftOut) {
            const auto at = static_cast<std::size_t>(i);
            left << QString::number(at < lines.size() ? lines[at] : i + 1);
        }
        text += QStringLiteral("<br>") + tr("Left out (outliers): line(s) %1").arg(left.join(QStringLiteral(", "))).toHtmlEscaped();
    }
    report_->setText(text + QStringLiteral("</p>"));
    send_->setEnabled(true);
}

void MeasuredPanel::clearFit()
{
    report_->clear();
    send_->setEnabled(false);
}

bool MeasuredPanel::canSend() const { return send_->isEnabled(); }
QString MeasuredPanel::fitReportText() const
{
    QTextDocument document;
    document.setHtml(report_->text());
    return document.toPlainText();
}

void MeasuredPanel::setColumnsEnabled(bool enabled) { columns_->setEnabled(enabled); }

}  // namespace brenvik::analysis
