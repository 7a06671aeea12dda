// Field texts to numbers and figures to texts: which texts are numbers, the
// exact double each gives, and every character of a figure.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "text/locale_mark.h"
#include "text/numtext.h"
#include "core/errors.h"

using namespace brenvik;

namespace {

// Checks the conversions between field texts and doubles in both directions, down to the last bit
// and the last character. The power-of-ten table behind the scaling is tested first, against exact
// integer arithmetic written here so that the table is not judged by floating-point results of its
// own kind. Parsing, formatting and the decimal mark follow, with the mark passed in by the caller
// or taken from the system locale. The last tests join the directions, reading formatted texts
// back and comparing them with the values they came from.
std::string notANumber(const std::string& text)
{
    return "'" + text + "' は浮動小数点数ではありません";
}

// Keeps failure traces readable for texts of thousands of digits. The tail is kept because the
// exponent stands there: a 1 with 4933 zeros and e-4999 ends in "0000e-4999". Lengths are in
// bytes.
std::string shortened(const std::string& text)
{
    return text.size() <= 40 ? text : text.substr(0, 20) + "..." + text.substr(text.size() - 10);
}

// Comparing bits tells -0.0 from 0.0, which compare equal as doubles.
std::uint64_t bitsOf(double d) { return std::bit_cast<std::uint64_t>(d); }

// --- exact big naturals, for checking the power table independently ---

using Nat = std::vector<std::uint32_t>;  // least significant limb first

// Drops zero limbs at the top, so each number has one form and zero is the empty vector. compare
// relies on this when it looks at the sizes first.
void trim(Nat& a)
{
    while (!a.empty() && a.back() == 0) a.pop_back();
}

// A value below 2^32 leaves a zero high limb, which trim removes; 0 becomes the empty vector.
Nat natFromU64(std::uint64_t v)
{
    Nat a{static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v >> 32)};
    trim(a);
    return a;
}

// Long multiplication by one limb. The 64-bit product plus carry cannot overflow, as (2^32-1)^2 +
// 2^32-1 is below 2^64. For the limb 0xFFFFFFFF and m = 5 it stores 0xFFFFFFFB and carries 4. The
// result is not trimmed, so m must not be 0.
Nat times(Nat a, std::uint32_t m)
{
    std::uint64_t carry = 0;
    for (auto& limb : a) {
        const std::uint64_t t = std::uint64_t{limb} * m + carry;
        limb = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    if (carry) a.push_back(static_cast<std::uint32_t>(carry));
    return a;
}

// bits must not be negative. Whole limbs of the shift become zeros at the bottom and the rest is
// shifted within limbs: 40 bits give one zero limb and a shift by 8.
Nat shiftedLeft(const Nat& a, int bits)
{
    Nat r(static_cast<std::size_t>(bits / 32), 0);
    const int s = bits % 32;
    std::uint32_t carry = 0;
    for (const auto limb : a) {
        r.push_back((limb << s) | carry);
        // When s is 0 nothing crosses into the next limb, and a shift of a 32-bit value by 32
        // would be undefined.
        carry = s ? limb >> (32 - s) : 0;
    }
    // Pushed even when it is 0; trim removes it, and also reduces a shifted zero to the empty
    // vector again.
    r.push_back(carry);
    trim(r);
    return r;
}

// Returns -1, 0 or 1. Both arguments must be trimmed, because a longer vector is taken as the
// larger number without looking at its limbs.
int compare(const Nat& a, const Nat& b)
{
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t k = a.size(); k-- > 0;)
        if (a[k] != b[k]) return a[k] < b[k] ? -1 : 1;
    return 0;
}

// Subtracts limb by limb in signed 64-bit arithmetic, treating limbs that b lacks as 0. For {0, 1}
// minus {1} the lowest limb gives -1, which becomes 2^32-1 with a borrow, and the next gives 1-0-1
// = 0, which trim drops.
Nat minus(Nat a, const Nat& b)  // a >= b
{
    std::int64_t borrow = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        std::int64_t t = std::int64_t{a[k]} - (k < b.size() ? b[k] : 0) - borrow;
        // The borrow must be taken before the next line makes t non-negative.
        borrow = t < 0;
        if (t < 0) t += std::int64_t{1} << 32;
        a[k] = static_cast<std::uint32_t>(t);
    }
    trim(a);
    return a;
}

struct Significand {
    std::uint64_t bits;  // 64-bit significand, leading bit set
    int exponent;        // value = bits * 2^exponent
};

// x must be positive, and long double must have a 64-bit significand, as in the x87 extended
// format. Scaling by 2^64 then gives an integer from 2^63 up to 2^64-1, and the cast loses
// nothing. For x = 1, frexp gives 0.5 and e = 1, so the result is 2^63 with exponent -63.
Significand split(long double x)
{
    int e = 0;
    const long double m = std::frexp(x, &e);  // 0.5 <= m < 1, exact
    return {static_cast<std::uint64_t>(std::ldexp(m, 64)), e - 64};
}

// Whether x is the extended value nearest to 10^p (ties to even).  Works on
// 10^p = 5^p * 2^p and x = M * 2^q, both scaled by 2^-min(p, q).
bool isNearestToPowerOfTen(long double x, int p)
{
    // For 10^28 the exponent is 30 and low is 28. The exact side is then 5^28 and the
    // approximation is the significand times 4. They differ by 1; twice that is 2, below the unit
    // of 4, so the entry is the nearest.
    const Significand s = split(x);
    // Taking the smaller exponent keeps both shifts below non-negative, so everything stays an
    // integer.
    const int low = std::min(p, s.exponent);
    Nat five{1};
    for (int k = 0; k < p; ++k) five = times(five, 5);
    const Nat exact = shiftedLeft(five, p - low);
    const Nat approx = shiftedLeft(natFromU64(s.bits), s.exponent - low);
    // minus needs the larger number first, and the table entry may have been rounded either way.
    const Nat error = compare(exact, approx) >= 0 ? minus(exact, approx) : minus(approx, exact);
    // Half a unit in the last place is 2^(q-1); all scaled by 2^-low.
    const Nat twiceError = shiftedLeft(error, 1);
    const Nat unit = shiftedLeft(Nat{1}, s.exponent - low);
    const int c = compare(twiceError, unit);
    // Exactly half a unit away is right only if the significand is even.
    return c < 0 || (c == 0 && (s.bits & 1) == 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// Power-of-ten factors

TEST(TenPowers, KnownBitPatterns)
{
    // The three tables step by 1, 32 and 512 in the exponent, so mid[15] is 10^480 and big[9] is
    // 10^4608. One factor from each reaches every exponent from 0 to 31 + 480 + 4608 = 5119.
    const TenPowers& t = tenPowers();
    struct Case {
        const char* name;
        long double value;
        std::uint64_t significand;
        int exponent;
    } cases[] = {
        {"10^27 (last exact)", t.small[27], 0xcecb8f27f4200f3aULL, 26},
        {"10^28 (rounded down)", t.small[28], 0x813f3978f8940984ULL, 30},
        {"10^31", t.small[31], 0xfc6f7c4045812296ULL, 39},
        {"10^32 (rounded up)", t.mid[1], 0x9dc5ada82b70b59eULL, 43},
        {"10^64", t.mid[2], 0xc2781f49ffcfa6d5ULL, 149},
        {"10^480", t.mid[15], 0xb83ed8dc0795a262ULL, 1531},
        {"10^512 (rounded up)", t.big[1], 0xe319a0aea60e91c7ULL, 1637},
        {"10^1024", t.big[2], 0xc976758681750c17ULL, 3338},
        {"10^4608", t.big[9], 0xae3511626ed559f0ULL, 15244},
    };
    // The value is split into integers first, so a difference in the last bit cannot be hidden by
    // rounding in a printed or converted number.
    for (const Case& c : cases) {
        const Significand s = split(c.value);
        EXPECT_EQ(s.bits, c.significand) << c.name;
        EXPECT_EQ(s.exponent, c.exponent) << c.name;
    }
}

TEST(TenPowers, EveryFactorIsTheNearestExtended)
{
    // Covers the whole of each table. Entry 0 is 10^0 = 1 in all three, where the error is exactly
    // zero.
    const TenPowers& t = tenPowers();
    for (int k = 0; k < 32; ++k) EXPECT_TRUE(isNearestToPowerOfTen(t.small[k], k)) << "10^" << k;
    for (int j = 0; j < 16; ++j)
        EXPECT_TRUE(isNearestToPowerOfTen(t.mid[j], 32 * j)) << "10^" << 32 * j;
    for (int j = 0; j < 10; ++j)
        EXPECT_TRUE(isNearestToPowerOfTen(t.big[j], 512 * j)) << "10^" << 512 * j;
}

// ---------------------------------------------------------------------------
// Text to number

TEST(ParseFieldNumber, AcceptedTexts)
{
    // The scale is the written exponent less the count of decimals. There are 4901 of them here,
    // so e-219 gives -5120, the first scale cut to zero.
    const std::string longFraction = ".1" + std::string(4900, '0');  // 10^4900 over 10^4901
    struct Case {
        std::string text;
        double expected;
    } cases[] = {
        // The start-up texts: the doubles nearest to the decimals.
        {"0.5", 0.5},
        {"1e-13", 1e-13},
        {"10e-3", 0.01},
        {"10", 10},
        {"50e3", 50000},
        {"1", 1},
        {"300", 300},
        {"  0.5  ", 0.5},
        {"+.5", 0.5},
        {".", 0},
        {"-.", -0.0},
        {"1.", 1},
        {"00012", 12},
        {"1E5", 100000},
        {"1e5", 100000},
        {"1e", 1},
        {"1e+", 1},
        {"1e-", 1},
        {"1e ", 1},
        {"1e0001", 10},
        {"-0", -0.0},
        {"-2.5e-3", -0.0025},
        {".e5", 0},
        {"1e-400", 0},
        {"1e-4999", 0},
        {"-1e-4999", -0.0},
        {"1e308", 1e308},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"2.2250738585072014e-308", std::numeric_limits<double>::min()},
        {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
        {"2e-324", 0},
        {"12345678901234567890", 12345678901234567890.0},
        // The extended intermediate decides, not the exact decimal: these
        // differ from the correctly rounded doubles.
        {"9007199254740993.0000000001", 9007199254740992.0},
        {"7677643869213440e-279", 7.6776438692134404e-264},
        {"1609986058759340e225", 1.6099860587593401e+240},
        {"940968415902320441e-114", 9.409684159023203e-97},
        // The small factor first, then the middle one: 5 x 10^29 x 10^96.
        {"5e125", 0x1.7a2ecc414a03fp+417},
        // A scale of -5120 or below is zero even for a large digit value.
        {longFraction + "e-219", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text «" + shortened(c.text) + "»");
        try {
            // Bits are compared so that "-." and "-0" must give a negative zero, and so that the
            // cases that differ from correct rounding are held to the exact double.
            EXPECT_EQ(bitsOf(parseFieldNumber(c.text, '.')), bitsOf(c.expected));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "threw " << e.what();
        }
    }
}

TEST(ParseFieldNumber, ScaleJustAboveTheCutOffStillScales)
{
    // 10^4900 * 10^-5119: the three largest factors, one after another.
    const double v = parseFieldNumber(".1" + std::string(4900, '0') + "e-218", '.');
    // Scale -218 - 4901 = -5119 is the last before the cut-off. The product of several rounded
    // factors is allowed a relative error of 1e-15, a few spacings of a double.
    EXPECT_NEAR(v, 1e-219, 1e-219 * 1e-15);
}

TEST(ParseFieldNumber, RejectedTexts)
{
    // Only the plain space is dropped at the ends; tabs and wider blanks are refused. An exponent
    // of 5000 is refused in either direction, while 1e-4999 is accepted as zero. 1e4999 passes
    // that limit but exceeds the extended format, whose largest value is about 1.19e4932, and so
    // counts as no number. The last text needs its length given, or it would end at the zero byte.
    const std::string cases[] = {
        "",
        "   ",
        "+",
        "-",
        "+-1",
        "--1",
        "e5",
        "0,5",
        "1,000",
        "1 2",
        "1..5",
        "1.5.",
        "1.5V",
        "1e5e5",
        "1e+-5",
        "INF",
        "NAN",
        "0x10",
        "1e5000",
        "1e-5000",
        "1e00005000",
        "1e4999",
        "2e4932",
        "1" + std::string(4933, '0') + "e-4999",  // the digits alone overflow
        "1" + std::string(4933, '0'),             // ... with no scale to follow
        "\t1",
        "1\t",
        "1\xe3\x80\x80",       // full-width space after the digit
        "\xef\xbc\x90\xef\xbc\x8e\xef\xbc\x95",  // ０．５
        "0.5\xc2\xa0",         // no-break space
        std::string("1\0", 2),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE("text «" + shortened(text) + "»");
        try {
            parseFieldNumber(text, '.');
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            // The message must quote the text whole, however long, with its blanks and any zero
            // byte.
            EXPECT_EQ(e.message(), notANumber(text));
        } catch (const std::exception& e) {
            // Handlers are tried in order, so only an error of another kind gets here.
            ADD_FAILURE() << "wrong error: " << e.what();
        }
    }
}

TEST(ParseFieldNumber, MessagesKeepTheWholeText)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "'' は浮動小数点数ではありません"},
        {"  1 2 ", "'  1 2 ' は浮動小数点数ではありません"},
        {"０．５", "'０．５' は浮動小数点数ではありません"},
    };
    for (const auto& c : cases) {
        try {
            parseFieldNumber(c.text, '.');
            ADD_FAILURE() << c.text << " accepted";
        } catch (const EConvertError& e) {
            // Checks what(), the C string, where the test above compares message().
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(ParseFieldNumber, TooLargeForADoubleIsAnOverflow)
{
    // Finite in the extended format, beyond the double range.
    for (const char* text : {"1e309", "1e0500", "1e00000500", "-1e309", "1.8e308", "1e4932"}) {
        SCOPED_TRACE(text);
        // The error type carries the distinction: a text that is a number but does not fit a
        // double must not be reported as no number. Leading zeros in the exponent do not count, so
        // 1e00000500 is 10^500 and overflows.
        EXPECT_THROW(parseFieldNumber(text, '.'), EOverflow);
    }
}

// ---------------------------------------------------------------------------
// Number to text

TEST(FormatFigure, Figures)
{
    // At most 18 digits are shown: 123456789012.123456789 has 12 before the mark, so only 6 of the
    // 9 decimals remain. From 10^18 on the figure has an exponent and at most 15 digits. Trailing
    // zeros are dropped, and a value rounded to nothing loses its sign: -4e-9 with 8 decimals is
    // "0", while -6e-9 is "-0.00000001".
    struct Case {
        double value;
        int decimals;
        const char* expected;
    } cases[] = {
        {0.0, 8, "0"},
        {-0.0, 9, "0"},
        {0.5, 8, "0.5"},
        {2, 8, "2"},
        {1234.5, 8, "1234.5"},
        {-0.25, 8, "-0.25"},
        {0.125, 9, "0.125"},
        {12345678.123456789, 8, "12345678.12345679"},
        {12345678.123456789, 9, "12345678.123456789"},
        {0.999999999, 8, "1"},
        {0.999999999, 9, "0.999999999"},
        {-0.999999999, 8, "-1"},
        {99.999999996, 8, "100"},
        {6e-9, 8, "0.00000001"},
        {-6e-9, 8, "-0.00000001"},
        {4e-9, 8, "0"},
        {-4e-9, 8, "0"},
        {1e-10, 8, "0"},
        {4e-9, 9, "0.000000004"},
        {1e-10, 9, "0"},
        {5e-9, 8, "0.00000001"},  // K = 0, first digit 5
        {4.9e-10, 9, "0"},
        {1e-300, 9, "0"},
        {std::numeric_limits<double>::denorm_min(), 9, "0"},
        {1.5e17, 8, "150000000000000000"},
        {123456789012.123456789, 9, "123456789012.123459"},  // 18 digits at most
        {1e18, 8, "1E18"},
        {-1e18, 9, "-1E18"},
        {1.5e20, 8, "1.5E20"},
        {123456789012345678901.0, 8, "1.23456789012346E20"},
        {-123456789012345678901.0, 9, "-1.23456789012346E20"},
        {9.999999999999999e22, 8, "1E23"},  // carry out of the fifteenth digit
        {std::numeric_limits<double>::max(), 9, "1.79769313486232E308"},
        // The start-up figures.
        {0.6583652301843624, 8, "0.65836523"},
        {0.004999000001704709, 8, "0.004999"},
        {0.0025135805972003656, 8, "0.00251358"},
        {0.763735172442747, 9, "0.763735172"},
        {5.027161194400731, 9, "5.027161194"},
        {14.97925547913968, 9, "14.979255479"},
        {50009.96926853388, 9, "50009.969268534"},
        {4.222677861793958e-06, 8, "0.00000422"},
    };
    // The hexadecimal form prints the exact double, which a decimal print could round to a
    // neighbour.
    for (const Case& c : cases) {
        EXPECT_EQ(formatFigure(c.value, c.decimals, '.'), c.expected)
            << "value " << std::hexfloat << c.value << " N " << c.decimals;
    }
}

// ---------------------------------------------------------------------------
// The decimal mark

TEST(DecimalMark, CommaWorksBothWays)
{
    try {
        // The chosen mark replaces the point instead of being allowed beside it.
        parseFieldNumber("0.5", ',');
        ADD_FAILURE() << "0.5 accepted with a comma mark";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'0.5' は浮動小数点数ではありません");
    }
    EXPECT_EQ(parseFieldNumber("0,5", ','), 0.5);
    EXPECT_EQ(parseFieldNumber(" -1,25e1 ", ','), -12.5);
    // A mark without digits reads as zero, just as "." does with the point.
    EXPECT_EQ(parseFieldNumber(",", ','), 0);
    EXPECT_THROW(parseFieldNumber("1,5,", ','), EConvertError);

    EXPECT_EQ(formatFigure(0.5, 8, ','), "0,5");
    EXPECT_EQ(formatFigure(-6e-9, 8, ','), "-0,00000001");
    EXPECT_EQ(formatFigure(50009.96926853388, 9, ','), "50009,969268534");
    EXPECT_EQ(formatFigure(1.5e20, 8, ','), "1,5E20");
}

// A mark byte above 0x7F never matches, so no byte of a multi-byte
// character can pass for the mark.
TEST(DecimalMark, NonAsciiMarkByteNeverMatches)
{
    // Each text holds the very byte passed as the mark and is still refused. The literals are
    // split before the 5 because a hexadecimal escape would otherwise take it in as another digit.
    const struct {
        std::string text;
        char mark;
    } cases[] = {
        {"0\xa0" "5", '\xa0'},  // the last byte of a no-break space
        {"1\xb7" "5", '\xb7'},  // Latin-1 middle dot
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text «" + shortened(c.text) + "»");
        try {
            parseFieldNumber(c.text, c.mark);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.message(), notANumber(c.text));
        }
    }
}

// Only a symbol of exactly one ASCII byte becomes the mark. An empty one, two commas, a multi-byte
// character or a single byte above 0x7F falls back to the point.
TEST(DecimalMark, FromTheLocaleSymbol)
{
    EXPECT_EQ(decimalMarkFromSymbol("."), '.');
    EXPECT_EQ(decimalMarkFromSymbol(","), ',');
    EXPECT_EQ(decimalMarkFromSymbol(""), '.');
    EXPECT_EQ(decimalMarkFromSymbol(",,"), '.');
    EXPECT_EQ(decimalMarkFromSymbol("\xd9\xab"), '.');  // Arabic decimal separator
    EXPECT_EQ(decimalMarkFromSymbol("\xb7"), '.');      // one byte, not ASCII
}

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // Keeps the name pointer without copying, so the name must outlive the object; the callers
    // pass literals.
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        // The old value is copied before setenv runs, since setenv may invalidate the pointer from
        // getenv.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    // Runs when the block is left, including by an early return, so a later test sees the
    // environment as it was.
    ~ScopedEnv()
    {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    // Empty optional means the variable was not set. That differs from set to an empty string, and
    // the destructor then removes it.
    std::optional<std::string> old_;
};

// Tried in order until one is installed; systems differ in which they have and in how they spell
// the encoding.
const char* const kCommaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"};

}  // namespace

TEST(DecimalMark, SystemMark)
{
    {
        // LC_ALL overrides LC_NUMERIC and LANG, so the outcome does not depend on the machine's
        // own settings.
        ScopedEnv all("LC_ALL", "C");
        EXPECT_EQ(systemDecimalMark(), '.');
    }
    {
        ScopedEnv all("LC_ALL", "xx_NOWHERE.UTF-8");  // cannot be read
        EXPECT_EQ(systemDecimalMark(), '.');
    }
    for (const char* name : kCommaLocales) {
        // Asks whether the locale is installed without touching the process locale; a null result
        // means it is not.
        locale_t probe = newlocale(LC_NUMERIC_MASK, name, locale_t{});
        if (probe == locale_t{}) continue;
        freelocale(probe);
        ScopedEnv all("LC_ALL", name);
        EXPECT_EQ(systemDecimalMark(), ',') << name;
        // One installed locale is enough. The skip below is reached only if none of the names
        // could be opened.
        return;
    }
    GTEST_SKIP() << "no locale with a comma decimal symbol installed";
}

TEST(DecimalMark, ConversionsIgnoreTheProcessLocale)
{
    // Copied into a string because a later setlocale may overwrite the buffer it returned.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    const char* set = nullptr;
    for (const char* name : kCommaLocales)
        if ((set = std::setlocale(LC_NUMERIC, name)) != nullptr) break;
    // Every attempt failed here, and a failed setlocale changes nothing, so there is nothing to
    // restore.
    if (set == nullptr) GTEST_SKIP() << "no locale with a comma decimal symbol installed";

    EXPECT_EQ(parseFieldNumber("0.5", '.'), 0.5);
    EXPECT_THROW(parseFieldNumber("0,5", '.'), EConvertError);
    EXPECT_EQ(formatFigure(0.5, 8, '.'), "0.5");
    EXPECT_EQ(formatFigure(1.5e20, 8, '.'), "1.5E20");
    // The locale belongs to the whole process and would carry over into later tests. The checks
    // above use EXPECT, so a failed comparison still reaches this line.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// ---------------------------------------------------------------------------
// Round trip: a figure read back lies within half a unit of its last shown
// place, give or take the roundings of the re-read.

TEST(RoundTrip, FigureReadBackIsWithinHalfTheLastPlace)
{
    std::mt19937_64 rng(20240601);
    // Rounded down, this gives decades from 10^-12 up to about 10^16, so the values stay below
    // 10^18 and no text has an exponent. The digit count below relies on that.
    std::uniform_real_distribution<double> decade(-12.0, 17.0);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    for (int i = 0; i < 4000; ++i) {
        const double sign = (rng() & 1) ? -1.0 : 1.0;
        const double x = sign * mantissa(rng) * std::pow(10.0, std::floor(decade(rng)));
        const int decimals = (i % 2) ? 8 : 9;
        const std::string text = formatFigure(x, decimals, '.');
        const double back = parseFieldNumber(text, '.');

        // At most 18 significant digits are shown, so the last place is
        // 10^-N or 10^(E-18), E being the count of integer digits.
        const std::string unsignedText = text[0] == '-' ? text.substr(1) : text;
        // Without a point find gives npos, and substr then returns the whole text.
        const std::string integerPart = unsignedText.substr(0, unsignedText.find('.'));
        // The lone 0 before the mark is not a significant digit, so it counts as none.
        const int E = integerPart == "0" ? 0 : static_cast<int>(integerPart.size());
        // With N = 9 and 4 integer digits this is max(-9, -14), a last place of 10^-9. With 12
        // integer digits it is max(-9, -6), and 10^-6 is the last place shown.
        const double lastPlace = std::pow(10.0, std::max(-decimals, E - 18));
        const double ulp = std::nextafter(std::fabs(x), INFINITY) - std::fabs(x);
        // Half the last place is the rounding of the figure, one ulp covers the final rounding to
        // a double, and the 2^-60 part covers the extended arithmetic of the re-read.
        const double allowed = 0.5 * lastPlace + ulp + std::fabs(x) * 0x1p-60;
        EXPECT_LE(std::fabs(back - x), allowed)
            << "x " << std::hexfloat << x << " text " << text << " read back " << back;
        // Stops at the first failure instead of repeating it for up to 4000 values.
        if (::testing::Test::HasFailure()) break;
    }
}

// A value to N significant digits: rounded, with the decimal mark, and read
// back by the field parser as the double nearest the rounded decimal.
TEST(SignificantText, RoundsAndReadsBack)
{
    // Trailing zeros are not padded: 0.5 to 17 digits stays "0.5". 123456 to 2 digits needs an
    // exponent, "1,2e+05", which has a sign and two digits that the field parser must accept.
    struct Case {
        double value;
        int significant;
        char mark;
        const char* text;
        double reads;
    } cases[] = {
        {0.6789012, 4, '.', "0.6789", 0.6789},
        {0.6789012, 4, ',', "0,6789", 0.6789},
        {1.0000000000000001e-11, 3, '.', "1e-11", 1e-11},
        {-2.345e-5, 2, '.', "-2.3e-05", -2.3e-5},
        {123456.0, 2, ',', "1,2e+05", 1.2e5},
        {0.5, 17, '.', "0.5", 0.5},
    };
    for (const Case& c : cases) {
        const std::string text = significantText(c.value, c.significant, c.mark);
        EXPECT_EQ(text, c.text) << c.value;
        // Compared with the double of the rounded decimal and not with the original value:
        // -2.345e-5 comes back as -2.3e-5. The same mark must be used in both directions.
        EXPECT_EQ(parseFieldNumber(text, c.mark), c.reads) << text;
    }
}
