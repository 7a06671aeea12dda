/*
 * Turns comma-separated text of voltages and currents into points in amperes, or into one error
 * message. Each line is trimmed, split into cells and parsed strictly; the first row that is
 * neither blank nor a # comment settles the unit of the current. The first bad row ends the
 * reading and discards the points gathered so far.
 */
#include "core/measured.h"

#include <charconv>
#include <cmath>

namespace brenvik {

namespace {

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> cells(std::string_view line)
{
    // A trailing comma yields an empty last cell, so "1,2," gives three cells and is refused as a
    // row. The cells are views into the caller's text.
    std::vector<std::string_view> out;
    for (;;) {
        const std::size_t comma = line.find(',');
        out.push_back(trim(line.substr(0, comma)));
        if (comma == std::string_view::npos) return out;
        line.remove_prefix(comma + 1);
    }
}

bool number(std::string_view s, double& v)
{
    // The '+' stays when a '-' follows, so "+-5" fails instead of reading as -5.
    if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);  // from_chars takes no '+'
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end check refuses leftovers as in "1.5V"; isfinite refuses "inf" and "nan", which
    // from_chars accepts.
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(v);
}

bool sameLetter(std::string_view s, char upper) { return s.size() == 1 && (s[0] == upper || s[0] == upper + 32); }

}  // namespace

MeasuredRead readMeasuredCurve(std::string_view text, double S)
{
    MeasuredRead r;
    auto fail = [&r](std::size_t line, const std::string& what) {
        r.points.clear();
        r.error = "line " + std::to_string(line) + ": " + what;
        return r;
    };
    double scale = 1;  // A per unit of the current column
    bool first = true;
    std::size_t lineNo = 0;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        const std::string_view raw = text.substr(0, nl);
        // On a last line without a newline, npos + 1 would wrap to 0 and the loop would never end.
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        ++lineNo;
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#') continue;
        const std::vector<std::string_view> c = cells(line);
        if (first) {
            first = false;
            double dummy;
            // A numeric first cell means there is no header: the row is read as data below, with
            // scale left at 1.
            if (!number(c[0], dummy)) {
                if (c.size() != 2 || !sameLetter(c[0], 'V') || !(sameLetter(c[1], 'I') || sameLetter(c[1], 'J')))
                    return fail(lineNo, "the header must be \"V,I\" (A) or \"V,J\" (A/cm^2), or the first row two numbers");
                if (sameLetter(c[1], 'J')) {
                    if (!(S > 0) || !std::isfinite(S))
                        return fail(lineNo, "current densities (V,J) need a cell area S above 0 cm^2");
                    // With S = 2, a density of 0.03 becomes 0.06 A.
                    scale = S;
                }
                continue;
            }
        }
        if (c.size() < 2) return fail(lineNo, "a row needs two cells, V and the current; found one");
        if (c.size() > 2) return fail(lineNo, "a row has two cells, V and the current; found " + std::to_string(c.size()));
        MeasuredPoint p{};
        double Iraw = 0;
        if (!number(c[0], p.V)) return fail(lineNo, "the voltage \"" + std::string(c[0]) + "\" is not a number");
        if (!number(c[1], Iraw)) return fail(lineNo, "the current \"" + std::string(c[1]) + "\" is not a number");
        p.I = Iraw * scale;
        // Two finite factors can still overflow, as 1e300 times 1e10 does.
        if (!std::isfinite(p.I)) return fail(lineNo, "the current times the area lies beyond the range of a double");
        r.points.push_back(p);
    }
    if (r.points.empty()) r.error = "the text holds no data rows";
    return r;
}

}  // namespace brenvik
