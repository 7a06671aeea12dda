// Text helpers of the command-line tool: safe echoes of what the user
// typed, JSON-safe UTF-8 (number texts: text/numtext.h).
#pragma once

#include <QJsonValue>
#include <QString>
#include <string>
#include <string_view>

namespace brenvik::cli {

// For a terminal: control characters (C0, DEL, C1) and bytes that are not
// UTF-8 become \xHH escapes (U+0080..U+009F as the code, e.g. \x85), so a
// pasted escape sequence is shown, never executed.  Everything else is kept.
std::string escapeForTerminal(std::string_view bytes);

// What a message echoes of a text the user gave: escapeForTerminal of at
// most kEchoBytes of it, and for a longer text its start, "..." and how
// long the whole is, so an 8 MB cell never becomes 32 MB of messages.
inline constexpr std::size_t kEchoBytes = 200;  // a few lines of a terminal
std::string echoText(std::string_view bytes);

// Valid UTF-8 for JSON and the windowing toolkit: each byte that is not part
// of a UTF-8 sequence becomes U+FFFD.
QString fromBytes(std::string_view bytes);

// fromBytes's text as UTF-8 bytes without the round trip through the
// toolkit where it changes nothing: `bytes` themselves when they are
// well-formed UTF-8 not starting with a byte-order mark (which the
// toolkit's conversion drops), else the conversion's bytes in `scratch`.
std::string_view utf8Text(std::string_view bytes, std::string& scratch);

// A finite number as JSON; null for an infinity or NaN (JSON has neither).
QJsonValue jsonNumber(double v);

}  // namespace brenvik::cli

#include <vector>

#include "core/plausibility.h"
#include "text/plausibilitytext.h"

namespace brenvik::cli {

// The notes of an implausible cell as lines "NOTE; CAUSE", for the JSON key
// "warnings" and stderr.  Empty for a plausible cell.
std::vector<std::string> plausibilityWarnings(const std::vector<ImplausibleWhy>& notes, CellSource source, char mark);

// Each warning on stderr as "brenvik-cli: warning: ...".
void printWarnings(const std::vector<std::string>& warnings);

}  // namespace brenvik::cli
