// The model's series as the chart names them: the one source of the names
// that the legend, the data cursor, the CSV and hiding by name share, and
// every series of the model in the chart's order with its exact doubles.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <optional>
#include <vector>

#include "analysis/analysismodel.h"

namespace brenvik::analysis {

// Significant digits of a family member's value in its name: enough to
// tell up to kMaxFamilyCount members apart, short enough for the legend.
inline constexpr int kFamilyNameDigits = 4;

class SeriesNames {
    Q_DECLARE_TR_FUNCTIONS(brenvik::analysis::SeriesNames)
public:
    static QString legacy();
    static QString reference();
    static QString maximumPower();
    static QString measured(const AnalysisModel& model);
    static QString fit();
    // A family member's: its parameter at `value`.
    static std::string family(const AnalysisModel& model, double value);
    // The slider's curve at `value` of the family's parameter.
    static QString slider(const AnalysisModel& model, double value);
};

// Every series of the model, currents in A, in the chart's order: the
// legacy points, the reference curve, the pins, the family's solved
// members, the slider's curve at `sliderPosition` (when given and solved),
// the measured points and the fit.
std::vector<Series> modelSeries(const AnalysisModel& model, std::optional<int> sliderPosition);

}  // namespace brenvik::analysis
