// The --vary text reader and its range on arbitrary bytes: a range whose
// every value is finite, lies between the ends (which are exact), follows
// them in order, and is typed as a field text that reads back the same; or
// a reason that names the text first.
//
// A first byte with its top bit set chooses the decimal mark (its low seven
// bits) and is not part of the text; otherwise the mark is ".".
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/figure_text.h"
#include "core/fields.h"
#include "text/ranges.h"
#include "text/rowcolumns.h"

using namespace brenvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view given(reinterpret_cast<const char*>(data), size);
    char mark = '.';
    if (size > 0 && data[0] >= 0x80) {
        mark = static_cast<char>(data[0] & 0x7F);
        given.remove_prefix(1);
    }
    const auto v = parseVarySpec(given, mark);
    if (!v) {
        if (messageText(v.why()).rfind("'" + std::string(given) + "': ", 0) != 0)
            fuzz::fail("reason does not name the given", messageText(v.why()));
        return 0;
    }
    const ParameterRange& r = v->range;
    if (v->field < 0 || v->field >= kRowColumns || r.count < 1 || r.count > kMaxRangeCount)
        fuzz::fail("field or count out of range", given);
    // One value is FROM; more begin at FROM and end at TO exactly.
    if (r.at(0) != r.from || (r.count > 1 && r.at(r.count - 1) != r.to)) fuzz::fail("ends not exact", given);
    const double lo = std::min(r.from, r.to), hi = std::max(r.from, r.to);
    const bool up = r.to >= r.from;
    double previous = r.from;
    std::vector<long> ks = {1, 2, r.count / 3, r.count / 2, r.count - 3, r.count - 2, r.count - 1};
    std::sort(ks.begin(), ks.end());
    for (const long k : ks) {
        if (k <= 0 || k >= r.count) continue;
        const double x = r.at(k);
        if (!std::isfinite(x) || x < lo || x > hi) fuzz::fail("value outside the ends", given);
        if (up ? x < previous : x > previous) fuzz::fail("values out of order", given);
        previous = x;
        if (fuzz::plainMark(mark) && parseFieldNumber(fieldTextFor(x, mark), mark) != x)
            fuzz::fail("value text does not read back", fieldTextFor(x, mark));
    }
    return 0;
}
