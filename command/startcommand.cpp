#include "command/startcommand.h"

#include "text/numtext.h"

namespace brenvik {

CellParameters readFields(const FieldTexts& texts, char decimalMark,
                          const std::function<void(int field, double value)>& onField)
{
    // One field at a time, in field order: the first bad text is the one named.
    CellParameters p;
    for (int i = 0; i < kFieldCount; ++i) {
        double& target = p.*kParameterFields[i].member;
        target = parseFieldNumber(texts[i], decimalMark);
        if (onField) onField(i, target);
    }
    return p;
}

ResultTexts formatFigures(const CellFigures& f, char decimalMark)
{
    const auto values = figureValues(f);
    ResultTexts out;
    for (int i = 0; i < kFigureCount; ++i) out[i] = formatFigure(values[i], kResultDecimals[i], decimalMark);
    return out;
}

StartResult runStartCommand(const FieldTexts& texts, PlotCanvas& canvas, const StartOptions& options)
{
    const PlotGeometry geometry = drawPlotFrame(canvas);

    StartResult result;
    result.parameters = readFields(texts, options.decimalMark, options.onField);

    // Each point is drawn before anyone else sees it: a point whose pixel
    // cannot be computed ends the command unseen.
    result.figures = runSweep(
        result.parameters,
        [&](const CurvePoint& point) {
            plotPoint(canvas, geometry, point);
            if (options.onPoint) options.onPoint(point);
        },
        options.sweep);

    result.texts = formatFigures(result.figures, options.decimalMark);
    return result;
}

}  // namespace brenvik
