/*
 * Reads a CSV batch in two passes over a single copy in memory. readBatchBytes collects the input
 * up to the cap, checkBatchTable takes over those bytes and goes through the records, keeping only
 * column indexes and a row count, and BatchRows parses the same shared bytes again, one row per
 * call. Errors are reported by the first two steps, so the last one needs only true or false.
 */
#include "text/batchtable.h"

#include <algorithm>


namespace brenvik {

namespace {

// An input stream over bytes in memory (read only; seeks within them).
class ViewBuffer : public std::streambuf {
public:
    explicit ViewBuffer(const std::string& bytes)
    {
        // The get area is never written through: std::streambuf just wants char*.
        char* begin = const_cast<char*>(bytes.data());
        setg(begin, begin, begin + bytes.size());
    }

protected:
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override
    {
        const off_type size = egptr() - eback();
        const off_type base = dir == std::ios_base::beg ? 0 : dir == std::ios_base::cur ? gptr() - eback() : size;
        // The offset is compared with the room on either side before anything is added. With 100
        // bytes and the position at 40, offsets from -40 to 60 pass; the end itself is a valid
        // target.
        if (!(which & std::ios_base::in) || off < -base || off > size - base) return pos_type(off_type(-1));
        setg(eback(), eback() + base + off, egptr());
        return pos_type(base + off);
    }
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override
    {
        return seekoff(off_type(pos), std::ios_base::beg, which);
    }
};

Result<std::vector<int>, Message> headerColumns(const std::vector<std::string>& names, long line)
{
    std::vector<int> columns;
    for (const std::string& name : names) {
        const int f = batchColumnIndex(name);
        if (f < 0)
            return Message{BRENVIK_TRANSLATE_NOOP("Messages", "line %1: unknown column '%2' (the columns are %3)"),
                           {std::to_string(line), name, batchColumnList()}};
        if (std::find(columns.begin(), columns.end(), f) != columns.end())
            return Message{BRENVIK_TRANSLATE_NOOP("Messages", "line %1: column '%2' appears twice"),
                           {std::to_string(line), name}};
        columns.push_back(f);
    }
    return columns;
}

Message readerError(const CsvReader& reader)
{
    return Message{"%1", {reader.error()}};  // the reader's own words (English)
}

// The batch reader over bytes in memory.
struct TableStream {
    explicit TableStream(const std::string& bytes) : buffer(bytes), in(&buffer), reader(in)
    {
        reader.setLimits(kBatchLimits);
    }
    // Initialised in this order, each using the one before it, so the members must not be
    // rearranged.
    ViewBuffer buffer;
    std::istream in;
    CsvReader reader;
};

}  // namespace

struct BatchRows::Stream : TableStream {
    using TableStream::TableStream;
};

Message batchTooLarge()
{
    return Message{BRENVIK_TRANSLATE_NOOP("Messages", "the file is larger than %1 MiB"),
                   {std::to_string(kMaxBatchBytes >> 20)}};
}

Result<std::string, Message> readBatchBytes(std::istream& in)
{
    std::string bytes;
    // Address space only: pages are taken as the bytes arrive, and the
    // string never moves while it grows.
    bytes.reserve(kMaxBatchBytes);
    char chunk[1 << 16];
    // A short last read fails yet still delivers bytes, which gcount() tells: 70 000 bytes arrive
    // as 65 536 and then 4 464.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        const auto got = static_cast<std::size_t>(in.gcount());
        // The size never exceeds the cap, so the subtraction cannot wrap; exactly 64 MiB is still
        // accepted.
        if (got > kMaxBatchBytes - bytes.size()) return batchTooLarge();
        bytes.append(chunk, got);
    }
    if (in.bad()) return Message{BRENVIK_TRANSLATE_NOOP("Messages", "the file cannot be read"), {}};
    return bytes;
}

Result<BatchTable, Message> checkBatchTable(std::string bytes)
{
    BatchTable table;
    table.bytes = std::make_shared<const std::string>(std::move(bytes));
    TableStream stream(*table.bytes);
    std::vector<std::string> cells;
    if (!stream.reader.next(cells)) {
        // next() returns false both at the end and on an error; only a non-empty error() tells
        // them apart.
        if (!stream.reader.error().empty()) return readerError(stream.reader);
        return Message{BRENVIK_TRANSLATE_NOOP("Messages", "the file has no header line"), {}};
    }
    auto columns = headerColumns(cells, stream.reader.line());
    if (!columns) return columns.why();
    table.columns = std::move(columns.value());
    while (stream.reader.next(cells)) {
        if (cells.size() != table.columns.size())
            return Message{BRENVIK_TRANSLATE_NOOP("Messages", "line %1: %2 cells, the header has %3"),
                           {std::to_string(stream.reader.line()), std::to_string(cells.size()),
                            std::to_string(table.columns.size())}};
        ++table.rows;
    }
    if (!stream.reader.error().empty()) return readerError(stream.reader);
    return table;
}

BatchRows::BatchRows(const BatchTable& table)
    : bytes_(table.bytes), stream_(std::make_unique<Stream>(*bytes_)), columns_(table.columns)
{
    stream_->reader.next(cells_);  // the header
}

// Defined here because the unique_ptr needs the complete Stream to delete it.
BatchRows::~BatchRows() = default;

bool BatchRows::next(const RowTexts& defaults, RowTexts& texts)
{
    // The table was checked: every row has one cell per column.
    if (!stream_->reader.next(cells_) || cells_.size() != columns_.size()) return false;
    texts = defaults;
    // With columns_ {3, 0} the first cell goes to texts[3] and the second to texts[0]; the other
    // texts keep their defaults.
    for (std::size_t c = 0; c < columns_.size(); ++c) texts[static_cast<std::size_t>(columns_[c])] = std::move(cells_[c]);
    return true;
}

}  // namespace brenvik
