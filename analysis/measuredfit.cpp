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

Result<Done, Message> MeasuredFit::load(std::string_view csvText, std::string_view fileName, double S,
                                        const MeasuredChoice& choice)
{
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
}

Result<std::vector<std::string>, Message> MeasuredFit::triedColumns() const
{
    if (!hasTried()) return Message{BRENVIK_TRANSLATE_NOOP("Messages", "Open a measured curve (CSV) first"), {}};
    const auto probe = probeMeasuredColumns(triedText_);
    if (!probe) return probe.why();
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
