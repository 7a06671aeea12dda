/*
 * Copies what the analysis and shading models hold into a plain Session, and rebuilds an
 * AnalysisModel from one. Saving keeps inputs only: a pin's curve, label and number are not
 * stored. Restoring runs those inputs through recordPress, PinList::pin, Family::set and
 * MeasuredFit::setPoints again. The shading string is written here, but restore does not read it.
 */
#include "analysis/session.h"

#include <cmath>

#include "analysis/analysismodel.h"
#include "plot/nullcanvas.h"
#include "text/numtext.h"

namespace brenvik::analysis {

Session sessionOf(const AnalysisModel& model, const ShadingModel* shading)
{
    Session s;
    if (shading) s.shading = SessionShading{shading->layout(), shading->irradiance(), shading->temperature()};
    for (const Pin& p : model.pins()) s.pins.push_back({p.press.fieldTexts, p.press.decimalMark, p.physics});
    if (!model.familyCurves().empty()) s.family = SessionFamily{model.familyBase(), model.familyRange(), model.familyPhysics()};
    if (!model.measuredPoints().empty())
        s.measured = SessionMeasured{model.measuredName(), model.measuredPoints(), model.measuredLines()};
    return s;
}

Result<Done, Message> AnalysisModel::restore(const Session& session)
{
    // Everything into new parts first: a refusal leaves the model as it was.
    PinList pins;
    for (const SessionPin& p : session.pins) {
        NullCanvas canvas;
        const PressRecord press = recordPress(p.texts, p.decimalMark, canvas);
        // A press that read no cell is still pinned, with an empty curve.
        const ReferenceCurve reference = press.parameters() ? physicsCurveOf(*press.parameters(), p.physics) : ReferenceCurve{};
        if (auto pinned = pins.pin(press, reference, p.physics); !pinned) return pinned.why();
    }
    Family family;
    if (session.family) {
        // Family::set takes the range as entry texts, so the numbers are written with '.' and '.'
        // is passed as the mark to read them by.
        const FamilyRange& r = session.family->range;
        const auto drawn = family.set(session.family->base, r.parameter, fieldTextFor(r.from, '.'),
                                      fieldTextFor(r.to, '.'), std::to_string(r.count), r.logarithmic, '.',
                                      session.family->physics);
        if (!drawn) return drawn.why();
    }
    MeasuredFit measured;
    if (session.measured) {
        const SessionMeasured& m = session.measured.value();
        if (m.points.empty() || m.points.size() != m.lines.size())
            return Message{BRENVIK_TRANSLATE_NOOP("Messages", "the measured curve needs as many lines as points, and one point at least"), {}};
        for (const MeasuredPoint& p : m.points)
            if (!std::isfinite(p.V) || !std::isfinite(p.I))
                return Message{BRENVIK_TRANSLATE_NOOP("Messages", "a measured point is not a finite number"), {}};
        measured.setPoints(m.points, m.lines, m.name);
    }
    // Every refusal has returned by now, so the three parts change together. The pin list is
    // replaced whole, and with it the removed pin kept for undo.
    pins_ = std::move(pins);
    family_ = std::move(family);
    measured_ = std::move(measured);
    return Done{};
}

}  // namespace brenvik::analysis
