// The pinned curves without any widget: each keeps a press and its
// reference curve, is labelled by what sets it apart, and the last removed
// one can be brought back.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/curves.h"
#include "analysis/physics.h"
#include "command/pressrecord.h"

namespace brenvik::analysis {

// A kept curve: the press it came from and its reference.
struct Pin {
    int number = 0;  // 1, 2, ... in pinning order, never reused
    // "#2 Rs = 20 Ω, n = 1.5", "#1 start-up values" or "#3 (EConvertError)":
    // the number and `differences`, in English (the window words its own);
    // once a pin is of the two-diode model, each names its model first
    // ("#4 two-diode Jo2 = 1e-08 A/cm²", "#1 single-diode start-up values").
    std::string label;
    // The parameters (fields and model coefficients) that differ from the
    // start-up cell and plain model or between the pins, "Rs = 20 Ω, B = 0.1";
    // "" when none differs or the press read no cell.
    std::string differences;
    PressRecord press;
    std::optional<CellParameters> cell;  // when the press read all fields
    ReferenceCurve reference;
    CellPhysics physics;  // the model the reference was drawn with
    // "single-diode" or "two-diode" when the pins hold both or a two-diode
    // one, else "".
    std::string model;
};

inline constexpr int kMaxPins = 24;

class PinList {
public:
    // Keeps `press` with its reference; empty or why not (no press yet, too
    // many pins).
    Result<Done, Message> pin(const PressRecord& press, const ReferenceCurve& reference, const CellPhysics& physics = {});
    // Removes all()[index] (nothing for a bad index) and keeps it for undo.
    void remove(int index);
    // Puts the last removed pin back where it was; false when there is none
    // (nothing removed since, or the pins are full).
    bool undoRemove();
    bool canUndoRemove() const { return removed_.has_value(); }
    const std::vector<Pin>& all() const { return pins_; }

private:
    std::vector<Pin> pins_;
    int nextPin_ = 1;
    // The last removed pin and where it stood, for undoRemove().
    std::optional<std::pair<std::size_t, Pin>> removed_;

    void relabel();
};

}  // namespace brenvik::analysis
