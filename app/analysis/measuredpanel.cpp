/*
 * Lays out the form on the left and a scrolling report on the right, and turns its button clicks
 * into signals; it reads no file and fits nothing itself. The owner answers the signals by reading
 * the texts and calling the show and clear methods. showFit and showTwoDiodeFit build the report
 * as HTML and enable the send button, while clearFit empties the one and disables the other. The
 * enabled state of that button is thus the panel's record of whether there is a fit to send, and
 * canSend reads it.
 */
#include "app/analysis/measuredpanel.h"

#include <QCheckBox>
#include <QComboBox>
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
#include "app/analysis/translations.h"
#include "text/fittext.h"

namespace brenvik::analysis {

namespace {

// Formats in the shortest of plain or exponent form, so 1234.56789 gives 1234.568 with the default
// 7 digits; infinities and NaN become a dash.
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
    // This replaces the font's whole family list, which is why the window's own families were put
    // back in between.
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
    // Stays off until setColumnsEnabled says that a file was tried.
    columns_->setEnabled(false);
    connect(columns_, &QPushButton::clicked, this, &MeasuredPanel::columnsRequested);
    left->addRow(open, name_);
    area_ = new QLineEdit(area);
    // Shows a long number from its first digits; the cursor would otherwise stand at the end and
    // scroll them out of view.
    area_->setCursorPosition(0);
    temperature_ = new QLineEdit(temperature);
    describe(area_, tr("Area S [cm²]"), tr("The measured cell's area, for a V,J file and the fit"));
    describe(temperature_, tr("Temperature T [K]"), tr("The measured cell's temperature; the last press's T until edited"));
    // textEdited comes from the user's typing only, not from setText, so followTemperature does
    // not set the flag by its own update.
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
    model_ = new QComboBox;
    // The order of the items matters: twoDiode and setTwoDiode take index 0 as the single diode
    // and index 1 as the two-diode model.
    model_->addItem(tr("single diode"));
    model_->addItem(tr("two diode"));
    describe(model_, tr("Fit model"),
             tr("Fit the single-diode model, or the two-diode model (n = 1, n2 = 2) with Jo2 beside it, compared by BIC"));
    left->addRow(fitButton, send_);
    // In the free cell beside "exact digits": the form keeps its width and
    // its rows their places; the model last.
    left->addRow(columns_, exactDigits_);
    left->addRow(tr("Model"), model_);
    // The form's widgets were made without a parent; joining the panel's layout gives them this
    // panel as parent, which then owns them.
    layout->addLayout(left);
    report_ = new QLabel;
    // The label reads its text as HTML, so translated and computed texts are escaped before they
    // are put into a report.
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
    // Lets the label take the viewport's width, so that its lines wrap there and only the height
    // scrolls.
    fitScroll->setWidgetResizable(true);
    fitScroll->setFrameShape(QFrame::NoFrame);
    fitScroll->viewport()->setAutoFillBackground(false);  // the page's own background
    // Has to come after setWidget, which switches the label's background filling on.
    report_->setAutoFillBackground(false);
    layout->addWidget(fitScroll, 1);
}

QString MeasuredPanel::areaText() const { return area_->text(); }
QString MeasuredPanel::temperatureText() const { return temperature_->text(); }
void MeasuredPanel::followTemperature(const QString& text)
{
    // Once the user has typed a temperature, nothing here resets the flag, and later presses leave
    // the entry alone.
    if (!temperatureEdited_) temperature_->setText(text);
}

FitDigits MeasuredPanel::fitDigits() const { return exactDigits_->isChecked() ? FitDigits::Exact : FitDigits::Supported; }

void MeasuredPanel::showMeasured(const QString& fileName, int points)
{
    name_->setText(tr("%1 (%n point(s))", nullptr, points).arg(fileName));
    // The report on screen belongs to the curve before, so it goes, and sending with it.
    clearFit();
}

void MeasuredPanel::clearMeasured()
{
    name_->setText(tr("(none)"));
    columns_->setEnabled(false);
    clearFit();
}

// Replaces the report by the single-diode fit's: the table of values, the RMSE, the points left
// out and the notes. `lines` serves only to name the points left out.
void MeasuredPanel::showFit(const FitResult& r, const std::vector<long>& lines)
{
    const QString convention = r.convention == SignConvention::ProgramSign ? tr("current in the program's sign")
                                                                           : tr("photocurrent positive");
    // A table, one row a parameter: the value to the digits its interval
    // supports (the exact ones go to the main window) and the interval.
    QString text = QStringLiteral("<p>%1</p><table cellspacing=\"0\" cellpadding=\"1\">")
                       .arg(tr("Fit (95 % intervals), %n point(s), %1:", nullptr, r.points).arg(convention).toHtmlEscaped());
    // Two indices run here: k counts the cell's parameters and finds the interval, f is the same
    // parameter's place in kParameterFields, which gives the member to read and the name to print.
    // Using one for the other would pair a value with a wrong interval.
    for (std::size_t k = 0; k < kCellParameterFields.size(); ++k) {
        const int f = kCellParameterFields[k];
        const ParameterInterval& iv = r.interval[k];
        const double value = r.cell.*kParameterFields[f].member;
        const int digits = supportedDigits(value, iv);
        // The ends get at least 3 digits even where the value supports fewer: with 2 supported
        // digits they are written with 3, with 5 they are written with 5. An infinite upper end is
        // caught first, since number would write it as a dash.
        const QString interval = QStringLiteral("[%1, %2]").arg(number(iv.lo, std::max(digits, 3)),
                                                                std::isinf(iv.hi) ? QStringLiteral("∞") : number(iv.hi, std::max(digits, 3)));
        text += QStringLiteral("<tr><td>%1</td><td>&nbsp;&nbsp;%2</td></tr>")
                    .arg(QString::fromStdString(parameterValueText(f, value, digits)).toHtmlEscaped(), interval.toHtmlEscaped());
    }
    // From A to mA: an rmse of 0.000123 is shown as 0.123.
    text += QStringLiteral("</table><p>RMSE = %1 mA").arg(number(r.rmse * 1000.0, 4));
    text += leftOutText(r.leftOut, lines);
    // What the fit did and what the data leave open, as --fit prints them.
    for (const Message& note : fitNotes(r)) text += QStringLiteral("<br>") + messageString(note).toHtmlEscaped();
    report_->setText(text + QStringLiteral("</p>"));
    send_->setEnabled(true);
}

// Gives the report's line on the outliers, already escaped and with its leading break, or an empty
// string when no point was left out.
QString MeasuredPanel::leftOutText(const std::vector<int>& leftOut, const std::vector<long>& lines) const
{
    if (leftOut.empty()) return {};
    QStringList left;
    for (int i : leftOut) {
        const auto at = static_cast<std::size_t>(i);
        left << QString::number(at < lines.size() ? lines[at] : i + 1);
    }
    return QStringLiteral("<br>") + tr("Left out (outliers): line(s) %1").arg(left.join(QStringLiteral(", "))).toHtmlEscaped();
}

bool MeasuredPanel::twoDiode() const { return model_->currentIndex() == 1; }
void MeasuredPanel::setTwoDiode(bool on) { model_->setCurrentIndex(on ? 1 : 0); }

void MeasuredPanel::showTwoDiodeFit(const TwoDiodeFit& r)
{
    // As showFit's table, in TwoDiodeFitParameter order, each with its
    // family name and unit.
    QString text = QStringLiteral("<p>%1</p><table cellspacing=\"0\" cellpadding=\"1\">")
                       .arg(tr("Two-diode fit (95 % intervals), %n point(s):", nullptr, r.points).toHtmlEscaped());
    // Each entry pairs the number that parameterValueText knows the parameter by with its value.
    // The order must stay that of r.interval, because the loop takes both with the same k.
    const std::pair<int, double> values[kFit2Count] = {
        {1, r.cell.Jo},          {2, r.cell.Jph}, {3, r.cell.Rs}, {4, r.cell.Rsh}, {5, r.cell.n},
        {kFamilyJo2, r.diode2.Jo2}, {kFamilyN2, r.diode2.n2}};
    for (int k = 0; k < kFit2Count; ++k) {
        const ParameterInterval& iv = r.interval[static_cast<std::size_t>(k)];
        const int digits = supportedDigits(values[k].second, iv);
        const QString interval = QStringLiteral("[%1, %2]").arg(number(iv.lo, std::max(digits, 3)),
                                                                std::isinf(iv.hi) ? QStringLiteral("∞") : number(iv.hi, std::max(digits, 3)));
        text += QStringLiteral("<tr><td>%1</td><td>&nbsp;&nbsp;%2</td></tr>")
                    .arg(QString::fromStdString(parameterValueText(values[k].first, values[k].second, digits)).toHtmlEscaped(),
                         interval.toHtmlEscaped());
    }
    text += QStringLiteral("</table><p>RMSE = %1 mA<br>").arg(number(r.rmse * 1000.0, 4));
    // The preference only picks the closing words; the table above shows the two-diode values
    // either way.
    text += tr("BIC: two diode %1, single diode %2: %3")
                .arg(number(r.bic), number(r.singleBic),
                     r.twoDiodePreferred() ? tr("the second diode is warranted") : tr("the single diode suffices"))
                .toHtmlEscaped();
    report_->setText(text + QStringLiteral("</p>"));
    // Sending is open even when the BIC favours the single diode; the choice is left to the user.
    send_->setEnabled(true);
}

// Empties the report and disables sending together, so that canSend is false whenever no report is
// shown.
void MeasuredPanel::clearFit()
{
    report_->clear();
    send_->setEnabled(false);
}

bool MeasuredPanel::canSend() const { return send_->isEnabled(); }
QString MeasuredPanel::fitReportText() const
{
    // The label holds HTML; parsing it in a document drops the tags and turns the escaped
    // characters back. An empty report gives an empty text.
    QTextDocument document;
    document.setHtml(report_->text());
    return document.toPlainText();
}

void MeasuredPanel::setColumnsEnabled(bool enabled) { columns_->setEnabled(enabled); }

}  // namespace brenvik::analysis
