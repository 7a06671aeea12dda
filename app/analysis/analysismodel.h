// The analysis window's state without any widget: the last press's curves,
// the pinned curves, the family of one parameter, the slider's cell and the
// measured curve with its fit.  Currents are shown photocurrent-positive,
// I = -J in amperes, so the cell's working quadrant is V > 0, I > 0.
// Every entry point reports bad input as a Message (English template, empty
// on success) and keeps the state it had.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command/pressrecord.h"
#include "core/conditions.h"
#include "core/datasheet.h"
#include "core/fields.h"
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
    Message error;  // non-empty when there is no curve (then V, I are empty)
};

ReferenceCurve referenceCurveOf(const CellParameters& cell);

// A kept curve: the press it came from and its reference.
struct Pin {
    int number = 0;  // 1, 2, ... in pinning order, never reused
    // "#2 Rs = 20 Ω, n = 1.5", "#1 start-up values" or "#3 (EConvertError)":
    // the number and `differences`, in English (the window words its own).
    std::string label;
    // The parameters that differ from the start-up cell or between the pins,
    // "Rs = 20 Ω, n = 1.5"; "" when none differs or the press read no cell.
    std::string differences;
    PressRecord press;
    std::optional<CellParameters> cell;  // when the press read all fields
    ReferenceCurve reference;
};

inline constexpr int kMaxPins = 24;

// The range a family of reference curves spans: which parameter, from and
// to which value, how many curves, evenly or logarithmically spaced.
// Beside the seven fields (indices into kParameterFields), a family varies
// the operating conditions of the translated model (core/conditions.h): the
// cell of the fields at reference conditions, moved to G or Tc.
inline constexpr int kFamilyIrradiance = kFieldCount;            // G, W/m^2
inline constexpr int kFamilyCellTemperature = kFieldCount + 1;   // Tc, K
inline constexpr int kFamilyParameterCount = kFieldCount + 2;

struct FamilyRange {
    int parameter = 3;  // a field index (3 = Rs), kFamilyIrradiance or kFamilyCellTemperature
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

// A family parameter's label with its unit for the window: "Rs [Ω]", "n",
// "G [W/m²]", "Tc [K]".
std::string parameterLabel(int parameter);
// "Rs = 20 Ω": the value as the field parser's shortest exact text, or
// rounded to `significant` digits when that is above 0.
std::string parameterValueText(int parameter, double value, int significant = 0);

// The cell a family draws for `parameter` at `value`: `base` with that field
// set, or `base` translated to G or Tc (its other condition at reference).
// A dark cell's infinite shunt is drawn as the largest double (it carries
// |V| / 1.8e308 A, below anything a chart shows).  The reason when the
// translation has none (numbers written with `decimalMark`).
struct FamilyCell {
    CellParameters cell;                     // what the curve is drawn with
    std::optional<OperatingCell> operating;  // for G and Tc: the translated cell
    Message why;                             // non-empty: no cell
};
FamilyCell familyCellOf(const CellParameters& base, int parameter, double value, char decimalMark = '.');

// The reference curve of familyCellOf(); for G and Tc its figures are those
// of the translated cell (efficiency against G S, operatingFigures).
ReferenceCurve familyCurveOf(const CellParameters& base, int parameter, double value, char decimalMark = '.');

// The datasheet form: its entries in kDatasheetFormEntries order, as typed.
inline constexpr std::array<const char*, 9> kDatasheetFormEntries = {"Voc",      "Isc", "Vmp", "Imp", "alpha_isc",
                                                                     "beta_voc", "Ns",  "S",   "T"};
using DatasheetFormTexts = std::array<std::string, kDatasheetFormEntries.size()>;

// The seven field texts (fieldTextFor with `decimalMark`) of the cell that
// parametersFromDatasheet finds for the form's entries; the reason when an
// entry is not a number or there is no physical solution.
Result<FieldTexts, Message> datasheetFieldTexts(const DatasheetFormTexts& texts, char decimalMark);

// All series as one CSV: header "series,V,I", one line a point, currents in
// A (photocurrent positive), numbers as fieldTextFor writes them; names
// quoted by csvCell where needed.
std::string seriesCsv(const std::vector<Series>& series);

// Significant digits of `value` that its 95 % interval supports: down to the
// first digit of the interval's half-width, and one guard digit below it.
// kUnsupportedDigits when the interval is unbounded or not finite (nothing
// narrows the value); all 17 (that name every double) for a zero width.
inline constexpr int kUnsupportedDigits = 2;
inline constexpr int kMaxSignificantDigits = 17;
int supportedDigits(double value, const ParameterInterval& interval);

// How fitted values go into the main window's fields.
enum class FitDigits {
    Supported,  // rounded to supportedDigits(): what the fit can tell
    Exact,      // the field parser's shortest texts: the very doubles of the fit
};

// The fitted cell's seven field texts, in field order; S and T (given, not
// fitted) always exact.
FieldTexts fittedFieldTexts(const FitResult& fit, char decimalMark, FitDigits digits = FitDigits::Exact);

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
    // Keeps the current press; empty or why not (no press yet, too many pins).
    Message pinCurrent();
    // Removes pins()[index] (nothing for a bad index) and keeps it for undo.
    void removePin(int index);
    // Puts the last removed pin back where it was; false when there is none
    // (nothing removed since, or the pins are full).
    bool undoRemovePin();
    bool canUndoRemovePin() const { return removed_.has_value(); }
    const std::vector<Pin>& pins() const { return pins_; }

    // --- family and slider ---
    // Reads the range texts (field number syntax with `decimalMark`) and
    // computes the family around baseCell().  Empty on success, else why;
    // on error the previous family stays.
    Message setFamily(int parameter, std::string_view fromText, std::string_view toText,
                          std::string_view countText, bool logarithmic, char decimalMark);
    const FamilyRange& familyRange() const { return family_; }
    const std::vector<FamilyCurve>& familyCurves() const { return familyCurves_; }
    void clearFamily();
    // The parameter value at a slider position 0..kSliderSteps over the
    // family's range (linear or logarithmic).
    double sliderValue(int position) const;
    // The reference curve of baseCell() with the family's parameter at
    // `value`, written into `I` (V is sweepVoltages()).  Empty or the reason.
    Message sliderReason(double value, std::vector<double>& I) const;
    // The same with the reason in English ("" on success).
    std::string sliderCurve(double value, std::vector<double>& I) const { return messageText(sliderReason(value, I)); }
    const std::vector<double>& sweepV() const { return sweepV_; }

    // --- measured curve and fit ---
    // Empty on success; on error the previous measured curve stays.
    Message loadMeasured(std::string_view csvText, std::string_view fileName, double S);
    const std::vector<MeasuredPoint>& measuredPoints() const { return measured_; }
    const std::vector<long>& measuredLines() const { return measuredLines_; }
    const std::string& measuredName() const { return measuredName_; }
    Series measuredSeries() const;  // photocurrent positive
    // Empty on success, else why; a failed fit removes the previous one.
    Message fit(double S, double T);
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
    // The last removed pin and where it stood, for undoRemovePin().
    std::optional<std::pair<std::size_t, Pin>> removed_;
    FamilyRange family_;
    char familyMark_ = '.';  // the decimal mark of the family's reasons
    std::vector<FamilyCurve> familyCurves_;
    std::vector<double> sweepV_;
    std::vector<MeasuredPoint> measured_;
    std::vector<long> measuredLines_;  // the file's line of each measured point
    std::string measuredName_;
    std::optional<FitResult> fit_;
    Message reason_;

    void relabelPins();
};

}  // namespace brenvik::analysis
