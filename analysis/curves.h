// The analysis window's curves without any widget: a drawn series, a cell's
// exact curve with its figures, the chart's current unit and the CSV of the
// shown series.  Currents are shown photocurrent-positive, I = -J in
// amperes, so the cell's working quadrant is V > 0, I > 0.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/cell.h"
#include "core/reference.h"
#include "text/message.h"

namespace brenvik::analysis {

// One drawn curve: voltages (V) and currents (A, photocurrent positive).
struct Series {
    std::string name;
    std::vector<double> V, I;
};

// A cell's exact curve at sweepVoltages() and its exact figures.
struct ReferenceCurve {
    std::vector<double> V, I;
    ReferenceFigures figures;
    Message error;  // non-empty when there is no curve (then V, I are empty)
};

ReferenceCurve referenceCurveOf(const CellParameters& cell);

// The cell of the start-up field texts: the model's cell before any press.
const CellParameters& startupCell();

// `s` without its leading and trailing blanks (spaces, tabs): how an entry
// of the window's forms is read as a whole number.
std::string trimmed(std::string_view s);

// Current unit of a chart: mA up to 1 A, A above.
struct CurrentUnit {
    double scale;      // multiply amperes by this
    const char* name;  // "mA" or "A"
};
CurrentUnit currentUnitFor(double maxAbsCurrent);

// All series as one CSV: header "series,V,I", one line a point, currents in
// A (photocurrent positive), numbers as fieldTextFor writes them; names
// quoted by csvCell where needed.
std::string seriesCsv(const std::vector<Series>& series);

}  // namespace brenvik::analysis
