#include "analysis/datasheetform.h"

#include <charconv>

#include "analysis/curves.h"
#include "core/datasheet.h"
#include "core/fields.h"
#include "text/conditionstext.h"
#include "text/numtext.h"

namespace brenvik::analysis {

namespace {

// The form's entries that parametersFromDatasheet takes as doubles, and
// where they go (Ns, entry 6, is a whole number).
constexpr double Datasheet::*kDatasheetFormMembers[] = {&Datasheet::Voc, &Datasheet::Isc,      &Datasheet::Vmp,
                                                        &Datasheet::Imp, &Datasheet::alphaIsc, &Datasheet::betaVoc,
                                                        nullptr,         &Datasheet::S,        &Datasheet::Tref};
constexpr std::size_t kCellsEntry = 6;

// One entry of the form as a number, or why not.
Result<double, Message> datasheetEntry(const std::string& text, const char* name, char decimalMark)
{
    try {
        return parseFieldNumber(text, decimalMark);
    } catch (const std::exception&) {
        return Message{BRENVIK_TRANSLATE_NOOP("Messages", "%1: '%2' is not a number"), {name, text}};
    }
}

}  // namespace

Result<FieldTexts, Message> datasheetFieldTexts(const DatasheetFormTexts& texts, char decimalMark)
{
    Datasheet d;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i == kCellsEntry) continue;
        const auto v = datasheetEntry(texts[i], kDatasheetFormEntries[i], decimalMark);
        if (!v) return v.why();
        d.*kDatasheetFormMembers[i] = v.value();
    }
    const std::string cells = trimmed(texts[kCellsEntry]);
    const auto [end, ec] = std::from_chars(cells.data(), cells.data() + cells.size(), d.cells);
    if (cells.empty() || ec != std::errc() || end != cells.data() + cells.size())
        return Message{BRENVIK_TRANSLATE_NOOP("Messages", "Ns: '%1' is not a whole number"), {texts[kCellsEntry]}};
    const auto fit = parametersFromDatasheet(d);
    if (!fit) return datasheetMessage(fit.why(), decimalMark);
    FieldTexts out;
    for (int i = 0; i < kFieldCount; ++i) out[i] = fieldTextFor(fit.value().cell.*kParameterFields[i].member, decimalMark);
    return out;
}

}  // namespace brenvik::analysis
