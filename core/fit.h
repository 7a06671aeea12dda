// Fitting the single-diode model to a measured curve.
//
// From points (V in volts, I in amperes, either sign convention, any order)
// at a given area S (cm^2) and temperature T (K) back to Jo, Jph, Rs, Rsh
// and n.  Least squares by Levenberg-Marquardt (Eigen) with analytic
// derivatives of the explicit solution (long double, see reference.h) and
// the logarithms of the parameters as unknowns, which keeps them positive.
//
// What the fit takes:
// - illuminated curves from around short circuit (or from up to a fifth of
//   Voc) to past Voc, exactly to Voc or stopping short of it (Voc is then a
//   result of the model), with or without the reverse-bias side;
// - dark curves (no point in the power quadrant): Jph is held at 0 and Jo,
//   Rs, Rsh and n are fitted on the logarithm of the current (the noise of
//   a dark measurement is relative); FitOptions::dark asks for a dark fit,
//   detection decides otherwise;
// - repeated voltages: kept, each point its own residual (averaging would
//   change the weights of the least squares and nothing else);
// - outliers: where some residual scaled by its point's leverage lies
//   beyond 3.5 robust standard deviations, a robust start (Cauchy loss by
//   re-weighted least squares) and the points beyond kHuberCut standard
//   deviations of it left out; where that finds none, a Huber loss when
//   some residual lies beyond kHuberCut, then the points still beyond it
//   left out (a clean curve is fitted by plain least squares, bit for bit);
//   the result says how many points it left out and which;
// - large files: above kMaxFitPoints points the sorted points are averaged
//   in kMaxFitPoints bins of equal count, weighted by their count.
//
// Start values come from the data alone (Isc, Voc or the last point, the
// slopes near them) for ideality factors 1, 1.5 and 2.  The start with the
// lowest initial sum of squares runs first; the others run only when its
// residuals are correlated along the curve (a misfit, not noise).  Bounded
// work: at most kFitStarts starts, kPlateauRestarts restarts (again after a
// Huber re-weighting) and 11 weighted runs, each of at most
// kFitMaxEvaluations model evaluations.  A run along a valley the data do
// not close stops once its sum of squares no longer falls; the intervals
// then say which parameter the data leave open.
#pragma once

#include <array>
#include <limits>
#include <span>
#include <vector>

#include "core/cell.h"
#include "core/measured.h"
#include "core/reference.h"
#include "core/result.h"

namespace brenvik {

enum class SignConvention {
    PhotocurrentPositive,  // I > 0 at V = 0 (most measurement files); dark: I < 0 in forward bias
    ProgramSign,           // J < 0 at V = 0, as the sweep; dark: J > 0 in forward bias
};

// What the least squares minimise.
enum class FitWeighting {
    Current,     // the current, A: absolute noise (illuminated curves)
    LogCurrent,  // asinh(J / J_floor): the logarithm of the current where |J| >> J_floor, relative noise (dark curves)
};

// A 95 % confidence interval, on the logarithm of the parameter (hence
// never below 0).  From the linearised model at the optimum (Jacobian,
// residual variance of the points the robust loss kept whole, two-sided
// Student t with fitted residuals - unknowns degrees of freedom) where the
// model is linear enough out to its ends, else from the profile of the sum
// of squares (see fit.cpp).  An end the data do not bound is open: lo 0,
// hi +infinity.  A dark fit's Jph is [0, 0].
struct ParameterInterval {
    double lo = 0, hi = 0;
    bool openBelow() const { return !(lo > 0) && hi != 0; }
    bool openAbove() const { return hi == std::numeric_limits<double>::infinity(); }
};

inline constexpr int kFitStarts = 6;          // 3 ideality factors, twice (the second time with a tenth of Rs)
inline constexpr int kPlateauRestarts = 2;    // restarts with a resistance put back from a plateau
inline constexpr int kFitMaxEvaluations = 400;  // per start; a converging start needs 10-60
// Above this many points the curve is binned: 1000 bins resolve the curve's
// shape to 0.1 % of the voltage range, far finer than its knee, and keep a
// fit of a million points within a fraction of a second.
inline constexpr int kMaxFitPoints = 1000;
// Huber threshold in standard deviations (estimated robustly): Gaussian
// noise passes 5 sigma once in 1.7 million points, so a clean curve is
// practically never re-weighted, while a spike of 1 % of Isc over 0.1 %
// noise is.
inline constexpr double kHuberCut = 5;

struct FitOptions {
    bool dark = false;  // fit as a dark curve (Jph = 0); otherwise detected
};

struct FitResult {
    CellParameters cell;  // S and T as given; Jo, Jph, Rs, Rsh, n fitted (Jph = 0 for a dark fit)
    // In the order of kCellParameterFields: Jo [A/cm^2], Jph [A/cm^2], Rs [ohm], Rsh [ohm], n.
    std::array<ParameterInterval, 5> interval;
    std::array<bool, 5> profiled{};  // the interval is the profile's (the linearised one could not be trusted)
    bool dark = false;
    FitWeighting weighting = FitWeighting::Current;
    double rmse = 0;         // root mean square residual of the current over all points, A
    double residualRms = 0;  // the same in the weighting's unit (A, or relative for LogCurrent)
    int points = 0;          // points given
    int binnedInto = 0;      // 0, or the bins the points were averaged in
    int repeatedVoltages = 0;  // points with the voltage of another point (kept)
    int downWeighted = 0;    // points the robust fit treated as outliers (left out, or kept with a Huber weight)
    int excluded = 0;        // of those, the points (bins when binned) left out of the final fit
    std::vector<int> leftOut;  // 0-based indices (in the points given) of the points left out; empty when binned
    bool reachesVoc = true;  // illuminated: some point at or past zero current
    int starts = 0;          // least-squares runs (starts and restarts)
    int iterations = 0;      // Levenberg-Marquardt iterations of all runs
    int evaluations = 0;     // model evaluations of all runs (curve + Jacobian)
    ReferenceFigures figures;  // exact figures of the fitted cell
    SignConvention convention = SignConvention::PhotocurrentPositive;
};

// Why a fit was refused: the kind and the numbers that explain it.
struct FitWhy {
    enum class Kind {
        BadArea,          // value: S
        BadTemperature,   // value: T
        TooFewPoints,     // points, needed
        NotFinite,        // point
        OneVoltage,       // value: the voltage
        Undecided,        // no power-quadrant point and none near 0 V; lowestV, highestV
        NoKnee,           // illuminated: highestV, kneeRise
        NoForwardBias,    // dark: no point with V > 0 and forward current; highestV
        NotDark,          // dark asked for; value: the photocurrent seen
        TooManyOutliers,  // downWeighted, points
        NoConvergence,    // runs
    };
    Kind kind;
    double value = 0;                  // S (cm^2), T (K), a voltage (V) or the photocurrent (A), as the kind says
    double lowestV = 0, highestV = 0;  // the points' voltages, V
    double kneeRise = 0;               // the largest rise above the shunt line, share of Isc
    long points = 0;                   // the points given
    long needed = 0;                   // the points a fit needs
    long point = 0;                    // one point, counted from 1
    long downWeighted = 0;             // points down-weighted as outliers
    long runs = 0;                     // least-squares runs (starts and restarts)
};

Result<FitResult, FitWhy> fitCurve(std::span<const MeasuredPoint> points, double S, double T,
                                       const FitOptions& options = {});

}  // namespace brenvik
