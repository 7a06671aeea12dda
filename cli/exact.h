// Exact-only runs (--exact-only): the seven fields read as the Start command
// reads them, then only the exact figures of the cell (core/reference.h), or
// of the cell or module at its operating conditions.  The legacy press (its
// sweep, results and figures) is skipped.
#pragma once

#include <QJsonObject>
#include <array>
#include <optional>
#include <ostream>
#include <string>

#include "cli/conditions.h"
#include "command/startcommand.h"
#include "core/reference.h"

namespace brenvik::cli {

// One cell without its press.
struct ExactOutcome {
    FieldTexts texts;
    std::array<std::optional<double>, kFieldCount> fields;  // read before any failure
    std::optional<CellParameters> cell;                     // all seven read
    std::optional<ReferenceFigures> figures;                // of the typed cell, when not translated
    std::optional<ConditionsOutcome> conditions;            // when translated
    std::string errorKind;                                  // a field that could not be read (errorKindName)
    std::string errorText;                                  // as the window's box words it

    // A row without exact figures: fields that cannot be read, parameters
    // outside the model, or conditions that cannot be met.
    bool failed() const;
};

// Reads the fields and computes the figures (at the row's conditions when
// `conditions.active`; `rowG`, `rowTc` as for translatePress).
ExactOutcome runExact(const FieldTexts& texts, char decimalMark, const ConditionsRequest& conditions,
                      const std::string& rowG = {}, const std::string& rowTc = {});

// The JSON object: inputs, parameters, reference, reference_notes,
// (conditions,) error.
QJsonObject exactJson(const ExactOutcome& outcome);

// The plain output: the exact figures' block (and the conditions' block).
void printExactPlain(std::ostream& out, const ExactOutcome& outcome, char decimalMark);

// The batch table's header: "row,S,...,T,error_kind,error_message" and the
// reference columns (",ref_Voc,...,ref_notes", or the conditions' columns);
// with `breakdown` the table ends with the row's breakdown (cli/reverse.h).
// Its rows: cli/rowwriter.h.
std::string exactCsvHeader(bool conditions, bool breakdown = false);

}  // namespace brenvik::cli
