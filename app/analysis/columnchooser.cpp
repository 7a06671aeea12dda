/*
 * Lets the user say which columns of a table hold the voltage and the current, and in which units.
 * The constructor fills two combos with the same rows, one for each column, and two with units,
 * then preselects: the previous choice first, then a guess from the headers, then fixed rows.
 * choice() reads the combos back in the form the constructor takes, so a result can be passed in
 * again.
 */
#include "app/analysis/columnchooser.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>

#include "app/analysis/describe.h"

namespace brenvik::analysis {

namespace {

// The combo's row of a column given by number or header name, else `fallback`.
int rowOf(const std::vector<std::string>& columns, const std::optional<MeasuredColumns>& chosen, bool voltage, int fallback)
{
    if (!chosen) return fallback;
    const QString given = QString::fromStdString(voltage ? chosen->voltage : chosen->current).trimmed();
    if (given.isEmpty()) return fallback;
    bool isNumber = false;
    const int number = given.toInt(&isNumber);
    // Numbers count from 1: with three columns "2" gives row 1, while "7" is out of range and goes
    // on to the header comparison, since a header may itself be a number. A number in range wins
    // over a header of the same text, and among equal headers the first wins.
    if (isNumber && number >= 1 && number <= static_cast<int>(columns.size())) return number - 1;
    for (std::size_t k = 0; k < columns.size(); ++k)
        if (QString::fromStdString(columns[k]).trimmed().compare(given, Qt::CaseInsensitive) == 0) return static_cast<int>(k);
    return fallback;
}

void addUnits(QComboBox* box, const QString& fileOwn, const std::vector<std::string>& units, const std::string& chosen)
{
    box->addItem(fileOwn, QString());
    for (const std::string& u : units) box->addItem(QString::fromStdString(u), QString::fromStdString(u));
    // A unit missing from the list makes findData return -1, which becomes row 0, the file's own
    // unit.
    const int row = box->findData(QString::fromStdString(chosen));
    box->setCurrentIndex(row < 0 ? 0 : row);
}

}  // namespace

ColumnChooser::ColumnChooser(const std::vector<std::string>& columns, const MeasuredChoice& current, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Columns of the measured file"));
    auto* form = new QFormLayout(this);
    voltage_ = new QComboBox;
    current_ = new QComboBox;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const QString name = QString::fromStdString(columns[k]).trimmed();
        // The name goes in by the last arg(), so a header containing %1 is shown as it is.
        const QString label = name.isEmpty() ? tr("column %1").arg(k + 1) : tr("%1: %2").arg(k + 1).arg(name);
        for (QComboBox* box : {voltage_, current_}) box->addItem(label);
    }
    // The last choice, else the columns named as a voltage and a current,
    // else the first two.
    const int last = static_cast<int>(columns.size()) - 1;
    const MeasuredColumns guess = guessMeasuredColumns(columns);
    const int guessV = rowOf(columns, guess, true, 0);
    // With two or more columns the fallback keeps the current off the voltage's row: voltage at
    // row 1 gives 0, otherwise 1. A single column leaves 0 for both.
    const int guessI = rowOf(columns, guess, false, guessV == std::min(1, last) ? 0 : std::min(1, last));
    voltage_->setCurrentIndex(rowOf(columns, current.columns, true, guessV));
    current_->setCurrentIndex(rowOf(columns, current.columns, false, guessI));
    voltageUnit_ = new QComboBox;
    currentUnit_ = new QComboBox;
    addUnits(voltageUnit_, tr("as in the file"), measuredVoltageUnits(), current.voltageUnit);
    addUnits(currentUnit_, tr("as in the file"), measuredCurrentUnits(), current.currentUnit);
    describe(voltage_, tr("Voltage column"), tr("The column of the voltages"));
    describe(current_, tr("Current column"), tr("The column of the currents or current densities"));
    describe(voltageUnit_, tr("Voltage unit"), tr("The voltages' unit: as the file's header says, or this one"));
    describe(currentUnit_, tr("Current unit"),
             tr("The currents' unit: as the file's header says, or this one (a density per area is multiplied by S)"));
    form->addRow(tr("Voltage column"), voltage_);
    form->addRow(tr("Voltage unit"), voltageUnit_);
    form->addRow(tr("Current column"), current_);
    form->addRow(tr("Current unit"), currentUnit_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

MeasuredChoice ColumnChooser::choice() const
{
    MeasuredChoice c;
    // Rows follow the column order, so row + 1 is the column number. Numbers also tell blank or
    // repeated headers apart, which names could not.
    c.columns = MeasuredColumns{std::to_string(voltage_->currentIndex() + 1), std::to_string(current_->currentIndex() + 1)};
    c.voltageUnit = voltageUnit_->currentData().toString().toStdString();
    c.currentUnit = currentUnit_->currentData().toString().toStdString();
    return c;
}

}  // namespace brenvik::analysis
