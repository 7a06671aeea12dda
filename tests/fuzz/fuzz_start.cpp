// The Start command on seven arbitrary field texts (the input split at its
// first six newlines; missing fields are empty).  It completes with seven
// result texts and 1000 plotted points, or ends with exactly one error of
// the stated kinds: the conversion's own (EConvertError, EOverflow) exactly
// when reading the fields alone fails the same way, with nothing plotted;
// otherwise a floating-point fault.  The sink never sees a NaN and a press
// never evaluates the model more than 1 051 000 times.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "command/startcommand.h"
#include "tests/fuzz/figure_text.h"
#include "support/counting.h"
#include "support/faults.h"

using namespace brenvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    FieldTexts texts;
    for (int i = 0; i < kFieldCount; ++i) {
        const std::size_t end = i + 1 < kFieldCount ? rest.find('\n') : std::string_view::npos;
        texts[i] = std::string(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }

    std::string readMessage;
    const std::string readKind = faultKindOf([&] { readFields(texts, '.'); }, &readMessage);

    CountingCanvas canvas;
    CountingReporter reporter;
    ScanStats stats;
    int points = 0;
    StartOptions options;
    options.sweep.reporter = &reporter;
    options.sweep.stats = &stats;
    options.onPoint = [&](const CurvePoint& p) {
        if (std::isnan(p.V) || std::isnan(p.Jc)) fuzz::fail("NaN point", fuzz::bitsOf(p.Jc));
        ++points;
    };
    StartResult result;
    std::string message;
    const std::string kind = faultKindOf([&] { result = runStartCommand(texts, canvas, options); }, &message);

    if (stats.evaluations > 1051000) fuzz::fail("too many evaluations", std::to_string(stats.evaluations));
    if (reporter.reports > 1) fuzz::fail("more than one overflow report", std::to_string(reporter.reports));
    if (canvas.pixels != points) fuzz::fail("a point reached the sink without its pixel", std::to_string(points));

    if (!readKind.empty()) {
        if (kind != readKind || message != readMessage) fuzz::fail("not the fields' own error", message);
        if (points != 0 || stats.evaluations != 0) fuzz::fail("computed after a field failed", message);
        return 0;
    }
    if (kind == "EConvertError") fuzz::fail("EConvertError from the computation", message);
    if (!kind.empty()) {
        if (points > 1000) fuzz::fail("more than 1000 points", std::to_string(points));
        return 0;
    }

    if (points != 1000) fuzz::fail("completed without 1000 points", std::to_string(points));
    const auto values = figureValues(result.figures);
    for (int i = 0; i < kFieldCount; ++i) {
        if (!std::isfinite(values[i])) fuzz::fail("non-finite figure", fuzz::bitsOf(values[i]));
        fuzz::checkFigureText(values[i], kResultDecimals[i], '.', result.texts[i]);
    }
    return 0;
}
