// The kind of error a computation raises, as errorKindName names it.  Only
// the program's own kinds are caught: any other exception escapes, so a
// test or tool that meets one fails loudly.
#pragma once

#include <string>

#include "core/errors.h"

namespace brenvik {

// "" when f completes; else the kind ("EZeroDivide", ...), with the message
// in *message if asked.
template <class F>
std::string faultKindOf(F&& f, std::string* message = nullptr)
{
    try {
        f();
        return "";
    } catch (const EConvertError& e) {
        if (message) *message = e.message();
        return errorKindName(e);
    } catch (const EMathError& e) {
        if (message) *message = e.message();
        return errorKindName(e);
    }
}

}  // namespace brenvik
