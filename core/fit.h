// Fitting the single-diode model to a measured curve.
//
// From points (V in volts, I in amperes, either sign convention) at a given
// area S (cm^2) and temperature T (K) back to Jo, Jph, Rs, Rsh and n.  Least
// squares on the current (A) by Levenberg-Marquardt (Eigen), with analytic
// derivatives of the explicit solution (long double, see reference.h) and
// the logarithms of the five parameters as unknowns, which keeps them
// positive.  Start values come from the data alone (Isc, Voc, the slopes near
// them); several starts over n and Rs run and the lowest sum of squares wins.
// Bounded work: at most kFitStarts starts of at most kFitMaxEvaluations model
// evaluations each.  A fit that cannot succeed says why in words.
#pragma once

#include <array>
#include <span>
#include <string>

#include "core/cell.h"
#include "core/measured.h"
#include "core/reference.h"

namespace brenvik {

enum class SignConvention {
    PhotocurrentPositive,  // I > 0 at V = 0 (most measurement files)
    ProgramSign,           // J < 0 at V = 0, as the sweep
};

// "photocurrent positive" or "program sign (J < 0 at V = 0)".
const char* signConventionName(SignConvention c);

// A 95 % confidence interval.  From the linearised model at the optimum
// (Jacobian, residual variance, Student t with points - 5 degrees of
// freedom), taken on the logarithm of the parameter, hence never below 0.
// hi is +infinity where the data do not determine the parameter.
struct ParameterInterval {
    double lo = 0, hi = 0;
};

inline constexpr int kFitStarts = 6;
inline constexpr int kFitMaxEvaluations = 400;

struct FitResult {
    std::string error;  // empty on success; else why the fit failed (and nothing else is set)
    CellParameters cell;  // S and T as given; Jo, Jph, Rs, Rsh, n fitted
    // Jo [A/cm^2], Jph [A/cm^2], Rs [ohm], Rsh [ohm], n, in that order.
    std::array<ParameterInterval, 5> interval;
    double rmse = 0;        // root mean square residual of the current, A
    int points = 0;         // points used
    int iterations = 0;     // Levenberg-Marquardt iterations of the best start
    int evaluations = 0;    // model evaluations of all starts (curve + Jacobian)
    // The seven input fields S, Jo, Jph, Rs, Rsh, n, T as the shortest texts
    // that read back to the same doubles, with the given decimal mark.
    std::array<std::string, 7> fieldTexts;
    ReferenceFigures figures;  // exact figures of the fitted cell
    SignConvention convention = SignConvention::PhotocurrentPositive;
};

FitResult fitCurve(std::span<const MeasuredPoint> points, double S, double T, char decimalMark = '.');

// The shortest text that reads back to v (std::to_chars), "." replaced by decimalMark.
std::string shortestText(double v, char decimalMark);

}  // namespace brenvik
