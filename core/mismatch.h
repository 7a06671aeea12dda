// A string of cells in series under uneven light, with bypass diodes.
//
// Each cell is the fields' cell translated to its own irradiance G (and the
// string's common cell temperature) by operatingCell, with Bishop's
// breakdown term (reversebias.h).  Consecutive cells form groups, each with
// an ideal bypass diode: a group's voltage never falls below -VF, the diode
// carrying the rest of the current.  At the string current I (delivered,
// positive at short circuit) every cell is at its own V(I), the exact
// inverse of its curve; a group is at max(sum of its cells' V, -VF) and the
// string at the sum over groups.  A cell of a bypassed group carries the
// current at which its group sums to -VF (the diode takes the rest).
//
// The string's P(I) = I V(I) is smooth between the currents at which the
// bypass diodes turn on; its figures are found exactly there (mismatch.cpp
// says how, and why no maximum is missed).  Every value is within 1e-15
// relative of the true one (floor 1e-6 V for voltages, 1e-6 of the
// string's Isc for currents, their product for powers).  Pure,
// toolkit-free; bad input gives a reason, never a NaN.
#pragma once

#include <optional>
#include <vector>

#include "core/conditions.h"
#include "core/result.h"
#include "core/reversebias.h"

namespace brenvik {

inline constexpr double kDefaultBypassVoltage = 0.5;  // V

struct StringSetup {
    CellParameters reference;        // the fields' cell at reference conditions
    std::vector<double> irradiance;  // each cell's G in string order, W/m^2 (> 0)
    std::vector<int> groups;         // cells per bypass diode in string order; empty: no bypass diode
    double bypassVoltage = kDefaultBypassVoltage;  // VF, V (> 0)
    std::optional<double> Tc;        // common cell temperature, K; absent: the T field
    Material material;
    Breakdown breakdown;
};

struct MismatchWhy {
    enum class Kind {
        NoCells,                // no irradiance given
        TooManyCells,           // value = the count (1 .. kMaxSeriesCells)
        IrradianceNotPositive,  // cell = its index, value = G (0 for a NaN)
        GroupNotPositive,       // field = the group's index, value = its count
        GroupsNotSumming,       // value = their sum, count = the cells
        BypassVoltageInvalid,   // VF <= 0 or not finite: value = VF (0 for a NaN)
        Conditions,             // cell = its index; `conditions` says why
        Cell,                   // cell = its index; `reverse` says why (the translated cell)
        CurrentNotFinite,       // an asked current is not a finite number
        CurrentOutOfReach,      // no voltage of cell `cell` delivers the asked current: value = it
        AboveDoubleRange,       // a value beyond the double range
    };
    Kind kind;
    int cell = -1;
    int field = -1;
    double value = 0;
    double count = 0;  // GroupsNotSumming: the number of cells
    ConditionsWhy conditions{};
    ReverseWhy reverse{};
};

struct CellPoint {
    double V, I;  // V, A (delivered)
};
struct PowerPoint {
    double V, I, P;  // V, A, W
};

struct StringFigures {
    int cells = 0;
    int groups = 0;  // bypass diodes
    double Voc = 0, Isc = 0, Vmp = 0, Imp = 0, Pmax = 0;
    std::vector<PowerPoint> localMaxima;  // every local maximum of P on 0 < V < Voc, by rising V
    std::vector<std::optional<double>> turnOn;  // per group: the string current at which its diode turns on (below Isc), A
    std::vector<bool> bypassedAtMpp;            // per group
    std::vector<double> groupVoltagesAtMpp;     // per group (one for a string without bypass diodes), V
    std::vector<double> groupVoltagesAtIsc;
    std::vector<CellPoint> cellsAtMpp, cellsAtIsc;      // per cell
    std::vector<double> dissipationAtMpp, dissipationAtIsc;  // per cell, -V I, W (> 0 in reverse)
    int hottestAtMpp = 0, hottestAtIsc = 0;             // the cell of the greatest dissipation (the first of equals)
};

// The string's voltage and its groups' at one current.
struct StringPoint {
    double I, V;
    std::vector<double> groupVoltages;  // per group (one for a string without bypass diodes)
    std::vector<bool> bypassed;         // per group: its diode conducts
};

struct StringCurvePoint {
    double V, I, P;
};

// The string, checked and prepared (its distinct cells translated once).
class ShadedString {
public:
    static Result<ShadedString, MismatchWhy> make(const StringSetup& setup);

    Result<StringFigures, MismatchWhy> figures() const;
    Result<StringPoint, MismatchWhy> atCurrent(double I) const;
    // From I = 0 to Isc, dense where the curve bends and through every
    // diode's turn-on and every local maximum; at least `points` points.
    Result<std::vector<StringCurvePoint>, MismatchWhy> curve(int points) const;

    int cells() const { return static_cast<int>(cellKind_.size()); }
    int groups() const { return bypass_ ? static_cast<int>(groupStart_.size()) - 1 : 0; }

private:
    ShadedString() = default;
    std::vector<int> cellKind_;    // per cell: its distinct cell
    std::vector<int> groupStart_;  // first cell of each group, and the count at the end
    std::vector<std::vector<std::pair<int, int>>> groupKinds_;  // per group: (kind, cells of it)
    std::vector<CellParameters> kinds_;
    Breakdown breakdown_;
    double VF_ = kDefaultBypassVoltage;
    bool bypass_ = false;
};

// ShadedString::make(setup) and figures() in one.
Result<StringFigures, MismatchWhy> stringFigures(const StringSetup& setup);

}  // namespace brenvik
