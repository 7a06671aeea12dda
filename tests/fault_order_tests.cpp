// Where each failing press stops: the error kind and the step (the field
// that could not be read, or the number of points drawn before the fault).
// The same table runs in the GCC release build and in the clang build of
// `make check`, so a formula whose operands fault in a different order under
// the other compiler's argument order shows up here.
#include <gtest/gtest.h>

#include <string>

#include "command/startcommand.h"
#include "support/counting.h"
#include "support/faults.h"

using namespace brenvik;

namespace {

struct Stop {
    std::string kind;  // "" when the press completed
    int fieldsRead;    // 7 once all were read
    int pointsDrawn;
};

Stop pressOutcome(const FieldTexts& texts)
{
    CountingCanvas canvas;
    CountingReporter reporter;
    StartOptions o;
    o.sweep.reporter = &reporter;
    Stop stop{"", 0, 0};
    o.onField = [&](int, double) { ++stop.fieldsRead; };
    stop.kind = faultKindOf([&] { runStartCommand(texts, canvas, o); });
    stop.pointsDrawn = canvas.pixels;
    return stop;
}

FieldTexts texts(std::initializer_list<std::pair<int, const char*>> changes)
{
    FieldTexts t = kStartupFieldTexts;
    for (const auto& [field, text] : changes) t[field] = text;
    return t;
}

enum Field { S, Jo, Jph, Rs, Rsh, N, T };

}  // namespace

TEST(FaultOrder, FailureTablesStopWhereExpected)
{
    struct Case {
        const char* name;
        FieldTexts texts;
        Stop expected;
    } cases[] = {
        {"empty Jph", texts({{Jph, ""}}), {"EConvertError", 2, 0}},
        {"T beyond the double range", texts({{T, "1e309"}}), {"EOverflow", 6, 0}},
        {"Rsh = 0", texts({{Rsh, "0"}}), {"EZeroDivide", 7, 0}},
        {"n = 0", texts({{N, "0"}}), {"EZeroDivide", 7, 0}},
        {"T = 0", texts({{T, "0"}}), {"EZeroDivide", 7, 0}},
        {"den too small", texts({{N, "1e-300"}, {T, "1e-10"}}), {"EZeroDivide", 7, 0}},
        {"huge den", texts({{N, "1e300"}, {T, "1e300"}}), {"EOverflow", 7, 0}},
        {"huge Jo x S", texts({{Jo, "1e300"}, {S, "1e10"}}), {"EOverflow", 7, 0}},
        {"tiny Rsh", texts({{Rsh, "1e-310"}}), {"EOverflow", 7, 0}},
        {"Jo = 0, exp overflows", texts({{Jo, "0"}, {Rs, "10000"}}), {"EInvalidOp", 7, 0}},
        {"S = 1: FF divides by zero", texts({{S, "1"}}), {"EZeroDivide", 7, 1000}},
        {"S = 0: 0/0 at FF", texts({{S, "0"}}), {"EInvalidOp", 7, 1000}},
        {"Rs = -10000: first point off the plot", texts({{Rs, "-10000"}}), {"EInvalidOp", 7, 0}},
        {"a figure faults mid-sweep",
         texts({{S, "1"}, {Jo, "0"}, {Rs, "0"}, {Rsh, "128"}, {Jph, "0.0007851562500000019"}}),
         {"EZeroDivide", 7, 301}},
        {"overflowing exponential, then FF divides by zero", texts({{Rs, "10000"}}), {"EZeroDivide", 7, 1000}},
        {"start-up texts complete", kStartupFieldTexts, {"", 7, 1000}},
    };
    for (const Case& c : cases) {
        const Stop got = pressOutcome(c.texts);
        EXPECT_EQ(got.kind, c.expected.kind) << c.name;
        EXPECT_EQ(got.fieldsRead, c.expected.fieldsRead) << c.name;
        EXPECT_EQ(got.pointsDrawn, c.expected.pointsDrawn) << c.name;
    }
}
