#include "core/cell.h"

#include "core/xfloat.h"

namespace brenvik {

double saturationCurrent(const CellParameters& p) { return xf::store(xf::mul(p.Jo, p.S)); }

double thermalDenominator(const CellParameters& p)
{
    return xf::store(xf::mul(xf::mul(p.n, kBoltzmann), p.T));
}

ModelPoint modelCurrent(const CellParameters& p, double I0, double V, double J, ScanContext& ctx)
{
    using namespace xf;
    ++ctx.stats.evaluations;

    const double arg = store(mul(sub(V, mul(p.Rs, J)), kCharge));
    const double den = thermalDenominator(p);
    const double x = store(div(arg, den));
    const ext e = ctx.exp(x);
    const double Id = store(mul(sub(e, 1), I0));
    const ext model = add(sub(Id, mul(p.Jph, p.S)), div(sub(V, mul(p.Rs, J)), p.Rsh));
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
        J = xf::store(xf::add(J, kScanStep));
    }
    return {J, Jc};
}

}  // namespace brenvik
