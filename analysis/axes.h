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

// The smallest 1, 2 or 5 times a power of ten that is at least `span` /
// `intervals` (span > 0, finite; else 1): the padding step of a view.
double niceStep(double span, int intervals);
// Decimals that show every multiple of a niceStep exactly: 0 for 1, 2, 50;
// 2 for 0.05; never below 0 nor above kMaxTickDecimals.
inline constexpr int kMaxTickDecimals = 12;
int stepDecimals(double step);

// The view that shows `series` whole (V in volts, I in A): voltages from a
// nice step at or below the lowest to one at or above the highest (0 to
// 0.8 V when there are none), currents in the chart's unit (`unitScale`
// per ampere) from one nice step below zero to 10 % above the largest
// photocurrent (5 mA when none is above zero).
struct ViewRange {
    double v0 = 0, v1 = 0.8;
    double i0 = 0, i1 = 0;  // in the unit
    double top = 0;         // A, the largest photocurrent (or the 5 mA)
};
ViewRange viewRangeOf(const std::vector<Series>& series, double unitScale);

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
