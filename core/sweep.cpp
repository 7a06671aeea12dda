#include "core/sweep.h"

#include "core/fastscan.h"
#include "core/xfloat.h"

namespace brenvik {

using namespace xf;

void updateFigures(FigureTracker& t, double V, double Jc)
{
    // P = (-V) Jc [W], the power the cell delivers, stored
    const double P = store(mul(mul(-1, V), Jc));
    if (P > t.Pmax) t.Pmax = P;

    if (-0.0002 < Jc && Jc < 0) {
        t.V1 = V;
        t.J1 = Jc;
    }
    if (0 < Jc && Jc < 0.0002) {
        t.V2 = V;
        t.J2 = Jc;
        // By definition a current-weighted mean of V1 and V2, not the zero
        // crossing of the chord between them.
        // Voc = (J1 V1 + J2 V2) / (J1 + J2) [V], stored
        t.Voc = store(div(add(mul(t.J1, t.V1), mul(t.J2, t.V2)), add(t.J1, t.J2)));
    }
    if (-4e-7 < V && V < 4e-7) t.Isc = -Jc;

    // The window bounds around Voc (Voc +- 1 mV) are compared unrounded.
    if (V > t.Voc && add(t.Voc, 0.001) > V) {
        t.Va = V;
        t.Ja = Jc;
    }
    if (sub(t.Voc, 0.001) < V && V < t.Voc) {
        t.Vb = V;
        t.Jb = Jc;
    }
    // Roc = (Va - Vb) / (Ja - Jb) [ohm], stored
    if (sub(t.Ja, t.Jb) != 0) t.Roc = store(div(sub(t.Va, t.Vb), sub(t.Ja, t.Jb)));

    if (-0.001 < V && V < 0) {
        t.Vd = V;
        t.Jd = Jc;
    }
    if (0 < V && V < 0.001) {
        t.Vc = V;
        t.Jcp = Jc;
        // Rsc = (Vc - Vd) / (Jc' - Jd) [ohm], stored
        if (sub(t.Jcp, t.Jd) != 0) t.Rsc = store(div(sub(t.Vc, t.Vd), sub(t.Jcp, t.Jd)));
    }
}

CellFigures finishFigures(const FigureTracker& t, const CellParameters& p)
{
    CellFigures f;
    f.Voc = t.Voc;
    f.Isc = t.Isc;
    f.Pmax = t.Pmax;
    // FF = Pmax / (Voc Isc), the product kept extended; stored
    f.FF = store(div(t.Pmax, mul(t.Voc, t.Isc)));
    // efficiency = (Pmax 100) / (Pin S) [%], Pin = 0.1 W/cm^2; stored
    f.efficiency = store(div(mul(t.Pmax, 100), mul(kPin, p.S)));
    f.Roc = t.Roc;
    f.Rsc = t.Rsc;
    return f;
}

CellFigures runSweep(const CellParameters& p, const PointSink& sink, const SweepOptions& options)
{
    ScanContext ctx(options.reporter);
    // Hand over the counts however the sweep ends.
    struct StatsOut {
        ScanContext& ctx;
        ScanStats* out;
        ~StatsOut()
        {
            if (out) *out = ctx.stats;
        }
    } statsOut{ctx, options.stats};

    const double I0 = saturationCurrent(p);
    FigureTracker tracker;
    double Jc = 0;
    double Jstart = kFirstJstart;
    double V = kSweepStart;
    const bool fast = options.solver == SolverKind::Fast;
    const FastScan fastScan(p, I0);
    while (V <= kSweepEnd) {
        const ScanResult r = fast ? fastScan.solve(V, Jstart, Jc, ctx) : solveCurrent(p, I0, V, Jstart, Jc, ctx);
        Jc = r.Jc;
        updateFigures(tracker, V, Jc);
        Jstart = r.J;  // the next scan starts at the final trial current, not at Jc
        sink({V, Jc});
        V = store(add(V, kSweepStep));  // V + 1 mV, stored: the steps accumulate
    }
    return finishFigures(tracker, p);
}

}  // namespace brenvik
