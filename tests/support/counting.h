// Stand-ins that only count, for runs that care about outcomes, not pixels:
// a 250 x 250 plot surface and an overflow reporter.
#pragma once

#include <vector>

#include "core/matherror.h"
#include "plot/plot.h"

namespace brenvik {

struct CountingCanvas : PlotCanvas {
    int pixels = 0;
    std::int32_t width() const override { return 250; }
    std::int32_t height() const override { return 250; }
    void setBrushColor(Color) override {}
    void setPenColor(Color) override {}
    void setPenWidth(int) override {}
    void rectangle(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void moveTo(std::int32_t, std::int32_t) override {}
    void lineTo(std::int32_t, std::int32_t) override {}
    void textOut(std::int32_t, std::int32_t, const std::string&) override {}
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
