#include "cli/batch.h"

#include <QJsonDocument>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <memory>
#include <mutex>
#include <sched.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "cli/conditions.h"
#include "cli/exact.h"
#include "cli/output.h"
#include "cli/press.h"
#include "cli/reference.h"
#include "cli/echo.h"
#include "cli/reverse.h"
#include "cli/rowwriter.h"
#include "cli/shading.h"
#include "cli/twodiode.h"
#include "text/batchtable.h"
#include "text/csv.h"
#include "text/numtext.h"
#include "text/ranges.h"
#include "text/rowcolumns.h"

namespace brenvik::cli {

namespace {

// One row to press: its place in the whole batch (0-based) and its texts
// (the seven fields, then its own G and Tc).
struct Row {
    long index = 0;
    RowTexts texts;
};

// Where the rows come from, in order: those of one shard (--shard K/N:
// the rows whose 0-based index is K - 1 modulo N; all rows for 1/1).  Every
// row has its index in the whole batch, so a shard's rows are made without
// pressing (or, for --vary, making) the others'.
class RowSource {
public:
    explicit RowSource(Shard shard) : first_(shard.index - 1), step_(shard.count) {}
    virtual ~RowSource() = default;
    // Rows in the whole batch.
    virtual long total() const = 0;
    // The shard's next row.
    virtual bool next(Row& row) = 0;
    // Rows in the shard.
    long count() const
    {
        const long all = total();
        return all > first_ ? (all - 1 - first_) / step_ + 1 : 0;
    }

protected:
    bool inShard(long index) const { return index % step_ == first_; }
    // The shard's index after `index` (at most `end`, without overflowing).
    long after(long index, long end) const { return step_ >= end - index ? end : index + step_; }
    long first() const { return first_; }

private:
    long first_;  // 0-based
    long step_;   // at least 1
};

// The rows of a checked batch file.
class TableRows : public RowSource {
public:
    TableRows(const BatchTable& table, const FieldTexts& defaults, Shard shard)
        : RowSource(shard), rows_(table), defaults_(rowWithFields(defaults)), total_(table.rows)
    {
    }
    long total() const override { return total_; }
    bool next(Row& row) override
    {
        // A file's rows are read in order; the other shards' are read and dropped.
        for (;;) {
            if (next_ >= total_ || !rows_.next(defaults_, row.texts)) return false;
            row.index = next_++;
            if (inShard(row.index)) return true;
        }
    }

private:
    BatchRows rows_;
    RowTexts defaults_;
    long total_;
    long next_ = 0;
};

// All combinations of the --vary ranges, the last varying fastest; row k's
// values are computed from k alone, so memory stays flat at any count.  A
// range's text is made again only when its value changes (the slower
// ranges' once per many rows).  A range of cell-irradiance[K] replaces the
// G of item K of the string's list `items` (its "xN" kept).
class VaryRows : public RowSource {
public:
    VaryRows(std::vector<VarySpec> ranges, const RowTexts& base, std::vector<std::string> items, char mark, long total,
             Shard shard)
        : RowSource(shard), ranges_(std::move(ranges)), texts_(base), made_(ranges_.size(), -1),
          items_(std::move(items)), mark_(mark), total_(total), next_(first())
    {
        for (std::string& item : items_) {
            const std::size_t x = item.find('x');
            counts_.push_back(x == std::string::npos ? std::string() : item.substr(x));
        }
    }
    long total() const override { return total_; }
    bool next(Row& row) override
    {
        if (next_ >= total_) return false;
        row.index = next_;
        next_ = after(next_, total_);
        long rest = row.index;
        bool list = false;  // an item of the list changed
        for (std::size_t k = ranges_.size(); k-- > 0;) {
            const ParameterRange& r = ranges_[k].range;
            const long at = rest % r.count;
            if (at != made_[k]) {
                made_[k] = at;
                if (const int item = ranges_[k].item; item >= 0) {
                    const auto i = static_cast<std::size_t>(item);
                    items_[i] = fieldTextFor(r.at(at), mark_) + counts_[i];
                    list = true;
                } else {
                    texts_[static_cast<std::size_t>(ranges_[k].field)] = fieldTextFor(r.at(at), mark_);
                }
            }
            rest /= r.count;
        }
        if (list) {
            std::string& text = texts_[kRowCellIrradiance];
            text.clear();
            for (std::size_t i = 0; i < items_.size(); ++i) {
                if (i > 0) text += listSeparator(mark_);
                text += items_[i];
            }
        }
        row.texts = texts_;
        return true;
    }

private:
    std::vector<VarySpec> ranges_;
    RowTexts texts_;          // the last row's
    std::vector<long> made_;  // the value index each range's text is of
    std::vector<std::string> items_, counts_;  // the string's list: each item's text, its "xN" or ""
    char mark_;
    long total_;
    long next_;
};

// The table's columns; with conditions the reference columns are those of
// the cell at the row's conditions.
std::string csvHeader(bool reference, bool conditions, bool breakdown)
{
    std::string h = "row";
    for (const ParameterField& f : kParameterFields) h += std::string(",") + f.name;
    for (const FigureField& f : kFigureFields) h += std::string(",") + f.name + "_text";
    for (const FigureField& f : kFigureFields) h += std::string(",") + f.name;
    h += ",error_kind,error_message";
    if (reference && !conditions) h += referenceCsvHeader();
    if (conditions) h += conditionsCsvHeader();
    if (breakdown) h += breakdownCsvHeader();
    return h + '\n';
}

// Whether a row's exponential overflowed (its line goes to stderr).
struct OverflowSeen : MathErrorReporter {
    bool seen = false;
    void reportMathError(const MathErrorRecord&) override { seen = true; }
};

// A row's lines; the buffers are reused from chunk to chunk.
struct RowResult {
    long number = 0;  // 1-based, as printed
    std::string json;
    std::string csv;
    bool failed = false;
    bool overflowed = false;
};

// The outputs asked for: JSON lines unless --quiet, the table with --output-csv.
struct Wanted {
    bool json = true;
    bool table = false;
};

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

// One row: the press and, when asked, the cell at the row's conditions.
// A row with breakdown: its JSON line from the documents (the breakdown's
// keys are the documents' alone), its table row from the row writer with
// the breakdown's cells at the end.  `json`: the row's document, nullptr
// when no JSON line is wanted (--quiet).
void breakdownLines(RowResult& r, QJsonObject* json, const BatchBreakdown& batch, const ReverseOutcome& rev,
                    bool conditions, bool table)
{
    if (json) {
        if (rev.typedDiode2) addTwoDiodeJson(*json, *rev.typedDiode2, conditions ? rev.shownDiode2 : std::nullopt);
        (*json)["row"] = static_cast<double>(r.number);
        r.json = QJsonDocument(*json).toJson(QJsonDocument::Compact).toStdString() + '\n';
    }
    if (table && !r.csv.empty())
        r.csv.insert(r.csv.size() - 1, breakdownCsvCells(rev) + rowExtrasCsvCells(batch, conditions, rev));
}

void pressRow(const Row& row, const Options& o, const ConditionsRequest& conditions, const BatchBreakdown& breakdown,
              char mark, Wanted wanted, RowResult& r)
{
    NullCanvas canvas;
    OverflowSeen reporter;
    const PressOutcome outcome =
        runPress(rowFields(row.texts), mark, o.plainScan ? SolverKind::Plain : SolverKind::Fast, canvas, &reporter);
    std::optional<ConditionsOutcome> translated;
    if (conditions.active)
        translated = translatePress(conditions, outcome, mark, row.texts[kRowIrradiance], row.texts[kRowTemperature]);
    // The row's breakdown, at its conditions when it has any.
    std::optional<ReverseOutcome> rev;
    if (breakdown.active) {
        rev = rowBreakdown(breakdown, row.texts, mark, translated ? translated->cell : typedCell(outcome.press.parameters()),
                           outcome.press.parameters(), translated ? &*translated : nullptr);
        // A row outside the model has no figures at its conditions either (the
        // reason is its breakdown_error).
        if (translated && rev->cell) translated->figures = *breakdownRowFigures(*rev);
    }
    // The two-diode model's exact figures are shown as --reference shows the single-diode ones.
    const bool reference = o.reference || breakdown.twoDiode;
    r.number = row.index + 1;
    r.json.clear();
    r.csv.clear();
    const std::optional<ReferenceFigures> typed = rev ? breakdownRowFigures(*rev) : std::nullopt;
    writePressRow({wanted.json && !rev ? &r.json : nullptr, wanted.table ? &r.csv : nullptr}, r.number, outcome,
                  reference, translated ? &*translated : nullptr, typed ? &*typed : nullptr);
    if (rev) {
        QJsonObject json;
        if (wanted.json) {
            json = pressJson(outcome, reference && !translated);
            if (translated) addConditionsJson(json, *translated);
            addReverseJson(json, breakdown.request, *rev, reference || translated);
        }
        breakdownLines(r, wanted.json ? &json : nullptr, breakdown, *rev, translated.has_value(), wanted.table);
    }
    r.failed = outcome.failed() || (translated && translated->failed()) || (rev && rev->failed() && rev->cell);
    r.overflowed = reporter.seen;
}

// --exact-only: the row's exact figures without its press.
// A shaded string's row (columns cell_irradiance, bypass_groups).
void stringRowResult(const Row& row, const Options& o, const ConditionsRequest& conditions, char mark, Wanted wanted,
                     RowResult& r)
{
    StringRow s = stringRow(row.index + 1, row.texts, o, conditions.conditions, mark, wanted.table);
    r.number = row.index + 1;
    r.json = wanted.json ? std::move(s.json) : std::string();
    r.csv = std::move(s.csv);
    r.failed = s.failed;
    r.overflowed = false;
}

void exactRow(const Row& row, const ConditionsRequest& conditions, const BatchBreakdown& breakdown, char mark,
              Wanted wanted, RowResult& r)
{
    // The seven texts copied into buffers this thread keeps (an exact-only
    // row is cheap enough for the allocations to show).
    thread_local FieldTexts fields;
    for (int i = 0; i < kFieldCount; ++i) fields[i] = row.texts[i];
    ExactOutcome outcome = runExact(fields, mark, conditions, row.texts[kRowIrradiance], row.texts[kRowTemperature]);
    std::optional<ReverseOutcome> rev;
    if (breakdown.active) {
        rev = rowBreakdown(breakdown, row.texts, mark, outcome.conditions ? outcome.conditions->cell : typedCell(outcome.cell),
                           outcome.cell, outcome.conditions ? &*outcome.conditions : nullptr);
        // A row whose breakdown is outside the model has no figures (the
        // reason is its breakdown_error).
        if (rev->cell) (outcome.conditions ? outcome.conditions->figures : *outcome.figures) = *breakdownRowFigures(*rev);
    }
    r.number = row.index + 1;
    r.json.clear();
    r.csv.clear();
    writeExactRow({wanted.json && !rev ? &r.json : nullptr, wanted.table ? &r.csv : nullptr}, r.number, outcome);
    if (rev) {
        QJsonObject json;
        if (wanted.json) {
            json = exactJson(outcome);
            addReverseJson(json, breakdown.request, *rev, true);
        }
        breakdownLines(r, wanted.json ? &json : nullptr, breakdown, *rev, outcome.conditions.has_value(), wanted.table);
    }
    r.failed = outcome.failed() || (rev && rev->failed() && rev->cell);
    r.overflowed = false;
}

// Rows pressed at once, on all cores: enough to keep them busy, few enough
// that memory stays flat and a closed reader stops the run soon.  A press
// takes a millisecond or more: 64 rows.  An exact-only row takes some
// 10-20 us, so a chunk of 64 would be a few hundred microseconds, near the
// cost of starting the threads; 2048 rows (about 2 MB of lines) are some
// 20 ms of work.
constexpr std::size_t kChunkRows = 64;
constexpr std::size_t kExactChunkRows = 2048;

// The processors this process may run on (its affinity: a container or
// taskset gives fewer than the machine has), at least 1.
unsigned processorCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

// Threads started once for the whole batch: each chunk's job runs on all of
// them and on the calling thread.  Starting threads for every chunk cost
// more than an exact-only chunk's lines.
class Workers {
public:
    explicit Workers(unsigned threads)
    {
        for (unsigned t = 1; t < threads; ++t) pool_.emplace_back([this] { serve(); });
    }
    ~Workers()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
            ++generation_;
        }
        wake_.notify_all();
        for (std::thread& t : pool_) t.join();
    }
    // Runs `job` on every thread; returns when all have finished it.
    void run(const std::function<void()>& job)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            job_ = &job;
            busy_ = pool_.size();
            ++generation_;
        }
        wake_.notify_all();
        job();
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return busy_ == 0; });
    }

private:
    void serve()
    {
        std::uint64_t seen = 0;
        for (;;) {
            const std::function<void()>* job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return generation_ != seen; });
                seen = generation_;
                if (stop_) return;
                job = job_;
            }
            (*job)();
            const std::lock_guard<std::mutex> lock(mutex_);
            if (--busy_ == 0) done_.notify_one();
        }
    }

    std::vector<std::thread> pool_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void()>* job_ = nullptr;
    std::size_t busy_ = 0;
    std::uint64_t generation_ = 0;
    bool stop_ = false;
};

// Presses `chunk` on all cores into `results` (same order); each thread
// takes the next row not yet taken, each result goes to its row's place.
void pressChunk(Workers& workers, const std::vector<Row>& chunk, std::size_t count, std::vector<RowResult>& results,
                const Options& o, const ConditionsRequest& conditions, const BatchBreakdown& breakdown, char mark,
                Wanted wanted, bool strings)
{
    std::atomic<std::size_t> nextRow{0};
    const std::function<void()> work = [&] {
        for (std::size_t i; (i = nextRow.fetch_add(1)) < count;) {
            if (strings)
                stringRowResult(chunk[i], o, conditions, mark, wanted, results[i]);
            else if (o.exactOnly)
                exactRow(chunk[i], conditions, breakdown, mark, wanted, results[i]);
            else
                pressRow(chunk[i], o, conditions, breakdown, mark, wanted, results[i]);
        }
    };
    workers.run(work);
}

// The --output-csv table while the batch runs.
struct Table {
    OutputFile file;
    std::ofstream out;
    explicit Table(const std::string& path) : file(path) {}
};

enum class RunEnd { Done, OutputFailed };

// Presses every row and writes each chunk's lines as soon as it is done;
// stops at the first write that fails (a closed reader, a full device).
RunEnd pressAll(RowSource& rows, const Options& o, const ConditionsRequest& conditions, const BatchBreakdown& breakdown,
               char mark, Table* table, bool& anyFailed, bool strings)
{
    const std::size_t chunkRows = o.exactOnly && !strings ? kExactChunkRows : kChunkRows;
    const Wanted wanted{!o.quiet, table != nullptr};
    // The first `count` rows are the chunk's; rows and results are reused,
    // their texts' buffers too.
    std::vector<Row> chunk(chunkRows);
    std::vector<RowResult> results(chunkRows);
    // A chunk's lines, written with one call each.
    std::string lines, tableRows;
    Progress progress(rows.count());
    Workers workers(static_cast<unsigned>(std::min<long>(processorCount(), std::max(1L, rows.count()))));
    long done = 0;
    for (;;) {
        std::size_t count = 0;
        while (count < chunkRows && rows.next(chunk[count])) ++count;
        if (count == 0) break;
        pressChunk(workers, chunk, count, results, o, conditions, breakdown, mark, wanted, strings);
        lines.clear();
        tableRows.clear();
        for (std::size_t i = 0; i < count; ++i) {
            const RowResult& r = results[i];
            if (r.overflowed) std::cerr << "row " << r.number << ": exp: OVERFLOW error\n";
            lines += r.json;
            tableRows += r.csv;
            anyFailed = anyFailed || r.failed;
        }
        std::cout.write(lines.data(), static_cast<std::streamsize>(lines.size()));
        if (table) table->out.write(tableRows.data(), static_cast<std::streamsize>(tableRows.size()));
        done += static_cast<long>(count);
        progress.update(done);
        if (!std::cout.flush()) {
            std::cerr << "brenvik-cli: cannot write the standard output; stopped after row " << done << std::endl;
            return RunEnd::OutputFailed;
        }
        if (table && !table->out) {
            std::cerr << "brenvik-cli: cannot write the table file; stopped after row " << done << std::endl;
            return RunEnd::OutputFailed;
        }
    }
    progress.update(done, true);
    return RunEnd::Done;
}

int runRows(RowSource& rows, const Options& o, const ConditionsRequest& conditions, const BatchBreakdown& breakdown,
            char mark, bool strings = false)
{
    std::unique_ptr<Table> table;
    if (o.outputCsv) {
        table = std::make_unique<Table>(*o.outputCsv);
        if (table->file.open()) table->out.open(table->file.writePath(), std::ios::binary | std::ios::trunc);
        if (!table->out.is_open()) {
            std::cerr << "brenvik-cli: cannot write the table file '" << echoText(*o.outputCsv) << "'" << std::endl;
            return 1;
        }
        std::string header = strings       ? stringCsvHeader()
                             : o.exactOnly ? exactCsvHeader(conditions.active, breakdown.active)
                                           : csvHeader(o.reference || breakdown.twoDiode, conditions.active,
                                                       breakdown.active);
        if (!strings) header.insert(header.size() - 1, rowExtrasCsvHeader(breakdown, conditions.active));
        table->out << header;
    }
    bool anyFailed = false;
    if (pressAll(rows, o, conditions, breakdown, mark, table.get(), anyFailed, strings) == RunEnd::OutputFailed) return 1;  // the table is removed
    if (table && !finishFile(table->out)) {
        std::cerr << "brenvik-cli: cannot write the table file '" << echoText(*o.outputCsv) << "'" << std::endl;
        return 1;
    }
    if (!finishStandardOutput()) return 1;
    if (table && !table->file.commit()) {
        std::cerr << "brenvik-cli: cannot put the table file in place as '" << echoText(*o.outputCsv) << "'"
                  << std::endl;
        return 2;
    }
    return anyFailed ? 1 : 0;
}

// A message with the texts it names cut to an excerpt and made safe for a
// terminal.
std::string say(Message m)
{
    for (std::string& a : m.args) a = echoText(a);
    return messageText(m);
}

// The rows' second diode: on with --Jo2 or a Jo2 column (--vary name), its
// n2 a column or --n2 over the default; an n2 without any Jo2 is bad usage,
// and so is a second diode or a point list for shaded strings (their cells
// are single-diode cells, their points the string's).  The usage error's
// text, if any.
std::optional<std::string> rowModel(BatchBreakdown& b, const Options& o, const SecondDiode& options, bool jo2Column,
                                    bool n2Column, bool strings)
{
    b.twoDiode = b.twoDiode || jo2Column;
    if (!b.twoDiode && (n2Column || o.diode2.count("n2")))
        return std::string("n2 is the second diode's: it needs --Jo2, a column Jo2 or --vary Jo2=...");
    if (strings && b.twoDiode)
        return std::string("a shaded string's cells are single-diode cells: Jo2 and n2 do not apply");
    if (strings && (!b.request.atVoltage.empty() || !b.request.atCurrent.empty()))
        return std::string("--at-voltage and --at-current are for rows of single cells, not of shaded strings");
    if (b.twoDiode) {
        b.request.diode2 = options;
        b.active = true;
    }
    return std::nullopt;
}

int runVary(const Options& o, const FieldTexts& defaults, ConditionsRequest conditions, BatchBreakdown breakdown,
            const SecondDiode& diode2, char mark)
{
    std::vector<VarySpec> ranges;
    long total = 1;
    bool jo2 = false, n2 = false;
    // A study of shaded strings: each row the string of --cell-irradiance
    // (and --bypass-groups), with the items named by cell-irradiance[K] varied.
    RowTexts base = rowWithFields(defaults);
    std::vector<std::string> items;
    const bool strings = o.shading.count("cell-irradiance") > 0;
    if (strings) {
        auto setup = readStringOptions(o, mark);
        if (!setup) return usageError(setup.why());
        base[kRowCellIrradiance] = o.shading.at("cell-irradiance");
        if (const auto it = o.shading.find("bypass-groups"); it != o.shading.end()) base[kRowBypassGroups] = it->second;
        items = cellIrradianceItems(base[kRowCellIrradiance], mark);
    }
    for (const std::string& text : o.vary) {
        auto given = parseVarySpec(text, mark);
        if (!given) return usageError("--vary " + say(given.why()));
        const int item = given->item;
        const std::string name =
            item >= 0 ? "cell-irradiance[" + std::to_string(item + 1) + "]" : std::string(rowColumnName(given->field));
        if (item >= 0 && !strings)
            return usageError("--vary " + name + " varies an item of --cell-irradiance, which is not given");
        if (item >= 0 && static_cast<std::size_t>(item) >= items.size())
            return usageError("--vary " + name + ": --cell-irradiance has " + std::to_string(items.size()) +
                              (items.size() == 1 ? " item" : " items"));
        if (strings && given->field == kRowIrradiance)
            return usageError("--vary irradiance: a string's cells have their own irradiance; vary one item of "
                              "--cell-irradiance with cell-irradiance[K]");
        for (const VarySpec& earlier : ranges)
            if (earlier.field == given->field && earlier.item == item)
                return usageError("--vary names " + name + " twice");
        // Both at most kMaxRangeCount: the product cannot overflow a long.
        total *= given->range.count;
        if (total > kMaxRangeCount)
            return usageError("--vary makes more than " + std::to_string(kMaxRangeCount) + " rows");
        // A range of G or Tc turns the translation on.
        conditions.active = conditions.active || isConditionColumn(given->field);
        breakdown.active = breakdown.active || isBreakdownColumn(given->field);
        jo2 = jo2 || given->field == kRowJo2;
        n2 = n2 || given->field == kRowN2;
        ranges.push_back(std::move(given.value()));
    }
    if (auto error = rowModel(breakdown, o, diode2, jo2, n2, strings)) return usageError(*error);
    VaryRows rows(std::move(ranges), base, std::move(items), mark, total, o.shard.value_or(Shard{}));
    return runRows(rows, o, conditions, breakdown, mark, strings);
}

// Whether the batch file (or standard input for "-") is `output` itself,
// by device and inode: another spelling, a hard or symbolic link too.
bool outputIsInput(const std::string& batch, const std::string& output)
{
    if (batch == "-") return sameFileAs(STDIN_FILENO, output);
    struct stat a {}, b {};
    return stat(batch.c_str(), &a) == 0 && stat(output.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

struct LoadFailure {
    std::string message;  // whole, ready to print
};

// The batch file's bytes: "-" is standard input; a pipe or a device is read
// like a file, up to the same cap.  The reason is a whole message.
Result<std::string, LoadFailure> loadBatch(const std::string& path)
{
    const std::string name = echoText(path);
    if (path == "-") {
        auto bytes = readBatchBytes(std::cin);
        if (!bytes) return LoadFailure{name + ": " + say(bytes.why())};
        return std::move(bytes.value());
    }
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return LoadFailure{"'" + name + "' is a folder, not a batch file"};
    // A file known to be too large is refused before reading any of it.
    const auto size = std::filesystem::is_regular_file(path, ec) ? std::filesystem::file_size(path, ec) : 0;
    if (!ec && size > kMaxBatchBytes)
        return LoadFailure{name + ": " + say(batchTooLarge())};
    std::ifstream in(path, std::ios::binary);
    if (!in) return LoadFailure{"cannot read the batch file '" + name + "'"};
    auto bytes = readBatchBytes(in);
    if (!bytes) return LoadFailure{name + ": " + say(bytes.why())};
    return std::move(bytes.value());
}

int runTable(const Options& o, const FieldTexts& defaults, ConditionsRequest conditions, BatchBreakdown breakdown,
             const SecondDiode& diode2, char mark)
{
    const std::string& path = *o.batch;
    if (o.outputCsv && outputIsInput(path, *o.outputCsv))
        return usageError("--output-csv '" + echoText(*o.outputCsv) + "' is the batch file itself");
    auto bytes = loadBatch(path);
    if (!bytes) return usageError(bytes.why().message);
    // Every row is checked before any runs, so that nothing is printed for a
    // file that is not a table of field texts.
    auto table = checkBatchTable(std::move(bytes.value()));
    if (!table) return usageError(echoText(path) + ": " + say(table.why()));
    // A column G or Tc turns the translation on.
    // A column G or Tc turns the translation on, a breakdown column the
    // breakdown; a column cell_irradiance or bypass_groups makes each row a
    // shaded string.
    bool strings = false, jo2 = false, n2 = false;
    for (const int column : table->columns) {
        conditions.active = conditions.active || isConditionColumn(column);
        breakdown.active = breakdown.active || isBreakdownColumn(column);
        strings = strings || column == kRowCellIrradiance || column == kRowBypassGroups;
        jo2 = jo2 || column == kRowJo2;
        n2 = n2 || column == kRowN2;
    }
    if (auto error = rowModel(breakdown, o, diode2, jo2, n2, strings)) return usageError(echoText(path) + ": " + *error);
    if (strings)
        if (const auto VF = readBypassVoltage(o, mark); !VF) return usageError(VF.why());
    TableRows rows(*table, defaults, o.shard.value_or(Shard{}));
    return runRows(rows, o, conditions, breakdown, mark, strings);
}

}  // namespace

int runBatch(const Options& o, const FieldTexts& defaults, char mark)
{
    const auto read = readConditions(o, mark);
    if (!read) return usageError(read.why().message);
    const ConditionsRequest& conditions = *read;
    const auto reverse = readReverse(o, mark);
    if (!reverse) return usageError(reverse.why().message);
    const auto diode2 = readSecondDiodeOptions(o, mark);
    if (!diode2) return usageError(diode2.why().message);
    const BatchBreakdown breakdown{!o.reverse.empty(), *reverse, o.diode2.count("Jo2") > 0};
    return o.vary.empty() ? runTable(o, defaults, conditions, breakdown, *diode2, mark)
                          : runVary(o, defaults, conditions, breakdown, *diode2, mark);
}

}  // namespace brenvik::cli
