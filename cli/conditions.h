// Operating conditions and modules on the command line: --irradiance,
// --cell-temperature, --eg-ref, --degdt, --alpha-jsc, --cells, and the
// same per row of a batch (columns G and Tc, --vary irradiance=... and
// cell-temperature=...).  The legacy press and its "results" stay those of
// the fields as typed; "conditions" and "reference" are those of the cell or
// module at the conditions.
#pragma once

#include <QJsonObject>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/args.h"
#include "cli/press.h"
#include "core/conditions.h"
#include "text/readers.h"
#include "text/rowcolumns.h"

namespace brenvik::cli {

// Whether --NAME is one of the number options of conditions, modules and
// datasheets (each takes a value).
bool isConditionOption(std::string_view name);

// Combinations that make no sense (datasheet entries without
// --from-datasheet, conditions with --fit, ...): the usage error.
std::optional<UsageError> checkConditionOptions(const Options& options);

// The conditions options read with the decimal mark (text/readers.h).  A
// text that is not a number is a usage error; a number outside the model is
// the press's error later.
Result<ConditionsRequest, UsageError> readConditions(const Options& options, char decimalMark);

// A reader's reason as a usage error naming the option, echoed safely.
UsageError entryUsageError(const EntryWhy& why);

// A row's own G and Tc texts (--batch columns, --vary names, laid out in
// text/rowcolumns.h) each turn translation on.

// The kind of a row's conditions that cannot be met.
inline constexpr const char* kConditionsErrorKind = "EConditionsError";
// Why a dark cell's translated Rsh is given as infinite (JSON) or blank (table).
inline constexpr const char* kDarkShuntNote = "infinite: a dark cell (G = 0) has no shunt current to scale";

struct ConditionsOutcome {
    Conditions conditions;              // as used (Tc filled in)
    std::optional<OperatingCell> cell;  // the translated cell
    ReferenceFigures figures;           // of the module
    std::string error;                  // empty when translated
    std::vector<std::string> warnings;  // a translated cell no physical cell can be
    bool failed() const { return !error.empty(); }
};

// Translates the press's cell.  `rowG`, `rowTc`: a row's own texts (empty:
// the options').  A row text that is not a number is the row's error.
ConditionsOutcome translatePress(const ConditionsRequest& request, const PressOutcome& press, char decimalMark,
                                 const std::string& rowG = {}, const std::string& rowTc = {});
// The same for a cell read without a press (nullopt: its fields could not all be read).
ConditionsOutcome translateCell(const ConditionsRequest& request, const std::optional<CellParameters>& cell,
                                char decimalMark, const std::string& rowG = {}, const std::string& rowTc = {});

// Sets "conditions", "reference" and "reference_notes" (and "warnings" when
// the translated cell has any).
void addConditionsJson(QJsonObject& json, const ConditionsOutcome& outcome);
void printConditionsPlain(std::ostream& out, const ConditionsOutcome& outcome, char decimalMark);

// A batch table's columns of the conditions: ",G,Tc,cells,cond_Jo,...,
// cond_n,ref_Voc,...,ref_Rsc,cond_error,cond_notes" (why a cell is blank, and
// what is implausible; a row's cells: cli/rowwriter.h).
std::string conditionsCsvHeader();
// The cond_notes cell: why a cell of the row is blank (a dark cell's Rsh, a
// missing figure) and the warnings, as the JSON says them.
std::string conditionsNotesText(const ConditionsOutcome& outcome);

}  // namespace brenvik::cli
