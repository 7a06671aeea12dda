/*
 * Maps between a row's column indices and the names used for them in batch files and --vary. All
 * names share one index space, the fields first and the row's own columns after them, so an index
 * from either lookup can address a RowTexts. The name lists for messages are written out
 * separately and must be kept in step with the lookups.
 */
#include "text/rowcolumns.h"

#include <algorithm>

namespace brenvik {

namespace {

std::string fieldList()
{
    std::string names;
    for (const ParameterField& f : kParameterFields) names += (names.empty() ? "" : ", ") + std::string(f.name);
    return names;
}

// The breakdown's batch columns and --vary names, by index from kRowBreakdownFactor.
constexpr const char* kBreakdownColumns[] = {"breakdown_factor", "breakdown_voltage", "breakdown_exp"};
// The position is added to kRowBreakdownFactor, so both tables must keep the order factor,
// voltage, exponent: "breakdown-exp" at position 2 gives kFieldCount + 4, which is
// kRowBreakdownExp.
constexpr const char* kBreakdownNames[] = {"breakdown-factor", "breakdown-voltage", "breakdown-exp"};

int breakdownIndex(std::string_view name, const char* const (&names)[3])
{
    for (int i = 0; i < 3; ++i)
        if (name == names[i]) return kRowBreakdownFactor + i;
    return -1;
}

}  // namespace

RowTexts rowWithFields(const std::array<std::string, kFieldCount>& fields)
{
    // The strings start empty, and those after the fields stay so, which marks them as not given.
    RowTexts row;
    std::copy(fields.begin(), fields.end(), row.begin());
    return row;
}

std::array<std::string, kFieldCount> rowFields(const RowTexts& row)
{
    std::array<std::string, kFieldCount> fields;
    std::copy_n(row.begin(), kFieldCount, fields.begin());
    return fields;
}

int batchColumnIndex(std::string_view name)
{
    if (name == "G") return kRowIrradiance;
    if (name == "Tc") return kRowTemperature;
    if (const int i = breakdownIndex(name, kBreakdownColumns); i >= 0) return i;
    if (name == "cell_irradiance") return kRowCellIrradiance;
    if (name == "bypass_groups") return kRowBypassGroups;
    if (name == "Jo2") return kRowJo2;
    if (name == "n2") return kRowN2;
    return fieldIndex(name);
}

int varyNameIndex(std::string_view name)
{
    if (name == "irradiance") return kRowIrradiance;
    if (name == "cell-temperature") return kRowTemperature;
    if (const int i = breakdownIndex(name, kBreakdownNames); i >= 0) return i;
    if (name == "Jo2") return kRowJo2;
    if (name == "n2") return kRowN2;
    // The whole name is compared, so "cell-irradiance[2]" does not match here; the item must be
    // split off before the call.
    if (name == "cell-irradiance") return kRowCellIrradiance;  // with an item: cell-irradiance[K]
    return fieldIndex(name);
}

const char* rowColumnName(int index)
{
    if (index == kRowIrradiance) return "G";
    if (index == kRowTemperature) return "Tc";
    // Undoes the offset of breakdownIndex: kFieldCount + 3 gives position 1, "breakdown_voltage".
    if (isBreakdownColumn(index)) return kBreakdownColumns[index - kRowBreakdownFactor];
    if (index == kRowCellIrradiance) return "cell_irradiance";
    if (index == kRowBypassGroups) return "bypass_groups";
    if (index == kRowJo2) return "Jo2";
    if (index == kRowN2) return "n2";
    return index >= 0 && index < kFieldCount ? kParameterFields[index].name : "?";
}

std::string batchColumnList()
{
    return fieldList() + ", G, Tc, breakdown_factor, breakdown_voltage, breakdown_exp, cell_irradiance, bypass_groups, "
                         "Jo2, n2";
}

std::string varyNameList()
{
    // bypass_groups is missing from this list because varyNameIndex has no name for it.
    return fieldList() + ", irradiance, cell-temperature, breakdown-factor, breakdown-voltage, breakdown-exp, Jo2, n2, "
                        "cell-irradiance[K]";
}

}  // namespace brenvik
