// Batch runs: one press per row of a CSV file (--batch) or per combination
// of generated values (--vary), printed as JSON Lines in row order.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "cli/args.h"
#include "command/startcommand.h"
#include "text/csv.h"

namespace brenvik::cli {

// One field's generated values: NAME=FROM:TO:COUNT[:log].
struct VaryRange {
    int field = 0;
    std::vector<double> values;
};

// Reads one --vary range; FROM and TO are field texts read with
// `decimalMark`.  nullopt with `error` set for a bad range.
std::optional<VaryRange> parseVary(const std::string& range, char decimalMark, std::string& error);

// Runs --batch or --vary; returns the exit status.
int runBatch(const Options& options, const FieldTexts& defaults, char decimalMark);

}  // namespace brenvik::cli
