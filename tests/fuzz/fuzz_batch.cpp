// A batch file's bytes through to the presses of its rows: the check
// accepts the table (as many rows as it counted, each with one cell per
// column, the other fields at their start-up texts) or says why; the first
// rows then press as the Start command does, ending in a result or one of
// the program's own errors (any other exception escapes to the fuzzer).
#include <algorithm>
#include <cstdint>
#include <string>

#include "command/startcommand.h"
#include "plot/nullcanvas.h"
#include "support/faults.h"
#include "tests/fuzz/figure_text.h"
#include "text/batchtable.h"

using namespace brenvik;

namespace {

// Rows pressed per input: a press is a whole sweep; the table's checks are
// what the other rows would add.
constexpr long kPressedRows = 2;

void checkRow(const BatchTable& table, const RowTexts& texts, std::string_view bytes)
{
    for (int f = 0; f < kFieldCount; ++f) {
        const bool column = std::find(table.columns.begin(), table.columns.end(), f) != table.columns.end();
        if (!column && texts[f] != kStartupFieldTexts[f]) fuzz::fail("a field without a column changed", bytes);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto table = checkBatchTable(bytes);
    if (!table) {
        if (messageText(table.why()).empty()) fuzz::fail("no reason", bytes);
        return 0;
    }
    BatchRows rows(*table);
    const RowTexts defaults = rowWithFields(kStartupFieldTexts);
    RowTexts texts;
    long count = 0;
    for (; rows.next(defaults, texts); ++count) {
        checkRow(*table, texts, bytes);
        if (count >= kPressedRows) continue;
        NullCanvas canvas;
        faultKindOf([&] { runStartCommand(rowFields(texts), canvas, StartOptions{}); });
    }
    if (count != table->rows) fuzz::fail("rows differ from those checked", std::to_string(count));
    return 0;
}
