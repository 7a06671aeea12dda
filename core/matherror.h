// What a computation tells the outside besides its result: the runtime's
// math-error reports ("exp: OVERFLOW error"), where they go, and the counts
// of one computation for tests and benchmarks.
#pragma once

#include <cstdint>
#include <string>

namespace brenvik {

// The math-error record handed to the reporter (kind numbers as the C
// runtime's matherr convention).
enum class MathErrorKind { Domain = 1, Sing, Overflow, Underflow, TLoss, PLoss };

struct MathErrorRecord {
    MathErrorKind kind;
    const char* function;  // "exp"
    double arg1;
    double arg2;
    double result;         // what the function returns
};

// "%s: %s error", e.g. "exp: OVERFLOW error".
std::string mathErrorText(const MathErrorRecord& record);

// Receives the exponential's overflow reports.  The window shows a box, the
// command-line tool prints a line, tests count.
class MathErrorReporter {
public:
    virtual ~MathErrorReporter() = default;
    virtual void reportMathError(const MathErrorRecord& record) = 0;
};

// Counts of one computation, for tests and benchmarks.
struct ScanStats {
    std::uint64_t evaluations = 0;  // model evaluations (scan points)
    std::uint64_t overflows = 0;    // exponentials that overflowed
    std::uint64_t underflows = 0;   // exponentials that underflowed to 0
};

// What the model evaluations of one Start command share: where overflow
// reports go, and the counts.  Only the first overflow of a context reaches
// the reporter: a press can overflow up to a million times and the user is
// told once.  Every overflow still continues with +infinity.
class ScanContext {
public:
    explicit ScanContext(MathErrorReporter* reporter = nullptr) : reporter_(reporter) {}

    // e^x in extended precision with the runtime's thresholds: x at or above
    // 709.7822265625 overflows (reported, +inf), x at or below
    // -708.39599609375 underflows silently to 0, and e^0 is exactly 1.
    long double exp(double x);

    ScanStats stats;

private:
    MathErrorReporter* reporter_;
};

}  // namespace brenvik
