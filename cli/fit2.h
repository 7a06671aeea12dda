// --fit FILE --model two-diode: the two-diode model fitted to a measured
// curve (core/fit2.h), beside the single-diode fit of the same points.
#pragma once

#include <string>

#include "cli/args.h"
#include "command/startcommand.h"
#include "core/measured.h"
#include "text/measured.h"

namespace brenvik::cli {

// Fits the curve read from --fit at area S and temperature T (their texts
// for the JSON inputs), prints the result and returns the exit status:
// 0 fitted, 1 the fit failed or a held ideality outside the model, 2 a held
// ideality that is not a number.
int runTwoDiodeFit(const Options& options, const FieldTexts& texts, const MeasuredFile& read, double S, double T,
                   char decimalMark);

}  // namespace brenvik::cli
