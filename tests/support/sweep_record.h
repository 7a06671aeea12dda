// Everything a sweep shows the outside, recorded so that two ways of
// running it can be compared: the points, the figures, the error and when
// it struck, and each overflow report with the points handed over before it.
#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "core/cell.h"
#include "core/fields.h"
#include "support/cells.h"
#include "core/errors.h"
#include "core/sweep.h"
#include "core/xfloat.h"

namespace brenvik {

using xf::sameBits;

struct SweepRecord {
    struct Report {
        std::size_t pointsBefore;
        double arg;
        std::string text;
    };
    std::vector<CurvePoint> points;
    std::optional<CellFigures> figures;
    std::string error;  // the fault's kind; empty when the sweep completed
    std::vector<Report> reports;
    ScanStats stats;
};

inline SweepRecord recordSweep(const CellParameters& p, SolverKind solver)
{
    struct Recorder : MathErrorReporter {
        SweepRecord& out;
        explicit Recorder(SweepRecord& o) : out(o) {}
        void reportMathError(const MathErrorRecord& r) override
        {
            out.reports.push_back({out.points.size(), r.arg1, mathErrorText(r)});
        }
    };
    SweepRecord out;
    Recorder recorder(out);
    SweepOptions o;
    o.reporter = &recorder;
    o.stats = &out.stats;
    o.solver = solver;
    out.points.reserve(1000);
    try {
        out.figures = runSweep(p, [&out](const CurvePoint& c) { out.points.push_back(c); }, o);
    } catch (const EMathError& e) {
        out.error = errorKindName(e);
    }
    return out;
}

// The first thing that tells the two sweeps apart, or "" when they show
// the same: points and figures bit for bit, the error, the reports.
inline std::string firstDifference(const SweepRecord& a, const SweepRecord& b)
{
    if (a.error != b.error) return "error " + a.error + " vs " + b.error;
    if (a.points.size() != b.points.size())
        return "points " + std::to_string(a.points.size()) + " vs " + std::to_string(b.points.size());
    for (std::size_t i = 0; i < a.points.size(); ++i)
        if (!sameBits(a.points[i].V, b.points[i].V) || !sameBits(a.points[i].Jc, b.points[i].Jc))
            return "point " + std::to_string(i) + " Jc " + numberText(a.points[i].Jc) + " vs " +
                   numberText(b.points[i].Jc);
    if (a.figures.has_value() != b.figures.has_value()) return "figures present vs absent";
    if (a.figures) {
        const auto fx = figureValues(*a.figures);
        const auto fy = figureValues(*b.figures);
        for (int k = 0; k < kFieldCount; ++k)
            if (!sameBits(fx[k], fy[k]))
                return std::string("figure ") + kFigureFields[k].name + " " + numberText(fx[k]) + " vs " +
                       numberText(fy[k]);
    }
    if (a.reports.size() != b.reports.size())
        return "reports " + std::to_string(a.reports.size()) + " vs " + std::to_string(b.reports.size());
    for (std::size_t i = 0; i < a.reports.size(); ++i) {
        const SweepRecord::Report& x = a.reports[i];
        const SweepRecord::Report& y = b.reports[i];
        if (x.pointsBefore != y.pointsBefore || !sameBits(x.arg, y.arg) || x.text != y.text)
            return "report " + std::to_string(i) + " after " + std::to_string(x.pointsBefore) + " vs " +
                   std::to_string(y.pointsBefore) + " points";
    }
    return "";
}

}  // namespace brenvik
