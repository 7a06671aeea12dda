/*
 * Words the reason a shaded string is refused as an English template plus the texts that fill it.
 * The reason's kind picks the template; numbers are formatted beforehand with the caller's decimal
 * mark. A reason found in one cell is worded by the conditions or reverse code and set behind that
 * cell's number.
 */
#include "text/mismatchtext.h"

#include "text/conditionstext.h"
#include "text/numtext.h"
#include "text/reversetext.h"

namespace brenvik {

Message mismatchMessage(const MismatchWhy& w, const CellParameters& reference, char mark)
{
    using Kind = MismatchWhy::Kind;
    const std::string value = fieldTextFor(w.value, mark);
    // The index counts from 0, the message from 1: index 0 reads "cell 1".
    const std::string cell = std::to_string(w.cell + 1);
    switch (w.kind) {
    case Kind::NoCells: return {BRENVIK_TRANSLATE_NOOP("Messages", "the string has no cells"), {}};
    case Kind::TooManyCells:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "a string has at most 100000 cells, not %1"), {value}};
    case Kind::IrradianceNotPositive:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "cell %1: the irradiance must be above 0 W/m^2, not %2"), {cell, value}};
    case Kind::GroupNotPositive:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "bypass group %1 must have at least one cell, not %2"),
                {std::to_string(w.field + 1), value}};
    // Here w.value holds the groups' sum and w.count the string's own number of cells.
    case Kind::GroupsNotSumming:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "the bypass groups hold %1 cells, the string has %2"),
                {value, fieldTextFor(w.count, mark)}};
    case Kind::BypassVoltageInvalid:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "the bypass voltage must be a finite number above 0 V, not %1"), {value}};
    case Kind::Conditions: {
        // Arguments are plain strings, so the inner message is filled before it becomes %2.
        Message m = conditionsMessage(w.conditions, reference, mark);
        return {BRENVIK_TRANSLATE_NOOP("Messages", "cell %1: %2"), {cell, messageText(m)}};
    }
    case Kind::Cell: return {BRENVIK_TRANSLATE_NOOP("Messages", "cell %1: %2"), {cell, reverseText(w.reverse)}};
    case Kind::CurrentNotFinite:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "the string current asked for is not a finite number"), {}};
    case Kind::CurrentOutOfReach:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "cell %1 cannot carry %2 A"), {cell, value}};
    case Kind::AboveDoubleRange:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "a value of the string is beyond the double range"), {}};
    }
    // Reached only for a kind outside the cases above; the result's empty() is true.
    return {};
}

}  // namespace brenvik
