/*
 * Words a doubtful figure of a cell, and separately the input most likely behind it. The note
 * depends on the figure's kind and the cause on the cell's source. Neither function calls the
 * other, so a caller can pair them freely.
 */
#include "text/plausibilitytext.h"

#include "text/numtext.h"

namespace brenvik {

Message likelyCauseMessage(CellSource source)
{
    switch (source) {
    case CellSource::Fit:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "check the file's current unit (mA read as A?) and the area S (--S)"), {}};
    case CellSource::Conditions:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "check the area S (--S) and Jph (--Jph: a current in mA typed as A?)"), {}};
    case CellSource::Datasheet:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "check the cells in series (--cells) and the area S (--S)"), {}};
    }
    // Fills to an empty text, though empty() is false because the template itself is not empty.
    return {"%1", {""}};
}

// The figure must be finite, as significantText requires; 5027.3 gives "5027", 50273 gives
// "5.027e+04".
Message implausibleMessage(const ImplausibleWhy& why, char mark)
{
    using K = ImplausibleWhy::Kind;
    // Four significant digits: enough to see how far off the figure is.
    const std::string v = significantText(why.value, 4, mark);
    switch (why.kind) {
    // The value is printed unscaled before the % sign, so it must already be in percent.
    case K::EfficiencyAboveAll:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "the efficiency, %1 %, exceeds 100 %: no cell delivers more power "
                                                   "than the light it receives"),
                {v}};
    case K::PhotocurrentAboveOneSun:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "Jph, %1 A/cm^2, exceeds the 0.07 A/cm^2 that one sun can give a "
                                                   "single junction"),
                {v}};
    case K::IdealityOutsideCells:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "n per cell, %1, lies outside the 0.8 to 3 that cells show"),
                {v}};
    }
    return {"%1", {v}};
}

}  // namespace brenvik
