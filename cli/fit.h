// --fit: the cell's parameters from a measured I-V curve.
#pragma once

#include "cli/args.h"
#include "command/startcommand.h"

namespace brenvik::cli {

// Returns the exit status: 0 fitted, 1 the fit failed, 2 unreadable file.
int runFit(const Options& options, const FieldTexts& texts, char decimalMark);

}  // namespace brenvik::cli
