// The seam between the program and the analysis window's module.
//
// The module (Qt Charts, Qt SVG) is loaded on first use only; both sides
// talk through these two abstract classes and one C entry point, nothing
// else, so the program itself never links Qt Charts.
#pragma once

#include "command/pressrecord.h"

class QWidget;

namespace brenvik {

// What the program offers the analysis window.
class AnalysisHost {
public:
    virtual ~AnalysisHost() = default;
    virtual const PressRecord& lastPress() const = 0;
    virtual char decimalMark() const = 0;
    // Puts seven texts into the main window's input fields (the user then
    // presses Start).
    virtual void putFieldTexts(const FieldTexts& texts) = 0;
    // The main window, beside which the analysis window opens (nullptr: none).
    virtual QWidget* mainWindow() const { return nullptr; }
};

// The analysis window as the program sees it.
class AnalysisWindowHandle {
public:
    virtual ~AnalysisWindowHandle() = default;
    virtual QWidget* window() = 0;
    // A press has ended (completed or failed): lastPress() changed.
    virtual void pressRecorded() = 0;
};

// Bumped whenever the classes above change.
inline constexpr int kAnalysisApiVersion = 2;

}  // namespace brenvik

// The module's entry point: a new analysis window (hidden), or nullptr when
// the module was built against another version of this seam.
extern "C" {
using BrenvikCreateAnalysisWindow = brenvik::AnalysisWindowHandle* (*)(brenvik::AnalysisHost* host, int apiVersion);
}
inline constexpr const char* kAnalysisEntryPoint = "brenvikCreateAnalysisWindow";
