#include "text/ranges.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/conditions.h"
#include "core/fields.h"
#include "text/rowcolumns.h"
#include "text/numtext.h"
#include "text/readers.h"

namespace brenvik {

namespace {

// Whole powers of ten whose field text "1e<k>" reads as a double other than
// zero: the double range ends near 1.8e308 and its smallest subnormal is
// about 4.9e-324.
constexpr int kLowestDecade = -323;
constexpr int kHighestDecade = 308;

// The value of the field text "1e<k>": the one a user means by a power of ten.
// NaN if the reader refuses it (it should not within the decades above).
double powerOfTen(int k)
{
    const auto v = readNumber("1e" + std::to_string(k), '.');
    return v ? *v : std::nan("");
}

// log10(v), exactly k when v is the power of ten "1e<k>" (log10 itself may
// be one unit off in the last place there).
double decadeOf(double v)
{
    const double guess = std::round(std::log10(v));
    if (guess >= kLowestDecade && guess <= kHighestDecade && powerOfTen(static_cast<int>(guess)) == v) return guess;
    return std::log10(v);
}

// 10^x, exactly "1e<x>" for a whole x.
double tenTo(double x)
{
    if (x == std::floor(x) && x >= kLowestDecade && x <= kHighestDecade) {
        const double p = powerOfTen(static_cast<int>(x));
        if (!std::isnan(p)) return p;
    }
    return std::pow(10.0, x);
}

std::vector<std::string_view> splitAtColons(std::string_view s)
{
    std::vector<std::string_view> parts;
    for (std::size_t p; (p = s.find(':')) != std::string_view::npos; s.remove_prefix(p + 1))
        parts.push_back(s.substr(0, p));
    parts.push_back(s);
    return parts;
}

Message why(const char* text, std::string_view given, std::string extra = {})
{
    return Message{text, {std::string(given), std::move(extra)}};
}

}  // namespace

double ParameterRange::at(long k) const
{
    if (k <= 0 || count <= 1) return from;
    if (k >= count - 1) return to;
    const double t = static_cast<double>(k) / static_cast<double>(count - 1);
    // The exact value lies between the ends; rounding (of log10 and pow
    // above all) may push it an ulp or so beyond: 5:5:3:log would give
    // 5.000000000000001.
    const double lo = std::min(from, to), hi = std::max(from, to);
    if (logarithmic) {
        const double a = decadeOf(from);
        return std::clamp(tenTo(a + (decadeOf(to) - a) * t), lo, hi);
    }
    const double span = to - from;
    if (std::isfinite(span)) return std::clamp(from + span * t, lo, hi);
    // Ends of opposite signs beyond half the double range: half the span is
    // finite, and so is each partial sum (each lies between the ends).
    const double half = (to * 0.5 - from * 0.5) * t;
    return std::clamp(from + half + half, lo, hi);
}

Result<VarySpec, Message> parseVarySpec(std::string_view given, char decimalMark)
{
    VarySpec v;
    const auto eq = given.find('=');
    std::string_view name = eq == std::string_view::npos ? std::string_view() : given.substr(0, eq);
    // NAME[K]: an item of a list.
    std::optional<std::string_view> item;
    if (const auto open = name.find('['); open != std::string_view::npos && name.back() == ']') {
        item = name.substr(open + 1, name.size() - open - 2);
        name = name.substr(0, open);
    }
    v.field = eq == std::string_view::npos ? -1 : varyNameIndex(name);
    if (v.field < 0) return why(BRENVIK_TRANSLATE_NOOP("Messages", "'%1': NAME must be one of %2"), given, varyNameList());
    if (v.field == kRowCellIrradiance) {
        const auto k = readWholeNumber(item.value_or(std::string_view()), 1, kMaxSeriesCells);
        if (!k)
            return why(BRENVIK_TRANSLATE_NOOP("Messages",
                                              "'%1': cell-irradiance[K] varies item K of --cell-irradiance (K from 1)"),
                       given);
        v.item = static_cast<int>(*k - 1);
    } else if (item) {
        return why(BRENVIK_TRANSLATE_NOOP("Messages", "'%1': only cell-irradiance[K] names an item"), given);
    }
    const auto parts = splitAtColons(given.substr(eq + 1));
    v.range.logarithmic = parts.size() == 4 && parts[3] == "log";
    if (parts.size() != 3 && !v.range.logarithmic)
        return why(BRENVIK_TRANSLATE_NOOP("Messages", "'%1': expected NAME=FROM:TO:COUNT or NAME=FROM:TO:COUNT:log"),
                   given);
    const auto from = readNumber(parts[0], decimalMark);
    const auto to = readNumber(parts[1], decimalMark);
    if (!from || !to)  // not a number, or beyond the double range
        return why(BRENVIK_TRANSLATE_NOOP("Messages", "'%1': FROM and TO must be numbers"), given);
    v.range.from = *from;
    v.range.to = *to;
    const auto count = readWholeNumber(parts[2], 1, kMaxRangeCount);
    if (!count)
        return why(BRENVIK_TRANSLATE_NOOP("Messages", "'%1': COUNT must be a whole number from 1 to %2"), given,
                   std::to_string(kMaxRangeCount));
    v.range.count = *count;
    if (v.range.logarithmic && !(v.range.from > 0 && v.range.to > 0))
        return why(BRENVIK_TRANSLATE_NOOP("Messages", "'%1': a log range needs FROM and TO above zero"), given);
    return v;
}

}  // namespace brenvik
