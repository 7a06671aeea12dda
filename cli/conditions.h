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
#include <variant>

#include "cli/args.h"
#include "cli/press.h"
#include "core/conditions.h"
#include "text/rowcolumns.h"

namespace brenvik::cli {

// Whether --NAME is one of the number options of conditions, modules and
// datasheets (each takes a value).
bool isConditionOption(std::string_view name);

// Combinations that make no sense (datasheet entries without
// --from-datasheet, conditions with --fit, ...): the usage error's text.
std::optional<std::string> checkConditionOptions(const Options& options);

// The value of the number option --NAME read with the decimal mark, when
// given; false with `error` set for a text that is not a number.
bool readNumber(const Options& options, std::string_view name, char decimalMark, double& out, std::string& error);

struct ConditionsRequest {
    bool active = false;  // translate (or make a module) at all
    Conditions conditions;
};

// The options read with the decimal mark.  A text that is not a number is a
// usage error; a number outside the model is the press's error later.
std::variant<ConditionsRequest, UsageError> readConditions(const Options& options, char decimalMark);

// A row's own G and Tc texts (--batch columns, --vary names, laid out in
// text/rowcolumns.h) each turn translation on.

// The kind of a row's conditions that cannot be met.
inline constexpr const char* kConditionsErrorKind = "EConditionsError";

struct ConditionsOutcome {
    Conditions conditions;              // as used (Tc filled in)
    std::optional<OperatingCell> cell;  // the translated cell
    ReferenceFigures figures;           // of the module
    std::string error;                  // empty when translated
    bool failed() const { return !error.empty(); }
};

// Translates the press's cell.  `rowG`, `rowTc`: a row's own texts (empty:
// the options').  A row text that is not a number is the row's error.
ConditionsOutcome translatePress(const ConditionsRequest& request, const PressOutcome& press, char decimalMark,
                                 const std::string& rowG = {}, const std::string& rowTc = {});
// The same for a cell read without a press (nullopt: its fields could not all be read).
ConditionsOutcome translateCell(const ConditionsRequest& request, const std::optional<CellParameters>& cell,
                                char decimalMark, const std::string& rowG = {}, const std::string& rowTc = {});

// Sets "conditions", "reference" and "reference_notes".
void addConditionsJson(QJsonObject& json, const ConditionsOutcome& outcome);
void printConditionsPlain(std::ostream& out, const ConditionsOutcome& outcome, char decimalMark);

// A batch table's columns of the conditions: ",G,Tc,cells,cond_Jo,...,
// cond_n,ref_Voc,...,ref_Rsc,cond_error" (a row's cells: cli/rowwriter.h).
std::string conditionsCsvHeader();

}  // namespace brenvik::cli
