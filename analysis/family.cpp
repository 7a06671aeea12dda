/*
 * Varies one parameter of a base cell and computes a curve for the values of a range, or for the
 * one value a slider stands at. A parameter index below kFieldCount names a cell field; the higher
 * ones are operating conditions or coefficients of the model beyond the fields. familyCellOf turns
 * an index and a value into a cell with its physics, and the family's and the slider's curves are
 * both computed from that. Family::set stores the range and decimal mark that the slider methods
 * read later, while the slider's base cell comes from the caller.
 */
#include "analysis/family.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/errors.h"
#include "text/conditionstext.h"
#include "text/numtext.h"
#include "text/ranges.h"
#include "text/readtext.h"
#include "text/referencetext.h"

namespace brenvik::analysis {

namespace {

// The unit as the window writes it.
const char* displayUnit(const char* unit)
{
    const std::string_view u(unit);
    if (u == "cm^2") return "cm²";
    if (u == "A/cm^2") return "A/cm²";
    if (u == "ohm") return "Ω";
    return unit;
}

// The words for the range's texts that cannot be read.
constexpr EntryWords kFromWords = {BRENVIK_TRANSLATE_NOOP("Messages", "From: '%1' is not a number"),
                                   BRENVIK_TRANSLATE_NOOP("Messages", "From: '%1' is too large")};
constexpr EntryWords kToWords = {BRENVIK_TRANSLATE_NOOP("Messages", "To: '%1' is not a number"),
                                 BRENVIK_TRANSLATE_NOOP("Messages", "To: '%1' is too large")};
constexpr EntryWords kCountWords = {nullptr, nullptr,
                                    BRENVIK_TRANSLATE_NOOP("Messages", "Count: '%1' is not a whole number from %2 to %3")};

// The operating conditions as a family names them.
struct ConditionName {
    const char* name;
    const char* unit;  // as the window writes it
};
// Indexed by parameter - kFieldCount, so the order must match the family parameters' numbering.
constexpr ConditionName kConditionNames[] = {{"G", "W/m²"}, {"Tc", "K"}, {"B", ""}, {"VBR", "V"}, {"M", ""},
                                             {"Jo2", "A/cm²"}, {"n2", ""}};

// The model coefficient a family parameter past the conditions sets.
double* physicsMember(CellPhysics& p, int parameter)
{
    // The pointer leads into p and lives no longer than it; for G and Tc the result is null, which
    // sends familyCellOf on to the operating conditions.
    switch (parameter) {
    case kFamilyBreakdownFactor: return &p.breakdown.factor;
    case kFamilyBreakdownVoltage: return &p.breakdown.voltage;
    case kFamilyBreakdownExp: return &p.breakdown.exp;
    case kFamilyJo2: return &p.diode2.Jo2;
    case kFamilyN2: return &p.diode2.n2;
    default: return nullptr;
    }
}

// The name and unit (as the window writes it) of a family parameter.
ConditionName familyParameterName(int parameter)
{
    if (parameter >= kFieldCount && parameter < kFamilyParameterCount)
        return kConditionNames[static_cast<std::size_t>(parameter - kFieldCount)];
    // at() throws for an index outside the table; a negative one becomes a huge size_t and throws
    // as well.
    const ParameterField& f = kParameterFields.at(static_cast<std::size_t>(parameter));
    return {f.name, displayUnit(f.unit)};
}

}  // namespace

std::string parameterLabel(int parameter)
{
    const ConditionName f = familyParameterName(parameter);
    std::string s = f.name;
    if (*f.unit) s += std::string(" [") + f.unit + "]";
    return s;
}

std::string parameterValueText(int parameter, double value, int significant)
{
    const ConditionName f = familyParameterName(parameter);
    std::string number = "?";
    // A significant of 0 or less asks for the field text instead; a value that is not finite stays
    // '?'.
    if (std::isfinite(value) && significant > 0) {
        number = significantText(value, significant, '.');
    } else if (std::isfinite(value)) {
        number = fieldTextFor(value, '.');
    }
    std::string s = std::string(f.name) + " = " + number;
    if (*f.unit) s += std::string(" ") + f.unit;
    return s;
}

// A cell field is written into a copy of base, a model coefficient into a copy of the physics, and
// in both cases operating stays empty. G and Tc instead have operatingCell work out the cell at
// the new conditions; the condition not varied keeps its default from Conditions. When that fails,
// why is filled and cell is still base.
FamilyCell familyCellOf(const CellParameters& base, int parameter, double value, char decimalMark,
                        const CellPhysics& physics)
{
    FamilyCell out{base, std::nullopt, physics, {}};
    if (parameter < kFieldCount) {
        out.cell.*kParameterFields.at(static_cast<std::size_t>(parameter)).member = value;
        return out;
    }
    if (double* member = physicsMember(out.physics, parameter)) {
        *member = value;
        return out;
    }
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
        const auto invalid = referenceInvalid(base);
        out.why = cellFault && invalid ? referenceMessage(*invalid) : conditionsMessage(operating.why(), base, decimalMark);
        return out;
    }
    // The second diode has to be moved to the same conditions as the cell, or the curve would mix
    // two sets of conditions.
    if (physics.twoDiode()) {
        const auto d2 = secondDiodeAt(base, physics.diode2, conditions);
        if (!d2) {
            out.why = conditionsMessage(d2.why(), base, decimalMark);
            return out;
        }
        out.physics.diode2 = d2.value();
    }
    out.operating = operating.value();
    out.cell = operating.value().cell;
    // operating, copied above, keeps the infinite Rsh; cell gets the largest finite number
    // instead, with which the shunt current is practically nil.
    if (std::isinf(out.cell.Rsh)) out.cell.Rsh = std::numeric_limits<double>::max();  // dark: no shunt
    return out;
}

ReferenceCurve familyCurveOf(const CellParameters& base, int parameter, double value, char decimalMark,
                             const CellPhysics& physics)
{
    const FamilyCell at = familyCellOf(base, parameter, value, decimalMark, physics);
    if (!at.why.empty()) {
        ReferenceCurve c;
        c.error = at.why;
        return c;
    }
    ReferenceCurve c = physicsCurveOf(at.cell, at.physics);
    // Under varied conditions the figures come from the operating cell and replace those of
    // physicsCurveOf; for fields and coefficients operating is empty and the latter stay.
    if (at.operating && c.error.empty())
        c.figures = at.physics.plain() ? operatingFigures(*at.operating)
                                       : operatingFigures(*at.operating, at.physics.breakdown, at.physics.diode2);
    return c;
}

// Reads and checks the texts, then computes the curves into a local vector. A value without a
// curve does not refuse the family: its entry carries the error. From may lie above To, since
// their order is not tested.
Result<Done, Message> Family::set(const CellParameters& base, int parameter, std::string_view fromText, std::string_view toText,
                    std::string_view countText, bool logarithmic, char decimalMark, const CellPhysics& physics)
{
    if (parameter < 0 || parameter >= kFamilyParameterCount) return Message{BRENVIK_TRANSLATE_NOOP("Messages", "Choose a parameter"), {}};
    const auto from = readNumber(fromText, decimalMark);
    if (!from) return entryMessage(EntryWhy{"From", std::string(fromText), from.why()}, kFromWords);
    const auto to = readNumber(toText, decimalMark);
    if (!to) return entryMessage(EntryWhy{"To", std::string(toText), to.why()}, kToWords);
    const auto count = readWholeNumber(trimmed(countText), 1, kMaxFamilyCount);
    if (!count) return entryMessage(EntryWhy{"Count", std::string(countText), count.why()}, kCountWords);
    const int n = static_cast<int>(*count);
    if (logarithmic && (*from <= 0 || *to <= 0))
        return Message{BRENVIK_TRANSLATE_NOOP("Messages", "A logarithmic range holds positive values only (it cannot reach 0 or "
                                                   "below): make From and To greater than 0"),
                {}};

    FamilyRange family{parameter, *from, *to, n, logarithmic};
    std::vector<FamilyCurve> curves;
    curves.reserve(static_cast<std::size_t>(n));
    const ParameterRange range{*from, *to, n, logarithmic};  // the values --vary gives for the same range
    for (int k = 0; k < n; ++k) {
        const double v = range.at(k);
        curves.push_back({v, familyCurveOf(base, parameter, v, decimalMark, physics)});
    }
    // Members change from here on, after the last refusal, so a refused call leaves the earlier
    // family whole.
    range_ = family;
    mark_ = decimalMark;
    curves_ = std::move(curves);
    base_ = base;
    physics_ = physics;
    return Done{};
}

FamilyRange defaultFamilyRange(int parameter)
{
    struct Default {
        double from, to;
        int count;
        bool logarithmic;
    };
    // S, Jo, Jph, Rs, Rsh, n, T, then G and Tc, B, VBR, M, Jo2, n2.
    static constexpr Default defaults[kFamilyParameterCount] = {
        {0.25, 4, 5, true},  {1e-15, 1e-11, 5, true}, {1e-3, 1e-2, 5, true}, {1, 100, 8, true}, {100, 1e6, 5, true},
        {1, 2, 5, false},    {250, 350, 5, false},    {200, 1000, 5, false}, {250, 350, 5, false},
        {0, 0.2, 5, false},  {-15, -5, 5, false},     {2, 5, 4, false},      {1e-10, 1e-6, 5, true}, {1.5, 3, 4, false}};
    // An index outside the table becomes 3, in the returned range too, so the caller gets the Rs
    // row: 1 to 100 in 8 values, logarithmic.
    if (parameter < 0 || parameter >= kFamilyParameterCount) parameter = 3;
    const Default& d = defaults[parameter];
    return {parameter, d.from, d.to, d.count, d.logarithmic};
}

// base_, physics_ and mark_ keep their values; AnalysisModel::familyStale tests for empty curves
// first and so does not compare these leftovers.
void Family::clear()
{
    range_ = FamilyRange{};
    curves_.clear();
}

double Family::sliderValue(int position) const
{
    const double t = std::clamp(position, 0, kSliderSteps) / static_cast<double>(kSliderSteps);
    // Halfway, t is 0.5: a logarithmic 1 to 100 gives 10, a linear 250 to 350 gives 300. set keeps
    // the ratio positive by refusing a logarithmic range with an end at or below 0.
    if (range_.logarithmic) return range_.from * std::pow(range_.to / range_.from, t);
    return range_.from + (range_.to - range_.from) * t;
}

Result<Done, Message> Family::sliderReason(const CellParameters& base, const std::vector<double>& V, double value,
                             std::vector<double>& I) const
{
    const FamilyCell at = familyCellOf(base, range_.parameter, value, mark_);
    I.resize(V.size());
    Message error = at.why;
    if (const auto invalid = referenceInvalid(at.cell); error.empty() && invalid) error = referenceMessage(*invalid);
    if (error.empty())
        if (const auto curve = referenceCurve(at.cell, V, I); !curve) error = referenceMessage(curve.why());
    if (!error.empty()) {
        I.clear();
        return error;
    }
    for (double& x : I) x = -x;
    return Done{};
}

Result<Series, Message> Family::sliderCurve(const CellParameters& base, const CellPhysics& physics,
                                            const std::vector<double>& V, double value) const
{
    const FamilyCell at = familyCellOf(base, range_.parameter, value, mark_, physics);
    // Tested before at.why because sliderReason works out the cell again and reports a refusal
    // itself.
    if (at.physics.plain()) {
        Series s{"", V, {}};
        const auto r = sliderReason(base, V, value, s.I);
        if (!r) return r.why();
        return s;
    }
    if (!at.why.empty()) return at.why;
    return physicsSeriesOf(at.cell, at.physics, V);
}

}  // namespace brenvik::analysis
