/*
 * Puts the outcome of a curve fit into words: fitWhyMessage gives the one reason why there is no
 * fit, and fitNotes lists the remarks on a finished one. Both build translatable templates with
 * their arguments. Measured quantities go through brief and are rounded, while counts and point
 * numbers go through std::to_string and stay exact. The two name functions return plain string
 * literals instead, which are not marked for translation.
 */
#include "text/fittext.h"
#include "text/numtext.h"
#include "core/fields.h"

#include <charconv>
#include <string>

namespace brenvik {

namespace {

// Four significant digits: enough to recognise a voltage or a share in a
// message; the exact values are in the results.
std::string brief(double v) { return significantText(v, 4, '.'); }

}  // namespace

// Any value other than PhotocurrentPositive gets the second text. The pointer is to a literal, so
// it stays valid and must not be freed.
const char* signConventionName(SignConvention c)
{
    return c == SignConvention::PhotocurrentPositive ? "photocurrent positive" : "program sign (J < 0 at V = 0)";
}

const char* fitWeightingName(FitWeighting w) { return w == FitWeighting::Current ? "current" : "log of the current"; }

// Which members of `w` are read depends on its kind, so whoever fills the record must set those
// its case uses. Numbers are written with "." as the decimal mark, since no mark is passed in.
Message fitWhyMessage(const FitWhy& w)
{
    switch (w.kind) {
    case FitWhy::Kind::BadArea:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "the area S must be a finite number above 0 cm^2; it is %1"), {brief(w.value)}};
    case FitWhy::Kind::BadTemperature:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "the temperature T must be a finite number above 0 K; it is %1"),
                {brief(w.value)}};
    case FitWhy::Kind::TooFewPoints:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "too few points: %1, at least %2 are needed"), {std::to_string(w.points), std::to_string(w.needed)}};
    // The number goes out as it is, with nothing added, so w.point must already count the way the
    // reader does.
    case FitWhy::Kind::NotFinite:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "point %1 is not a finite number"), {std::to_string(w.point)}};
    case FitWhy::Kind::OneVoltage:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "every point has the same voltage, %1 V"), {brief(w.value)}};
    case FitWhy::Kind::Undecided:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "no point in the power quadrant and none near 0 V (the points run from "
                                                   "%1 V to %2 V): neither an illuminated nor a dark curve can be fitted"),
                {brief(w.lowestV), brief(w.highestV)}};
    // kneeRise is a fraction of Isc and the template wants percent, hence the factor 100: 0.02 is
    // told as 2 %.
    case FitWhy::Kind::NoKnee:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "no point beyond the knee: up to %1 V the current falls only %2 % of "
                                                   "Isc below the shunt line, so Rs and n cannot be told apart"),
                {brief(w.highestV), brief(100 * w.kneeRise)}};
    case FitWhy::Kind::NoForwardBias:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "a dark curve needs points in forward bias (V > 0 with a forward "
                                                   "current); the highest voltage is %1 V"),
                {brief(w.highestV)}};
    case FitWhy::Kind::NotDark:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "not a dark curve: it carries a photocurrent of about %1 A"),
                {brief(w.value)}};
    case FitWhy::Kind::TooManyOutliers:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "%1 of %2 points lie far from every single-diode curve"),
                {std::to_string(w.downWeighted), std::to_string(w.points)}};
    case FitWhy::Kind::NoConvergence:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "no convergence after %1 runs of the least-squares fit"), {std::to_string(w.runs)}};
    }
    // Reached only if the kind matches no case; the reader then sees a bare "?" instead of an
    // empty message.
    return {"%1", {"?"}};
}

std::vector<Message> fitNotes(const FitResult& f)
{
    // The order of the tests below is the order of the notes. The first note is added for every
    // fit, so the list is never empty.
    std::vector<Message> notes;
    notes.push_back(f.dark ? Message{BRENVIK_TRANSLATE_NOOP("Messages", "dark fit (Jph = 0), least squares on the log "
                                                                        "of the current"), {}}
                           : Message{BRENVIK_TRANSLATE_NOOP("Messages", "illuminated fit, least squares on the current"), {}});
    if (!f.reachesVoc)
        notes.push_back({BRENVIK_TRANSLATE_NOOP("Messages", "the points stop before open circuit: Voc is the model's"), {}});
    if (f.repeatedVoltages > 0)
        notes.push_back({BRENVIK_TRANSLATE_NOOP("Messages", "%1 points repeat a voltage: kept, each its own residual"),
                         {std::to_string(f.repeatedVoltages)}});
    // A binnedInto of 0 means the points were fitted unbinned. The same member decides further
    // down whether the outliers left out are called bins or points.
    if (f.binnedInto > 0)
        notes.push_back({BRENVIK_TRANSLATE_NOOP("Messages", "%1 points averaged in %2 bins of equal count for the fit"),
                         {std::to_string(f.points), std::to_string(f.binnedInto)}});
    // Outliers are left out of the final fit; only a Huber round that
    // failed to converge keeps some with a reduced weight.
    if (f.excluded > 0)
        notes.push_back(f.binnedInto > 0
                            ? Message{BRENVIK_TRANSLATE_NOOP("Messages", "%1 outlying bins left out of the fit"),
                                      {std::to_string(f.excluded)}}
                            : Message{BRENVIK_TRANSLATE_NOOP("Messages", "%1 outlying points left out of the fit"),
                                      {std::to_string(f.excluded)}});
    // downWeighted includes the excluded ones, so only the difference is reported: 5 down-weighted
    // with 3 excluded gives a note about 2, and equal counts give none. Testing before subtracting
    // also keeps the difference above 0.
    if (f.downWeighted > f.excluded)
        notes.push_back({BRENVIK_TRANSLATE_NOOP("Messages", "%1 outlying points down-weighted (Huber loss)"),
                         {std::to_string(f.downWeighted - f.excluded)}});
    // f.interval follows the order of kCellParameterFields, whose entries are in turn indices into
    // kParameterFields. The name therefore needs both lookups; using k directly on
    // kParameterFields could name another parameter.
    for (std::size_t k = 0; k < kCellParameterFields.size(); ++k) {
        const ParameterInterval& iv = f.interval[k];
        const std::string name = kParameterFields[kCellParameterFields[k]].name;
        // Both ends are tested together first, otherwise an interval open on both sides would be
        // reported as lacking only its lower end. An interval closed at both ends adds no note.
        if (iv.openBelow() && iv.openAbove())
            notes.push_back({BRENVIK_TRANSLATE_NOOP("Messages", "the data cannot pin %1: its 95 % interval is open on both "
                                                                "sides"),
                             {name}});
        else if (iv.openBelow())
            notes.push_back({BRENVIK_TRANSLATE_NOOP("Messages", "the data bound %1 only from above: its 95 % interval "
                                                                "has no lower end"),
                             {name}});
        else if (iv.openAbove())
            notes.push_back({BRENVIK_TRANSLATE_NOOP("Messages", "the data bound %1 only from below: its 95 % interval "
                                                                "has no upper end"),
                             {name}});
    }
    return notes;
}

}  // namespace brenvik
