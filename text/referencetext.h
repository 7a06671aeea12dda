// The exact solver's reasons in words: why parameters are outside the
// model's domain, why a figure is missing, why a curve stops.  English
// templates for people (Message, translatable by the windows).
#pragma once

#include <string>

#include "core/reference.h"
#include "text/message.h"

namespace brenvik {

Message referenceMessage(const ParameterWhy& why);
Message referenceMessage(const FigureNote& note);
Message referenceMessage(const CurveWhy& why);

// Why figure `index` (into kReferenceFigureInfo) of f is missing: the
// parameters' reason, the figure's note, or "not available".
Message missingFigureMessage(const ReferenceFigures& f, int index);

// English texts, as the command-line tool prints them.
inline std::string referenceText(const ParameterWhy& why) { return messageText(referenceMessage(why)); }
inline std::string referenceText(const CurveWhy& why) { return messageText(referenceMessage(why)); }

}  // namespace brenvik
