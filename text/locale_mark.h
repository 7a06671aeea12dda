// The decimal mark of the user's regional settings.
#pragma once

#include <string_view>

namespace brenvik {

// The mark the number conversions use for a locale's decimal symbol: the
// symbol itself when it is one single-byte character, "." otherwise.
char decimalMarkFromSymbol(std::string_view symbol);

// The decimal mark of the user's numeric locale (LC_ALL, LC_NUMERIC, LANG),
// read without touching the process locale; "." when it cannot be read.
char systemDecimalMark();

}  // namespace brenvik
