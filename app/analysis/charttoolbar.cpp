/*
 * Lays out one row of controls and passes each click on as a signal, holding no chart state
 * itself. The file buttons share saveClicked(), told apart by their ChartFile.
 */
#include "app/analysis/charttoolbar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>

#include "app/analysis/describe.h"

namespace brenvik::analysis {

ChartToolBar::ChartToolBar(const ChartOutput& output, QWidget* parent) : QWidget(parent)
{
    auto* bar = new QHBoxLayout(this);
    bar->setContentsMargins(0, 0, 0, 0);
    powerBox_ = new QCheckBox(tr("P–V curve"));
    describe(powerBox_, tr("P–V curve"), tr("Show the power P = V·I on a second axis at the right"));
    // toggled also fires when code changes the box through powerBox(), not just on a click.
    connect(powerBox_, &QCheckBox::toggled, this, &ChartToolBar::powerToggled);
    auto* pinButton = new QPushButton(tr("Pin"));
    // No member keeps this button; the object name lets findChild() reach it.
    pinButton->setObjectName(QStringLiteral("pinButton"));
    describe(pinButton, tr("Pin"), tr("Keep the current cell's curve and figures"));
    connect(pinButton, &QPushButton::clicked, this, &ChartToolBar::pinClicked);
    auto* reset = new QPushButton(tr("Show all"));
    describe(reset, tr("Show all"), tr("Reset zoom and pan (keys 0 or Home on the chart)"));
    connect(reset, &QPushButton::clicked, this, &ChartToolBar::showAllClicked);
    bar->addWidget(powerBox_);
    bar->addWidget(pinButton);
    bar->addWidget(reset);
    // The stretch takes the spare width, which pushes the file and print buttons to the right
    // edge.
    bar->addStretch();
    for (ChartFile file : {ChartFile::Png, ChartFile::Svg, ChartFile::Csv}) {
        const ChartOutput::FileType type = output.fileType(file);
        auto* button = new QPushButton(type.button);
        describe(button, type.caption, type.description);
        // The loop variable is captured by value because it is gone by the time of a click.
        // `output` is not captured, so it need not outlive the constructor.
        connect(button, &QPushButton::clicked, this, [this, file] { emit saveClicked(file); });
        bar->addWidget(button);
    }
    auto* print = new QPushButton(tr("Print…"));
    describe(print, tr("Print the chart"), tr("The chart with its legend on a printer, as large as the page allows"));
    connect(print, &QPushButton::clicked, this, &ChartToolBar::printClicked);
    bar->addWidget(print);
}

}  // namespace brenvik::analysis
