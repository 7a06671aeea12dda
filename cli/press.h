// One press of Start without a window, and what the tool prints of it.
#pragma once

#include <QJsonObject>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "command/pressrecord.h"
#include "plot/nullcanvas.h"

namespace brenvik::cli {

// The kind of failure that is not the computation's: an output that could
// not be written.
inline constexpr const char* kWriteErrorKind = "EWriteError";

// A press and what became of its outputs.
struct PressOutcome {
    PressRecord press;
    std::string writeError;  // why an output could not be written, else ""

    bool failed() const { return press.failed() || !writeError.empty(); }
    // An output failure after the press: the press's own error stays the one reported.
    void setWriteError(const std::string& message);
    // The failure reported: kind and text as the error box shows it.
    std::string errorKind() const;
    std::string errorText() const;
};

PressOutcome runPress(const FieldTexts& texts, char decimalMark, SolverKind solver, PlotCanvas& canvas,
                      MathErrorReporter* reporter, const PointSink& onPoint = {});

// The object `--json` prints: inputs, parameters read, results, figures,
// units, error; the exact figures of the cell under "reference" when asked.
QJsonObject pressJson(const PressOutcome& outcome, bool reference);

// The plain output: the seven "Name text" lines (and the exact figures'
// block when asked) on `out`.
void printPlain(std::ostream& out, const PressOutcome& outcome, bool reference, char decimalMark);

}  // namespace brenvik::cli
