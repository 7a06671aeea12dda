#include "app/analysis/chartaxes.h"

#include <QChart>
#include <QLogValueAxis>
#include <QValueAxis>

#include "analysis/axes.h"

namespace brenvik::analysis {

ChartAxes::ChartAxes(QChart* chart)
    : voltage(new QValueAxis), current(new QValueAxis), power(new QValueAxis),
      logCurrent(new QLogValueAxis)
{
    voltage->setTitleText(tr("voltage V [V]"));
    chart->addAxis(voltage, Qt::AlignBottom);
    chart->addAxis(current, Qt::AlignLeft);
    chart->addAxis(power, Qt::AlignRight);
    chart->addAxis(logCurrent, Qt::AlignLeft);
    logCurrent->setBase(10);
    logCurrent->setLabelFormat(QStringLiteral("%g"));
    logCurrent->setMinorTickCount(8);  // 2 to 9 times each decade
    logCurrent->setVisible(false);
    power->setGridLineVisible(false);
    power->setVisible(false);
    // A zoom, a pan or typed limits are the user's view; each changes what
    // the crosshair points at.
    connect(logCurrent, &QLogValueAxis::rangeChanged, this, [this] {
        if (!setting_) userZoomed_ = true;
        emit rangeChanged();
    });
    for (QValueAxis* axis : {voltage, current})
        connect(axis, &QValueAxis::rangeChanged, this, [this] {
            if (!setting_) userZoomed_ = true;
            applyTicks();
            emit rangeChanged();
        });
}

ChartAxes::Ranges ChartAxes::ranges() const
{
    return {voltage->min(), voltage->max(), current->min(),    current->max(),
            power->min(),   power->max(),   logCurrent->min(), logCurrent->max()};
}

void ChartAxes::setRanges(const Ranges& r)
{
    const auto ours = chartsOwn();
    voltage->setRange(r.v0, r.v1);
    current->setRange(r.i0, r.i1);
    power->setRange(r.p0, r.p1);
    logCurrent->setRange(r.l0, r.l1);
}

void ChartAxes::showAll()
{
    userZoomed_ = false;
    setRanges(full);
}

void ChartAxes::applyTicks()
{
    // kMinTicks to kMaxTicks labels on each axis, whatever the zoom.
    for (QValueAxis* axis : {voltage, current, power}) {
        const double step = tickStep(axis->min(), axis->max());
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);  // zero on a grid line whenever it is in view
        axis->setTickInterval(step);
        axis->setLabelFormat(QStringLiteral("%.%1f").arg(tickDecimals(step)));
    }
}

}  // namespace brenvik::analysis
