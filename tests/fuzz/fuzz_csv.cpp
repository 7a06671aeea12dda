// The CSV reader (as batches use it) on arbitrary bytes.  It ends, with a
// record or an error, never holds a record beyond its caps, and what it
// reads, written back with csvCell, reads back the same.
//
// A first byte with its top bit set chooses small caps (so that short
// inputs reach them) and is not part of the text; otherwise the batch's.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fuzz/figure_text.h"
#include "text/batchtable.h"
#include "text/csv.h"

using namespace brenvik;

namespace {

using Records = std::vector<std::vector<std::string>>;

Records readAll(const std::string& bytes, const CsvLimits& limits, std::string& error)
{
    std::istringstream in(bytes);
    CsvReader reader(in);
    reader.setLimits(limits);
    Records records;
    long line = 0;
    for (std::vector<std::string> cells; reader.next(cells);) {
        if (cells.empty() || cells.size() > limits.cells) fuzz::fail("record beyond the cell cap", bytes);
        for (const std::string& c : cells)
            if (c.size() > limits.cellBytes) fuzz::fail("cell beyond its cap", c);
        if (reader.line() <= line) fuzz::fail("line numbers do not grow", bytes);
        line = reader.line();
        records.push_back(std::move(cells));
    }
    error = reader.error();
    return records;
}

// The records as a file: a byte-order mark first (the reader skips one, so
// a first cell that starts with one keeps it), csvCell for each cell, LF.
// A record of one empty cell is written "" (an empty line is skipped).
std::string written(const Records& records)
{
    std::string out = "\xEF\xBB\xBF";
    for (const auto& cells : records) {
        if (cells.size() == 1 && cells[0].empty()) out += "\"\"";
        for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? "," : "") + csvCell(cells[i]);
        out += '\n';
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    CsvLimits limits = kBatchLimits;
    if (size > 0 && data[0] >= 0x80) {
        limits = {1u + (data[0] & 7u), 1u + ((data[0] >> 3) & 7u), 8u + ((data[0] >> 6) & 1u) * 24u};
        bytes.erase(0, 1);
    }
    std::string error;
    const Records records = readAll(bytes, limits, error);
    std::string again;
    if (readAll(written(records), CsvLimits{}, again) != records) fuzz::fail("written records read differently", bytes);
    if (!again.empty()) fuzz::fail("written records do not read", again);
    return 0;
}
