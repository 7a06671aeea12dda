// The single-diode model of an illuminated solar cell and the current scan.
//
// Pure computation: no drawing, no text, no toolkit.  Every formula is
// evaluated left to right in the x87 extended format and rounded to double
// only where a value is stored (see xfloat.h); the results, down to the last
// bit, depend on that.  Faults are thrown as EMathError objects; an
// exponential that overflows is not a fault but is reported through the
// ScanContext's MathErrorReporter (matherror.h), after which the computation
// goes on with +infinity.
#pragma once

#include "core/matherror.h"

namespace brenvik {

// The seven inputs, in the order the Start command reads them.
struct CellParameters {
    double S = 0;    // cell area, cm^2
    double Jo = 0;   // diode saturation current density, A/cm^2
    double Jph = 0;  // photocurrent density, A/cm^2
    double Rs = 0;   // series resistance, ohm
    double Rsh = 0;  // shunt resistance, ohm
    double n = 0;    // diode ideality factor
    double T = 0;    // cell temperature, K
};

// Model constants: the doubles nearest to these rounded values (not CODATA).
inline constexpr double kCharge = 1.6e-19;      // q, C
inline constexpr double kBoltzmann = 1.38e-23;  // k, J/K
inline constexpr double kTolerance = 1e-6;      // scan stops when |resid| < this
inline constexpr double kScanStep = 1e-8;       // A, trial current increment
inline constexpr double kScanLimit = 0.005;     // A, last trial current evaluated

struct ModelPoint {
    double resid;  // J minus the model current
    double Jc;     // the model current
};

// I0 = Jo S [A], the diode's saturation current, stored to double; EOverflow
// when the product leaves the double range.  Every user of I0 takes it from
// here so that it rounds exactly as the sweep's.
double saturationCurrent(const CellParameters& p);

// den = (n k) T, stored: the divisor of the exponential's argument, the same
// at every scan point of a sweep.
double thermalDenominator(const CellParameters& p);

// The model at one scan point: Jc(V, J) = I0 (e^x - 1) - Jph S + (V - Rs J) / Rsh
// with x = (V - Rs J) q / (n k T).  Calls the exponential once.
ModelPoint modelCurrent(const CellParameters& p, double I0, double V, double J, ScanContext& ctx);

struct ScanResult {
    double J;   // trial current where the scan stopped (matched, or first above the limit)
    double Jc;  // model current of the last evaluated point, or the Jc passed in
};

// The plain upward scan at one voltage: trial currents Jstart, Jstart + 1e-8,
// ... (accumulated) while <= 0.005, until |resid| < 1e-6.  Faster searches
// must agree with this scan bit for bit.
ScanResult solveCurrent(const CellParameters& p, double I0, double V, double Jstart, double Jc,
                        ScanContext& ctx);

}  // namespace brenvik
