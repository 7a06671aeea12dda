#include "core/xfloat.h"

namespace brenvik::xf {

// Out of line so that the hot paths stay small.
void raiseInvalid() { throw EInvalidOp(); }
void raiseZeroDivide() { throw EZeroDivide(); }
void raiseOverflow() { throw EOverflow(); }

}  // namespace brenvik::xf
