// The exact solver's reasons in words: why parameters are outside the
// model's domain, why a figure is missing, why a curve stops.  English
// templates for people (Message, translatable by the windows).
#pragma once

#include <string>

#include "core/reference.h"
#include "text/message.h"

namespace brenvik {

Message referenceMessage(const ParameterFault& fault);
Message referenceMessage(const FigureNote& note);
Message referenceMessage(const CurveFault& fault);

// Why figure `index` (into kReferenceFigureInfo) of f is missing: the
// parameters' fault, the figure's note, or "not available".
Message missingFigureMessage(const ReferenceFigures& f, int index);

// English texts, as the command-line tool prints them.
inline std::string referenceText(const ParameterFault& fault) { return messageText(referenceMessage(fault)); }
inline std::string referenceText(const CurveFault& fault) { return messageText(referenceMessage(fault)); }

}  // namespace brenvik
