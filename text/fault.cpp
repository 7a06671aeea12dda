/*
 * Turns a caught exception into a kind and a message, and adapts both for display.
 */
#include "text/fault.h"

#include "core/errors.h"

namespace brenvik {

std::string faultMessage(const std::exception& error)
{
    // The pointer form of the cast gives null for a foreign exception instead of throwing, which
    // leads to what().
    if (const auto* own = dynamic_cast<const Exception*>(&error)) return own->message();
    return error.what();
}

Fault faultOf(const std::exception& error) { return {errorKindName(error), faultMessage(error)}; }

std::string errorBoxText(const std::string& message)
{
    if (message.empty()) return message;
    // Where char is signed, bytes from 0x80 up would compare as negative without this cast. By
    // code order "?" gets a full stop added, while ")" and "." do not.
    const auto last = static_cast<unsigned char>(message.back());
    // A multi-byte UTF-8 character ends in a continuation byte (0x80..0xBF),
    // which, like its lead byte, lies above ".".
    if (last > '.') return message + ".";
    return message;
}

Message faultKindWords(const std::string& kind)
{
    if (kind == "EZeroDivide") return {BRENVIK_TRANSLATE_NOOP("Messages", "a division by zero"), {}};
    if (kind == "EInvalidOp") return {BRENVIK_TRANSLATE_NOOP("Messages", "an invalid floating-point operation"), {}};
    if (kind == "EOverflow") return {BRENVIK_TRANSLATE_NOOP("Messages", "a floating-point overflow"), {}};
    if (kind == "EConvertError") return {BRENVIK_TRANSLATE_NOOP("Messages", "a field that is not a number"), {}};
    return {BRENVIK_TRANSLATE_NOOP("Messages", "an error"), {}};
}

}  // namespace brenvik
