#include "core/cell.h"

#include "core/xfloat.h"

namespace brenvik {

double saturationCurrent(const CellParameters& p) { return xf::store(xf::mul(p.Jo, p.S)); }

// den = (n k) T [J], stored
double thermalDenominator(const CellParameters& p)
{
    return xf::store(xf::mul(xf::mul(p.n, kBoltzmann), p.T));
}

ModelPoint modelCurrent(const CellParameters& p, double I0, double V, double J, ScanContext& ctx)
{
    using namespace xf;
    ++ctx.stats.evaluations;

    // arg = (V - Rs J) q [V C], stored
    const double arg = store(mul(sub(V, mul(p.Rs, J)), kCharge));
    const double den = thermalDenominator(p);
    // x = arg / den, the diode's exponent, stored
    const double x = store(div(arg, den));
    const ld e = ctx.exp(x);
    // Id = (e^x - 1) I0 [A], stored
    const double Id = store(mul(sub(e, 1), I0));
    // model = (Id - Jph S) + (V - Rs J) / Rsh [A], kept extended.  Only the
    // shunt term can fault (Rsh = 0); it is computed on its own all the same.
    const ld diodeAndPhoto = sub(Id, mul(p.Jph, p.S));
    const ld shunt = div(sub(V, mul(p.Rs, J)), p.Rsh);
    const ld model = add(diodeAndPhoto, shunt);
    // resid = J - model, stored; the model current Jc is model stored.
    const double resid = store(sub(J, model));
    const double Jc = store(model);
    return {resid, Jc};
}

ScanResult solveCurrent(const CellParameters& p, double I0, double V, double Jstart, double Jc,
                        ScanContext& ctx)
{
    double J = Jstart;
    while (J <= kScanLimit) {
        const ModelPoint m = modelCurrent(p, I0, V, J, ctx);
        Jc = m.Jc;
        if (-kTolerance < m.resid && m.resid < kTolerance) return {J, Jc};
        J = xf::store(xf::add(J, kScanStep));  // J + 1e-8 [A], stored: the steps accumulate
    }
    return {J, Jc};
}

}  // namespace brenvik
