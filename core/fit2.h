// Fitting the two-diode model (core/reversebias.h) to a measured curve, and
// the comparison with the single-diode fit of the same points.
//
// Jo, Jo2, Jph (held at 0 for a dark curve), Rs and Rsh are fitted with
// the idealities held (n = 1, n2 = 2 unless asked otherwise; `freeN` frees
// n).  The same points, sign detection, dark/lit decision, binning and
// weighting (the current, or its logarithm for a dark curve) as fitCurve,
// which runs first: its result is the single-diode side of the comparison
// and its parameters give the two-diode starts (its diode current split
// between the two diodes at two voltages).  Least squares by
// Levenberg-Marquardt (Eigen) on the logarithms of the parameters, plain
// (no Huber re-weighting: both models' residuals are taken over every
// point with the same weights so that they compare), the exact current of
// the two-diode solver and its analytic Jacobian.
//
// The comparison: both models' residual RMS in the weighting's unit and
// the Bayesian information criterion BIC = N ln(RSS / N) + k ln N over the
// N points (bins weighted by their count) with k the fitted unknowns; the
// model of the lower BIC is preferred.  BIC rather than AIC: its penalty
// grows with the points, so a curve of a thousand points needs a real
// improvement, not noise fitted, to take the second diode.
#pragma once

#include <array>
#include <span>

#include "core/fit.h"
#include "core/reversebias.h"

namespace brenvik {

struct TwoDiodeFitOptions {
    bool dark = false;   // as FitOptions::dark
    double n = 1;        // the first diode's ideality (held unless freeN)
    double n2 = 2;       // the second diode's, held
    bool freeN = false;  // fit n too (from `n`)
};

// Indices into TwoDiodeFit::interval.
enum TwoDiodeFitParameter { kFit2Jo, kFit2Jph, kFit2Rs, kFit2Rsh, kFit2N, kFit2Jo2, kFit2N2, kFit2Count };

struct TwoDiodeFit {
    CellParameters cell;  // S and T as given; n held or fitted
    SecondDiode diode2;   // Jo2 fitted, n2 held
    // Jo, Jph, Rs, Rsh, n, Jo2, n2 (units of the fields; Jo2 A/cm^2): the
    // 95 % intervals as fitCurve gives them (linearised, on the logarithm,
    // Student t); hi = +infinity where the data do not bound it from above;
    // a held value's interval is [value, value], a dark fit's Jph [0, 0].
    std::array<ParameterInterval, kFit2Count> interval;
    bool dark = false;
    FitWeighting weighting = FitWeighting::Current;
    SignConvention convention = SignConvention::PhotocurrentPositive;
    double rmse = 0;         // over every point, A
    double residualRms = 0;  // over every point, in the weighting's unit
    int points = 0, binnedInto = 0;
    int unknowns = 0;        // fitted: 5 (4 dark), one more with freeN
    double bic = 0;          // of this fit
    int runs = 0, iterations = 0, evaluations = 0;
    ReferenceFigures figures;  // exact figures of the fitted two-diode cell

    // The single-diode fit of the same points (fitCurve) and its side of
    // the comparison, with the same residuals as `bic`.
    FitResult single;
    int singleUnknowns = 0;
    double singleResidualRms = 0, singleBic = 0;
    bool twoDiodePreferred() const { return bic < singleBic; }
};

// The weighted sum of squares of the two-diode cell (cell, d2) on the points
// as fitTwoDiode measures it (the weighting's unit, bins by their count),
// or +infinity where the model gives no current.  For tests: the optimum
// is no worse than the true parameters.
double twoDiodeSumOfSquares(std::span<const MeasuredPoint> points, const CellParameters& cell, const SecondDiode& d2,
                            bool dark);

// A failure is fitCurve's, or NoConvergence (a: the runs).  The held
// idealities must be finite and above 0 (the caller says so in words);
// otherwise NoConvergence with a = 0, and no fit is run.
Result<TwoDiodeFit, FitWhy> fitTwoDiode(std::span<const MeasuredPoint> points, double S, double T,
                                            const TwoDiodeFitOptions& options = {});

}  // namespace brenvik
