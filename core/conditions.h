// The cell at operating conditions, and modules of identical cells.
//
// The seven fields describe one cell at reference conditions: irradiance
// Gref = 1000 W/m^2 and temperature Tref = the T field.  At irradiance G
// [W/m^2] and cell temperature Tc [K] (De Soto et al., Solar Energy 80
// (2006) 78-88):
//   Eg(Tc)      = Eg_ref (1 + dEgdT (Tc - Tref))                          eV
//   Jo(Tc)      = Jo (Tc / Tref)^3 exp(Eg_ref / (k' Tref) - Eg(Tc) / (k' Tc))
//   Jph(G, Tc)  = (G / Gref) (Jph + alpha_jsc (Tc - Tref))
//   Rsh(G)      = Rsh Gref / G          (infinite for a dark cell, G = 0)
//   Rs, n unchanged; the thermal voltage takes Tc,
// with k' = k / q [eV/K] from the program's own constants (cell.h).  A
// module is `cells` such cells in series: at the same current its voltage
// is `cells` times the cell's.
//
// Pure and toolkit-free; bad input gives a reason (kind and numbers), never
// a NaN.  The text layer (text/conditionstext.h) words the reasons.
#pragma once

#include <optional>

#include "core/cell.h"
#include "core/reference.h"
#include "core/result.h"

namespace brenvik {

// Irradiance of the reference conditions, W/m^2: the fields' Jph and Rsh
// hold there, and the legacy 0.1 W/cm^2 of the efficiency is this value.
inline constexpr double kReferenceIrradiance = 1000;

// A module of more cells than this in series is no module: 100000 cells
// make about 70 kV, beyond any string of modules there is.
inline constexpr int kMaxSeriesCells = 100000;

// How the cell's material follows temperature.
struct Material {
    double EgRef = 1.121;       // band gap at Tref, eV (silicon)
    double dEgdT = -0.0002677;  // relative change of the band gap, 1/K (silicon)
    double alphaJsc = 0;        // change of Jph with temperature, A/cm^2/K
    // The constants of k' = k / q.  The program's own (cell.h); a test may
    // put CODATA values here to compare with other programs.
    double k = kBoltzmann;  // J/K
    double q = kCharge;     // C
};

struct Conditions {
    double G = kReferenceIrradiance;  // irradiance, W/m^2
    std::optional<double> Tc;         // cell temperature, K; absent: Tref (the T field)
    int cells = 1;                    // Ns, identical cells in series
    Material material;
};

// The reasons a translation has no answer.  `value` is never a NaN (a NaN
// input is given as 0: the kind says "not a finite number").
struct ConditionsWhy {
    enum class Kind {
        IrradianceNegative,      // value = G
        IrradianceNotFinite,     // value = G
        TemperatureNotPositive,  // value = Tc
        TemperatureNotFinite,    // value = Tc
        CellsOutOfRange,         // value = Ns (1 .. kMaxSeriesCells)
        MaterialNotFinite,       // value = the first non-finite of EgRef, dEgdT, alphaJsc, k, q
        BandGapNotPositive,      // value = Eg_ref, or Eg(Tc) when only that is <= 0, eV
        ReferenceCellInvalid,    // the fields lie outside the model (referenceInvalid says why)
        PhotocurrentNegative,    // value = Jph(G, Tc), A/cm^2
        BeyondRange,             // field = the translated field, value = +1 above, -1 below
    };
    Kind kind;
    double value = 0;
    int field = -1;  // index in kParameterFields, for BeyondRange
};

// The cell (or module) at its conditions.
struct OperatingCell {
    CellParameters cell;  // the translated cell; Rsh is +infinity when dark
    double G = kReferenceIrradiance;
    int cells = 1;
    bool dark() const { return G == 0; }
};

// The seven fields at reference conditions moved to `c`.  At G = Gref and
// Tc = Tref the cell comes back unchanged, bit for bit.
Result<OperatingCell, ConditionsWhy> operatingCell(const CellParameters& reference, const Conditions& c);

// The exact figures of the translated cell, for the whole module: Voc, Vmp,
// Pmax, Roc and Rsc times Ns; Isc, Imp and FF as the cell's; efficiency
// against the incident power G S per cell.  A dark cell has Voc = Isc = 0,
// Roc = Rsc = Rs + n k Tc / (q Jo S) and no maximum power point (its
// figures missing, without a note: the caller says "dark").
ReferenceFigures operatingFigures(const OperatingCell& cell);
// The same with Bishop's breakdown term (core/reversebias.h); B = 0 gives
// operatingFigures(cell) bit for bit.
struct Breakdown;
ReferenceFigures operatingFigures(const OperatingCell& cell, const Breakdown& breakdown);

// The second diode of the two-diode model (core/reversebias.h) at the
// conditions: n2 unchanged, and Jo2 translated as the first diode's Jo with
// the band-gap exponent divided by n2,
//   Jo2(Tc) = Jo2 (Tc / Tref)^3 exp[(Eg_ref / Tref - Eg(Tc) / Tc) / (n2 k')],
// the form of PVMismatch's two-diode cell (there n2 = 2 and a fixed band
// gap: dEgdT = 0 here gives it).  The conditions are checked as by
// operatingCell; a Jo2 outside the double range is BeyondRange with field
// kSecondDiodeConditionsField.  Jo2 = 0 stays 0.
struct SecondDiode;
inline constexpr int kSecondDiodeConditionsField = 7;  // after the seven fields: Jo2
Result<SecondDiode, ConditionsWhy> secondDiodeAt(const CellParameters& reference, const SecondDiode& d,
                                                 const Conditions& c);
// The figures of the two-diode cell (or module) with breakdown, `d` already
// at the conditions; Jo2 = 0 gives operatingFigures(cell, breakdown) bit for
// bit.  A dark cell's Roc = Rsc = Rs + 1 / (I0 / a + I02 / a2).
ReferenceFigures operatingFigures(const OperatingCell& cell, const Breakdown& breakdown, const SecondDiode& d);

namespace detail {

// Eg(Tc), eV.
long double bandGapAt(const Material& m, long double Tref, long double Tc);
// Jo(Tc) / Jo = (Tc / Tref)^3 exp(Eg_ref / (k' Tref) - Eg(Tc) / (k' Tc));
// 0 where Eg(Tc) <= 0 (no such material).  With `ideality` the exponent is
// divided by it (the second diode's n2); 1 is the first diode's, bit for bit.
long double saturationFactor(const Material& m, long double Tref, long double Tc, long double ideality = 1);

}  // namespace detail

}  // namespace brenvik
