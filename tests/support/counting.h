// Stand-ins that only count, for runs that care about outcomes, not pixels:
// a 250 x 250 plot surface and an overflow reporter.
#pragma once

#include <vector>

#include "core/matherror.h"
#include "plot/nullcanvas.h"

namespace brenvik {

struct CountingCanvas : NullCanvas {
    int pixels = 0;
    void setPixel(std::int32_t, std::int32_t, Color) override { ++pixels; }
};

// Counts the reports and keeps each record (a press reports at most once).
struct CountingReporter : MathErrorReporter {
    int reports = 0;
    std::vector<MathErrorRecord> records;
    void reportMathError(const MathErrorRecord& r) override
    {
        ++reports;
        records.push_back(r);
    }
};

}  // namespace brenvik
