// A current search that gives the plain scan's results with far fewer model
// evaluations.
//
// Where the residual provably rises along the trial currents, the first
// trial current whose residual is above -1e-6 is found by galloping and
// bisection over the exact grid of accumulated trial currents; everywhere
// else, and whenever a search point misbehaves, the plain scan runs.  The
// returned (J, Jc), the faults and the overflow report are the plain scan's,
// bit for bit.  Only the counts in ScanStats differ: they count the points
// evaluated for real, which is fewer.
#pragma once

#include <cstddef>
#include <vector>

#include "core/cell.h"

namespace brenvik {

inline constexpr std::size_t kLastScanIndex = 1050000;  // last grid point <= 0.005

// Every trial current a sweep can reach: J(0) = -0.0055, J(i + 1) = J(i) +
// 1e-8 rounded to double, up to J(1 050 001), the first one above the limit,
// without storing them.
//
// Within one binade of |J| (spacing u) every addition adds the same rounded
// increment: the double nearest 1e-8 is an odd multiple of 2^-78, so for
// u >= 2^-76 it never lies half-way between multiples of u, and for
// u <= 2^-78 the addition is exact.  (Only for u = 2^-77, |J| in
// [2^-25, 2^-24), are there ties, which alternate the step; those few
// points, like every step that crosses a binade, get a row of their own.)
// So the sequence is a short table of arithmetic runs (first index, first
// value, step, length), built once with real additions at the run starts,
// and J(i) = fma(i - i0, step, J0) exactly (the true value is a double in
// the run's binade, so the single rounding of fma is no rounding).
class TrialCurrents {
public:
    struct Run {
        std::size_t first;  // index of the run's first value
        std::size_t count;  // values in the run
        double J0;          // its first value, A
        double step;        // the increment inside the run, A
    };

    TrialCurrents();

    std::size_t size() const { return kLastScanIndex + 2; }
    double operator[](std::size_t i) const;
    // The index of J, or -1 when J is not one of the values.
    long indexOf(double J) const;
    const std::vector<Run>& runs() const { return runs_; }

private:
    std::vector<Run> runs_;
};

// Built once per process (a few microseconds), thread-safe.
const TrialCurrents& trialCurrentGrid();

// The search for one sweep: the parameter checks are made once.
class FastScan {
public:
    FastScan(const CellParameters& p, double I0);

    // Same contract and results as solveCurrent.
    ScanResult solve(double V, double Jstart, double Jc, ScanContext& ctx) const;

private:
    CellParameters p_;
    double I0_;
    bool searchable_ = false;  // else every call is the plain scan
    long double fixedCurrent_ = 0;  // bound on the V-independent part of the diode current near the band
};

// One-off convenience: the same as FastScan(p, I0).solve(V, Jstart, Jc, ctx).
ScanResult solveCurrentFast(const CellParameters& p, double I0, double V, double Jstart, double Jc,
                            ScanContext& ctx);

}  // namespace brenvik
