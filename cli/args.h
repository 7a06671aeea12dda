// brenvik-cli's command line: options, their checks, the help text.
//
// The arguments are read as bytes, never handed to the toolkit: a field
// text such as "-reverse" is the field's text, and the toolkit's own
// options ("-platform ...") are unknown options here.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/result.h"

namespace brenvik::cli {

// A part of a batch: shard `index` (1-based) of `count` takes the rows
// index, index + count, index + 2 count, ... (rows numbered from 1).
struct Shard {
    long index = 1;
    long count = 1;
};

struct Options {
    std::array<std::optional<std::string>, kFieldCount> fields;  // texts given, in field order
    std::optional<char> decimalMark;
    bool json = false;
    bool reference = false;
    bool plainScan = false;
    bool help = false;
    bool version = false;
    std::optional<std::string> curve;      // CSV of the curve
    std::optional<std::string> plot;       // PNG of the plot
    std::optional<std::string> batch;      // CSV of field texts, one press per row
    std::vector<std::string> vary;         // NAME=FROM:TO:COUNT[:log], in order given
    std::optional<std::string> outputCsv;  // flat table of a batch
    bool quiet = false;                    // the table only: no JSON lines on standard output
    std::optional<std::string> fit;        // measured curve to fit
    bool dark = false;                     // --fit: a dark curve (Jph = 0)
    std::optional<std::string> columns;    // --fit: "V,I", the columns to read
    // Operating conditions, module and datasheet entries as typed, by option
    // name ("irradiance", "cells", "Voc", ...); read in cli/conditions.cpp.
    std::map<std::string, std::string, std::less<>> numbers;
    // Breakdown, points and the curve's lowest voltage as typed, by option
    // name ("breakdown-factor", "at-voltage", ...); read in cli/reverse.cpp.
    std::map<std::string, std::string, std::less<>> reverse;
    // A shaded string's options as typed ("cell-irradiance", ...); read in
    // cli/shading.cpp.
    std::map<std::string, std::string, std::less<>> shading;
    // --Jo2 and --n2 as typed (the two-diode model; read in cli/twodiode.cpp).
    std::map<std::string, std::string, std::less<>> diode2;
    std::optional<std::string> model;  // --fit: "single-diode" or "two-diode"
    bool freeN = false;                // --fit --model two-diode: n free
    bool fromDatasheet = false;  // find the five parameters from a datasheet
    bool exactOnly = false;      // the exact figures only, no legacy press
    std::optional<Shard> shard;  // this part of a batch only
};

struct UsageError {
    std::string message;  // without the program name
};

// The options given, or why the command line is refused.
Result<Options, UsageError> parseArguments(const std::vector<std::string>& args);

// Whether `c` may serve as the decimal mark: one printable ASCII character
// that is not otherwise part of a number (no digit, sign, exponent letter,
// space or control character) and no quote.
bool validDecimalMark(const std::string& c);

std::string helpText();

// Prints "brenvik-cli: MESSAGE" and the pointer to --help on stderr; returns
// the exit status of bad usage, 2.
int usageError(const std::string& message);

}  // namespace brenvik::cli
