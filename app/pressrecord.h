// What the last press of Start did: the field texts, the values read, every
// point it drew and its outcome.  Kept beside the main window for the plot
// area's menu and the analysis window; recording never changes the press.
#pragma once

#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "command/startcommand.h"

namespace brenvik {

struct PressRecord {
    int serial = 0;         // 0 before the first press, then 1, 2, ...
    FieldTexts fieldTexts;  // as typed
    char decimalMark = '.';
    // The fields read before the press ended (all seven for a finished one).
    std::array<std::optional<double>, kFieldCount> fields;
    std::vector<CurvePoint> points;  // as drawn, in order
    bool completed = false;          // the press ran to the end
    CellFigures figures;             // when completed
    ResultTexts resultTexts;         // when completed
    std::string errorKind;           // errorKindName of a failed press, else ""
    std::string errorMessage;

    bool pressed() const { return serial > 0; }
    // The parameters when every field was read.
    std::optional<CellParameters> parameters() const
    {
        CellParameters p;
        for (int i = 0; i < kFieldCount; ++i) {
            if (!fields[i]) return std::nullopt;
            p.*kParameterFields[i].member = *fields[i];
        }
        return p;
    }
};

// The shortest text that reads back to v (std::to_chars, locale-free).
inline std::string shortestNumberText(double v)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The curve as brenvik-cli --curve writes it: "V,Jc", then one line a point.
inline std::string curveCsvText(const std::vector<CurvePoint>& points)
{
    std::string out = "V,Jc\n";
    out.reserve(points.size() * 40 + 8);
    for (const CurvePoint& p : points) {
        out += shortestNumberText(p.V);
        out += ',';
        out += shortestNumberText(p.Jc);
        out += '\n';
    }
    return out;
}

}  // namespace brenvik
