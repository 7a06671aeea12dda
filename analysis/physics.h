// The cell model beyond the seven fields, without any widget: Bishop's
// breakdown term and the second diode of core/reversebias.h, and how far
// into reverse bias the window's curves run.  The defaults (B = 0, Jo2 = 0,
// the sweep's -0.2 V) are the plain single-diode model: every curve and
// figure then comes from the reference solver exactly as before.
#pragma once

#include <string_view>
#include <vector>

#include "analysis/curves.h"
#include "core/reversebias.h"

namespace brenvik::analysis {

// The sweep's first voltage, V: the lowest a plain curve reaches.
inline constexpr double kSweepLowest = -0.2;
// The lowest voltage a curve may reach, V (a module of many cells).
inline constexpr double kLowestVoltageLimit = -10000;
// Points of the reverse-bias stretch below the sweep, evenly spaced.
inline constexpr int kReversePoints = 400;

struct CellPhysics {
    Breakdown breakdown;              // B = 0: no breakdown
    SecondDiode diode2;               // Jo2 = 0: the single-diode model
    double lowest = kSweepLowest;     // V, the curves' first voltage (<= -0.2)
    bool operator==(const CellPhysics&) const = default;
    bool twoDiode() const { return diode2.Jo2 > 0; }
    // No breakdown, no second diode, the sweep's voltages: today's curves.
    bool plain() const { return breakdown.factor == 0 && diode2.Jo2 == 0 && !(lowest < kSweepLowest); }
};

// The voltages of a curve: the sweep's (sweepVoltages()), preceded below
// -0.2 V by kReversePoints even steps from `lowest` when it lies lower.
std::vector<double> curveVoltages(double lowest);

// The exact curve and figures of `cell` with `physics` at
// curveVoltages(physics.lowest): referenceCurveOf(cell) when plain, else
// the reverse-bias solver (breakdownCurve, breakdownFigures); the points
// where no current exists (Rs = 0 and V <= VBR) are left out.
ReferenceCurve physicsCurveOf(const CellParameters& cell, const CellPhysics& physics);

// The same at the voltages `V` (J = -I as breakdownCurve gives it), for the
// slider; points without a current left out of the Series.
Result<Series, Message> physicsSeriesOf(const CellParameters& cell, const CellPhysics& physics, const std::vector<double>& V);

// The texts of the model entries, read with the field parser.
struct PhysicsTexts {
    bool twoDiode = false;
    std::string_view Jo2, n2;
    std::string_view B, VBR, M;
    bool reverse = false;     // run the curves into reverse bias
    std::string_view lowest;  // V, down to there (below -0.2 V)
};
// The model, or why not (an entry not a number, a coefficient outside the
// model); a single-diode choice keeps n2 and sets Jo2 to 0.
Result<CellPhysics, Message> readPhysics(const PhysicsTexts& texts, char decimalMark);

}  // namespace brenvik::analysis
