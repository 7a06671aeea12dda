// The text rules of the error-reporting shell, shared by the window's error
// boxes and the command-line tool's error line.
#pragma once

#include <string>

namespace brenvik {

// The text an error box shows for a message: a "." is added unless the
// last character is a single-byte one at or below "." in code order (a
// UTF-8 lead byte counts as above it); an empty message stays empty.
std::string errorBoxText(const std::string& message);

}  // namespace brenvik
