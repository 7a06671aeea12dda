#include "text/fault.h"

#include "core/errors.h"

namespace brenvik {

std::string faultMessage(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const Exception*>(&error)) return own->message();
    return error.what();
}

Fault faultOf(const std::exception& error) { return {errorKindName(error), faultMessage(error)}; }

std::string errorBoxText(const std::string& message)
{
    if (message.empty()) return message;
    const auto last = static_cast<unsigned char>(message.back());
    // A multi-byte UTF-8 character ends in a continuation byte (0x80..0xBF),
    // which, like its lead byte, lies above ".".
    if (last > '.') return message + ".";
    return message;
}

}  // namespace brenvik
