#include "app/analysis/analysismodel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "text/numtext.h"
#include "text/referencetext.h"
#include "core/errors.h"

namespace brenvik::analysis {

namespace {

const CellParameters& startupCell()
{
    static const CellParameters cell = readFields(kStartupFieldTexts, '.');
    return cell;
}

// The unit as the window writes it.
const char* displayUnit(const char* unit)
{
    const std::string_view u(unit);
    if (u == "cm^2") return "cm²";
    if (u == "A/cm^2") return "A/cm²";
    if (u == "ohm") return "Ω";
    return unit;
}

std::string trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return std::string(s.substr(first, last - first + 1));
}

// A field-syntax number, or the message why it is not one.
std::optional<double> readNumber(std::string_view text, char mark, const char* what, std::string& error)
{
    try {
        return parseFieldNumber(text, mark);
    } catch (const EConvertError&) {
        error = std::string(what) + ": '" + std::string(text) + "' は数値ではありません";
    } catch (const EOverflow&) {
        error = std::string(what) + ": '" + std::string(text) + "' は大きすぎます";
    } catch (const std::exception& e) {
        error = std::string(what) + ": " + e.what();
    }
    return std::nullopt;
}

bool quoteNeeded(std::string_view s) { return s.find_first_of(",\"\n\r") != std::string_view::npos; }

}  // namespace

ReferenceCurve referenceCurveOf(const CellParameters& cell)
{
    ReferenceCurve c;
    c.figures = referenceFigures(cell);
    if (!c.figures.invalid.empty()) {
        c.error = referenceText(c.figures.invalid);
        return c;
    }
    c.V = sweepVoltages();
    std::vector<double> J(c.V.size());
    c.error = referenceText(referenceCurve(cell, c.V, J));
    if (!c.error.empty()) {
        c.V.clear();
        return c;
    }
    c.I.resize(J.size());
    for (std::size_t i = 0; i < J.size(); ++i) c.I[i] = -J[i];
    return c;
}

CurrentUnit currentUnitFor(double maxAbsCurrent)
{
    if (std::isfinite(maxAbsCurrent) && maxAbsCurrent > 1.0) return {1.0, "A"};
    return {1000.0, "mA"};
}

std::string parameterLabel(int parameter)
{
    const ParameterField& f = kParameterFields.at(static_cast<std::size_t>(parameter));
    std::string s = f.name;
    if (*f.unit) s += std::string(" [") + displayUnit(f.unit) + "]";
    return s;
}

std::string parameterValueText(int parameter, double value, int significant)
{
    const ParameterField& f = kParameterFields.at(static_cast<std::size_t>(parameter));
    std::string number = "?";
    if (std::isfinite(value) && significant > 0) {
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, significant);
        number.assign(buf, r.ptr);
    } else if (std::isfinite(value)) {
        number = fieldTextFor(value, '.');
    }
    std::string s = std::string(f.name) + " = " + number;
    if (*f.unit) s += std::string(" ") + displayUnit(f.unit);
    return s;
}

std::string seriesCsv(const std::vector<Series>& series)
{
    std::string out = "series,V,I\n";
    for (const Series& s : series) {
        std::string name = s.name;
        if (quoteNeeded(name)) {
            std::string q = "\"";
            for (char c : name) {
                if (c == '"') q += '"';
                q += c;
            }
            name = q + "\"";
        }
        const std::size_t n = std::min(s.V.size(), s.I.size());
        for (std::size_t i = 0; i < n; ++i) {
            out += name;
            out += ',';
            out += shortestNumberText(s.V[i]);
            out += ',';
            out += shortestNumberText(s.I[i]);
            out += '\n';
        }
    }
    return out;
}

FieldTexts fittedFieldTexts(const FitResult& fit, char decimalMark)
{
    FieldTexts texts;
    for (int i = 0; i < kFieldCount; ++i) texts[i] = fieldTextFor(fit.cell.*kParameterFields[i].member, decimalMark);
    return texts;
}

AnalysisModel::AnalysisModel() : baseCell_(startupCell()), sweepV_(sweepVoltages())
{
    reference_ = referenceCurveOf(baseCell_);
}

void AnalysisModel::setPress(const PressRecord& press)
{
    press_ = press;
    baseCell_ = press.parameters().value_or(startupCell());
    reference_ = press.parameters() ? referenceCurveOf(baseCell_) : ReferenceCurve{};
    if (!press.parameters()) reference_.error = "入力欄を読めなかったため参照曲線はありません";
}

Series AnalysisModel::legacySeries() const
{
    Series s{"旧来の曲線", {}, {}};
    s.V.reserve(press_.points.size());
    s.I.reserve(press_.points.size());
    for (const CurvePoint& p : press_.points) {
        s.V.push_back(p.V);
        s.I.push_back(-p.Jc);
    }
    return s;
}

std::string AnalysisModel::pinCurrent()
{
    if (!press_.pressed()) return "まだ Start が押されていません: ピン留めする曲線がありません";
    if (static_cast<int>(pins_.size()) >= kMaxPins)
        return "ピン留めは " + std::to_string(kMaxPins) + " 本までです: 不要なピンを外してください";
    Pin pin;
    pin.number = nextPin_++;
    pin.press = press_;
    pin.cell = press_.parameters();
    pin.reference = reference_;
    pins_.push_back(std::move(pin));
    relabelPins();
    return {};
}

void AnalysisModel::removePin(int index)
{
    if (index < 0 || index >= static_cast<int>(pins_.size())) return;
    pins_.erase(pins_.begin() + index);
    relabelPins();
}

void AnalysisModel::relabelPins()
{
    // A pin names the parameters that differ from the start-up cell or
    // between the pins; a failed press says how it failed.
    std::array<bool, kFieldCount> shown{};
    const CellParameters* first = nullptr;
    for (const Pin& p : pins_)
        if (p.cell && !first) first = &*p.cell;
    for (int f = 0; f < kFieldCount; ++f) {
        const auto member = kParameterFields[f].member;
        for (const Pin& p : pins_) {
            if (!p.cell) continue;
            if ((*p.cell).*member != startupCell().*member || (*p.cell).*member != first->*member) shown[f] = true;
        }
    }
    for (Pin& p : pins_) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about
        // "literal" + std::string here.
        std::string label = "#";
        label += std::to_string(p.number);
        if (!p.cell) {
            label += " (";
            label += p.press.errorKind;
            label += ')';
        } else {
            std::string parts;
            for (int f = 0; f < kFieldCount; ++f) {
                if (!shown[f]) continue;
                if (!parts.empty()) parts += ", ";
                parts += parameterValueText(f, (*p.cell).*kParameterFields[f].member);
            }
            label += ' ';
            label += parts.empty() ? std::string("起動時の値") : parts;
        }
        p.label = std::move(label);
    }
}

std::string AnalysisModel::setFamily(int parameter, std::string_view fromText, std::string_view toText,
                                     std::string_view countText, bool logarithmic, char decimalMark)
{
    if (parameter < 0 || parameter >= kFieldCount) return "パラメータを選んでください";
    std::string error;
    const auto from = readNumber(fromText, decimalMark, "開始値", error);
    if (!from) return error;
    const auto to = readNumber(toText, decimalMark, "終了値", error);
    if (!to) return error;
    const std::string count = trimmed(countText);
    int n = 0;
    const auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), n);
    if (count.empty() || ec != std::errc() || end != count.data() + count.size() || n < 1 || n > kMaxFamilyCount)
        return "本数: '" + std::string(countText) + "' は 1 から " + std::to_string(kMaxFamilyCount) +
               " までの整数ではありません";
    if (logarithmic && (*from <= 0 || *to <= 0))
        return "対数刻みの範囲は正の値だけです (0 や負の値をまたげません): 開始値と終了値を 0 より大きくしてください";

    FamilySpec family{parameter, *from, *to, n, logarithmic};
    std::vector<FamilyCurve> curves;
    curves.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        const double t = n == 1 ? 0.0 : static_cast<double>(k) / (n - 1);
        const double v = logarithmic ? *from * std::pow(*to / *from, t) : *from + (*to - *from) * t;
        CellParameters cell = baseCell_;
        cell.*kParameterFields[parameter].member = v;
        curves.push_back({v, referenceCurveOf(cell)});
    }
    family_ = family;
    familyCurves_ = std::move(curves);
    return {};
}

void AnalysisModel::clearFamily()
{
    family_ = FamilySpec{};
    familyCurves_.clear();
}

double AnalysisModel::sliderValue(int position) const
{
    const double t = std::clamp(position, 0, kSliderSteps) / static_cast<double>(kSliderSteps);
    if (family_.logarithmic) return family_.from * std::pow(family_.to / family_.from, t);
    return family_.from + (family_.to - family_.from) * t;
}

std::string AnalysisModel::sliderCurve(double value, std::vector<double>& I) const
{
    CellParameters cell = baseCell_;
    cell.*kParameterFields[family_.parameter].member = value;
    I.resize(sweepV_.size());
    std::string error = referenceText(referenceInvalid(cell));
    if (error.empty()) error = referenceText(referenceCurve(cell, sweepV_, I));
    if (!error.empty()) {
        I.clear();
        return error;
    }
    for (double& x : I) x = -x;
    return {};
}

std::string AnalysisModel::loadMeasured(std::string_view csvText, std::string_view fileName, double S)
{
    MeasuredRead read = readMeasuredCurve(csvText, S);
    if (!read.error.empty()) return std::string(fileName) + ": " + read.error;
    if (read.points.empty()) return std::string(fileName) + ": 測定点がありません";
    measured_ = std::move(read.points);
    measuredName_ = std::string(fileName);
    fit_.reset();
    return {};
}

Series AnalysisModel::measuredSeries() const
{
    Series s{"測定 " + measuredName_, {}, {}};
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

std::string AnalysisModel::fit(double S, double T, char decimalMark)
{
    fit_.reset();
    if (measured_.empty()) return "先に測定データ (CSV) を開いてください";
    FitResult r = fitCurve(measured_, S, T, decimalMark);
    if (!r.error.empty()) return "フィットできません: " + r.error;
    fit_ = std::move(r);
    return {};
}

Series AnalysisModel::fittedSeries() const
{
    Series s{"フィット", {}, {}};
    if (!fit_ || measured_.empty()) return s;
    auto [lo, hi] = std::minmax_element(measured_.begin(), measured_.end(),
                                        [](const auto& a, const auto& b) { return a.V < b.V; });
    const double v0 = lo->V, v1 = hi->V;
    constexpr int kPoints = 400;
    std::vector<double> V(kPoints), J(kPoints);
    for (int i = 0; i < kPoints; ++i) V[i] = v0 + (v1 - v0) * i / (kPoints - 1);
    if (!referenceCurve(fit_->cell, V, J).empty()) return s;
    s.V = std::move(V);
    for (double j : J) s.I.push_back(-j);
    return s;
}

}  // namespace brenvik::analysis
