/*
 * Names the model's curves and gathers them into one list of Series. Each name is built in
 * SeriesNames as translated text and stored in the Series as UTF-8. A kind with nothing to show
 * adds no entry, so a place in the list does not tell which kind a series is.
 */
#include "app/analysis/chartseries.h"

#include "app/analysis/pinstable.h"

namespace brenvik::analysis {

QString SeriesNames::legacy() { return tr("legacy points"); }
QString SeriesNames::reference() { return tr("reference curve (exact)"); }
QString SeriesNames::maximumPower() { return tr("maximum power point (reference)"); }
QString SeriesNames::measured(const AnalysisModel& model)
{
    return tr("measured %1").arg(QString::fromStdString(model.measuredName()));
}
QString SeriesNames::fit() { return tr("fit"); }

std::string SeriesNames::family(const AnalysisModel& model, double value)
{
    return parameterValueText(model.familyRange().parameter, value, kFamilyNameDigits);
}

QString SeriesNames::slider(const AnalysisModel& model, double value)
{
    // The 4 digits here are separate from kFamilyNameDigits, so changing that constant leaves the
    // slider's name as it was. The prefix keeps the name apart from a family member's at the same
    // value.
    return tr("slider: %1").arg(QString::fromStdString(parameterValueText(model.familyRange().parameter, value, 4)));
}

std::vector<Series> modelSeries(const AnalysisModel& model, std::optional<int> sliderPosition)
{
    std::vector<Series> all;
    const ReferenceCurve& ref = model.reference();
    if (model.press().pressed())
        all.push_back({SeriesNames::legacy().toStdString(), model.legacySeries().V, model.legacySeries().I});
    if (!ref.V.empty()) all.push_back({SeriesNames::reference().toStdString(), ref.V, ref.I});
    for (const Pin& p : model.pins())
        if (!p.reference.V.empty()) all.push_back({pinLabel(p).toStdString(), p.reference.V, p.reference.I});
    // A member that carries an error text is left out whole, so no entry stands for it.
    for (const FamilyCurve& f : model.familyCurves())
        if (f.curve.error.empty()) all.push_back({SeriesNames::family(model, f.value), f.curve.V, f.curve.I});
    if (sliderPosition) {
        // The position becomes a parameter value once, and both the curve and its name use that
        // value. An unsolved curve adds nothing.
        const double value = model.sliderValue(*sliderPosition);
        if (const auto curve = model.sliderCurve(value)) all.push_back({SeriesNames::slider(model, value).toStdString(), curve->V, curve->I});
    }
    if (!model.measuredPoints().empty())
        all.push_back({SeriesNames::measured(model).toStdString(), model.measuredSeries().V, model.measuredSeries().I});
    if (model.fitResult()) all.push_back({SeriesNames::fit().toStdString(), model.fittedSeries().V, model.fittedSeries().I});
    return all;
}

}  // namespace brenvik::analysis
