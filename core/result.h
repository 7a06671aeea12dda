// The result of a toolkit-free computation that can fail: a value, or why
// not.  `Why` is the module's own reason type (a kind and the numbers that
// explain it); the text layer turns it into words.  Functions that return a
// Result never throw for bad input and never give a NaN as a value.
#pragma once

#include <utility>
#include <variant>

namespace brenvik {

// The value of a computation that fills its output or only checks: a
// Result<Done, Why> is success or the reason.
struct Done {};

template <class T, class Why>
class Result {
public:
    Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    Result(Why why) : v_(std::in_place_index<1>, std::move(why)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& value() const { return std::get<0>(v_); }
    T& value() { return std::get<0>(v_); }
    const T& operator*() const { return value(); }
    const T* operator->() const { return &value(); }
    const Why& why() const { return std::get<1>(v_); }

private:
    std::variant<T, Why> v_;
};

}  // namespace brenvik
