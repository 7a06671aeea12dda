// Something that watches each press of Start from the main window.  It may
// add sinks to the options (onPoint, onField) and nothing else, so a press
// computes and draws exactly what it would without it.
#pragma once

#include <exception>

#include "command/startcommand.h"

namespace brenvik {

class PressObserver {
public:
    virtual ~PressObserver() = default;
    virtual void pressStarting(const FieldTexts& texts, char decimalMark, StartOptions& options) = 0;
    virtual void pressCompleted(const StartResult& result) = 0;
    // Called before the error travels on to its box.
    virtual void pressFailed(const std::exception& error) = 0;
};

}  // namespace brenvik
