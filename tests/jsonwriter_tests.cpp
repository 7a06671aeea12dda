// The JSON writer of batch rows against the toolkit's own compact JSON,
// value by value: numbers (the edges of each form and random doubles of
// every magnitude) and strings (every ASCII byte, UTF-8 beyond ASCII).
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "text/jsonwriter.h"

namespace {

using namespace brenvik;

// Wraps the value in a one-element array because QJsonDocument's top level holds an array or an
// object, not a bare value. For 0.1 the compact form is [0.1], and dropping one character at each
// end leaves 0.1.
std::string toolkitJson(const QJsonValue& v)
{
    QJsonArray a;
    a.append(v);
    const std::string s = QJsonDocument(a).toJson(QJsonDocument::Compact).toStdString();
    return s.substr(1, s.size() - 2);  // without the array's brackets
}

// The writer appends to a string the caller owns, so a fresh one here makes the result exactly
// what a single call adds.
std::string number(double v)
{
    std::string out;
    appendJsonNumber(out, v);
    return out;
}

std::string string(std::string_view utf8)
{
    std::string out;
    appendJsonString(out, utf8);
    return out;
}

TEST(JsonWriter, NumbersAsTheToolkitWritesThem)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The rows pin the choice between fixed and exponent form. Outside the integral range the
    // shorter one wins and a tie goes to fixed: 1e-04 (5 characters) beats 0.0001 (6), while
    // 0.00012 and 1.2e-04 both take 7, so the fixed form stands.
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1e6, "1000000"},                    // integral: digits, not 1e+06
        {-1e15, "-1000000000000000"},
        {0x1p53, "9007199254740992"},
        {0x1p53 - 1, "9007199254740991"},
        {9.1e15, "9.1e+15"},                 // beyond 2^53: the shortest form
        {1e16, "1e+16"},
        {5088143117563431000.0, "5088143117563431000"},  // fixed, padded after the shortest digits
        {3256937983961036500000.0, "3256937983961036500000"},
        {1e21, "1e+21"},
        {1e300, "1e+300"},
        {1e-4, "1e-04"},                     // two exponent digits at least
        {0.00012, "0.00012"},
        {2.5e-7, "2.5e-07"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {0.0047670379476132205, "0.0047670379476132205"},
        {inf, "null"},
        {-inf, "null"},
        {std::nan(""), "null"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(number(c.value), c.text) << c.text;
        // Comparing with the toolkit as well as the literal tells a wrong writer from a toolkit
        // whose own output differs from the table.
        EXPECT_EQ(number(c.value), toolkitJson(QJsonValue(c.value))) << c.text;
    }
}

TEST(JsonWriter, RandomNumbersAsTheToolkitWritesThem)
{
    // A constant seed makes the engine yield the same bits on every run, so a mismatch can be
    // reproduced.
    std::mt19937_64 rng(39);
    int checked = 0;
    // Returns false on a mismatch so that the loops stop at the first one instead of flooding the
    // log; ADD_FAILURE alone would not end the test.
    const auto same = [&](double v) {
        ++checked;
        const std::string ours = number(v), theirs = toolkitJson(QJsonValue(v));
        if (ours != theirs) ADD_FAILURE() << "value " << v << ": " << ours << " against " << theirs;
        return ours == theirs;
    };
    // Any bit pattern (every exponent), integers either side of 2^53,
    // decimal values of every decade, each power of two and its neighbours.
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t bits = rng();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        // Patterns with all exponent bits set are infinities or NaNs; they are skipped here, as
        // the table above covers them.
        if (std::isfinite(v) && !same(v)) return;
    }
    // Rounded values reach 1e20, far above 2^53 (about 9.007e15); divided by 1e5 they stay within
    // 1e15, below it.
    std::uniform_real_distribution<double> wide(-1e20, 1e20);
    for (int i = 0; i < 50000; ++i)
        if (!same(std::round(wide(rng))) || !same(std::round(wide(rng) / 1e5))) return;
    for (int e = -30; e <= 30; ++e)
        for (int m = 1; m < 1000; m += 7)
            if (!same(m * std::pow(10.0, e)) || !same(-m * std::pow(10.0, e))) return;
    // Starts at the smallest subnormal, whose lower neighbour is 0. At k = 1023 the target 2 * p
    // is infinity, yet nextafter moves one step only and stays finite.
    for (int k = -1074; k <= 1023; ++k) {
        const double p = std::ldexp(1.0, k);
        if (!same(p) || !same(std::nextafter(p, 0.0)) || !same(std::nextafter(p, 2 * p))) return;
    }
    EXPECT_GT(checked, 0);
}

TEST(JsonWriter, StringsAsTheToolkitWritesThem)
{
    for (int c = 0; c < 0x80; ++c) {
        const std::string s = std::string("a") + static_cast<char>(c) + "b";
        // The explicit size keeps the text whole when c is 0; a terminated string would end after
        // the "a".
        EXPECT_EQ(string(s), toolkitJson(QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())))) << c;
    }
    for (const char* s : {"", "\\\"\\", "\xc2\x85 \xc2\xa0", "\xe2\x80\xa8\xe2\x80\xa9", "0 \xe3\x81\xab\xe3\x82\x88",
                          "\xf0\x9f\x98\x80", "\xef\xbf\xbe\xef\xbf\xbd", "x\xef\xbb\xbf", "\x7f/<>&"})
        EXPECT_EQ(string(s), toolkitJson(QString::fromUtf8(s))) << s;
    // The length is given because a view built from the bare literal would stop at the leading NUL
    // and be empty.
    EXPECT_EQ(string(std::string_view("\0x", 2)), "\"\\u0000x\"");
    EXPECT_EQ(string("\x1f\x1b"), "\"\\u001f\\u001b\"");
}

TEST(JsonWriter, ObjectsInTheToolkitsForm)
{
    std::string out = "x\n";  // what came before: left alone
    JsonWriter w(out);
    w.begin();
    w.key("a").number(1);
    w.key("b").begin();
    w.end();
    w.key("c").begin();
    w.key("d").null();
    w.key("e").string("f");
    w.end();
    w.end();
    // QJsonObject keeps its keys sorted, so the writer calls above go in alphabetical order to
    // match.
    QJsonObject inner{{"d", QJsonValue::Null}, {"e", "f"}};
    QJsonObject o{{"a", 1}, {"b", QJsonObject()}, {"c", inner}};
    EXPECT_EQ(out, "x\n" + QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString());
}

}  // namespace
