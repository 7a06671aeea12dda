// One press of Start as the outside sees it, written as one line of the
// golden corpus and read back: the generator (brenvik-corpus) and the
// replay test share this file, so both describe a press the same way.
//
// A press line has tab-separated columns:
//   id  plain  mark  S Jo Jph Rs Rsh n T  outcome  step  shown  figures  points  curve  pixels  reports
// - plain: "p" when the press is also replayed with the plain scan, else "-";
// - the seven field texts escaped (see escape());
// - outcome: "ok" or the error kind ("EZeroDivide", ...);
// - step: where it ended, from the counts the Start command hands out:
//   "-" when it completed, "F<k>" when field k (0..6) failed to read,
//   "P<p>" when the sweep stopped after p points were drawn (the scan, the
//   figure update or the plot of point p), "X" when all 1000 points were
//   drawn and the final divisions failed;
// - shown: the seven result texts separated by spaces, or the escaped
//   error message;
// - figures: the seven figures' bits in hex separated by spaces, or "-";
// - points: points drawn; curve: FNV-1a 64 of their (V, Jc) bits;
// - pixels: FNV-1a 64 of the 250 x 250 image's pixel bytes;
// - reports: exponential overflow reports of the press.
#pragma once

#include <QImage>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/imagecanvas.h"
#include "text/fault.h"
#include "text/numtext.h"
#include "command/startcommand.h"
#include "core/errors.h"
#include "tests/corpus/sweep_summary.h"

namespace brenvik::corpus {

// The pixel bytes of an RGB32 image, row by row, padding left out.
inline std::uint64_t pixelHash(const QImage& image)
{
    Fnv1a h;
    const auto rowBytes = static_cast<std::size_t>(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y) h.add(image.constScanLine(y), rowBytes);
    return h.value();
}

// Bytes stay as they are (UTF-8 text stays readable) but for "\", tab,
// newline and the other control bytes, which become \\, \t, \n and \xHH,
// so a text never spans columns or lines.
inline std::string escape(std::string_view s)
{
    std::string out;
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (u < 0x20 || u == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    // An empty text is written as a lone "\e" so that no column is empty.
    return out.empty() ? "\\e" : out;
}

inline int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

inline std::optional<std::string> unescape(std::string_view s)
{
    if (s == "\\e") return std::string();
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i >= s.size()) return std::nullopt;
        if (s[i] == '\\') {
            out += '\\';
        } else if (s[i] == 't') {
            out += '\t';
        } else if (s[i] == 'n') {
            out += '\n';
        } else if (s[i] == 'x' && i + 2 < s.size() && hexDigit(s[i + 1]) >= 0 && hexDigit(s[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

inline std::vector<std::string_view> splitTabs(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            out.push_back(line.substr(start));
            return out;
        }
        out.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

// The columns after the inputs, in file order, with their names for
// reporting a difference.
inline constexpr int kOutcomeColumns = 8;
inline constexpr const char* kOutcomeNames[kOutcomeColumns] = {"outcome", "step",  "shown",  "figures",
                                                               "points",  "curve", "pixels", "reports"};

struct Press {
    std::string id;
    bool plainSample = false;
    char mark = '.';
    FieldTexts texts;
    std::array<std::string, kOutcomeColumns> outcome;  // as written in the file
};

// Runs one press on a fresh 250 x 250 image and describes what it showed.
inline std::array<std::string, kOutcomeColumns> runPress(const FieldTexts& texts, char mark, SolverKind solver,
                                                          ScanStats* stats = nullptr)
{
    struct Reports : MathErrorReporter {
        int count = 0;
        void reportMathError(const MathErrorRecord&) override { ++count; }
    } reports;
    ImageCanvas canvas(250, 250);
    int fields = 0, points = 0;
    Fnv1a curve;
    StartOptions o;
    o.decimalMark = mark;
    o.sweep.solver = solver;
    o.sweep.reporter = &reports;
    o.sweep.stats = stats;
    o.onField = [&](int, double) { ++fields; };
    o.onPoint = [&](const CurvePoint& p) {
        ++points;
        curve.add(p.V);
        curve.add(p.Jc);
    };

    std::array<std::string, kOutcomeColumns> out;
    try {
        const StartResult r = runStartCommand(texts, canvas, o);
        out[0] = "ok";
        out[1] = "-";
        const CellFigures& f = r.figures;
        const auto values = figureValues(f);
        for (int i = 0; i < kFieldCount; ++i) {
            if (i > 0) {
                out[2] += ' ';
                out[3] += ' ';
            }
            out[2] += r.texts[i];
            out[3] += bitsHex(values[i]);
        }
    } catch (const Exception& e) {
        out[0] = errorKindName(e);
        if (fields < kFieldCount)
            out[1] = "F" + std::to_string(fields);
        else if (points < 1000)
            out[1] = "P" + std::to_string(points);
        else
            out[1] = "X";
        out[2] = escape(e.message());
        out[3] = "-";
    }
    out[4] = std::to_string(points);
    out[5] = hex64(curve.value());
    out[6] = hex64(pixelHash(canvas.image()));
    out[7] = std::to_string(reports.count);
    return out;
}

inline std::string pressLine(const Press& p)
{
    std::string line = p.id + '\t' + (p.plainSample ? "p" : "-") + '\t' + p.mark;
    for (const std::string& t : p.texts) line += '\t' + escape(t);
    for (const std::string& c : p.outcome) line += '\t' + c;
    return line;
}

inline std::optional<Press> parsePressLine(std::string_view line)
{
    const std::vector<std::string_view> cols = splitTabs(line);
    if (cols.size() != static_cast<std::size_t>(3 + kFieldCount + kOutcomeColumns)) return std::nullopt;
    Press p;
    p.id = cols[0];
    p.plainSample = cols[1] == "p";
    if (cols[2].size() != 1) return std::nullopt;
    p.mark = cols[2][0];
    for (int i = 0; i < kFieldCount; ++i) {
        const auto t = unescape(cols[3 + i]);
        if (!t) return std::nullopt;
        p.texts[i] = *t;
    }
    for (int i = 0; i < kOutcomeColumns; ++i) p.outcome[i] = cols[3 + kFieldCount + i];
    return p;
}

// Field-text lines: mark, escaped text, and the double's bits in hex or
// the error kind.
inline std::string parseResult(std::string_view text, char mark)
{
    try {
        return bitsHex(parseFieldNumber(text, mark));
    } catch (const Exception& e) {
        return errorKindName(e);
    }
}

}  // namespace brenvik::corpus
