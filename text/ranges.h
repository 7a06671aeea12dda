// Parameter ranges: COUNT values from FROM to TO, evenly spaced or in
// decades, for the batch's --vary and the analysis window's family; and the
// reader of the range text NAME=FROM:TO:COUNT[:log].
//
// A range holds only its ends and count: value k is computed when asked
// for, so a range of a hundred million values takes no memory.
#pragma once

#include <string>
#include <string_view>

#include "core/result.h"
#include "text/message.h"

namespace brenvik {

struct ParameterRange {
    double from = 0;  // finite
    double to = 0;    // finite; both above zero for a logarithmic range
    long count = 1;   // at least 1
    bool logarithmic = false;

    // Value k (0 <= k < count): value 0 is `from`, and with more than one
    // value the last is `to`, both exactly.
    // Between them a linear range steps evenly without forming to - from
    // where that overflows; a logarithmic one steps evenly in decades, and
    // a step that lands on a whole power of ten gives the value of the
    // field text "1e<power>" exactly (1e-13:1e-9:5 gives 1e-12, 1e-11,
    // 1e-10, not their neighbours).
    double at(long k) const;
};

// The most values one --vary range (or all of them together) may make: a
// hundred million presses take days, so a larger count is a typing error;
// a count up to it fits a long and a double exactly.
inline constexpr long kMaxRangeCount = 100000000;

struct VarySpec {
    int field = -1;  // a field's index, or kRowIrradiance / kRowTemperature (text/rowcolumns.h)
    ParameterRange range;
    // cell-irradiance[K]: item K - 1 (0-based) of --cell-irradiance, its G
    // varied (its count of cells kept); -1 for every other name.
    int item = -1;
};

// Reads NAME=FROM:TO:COUNT or NAME=FROM:TO:COUNT:log; FROM and TO are field
// texts read with `decimalMark`, COUNT a whole number 1..kMaxRangeCount.
// NAME cell-irradiance[K] (K a whole number from 1) names one item of a
// string's list; it is the only name with an item.
// The reason names the text as %1.
Result<VarySpec, Message> parseVarySpec(std::string_view given, char decimalMark);

}  // namespace brenvik
