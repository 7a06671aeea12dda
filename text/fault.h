// A fault (an exception that ended a computation) as people and scripts are
// told of it: the kind's name and the whole message.  The one place that
// turns an exception into a text, shared by the window's error boxes, the
// record of a press and the command-line tool.
#pragma once

#include <exception>
#include <string>

#include "text/message.h"

namespace brenvik {

struct Fault {
    std::string kind;     // errorKindName: "EConvertError", "EZeroDivide", ...
    std::string message;  // the whole message, raw bytes (a NUL included)
};

// The message of `error`: Exception::message() for the program's own errors
// (what() would end at a NUL typed into a field), what() for any other.
std::string faultMessage(const std::exception& error);

// Kind and whole message of `error`.
Fault faultOf(const std::exception& error);

// A fault's kind in plain words ("a division by zero" for EZeroDivide), for
// people who should never meet the internal name.
Message faultKindWords(const std::string& kind);

// The text an error box shows for a message: a "." is added unless the
// last character is a single-byte one at or below "." in code order (a
// UTF-8 lead byte counts as above it); an empty message stays empty.
std::string errorBoxText(const std::string& message);

}  // namespace brenvik
