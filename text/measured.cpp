#include "text/measured.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "text/csv.h"

namespace brenvik {

namespace {

// Rows at the end of the file the separator is detected from: enough to
// outvote one bad row, few enough to stay within the data.
constexpr int kProbeRows = 5;
// Longest piece of a cell quoted in a message; longer cells are cut there
// and their length is said.
constexpr std::size_t kExcerptBytes = 40;
// Separators in order of preference: a decimal comma splits a ';' or tab
// row at ',' as well, never the other way round.
constexpr char kSeparators[] = {'\t', ';', ','};
// The separator of columns lined up with blanks, tried when none of those
// splits the last rows into numbers.
constexpr char kBlanks = ' ';

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string excerpt(std::string_view cell)
{
    if (cell.size() <= kExcerptBytes) return std::string(cell);
    return std::string(cell.substr(0, kExcerptBytes)) + "... (" + std::to_string(cell.size()) + " bytes)";
}

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A number cell: optional blanks and '+', digits with '.' (or ',' when
// commaMark), an exponent; finite.  Sets *comma when ',' was the mark.
bool number(std::string_view s, bool commaMark, double& v, bool* comma = nullptr)
{
    s = trim(s);
    if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);  // from_chars takes no '+'
    if (s.empty()) return false;
    std::string t(s);
    const std::size_t at = t.find(',');
    if (at != std::string::npos) {
        if (!commaMark) return false;
        t[at] = '.';
        if (comma) *comma = true;
    }
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && end == t.data() + t.size() && std::isfinite(v);
}

std::vector<std::string_view> split(std::string_view line, char sep)
{
    std::vector<std::string_view> out;
    for (;;) {
        const std::size_t at = line.find(sep);
        out.push_back(line.substr(0, at));
        if (at == std::string_view::npos) return out;
        line.remove_prefix(at + 1);
    }
}

// A cell as the CSV reader will give it, near enough to tell a number:
// without blanks and one pair of enclosing quotes ("0.5" from programs
// that quote every cell).
std::string_view unquoted(std::string_view cell)
{
    cell = trim(cell);
    if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"') cell = cell.substr(1, cell.size() - 2);
    return cell;
}

// The cells of a blank-separated row: runs of spaces and tabs split it.
std::vector<std::string_view> splitAtBlanks(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t k = 0;
    while (k < line.size()) {
        while (k < line.size() && (line[k] == ' ' || line[k] == '\t' || line[k] == '\r')) ++k;
        const std::size_t start = k;
        while (k < line.size() && line[k] != ' ' && line[k] != '\t' && line[k] != '\r') ++k;
        if (k > start) out.push_back(line.substr(start, k - start));
    }
    return out;
}

bool skipped(std::string_view line)
{
    line = trim(line);
    return line.empty() || line.front() == '#';
}

// The separator that splits most of the last rows into at least two numbers.
Result<char, Message> detectSeparator(std::string_view text)
{
    std::vector<std::string_view> rows;
    while (!text.empty() && static_cast<int>(rows.size()) < kProbeRows) {
        const std::size_t nl = text.rfind('\n', text.size() - 1);
        const std::string_view line = nl == std::string_view::npos ? text : text.substr(nl + 1);
        if (!skipped(line)) rows.push_back(line);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(0, nl);
    }
    // A separator's score: the rows it splits into at least two numbers;
    // `clean`: those of them with no other cell.
    struct Score {
        int rows = 0, clean = 0;
    };
    auto score = [&rows](auto splitRow, bool commaMark) {
        Score s;
        for (std::string_view row : rows) {
            int numbers = 0, others = 0;
            double v;
            for (std::string_view cell : splitRow(row)) {
                if (number(unquoted(cell), commaMark, v)) ++numbers;
                else if (!trim(cell).empty()) ++others;
            }
            s.rows += numbers >= 2;
            s.clean += numbers >= 2 && others == 0;
        }
        return s;
    };
    char best = 0;
    Score bestScore;
    for (char sep : kSeparators) {
        const Score s = score([sep](std::string_view row) { return split(row, sep); }, sep != ',');
        if (s.rows > bestScore.rows) {
            best = sep;
            bestScore = s;
        }
    }
    // Columns lined up with blanks (as numpy.savetxt and many instrument
    // programs write them): any run of spaces and tabs is one separator.
    // Last in preference, so a tab-separated file stays one; it wins where
    // tabs and spaces are mixed, and over ',' where that cuts blank-separated
    // decimal commas ("0,1 0,005" into 0 | 1 0 | 005).
    const Score blanks = score(splitAtBlanks, true);
    if (blanks.rows > bestScore.rows || (blanks.rows == bestScore.rows && blanks.clean > bestScore.clean)) best = kBlanks;
    if (best == 0)
        return Message{BRENVIK_TRANSLATE_NOOP("Messages", "no rows of numbers separated by ',', ';', a tab or blanks "
                                                          "at the end of the file"),
                       {}};
    return best;
}

// A blank-separated text as a tab-separated one for the CSV reader: each
// run of blanks between cells one tab, blanks at a line's ends dropped, a
// quoted cell kept whole, and a unit in brackets kept with its name
// ("Voltage (V)", "I [mA]").
std::string blanksToTabs(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool quoted = false;
    for (std::size_t k = 0; k < text.size();) {
        const char c = text[k];
        if (c == '"') quoted = !quoted;
        if (quoted || (c != ' ' && c != '\t')) {
            if (c == '\n') quoted = false;  // an unclosed quote ends with its line here
            out += c;
            ++k;
            continue;
        }
        std::size_t end = k;
        while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
        const bool lineStart = out.empty() || out.back() == '\n';
        const bool lineEnd = end == text.size() || text[end] == '\r' || text[end] == '\n';
        if (!lineStart && !lineEnd) out += (text[end] == '(' || text[end] == '[') ? ' ' : '\t';
        k = end;
    }
    return out;
}

struct Unit {
    const char* text;
    double scale;  // to V, or to A
};
// Micro as "u", the micro sign (U+00B5) or the Greek mu (U+03BC): instruments
// write all three.
constexpr Unit kVoltageUnits[] = {{"V", 1},      {"mV", 1e-3}, {"uV", 1e-6}, {"\xC2\xB5V", 1e-6},
                                  {"\xCE\xBCV", 1e-6}, {"kV", 1e3}};
constexpr Unit kCurrentUnits[] = {{"A", 1},       {"mA", 1e-3},           {"uA", 1e-6},
                                  {"\xC2\xB5" "A", 1e-6}, {"\xCE\xBC" "A", 1e-6}, {"nA", 1e-9}, {"pA", 1e-12}};
// Area units of a density, in cm^2.
constexpr Unit kAreaUnits[] = {{"cm2", 1}, {"cm^2", 1}, {"cm\xC2\xB2", 1}, {"m2", 1e4}, {"m^2", 1e4}, {"m\xC2\xB2", 1e4}};

// A header cell: its name (lower case) and unit, "Voltage (mV)" -> voltage, mV.
struct HeaderCell {
    std::string name, unit;
};

HeaderCell headerCell(std::string_view cell)
{
    cell = trim(cell);
    const std::size_t open = cell.find_first_of("[(");
    HeaderCell h{lower(trim(cell.substr(0, open))), ""};
    if (open != std::string_view::npos) {
        const std::size_t close = cell.find(cell[open] == '[' ? ']' : ')', open);
        h.unit = std::string(trim(cell.substr(open + 1, close == std::string_view::npos ? close : close - open - 1)));
    }
    return h;
}

bool isVoltageName(const std::string& n) { return n == "v" || n == "u" || n == "voltage" || n == "bias"; }
bool isDensityName(const std::string& n) { return n == "j" || n == "current density" || n == "density"; }
// "Jc" and "Jref" head this program's own curve files (V,Jc[,Jref]): the
// cell's current in amperes, whatever the J.
bool isCurrentName(const std::string& n)
{
    return n == "i" || n == "current" || n == "jc" || n == "jref" || isDensityName(n);
}

const Unit* findUnit(std::string_view u, const Unit* begin, const Unit* end)
{
    const Unit* f = std::find_if(begin, end, [u](const Unit& x) { return u == x.text; });
    return f == end ? nullptr : f;
}

// A current unit, "mA" or one per area, "mA/cm2" (area null without one);
// nullopt when either part is not known.
struct CurrentUnit {
    const Unit* current;
    const Unit* area;
};
std::optional<CurrentUnit> currentUnit(std::string_view u)
{
    const std::size_t slash = u.find('/');
    const Unit* current = findUnit(u.substr(0, slash), std::begin(kCurrentUnits), std::end(kCurrentUnits));
    if (!current) return std::nullopt;
    if (slash == std::string_view::npos) return CurrentUnit{current, nullptr};
    const Unit* area = findUnit(u.substr(slash + 1), std::begin(kAreaUnits), std::end(kAreaUnits));
    if (!area) return std::nullopt;
    return CurrentUnit{current, area};
}

// Whether two unit texts mean one scale ("uA" and the micro sign's "\xC2\xB5" "A").
bool sameUnit(std::string_view a, std::string_view b)
{
    if (a == b) return true;
    const Unit* va = findUnit(a, std::begin(kVoltageUnits), std::end(kVoltageUnits));
    const Unit* vb = findUnit(b, std::begin(kVoltageUnits), std::end(kVoltageUnits));
    if (va || vb) return va && vb && va->scale == vb->scale;
    const auto ca = currentUnit(a), cb = currentUnit(b);
    if (!ca || !cb) return false;
    const double areaA = ca->area ? ca->area->scale : 0, areaB = cb->area ? cb->area->scale : 0;
    return ca->current->scale == cb->current->scale && areaA == areaB;
}

// A units cell without its brackets: "[mV]" and "(mV)" -> mV.
std::string_view unbracketed(std::string_view cell)
{
    cell = trim(cell);
    if (cell.size() >= 2 && ((cell.front() == '[' && cell.back() == ']') || (cell.front() == '(' && cell.back() == ')')))
        cell = trim(cell.substr(1, cell.size() - 2));
    return cell;
}

// A row of units only (V, mA, mA/cm2, ... or empty cells), at least one.
bool isUnitsRow(const std::vector<std::string>& cells)
{
    bool any = false;
    for (const std::string& c : cells) {
        const std::string_view u = unbracketed(c);
        if (u.empty()) continue;
        if (!findUnit(u, std::begin(kVoltageUnits), std::end(kVoltageUnits)) && !currentUnit(u)) return false;
        any = true;
    }
    return any;
}

}  // namespace

namespace {

Message lineMessage(const char* text, long line, std::vector<std::string> more = {})
{
    Message m{text, {std::to_string(line)}};
    for (std::string& s : more) m.args.push_back(std::move(s));
    return m;
}

bool digitsOnly(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Column numbers run from 1 to this (no instrument writes more columns);
// larger numbers are refused rather than read into an int.
constexpr int kMaxColumn = 10000;

// The 0-based index of a column number text ("1" -> 0), or -1.
int columnIndex(std::string_view s)
{
    if (!digitsOnly(s) || s.size() > 5) return -1;
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v >= 1 && v <= kMaxColumn ? v - 1 : -1;
}

using Row = std::vector<std::string>;

class Reader {
public:
    Reader(const MeasuredReadOptions& o, char sep) : o_(o), commaMark_(sep != ',')
    {
        f_.separator = sep;
        if (o.columns) {
            vCol_ = columnIndex(o.columns->voltage);
            iCol_ = columnIndex(o.columns->current);
            named_ = vCol_ < 0 || iCol_ < 0;
        }
    }

    std::optional<Message> take(const Row& cells, long line);
    Result<MeasuredFile, Message> finish();

private:
    bool isNumber(std::string_view s) const
    {
        double v;
        return number(s, commaMark_, v);
    }
    bool isDataRow(const Row& cells) const;
    bool mostlyNumbers(const Row& cells) const;
    std::optional<Message> start(long line);
    std::optional<Message> columnsFromHeader(const Row& h, long line);
    std::optional<Message> unitsFromHeader(const Row& h, long line);
    std::optional<Message> point(const Row& cells, long line);

    const MeasuredReadOptions& o_;
    bool commaMark_;
    MeasuredFile f_;
    double vScale_ = 1, iScale_ = 1;
    int vCol_ = 0, iCol_ = 1;  // 0-based
    bool named_ = false;       // a column is given by its header name
    bool started_ = false;
    Row candidate_;            // the last row before the data: the header, if any
    long candidateLine_ = 0;
    Row above_;                // the row before candidate_: the names over a units row
    long aboveLine_ = 0;
    std::size_t widestRow_ = 0;  // cells in the widest row of numbers read
};

// At least two numbers and no more words than numbers: a row of data
// whichever columns are read (a header or a preamble line is words).
bool Reader::mostlyNumbers(const Row& cells) const
{
    int numbers = 0, texts = 0;
    for (const std::string& c : cells) {
        if (isNumber(c)) ++numbers;
        else if (!trim(c).empty()) ++texts;
    }
    return numbers >= 2 && numbers >= texts;
}

bool Reader::isDataRow(const Row& cells) const
{
    if (!named_) {
        const auto n = static_cast<int>(cells.size());
        return vCol_ < n && iCol_ < n && isNumber(cells[static_cast<std::size_t>(vCol_)]) &&
               isNumber(cells[static_cast<std::size_t>(iCol_)]);
    }
    return mostlyNumbers(cells);
}

std::optional<Message> Reader::take(const Row& cells, long line)
{
    if (cells.empty() || skipped(cells[0])) return std::nullopt;
    if (!started_) {
        // Only a file that never reaches its data asks how wide its rows are
        // (preamble and header left out).
        if (mostlyNumbers(cells)) widestRow_ = std::max(widestRow_, cells.size());
        if (!isDataRow(cells)) {
            if (candidateLine_ != 0) ++f_.preambleRows;
            above_ = std::move(candidate_);
            aboveLine_ = candidateLine_;
            candidate_ = cells;
            candidateLine_ = line;
            return std::nullopt;
        }
        if (auto bad = start(line)) return bad;
        f_.columnCount = cells.size();
    }
    return point(cells, line);
}

// The first data row at `line`: the row before it is the header when it has
// the columns, else one more preamble row.
std::optional<Message> Reader::start(long line)
{
    started_ = true;
    const bool header = candidateLine_ != 0 && candidate_.size() >= 2;
    if (candidateLine_ != 0 && !header) ++f_.preambleRows;
    if (!header && named_)
        return lineMessage(BRENVIK_TRANSLATE_NOOP("Messages",
                                                  "line %1: there is no header row to find the named columns in"),
                           line);
    if (header && aboveLine_ != 0 && above_.size() >= 2 && isUnitsRow(candidate_)) {
        // Names over a row of units (as spreadsheet and plotting programs
        // export): one header, "Voltage" over "mV" read as "Voltage [mV]".
        for (std::size_t k = 0; k < above_.size() && k < candidate_.size(); ++k) {
            const std::string unit(unbracketed(candidate_[k]));
            const std::string named = headerCell(above_[k]).unit;
            if (unit.empty()) continue;
            if (named.empty()) {
                above_[k] += " [" + unit + "]";
            } else if (!sameUnit(named, unit)) {
                // "Current (A)" over "mA": which one holds is anyone's guess.
                return lineMessage(BRENVIK_TRANSLATE_NOOP("Messages", "line %1: the units \"%2\" disagree with the "
                                                                      "header's \"%3\" in column %4"),
                                   candidateLine_, {excerpt(unit), excerpt(named), std::to_string(k + 1)});
            }
        }
        candidate_ = std::move(above_);
        candidateLine_ = aboveLine_;
        --f_.preambleRows;  // the names, counted as preamble when the units came
    }
    if (header) {
        f_.headerLine = candidateLine_;
        if (auto bad = columnsFromHeader(candidate_, candidateLine_)) return bad;
        if (auto bad = unitsFromHeader(candidate_, candidateLine_)) return bad;
        f_.header = candidate_;
    } else if (!o_.voltageUnit.empty() || !o_.currentUnit.empty()) {
        // No header: the given units over columns of bare numbers.
        const Row bare(static_cast<std::size_t>(std::max(vCol_, iCol_) + 1));
        if (auto bad = unitsFromHeader(bare, line)) return bad;
    }
    if (vCol_ == iCol_)
        return lineMessage(BRENVIK_TRANSLATE_NOOP("Messages",
                                                  "line %1: the voltage and the current cannot both be read from column %2"),
                           header ? candidateLine_ : line, {std::to_string(vCol_ + 1)});
    f_.voltageColumn = vCol_ + 1;
    f_.currentColumn = iCol_ + 1;
    return std::nullopt;
}

std::optional<Message> Reader::columnsFromHeader(const Row& h, long line)
{
    auto find = [&h](const std::string& given) -> int {
        if (digitsOnly(given)) return columnIndex(given);
        for (std::size_t k = 0; k < h.size(); ++k)
            if (headerCell(h[k]).name == lower(given) || lower(trim(h[k])) == lower(given)) return static_cast<int>(k);
        return -1;
    };
    if (o_.columns) {
        vCol_ = find(o_.columns->voltage);
        iCol_ = find(o_.columns->current);
        for (const auto& [col, given] : {std::pair{vCol_, o_.columns->voltage}, std::pair{iCol_, o_.columns->current}})
            if (col < 0 || col >= static_cast<int>(h.size()))
                return lineMessage(BRENVIK_TRANSLATE_NOOP("Messages", "line %1: the header has no column \"%2\""), line,
                                   {excerpt(given)});
        return std::nullopt;
    }
    // One cell a number, the other not: a data row with a bad cell, not a header.
    for (int k : {0, 1})
        if (isNumber(h[static_cast<std::size_t>(k)]))
            return lineMessage(k == 0 ? BRENVIK_TRANSLATE_NOOP("Messages", "line %1: the current \"%2\" is not a number")
                                      : BRENVIK_TRANSLATE_NOOP("Messages", "line %1: the voltage \"%2\" is not a number"),
                               line, {excerpt(h[static_cast<std::size_t>(1 - k)])});
    if (!isVoltageName(headerCell(h[0]).name))
        return lineMessage(BRENVIK_TRANSLATE_NOOP("Messages", "line %1: the first column, \"%2\", is not a voltage "
                                                              "(V, U, Voltage): name the columns to read"),
                           line, {excerpt(h[0])});
    if (!isCurrentName(headerCell(h[1]).name))
        return lineMessage(BRENVIK_TRANSLATE_NOOP("Messages", "line %1: the second column, \"%2\", is not a current "
                                                              "(I, J, Current): name the columns to read"),
                           line, {excerpt(h[1])});
    return std::nullopt;
}

std::optional<Message> Reader::unitsFromHeader(const Row& h, long line)
{
    HeaderCell v = headerCell(h[static_cast<std::size_t>(vCol_)]);
    HeaderCell i = headerCell(h[static_cast<std::size_t>(iCol_)]);
    // Units given by the user stand over the header's.
    if (!o_.voltageUnit.empty()) v.unit = o_.voltageUnit;
    if (!o_.currentUnit.empty()) i.unit = o_.currentUnit;
    if (!v.unit.empty()) {
        const Unit* u = findUnit(v.unit, std::begin(kVoltageUnits), std::end(kVoltageUnits));
        if (!u)
            return lineMessage(BRENVIK_TRANSLATE_NOOP("Messages",
                                                      "line %1: unknown voltage unit \"%2\" (known: V, mV, uV, \xC2\xB5V, \xCE\xBCV, kV)"),
                               line, {excerpt(v.unit)});
        vScale_ = u->scale;
        f_.voltageUnit = u->text;
    }
    const std::optional<CurrentUnit> unit =
        i.unit.empty() ? CurrentUnit{&kCurrentUnits[0], nullptr} : currentUnit(i.unit);
    if (!unit)
        return lineMessage(BRENVIK_TRANSLATE_NOOP("Messages", "line %1: unknown current unit \"%2\" (known: A, mA, uA, "
                                                              "\xC2\xB5" "A, \xCE\xBC" "A, nA, pA, or one of them per cm2 or m2)"),
                           line, {excerpt(i.unit)});
    iScale_ = unit->current->scale;
    f_.currentUnit = i.unit.empty() ? (isDensityName(i.name) ? "A/cm2" : "A") : i.unit;
    f_.density = unit->area || (i.unit.empty() && isDensityName(i.name));
    if (f_.density) {
        if (!(o_.S > 0) || !std::isfinite(o_.S))
            return lineMessage(BRENVIK_TRANSLATE_NOOP("Messages",
                                                      "line %1: current densities need a cell area S above 0 cm^2"),
                               line);
        iScale_ = iScale_ / (unit->area ? unit->area->scale : 1) * o_.S;  // per cm^2, times the area
    }
    return std::nullopt;
}

std::optional<Message> Reader::point(const Row& cells, long line)
{
    const auto need = static_cast<std::size_t>(std::max(vCol_, iCol_) + 1);
    if (cells.size() < need)
        return lineMessage(BRENVIK_TRANSLATE_NOOP("Messages", "line %1: the row has %2 cells; the columns read need %3"),
                           line, {std::to_string(cells.size()), std::to_string(need)});
    double V, I;
    bool comma = false;
    const std::string& vc = cells[static_cast<std::size_t>(vCol_)];
    const std::string& ic = cells[static_cast<std::size_t>(iCol_)];
    if (!number(vc, commaMark_, V, &comma))
        return lineMessage(BRENVIK_TRANSLATE_NOOP("Messages", "line %1: the voltage \"%2\" is not a number"), line,
                           {excerpt(vc)});
    if (!number(ic, commaMark_, I, &comma))
        return lineMessage(BRENVIK_TRANSLATE_NOOP("Messages", "line %1: the current \"%2\" is not a number"), line,
                           {excerpt(ic)});
    f_.decimalComma = f_.decimalComma || comma;
    const MeasuredPoint p{V * vScale_, I * iScale_};
    if (!std::isfinite(p.V) || !std::isfinite(p.I))
        return lineMessage(BRENVIK_TRANSLATE_NOOP("Messages",
                                                  "line %1: the point in volts and amperes lies beyond the range of a double"),
                           line);
    f_.points.push_back(p);
    f_.lines.push_back(line);
    return std::nullopt;
}

Result<MeasuredFile, Message> Reader::finish()
{
    const auto need = static_cast<std::size_t>(std::max(vCol_, iCol_) + 1);
    if (f_.points.empty() && !named_ && widestRow_ > 0 && widestRow_ < need)
        return Message{BRENVIK_TRANSLATE_NOOP("Messages", "the rows have at most %1 cells; the columns read need %2"),
                       {std::to_string(widestRow_), std::to_string(need)}};
    if (f_.points.empty())
        return Message{BRENVIK_TRANSLATE_NOOP("Messages", "the file holds no rows of numbers"), {}};
    return std::move(f_);
}

}  // namespace

Result<MeasuredColumns, Message> parseMeasuredColumns(std::string_view text)
{
    const std::size_t comma = text.find(',');
    MeasuredColumns c;
    if (comma != std::string_view::npos) {
        c.voltage = std::string(trim(text.substr(0, comma)));
        c.current = std::string(trim(text.substr(comma + 1)));
    }
    auto badNumber = [](const std::string& s) { return digitsOnly(s) && columnIndex(s) < 0; };
    if (comma == std::string_view::npos || c.voltage.empty() || c.current.empty() ||
        c.current.find(',') != std::string::npos || badNumber(c.voltage) || badNumber(c.current))
        return Message{BRENVIK_TRANSLATE_NOOP("Messages", "the columns must be two names or numbers (from 1) "
                                                          "separated by a comma, as \"V,I\"; got \"%1\""),
                       {excerpt(text)}};
    if (digitsOnly(c.voltage) && digitsOnly(c.current) && columnIndex(c.voltage) == columnIndex(c.current))
        return Message{BRENVIK_TRANSLATE_NOOP("Messages", "the voltage and the current cannot both be read from column %1"),
                       {std::to_string(columnIndex(c.voltage) + 1)}};
    return c;
}

namespace {

// A UTF-16 text after its byte-order mark (what a spreadsheet's "Unicode
// text" export writes) as UTF-8; nullopt for an odd byte count or a lone
// surrogate.  Hand-written: the standard's converters are deprecated and
// this layer has no toolkit.
std::optional<std::string> utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    if (bytes.size() % 2 != 0) return std::nullopt;
    auto unit = [&](std::size_t k) {
        const auto hi = static_cast<unsigned char>(bytes[bigEndian ? k : k + 1]);
        const auto lo = static_cast<unsigned char>(bytes[bigEndian ? k + 1 : k]);
        return static_cast<char32_t>(hi << 8 | lo);
    };
    std::string out;
    out.reserve(bytes.size() / 2);
    for (std::size_t k = 0; k < bytes.size(); k += 2) {
        char32_t c = unit(k);
        if (c >= 0xDC00 && c <= 0xDFFF) return std::nullopt;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (k + 2 >= bytes.size()) return std::nullopt;
            const char32_t low = unit(k + 2);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            k += 2;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

Result<MeasuredFile, Message> readMeasuredCurve(std::string_view text, const MeasuredReadOptions& options)
{
    std::string converted;
    const bool le = text.substr(0, 2) == "\xFF\xFE", be = text.substr(0, 2) == "\xFE\xFF";
    if (le || be) {
        auto utf8 = utf16ToUtf8(text.substr(2), be);
        if (!utf8)
            return Message{BRENVIK_TRANSLATE_NOOP("Messages", "the file starts as UTF-16 text but is not valid UTF-16: "
                                                              "save it as UTF-8 or plain text"),
                           {}};
        converted = std::move(*utf8);
        text = converted;
    } else if (text.find('\0') != std::string_view::npos) {
        // No text file holds NUL bytes; UTF-16 without its mark holds one in
        // every other byte.
        return Message{BRENVIK_TRANSLATE_NOOP("Messages", "the file holds NUL bytes, as UTF-16 text without a byte-order "
                                                          "mark does: save it as UTF-8 or plain text"),
                       {}};
    }
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (!options.voltageUnit.empty() &&
        !findUnit(options.voltageUnit, std::begin(kVoltageUnits), std::end(kVoltageUnits)))
        return Message{BRENVIK_TRANSLATE_NOOP("Messages", "unknown voltage unit \"%1\""), {excerpt(options.voltageUnit)}};
    if (!options.currentUnit.empty() && !currentUnit(options.currentUnit))
        return Message{BRENVIK_TRANSLATE_NOOP("Messages", "unknown current unit \"%1\""), {excerpt(options.currentUnit)}};
    const auto sep = detectSeparator(text);
    if (!sep) return sep.why();
    std::istringstream in{*sep == kBlanks ? blanksToTabs(text) : std::string(text)};
    CsvReader csv(in, *sep == kBlanks ? '\t' : *sep);
    Reader reader(options, *sep);
    Row cells;
    while (csv.next(cells))
        if (auto bad = reader.take(cells, csv.line())) return *bad;
    if (!csv.error().empty()) return Message{"%1", {csv.error()}};
    return reader.finish();
}

std::vector<std::string> measuredVoltageUnits() { return {"V", "mV", "uV", "kV"}; }

std::vector<std::string> measuredCurrentUnits()
{
    return {"A", "mA", "uA", "nA", "pA", "A/cm2", "mA/cm2", "uA/cm2", "A/m2", "mA/m2"};
}

Result<MeasuredFile, Message> probeMeasuredColumns(std::string_view text)
{
    // Columns by number and units given: the header's names and units are
    // not judged.
    return readMeasuredCurve(text, MeasuredReadOptions{1, MeasuredColumns{"1", "2"}, "V", "A"});
}

MeasuredColumns guessMeasuredColumns(const std::vector<std::string>& header)
{
    MeasuredColumns c;
    for (std::size_t k = 0; k < header.size(); ++k) {
        const std::string name = headerCell(header[k]).name;
        if (c.voltage.empty() && isVoltageName(name)) c.voltage = std::to_string(k + 1);
        else if (c.current.empty() && isCurrentName(name)) c.current = std::to_string(k + 1);
    }
    return c;
}

std::vector<Message> measuredReadNotes(const MeasuredFile& f)
{
    std::vector<Message> notes;
    const char* sep = f.separator == ',' ? "','" : f.separator == ';' ? "';'" : f.separator == kBlanks ? "blanks" : "tab";
    notes.push_back({f.decimalComma ? BRENVIK_TRANSLATE_NOOP("Messages", "%1 points, separator %2, decimal comma")
                                    : BRENVIK_TRANSLATE_NOOP("Messages", "%1 points, separator %2"),
                     {std::to_string(f.points.size()), sep}});
    if (f.preambleRows > 0)
        notes.push_back({BRENVIK_TRANSLATE_NOOP("Messages", "skipped %1 rows of preamble"),
                         {std::to_string(f.preambleRows)}});
    if (f.voltageColumn != 1 || f.currentColumn != 2)
        notes.push_back({BRENVIK_TRANSLATE_NOOP("Messages", "voltage from column %1, current from column %2"),
                         {std::to_string(f.voltageColumn), std::to_string(f.currentColumn)}});
    if (f.voltageUnit != "V" || f.currentUnit != "A")
        notes.push_back({f.density ? BRENVIK_TRANSLATE_NOOP("Messages", "read in %1 and %2, current density times the area")
                                   : BRENVIK_TRANSLATE_NOOP("Messages", "read in %1 and %2"),
                         {f.voltageUnit, f.currentUnit}});
    return notes;
}

}  // namespace brenvik
