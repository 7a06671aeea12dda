#include "text/jsonwriter.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace brenvik {

void appendJsonNumber(std::string& out, double v)
{
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    constexpr double kIntegral = 0x1p53;  // below it every integer is a double
    char buf[32];                         // sign, 17 digits, point, "e+308": well within
    if (std::fabs(v) < kIntegral && v == std::trunc(v)) {
        const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
        out.append(buf, r.ptr);
        return;
    }
    // std::to_chars's shortest form chooses fixed or exponent form by length
    // as the toolkit does; only its fixed form of a large number differs:
    // the double's exact integer there, the shortest digits and zeros here.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    if (std::fabs(v) < kIntegral || std::memchr(buf, 'e', static_cast<std::size_t>(r.ptr - buf))) {
        out.append(buf, r.ptr);
        return;
    }
    const auto s = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);  // "-d.ddde+XX"
    const char* p = buf;
    if (*p == '-') out += *p++;
    const char* e = static_cast<const char*>(std::memchr(p, 'e', static_cast<std::size_t>(s.ptr - p)));
    int digits = 0;
    for (const char* c = p; c < e; ++c)
        if (*c != '.') {
            out += *c;
            ++digits;
        }
    int exponent = 0;  // at least 15 here: 2^53 is 9.007e15
    std::from_chars(e + 2, s.ptr, exponent);
    out.append(static_cast<std::size_t>(exponent + 1 - digits), '0');
}

void appendJsonString(std::string& out, std::string_view s)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t plain = 0;  // start of the bytes not yet copied
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(s.data() + plain, i - plain);
        plain = i + 1;
        out += '\\';
        switch (c) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '\b': out += 'b'; break;
        case '\f': out += 'f'; break;
        case '\n': out += 'n'; break;
        case '\r': out += 'r'; break;
        case '\t': out += 't'; break;
        default:
            out += "u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    out.append(s.data() + plain, s.size() - plain);
    out += '"';
}

}  // namespace brenvik
