/*
 * Keeps a history of the chart's axis ranges and puts earlier or later ones back. Range changes
 * start a zero-interval timer, whose timeout records the current view through record(); back() and
 * forward() take a box from the history and apply it with show(). The boxes hold current in
 * amperes, so shown() divides by the unit's scale and show() multiplies by it. show() also cancels
 * the timer, since its own range changes would otherwise be recorded.
 */
#include "app/analysis/viewhistory.h"

#include <QHBoxLayout>
#include <QLogValueAxis>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QValueAxis>

#include "app/analysis/chartpanel.h"
#include "app/analysis/describe.h"

namespace brenvik::analysis {

ViewHistory::ViewHistory(ChartPanel* chart, QWidget* window, QWidget* parent)
    : QWidget(parent), chart_(chart), settle_(new QTimer(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    back_ = new QToolButton;
    back_->setArrowType(Qt::LeftArrow);
    describe(back_, tr("Previous view"), tr("Back to the chart's previous zoom or pan (Alt+Left)"));
    forward_ = new QToolButton;
    forward_->setArrowType(Qt::RightArrow);
    describe(forward_, tr("Next view"), tr("Forward to the chart's next zoom or pan again (Alt+Right)"));
    // The buttons were made without a parent; adding them to this widget's layout gives them one,
    // and with it their owner.
    row->addWidget(back_);
    row->addWidget(forward_);
    connect(back_, &QToolButton::clicked, this, [this] { back(); });
    connect(forward_, &QToolButton::clicked, this, [this] { forward(); });
    auto* backKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), window);
    // The key works apart from the button's enabled state; at the end of the history back() gets
    // no box and leaves the chart alone.
    connect(backKey, &QShortcut::activated, this, [this] { back(); });
    auto* forwardKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), window);
    connect(forwardKey, &QShortcut::activated, this, [this] { forward(); });

    // A zoom sets both axes, one after the other: the view is kept once
    // both are set.
    settle_->setSingleShot(true);
    settle_->setInterval(0);
    connect(settle_, &QTimer::timeout, this, [this] { record(); });
    // Each change restarts the pending timer, so several changes in one go end in one record().
    for (QValueAxis* axis : {chart_->voltageAxis(), chart_->currentAxis()})
        connect(axis, &QValueAxis::rangeChanged, settle_, qOverload<>(&QTimer::start));
    connect(chart_->logCurrentAxis(), &QLogValueAxis::rangeChanged, settle_, qOverload<>(&QTimer::start));
    enable();  // the first view comes with the chart's first data
}

ChartBox ViewHistory::shown() const
{
    const double scale = chart_->currentUnit().scale;
    const bool log = chart_->logCurrent();
    const double i0 = log ? chart_->logCurrentAxis()->min() : chart_->currentAxis()->min();
    const double i1 = log ? chart_->logCurrentAxis()->max() : chart_->currentAxis()->max();
    // With a scale of 1000, an axis end of 8000 is kept as 8.
    return {chart_->voltageAxis()->min(), chart_->voltageAxis()->max(), i0 / scale, i1 / scale, log};
}

void ViewHistory::record()
{
    history_.visit(shown());
    enable();
}

bool ViewHistory::back()
{
    const auto box = history_.back();
    if (box) show(*box);
    enable();
    return box.has_value();
}

bool ViewHistory::forward()
{
    const auto box = history_.forward();
    if (box) show(*box);
    enable();
    return box.has_value();
}

void ViewHistory::show(const ChartBox& box)
{
    const double scale = chart_->currentUnit().scale;
    chart_->voltageAxis()->setRange(box.v0, box.v1);
    if (box.logCurrent) {
        chart_->logCurrentAxis()->setRange(box.i0 * scale, box.i1 * scale);
    } else {
        // The power axis keeps its factor to the current axis.
        QValueAxis* I = chart_->currentAxis();
        QValueAxis* P = chart_->powerAxis();
        // Must be read before the current axis moves. With current 0 to 10 and power 0 to 400 the
        // factor is 40, so a current range of 2 to 5 sets power to 80 to 200.
        const double factor = (P->max() - P->min()) / (I->max() - I->min());
        I->setRange(box.i0 * scale, box.i1 * scale);
        P->setRange(box.i0 * scale * factor, box.i1 * scale * factor);
    }
    // Setting the axes is not a new view.
    settle_->stop();
}

void ViewHistory::enable()
{
    back_->setEnabled(history_.canBack());
    forward_->setEnabled(history_.canForward());
}

}  // namespace brenvik::analysis
