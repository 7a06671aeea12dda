// When the shading tab computes its string: on the next pass of the event
// loop, on the GUI thread while a string takes less than half a frame, else
// on a worker thread with the latest change next.
#include <QMetaObject>
#include <QTimer>
#include <chrono>
#include <memory>

#include "app/analysis/shadingpanel.h"
#include "app/analysis/stripwidget.h"
#include "app/analysis/translations.h"

namespace brenvik::analysis {

namespace {

// Half a frame of 60 Hz, ms: a slower string leaves the GUI thread.
constexpr double kInlineMs = 8;

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

void ShadingPanel::showStrip()
{
    std::vector<int> group;
    for (int i = 0; i < model_.layout().cells; ++i) group.push_back(model_.groupOf(i));
    strip_->setCells(model_.irradiance(), group);
}

void ShadingPanel::settle()
{
    if (timer_->isActive() || busy_ || pending_) computeNow();
}

void ShadingPanel::computeNow()
{
    timer_->stop();
    pending_ = false;
    showStrip();
    const unsigned generation = ++generation_;
    const auto start = std::chrono::steady_clock::now();
    auto computed = computeString(model_.request(), mark_);
    lastMs_ = msSince(start);
    present(std::move(computed), generation);
}

void ShadingPanel::step()
{
    if (lastMs_ < kInlineMs) return computeNow();
    showStrip();
    if (busy_) {
        pending_ = true;
        return;
    }
    startWorker();
}

void ShadingPanel::startWorker()
{
    pending_ = false;
    busy_ = true;
    if (worker_.joinable()) worker_.join();  // done: it has posted its result
    const unsigned generation = ++generation_;
    worker_ = std::thread([this, request = model_.request(), mark = mark_, generation] {
        const auto start = std::chrono::steady_clock::now();
        auto computed = std::make_shared<Result<StringResult, Message>>(computeString(request, mark));
        const double ms = msSince(start);
        // Posted to the panel's thread; dropped if the panel is gone by then.
        QMetaObject::invokeMethod(
            this, [this, computed, generation, ms] { finished(std::move(*computed), generation, ms); }, Qt::QueuedConnection);
    });
}

void ShadingPanel::finished(Result<StringResult, Message> computed, unsigned generation, double ms)
{
    busy_ = false;
    lastMs_ = ms;
    present(std::move(computed), generation);
    if (pending_) {
        // A string that became fast goes back to the GUI thread.
        if (lastMs_ < kInlineMs) {
            computeNow();
        } else {
            startWorker();
        }
    }
}

void ShadingPanel::present(Result<StringResult, Message> computed, unsigned generation)
{
    // What the GUI thread computed later stands; a failure counts only when it is the latest.
    if (generation < shownGeneration_ || (!computed && generation != generation_)) return;
    const bool ok = static_cast<bool>(computed);
    const QString why = ok ? QString() : messageString(computed.why());
    if (!model_.take(std::move(computed))) return;  // of a cell, model or layout since changed
    shownGeneration_ = generation;
    if (!ok) {
        failed_ = true;
        emit message(tr("The string cannot be computed: %1").arg(why), true);
    } else if (failed_) {
        failed_ = false;
        emit message(QString(), false);  // the reason is gone
    }
    showResult();
}

}  // namespace brenvik::analysis
