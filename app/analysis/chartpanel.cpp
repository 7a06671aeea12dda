#include "app/analysis/chartpanel.h"

#include <QChart>
#include <QHBoxLayout>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QScatterSeries>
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
// The legend list takes the width of its longest name, up to this share
// of the panel's.
constexpr double kLegendShare = 0.4;

}  // namespace

ChartPanel::ChartPanel(const AnalysisModel& model, QWidget* parent)
    : QWidget(parent), model_(model), chart_(new QChart), axes_(chart_), axisV_(axes_.voltage), axisI_(axes_.current),
      axisP_(axes_.power), axisLogI_(axes_.logCurrent), sliderTimer_(new QTimer(this)),
      view_(new ChartView(chart_, this)), cursor_(view_, axisV_, axisI_, axisLogI_), legend_(new LegendList)
{
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->legend()->hide();  // the legend list beside the chart names every series
    connect(&axes_, &ChartAxes::rangeChanged, view_, &ChartView::refreshCrosshair);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    view_->setMinimumSize(kMinimumChart);
    view_->setFrameShape(QFrame::NoFrame);
    describe(view_, tr("I–V chart"),
             tr("Current against voltage; + and − zoom, the arrows pan, 0 shows all, the pointer shows a crosshair"));
    view_->viewport()->setFocusPolicy(Qt::NoFocus);  // one Tab stop: the view
    view_->setToolTip(QString());  // a tooltip would cover the curves; the hint below says it
    connect(view_, &ChartView::viewReset, &axes_, &ChartAxes::showAll);
    connect(view_, &ChartView::pointerMoved, this, [this](const QPointF& p, bool in) { showReadout(p, in); });
    LegendList* legendList = legend_.list();
    describe(legendList, tr("Legend"), tr("Every series of the chart; uncheck one to hide it"));
    connect(legendList, &LegendList::shownChanged, this, [this](int row, bool shown) { setSeriesShown(row, shown); });
    row->addWidget(view_, 1);
    row->addWidget(legendList);

    // Slider moves are coalesced: the curve is solved once per pass of the
    // event loop, for the latest position only.
    sliderTimer_->setSingleShot(true);
    sliderTimer_->setInterval(0);
    connect(sliderTimer_, &QTimer::timeout, this, [this] { applySlider(); });
}

void ChartPanel::resizeEvent(QResizeEvent* event)
{
    LegendList* list = legend_.list();
    list->setMaximumWidth(std::max(list->minimumSizeHint().width(), static_cast<int>(width() * kLegendShare)));
    QWidget::resizeEvent(event);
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

QLineSeries* ChartPanel::addLine(const Series& s, const LineStyle& style, bool power, const QString& key)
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
    legend_.add({series->name(), style.colour, style.width, style.style, false, false, series}, key);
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
    legend_.add({dots->name(), colour, 1.2, Qt::SolidLine, true, hollow, dots});
}

void ChartPanel::rebuild(View view)
{
    // A view the user zoomed, panned or typed stays (in the new unit).
    const ChartAxes::Ranges before = axes_.ranges();
    const double unitBefore = unit_.scale;
    // Attaching series sets the axes' ranges too: none of it is the user's.
    const auto ours = axes_.chartsOwn();
    chart_->removeAllSeries();
    sliderSeries_ = nullptr;
    sliderPower_ = nullptr;
    legend_.clear();
    scaleCurrents();
    QStringList skipped;
    // Family first and the press last, so that the press's curves lie on top.
    addFamilySeries(skipped);
    addPinSeries();
    addMeasuredSeries();
    addPressSeries();
    addPowerSeries();
    if (sliderActive_) {
        // Named by its value (applySlider), first by the longest it takes
        // at the range's ends, so the legend's width stays as it moves;
        // hidden as "slider".
        std::string name = SeriesNames::slider(model_, model_.sliderValue(0)).toStdString();
        if (const std::string end = SeriesNames::slider(model_, model_.sliderValue(kSliderSteps)).toStdString();
            end.size() > name.size())
            name = end;
        sliderSeries_ = addLine({name, {}, {}}, {palette::kSlider, 2.5, Qt::SolidLine}, false, tr("slider"));
        if (powerShown_)
            sliderPower_ = addLine({powerName(name), {}, {}}, powerStyle(palette::kSlider), true, tr("P slider"));
    }
    setAxisRanges();
    {
        if (axes_.userZoomed()) {
            const double f = unit_.scale / unitBefore;
            axisV_->setRange(before.v0, before.v1);
            axisI_->setRange(before.i0 * f, before.i1 * f);
            axisP_->setRange(before.p0 * f, before.p1 * f);
            axisLogI_->setRange(before.l0 * f, before.l1 * f);
        } else if (view == View::Measured && !model_.measuredPoints().empty()) {
            // Just read or fitted: the measured curve fills the chart.
            const ViewRange r = viewRangeOf({model_.measuredSeries(), model_.fittedSeries()}, unit_.scale);
            const double factor = (axes_.full.p1 - axes_.full.p0) / (axes_.full.i1 - axes_.full.i0);
            axisV_->setRange(r.v0, r.v1);
            axisI_->setRange(r.i0, r.i1);
            axisP_->setRange(r.i0 * factor, r.i1 * factor);
            const LogRange decades = logCurrentRange({model_.measuredSeries()});
            axisLogI_->setRange(decades.low * unit_.scale, decades.high * unit_.scale);
        }
    }
    axes_.applyTicks();
    legend_.apply();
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
    axes_.full.v0 = r.v0;
    axes_.full.v1 = r.v1;
    axes_.full.i0 = r.i0;
    axes_.full.i1 = r.i1;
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
        legend_.add({mpp->name(), palette::kMaximumPower, 1.2, Qt::SolidLine, true, false, mpp});
    }
}

void ChartPanel::addPowerSeries()
{
    if (!powerShown_) return;
    // Every cell's P = V·I, in the order of the current curves: the
    // family's, the pins', then the press's on top.
    const auto& family = model_.familyCurves();
    for (std::size_t k = 0; k < family.size(); ++k) {
        const FamilyCurve& f = family[k];
        if (!f.curve.error.empty()) continue;
        const double t = family.size() > 1 ? static_cast<double>(k) / static_cast<double>(family.size() - 1) : 0.0;
        addLine({powerName(SeriesNames::family(model_, f.value)), f.curve.V, f.curve.I}, powerStyle(familyColour(t)), true);
    }
    for (const Pin& p : model_.pins())
        addLine({powerName(pinLabel(p).toStdString()), p.reference.V, p.reference.I}, powerStyle(pinStyle(p.number).colour), true);
    const ReferenceCurve& ref = model_.reference();
    if (model_.press().pressed()) {
        Series p = model_.legacySeries();
        p.name = tr("P legacy").toStdString();
        addLine(p, {palette::kLegacy, palette::kLegacyPowerWidth, Qt::SolidLine}, true);
    }
    if (!ref.V.empty()) addLine({tr("P reference").toStdString(), ref.V, ref.I}, powerStyle(palette::kReference), true);
}

std::string ChartPanel::powerName(const std::string& name) const
{
    return tr("P %1").arg(QString::fromStdString(name)).toStdString();
}

void ChartPanel::setAxisRanges()
{
    // Current and power share zero: each axis runs from one step below zero
    // to its top, and the power axis is the current axis times one factor.
    double pTop = 0;
    if (model_.reference().figures.Pmax) pTop = *model_.reference().figures.Pmax;
    if (model_.press().completed) pTop = std::max(pTop, model_.press().figures.Pmax);
    // The pins' and the family's power curves under the top too.
    for (const Pin& p : model_.pins()) pTop = std::max(pTop, p.reference.figures.Pmax.value_or(0));
    for (const FamilyCurve& f : model_.familyCurves()) pTop = std::max(pTop, f.curve.figures.Pmax.value_or(0));
    if (!(pTop > 0)) pTop = currentTop_ * kDefaultVMax;
    const double factor = pTop * powerScale_ * kHeadRoom / axes_.full.i1;  // power per current unit
    axes_.full.p0 = axes_.full.i0 * factor;
    axes_.full.p1 = axes_.full.i1 * factor;
    const LogRange decades = logCurrentRange(modelSeries(false));
    axes_.full.l0 = decades.low * unit_.scale;
    axes_.full.l1 = decades.high * unit_.scale;
    axes_.setRanges(axes_.full);
    axisP_->setVisible(powerShown_);
    axisLogI_->setTitleText(tr("|current| |I| [%1]").arg(QLatin1String(unit_.name)));
    axisLogI_->setVisible(logCurrent_);
    axisI_->setVisible(!logCurrent_);
}

void ChartPanel::setSeriesShown(int row, bool shown)
{
    if (legend_.setShown(row, shown)) refreshCursorSeries();
}

void ChartPanel::applySlider()
{
    if (!sliderActive_ || !sliderSeries_) return;
    const double value = model_.sliderValue(pendingSlider_);
    const int parameter = model_.familyRange().parameter;
    const QString text = QString::fromStdString(parameterValueText(parameter, value, 4));
    emit sliderValueShown(text);
    // Named by its value on the chart, in the legend and the exports.
    const QString name = SeriesNames::slider(model_, value);
    rename(sliderSeries_, name);
    if (sliderPower_) rename(sliderPower_, QString::fromStdString(powerName(name.toStdString())));
    const auto solved = model_.sliderCurve(value);
    if (!solved) {
        sliderSeries_->clear();
        if (sliderPower_) sliderPower_->clear();
        sliderCurve_ = {};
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
    if (sliderPower_) {
        points.clear();
        for (std::size_t i = 0; i < V.size(); ++i)
            if (const double P = V[i] * I[i] * powerScale_; std::isfinite(P)) points.append(QPointF(V[i], P));
        sliderPower_->replace(points);
    }
    cursor_.setSliderCurve(V, I, name.toStdString());
    sliderCurve_ = *solved;
}

void ChartPanel::rename(QLineSeries* series, const QString& name)
{
    series->setName(name);
    legend_.rename(series, name);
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
    if (sliderSeries_ && sliderSeries_->isVisible())
        slider = Series{sliderSeries_->name().toStdString(), sliderCurve_.V, sliderCurve_.I};
    const ReferenceFigures& f = model_.reference().figures;
    const QString mpp = SeriesNames::maximumPower();
    if (f.Vmp && f.Imp && !model_.reference().V.empty() && !legend_.hides(mpp))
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
    if (withSlider && sliderActive_ && sliderSeries_ && !legend_.hides(tr("slider"))) slider = pendingSlider_;
    std::vector<Series> shown;
    for (Series& s : analysis::modelSeries(model_, slider))
        if (!legend_.hides(QString::fromStdString(s.name))) shown.push_back(std::move(s));
    return shown;
}

}  // namespace brenvik::analysis
