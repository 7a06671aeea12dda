// The analysis window's chart: its series in the one palette of
// chartstyle.h, the axes with nice ticks, the legend list, the figures
// table and the crosshair readout.
#include <QChart>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTableWidget>
#include <QToolButton>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "app/analysis/analysiswindow.h"
#include "app/analysis/translations.h"

namespace brenvik::analysis {

namespace {

// Seven significant digits. NaN and infinity become a dash, so a figure that came out unusable
// looks different from an absent one, which the overload below turns into an empty cell.
QString number(double v) { return std::isfinite(v) ? QString::number(v, 'g', 7) : QStringLiteral("—"); }
QString number(const std::optional<double>& v) { return v ? number(*v) : QString(); }

// Grid lines a fresh axis aims for: about five intervals.
constexpr int kTickIntervals = 5;
// Head room above the largest current or power: 10 %.
constexpr double kHeadRoom = 1.1;
// Volts shown when nothing gives a voltage range.
constexpr double kDefaultVMax = 0.8;
// Current scale when nothing shows a photocurrent: 5 mA.
constexpr double kDefaultTop = 0.005;

// Largest current (A) and voltage range of what is shown.
struct Extent {
    // These defaults hold until the first point arrives. The top starts at zero, so a curve with
    // nothing but negative currents leaves it at zero.
    double top = 0, vMin = 0, vMax = kDefaultVMax;
    bool anyV = false;
    // Widens the extent by one curve, up to the shorter of the two vectors; an empty curve changes
    // nothing. A point with a non-finite current still counts for the voltage range.
    void take(const std::vector<double>& V, const std::vector<double>& I)
    {
        for (std::size_t i = 0; i < V.size() && i < I.size(); ++i) {
            if (std::isfinite(I[i])) top = std::max(top, I[i]);
            // The first point replaces the default range instead of widening it: data from 0.2 to
            // 0.5 V gives exactly that, not 0 to 0.8 V.
            if (!anyV) vMin = vMax = V[i];
            anyV = true;
            vMin = std::min(vMin, V[i]);
            vMax = std::max(vMax, V[i]);
        }
    }
};

}  // namespace

// Builds one line and its legend entry together, so legend rows keep the order of the calls. The
// pointer returned belongs to the chart and dies with the next removeAllSeries().
QLineSeries* AnalysisWindow::addLine(const Series& s, const LineStyle& style, bool power)
{
    auto* series = new QLineSeries;
    series->setName(QString::fromStdString(s.name));
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(s.V.size()));
    for (std::size_t i = 0; i < s.V.size() && i < s.I.size(); ++i) {
        // The series holds amperes whichever axis it goes to, and power is formed here: 0.5 V at
        // 0.03 A with a scale of 1000 plots at 15 mW.
        const double y = power ? s.V[i] * s.I[i] * powerScale_ : s.I[i] * unit_.scale;
        // A non-finite point is dropped, so the line joins its two neighbours directly.
        if (std::isfinite(y)) points.append(QPointF(s.V[i], y));
    }
    series->replace(points);
    series->setPen(QPen(style.colour, style.width, style.style));
    // The chart takes ownership here. The axes can be attached after this and not before, as a
    // series must be in the same chart as its axis.
    chart_->addSeries(series);
    series->attachAxis(axisV_);
    series->attachAxis(power ? axisP_ : axisI_);
    legend_.push_back({series->name(), style.colour, style.width, style.style, false, false, series});
    return series;
}

void AnalysisWindow::addDots(const Series& s, const QColor& colour, qreal size, bool hollow)
{
    auto* dots = new QScatterSeries;
    dots->setName(QString::fromStdString(s.name));
    dots->setMarkerSize(size);
    // A hollow dot has a transparent fill, so its outline alone carries the colour and gets the
    // thicker pen.
    dots->setColor(hollow ? QColor(Qt::transparent) : colour);
    dots->setBorderColor(colour);
    QPen outline(colour, hollow ? 1.2 : 0.5);
    dots->setPen(outline);
    QList<QPointF> points;
    for (std::size_t i = 0; i < s.V.size() && i < s.I.size(); ++i)
        if (std::isfinite(s.I[i])) points.append({s.V[i], s.I[i] * unit_.scale});
    dots->replace(points);
    chart_->addSeries(dots);
    dots->attachAxis(axisV_);
    dots->attachAxis(axisI_);
    legend_.push_back({dots->name(), colour, 1.2, Qt::SolidLine, true, hollow, dots});
}

void AnalysisWindow::rebuildChart()
{
    // This deletes the series objects, so the slider pointer and the legend's series pointers are
    // dropped right after it, before anything can use them.
    chart_->removeAllSeries();
    sliderSeries_ = nullptr;
    legend_.clear();
    // Must come before any series is added: addLine() and addDots() multiply by the unit and power
    // scale chosen here.
    scaleCurrents();
    QStringList skipped;
    // Family first and the press last, so that the press's curves lie on top.
    addFamilySeries(skipped);
    addPinSeries();
    addMeasuredSeries();
    addPressSeries();
    addPowerSeries();
    // Added empty, to give the slider its place in the chart and the legend. applySlider() below
    // fills it with points.
    if (sliderActive_)
        sliderSeries_ = addLine({tr("slider").toStdString(), {}, {}}, {palette::kSlider, 2.5, Qt::SolidLine});
    setAxisRanges();
    // Needs the complete legend, and hides again the series whose names were hidden before the
    // rebuild.
    refreshLegend();
    if (!skipped.isEmpty())
        showMessage(tr("Left out the values the reference cannot solve: %1").arg(skipped.join(QStringLiteral("; "))), true);
    refreshTable();
    if (sliderActive_) applySlider();  // the new slider series, in the new unit
    view_->refreshCrosshair();
}

// Chooses the current unit, the voltage range and the top current from the press, the reference,
// the pins, the family and the measured points. The slider's curve does not count, so dragging
// leaves the axes still. Hidden series do count, so hiding one does not rescale the chart.
void AnalysisWindow::scaleCurrents()
{
    Extent e;
    e.take(model_.legacySeries().V, model_.legacySeries().I);
    e.take(model_.reference().V, model_.reference().I);
    for (const Pin& p : model_.pins()) e.take(p.reference.V, p.reference.I);
    for (const FamilyCurve& f : model_.familyCurves()) e.take(f.curve.V, f.curve.I);
    const Series measured = model_.measuredSeries();
    e.take(measured.V, measured.I);
    unit_ = currentUnitFor(e.top);
    powerScale_ = unit_.scale;  // mW with mA, W with A
    axisI_->setTitleText(tr("current I [%1]").arg(QLatin1String(unit_.name)));
    axisP_->setTitleText(tr("power P [%1]").arg(unit_.scale == 1.0 ? QStringLiteral("W") : QStringLiteral("mW")));
    const double step = niceStep(e.vMax - e.vMin, kTickIntervals);
    // Rounds both ends outward to whole steps: with a step of 0.2, data from -0.05 to 0.65 V shows
    // -0.2 to 0.8 V.
    axisV_->setRange(std::floor(e.vMin / step) * step, std::ceil(e.vMax / step) * step);
    // Kept in amperes and above zero, because setAxisRanges() derives a step from it and divides
    // by that step.
    currentTop_ = e.top > 0 ? e.top : kDefaultTop;
}

void AnalysisWindow::addFamilySeries(QStringList& skipped)
{
    const auto& family = model_.familyCurves();
    for (std::size_t k = 0; k < family.size(); ++k) {
        const FamilyCurve& f = family[k];
        const std::string name = parameterValueText(model_.familyRange().parameter, f.value, kFamilyNameDigits);
        // A member with an error gets no line; its name goes back to rebuildChart(), which lists
        // all such names in one message.
        if (!f.curve.error.empty()) {
            skipped << QString::fromStdString(name);
            continue;
        }
        // Position in the family as 0 to 1: five members get 0, 0.25, 0.5, 0.75 and 1. A skipped
        // member keeps its place, so the others' colours do not shift. A single member takes 0,
        // which avoids dividing zero by zero.
        const double t = family.size() > 1 ? static_cast<double>(k) / static_cast<double>(family.size() - 1) : 0.0;
        addLine({name, f.curve.V, f.curve.I}, {familyColour(t), 1.3, Qt::SolidLine});
    }
}

void AnalysisWindow::addPinSeries()
{
    for (const Pin& p : model_.pins())
        addLine({pinLabel(p).toStdString(), p.reference.V, p.reference.I}, pinStyle(p.number));
}

void AnalysisWindow::addMeasuredSeries()
{
    const Series measured = model_.measuredSeries();
    if (!measured.V.empty())
        addDots({tr("measured %1").arg(QString::fromStdString(model_.measuredName())).toStdString(), measured.V, measured.I},
                palette::kMeasured, 7, true);
    const Series fitted = model_.fittedSeries();
    if (!fitted.V.empty()) addLine({tr("fit").toStdString(), fitted.V, fitted.I}, {palette::kFit, 2.0, Qt::SolidLine});
}

void AnalysisWindow::addPressSeries()
{
    // The legacy points wait for a press, but the reference curve below is drawn whenever it has
    // points, even before the first Start.
    if (model_.press().pressed()) {
        Series legacy = model_.legacySeries();
        legacy.name = tr("legacy points").toStdString();
        addDots(legacy, palette::kLegacy, 4, false);
    }
    const ReferenceCurve& ref = model_.reference();
    if (ref.V.empty()) return;
    addLine({tr("reference curve (exact)").toStdString(), ref.V, ref.I}, {palette::kReference, 1.5, Qt::DashLine});
    // The marker needs both coordinates; either figure may be absent.
    if (ref.figures.Vmp && ref.figures.Imp) {
        auto* mpp = new QScatterSeries;
        mpp->setName(tr("maximum power point (reference)"));
        mpp->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
        mpp->setMarkerSize(9);
        mpp->setColor(palette::kMaximumPower);
        mpp->setBorderColor(palette::kMaximumPower);
        mpp->append(*ref.figures.Vmp, *ref.figures.Imp * unit_.scale);
        chart_->addSeries(mpp);
        mpp->attachAxis(axisV_);
        mpp->attachAxis(axisI_);
        legend_.push_back({mpp->name(), palette::kMaximumPower, 1.2, Qt::SolidLine, true, false, mpp});
    }
}

// Passes the currents on unchanged, since addLine() multiplies them by the voltage itself. While
// power is off, these lines have no legend rows either.
void AnalysisWindow::addPowerSeries()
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

void AnalysisWindow::setAxisRanges()
{
    // Current and power share zero: each axis runs from one step below zero
    // to its top, and the power axis is the current axis times one factor.
    const double top = currentTop_ * unit_.scale * kHeadRoom;
    // For example, a top of 35 mA becomes 38.5 with head room; if the step is 10, the axis runs
    // from -10 to 40.
    const double stepI = niceStep(top, kTickIntervals);
    const double iMax = std::ceil(top / stepI) * stepI;
    axisI_->setRange(-stepI, iMax);
    double pTop = 0;
    if (model_.reference().figures.Pmax) pTop = *model_.reference().figures.Pmax;
    if (model_.press().completed) pTop = std::max(pTop, model_.press().figures.Pmax);
    // Written as a negation so that NaN takes the fallback too. With the default top this gives
    // 0.005 A times 0.8 V, or 4 mW.
    if (!(pTop > 0)) pTop = currentTop_ * kDefaultVMax;
    // Continuing the example, 0.02 W gives 20 * 1.1 / 40 = 0.55 mW per mA, so the power axis runs
    // from -5.5 to 22 and its zero lies level with the current's zero.
    const double factor = pTop * powerScale_ * kHeadRoom / iMax;  // power per current unit
    axisP_->setRange(-stepI * factor, iMax * factor);
    axisP_->setVisible(powerShown_);
    applyTicks();
}

// Works from the ranges the axes have now, so it must follow any change of range. Each axis gets
// its own step, and power ticks need not line up with current ticks.
void AnalysisWindow::applyTicks()
{
    for (QValueAxis* axis : {axisV_, axisI_, axisP_}) {
        const double step = niceStep(axis->max() - axis->min(), kTickIntervals);
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);  // zero on a grid line whenever it is in view
        axis->setTickInterval(step);
        // Two decimals, for instance, make the format "%.2f".
        axis->setLabelFormat(QStringLiteral("%.%1f").arg(stepDecimals(step)));
    }
}

void AnalysisWindow::refreshLegend()
{
    std::vector<bool> shown;
    for (const LegendEntry& e : legend_) {
        // Visibility is remembered by name because the series objects are replaced at every
        // rebuild.
        const bool visible = hidden_.count(e.name) == 0;
        e.series->setVisible(visible);
        shown.push_back(visible);
    }
    legendList_->setEntries(legend_, shown);
}

void AnalysisWindow::setSeriesShown(int row, bool shown)
{
    if (row < 0 || row >= static_cast<int>(legend_.size())) return;
    const LegendEntry& e = legend_[static_cast<std::size_t>(row)];
    if (shown)
        hidden_.erase(e.name);
    else
        hidden_.insert(e.name);
    e.series->setVisible(shown);
    QListWidgetItem* item = legendList_->item(row);
    // When the user's click on the box led here, the states already agree. Otherwise the box is
    // corrected with the list's signals blocked, so the correction is not reported as another
    // click.
    if (item && (item->checkState() == Qt::Checked) != shown) {
        const QSignalBlocker quiet(legendList_);
        item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
    }
}

void AnalysisWindow::fillTableRow(int row, const QString& label, const PressRecord& press, const ReferenceCurve& ref)
{
    table_->setItem(row, kNameColumn, new QTableWidgetItem(label));
    for (int i = 0; i < kFieldCount; ++i)
        table_->setItem(row, kLegacyFigureColumn + i,
                        new QTableWidgetItem(press.completed ? QString::fromStdString(press.resultTexts[i]) : QString()));
    QString error;
    // A press that did not complete shows its error kind, with the full message as tooltip.
    // Without any press, both the figures and this cell stay blank.
    if (press.pressed() && !press.completed) error = QString::fromStdString(press.errorKind);
    auto* errorItem = new QTableWidgetItem(error);
    if (!error.isEmpty()) errorItem->setToolTip(QString::fromStdString(press.errorMessage));
    table_->setItem(row, kErrorColumn, errorItem);
    const ReferenceFigures& f = ref.figures;
    // The order must match the columns that start at kReferenceColumn.
    const std::optional<double> values[kReferenceFigureCount] = {f.Voc, f.Isc, f.Vmp, f.Pmax, f.FF, f.efficiency};
    for (int i = 0; i < kReferenceFigureCount; ++i)
        table_->setItem(row, kReferenceColumn + i, new QTableWidgetItem(number(values[i])));
}

// Row 0 is the current press and pin r sits in row r + 1. The table owns the items and buttons and
// deletes those it replaces.
void AnalysisWindow::refreshTable()
{
    const auto& pins = model_.pins();
    table_->setRowCount(static_cast<int>(pins.size()) + 1);
    const PressRecord& press = model_.press();
    fillTableRow(0, press.pressed() ? tr("current (last Start)") : tr("current (no Start yet: start-up values)"), press,
                 model_.reference());
    table_->setCellWidget(0, kRemoveColumn, nullptr);
    table_->setItem(0, kRemoveColumn, new QTableWidgetItem);
    for (int r = 0; r < static_cast<int>(pins.size()); ++r) {
        const Pin& p = pins[static_cast<std::size_t>(r)];
        fillTableRow(r + 1, pinLabel(p), p.press, p.reference);
        table_->item(r + 1, kNameColumn)->setForeground(pinStyle(p.number).colour);
        auto* remove = new QToolButton;
        remove->setText(QStringLiteral("×"));
        describe(remove, tr("Remove pin %1").arg(p.number), tr("Remove this pin (Ctrl+Z brings it back)"));
        // The button captures the pin's number, not its row, because rows move up when an earlier
        // pin is removed.
        const int number = p.number;
        connect(remove, &QToolButton::clicked, this, [this, number] { removePinNumbered(number); });
        table_->setCellWidget(r + 1, kRemoveColumn, remove);
    }
    table_->resizeColumnsToContents();
}

// Recomputes the slider's curve for the pending position and swaps its points in place, without
// rebuilding the chart.
void AnalysisWindow::applySlider()
{
    if (!sliderActive_ || !sliderSeries_) return;
    const double value = model_.sliderValue(pendingSlider_);
    const int parameter = model_.familyRange().parameter;
    const QString text = QString::fromStdString(parameterValueText(parameter, value, 4));
    sliderValue_->setText(text);
    // Renames the series but not its legend entry, whose name was copied when the line was added.
    // The key used for hiding therefore stays the same as the value moves.
    sliderSeries_->setName(tr("slider: %1").arg(text));
    std::vector<double> I;
    const Message error = model_.sliderReason(value, I);
    if (!error.empty()) {
        // Clears the old curve so that it does not stand under the new value's name.
        sliderSeries_->clear();
        showMessage(tr("The slider's value cannot be solved: %1").arg(messageString(error)), true);
        return;
    }
    const std::vector<double>& V = model_.sweepV();
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(V.size()));
    // Relies on one current for every sweep voltage; the loop checks V's length alone.
    for (std::size_t i = 0; i < V.size(); ++i) {
        const double y = I[i] * unit_.scale;
        if (std::isfinite(y)) points.append(QPointF(V[i], y));
    }
    sliderSeries_->replace(points);
}

void AnalysisWindow::updateReadout(const QPointF& position, bool inside)
{
    const QString powerUnit = unit_.scale == 1.0 ? QStringLiteral("W") : QStringLiteral("mW");
    if (!inside) {
        readout_->setText(powerShown_ ? tr("V = —   I = —   P = —") : tr("V = —   I = —"));
        return;
    }
    // What the lines point at: the vertical one at the voltage axis, the
    // horizontal one at the current axis (left) and the power axis (right).
    const QRectF area = chart_->plotArea();
    const double fx = (position.x() - area.left()) / area.width();
    // Measured from the bottom, because screen y grows downwards.
    const double fy = (area.bottom() - position.y()) / area.height();
    // Maps a fraction of the plot area to an axis value: 0.5 on an axis from -10 to 40 reads 15.
    auto at = [](const QValueAxis* a, double f) { return a->min() + f * (a->max() - a->min()); };
    // Two decimals more than the tick labels, so the readout gets finer as the tick step shrinks.
    auto digits = [](const QValueAxis* a) { return stepDecimals(a->tickInterval()) + 2; };
    QString text = tr("V = %1 V   I = %2 %3")
                       .arg(QString::number(at(axisV_, fx), 'f', digits(axisV_)),
                            QString::number(at(axisI_, fy), 'f', digits(axisI_)), QLatin1String(unit_.name));
    if (powerShown_) text += tr("   P = %1 %2").arg(QString::number(at(axisP_, fy), 'f', digits(axisP_)), powerUnit);
    readout_->setText(text);
}

}  // namespace brenvik::analysis
