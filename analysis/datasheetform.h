// The analysis window's datasheet form without any widget: a module's
// entries as typed give the seven field texts of the cell that
// core/datasheet.h finds.
#pragma once

#include <array>
#include <string>

#include "command/startcommand.h"
#include "core/datasheet.h"
#include "core/result.h"
#include "text/message.h"

namespace brenvik::analysis {

// The form's entries in this order, as typed: the datasheet's own (its
// table, core/datasheet.h), the cells in series Ns, then S and T.
inline constexpr std::size_t kCellsEntry = kDatasheetOwnEntries;
inline constexpr auto kDatasheetFormEntries = [] {
    std::array<const char*, kDatasheetEntries.size() + 1> names{};
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = i == kCellsEntry ? "Ns" : kDatasheetEntries[i < kCellsEntry ? i : i - 1].name;
    return names;
}();
using DatasheetFormTexts = std::array<std::string, kDatasheetFormEntries.size()>;

// The seven field texts (fieldTextFor with `decimalMark`) of the cell that
// parametersFromDatasheet finds for the form's entries; the reason when an
// entry is not a number or there is no physical solution.
Result<FieldTexts, Message> datasheetFieldTexts(const DatasheetFormTexts& texts, char decimalMark);

}  // namespace brenvik::analysis
