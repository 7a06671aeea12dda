// The "Datasheet" tab: a module's Voc, Isc, Vmp, Imp, temperature
// coefficients and cell count at reference conditions, whose five cell
// parameters (core/datasheet.h) go into the main window's fields.
#pragma once

#include <QWidget>
#include <array>

#include "analysis/datasheetform.h"

class QLineEdit;

namespace brenvik::analysis {

class DatasheetPanel : public QWidget {
    Q_OBJECT
public:
    // The example module's entries written with `decimalMark`.
    explicit DatasheetPanel(char decimalMark, QWidget* parent = nullptr);
    // The entries as typed, in kDatasheetFormEntries order.
    DatasheetFormTexts texts() const;

signals:
    void sendRequested();

private:
    std::array<QLineEdit*, kDatasheetFormEntries.size()> entries_{};
};

}  // namespace brenvik::analysis
