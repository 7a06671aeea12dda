#include "analysis/pins.h"

#include <algorithm>
#include <array>

#include "analysis/family.h"
#include "core/fields.h"

namespace brenvik::analysis {

Result<Done, Message> PinList::pin(const PressRecord& press, const ReferenceCurve& reference)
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

}  // namespace

void PinList::relabel()
{
    // A pin names the parameters that differ from the start-up cell or
    // between the pins; a failed press says how it failed.
    std::array<bool, kFieldCount> shown{};
    const CellParameters* first = nullptr;
    for (const Pin& p : pins_)
        if (p.cell && !first) first = &*p.cell;
    std::array<int, kFieldCount> digits{};
    for (int f = 0; f < kFieldCount; ++f) {
        const auto member = kParameterFields[f].member;
        std::vector<double> values{startupCell().*member};
        for (const Pin& p : pins_) {
            if (!p.cell) continue;
            if ((*p.cell).*member != startupCell().*member || (*p.cell).*member != first->*member) shown[f] = true;
            values.push_back((*p.cell).*member);
        }
        if (shown[f]) digits[f] = pinLabelDigits(f, values);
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
            for (int f = 0; f < kFieldCount; ++f) {
                if (!shown[f]) continue;
                if (!p.differences.empty()) p.differences += ", ";
                p.differences += parameterValueText(f, (*p.cell).*kParameterFields[f].member, digits[f]);
            }
            label += ' ';
            label += p.differences.empty() ? std::string("start-up values") : p.differences;
        }
        p.label = std::move(label);
    }
}

}  // namespace brenvik::analysis
