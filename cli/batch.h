// Batch runs: one press per row of a CSV file (--batch) or per combination
// of generated values (--vary), printed as JSON Lines in row order.
#pragma once

#include "cli/args.h"
#include "command/startcommand.h"

namespace brenvik::cli {

// Runs --batch or --vary; returns the exit status.
int runBatch(const Options& options, const FieldTexts& defaults, char decimalMark);

}  // namespace brenvik::cli
