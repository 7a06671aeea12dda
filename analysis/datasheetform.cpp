/*
 * Reads the typed entries into a Datasheet, lets parametersFromDatasheet solve for the cell and
 * writes its fields back as texts, stopping with a message at the first step that fails.
 */
#include "analysis/datasheetform.h"

#include <limits>

#include "analysis/curves.h"
#include "core/datasheet.h"
#include "core/fields.h"
#include "text/conditionstext.h"
#include "text/numtext.h"
#include "text/readtext.h"

namespace brenvik::analysis {

namespace {

// Ns as a whole number: its range is the datasheet solver's to say.
constexpr EntryWords kCellsWords = {nullptr, nullptr, BRENVIK_TRANSLATE_NOOP("Messages", "Ns: '%1' is not a whole number")};

}  // namespace

Result<FieldTexts, Message> datasheetFieldTexts(const DatasheetFormTexts& texts, char decimalMark)
{
    Datasheet d;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i == kCellsEntry) continue;
        const auto v = readNumber(texts[i], decimalMark);
        if (!v) return entryMessage(EntryWhy{kDatasheetFormEntries[i], texts[i], v.why()}, EntryStyle::Label);
        // Ns sits among the form's entries but not in kDatasheetEntries, so the form entry at
        // kCellsEntry + 1 belongs to the table's entry kCellsEntry.
        d.*kDatasheetEntries[i < kCellsEntry ? i : i - 1].member = *v;
    }
    // The upper bound makes the later cast to int lossless.
    const auto cells = readWholeNumber(trimmed(texts[kCellsEntry]), 0, std::numeric_limits<int>::max());
    if (!cells) return entryMessage(EntryWhy{"Ns", texts[kCellsEntry], cells.why()}, kCellsWords);
    d.cells = static_cast<int>(*cells);
    const auto fit = parametersFromDatasheet(d);
    if (!fit) return datasheetMessage(fit.why(), decimalMark);
    FieldTexts out;
    for (int i = 0; i < kFieldCount; ++i) out[i] = fieldTextFor(fit.value().cell.*kParameterFields[i].member, decimalMark);
    return out;
}

}  // namespace brenvik::analysis
