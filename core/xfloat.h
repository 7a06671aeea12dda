// Checked extended-precision arithmetic.
//
// The computation is carried in the 80-bit x87 extended format and rounded
// to double only where a value is stored.  Invalid operations, division by
// zero and overflow are faults that end the computation at the operation
// that produced them; we detect them from the IEEE result of each operation
// (the processor's traps stay masked) and throw the matching error object.
// Underflow and inexact results are never faults.
//
// The order rule: C++ leaves the order in which a call's arguments are
// evaluated open (GCC goes right to left, clang left to right).  Where two
// operands of one operation could both fault, the first to fault decides the
// error kind, so such operands are computed in named statements, in the
// order written, never side by side in one call.  A nested chain
// (store(div(add(mul(...)))) is fine wherever at most one operand of each
// operation can fault.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/errors.h"

static_assert(LDBL_MANT_DIG == 64, "long double must be the x87 80-bit extended format");

namespace brenvik {

// The x87 80-bit extended format, in which every figure is computed.
using ld = long double;

}  // namespace brenvik

namespace brenvik::xf {

[[noreturn]] void raiseInvalid();
[[noreturn]] void raiseZeroDivide();
[[noreturn]] void raiseOverflow();

inline bool finite(ld a) { return std::isfinite(a); }

// Equal to the last bit, telling -0 from 0.
inline bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Only an operation on finite operands can overflow; an infinite operand
// carries its infinity through without a fault.
inline ld checked(ld r, ld a, ld b)
{
    if (std::isnan(r)) raiseInvalid();
    if (std::isinf(r) && finite(a) && finite(b)) raiseOverflow();
    return r;
}

inline ld add(ld a, ld b) { return checked(a + b, a, b); }
inline ld sub(ld a, ld b) { return checked(a - b, a, b); }
inline ld mul(ld a, ld b) { return checked(a * b, a, b); }

inline ld div(ld a, ld b)
{
    if (b == 0) {
        if (a == 0 || std::isnan(a)) raiseInvalid();
        if (finite(a)) raiseZeroDivide();
    }
    return checked(a / b, a, b);
}

// Rounds to double, the one place where a value is stored.  A finite value
// beyond the double range is an overflow; an infinity is stored as it is.
inline double store(ld a)
{
    const double d = static_cast<double>(a);
    if (std::isinf(d) && finite(a)) raiseOverflow();
    return d;
}

}  // namespace brenvik::xf
