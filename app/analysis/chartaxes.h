// The chart's four axes: voltage, current (linear, or |I| on a log axis)
// and power at the right; the ranges that show everything, the user's view
// (a zoom, a pan or typed limits: kept over redraws until Show all) and 5 to
// 10 labelled ticks on the linear axes at any range.
#pragma once

#include <QObject>
#include <QScopedValueRollback>

class QChart;
class QLogValueAxis;
class QValueAxis;

namespace brenvik::analysis {

class ChartAxes : public QObject {
    Q_OBJECT
public:
    // Adds the axes to `chart`, which owns them (not this).
    explicit ChartAxes(QChart* chart);

    // V in V, I and |I| in the current unit, P in the power unit.
    struct Ranges {
        double v0 = 0, v1 = 1, i0 = 0, i1 = 1, p0 = 0, p1 = 1, l0 = 1e-9, l1 = 1;
    };
    Ranges ranges() const;
    // The axes to `r`, as the chart's own doing (not the user's view).
    void setRanges(const Ranges& r);
    // Everything shown; Show all brings it back and ends the user's view.
    Ranges full;
    void showAll();
    bool userZoomed() const { return userZoomed_; }
    // While the value lives, range changes are the chart's own (attaching
    // series sets ranges too).
    [[nodiscard]] QScopedValueRollback<bool> chartsOwn() { return QScopedValueRollback<bool>(setting_, true); }
    void applyTicks();

    QValueAxis* const voltage;
    QValueAxis* const current;
    QValueAxis* const power;
    QLogValueAxis* const logCurrent;

signals:
    // A range changed: what the pointer is over moved.
    void rangeChanged();

private:
    bool userZoomed_ = false;
    bool setting_ = false;  // the ranges set by the chart itself
};

}  // namespace brenvik::analysis
