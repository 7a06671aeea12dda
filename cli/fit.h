// --fit: the cell's parameters from a measured I-V curve.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <string>

#include "cli/args.h"
#include "cli/echo.h"
#include "command/startcommand.h"
#include "core/fit.h"
#include "text/fittext.h"

namespace brenvik::cli {

// A 95 % interval as the fits write it: an end the data do not bound is
// null in JSON and "not determined" in text.
QJsonArray intervalJson(const ParameterInterval& interval);
std::string intervalText(const ParameterInterval& interval, char decimalMark);

// What both fits (FitResult, TwoDiodeFit) write alike into their JSON
// `fit`: the residuals, the counts, the sign convention and the weighting.
template <class Fit>
void putFitBasics(QJsonObject& f, const Fit& fit)
{
    f["rmse"] = jsonNumber(fit.rmse);
    f["residual_rms"] = jsonNumber(fit.residualRms);
    f["points"] = fit.points;
    f["iterations"] = fit.iterations;
    f["convention"] = signConventionName(fit.convention);
    f["dark"] = fit.dark;
    f["weighting"] = fitWeightingName(fit.weighting);
    f["binned_into"] = fit.binnedInto;
}

// Returns the exit status: 0 fitted, 1 the fit failed, 2 unreadable file.
int runFit(const Options& options, const FieldTexts& texts, char decimalMark);

}  // namespace brenvik::cli
