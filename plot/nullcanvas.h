// A 250 x 250 surface that draws nothing: a press on it computes every pixel
// position (and meets every fault of the plot) exactly as on a real one.
#pragma once

#include "plot/plot.h"

namespace brenvik {

struct NullCanvas : PlotCanvas {
    std::int32_t width() const override { return 250; }
    std::int32_t height() const override { return 250; }
    void setBrushColor(Color) override {}
    void setPenColor(Color) override {}
    void setPenWidth(int) override {}
    void rectangle(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void moveTo(std::int32_t, std::int32_t) override {}
    void lineTo(std::int32_t, std::int32_t) override {}
    void textOut(std::int32_t, std::int32_t, const std::string&) override {}
    void setPixel(std::int32_t, std::int32_t, Color) override {}
};

}  // namespace brenvik
