// A family of reference curves over one parameter and the slider between
// its ends, without any widget.  Beside the seven fields (indices into
// kParameterFields), a family varies the operating conditions of the
// translated model (core/conditions.h): the cell of the fields at reference
// conditions, moved to G or Tc.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/curves.h"
#include "analysis/physics.h"
#include "core/conditions.h"
#include "core/fields.h"

namespace brenvik::analysis {

inline constexpr int kFamilyIrradiance = kFieldCount;            // G, W/m^2
inline constexpr int kFamilyCellTemperature = kFieldCount + 1;   // Tc, K
// The model beyond the fields (analysis/physics.h): the breakdown's B, VBR
// (V) and M, the second diode's Jo2 (A/cm^2) and n2.
inline constexpr int kFamilyBreakdownFactor = kFieldCount + 2;
inline constexpr int kFamilyBreakdownVoltage = kFieldCount + 3;
inline constexpr int kFamilyBreakdownExp = kFieldCount + 4;
inline constexpr int kFamilyJo2 = kFieldCount + 5;
inline constexpr int kFamilyN2 = kFieldCount + 6;
inline constexpr int kFamilyParameterCount = kFieldCount + 7;

// The range a family of reference curves spans: which parameter, from and
// to which value, how many curves, evenly or logarithmically spaced.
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

// A sensible first range for each family parameter (its own unit): the
// span people look at and its spacing (logarithmic for the quantities that
// matter by decades: S, Jo, Jph, Rs, Rsh).  Rs: 1 to 100 Ω, 8 curves.
FamilyRange defaultFamilyRange(int parameter);
inline constexpr int kSliderSteps = 1000;

// A family parameter's label with its unit for the window: "Rs [Ω]", "n",
// "G [W/m²]", "Tc [K]".
std::string parameterLabel(int parameter);
// "Rs = 20 Ω": the value as the field parser's shortest exact text, or
// rounded to `significant` digits when that is above 0.
std::string parameterValueText(int parameter, double value, int significant = 0);

// The cell a family draws for `parameter` at `value`: `base` with that field
// (or model coefficient of `physics`) set, or `base` translated to G or Tc
// (its other condition at reference; the second diode with it).
// A dark cell's infinite shunt is drawn as the largest double (it carries
// |V| / 1.8e308 A, below anything a chart shows).  The reason when the
// translation has none (numbers written with `decimalMark`).
struct FamilyCell {
    CellParameters cell;                     // what the curve is drawn with
    std::optional<OperatingCell> operating;  // for G and Tc: the translated cell
    CellPhysics physics;                     // the model the curve is drawn with
    Message why;                             // non-empty: no cell
};
FamilyCell familyCellOf(const CellParameters& base, int parameter, double value, char decimalMark = '.',
                        const CellPhysics& physics = {});

// The reference curve of familyCellOf(); for G and Tc its figures are those
// of the translated cell (efficiency against G S, operatingFigures).
ReferenceCurve familyCurveOf(const CellParameters& base, int parameter, double value, char decimalMark = '.',
                             const CellPhysics& physics = {});

// The family drawn around a base cell and the slider over its range.
class Family {
public:
    // Reads the range texts (field number syntax with `decimalMark`) and
    // computes the family around `base`.  Empty on success, else why; on
    // error the previous family stays.
    Result<Done, Message> set(const CellParameters& base, int parameter, std::string_view fromText, std::string_view toText,
                std::string_view countText, bool logarithmic, char decimalMark, const CellPhysics& physics = {});
    const FamilyRange& range() const { return range_; }
    const std::vector<FamilyCurve>& curves() const { return curves_; }
    // The cell the family was drawn around.
    const CellParameters& base() const { return base_; }
    const CellPhysics& physics() const { return physics_; }
    void clear();
    // The parameter value at a slider position 0..kSliderSteps over the
    // range (linear or logarithmic).
    double sliderValue(int position) const;
    // The reference curve of `base` with the family's parameter at `value`
    // at the voltages V, written into `I`.  Empty or the reason (then `I`
    // is empty).
    Result<Done, Message> sliderReason(const CellParameters& base, const std::vector<double>& V, double value,
                         std::vector<double>& I) const;
    // The curve of `base` with `physics` and the family's parameter at
    // `value` at the voltages V (points without a current left out), or
    // the reason; with plain physics the same currents as sliderReason.
    Result<Series, Message> sliderCurve(const CellParameters& base, const CellPhysics& physics, const std::vector<double>& V,
                                        double value) const;

private:
    FamilyRange range_;
    char mark_ = '.';  // the decimal mark of the family's reasons
    std::vector<FamilyCurve> curves_;
    CellParameters base_{};
    CellPhysics physics_{};
};

}  // namespace brenvik::analysis
