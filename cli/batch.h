// Batch runs: one press per row of a CSV file (--batch) or per combination
// of generated values (--vary), printed as JSON Lines in row order.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "cli/args.h"
#include "command/startcommand.h"

namespace brenvik::cli {

// RFC 4180 records from a stream: quoted cells may hold commas, doubled
// quotes and line breaks; CRLF or LF ends a record; a leading UTF-8 BOM is
// skipped; wholly empty lines are skipped.
class CsvReader {
public:
    explicit CsvReader(std::istream& in);
    // The next record into `cells`; false at the end or on a malformed
    // record (then error() says why).  line() is the record's first line.
    bool next(std::vector<std::string>& cells);
    long line() const { return recordLine_; }
    const std::string& error() const { return error_; }

private:
    std::istream& in_;
    long nextLine_ = 1;
    long recordLine_ = 0;
    std::string error_;
};

// One field's generated values: NAME=FROM:TO:COUNT[:log].
struct VaryRange {
    int field = 0;
    std::vector<double> values;
};

// Reads one --vary range; FROM and TO are field texts read with
// `decimalMark`.  nullopt with `error` set for a bad range.
std::optional<VaryRange> parseVary(const std::string& range, char decimalMark, std::string& error);

// Runs --batch or --vary; returns the exit status.
int runBatch(const Options& options, const FieldTexts& defaults, char decimalMark);

}  // namespace brenvik::cli
