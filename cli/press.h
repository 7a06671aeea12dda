// One press of Start without a window, and what the tool prints of it.
#pragma once

#include <QJsonObject>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "command/startcommand.h"
#include "plot/nullcanvas.h"

namespace brenvik::cli {

// The kind of failure that is not the computation's: an output that could
// not be written.
inline constexpr const char* kWriteErrorKind = "EWriteError";

struct PressOutcome {
    FieldTexts texts;
    std::vector<double> parameters;     // the fields read before any failure
    std::optional<StartResult> result;  // set when the press completed
    std::string errorKind;              // empty when nothing failed
    std::string errorMessage;           // as the error box shows it (raw bytes)

    bool failed() const { return !errorKind.empty(); }
    // An output failure after the press: the press's own error stays the one reported.
    void setWriteError(const std::string& message);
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
