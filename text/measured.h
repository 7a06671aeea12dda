// Reading a measured I-V curve from a file as instruments and spreadsheets
// write them: the one reader of the command-line --fit and the analysis
// window.
//
// - Separator ',', ';' or tab, detected from the last rows (the data; a
//   preamble sits at the top): the one that splits them into at least two
//   numbers, ';' and tab before ',' (a decimal comma splits at ',' too).
// - Numbers: '.' as decimal mark; with ';' or tab as separator also ','.
//   An optional '+' sign, exponents; never inf, nan, hex or "+-".
// - Lines starting with '#' and blank lines are skipped anywhere.
// - A header row of column names with units: "V", "V [V]", "Voltage (mV)",
//   "I(A)", "Current [mA]", "J [mA/cm2]" (V, mV, uV, kV; A, mA, uA, nA, pA;
//   a current per cm2 or m2 is a density, multiplied by the area S).  A unit
//   not in that list is an error naming it.  Without units: volts, amperes,
//   A/cm^2 for J.
// - Rows before the header (or before the first row of numbers) are an
//   instrument's preamble: skipped and counted.
// - The first two columns are V and the current, unless `columns` names
//   them (header names, case-insensitive, or 1-based numbers); extra columns
//   are ignored.
// Anything else is an error naming the line and the reason.  Points keep the
// file's order and sign.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/measured.h"
#include "core/result.h"
#include "text/message.h"

namespace brenvik {

// The two columns to read: header names or 1-based column numbers.
struct MeasuredColumns {
    std::string voltage, current;
    bool operator==(const MeasuredColumns&) const = default;
};

// "V,I" as given to --columns: two non-empty names separated by one comma.
Result<MeasuredColumns, Message> parseMeasuredColumns(std::string_view text);

struct MeasuredReadOptions {
    // Callers give the first ones they need ({S, columns}).
    MeasuredReadOptions(double area = 0, std::optional<MeasuredColumns> chosen = std::nullopt, std::string vUnit = {},
                        std::string iUnit = {})
        : S(area), columns(std::move(chosen)), voltageUnit(std::move(vUnit)), currentUnit(std::move(iUnit))
    {
    }
    double S = 0;  // cell area, cm^2: needed only for current densities
    std::optional<MeasuredColumns> columns;
    // The columns' units when given ("mV", "mA/cm2"): over the header's, or
    // for a file without any; "" = the header's, else V and A.
    std::string voltageUnit, currentUnit;
};

struct MeasuredFile {
    std::vector<MeasuredPoint> points;
    std::vector<long> lines;     // the file's line (1-based) of each point
    char separator = ',';
    bool decimalComma = false;   // some number was written with ','
    int preambleRows = 0;        // rows skipped before the header or the first data row
    long headerLine = 0;         // 0: no header
    int voltageColumn = 1, currentColumn = 2;  // 1-based
    std::string voltageUnit = "V", currentUnit = "A";
    bool density = false;        // the current column is a density (multiplied by S)
    std::vector<std::string> header;  // the header row's cells as written; empty without one
    std::size_t columnCount = 0;      // cells in the first row of numbers
};

Result<MeasuredFile, Message> readMeasuredCurve(std::string_view text, const MeasuredReadOptions& options);

// The voltage and current units the reader knows ("V", "mV", ...; "A", "mA",
// ..., "A/cm2", "mA/cm2", ...), for a chooser.
std::vector<std::string> measuredVoltageUnits();
std::vector<std::string> measuredCurrentUnits();

// The header cells and the number of columns of a file, whatever its
// header names (columns 1 and 2 read as numbers), for choosing the columns
// of a file the default reading refuses; why not when even that fails.
Result<MeasuredFile, Message> probeMeasuredColumns(std::string_view text);
// The first column named as a voltage and the first named as a current
// (1-based numbers, "" where none is), by the names the reader knows.
MeasuredColumns guessMeasuredColumns(const std::vector<std::string>& header);

// What the reader did that the user should know: the separator and mark,
// skipped preamble rows, scaled units.
std::vector<Message> measuredReadNotes(const MeasuredFile& file);

}  // namespace brenvik
