/*
 * Picks a message template for a failed reading and fills in the entry's name, its text and, for
 * whole numbers, the bounds. The caller chooses between command-line wording, label wording and a
 * form's own templates, which fall back to the label wording; fieldReadFault gives a fault
 * instead.
 */
#include "text/readtext.h"

#include <string>

#include "core/errors.h"

namespace brenvik {

Message entryMessage(const EntryWhy& why, std::string_view shown, EntryStyle style)
{
    const std::string name(shown);
    const bool whole = why.read.kind == ReadWhy::Kind::NotWhole;
    // Option wording does not tell a number that is too large from a text that is no number; both
    // get "takes a number".
    if (style == EntryStyle::Option) {
        if (whole)
            return {"--%1 takes a whole number from %3 to %4; got '%2'",
                    {name, why.text, std::to_string(why.read.lowest), std::to_string(why.read.highest)}};
        return {"--%1 takes a number; got '%2'", {name, why.text}};
    }
    switch (why.read.kind) {
    case ReadWhy::Kind::NotANumber:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "%1: '%2' is not a number"), {name, why.text}};
    case ReadWhy::Kind::TooLarge:
        return {BRENVIK_TRANSLATE_NOOP("Messages", "%1: '%2' is too large"), {name, why.text}};
    case ReadWhy::Kind::NotWhole:
        break;
    }
    return {BRENVIK_TRANSLATE_NOOP("Messages", "%1: '%2' is not a whole number from %3 to %4"),
            {name, why.text, std::to_string(why.read.lowest), std::to_string(why.read.highest)}};
}

Message entryMessage(const EntryWhy& why, const EntryWords& words)
{
    // These templates carry no name, so the text is %1 and the bounds %2 and %3, one lower than in
    // the label wording.
    const char* text = why.read.kind == ReadWhy::Kind::NotANumber ? words.notANumber
                       : why.read.kind == ReadWhy::Kind::TooLarge ? words.tooLarge
                                                                  : words.notWhole;
    if (!text) return entryMessage(why, EntryStyle::Label);
    return {text, {why.text, std::to_string(why.read.lowest), std::to_string(why.read.highest)}};
}

Fault fieldReadFault(const EntryWhy& why)
{
    if (why.read.kind == ReadWhy::Kind::TooLarge) return faultOf(EOverflow());
    return faultOf(EConvertError(why.text));
}

}  // namespace brenvik
