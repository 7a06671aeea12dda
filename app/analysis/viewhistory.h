// Back and forward through the chart's views (analysis/zoomhistory.h): the
// two arrow buttons of the toolbar and the keys Alt+Left and Alt+Right
// while the window is active.  Every view the chart settles on (a zoom, a
// pan, typed limits, Show all, new data) is kept, once per pass of the
// event loop, in volts and amperes, so a change of the current unit keeps
// the history.
#pragma once

#include <QWidget>

#include "analysis/zoomhistory.h"

class QTimer;
class QToolButton;

namespace brenvik::analysis {

class ChartPanel;

class ViewHistory : public QWidget {
    Q_OBJECT
public:
    // The keys act while `window` is active.
    ViewHistory(ChartPanel* chart, QWidget* window, QWidget* parent = nullptr);
    // The previous or next view onto the chart; false at either end.
    bool back();
    bool forward();
    const ZoomHistory& history() const { return history_; }
    // The chart's view now (what visit() keeps).
    ChartBox shown() const;

private:
    void record();
    void show(const ChartBox& box);
    void enable();

    ChartPanel* chart_;
    ZoomHistory history_;
    QTimer* settle_;
    QToolButton* back_;
    QToolButton* forward_;
};

}  // namespace brenvik::analysis
