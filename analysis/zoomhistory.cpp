#include "analysis/zoomhistory.h"

#include <cmath>

namespace brenvik::analysis {

namespace {

// The same view to a billionth of its spans: a change of the current unit
// (mA to A: the axes multiplied, the history divided) rounds in the last bits.
bool sameView(const ChartBox& a, const ChartBox& b)
{
    const double dv = 1e-9 * std::fabs(a.v1 - a.v0), di = 1e-9 * std::fabs(a.i1 - a.i0);
    return a.logCurrent == b.logCurrent && std::fabs(a.v0 - b.v0) <= dv && std::fabs(a.v1 - b.v1) <= dv &&
           std::fabs(a.i0 - b.i0) <= di && std::fabs(a.i1 - b.i1) <= di;
}

}  // namespace

void ZoomHistory::visit(const ChartBox& box)
{
    if (!views_.empty()) {
        if (sameView(views_[current_], box)) return;
        if (views_[current_].logCurrent != box.logCurrent) views_.clear();
    }
    if (!views_.empty()) views_.erase(views_.begin() + static_cast<std::ptrdiff_t>(current_) + 1, views_.end());
    views_.push_back(box);
    if (views_.size() > kMaxViews) views_.erase(views_.begin());
    current_ = views_.size() - 1;
}

std::optional<ChartBox> ZoomHistory::back()
{
    if (!canBack()) return std::nullopt;
    return views_[--current_];
}

std::optional<ChartBox> ZoomHistory::forward()
{
    if (!canForward()) return std::nullopt;
    return views_[++current_];
}

void ZoomHistory::clear()
{
    views_.clear();
    current_ = 0;
}

}  // namespace brenvik::analysis
