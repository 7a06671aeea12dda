// The texts of one batch row: the seven fields, then the row's own
// operating conditions, irradiance G [W/m^2] and cell temperature Tc [K],
// then its own breakdown factor, voltage [V] and exponent (each empty when
// the row gives none).  Batch files name them by column (S ... T, G, Tc,
// breakdown_factor, breakdown_voltage, breakdown_exp), --vary by name
// (S ... T, irradiance, cell-temperature, breakdown-factor,
// breakdown-voltage, breakdown-exp).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/fields.h"

namespace brenvik {

inline constexpr int kRowIrradiance = kFieldCount;
inline constexpr int kRowTemperature = kFieldCount + 1;
inline constexpr int kRowBreakdownFactor = kFieldCount + 2;
inline constexpr int kRowBreakdownVoltage = kFieldCount + 3;
inline constexpr int kRowBreakdownExp = kFieldCount + 4;
// A shaded string's row (cli/shading.h): each cell's irradiance and the
// cells per bypass diode, as the options --cell-irradiance and
// --bypass-groups take them (columns cell_irradiance, bypass_groups).
inline constexpr int kRowCellIrradiance = kFieldCount + 5;
inline constexpr int kRowBypassGroups = kFieldCount + 6;
// The second diode's Jo2 [A/cm^2] and n2 (cli/twodiode.h): columns and
// --vary names Jo2, n2, as the options --Jo2 and --n2 take them.
inline constexpr int kRowJo2 = kFieldCount + 7;
inline constexpr int kRowN2 = kFieldCount + 8;
inline constexpr int kRowColumns = kFieldCount + 9;

// Whether a column is one of the row's conditions (G, Tc) or its breakdown.
constexpr bool isConditionColumn(int index) { return index == kRowIrradiance || index == kRowTemperature; }
constexpr bool isBreakdownColumn(int index) { return index >= kRowBreakdownFactor && index <= kRowBreakdownExp; }
constexpr bool isSecondDiodeColumn(int index) { return index == kRowJo2 || index == kRowN2; }

using RowTexts = std::array<std::string, kRowColumns>;

// A row with the field texts `fields` and no conditions of its own.
RowTexts rowWithFields(const std::array<std::string, kFieldCount>& fields);
// The seven field texts of a row.
std::array<std::string, kFieldCount> rowFields(const RowTexts& row);

// A batch column's index (a field's, kRowIrradiance for "G",
// kRowTemperature for "Tc"), or -1.
int batchColumnIndex(std::string_view name);
// A --vary name's index, the same way ("irradiance", "cell-temperature").
int varyNameIndex(std::string_view name);
// The column name of an index for messages and tables ("S", ..., "G", "Tc").
const char* rowColumnName(int index);

// The names as messages list them: "S, Jo, Jph, Rs, Rsh, n, T, G, Tc,
// breakdown_factor, ..., cell_irradiance, bypass_groups, Jo2, n2" and "S, ..., T, irradiance,
// cell-temperature, breakdown-factor, ..., Jo2, n2".
std::string batchColumnList();
std::string varyNameList();

}  // namespace brenvik
