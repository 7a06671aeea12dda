#include "analysis/pins.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "analysis/family.h"
#include "core/fields.h"

namespace brenvik::analysis {

Result<Done, Message> PinList::pin(const PressRecord& press, const ReferenceCurve& reference, const CellPhysics& physics)
{
    if (!press.pressed())
        return Message{BRENVIK_TRANSLATE_NOOP("Messages", "Start has not been pressed yet: there is no curve to pin"), {}};
    if (static_cast<int>(pins_.size()) >= kMaxPins)
        return Message{BRENVIK_TRANSLATE_NOOP("Messages", "At most %1 pins: remove a pin you no longer need"),
                {std::to_string(kMaxPins)}};
    Pin pin;
    pin.number = nextPin_++;
    pin.press = press;
    pin.cell = press.parameters();
    pin.reference = reference;
    pin.physics = physics;
    pins_.push_back(std::move(pin));
    removed_.reset();  // undo brings back a removal, never past a new pin
    relabel();
    return Done{};
}

void PinList::remove(int index)
{
    if (index < 0 || index >= static_cast<int>(pins_.size())) return;
    const auto at = static_cast<std::size_t>(index);
    removed_.emplace(at, std::move(pins_[at]));
    pins_.erase(pins_.begin() + index);
    relabel();
}

bool PinList::undoRemove()
{
    if (!removed_ || static_cast<int>(pins_.size()) >= kMaxPins) return false;
    const std::size_t at = std::min(removed_->first, pins_.size());
    pins_.insert(pins_.begin() + static_cast<std::ptrdiff_t>(at), std::move(removed_->second));
    removed_.reset();
    relabel();
    return true;
}

namespace {

// Pin labels name a value to the fewest digits, from this many, that still
// tell apart every two different values of the field among the pins and the
// start-up cell: short enough for the legend, exact enough to tell pins apart.
constexpr int kPinLabelDigits = 4;

int pinLabelDigits(int field, const std::vector<double>& values)
{
    std::vector<double> distinct = values;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (int digits = kPinLabelDigits; digits < 17; ++digits) {
        std::vector<std::string> texts;
        for (const double v : distinct) texts.push_back(parameterValueText(field, v, digits));
        std::sort(texts.begin(), texts.end());
        if (std::unique(texts.begin(), texts.end()) == texts.end()) return digits;
    }
    return 0;  // the shortest exact text
}

// What a pin's label may name: the seven fields, then the model's
// coefficients (family.h's indices).
constexpr int kLabelParameters[] = {0, 1, 2, 3, 4, 5, 6, kFamilyBreakdownFactor, kFamilyBreakdownVoltage,
                                    kFamilyBreakdownExp, kFamilyJo2, kFamilyN2};
constexpr std::size_t kLabelCount = std::size(kLabelParameters);

double labelValue(const CellParameters& cell, const CellPhysics& physics, int parameter)
{
    switch (parameter) {
    case kFamilyBreakdownFactor: return physics.breakdown.factor;
    case kFamilyBreakdownVoltage: return physics.breakdown.voltage;
    case kFamilyBreakdownExp: return physics.breakdown.exp;
    case kFamilyJo2: return physics.diode2.Jo2;
    case kFamilyN2: return physics.diode2.n2;
    default: return cell.*kParameterFields[static_cast<std::size_t>(parameter)].member;
    }
}

}  // namespace

void PinList::relabel()
{
    // A pin names the parameters that differ from the start-up cell or
    // between the pins; a failed press says how it failed.
    std::array<bool, kLabelCount> shown{};
    const Pin* first = nullptr;
    bool twoDiode = false;
    for (const Pin& p : pins_) {
        if (p.cell && !first) first = &p;
        twoDiode = twoDiode || (p.cell && p.physics.twoDiode());
    }
    const CellPhysics plain;
    std::array<int, kLabelCount> digits{};
    for (std::size_t f = 0; f < kLabelCount; ++f) {
        const int parameter = kLabelParameters[f];
        std::vector<double> values{labelValue(startupCell(), plain, parameter)};
        for (const Pin& p : pins_) {
            if (!p.cell) continue;
            const double v = labelValue(*p.cell, p.physics, parameter);
            if (v != values.front() || v != labelValue(*first->cell, first->physics, parameter)) shown[f] = true;
            values.push_back(v);
        }
        // VBR, M and n2 only where they matter: a breakdown, a second diode.
        if (parameter == kFamilyBreakdownVoltage || parameter == kFamilyBreakdownExp || parameter == kFamilyN2) {
            bool matters = false;
            for (const Pin& p : pins_)
                matters = matters || (p.cell && (parameter == kFamilyN2 ? p.physics.twoDiode() : p.physics.breakdown.factor > 0));
            shown[f] = shown[f] && matters;
        }
        if (shown[f]) digits[f] = pinLabelDigits(parameter, values);
    }
    for (Pin& p : pins_) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about
        // "literal" + std::string here.
        std::string label = "#";
        label += std::to_string(p.number);
        p.differences.clear();
        if (!p.cell) {
            label += " (";
            label += p.press.errorKind;
            label += ')';
        } else {
            for (std::size_t f = 0; f < kLabelCount; ++f) {
                if (!shown[f]) continue;
                if (!p.differences.empty()) p.differences += ", ";
                p.differences += parameterValueText(kLabelParameters[f], labelValue(*p.cell, p.physics, kLabelParameters[f]), digits[f]);
            }
            p.model = twoDiode ? (p.physics.twoDiode() ? "two-diode" : "single-diode") : "";
            if (!p.model.empty()) {
                label += ' ';
                label += p.model;
            }
            label += ' ';
            label += p.differences.empty() ? std::string("start-up values") : p.differences;
        }
        p.label = std::move(label);
    }
}

}  // namespace brenvik::analysis
