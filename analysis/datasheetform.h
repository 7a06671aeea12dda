// The analysis window's datasheet form without any widget: a module's
// entries as typed give the seven field texts of the cell that
// core/datasheet.h finds.
#pragma once

#include <array>
#include <string>

#include "command/startcommand.h"
#include "core/result.h"
#include "text/message.h"

namespace brenvik::analysis {

// The form's entries in this order, as typed.
inline constexpr std::array<const char*, 9> kDatasheetFormEntries = {"Voc",      "Isc", "Vmp", "Imp", "alpha_isc",
                                                                     "beta_voc", "Ns",  "S",   "T"};
using DatasheetFormTexts = std::array<std::string, kDatasheetFormEntries.size()>;

// The seven field texts (fieldTextFor with `decimalMark`) of the cell that
// parametersFromDatasheet finds for the form's entries; the reason when an
// entry is not a number or there is no physical solution.
Result<FieldTexts, Message> datasheetFieldTexts(const DatasheetFormTexts& texts, char decimalMark);

}  // namespace brenvik::analysis
