/*
 * Turns raw bytes into text fit for a terminal or for JSON, and words and prints the plausibility
 * warnings. utf8Length decides what counts as a UTF-8 sequence for both escapeForTerminal and
 * utf8Text. The terminal path escapes what it cannot show, while the JSON path replaces it through
 * Qt's conversion.
 */
#include "cli/echo.h"

#include <cmath>
#include <cstdint>
#include <iostream>

namespace brenvik::cli {

namespace {

// Length of the well-formed UTF-8 sequence at s[i] (1..4), 0 if none.
std::size_t utf8Length(std::string_view s, std::size_t i)
{
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    std::size_t len;
    std::uint32_t min;
    if ((c & 0xE0) == 0xC0) {
        len = 2;
        min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + len > s.size()) return 0;
    // Keeps the payload bits of the lead byte. For E2 82 AC, len is 3 and the mask 0x0F, leaving
    // 2; the loop then gives 0x82 and 0x20AC, which is above the minimum 0x800.
    std::uint32_t cp = c & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values beyond U+10FFFF are not UTF-8.
    if (cp < min || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
    return len;
}

void appendHex(std::string& out, unsigned v)
{
    static const char digits[] = "0123456789abcdef";
    out += "\\x";
    out += digits[(v >> 4) & 0xF];
    out += digits[v & 0xF];
}

}  // namespace

std::string escapeForTerminal(std::string_view s)
{
    std::string out;
    // Only a lower bound: each escaped byte takes four characters.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t len = utf8Length(s, i);
        // Steps one byte only, so a valid character right after a bad byte is still recognised.
        if (len == 0) {
            appendHex(out, c);  // not UTF-8: the byte as typed
            ++i;
        } else if (len == 1) {
            // Tab and newline are escaped too, so a text echoed this way stays on one line.
            if (c < 0x20 || c == 0x7F)
                appendHex(out, c);
            else
                out += static_cast<char>(c);
            ++i;
        } else if (len == 2 && c == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0) {
            appendHex(out, static_cast<unsigned char>(s[i + 1]));  // C1 control U+0080..U+009F
            i += 2;
        } else {
            out.append(s.substr(i, len));
            i += len;
        }
    }
    return out;
}

std::string echoText(std::string_view s)
{
    if (s.size() <= kEchoBytes) return escapeForTerminal(s);
    // Steps back three bytes at most, to 197. A three-byte character starting at 199 has a
    // continuation byte at 200, so the cut moves to 199 and drops it whole. The cut precedes the
    // escaping, so the echo itself can be longer than kEchoBytes.
    std::size_t cut = kEchoBytes;
    // Not inside a UTF-8 sequence: back to the start of the character.
    while (cut + 3 > kEchoBytes && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    return escapeForTerminal(s.substr(0, cut)) + "... (" + std::to_string(s.size()) + " bytes in all)";
}

QString fromBytes(std::string_view s)
{
    // QString::fromUtf8 replaces each malformed byte with U+FFFD.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::string_view utf8Text(std::string_view s, std::string& scratch)
{
    bool kept = s.substr(0, 3) != "\xEF\xBB\xBF";
    // Stops at the first malformed byte: its length 0 clears `kept` and leaves `i` where it is.
    for (std::size_t i = 0; kept && i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;  // ASCII, most texts' every byte
            continue;
        }
        const std::size_t len = utf8Length(s, i);
        kept = len != 0;
        i += len;
    }
    // The result views either the caller's bytes or `scratch`, so it is valid only as long as the
    // one it points into.
    if (kept) return s;
    scratch = fromBytes(s).toStdString();
    return scratch;
}

QJsonValue jsonNumber(double v)
{
    if (!std::isfinite(v)) return QJsonValue(QJsonValue::Null);
    return QJsonValue(v);
}

}  // namespace brenvik::cli

namespace brenvik::cli {

std::vector<std::string> plausibilityWarnings(const std::vector<ImplausibleWhy>& notes, CellSource source, char mark)
{
    std::vector<std::string> lines;
    for (const ImplausibleWhy& n : notes)
        lines.push_back(messageText(implausibleMessage(n, mark)) + "; " + messageText(likelyCauseMessage(source)));
    return lines;
}

// Lines end in a plain newline and are flushed together at the end.
void printWarnings(const std::vector<std::string>& warnings)
{
    for (const std::string& w : warnings) std::cerr << "brenvik-cli: warning: " << escapeForTerminal(w) << '\n';
    std::cerr.flush();
}

}  // namespace brenvik::cli
