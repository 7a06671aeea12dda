// The cell in reverse bias: the single-diode model with Bishop's avalanche
// breakdown term (J. W. Bishop, Solar Cells 25 (1988) 73-89), in the
// generator convention (I is the current the cell delivers, positive at
// short circuit and in a reverse-biased cell that carries a string's
// current):
//
//   I(Vd) = IL - I0 (exp(Vd/a) - 1) - I02 (exp(Vd/a2) - 1) - Vd/Rsh
//              - B (Vd/Rsh) (1 - Vd/VBR)^(-M)
//   V     = Vd - Rs I
//
// with the diode voltage Vd, a = n k T / q (cell.h's k and q), I0 = Jo S,
// IL = Jph S; the second diode I02 = Jo2 S, a2 = n2 k T / q (Jo2 = 0: the
// single-diode model, see SecondDiode); B >= 0 (0: no breakdown, the
// reference solver's model), VBR < 0
// (V), M >= 0.  With B > 0 and M > 0 the current has a vertical asymptote at
// Vd = VBR: Vd lives in (VBR, inf), and with Rs = 0 no current exists at
// V <= VBR.  A module of `cells` identical cells in series is the cell with
// a, Rs, Rsh and VBR times `cells`: the same current at `cells` times the
// voltage.
//
// Every value is exact to 1e-15 relative of the true value at the given
// double (or within 1e-15 of the floor 1e-6 of IL for currents, 1e-6 V for
// voltages, below it); how, in reversebias.cpp.  Pure, toolkit-free, never
// throws for bad numbers: what does not exist is a reason (kinds and
// numbers), never a NaN.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "core/cell.h"
#include "core/reference.h"
#include "core/result.h"

namespace brenvik {

// Bishop's breakdown term; the defaults give no breakdown (B = 0) with the
// usual VBR and M of silicon cells.
struct Breakdown {
    double factor = 0;     // B, dimensionless
    double voltage = -5.5; // VBR, V (per cell)
    double exp = 3.28;     // M, dimensionless
    bool operator==(const Breakdown&) const = default;
};

// Indices of the three coefficients in ReverseWhy::field.
enum BreakdownField { kBreakdownFactor = 0, kBreakdownVoltage = 1, kBreakdownExp = 2 };

// The second diode of the two-diode model (recombination in the space-charge
// region): the loss I02 (exp(Vd / a2) - 1) beside the first diode's, with
// I02 = Jo2 S and a2 = n2 k T / q.  Jo2 = 0 is the single-diode model, bit
// for bit (every function routes it to the code without the second diode).
struct SecondDiode {
    double Jo2 = 0;  // saturation current density, A/cm^2, >= 0
    double n2 = 2;   // ideality factor, > 0
    bool operator==(const SecondDiode&) const = default;
};

// Indices of the second diode's two coefficients in ReverseWhy::field.
enum SecondDiodeField { kSecondDiodeJo2 = 0, kSecondDiodeN2 = 1 };

struct ReverseCell {
    CellParameters cell;  // Rsh may be +infinity (a dark cell at operating conditions)
    Breakdown breakdown;
    int cells = 1;        // identical cells in series, 1 .. kMaxSeriesCells
};

// Why there is no value.  `value` is never a NaN.
struct ReverseWhy {
    enum class Kind {
        CellInvalid,          // `cell` says which of the seven fields
        CellsOutOfRange,      // value = cells
        BreakdownNotFinite,   // field = BreakdownField, value 0
        BreakdownOutOfDomain, // field: B < 0, VBR >= 0 or M < 0; value = it
        // B ((M - 1) / (M + 1))^(M + 1) >= 1: the breakdown term's fall in
        // forward bias outweighs the shunt and the current is no longer
        // monotone in Vd (only for B above about 7.4).  value = B.
        BreakdownNotMonotone,
        SecondDiodeNotFinite,    // field = SecondDiodeField, value 0
        SecondDiodeOutOfDomain,  // field: Jo2 < 0 or n2 <= 0; value = it
        ValueNotFinite,       // the asked voltage or current
        BelowBreakdown,       // Rs = 0 and V <= VBR: value = VBR (times cells), V
        CurrentOutOfReach,    // no Vd delivers it; value = the least upper bound of I, A
        NoConduction,         // I0 = 0 and no shunt: the current is IL at every voltage
        AboveDoubleRange,     // the value's magnitude is beyond DBL_MAX
        BelowDoubleRange,     // 0 < |value| < DBL_MIN (a subnormal keeps too few digits)
    };
    Kind kind;
    int field = -1;
    double value = 0;
    ParameterWhy cell{};
    bool operator==(const ReverseWhy&) const = default;
};

// A point of the curve: terminal voltage, delivered current, diode voltage
// (all of the module's cells together).
struct BiasPoint {
    double V, I, Vd;
};

// Each function takes the second diode `d2` last; the default, Jo2 = 0, is
// the single-diode model.

// The first reason the cell lies outside the model, if any.
std::optional<ReverseWhy> reverseCellInvalid(const ReverseCell& c, const SecondDiode& d2 = {});

// The exact current at terminal voltage V.
Result<BiasPoint, ReverseWhy> pointAtVoltage(const ReverseCell& c, double V, const SecondDiode& d2 = {});
// The exact terminal voltage at delivered current I.
Result<BiasPoint, ReverseWhy> pointAtCurrent(const ReverseCell& c, double I, const SecondDiode& d2 = {});

// The nine figures of one cell (cells ignored) with breakdown; with B = 0
// they are referenceFigures(c.cell), bit for bit.  A breakdown outside the
// model gives no figures and `invalid` of kind NotFinite or Negative with
// field -1 (the caller checks reverseCellInvalid first to say why).
// With a second diode (Jo2 > 0) those of the two-diode model with breakdown;
// Jo2 = 0 is the call without it, bit for bit.  A second diode outside the
// model gives `invalid` as a breakdown does.
ReferenceFigures breakdownFigures(const CellParameters& p, const Breakdown& b, const SecondDiode& d2 = {});

// J = -I at each V (the sweep's sign, as referenceCurve), B = 0 without a
// second diode through referenceCurve itself.  nullopt where there is no current (Rs = 0 and
// V <= VBR, or beyond the double range); a cell outside the model gives
// its reason and no currents.
Result<std::vector<std::optional<double>>, ReverseWhy> breakdownCurve(const ReverseCell& c,
                                                                       std::span<const double> V,
                                                                       const SecondDiode& d2 = {});

}  // namespace brenvik
