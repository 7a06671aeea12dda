// The measured-curve reader and the fit on arbitrary bytes: the reader gives
// finite points or a reason (never both, never neither), and the fit of
// what it read gives finite parameters with ordered intervals, or a reason.
//
// The first byte chooses the options: bit 0 a cell area of 0 (densities
// refused) instead of 1 cm^2, bit 1 the columns "2,1", bit 2 a dark fit;
// the rest is the file.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/fit.h"
#include "tests/fuzz/figure_text.h"
#include "text/fittext.h"
#include "text/measured.h"

using namespace brenvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::uint8_t flags = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    MeasuredReadOptions options{flags & 1 ? 0.0 : 1.0, std::nullopt};
    if (flags & 2) options.columns = MeasuredColumns{"2", "1"};

    const auto read = readMeasuredCurve(text, options);
    if (!read.ok()) {
        if (messageText(read.why()).empty()) fuzz::fail("a refusal without a reason", text);
        return 0;
    }
    if (read->points.empty()) fuzz::fail("no points and no reason", text);
    for (const MeasuredPoint& p : read->points)
        if (!std::isfinite(p.V) || !std::isfinite(p.I)) fuzz::fail("a point that is not finite", text);
    for (const Message& m : measuredReadNotes(*read)) (void)messageText(m);

    const auto fit = fitCurve(read->points, 1, 300, FitOptions{(flags & 4) != 0});
    if (!fit.ok()) {
        if (messageText(fitWhyMessage(fit.why())).empty()) fuzz::fail("a fit refused without a reason", text);
        return 0;
    }
    for (double v : {fit->cell.Jo, fit->cell.Jph, fit->cell.Rs, fit->cell.Rsh, fit->cell.n, fit->rmse})
        if (!std::isfinite(v)) fuzz::fail("a fitted value that is not finite", text);
    for (const ParameterInterval& iv : fit->interval)
        if (!(iv.lo <= iv.hi)) fuzz::fail("an interval out of order", text);
    return 0;
}
