// The chart's axes without any widget: labelled ticks at a step people
// read (1, 2, 2.5 or 5 times a power of ten, from zero) that gives
// kMinTicks to kMaxTicks labels whatever the zoom, and the limits a user
// types for an axis.
#pragma once

#include <string_view>
#include <vector>

#include "analysis/curves.h"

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

// The range of a logarithmic |I| axis over `series` (A): whole decades
// from the smallest non-zero finite |I| to the largest, at most
// kLogDecades decades below the top (a curve through zero gets
// arbitrarily close to it); 1e-12 to 1 A when nothing has a current.
inline constexpr int kLogDecades = 10;
struct LogRange {
    double low = 1e-12, high = 1;  // A, powers of ten
};
LogRange logCurrentRange(const std::vector<Series>& series);

// The limits typed for one axis (in the axis's unit).
struct AxisLimits {
    double low = 0, high = 0;
};
// Two finite field numbers, the lower first, both above zero on a
// logarithmic axis; `axis` is the axis's name as the window shows it, for
// the reason.
Result<AxisLimits, Message> readAxisLimits(std::string_view axis, std::string_view low, std::string_view high,
                                           char decimalMark, bool logarithmic = false);

}  // namespace brenvik::analysis
