// --from-datasheet: the five parameters per cell from a module's datasheet.
#pragma once

#include "cli/args.h"
#include "command/startcommand.h"

namespace brenvik::cli {

// Returns the exit status: 0 found, 1 no physical solution, 2 bad usage.
int runDatasheet(const Options& options, const FieldTexts& texts, char decimalMark);

}  // namespace brenvik::cli
