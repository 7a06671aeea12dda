// The Start command: from the seven field texts to a drawn plot and the
// seven result texts.  Toolkit-free, so the window, the command-line tool
// and the tests run the very same steps.
//
// Order: the plot frame first (so every press wipes the last curve), then
// the fields Edit1..Edit7 one by one, the sweep with one pixel per step, the
// figures, and only then the result texts.  Any error ends the command where
// it arises and propagates to the caller: the plot keeps what was drawn and
// no result text is produced.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/fields.h"
#include "core/sweep.h"
#include "plot/plot.h"

namespace brenvik {

// The field texts in reading order: S, Jo, Jph, Rs, Rsh, n, T.
using FieldTexts = std::array<std::string, kFieldCount>;
// The result texts in writing order: Voc, Isc, Pmax, FF, efficiency, Roc, Rsc.
using ResultTexts = std::array<std::string, kFigureCount>;

// The texts the input fields hold at start-up.
inline const FieldTexts kStartupFieldTexts = {"0.5", "1e-13", "10e-3", "10", "50e3", "1", "300"};

// Decimal places shown for each result: "#0.########" and "#0.#########".
inline constexpr std::array<int, kFigureCount> kResultDecimals = {8, 8, 8, 9, 9, 9, 9};

struct StartOptions {
    char decimalMark = '.';
    SweepOptions sweep;  // reporter of the press's first overflow, counts, solver
    PointSink onPoint;   // sees every point after it is drawn
    std::function<void(int field, double value)> onField;  // sees each field as it is read
};

struct StartResult {
    CellParameters parameters;
    CellFigures figures;
    ResultTexts texts;
};

CellParameters readFields(const FieldTexts& texts, char decimalMark,
                          const std::function<void(int field, double value)>& onField = {});
ResultTexts formatFigures(const CellFigures& figures, char decimalMark);

StartResult runStartCommand(const FieldTexts& texts, PlotCanvas& canvas, const StartOptions& options = {});

}  // namespace brenvik
