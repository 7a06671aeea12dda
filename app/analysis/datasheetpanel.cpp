#include "app/analysis/datasheetpanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

#include "app/analysis/describe.h"
#include "text/numtext.h"

namespace brenvik::analysis {

namespace {

// A 60-cell module at 25 °C as the form's first entries, so that one press
// shows what the form does.  Its 9.43 A come from 156 mm x 156 mm cells,
// 243.36 cm^2: about 39 mA/cm^2 and 18.5 % (a smaller area would give a
// current density and efficiency no silicon cell reaches).
constexpr std::array<double, kDatasheetFormEntries.size()> kExampleModule = {38.3,     9.43, 31.0,   8.71,  0.005658,
                                                                            -0.13788, 60,   243.36, 298.15};
// Entries side by side in the form: three rows fit the tabs' height.
constexpr int kDatasheetColumns = 3;

}  // namespace

DatasheetPanel::DatasheetPanel(char decimalMark, QWidget* parent) : QWidget(parent)
{
    // Label and description of each entry, in kDatasheetFormEntries order.
    const std::array<std::pair<QString, QString>, kDatasheetFormEntries.size()> entries = {{
        {tr("Voc [V]"), tr("The module's open-circuit voltage")},
        {tr("Isc [A]"), tr("The module's short-circuit current")},
        {tr("Vmp [V]"), tr("The module's voltage at maximum power")},
        {tr("Imp [A]"), tr("The module's current at maximum power")},
        {tr("α Isc [A/K]"), tr("Temperature coefficient of Isc")},
        {tr("β Voc [V/K]"), tr("Temperature coefficient of Voc")},
        {tr("Ns"), tr("Number of cells in series")},
        {tr("S [cm²]"), tr("Area of one cell")},
        {tr("T [K]"), tr("Temperature of the datasheet's reference conditions")},
    }};
    auto* grid = new QGridLayout(this);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto* edit = new QLineEdit(QString::fromStdString(fieldTextFor(kExampleModule[i], decimalMark)));
        describe(edit, entries[i].first, entries[i].second);
        const int row = static_cast<int>(i) / kDatasheetColumns, column = 2 * (static_cast<int>(i) % kDatasheetColumns);
        auto* label = new QLabel(entries[i].first);
        label->setBuddy(edit);
        grid->addWidget(label, row, column);
        grid->addWidget(edit, row, column + 1);
        entries_[i] = edit;
    }
    auto* fill = new QPushButton(tr("Parameters to the main window"));
    describe(fill, tr("Parameters from the datasheet"),
             tr("Find Jo, Jph, Rs, Rsh and n per cell that meet the datasheet exactly (De Soto) and put them into "
                "the main window's fields; then press Start"));
    connect(fill, &QPushButton::clicked, this, &DatasheetPanel::sendRequested);
    grid->addWidget(fill, kDatasheetColumns, 0, 1, 2 * kDatasheetColumns, Qt::AlignLeft);
    grid->setRowStretch(kDatasheetColumns + 1, 1);
}

DatasheetFormTexts DatasheetPanel::texts() const
{
    DatasheetFormTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = entries_[i]->text().toStdString();
    return texts;
}

}  // namespace brenvik::analysis
