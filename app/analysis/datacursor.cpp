#include "app/analysis/datacursor.h"

#include <QChart>
#include <QLogValueAxis>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "analysis/axes.h"
#include "analysis/cursor.h"
#include "app/analysis/chartview.h"

namespace brenvik::analysis {

namespace {

// The data cursor's tooltip shows within this distance of a point: px.
constexpr double kTipReach = 8;

}  // namespace

DataCursor::DataCursor(ChartView* view, const QValueAxis* voltage, const QValueAxis* current,
                       const QLogValueAxis* logCurrent)
    : view_(view), axisV_(voltage), axisI_(current), axisLogI_(logCurrent)
{
}

void DataCursor::setSeries(std::vector<Series> curves, std::optional<Series> slider, std::vector<Series> markers)
{
    series_ = std::move(curves);
    slider_ = series_.size() + markers.size() + 2;
    if (slider) {
        slider_ = series_.size();
        series_.push_back(std::move(*slider));
    }
    markers_ = series_.size();
    for (Series& s : markers) series_.push_back(std::move(s));
}

void DataCursor::setSliderCurve(const std::vector<double>& V, const std::vector<double>& I, const std::string& name)
{
    if (slider_ >= series_.size()) return;
    series_[slider_].V = V;
    series_[slider_].I = I;
    series_[slider_].name = name;
}

void DataCursor::clearSliderCurrents()
{
    if (slider_ < series_.size()) series_[slider_].I.clear();
}

QString DataCursor::nothing() const
{
    view_->hideMark();
    QToolTip::hideText();
    return tr("V = —   I = —   P = —");
}

QString DataCursor::show(const QPointF& position, bool inside, const Scale& s) const
{
    if (!inside) return nothing();
    // The pointer in volts and amperes, and the screen's pixels per each.
    const QRectF area = view_->chart()->plotArea();
    const double fx = (position.x() - area.left()) / area.width();
    const double fy = (area.bottom() - position.y()) / area.height();
    auto at = [](const QValueAxis* a, double f) { return a->min() + f * (a->max() - a->min()); };
    // The current axis as drawn: the unit, or decades of it on a log axis.
    const double lo = s.logCurrent ? std::log10(axisLogI_->min()) : axisI_->min();
    const double hi = s.logCurrent ? std::log10(axisLogI_->max()) : axisI_->max();
    const double yPointer = lo + fy * (hi - lo);
    ScreenScale scale;
    scale.logCurrent = s.logCurrent;
    scale.pxPerVolt = area.width() / (axisV_->max() - axisV_->min());
    scale.pxPerCurrent = area.height() / (hi - lo) * (s.logCurrent ? 1 : s.unit.scale);
    const double pointerI = (s.logCurrent ? std::pow(10.0, yPointer) : yPointer) / s.unit.scale;
    const auto hit = nearestPoint(series_, at(axisV_, fx), pointerI, scale, markers_, kTipReach);
    if (!hit) return nothing();
    // V, I and P of the one point, P = V * I: each with four significant
    // digits (at least the axis's tick decimals), so the product reads true.
    auto number = [&s](double x, int decimalsAtLeast) {
        if (s.logCurrent && x != 0 && std::fabs(x) < 1e-3) return QString::number(x, 'g', 4);
        const int magnitude = x == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(x))));
        return QString::number(x, 'f', std::clamp(std::max(3 - magnitude, decimalsAtLeast), 0, kMaxTickDecimals));
    };
    const QString powerUnit = s.unit.scale == 1.0 ? QStringLiteral("W") : QStringLiteral("mW");
    const QString name = QString::fromStdString(series_[hit->series].name);
    const QString values = tr("V = %1 V   I = %2 %3   P = %4 %5")
                               .arg(number(hit->V, tickDecimals(axisV_->tickInterval())),
                                    number(hit->I * s.unit.scale, s.logCurrent ? 0 : tickDecimals(axisI_->tickInterval())),
                                    QLatin1String(s.unit.name), number(hit->P * s.powerScale, 0), powerUnit);
    const double yHit = s.logCurrent ? std::log10(std::fabs(hit->I) * s.unit.scale) : hit->I * s.unit.scale;
    const QPointF mark(area.left() + (hit->V - axisV_->min()) * scale.pxPerVolt,
                       area.bottom() - (yHit - lo) * area.height() / (hi - lo));
    if (area.adjusted(-1, -1, 1, 1).contains(mark))
        view_->showMark(mark);
    else
        view_->hideMark();
    // Over a point (or the maximum power point's square): a tooltip too.
    if (hit->distance <= kTipReach && view_->isVisible())
        QToolTip::showText(view_->mapToGlobal(view_->mapFromScene(mark)), name + QLatin1Char('\n') + values, view_);
    else
        QToolTip::hideText();
    return tr("%1   (%2)").arg(values, name);
}

}  // namespace brenvik::analysis
