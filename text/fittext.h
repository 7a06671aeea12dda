// The curve fit's reasons and notes in words: messages for people from the
// kinds and numbers of core/fit.h.
#pragma once

#include <vector>

#include "core/fit.h"
#include "text/message.h"

namespace brenvik {

// "photocurrent positive" or "program sign (J < 0 at V = 0)".
const char* signConventionName(SignConvention c);

// "current" or "log of the current".
const char* fitWeightingName(FitWeighting w);

Message fitWhyMessage(const FitWhy& why);

// What the fit did that the user should know: dark or illuminated, the
// weighting, repeated voltages kept, binning, down-weighted points, a Voc
// beyond the data.
std::vector<Message> fitNotes(const FitResult& fit);

}  // namespace brenvik
