// CSV tables: one reader and one writer for every table the program reads or
// writes (batch files, measured curves, result tables, curve files).
//
// Reading follows RFC 4180: quoted cells may hold the separator, doubled
// quotes and line breaks; CRLF or LF ends a record; a leading UTF-8
// byte-order mark is skipped; wholly empty lines are skipped.  The
// separator is ',' unless the caller names another (';' or a tab in
// measurement files).
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace brenvik {

// Caps on one record, so that a hostile file (a line of separators, one
// endless cell) cannot make the reader hold more than a bounded amount.
// A record beyond a cap ends the reading with an error.  The defaults cap
// nothing: each caller argues its own.
struct CsvLimits {
    std::size_t cells = static_cast<std::size_t>(-1);        // cells per record
    std::size_t cellBytes = static_cast<std::size_t>(-1);    // bytes of one cell's text
    std::size_t recordBytes = static_cast<std::size_t>(-1);  // bytes of one record as written
};

class CsvReader {
public:
    explicit CsvReader(std::istream& in, char separator = ',');
    void setLimits(const CsvLimits& limits) { limits_ = limits; }
    // The next record into `cells`; false at the end or on a malformed
    // record (then error() says why).  line() is the record's first line.
    bool next(std::vector<std::string>& cells);
    long line() const { return recordLine_; }
    const std::string& error() const { return error_; }

private:
    // Sets error() when the record read so far passes a cap.
    bool overLimit(const std::vector<std::string>& cells, const std::string& cell, std::size_t bytes);

    std::istream& in_;
    char separator_;
    CsvLimits limits_;
    long nextLine_ = 1;
    long recordLine_ = 0;
    std::string error_;
};

// One cell as written: quoted (with doubled quotes) when it holds a comma,
// a quote, CR or LF, else as it is.
std::string csvCell(std::string_view text);
// The same appended to `out` (a table written row by row into one buffer).
void appendCsvCell(std::string& out, std::string_view text);

}  // namespace brenvik
