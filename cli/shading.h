// Shaded strings on the command line: --cell-irradiance (each cell's G),
// --bypass-groups (cells per bypass diode), --bypass-voltage; with them the
// run is the string's (core/mismatch.h): its figures, every local maximum,
// each cell at the maximum and at Isc, --at-current for the string and its
// groups, --curve for the string's V, I, P.  Without them every output is
// as before.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/args.h"
#include "command/startcommand.h"
#include "core/conditions.h"
#include "core/mismatch.h"
#include "text/rowcolumns.h"

namespace brenvik::cli {

// Whether --NAME is one of the options above (each takes a value).
bool isShadingOption(std::string_view name);

// The combinations that make no sense with them: the usage error's text.
std::optional<std::string> checkShadingOptions(const Options& options);

// "G" or "GxN" items (N cells at G) separated by ',' (';' with the decimal
// mark ','): each cell's irradiance, or a usage error's text.
Result<std::vector<double>, std::string> readCellIrradiance(std::string_view text, char decimalMark);
// The string of the options --cell-irradiance, --bypass-groups (their
// counts summing to the cells) and --bypass-voltage, without its cell; or a
// usage error's text.
Result<StringSetup, std::string> readStringOptions(const Options& options, char decimalMark);
// --bypass-voltage (the default without it), or a usage error's text.
Result<double, std::string> readBypassVoltage(const Options& options, char decimalMark);

// The list's items as written, and their separator (for --vary
// cell-irradiance[K], which replaces one item's G).
std::vector<std::string> cellIrradianceItems(std::string_view text, char decimalMark);
char listSeparator(char decimalMark);
// Whole numbers separated as above.
Result<std::vector<int>, std::string> readBypassGroups(std::string_view text, char decimalMark);

// A batch row of a string (columns cell_irradiance and bypass_groups, with
// the fields, Tc and the options' conditions and breakdown): its JSON line,
// its table line, whether it failed.
struct StringRow {
    std::string json, csv;
    bool failed = false;
};
StringRow stringRow(long number, const RowTexts& texts, const Options& options, const Conditions& conditions,
                    char decimalMark, bool table);
// The table's header for string rows.
std::string stringCsvHeader();

// Runs the string; returns the exit status (0 done, 1 a cell or condition
// outside the model, 2 bad usage).
int runShading(const Options& options, const FieldTexts& texts, char decimalMark);

}  // namespace brenvik::cli
