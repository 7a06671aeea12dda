// The shading tab's string without any widget: the fields' cell repeated
// in a string, each cell at its own irradiance, its bypass groups and VF,
// the string computed exactly by core/mismatch.h (its I-V curve through
// every knee, every local maximum, the bypassed groups, each cell at the
// maximum power point), pinned strings and the CSV of the cells.  Every
// entry point that can refuse gives Done or why not (a Message) and keeps
// the state it had; nothing here computes until compute().
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/curves.h"
#include "analysis/physics.h"
#include "core/mismatch.h"
#include "text/message.h"

namespace brenvik::analysis {

inline constexpr int kDefaultStringCells = 72;
inline constexpr int kDefaultCellsPerDiode = 24;
inline constexpr double kFullSun = 1000;          // W/m^2: a cell's irradiance until shaded
inline constexpr double kDefaultShadeIrradiance = 200;  // W/m^2: what a click applies at first
// The grid of the tab draws every cell: a few hundred stay clickable.
inline constexpr int kMaxStringCells = 400;
// The string's curve: at least this many points, more where it bends.
inline constexpr int kStringCurvePoints = 80;
inline constexpr int kMaxStringPins = 24;

// How the string is built: its cells, the bypass groups, VF.
struct StringLayout {
    int cells = kDefaultStringCells;
    std::vector<int> groups = std::vector<int>(kDefaultStringCells / kDefaultCellsPerDiode, kDefaultCellsPerDiode);
    double bypassVoltage = kDefaultBypassVoltage;  // V
    bool operator==(const StringLayout&) const = default;
};

// The tab's entries read: the number of cells (1 to kMaxStringCells), the
// groups ("" no bypass diode; "N" N cells per diode, dividing the count;
// "a,b,c" each group's cells in string order, ';' between them when the
// decimal mark is ','), VF in volts.  What core/mismatch.h refuses (groups
// not summing, a group of 0 cells, VF <= 0) is its reason.
Result<StringLayout, Message> readStringLayout(std::string_view cells, std::string_view groups,
                                               std::string_view bypassVoltage, char decimalMark);

// The groups entry's text for `layout`: "N" when every group has N cells,
// else each group's count; "" without bypass diodes.
std::string groupsText(const StringLayout& layout, char decimalMark);

// The irradiances of a string in numbers: each level with its count,
// brightest first, the first three levels ("71 × 1000, 1 × 200"; then
// ", …"), W/m^2.
std::string patternText(const std::vector<double>& irradiance, char decimalMark);

// The string computed: its figures and its curve by rising V, from Isc at
// 0 V to Voc, currents delivered (positive), V and A.
struct StringResult {
    StringFigures figures;
    std::vector<double> V, I;
    std::vector<double> irradiance;  // the pattern it is of, W/m^2
    unsigned setup = 0;              // ShadingModel::setupVersion() it was computed at
};

// What a computation needs, copied out of the model so that it can run on
// another thread while the model goes on changing.
struct StringRequest {
    CellParameters cell;
    CellPhysics physics;
    std::optional<double> Tc;
    StringLayout layout;
    std::vector<double> irradiance;
    unsigned setup = 0;
};
// The string of `request`, or why not; pure (any thread).
Result<StringResult, Message> computeString(const StringRequest& request, char decimalMark);

// Whether the string has a maximum power point with each cell at it: not
// when it delivers no power (a dark cell, Isc = 0).
inline bool hasMaximumPower(const StringFigures& f)
{
    return !f.localMaxima.empty() && f.cellsAtMpp.size() == static_cast<std::size_t>(f.cells) &&
           f.dissipationAtMpp.size() == f.cellsAtMpp.size();
}

// A kept string: its layout and pattern as texts (the window words them)
// and its curve.
struct StringPin {
    int number = 0;  // 1, 2, ... in pinning order, never reused
    int cells = 0;
    std::string pattern;  // patternText
    std::string groups;   // groupsText, "" without bypass diodes
    std::optional<double> Tc;  // K; absent: the T field
    double Pmax = 0;      // W
    std::vector<double> V, I;
};

class ShadingModel {
public:
    ShadingModel();  // the start-up cell, the default layout, every cell at full sun

    // The fields' cell (the last press's) at reference conditions.
    void setCell(const CellParameters& cell)
    {
        cell_ = cell;
        ++setup_;
    }
    const CellParameters& cell() const { return cell_; }
    // The cell model tab's breakdown (B, VBR, M) drives a shaded cell into
    // reverse bias and sets its dissipation.  core/mismatch.h has no second
    // diode: a two-diode model is kept aside (secondDiodeLeftOut) and the
    // string is the single-diode cell with the breakdown.
    void setPhysics(const CellPhysics& physics)
    {
        physics_ = physics;
        ++setup_;
    }
    const CellPhysics& physics() const { return physics_; }
    bool secondDiodeLeftOut() const { return physics_.twoDiode(); }

    // The string's common cell temperature as typed: "" the T field's,
    // else a number in K at which the fields' cell can be translated.
    // Refused (the temperature unchanged) with the reason.
    Result<Done, Message> setTemperature(std::string_view text, char decimalMark);
    const std::optional<double>& temperature() const { return Tc_; }

    // A new layout: the cells that remain keep their irradiance, new ones
    // are at full sun.  Refused (the layout unchanged) when the string
    // cannot be built with it.
    Result<Done, Message> setLayout(const StringLayout& layout, char decimalMark);
    const StringLayout& layout() const { return layout_; }
    const std::vector<double>& irradiance() const { return irradiance_; }
    // The group of cell `cell` (0-based); 0 without bypass diodes.
    int groupOf(int cell) const;

    // A shading irradiance as typed: a number above 0 (W/m^2) at which the
    // fields' cell can be translated, or why not.
    Result<double, Message> readShade(std::string_view text, char decimalMark) const;
    // Cells `from` to `to` (either order, clipped to the string) at `G`;
    // whether any changed.  `G` comes from readShade.
    bool shade(int from, int to, double G);
    void shadeAll(double G);

    // The string at its present pattern, or why not (then result() is empty).
    Result<Done, Message> compute(char decimalMark);
    // The same in two steps, the first one anywhere: the present string as
    // a request, then computeString's answer taken (a failure empties
    // result()).  A result of an older pattern is taken, shown as of its
    // own pattern; one of an older cell, model, Tc or layout (an older
    // setupVersion) is not: false, nothing changed.
    StringRequest request() const;
    bool take(Result<StringResult, Message> computed);
    // Counts every change but shading (cell, model, Tc, layout).
    unsigned setupVersion() const { return setup_; }
    const std::optional<StringResult>& result() const { return result_; }
    // The cell that dissipates most at the maximum power point, when one
    // dissipates at all (a cell driven into reverse).
    std::optional<int> hotSpot() const;

    // A saved string (analysis/session.h) in place of this one: its layout,
    // pattern and Tc, or why not (then nothing changes).  Not computed.
    Result<Done, Message> restore(const StringLayout& layout, const std::vector<double>& irradiance,
                                  std::optional<double> Tc, char decimalMark);

    // Keeps the computed string; why not (none computed, too many pins).
    Result<Done, Message> pin(char decimalMark);
    void removePin(int index);  // nothing for a bad index
    void clearPins() { pins_.clear(); }
    const std::vector<StringPin>& pins() const { return pins_; }

    // Each cell at the maximum power point as CSV: cell (from 1), group
    // (from 1), G [W/m^2], V [V], I [A], dissipated power -V I [W]; ""
    // without a computed string, the header alone without a maximum.
    std::string cellsCsv() const;

private:
    CellParameters cell_;
    CellPhysics physics_;
    std::optional<double> Tc_;
    StringLayout layout_;
    std::vector<double> irradiance_;
    std::optional<StringResult> result_;
    std::vector<StringPin> pins_;
    int nextPin_ = 1;
    unsigned setup_ = 0;
};

}  // namespace brenvik::analysis
