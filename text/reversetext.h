// The reverse-bias solver's reasons in words (core/reversebias.h), English
// templates for people.
#pragma once

#include <string>

#include "core/reversebias.h"
#include "text/message.h"

namespace brenvik {

Message reverseMessage(const ReverseWhy& why);

// The name of a breakdown coefficient as the command line spells it:
// "breakdown factor B", ...
const char* breakdownFieldName(int field);

inline std::string reverseText(const ReverseWhy& why) { return messageText(reverseMessage(why)); }

}  // namespace brenvik
