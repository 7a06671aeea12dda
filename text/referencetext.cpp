/*
 * Words the exact solver's reasons as translatable templates with their arguments. Each overload
 * of referenceMessage switches on one kind of reason, and a curve's parameter fault is passed on
 * to the parameter overload. missingFigureMessage ties them together for a single figure. A reason
 * that has no wording here gives an empty Message, so callers must be ready for one.
 */
#include "text/referencetext.h"

#include "core/fields.h"

namespace brenvik {

namespace {


// In kParameterFields order: the field not being a finite number, and the
// field outside its range (the range each field's rule in referenceInvalid
// sets: S, Rsh, n, T must be positive, Jo, Jph, Rs not negative).
struct FieldTexts {
    const char* notFinite;
    const char* outOfRange;
};
// Indexed directly by ParameterWhy::field, so the rows must stay in field order. An extra row
// fails to compile, but a missing one would leave null texts at the end without any error.
constexpr FieldTexts kFieldTexts[kFieldCount] = {
    {BRENVIK_TRANSLATE_NOOP("Messages", "the area S is not a finite number"), BRENVIK_TRANSLATE_NOOP("Messages", "the area S must be greater than 0 cm^2")},
    {BRENVIK_TRANSLATE_NOOP("Messages", "Jo is not a finite number"), BRENVIK_TRANSLATE_NOOP("Messages", "the saturation current density Jo must not be negative")},
    {BRENVIK_TRANSLATE_NOOP("Messages", "Jph is not a finite number"), BRENVIK_TRANSLATE_NOOP("Messages", "the photocurrent density Jph must not be negative")},
    {BRENVIK_TRANSLATE_NOOP("Messages", "Rs is not a finite number"), BRENVIK_TRANSLATE_NOOP("Messages", "the series resistance Rs must not be negative")},
    {BRENVIK_TRANSLATE_NOOP("Messages", "Rsh is not a finite number"), BRENVIK_TRANSLATE_NOOP("Messages", "the shunt resistance Rsh must be greater than 0 ohm")},
    {BRENVIK_TRANSLATE_NOOP("Messages", "the ideality factor n is not a finite number"), BRENVIK_TRANSLATE_NOOP("Messages", "the ideality factor n must be greater than 0")},
    {BRENVIK_TRANSLATE_NOOP("Messages", "the temperature T is not a finite number"), BRENVIK_TRANSLATE_NOOP("Messages", "the temperature T must be greater than 0 K")},
};

// An index outside the table gives "?", so the message can still be built.
std::string figureName(int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < kReferenceFigureInfo.size()
               ? kReferenceFigureInfo[static_cast<std::size_t>(index)].name
               : "?";
}

}  // namespace

// The field is checked before it indexes the table. Any kind other than NotFinite takes the
// out-of-range text.
Message referenceMessage(const ParameterWhy& why)
{
    if (why.field < 0 || why.field >= kFieldCount) return {};  // not a field's: the caller says why
    const FieldTexts& t = kFieldTexts[why.field];
    return {why.kind == ParameterWhy::Kind::NotFinite ? t.notFinite : t.outOfRange, {}};
}

Message referenceMessage(const FigureNote& note)
{
    switch (note.gap) {
    case FigureGap::AboveDoubleRange:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "%1 lies beyond the range of a double"), {figureName(note.figure)}};
    // About 2.2e-308 is the smallest normal double; smaller magnitudes are stored with fewer
    // significant bits, so such a figure is withheld although it is not zero.
    case FigureGap::BelowDoubleRange:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "%1 lies below the range of a double at full precision (smaller than 2.2e-308 in magnitude)"),
                {figureName(note.figure)}};
    // This reason and the next concern the maximum power point as a whole, so they take no figure
    // name, whichever of its figures the note belongs to.
    case FigureGap::NoPhotocurrent:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "no maximum power point: without photocurrent the cell delivers no power"), {}};
    case FigureGap::NoPower:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "no maximum power point: the cell delivers no power between 0 V and Voc"), {}};
    case FigureGap::NoConduction:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "%1 is infinite: without light, diode current or shunt no current flows"),
                {figureName(note.figure)}};
    }
    return {};
}

Message referenceMessage(const CurveWhy& fault)
{
    using Kind = CurveWhy::Kind;
    // Points are counted from 0 in the fault and from 1 in the message: point 0 is shown as
    // "voltage 1".
    const std::string point = std::to_string(fault.point + 1);
    switch (fault.kind) {
    case Kind::SizeMismatch:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "the voltage and current lists differ in length"), {}};
    case Kind::Parameters:
        return referenceMessage(fault.parameters);
    case Kind::VoltageNotFinite:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "voltage %1 is not a finite number"), {point}};
    case Kind::CurrentAboveDoubleRange:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "the current at point %1 lies beyond the range of a double"), {point}};
    }
    return {};
}

// Invalid parameters come first because they explain every missing figure at once. Otherwise the
// first note for this index decides, and a figure without a note gets the general words.
Message missingFigureMessage(const ReferenceFigures& f, int index)
{
    if (f.invalid) return referenceMessage(*f.invalid);
    for (const FigureNote& n : f.notes)
        if (n.figure == index) return referenceMessage(n);
    return {BRENVIK_TRANSLATE_NOOP("Messages", "not available"), {}};
}


}  // namespace brenvik
