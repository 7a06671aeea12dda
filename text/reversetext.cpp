/*
 * Words the reverse-bias solver's reasons as translatable templates. reverseMessage formats the
 * reason's number once, then picks the template by kind; a fault of the cell's own parameters goes
 * to referenceMessage, and breakdown coefficients get their names from breakdownFieldName.
 */
#include "text/reversetext.h"

#include "text/numtext.h"
#include "text/referencetext.h"

namespace brenvik {

// The default is a general word that still fits the sentences built around it, as in "the
// breakdown is not a finite number".
const char* breakdownFieldName(int field)
{
    switch (field) {
    case kBreakdownFactor: return "breakdown factor B";
    case kBreakdownVoltage: return "breakdown voltage VBR";
    case kBreakdownExp: return "breakdown exponent M";
    default: return "breakdown";
    }
}

Message reverseMessage(const ReverseWhy& w)
{
    using Kind = ReverseWhy::Kind;
    // What w.value means depends on the kind: the refused input for a domain fault, but the limit
    // itself for BelowBreakdown and CurrentOutOfReach. The decimal mark is a point here, whatever
    // mark the input used.
    const std::string value = fieldTextFor(w.value, '.');
    switch (w.kind) {
    case Kind::CellInvalid: return referenceMessage(w.cell);
    case Kind::CellsOutOfRange:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "the number of cells in series must be a whole number from 1 to 100000, not %1"), {value}};
    case Kind::BreakdownNotFinite:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "the %1 is not a finite number"), {breakdownFieldName(w.field)}};
    case Kind::BreakdownOutOfDomain:
        // The voltage needs its own sentence because its rule runs the other way: it must be
        // strictly below 0, while the factor and the exponent may be 0 or more.
        if (w.field == kBreakdownVoltage)
            return {BRENVIK_TRANSLATE_NOOP("Messages", "the breakdown voltage VBR must be below 0 V, not %1 V"), {value}};
        return {BRENVIK_TRANSLATE_NOOP("Messages", "the %1 must not be negative, not %2"), {breakdownFieldName(w.field), value}};
    case Kind::BreakdownNotMonotone:
        return {BRENVIK_TRANSLATE_NOOP("Messages",
                                       "the breakdown factor B = %1 is too large for its exponent: the current would no "
                                       "longer fall with the voltage in forward bias"),
                {value}};
    case Kind::SecondDiodeNotFinite:
        // Any field other than kSecondDiodeJo2 is named n2, here and in the next case.
        return {BRENVIK_TRANSLATE_NOOP("Messages", "the second diode's %1 is not a finite number"),
                {w.field == kSecondDiodeJo2 ? "Jo2" : "n2"}};
    case Kind::SecondDiodeOutOfDomain:
        // Zero is allowed for Jo2 but not for n2, hence two sentences.
        if (w.field == kSecondDiodeJo2)
            return {BRENVIK_TRANSLATE_NOOP("Messages", "the second diode's Jo2 must not be negative, not %1 A/cm^2"), {value}};
        return {BRENVIK_TRANSLATE_NOOP("Messages", "the second diode's ideality n2 must be above 0, not %1"), {value}};
    case Kind::ValueNotFinite: return {BRENVIK_TRANSLATE_NOOP("Messages", "the value asked for is not a finite number"), {}};
    // The voltage shown is the breakdown voltage, not the one asked for.
    case Kind::BelowBreakdown:
        return {BRENVIK_TRANSLATE_NOOP("Messages",
                                       "no current: without series resistance the voltage must be above the breakdown voltage %1 V"),
                {value}};
    case Kind::CurrentOutOfReach:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "no voltage delivers this current: the cell's current stays below %1 A"), {value}};
    case Kind::NoConduction:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "no diode and no shunt: the current is the photocurrent at every voltage"), {}};
    case Kind::AboveDoubleRange: return {BRENVIK_TRANSLATE_NOOP("Messages", "the value is beyond the double range"), {}};
    case Kind::BelowDoubleRange:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "the value is below the range where a double keeps 15 digits"), {}};
    }
    return {};
}

}  // namespace brenvik
