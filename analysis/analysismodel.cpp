/*
 * Keeps baseCell_, reference_ and sweepV_ in step with the last press and the chosen physics, so
 * that the pins, the family and the slider work from one current cell.
 */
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
    reference_ = press.parameters() ? physicsCurveOf(baseCell_, physics_) : ReferenceCurve{};
    if (!press.parameters())
        reference_.error = {BRENVIK_TRANSLATE_NOOP("Messages", "the fields could not be read, so there is no reference curve"), {}};
}

void AnalysisModel::setPhysics(const CellPhysics& physics)
{
    physics_ = physics;
    sweepV_ = curveVoltages(physics.lowest);
    // After a press whose fields could not be read, reference_ keeps that press's error: baseCell_
    // is then the start-up cell, and its curve would pass for the press's own.
    if (press_.parameters() || !press_.pressed()) reference_ = physicsCurveOf(baseCell_, physics_);
}

bool AnalysisModel::familyStale() const
{
    // An empty family has no curves that could be out of date.
    if (family_.curves().empty()) return false;
    if (!(family_.physics() == physics_)) return true;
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
