/*
 * Builds the cell model's form and reads it into a CellPhysics on demand. The entries sit in one
 * array indexed by Entry, and the first values, the labels and the grid places all go by that
 * order. The model box and the reverse-bias box decide which entries can be edited, through
 * enableEntries. Apply and the Return key in an entry both raise applyRequested; the receiver then
 * calls physics() to get the model or the reason against it.
 */
#include "app/analysis/physicspanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "app/analysis/describe.h"
#include "text/numtext.h"

namespace brenvik::analysis {

namespace {

// The lowest voltage first offered with reverse bias: below the default
// VBR, so that the breakdown is in view.
constexpr double kFirstLowest = -6;

}  // namespace

PhysicsPanel::PhysicsPanel(char decimalMark, QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    model_ = new QComboBox;
    model_->addItem(tr("single diode"));
    model_->addItem(tr("two diode"));
    describe(model_, tr("Diode model"),
             tr("The single-diode model of the main window, or a second diode (recombination, Jo2 and n2) beside it"));
    // Connected after the items are added: the first addItem already changes the current index,
    // and enableEntries would then run on entries not yet created.
    connect(model_, &QComboBox::currentIndexChanged, this, [this] { enableEntries(); });
    const CellPhysics plain;
    const auto text = [decimalMark](double x) { return QString::fromStdString(fieldTextFor(x, decimalMark)); };
    // In Entry order. Jo2 starts at 0, and n2, B, VBR and M start at the defaults of a plain
    // CellPhysics.
    const double first[kEntries] = {0, plain.diode2.n2, plain.breakdown.factor, plain.breakdown.voltage, plain.breakdown.exp,
                                    kFirstLowest};
    // Label and description of each entry, in Entry order.
    const std::pair<QString, QString> words[kEntries] = {
        {tr("Jo2 [A/cm²]"), tr("The second diode's saturation current density")},
        {tr("n2"), tr("The second diode's ideality factor")},
        {tr("B"), tr("Breakdown factor B of Bishop's term; 0: no breakdown")},
        {tr("VBR [V]"), tr("Breakdown voltage, below 0 V")},
        {tr("M"), tr("Breakdown exponent")},
        {tr("down to [V]"), tr("The curves' lowest voltage in reverse bias")},
    };
    for (int e = 0; e < kEntries; ++e) {
        entries_[e] = new QLineEdit(text(first[e]));
        describe(entries_[e], words[e].first, words[e].second);
        connect(entries_[e], &QLineEdit::returnPressed, this, &PhysicsPanel::applyRequested);
    }
    reverse_ = new QCheckBox(tr("Reverse bias"));
    describe(reverse_, tr("Reverse bias"), tr("Run the curves below −0.2 V, to the breakdown and its asymptote"));
    connect(reverse_, &QCheckBox::toggled, this, [this] { enableEntries(); });
    auto* apply = new QPushButton(tr("Apply"));
    describe(apply, tr("Apply the cell model"), tr("Draw the reference curve, family and slider with this model"));
    connect(apply, &QPushButton::clicked, this, &PhysicsPanel::applyRequested);

    // Model Jo2 n2 / B VBR M / reverse bias, down to, Apply: label and
    // entry side by side.
    const auto put = [&](int row, int column, Entry e) {
        // A pair takes two columns, so pairs start at columns 0, 2 and 4 and fill the six columns
        // of a row.
        grid->addWidget(new QLabel(words[e].first), row, column);
        grid->addWidget(entries_[e], row, column + 1);
    };
    grid->addWidget(new QLabel(tr("Model")), 0, 0);
    grid->addWidget(model_, 0, 1);
    put(0, 2, Jo2);
    put(0, 4, N2);
    put(1, 0, Factor);
    put(1, 2, Voltage);
    put(1, 4, Exponent);
    // Spans columns 0 and 1, where the rows above have a label and its entry, so "down to" lines
    // up under column 2.
    grid->addWidget(reverse_, 2, 0, 1, 2);
    put(2, 2, Lowest);
    grid->addWidget(apply, 2, 5);
    grid->setRowStretch(3, 1);
    // The signals have not fired yet, so the starting state is set by hand: Jo2, n2 and the lowest
    // voltage are off, while B, VBR and M stay editable throughout.
    enableEntries();
}

// Brings the entries in line with the two boxes. A disabled entry keeps its text, which is there
// again when its box is switched back.
void PhysicsPanel::enableEntries()
{
    entries_[Jo2]->setEnabled(twoDiode());
    entries_[N2]->setEnabled(twoDiode());
    entries_[Lowest]->setEnabled(reverse_->isChecked());
}

bool PhysicsPanel::twoDiode() const { return model_->currentIndex() == 1; }
void PhysicsPanel::setTwoDiode(bool on) { model_->setCurrentIndex(on ? 1 : 0); }
void PhysicsPanel::setReverse(bool on) { reverse_->setChecked(on); }

void PhysicsPanel::setSecondDiodeTexts(const QString& jo2, const QString& n2)
{
    // Switching the model also enables both entries, through the box's signal, so the new texts
    // can be edited at once.
    setTwoDiode(true);
    entries_[Jo2]->setText(jo2);
    entries_[N2]->setText(n2);
}

// Hands over every entry's text, disabled ones included, with the two switches that say which
// parts are on. The braces fill the fields by position, so their order must follow the struct that
// readPhysics takes.
Result<CellPhysics, Message> PhysicsPanel::physics(char decimalMark) const
{
    std::string t[kEntries];
    for (int e = 0; e < kEntries; ++e) t[e] = entries_[e]->text().toStdString();
    return readPhysics({twoDiode(), t[Jo2], t[N2], t[Factor], t[Voltage], t[Exponent], reverse_->isChecked(), t[Lowest]},
                       decimalMark);
}

}  // namespace brenvik::analysis
