// What a figure text may look like, and how close it must read back; shared
// by the fuzz targets.  A broken rule prints the case and aborts, which
// libFuzzer reports as a crash with the input that caused it.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "text/numtext.h"
#include "core/errors.h"

namespace brenvik::fuzz {

[[noreturn]] inline void fail(const char* what, std::string_view detail)
{
    std::fprintf(stderr, "FAILED: %s [%.*s]\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

inline std::string bitsOf(double value)
{
    unsigned long long bits;
    std::memcpy(&bits, &value, sizeof bits);
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%016llx", bits);
    return buf;
}

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Marks for which a text can be read unambiguously: not a digit and not an
// exponent letter (the conversions accept any ASCII mark, but with those the
// text is not the number it looks like).
inline bool plainMark(char mark) { return !isDigit(mark) && mark != 'e' && mark != 'E'; }

// Checks a text of formatFigure(value, decimals, mark): it reads back, has
// the allowed form, and is close to value: within half a unit of the last
// decimal place for plain texts, within half a unit of the fifteenth
// significant digit for the large-number form.  The slack covers the
// reading's own rounding to double.  With an exponent letter as the mark
// the text still reads, though not as the number it shows, so only that is
// checked; with a digit as the mark (no locale has one) the digits run
// together and nothing is checked.
inline void checkFigureText(double value, int decimals, char mark, const std::string& text)
{
    if (isDigit(mark)) return;
    const std::string context = bitsOf(value) + " N=" + std::to_string(decimals) + " -> " + text;

    // Every figure text reads back, but for the few doubles next to the
    // largest one: their fifteen digits round up beyond the double range
    // (1.79769313486232E308), and reading that is an overflow.
    double back;
    try {
        back = parseFieldNumber(text, mark);
    } catch (const EOverflow&) {
        if (std::fabs(value) >= 1.797693134862315e308) return;
        fail("figure text reads back as an overflow", context);
    } catch (const Exception&) {
        fail("figure text does not read back", context);
    }
    if (!plainMark(mark)) return;

    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    const std::size_t intStart = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    const std::size_t intDigits = i - intStart;
    if (intDigits == 0) fail("no integer digit", context);

    std::size_t fracDigits = 0;
    if (i < text.size() && text[i] == mark) {
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i, ++fracDigits;
        if (fracDigits == 0) fail("decimal mark without digits", context);
        if (text[i - 1] == '0') fail("trailing zero", context);
    }
    const bool large = i < text.size() && text[i] == 'E';
    if (large) {
        // d[.ddd]E<power>: one leading digit, at most fifteen in all, a power
        // of at least 18 without sign or leading zero.
        if (intDigits != 1 || text[intStart] == '0') fail("bad leading digit of the large form", context);
        if (fracDigits > 14) fail("more than fifteen digits in the large form", context);
        const std::size_t powerStart = ++i;
        while (i < text.size() && isDigit(text[i])) ++i;
        const std::string_view power(text.data() + powerStart, i - powerStart);
        if (power.empty() || power[0] == '0' || power.size() > 3) fail("bad power", context);
        if (std::atoi(std::string(power).c_str()) < 18) fail("large form below 1E18", context);
        if (std::fabs(value) < 1e18) fail("large form for a value below 10^18", context);
    } else {
        if (intDigits > 1 && text[intStart] == '0') fail("leading zero", context);
        if (fracDigits > static_cast<std::size_t>(decimals)) fail("too many decimals", context);
        if (intDigits > 18) fail("more than eighteen integer digits", context);
        if (std::fabs(value) >= 1e18) fail("plain form for a value of 10^18 or more", context);
        if (negative && intDigits == 1 && text[intStart] == '0' && fracDigits == 0) fail("negative zero text", context);
    }
    if (i != text.size()) fail("characters after the number", context);
    if (text != "0" && (value < 0) != negative) fail("wrong sign", context);

    const long double error = std::fabs(static_cast<long double>(back) - value);
    const long double magnitude = std::fabs(static_cast<long double>(value));
    const long double bound = large ? magnitude * 5.0e-15L + magnitude * 0x1p-50L
                                    : 0.5L * std::pow(10.0L, -decimals) + magnitude * 0x1p-50L;
    if (!(error <= bound)) fail("figure text reads back too far from the value", context);
}

}  // namespace brenvik::fuzz
