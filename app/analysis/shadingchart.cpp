/*
 * Draws a string's current and power, and the current of each pin, over one voltage axis.
 * showString rebuilds everything: it finds the scales and the unit, adds the series through
 * addLine and addMarkers, restores what the legend had hidden and resets the ranges. legend_ holds
 * one entry per legend row in the same order, with a pointer to its series, so it must be renewed
 * whenever the chart's series are. curves_ keeps the unscaled currents for shownSeries, while
 * pictures, drawings and prints are made from the view and legend_.
 */
#include "app/analysis/shadingchart.h"

#include <QChart>
#include <QVBoxLayout>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "analysis/axes.h"
#include "app/analysis/chartstyle.h"
#include "app/analysis/chartview.h"
#include "app/analysis/describe.h"

namespace brenvik::analysis {

namespace {

constexpr double kHeadRoom = 1.1;        // above the largest current and power
constexpr double kVoltageRoom = 1.02;    // right of the largest Voc
constexpr QSize kMinimumChart(280, 200);  // px
constexpr int kLegendRows = 3;  // the legend's rows in view
const QColor kStringPower{0x55, 0x55, 0x55};

}  // namespace

ShadingChart::ShadingChart(QWidget* parent)
    : QWidget(parent), chart_(new QChart), axisV_(new QValueAxis), axisI_(new QValueAxis), axisP_(new QValueAxis)
{
    view_ = new ChartView(chart_, this);
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->legend()->hide();
    axisV_->setTitleText(tr("string voltage V [V]"));
    chart_->addAxis(axisV_, Qt::AlignBottom);
    chart_->addAxis(axisI_, Qt::AlignLeft);
    chart_->addAxis(axisP_, Qt::AlignRight);
    // Only the current axis draws horizontal grid lines; a second set at the power's ticks would
    // fall between them.
    axisP_->setGridLineVisible(false);
    // Zooming and panning change the ranges too, so the ticks are worked out anew on each change,
    // not just when new data arrive.
    for (QValueAxis* axis : {axisV_, axisI_, axisP_}) connect(axis, &QValueAxis::rangeChanged, this, [this] { applyTicks(); });
    // The full ranges are the ones showString stored last, so a reset needs no look at the data.
    connect(view_, &ChartView::viewReset, this, [this] { setFullRanges(); });
    view_->setMinimumSize(kMinimumChart);
    view_->setFrameShape(QFrame::NoFrame);
    describe(view_, tr("String chart"),
             tr("The string's current and power against its voltage, every local maximum of the power and the global "
                "one; + and − zoom, the arrows pan, 0 shows all"));
    // The legend under the chart, its entries side by side, so that the
    // chart keeps the tab's width.
    legendList_ = new LegendList;
    legendList_->setFlow(QListView::LeftToRight);
    legendList_->setWrapping(true);
    legendList_->setResizeMode(QListView::Adjust);
    // With a font 16 px high this gives 3 × 22 + 6 = 72 px.
    legendList_->setFixedHeight(kLegendRows * (fontMetrics().height() + 6) + 6);
    describe(legendList_, tr("String legend"), tr("Every series of the string chart; uncheck one to hide it"));
    connect(legendList_, &LegendList::shownChanged, this, [this](int row, bool shown) {
        // The row is an index into legend_, so the list must be filled from legend_ in its own
        // order.
        if (row >= 0 && row < static_cast<int>(legend_.size())) legend_[static_cast<std::size_t>(row)].series->setVisible(shown);
    });
    auto* row = new QVBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(view_, 1);
    row->addWidget(legendList_);
}

// unit_ must be set before this is called, as the points are stored scaled. The same factor serves
// current and power: at a scale of 1000, 0.5 V and 0.02 A give 20 mA and 10 mW. The legend entry
// is added here as well, so the order of the calls is the order of the legend.
void ShadingChart::addLine(const QString& name, const std::vector<double>& V, const std::vector<double>& I,
                           const LineStyle& style, bool power)
{
    auto* series = new QLineSeries;
    series->setName(name);
    QList<QPointF> points;
    // Stops at the shorter of the two lists.
    for (std::size_t k = 0; k < V.size() && k < I.size(); ++k) {
        const double y = power ? V[k] * I[k] * unit_.scale : I[k] * unit_.scale;
        // A point that is not finite is left out, and the line then joins its neighbours directly.
        if (std::isfinite(y) && std::isfinite(V[k])) points.append({V[k], y});
    }
    series->replace(points);
    series->setPen(QPen(style.colour, style.width, style.style));
    chart_->addSeries(series);
    // A series can be attached to an axis only once it is in the chart, hence after addSeries.
    series->attachAxis(axisV_);
    series->attachAxis(power ? axisP_ : axisI_);
    legend_.push_back({name, style.colour, style.width, style.style, false, false, series});
    // Only current curves are kept, and unscaled; the power can be had from V and I.
    if (!power) curves_.push_back({name, V, I});
}

// The points must come already scaled by unit_, unlike those given to addLine. Hollow markers get
// a transparent fill and a thicker outline, so that a filled marker at the same point remains
// visible. The chart owns the returned series.
QScatterSeries* ShadingChart::addMarkers(const QString& name, const QList<QPointF>& points, bool power, const QColor& colour,
                                         bool square, bool hollow)
{
    auto* dots = new QScatterSeries;
    dots->setName(name);
    dots->setMarkerShape(square ? QScatterSeries::MarkerShapeRectangle : QScatterSeries::MarkerShapeCircle);
    dots->setMarkerSize(square ? 9 : 11);
    dots->setColor(hollow ? QColor(Qt::transparent) : colour);
    dots->setBorderColor(colour);
    dots->setPen(QPen(colour, hollow ? 1.6 : 0.5));
    dots->replace(points);
    chart_->addSeries(dots);
    dots->attachAxis(axisV_);
    dots->attachAxis(power ? axisP_ : axisI_);
    legend_.push_back({name, colour, 1.6, Qt::SolidLine, true, hollow, dots});
    return dots;
}

void ShadingChart::showString(const StringResult* result, const std::vector<StringPin>& pins, const QStringList& pinNames)
{
    // What the legend hid stays hidden under the same name.
    QStringList hidden;
    // Must be read before removeAllSeries, which deletes the series these entries point to.
    for (const LegendEntry& e : legend_)
        if (!e.series->isVisible()) hidden << e.name;
    chart_->removeAllSeries();
    legend_.clear();
    curves_.clear();
    // Both pointed to series that are now deleted, and they stay null when there is no string or
    // no maximum to mark.
    maxima_ = global_ = nullptr;

    // The scales: the largest Voc, Isc and Pmax shown.
    double vTop = 0, iTop = 0, pTop = 0;
    // The maxima start at 0, so negative values never count. A NaN is passed over as well, because
    // std::max keeps its first argument when the comparison is false; the order of the arguments
    // matters here.
    auto include = [&](const std::vector<double>& V, const std::vector<double>& I) {
        for (std::size_t k = 0; k < V.size() && k < I.size(); ++k) {
            vTop = std::max(vTop, V[k]);
            iTop = std::max(iTop, I[k]);
            pTop = std::max(pTop, V[k] * I[k]);
        }
    };
    if (result) include(result->V, result->I);
    for (const StringPin& p : pins) include(p.V, p.I);
    // Chosen from the largest current of all curves, so that they share one unit, and before any
    // series is added, since addLine scales by it.
    unit_ = currentUnitFor(iTop);
    axisI_->setTitleText(tr("current I [%1]").arg(QLatin1String(unit_.name)));
    axisP_->setTitleText(tr("power P [%1]").arg(unit_.scale == 1.0 ? QStringLiteral("W") : QStringLiteral("mW")));
    // With nothing above 0 the axis runs to 1, as a range from 0 to 0 would have no width. A
    // largest voltage of 40 V gives 40.8, and 5 A at a scale of 1 gives 5.5.
    v1_ = vTop > 0 ? vTop * kVoltageRoom : 1;
    i1_ = iTop > 0 ? iTop * unit_.scale * kHeadRoom : 1;
    p1_ = pTop > 0 ? pTop * unit_.scale * kHeadRoom : 1;

    // The style goes by the pin's number, not its place in the list, so removing another pin does
    // not restyle it. A pin without a name in pinNames gets an empty one.
    for (std::size_t k = 0; k < pins.size(); ++k)
        addLine(k < static_cast<std::size_t>(pinNames.size()) ? pinNames[static_cast<qsizetype>(k)] : QString(), pins[k].V,
                pins[k].I, pinStyle(pins[k].number), false);
    if (result) {
        const StringFigures& f = result->figures;
        addLine(tr("string I–V"), result->V, result->I, {palette::kReference, 2.0, Qt::SolidLine}, false);
        addLine(tr("string P–V"), result->V, result->I, {kStringPower, 1.6, Qt::DotLine}, true);
        if (hasMaximumPower(f)) {  // a dark string has none to mark
            QList<QPointF> maxima;
            for (const PowerPoint& m : f.localMaxima) maxima.append({m.V, m.P * unit_.scale});
            maxima_ = addMarkers(tr("local maxima of P (%1)").arg(f.localMaxima.size()), maxima, true, palette::kMaximumPower,
                                 false, true);
            global_ = addMarkers(tr("global maximum"), {{f.Vmp, f.Pmax * unit_.scale}}, true, palette::kMaximumPower, true, false);
            // The same point on the I-V curve.
            auto* onCurrent = new QScatterSeries;
            onCurrent->setName(global_->name());
            onCurrent->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
            onCurrent->setMarkerSize(9);
            onCurrent->setColor(palette::kMaximumPower);
            onCurrent->append(f.Vmp, f.Imp * unit_.scale);
            chart_->addSeries(onCurrent);
            onCurrent->attachAxis(axisV_);
            onCurrent->attachAxis(axisI_);
            // This marker has no legend entry of its own, so it follows the global maximum's;
            // otherwise unchecking that entry would leave the mark on the I–V curve. With
            // onCurrent as context, the connection ends when the marker is deleted.
            connect(global_, &QScatterSeries::visibleChanged, onCurrent, [this, onCurrent] { onCurrent->setVisible(global_->isVisible()); });
        }
    }
    std::vector<bool> shown;
    // Runs after the connection above is made, so a global maximum hidden here takes its mark on
    // the I–V curve with it.
    for (const LegendEntry& e : legend_) {
        const bool visible = !hidden.contains(e.name);
        e.series->setVisible(visible);
        shown.push_back(visible);
    }
    legendList_->setEntries(legend_, shown);
    // New data always show whole; a zoom made before is given up.
    setFullRanges();
}

void ShadingChart::setFullRanges()
{
    axisV_->setRange(0, v1_);
    axisI_->setRange(0, i1_);
    axisP_->setRange(0, p1_);
}

void ShadingChart::applyTicks()
{
    for (QValueAxis* axis : {axisV_, axisI_, axisP_}) {
        const double step = tickStep(axis->min(), axis->max());
        axis->setTickType(QValueAxis::TicksDynamic);
        // Anchored at 0, the ticks are multiples of the step and stay at the same values while
        // panning: with a step of 0.2, a range from 0.13 to 0.9 has them at 0.2, 0.4, 0.6 and 0.8.
        axis->setTickAnchor(0);
        axis->setTickInterval(step);
        // Only %1 is replaced, so one decimal gives "%.1f".
        axis->setLabelFormat(QStringLiteral("%.%1f").arg(tickDecimals(step)));
    }
}

// The curves whose legend entry is checked, with their values as showString received them rather
// than in the chart's unit. They are matched by name, and the break keeps a curve from being added
// twice when two entries share one.
std::vector<Series> ShadingChart::shownSeries() const
{
    std::vector<Series> out;
    for (const Shown& c : curves_)
        for (const LegendEntry& e : legend_)
            if (e.name == c.name && e.series->isVisible()) {
                out.push_back({c.name.toStdString(), c.V, c.I});
                break;
            }
    return out;
}

QImage ShadingChart::picture(double dpi)
{
    // Written as a negation so that a NaN also takes this way, along with 0 and negative values:
    // the picture then has the screen's own resolution.
    if (!(dpi > 0)) return chartPicture(view_, legend_, font(), devicePixelRatioF());
    QImage image = chartPicture(view_, legend_, font(), dpi / logicalDpiX());
    // An image stores its resolution in dots per metre: 300 dpi / 0.0254 rounds to 11811. At a
    // logical 96 dpi the same picture is drawn 3.125 times as large, so it keeps its size on
    // paper.
    const int perMetre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(perMetre);
    image.setDotsPerMeterY(perMetre);
    return image;
}

QByteArray ShadingChart::drawing(const QString& title) { return chartDrawing(view_, legend_, font(), logicalDpiX(), title); }

void ShadingChart::print(QPainter& painter, const QRectF& page) { printChart(painter, page, view_, legend_, font()); }

}  // namespace brenvik::analysis
