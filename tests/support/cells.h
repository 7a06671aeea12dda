// Cells for tests and tools: the start-up cell, cells that differ from it
// in a few fields, and a readable description for failure messages.
#pragma once

#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/cell.h"
#include "core/fields.h"

namespace brenvik {

// The cell the window's start-up texts read as (a test checks the texts
// against it).
inline constexpr CellParameters kStartupCell{0.5, 1e-13, 0.01, 10, 50000, 1, 300};

// Shortest text that reads back to the same double.
inline std::string numberText(double v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

inline std::string describeCell(const CellParameters& p)
{
    std::string out;
    for (const ParameterField& f : kParameterFields) {
        if (!out.empty()) out += ' ';
        out.append(f.name).append("=").append(numberText(p.*f.member));
    }
    return out;
}

// The start-up cell with the changes in `changes`, e.g. "Jo=1 Rs=10000"
// (numbers in the C++ literal form, read exactly).
inline CellParameters cellWith(std::string_view changes, CellParameters p = kStartupCell)
{
    while (!changes.empty()) {
        const auto space = changes.find(' ');
        const std::string_view item = changes.substr(0, space);
        changes = space == std::string_view::npos ? std::string_view{} : changes.substr(space + 1);
        if (item.empty()) continue;
        const auto eq = item.find('=');
        bool found = false;
        for (const ParameterField& f : kParameterFields) {
            if (item.substr(0, eq) != f.name) continue;
            const std::string_view number = item.substr(eq + 1);
            const auto r = std::from_chars(number.data(), number.data() + number.size(), p.*f.member);
            if (r.ec != std::errc() || r.ptr != number.data() + number.size())
                throw std::invalid_argument("bad number in '" + std::string(item) + "'");
            found = true;
        }
        if (!found) throw std::invalid_argument("unknown field in '" + std::string(item) + "'");
    }
    return p;
}

}  // namespace brenvik
