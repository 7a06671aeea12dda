#include "core/matherror.h"

#include <cmath>
#include <limits>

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

}  // namespace brenvik
