#include "analysis/measuredfit.h"

#include <algorithm>
#include <cmath>

#include "core/fields.h"
#include "text/fittext.h"
#include "text/measured.h"
#include "text/numtext.h"

namespace brenvik::analysis {

int supportedDigits(double value, const ParameterInterval& interval)
{
    const double halfWidth = (interval.hi - interval.lo) / 2;
    if (!std::isfinite(value) || value == 0 || !std::isfinite(halfWidth) || halfWidth < 0) return kUnsupportedDigits;
    if (halfWidth == 0) return kMaxSignificantDigits;  // the data pin the value exactly
    // Decades from the value's leading digit down to the half-width's, and
    // one guard digit.
    const int digits = static_cast<int>(std::floor(std::log10(std::fabs(value)))) -
                       static_cast<int>(std::floor(std::log10(halfWidth))) + 2;
    return std::clamp(digits, 1, kMaxSignificantDigits);
}

FieldTexts fittedFieldTexts(const FitResult& fit, char decimalMark, FitDigits digits)
{
    FieldTexts texts;
    for (int i = 0; i < kFieldCount; ++i) texts[i] = fieldTextFor(fit.cell.*kParameterFields[i].member, decimalMark);
    if (digits == FitDigits::Exact) return texts;
    for (std::size_t k = 0; k < kCellParameterFields.size(); ++k) {
        const int field = kCellParameterFields[k];
        const double value = fit.cell.*kParameterFields[field].member;
        texts[field] = significantText(value, supportedDigits(value, fit.interval[k]), decimalMark);
    }
    return texts;
}

Result<Done, Message> MeasuredFit::load(std::string_view csvText, std::string_view fileName, double S)
{
    auto read = readMeasuredCurve(csvText, MeasuredReadOptions{S, std::nullopt});
    if (!read) {
        reason_ = read.why();
        return reason_;
    }
    measuredLines_ = std::move(read.value().lines);
    measured_ = std::move(read.value().points);
    measuredName_ = std::string(fileName);
    fit_.reset();
    return Done{};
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
        flip = nearest->I < 0;
    }
    for (const MeasuredPoint& p : measured_) {
        s.V.push_back(p.V);
        s.I.push_back(flip ? -p.I : p.I);
    }
    return s;
}

Result<Done, Message> MeasuredFit::fit(double S, double T)
{
    fit_.reset();
    if (measured_.empty()) return Message{BRENVIK_TRANSLATE_NOOP("Messages", "Open a measured curve (CSV) first"), {}};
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
    auto [lo, hi] = std::minmax_element(measured_.begin(), measured_.end(),
                                        [](const auto& a, const auto& b) { return a.V < b.V; });
    const double v0 = lo->V, v1 = hi->V;
    constexpr int kPoints = 400;
    std::vector<double> V(kPoints), J(kPoints);
    for (int i = 0; i < kPoints; ++i) V[i] = v0 + (v1 - v0) * i / (kPoints - 1);
    if (!referenceCurve(fit_->cell, V, J)) return s;
    s.V = std::move(V);
    for (double j : J) s.I.push_back(-j);
    return s;
}

}  // namespace brenvik::analysis
