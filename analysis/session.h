// A saved session without any widget: the pins (the field texts of their
// presses), the family (its range and the cell it was drawn around) and the
// measured curve (its points as read).  Restoring computes everything
// anew from these and changes the model only when all of it succeeds.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/family.h"
#include "command/startcommand.h"
#include "core/measured.h"

namespace brenvik::analysis {

class AnalysisModel;

struct SessionPin {
    FieldTexts texts;  // as typed for the press
    char decimalMark = '.';
};

struct SessionFamily {
    CellParameters base;  // the cell it was drawn around
    FamilyRange range;
};

struct SessionMeasured {
    std::string name;  // the file's name
    std::vector<MeasuredPoint> points;  // V in V, I in A, the file's sign
    std::vector<long> lines;            // each point's line in its file
};

struct Session {
    std::vector<SessionPin> pins;
    std::optional<SessionFamily> family;
    std::optional<SessionMeasured> measured;
};

// What `model` holds now.
Session sessionOf(const AnalysisModel& model);

}  // namespace brenvik::analysis
