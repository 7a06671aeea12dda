#include "text/csv.h"

namespace brenvik {

CsvReader::CsvReader(std::istream& in, char separator) : in_(in), separator_(separator)
{
    // A leading byte-order mark is not part of the first column's name.
    char bom[3];
    if (in_.read(bom, 3) && bom[0] == '\xEF' && bom[1] == '\xBB' && bom[2] == '\xBF') return;
    in_.clear();
    in_.seekg(0);
}

bool CsvReader::next(std::vector<std::string>& cells)
{
    for (;;) {
        cells.clear();
        recordLine_ = nextLine_;
        std::string cell;
        bool quoted = false;      // inside a quoted cell
        bool wasQuoted = false;   // the current cell was quoted
        bool any = false;         // the record has at least one byte
        int c;
        while ((c = in_.get()) != std::char_traits<char>::eof()) {
            any = true;
            if (quoted) {
                if (c == '"') {
                    if (in_.peek() == '"') {
                        in_.get();
                        cell += '"';
                    } else {
                        quoted = false;
                    }
                } else {
                    if (c == '\n') ++nextLine_;
                    cell += static_cast<char>(c);
                }
                continue;
            }
            if (c == separator_) {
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
        if (!any) return false;  // the end (or a stream that gives nothing)
        if (cells.empty() && cell.empty() && !wasQuoted) continue;  // a line with only a line end
        cells.push_back(std::move(cell));
        return true;
    }
}

std::string csvCell(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

}  // namespace brenvik
