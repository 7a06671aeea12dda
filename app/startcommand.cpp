/*
 * Turns one press's field texts into a drawn curve and result texts: the frame comes first, then
 * the fields are read, the sweep plots its points, and the figures are formatted last. Nothing is
 * caught here, so an exception ends the press and reaches the caller with the drawing done so far
 * left on the canvas.
 */
#include "app/startcommand.h"

#include "app/numtext.h"

namespace brenvik {

CellParameters readFields(const FieldTexts& texts, char decimalMark,
                          const std::function<void(int field, double value)>& onField)
{
    // One field at a time, in field order: the first bad text is the one named.
    CellParameters p;
    // Same order as the texts: texts[3] is stored in Rs.
    double* const targets[kFieldCount] = {&p.S, &p.Jo, &p.Jph, &p.Rs, &p.Rsh, &p.n, &p.T};
    for (int i = 0; i < kFieldCount; ++i) {
        *targets[i] = parseFieldNumber(texts[i], decimalMark);
        // Reached only after a successful read: if the third text is bad, the sink has seen fields
        // 0 and 1.
        if (onField) onField(i, *targets[i]);
    }
    return p;
}

ResultTexts formatFigures(const CellFigures& f, char decimalMark)
{
    const double values[kFieldCount] = {f.Voc, f.Isc, f.Pmax, f.FF, f.efficiency, f.Roc, f.Rsc};
    ResultTexts out;
    for (int i = 0; i < kFieldCount; ++i) out[i] = formatFigure(values[i], kResultDecimals[i], decimalMark);
    return out;
}

StartResult runStartCommand(const FieldTexts& texts, PlotCanvas& canvas, const StartOptions& options)
{
    const PlotGeometry geometry = drawPlotFrame(canvas);

    StartResult result;
    result.parameters = readFields(texts, options.decimalMark, options.onField);

    SweepOptions sweep;
    sweep.reporter = options.reporter;
    sweep.stats = options.stats;
    sweep.solver = options.solver;
    result.figures = runSweep(
        result.parameters,
        [&](const CurvePoint& point) {
            plotPoint(canvas, geometry, point);
            if (options.onPoint) options.onPoint(point);
        },
        sweep);

    result.texts = formatFigures(result.figures, options.decimalMark);
    return result;
}

std::string errorBoxText(const std::string& message)
{
    if (message.empty()) return message;
    // Unsigned, because a signed char would make UTF-8 bytes negative and so less than ".".
    const auto last = static_cast<unsigned char>(message.back());
    // A multi-byte UTF-8 character ends in a continuation byte (0x80..0xBF),
    // which, like its lead byte, lies above ".".
    if (last > '.') return message + ".";
    // A last character up to "." (46) gets no period, for example "!" (33).
    return message;
}

}  // namespace brenvik
