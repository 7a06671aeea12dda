/*
 * Reads the string's entries, keeps the state of one shaded string and has ShadedString compute
 * it. The layout and temperature setters try a ShadedString first and store the new value only if
 * it passes, then drop the result and raise setup_. For a computation, request() copies the state,
 * computeString() works on that copy alone, and take() accepts a result only if its setup number
 * is still current. Shading leaves setup_ alone, so result_ may belong to an older pattern; code
 * that describes a result therefore reads result_->irradiance, not irradiance_.
 */
#include "analysis/shadingmodel.h"

#include <algorithm>
#include <functional>
#include <map>

#include "text/conditionstext.h"
#include "text/mismatchtext.h"
#include "text/numtext.h"
#include "text/readtext.h"

namespace brenvik::analysis {

namespace {

constexpr EntryWords kCellsWords = {nullptr, nullptr,
                                    BRENVIK_TRANSLATE_NOOP("Messages", "Cells: '%1' is not a whole number from %2 to %3")};
constexpr EntryWords kGroupWords = {
    nullptr, nullptr, BRENVIK_TRANSLATE_NOOP("Messages", "Bypass groups: '%1' is not a whole number of cells from %2 to %3")};

// Levels a pattern's text names; the rest is "…".
constexpr int kPatternLevels = 3;

// Shared by readStringLayout and groupsText, so that a text written for one decimal mark is read
// back with the same separator: "24,48" with '.', "24;48" with ','.
char listSeparator(char decimalMark) { return decimalMark == ',' ? ';' : ','; }

// The trial cells of readShade and setTemperature leave out the breakdown; setLayout and
// computeString pass the model's own.
StringSetup setupOf(const CellParameters& cell, const StringLayout& layout, std::vector<double> irradiance,
                    const Breakdown& breakdown = {}, std::optional<double> Tc = std::nullopt)
{
    StringSetup s;
    s.reference = cell;
    s.breakdown = breakdown;
    s.Tc = Tc;
    s.irradiance = std::move(irradiance);
    s.groups = layout.groups;
    s.bypassVoltage = layout.bypassVoltage;
    return s;
}

// The reasons that belong to the layout itself, not to a cell.
bool layoutReason(MismatchWhy::Kind k)
{
    using Kind = MismatchWhy::Kind;
    return k == Kind::NoCells || k == Kind::TooManyCells || k == Kind::GroupNotPositive || k == Kind::GroupsNotSumming ||
           k == Kind::BypassVoltageInvalid;
}

}  // namespace

// Only the form of the entries is checked here. Groups that do not sum to the cells, or a VF that
// is not positive, pass through and are refused when a ShadedString is made, as in setLayout.
Result<StringLayout, Message> readStringLayout(std::string_view cellsText, std::string_view groupsText,
                                               std::string_view vfText, char decimalMark)
{
    StringLayout layout;
    const auto cells = readWholeNumber(trimmed(cellsText), 1, kMaxStringCells);
    if (!cells) return entryMessage(EntryWhy{"Cells", std::string(cellsText), cells.why()}, kCellsWords);
    layout.cells = static_cast<int>(*cells);

    // A new StringLayout starts with the default groups, so without this an empty entry would keep
    // them instead of meaning no bypass diodes.
    layout.groups.clear();
    const std::string groups = trimmed(groupsText);
    if (!groups.empty()) {
        std::size_t start = 0;
        while (true) {
            const std::size_t end = groups.find(listSeparator(decimalMark), start);
            // For the last item `end` is npos, and the oversized length is cut by substr at the
            // end of the text. After a trailing separator `start` equals the size, which substr
            // still accepts, giving an empty item.
            const std::string item = trimmed(std::string_view(groups).substr(start, end - start));
            // 0 is read: core/mismatch.h says a group needs a cell.
            const auto n = readWholeNumber(item, 0, kMaxStringCells);
            if (!n) return entryMessage(EntryWhy{"Bypass groups", item, n.why()}, kGroupWords);
            layout.groups.push_back(static_cast<int>(*n));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        // One number: that many cells per diode.
        if (layout.groups.size() == 1 && layout.groups[0] > 0) {
            // With 72 cells, "24" becomes three groups of 24, while "20" leaves 12 over and is
            // refused. The test for above 0 also keeps a lone "0" out of the division.
            const int per = layout.groups[0];
            if (layout.cells % per != 0)
                return Message{BRENVIK_TRANSLATE_NOOP("Messages",
                                                      "%1 cells do not make groups of %2: give each group's cells in "
                                                      "string order, separated by '%3'"),
                               {std::to_string(layout.cells), std::to_string(per), std::string(1, listSeparator(decimalMark))}};
            layout.groups.assign(static_cast<std::size_t>(layout.cells / per), per);
        }
    }

    const auto vf = readNumber(trimmed(vfText), decimalMark);
    if (!vf) return entryMessage(EntryWhy{"VF", std::string(vfText), vf.why()}, EntryStyle::Label);
    layout.bypassVoltage = *vf;
    return layout;
}

// Equal groups shorten to one number, which readStringLayout spreads over the string again: {24,
// 24, 24} gives "24", {24, 48} gives both counts.
std::string groupsText(const StringLayout& layout, char decimalMark)
{
    const auto& g = layout.groups;
    if (g.empty()) return {};
    if (std::all_of(g.begin(), g.end(), [&](int n) { return n == g.front(); })) return std::to_string(g.front());
    std::string t;
    for (std::size_t i = 0; i < g.size(); ++i) {
        if (i) t += listSeparator(decimalMark);
        t += std::to_string(g[i]);
    }
    return t;
}

std::string patternText(const std::vector<double>& irradiance, char decimalMark)
{
    // Levels are told apart by exact value, and the map's reversed order puts the brightest first.
    std::map<double, int, std::greater<>> levels;
    for (double G : irradiance) ++levels[G];
    std::string t;
    int shown = 0;
    for (const auto& [G, n] : levels) {
        if (shown) t += ", ";
        // The count is compared before it is raised, so the fourth level ends the text: one cell
        // each at 1000, 800, 600 and 200 gives "1 × 1000, 1 × 800, 1 × 600, …".
        if (shown++ == kPatternLevels) return t + "…";
        t += std::to_string(n) + " × " + fieldTextFor(G, decimalMark);
    }
    return t;
}

// The size is taken from layout_, which is ready because it is declared before irradiance_; keep
// that order in the class.
ShadingModel::ShadingModel() : cell_(startupCell()), irradiance_(static_cast<std::size_t>(layout_.cells), kFullSun) {}

Result<Done, Message> ShadingModel::setLayout(const StringLayout& layout, char decimalMark)
{
    std::vector<double> G = irradiance_;
    // Works on a copy, so a refusal leaves the pattern alone. A negative count would turn into a
    // huge size in the cast, hence the floor at 0.
    G.resize(static_cast<std::size_t>(std::max(layout.cells, 0)), kFullSun);
    const auto made = ShadedString::make(setupOf(cell_, layout, G, physics_.breakdown, Tc_));
    // A cell the string cannot take is compute()'s to say: the layout stands.
    if (!made && layoutReason(made.why().kind)) return mismatchMessage(made.why(), cell_, decimalMark);
    layout_ = layout;
    irradiance_ = std::move(G);
    // The old figures hold one entry per cell of the old layout and would not fit the new one.
    // Raising setup_ also turns away a result still being computed for that layout.
    result_.reset();
    ++setup_;
    return Done{};
}

int ShadingModel::groupOf(int cell) const
{
    // `first` is the index just past group g. With groups of 24, cell 24 fails the test at 24 and
    // passes at 48, so it is in group 1. A cell beyond the last group gets 0 as well.
    int first = 0;
    for (std::size_t g = 0; g < layout_.groups.size(); ++g) {
        first += layout_.groups[g];
        if (cell < first) return static_cast<int>(g);
    }
    return 0;
}

Result<double, Message> ShadingModel::readShade(std::string_view text, char decimalMark) const
{
    const auto G = readNumber(trimmed(text), decimalMark);
    if (!G) return entryMessage(EntryWhy{"G", std::string(text), G.why()}, EntryStyle::Label);
    // One cell at G: the translation's own reason when it has none.
    const auto one = ShadedString::make(setupOf(cell_, StringLayout{1, {}, kDefaultBypassVoltage}, {*G}, {}, Tc_));
    if (!one) {
        const MismatchWhy& w = one.why();
        if (w.kind == MismatchWhy::Kind::IrradianceNotPositive)
            return Message{BRENVIK_TRANSLATE_NOOP("Messages", "G: the irradiance must be above 0 W/m^2, not %1"),
                           {fieldTextFor(w.value, decimalMark)}};
        if (w.kind == MismatchWhy::Kind::Conditions) return conditionsMessage(w.conditions, cell_, decimalMark);
        return mismatchMessage(w, cell_, decimalMark);
    }
    return *G;
}

Result<Done, Message> ShadingModel::setTemperature(std::string_view text, char decimalMark)
{
    const std::string typed = trimmed(text);
    if (typed.empty()) {
        Tc_.reset();
        result_.reset();
        ++setup_;
        return Done{};
    }
    const auto Tc = readNumber(typed, decimalMark);
    if (!Tc) return entryMessage(EntryWhy{"Tc", std::string(text), Tc.why()}, EntryStyle::Label);
    // One cell at full sun and Tc: the translation's reason when it has none.
    const auto one = ShadedString::make(setupOf(cell_, StringLayout{1, {}, kDefaultBypassVoltage}, {kFullSun}, {}, *Tc));
    if (!one) {
        const MismatchWhy& w = one.why();
        if (w.kind == MismatchWhy::Kind::Conditions) return conditionsMessage(w.conditions, cell_, decimalMark);
        return mismatchMessage(w, cell_, decimalMark);
    }
    Tc_ = *Tc;
    result_.reset();
    ++setup_;
    return Done{};
}

Result<Done, Message> ShadingModel::restore(const StringLayout& layout, const std::vector<double>& irradiance,
                                          std::optional<double> Tc, char decimalMark)
{
    // The size must match because the given pattern later replaces the one setLayout resized;
    // irradiance_ holds one value per cell of layout_.
    if (layout.cells < 1 || layout.cells > kMaxStringCells || irradiance.size() != static_cast<std::size_t>(layout.cells))
        return Message{BRENVIK_TRANSLATE_NOOP("Messages", "the shaded string needs 1 to %1 cells, each with its irradiance"),
                       {std::to_string(kMaxStringCells)}};
    // All steps run on a copy that replaces this model at the end, so a refusal halfway changes
    // nothing. The copy brings along the cell, the physics and the pins.
    ShadingModel trial = *this;
    if (auto set = trial.setLayout(layout, decimalMark); !set) return set.why();
    // Tc has to be settled before the irradiances, since readShade tries each of them at the
    // trial's Tc_.
    if (Tc) {
        if (auto t = trial.setTemperature(fieldTextFor(*Tc, '.'), '.'); !t) return t.why();
    } else {
        trial.Tc_.reset();
    }
    // Each G as a click would take it.
    for (double G : irradiance)
        if (auto read = trial.readShade(fieldTextFor(G, '.'), '.'); !read) return read.why();
    // The texts above serve only as a check; the saved numbers themselves are stored.
    trial.irradiance_ = irradiance;
    trial.result_.reset();
    ++trial.setup_;
    *this = std::move(trial);
    return Done{};
}

bool ShadingModel::shade(int from, int to, double G)
{
    const int last = static_cast<int>(irradiance_.size()) - 1;
    if (last < 0 || std::max(from, to) < 0 || std::min(from, to) > last) return false;
    // Orders and clips the range: in a string of 72 cells, 80 to 70 shades cells 70 and 71.
    // Neither result_ nor setup_ is touched, so the last result stays until a new one is taken.
    const int a = std::max(std::min(from, to), 0);
    const int b = std::min(std::max(from, to), last);
    bool changed = false;
    for (int i = a; i <= b; ++i) {
        double& g = irradiance_[static_cast<std::size_t>(i)];
        changed = changed || g != G;
        g = G;
    }
    return changed;
}

void ShadingModel::shadeAll(double G) { std::fill(irradiance_.begin(), irradiance_.end(), G); }

// Uses nothing but the request, so it needs no lock on the model. Figures and curve come from the
// same ShadedString, and the first step that fails ends it with its reason.
Result<StringResult, Message> computeString(const StringRequest& q, char decimalMark)
{
    const auto string = ShadedString::make(setupOf(q.cell, q.layout, q.irradiance, q.physics.breakdown, q.Tc));
    if (!string) return mismatchMessage(string.why(), q.cell, decimalMark);
    auto figures = string->figures();
    if (!figures) return mismatchMessage(figures.why(), q.cell, decimalMark);
    const auto curve = string->curve(kStringCurvePoints);
    if (!curve) return mismatchMessage(curve.why(), q.cell, decimalMark);
    StringResult r;
    r.figures = std::move(figures.value());
    r.V.reserve(curve->size());
    r.I.reserve(curve->size());
    for (const StringCurvePoint& p : curve.value()) {
        r.V.push_back(p.V);
        r.I.push_back(p.I);
    }
    // The pattern and setup number travel with the result: take() compares the number, and pin()
    // and cellsCsv() write the pattern.
    r.irradiance = q.irradiance;
    r.setup = q.setup;
    return r;
}

StringRequest ShadingModel::request() const { return {cell_, physics_, Tc_, layout_, irradiance_, setup_}; }

bool ShadingModel::take(Result<StringResult, Message> computed)
{
    if (!computed) {
        result_.reset();
        return true;
    }
    // If a request left at setup 7 and setCell has since raised the count to 8, its result is
    // dropped and the present one stays.
    if (computed->setup != setup_) return false;
    result_ = std::move(computed.value());
    return true;
}

Result<Done, Message> ShadingModel::compute(char decimalMark)
{
    auto computed = computeString(request(), decimalMark);
    if (!computed) {
        // The reason is returned from here because take() reports only a bool; the old result
        // goes, so that it cannot pass for the string that failed.
        result_.reset();
        return computed.why();
    }
    take(std::move(computed));
    return Done{};
}

std::optional<int> ShadingModel::hotSpot() const
{
    if (!result_ || !hasMaximumPower(result_->figures)) return std::nullopt;
    const StringFigures& f = result_->figures;
    // A negative index becomes a huge one in this cast, so the single size test below covers both
    // ends. The negated comparison also turns away a NaN dissipation.
    const auto k = static_cast<std::size_t>(f.hottestAtMpp);
    if (k >= f.dissipationAtMpp.size() || !(f.dissipationAtMpp[k] > 0)) return std::nullopt;
    return f.hottestAtMpp;
}

Result<Done, Message> ShadingModel::pin(char decimalMark)
{
    if (!result_) return Message{BRENVIK_TRANSLATE_NOOP("Messages", "No string to pin: it could not be computed"), {}};
    if (pins_.size() >= static_cast<std::size_t>(kMaxStringPins))
        return Message{BRENVIK_TRANSLATE_NOOP("Messages", "At most %1 strings can be pinned: remove one first"),
                       {std::to_string(kMaxStringPins)}};
    // The pattern comes from the result because cells may have been shaded since. The layout and
    // Tc_ can come from the model, as changing either empties result_. A refused pin uses up no
    // number.
    pins_.push_back({nextPin_++, layout_.cells, patternText(result_->irradiance, decimalMark), groupsText(layout_, decimalMark), Tc_,
                     result_->figures.Pmax, result_->V, result_->I});
    return Done{};
}

void ShadingModel::removePin(int index)
{
    // nextPin_ is left as it is, so the number of a removed pin does not come back.
    if (index >= 0 && index < static_cast<int>(pins_.size())) pins_.erase(pins_.begin() + index);
}

std::string ShadingModel::cellsCsv() const
{
    if (!result_) return {};
    const StringFigures& f = result_->figures;
    std::string out = "cell,group,G,V,I,P_dissipated\n";
    if (!hasMaximumPower(f)) return out;
    for (std::size_t i = 0; i < f.cellsAtMpp.size(); ++i) {
        // Both columns count from 1: with groups of 24, index 24 is written as cell 25, group 2.
        // Numbers use '.' whatever the user's decimal mark, because the comma separates the
        // columns.
        const int cell = static_cast<int>(i);
        out += std::to_string(cell + 1) + ',' + std::to_string(groupOf(cell) + 1) + ',' + fieldTextFor(result_->irradiance[i], '.') +
               ',' + fieldTextFor(f.cellsAtMpp[i].V, '.') + ',' + fieldTextFor(f.cellsAtMpp[i].I, '.') + ',' +
               fieldTextFor(f.dissipationAtMpp[i], '.') + '\n';
    }
    return out;
}

}  // namespace brenvik::analysis
