// The curve fit's preparation of the points and its start values, from the
// data alone.  Internal to core/fit.cpp.
#pragma once

#include <span>
#include <vector>

#include <Eigen/Core>

#include "core/fit.h"

namespace brenvik::fitdetail {

// Points sorted by V in the program's sign (J rises with V), with the
// weight of each: 1, or the number of points averaged in a bin.
struct Curve {
    std::vector<double> V, J, count;
    std::size_t size() const { return V.size(); }
};

struct Prepared {
    Curve curve;
    std::vector<std::size_t> given;  // per sorted point, its index in the points given
    SignConvention convention = SignConvention::ProgramSign;
    int repeatedVoltages = 0;
};

// Sorted by V; the sign convention from the trend of the current with V.
// The points must be finite and not all at one voltage.
Prepared prepare(std::span<const MeasuredPoint> points);

// The sorted curve averaged in `bins` bins of (nearly) equal count.
Curve binned(const Curve& c, int bins);

// Whether the curve is a dark one (askDark: the user says so), or why it
// can be neither.
Result<bool, FitWhy> classify(const Curve& c, bool askDark);

// Start vectors of the unknowns, best guess first: illuminated
// (ln I0, ln IL, ln Rs, ln Rsh, ln n), dark (ln I0, ln Rs, ln Rsh, ln n),
// with I0 = Jo S and IL = Jph S in A.  Rsh0 and Rchar (ohm) are the data's
// shunt estimate and characteristic resistance, for the plateau restarts;
// pass 1 gives the starts with a tenth of the series resistance.
struct Starts {
    std::vector<Eigen::VectorXd> x;
    double Rsh0 = 0, Rchar = 0;
    double pivot = 0;  // V: where the diode current is best known (Voc, or mid-curve for a dark one)
    bool reachesVoc = true;
};

Result<Starts, FitWhy> illuminatedStarts(const Curve& c, double T, int pass);
Starts darkStarts(const Curve& c, double T, int pass);

// The ideality factors every start set tries.
inline constexpr double kStartIdealities[] = {1, 1.5, 2};

}  // namespace brenvik::fitdetail
