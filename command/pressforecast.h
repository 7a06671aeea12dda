// Whether the main window's Start can handle a cell, said before a cell is
// sent there (from a fit, a datasheet or a family), in plain words.  Start
// is the legacy press: a fixed scan of trial currents up to 5 mA
// (kScanLimit) at voltages from -0.2 V to 0.8 V.  A cell whose curve leaves
// that window makes it stop with an error box; the user may still send it,
// but is told first why and what the box will be.
#pragma once

#include <optional>

#include "command/startcommand.h"
#include "text/message.h"

namespace brenvik {

// Nothing when a press of these texts completes; else why it will not, in
// words that name no internal error kind.  Runs the press (without drawing).
std::optional<Message> legacyPressForecast(const FieldTexts& texts, char decimalMark);

}  // namespace brenvik
