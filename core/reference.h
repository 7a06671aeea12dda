// The exact figures of the single-diode cell, beside the Start command's scan.
//
// Same model, constants and sign as the sweep:
//   J = I0 (exp(q (V - Rs J) / (n k T)) - 1) - Jph S + (V - Rs J) / Rsh,  I0 = Jo S,
// J in amperes, negative under illumination at V = 0.  The current is solved
// explicitly through the Lambert W function (where W's argument would
// overflow a double, its asymptotic series refined by one Newton step) and,
// unless the closed form alone is exact enough (where the diode carries
// little of the current, or W is that refined one), polished by one Newton
// step on the implicit equation in long double, which removes the
// cancellation of the closed form.  The
// maximum power point is the root of dP/dV; Roc and Rsc are exact derivatives
// dV/dJ by implicit differentiation.  Every function is pure and never throws
// on bad numbers: what does not exist is a reason (a kind and numbers, worded
// by text/referencetext.h), never a NaN.  Every figure given is within 1e-15
// relative of the true value over the whole double range of the parameters;
// one that a double cannot hold to that precision is missing, with its gap.
//
// Figure names and units (kReferenceFigureInfo is their table):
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
#include <string_view>
#include <utility>
#include <vector>

#include "core/cell.h"
#include "core/result.h"

namespace brenvik {

// Why the parameters lie outside the model's domain: which field (an index
// into kParameterFields), its value and the rule it breaks.  The domain:
// all finite, S > 0, Jo >= 0, Jph >= 0, Rs >= 0, Rsh > 0, n > 0, T > 0.
struct ParameterWhy {
    enum class Kind { NotFinite, NotPositive, Negative };
    Kind kind = Kind::NotFinite;
    int field = -1;
    double value = 0;

    bool operator==(const ParameterWhy&) const = default;
};

// Why a figure is missing.
enum class FigureGap {
    AboveDoubleRange,  // |figure| > DBL_MAX
    BelowDoubleRange,  // 0 < |figure| < DBL_MIN: a subnormal double keeps fewer than 15 digits
    NoPhotocurrent,    // Jph = 0: no power point, no Vmp, Imp, Pmax, FF, efficiency
    NoPower,           // no power between 0 V and Voc
    NoConduction,      // dark, no diode current and no shunt: no current flows, dV/dJ infinite
};

struct FigureNote {
    int figure;  // index into kReferenceFigureInfo
    FigureGap gap;
    bool operator==(const FigureNote&) const = default;
};

struct ReferenceFigures {
    std::optional<double> Voc, Isc, Vmp, Imp, Pmax, FF, efficiency, Roc, Rsc;
    // Why a figure is missing, one note for each missing figure.
    std::vector<FigureNote> notes;
    // Set when the parameters lie outside the model's domain; then no figure
    // is given and there are no notes.
    std::optional<ParameterWhy> invalid;

    // The figure by its name in kReferenceFigureInfo (nullptr for an unknown name).
    const std::optional<double>* byName(std::string_view name) const;
    // The gap noted for a figure, if any.
    std::optional<FigureGap> note(std::string_view name) const;
};

struct ReferenceFigureInfo {
    const char* name;
    const char* unit;
    const char* meaning;
    std::optional<double> ReferenceFigures::*member;
};

// The one table of the nine figures (order, name, unit, meaning, member):
// the CLI's blocks, the JSON and the tables list them from here.
inline constexpr std::array<ReferenceFigureInfo, 9> kReferenceFigureInfo{{
    {"Voc", "V", "open-circuit voltage", &ReferenceFigures::Voc},
    {"Isc", "A", "short-circuit current", &ReferenceFigures::Isc},
    {"Vmp", "V", "voltage at maximum power", &ReferenceFigures::Vmp},
    {"Imp", "A", "current at maximum power", &ReferenceFigures::Imp},
    {"Pmax", "W", "maximum power", &ReferenceFigures::Pmax},
    {"FF", "", "fill factor", &ReferenceFigures::FF},
    {"efficiency", "%", "efficiency at 0.1 W/cm^2", &ReferenceFigures::efficiency},
    {"Roc", "ohm", "dV/dJ at open circuit", &ReferenceFigures::Roc},
    {"Rsc", "ohm", "dV/dJ at short circuit", &ReferenceFigures::Rsc},
}};

// The index of a figure in kReferenceFigureInfo by its name, or -1.
constexpr int referenceFigureIndex(std::string_view name)
{
    for (std::size_t i = 0; i < kReferenceFigureInfo.size(); ++i)
        if (name == kReferenceFigureInfo[i].name) return static_cast<int>(i);
    return -1;
}

// Why a curve (or a current) has no values from some point on.
struct CurveWhy {
    enum class Kind { SizeMismatch, Parameters, VoltageNotFinite, CurrentAboveDoubleRange };
    Kind kind = Kind::SizeMismatch;
    ParameterWhy parameters{};  // for Kind::Parameters
    std::size_t point = 0;      // the failing point, counted from 0

    bool operator==(const CurveWhy&) const = default;
};

// Stores figure `member` of `f` when a double holds `value` to full
// precision (above DBL_MAX: AboveDoubleRange; a subnormal: BelowDoubleRange,
// noted instead).  What every exact solver stores its figures through.
void putFigure(ReferenceFigures& f, std::optional<double> ReferenceFigures::*member, long double value);

// The first field, in table order, outside the model's domain; nothing when
// the parameters lie inside it.
std::optional<ParameterWhy> referenceInvalid(const CellParameters& p);

ReferenceFigures referenceFigures(const CellParameters& p);

// J(V) in A, or why not: invalid parameters, a non-finite V, or a current
// beyond the double range (point 0).
Result<double, CurveWhy> referenceCurrent(const CellParameters& p, double V);

// J at each V (same sizes), or why not; on failure the J of the failing
// point and those after it are set to 0 (all of them when the parameters
// are invalid).
Result<Done, CurveWhy> referenceCurve(const CellParameters& p, std::span<const double> V, std::span<double> J);

// The voltages of the sweep: -0.2 V by 1 mV, accumulated in double, while
// V <= 0.8.
std::vector<double> sweepVoltages();

}  // namespace brenvik
