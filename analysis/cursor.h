// The chart's data cursor without any widget: the point of the shown curves
// nearest the pointer as the screen shows them (pixels, not volts and
// amperes, so that a steep curve and a flat one are reached alike), and the
// figures at it.  Currents photocurrent-positive in A, voltages in V.
#pragma once

#include <optional>
#include <vector>

#include "analysis/curves.h"

namespace brenvik::analysis {

// How the chart maps a point to the screen: pixels per volt, and pixels per
// ampere on a linear current axis or pixels per decade of |I| on a
// logarithmic one (where I = 0 has no place and is never reached).
struct ScreenScale {
    double pxPerVolt = 1;
    double pxPerCurrent = 1;  // px per A, or px per decade when logCurrent
    bool logCurrent = false;
};

struct CursorHit {
    std::size_t series = 0;  // index into the series given
    std::size_t index = 0;   // point of that series
    double V = 0, I = 0;     // the point itself
    double P = 0;            // V * I, W delivered
    double distance = 0;     // px from the pointer
};

// The point nearest (V, I) on screen among every finite point of `series`;
// none when no series has one.  Ties go to the earlier series.  The series
// from `markersFrom` on are drawn as markers over the lines: the nearest of
// their points wins whenever it lies within `markerReach` px, so that a
// marker on a dense curve can be reached at all.
std::optional<CursorHit> nearestPoint(const std::vector<Series>& series, double V, double I, const ScreenScale& scale,
                                      std::size_t markersFrom = static_cast<std::size_t>(-1), double markerReach = 0);

}  // namespace brenvik::analysis
