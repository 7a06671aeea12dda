// The analysis window's state without any widget: the last press's curves,
// the pinned curves, the family of one parameter, the slider's cell and the
// measured curve with its fit.  Currents are shown photocurrent-positive,
// I = -J in amperes, so the cell's working quadrant is V > 0, I > 0.
// Every entry point reports bad input in words and keeps the state it had.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/pressrecord.h"
#include "core/fit.h"
#include "core/measured.h"
#include "text/fittext.h"
#include "text/message.h"
#include "core/reference.h"

namespace brenvik::analysis {

// One drawn curve: voltages (V) and currents (A, photocurrent positive).
struct Series {
    std::string name;
    std::vector<double> V, I;
};

// A cell's exact curve at sweepVoltages() and its exact figures.
struct ReferenceCurve {
    std::vector<double> V, I;
    ReferenceFigures figures;
    std::string error;  // non-empty when there is no curve (then V, I are empty)
};

ReferenceCurve referenceCurveOf(const CellParameters& cell);

// A kept curve: the press it came from and its reference.
struct Pin {
    int number = 0;  // 1, 2, ... in pinning order, never reused
    std::string label;
    PressRecord press;
    std::optional<CellParameters> cell;  // when the press read all fields
    ReferenceCurve reference;
};

inline constexpr int kMaxPins = 24;

// The range a family of reference curves spans: which parameter, from and
// to which value, how many curves, evenly or logarithmically spaced.
struct FamilyRange {
    int parameter = 3;  // index into kParameterFields (3 = Rs)
    double from = 0, to = 0;
    int count = 0;
    bool logarithmic = false;
};

struct FamilyCurve {
    double value = 0;  // the parameter's value
    ReferenceCurve curve;
};

inline constexpr int kMaxFamilyCount = 200;
inline constexpr int kSliderSteps = 1000;

// Current unit of a chart: mA up to 1 A, A above.
struct CurrentUnit {
    double scale;      // multiply amperes by this
    const char* name;  // "mA" or "A"
};
CurrentUnit currentUnitFor(double maxAbsCurrent);

// A parameter's label with its unit for the window: "Rs [Ω]", "n".
std::string parameterLabel(int parameter);
// "Rs = 20 Ω": the value as the field parser's shortest exact text, or
// rounded to `significant` digits when that is above 0.
std::string parameterValueText(int parameter, double value, int significant = 0);

// All series as one CSV: header "series,V,I", one line a point, currents in
// A (photocurrent positive), numbers as std::to_chars shortest; names with
// a comma or quote are quoted.
std::string seriesCsv(const std::vector<Series>& series);

// The fitted cell's seven field texts, in field order: the field parser's
// shortest texts, so that Start reads back the very doubles of the fit.
FieldTexts fittedFieldTexts(const FitResult& fit, char decimalMark);

class AnalysisModel {
public:
    AnalysisModel();

    // --- the last press ---
    void setPress(const PressRecord& press);
    const PressRecord& press() const { return press_; }
    // The cell of the last press, or the start-up cell before any press or
    // when the press did not read every field.
    const CellParameters& baseCell() const { return baseCell_; }
    Series legacySeries() const;  // the points the press drew
    const ReferenceCurve& reference() const { return reference_; }

    // --- pins ---
    // Keeps the current press; "" or why not (no press yet, too many pins).
    std::string pinCurrent();
    void removePin(int index);
    const std::vector<Pin>& pins() const { return pins_; }

    // --- family and slider ---
    // Reads the range texts (field number syntax with `decimalMark`) and
    // computes the family around baseCell().  "" on success, else the
    // message; on error the previous family stays.
    std::string setFamily(int parameter, std::string_view fromText, std::string_view toText,
                          std::string_view countText, bool logarithmic, char decimalMark);
    const FamilyRange& familyRange() const { return family_; }
    const std::vector<FamilyCurve>& familyCurves() const { return familyCurves_; }
    void clearFamily();
    // The parameter value at a slider position 0..kSliderSteps over the
    // family's range (linear or logarithmic).
    double sliderValue(int position) const;
    // The reference curve of baseCell() with the family's parameter at
    // `value`, written into `I` (V is sweepVoltages()).  "" or the reason.
    std::string sliderCurve(double value, std::vector<double>& I) const;
    const std::vector<double>& sweepV() const { return sweepV_; }

    // --- measured curve and fit ---
    // "" on success; on error the previous measured curve stays.
    std::string loadMeasured(std::string_view csvText, std::string_view fileName, double S);
    const std::vector<MeasuredPoint>& measuredPoints() const { return measured_; }
    const std::string& measuredName() const { return measuredName_; }
    Series measuredSeries() const;  // photocurrent positive
    // "" on success, else why; a failed fit removes the previous one.
    std::string fit(double S, double T);
    const std::optional<FitResult>& fitResult() const { return fit_; }
    // Why the last load or fit failed, for the window to translate.
    const Message& reason() const { return reason_; }
    Series fittedSeries() const;

private:
    PressRecord press_;
    CellParameters baseCell_;
    ReferenceCurve reference_;
    std::vector<Pin> pins_;
    int nextPin_ = 1;
    FamilyRange family_;
    std::vector<FamilyCurve> familyCurves_;
    std::vector<double> sweepV_;
    std::vector<MeasuredPoint> measured_;
    std::string measuredName_;
    std::optional<FitResult> fit_;
    Message reason_;

    void relabelPins();
};

}  // namespace brenvik::analysis
