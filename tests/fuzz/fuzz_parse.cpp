// parseFieldNumber on arbitrary bytes: a finite double, EConvertError naming
// the whole text, or EOverflow, and nothing else.  What it accepts, written
// as a figure (N = 9) and read again, is accepted again and close to itself
// (see figure_text.h for the exceptions).
//
// A first byte with its top bit set chooses the decimal mark (its low seven
// bits: any ASCII character, as a locale may give) and is not part of the
// text; otherwise the mark is ".".
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/fuzz/figure_text.h"

using namespace brenvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    char mark = '.';
    if (size > 0 && data[0] >= 0x80) {
        mark = static_cast<char>(data[0] & 0x7F);
        text.remove_prefix(1);
    }

    double value;
    try {
        value = parseFieldNumber(text, mark);
    } catch (const EConvertError& e) {
        if (e.message() != "'" + std::string(text) + "' は浮動小数点数ではありません")
            fuzz::fail("message does not carry the whole text", e.message());
        return 0;
    } catch (const EOverflow&) {
        return 0;
    }
    // Anything else thrown escapes: libFuzzer reports it.
    if (!std::isfinite(value)) fuzz::fail("non-finite value", text);

    fuzz::checkFigureText(value, 9, mark, formatFigure(value, 9, mark));
    return 0;
}
