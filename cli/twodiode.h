// The two-diode model on the command line: --Jo2 (the second diode's
// saturation current density, A/cm^2; selects the model) and --n2 (its
// ideality, default 2).  The model runs through the exact solver of
// core/reversebias.h with the breakdown options and points of cli/reverse.h;
// "reference" holds its nine figures, "model" is "two-diode" and
// "parameters" gains Jo2 and n2.  Without --Jo2 every output is as before.
#pragma once

#include <QJsonObject>
#include <optional>
#include <string>
#include <string_view>

#include "cli/args.h"
#include "cli/conditions.h"
#include "core/reversebias.h"

namespace brenvik::cli {

// Whether --NAME is --Jo2 or --n2 (each takes a value).
bool isTwoDiodeOption(std::string_view name);

// The combinations that make no sense (--n2 without --Jo2 outside a fit,
// --Jo2 with a fit or a datasheet, fit options without --fit): the usage
// error, if any.
std::optional<UsageError> twoDiodeConflict(const Options& options);

// The second diode as typed (read with the decimal mark as a field is);
// inactive without --Jo2.  A text that is not a number is a usage error;
// Jo2 < 0 or n2 <= 0 is the cell's error later (reverseCellInvalid).
Result<std::optional<SecondDiode>, UsageError> readTwoDiode(const Options& options, char decimalMark);
// The same, Jo2 and n2 read whether or not --Jo2 is given (Jo2 = 0, n2 = 2
// when absent): a batch's second diode under its rows' Jo2 and n2.
Result<SecondDiode, UsageError> readSecondDiodeOptions(const Options& options, char decimalMark);

// The second diode at the conditions of `translated` (as typed without
// them); the reason in words when Jo2 cannot be translated.
Result<SecondDiode, std::string> secondDiodeAtConditions(const SecondDiode& typed,
                                                         const std::optional<CellParameters>& cell,
                                                         const ConditionsOutcome* translated, char decimalMark);

// "model": "two-diode", and Jo2 and n2 in "parameters" (as typed) and in
// "conditions" (translated), when it has any.
void addTwoDiodeJson(QJsonObject& json, const SecondDiode& typed, const std::optional<SecondDiode>& translated);

}  // namespace brenvik::cli
