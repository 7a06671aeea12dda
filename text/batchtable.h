// A batch file: a CSV table whose header names fields (any of S, Jo, Jph,
// Rs, Rsh, n, T, and the conditions G, Tc, in any order) and whose rows
// give their texts.
//
// The file is read once into memory, whole, and checked before any row
// runs; the rows are then read from those same bytes.  So a file that
// changes while the batch runs (a line appended, the table written over
// it) changes nothing, and a pipe needs no temporary copy.
#pragma once

#include <array>
#include <cstddef>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/result.h"
#include "text/csv.h"
#include "text/message.h"
#include "text/rowcolumns.h"

namespace brenvik {

// The largest batch file: 64 MiB, the fit's cap on its file, holds a
// million rows of all seven fields (about 60 bytes each), whose presses
// take minutes to an hour; held in memory whole it bounds the run's size.
inline constexpr std::size_t kMaxBatchBytes = std::size_t{64} << 20;

// Caps on one record.  A field text the reader can still tell apart from
// another needs at most about 1100 characters (the exact decimal
// expansion of the smallest subnormal double); 64 KiB per cell leaves room
// for any number text and bounds what each row echoes.  A header names
// each field once; 64 cells leave room for more columns while a line of
// separators stays 64 strings.  A record of 64 full cells is 4 MiB; 1 MiB
// per record is far above any real row.
inline constexpr CsvLimits kBatchLimits{64, std::size_t{64} << 10, std::size_t{1} << 20};

struct BatchTable {
    std::shared_ptr<const std::string> bytes;  // the file as read
    std::vector<int> columns;                  // row index of each column (text/rowcolumns.h)
    long rows = 0;                             // data rows (after the header)
};

// Why a file beyond kMaxBatchBytes is refused.
Message batchTooLarge();

// Reads all of `in` (at most kMaxBatchBytes).  The reason is the whole
// message ("the file is larger than 64 MiB", "the file cannot be read").
Result<std::string, Message> readBatchBytes(std::istream& in);

// Checks the header and every row (cell counts, quoting, caps).  Reasons
// start with "line N: " where they concern a line; column names are %2.
Result<BatchTable, Message> checkBatchTable(std::string bytes);

// The rows of a checked table in file order.
class BatchRows {
public:
    explicit BatchRows(const BatchTable& table);
    ~BatchRows();
    // The next row's texts: `defaults` with the table's columns put in.
    bool next(const RowTexts& defaults, RowTexts& texts);

private:
    struct Stream;
    std::shared_ptr<const std::string> bytes_;  // kept alive while read
    std::unique_ptr<Stream> stream_;
    std::vector<int> columns_;
    std::vector<std::string> cells_;
};

}  // namespace brenvik
