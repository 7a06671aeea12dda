// The record of one press of Start: the field texts, the values read, every
// point drawn and the outcome.  Toolkit-free and the same for both front
// ends: the window keeps the last one for its plot menu and the analysis
// window, the command-line tool prints and saves from it.  Recording only
// adds sinks to the press's options, so a recorded press computes and draws
// exactly what it would without them.
#pragma once

#include <array>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "command/startcommand.h"

namespace brenvik {

struct PressRecord {
    int serial = 0;         // 0 before the first press, then 1, 2, ...
    FieldTexts fieldTexts;  // as typed
    char decimalMark = '.';
    // The fields read before the press ended (all seven for a finished one).
    std::array<std::optional<double>, kFieldCount> fields;
    std::vector<CurvePoint> points;  // as drawn, in order
    bool completed = false;          // the press ran to the end
    CellFigures figures;             // when completed
    ResultTexts resultTexts;         // when completed
    std::string errorKind;           // errorKindName of a failed press, else ""
    std::string errorMessage;        // its whole message (raw, a NUL kept); the box adds its "."

    bool pressed() const { return serial > 0; }
    bool failed() const { return !errorKind.empty(); }
    // The cell when every field was read: the one rebuild of the cell from a
    // press, for the exact figures, the reference column and the analysis.
    std::optional<CellParameters> parameters() const;
};

// Fills a PressRecord from the hooks of one press.
class PressRecorder {
public:
    // A new record; the recording sinks go into `options` (any sinks already
    // there still see every point and field, before the record does).
    void start(int serial, const FieldTexts& texts, char decimalMark, StartOptions& options);
    void complete(const StartResult& result);
    void fail(const std::exception& error);
    // The record so far; taking it leaves an empty one.
    const PressRecord& record() const { return record_; }
    PressRecord take();

private:
    PressRecord record_;
};

// Runs one press on `canvas` and records it; a fault ends up in the record,
// never thrown.
PressRecord recordPress(const FieldTexts& texts, char decimalMark, PlotCanvas& canvas, StartOptions options = {},
                        int serial = 1);

// A further column of the curve file: its name and its value at a voltage
// (empty cell when there is none).
struct CurveColumn {
    std::string name;
    std::function<std::optional<double>(double V)> value;
};

// The curve file the window saves and brenvik-cli --curve writes: "V,Jc"
// (plus the further column's name), then one line a point, each number as
// fieldTextFor writes it with a point for the decimal mark.
std::string curveCsvText(const std::vector<CurvePoint>& points, const CurveColumn* extra = nullptr);

}  // namespace brenvik
