/*
 * Turns a press record, typed range texts and measured points into curves, labels and field texts
 * for display. The free functions do the calculating: a cell goes through referenceCurveOf to a
 * drawn curve, and familyCellOf first changes one field or moves the cell to other operating
 * conditions. AnalysisModel keeps the results between calls: setPress fixes the base cell that
 * setFamily and sliderReason start from, pinCurrent copies the current press with its reference,
 * and loadMeasured must have succeeded before fit has points to work on. Calculated currents
 * change sign on their way into a curve, so new code that fills one must negate J too.
 */
#include "app/analysis/analysismodel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "text/conditionstext.h"
#include "text/fault.h"
#include "text/csv.h"
#include "text/fittext.h"
#include "text/measured.h"
#include "text/numtext.h"
#include "text/ranges.h"
#include "text/referencetext.h"
#include "core/errors.h"
#include "core/fields.h"

namespace brenvik::analysis {

namespace {

// Parsed on the first call and shared by reference afterwards. It serves as the fallback when no
// press has given a readable cell, and as the baseline that pin labels are compared with. The mark
// is fixed at '.', independent of the one the user types with.
const CellParameters& startupCell()
{
    static const CellParameters cell = readFields(kStartupFieldTexts, '.');
    return cell;
}

// The unit as the window writes it.
const char* displayUnit(const char* unit)
{
    // Compared as text, because == on two const char* would compare addresses. An unlisted unit
    // goes back as the same pointer, so the caller's string has to outlive the result.
    const std::string_view u(unit);
    if (u == "cm^2") return "cm²";
    if (u == "A/cm^2") return "A/cm²";
    if (u == "ohm") return "Ω";
    return unit;
}

// Strips spaces and tabs only; a line break at either end stays. For " 60 " first is 1 and last is
// 2, so two characters are kept.
std::string trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t");
    // An empty or blank text ends here; substr would throw if it were given npos as its start.
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return std::string(s.substr(first, last - first + 1));
}

// The words for one range text that is not a number.
struct NumberWords {
    const char* notANumber;  // %1 = the text
    const char* tooLarge;    // %1 = the text
};
constexpr NumberWords kFromWords = {BRENVIK_TRANSLATE_NOOP("Messages", "From: '%1' is not a number"),
                                    BRENVIK_TRANSLATE_NOOP("Messages", "From: '%1' is too large")};
constexpr NumberWords kToWords = {BRENVIK_TRANSLATE_NOOP("Messages", "To: '%1' is not a number"),
                                  BRENVIK_TRANSLATE_NOOP("Messages", "To: '%1' is too large")};

// A field-syntax number, or why it is not one.
std::optional<double> readNumber(std::string_view text, char mark, const NumberWords& words, Message& why)
{
    // parseFieldNumber reports a bad text by throwing, which becomes nullopt plus a filled `why`.
    // Handlers are tried in order, so EOverflow stands before the general one to keep its own
    // wording. On success `why` is left untouched.
    try {
        return parseFieldNumber(text, mark);
    } catch (const EOverflow&) {
        why = {words.tooLarge, {std::string(text)}};
    } catch (const std::exception&) {
        why = {words.notANumber, {std::string(text)}};
    }
    return std::nullopt;
}

}  // namespace

// The figures are computed first, and a cell they reject gets no curve at all. Callers test
// `error`, not the vectors, to tell whether there is something to draw.
ReferenceCurve referenceCurveOf(const CellParameters& cell)
{
    ReferenceCurve c;
    c.figures = referenceFigures(cell);
    if (!c.figures.invalid.empty()) {
        c.error = referenceMessage(c.figures.invalid);
        return c;
    }
    c.V = sweepVoltages();
    std::vector<double> J(c.V.size());
    c.error = referenceMessage(referenceCurve(cell, c.V, J));
    if (!c.error.empty()) {
        c.V.clear();
        return c;
    }
    c.I.resize(J.size());
    // J is negative where the cell delivers current: J = -0.03 becomes I = 0.03.
    for (std::size_t i = 0; i < J.size(); ++i) c.I[i] = -J[i];
    return c;
}

// Expects a magnitude, since a negative current would fail the comparison whatever its size.
// Exactly 1.0 still gives mA and reads 1000, while 1.5 gives A. Infinity and NaN fall back to mA.
CurrentUnit currentUnitFor(double maxAbsCurrent)
{
    if (std::isfinite(maxAbsCurrent) && maxAbsCurrent > 1.0) return {1.0, "A"};
    return {1000.0, "mA"};
}

namespace {

// The operating conditions as a family names them.
struct ConditionName {
    const char* name;
    const char* unit;  // as the window writes it
};
constexpr ConditionName kConditionNames[] = {{"G", "W/m²"}, {"Tc", "K"}};

// The name and unit (as the window writes it) of a family parameter.
ConditionName familyParameterName(int parameter)
{
    // Every index from kFieldCount up that is not the irradiance gets the Tc entry, without a
    // range check. Below kFieldCount, at() guards the table: a negative index turns into a huge
    // size_t and throws.
    if (parameter >= kFieldCount) return kConditionNames[parameter == kFamilyIrradiance ? 0 : 1];
    const ParameterField& f = kParameterFields.at(static_cast<std::size_t>(parameter));
    return {f.name, displayUnit(f.unit)};
}

}  // namespace

std::string parameterLabel(int parameter)
{
    const ConditionName f = familyParameterName(parameter);
    std::string s = f.name;
    // Units are tested for an empty string, not for null, so each table entry needs at least "".
    if (*f.unit) s += std::string(" [") + f.unit + "]";
    return s;
}

// A value that is not finite is written as "?" whatever `significant` says. The decimal mark is
// '.' even when the user types with another one, as these texts are labels and not field input.
std::string parameterValueText(int parameter, double value, int significant)
{
    const ConditionName f = familyParameterName(parameter);
    std::string number = "?";
    if (std::isfinite(value) && significant > 0) {
        number = significantText(value, significant, '.');
    } else if (std::isfinite(value)) {
        number = fieldTextFor(value, '.');
    }
    std::string s = std::string(f.name) + " = " + number;
    if (*f.unit) s += std::string(" ") + f.unit;
    return s;
}

std::string seriesCsv(const std::vector<Series>& series)
{
    std::string out = "series,V,I\n";
    for (const Series& s : series) {
        const std::string name = csvCell(s.name);
        // Only complete pairs are written: three voltages with two currents give two rows. A
        // series without points leaves no trace in the file.
        const std::size_t n = std::min(s.V.size(), s.I.size());
        for (std::size_t i = 0; i < n; ++i) {
            out += name;
            out += ',';
            // The mark stays '.', because a decimal comma would read as the separator between two
            // cells.
            out += fieldTextFor(s.V[i], '.');
            out += ',';
            out += fieldTextFor(s.I[i], '.');
            out += '\n';
        }
    }
    return out;
}

// For the value 20 with the interval 19.5 to 20.5 the half-width is 0.5. The leading decades are 1
// and -1, so 1 - (-1) + 2 = 4 digits, which writes 20.00: tenths are supported and hundredths are
// the guard.
int supportedDigits(double value, const ParameterInterval& interval)
{
    const double halfWidth = (interval.hi - interval.lo) / 2;
    // Zero has no logarithm, and converting an infinite or NaN result to int would be undefined,
    // so these cases leave before the formula. A negative half-width means that lo lies above hi.
    if (!std::isfinite(value) || value == 0 || !std::isfinite(halfWidth) || halfWidth < 0) return kUnsupportedDigits;
    if (halfWidth == 0) return kMaxSignificantDigits;  // the data pin the value exactly
    // Decades from the value's leading digit down to the half-width's, and
    // one guard digit.
    const int digits = static_cast<int>(std::floor(std::log10(std::fabs(value)))) -
                       static_cast<int>(std::floor(std::log10(halfWidth))) + 2;
    // A half-width far above the value can take the count to zero or below: value 2 with
    // half-width 300 gives 0 - 2 + 2 = 0, raised to 1.
    return std::clamp(digits, 1, kMaxSignificantDigits);
}

FieldTexts fittedFieldTexts(const FitResult& fit, char decimalMark, FitDigits digits)
{
    FieldTexts texts;
    // Every field starts with its exact text, so those the loop below does not visit keep it.
    for (int i = 0; i < kFieldCount; ++i) texts[i] = fieldTextFor(fit.cell.*kParameterFields[i].member, decimalMark);
    if (digits == FitDigits::Exact) return texts;
    // Two numberings meet in this loop: k counts the fitted parameters and indexes fit.interval,
    // while `field` is the position among all fields and indexes the texts. Swapping them would
    // pair a value with another parameter's interval.
    for (std::size_t k = 0; k < kCellParameterFields.size(); ++k) {
        const int field = kCellParameterFields[k];
        const double value = fit.cell.*kParameterFields[field].member;
        texts[field] = significantText(value, supportedDigits(value, fit.interval[k]), decimalMark);
    }
    return texts;
}

FamilyCell familyCellOf(const CellParameters& base, int parameter, double value, char decimalMark)
{
    FamilyCell out{base, std::nullopt, {}};
    // Setting a field is not checked for physical sense. A bad value shows up later, when
    // referenceCurveOf or sliderReason examines the cell. `operating` stays empty on this path,
    // which is how callers tell it from a translation.
    if (parameter < kFieldCount) {
        out.cell.*kParameterFields.at(static_cast<std::size_t>(parameter)).member = value;
        return out;
    }
    // Only one of the two conditions is assigned; the other keeps the value that Conditions starts
    // with.
    Conditions conditions;
    if (parameter == kFamilyIrradiance)
        conditions.G = value;
    else
        conditions.Tc = value;
    auto operating = operatingCell(base, conditions);
    if (!operating) {
        // The reference cell's own fault in its own template, translatable
        // as a whole (conditionsMessage nests it as English text).
        const bool cellFault = operating.why().kind == ConditionsWhy::Kind::ReferenceCellInvalid;
        out.why = cellFault ? referenceMessage(referenceInvalid(base)) : conditionsMessage(operating.why(), base, decimalMark);
        return out;
    }
    // Stored before the shunt is replaced below, so `operating` keeps the translated cell as it
    // came, infinite Rsh included, for operatingFigures. Only the copy for drawing is altered.
    out.operating = operating.value();
    out.cell = operating.value().cell;
    if (std::isinf(out.cell.Rsh)) out.cell.Rsh = std::numeric_limits<double>::max();  // dark: no shunt
    return out;
}

ReferenceCurve familyCurveOf(const CellParameters& base, int parameter, double value, char decimalMark)
{
    const FamilyCell at = familyCellOf(base, parameter, value, decimalMark);
    // Passes the reason on in the same form as a failed curve, so a family can hold curves and
    // failures side by side.
    if (!at.why.empty()) {
        ReferenceCurve c;
        c.error = at.why;
        return c;
    }
    ReferenceCurve c = referenceCurveOf(at.cell);
    // Replaces the figures that referenceCurveOf took from the drawing copy. When a field was
    // varied there is no operating cell and those figures stand.
    if (at.operating) c.figures = operatingFigures(*at.operating);
    return c;
}

namespace {

// The form's entries that parametersFromDatasheet takes as doubles, and
// where they go (Ns, entry 6, is a whole number).
constexpr double Datasheet::*kDatasheetFormMembers[] = {&Datasheet::Voc, &Datasheet::Isc,      &Datasheet::Vmp,
                                                        &Datasheet::Imp, &Datasheet::alphaIsc, &Datasheet::betaVoc,
                                                        nullptr,         &Datasheet::S,        &Datasheet::Tref};
// Must agree with the nullptr in the table above and with the place of "Ns" in
// kDatasheetFormEntries. The loop in datasheetFieldTexts skips this index, so the null member
// pointer is never applied.
constexpr std::size_t kCellsEntry = 6;

// One entry of the form as a number, or why not.
Result<double, Message> datasheetEntry(const std::string& text, const char* name, char decimalMark)
{
    // Wrong syntax and overflow share one wording, unlike in readNumber. The text is quoted as
    // typed, beside the name of its entry.
    try {
        return parseFieldNumber(text, decimalMark);
    } catch (const std::exception&) {
        return Message{BRENVIK_TRANSLATE_NOOP("Messages", "%1: '%2' is not a number"), {name, text}};
    }
}

}  // namespace

// The first bad entry ends the work, and Ns is read after the others: with both S and Ns
// unreadable, the message is about S.
Result<FieldTexts, Message> datasheetFieldTexts(const DatasheetFormTexts& texts, char decimalMark)
{
    Datasheet d;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i == kCellsEntry) continue;
        const auto v = datasheetEntry(texts[i], kDatasheetFormEntries[i], decimalMark);
        if (!v) return v.why();
        d.*kDatasheetFormMembers[i] = v.value();
    }
    const std::string cells = trimmed(texts[kCellsEntry]);
    const auto [end, ec] = std::from_chars(cells.data(), cells.data() + cells.size(), d.cells);
    // from_chars stops quietly at the first character it cannot use, so success alone is not
    // enough: "60.5" yields 60 with `end` at the point. Requiring `end` at the end of the text
    // rejects it.
    if (cells.empty() || ec != std::errc() || end != cells.data() + cells.size())
        return Message{BRENVIK_TRANSLATE_NOOP("Messages", "Ns: '%1' is not a whole number"), {texts[kCellsEntry]}};
    const auto fit = parametersFromDatasheet(d);
    if (!fit) return datasheetMessage(fit.why(), decimalMark);
    FieldTexts out;
    for (int i = 0; i < kFieldCount; ++i) out[i] = fieldTextFor(fit.value().cell.*kParameterFields[i].member, decimalMark);
    return out;
}

// Gives the window a cell and a reference curve before any Start. press_ stays unpressed, so
// pinCurrent still refuses.
AnalysisModel::AnalysisModel() : baseCell_(startupCell()), sweepV_(sweepVoltages())
{
    reference_ = referenceCurveOf(baseCell_);
}

// Replaces the press, its cell and its reference together. Pins, measured data and fit are left
// alone. Family curves already computed also stay, although sliderReason works from the new cell
// from now on.
void AnalysisModel::setPress(const PressRecord& press)
{
    press_ = press;
    baseCell_ = press.parameters().value_or(startupCell());
    // When the fields could not be read, the base cell falls back to the start-up cell but its
    // curve is not shown as the press's reference; the error set below takes its place.
    reference_ = press.parameters() ? referenceCurveOf(baseCell_) : ReferenceCurve{};
    if (!press.parameters())
        reference_.error = {BRENVIK_TRANSLATE_NOOP("Messages", "the fields could not be read, so there is no reference curve"), {}};
}

Series AnalysisModel::legacySeries() const
{
    Series s{"legacy curve", {}, {}};
    s.V.reserve(press_.points.size());
    s.I.reserve(press_.points.size());
    for (const CurvePoint& p : press_.points) {
        s.V.push_back(p.V);
        // The same sign change as in referenceCurveOf, so the two curves can lie over each other
        // in one chart.
        s.I.push_back(-p.Jc);
    }
    return s;
}

Message AnalysisModel::pinCurrent()
{
    if (!press_.pressed())
        return {BRENVIK_TRANSLATE_NOOP("Messages", "Start has not been pressed yet: there is no curve to pin"), {}};
    if (static_cast<int>(pins_.size()) >= kMaxPins)
        return {BRENVIK_TRANSLATE_NOOP("Messages", "At most %1 pins: remove a pin you no longer need"),
                {std::to_string(kMaxPins)}};
    Pin pin;
    // Taken only after both refusals above, so a refused pin uses up no number. Removal does not
    // give one back either: with pins 1 to 3 and 2 removed, the next is 4.
    pin.number = nextPin_++;
    pin.press = press_;
    pin.cell = press_.parameters();
    pin.reference = reference_;
    pins_.push_back(std::move(pin));
    removed_.reset();  // undo brings back a removal, never past a new pin
    // A new pin can change the older labels: if it is the first with another Rs, every pin that
    // has a cell now states its Rs.
    relabelPins();
    return {};
}

void AnalysisModel::removePin(int index)
{
    if (index < 0 || index >= static_cast<int>(pins_.size())) return;
    const auto at = static_cast<std::size_t>(index);
    // Overwrites an earlier removal, so undo reaches back one step. The pin is moved out before
    // erase destroys its slot.
    removed_.emplace(at, std::move(pins_[at]));
    pins_.erase(pins_.begin() + index);
    relabelPins();
}

bool AnalysisModel::undoRemovePin()
{
    if (!removed_ || static_cast<int>(pins_.size()) >= kMaxPins) return false;
    // Capped at the end of the list, so insert gets a valid position.
    const std::size_t at = std::min(removed_->first, pins_.size());
    pins_.insert(pins_.begin() + static_cast<std::ptrdiff_t>(at), std::move(removed_->second));
    removed_.reset();
    // The pin comes back with the label it had when removed, and the others were labelled without
    // it, so all are worded afresh.
    relabelPins();
    return true;
}

namespace {

// Pin labels name a value to the fewest digits, from this many, that still
// tell apart every two different values of the field among the pins and the
// start-up cell: short enough for the legend, exact enough to tell pins apart.
constexpr int kPinLabelDigits = 4;

int pinLabelDigits(int field, const std::vector<double>& values)
{
    // Duplicates have to go first: equal values give equal texts at any number of digits, and the
    // search below would never succeed.
    std::vector<double> distinct = values;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    // With 1.23456 and 1.23478, four digits write 1.235 for both. Five digits give 1.2346 and
    // 1.2348, so the result is 5.
    for (int digits = kPinLabelDigits; digits < 17; ++digits) {
        std::vector<std::string> texts;
        for (const double v : distinct) texts.push_back(parameterValueText(field, v, digits));
        std::sort(texts.begin(), texts.end());
        if (std::unique(texts.begin(), texts.end()) == texts.end()) return digits;
    }
    return 0;  // the shortest exact text
}

}  // namespace

void AnalysisModel::relabelPins()
{
    // A pin names the parameters that differ from the start-up cell or
    // between the pins; a failed press says how it failed.
    std::array<bool, kFieldCount> shown{};
    const CellParameters* first = nullptr;
    // One pin to compare with is enough: if all pins equal the first one that has a cell, they
    // equal each other.
    for (const Pin& p : pins_)
        if (p.cell && !first) first = &*p.cell;
    std::array<int, kFieldCount> digits{};
    for (int f = 0; f < kFieldCount; ++f) {
        const auto member = kParameterFields[f].member;
        // The start-up value takes part in choosing the digits, so a pin that differs from it only
        // slightly is not rounded to the same text.
        std::vector<double> values{startupCell().*member};
        for (const Pin& p : pins_) {
            if (!p.cell) continue;
            if ((*p.cell).*member != startupCell().*member || (*p.cell).*member != first->*member) shown[f] = true;
            values.push_back((*p.cell).*member);
        }
        // One digit count per field serves all pins, since the search compared them all at that
        // count.
        if (shown[f]) digits[f] = pinLabelDigits(f, values);
    }
    for (Pin& p : pins_) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about
        // "literal" + std::string here.
        std::string label = "#";
        label += std::to_string(p.number);
        // Labels are rebuilt from nothing on each call; without this, a second call would append
        // to the old list.
        p.differences.clear();
        if (!p.cell) {
            label += " (";
            label += p.press.errorKind;
            label += ')';
        } else {
            for (int f = 0; f < kFieldCount; ++f) {
                // `shown` belongs to the field and not to the pin, so a pin that holds the
                // start-up value still states it when another pin differs.
                if (!shown[f]) continue;
                if (!p.differences.empty()) p.differences += ", ";
                p.differences += parameterValueText(f, (*p.cell).*kParameterFields[f].member, digits[f]);
            }
            label += ' ';
            label += p.differences.empty() ? std::string("start-up values") : p.differences;
        }
        p.label = std::move(label);
    }
}

// Everything is checked and computed in local variables, and the members are assigned only at the
// end. Any early return therefore leaves the earlier family complete.
Message AnalysisModel::setFamily(int parameter, std::string_view fromText, std::string_view toText,
                                 std::string_view countText, bool logarithmic, char decimalMark)
{
    if (parameter < 0 || parameter >= kFamilyParameterCount) return {BRENVIK_TRANSLATE_NOOP("Messages", "Choose a parameter"), {}};
    Message why;
    const auto from = readNumber(fromText, decimalMark, kFromWords, why);
    if (!from) return why;
    const auto to = readNumber(toText, decimalMark, kToWords, why);
    if (!to) return why;
    const std::string count = trimmed(countText);
    int n = 0;
    const auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), n);
    if (count.empty() || ec != std::errc() || end != count.data() + count.size() || n < 1 || n > kMaxFamilyCount)
        return {BRENVIK_TRANSLATE_NOOP("Messages", "Count: '%1' is not a whole number from 1 to %2"),
                {std::string(countText), std::to_string(kMaxFamilyCount)}};
    // Spacing by ratio needs both ends above zero, and sliderValue later divides by `from` on the
    // strength of this check.
    if (logarithmic && (*from <= 0 || *to <= 0))
        return {BRENVIK_TRANSLATE_NOOP("Messages", "A logarithmic range holds positive values only (it cannot reach 0 or "
                                                   "below): make From and To greater than 0"),
                {}};

    FamilyRange family{parameter, *from, *to, n, logarithmic};
    std::vector<FamilyCurve> curves;
    curves.reserve(static_cast<std::size_t>(n));
    const ParameterRange range{*from, *to, n, logarithmic};  // the values --vary gives for the same range
    for (int k = 0; k < n; ++k) {
        const double v = range.at(k);
        // A value without a curve does not fail the family. Its error is stored in its own entry,
        // so the list has n entries in any case.
        curves.push_back({v, familyCurveOf(baseCell_, parameter, v, decimalMark)});
    }
    family_ = family;
    // Kept because the slider produces its reasons long after this call and should write numbers
    // the same way.
    familyMark_ = decimalMark;
    familyCurves_ = std::move(curves);
    return {};
}

void AnalysisModel::clearFamily()
{
    // The default range has both ends at 0, so sliderValue returns 0 until another family is set.
    family_ = FamilyRange{};
    familyCurves_.clear();
}

double AnalysisModel::sliderValue(int position) const
{
    // Positions outside the scale are held at its ends. From 10 to 30, position 250 gives t = 0.25
    // and the value 15; from 1 to 100 logarithmically, position 500 gives 10. A range with From
    // above To simply runs downwards.
    const double t = std::clamp(position, 0, kSliderSteps) / static_cast<double>(kSliderSteps);
    if (family_.logarithmic) return family_.from * std::pow(family_.to / family_.from, t);
    return family_.from + (family_.to - family_.from) * t;
}

// Follows the path of familyCurveOf without computing figures, and fills the caller's vector so
// that repeated slider moves can reuse its memory.
Message AnalysisModel::sliderReason(double value, std::vector<double>& I) const
{
    const FamilyCell at = familyCellOf(baseCell_, family_.parameter, value, familyMark_);
    I.resize(sweepV_.size());
    Message error = at.why;
    // Each step runs only while no error is known, so the first reason found is the one returned,
    // and the curve is not attempted for a rejected cell.
    if (error.empty()) error = referenceMessage(referenceInvalid(at.cell));
    if (error.empty()) error = referenceMessage(referenceCurve(at.cell, sweepV_, I));
    if (!error.empty()) {
        // The vector was sized before the outcome was known; emptying it keeps a failed curve from
        // being drawn.
        I.clear();
        return error;
    }
    for (double& x : I) x = -x;
    return {};
}

Message AnalysisModel::loadMeasured(std::string_view csvText, std::string_view fileName, double S)
{
    auto read = readMeasuredCurve(csvText, MeasuredReadOptions{S, std::nullopt});
    if (!read) {
        reason_ = read.why();
        return reason_;
    }
    // Lines and points are parallel lists and have to be replaced together. The old fit described
    // the old points, so it is dropped below.
    measuredLines_ = std::move(read.value().lines);
    measured_ = std::move(read.value().points);
    measuredName_ = std::string(fileName);
    fit_.reset();
    return {};
}

Series AnalysisModel::measuredSeries() const
{
    Series s{"measured " + measuredName_, {}, {}};
    if (measured_.empty()) return s;
    // Shown photocurrent-positive: the fit's finding, else the sign of the
    // point nearest 0 V.
    bool flip;
    if (fit_) {
        flip = fit_->convention == SignConvention::ProgramSign;
    } else {
        // With points at -0.1, 0.02 and 0.5 V, the one at 0.02 V decides: a current of -0.03 there
        // turns the whole curve over. A current of exactly 0 leaves it as it is. The early return
        // above ensures that there is a point to find.
        const auto nearest = std::min_element(measured_.begin(), measured_.end(), [](const auto& a, const auto& b) {
            return std::fabs(a.V) < std::fabs(b.V);
        });
        flip = nearest->I < 0;
    }
    for (const MeasuredPoint& p : measured_) {
        s.V.push_back(p.V);
        s.I.push_back(flip ? -p.I : p.I);
    }
    return s;
}

Message AnalysisModel::fit(double S, double T)
{
    // Cleared before any check, so a refusal or a failure leaves no older fit that could be taken
    // for this one.
    fit_.reset();
    if (measured_.empty()) return {BRENVIK_TRANSLATE_NOOP("Messages", "Open a measured curve (CSV) first"), {}};
    auto r = fitCurve(measured_, S, T);
    if (!r) {
        reason_ = fitFailureMessage(r.why());
        return reason_;
    }
    fit_ = std::move(r.value());
    return {};
}

Series AnalysisModel::fittedSeries() const
{
    Series s{"fit", {}, {}};
    if (!fit_ || measured_.empty()) return s;
    // The points need not be in voltage order, so the ends are searched for.
    auto [lo, hi] = std::minmax_element(measured_.begin(), measured_.end(),
                                        [](const auto& a, const auto& b) { return a.V < b.V; });
    const double v0 = lo->V, v1 = hi->V;
    constexpr int kPoints = 400;
    std::vector<double> V(kPoints), J(kPoints);
    // Dividing by kPoints - 1 makes the last point land on v1. The product with i is a double
    // before the division, so nothing is cut to a whole number.
    for (int i = 0; i < kPoints; ++i) V[i] = v0 + (v1 - v0) * i / (kPoints - 1);
    // A non-empty result means there is no curve; the series goes back with its name and no
    // points.
    if (!referenceCurve(fit_->cell, V, J).empty()) return s;
    s.V = std::move(V);
    for (double j : J) s.I.push_back(-j);
    return s;
}

}  // namespace brenvik::analysis
