/*
 * Turns curve data and typed texts into axis ranges, tick steps and decimal counts, with results
 * that depend on the arguments alone. tickStep searches for a step by asking tickCount how many
 * labels a candidate gives; viewRangeOf takes its padding from niceStep. Comparisons are written
 * as !(x > 0) so that NaN fails them too and ends in the fallback value.
 */
#include "analysis/axes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "analysis/curves.h"
#include "text/readers.h"

namespace brenvik::analysis {

double tickStep(double low, double high)
{
    const double span = high - low;
    if (!std::isfinite(low) || !std::isfinite(high) || !(span > 0) || !std::isfinite(span)) return 1;
    // From a step at most span / kMaxTicks upwards: each next step is at
    // most twice the last, so the first with at most kMaxTicks ticks still
    // has at least kMinTicks.
    double decade = std::pow(10.0, std::floor(std::log10(span / kMaxTicks)));
    // For 0 to 0.8 the search starts at decade 0.01, where even 0.05 gives 17 ticks; the next
    // decade's 0.1 gives 9, so 0.1 is returned.
    static constexpr std::array<double, 4> mantissas = {1, 2, 2.5, 5};
    for (int k = 0; k < 8; ++k, decade *= 10)
        for (double m : mantissas)
            if (tickCount(low, high, m * decade) <= kMaxTicks) return m * decade;
    return 10 * decade;
}

int tickCount(double low, double high, double step)
{
    if (!(step > 0) || !std::isfinite(step) || !(high >= low)) return 0;
    // Rounding can push an exact multiple just off a whole number: 0.3 / 0.1 comes out slightly
    // below 3, and without the slack the tick at 0.3 would be lost.
    const double first = std::ceil(low / step - 1e-9);
    const double last = std::floor(high / step + 1e-9);
    if (!std::isfinite(first) || !std::isfinite(last) || last < first) return 0;
    // Capped before the cast, since converting a double beyond int's range is undefined.
    return static_cast<int>(std::min(last - first + 1, 1e9));
}

int tickDecimals(double step)
{
    if (!(step > 0) || !std::isfinite(step)) return 0;
    for (int d = 0; d < 12; ++d) {
        const double scaled = step * std::pow(10.0, d);
        // The tolerance grows with the scaled step; a fixed one would take a tiny step such as
        // 1e-9 for a whole number at d = 0.
        if (std::fabs(scaled - std::round(scaled)) <= 1e-6 * scaled) return d;
    }
    return 12;
}

double niceStep(double span, int intervals)
{
    if (!(span > 0) || !std::isfinite(span) || intervals < 1) return 1;
    // A span of 0.8 over 5 intervals gives raw 0.16 and decade 0.1, so 0.2 is the first candidate
    // large enough.
    const double raw = span / intervals;
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * decade >= raw) return m * decade;
    return 10 * decade;
}

int stepDecimals(double step)
{
    if (!(step > 0) || !std::isfinite(step)) return 0;
    // 1, 2 or 5 times 10^k: -k decimals (the rounding absorbs pow's error).
    const int k = static_cast<int>(std::floor(std::log10(step) + 1e-9));
    return std::clamp(-k, 0, kMaxTickDecimals);
}

namespace {
constexpr int kViewIntervals = 5;      // the padding step: about a fifth of the range
constexpr double kHeadRoom = 1.1;      // above the largest current
constexpr double kDefaultTop = 0.005;  // A, when nothing shows a photocurrent
}  // namespace

ViewRange viewRangeOf(const std::vector<Series>& series, double unitScale)
{
    ViewRange r;
    double top = 0, vMin = 0, vMax = 0.8;
    bool anyV = false;
    for (const Series& s : series)
        for (std::size_t i = 0; i < s.V.size() && i < s.I.size(); ++i) {
            if (!std::isfinite(s.V[i])) continue;
            if (std::isfinite(s.I[i])) top = std::max(top, s.I[i]);
            // The first finite voltage replaces the 0 to 0.8 default, which would otherwise widen
            // the view of a curve lying elsewhere.
            if (!anyV) vMin = vMax = s.V[i];
            anyV = true;
            vMin = std::min(vMin, s.V[i]);
            vMax = std::max(vMax, s.V[i]);
        }
    const double stepV = niceStep(vMax - vMin, kViewIntervals);
    r.v0 = std::floor(vMin / stepV) * stepV;
    r.v1 = std::ceil(vMax / stepV) * stepV;
    if (!(r.v1 > r.v0)) r.v1 = r.v0 + stepV;  // one voltage: one step wide
    r.top = top > 0 ? top : kDefaultTop;
    // With the 5 mA default and a chart in mA, shown is 5.5 and stepI is 2, so the axis runs from
    // -2 to 6.
    const double shown = r.top * unitScale * kHeadRoom;
    const double stepI = niceStep(shown, kViewIntervals);
    r.i0 = -stepI;
    r.i1 = std::ceil(shown / stepI) * stepI;
    return r;
}

LogRange logCurrentRange(const std::vector<Series>& series)
{
    double smallest = INFINITY, largest = 0;
    for (const Series& s : series)
        for (double I : s.I) {
            const double a = std::fabs(I);
            if (!(a > 0) || !std::isfinite(a)) continue;
            smallest = std::min(smallest, a);
            largest = std::max(largest, a);
        }
    if (!(largest > 0)) return {};
    const double top = std::ceil(std::log10(largest) - 1e-9);
    // Currents from 2e-9 to 0.03 give 1e-9 to 0.1; when the currents all equal 0.01, bottom equals
    // top and the range is opened one decade downwards, to 0.001.
    const double bottom = std::max(std::floor(std::log10(smallest) + 1e-9), top - kLogDecades);
    return {std::pow(10.0, bottom < top ? bottom : top - 1), std::pow(10.0, top)};
}

Result<AxisLimits, Message> readAxisLimits(std::string_view axis, std::string_view low, std::string_view high,
                                           char decimalMark, bool logarithmic)
{
    const std::string lowText = trimmed(low), highText = trimmed(high);
    const auto a = readNumber(lowText, decimalMark);
    if (!a) return Message{BRENVIK_TRANSLATE_NOOP("Messages", "The %1 axis: '%2' is not a number"), {std::string(axis), lowText}};
    const auto b = readNumber(highText, decimalMark);
    if (!b) return Message{BRENVIK_TRANSLATE_NOOP("Messages", "The %1 axis: '%2' is not a number"), {std::string(axis), highText}};
    if (!std::isfinite(*a)) return Message{BRENVIK_TRANSLATE_NOOP("Messages", "The %1 axis: '%2' is not a number"), {std::string(axis), lowText}};
    if (!std::isfinite(*b)) return Message{BRENVIK_TRANSLATE_NOOP("Messages", "The %1 axis: '%2' is not a number"), {std::string(axis), highText}};
    // Two finite limits can still lie so far apart that their difference overflows to infinity,
    // which is refused here as well.
    if (!(*a < *b) || !std::isfinite(*b - *a))
        return Message{BRENVIK_TRANSLATE_NOOP("Messages", "The %1 axis: the lower limit must be below the upper one"),
                       {std::string(axis)}};
    if (logarithmic && !(*a > 0))
        return Message{BRENVIK_TRANSLATE_NOOP("Messages", "The %1 axis is logarithmic: its lower limit must be above zero"),
                       {std::string(axis)}};
    return AxisLimits{*a, *b};
}

}  // namespace brenvik::analysis
