// The chart's legend: an entry per series in chart order, shown in the
// LegendList beside the chart, and the series the user hid, by name, kept
// over redraws.
#pragma once

#include <QString>
#include <set>
#include <vector>

#include "app/analysis/chartexport.h"

namespace brenvik::analysis {

class ChartLegend {
public:
    explicit ChartLegend(LegendList* list) : list_(list) {}

    // The entries go; what the user hid stays hidden.
    void clear();
    // `key`: what hiding the series keeps to when it is not its name (the
    // slider's names follow its value).
    void add(const LegendEntry& entry, const QString& key = {});
    // Each series shown or hidden as the user chose, and the list anew.
    void apply();
    // Entry `row` shown or hidden (its check too); false when there is none.
    bool setShown(int row, bool shown);
    // The series' entry under a new name, in the list too.
    void rename(const QAbstractSeries* series, const QString& name);
    bool hides(const QString& key) const { return hidden_.count(key) > 0; }

    const std::vector<LegendEntry>& entries() const { return entries_; }
    LegendList* list() const { return list_; }

private:
    std::vector<LegendEntry> entries_;
    std::vector<QString> keys_;  // entries_[i]'s
    std::set<QString> hidden_;
    LegendList* list_;
};

}  // namespace brenvik::analysis
