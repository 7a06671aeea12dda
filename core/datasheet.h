// The five cell parameters from a module's datasheet.
//
// A datasheet gives, at reference conditions (Gref, Tref): Voc, Isc, Vmp,
// Imp of the module, the temperature coefficients alpha of Isc [A/K] and
// beta of Voc [V/K], and the number Ns of cells in series.  In module
// terms, with IL = Jph S, I0 = Jo S, Rs_m = Ns Rs, Rsh_m = Ns Rsh,
// a = Ns n k Tref / q and the delivered current I = -J:
//   f(V, I) = IL - I0 (exp((V + I Rs_m) / a) - 1) - (V + I Rs_m) / Rsh_m - I
// and the five conditions (De Soto et al., Solar Energy 80 (2006) 78-88):
//   1  f(0, Isc) = 0                 short circuit
//   2  f(Voc, 0) = 0                 open circuit
//   3  f(Vmp, Imp) = 0               maximum power point on the curve
//   4  dP/dV = 0 at (Vmp, Imp)       ... and a maximum there
//   5  f'(Voc + 2 K beta, 0) = 0     open circuit at Tref + 2 K, f' with the
//                                    translated IL + 2 K alpha, I0 (conditions.h)
//                                    and a (Tref + 2 K) / Tref.
// For fixed (a, Rs_m) conditions 1-3 are linear in (IL, I0, 1 / Rsh_m): the
// solver solves them exactly and leaves the two nonlinear unknowns to
// Eigen's Powell hybrid method on conditions 4 and 5.  Start values come
// from the datasheet alone: a from beta with Rsh and Rs neglected (then
// dVoc/dT = Voc / Tref + a alpha / Isc - a d ln I0 / dT), Rs from the
// maximum power point of that ideal diode.
#pragma once

#include <array>

#include "core/cell.h"
#include "core/conditions.h"
#include "core/result.h"

namespace brenvik {

struct Datasheet {
    double Voc = 0;       // V, module
    double Isc = 0;       // A
    double Vmp = 0;       // V
    double Imp = 0;       // A
    double alphaIsc = 0;  // A/K
    double betaVoc = 0;   // V/K
    double S = 0;         // cell area, cm^2
    double Tref = 0;      // K
    int cells = 1;        // Ns
    Material material;    // band gap and constants (alphaJsc is not read)
};

// The one table of a datasheet's entries: the name reasons and the JSON
// use, the command line's option, the unit and where the entry lives.  A
// reason's `entry` is an index into it; every list of entries (the CLI's
// options, the window's form) is read from here.
struct DatasheetEntry {
    const char* name;    // "alpha_isc"
    const char* option;  // "alpha-isc" (S and T are the fields --S and --T)
    const char* unit;
    double Datasheet::*member;
};
inline constexpr std::array<DatasheetEntry, 8> kDatasheetEntries = {{
    {"Voc", "Voc", "V", &Datasheet::Voc},
    {"Isc", "Isc", "A", &Datasheet::Isc},
    {"Vmp", "Vmp", "V", &Datasheet::Vmp},
    {"Imp", "Imp", "A", &Datasheet::Imp},
    {"alpha_isc", "alpha-isc", "A/K", &Datasheet::alphaIsc},
    {"beta_voc", "beta-voc", "V/K", &Datasheet::betaVoc},
    {"S", "S", "cm^2", &Datasheet::S},
    {"T", "T", "K", &Datasheet::Tref},
}};
// The entries before S and T: the datasheet's own, each an option.
inline constexpr std::size_t kDatasheetOwnEntries = 6;

// The module's five parameters.
struct ModuleParameters {
    double IL = 0;   // photocurrent, A
    double I0 = 0;   // saturation current, A
    double Rs = 0;   // series resistance, ohm
    double Rsh = 0;  // shunt resistance, ohm
    double a = 0;    // modified ideality factor Ns n k Tref / q, V
};

// The temperature step of condition 5, K (the established peers' step).
inline constexpr double kDatasheetStep = 2;

// A solution counts when each condition is met to this, relative to Isc
// (1, 2, 3, 5) or Imp (4): a thousand times the rounding of the module's
// parameters to doubles, so a found root always passes and a stalled
// search (residuals of 1e-6 and more) never does.
inline constexpr double kDatasheetTolerance = 1e-12;

struct DatasheetFit {
    CellParameters cell;  // Jo, Jph, Rs, Rsh, n per cell; S and T = Tref as given
    double alphaJsc = 0;  // alpha / S, A/cm^2/K: what the translation takes
    ModuleParameters module;
    std::array<double, 5> residuals{};  // conditions 1-5 at `cell`, relative
    int evaluations = 0;                // of conditions 4 and 5
};

// Why a datasheet has no parameters.  `value` is never a NaN (a NaN entry
// is given as 0: the kind says "not a finite number").
struct DatasheetWhy {
    enum class Kind {
        NotFinite,                  // entry
        NotPositive,                // entry, value
        NotNegative,                // entry, value (beta_voc: Voc falls as a cell warms)
        MaxPowerPastOpenCircuit,    // value = Vmp (>= Voc)
        MaxPowerPastShortCircuit,   // value = Imp (>= Isc)
        CellsOutOfRange,            // value = Ns
        HotOpenCircuitNotPositive,  // value = Voc + 2 K beta
        MaterialInvalid,            // value = the offending band gap or coefficient
        NoConvergence,              // value = the largest residual reached
        NegativeSeries,             // value = Rs of the module, ohm
        NegativeShunt,              // value = Rsh of the module (+inf: no shunt at all), ohm
        NegativeSaturation,         // value = I0, A
        NegativePhotocurrent,       // value = IL, A
        BeyondRange,                // a parameter per cell leaves the double range
    };
    Kind kind;
    double value = 0;
    int entry = -1;  // index in kDatasheetEntries
};

Result<DatasheetFit, DatasheetWhy> parametersFromDatasheet(const Datasheet& d);

// Conditions 1-5 at a module's parameters, each relative (see
// kDatasheetTolerance), evaluated in long double.
std::array<double, 5> datasheetResiduals(const Datasheet& d, const ModuleParameters& m);

// The module's parameters of a cell (S and T = Tref from `cell`).
ModuleParameters moduleOf(const CellParameters& cell, int cells, const Material& material);

}  // namespace brenvik
