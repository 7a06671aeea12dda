/*
 * Keeps one measured curve together with its fit, and turns both into chart series and field
 * texts. Reading runs from load() through reread() to setPoints(), which replaces the points and
 * drops any fit made on the old ones. A fit then works on the stored points: a two-diode fit fills
 * both fit2_ and fit_, a single-diode fit only fit_. series() takes its sign from fit_ when there
 * is one, so measured and fitted curves share one sign on the chart.
 */
#include "analysis/measuredfit.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>

#include "core/fields.h"
#include "text/fittext.h"
#include "text/measured.h"
#include "text/numtext.h"

namespace brenvik::analysis {

// Example: 0.0345 with a half-width of 0.0012 has leading digits in decades -2 and -3, so -2 + 3 +
// 2 = 3 digits, and the last one kept is the guard digit.
int supportedDigits(double value, const ParameterInterval& interval)
{
    const double halfWidth = (interval.hi - interval.lo) / 2;
    // The logarithms below need finite, nonzero arguments: log10(0) is minus infinity, which has
    // no valid conversion to int. An interval open on either side ends here through its infinite
    // half-width.
    if (!std::isfinite(value) || value == 0 || !std::isfinite(halfWidth) || halfWidth < 0) return kUnsupportedDigits;
    if (halfWidth == 0) return kMaxSignificantDigits;  // the data pin the value exactly
    // Decades from the value's leading digit down to the half-width's, and
    // one guard digit.
    const int digits = static_cast<int>(std::floor(std::log10(std::fabs(value)))) -
                       static_cast<int>(std::floor(std::log10(halfWidth))) + 2;
    // A half-width far above the value would give no digits: 3 with a half-width of 500 yields 0 -
    // 2 + 2 = 0, raised to 1.
    return std::clamp(digits, 1, kMaxSignificantDigits);
}

FieldTexts fittedFieldTexts(const FitResult& fit, char decimalMark, FitDigits digits)
{
    FieldTexts texts;
    // All seven start exact; the loop below overwrites only the fitted ones, which leaves S and T
    // untouched.
    for (int i = 0; i < kFieldCount; ++i) texts[i] = fieldTextFor(fit.cell.*kParameterFields[i].member, decimalMark);
    if (digits == FitDigits::Exact) return texts;
    for (std::size_t k = 0; k < kCellParameterFields.size(); ++k) {
        const int field = kCellParameterFields[k];
        const double value = fit.cell.*kParameterFields[field].member;
        // Intervals are indexed by position k in kCellParameterFields, not by field index.
        texts[field] = significantText(value, supportedDigits(value, fit.interval[k]), decimalMark);
    }
    return texts;
}

TwoDiodeTexts fittedTwoDiodeTexts(const TwoDiodeFit& fit, char decimalMark, FitDigits digits)
{
    // The seven fields as a single-diode fit of the two-diode cell gives
    // them: Jo, Jph, Rs, Rsh, n in kCellParameterFields order.
    FitResult cell;
    cell.cell = fit.cell;
    const int order[] = {kFit2Jo, kFit2Jph, kFit2Rs, kFit2Rsh, kFit2N};
    // The copy below runs over `order`, so a size mismatch would leave intervals unset or write
    // past the array.
    static_assert(std::size(order) == std::tuple_size_v<decltype(cell.interval)>);
    for (std::size_t k = 0; k < std::size(order); ++k) cell.interval[k] = fit.interval[static_cast<std::size_t>(order[k])];
    TwoDiodeTexts t{fittedFieldTexts(cell, decimalMark, digits), fieldTextFor(fit.diode2.Jo2, decimalMark),
                    fieldTextFor(fit.diode2.n2, decimalMark)};
    if (digits == FitDigits::Supported)
        t.Jo2 = significantText(fit.diode2.Jo2, supportedDigits(fit.diode2.Jo2, fit.interval[kFit2Jo2]), decimalMark);
    return t;
}

Result<Done, Message> MeasuredFit::load(std::string_view csvText, std::string_view fileName, double S,
                                        const MeasuredChoice& choice)
{
    // Stored before parsing, so a refused file can still be read again with other columns. The
    // name must not be empty, since hasTried() tests it.
    triedText_ = std::string(csvText);
    triedName_ = std::string(fileName);
    return reread(choice, S);
}

Result<Done, Message> MeasuredFit::reread(const MeasuredChoice& choice, double S)
{
    if (!hasTried()) return Message{BRENVIK_TRANSLATE_NOOP("Messages", "Open a measured curve (CSV) first"), {}};
    auto read = readMeasuredCurve(triedText_, MeasuredReadOptions{S, choice.columns, choice.voltageUnit, choice.currentUnit});
    if (!read) {
        reason_ = read.why();
        return reason_;
    }
    // Must come before choice_ is assigned, because setPoints() resets the choice. It is reached
    // only after a successful read, which keeps the previous curve on error.
    setPoints(std::move(read.value().points), std::move(read.value().lines), triedName_);
    choice_ = choice;
    return Done{};
}

void MeasuredFit::setPoints(std::vector<MeasuredPoint> points, std::vector<long> lines, std::string_view name)
{
    measuredLines_ = std::move(lines);
    measured_ = std::move(points);
    measuredName_ = std::string(name);
    choice_ = {};
    fit_.reset();
    fit2_.reset();
}

Result<std::vector<std::string>, Message> MeasuredFit::triedColumns() const
{
    if (!hasTried()) return Message{BRENVIK_TRANSLATE_NOOP("Messages", "Open a measured curve (CSV) first"), {}};
    const auto probe = probeMeasuredColumns(triedText_);
    if (!probe) return probe.why();
    // Sized by the larger count, so columns beyond the header keep empty names.
    std::vector<std::string> columns(std::max(probe->columnCount, probe->header.size()));
    for (std::size_t k = 0; k < probe->header.size(); ++k) columns[k] = probe->header[k];
    return columns;
}

Series MeasuredFit::series() const
{
    Series s{"measured " + measuredName_, {}, {}};
    if (measured_.empty()) return s;
    // Shown photocurrent-positive: the fit's finding, else the sign of the
    // point nearest 0 V.
    bool flip;
    if (fit_) {
        flip = fit_->convention == SignConvention::ProgramSign;
    } else {
        const auto nearest = std::min_element(measured_.begin(), measured_.end(), [](const auto& a, const auto& b) {
            return std::fabs(a.V) < std::fabs(b.V);
        });
        // One sign holds for the whole curve: if the nearest point reads -0.03, every current is
        // negated. A current of exactly 0 there leaves the signs as read.
        flip = nearest->I < 0;
    }
    for (const MeasuredPoint& p : measured_) {
        s.V.push_back(p.V);
        s.I.push_back(flip ? -p.I : p.I);
    }
    return s;
}

Result<Done, Message> MeasuredFit::fit(double S, double T, bool twoDiode)
{
    // Both go first, so neither a failure nor a switch to the single-diode fit leaves an older
    // result behind.
    fit_.reset();
    fit2_.reset();
    if (measured_.empty()) return Message{BRENVIK_TRANSLATE_NOOP("Messages", "Open a measured curve (CSV) first"), {}};
    if (twoDiode) {
        auto r2 = fitTwoDiode(measured_, S, T);
        if (!r2) {
            reason_ = fitWhyMessage(r2.why());
            return reason_;
        }
        fit2_ = std::move(r2.value());
        // Copied so that result() and the sign choice in series() work the same after either kind
        // of fit.
        fit_ = fit2_->single;
        return Done{};
    }
    auto r = fitCurve(measured_, S, T);
    if (!r) {
        reason_ = fitWhyMessage(r.why());
        return reason_;
    }
    fit_ = std::move(r.value());
    return Done{};
}

Series MeasuredFit::fittedSeries() const
{
    Series s{"fit", {}, {}};
    if (!fit_ || measured_.empty()) return s;
    // The points need not be sorted by voltage, so the ends are searched for.
    auto [lo, hi] = std::minmax_element(measured_.begin(), measured_.end(),
                                        [](const auto& a, const auto& b) { return a.V < b.V; });
    const double v0 = lo->V, v1 = hi->V;
    constexpr int kPoints = 400;
    std::vector<double> V(kPoints), J(kPoints);
    // Dividing by kPoints - 1 puts the first and last samples at the two ends of the measured
    // range.
    for (int i = 0; i < kPoints; ++i) V[i] = v0 + (v1 - v0) * i / (kPoints - 1);
    if (fit2_) {
        const auto I = breakdownCurve(ReverseCell{fit2_->cell, {}, 1}, V, fit2_->diode2);
        if (!I) return s;
        for (std::size_t i = 0; i < V.size(); ++i) {
            if (!I.value()[i]) continue;
            s.V.push_back(V[i]);
            s.I.push_back(-*I.value()[i]);
        }
        return s;
    }
    // If the solver fails, the series comes back named but without points.
    if (!referenceCurve(fit_->cell, V, J)) return s;
    s.V = std::move(V);
    for (double j : J) s.I.push_back(-j);
    return s;
}

}  // namespace brenvik::analysis
