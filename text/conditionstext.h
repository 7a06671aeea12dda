// The reasons of the translation to operating conditions and of the
// datasheet solver, in words (core/conditions.h, core/datasheet.h).
#pragma once

#include <string>

#include "core/conditions.h"
#include "core/datasheet.h"
#include "text/message.h"

namespace brenvik {

// `reference` is the cell at reference conditions that was translated (its
// own fault is said in the reference solver's words); numbers are written
// with `decimalMark`.
Message conditionsMessage(const ConditionsWhy& why, const CellParameters& reference, char decimalMark);

Message datasheetMessage(const DatasheetWhy& why, char decimalMark);

// A reason's number as a field text; "infinity" and "-infinity" for the
// infinities.
std::string reasonNumber(double value, char decimalMark);

}  // namespace brenvik
