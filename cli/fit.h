// --fit: the cell's parameters from a measured I-V curve.
#pragma once

#include <QJsonArray>
#include <string>

#include "cli/args.h"
#include "command/startcommand.h"
#include "core/fit.h"

namespace brenvik::cli {

// A 95 % interval as the fits write it: an end the data do not bound is
// null in JSON and "not determined" in text.
QJsonArray intervalJson(const ParameterInterval& interval);
std::string intervalText(const ParameterInterval& interval, char decimalMark);

// Returns the exit status: 0 fitted, 1 the fit failed, 2 unreadable file.
int runFit(const Options& options, const FieldTexts& texts, char decimalMark);

}  // namespace brenvik::cli
