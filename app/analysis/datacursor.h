// The chart's data cursor: the shown points it reaches (the curves, the
// slider's, then the sparse markers over them) and, at the pointer, the
// nearest one's V, I and P = V·I with its curve's name, marked by the view's
// ring and, close to a point, a tooltip.
#pragma once

#include <QCoreApplication>
#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

#include "analysis/curves.h"

class QLogValueAxis;
class QValueAxis;

namespace brenvik::analysis {

class ChartView;

class DataCursor {
    Q_DECLARE_TR_FUNCTIONS(brenvik::analysis::DataCursor)
public:
    DataCursor(ChartView* view, const QValueAxis* voltage, const QValueAxis* current, const QLogValueAxis* logCurrent);

    // How the chart draws currents now.
    struct Scale {
        bool logCurrent = false;   // |I| on the log axis
        CurrentUnit unit{1000.0, "mA"};
        double powerScale = 1000;  // the power axis's unit per W
    };

    // What the cursor reaches, in this order: `curves`, the slider's curve
    // (its points come with setSliderCurve), `markers`.
    void setSeries(std::vector<Series> curves, std::optional<Series> slider, std::vector<Series> markers);
    // The slider's curve and name (none: it has no point).
    void setSliderCurve(const std::vector<double>& V, const std::vector<double>& I, const std::string& name);
    void clearSliderCurrents();
    const std::vector<Series>& series() const { return series_; }

    // The readout for the pointer at `position` (the view's coordinates);
    // outside the plot, or nothing near: dashes.  Shows or hides the ring
    // and the tooltip.
    QString show(const QPointF& position, bool inside, const Scale& scale) const;

private:
    QString nothing() const;

    ChartView* view_;
    const QValueAxis* axisV_;
    const QValueAxis* axisI_;
    const QLogValueAxis* axisLogI_;
    std::vector<Series> series_;
    std::size_t slider_ = 0;   // the slider's entry in series_ (past its end when none)
    std::size_t markers_ = 0;  // series_ from here on are markers
};

}  // namespace brenvik::analysis
