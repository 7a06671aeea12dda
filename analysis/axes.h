// The chart's axes without any widget: labelled ticks at a step people
// read (1, 2, 2.5 or 5 times a power of ten, from zero) that gives
// kMinTicks to kMaxTicks labels whatever the zoom, and the limits a user
// types for an axis.
#pragma once

#include <string_view>

#include "core/result.h"
#include "text/message.h"

namespace brenvik::analysis {

inline constexpr int kMinTicks = 5;
inline constexpr int kMaxTicks = 10;

// The smallest such step whose multiples in [low, high] are at most
// kMaxTicks; then there are at least kMinTicks of them.  1 when the range
// is empty, reversed or not finite.
double tickStep(double low, double high);
// Multiples of `step` in [low, high] (a relative 1e-9 of slack at the ends).
int tickCount(double low, double high, double step);
// Decimals that write every multiple of `step` exactly: 0 for 1, 20, 500;
// 2 for 0.25; never above 12.
int tickDecimals(double step);

// The limits typed for one axis (in the axis's unit).
struct AxisLimits {
    double low = 0, high = 0;
};
// Two finite field numbers, the lower first; `axis` is the axis's name as
// the window shows it, for the reason.
Result<AxisLimits, Message> readAxisLimits(std::string_view axis, std::string_view low, std::string_view high,
                                           char decimalMark);

}  // namespace brenvik::analysis
