#include "analysis/analysismodel.h"

#include "core/fields.h"

namespace brenvik::analysis {

AnalysisModel::AnalysisModel() : baseCell_(startupCell()), sweepV_(sweepVoltages())
{
    reference_ = referenceCurveOf(baseCell_);
}

void AnalysisModel::setPress(const PressRecord& press)
{
    press_ = press;
    baseCell_ = press.parameters().value_or(startupCell());
    reference_ = press.parameters() ? referenceCurveOf(baseCell_) : ReferenceCurve{};
    if (!press.parameters())
        reference_.error = {BRENVIK_TRANSLATE_NOOP("Messages", "the fields could not be read, so there is no reference curve"), {}};
}

bool AnalysisModel::familyStale() const
{
    if (family_.curves().empty()) return false;
    for (const ParameterField& f : kParameterFields)
        if (!(family_.base().*f.member == baseCell_.*f.member)) return true;
    return false;
}

Series AnalysisModel::legacySeries() const
{
    Series s{"legacy curve", {}, {}};
    s.V.reserve(press_.points.size());
    s.I.reserve(press_.points.size());
    for (const CurvePoint& p : press_.points) {
        s.V.push_back(p.V);
        s.I.push_back(-p.Jc);
    }
    return s;
}

}  // namespace brenvik::analysis
