// The measured file's column chooser: which column is the voltage, which
// the current, and their units (the file's own, or chosen), for a file the
// reader refuses as it stands or reads from the wrong columns.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "analysis/measuredfit.h"

class QComboBox;

namespace brenvik::analysis {

class ColumnChooser : public QDialog {
    Q_OBJECT
public:
    // `columns`: the file's header cells, one a column ("" without a name);
    // `current`: the choice it was last read with.
    ColumnChooser(const std::vector<std::string>& columns, const MeasuredChoice& current, QWidget* parent = nullptr);
    // Columns as 1-based numbers, units "" for the file's own.
    MeasuredChoice choice() const;

private:
    QComboBox* voltage_;
    QComboBox* current_;
    QComboBox* voltageUnit_;
    QComboBox* currentUnit_;
};

}  // namespace brenvik::analysis
