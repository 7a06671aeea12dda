// Shaded strings against 50-digit values found here independently: each
// cell's diode voltage at a current by bisection-guarded Newton in 50
// digits (brackets stepped outward), the string's Isc and each diode's
// turn-on current by bisection, and the maxima from a grid of dP/dI on each
// piece between turn-on currents, each sign change refined by bisection
// (the code under test works in long double, finds maxima from the cells'
// concavity, and finishes its sums in 113 bits).
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/math/special_functions/expm1.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/mismatch.h"

using namespace brenvik;
using mp = boost::multiprecision::cpp_bin_float_50;

namespace {

// One cell's equation in 50 digits. The current is explicit in the diode voltage Vd, so current()
// evaluates it directly and diodeAt() inverts it by root finding. Rs is only stored here;
// String50::at applies it to get the terminal voltage.
struct Cell50 {
    mp IL, I0, a, g, Rs, B, VBR, M;
    bool asymptote;

    // Each double is turned into mp before it is multiplied or divided, since a product formed in
    // double would already be rounded to about 16 digits. Jph and Jo are scaled by the area S,
    // while Rs and Rsh are used as they are.
    Cell50(const CellParameters& p, const Breakdown& b)
    {
        IL = mp(p.Jph) * p.S;
        I0 = mp(p.Jo) * p.S;
        a = mp(p.n) * mp(kBoltzmann) * mp(p.T) / mp(kCharge);
        g = 1 / mp(p.Rsh);
        Rs = mp(p.Rs);
        B = b.factor;
        VBR = b.voltage;
        M = b.exp;
        // With both positive, the breakdown term grows without bound as Vd falls towards VBR, so
        // the root search has to stay above VBR.
        asymptote = B > 0 && M > 0;
    }
    // I(Vd) and dI/dVd.
    void current(const mp& Vd, mp& I, mp& dI) const
    {
        // expm1 keeps the digits that exp(x) - 1 would lose when Vd is small against a.
        I = IL - I0 * boost::math::expm1(mp(Vd / a)) - Vd * g;
        dI = -I0 * exp(Vd / a) / a - g;
        if (B > 0) {
            // r has to stay positive, as a negative base has no real power for a fractional M.
            // With VBR at -5.5 and Vd at -2.75, r is 0.5.
            const mp r = 1 - Vd / VBR;
            const mp pw = pow(r, -M);
            I -= B * g * Vd * pw;
            // The product rule on Vd * r^-M: the inner derivative of r is -1/VBR, which turns the
            // sign of the second term positive.
            dI -= B * g * (pw + Vd * M / VBR * pow(r, -M - 1));
        }
    }
    // Vd at delivered current I from x0: f(Vd) = I - I(Vd) increases.
    mp diodeAt(const mp& I, mp x0) const
    {
        // The lambda writes these on every call, so after f(x) they hold the current and slope at
        // that same x. The Newton step below relies on this.
        mp J, dJ;
        auto f = [&](const mp& Vd) {
            current(Vd, J, dJ);
            return I - J;
        };
        mp hi = x0 + mp(0.01), lo = x0 - mp(0.01);
        // If 0.01 V below the start would reach VBR, go half the remaining distance instead: from
        // -5.495 with VBR at -5.5, lo becomes -5.4975.
        if (asymptote && lo <= VBR) lo = VBR + (x0 - VBR) / 2;
        if (asymptote && hi <= VBR) hi = VBR + (x0 - VBR) / 4 * 3;
        // The steps double (0.01, 0.02, 0.04 and so on) until f changes sign, so a poor starting
        // value costs only a few more evaluations.
        for (mp step = 0.01; f(hi) < 0; step *= 2) hi += step;
        // The old lo is known to lie above the root, so it becomes the new hi and the bracket
        // stays narrow. Near VBR the distance is halved rather than stepped across; f falls
        // without bound there, so a sign change is bound to come.
        for (mp step = 0.01; f(lo) > 0; step *= 2) {
            hi = lo;
            lo = asymptote && lo - step <= VBR ? VBR + (lo - VBR) / 2 : lo - step;
        }
        mp x = (lo + hi) / 2;
        for (int i = 0; i < 2000; ++i) {
            const mp fx = f(x);
            if (fx == 0) return x;
            (fx < 0 ? lo : hi) = x;
            // Newton on f = I - J: the slope of f is -dJ, hence the plus sign. dJ is the one left
            // behind by f(x) just above, so no other call to f may come in between.
            mp next = x + fx / dJ;
            // Bisect where Newton leaves the bracket or creeps (far up an
            // exponential it moves by a thermal voltage a step).
            if (!(next > lo && next < hi) || i % 4 == 3) next = (lo + hi) / 2;
            // The limit is relative, a few digits short of the 50 carried so that rounding cannot
            // keep it from being met. The 1e-30 gives a root at or near 0 V an absolute limit.
            if (abs(next - x) <= mp(1e-46) * (abs(x) + mp(1e-30)) || hi - lo <= mp(1e-46) * (abs(x) + mp(1e-30)))
                return next;
            x = next;
        }
        // This marks the test as failed but still returns a value, so the run goes on and the
        // state of the search is printed.
        ADD_FAILURE() << "no convergence at I " << I.str(20) << " x " << x.str(25) << " lo " << lo.str(25) << " hi " << hi.str(25);
        return x;
    }
};

// The reference's answers, in the shape that the test compares. maxV, maxI and maxP run in
// parallel, by rising voltage once solve() returns; the group and cell vectors follow the order of
// the setup.
struct Reference {
    mp Voc, Isc, Vmp, Imp, Pmax;
    std::vector<mp> maxV, maxI, maxP;
    std::vector<bool> bypassedAtMpp;
    std::vector<mp> groupAtMpp, groupAtIsc, cellVAtMpp, cellIAtMpp, cellVAtIsc, cellIAtIsc;
};

// Solves the whole string at a given current: cells in series share it, so their voltages add up.
// solve() is the entry point and builds everything from at(), through voltage(), dP() and
// cellsAt(). The cells' parameters come from operatingCell, so the independent part starts after
// the translation to each irradiance.
class String50 {
public:
    String50(const StringSetup& s) : VF(s.bypassVoltage), bypass(!s.groups.empty())
    {
        for (const double G : s.irradiance) {
            Conditions c;
            c.G = G;
            c.Tc = s.Tc;
            const auto op = operatingCell(s.reference, c);
            cells.emplace_back(op->cell, s.breakdown);
        }
        // Without groups, all cells form one group, so the sums and loops need no special case;
        // the bypass flag then keeps the diode out of them.
        groups = bypass ? s.groups : std::vector<int>{static_cast<int>(s.irradiance.size())};
        warm.assign(cells.size(), 0);
        irr = s.irradiance;
    }
    std::vector<Cell50> cells;
    std::vector<double> irr;
    std::vector<int> groups;
    mp VF;
    bool bypass;
    // The last diode voltage found for each cell, used as the next starting point. Neighbouring
    // currents have neighbouring roots, which keeps the many solves of the grid short. This is
    // also why at() cannot be const.
    std::vector<mp> warm;

    // Each cell's V and dV/dI at I (cells of one irradiance solved once).
    void at(const mp& I, std::vector<mp>& V, std::vector<mp>& dV)
    {
        V.resize(cells.size());
        dV.resize(cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            std::size_t same = i;
            // Cells of equal irradiance are identical here, because reference, temperature and
            // breakdown are shared by the string. In a string of 71 cells at 1000 and one at 200,
            // two solves serve all 72.
            for (std::size_t j = 0; j < i; ++j)
                if (irr[j] == irr[i]) {
                    same = j;
                    break;
                }
            if (same != i) {
                V[i] = V[same];
                dV[i] = dV[same];
                continue;
            }
            const mp Vd = cells[i].diodeAt(I, warm[i]);
            warm[i] = Vd;
            mp J, dJ;
            cells[i].current(Vd, J, dJ);
            V[i] = Vd - cells[i].Rs * I;
            // At fixed parameters dVd/dI is the reciprocal of dI/dVd, and the series resistance
            // takes off another Rs. dJ is from the call to current() at the final Vd.
            dV[i] = 1 / dJ - cells[i].Rs;
        }
    }
    // Groups are runs of consecutive cells, so c carries on from one group to the next. The group
    // sizes have to add up to the number of cells.
    std::vector<mp> groupSums(const std::vector<mp>& V) const
    {
        std::vector<mp> S;
        std::size_t c = 0;
        for (const int n : groups) {
            mp s = 0;
            for (int i = 0; i < n; ++i) s += V[c++];
            S.push_back(s);
        }
        return S;
    }
    mp voltage(const mp& I)
    {
        std::vector<mp> V, dV;
        at(I, V, dV);
        mp sum = 0;
        // A bypass diode holds its group at -VF once the cells would go lower. Sums of 12, 12 and
        // -8 V with VF at 0.5 give 23.5 V, not 16 V.
        for (const mp& s : groupSums(V)) sum += bypass ? std::max(s, mp(-VF)) : s;
        return sum;
    }
    // dP/dI with the groups in `mask` bypassed.
    mp dP(const mp& I, const std::vector<bool>& mask)
    {
        // The bypass state is passed in rather than worked out from the voltages. That keeps the
        // slope smooth right up to both ends of a piece, where a group sits exactly at -VF and
        // rounding would decide its state.
        std::vector<mp> V, dV;
        at(I, V, dV);
        mp v = 0, dv = 0;
        std::size_t c = 0;
        for (std::size_t gi = 0; gi < groups.size(); ++gi) {
            for (int i = 0; i < groups[gi]; ++i, ++c)
                if (!mask[gi]) {
                    v += V[c];
                    dv += dV[c];
                }
            // A bypassed group adds a constant voltage, so it has a share in v but none in dv.
            if (mask[gi]) v -= VF;
        }
        return v + I * dv;
    }
    template <class F>
    static mp bisect(F f, mp lo, mp hi)  // f(lo) > 0 >= f(hi)
    {
        // Each pass halves the bracket, so 125 of them shrink it by about 4e37, far beyond what a
        // double can show.
        for (int i = 0; i < 125; ++i) {
            const mp m = (lo + hi) / 2;
            (f(m) > 0 ? lo : hi) = m;
        }
        return (lo + hi) / 2;
    }

    // The order matters: Isc bounds the search for turn-on currents, these cut the current range
    // into smooth pieces, the pieces yield the maxima, and the best of them fixes the current at
    // which the cells are reported.
    Reference solve()
    {
        Reference r;
        r.Voc = voltage(0);
        mp hi = 0;
        // At the largest light current no cell has a positive diode voltage, so the string's
        // voltage is not positive either. That makes this a valid upper end for the bisection.
        for (const Cell50& c : cells) hi = std::max(hi, c.IL);
        r.Isc = bisect([this](const mp& I) { return voltage(I); }, 0, hi);
        // Turn-on currents below Isc.
        std::vector<mp> T(groups.size(), mp(-1));
        // The -1 in T marks a group that does not turn on below Isc; no real current is negative,
        // so the two cannot be confused.
        std::vector<mp> cuts{0, r.Isc};
        if (bypass)
            for (std::size_t gi = 0; gi < groups.size(); ++gi) {
                auto f = [this, gi](const mp& I) {
                    std::vector<mp> V, dV;
                    at(I, V, dV);
                    return groupSums(V)[gi] + VF;
                };
                // The group's voltage falls as the current rises. If it is still above -VF at Isc,
                // its diode stays off over the whole range and adds no cut.
                if (f(r.Isc) < 0) {
                    T[gi] = bisect(f, 0, r.Isc);
                    cuts.push_back(T[gi]);
                }
            }
        // Groups come in wiring order, not by turn-on current. Groups shaded alike turn on at the
        // same current, and the empty piece between their equal cuts is skipped below.
        std::sort(cuts.begin(), cuts.end());
        for (std::size_t p = 0; p + 1 < cuts.size(); ++p) {
            const mp lo = cuts[p], hi = cuts[p + 1];
            if (!(hi > lo)) continue;
            std::vector<bool> mask(groups.size());
            // A group is bypassed on every piece that starts at or above its turn-on current.
            for (std::size_t gi = 0; gi < groups.size(); ++gi) mask[gi] = T[gi] >= 0 && T[gi] <= lo;
            const int n = 400;
            // The slope is taken afresh at the start of each piece. Where a group turns on, its
            // falling voltage drops out of dP/dI and the slope jumps upwards, so such a cut can be
            // a dip in the power but not a peak.
            mp prevI = lo, prev = dP(lo, mask);
            for (int i = 1; i <= n; ++i) {
                const mp I = lo + (hi - lo) * i / n;
                const mp d = dP(I, mask);
                // A fall from positive to zero or below marks a maximum between the two samples; a
                // rise through zero is a minimum and is passed over.
                if (prev > 0 && d <= 0) {
                    const mp Im = bisect([&](const mp& x) { return dP(x, mask); }, prevI, I);
                    const mp V = voltage(Im);
                    r.maxV.push_back(V);
                    r.maxI.push_back(Im);
                    r.maxP.push_back(V * Im);
                }
                prev = d;
                prevI = I;
            }
        }
        // By rising V.
        std::vector<std::size_t> order(r.maxV.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        // An index is sorted instead of the values, so that one permutation can be applied to all
        // three parallel vectors.
        std::sort(order.begin(), order.end(), [&r](std::size_t x, std::size_t y) { return r.maxV[x] < r.maxV[y]; });
        Reference s = r;
        for (std::size_t i = 0; i < order.size(); ++i) {
            s.maxV[i] = r.maxV[order[i]];
            s.maxI[i] = r.maxI[order[i]];
            s.maxP[i] = r.maxP[order[i]];
        }
        // The strict comparison keeps the maximum at the lower voltage if two powers are equal.
        std::size_t best = 0;
        for (std::size_t i = 1; i < s.maxP.size(); ++i)
            if (s.maxP[i] > s.maxP[best]) best = i;
        s.Vmp = s.maxV[best];
        s.Imp = s.maxI[best];
        s.Pmax = s.maxP[best];
        cellsAt(s.Imp, T, s.cellVAtMpp, s.cellIAtMpp, &s.groupAtMpp, &s.bypassedAtMpp);
        cellsAt(s.Isc, T, s.cellVAtIsc, s.cellIAtIsc, &s.groupAtIsc, nullptr);
        return s;
    }
    // Gives each cell's voltage and current when the string carries I. In a bypassed group the
    // cells carry only the turn-on current T, where their sum is -VF, and the diode takes the
    // remaining I - T. At 9 A with a turn-on at 2 A, the cells carry 2 A and the diode 7 A.
    void cellsAt(const mp& I, const std::vector<mp>& T, std::vector<mp>& V, std::vector<mp>& Ic, std::vector<mp>* groupV,
                 std::vector<bool>* bypassed)
    {
        std::vector<mp> Vi, dV;
        at(I, Vi, dV);
        V = Vi;
        Ic.assign(cells.size(), I);
        std::vector<mp> S = groupSums(Vi);
        std::size_t c = 0;
        for (std::size_t gi = 0; gi < groups.size(); ++gi) {
            // At exactly the turn-on current the diode carries nothing yet, so the group still
            // counts as not bypassed.
            const bool on = bypass && T[gi] >= 0 && T[gi] < I;
            // The list stays empty for a string without bypass diodes, and the result under test
            // must then be empty too.
            if (bypassed && bypass) bypassed->push_back(on);
            if (groupV) groupV->push_back(on ? mp(-VF) : S[gi]);
            std::vector<mp> Vt;
            // A second solve at the group's own turn-on current, since Vi belongs to the string's
            // current.
            if (on) at(T[gi], Vt, dV);
            for (int i = 0; i < groups[gi]; ++i, ++c)
                if (on) {
                    V[c] = Vt[c];
                    Ic[c] = T[gi];
                }
        }
    }
};

// The tolerance is 1e-15 relative, between four and five times the double epsilon. Values smaller
// than the floor are judged against the floor: 40 V may be off by 4e-14 V, and a voltage near zero
// by 1e-21 V with a floor of 1e-6.
void expectNear(double got, const mp& want, double floor, const std::string& what)
{
    const mp err = abs(mp(got) - want);
    const mp tol = mp(1e-15) * std::max(abs(want), mp(floor));
    EXPECT_LE(err, tol) << what << ": " << got << " vs " << want.str(20) << " (" << (err / std::max(abs(want), mp(floor))).str(3)
                        << " relative)";
}

// Module cells, 243 cm^2: a good one and one with a low shunt (where a
// shaded cell that is not bypassed carries the string's maximum).
const CellParameters kModuleCell{243, 4e-13, 0.035, 0.005, 100, 1.0, 298.15};
const CellParameters kLeakyCell{243, 1e-13, 0.0415, 0.0005, 0.531, 1.0, 298.15};
const CellParameters kSmallCell{1, 1e-12, 0.005, 0.5, 2000, 1.2, 298.15};

// Spells out runs of equal irradiance: {1000, 5}, {200, 1}, {1000, 66} gives 72 values with the
// shaded cell at index 5.
std::vector<double> pattern(std::initializer_list<std::pair<double, int>> items)
{
    std::vector<double> G;
    for (const auto& [g, n] : items) G.insert(G.end(), n, g);
    return G;
}

struct Case {
    const char* name;
    StringSetup setup;
    // A negative count means that the number of maxima is not fixed in advance; it is then
    // compared only between the reference and the result.
    int maxima;  // the reference's count, checked too
};

std::vector<Case> cases()
{
    std::vector<Case> c;
    // The returned pointer refers to an element of the vector and is good only until the next add,
    // which may move the elements. Changes to a case must therefore be made straight away.
    auto add = [&c](const char* name, CellParameters p, std::vector<double> G, std::vector<int> groups, int maxima) {
        Case k{name, {}, maxima};
        k.setup.reference = p;
        k.setup.irradiance = std::move(G);
        k.setup.groups = std::move(groups);
        c.push_back(std::move(k));
        return &c.back().setup;
    };
    add("uniform 72", kModuleCell, pattern({{1000, 72}}), {24, 24, 24}, 1);
    add("one shaded 72", kModuleCell, pattern({{1000, 5}, {200, 1}, {1000, 66}}), {24, 24, 24}, 2);
    add("one shaded 72, leaky shunt", kLeakyCell, pattern({{1000, 5}, {230, 1}, {1000, 66}}), {24, 24, 24}, 2);
    // The groups do not line up with the shading: the second has 6 cells at 1000 and 18 at 600,
    // the third 2 at 600 and 22 at 300. The weakest cells limit each group, so there are three
    // levels and three maxima.
    add("three levels 72", kModuleCell, pattern({{1000, 30}, {600, 20}, {300, 22}}), {24, 24, 24}, 3);
    add("24 without bypass", kModuleCell, pattern({{1000, 23}, {100, 1}}), {}, 1);
    add("60 at VF 0.7", kModuleCell, pattern({{900, 10}, {400, 2}, {900, 30}, {700, 18}}), {20, 20, 20}, 3)->bypassVoltage =
        0.7;
    StringSetup* warm = add("96 at 318.15 K", kModuleCell, pattern({{1000, 30}, {500, 3}, {1000, 50}, {250, 1}, {1000, 12}}),
                           {24, 48, 24}, 3);
    warm->Tc = 318.15;
    // Each cell has its own irradiance, so none can reuse another's solution. The weakest cells of
    // the two groups, at 600 and 100, give the two maxima.
    add("10 small cells", kSmallCell, {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100}, {5, 5}, 2);
    add("one shaded 72 with breakdown", kModuleCell, pattern({{1000, 5}, {200, 1}, {1000, 66}}), {24, 24, 24}, 2)
        ->breakdown = {0.1, -5.5, 3.28};
    add("two shaded with breakdown", kLeakyCell, pattern({{1000, 10}, {300, 1}, {1000, 20}, {500, 1}, {1000, 8}}),
        {20, 20}, -1)
        ->breakdown = {0.05, -12, 3.28};
    return c;
}

TEST(ShadedString, MatchesFiftyDigits)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const auto got = stringFigures(c.setup);
        ASSERT_TRUE(got.ok());
        String50 ref(c.setup);
        const Reference r = ref.solve();
        if (c.maxima >= 0) {
            // This checks the case rather than the code under test: if changed parameters merge
            // two peaks, the case no longer exercises what it was written for.
            EXPECT_EQ(r.maxV.size(), static_cast<std::size_t>(c.maxima)) << "the case lost its point";
        }
        const double Isc = static_cast<double>(r.Isc);
        // The floors grow with the string's current. The one for power is the product of the other
        // two: 1e-6 V times 1e-6 of Isc.
        const double fI = 1e-6 * Isc, fP = 1e-12 * Isc;
        expectNear(got->Voc, r.Voc, 1e-6, "Voc");
        expectNear(got->Isc, r.Isc, fI, "Isc");
        expectNear(got->Vmp, r.Vmp, 1e-6, "Vmp");
        expectNear(got->Imp, r.Imp, fI, "Imp");
        expectNear(got->Pmax, r.Pmax, fP, "Pmax");
        // The counts must agree before the maxima are compared by index; both lists run by rising
        // voltage.
        ASSERT_EQ(got->localMaxima.size(), r.maxV.size());
        for (std::size_t i = 0; i < r.maxV.size(); ++i) {
            expectNear(got->localMaxima[i].V, r.maxV[i], 1e-6, "max V " + std::to_string(i));
            expectNear(got->localMaxima[i].I, r.maxI[i], fI, "max I " + std::to_string(i));
            expectNear(got->localMaxima[i].P, r.maxP[i], fP, "max P " + std::to_string(i));
        }
        EXPECT_EQ(got->bypassedAtMpp, r.bypassedAtMpp);
        ASSERT_EQ(got->groupVoltagesAtMpp.size(), r.groupAtMpp.size());
        for (std::size_t g = 0; g < r.groupAtMpp.size(); ++g)
            expectNear(got->groupVoltagesAtMpp[g], r.groupAtMpp[g], 1e-6, "group at MPP " + std::to_string(g));
        ASSERT_EQ(got->groupVoltagesAtIsc.size(), r.groupAtIsc.size());
        for (std::size_t g = 0; g < r.groupAtIsc.size(); ++g)
            expectNear(got->groupVoltagesAtIsc[g], r.groupAtIsc[g], 1e-6, "group at Isc " + std::to_string(g));
        ASSERT_EQ(got->cellsAtMpp.size(), c.setup.irradiance.size());
        mp hottest = -1;
        int hot = -1;
        for (std::size_t i = 0; i < c.setup.irradiance.size(); ++i) {
            const std::string n = std::to_string(i);
            expectNear(got->cellsAtMpp[i].V, r.cellVAtMpp[i], 1e-6, "cell V at MPP " + n);
            expectNear(got->cellsAtMpp[i].I, r.cellIAtMpp[i], fI, "cell I at MPP " + n);
            expectNear(got->cellsAtIsc[i].V, r.cellVAtIsc[i], 1e-6, "cell V at Isc " + n);
            expectNear(got->cellsAtIsc[i].I, r.cellIAtIsc[i], fI, "cell I at Isc " + n);
            // A cell driven into reverse has a negative voltage at a positive current, so the
            // minus sign makes absorbed power positive and delivered power negative.
            const mp d = -r.cellVAtMpp[i] * r.cellIAtMpp[i];
            expectNear(got->dissipationAtMpp[i], d, fP, "dissipation at MPP " + n);
            expectNear(got->dissipationAtIsc[i], -r.cellVAtIsc[i] * r.cellIAtIsc[i], fP, "dissipation at Isc " + n);
            // The strict comparison takes the first of equally hot cells. Many cells in a string
            // are identical, so this settles which index the result must name.
            if (hot < 0 || d > hottest) {
                hottest = d;
                hot = static_cast<int>(i);
            }
        }
        EXPECT_EQ(got->hottestAtMpp, hot);
    }
}

// The leaky module's shaded cell carries the maximum unbypassed, in
// reverse, dissipating about 100 W; the bypassed peak is lower.
TEST(ShadedString, UnbypassedHotSpotIsTheGlobalMaximum)
{
    StringSetup s;
    s.reference = kLeakyCell;
    s.irradiance = pattern({{1000, 5}, {230, 1}, {1000, 66}});
    s.groups = {24, 24, 24};
    const auto f = stringFigures(s);
    ASSERT_TRUE(f.ok());
    ASSERT_EQ(f->localMaxima.size(), 2u);
    EXPECT_EQ(f->bypassedAtMpp, (std::vector<bool>{false, false, false}));
    // The maxima are ordered by voltage, so index 1 is the peak at the higher voltage, where no
    // group is bypassed.
    EXPECT_EQ(f->Pmax, f->localMaxima[1].P);
    EXPECT_GT(f->Pmax, f->localMaxima[0].P);
    // The pattern puts five bright cells first, so the shaded one has index 5 and lies in group 0.
    EXPECT_EQ(f->hottestAtMpp, 5);
    EXPECT_LT(f->cellsAtMpp[5].V, -10);
    EXPECT_GT(f->dissipationAtMpp[5], 90);
    // At the lower peak the group is bypassed and its shaded cell carries
    // the current at which the group sums to -VF.
    const auto p = ShadedString::make(s)->atCurrent(f->localMaxima[0].I);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p->bypassed, (std::vector<bool>{true, false, false}));
    // The setup leaves the bypass voltage at its default. The comparison is exact because a
    // bypassed group must report the diode's voltage itself, not a sum of cell voltages that comes
    // close to it.
    EXPECT_EQ(p->groupVoltages[0], -0.5);
    ASSERT_TRUE(f->turnOn[0]);
    // At Isc group 0 is bypassed as well, so its cells carry the turn-on current and not Isc.
    EXPECT_EQ(f->cellsAtIsc[5].I, *f->turnOn[0]);
    EXPECT_FALSE(f->turnOn[1]);
}

// The cells' order inside a group does not matter; the groups' order
// changes only which group is which.
TEST(ShadedString, OrderOfCells)
{
    StringSetup a;
    a.reference = kModuleCell;
    a.irradiance = pattern({{1000, 30}, {600, 20}, {300, 22}});
    a.groups = {24, 24, 24};
    StringSetup b = a;
    // Reversing all 72 cells reverses both the order of the groups and the order within each.
    std::reverse(b.irradiance.begin(), b.irradiance.end());
    const auto fa = stringFigures(a), fb = stringFigures(b);
    ASSERT_TRUE(fa.ok() && fb.ok());
    // The powers must be equal to the last bit, so the result may not depend on the order in which
    // the cells are summed.
    EXPECT_EQ(fa->Pmax, fb->Pmax);
    EXPECT_EQ(fa->localMaxima.size(), fb->localMaxima.size());
    // The groups are of equal size, so group 0 of one string is group 2 of the other and the flags
    // can be compared after a reversal.
    std::vector<bool> rev(fb->bypassedAtMpp.rbegin(), fb->bypassedAtMpp.rend());
    EXPECT_EQ(fa->bypassedAtMpp, rev);
}

TEST(ShadedString, BadInputGivesReasons)
{
    StringSetup s;
    s.reference = kModuleCell;
    using K = MismatchWhy::Kind;
    // One refused setup with the reason expected: cell is the index at fault, or -1 when the fault
    // lies in no single cell, and value is the number reported with it.
    struct Bad {
        std::vector<double> G;
        std::vector<int> groups;
        double VF;
        K kind;
        int cell;
        double value;
    };
    const double nan = std::nan("");
    // For groups that do not add up, the value is their sum: {2, 2} over three cells reports 4.
    // The NaN row expects 0, since a NaN would compare unequal even to itself. HUGE_VAL counts as
    // positive, so it passes that check and is refused as a condition instead.
    const Bad bad[] = {
        {{}, {}, 0.5, K::NoCells, -1, 0},
        {{1000, 0, 1000}, {}, 0.5, K::IrradianceNotPositive, 1, 0},
        {{1000, -5}, {}, 0.5, K::IrradianceNotPositive, 1, -5},
        {{1000, nan}, {}, 0.5, K::IrradianceNotPositive, 1, 0},
        {{1000, HUGE_VAL}, {}, 0.5, K::Conditions, 1, 0},
        {{1000, 1000, 1000}, {1, 1}, 0.5, K::GroupsNotSumming, -1, 2},
        {{1000, 1000, 1000}, {2, 2}, 0.5, K::GroupsNotSumming, -1, 4},
        {{1000, 1000}, {2, 0}, 0.5, K::GroupNotPositive, -1, 0},
        {{1000, 1000}, {1, 1}, 0, K::BypassVoltageInvalid, -1, 0},
        {{1000, 1000}, {1, 1}, nan, K::BypassVoltageInvalid, -1, 0},
    };
    // Each row sets all three fields it varies, so nothing carries over from the row before.
    for (const Bad& b : bad) {
        s.irradiance = b.G;
        s.groups = b.groups;
        s.bypassVoltage = b.VF;
        const auto r = ShadedString::make(s);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.why().kind, b.kind);
        EXPECT_EQ(r.why().cell, b.cell);
        EXPECT_EQ(r.why().value, b.value);
    }
    // A cell the translation refuses names the cell.
    s.irradiance = {1000, 1000};
    // The last row left a bad bypass voltage behind; groups and voltage are put right so that the
    // temperature is the only fault.
    s.groups = {};
    s.bypassVoltage = 0.5;
    s.Tc = -3;
    const auto r = ShadedString::make(s);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.why().kind, K::Conditions);
    EXPECT_EQ(r.why().conditions.kind, ConditionsWhy::Kind::TemperatureNotPositive);
    // All cells share the temperature, so the first one is the one named.
    EXPECT_EQ(r.why().cell, 0);
    // A breakdown outside the model.
    s.Tc.reset();
    s.breakdown.factor = -1;
    const auto q = ShadedString::make(s);
    ASSERT_FALSE(q.ok());
    EXPECT_EQ(q.why().kind, K::Cell);
    EXPECT_EQ(q.why().reverse.kind, ReverseWhy::Kind::BreakdownOutOfDomain);
    // A current that is no number.
    s.breakdown = {};
    // With the breakdown reset the setup is valid again, so make() succeeds and the refusal comes
    // from atCurrent().
    EXPECT_EQ(ShadedString::make(s)->atCurrent(nan).why().kind, K::CurrentNotFinite);
}

// The curve runs from 0 V to Voc, through every turn-on current and every
// maximum, its P the product of its V and I, and no neighbours farther
// apart than the curve needs to show a knee.
TEST(ShadedString, CurveShowsEveryKnee)
{
    StringSetup s;
    s.reference = kModuleCell;
    s.irradiance = pattern({{1000, 30}, {600, 20}, {300, 22}});
    s.groups = {24, 24, 24};
    const auto str = ShadedString::make(s);
    const auto f = str->figures();
    const auto c = str->curve(200);
    ASSERT_TRUE(c.ok() && f.ok());
    // The number asked for is a minimum here; the curve may hold more points, for instance for the
    // knees.
    ASSERT_GE(c->size(), 200u);
    EXPECT_EQ(c->front().V, 0);
    EXPECT_EQ(c->front().I, f->Isc);
    EXPECT_EQ(c->back().V, f->Voc);
    EXPECT_EQ(c->back().I, 0);
    for (std::size_t i = 1; i < c->size(); ++i) {
        // Strict comparisons also rule out duplicates, as when a turn-on current or a maximum
        // coincides with a regular point.
        EXPECT_GT((*c)[i].V, (*c)[i - 1].V);
        EXPECT_LT((*c)[i].I, (*c)[i - 1].I);
    }
    auto has = [&c](double I) {
        // Exact equality is meant: the curve has to contain the very currents that figures()
        // reports, not points close to them.
        return std::any_of(c->begin(), c->end(), [I](const StringCurvePoint& p) { return p.I == I; });
    };
    for (const auto& t : f->turnOn)
        if (t) {
            EXPECT_TRUE(has(*t));
        }
    for (const PowerPoint& m : f->localMaxima) EXPECT_TRUE(has(m.I));
    for (const StringCurvePoint& p : *c) EXPECT_LE(std::fabs(p.P - p.V * p.I), 1e-15 * std::fabs(p.P) + 1e-300);
}

}  // namespace
