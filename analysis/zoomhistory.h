// The chart's views in the order they were shown, to go back and forward
// through them as a browser goes through pages: a new view after going back
// drops the views ahead of it.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace brenvik::analysis {

// What the chart shows: the voltage range in V and the current range in A
// (|I| on a logarithmic axis).
struct ChartBox {
    double v0 = 0, v1 = 0, i0 = 0, i1 = 0;
    bool logCurrent = false;
    bool operator==(const ChartBox&) const = default;
};

// Far more steps than anyone retraces; the oldest go first.
inline constexpr std::size_t kMaxViews = 100;

class ZoomHistory {
public:
    // A view now shown: kept after the current one (those ahead of it are
    // dropped); the same view again (to a billionth of its spans) is
    // nothing new.  A view on the other
    // current axis (linear or log) starts the history anew: the ranges of
    // one axis mean nothing on the other.
    void visit(const ChartBox& box);
    // The view before or after the current one, which becomes current; none
    // at either end (then nothing changes).
    std::optional<ChartBox> back();
    std::optional<ChartBox> forward();
    bool canBack() const { return current_ > 0; }
    bool canForward() const { return current_ + 1 < views_.size(); }
    void clear();
    const std::vector<ChartBox>& views() const { return views_; }

private:
    std::vector<ChartBox> views_;
    std::size_t current_ = 0;  // index into views_ (0 when empty)
};

}  // namespace brenvik::analysis
