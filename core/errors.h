// Error kinds raised by the computation and the number conversions.
//
// Errors are objects that travel up to the front end, which shows their
// message.  Messages are UTF-8.  The tree mirrors what the user is told:
// a text that is not a number, or one of the floating-point faults.
#pragma once

#include <stdexcept>
#include <string>

namespace brenvik {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& message() const noexcept { return message_; }

private:
    std::string message_;
};

// The silent kind: never shown.  Nothing in this program raises it, but the
// error handler honours it.
class EAbort : public Exception {
public:
    EAbort() : Exception("") {}
};

class EConvertError : public Exception {
public:
    // The field's whole text goes into the message, untrimmed.
    explicit EConvertError(const std::string& text)
        : Exception("'" + text + "' は浮動小数点数ではありません") {}
};

class EExternal : public Exception {
protected:
    using Exception::Exception;
};

class EMathError : public EExternal {
protected:
    using EExternal::EExternal;
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("不正な浮動小数点数演算命令") {}
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("0 による浮動小数点数除算") {}
};

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("浮動小数点数のオーバーフロー") {}
};

// Underflow is never trapped here; the kind exists for completeness.
class EUnderflow : public EMathError {
public:
    EUnderflow() : EMathError("浮動小数点数のアンダーフロー") {}
};

// The kind of an error as scripts and tests name it ("EZeroDivide", ...).
inline const char* errorKindName(const std::exception& e)
{
    if (dynamic_cast<const EConvertError*>(&e)) return "EConvertError";
    if (dynamic_cast<const EZeroDivide*>(&e)) return "EZeroDivide";
    if (dynamic_cast<const EInvalidOp*>(&e)) return "EInvalidOp";
    if (dynamic_cast<const EOverflow*>(&e)) return "EOverflow";
    if (dynamic_cast<const EUnderflow*>(&e)) return "EUnderflow";
    return "Exception";
}

}  // namespace brenvik
