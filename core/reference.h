// The exact figures of the single-diode cell, beside the Start command's scan.
//
// Same model, constants and sign as the sweep:
//   J = I0 (exp(q (V - Rs J) / (n k T)) - 1) - Jph S + (V - Rs J) / Rsh,  I0 = Jo S,
// J in amperes, negative under illumination at V = 0.  The current is solved
// explicitly through the Lambert W function in long double (in log space
// where W's argument would overflow) and polished by one Newton step on the
// implicit equation, which removes the cancellation of the closed form.  The
// maximum power point is the root of dP/dV; Roc and Rsc are exact derivatives
// dV/dJ by implicit differentiation.  Every function is pure and never throws
// on bad numbers: what does not exist is said in words, never as NaN.
//
// Figure names and units (also in kReferenceFigureInfo, for the CLI and JSON):
//   Voc         V   open-circuit voltage (J = 0)
//   Isc         A   short-circuit current, -J(0)
//   Vmp         V   voltage of the maximum power point
//   Imp         A   current at the maximum power point, -J(Vmp)
//   Pmax        W   maximum power, Vmp Imp
//   FF          -   fill factor, Pmax / (Voc Isc)
//   efficiency  %   100 Pmax / (0.1 W/cm^2 S)
//   Roc         ohm dV/dJ at Voc
//   Rsc         ohm dV/dJ at V = 0
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/cell.h"

namespace brenvik {

struct ReferenceFigures {
    std::optional<double> Voc, Isc, Vmp, Imp, Pmax, FF, efficiency, Roc, Rsc;
    // Why a figure is missing: {figure name, English reason}.
    std::vector<std::pair<std::string, std::string>> notes;
    // Non-empty when the parameters lie outside the model's domain; then no
    // figure is given.
    std::string invalid;

    // The figure by its name in kReferenceFigureInfo (nullptr for an unknown name).
    const std::optional<double>* byName(std::string_view name) const;
    // The reason noted for a figure, or "" when there is none.
    std::string note(std::string_view name) const;
};

struct ReferenceFigureInfo {
    const char* name;
    const char* unit;
    const char* meaning;
};

inline constexpr std::array<ReferenceFigureInfo, 9> kReferenceFigureInfo{{
    {"Voc", "V", "open-circuit voltage"},
    {"Isc", "A", "short-circuit current"},
    {"Vmp", "V", "voltage at maximum power"},
    {"Imp", "A", "current at maximum power"},
    {"Pmax", "W", "maximum power"},
    {"FF", "", "fill factor"},
    {"efficiency", "%", "efficiency at 0.1 W/cm^2"},
    {"Roc", "ohm", "dV/dJ at open circuit"},
    {"Rsc", "ohm", "dV/dJ at short circuit"},
}};

// Empty when the parameters are inside the model's domain (all finite,
// S > 0, Jo >= 0, Jph >= 0, Rs >= 0, Rsh > 0, n > 0, T > 0), else the reason.
std::string referenceInvalid(const CellParameters& p);

ReferenceFigures referenceFigures(const CellParameters& p);

// J(V) in A; nullopt for invalid parameters, a non-finite V, or a current
// beyond the double range.
std::optional<double> referenceCurrent(const CellParameters& p, double V);

// J at each V (same sizes).  Returns "" on success, else the reason; on
// failure the J of the failing point and those after it are set to 0.
std::string referenceCurve(const CellParameters& p, std::span<const double> V, std::span<double> J);

// The voltages of the sweep: -0.2 V by 1 mV, accumulated in double, while
// V <= 0.8.
std::vector<double> sweepVoltages();

}  // namespace brenvik
