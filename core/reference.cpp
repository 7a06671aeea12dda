#include "core/reference.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "core/fields.h"
#include "core/singlediode.h"
#include "core/sweep.h"
#include "core/xfloat.h"

namespace brenvik {

namespace {

using namespace detail;

// The maximum power point's search: Newton inside the bracket [0, Voc],
// halving it where a step would leave it or crawls.  Realistic cells need 3
// to 9 steps; across 200 000 parameter sets spread over 1e-300..1e300 the
// most was 62 (halvings while Newton's start is far off).  200 leaves room
// for more than 64 further halvings, the full precision of any bracket, and
// is a cap only a fault reaches.
constexpr int kMaxPowerSteps = 200;
// Vmp is found to 2^-56 (1.4e-17) of itself: far inside the 1e-15 promised,
// and above the rounding of h (a few long double units), which would keep
// Newton's last steps from ever getting smaller.
constexpr ld kPowerTolerance = 0x1p-56L;

// Voc / a: I0 expm1(u) + a g u = IL.
ld openCircuitU(const Model& m)
{
    if (m.IL == 0) return 0;
    if (m.I0 == 0) return m.IL * m.Rsh / m.a;
    return solveDiode(m.atOpenCircuit, m.IL).x;
}

// h(V) = V + J dV/dJ = V + J (Rs + 1/G) = -(dP/dV) dV/dJ: negative below the
// maximum power point, positive above.  Unlike dP/dV it does not grow
// exponentially towards Voc, so Newton's steps stay in the bracket:
// dh/dV = 2 - J C / (G^2 (1 + Rs G)) with C = dG/dVd (J' dV/dJ = 1).
struct PowerSlope {
    ld h, dh;
};

PowerSlope powerSlope(const Model& m, ld V)
{
    const Solved s = solveAt(m, V);
    const ld d = 1 + m.Rs * s.G;
    return {V + s.J * (m.Rs + 1 / s.G), 2 - s.J * m.curvature(s.Vd) / (s.G * s.G * d)};
}

// The terminal voltage of the maximum power point in (0, Voc): the root of h
// by Newton's method kept inside the bracket (bisection when it leaves).
// The start is the ideal diode's Vmp = Voc - a ln(1 + Vmp / a) taken once.
ld maximumPowerVoltage(const Model& m, ld Voc)
{
    ld lo = 0, hi = Voc;
    ld x = Voc - m.a * std::log1p(Voc / m.a);
    if (!(x > lo && x < hi)) x = Voc / 2;
    ld stepBefore = Voc;  // the step before the last one
    for (int i = 0; i < kMaxPowerSteps; ++i) {
        const PowerSlope p = powerSlope(m, x);
        if (p.h == 0) return x;
        (p.h < 0 ? lo : hi) = x;
        ld next = x - p.h / p.dh;
        const ld tiny = kPowerTolerance * std::fabs(x);
        // A step this small is done, even where rounding puts it on the bracket's edge.
        if (std::fabs(next - x) <= tiny) return x;
        // Halve instead where Newton leaves the bracket or crawls (a step
        // not below half the one before last, as on an exponential's flank).
        if (!(next > lo && next < hi) || 2 * std::fabs(next - x) > std::fabs(stepBefore))
            next = lo + (hi - lo) / 2;
        if (hi - lo <= tiny) return next;
        stepBefore = next - x;
        x = next;
    }
    return x;
}

// Figure index by name, checked at compile time against the table.
constexpr int figureIndex(std::string_view name) { return referenceFigureIndex(name); }

// Stores a long double figure when a double holds it to full precision,
// else notes why not.
struct FigureWriter {
    ReferenceFigures& f;

    void put(std::optional<double> ReferenceFigures::*member, ld v) const { putFigure(f, member, v); }
    void missing(std::optional<double> ReferenceFigures::*member, FigureGap gap) const
    {
        f.notes.push_back({indexOf(member), gap});
    }
    static int indexOf(std::optional<double> ReferenceFigures::*member);
};

static_assert(figureIndex("Voc") == 0 && figureIndex("Rsc") == 8);

int FigureWriter::indexOf(std::optional<double> ReferenceFigures::*member)
{
    for (std::size_t i = 0; i < kReferenceFigureInfo.size(); ++i)
        if (kReferenceFigureInfo[i].member == member) return static_cast<int>(i);
    return -1;
}

}  // namespace

void putFigure(ReferenceFigures& f, std::optional<double> ReferenceFigures::*member, long double value)
{
    const int index = FigureWriter::indexOf(member);
    const double d = static_cast<double>(value);
    if (!std::isfinite(d))
        f.notes.push_back({index, FigureGap::AboveDoubleRange});
    else if (value != 0 && !(std::fabs(d) >= DBL_MIN))
        f.notes.push_back({index, FigureGap::BelowDoubleRange});
    else
        f.*member = d;
}

namespace {

// Vmp, Imp, Pmax, FF and efficiency, given Voc > 0 and Isc > 0.
void putPowerFigures(const FigureWriter& w, const Model& m, const CellParameters& p, ld Voc, ld Isc)
{
    const ld Vmp = maximumPowerVoltage(m, Voc);
    const ld Jmp = currentAt(m, Vmp);
    const ld Pmax = -Vmp * Jmp;
    w.put(&ReferenceFigures::Vmp, Vmp);
    w.put(&ReferenceFigures::Imp, -Jmp);
    w.put(&ReferenceFigures::Pmax, Pmax);
    w.put(&ReferenceFigures::FF, Pmax / (Voc * Isc));
    w.put(&ReferenceFigures::efficiency, Pmax * 100 / (static_cast<ld>(kPin) * p.S));
}

}  // namespace

const std::optional<double>* ReferenceFigures::byName(std::string_view name) const
{
    const int i = figureIndex(name);
    return i < 0 ? nullptr : &(this->*kReferenceFigureInfo[static_cast<std::size_t>(i)].member);
}

std::optional<FigureGap> ReferenceFigures::note(std::string_view name) const
{
    const int i = figureIndex(name);
    for (const FigureNote& n : notes)
        if (n.figure == i) return n.gap;
    return std::nullopt;
}

std::optional<ParameterWhy> referenceInvalid(const CellParameters& p)
{
    using Kind = ParameterWhy::Kind;
    for (int i = 0; i < kFieldCount; ++i) {
        const double v = p.*kParameterFields[i].member;
        if (!std::isfinite(v)) return ParameterWhy{Kind::NotFinite, i, v};
    }
    // Jo, Jph and Rs may be 0 (no diode, no light, no series resistance);
    // the others divide or scale and must be positive.
    for (int i = 0; i < kFieldCount; ++i) {
        const double v = p.*kParameterFields[i].member;
        const bool mayBeZero = i == fieldIndex("Jo") || i == fieldIndex("Jph") || i == fieldIndex("Rs");
        if (mayBeZero ? v < 0 : !(v > 0)) return ParameterWhy{mayBeZero ? Kind::Negative : Kind::NotPositive, i, v};
    }
    return std::nullopt;
}

ReferenceFigures referenceFigures(const CellParameters& p)
{
    ReferenceFigures f;
    f.invalid = referenceInvalid(p);
    if (f.invalid) return f;
    const Model m(p);
    const FigureWriter w{f};

    const ld Voc = m.a * openCircuitU(m);
    const Solved sc = solveAt(m, 0);
    w.put(&ReferenceFigures::Voc, Voc);
    w.put(&ReferenceFigures::Isc, -sc.J);
    w.put(&ReferenceFigures::Roc, m.Rs + 1 / m.slope(Voc));
    w.put(&ReferenceFigures::Rsc, m.Rs + 1 / sc.G);

    if (m.IL == 0 || !(sc.J < 0) || !(Voc > 0)) {
        const FigureGap gap = m.IL == 0 ? FigureGap::NoPhotocurrent : FigureGap::NoPower;
        for (auto member : {&ReferenceFigures::Vmp, &ReferenceFigures::Imp, &ReferenceFigures::Pmax,
                            &ReferenceFigures::FF, &ReferenceFigures::efficiency})
            w.missing(member, gap);
        return f;
    }
    putPowerFigures(w, m, p, Voc, -sc.J);
    return f;
}

Result<double, CurveWhy> referenceCurrent(const CellParameters& p, double V)
{
    using Kind = CurveWhy::Kind;
    if (const auto invalid = referenceInvalid(p)) return CurveWhy{Kind::Parameters, *invalid, 0};
    if (!std::isfinite(V)) return CurveWhy{Kind::VoltageNotFinite, {}, 0};
    const double J = static_cast<double>(currentAt(Model(p), V));
    if (!std::isfinite(J)) return CurveWhy{Kind::CurrentAboveDoubleRange, {}, 0};
    return J;
}

Result<Done, CurveWhy> referenceCurve(const CellParameters& p, std::span<const double> V, std::span<double> J)
{
    using Kind = CurveWhy::Kind;
    if (V.size() != J.size()) return CurveWhy{Kind::SizeMismatch, {}, 0};
    if (const auto invalid = referenceInvalid(p)) {
        std::fill(J.begin(), J.end(), 0.0);
        return CurveWhy{Kind::Parameters, *invalid, 0};
    }
    const Model m(p);
    for (std::size_t i = 0; i < V.size(); ++i) {
        const double Ji = std::isfinite(V[i]) ? static_cast<double>(currentAt(m, V[i])) : 0.0;
        if (!std::isfinite(V[i]) || !std::isfinite(Ji)) {
            std::fill(J.begin() + static_cast<std::ptrdiff_t>(i), J.end(), 0.0);
            return CurveWhy{std::isfinite(V[i]) ? Kind::CurrentAboveDoubleRange : Kind::VoltageNotFinite, {}, i};
        }
        J[i] = Ji;
    }
    return Done{};
}

std::vector<double> sweepVoltages()
{
    std::vector<double> V;
    V.reserve(1001);
    for (double v = kSweepStart; v <= kSweepEnd; v = xf::store(xf::add(v, kSweepStep))) V.push_back(v);
    return V;
}

}  // namespace brenvik
