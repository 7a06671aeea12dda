/*
 * Turns the failure records of two calculations, the translation to operating conditions and the
 * datasheet solver, into translatable messages. Each entry point first writes the record's value
 * as text with reasonNumber, then switches on the kind to pick a template and the arguments for
 * its %1 and %2. datasheetMessage words the checks on the input itself, and passes faults of one
 * entry and failures of the solution to two local helpers, which get the number already formatted.
 * Nothing here keeps state between calls.
 */
#include "text/conditionstext.h"

#include <cmath>

#include "core/fields.h"
#include "text/numtext.h"
#include "text/referencetext.h"

namespace brenvik {

std::string reasonNumber(double value, char decimalMark)
{
    // The infinities leave here, before fieldTextFor is reached.
    if (std::isinf(value)) return value > 0 ? "infinity" : "-infinity";
    return fieldTextFor(std::isnan(value) ? 0 : value, decimalMark);
}

Message conditionsMessage(const ConditionsWhy& why, const CellParameters& reference, char mark)
{
    using K = ConditionsWhy::Kind;
    // Formatted once for every kind, although some templates take no number; reasonNumber has an
    // answer for any double, so doing it early needs no check.
    const std::string v = reasonNumber(why.value, mark);
    switch (why.kind) {
    case K::IrradianceNegative:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "the irradiance G must not be negative; got %1 W/m^2"), {v}};
    case K::IrradianceNotFinite:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "the irradiance G is not a finite number"), {}};
    case K::TemperatureNotPositive:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "the cell temperature Tc must be greater than 0 K; got %1 K"), {v}};
    case K::TemperatureNotFinite:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "the cell temperature Tc is not a finite number"), {}};
    // The argument order carries the meaning: the cap is an integer and fills %1, the refused
    // count is a double from the record and fills %2. Swapped, the message would give the wrong
    // number as the limit.
    case K::CellsOutOfRange:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "the number of cells in series must be from 1 to %1; got %2"),
                {std::to_string(kMaxSeriesCells), v}};
    case K::MaterialNotFinite:
        return {BRENVIK_TRANSLATE_NOOP("Messages",
                                       "the band gap, its temperature coefficient and alpha_jsc must be finite numbers"), {}};
    case K::BandGapNotPositive:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "the band gap must stay above 0 eV; it would be %1 eV"), {v}};
    // The record does not hold the cell's own fault, so referenceInvalid is run again on
    // `reference` to find it. The caller must therefore pass the very cell that was translated; if
    // the check finds nothing wrong, %1 becomes "?" and the empty result is not dereferenced.
    case K::ReferenceCellInvalid:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "the cell at reference conditions: %1"), {referenceInvalid(reference) ? referenceText(*referenceInvalid(reference)) : std::string("?")}};
    case K::PhotocurrentNegative:
        return {BRENVIK_TRANSLATE_NOOP("Messages",
                                       "the photocurrent density would be negative at this temperature (%1 A/cm^2): "
                                       "alpha_jsc takes it below 0"),
                {v}};
    // why.field is either an index into kParameterFields or the special number for the second
    // diode, whose name is written out here. The table is indexed only after the range test, and
    // any other number reads as "?".
    case K::BeyondRange: {
        const std::string name = why.field >= 0 && why.field < kFieldCount ? kParameterFields[why.field].name
                                 : why.field == kSecondDiodeConditionsField ? "Jo2"
                                                                            : "?";
        // The sign of the value tells the two ends of the range apart: +infinity reads as above,
        // while 0, a negative value or a NaN fails the test and reads as below.
        if (why.value > 0)
            return {BRENVIK_TRANSLATE_NOOP("Messages", "the translated %1 lies above the range of a double"), {name}};
        return {BRENVIK_TRANSLATE_NOOP("Messages", "the translated %1 lies below the range of a double"), {name}};
    }
    }
    // Reached only if the kind matches no case, since each case returns.
    return Message{};
}

namespace {

Message datasheetEntryMessage(const DatasheetWhy& why, const std::string& v)
{
    using K = DatasheetWhy::Kind;
    // The test against 0 must come before the cast: an entry of -1 turned into std::size_t would
    // be a huge index.
    const std::string entry = why.entry >= 0 && why.entry < static_cast<int>(kDatasheetEntries.size())
                                  ? kDatasheetEntries[static_cast<std::size_t>(why.entry)].name
                                  : "?";
    if (why.kind == K::NotFinite)
        return {BRENVIK_TRANSLATE_NOOP("Messages", "the datasheet's %1 is not a finite number"), {entry}};
    if (why.kind == K::NotNegative)
        return {BRENVIK_TRANSLATE_NOOP("Messages", "the datasheet's %1 must be below 0 (Voc falls as the cell warms); "
                                                   "got %2"),
                {entry, v}};
    // What is left is NotPositive, because datasheetMessage sends only three kinds here. Another
    // kind routed to this helper would get this wording too.
    return {BRENVIK_TRANSLATE_NOOP("Messages", "the datasheet's %1 must be greater than 0; got %2"), {entry, v}};
}

Message noSolutionMessage(const DatasheetWhy& why, const std::string& v)
{
    using K = DatasheetWhy::Kind;
    switch (why.kind) {
    case K::NegativeSeries:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "no physical solution: the datasheet needs a negative series "
                                                   "resistance (%1 ohm for the module) to reach Vmp and Imp"),
                {v}};
    case K::NegativeShunt:
        // An infinite value of either sign gets a sentence of its own, as "(infinity ohm for the
        // module)" would not describe a negative resistance.
        if (std::isinf(why.value))
            return {BRENVIK_TRANSLATE_NOOP("Messages",
                                           "no physical solution: the datasheet needs an infinite shunt resistance to reach Vmp and Imp"), {}};
        return {BRENVIK_TRANSLATE_NOOP("Messages", "no physical solution: the datasheet needs a negative shunt "
                                                   "resistance (%1 ohm for the module) to reach Vmp and Imp"),
                {v}};
    case K::NegativeSaturation:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "no physical solution: the saturation current would be %1 A (from Voc, beta_voc and alpha_isc)"), {v}};
    case K::NegativePhotocurrent:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "no physical solution: the photocurrent would be %1 A (from Isc)"), {v}};
    case K::BeyondRange:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "the parameters per cell lie beyond the range of a double (check beta_voc and the cells in series)"), {}};
    // Any kind that neither switch names ends here, so a new kind is reported as a search that
    // failed, with its value read as a relative distance, until it gets its own case.
    default:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "no parameters meet the five conditions of Voc, Isc, Vmp, Imp, alpha_isc and "
                                                   "beta_voc: the search ended %1 away (relative)"),
                {v}};
    }
}

}  // namespace

Message datasheetMessage(const DatasheetWhy& why, char mark)
{
    using K = DatasheetWhy::Kind;
    const std::string v = reasonNumber(why.value, mark);
    switch (why.kind) {
    case K::NotFinite:
    case K::NotPositive:
    case K::NotNegative:
        return datasheetEntryMessage(why, v);
    case K::MaxPowerPastOpenCircuit:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "Vmp must lie below Voc; got Vmp %1 V"), {v}};
    case K::MaxPowerPastShortCircuit:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "Imp must lie below Isc; got Imp %1 A"), {v}};
    case K::CellsOutOfRange:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "the number of cells in series must be from 1 to %1; got %2"),
                {std::to_string(kMaxSeriesCells), v}};
    // The limit is on the sum, not on Voc alone: 40 V with a beta_voc of -20 V/K gives 40 - 40 = 0
    // V, which is not above 0.
    case K::HotOpenCircuitNotPositive:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "Voc + 2 K beta_voc must stay above 0 V; got %1 V"), {v}};
    case K::MaterialInvalid:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "the band gap (Eg_ref) must be a finite number above 0 eV at T and "
                                                   "T + 2 K, with a finite temperature coefficient (dEg/dT); got %1"),
                {v}};
    // Failures of the solution are not listed here; the helper has a default of its own, so every
    // kind gets a message.
    default:
        return noSolutionMessage(why, v);
    }
}

}  // namespace brenvik
