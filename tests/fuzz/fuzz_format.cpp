// formatFigure on arbitrary finite doubles, with 8 and 9 decimals: the text
// has the allowed form and reads back to the value (see figure_text.h).
// Input: the double's eight bytes; a ninth byte with its low bit set
// chooses "," as the decimal mark.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "tests/fuzz/figure_text.h"

using namespace brenvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < sizeof(double)) return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    if (!std::isfinite(value)) return 0;  // figures are always finite
    const char mark = size > sizeof value && (data[sizeof value] & 1) ? ',' : '.';
    for (int decimals : {8, 9}) fuzz::checkFigureText(value, decimals, mark, formatFigure(value, decimals, mark));
    return 0;
}
