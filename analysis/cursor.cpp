/*
 * Finds the curve point closest to the pointer by comparing squared pixel distances, first among
 * the marker series alone and, when none of those is within reach, among all the series together.
 */
#include "analysis/cursor.h"

#include <cmath>

namespace brenvik::analysis {

namespace {

std::optional<CursorHit> nearestIn(const std::vector<Series>& series, std::size_t from, std::size_t to, double V, double I,
                                   const ScreenScale& scale)
{
    // On a logarithmic axis a zero current maps to minus infinity, which the isfinite tests drop,
    // so such a point is skipped and a pointer at zero finds nothing.
    auto y = [&scale](double current) { return scale.logCurrent ? std::log10(std::fabs(current)) : current; };
    const double y0 = y(I);
    if (!std::isfinite(V) || !std::isfinite(y0)) return std::nullopt;
    std::optional<CursorHit> best;
    double bestSquare = 0;
    for (std::size_t s = from; s < to && s < series.size(); ++s) {
        const Series& c = series[s];
        const std::size_t n = std::min(c.V.size(), c.I.size());
        for (std::size_t k = 0; k < n; ++k) {
            const double yk = y(c.I[k]);
            if (!std::isfinite(c.V[k]) || !std::isfinite(yk)) continue;
            const double dx = (c.V[k] - V) * scale.pxPerVolt;
            const double dy = (yk - y0) * scale.pxPerCurrent;
            const double square = dx * dx + dy * dy;
            // bestSquare starts at 0, so the first usable point is taken without comparing; after
            // that an equal distance does not replace the earlier hit.
            if (best && !(square < bestSquare)) continue;
            bestSquare = square;
            best = CursorHit{s, k, c.V[k], c.I[k], c.V[k] * c.I[k], 0};
        }
    }
    if (best) best->distance = std::sqrt(bestSquare);
    return best;
}

}  // namespace

std::optional<CursorHit> nearestPoint(const std::vector<Series>& series, double V, double I, const ScreenScale& scale,
                                      std::size_t markersFrom, double markerReach)
{
    if (markersFrom < series.size()) {
        const auto marker = nearestIn(series, markersFrom, series.size(), V, I, scale);
        if (marker && marker->distance <= markerReach) return marker;
    }
    return nearestIn(series, 0, series.size(), V, I, scale);
}

}  // namespace brenvik::analysis
