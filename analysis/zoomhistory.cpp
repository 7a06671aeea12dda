#include "analysis/zoomhistory.h"

namespace brenvik::analysis {

void ZoomHistory::visit(const ChartBox& box)
{
    if (!views_.empty()) {
        if (views_[current_] == box) return;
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
