// The one table of the seven cell parameters and the seven figures: their
// order (the window's field order), names, units and where each lives in
// CellParameters / CellFigures.  The Start command, the command-line tool,
// the tests and the tools all read their lists from here.
#pragma once

#include <array>
#include <string_view>

#include "core/cell.h"
#include "core/sweep.h"

namespace brenvik {

// The input fields (the seven parameters) and the result fields (the seven
// figures): two counts that happen to be equal.
inline constexpr int kFieldCount = 7;
inline constexpr int kFigureCount = 7;

struct ParameterField {
    const char* name;  // as the window labels it and the CLI option spells it
    const char* unit;  // "" for a pure number
    double CellParameters::*member;
};

// Reading order of the input fields Edit1..Edit7.
inline constexpr std::array<ParameterField, kFieldCount> kParameterFields = {{
    {"S", "cm^2", &CellParameters::S},
    {"Jo", "A/cm^2", &CellParameters::Jo},
    {"Jph", "A/cm^2", &CellParameters::Jph},
    {"Rs", "ohm", &CellParameters::Rs},
    {"Rsh", "ohm", &CellParameters::Rsh},
    {"n", "", &CellParameters::n},
    {"T", "K", &CellParameters::T},
}};

// The cell's own parameters (Jo, Jph, Rs, Rsh, n): what a fit, a datasheet
// or a translation to operating conditions finds or changes.  S and T are
// given, never fitted.
inline constexpr bool isCellParameter(int field) { return field >= 1 && field <= 5; }
inline constexpr std::array<int, 5> kCellParameterFields = {1, 2, 3, 4, 5};
static_assert(kParameterFields[1].member == &CellParameters::Jo && kParameterFields[5].member == &CellParameters::n);

// The field's index by its name, or -1.
inline int fieldIndex(std::string_view name)
{
    for (int i = 0; i < kFieldCount; ++i)
        if (name == kParameterFields[i].name) return i;
    return -1;
}

struct FigureField {
    const char* name;
    const char* unit;  // "" for a pure number
    double CellFigures::*member;
};

// Writing order of the result fields Edit8..Edit14.
inline constexpr std::array<FigureField, kFigureCount> kFigureFields = {{
    {"Voc", "V", &CellFigures::Voc},
    {"Isc", "A", &CellFigures::Isc},
    {"Pmax", "W", &CellFigures::Pmax},
    {"FF", "", &CellFigures::FF},
    {"efficiency", "%", &CellFigures::efficiency},
    {"Roc", "ohm", &CellFigures::Roc},
    {"Rsc", "ohm", &CellFigures::Rsc},
}};

// The figures in table order.
inline std::array<double, kFigureCount> figureValues(const CellFigures& f)
{
    std::array<double, kFigureCount> v{};
    for (int i = 0; i < kFigureCount; ++i) v[i] = f.*kFigureFields[i].member;
    return v;
}

}  // namespace brenvik
