// A batch row's JSON line and table row, written straight from its values
// into buffers (text/jsonwriter.h; the table's numbers with fieldTextFor)
// without a document per row: the JSON line is byte for byte the compact
// form of the row's --json object (pressJson with addConditionsJson, or
// exactJson) with "row", and the table row has the columns of csvHeader /
// exactCsvHeader.  A key or column added to one must be added to the other:
// tests/rowwriter_tests.cpp compares the lines with the documents.
#pragma once

#include <string>

#include "cli/conditions.h"
#include "cli/exact.h"
#include "cli/press.h"

namespace brenvik::cli {

// Where a row is written: each line is appended with its '\n'; nullptr for
// an output not asked for (nothing is computed for it).
struct RowOutputs {
    std::string* json = nullptr;
    std::string* csv = nullptr;
};

// A legacy press, with the exact figures of its cell when `reference`, or
// with those at its operating conditions when `conditions` is given; `row`
// counted from 1.
// `typed`: the figures to show as the typed cell's instead of its exact
// figures (a row with breakdown).
void writePressRow(const RowOutputs& out, long row, const PressOutcome& outcome, bool reference,
                   const ConditionsOutcome* conditions, const ReferenceFigures* typed = nullptr);

// An exact-only row.
void writeExactRow(const RowOutputs& out, long row, const ExactOutcome& outcome);

}  // namespace brenvik::cli
