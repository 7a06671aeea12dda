/*
 * Computes a cell's exact curve and figures and writes drawn series out as CSV, along with the
 * small unit and text helpers that go with them.
 */
#include "analysis/curves.h"

#include <algorithm>
#include <cmath>

#include "command/startcommand.h"
#include "text/csv.h"
#include "text/numtext.h"
#include "text/referencetext.h"

namespace brenvik::analysis {

const CellParameters& startupCell()
{
    // Read once, on the first call; the reference returned stays valid until the program ends.
    static const CellParameters cell = readFields(kStartupFieldTexts, '.');
    return cell;
}

std::string trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return std::string(s.substr(first, last - first + 1));
}

ReferenceCurve referenceCurveOf(const CellParameters& cell)
{
    ReferenceCurve c;
    c.figures = referenceFigures(cell);
    if (c.figures.invalid) {
        c.error = referenceMessage(*c.figures.invalid);
        return c;
    }
    c.V = sweepVoltages();
    std::vector<double> J(c.V.size());
    const auto curve = referenceCurve(cell, c.V, J);
    if (!curve) {
        c.error = referenceMessage(curve.why());
        c.V.clear();
        return c;
    }
    c.I.resize(J.size());
    for (std::size_t i = 0; i < J.size(); ++i) c.I[i] = -J[i];
    return c;
}

CurrentUnit currentUnitFor(double maxAbsCurrent)
{
    // Exactly 1 A still gives mA, and so does a maximum that is not finite.
    if (std::isfinite(maxAbsCurrent) && maxAbsCurrent > 1.0) return {1.0, "A"};
    return {1000.0, "mA"};
}

std::string seriesCsv(const std::vector<Series>& series)
{
    std::string out = "series,V,I\n";
    for (const Series& s : series) {
        const std::string name = csvCell(s.name);
        const std::size_t n = std::min(s.V.size(), s.I.size());
        for (std::size_t i = 0; i < n; ++i) {
            out += name;
            out += ',';
            // The mark is '.' whatever the user's own, as a decimal comma would split the column.
            out += fieldTextFor(s.V[i], '.');
            out += ',';
            out += fieldTextFor(s.I[i], '.');
            out += '\n';
        }
    }
    return out;
}

}  // namespace brenvik::analysis
