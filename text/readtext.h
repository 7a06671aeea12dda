// The reasons of text/readers.h in words: the one place where a text that
// could not be read becomes a message, as each front end names its entries.
#pragma once

#include <string_view>

#include "text/fault.h"
#include "text/message.h"
#include "text/readers.h"

namespace brenvik {

// How the entry is named: as a command-line option ("--irradiance takes a
// number; got 'x'") or by the label of a form's field ("From: 'x' is not a
// number").
enum class EntryStyle { Option, Label };

// `shown` is the entry's name as the front end shows it (the option without
// its dashes, or the label).
Message entryMessage(const EntryWhy& why, std::string_view shown, EntryStyle style);

// The same for an entry the front end names by its own entry name.
inline Message entryMessage(const EntryWhy& why, EntryStyle style) { return entryMessage(why, why.entry, style); }

// The words of one entry of a form, each a template translated as a whole
// (%1 the text, %2 and %3 the lowest and highest whole number); nullptr
// takes entryMessage's Label words.
struct EntryWords {
    const char* notANumber = nullptr;
    const char* tooLarge = nullptr;
    const char* notWhole = nullptr;
};
Message entryMessage(const EntryWhy& why, const EntryWords& words);

// A field text read as the Start command reads it (the fit's S and T): the
// fault the command would raise, its kind and its error box's text.
Fault fieldReadFault(const EntryWhy& why);

}  // namespace brenvik
