// The analysis window's toolbar: the P–V box, Pin, Show all, a button for
// each file the chart is saved as, and Print.  It only says what was
// clicked; the window acts.
#pragma once

#include <QWidget>

#include "app/analysis/chartoutput.h"

class QCheckBox;

namespace brenvik::analysis {

class ChartToolBar : public QWidget {
    Q_OBJECT
public:
    // `output` names the file buttons.
    explicit ChartToolBar(const ChartOutput& output, QWidget* parent = nullptr);

    QCheckBox* powerBox() const { return powerBox_; }

signals:
    void powerToggled(bool shown);
    void pinClicked();
    void showAllClicked();
    void saveClicked(brenvik::analysis::ChartFile file);
    void printClicked();

private:
    QCheckBox* powerBox_;
};

}  // namespace brenvik::analysis
