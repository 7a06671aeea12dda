#include "analysis/physics.h"

#include <string>

#include "text/readers.h"
#include "text/readtext.h"
#include "text/referencetext.h"
#include "text/reversetext.h"

namespace brenvik::analysis {

std::vector<double> curveVoltages(double lowest)
{
    std::vector<double> sweep = sweepVoltages();
    if (!(lowest < sweep.front())) return sweep;
    std::vector<double> V;
    V.reserve(sweep.size() + kReversePoints);
    const double span = sweep.front() - lowest;
    // Each step from `lowest` on its own (no accumulation): the last lies a
    // full step below the sweep's first voltage.
    for (int k = 0; k < kReversePoints; ++k) V.push_back(lowest + span * k / kReversePoints);
    V.insert(V.end(), sweep.begin(), sweep.end());
    return V;
}

Result<Series, Message> physicsSeriesOf(const CellParameters& cell, const CellPhysics& physics, const std::vector<double>& V)
{
    const ReverseCell rc{cell, physics.breakdown, 1};
    if (const auto why = reverseCellInvalid(rc, physics.diode2)) return reverseMessage(*why);
    const auto J = breakdownCurve(rc, V, physics.diode2);
    if (!J) return reverseMessage(J.why());
    Series s;
    s.V.reserve(V.size());
    s.I.reserve(V.size());
    for (std::size_t i = 0; i < V.size(); ++i) {
        if (!J.value()[i]) continue;  // no current there (Rs = 0, V <= VBR)
        s.V.push_back(V[i]);
        s.I.push_back(-*J.value()[i]);
    }
    return s;
}

ReferenceCurve physicsCurveOf(const CellParameters& cell, const CellPhysics& physics)
{
    if (physics.plain()) return referenceCurveOf(cell);
    ReferenceCurve c;
    auto s = physicsSeriesOf(cell, physics, curveVoltages(physics.lowest));
    if (!s) {
        c.error = s.why();
        return c;
    }
    c.figures = breakdownFigures(cell, physics.breakdown, physics.diode2);
    if (c.figures.invalid) {
        c.error = referenceMessage(*c.figures.invalid);
        return c;
    }
    c.V = std::move(s.value().V);
    c.I = std::move(s.value().I);
    return c;
}

namespace {

// The lowest voltage's name is a word: its reasons are whole templates.
constexpr EntryWords kLowestWords = {BRENVIK_TRANSLATE_NOOP("Messages", "Lowest voltage: '%1' is not a number"),
                                     BRENVIK_TRANSLATE_NOOP("Messages", "Lowest voltage: '%1' is too large")};

// One entry read as a number, or why not in the entry's own name (the
// coefficients' symbols) or words.
Result<double, Message> entry(const char* name, std::string_view text, char decimalMark, const EntryWords* words = nullptr)
{
    const auto x = readNumber(text, decimalMark);
    if (!x) {
        const EntryWhy why{name, std::string(text), x.why()};
        return words ? entryMessage(why, *words) : entryMessage(why, EntryStyle::Label);
    }
    return *x;
}

}  // namespace

Result<CellPhysics, Message> readPhysics(const PhysicsTexts& t, char decimalMark)
{
    CellPhysics p;
    const auto B = entry("B", t.B, decimalMark);
    if (!B) return B.why();
    const auto VBR = entry("VBR", t.VBR, decimalMark);
    if (!VBR) return VBR.why();
    const auto M = entry("M", t.M, decimalMark);
    if (!M) return M.why();
    p.breakdown = {*B, *VBR, *M};
    if (t.twoDiode) {
        const auto Jo2 = entry("Jo2", t.Jo2, decimalMark);
        if (!Jo2) return Jo2.why();
        const auto n2 = entry("n2", t.n2, decimalMark);
        if (!n2) return n2.why();
        p.diode2 = {*Jo2, *n2};
    }
    if (t.reverse) {
        const auto lowest = entry("Lowest voltage", t.lowest, decimalMark, &kLowestWords);
        if (!lowest) return lowest.why();
        if (!(*lowest < kSweepLowest && *lowest >= kLowestVoltageLimit))
            return Message{BRENVIK_TRANSLATE_NOOP("Messages", "Reverse bias: the lowest voltage must lie from %1 V to below %2 V"),
                           {"-10000", "-0.2"}};
        p.lowest = *lowest;
    }
    // The coefficients' domain does not depend on the cell: checked on the
    // start-up cell, whose own fields are valid.
    if (const auto why = reverseCellInvalid(ReverseCell{startupCell(), p.breakdown, 1}, p.diode2)) return reverseMessage(*why);
    return p;
}

}  // namespace brenvik::analysis
