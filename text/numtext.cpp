#include "text/numtext.h"

#include <array>
#include <bit>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/errors.h"
#include "core/xfloat.h"

namespace brenvik {

namespace {


// Exponents of the power-of-ten factors; an exponent written in a text is
// below 5000 and fraction digits count against it, so |scale| stays below
// 5120 and the largest factor is 10^4608.
constexpr int kScaleLimit = 5120;

// A non-negative integer in 32-bit limbs, least significant first.
using BigNat = std::vector<std::uint32_t>;

// n times a factor below 2^32.
void multiplyBy(BigNat& n, std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : n) {
        const std::uint64_t t = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    if (carry != 0) n.push_back(static_cast<std::uint32_t>(carry));
}

// The extended value nearest to n (ties to even), built from a 64-bit
// significand so that no hardware rounding is involved.
ld nearestExtended(const BigNat& n)
{
    const auto bit = [&n](std::int64_t i) { return ((n[i / 32] >> (i % 32)) & 1U) != 0; };
    const std::int64_t bits =
        static_cast<std::int64_t>(n.size() - 1) * 32 + std::bit_width(n.back());
    if (bits <= 64) {
        std::uint64_t v = 0;
        for (std::size_t k = n.size(); k-- > 0;) v = (v << 32) | n[k];
        return static_cast<ld>(v);
    }
    std::int64_t shift = bits - 64;
    std::uint64_t significand = 0;
    for (std::int64_t i = bits - 1; i >= shift; --i) significand = (significand << 1) | bit(i);
    const bool half = bit(shift - 1);
    bool sticky = false;
    for (std::int64_t i = 0; i < shift - 1 && !sticky; ++i) sticky = bit(i);
    if (half && (sticky || (significand & 1U) != 0)) {
        if (++significand == 0) {  // rounded up to the next power of two
            significand = std::uint64_t{1} << 63;
            ++shift;
        }
    }
    return std::ldexp(static_cast<ld>(significand), static_cast<int>(shift));
}

TenPowers buildTenPowers()
{
    // 10^0 .. 10^32 a decade at a time, then 32 decades a step as
    // 10^9 10^9 10^9 10^5, each factor one pass over the limbs.  The table
    // is built at a program's first number; a pass for every decade up to
    // 10^4608 took 0.9 ms (now 0.12), a tenth of a press.
    TenPowers t{};
    BigNat power{1};
    for (int k = 0; k < 32; ++k) {
        t.small[k] = nearestExtended(power);
        multiplyBy(power, 10);
    }
    for (int k = 32; k <= 512 * 9; k += 32) {
        if (k / 32 < 16) t.mid[k / 32] = nearestExtended(power);
        if (k % 512 == 0) t.big[k / 512] = nearestExtended(power);
        for (const std::uint32_t factor : {1000000000U, 1000000000U, 1000000000U, 100000U}) multiplyBy(power, factor);
    }
    t.mid[0] = t.big[0] = 1;
    return t;
}

// Multiplies (s > 0) or divides (s < 0) by ten to the power |s| < 5120, one
// rounded operation per factor, the small factors first.  An overflow shows
// as an infinity in the result.
ld scaleByPowerOfTen(ld v, int s)
{
    const TenPowers& p = tenPowers();
    const int a = s < 0 ? -s : s;
    const ld factors[3] = {p.small[a % 32], p.mid[(a / 32) % 16], p.big[a / 512]};
    for (const ld f : factors) {
        if (f == 1) continue;
        v = s > 0 ? v * f : v / f;
    }
    return v;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int floorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Keeps the first `keep` of the digits, rounding half up on the next one,
// and drops trailing zeros.  A carry out of the first digit leaves the
// single digit 1 one decade higher.  Returns how many digits remain.
int roundDigits(std::array<int, 18>& d, int keep, int& decimalExponent)
{
    if (keep < 18 && d[keep] >= 5) {
        int k = keep - 1;
        while (k >= 0 && d[k] == 9) d[k--] = 0;
        if (k >= 0) {
            ++d[k];
        } else {
            d[0] = 1;
            keep = 1;
            ++decimalExponent;
        }
    }
    while (keep > 0 && d[keep - 1] == 0) --keep;
    return keep;
}

}  // namespace

const TenPowers& tenPowers()
{
    static const TenPowers table = buildTenPowers();
    return table;
}

double parseFieldNumber(std::string_view text, char decimalMark)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    // The mark only ever matches an ASCII byte, so no part of a multi-byte
    // character can pass for it.
    const auto atMark = [&] {
        return i < n && text[i] == decimalMark && static_cast<unsigned char>(text[i]) < 0x80;
    };
    const auto atDigit = [&] { return i < n && isDigit(text[i]); };

    while (i < n && text[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    // Up to 19 digits are held exactly; beyond that every step rounds.
    ld value = 0;
    bool anyMantissa = false;
    std::int64_t fractionDigits = 0;
    while (atDigit()) {
        value = value * 10 + (text[i++] - '0');
        anyMantissa = true;
    }
    if (atMark()) {
        ++i;
        anyMantissa = true;
        while (atDigit()) {
            value = value * 10 + (text[i++] - '0');
            ++fractionDigits;
        }
    }
    if (!anyMantissa) throw EConvertError(std::string(text));

    int exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) exponentNegative = text[i++] == '-';
        // Digits stop being taken once the exponent reaches 500; one left
        // over makes the text fail below.
        while (atDigit() && exponent < 500) exponent = exponent * 10 + (text[i++] - '0');
        if (exponentNegative) exponent = -exponent;
    }

    while (i < n && text[i] == ' ') ++i;
    if (i != n) throw EConvertError(std::string(text));

    if (std::isinf(value)) throw EConvertError(std::string(text));
    const std::int64_t scale = exponent - fractionDigits;
    if (scale <= -kScaleLimit) {
        value = 0;
    } else if (scale != 0) {
        value = scaleByPowerOfTen(value, static_cast<int>(scale));
        if (std::isinf(value)) throw EConvertError(std::string(text));
    }
    if (negative) value = -value;
    return xf::store(value);
}

std::string formatFigure(double value, int decimals, char decimalMark)
{
    if (value == 0) return "0";

    // Eighteen significant digits d[0..17] of |value| and its decimal
    // exponent E: |value| ~ 0.d0d1...d17 * 10^E.  The first estimate of E
    // from the binary exponent is low by at most one.
    const int binaryExponent = std::ilogb(value);  // exact for subnormals too
    int E = floorDiv(binaryExponent * 19728, 65536) + 1;
    ld scaled = std::nearbyint(scaleByPowerOfTen(std::fabs(static_cast<ld>(value)), 18 - E));
    if (scaled >= 1e18L) {
        scaled = std::nearbyint(scaled / 10);
        ++E;
    }
    // Below 2^64 here, so the conversion is exact.
    auto integer = static_cast<std::uint64_t>(scaled);
    std::array<int, 18> d{};
    for (int k = 17; k >= 0; --k) {
        d[k] = static_cast<int>(integer % 10);
        integer /= 10;
    }

    std::string out;
    if (value < 0) out += '-';

    if (E > 18) {
        // Too large for plain digits: fifteen significant digits and a power.
        const int k = roundDigits(d, 15, E);
        out += static_cast<char>('0' + d[0]);
        if (k > 1) {
            out += decimalMark;
            for (int j = 1; j < k; ++j) out += static_cast<char>('0' + d[j]);
        }
        out += 'E';
        out += std::to_string(E - 1);
        return out;
    }

    int keep = E + decimals;
    if (keep < 0) return "0";
    if (keep > 18) keep = 18;
    const int k = roundDigits(d, keep, E);
    if (k == 0) return "0";  // rounded away entirely: no sign either

    if (E >= k) {
        for (int j = 0; j < k; ++j) out += static_cast<char>('0' + d[j]);
        out.append(static_cast<std::size_t>(E - k), '0');
    } else if (E > 0) {
        for (int j = 0; j < E; ++j) out += static_cast<char>('0' + d[j]);
        out += decimalMark;
        for (int j = E; j < k; ++j) out += static_cast<char>('0' + d[j]);
    } else {
        out += '0';
        out += decimalMark;
        out.append(static_cast<std::size_t>(-E), '0');
        for (int j = 0; j < k; ++j) out += static_cast<char>('0' + d[j]);
    }
    return out;
}

std::string fieldTextFor(double value, char decimalMark)
{
    std::string text;
    appendFieldText(text, value, decimalMark);
    return text;
}

void appendFieldText(std::string& out, double value, char decimalMark)
{
    // std::to_chars is locale-free; its shortest form reads back under
    // round-to-nearest, but the field parser rounds through the extended
    // format, so each candidate is checked with the parser itself.
    if (!std::isfinite(value)) {
        out += std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
        return;
    }
    char buf[64];
    std::size_t size = 0;
    for (int digits = 0; digits <= 17; ++digits) {
        const auto r = digits == 0 ? std::to_chars(buf, buf + sizeof buf, value)
                                   : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
        size = static_cast<std::size_t>(r.ptr - buf);
        std::replace(buf, r.ptr, '.', decimalMark);
        try {
            const double back = parseFieldNumber(std::string_view(buf, size), decimalMark);
            if (back == value && std::signbit(back) == std::signbit(value)) break;
        } catch (const Exception&) {
        }
    }
    out.append(buf, size);
}

std::string significantText(double value, int significant, char decimalMark)
{
    char buf[64];  // sign, 17 digits, point, "e-308": well within
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, significant);
    std::string text(buf, r.ptr);
    std::replace(text.begin(), text.end(), '.', decimalMark);
    return text;
}

}  // namespace brenvik
