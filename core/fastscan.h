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
#include <span>

#include "core/cell.h"

namespace brenvik {

// Every trial current a sweep can reach: J(0) = -0.0055, J(i + 1) = J(i) +
// 1e-8 rounded to double, up to J(1 050 001), the first one above the
// limit.  Built once per process (8.4 MB), on first use.
std::span<const double> trialCurrentGrid();
inline constexpr std::size_t kLastScanIndex = 1050000;  // last grid point <= 0.005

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
