// The shaded string's reasons in words (core/mismatch.h), English templates
// for people.
#pragma once

#include <string>

#include "core/mismatch.h"
#include "text/message.h"

namespace brenvik {

// `reference`: the fields' cell, for the wording of a translation's reason.
Message mismatchMessage(const MismatchWhy& why, const CellParameters& reference, char decimalMark);

inline std::string mismatchText(const MismatchWhy& why, const CellParameters& reference, char decimalMark)
{
    return messageText(mismatchMessage(why, reference, decimalMark));
}

}  // namespace brenvik
