/*
 * Keeps legend entries and hide keys in two parallel vectors, whose index is also the row in the
 * list. A redraw calls clear, then add for each series, then apply, which sets each series'
 * visibility from the hidden keys and refills the list. Those keys outlive clear, so a series
 * added again under the same key stays hidden.
 */
#include "app/analysis/chartlegend.h"

#include <QAbstractSeries>

namespace brenvik::analysis {

void ChartLegend::clear()
{
    entries_.clear();
    keys_.clear();
}

void ChartLegend::add(const LegendEntry& entry, const QString& key)
{
    entries_.push_back(entry);
    keys_.push_back(key.isEmpty() ? entry.name : key);
}

void ChartLegend::apply()
{
    std::vector<bool> shown;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const bool visible = !hides(keys_[i]);
        entries_[i].series->setVisible(visible);
        shown.push_back(visible);
    }
    list_->setEntries(entries_, shown);
}

bool ChartLegend::setShown(int row, bool shown)
{
    if (row < 0 || row >= static_cast<int>(entries_.size())) return false;
    const auto i = static_cast<std::size_t>(row);
    if (shown)
        hidden_.erase(keys_[i]);
    else
        hidden_.insert(keys_[i]);
    entries_[i].series->setVisible(shown);
    QListWidgetItem* item = list_->item(row);
    // After a click the check already matches, so only a call from elsewhere changes it, with
    // signals blocked so that shownChanged does not lead back here.
    if (item && (item->checkState() == Qt::Checked) != shown) {
        const QSignalBlocker quiet(list_);
        item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
    }
    return true;
}

void ChartLegend::rename(const QAbstractSeries* series, const QString& name)
{
    for (std::size_t row = 0; row < entries_.size(); ++row)
        if (entries_[row].series == series) {
            entries_[row].name = name;
            list_->rename(static_cast<int>(row), name);
        }
}

}  // namespace brenvik::analysis
