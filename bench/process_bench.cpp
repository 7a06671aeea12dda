/*
 * Measures whole child processes, the command-line program and a bare Qt program, by CPU time,
 * wall time and peak memory, and prints the figures beside their targets. Each measurement builds
 * an argument list, often over input files written under /tmp, and starts a child through
 * runProcess, or through runUntilLines when the reader has to leave early. The study measurements
 * also run the same calculations inside this process, so that a child's cost per row can be set
 * against the cost of the bare calculation. Targets are printed, not enforced: the measuring
 * functions return false when a child could not be started or waited for.
 */
#include "process_bench.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <cmath>
#include <ctime>
#include <optional>

#include "command/pressrecord.h"
#include "core/conditions.h"
#include "core/fields.h"
#include "core/reference.h"
#include "plot/nullcanvas.h"
#include "text/ranges.h"
#include "text/rowcolumns.h"

// The environment of this process, handed to posix_spawn so that children inherit it unchanged.
extern char** environ;

namespace {

using Cost = ProcessCost;

// Drops the exit code: true means that the child was started and waited for, not that it
// succeeded. Runs that are expected to end in an error can therefore be measured like the others.
bool runOnce(const std::vector<std::string>& args, Cost& cost, double* wallSeconds = nullptr)
{
    return runProcess(args, cost, wallSeconds);
}

// Runs argv with standard output into a pipe, reads `lines` lines of it
// and closes the pipe (a reader that goes away); the child's rusage.
bool runUntilLines(const std::vector<std::string>& args, long lines, Cost& cost)
{
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::vector<char*> argv;
    // posix_spawn wants char* pointers. They point into the strings of args, which therefore have
    // to stay alive and unchanged until the spawn has returned.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    // The child must not keep the read end: with a reader of its own still open, the close in this
    // process would not break the pipe, and the child could block for good on a full one.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Without this close the pipe would keep a writer here, and read would never report the end of
    // the output when the child prints fewer lines than asked for.
    close(fds[1]);
    char buf[65536];
    // Counts newlines block by block, so it may read past the wanted line and leave the counter
    // below zero. It also ends at end of file or on a read error, and is skipped when the spawn
    // failed.
    for (ssize_t got; rc == 0 && lines > 0 && (got = read(fds[0], buf, sizeof buf)) > 0;)
        lines -= std::count(buf, buf + got, '\n');
    // Has to come before the wait: the child may be blocked writing to a full pipe, and only the
    // loss of its reader lets it go on to fail or end.
    close(fds[0]);
    int status;
    rusage usage{};
    // The test of rc comes first because pid is not set after a failed spawn. The child's exit
    // status is not looked at, since losing its reader may well end it with an error or a signal.
    if (rc != 0 || wait4(pid, &status, 0, &usage) != pid) return false;
    // User plus system time in milliseconds: 1 s and 250000 us give 1000 + 250 = 1250 ms.
    cost.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                 (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    // Linux gives ru_maxrss in KiB, so no conversion is needed here; the printing code divides by
    // 1024 for MiB.
    cost.peakKiB = static_cast<double>(usage.ru_maxrss);
    return true;
}

// A file of `bytes` bytes: sparse, or one header and one cell of '1's.
std::string writeLarge(const char* name, long bytes, bool sparse)
{
    const std::string path = std::string("/tmp/brenvik-bench-") + name + ".csv";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (sparse) {
        // Closed first, so that the file exists and is empty when truncate extends it. The added
        // length is a hole that reads as zero bytes and takes up almost no disk space.
        out.close();
        if (truncate(path.c_str(), bytes) != 0) std::printf("cannot make %s\n", path.c_str());
        return path;
    }
    // In pieces: a spawned child's peak counts this process's peak before
    // the exec, so this process stays small.
    const std::string piece(1 << 20, '1');
    out << "S\n";
    // The last piece is cut to what remains: 60000000 bytes are 57 pieces of 1048576 and one of
    // 231168. The header and the final newline come on top of the requested bytes.
    for (long left = bytes; left > 0; left -= static_cast<long>(piece.size()))
        out.write(piece.data(), std::min(left, static_cast<long>(piece.size())));
    out << '\n';
    return path;
}

// A batch file of `rows` realistic cells (area 0.1-10 cm^2, Jo 1e-15-1e-8
// A/cm^2, Jph 1-50 mA/cm^2, Rs 0-50 ohm, Rsh 50 ohm-1 Mohm, n 1-2, T 250-350
// K), one in twenty with a text that is not a number; or, with `cheap`,
// rows that all fail at their first field.
std::string writeBatch(long rows, bool cheap)
{
    // The name depends on the row count and the kind alone, so a second call with the same
    // arguments overwrites the file with the same name.
    const std::string path = "/tmp/brenvik-bench-" + std::to_string(rows) + (cheap ? "-cheap" : "") + ".csv";
    std::ofstream out(path);
    // A fixed seed, so that repeated runs of one build measure the same rows.
    std::mt19937_64 rng(42);
    auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    // Uniform in the logarithm, so each decade is equally likely; a plain uniform draw from 1e-15
    // to 1e-8 would almost always land in the top decades.
    auto logUniform = [&](double a, double b) { return std::exp(uniform(std::log(a), std::log(b))); };
    out << "S,Jo,Jph,Rs,Rsh,n,T\n";
    char buf[256];
    for (long i = 0; i < rows; ++i) {
        if (cheap) {
            out << "x,1e-13,10e-3,10,50e3,1,300\n";
            continue;
        }
        std::snprintf(buf, sizeof buf, "%.6g,%.6g,%.6g,%.6g,%.6g,%.4g,%.5g", logUniform(0.1, 10),
                      logUniform(1e-15, 1e-8), uniform(1e-3, 50e-3), uniform(0, 50), logUniform(50, 1e6),
                      uniform(1, 2), uniform(250, 350));
        std::string row = buf;
        // Replaces the text before the first comma, which is S, and keeps the rest:
        // "0.5,1e-13,..." becomes "abc,1e-13,...".
        if (uniform(0, 1) < 0.05) row = "abc" + row.substr(row.find(','));
        out << row << '\n';
    }
    return path;
}

// Takes a copy, so the caller's values keep their order. The list must not be empty; with an even
// count the upper of the two middle values is returned, so {1, 2, 3, 4} gives 3.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

// Needs at least one round, because the medians below are taken from lists that gain one value a
// round. Returns false as soon as one program cannot be run.
bool compareProcesses(int pairs)
{
    // The order of the entries matters: the ratios at the end pick the default press, the failed
    // press and the bare Qt program by the indices 0, 1 and 3.
    struct Program {
        const char* name;
        std::vector<std::string> args;
        std::vector<double> cpu, peak;
    } programs[] = {
        {"default press", {BRENVIK_CLI_PATH}, {}, {}},
        {"fails at field 1 (--S x)", {BRENVIK_CLI_PATH, "--S", "x"}, {}, {}},
        {"--version", {BRENVIK_CLI_PATH, "--version"}, {}, {}},
        {"bare Qt Core+Gui program", {BRENVIK_BARE_QT_PATH}, {}, {}},
    };
    // Interleaved, so that a busy moment of the machine falls on all alike.
    for (int round = 0; round < pairs; ++round) {
        for (Program& p : programs) {
            Cost c{};
            if (!runOnce(p.args, c)) {
                std::printf("cannot run %s\n", p.args[0].c_str());
                return false;
            }
            p.cpu.push_back(c.cpuMs);
            p.peak.push_back(c.peakKiB);
        }
    }
    std::printf("\nwhole processes, %d interleaved runs each (medians):\n", pairs);
    std::printf("%-28s %10s %12s\n", "brenvik-cli", "cpu ms", "peak MiB");
    for (const Program& p : programs)
        std::printf("%-28s %10.2f %12.2f\n", p.name, median(p.cpu), median(p.peak) / 1024);
    // CPU medians are compared rather than wall times, so time spent waiting for a core does not
    // enter the ratios.
    const double press = median(programs[0].cpu), failed = median(programs[1].cpu);
    const double bare = median(programs[3].cpu);
    std::printf("default press / failed press (cpu): %.3f  (target <= 1.15)\n", press / failed);
    std::printf("default press - failed press (peak): %.2f MiB  (target <= 1.5)\n",
                (median(programs[0].peak) - median(programs[1].peak)) / 1024);
    std::printf("failed press / bare Qt program (cpu): %.3f  (target <= 1.5)\n", failed / bare);
    return true;
}

// Each case is run once, without medians. The files are written while the argument list is built,
// before the child starts, so writing them is not in its wall time.
bool measureBatch()
{
    std::printf("\nbatch runs (brenvik-cli --batch, both cores):\n");
    Cost c{};
    double wall = 0;
    if (!runOnce({BRENVIK_CLI_PATH, "--batch", writeBatch(10000, false)}, c, &wall)) return false;
    std::printf("10000 realistic rows (5 %% bad texts): %.2f s wall, %.0f rows/s, cpu %.2f s, peak %.1f MiB"
                "  (target <= 8 s)\n",
                wall, 10000 / wall, c.cpuMs / 1000, c.peakKiB / 1024);
    // Rows that fail at their first field keep the runs short, so ten times as many rows can be
    // compared for memory. A ratio near 1 means that the peak does not grow with the row count.
    Cost small{}, large{};
    if (!runOnce({BRENVIK_CLI_PATH, "--batch", writeBatch(10000, true)}, small)) return false;
    if (!runOnce({BRENVIK_CLI_PATH, "--batch", writeBatch(100000, true)}, large)) return false;
    std::printf("peak memory, 10000 vs 100000 rows: %.2f vs %.2f MiB (ratio %.3f)\n", small.peakKiB / 1024,
                large.peakKiB / 1024, large.peakKiB / small.peakKiB);
    return true;
}

// Looks at peak memory and ignores exit codes, so a refused input still yields a figure. There is
// no time limit: /dev/zero never ends, so that run returns only once the program stops by itself.
bool measureHostileInputs()
{
    std::printf("\npeak memory of hostile inputs (brenvik-cli, refused or stopped):\n");
    // Both large files are written while this table is initialised, before the first child is
    // started.
    const struct {
        const char* name;
        std::vector<std::string> args;
    } inputs[] = {
        {"--batch /dev/zero", {BRENVIK_CLI_PATH, "--batch", "/dev/zero"}},
        {"--batch 1 GiB sparse file", {BRENVIK_CLI_PATH, "--batch", writeLarge("sparse", 1L << 30, true)}},
        {"--batch, one 60 MB cell", {BRENVIK_CLI_PATH, "--batch", writeLarge("cell", 60000000, false)}},
    };
    for (const auto& input : inputs) {
        Cost c{};
        if (!runOnce(input.args, c)) return false;
        std::printf("%-36s %8.1f MiB\n", input.name, c.peakKiB / 1024);
    }
    // Flat memory: a hundred million rows cost what a thousand do, up to
    // the same row (the reader goes away after 2000 lines).
    Cost few{}, many{};
    // Both runs are cut off after the same 2000 lines, so a higher peak in the second can only
    // come from the size of the range, not from more rows read here.
    if (!runUntilLines({BRENVIK_CLI_PATH, "--vary", "Rs=0:50:2000"}, 2000, few)) return false;
    if (!runUntilLines({BRENVIK_CLI_PATH, "--vary", "Rs=0:50:100000000"}, 2000, many)) return false;
    std::printf("--vary of 2000 vs 100000000 rows, first 2000: %.1f vs %.1f MiB (ratio %.3f, target <= 1.1)\n",
                few.peakKiB / 1024, many.peakKiB / 1024, many.peakKiB / few.peakKiB);
    return true;
}

// Compares the CPU time of exact-only and legacy runs on one file of cells, then runs two sizes of
// a generated study to see how time and memory grow.
bool measureExactOnly()
{
    std::printf("\nexact-only runs (brenvik-cli --exact-only, both cores):\n");
    // 1000 realistic cells, CSV in, CSV table out; interleaved, medians.
    const std::string cells = writeBatch(1000, false);
    std::vector<double> exact, legacy;
    for (int round = 0; round < 5; ++round) {
        Cost e{}, l{};
        // The table goes to a file because the child's standard output is discarded. Each mode has
        // its own output file, but both read the same cells.
        if (!runOnce({BRENVIK_CLI_PATH, "--batch", cells, "--exact-only", "--output-csv", "/tmp/brenvik-bench-exact.csv"},
                     e) ||
            !runOnce({BRENVIK_CLI_PATH, "--batch", cells, "--output-csv", "/tmp/brenvik-bench-legacy.csv"}, l))
            return false;
        exact.push_back(e.cpuMs);
        legacy.push_back(l.cpuMs);
    }
    std::printf("1000 cells CSV -> CSV: exact-only %.1f ms cpu, legacy %.1f ms cpu, ratio %.3f  (target <= 0.15)\n",
                median(exact), median(legacy), median(exact) / median(legacy));

    // A study over four fields of realistic cells (the last range varies fastest).
    auto study = [](const char* count) {
        // The fixed ranges give 100 x 100 x 10 = 100000 combinations, and count multiplies them:
        // "1" makes 100000 cells and "10" makes 1000000, the numbers used in the lines printed
        // below.
        return std::vector<std::string>{BRENVIK_CLI_PATH,          "--exact-only",         "--vary",
                                        "Jo=1e-15:1e-8:100:log",    "--vary",               "Rs=0:50:100",
                                        "--vary",                   "Rsh=50:1e6:10:log",    "--vary",
                                        std::string("n=1:2:") + count};
    };
    Cost small{}, large{};
    double smallWall = 0, largeWall = 0;
    if (!runOnce(study("1"), small, &smallWall) || !runOnce(study("10"), large, &largeWall)) return false;
    std::printf("100000 cells: %.2f s wall, %.0f rows/s, cpu %.2f s, peak %.1f MiB\n", smallWall,
                100000 / smallWall, small.cpuMs / 1000, small.peakKiB / 1024);
    // The CPU figure divided by 1000 is passed twice on purpose: milliseconds / 1000 are seconds,
    // and over 1000000 rows the same number is microseconds a row. So 5000 ms print as 5 s and as
    // 5 us a row.
    std::printf("1000000 cells: %.2f s wall, %.0f rows/s, cpu %.2f s (%.1f us a row), peak %.1f MiB"
                "  (target <= 30 s)\n",
                largeWall, 1000000 / largeWall, large.cpuMs / 1000, large.cpuMs / 1000, large.peakKiB / 1024);
    std::printf("peak memory, 1000000 vs 100000 cells: ratio %.3f\n", large.peakKiB / small.peakKiB);
    return true;
}

namespace {

// CPU seconds of this process so far.
double processCpuSeconds()
{
    timespec t{};
    // This clock adds up the CPU time of all threads of this process; children are not included.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The --vary ranges of a study, as the program reads them.
std::vector<brenvik::VarySpec> studyRanges(const std::vector<std::string>& varyTexts)
{
    std::vector<brenvik::VarySpec> ranges;
    // The result is unwrapped without a test, so each text has to be a valid range.
    for (const std::string& s : varyTexts) ranges.push_back(brenvik::parseVarySpec(s, '.').value());
    return ranges;
}

// Calls `cell(parameters, row)` for every row of the study, the last range
// varying fastest, the other fields at their start-up values.
template <typename Visit>
void forEachCell(const std::vector<brenvik::VarySpec>& ranges, long rows, Visit visit)
{
    for (long row = 0; row < rows; ++row) {
        // Built anew for each row, so a value set for one row cannot leak into the next.
        brenvik::CellParameters p{0.5, 1e-13, 10e-3, 10, 50e3, 1, 300};
        double G = brenvik::kReferenceIrradiance;
        std::optional<double> Tc;
        long rest = row;
        // Reads the row number as digits, one per range, lowest digit last. With counts 100, 100,
        // 10 and 10, row 123 gives index 3 in the last range, then 2, 1 and 0. Rows beyond the
        // product of the counts would start over from the first combination.
        for (std::size_t k = ranges.size(); k-- > 0;) {
            const brenvik::ParameterRange& r = ranges[k].range;
            const double v = r.at(rest % r.count);
            rest /= r.count;
            // The irradiance and temperature fields have to be caught first, since the last branch
            // uses the field as an index into the table of cell parameters.
            if (ranges[k].field == brenvik::kRowIrradiance)
                G = v;
            else if (ranges[k].field == brenvik::kRowTemperature)
                Tc = v;
            else
                p.*brenvik::kParameterFields[static_cast<std::size_t>(ranges[k].field)].member = v;
        }
        visit(p, G, Tc);
    }
}

// CPU seconds a cell of the exact figures takes in this process (one
// thread), over the study's cells; with conditions, the translation too.
double figuresCpuPerCell(const std::vector<std::string>& varyTexts, long rows, bool conditions)
{
    // Parsed before the clock is read, so that only the cells are timed.
    const auto ranges = studyRanges(varyTexts);
    double sum = 0;  // kept, so that nothing is left out
    const double start = processCpuSeconds();
    forEachCell(ranges, rows, [&](const brenvik::CellParameters& p, double G, std::optional<double> Tc) {
        brenvik::ReferenceFigures f;
        if (conditions) {
            brenvik::Conditions c;
            c.G = G;
            c.Tc = Tc;
            const auto op = brenvik::operatingCell(p, c);
            // When the translation gives no cell, f stays as constructed; the row still counts in
            // the mean, as the time for trying was spent.
            if (op) f = brenvik::operatingFigures(*op);
        } else {
            f = brenvik::referenceFigures(p);
        }
        if (f.Voc) sum += *f.Voc;
    });
    const double cpu = processCpuSeconds() - start;
    // Testing the sum makes it matter to the program's output, so the compiler cannot drop the
    // calculations that feed it.
    if (sum == 0.5) std::printf("(unlikely sum)\n");
    return cpu / static_cast<double>(rows);
}

// CPU seconds a legacy press of the file's first `rows` rows takes in this
// process (one thread).
double pressCpuPerRow(const std::string& path, long rows)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // S,Jo,Jph,Rs,Rsh,n,T
    std::vector<brenvik::FieldTexts> cells;
    // The size is tested before getline, so no line beyond the wanted rows is read; a shorter file
    // simply gives fewer cells.
    while (static_cast<long>(cells.size()) < rows && std::getline(in, line)) {
        brenvik::FieldTexts t;
        std::size_t from = 0;
        for (std::size_t k = 0; k < t.size(); ++k) {
            // A plain split without quoting, enough for the rows writeBatch makes. At the last
            // field find returns npos, so substr takes the rest of the line; from then wraps to 0,
            // but the loop is over.
            const std::size_t comma = line.find(',', from);
            t[k] = line.substr(from, comma - from);
            from = comma + 1;
        }
        cells.push_back(t);
    }
    int completed = 0;
    // Reading and splitting the file are done by now, so the time covers the presses alone, those
    // with a bad text included.
    const double start = processCpuSeconds();
    for (const brenvik::FieldTexts& t : cells) {
        brenvik::NullCanvas canvas;
        completed += brenvik::recordPress(t, '.', canvas).completed ? 1 : 0;
    }
    const double cpu = processCpuSeconds() - start;
    // Never true, but it uses the count, so the presses cannot be optimised away.
    if (completed < 0) std::printf("(unlikely count)\n");
    // Divides by the cells really read, not by rows, so a short file does not distort the mean. At
    // least one cell is needed.
    return cpu / static_cast<double>(cells.size());
}

// The figures of one child run, scaled by its row count. Cores is the average number kept busy: 4
// s of CPU in 2 s of wall time is 2.
struct ProcessRun {
    double cpuPerRow = 0;  // seconds
    double rowsPerSecond = 0;
    double cores = 0;  // CPU over wall time
    double peakMiB = 0;
};

// Runs any command line, legacy batches too. The caller has to pass the row count that the
// arguments produce; it is not checked against the output, and a wrong one would skew every figure
// per row.
bool runStudy(std::vector<std::string> args, long rows, ProcessRun& run)
{
    Cost c{};
    double wall = 0;
    if (!runOnce(args, c, &wall)) return false;
    run.cpuPerRow = c.cpuMs / 1e3 / static_cast<double>(rows);
    run.rowsPerSecond = static_cast<double>(rows) / wall;
    run.cores = c.cpuMs / 1e3 / wall;
    run.peakMiB = c.peakKiB / 1024;
    return true;
}

}  // namespace

// Sets the CPU time a child needs per row against the same calculation made in this process on one
// thread. The ratio shows what start-up, reading, output and threading add to the bare figures.
bool measureStudies()
{
    std::printf("\nstudies against the figures' own cost (brenvik-cli --exact-only, all cores; medians of 3):\n");
    // The four-field study of realistic cells; 10^6 rows, and 10^5 (its first
    // tenth: the last range with one value) for the memory.
    const std::vector<std::string> grid = {"Jo=1e-15:1e-8:100:log", "Rs=0:50:100", "Rsh=50:1e6:10:log", "n=1:2:10"};
    // Must match the grid: 100 x 100 x 10 x 10 = 1000000. Both the in-process loop and the figures
    // per row rely on it.
    const long million = 1000000;
    // The ranges are appended in grid order, so the text for n ends up as the last argument; the
    // memory comparison below replaces it there.
    std::vector<std::string> study = {BRENVIK_CLI_PATH, "--exact-only"};
    for (const std::string& g : grid) {
        study.push_back("--vary");
        study.push_back(g);
    }
    const std::string table = "/tmp/brenvik-bench-study.csv";
    struct Kind {
        const char* name;
        std::vector<std::string> extra;
        const char* target;
        std::vector<ProcessRun> runs;
    } kinds[] = {
        {"the table alone (--output-csv --quiet)", {"--output-csv", table, "--quiet"}, "<= 4 us, <= 2.5 x", {}},
        {"JSON lines alone", {}, "<= 6 us", {}},
        {"JSON lines and the table", {"--output-csv", table}, "", {}},
    };
    std::vector<double> figures;
    // Interleaved: the in-process figures, then each kind of output.
    for (int round = 0; round < 3; ++round) {
        // One in-process pass per round, so a change in the machine's speed affects both sides of
        // the ratio.
        figures.push_back(figuresCpuPerCell(grid, million, false));
        for (Kind& k : kinds) {
            std::vector<std::string> args = study;
            args.insert(args.end(), k.extra.begin(), k.extra.end());
            ProcessRun r;
            if (!runStudy(args, million, r)) return false;
            k.runs.push_back(r);
        }
    }
    const double f = median(figures);
    std::printf("figures in process: %.2f us a cell (one thread)\n", f * 1e6);
    std::printf("%-40s %10s %10s %12s %7s %9s\n", "1 000 000 rows", "us/row", "x figures", "rows/s", "cores",
                "peak MiB");
    for (const Kind& k : kinds) {
        // Medians are taken column by column, so the values printed on one line may come from
        // different runs.
        std::vector<double> cpu, rate, cores, peak;
        for (const ProcessRun& r : k.runs) {
            cpu.push_back(r.cpuPerRow);
            rate.push_back(r.rowsPerSecond);
            cores.push_back(r.cores);
            peak.push_back(r.peakMiB);
        }
        std::printf("%-40s %10.2f %10.2f %12.0f %7.2f %9.1f", k.name, median(cpu) * 1e6, median(cpu) / f,
                    median(rate), median(cores), median(peak));
        if (*k.target) std::printf("  (target %s)", k.target);
        std::printf("\n");
    }
    // Memory: 10^5 against 10^6 rows, the table alone and JSON lines alone.
    for (const bool quiet : {true, false}) {
        std::vector<std::string> small = study, large = study;
        // Has to happen before the output options are appended, while the last argument is still
        // the range of n. One value instead of ten leaves 100 x 100 x 10 = 100000 rows, the
        // million / 10 passed below.
        small.back() = "n=1:2:1";
        if (quiet)
            for (auto* a : {&small, &large}) a->insert(a->end(), {"--output-csv", table, "--quiet"});
        ProcessRun s, l;
        if (!runStudy(small, million / 10, s) || !runStudy(large, million, l)) return false;
        std::printf("peak memory, %s, 10^5 vs 10^6 rows: %.1f vs %.1f MiB (ratio %.3f)\n",
                    quiet ? "the table alone" : "JSON lines", s.peakMiB, l.peakMiB, l.peakMiB / s.peakMiB);
    }

    // A conditions study: every row at its own G and Tc (10^5 rows).
    const std::vector<std::string> conditions = {"irradiance=100:1000:100", "cell-temperature=250:350:100",
                                                 "Rs=0:50:10"};
    std::vector<std::string> cstudy = {BRENVIK_CLI_PATH, "--exact-only"};
    for (const std::string& g : conditions) {
        cstudy.push_back("--vary");
        cstudy.push_back(g);
    }
    // Again the product of the ranges: 100 x 100 x 10.
    const long hundredThousand = 100000;
    std::vector<double> cfig, ctable, cjson;
    for (int round = 0; round < 3; ++round) {
        // With conditions set, the in-process time includes translating each cell to its own G and
        // Tc, work that the child has to do for these rows as well.
        cfig.push_back(figuresCpuPerCell(conditions, hundredThousand, true));
        std::vector<std::string> quiet = cstudy;
        quiet.insert(quiet.end(), {"--output-csv", table, "--quiet"});
        ProcessRun t, j;
        if (!runStudy(quiet, hundredThousand, t) || !runStudy(cstudy, hundredThousand, j)) return false;
        ctable.push_back(t.cpuPerRow);
        cjson.push_back(j.cpuPerRow);
    }
    std::printf("conditions study, 100 000 rows: translation + figures in process %.2f us a cell; "
                "the table alone %.2f us a row (%.2f x), JSON lines %.2f us (%.2f x)\n",
                median(cfig) * 1e6, median(ctable) * 1e6, median(ctable) / median(cfig), median(cjson) * 1e6,
                median(cjson) / median(cfig));

    // A legacy batch: 10 000 realistic rows, JSON lines, against the same
    // rows' presses in process (its first 1000).
    const std::string cells = writeBatch(10000, false);
    // The presses are timed on the first 1000 rows of the very file the child reads in full, so
    // the ratio assumes that these rows are typical of the rest.
    const double press = pressCpuPerRow(cells, 1000);
    ProcessRun legacy;
    if (!runStudy({BRENVIK_CLI_PATH, "--batch", cells}, 10000, legacy)) return false;
    std::printf("legacy batch, 10 000 realistic rows: %.2f s wall, %.0f rows/s, %.2f cores, %.0f us a row "
                "against %.0f us a press in process (%.3f x)  (target <= 8 s)\n",
                10000 / legacy.rowsPerSecond, legacy.rowsPerSecond, legacy.cores, legacy.cpuPerRow * 1e6,
                press * 1e6, legacy.cpuPerRow / press);
    return true;
}

// Starts args[0], a path that is not searched for in PATH, waits for it and reports its cost.
// Returns false if the spawn or the wait fails, leaving the outputs untouched; wallSeconds and
// exitCode may be null.
bool runProcess(const std::vector<std::string>& args, ProcessCost& cost, double* wallSeconds, int* exitCode)
{
    // Read before the spawn, so the wall time includes starting the process.
    const auto started = std::chrono::steady_clock::now();
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both output streams are discarded, so neither a terminal nor a slow reader adds to the
    // times.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status;
    rusage usage{};
    // wait4 gives the usage of this one child; totals over all children would mix in earlier runs,
    // and their peak would be the largest so far.
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    // A child ended by a signal has no exit code and is reported as -1.
    if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    cost.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                 (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    cost.peakKiB = static_cast<double>(usage.ru_maxrss);
    if (wallSeconds) *wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return true;
}
