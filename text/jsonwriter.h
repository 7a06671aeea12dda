// JSON Lines written straight into a buffer, byte for byte as the toolkit's
// compact JSON form writes the same values (the windows and the single
// runs keep the toolkit's documents; the batch rows, a million a study,
// must not build a document per row).
//
// Hand-written rather than a general JSON library: the lines must stay
// what users' scripts have read so far, and a general writer formats
// numbers its own way (RapidJSON's Writer gives "1000000.0" for what has
// been "1000000", "1e6"-like exponents differ, and its \u escapes are
// upper case).  What the toolkit writes, checked against it value by value
// (tests/jsonwriter_tests.cpp):
// - a number: an integral value below 2^53 in magnitude as its integer
//   digits ("1000000", -0 as "0"); else the shortest digits that read back
//   as the double (round to nearest), in fixed or exponent form, whichever
//   is shorter (fixed on a tie), the exponent with a sign and at least two
//   digits ("1e+300", "2.5e-07"), the fixed form of a large number padded
//   with zeros after the shortest digits ("5088143117563431000"); an
//   infinity or NaN as null;
// - a string: '"' and '\' escaped, \b \f \n \r \t, the other controls
//   below U+0020 as \u00xx (lower-case hex), everything else as its UTF-8
//   bytes (DEL, '/', U+2028 too).
// - object keys: in the order written; the toolkit sorts them (byte order
//   for ASCII keys), so callers write them sorted.
#pragma once

#include <string>
#include <string_view>

namespace brenvik {

// Appends `value` as a JSON number (null when not finite).
void appendJsonNumber(std::string& out, double value);

// Appends `utf8` as a JSON string with its quotes.  `utf8` must be valid
// UTF-8 (the caller turns other bytes into U+FFFD first).
void appendJsonString(std::string& out, std::string_view utf8);

// One JSON object, nested objects and arrays inside, appended to `out`:
// key() then one value (or begin() for an object).  Commas come from the text so far:
// a key that does not follow an object's '{' gets one.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}
    void begin() { out_ += '{'; }
    void end() { out_ += '}'; }
    JsonWriter& key(std::string_view name)
    {
        if (!out_.empty() && out_.back() != '{') out_ += ',';
        appendJsonString(out_, name);
        out_ += ':';
        return *this;
    }
    // An array of values: beginArray(), item() before each value, endArray().
    void beginArray() { out_ += '['; }
    void endArray() { out_ += ']'; }
    JsonWriter& item()
    {
        if (out_.back() != '[') out_ += ',';
        return *this;
    }
    void string(std::string_view utf8) { appendJsonString(out_, utf8); }
    void number(double value) { appendJsonNumber(out_, value); }
    void null() { out_ += "null"; }

private:
    std::string& out_;
};

}  // namespace brenvik
