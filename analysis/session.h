// A saved session without any widget: the pins (the field texts of their
// presses), the family (its range and the cell it was drawn around) and the
// measured curve (its points as read).  Restoring computes everything
// anew from these and changes the model only when all of it succeeds.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/family.h"
#include "analysis/shadingmodel.h"
#include "command/startcommand.h"
#include "core/measured.h"

namespace brenvik::analysis {

class AnalysisModel;

struct SessionPin {
    FieldTexts texts;  // as typed for the press
    char decimalMark = '.';
    CellPhysics physics;  // the model it was drawn with (absent in older files: plain)
};

struct SessionFamily {
    CellParameters base;  // the cell it was drawn around
    FamilyRange range;
    CellPhysics physics;  // the model its curves were drawn with
};

struct SessionMeasured {
    std::string name;  // the file's name
    std::vector<MeasuredPoint> points;  // V in V, I in A, the file's sign
    std::vector<long> lines;            // each point's line in its file
};

// The shading tab's string: its layout, each cell's G (W/m^2), Tc (K;
// absent: the T field).  ShadingModel::restore checks it.
struct SessionShading {
    StringLayout layout;
    std::vector<double> irradiance;
    std::optional<double> Tc;
};

struct Session {
    std::vector<SessionPin> pins;
    std::optional<SessionFamily> family;
    std::optional<SessionMeasured> measured;
    std::optional<SessionShading> shading;  // absent in sessions saved before the tab
};

// What `model` (and the shading tab's `shading`) holds now.
Session sessionOf(const AnalysisModel& model, const ShadingModel* shading = nullptr);

}  // namespace brenvik::analysis
