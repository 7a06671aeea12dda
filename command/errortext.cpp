#include "command/errortext.h"

namespace brenvik {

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
