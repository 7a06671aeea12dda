// The two conversions between field texts and numbers.
//
// Both are defined down to the rounding of every digit, in the 80-bit
// extended format, so that a field text always gives the same double and a
// figure always gives the same characters.  Neither looks at the process
// locale: the decimal mark is passed in (see locale_mark.h for where the
// program gets it from).
#pragma once

#include <string>
#include <string_view>

namespace brenvik {

// Reads the whole text of an input field as a number.  Throws EConvertError
// (message built from the untrimmed text) for a text that is not a number
// and EOverflow for a number beyond the double range; nothing else.
double parseFieldNumber(std::string_view text, char decimalMark);

// Writes a finite figure with at most `decimals` decimal places (8 or 9),
// half away from zero at the last place, without trailing zeros; figures of
// 10^18 and above are written as "d.dddE<power>".  Never throws.
std::string formatFigure(double value, int decimals, char decimalMark);

// The shortest text (with `decimalMark`) that parseFieldNumber reads back
// as exactly `value`: what a generated or fitted value is typed as.  For the
// rare double that no text of up to 17 digits reads back to, the 17-digit
// text nearest it.  Also the text of every number the program writes to a
// file or a terminal, so that any number shown can be typed back.  A value
// that is not finite gives "inf", "-inf" or "nan" (which no field reads).
std::string fieldTextFor(double value, char decimalMark);
// The same appended to `out` (a table's rows, written into one buffer
// without a string per number).
void appendFieldText(std::string& out, double value, char decimalMark);

// `value` rounded to `significant` digits (1 to 17; std::to_chars's general
// form, which parseFieldNumber reads), with `decimalMark`: what a value is
// shown as when only some of its digits mean something (a fitted value to
// what its interval supports, a family's label, a figure in a message).
// `value` must be finite.
std::string significantText(double value, int significant, char decimalMark);

// The extended values nearest to the powers of ten that both conversions
// scale by: ten to the power a is applied as small[a % 32],
// mid[(a / 32) % 16] and big[a / 512].
struct TenPowers {
    long double small[32];  // 10^k
    long double mid[16];    // 10^(32 j)
    long double big[10];    // 10^(512 j)
};

const TenPowers& tenPowers();

}  // namespace brenvik
