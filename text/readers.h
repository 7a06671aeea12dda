// Reading what people type into values: the one home of text -> value for
// both front ends outside the legacy Start command (which keeps its own
// exceptions).  A field number with the decimal mark and a whole number in
// a range, each the value or why not; on them one reader per request the
// front ends take (operating conditions, a datasheet, a fit's area and
// temperature), each the request or the entry that could not be read.
// text/readtext.h words the reasons.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/conditions.h"
#include "core/datasheet.h"
#include "core/result.h"

namespace brenvik {

struct ReadWhy {
    enum class Kind {
        NotANumber,  // not a field number
        TooLarge,    // a number beyond the double range
        NotWhole,    // not a whole number from `lowest` to `highest`
    };
    Kind kind;
    long lowest = 0, highest = 0;
};

// The whole text as a field number (text/numtext.h's reader, never throwing).
Result<double, ReadWhy> readNumber(std::string_view text, char decimalMark);

// The whole text as decimal digits (no sign, no blanks) worth `lowest` to
// `highest`.
Result<long, ReadWhy> readWholeNumber(std::string_view text, long lowest, long highest);

// A request's entries as typed, by entry name ("irradiance", "Voc", ...);
// an absent entry keeps its default.
using EntryTexts = std::map<std::string, std::string, std::less<>>;

// Why a request could not be read: the entry, its text and the reason.
struct EntryWhy {
    std::string entry;
    std::string text;
    ReadWhy read;
};

// The operating conditions of "irradiance", "cell-temperature", "eg-ref",
// "degdt", "alpha-jsc" and "cells" (1 to kMaxSeriesCells).  A number
// outside the model is no reading fault: operatingCell says why later.
struct ConditionsRequest {
    bool active = false;  // any entry given: translate (or make a module)
    Conditions conditions;
};
inline constexpr const char* kConditionEntries[] = {"irradiance", "cell-temperature", "eg-ref",
                                                    "degdt",      "alpha-jsc",        "cells"};
Result<ConditionsRequest, EntryWhy> readConditionsRequest(const EntryTexts& texts, char decimalMark);

// A datasheet: its own entries by option name (kDatasheetEntries), the
// material and "cells" as for the conditions, the area and the reference
// temperature from the field texts S and T.
Result<Datasheet, EntryWhy> readDatasheetRequest(const EntryTexts& texts, std::string_view S, std::string_view T,
                                                 char decimalMark);

// A fit's area S (cm^2) and temperature T (K), read as the fields are.
struct FitRequest {
    double S = 0, T = 0;
};
Result<FitRequest, EntryWhy> readFitRequest(std::string_view S, std::string_view T, char decimalMark);

}  // namespace brenvik
