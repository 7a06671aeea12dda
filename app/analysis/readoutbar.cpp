/*
 * Lays out a word-wrapped readout, a check box and a button in one row, with a line of hints
 * below. The bar acts on nothing itself: the check box and the button are passed on as its own
 * signals, and the readout's text comes in through setReadout. Controls added later go into the
 * same row, at a place counted by added_.
 */
#include "app/analysis/readoutbar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/analysis/describe.h"

namespace brenvik::analysis {

ReadoutBar::ReadoutBar(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    readout_ = new QLabel;
    describe(readout_, tr("Crosshair readout"),
             tr("The point of a shown curve nearest the pointer, marked by a ring: its voltage, current and power "
                "P = V × I, and the curve's name"));
    readout_->setWordWrap(true);
    auto* hint = new QLabel(tr("Wheel or +/−: zoom   drag: zoom to a rectangle   middle or Ctrl+drag, arrows: pan   "
                               "double click or 0: show all"));
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #606060;"));
    auto* logBox = new QCheckBox(tr("log |I|"));
    describe(logBox, tr("Logarithmic current axis"), tr("Show |I| on a logarithmic axis, for dark curves and the diode region"));
    connect(logBox, &QCheckBox::toggled, this, &ReadoutBar::logCurrentToggled);
    auto* limits = new QPushButton(tr("Axes…"));
    describe(limits, tr("Axis limits"), tr("Type the limits of the voltage and current axes"));
    connect(limits, &QPushButton::clicked, this, &ReadoutBar::limitsClicked);
    row_ = new QHBoxLayout;
    // The stretch of 1 gives the readout the row's spare width.
    row_->addWidget(readout_, 1);
    row_->addWidget(logBox);
    row_->addWidget(limits);
    column->addLayout(row_);
    column->addWidget(hint);
}

void ReadoutBar::setReadout(const QString& text) { readout_->setText(text); }

// The readout holds place 0, so the first control goes to 1 and the second to 2, both before the
// check box.
void ReadoutBar::addControl(QWidget* control) { row_->insertWidget(1 + added_++, control); }

}  // namespace brenvik::analysis
