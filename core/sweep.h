// The voltage sweep and the seven cell figures.
//
// runSweep steps V from -0.2 V by 1 mV (accumulated) while V <= 0.8, solves
// the current at each step with a scan warm-started where the previous one
// stopped, updates the figures, and hands each point to a sink at once.  The
// curve is never stored.  An error from the scan, the figures or the sink
// ends the sweep; the points already handed over stay with the sink.
#pragma once

#include <functional>

#include "core/cell.h"

namespace brenvik {

struct CurvePoint {
    double V;   // terminal voltage, V
    double Jc;  // model current the scan left for it, A
};

struct CellFigures {
    double Voc = 0;         // open-circuit voltage, V
    double Isc = 0;         // short-circuit current (positive), A
    double Pmax = 0;        // maximum power delivered, W
    double FF = 0;          // fill factor
    double efficiency = 0;  // % at 0.1 W/cm^2
    double Roc = 0;         // resistance near open circuit, ohm
    double Rsc = 0;         // resistance near short circuit, ohm
};

// The small windows from which the figures grow, all zero at the start.
// Voltages in V, currents in A.
struct FigureTracker {
    double Pmax = 0;         // largest -V Jc so far, W
    double V1 = 0, J1 = 0;   // latest step with -0.0002 < Jc < 0 (just below open circuit)
    double V2 = 0, J2 = 0;   // latest step with 0 < Jc < 0.0002 (just above it)
    double Voc = 0;          // current-weighted mean of V1 and V2, V
    double Isc = 0;          // -Jc at the step within 0.4 uV of 0 V, A
    double Va = 0, Ja = 0;   // latest step with Voc < V < Voc + 1 mV
    double Vb = 0, Jb = 0;   // latest step with Voc - 1 mV < V < Voc
    double Roc = 0;          // (Va - Vb) / (Ja - Jb), ohm
    double Vd = 0, Jd = 0;   // latest step with -1 mV < V < 0
    double Vc = 0, Jcp = 0;  // latest step with 0 < V < 1 mV
    double Rsc = 0;          // (Vc - Vd) / (Jcp - Jd), ohm
};

inline constexpr double kSweepStart = -0.2;
inline constexpr double kSweepStep = 0.001;
inline constexpr double kSweepEnd = 0.8;
inline constexpr double kFirstJstart = -0.0055;
inline constexpr double kPin = 0.1;  // incident power density, W/cm^2

using PointSink = std::function<void(const CurvePoint&)>;

enum class SolverKind {
    Plain,  // the plain upward scan, one model evaluation per trial current
    Fast,   // same results, fewer evaluations (see fastscan.h)
};

struct SweepOptions {
    MathErrorReporter* reporter = nullptr;  // gets the first exponential overflow
    ScanStats* stats = nullptr;             // if set, receives the counts
    SolverKind solver = SolverKind::Fast;
};

CellFigures runSweep(const CellParameters& p, const PointSink& sink, const SweepOptions& options = {});

void updateFigures(FigureTracker& t, double V, double Jc);
CellFigures finishFigures(const FigureTracker& t, const CellParameters& p);

}  // namespace brenvik
