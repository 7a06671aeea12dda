// brenvik-corpus DIR: writes the golden corpus of today's program into DIR
// (presses.tsv, field-texts.tsv, figure-texts.tsv).  Run through
// `make corpus`, never by a test.  The random parts come from fixed seeds,
// so a rerun on an unchanged program writes the same files.
//
// The presses: the cases the tests document, then seeded random ones
// (realistic cells, broad and wild values, texts as people type them, both
// decimal marks).  Random presses whose fast sweep needs many model
// evaluations are drawn again, within a total budget, so that replaying
// the whole corpus stays a matter of seconds.  About fifty presses are
// marked for a replay with the plain scan too; for those the generator
// checks here that both scans agree.
#include <QGuiApplication>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/corpus/record.h"
#include "support/cells.h"
#include "support/counting.h"
#include "support/random_cells.h"
#include "support/sweep_record.h"

using namespace brenvik;
using namespace brenvik::corpus;

namespace {

constexpr std::uint64_t kPressSeed = 20261215;
constexpr std::uint64_t kFieldSeed = 20261216;
constexpr std::uint64_t kFigureSeed = 20261217;
constexpr int kRandomPresses = 1560;
constexpr int kFieldTexts = 20000;
constexpr int kFigures = 20000;
constexpr int kPlainSample = 50;
// Model evaluations: one random press may take this many with the fast
// search, all random presses together at most the total; a plain-sample
// press at most the plain limit.
constexpr std::uint64_t kPressEvaluations = 150000;
constexpr std::uint64_t kTotalEvaluations = 30000000;
constexpr std::uint64_t kPlainEvaluations = 300000;

const double kInf = std::numeric_limits<double>::infinity();

class Rng {
public:
    explicit Rng(std::uint64_t seed) : engine(seed) {}
    // Uniform in [0, 1) from the engine's bits alone.
    double unit() { return static_cast<double>(engine() >> 11) * 0x1p-53; }
    double uniform(double a, double b) { return a + (b - a) * unit(); }
    int pick(int n) { return static_cast<int>(engine() % static_cast<std::uint64_t>(n)); }
    bool chance(double p) { return unit() < p; }
    std::mt19937_64 engine;
};

std::string shortest(double v)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// A value as a person might type it: some number of digits, plain or
// exponent form, "E" or "e", a "+" here and there, spaces around, no
// leading zero, the given decimal mark.
std::string typed(double v, char mark, Rng& rng)
{
    char buf[128];
    std::to_chars_result r{};
    switch (rng.pick(5)) {
    case 0: r = std::to_chars(buf, buf + sizeof buf, v); break;
    case 1: r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 1 + rng.pick(17)); break;
    case 2: r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, rng.pick(17)); break;
    case 3:
        if (std::fabs(v) < 1e12 && std::fabs(v) > 1e-9) {
            r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, rng.pick(12));
            break;
        }
        [[fallthrough]];
    default: r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 2 + rng.pick(4)); break;
    }
    std::string t(buf, r.ptr);
    if (rng.chance(0.3))
        for (char& c : t)
            if (c == 'e') c = 'E';
    if (rng.chance(0.1)) {  // "1e-05" as "1e-5", or "1e+05"
        const auto e = t.find_first_of("eE");
        if (e != std::string::npos && e + 1 < t.size() && t[e + 1] == '-' && rng.chance(0.5) &&
            e + 2 < t.size() && t[e + 2] == '0')
            t.erase(e + 2, 1);
        else if (e != std::string::npos && e + 1 < t.size() && t[e + 1] != '-')
            t.insert(e + 1, "+");
    }
    if (t.rfind("0.", 0) == 0 && rng.chance(0.2)) t.erase(0, 1);
    if (t.rfind("-0.", 0) == 0 && rng.chance(0.2)) t.erase(1, 1);
    if (v > 0 && rng.chance(0.08)) t.insert(0, "+");
    if (rng.chance(0.08)) t.insert(0, std::string(1 + rng.pick(3), ' '));
    if (rng.chance(0.08)) t.append(std::string(1 + rng.pick(3), ' '));
    for (char& c : t)
        if (c == '.') c = mark;
    return t;
}

// Magnitudes over the whole double range, zeros of either sign,
// subnormals.
double wild(Rng& rng)
{
    const bool negative = rng.chance(0.25);
    double m = 0;
    switch (rng.pick(8)) {
    case 0: m = 0; break;
    case 1: m = std::ldexp(1.0 + rng.unit(), -1074 + rng.pick(52)); break;  // subnormal
    case 2: m = std::pow(10.0, rng.uniform(295, 308.2)); break;
    case 3: m = std::pow(10.0, rng.uniform(-323, -295)); break;
    default: m = std::pow(10.0, rng.uniform(-30, 30)); break;
    }
    if (std::isinf(m)) m = 1e308;
    return negative ? -m : m;
}

// Texts that are not numbers, or barely: what slips into a field.
std::string oddText(Rng& rng)
{
    static const char* const odd[] = {"",       " ",      "x",     "1 2",   "1..5",  "1e5e5", ".",
                                      "-.",     "+",      "-0",    "1e",    "1e-",   "0x10",  "INF",
                                      "NAN",    "1e309",  "-1e309", "1e-400", "\t1",  "1\t",   "５",
                                      "0,5",    "0.5",    "1,000", "1e5000", "2e-324", "e5",   "--1"};
    if (rng.chance(0.7)) return odd[rng.pick(sizeof odd / sizeof *odd)];
    static const char alphabet[] = "0123456789.,-+eE x";
    std::string t(static_cast<std::size_t>(rng.pick(9)), ' ');
    for (char& c : t) c = alphabet[rng.pick(sizeof alphabet - 1)];
    return t;
}

FieldTexts textsOf(const CellParameters& p)
{
    return {shortest(p.S), shortest(p.Jo), shortest(p.Jph), shortest(p.Rs),
            shortest(p.Rsh), shortest(p.n), shortest(p.T)};
}

struct Candidate {
    std::string id;
    char mark;
    FieldTexts texts;
};

FieldTexts with(std::initializer_list<std::pair<int, const char*>> changes)
{
    FieldTexts t = kStartupFieldTexts;
    for (const auto& [field, text] : changes) t[field] = text;
    return t;
}

enum Field { S, Jo, Jph, Rs, Rsh, N, T };

// The cells extreme_tests sweeps, in its order.
std::vector<std::pair<std::string, CellParameters>> extremeCells()
{
    std::vector<std::pair<std::string, CellParameters>> out;
    const auto add = [&](std::string id, const CellParameters& p) { out.emplace_back(std::move(id), p); };
    const CellParameters startup{0.5, 1e-13, 0.01, 10, 50e3, 1, 300};
    const std::vector<double> stress = {0.0, -0.0, 5e-324, 1e-300, -1e-300, 1e300, -1e300};
    const auto withStress = [&](std::vector<double> v) {
        v.insert(v.end(), stress.begin(), stress.end());
        return v;
    };
    int k = 0;
    for (double s : withStress({0.5, 1, -0.5}))
        for (double jo : withStress({1e-13, -1e-13}))
            for (double jph : {0.01, -0.01, 0.0, 1e300}) {
                CellParameters p = startup;
                p.S = s;
                p.Jo = jo;
                p.Jph = jph;
                add("extreme area " + std::to_string(k++), p);
            }
    k = 0;
    for (double rs : withStress({10, -10, 1e4, 5e-324}))
        for (double rsh : withStress({50e3, -50e3, 1})) {
            CellParameters p = startup;
            p.Rs = rs;
            p.Rsh = rsh;
            add("extreme resistance " + std::to_string(k++), p);
        }
    k = 0;
    for (double n : withStress({1, -1, 0.02}))
        for (double t : withStress({300, -300, 1e-20})) {
            CellParameters p = startup;
            p.n = n;
            p.T = t;
            add("extreme n T " + std::to_string(k++), p);
        }
    k = 0;
    const double all[] = {5e-324, -1e-300, 1e300};
    for (double a : all)
        for (double b : all)
            for (double c : all) {
                add("extreme all " + std::to_string(k++), {a, b, c, a, b, c, a});
                add("extreme all " + std::to_string(k++), {c, a, b, 10, 50e3, b, c});
            }
    return out;
}

// One sweep with the plot as its sink, as extreme_tests runs it.
std::string sweepLine(const CellParameters& p)
{
    CountingCanvas canvas;
    const PlotGeometry geometry = drawPlotFrame(canvas);
    std::vector<CurvePoint> handed;
    CountingReporter reporter;
    SweepOptions options;
    options.reporter = &reporter;
    std::optional<CellFigures> figures;
    std::string outcome = "ok";
    try {
        figures = runSweep(
            p,
            [&](const CurvePoint& point) {
                handed.push_back(point);
                plotPoint(canvas, geometry, point);
            },
            options);
    } catch (const EMathError& e) {
        outcome = errorKindName(e);
    }
    return describeCell(p) + '\t' + sweepSummary(outcome, handed, canvas.pixels, figures, reporter.reports);
}

// The presses the tests and the README name.
std::vector<Candidate> documented()
{
    std::vector<Candidate> out;
    const auto add = [&](std::string id, FieldTexts t, char mark = '.') { out.push_back({std::move(id), mark, t}); };
    add("startup", kStartupFieldTexts);
    add("S=1", with({{S, "1"}}));
    add("n=0.02", with({{N, "0.02"}}));
    add("Rs=10000", with({{Rs, "10000"}}));
    add("Rs=-10000", with({{Rs, "-10000"}}));
    add("comma startup rejected", kStartupFieldTexts, ',');
    add("comma S=0,5", with({{S, "0,5"}}), ',');
    add("empty Jph", with({{Jph, ""}}));
    add("Jo and Rsh bad", with({{Jo, "abc"}, {Rsh, "x"}}));
    add("T=1e309", with({{T, "1e309"}}));
    add("Rsh=0", with({{Rsh, "0"}}));
    add("n=0", with({{N, "0"}}));
    add("T=0", with({{T, "0"}}));
    add("Rsh=5 n=x", with({{Rsh, "5"}, {N, "x"}}));
    add("den too small", with({{N, "1e-300"}, {T, "1e-10"}}));
    add("huge Jo x S", with({{Jo, "1e300"}, {S, "1e10"}}));
    add("huge den", with({{N, "1e300"}, {T, "1e300"}}));
    add("S=0", with({{S, "0"}}));
    add("Jo=0 Rs=10000", with({{Jo, "0"}, {Rs, "10000"}}));
    add("tiny Rsh", with({{Rsh, "1e-310"}}));
    add("T=273.15", with({{T, "273.15"}}));
    add("n T den order", with({{N, "0.77862611862147324"}, {T, "206.65180674321783"}}));
    add("301 points then zero divide",
        with({{S, "1"}, {Jo, "0"}, {Rs, "0"}, {Rsh, "128"}, {Jph, "0.0007851562500000019"}}));

    // The extreme-input grids, as shortest texts.
    for (const auto& [id, p] : extremeCells()) add(id, textsOf(p));
    return out;
}

Candidate randomPress(int index, Rng& rng, CellSampler& cells)
{
    Candidate c;
    c.id = "random " + std::to_string(index);
    c.mark = rng.chance(0.25) ? ',' : '.';
    CellParameters p;
    const int kind = rng.pick(20);
    if (kind < 5)
        p = cells.nearStartup();
    else if (kind < 11)
        p = cells.narrow();
    else if (kind < 14)
        p = cells.broad();
    else
        p = kStartupCell;
    // Each field by the table's member pointer.
    const auto field = [&](int i) -> double& { return p.*kParameterFields[i].member; };
    if (kind >= 14) {  // the start-up cell with some fields wild
        const int changed = 1 + rng.pick(kind >= 18 ? 7 : 2);
        for (int i = 0; i < changed; ++i) field(rng.pick(kFieldCount)) = wild(rng);
    }
    for (int i = 0; i < kFieldCount; ++i) c.texts[i] = typed(field(i), c.mark, rng);
    // Now and then a field as the window starts, or a text that is not a
    // number, or a number with the other decimal mark.
    if (rng.chance(0.15)) {
        const int i = rng.pick(kFieldCount);
        c.texts[i] = kStartupFieldTexts[i];
    }
    if (rng.chance(0.07)) c.texts[rng.pick(kFieldCount)] = oddText(rng);
    return c;
}

// Random field texts: typed numbers, long digit strings with exponents near
// every limit, texts near the double range's ends, garbage, long texts.
std::string randomFieldText(Rng& rng, char mark)
{
    const int kind = rng.pick(100);
    if (kind < 35) {
        double v = 0;
        switch (rng.pick(3)) {
        case 0: v = std::pow(10.0, rng.uniform(-15, 9)); break;
        case 1: v = wild(rng); break;
        default: v = std::bit_cast<double>(rng.engine()); break;
        }
        if (!std::isfinite(v)) v = 1.5;
        if (rng.chance(0.2)) v = -v;
        return typed(v, mark, rng);
    }
    if (kind < 65) {  // digits, mark, digits, exponent
        std::string t;
        if (rng.chance(0.2)) t += rng.chance(0.5) ? '-' : '+';
        const int whole = rng.pick(rng.chance(0.2) ? 40 : 20);
        for (int i = 0; i < whole; ++i) t += static_cast<char>('0' + (i == 0 ? 1 + rng.pick(9) : rng.pick(10)));
        if (rng.chance(0.6)) {
            t += mark;
            const int fraction = rng.pick(rng.chance(0.2) ? 40 : 20);
            for (int i = 0; i < fraction; ++i) t += static_cast<char>('0' + rng.pick(10));
        }
        if (t.empty() || t == "-" || t == "+") t += '7';
        if (rng.chance(0.7)) {
            t += rng.chance(0.5) ? 'e' : 'E';
            int e = 0;
            switch (rng.pick(4)) {
            case 0: e = rng.pick(41) - 20; break;
            case 1: e = rng.pick(801) - 400; break;
            case 2: e = rng.pick(661) - 330; break;
            default: e = (rng.chance(0.5) ? 1 : -1) * (4880 + rng.pick(240)); break;
            }
            if (e < 0) t += '-';
            else if (rng.chance(0.2)) t += '+';
            if (rng.chance(0.1)) t += "00";
            t += std::to_string(std::abs(e));
        }
        return t;
    }
    if (kind < 78) {  // near the ends of the double range and of the scale
        static const char* const heads[] = {"1.7976931348623157e308", "1.7976931348623158e308",
                                            "1.797693134862315807e308", "1.8e308", "2.2250738585072014e-308",
                                            "2.2250738585072011e-308", "4.9406564584124654e-324",
                                            "2.4703282292062327e-324", "2.4703282292062328e-324", "1e4932",
                                            "1.18973149535723176e4932", "1e-4951", "1e499", "1e500", "9e499",
                                            "1e0500", "5e125", "5e-125", "1e-5119", "1e-5120", "1e4999"};
        std::string t = heads[rng.pick(sizeof heads / sizeof *heads)];
        if (rng.chance(0.5)) {  // another leading digit or two
            t[0] = static_cast<char>('1' + rng.pick(9));
            if (t.size() > 3 && t[1] == '.' && std::isdigit(static_cast<unsigned char>(t[2])))
                t[2] = static_cast<char>('0' + rng.pick(10));
        }
        for (char& c : t)
            if (c == '.') c = mark;
        return t;
    }
    if (kind < 99 || rng.chance(0.7)) return oddText(rng);
    // Long (one text in 300): digits past every limit, zeros before a
    // digit, spaces.
    switch (rng.pick(4)) {
    case 0: return "1" + std::string(static_cast<std::size_t>(4925 + rng.pick(15)), '0');
    case 1: return std::string("0") + mark + std::string(static_cast<std::size_t>(300 + rng.pick(400)), '0') + "1";
    case 2: return std::string(static_cast<std::size_t>(200 + rng.pick(300)), ' ') + "0" + mark + "5";
    default:
        return "1" + std::string(static_cast<std::size_t>(4925 + rng.pick(15)), '0') + "e-" +
               std::to_string(4990 + rng.pick(10));
    }
}

// Random finite doubles for the figure texts: any bits, the ranges figures
// take, values at and next to the rounding places of 8 and 9 decimals, the
// switch to the power form at 10^18, subnormals.
double randomFigure(Rng& rng)
{
    double v = 0;
    switch (rng.pick(10)) {
    case 0:
        do v = std::bit_cast<double>(rng.engine());
        while (!std::isfinite(v));
        return v;
    case 1:
    case 2:
    case 3: v = std::pow(10.0, rng.uniform(-12, 6)); break;
    case 4:
    case 5: {  // a half at the 9th or 10th decimal, and its neighbours
        const double places = rng.chance(0.5) ? 1e8 : 1e9;
        const double k = std::floor(rng.uniform(0, 1e6)) + 0.5;
        v = k / places;
        for (int s = rng.pick(7) - 3; s != 0; s += s > 0 ? -1 : 1) v = std::nextafter(v, s > 0 ? kInf : -kInf);
        break;
    }
    case 6: v = std::pow(10.0, rng.uniform(15, 22)); break;
    case 7: v = std::ldexp(rng.unit(), -1022 - rng.pick(53)); break;
    case 8: v = std::floor(std::pow(10.0, rng.uniform(0, 19))); break;
    default: v = std::pow(10.0, rng.uniform(-308, 308)); break;
    }
    if (!std::isfinite(v)) v = std::numeric_limits<double>::max();
    return rng.chance(0.3) ? -v : v;
}

bool writeLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::ofstream f(path, std::ios::binary);
    for (const std::string& l : lines) f << l << '\n';
    f.flush();
    if (!f) std::cerr << "brenvik-corpus: cannot write " << path << std::endl;
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: brenvik-corpus DIR" << std::endl;
        return 2;
    }
    const std::string dir = argv[1];

    // --- presses ---
    std::vector<std::string> lines = {
        "# Golden presses of Start (see tests/corpus/record.h for the columns). Written by brenvik-corpus;",
        "# regenerate with `make corpus` only for a deliberate change of the program's results.",
    };
    std::uint64_t fastTotal = 0, plainTotal = 0;
    int plainChosen = 0, presses = 0, skipped = 0;
    // Adds a press already run with the fast search; a plain-sample press is
    // run with the plain scan too, which must show the same.
    const auto addPress = [&](const Candidate& c, const std::array<std::string, kOutcomeColumns>& fast,
                              bool plain) {
        if (plain) {
            ScanStats s;
            if (runPress(c.texts, c.mark, SolverKind::Plain, &s) != fast) {
                std::cerr << "brenvik-corpus: plain and fast scans differ for " << c.id << std::endl;
                std::exit(1);
            }
            plainTotal += s.evaluations;
            ++plainChosen;
        }
        lines.push_back(pressLine({c.id, plain, c.mark, c.texts, fast}));
        ++presses;
    };
    const auto plainCost = [](const Candidate& c) {
        ScanStats s;
        runPress(c.texts, c.mark, SolverKind::Plain, &s);
        return s.evaluations;
    };
    // The named presses always; the extreme grids' cells only where the fast
    // search is quick (extreme_tests sweeps all of them).
    for (const Candidate& c : documented()) {
        ScanStats s;
        const auto fast = runPress(c.texts, c.mark, SolverKind::Fast, &s);
        const bool grid = c.id.rfind("extreme ", 0) == 0;
        if (grid && s.evaluations > kPressEvaluations) {
            ++skipped;
            continue;
        }
        fastTotal += s.evaluations;
        // The start-up press and the failures the README names, plainly too.
        const bool plain = c.id == "startup" || c.id == "S=1" || c.id == "n=0.02" || c.id == "Rs=10000" ||
                           c.id == "301 points then zero divide" || c.id == "comma S=0,5";
        addPress(c, fast, plain);
    }
    std::cout << presses << " documented presses (" << skipped << " slow grid cells left out), " << fastTotal
              << " fast evaluations" << std::endl;

    Rng rng(kPressSeed);
    CellSampler cells(kPressSeed);
    int drawn = 0;
    for (int i = 0; i < kRandomPresses; ++i) {
        for (;;) {
            const Candidate c = randomPress(drawn++, rng, cells);
            ScanStats s;
            const auto fast = runPress(c.texts, c.mark, SolverKind::Fast, &s);
            if (s.evaluations > kPressEvaluations || fastTotal + s.evaluations > kTotalEvaluations) continue;
            fastTotal += s.evaluations;
            // Spread over the random presses: a press is tried whenever the
            // sample is behind its share so far.
            const bool plain = plainChosen < 6 + (i + 1) * (kPlainSample - 6) / kRandomPresses &&
                               plainCost(c) <= kPlainEvaluations;
            addPress(c, fast, plain);
            break;
        }
    }
    if (!writeLines(dir + "/presses.tsv", lines)) return 1;
    std::cout << presses << " presses (" << drawn << " random drawn), " << fastTotal
              << " fast evaluations; " << plainChosen << " plain, " << plainTotal << " plain evaluations\n";

    // --- the extreme-input sweeps, all of them ---
    lines = {"# Extreme-input sweeps (see tests/corpus/sweep_summary.h for the columns). Written by brenvik-corpus."};
    for (const auto& [id, p] : extremeCells()) lines.push_back(sweepLine(p));
    if (!writeLines(dir + "/extreme-sweeps.tsv", lines)) return 1;
    std::cout << lines.size() - 1 << " extreme-input sweeps" << std::endl;

    // --- field texts ---
    lines = {"# Field texts: mark, escaped text, the double's bits or the error kind. Written by brenvik-corpus."};
    Rng fieldRng(kFieldSeed);
    for (int i = 0; i < kFieldTexts; ++i) {
        const char mark = fieldRng.chance(0.3) ? ',' : '.';
        const std::string t = randomFieldText(fieldRng, mark);
        lines.push_back(std::string(1, mark) + '\t' + escape(t) + '\t' + parseResult(t, mark));
    }
    if (!writeLines(dir + "/field-texts.tsv", lines)) return 1;

    // --- figure texts ---
    lines = {"# Figure texts: the double's bits, its text with 8 and with 9 decimals and the mark \".\"",
             "# (with \",\" the same text, the mark replaced). Written by brenvik-corpus."};
    Rng figureRng(kFigureSeed);
    for (const double v : {0.0, -0.0, 1.0, std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::denorm_min(), 1e18, 999999999999999999.0, 0.000000005,
                           0.0000000005})
        lines.push_back(bitsHex(v) + '\t' + formatFigure(v, 8, '.') + '\t' + formatFigure(v, 9, '.'));
    for (int i = 0; i < kFigures; ++i) {
        const double v = randomFigure(figureRng);
        lines.push_back(bitsHex(v) + '\t' + formatFigure(v, 8, '.') + '\t' + formatFigure(v, 9, '.'));
    }
    if (!writeLines(dir + "/figure-texts.tsv", lines)) return 1;
    std::cout << kFieldTexts << " field texts, " << kFigures + 10 << " figures written to " << dir << "\n";
    return 0;
}
