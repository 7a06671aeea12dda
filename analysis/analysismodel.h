// The analysis window's state without any widget: the last press's curves,
// and beside them the pinned curves (pins.h), the family of one parameter
// with the slider (family.h) and the measured curve with its fit
// (measuredfit.h); the datasheet form (datasheetform.h) keeps no state.
// Currents are shown photocurrent-positive, I = -J in amperes.  Every entry
// point that can refuse gives Done or why not (a Message: an English
// template) and keeps the state it had.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/curves.h"
#include "analysis/datasheetform.h"
#include "analysis/family.h"
#include "analysis/measuredfit.h"
#include "analysis/pins.h"
#include "analysis/session.h"
#include "command/pressrecord.h"

namespace brenvik::analysis {

class AnalysisModel {
public:
    AnalysisModel();

    // --- the last press ---
    void setPress(const PressRecord& press);
    const PressRecord& press() const { return press_; }
    // The cell of the last press, or the start-up cell before any press or
    // when the press did not read every field.
    const CellParameters& baseCell() const { return baseCell_; }
    Series legacySeries() const;  // the points the press drew
    const ReferenceCurve& reference() const { return reference_; }

    // --- the model beyond the fields (physics.h) ---
    // The breakdown, the second diode and the curves' lowest voltage: the
    // reference curve, the pins to come, the family and the slider follow.
    void setPhysics(const CellPhysics& physics);
    const CellPhysics& physics() const { return physics_; }

    // --- pins ---
    // Keeps the current press, or why not (no press yet, too many pins).
    Result<Done, Message> pinCurrent() { return pins_.pin(press_, reference_, physics_); }
    void removePin(int index) { pins_.remove(index); }
    bool undoRemovePin() { return pins_.undoRemove(); }
    bool canUndoRemovePin() const { return pins_.canUndoRemove(); }
    const std::vector<Pin>& pins() const { return pins_.all(); }

    // --- family and slider, around baseCell() ---
    Result<Done, Message> setFamily(int parameter, std::string_view fromText, std::string_view toText, std::string_view countText,
                      bool logarithmic, char decimalMark)
    {
        return family_.set(baseCell_, parameter, fromText, toText, countText, logarithmic, decimalMark, physics_);
    }
    const FamilyRange& familyRange() const { return family_.range(); }
    const CellParameters& familyBase() const { return family_.base(); }
    const CellPhysics& familyPhysics() const { return family_.physics(); }
    const std::vector<FamilyCurve>& familyCurves() const { return family_.curves(); }
    void clearFamily() { family_.clear(); }
    // A family drawn around another cell than baseCell() (a Start since):
    // its curves are not those of the cell the slider now follows.
    bool familyStale() const;
    double sliderValue(int position) const { return family_.sliderValue(position); }
    // The reference curve of baseCell() with the family's parameter at
    // `value`, written into `I` (V is sweepV()), or why not; the plain
    // model's (the physics left out).
    Result<Done, Message> sliderReason(double value, std::vector<double>& I) const
    {
        return family_.sliderReason(baseCell_, sweepV_, value, I);
    }
    // The slider's curve with the model's physics at sweepV() (the points
    // where there is a current), or why not.
    Result<Series, Message> sliderCurve(double value) const { return family_.sliderCurve(baseCell_, physics_, sweepV_, value); }
    const std::vector<double>& sweepV() const { return sweepV_; }

    // --- measured curve and fit ---
    Result<Done, Message> loadMeasured(std::string_view csvText, std::string_view fileName, double S)
    {
        return measured_.load(csvText, fileName, S);
    }
    // The last measured file tried, read again with chosen columns and units.
    Result<Done, Message> rereadMeasured(const MeasuredChoice& choice, double S) { return measured_.reread(choice, S); }
    const MeasuredFit& measured() const { return measured_; }
    const std::vector<MeasuredPoint>& measuredPoints() const { return measured_.points(); }
    const std::vector<long>& measuredLines() const { return measured_.lines(); }
    const std::string& measuredName() const { return measured_.name(); }
    Series measuredSeries() const { return measured_.series(); }
    // The single-diode fit, or the two-diode fit (core/fit2.h) when
    // `twoDiode`; fitResult() is the single-diode side either way.
    Result<Done, Message> fit(double S, double T, bool twoDiode = false) { return measured_.fit(S, T, twoDiode); }
    const std::optional<FitResult>& fitResult() const { return measured_.result(); }
    const std::optional<TwoDiodeFit>& twoDiodeFit() const { return measured_.twoDiode(); }
    const Message& reason() const { return measured_.reason(); }
    Series fittedSeries() const { return measured_.fittedSeries(); }

    // --- a saved session (session.h): pins, family and measured curve
    // replaced by those of `session`, or why not (then nothing changes) ---
    Result<Done, Message> restore(const Session& session);

private:
    PressRecord press_;
    CellParameters baseCell_;
    ReferenceCurve reference_;
    CellPhysics physics_;
    std::vector<double> sweepV_;
    PinList pins_;
    Family family_;
    MeasuredFit measured_;
};

}  // namespace brenvik::analysis
