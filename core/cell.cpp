#include "core/cell.h"

#include <cmath>
#include <limits>

#include "core/xfloat.h"

namespace brenvik {

namespace {

const char* kindName(MathErrorKind kind)
{
    switch (kind) {
    case MathErrorKind::Domain: return "DOMAIN";
    case MathErrorKind::Sing: return "SING";
    case MathErrorKind::Overflow: return "OVERFLOW";
    case MathErrorKind::Underflow: return "UNDERFLOW";
    case MathErrorKind::TLoss: return "TLOSS";
    case MathErrorKind::PLoss: return "PLOSS";
    }
    return "";
}

}  // namespace

std::string mathErrorText(const MathErrorRecord& record)
{
    return std::string(record.function) + ": " + kindName(record.kind) + " error";
}

long double ScanContext::exp(double x)
{
    // The thresholds lie just inside the double range of e^x; arguments
    // between them and the true limits are treated as out of range too.
    if (x >= 709.7822265625) {
        const double inf = std::numeric_limits<double>::infinity();
        if (stats.overflows++ == 0 && reporter_)
            reporter_->reportMathError({MathErrorKind::Overflow, "exp", x, 0.0, inf});
        return inf;
    }
    if (x <= -708.39599609375) {
        ++stats.underflows;
        return 0;
    }
    if (x == 0) return 1;
    return expl(x);
}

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
