/*
 * Collects the settings of a curve family and shows the state of the drawn one, without parsing a
 * number or computing a curve. The entries are handed out as typed, and the buttons, the parameter
 * list and the slider only emit signals. The drawn state comes back through showFamily,
 * clearFamily and setStale, separately from the entries, so the user can edit the next range while
 * the present family stays described. The slider starts disabled and is usable only between
 * showFamily and clearFamily.
 */
#include "app/analysis/familypanel.h"

#include "text/numtext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "app/analysis/chartstyle.h"
#include "app/analysis/describe.h"

namespace brenvik::analysis {

FamilyPanel::FamilyPanel(QWidget* parent) : QWidget(parent)
{
    auto* form = new QFormLayout(this);
    parameter_ = new QComboBox;
    // The row in this combo is the parameter's index: parameter() returns it and setRangeTexts
    // sets it without any mapping. The rows must therefore be added in the order of the index
    // constants, the fields first.
    for (int i = 0; i < kFieldCount; ++i) parameter_->addItem(QString::fromStdString(parameterLabel(i)));
    // The operating conditions of the translated model: the fields' cell at
    // reference conditions (1000 W/m², T) moved to G or Tc.
    parameter_->addItem(tr("%1 (irradiance)").arg(QString::fromStdString(parameterLabel(kFamilyIrradiance))));
    parameter_->addItem(tr("%1 (cell temperature)").arg(QString::fromStdString(parameterLabel(kFamilyCellTemperature))));
    // The cell model's coefficients (the "Cell model" tab), in family.h's order.
    const QString model[] = {tr("%1 (breakdown factor)"), tr("%1 (breakdown voltage)"), tr("%1 (breakdown exponent)"),
                             tr("%1 (second diode)"), tr("%1 (second diode's ideality)")};
    // The loop takes one text from model for each index, so a parameter added before
    // kFamilyParameterCount needs its text there too, or the read runs past the array's five
    // entries.
    for (int i = kFamilyBreakdownFactor; i < kFamilyParameterCount; ++i)
        parameter_->addItem(model[i - kFamilyBreakdownFactor].arg(QString::fromStdString(parameterLabel(i))));
    parameter_->setCurrentIndex(fieldIndex("Rs"));
    describe(parameter_, tr("Family parameter"), tr("The parameter that varies over the family"));
    // activated comes only from the user's own pick, so the setCurrentIndex in setRangeTexts does
    // not emit parameterChosen.
    connect(parameter_, &QComboBox::activated, this, &FamilyPanel::parameterChosen);
    from_ = new QLineEdit(QStringLiteral("1"));
    to_ = new QLineEdit(QStringLiteral("100"));
    count_ = new QLineEdit(QStringLiteral("8"));
    describe(from_, tr("From"), tr("The family's first value"));
    describe(to_, tr("To"), tr("The family's last value"));
    // The limit is only told here: the field has no validator, so countText() can be empty, not a
    // number or too large, and its reader has to check it.
    describe(count_, tr("Count"), tr("Number of curves, 1 to %1").arg(kMaxFamilyCount));
    log_ = new QCheckBox(tr("Logarithmic"));
    log_->setChecked(true);
    describe(log_, tr("Logarithmic"), tr("Logarithmic spacing (both ends must be greater than 0)"));
    auto* range = new QHBoxLayout;
    range->addWidget(from_);
    range->addWidget(new QLabel(QStringLiteral("–")));
    range->addWidget(to_);
    range->addWidget(new QLabel(tr("Count")));
    range->addWidget(count_);
    range->addWidget(log_);
    auto* draw = new QPushButton(tr("Draw"));
    describe(draw, tr("Draw family"), tr("Draw the family of reference curves"));
    connect(draw, &QPushButton::clicked, this, &FamilyPanel::drawRequested);
    auto* clear = new QPushButton(tr("Clear"));
    describe(clear, tr("Clear family"), tr("Remove the family and the slider's curve"));
    connect(clear, &QPushButton::clicked, this, &FamilyPanel::clearRequested);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(draw);
    buttons->addWidget(clear);
    scale_ = new ColourScale;
    describe(scale_, tr("Family colours"), QString());
    buttons->addWidget(scale_, 1);
    form->addRow(tr("Parameter"), parameter_);
    form->addRow(tr("Range"), range);
    form->addRow(QString(), buttons);
    auto* sliderRow = new QHBoxLayout;
    slider_ = new QSlider(Qt::Horizontal);
    slider_->setRange(0, kSliderSteps);
    slider_->setEnabled(false);
    describe(slider_, tr("Slider"), tr("Moves the parameter over the family's range; the cyan curve follows"));
    sliderValue_ = new QLabel(tr("(draw a family first)"));
    // Texts up to this width leave the slider's length unchanged while the value beside it
    // changes.
    sliderValue_->setMinimumWidth(150);
    // valueChanged follows drags, keys and setSliderPosition alike, so sliderMoved does not tell a
    // user's move from one made by code.
    connect(slider_, &QSlider::valueChanged, this, &FamilyPanel::sliderMoved);
    sliderRow->addWidget(slider_, 1);
    sliderRow->addWidget(sliderValue_);
    form->addRow(tr("Slider"), sliderRow);
    stale_ = new QLabel(tr("Drawn around the cell before the last Start: Draw again for the new cell"));
    stale_->setWordWrap(true);
    stale_->setStyleSheet(QStringLiteral("color: #b00000;"));
    describe(stale_, tr("Family out of date"), tr("Says when the family belongs to an earlier cell than the slider"));
    // An explicit hide() keeps the note hidden when the tab is first shown; without it the label
    // would appear along with its parent.
    stale_->hide();
    form->addRow(QString(), stale_);
}

void FamilyPanel::setRangeTexts(const FamilyRange& range, char decimalMark)
{
    // Fills in the entries only: no signal of the panel goes out, and the colour scale and the
    // slider keep describing the family already drawn.
    parameter_->setCurrentIndex(range.parameter);
    from_->setText(QString::fromStdString(fieldTextFor(range.from, decimalMark)));
    to_->setText(QString::fromStdString(fieldTextFor(range.to, decimalMark)));
    count_->setText(QString::number(range.count));
    log_->setChecked(range.logarithmic);
}

void FamilyPanel::setStale(bool stale) { stale_->setVisible(stale); }
// isHidden() asks only about the note's own flag. isVisible() would also be false while another
// tab is in front, and a stale family would then pass for a current one.
bool FamilyPanel::stale() const { return !stale_->isHidden(); }

int FamilyPanel::parameter() const { return parameter_->currentIndex(); }
QString FamilyPanel::fromText() const { return from_->text(); }
QString FamilyPanel::toText() const { return to_->text(); }
QString FamilyPanel::countText() const { return count_->text(); }
bool FamilyPanel::logarithmic() const { return log_->isChecked(); }

void FamilyPanel::showFamily(const FamilyRange& range)
{
    // The scale is labelled from the range passed in, not from the entries, which may have been
    // edited since.
    scale_->setRange(QString::fromStdString(parameterValueText(range.parameter, range.from)),
                     QString::fromStdString(parameterValueText(range.parameter, range.to)),
                     QString::fromStdString(parameterLabel(range.parameter)) +
                         (range.logarithmic ? tr(" (logarithmic)") : QString()));
    slider_->setEnabled(true);
}

void FamilyPanel::clearFamily()
{
    // The slider keeps its position and the value label its text; that text changes only through
    // setSliderValueText.
    slider_->setEnabled(false);
    scale_->setRange({}, {}, {});
}

bool FamilyPanel::sliderEnabled() const { return slider_->isEnabled(); }
int FamilyPanel::sliderPosition() const { return slider_->value(); }
// QSlider clamps the position to 0..kSliderSteps and emits nothing when it is already there, so
// setting the same position twice gives one sliderMoved at most. A disabled slider moves too.
void FamilyPanel::setSliderPosition(int position) { slider_->setValue(position); }
void FamilyPanel::setSliderValueText(const QString& text) { sliderValue_->setText(text); }

}  // namespace brenvik::analysis
