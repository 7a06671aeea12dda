// Messages for people: an English template with the placeholders %1 to %9
// and the texts that fill them.  The command-line tool prints them in
// English (messageText); the windows translate the template through Qt's
// translator in the context kMessageContext and fill in the same arguments,
// so a reason reads in the window's language without the toolkit-free code
// knowing any language but English.  Templates are marked with
// BRENVIK_TRANSLATE_NOOP, which lupdate is told to read as
// QT_TRANSLATE_NOOP (-tr-function-alias QT_TRANSLATE_NOOP+=BRENVIK_TRANSLATE_NOOP).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#define BRENVIK_TRANSLATE_NOOP(context, text) text

namespace brenvik {

inline constexpr const char* kMessageContext = "Messages";

struct Message {
    const char* text = "";          // English template, marked for translation
    std::vector<std::string> args;  // fill %1, %2, ...; may hold any byte, NUL too

    bool empty() const { return *text == '\0'; }
};

// The template with each %k (k = 1..9) replaced by args[k-1]; a %k without
// an argument and any other '%' stay as they are.
std::string fillMessage(std::string_view text, const std::vector<std::string>& args);

// The English text of m.
inline std::string messageText(const Message& m) { return fillMessage(m.text, m.args); }

}  // namespace brenvik
