/*
 * Reads CSV records byte by byte from a stream and quotes cells for writing. Between calls the
 * reader keeps its place in the stream, the line counter and the error text, so each call to next
 * goes on where the last record ended. Caps must be set before the records they are to bound. A
 * caller that gets false must look at error(): an empty text means the end of the input.
 */
#include "text/csv.h"

namespace brenvik {

CsvReader::CsvReader(std::istream& in, char separator) : in_(in), separator_(separator)
{
    // A leading byte-order mark is not part of the first column's name.
    char bom[3];
    if (in_.read(bom, 3) && bom[0] == '\xEF' && bom[1] == '\xBB' && bom[2] == '\xBF') return;
    // A file shorter than three bytes leaves the stream failed at its end, and reading could not
    // go on without this. The rewind goes to position 0, so the stream must be able to seek and
    // must start at the table.
    in_.clear();
    in_.seekg(0);
}

bool CsvReader::overLimit(const std::vector<std::string>& cells, const std::string& cell, std::size_t bytes)
{
    // The cell error names the current line, since a quoted cell can run over many; the other two
    // name the line where the record began. A size equal to its cap still passes.
    if (bytes > limits_.recordBytes)
        error_ = "line " + std::to_string(recordLine_) + ": a record longer than " +
                 std::to_string(limits_.recordBytes) + " bytes";
    else if (cell.size() > limits_.cellBytes)
        error_ = "line " + std::to_string(nextLine_) + ": a cell longer than " + std::to_string(limits_.cellBytes) +
                 " bytes";
    else if (cells.size() > limits_.cells)
        error_ = "line " + std::to_string(recordLine_) + ": more than " + std::to_string(limits_.cells) + " cells";
    else
        return false;
    return true;
}

bool CsvReader::next(std::vector<std::string>& cells)
{
    for (;;) {
        cells.clear();
        recordLine_ = nextLine_;
        std::string cell;
        bool quoted = false;      // inside a quoted cell
        bool wasQuoted = false;   // the current cell was quoted
        std::size_t bytes = 0;    // of the record as written
        int c;
        while ((c = in_.get()) != std::char_traits<char>::eof()) {
            // The current byte is counted but not yet in `cell`, so a long cell is noticed one
            // byte late: with a cap of 3, the fourth character is stored and the next byte read
            // stops the reading.
            if (overLimit(cells, cell, ++bytes)) return false;
            if (quoted) {
                if (c != '"') {
                    if (c == '\n') ++nextLine_;
                    cell += static_cast<char>(c);
                } else if (in_.peek() == '"') {
                    in_.get();
                    cell += '"';
                } else {
                    // wasQuoted stays set, so after the closing quote only a separator, a line end
                    // or the end of the file is accepted.
                    quoted = false;
                }
            } else if (c == separator_) {
                cells.push_back(std::move(cell));
                cell.clear();
                wasQuoted = false;
            } else if (c == '\n' || (c == '\r' && in_.peek() == '\n')) {
                if (c == '\r') in_.get();
                ++nextLine_;
                break;
            } else if (c == '"' && cell.empty() && !wasQuoted) {
                quoted = wasQuoted = true;
            } else if (wasQuoted) {
                error_ = "line " + std::to_string(nextLine_) + ": text after a closing quote";
                return false;
            } else {
                cell += static_cast<char>(c);
            }
        }
        if (quoted) {
            error_ = "line " + std::to_string(recordLine_) + ": a quoted cell is not closed before the end of the file";
            return false;
        }
        if (in_.bad()) {
            error_ = "the file cannot be read";
            return false;
        }
        if (bytes == 0) return false;  // the end (or a stream that gives nothing)
        // wasQuoted keeps a line holding just "" as a record of one empty cell.
        if (cells.empty() && cell.empty() && !wasQuoted) continue;  // a line with only a line end
        if (overLimit(cells, cell, bytes)) return false;  // the last byte of the file
        cells.push_back(std::move(cell));
        // Counts the cell just added: with a cap of 64, a record of 65 cells has 64 finished ones
        // at the earlier test and fails only here.
        return !overLimit(cells, std::string(), bytes);
    }
}

std::string csvCell(std::string_view text)
{
    std::string cell;
    appendCsvCell(cell, text);
    return cell;
}

void appendCsvCell(std::string& out, std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(text);
        return;
    }
    out += '"';
    for (const char c : text) {
        // The text a"b is written as "a""b", which next reads back as a"b.
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace brenvik
