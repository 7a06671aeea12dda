// The cell in reverse bias on the command line: --breakdown-factor,
// --breakdown-voltage, --breakdown-exp (Bishop's breakdown term,
// core/reversebias.h), --at-voltage and --at-current (the exact current at
// each terminal voltage, the exact voltage at each delivered current) and
// --curve-from (the lowest voltage of the --curve file's Jref column).
// Without any of them every output is as before, byte for byte; with them
// the output gains "breakdown", "at_voltage", "at_current" and
// "points_notes", and "reference" holds the figures of the model with
// breakdown.
#pragma once

#include <QJsonObject>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/args.h"
#include "cli/conditions.h"
#include "command/pressrecord.h"
#include "core/conditions.h"
#include "core/reversebias.h"
#include "text/rowcolumns.h"

namespace brenvik::cli {

// Whether --NAME is one of the options above (each takes a value).
bool isReverseOption(std::string_view name);

struct ReverseRequest {
    bool active = false;  // any of the options given, or --Jo2
    Breakdown breakdown;
    std::optional<SecondDiode> diode2;  // --Jo2, --n2 as typed (cli/twodiode.h)
    std::vector<double> atVoltage, atCurrent;
    std::optional<double> curveFrom;  // V
};

// The options read with the decimal mark; a text that is not a number, or
// a list with an item that is not one, is a usage error.  List items are
// separated by ',' (by ';' when the decimal mark is ',').
Result<ReverseRequest, UsageError> readReverse(const Options& options, char decimalMark);

// The request applied to one cell (or module, at its conditions).
struct ReverseOutcome {
    Breakdown breakdown;               // as used
    std::optional<ReverseCell> cell;   // nullopt: no cell (fields unread, conditions failed)
    std::optional<ReverseWhy> invalid; // the breakdown (or cell) outside the model
    SecondDiode diode2;                // at the cell's conditions (Jo2 = 0: none)
    std::string rowError;              // a batch row's breakdown text that is not a number
    int rowErrorColumn = -1;           // its column (text/rowcolumns.h)
    ReferenceFigures figures;          // of the cell or module with breakdown, when valid
    std::vector<Result<BiasPoint, ReverseWhy>> atVoltage, atCurrent;
    // A batch row's second diode as given (nullopt: the single-diode model)
    // and as shown at its conditions (nullopt: not translated).
    std::optional<SecondDiode> typedDiode2, shownDiode2;
    bool failed() const { return !cell || invalid.has_value() || !rowError.empty(); }
};

// `diode2`: the second diode at the cell's conditions.
ReverseOutcome solveReverse(const ReverseRequest& request, const std::optional<OperatingCell>& cell,
                            const SecondDiode& diode2 = {});

// The typed cell as an OperatingCell at reference conditions (nullopt when
// its fields could not all be read).
std::optional<OperatingCell> typedCell(const std::optional<CellParameters>& cell);

// Sets "breakdown", "reference" and "reference_notes" (the figures with
// breakdown, when `withReference`), "at_voltage", "at_current",
// "points_notes", and "error" when the breakdown lies outside the model and
// no other error was set.
void addReverseJson(QJsonObject& json, const ReverseRequest& request, const ReverseOutcome& outcome,
                    bool withReference);
// The plain blocks: the breakdown's reason, the points.
void printReversePlain(std::ostream& out, const ReverseRequest& request, const ReverseOutcome& outcome,
                       char decimalMark);
// The reason on stderr, if any ("brenvik-cli: ...").
void reportReverse(const ReverseOutcome& outcome);

// A batch's breakdown: the options' (request) and whether it is on at all
// (an option, a breakdown column or --vary name).  `twoDiode`: the rows are
// two-diode cells (--Jo2, a column or --vary name Jo2), request.diode2 the
// options' second diode under the rows' Jo2 and n2.
struct BatchBreakdown {
    bool active = false;
    ReverseRequest request;
    bool twoDiode = false;
};
// One row's: its own texts (text/rowcolumns.h; empty: the options') over
// the options'.  With the second diode, `typed` is the row's cell as typed
// and `translated` its conditions (nullptr: none); a Jo2 that cannot be
// translated is the conditions' error, and the row has no cell.
ReverseOutcome rowBreakdown(const BatchBreakdown& batch, const RowTexts& texts, char decimalMark,
                            const std::optional<OperatingCell>& cell, const std::optional<CellParameters>& typed = {},
                            ConditionsOutcome* translated = nullptr);
// The table's breakdown columns ",breakdown_factor,breakdown_voltage,
// breakdown_exp,breakdown_error" and one row's cells; the reference cells
// (",ref_Voc,...,ref_notes") of a row's figures with breakdown.
std::string breakdownCsvHeader();
std::string breakdownCsvCells(const ReverseOutcome& outcome);
// A batch's further columns after the breakdown's: with the second diode
// ",Jo2,n2" (as given; with conditions also ",cond_Jo2,cond_n2"), then for
// each point asked ",at_voltage_K_V,at_voltage_K_I,at_voltage_K_Vd" and
// ",at_current_K_I,at_current_K_V,at_current_K_Vd" (K from 1, in the
// order asked) and ",points_notes" (why a point is blank); "" without them.
std::string rowExtrasCsvHeader(const BatchBreakdown& batch, bool conditions);
std::string rowExtrasCsvCells(const BatchBreakdown& batch, bool conditions, const ReverseOutcome& outcome);
// The figures a row with breakdown shows as its reference: those with
// breakdown, none (the reason is breakdown_error) when it failed, nullopt
// without a cell.
std::optional<ReferenceFigures> breakdownRowFigures(const ReverseOutcome& outcome);

// The curve file's "Jref" column with breakdown, and the rows below the
// sweep's first voltage down to --curve-from (by 1 mV, "V,,Jref").
CurveColumn breakdownColumn(const ReverseRequest& request, const std::optional<CellParameters>& cell);
std::string reverseCurveRows(const ReverseRequest& request, const std::optional<CellParameters>& cell, double firstV);

}  // namespace brenvik::cli
