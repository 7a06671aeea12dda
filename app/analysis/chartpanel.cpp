#include "app/analysis/chartpanel.h"

#include <QChart>
#include <QHBoxLayout>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QScatterSeries>
#include <QScopedValueRollback>
#include <QTimer>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "analysis/axes.h"
#include "app/analysis/describe.h"
#include "app/analysis/pinstable.h"
#include "app/analysis/translations.h"

namespace brenvik::analysis {

namespace {

// Head room above the largest power: 10 %.
constexpr double kHeadRoom = 1.1;
// Volts that scale the power axis when nothing gives a power.
constexpr double kDefaultVMax = 0.8;

// The smallest useful chart: small enough for the 1280 x 720 of a
// 2560 x 1440 screen at scale 2, beside the main window or over it.
constexpr QSize kMinimumChart(300, 220);
constexpr int kLegendListWidth = 150;  // px

}  // namespace

ChartPanel::ChartPanel(const AnalysisModel& model, QWidget* parent)
    : QWidget(parent), model_(model), chart_(new QChart), axisV_(new QValueAxis), axisI_(new QValueAxis),
      axisP_(new QValueAxis), axisLogI_(new QLogValueAxis), sliderTimer_(new QTimer(this)),
      view_(new ChartView(chart_, this)), cursor_(view_, axisV_, axisI_, axisLogI_)
{
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->legend()->hide();  // the legend list beside the chart names every series
    axisV_->setTitleText(tr("voltage V [V]"));
    chart_->addAxis(axisV_, Qt::AlignBottom);
    chart_->addAxis(axisI_, Qt::AlignLeft);
    chart_->addAxis(axisP_, Qt::AlignRight);
    chart_->addAxis(axisLogI_, Qt::AlignLeft);
    axisLogI_->setBase(10);
    axisLogI_->setLabelFormat(QStringLiteral("%g"));
    axisLogI_->setMinorTickCount(8);  // 2 to 9 times each decade
    axisLogI_->setVisible(false);
    connect(axisLogI_, &QLogValueAxis::rangeChanged, this, [this] {
        if (!settingRanges_) userZoomed_ = true;
        view_->refreshCrosshair();
    });
    axisP_->setGridLineVisible(false);
    axisP_->setVisible(false);
    // A zoom, a pan or a reset changes what the crosshair points at.
    // A zoom, a pan or typed limits are the user's view: kept over redraws
    // until Show all.
    for (QValueAxis* axis : {axisV_, axisI_})
        connect(axis, &QValueAxis::rangeChanged, this, [this] {
            if (!settingRanges_) userZoomed_ = true;
            applyTicks();
            view_->refreshCrosshair();
        });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    view_->setMinimumSize(kMinimumChart);
    view_->setFrameShape(QFrame::NoFrame);
    describe(view_, tr("I–V chart"),
             tr("Current against voltage; + and − zoom, the arrows pan, 0 shows all, the pointer shows a crosshair"));
    view_->viewport()->setFocusPolicy(Qt::NoFocus);  // one Tab stop: the view
    view_->setToolTip(QString());  // a tooltip would cover the curves; the hint below says it
    connect(view_, &ChartView::viewReset, this, [this] {
        const QScopedValueRollback<bool> ours(settingRanges_, true);
        userZoomed_ = false;
        axisV_->setRange(full_.v0, full_.v1);
        axisI_->setRange(full_.i0, full_.i1);
        axisP_->setRange(full_.p0, full_.p1);
        axisLogI_->setRange(full_.l0, full_.l1);
    });
    connect(view_, &ChartView::pointerMoved, this, [this](const QPointF& p, bool in) { showReadout(p, in); });
    legendList_ = new LegendList;
    legendList_->setFixedWidth(kLegendListWidth);
    describe(legendList_, tr("Legend"), tr("Every series of the chart; uncheck one to hide it"));
    connect(legendList_, &LegendList::shownChanged, this, [this](int row, bool shown) { setSeriesShown(row, shown); });
    row->addWidget(view_, 1);
    row->addWidget(legendList_);

    // Slider moves are coalesced: the curve is solved once per pass of the
    // event loop, for the latest position only.
    sliderTimer_->setSingleShot(true);
    sliderTimer_->setInterval(0);
    connect(sliderTimer_, &QTimer::timeout, this, [this] { applySlider(); });
}

void ChartPanel::setLogCurrent(bool on)
{
    logCurrent_ = on;
    rebuild();
}

QAbstractAxis* ChartPanel::shownCurrentAxis() const
{
    if (logCurrent_) return axisLogI_;
    return axisI_;
}

void ChartPanel::setPowerShown(bool shown)
{
    powerShown_ = shown;
    rebuild();
}

void ChartPanel::setSliderActive(bool active, int position)
{
    sliderActive_ = active;
    pendingSlider_ = position;
}

void ChartPanel::moveSlider(int position)
{
    pendingSlider_ = position;
    if (sliderActive_ && !sliderTimer_->isActive()) sliderTimer_->start();
}

void ChartPanel::resetView() { view_->resetView(); }

QLineSeries* ChartPanel::addLine(const Series& s, const LineStyle& style, bool power)
{
    auto* series = new QLineSeries;
    series->setName(QString::fromStdString(s.name));
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(s.V.size()));
    for (std::size_t i = 0; i < s.V.size() && i < s.I.size(); ++i) {
        const double y = power ? s.V[i] * s.I[i] * powerScale_ : drawn(s.I[i]);
        if (std::isfinite(y) && (power || !logCurrent_ || y > 0)) points.append(QPointF(s.V[i], y));
    }
    series->replace(points);
    series->setPen(QPen(style.colour, style.width, style.style));
    chart_->addSeries(series);
    series->attachAxis(axisV_);
    series->attachAxis(power ? axisP_ : shownCurrentAxis());
    legend_.push_back({series->name(), style.colour, style.width, style.style, false, false, series});
    return series;
}

void ChartPanel::addDots(const Series& s, const QColor& colour, qreal size, bool hollow)
{
    auto* dots = new QScatterSeries;
    dots->setName(QString::fromStdString(s.name));
    dots->setMarkerSize(size);
    dots->setColor(hollow ? QColor(Qt::transparent) : colour);
    dots->setBorderColor(colour);
    QPen outline(colour, hollow ? 1.2 : 0.5);
    dots->setPen(outline);
    QList<QPointF> points;
    for (std::size_t i = 0; i < s.V.size() && i < s.I.size(); ++i) {
        const double y = drawn(s.I[i]);
        if (std::isfinite(y) && (!logCurrent_ || y > 0)) points.append({s.V[i], y});
    }
    dots->replace(points);
    chart_->addSeries(dots);
    dots->attachAxis(axisV_);
    dots->attachAxis(shownCurrentAxis());
    legend_.push_back({dots->name(), colour, 1.2, Qt::SolidLine, true, hollow, dots});
}

void ChartPanel::rebuild(View view)
{
    // A view the user zoomed, panned or typed stays (in the new unit).
    const Ranges before{axisV_->min(), axisV_->max(), axisI_->min(), axisI_->max(),
                        axisP_->min(), axisP_->max(), axisLogI_->min(), axisLogI_->max()};
    const double unitBefore = unit_.scale;
    // Attaching series sets the axes' ranges too: none of it is the user's.
    const QScopedValueRollback<bool> ours(settingRanges_, true);
    chart_->removeAllSeries();
    sliderSeries_ = nullptr;
    legend_.clear();
    scaleCurrents();
    QStringList skipped;
    // Family first and the press last, so that the press's curves lie on top.
    addFamilySeries(skipped);
    addPinSeries();
    addMeasuredSeries();
    addPressSeries();
    addPowerSeries();
    if (sliderActive_)
        sliderSeries_ = addLine({tr("slider").toStdString(), {}, {}}, {palette::kSlider, 2.5, Qt::SolidLine});
    setAxisRanges();
    {
        if (userZoomed_) {
            const double f = unit_.scale / unitBefore;
            axisV_->setRange(before.v0, before.v1);
            axisI_->setRange(before.i0 * f, before.i1 * f);
            axisP_->setRange(before.p0 * f, before.p1 * f);
            axisLogI_->setRange(before.l0 * f, before.l1 * f);
        } else if (view == View::Measured && !model_.measuredPoints().empty()) {
            // Just read or fitted: the measured curve fills the chart.
            const ViewRange r = viewRangeOf({model_.measuredSeries(), model_.fittedSeries()}, unit_.scale);
            const double factor = (full_.p1 - full_.p0) / (full_.i1 - full_.i0);
            axisV_->setRange(r.v0, r.v1);
            axisI_->setRange(r.i0, r.i1);
            axisP_->setRange(r.i0 * factor, r.i1 * factor);
            const LogRange decades = logCurrentRange({model_.measuredSeries()});
            axisLogI_->setRange(decades.low * unit_.scale, decades.high * unit_.scale);
        }
    }
    applyTicks();
    refreshLegend();
    refreshCursorSeries();
    if (!skipped.isEmpty())
        emit message(tr("Left out the values the reference cannot solve: %1").arg(skipped.join(QStringLiteral("; "))), true);
    if (sliderActive_) applySlider();  // the new slider series, in the new unit
    view_->refreshCrosshair();
}

void ChartPanel::scaleCurrents()
{
    // Everything the chart draws, shown or hidden by the legend.
    std::vector<Series> all = {model_.legacySeries(), {"", model_.reference().V, model_.reference().I}};
    for (const Pin& p : model_.pins()) all.push_back({"", p.reference.V, p.reference.I});
    for (const FamilyCurve& f : model_.familyCurves()) all.push_back({"", f.curve.V, f.curve.I});
    all.push_back(model_.measuredSeries());
    ViewRange r = viewRangeOf(all, 1000.0);
    unit_ = currentUnitFor(r.top);
    if (unit_.scale != 1000.0) r = viewRangeOf(all, unit_.scale);
    full_.v0 = r.v0;
    full_.v1 = r.v1;
    full_.i0 = r.i0;
    full_.i1 = r.i1;
    powerScale_ = unit_.scale;  // mW with mA, W with A
    axisI_->setTitleText(tr("current I [%1]").arg(QLatin1String(unit_.name)));
    axisP_->setTitleText(tr("power P [%1]").arg(unit_.scale == 1.0 ? QStringLiteral("W") : QStringLiteral("mW")));
    currentTop_ = r.top;
}

void ChartPanel::addFamilySeries(QStringList& skipped)
{
    const auto& family = model_.familyCurves();
    for (std::size_t k = 0; k < family.size(); ++k) {
        const FamilyCurve& f = family[k];
        const std::string name = SeriesNames::family(model_, f.value);
        if (!f.curve.error.empty()) {
            skipped << QString::fromStdString(name);
            continue;
        }
        const double t = family.size() > 1 ? static_cast<double>(k) / static_cast<double>(family.size() - 1) : 0.0;
        addLine({name, f.curve.V, f.curve.I}, {familyColour(t), 1.3, Qt::SolidLine});
    }
}

void ChartPanel::addPinSeries()
{
    for (const Pin& p : model_.pins())
        addLine({pinLabel(p).toStdString(), p.reference.V, p.reference.I}, pinStyle(p.number));
}

void ChartPanel::addMeasuredSeries()
{
    const Series measured = model_.measuredSeries();
    if (!measured.V.empty())
        addDots({SeriesNames::measured(model_).toStdString(), measured.V, measured.I},
                palette::kMeasured, 7, true);
    const Series fitted = model_.fittedSeries();
    if (!fitted.V.empty()) addLine({SeriesNames::fit().toStdString(), fitted.V, fitted.I}, {palette::kFit, 2.0, Qt::SolidLine});
}

void ChartPanel::addPressSeries()
{
    if (model_.press().pressed()) {
        Series legacy = model_.legacySeries();
        legacy.name = SeriesNames::legacy().toStdString();
        addDots(legacy, palette::kLegacy, 4, false);
    }
    const ReferenceCurve& ref = model_.reference();
    if (ref.V.empty()) return;
    addLine({SeriesNames::reference().toStdString(), ref.V, ref.I}, {palette::kReference, 1.5, Qt::DashLine});
    if (ref.figures.Vmp && ref.figures.Imp) {
        auto* mpp = new QScatterSeries;
        mpp->setName(SeriesNames::maximumPower());
        mpp->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
        mpp->setMarkerSize(9);
        mpp->setColor(palette::kMaximumPower);
        mpp->setBorderColor(palette::kMaximumPower);
        mpp->append(*ref.figures.Vmp, drawn(*ref.figures.Imp));
        chart_->addSeries(mpp);
        mpp->attachAxis(axisV_);
        mpp->attachAxis(shownCurrentAxis());
        legend_.push_back({mpp->name(), palette::kMaximumPower, 1.2, Qt::SolidLine, true, false, mpp});
    }
}

void ChartPanel::addPowerSeries()
{
    if (!powerShown_) return;
    const ReferenceCurve& ref = model_.reference();
    if (model_.press().pressed()) {
        Series p = model_.legacySeries();
        p.name = tr("P legacy").toStdString();
        addLine(p, {palette::kLegacy.lighter(palette::kPowerLighter), 1.2, Qt::DotLine}, true);
    }
    if (!ref.V.empty())
        addLine({tr("P reference").toStdString(), ref.V, ref.I}, {palette::kReference.lighter(palette::kPowerLighter), 1.2, Qt::DotLine},
                true);
}

void ChartPanel::setAxisRanges()
{
    // Current and power share zero: each axis runs from one step below zero
    // to its top, and the power axis is the current axis times one factor.
    double pTop = 0;
    if (model_.reference().figures.Pmax) pTop = *model_.reference().figures.Pmax;
    if (model_.press().completed) pTop = std::max(pTop, model_.press().figures.Pmax);
    if (!(pTop > 0)) pTop = currentTop_ * kDefaultVMax;
    const double factor = pTop * powerScale_ * kHeadRoom / full_.i1;  // power per current unit
    full_.p0 = full_.i0 * factor;
    full_.p1 = full_.i1 * factor;
    const LogRange decades = logCurrentRange(modelSeries(false));
    full_.l0 = decades.low * unit_.scale;
    full_.l1 = decades.high * unit_.scale;
    const QScopedValueRollback<bool> ours(settingRanges_, true);
    axisV_->setRange(full_.v0, full_.v1);
    axisI_->setRange(full_.i0, full_.i1);
    axisP_->setRange(full_.p0, full_.p1);
    axisLogI_->setRange(full_.l0, full_.l1);
    axisP_->setVisible(powerShown_);
    axisLogI_->setTitleText(tr("|current| |I| [%1]").arg(QLatin1String(unit_.name)));
    axisLogI_->setVisible(logCurrent_);
    axisI_->setVisible(!logCurrent_);
}

void ChartPanel::applyTicks()
{
    // kMinTicks to kMaxTicks labels on each axis, whatever the zoom.
    for (QValueAxis* axis : {axisV_, axisI_, axisP_}) {
        const double step = tickStep(axis->min(), axis->max());
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);  // zero on a grid line whenever it is in view
        axis->setTickInterval(step);
        axis->setLabelFormat(QStringLiteral("%.%1f").arg(tickDecimals(step)));
    }
}

void ChartPanel::refreshLegend()
{
    std::vector<bool> shown;
    for (const LegendEntry& e : legend_) {
        const bool visible = hidden_.count(e.name) == 0;
        e.series->setVisible(visible);
        shown.push_back(visible);
    }
    legendList_->setEntries(legend_, shown);
}

void ChartPanel::setSeriesShown(int row, bool shown)
{
    if (row < 0 || row >= static_cast<int>(legend_.size())) return;
    const LegendEntry& e = legend_[static_cast<std::size_t>(row)];
    if (shown)
        hidden_.erase(e.name);
    else
        hidden_.insert(e.name);
    e.series->setVisible(shown);
    refreshCursorSeries();
    QListWidgetItem* item = legendList_->item(row);
    if (item && (item->checkState() == Qt::Checked) != shown) {
        const QSignalBlocker quiet(legendList_);
        item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
    }
}

void ChartPanel::applySlider()
{
    if (!sliderActive_ || !sliderSeries_) return;
    const double value = model_.sliderValue(pendingSlider_);
    const int parameter = model_.familyRange().parameter;
    const QString text = QString::fromStdString(parameterValueText(parameter, value, 4));
    emit sliderValueShown(text);
    sliderSeries_->setName(SeriesNames::slider(model_, value));
    const auto solved = model_.sliderCurve(value);
    if (!solved) {
        sliderSeries_->clear();
        cursor_.clearSliderCurrents();
        emit message(tr("The slider's value cannot be solved: %1").arg(messageString(solved.why())), true);
        return;
    }
    const std::vector<double>& V = solved->V;
    const std::vector<double>& I = solved->I;
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(V.size()));
    for (std::size_t i = 0; i < V.size(); ++i) {
        const double y = drawn(I[i]);
        if (std::isfinite(y) && (!logCurrent_ || y > 0)) points.append(QPointF(V[i], y));
    }
    sliderSeries_->replace(points);
    cursor_.setSliderCurve(V, I, sliderSeries_->name().toStdString());
}

void ChartPanel::refreshCursorSeries()
{
    // The curves first, then what is drawn as sparse markers over them (the
    // measured points, the maximum power point); the legacy points lie as
    // densely as the curves.
    std::vector<Series> curves, markers;
    const std::string measured = SeriesNames::measured(model_).toStdString();
    for (Series& s : modelSeries(false)) (s.name == measured ? markers : curves).push_back(std::move(s));
    std::optional<Series> slider;
    if (sliderSeries_ && sliderSeries_->isVisible()) slider = Series{sliderSeries_->name().toStdString(), model_.sweepV(), {}};
    const ReferenceFigures& f = model_.reference().figures;
    const QString mpp = SeriesNames::maximumPower();
    if (f.Vmp && f.Imp && !model_.reference().V.empty() && !hidden_.count(mpp))
        markers.push_back({mpp.toStdString(), {*f.Vmp}, {*f.Imp}});
    cursor_.setSeries(std::move(curves), std::move(slider), std::move(markers));
}

void ChartPanel::showReadout(const QPointF& position, bool inside)
{
    emit readoutChanged(cursor_.show(position, inside, {logCurrent_, unit_, powerScale_}));
}

std::vector<Series> ChartPanel::modelSeries(bool withSlider) const
{
    // From the model, for its exact doubles (the chart holds scaled ones),
    // under the legend's names; the power curves are V times these.
    std::optional<int> slider;
    if (withSlider && sliderActive_ && sliderSeries_ && !hidden_.count(tr("slider"))) slider = pendingSlider_;
    std::vector<Series> shown;
    for (Series& s : analysis::modelSeries(model_, slider))
        if (!hidden_.count(QString::fromStdString(s.name))) shown.push_back(std::move(s));
    return shown;
}

}  // namespace brenvik::analysis
