// The notes of core/plausibility.h in words, each naming what most likely
// went wrong where the cell came from.
#pragma once

#include <vector>

#include "core/plausibility.h"
#include "text/message.h"

namespace brenvik {

// Where the cell came from: the likely causes differ.
enum class CellSource {
    Fit,         // fitted to a measured curve: a current unit, the area S
    Conditions,  // the fields translated: the area S, Jph
    Datasheet,   // found from a datasheet: the cell count, the area S
};

// The note itself ("the efficiency, 5027 %, exceeds 100 % ...").
Message implausibleMessage(const ImplausibleWhy& why, char decimalMark);

// What most likely went wrong for a cell from `source`.
Message likelyCauseMessage(CellSource source);

}  // namespace brenvik
