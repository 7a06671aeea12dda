#include "cli/batch.h"

#include <QJsonDocument>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>
#include <unistd.h>

#include "cli/conditions.h"
#include "cli/output.h"
#include "cli/press.h"
#include "cli/reference.h"
#include "cli/text.h"
#include "text/numtext.h"

namespace brenvik::cli {

namespace {

bool parseCount(std::string_view s, long& out)
{
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// A file in the temporary folder that is removed with this object.
class TemporaryCopy {
public:
    ~TemporaryCopy()
    {
        if (!path_.empty()) std::remove(path_.c_str());
    }
    bool fill(std::istream& in)
    {
        const char* dir = std::getenv("TMPDIR");
        std::string name = std::string(dir && *dir ? dir : "/tmp") + "/brenvik-batch-XXXXXX";
        const int fd = mkstemp(name.data());
        if (fd < 0) return false;
        close(fd);
        path_ = name;
        std::ofstream out(path_, std::ios::binary);
        out << in.rdbuf();
        out.close();
        return static_cast<bool>(out) && !in.bad();
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A row's texts: the seven fields, then its own G and Tc (cli/conditions.h).
using RowTexts = std::array<std::string, kRowColumns>;

RowTexts rowDefaults(const FieldTexts& fields)
{
    RowTexts row;
    std::copy(fields.begin(), fields.end(), row.begin());
    return row;
}

// Where the rows come from.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual bool next(RowTexts& texts) = 0;
    virtual long total() const = 0;
};

class CsvRows : public RowSource {
public:
    CsvRows(std::istream& in, std::vector<int> columns, const FieldTexts& defaults, long total)
        : reader_(in), columns_(std::move(columns)), defaults_(rowDefaults(defaults)), total_(total)
    {
        std::vector<std::string> header;
        reader_.next(header);
    }
    bool next(RowTexts& texts) override
    {
        if (!reader_.next(cells_)) return false;
        texts = defaults_;
        for (std::size_t c = 0; c < columns_.size(); ++c) texts[columns_[c]] = cells_[c];
        return true;
    }
    long total() const override { return total_; }

private:
    CsvReader reader_;
    std::vector<int> columns_;
    RowTexts defaults_;
    long total_;
    std::vector<std::string> cells_;
};

class VaryRows : public RowSource {
public:
    VaryRows(std::vector<VaryRange> ranges, const FieldTexts& defaults, char mark)
        : ranges_(std::move(ranges)), defaults_(rowDefaults(defaults)), mark_(mark), index_(ranges_.size(), 0)
    {
        total_ = 1;
        for (const VaryRange& r : ranges_) total_ *= static_cast<long>(r.values.size());
    }
    bool next(RowTexts& texts) override
    {
        if (done_ >= total_) return false;
        texts = defaults_;
        for (std::size_t k = 0; k < ranges_.size(); ++k)
            texts[ranges_[k].field] = fieldTextFor(ranges_[k].values[index_[k]], mark_);
        // The last range varies fastest.
        for (std::size_t k = ranges_.size(); k-- > 0;) {
            if (++index_[k] < ranges_[k].values.size()) break;
            index_[k] = 0;
        }
        ++done_;
        return true;
    }
    long total() const override { return total_; }

private:
    std::vector<VaryRange> ranges_;
    RowTexts defaults_;
    char mark_;
    std::vector<std::size_t> index_;
    long total_ = 0;
    long done_ = 0;
};

std::string csvCell(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

std::string csvHeader(bool reference, bool conditions)
{
    std::string h = "row";
    for (const ParameterField& f : kParameterFields) h += std::string(",") + f.name;
    for (const FigureField& f : kFigureFields) h += std::string(",") + f.name + "_text";
    for (const FigureField& f : kFigureFields) h += std::string(",") + f.name;
    h += ",error_kind,error_message";
    if (reference && !conditions) h += referenceCsvHeader();
    if (conditions) h += conditionsCsvHeader();
    return h + '\n';
}

std::string csvLine(long row, const PressOutcome& o, bool reference, const ConditionsOutcome* conditions)
{
    std::string line = std::to_string(row);
    for (const std::string& t : o.texts) line += ',' + csvCell(fromBytes(t).toStdString());
    for (int i = 0; i < kFieldCount; ++i)
        line += ',' + (o.result ? csvCell(o.result->texts[i]) : std::string());
    if (o.result) {
        for (const double v : figureValues(o.result->figures)) line += ',' + (std::isfinite(v) ? exactText(v) : "");
    } else {
        line += std::string(kFieldCount, ',');
    }
    line += ',' + o.errorKind + ',' + csvCell(fromBytes(o.errorMessage).toStdString());
    if (reference && !conditions) line += referenceCsvCells(o);
    if (conditions) line += conditionsCsvCells(*conditions);
    return line + '\n';
}

// Whether a row's exponential overflowed (its line goes to stderr).
struct OverflowSeen : MathErrorReporter {
    bool seen = false;
    void reportMathError(const MathErrorRecord&) override { seen = true; }
};

struct RowResult {
    std::string json;
    std::string csv;
    bool failed = false;
    bool overflowed = false;
};

// One row: the press and, when asked, the cell at the row's conditions.
RowResult pressRow(const RowTexts& row, long number, const Options& o, const ConditionsRequest& conditions, char mark,
                   bool table)
{
    FieldTexts fields;
    std::copy_n(row.begin(), kFieldCount, fields.begin());
    NullCanvas canvas;
    OverflowSeen reporter;
    const PressOutcome outcome =
        runPress(fields, mark, o.plainScan ? SolverKind::Plain : SolverKind::Fast, canvas, &reporter);
    std::optional<ConditionsOutcome> translated;
    if (conditions.active)
        translated = translatePress(conditions, outcome, mark, row[kRowIrradiance], row[kRowTemperature]);
    QJsonObject json = pressJson(outcome, o.reference && !translated);
    if (translated) addConditionsJson(json, *translated);
    json["row"] = static_cast<double>(number);
    RowResult r;
    r.json = QJsonDocument(json).toJson(QJsonDocument::Compact).toStdString() + '\n';
    if (table) r.csv = csvLine(number, outcome, o.reference, translated ? &*translated : nullptr);
    r.failed = outcome.failed() || (translated && translated->failed());
    r.overflowed = reporter.seen;
    return r;
}

class Progress {
public:
    explicit Progress(long total) : total_(total), enabled_(isatty(STDERR_FILENO) == 1) {}
    void update(long done, bool final = false)
    {
        if (!enabled_) return;
        const auto now = std::chrono::steady_clock::now();
        if (!final && now - last_ < std::chrono::milliseconds(250)) return;
        last_ = now;
        const double seconds = std::chrono::duration<double>(now - start_).count();
        const double rate = seconds > 0 ? done / seconds : 0;
        const long left = rate > 0 ? static_cast<long>((total_ - done) / rate + 0.5) : 0;
        std::cerr << "\r" << done << "/" << total_ << " rows, " << static_cast<long>(rate) << " rows/s, " << left
                  << " s left   " << (final ? "\n" : "") << std::flush;
    }

private:
    long total_;
    bool enabled_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point last_{};
};

// The rows of a chunk on all cores; row numbers from `first`.
void pressChunk(const std::vector<RowTexts>& chunk, std::vector<RowResult>& results, long first, const Options& o,
                const ConditionsRequest& conditions, char mark, bool table)
{
    const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<std::size_t> nextRow{0};
    const auto work = [&] {
        for (std::size_t i; (i = nextRow.fetch_add(1)) < chunk.size();)
            results[i] = pressRow(chunk[i], first + static_cast<long>(i), o, conditions, mark, table);
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < workers && t < chunk.size(); ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
}

int runRows(RowSource& rows, const Options& o, const ConditionsRequest& conditions, char mark)
{
    std::optional<std::ofstream> table;
    if (o.outputCsv) {
        table.emplace(*o.outputCsv, std::ios::binary);
        if (!*table) {
            std::cerr << "brenvik-cli: cannot write the table file '" << escapeForTerminal(*o.outputCsv) << "'"
                      << std::endl;
            return 1;
        }
        *table << csvHeader(o.reference, conditions.active);
    }

    constexpr std::size_t kChunk = 64;  // rows in memory at once
    std::vector<RowTexts> chunk;
    std::vector<RowResult> results(kChunk);
    Progress progress(rows.total());
    long row = 0;
    bool anyFailed = false;
    bool writeFailed = false;

    for (;;) {
        chunk.clear();
        RowTexts texts;
        while (chunk.size() < kChunk && rows.next(texts)) chunk.push_back(texts);
        if (chunk.empty()) break;

        pressChunk(chunk, results, row + 1, o, conditions, mark, table.has_value());

        for (std::size_t i = 0; i < chunk.size(); ++i) {
            const RowResult& r = results[i];
            if (r.overflowed) std::cerr << "row " << row + 1 + static_cast<long>(i) << ": exp: OVERFLOW error\n";
            std::cout << r.json;
            if (table) *table << r.csv;
            anyFailed = anyFailed || r.failed;
        }
        row += static_cast<long>(chunk.size());
        if (!std::cout) writeFailed = true;
        progress.update(row);
    }
    progress.update(row, true);

    if (table) {
        table->flush();
        table->close();
        if (!*table) {
            std::cerr << "brenvik-cli: cannot write the table file" << std::endl;
            writeFailed = true;
        }
    }
    if (!finishStandardOutput()) writeFailed = true;
    return anyFailed || writeFailed ? 1 : 0;
}

// --vary: the ranges' combinations as rows.
int runVary(const Options& o, const FieldTexts& defaults, ConditionsRequest request, char mark)
{
    std::vector<VaryRange> ranges;
    long total = 1;
    for (const std::string& range : o.vary) {
        std::string error;
        auto r = parseVary(range, mark, error);
        if (!r) return usageError(error);
        for (const VaryRange& earlier : ranges)
            if (earlier.field == r->field) return usageError("--vary names " + std::string(rowColumnName(r->field)) + " twice");
        total *= static_cast<long>(r->values.size());
        if (total > 100000000) return usageError("--vary makes more than 100000000 rows");
        ranges.push_back(std::move(*r));
    }
    for (const VaryRange& range : ranges) request.active = request.active || range.field >= kFieldCount;
    VaryRows rows(std::move(ranges), defaults, mark);
    return runRows(rows, o, request, mark);
}

}  // namespace

std::optional<VaryRange> parseVary(const std::string& range, char mark, std::string& error)
{
    const auto eq = range.find('=');
    VaryRange r;
    r.field = eq == std::string::npos ? -1 : varyNameIndex(std::string_view(range).substr(0, eq));
    if (r.field < 0) {
        error = "--vary '" + escapeForTerminal(range) +
                "': NAME must be one of S, Jo, Jph, Rs, Rsh, n, T, irradiance, cell-temperature";
        return std::nullopt;
    }
    std::vector<std::string> parts;
    std::string rest = range.substr(eq + 1);
    for (std::size_t p; (p = rest.find(':')) != std::string::npos; rest.erase(0, p + 1)) parts.push_back(rest.substr(0, p));
    parts.push_back(rest);
    const bool log = parts.size() == 4 && parts[3] == "log";
    if (parts.size() != 3 && !log) {
        error = "--vary '" + escapeForTerminal(range) + "': expected NAME=FROM:TO:COUNT or NAME=FROM:TO:COUNT:log";
        return std::nullopt;
    }
    double from = 0, to = 0;
    try {
        from = parseFieldNumber(parts[0], mark);
        to = parseFieldNumber(parts[1], mark);
    } catch (const std::exception&) {
        error = "--vary '" + escapeForTerminal(range) + "': FROM and TO must be numbers";
        return std::nullopt;
    }
    long count = 0;
    if (!parseCount(parts[2], count) || count < 1 || count > 100000000) {
        error = "--vary '" + escapeForTerminal(range) + "': COUNT must be a whole number from 1 to 100000000";
        return std::nullopt;
    }
    if (log && !(from > 0 && to > 0)) {
        error = "--vary '" + escapeForTerminal(range) + "': a log range needs FROM and TO above zero";
        return std::nullopt;
    }
    r.values.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) {
        // The ends are exact; between them, evenly spaced values (in log
        // space for a log range).
        const double t = count == 1 ? 0.0 : static_cast<double>(i) / static_cast<double>(count - 1);
        double v;
        if (i == 0) {
            v = from;
        } else if (i == count - 1) {
            v = to;
        } else if (log) {
            // In decades, so that a range of powers of ten gives them exactly.
            v = std::pow(10.0, std::log10(from) + (std::log10(to) - std::log10(from)) * t);
        } else {
            v = from + (to - from) * t;
        }
        if (!std::isfinite(v)) {
            error = "--vary '" + escapeForTerminal(range) + "': the range leaves the number range";
            return std::nullopt;
        }
        r.values.push_back(v);
    }
    return r;
}

int runBatch(const Options& o, const FieldTexts& defaults, char mark)
{
    const auto usage = usageError;
    const auto read = readConditions(o, mark);
    if (const auto* error = std::get_if<UsageError>(&read)) return usage(error->message);
    ConditionsRequest request = std::get<ConditionsRequest>(read);

    if (!o.vary.empty()) return runVary(o, defaults, request, mark);

    // A first pass checks the whole file, so that nothing is printed for a
    // file that is not a table of field texts; the second streams the rows.
    std::string path = *o.batch;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        std::string what = "'";
        what += escapeForTerminal(path);
        what += "' is a folder, not a batch file";
        return usage(what);
    }
    // A pipe can be read only once: its rows go to a temporary file first.
    TemporaryCopy copy;
    if (!std::filesystem::is_regular_file(path, ec)) {
        std::ifstream source(path, std::ios::binary);
        if (!source || !copy.fill(source)) return usage("cannot read the batch file '" + escapeForTerminal(path) + "'");
        path = copy.path();
    }
    std::ifstream check(path, std::ios::binary);
    if (!check) return usage("cannot read the batch file '" + escapeForTerminal(path) + "'");
    CsvReader reader(check);
    std::vector<std::string> cells;
    if (!reader.next(cells)) {
        if (!reader.error().empty()) return usage(escapeForTerminal(path) + ": " + reader.error());
        return usage(escapeForTerminal(path) + ": the file has no header line");
    }
    std::vector<int> columns;
    for (const std::string& name : cells) {
        const int f = batchColumnIndex(name);
        if (f < 0)
            return usage(escapeForTerminal(path) + ": line " + std::to_string(reader.line()) + ": unknown column '" +
                         escapeForTerminal(name) + "' (the columns are S, Jo, Jph, Rs, Rsh, n, T, G, Tc)");
        request.active = request.active || f >= kFieldCount;
        if (std::find(columns.begin(), columns.end(), f) != columns.end())
            return usage(escapeForTerminal(path) + ": line " + std::to_string(reader.line()) + ": column '" + name +
                         "' appears twice");
        columns.push_back(f);
    }
    long total = 0;
    while (reader.next(cells)) {
        if (cells.size() != columns.size())
            return usage(escapeForTerminal(path) + ": line " + std::to_string(reader.line()) + ": " +
                         std::to_string(cells.size()) + " cells, the header has " + std::to_string(columns.size()));
        ++total;
    }
    if (!reader.error().empty()) return usage(escapeForTerminal(path) + ": " + reader.error());

    std::ifstream in(path, std::ios::binary);
    if (!in) return usage("cannot read the batch file '" + escapeForTerminal(path) + "'");
    CsvRows rows(in, columns, defaults, total);
    return runRows(rows, o, request, mark);
}

}  // namespace brenvik::cli
