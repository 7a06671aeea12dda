#include "app/safewrite.h"
#include "app/analysis/analysiswindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGraphicsLineItem>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageWriter>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScatterSeries>
#include <QSlider>
#include <QSvgGenerator>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "text/fault.h"
#include "text/numtext.h"
#include "core/errors.h"

namespace brenvik::analysis {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

QString number(double v) { return std::isfinite(v) ? QString::number(v, 'g', 7) : QStringLiteral("—"); }
QString number(const std::optional<double>& v) { return v ? number(*v) : QString(); }

// Distinct colours for pinned curves.
QColor pinColour(int number)
{
    static const QColor colours[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e), QColor(0x2c, 0xa0, 0x2c),
                                     QColor(0xd6, 0x27, 0x28), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
                                     QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f), QColor(0xbc, 0xbd, 0x22),
                                     QColor(0x17, 0xbe, 0xcf), QColor(0x39, 0x3b, 0x79), QColor(0x63, 0x79, 0x39)};
    return colours[(number - 1) % 12];
}

// The smallest of 1, 2, 2.5, 5 times a power of ten that is >= x (> 0).
double niceStep(double x)
{
    if (!(x > 0) || !std::isfinite(x)) return 1;
    const double p = std::pow(10.0, std::floor(std::log10(x)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * p >= x * (1 - 1e-12)) return m * p;
    return 10 * p;
}

constexpr int kLegacyFigureColumn = 1;  // first of the seven legacy figures
constexpr int kErrorColumn = 8;
constexpr int kReferenceColumn = 9;  // Voc, Isc, Vmp, Pmax, FF, efficiency
constexpr int kRemoveColumn = 15;

}  // namespace

// ---------------------------------------------------------------- ChartView

ChartView::ChartView(QChart* chart, QWidget* parent)
    : QChartView(chart, parent), vLine_(new QGraphicsLineItem), hLine_(new QGraphicsLineItem)
{
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::RectangleRubberBand);
    setMouseTracking(true);
    QPen pen(QColor(0x60, 0x60, 0x60), 0, Qt::DashLine);
    for (QGraphicsLineItem* line : {vLine_, hLine_}) {
        line->setPen(pen);
        line->setZValue(100);
        line->hide();
        scene()->addItem(line);
    }
}

void ChartView::placeCrosshair(const QPointF& pos)
{
    const QRectF area = chart()->plotArea();
    const bool inside = area.contains(pos);
    vLine_->setVisible(inside);
    hLine_->setVisible(inside);
    if (inside) {
        vLine_->setLine(pos.x(), area.top(), pos.x(), area.bottom());
        hLine_->setLine(area.left(), pos.y(), area.right(), pos.y());
    }
    emit pointerMoved(pos, inside);
}

void ChartView::wheelEvent(QWheelEvent* event)
{
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0) return;
    const double factor = std::pow(0.8, steps);  // < 1 zooms in
    const QRectF area = chart()->plotArea();
    const QPointF c = mapToScene(event->position().toPoint());
    QRectF r(c.x() - (c.x() - area.left()) * factor, c.y() - (c.y() - area.top()) * factor, area.width() * factor,
             area.height() * factor);
    chart()->zoomIn(r);
    event->accept();
}

void ChartView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton ||
        (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier))) {
        panning_ = true;
        lastPan_ = event->position();
        setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void ChartView::mouseMoveEvent(QMouseEvent* event)
{
    if (panning_) {
        const QPointF d = event->position() - lastPan_;
        lastPan_ = event->position();
        chart()->scroll(-d.x(), d.y());
    }
    placeCrosshair(mapToScene(event->position().toPoint()));
    QChartView::mouseMoveEvent(event);
}

void ChartView::mouseReleaseEvent(QMouseEvent* event)
{
    if (panning_) {
        panning_ = false;
        unsetCursor();
        event->accept();
        return;
    }
    // A right click would zoom out one step; the double click resets instead.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

void ChartView::mouseDoubleClickEvent(QMouseEvent* event)
{
    chart()->zoomReset();
    event->accept();
}

void ChartView::leaveEvent(QEvent* event)
{
    vLine_->hide();
    hLine_->hide();
    emit pointerMoved({}, false);
    QChartView::leaveEvent(event);
}

// -------------------------------------------------------------- ColourScale

ColourScale::ColourScale(QWidget* parent) : QWidget(parent)
{
    setMinimumHeight(36);
    setToolTip(QStringLiteral("ファミリーの色: 青 = 開始値, 赤 = 終了値 (family colour scale)"));
}

QColor ColourScale::colourAt(double t)
{
    return QColor::fromHsvF(static_cast<float>(0.67 * (1.0 - std::clamp(t, 0.0, 1.0))), 0.85f, 0.85f);
}

void ColourScale::setRange(const QString& low, const QString& high, const QString& title)
{
    low_ = low;
    high_ = high;
    title_ = title;
    update();
}

void ColourScale::paintEvent(QPaintEvent*)
{
    if (title_.isEmpty()) return;
    QPainter p(this);
    const QRect bar(4, 2, width() - 8, 14);
    QLinearGradient g(bar.topLeft(), bar.topRight());
    for (int i = 0; i <= 10; ++i) g.setColorAt(i / 10.0, colourAt(i / 10.0));
    p.fillRect(bar, g);
    p.setPen(palette().color(QPalette::WindowText));
    const QRect text(4, 18, width() - 8, height() - 18);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, low_);
    p.drawText(text, Qt::AlignHCenter | Qt::AlignVCenter, title_);
    p.drawText(text, Qt::AlignRight | Qt::AlignVCenter, high_);
}

// ----------------------------------------------------------- AnalysisWindow

AnalysisWindow::AnalysisWindow(AnalysisHost* host, QWidget* parent)
    : QWidget(parent, Qt::Window), host_(host), chart_(new QChart), axisV_(new QValueAxis), axisI_(new QValueAxis),
      axisP_(new QValueAxis), sliderTimer_(new QTimer(this))
{
    setObjectName(QStringLiteral("AnalysisWindow"));
    setWindowTitle(QStringLiteral("I-V解析"));
    view_ = new ChartView(chart_, this);
    buildUi();
    resize(980, 720);

    chooseSaveFile = [this](const QString& caption, const QString& suggested, const QString& filter) {
        return QFileDialog::getSaveFileName(this, caption, suggested, filter);
    };
    chooseOpenFile = [this](const QString& caption, const QString& filter) {
        return QFileDialog::getOpenFileName(this, caption, QString(), filter);
    };

    // Slider moves are coalesced: the curve is solved once per pass of the
    // event loop, for the latest position only.
    sliderTimer_->setSingleShot(true);
    sliderTimer_->setInterval(0);
    connect(sliderTimer_, &QTimer::timeout, this, [this] { applySlider(); });

    pressRecorded();
}

AnalysisWindow::~AnalysisWindow() = default;

void AnalysisWindow::buildUi()
{
    auto* root = new QVBoxLayout(this);

    auto* bar = new QHBoxLayout;
    powerBox_ = new QCheckBox(QStringLiteral("P–V曲線 (電力, 右軸)"));
    powerBox_->setToolTip(QStringLiteral("Show the power P = V I on a second axis"));
    connect(powerBox_, &QCheckBox::toggled, this, [this](bool on) { setPowerShown(on); });
    auto* pinButton = new QPushButton(QStringLiteral("ピン留め"));
    pinButton->setToolTip(QStringLiteral("Keep the current cell's curve (pin)"));
    connect(pinButton, &QPushButton::clicked, this, [this] { pin(); });
    auto* reset = new QPushButton(QStringLiteral("全体表示"));
    reset->setToolTip(QStringLiteral("Reset zoom and pan"));
    connect(reset, &QPushButton::clicked, this, [this] { chart_->zoomReset(); });
    auto* png = new QPushButton(QStringLiteral("PNG保存..."));
    auto* svg = new QPushButton(QStringLiteral("SVG保存..."));
    auto* csv = new QPushButton(QStringLiteral("CSV保存..."));
    csv->setToolTip(QStringLiteral("All shown series as one CSV: series,V [V],I [A]"));
    connect(png, &QPushButton::clicked, this, [this] {
        const QString path = saveTarget(QStringLiteral("グラフをPNGで保存"), QStringLiteral("iv-analysis.png"),
                                        QStringLiteral("PNG (*.png)"));
        if (!path.isEmpty()) exportPng(path);
    });
    connect(svg, &QPushButton::clicked, this, [this] {
        const QString path = saveTarget(QStringLiteral("グラフをSVGで保存"), QStringLiteral("iv-analysis.svg"),
                                        QStringLiteral("SVG (*.svg)"));
        if (!path.isEmpty()) exportSvg(path);
    });
    connect(csv, &QPushButton::clicked, this, [this] {
        const QString path = saveTarget(QStringLiteral("表示中の曲線をCSVで保存"), QStringLiteral("iv-series.csv"),
                                        QStringLiteral("CSV (*.csv)"));
        if (!path.isEmpty()) exportCsv(path);
    });
    bar->addWidget(powerBox_);
    bar->addWidget(pinButton);
    bar->addWidget(reset);
    bar->addStretch();
    bar->addWidget(png);
    bar->addWidget(svg);
    bar->addWidget(csv);
    root->addLayout(bar);

    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->legend()->setAlignment(Qt::AlignBottom);
    axisV_->setTitleText(QStringLiteral("電圧 V [V]"));
    axisI_->setTitleText(QStringLiteral("電流 I [mA]"));
    axisP_->setTitleText(QStringLiteral("電力 P [mW]"));
    chart_->addAxis(axisV_, Qt::AlignBottom);
    chart_->addAxis(axisI_, Qt::AlignLeft);
    chart_->addAxis(axisP_, Qt::AlignRight);
    axisP_->setVisible(false);
    view_->setMinimumSize(600, 380);
    root->addWidget(view_, 1);
    connect(view_, &ChartView::pointerMoved, this, [this](const QPointF& p, bool in) { updateReadout(p, in); });

    readout_ = new QLabel(QStringLiteral("V = —  I = —  P = —"));
    readout_->setToolTip(QStringLiteral("Crosshair readout: voltage, current, power under the pointer"));
    // How the mouse works on the chart, beside the readout (a tooltip over
    // the chart would cover the curves).
    auto* hint = new QLabel(QStringLiteral("ホイール: 拡大縮小　左ドラッグ: 範囲を拡大　中ドラッグ / Ctrl+左ドラッグ: 移動　"
                                           "ダブルクリック: 全体表示"));
    hint->setToolTip(QStringLiteral("wheel: zoom, drag: zoom to rectangle, middle or Ctrl+drag: pan, double click: reset"));
    hint->setStyleSheet(QStringLiteral("color: #606060;"));
    status_ = new QLabel;
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* readoutRow = new QHBoxLayout;
    readoutRow->addWidget(readout_, 1);
    readoutRow->addWidget(hint);
    root->addLayout(readoutRow);
    root->addWidget(status_);

    tabs_ = new QTabWidget;
    table_ = new QTableWidget(0, kRemoveColumn + 1);
    table_->setHorizontalHeaderLabels({QStringLiteral("曲線"), QStringLiteral("旧 Voc [V]"), QStringLiteral("旧 Isc [A]"),
                                       QStringLiteral("旧 Pmax [W]"), QStringLiteral("旧 FF"),
                                       QStringLiteral("旧 効率 [%]"), QStringLiteral("旧 Roc [Ω]"),
                                       QStringLiteral("旧 Rsc [Ω]"), QStringLiteral("エラー"),
                                       QStringLiteral("参照 Voc [V]"), QStringLiteral("参照 Isc [A]"),
                                       QStringLiteral("参照 Vmp [V]"), QStringLiteral("参照 Pmax [W]"),
                                       QStringLiteral("参照 FF"), QStringLiteral("参照 効率 [%]"), QString()});
    table_->horizontalHeaderItem(1)->setToolTip(QStringLiteral("旧 = the Start command's figures (legacy)"));
    table_->horizontalHeaderItem(9)->setToolTip(QStringLiteral("参照 = exact reference figures"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    tabs_->addTab(table_, QStringLiteral("曲線と数値"));
    tabs_->addTab(buildFamilyTab(), QStringLiteral("ファミリー"));
    tabs_->addTab(buildMeasuredTab(), QStringLiteral("測定データ"));
    tabs_->setMaximumHeight(260);
    root->addWidget(tabs_);
}

QWidget* AnalysisWindow::buildFamilyTab()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    familyParameter_ = new QComboBox;
    for (int i = 0; i < kFieldCount; ++i) familyParameter_->addItem(qs(parameterLabel(i)));
    familyParameter_->setCurrentIndex(3);  // Rs
    familyFrom_ = new QLineEdit(QStringLiteral("1"));
    familyTo_ = new QLineEdit(QStringLiteral("100"));
    familyCount_ = new QLineEdit(QStringLiteral("8"));
    familyLog_ = new QCheckBox(QStringLiteral("対数刻み"));
    familyLog_->setChecked(true);
    familyLog_->setToolTip(QStringLiteral("Logarithmic spacing (both ends must be > 0)"));
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("開始値")));
    range->addWidget(familyFrom_);
    range->addWidget(new QLabel(QStringLiteral("終了値")));
    range->addWidget(familyTo_);
    range->addWidget(new QLabel(QStringLiteral("本数")));
    range->addWidget(familyCount_);
    range->addWidget(familyLog_);
    auto* draw = new QPushButton(QStringLiteral("描画"));
    connect(draw, &QPushButton::clicked, this, [this] { drawFamily(); });
    auto* clear = new QPushButton(QStringLiteral("消去"));
    connect(clear, &QPushButton::clicked, this, [this] {
        model_.clearFamily();
        sliderActive_ = false;
        slider_->setEnabled(false);
        scale_->setRange({}, {}, {});
        rebuildChart();
    });
    range->addWidget(draw);
    range->addWidget(clear);
    form->addRow(QStringLiteral("パラメータ"), familyParameter_);
    form->addRow(QStringLiteral("範囲"), range);
    scale_ = new ColourScale;
    form->addRow(QStringLiteral("色"), scale_);
    auto* sliderRow = new QHBoxLayout;
    slider_ = new QSlider(Qt::Horizontal);
    slider_->setRange(0, kSliderSteps);
    slider_->setEnabled(false);
    slider_->setToolTip(QStringLiteral("Moves the parameter over the family's range; the green curve follows"));
    sliderValue_ = new QLabel(QStringLiteral("(先にファミリーを描画)"));
    sliderValue_->setMinimumWidth(200);
    connect(slider_, &QSlider::valueChanged, this, [this](int v) { setSliderPosition(v); });
    sliderRow->addWidget(slider_, 1);
    sliderRow->addWidget(sliderValue_);
    form->addRow(QStringLiteral("スライダー"), sliderRow);
    return page;
}

QWidget* AnalysisWindow::buildMeasuredTab()
{
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    auto* left = new QFormLayout;
    auto* open = new QPushButton(QStringLiteral("CSVを開く..."));
    open->setToolTip(QStringLiteral("Measured curve: header V,I (A) or V,J (A/cm²), or two columns V, I"));
    connect(open, &QPushButton::clicked, this, [this] { openMeasured(); });
    measuredName_ = new QLabel(QStringLiteral("(未読み込み)"));
    left->addRow(open, measuredName_);
    measuredS_ = new QLineEdit;
    measuredT_ = new QLineEdit;
    const char mark = host_ ? host_->decimalMark() : '.';
    measuredS_->setText(qs(fieldTextFor(model_.baseCell().S, mark)));
    measuredT_->setText(qs(fieldTextFor(model_.baseCell().T, mark)));
    left->addRow(QStringLiteral("面積 S [cm²]"), measuredS_);
    left->addRow(QStringLiteral("温度 T [K]"), measuredT_);
    auto* fitButton = new QPushButton(QStringLiteral("フィット"));
    fitButton->setToolTip(QStringLiteral("Fit Jo, Jph, Rs, Rsh, n (Levenberg-Marquardt) with 95 % intervals"));
    connect(fitButton, &QPushButton::clicked, this, [this] { runFit(); });
    send_ = new QPushButton(QStringLiteral("主ウィンドウの入力欄へ"));
    send_->setToolTip(QStringLiteral("Put the fitted values into the main window's fields; then press Start"));
    send_->setEnabled(false);
    connect(send_, &QPushButton::clicked, this, [this] { sendFitToMainWindow(); });
    left->addRow(fitButton, send_);
    layout->addLayout(left);
    fitText_ = new QLabel;
    fitText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fitText_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(fitText_, 1);
    return page;
}

void AnalysisWindow::showMessage(const QString& text, bool error)
{
    status_->setStyleSheet(error ? QStringLiteral("color: #b00000;") : QString());
    status_->setText(text);
}

QString AnalysisWindow::saveTarget(const QString& caption, const QString& suggested, const QString& filter)
{
    return chooseSaveFile ? chooseSaveFile(caption, suggested, filter) : QString();
}

void AnalysisWindow::pressRecorded()
{
    if (host_) model_.setPress(host_->lastPress());
    rebuildChart();
    const PressRecord& press = model_.press();
    if (press.pressed() && !press.completed)
        showMessage(QStringLiteral("最後の Start は %1 で止まりました: 旧来の曲線は描かれた点まで")
                        .arg(qs(press.errorKind)),
                    false);
}

QLineSeries* AnalysisWindow::addLine(const Series& s, const QColor& colour, qreal width, Qt::PenStyle style,
                                     bool power)
{
    auto* series = new QLineSeries;
    series->setName(qs(s.name));
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(s.V.size()));
    for (std::size_t i = 0; i < s.V.size() && i < s.I.size(); ++i) {
        const double y = power ? s.V[i] * s.I[i] * powerScale_ : s.I[i] * unit_.scale;
        if (std::isfinite(y)) points.append(QPointF(s.V[i], y));
    }
    series->replace(points);
    QPen pen(colour, width, style);
    series->setPen(pen);
    chart_->addSeries(series);
    series->attachAxis(axisV_);
    series->attachAxis(power ? axisP_ : axisI_);
    return series;
}

void AnalysisWindow::rebuildChart()
{
    chart_->removeAllSeries();
    sliderSeries_ = nullptr;

    const Series legacy = model_.legacySeries();
    const ReferenceCurve& ref = model_.reference();
    const Series reference{"参照曲線 (厳密解)", ref.V, ref.I};
    const Series measured = model_.measuredSeries();
    const Series fitted = model_.fittedSeries();

    // The scale: the largest photocurrent of what is shown.
    double top = 0, vMin = 0, vMax = 0.8;
    bool anyV = false;
    auto take = [&](const Series& s) {
        for (std::size_t i = 0; i < s.V.size() && i < s.I.size(); ++i) {
            if (std::isfinite(s.I[i])) top = std::max(top, s.I[i]);
            if (!anyV) {
                vMin = vMax = s.V[i];
                anyV = true;
            }
            vMin = std::min(vMin, s.V[i]);
            vMax = std::max(vMax, s.V[i]);
        }
    };
    take(legacy);
    take(reference);
    for (const Pin& p : model_.pins()) take({"", p.reference.V, p.reference.I});
    for (const FamilyCurve& f : model_.familyCurves()) take({"", f.curve.V, f.curve.I});
    take(measured);
    if (!(top > 0)) top = 0.005;
    unit_ = currentUnitFor(top);
    powerScale_ = unit_.scale;  // mW with mA, W with A
    axisI_->setTitleText(QStringLiteral("電流 I [%1]").arg(QLatin1String(unit_.name)));
    axisP_->setTitleText(QStringLiteral("電力 P [%1]").arg(unit_.scale == 1.0 ? QStringLiteral("W") : QStringLiteral("mW")));

    // Family first, so that the press's curves stay on top.
    const auto& family = model_.familyCurves();
    QStringList skipped;
    for (std::size_t k = 0; k < family.size(); ++k) {
        const FamilyCurve& f = family[k];
        const std::string name = parameterValueText(model_.familyRange().parameter, f.value);
        if (!f.curve.error.empty()) {
            skipped << qs(name);
            continue;
        }
        const double t = family.size() > 1 ? static_cast<double>(k) / (family.size() - 1) : 0.0;
        QLineSeries* s = addLine({name, f.curve.V, f.curve.I}, ColourScale::colourAt(t), 1.2, Qt::SolidLine);
        // The legend names the ends; the colour bar tells the rest.
        if (k != 0 && k + 1 != family.size())
            for (QLegendMarker* m : chart_->legend()->markers(s)) m->setVisible(false);
    }
    for (const Pin& p : model_.pins()) {
        if (!p.reference.V.empty())
            addLine({p.label, p.reference.V, p.reference.I}, pinColour(p.number), 1.5, Qt::SolidLine);
        else
            addLine({p.label + " (旧来)", {}, {}}, pinColour(p.number), 1.5, Qt::DotLine);
    }
    if (!measured.V.empty()) {
        auto* dots = new QScatterSeries;
        dots->setName(qs(measured.name));
        dots->setMarkerSize(6);
        dots->setColor(QColor(0x30, 0x30, 0x30));
        dots->setBorderColor(QColor(0x30, 0x30, 0x30));
        QList<QPointF> pts;
        for (std::size_t i = 0; i < measured.V.size(); ++i) pts.append({measured.V[i], measured.I[i] * unit_.scale});
        dots->replace(pts);
        chart_->addSeries(dots);
        dots->attachAxis(axisV_);
        dots->attachAxis(axisI_);
    }
    if (!fitted.V.empty()) addLine(fitted, QColor(0xd0, 0x60, 0x00), 2.0, Qt::SolidLine);

    if (model_.press().pressed()) addLine(legacy, QColor(0xe0, 0x00, 0x00), 3.0, Qt::SolidLine);
    if (!ref.V.empty()) {
        addLine(reference, QColor(0x00, 0x40, 0xd0), 1.5, Qt::DashLine);
        if (ref.figures.Vmp && ref.figures.Imp) {
            auto* mpp = new QScatterSeries;
            mpp->setName(QStringLiteral("最大電力点 (参照)"));
            mpp->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
            mpp->setMarkerSize(10);
            mpp->setColor(QColor(0x00, 0x40, 0xd0));
            mpp->append(*ref.figures.Vmp, *ref.figures.Imp * unit_.scale);
            chart_->addSeries(mpp);
            mpp->attachAxis(axisV_);
            mpp->attachAxis(axisI_);
        }
    }
    if (powerShown_) {
        if (model_.press().pressed()) {
            Series p = legacy;
            p.name = "P 旧来";
            addLine(p, QColor(0xe0, 0x80, 0x80), 1.2, Qt::DotLine, true);
        }
        if (!ref.V.empty()) addLine({"P 参照", ref.V, ref.I}, QColor(0x80, 0xa0, 0xe0), 1.2, Qt::DotLine, true);
    }
    if (sliderActive_) {
        sliderSeries_ = addLine({"スライダー", {}, {}}, QColor(0x00, 0xa0, 0x40), 2.0, Qt::SolidLine);
    }

    axisV_->setRange(vMin, vMax);
    axisV_->applyNiceNumbers();
    // Current and power share the grid: one step below zero, `steps` above,
    // so both zeros lie on the same line.
    const double stepI = niceStep(top * unit_.scale * 1.1 / 5);
    const int steps = std::max(1, static_cast<int>(std::ceil(top * unit_.scale * 1.1 / stepI)));
    axisI_->setRange(-stepI, steps * stepI);
    axisI_->setTickCount(steps + 2);
    double pTop = 0;
    if (ref.figures.Pmax) pTop = *ref.figures.Pmax;
    if (model_.press().completed) pTop = std::max(pTop, model_.press().figures.Pmax);
    if (!(pTop > 0)) pTop = top * 0.8;
    const double stepP = niceStep(pTop * powerScale_ * 1.1 / steps);
    axisP_->setRange(-stepP, steps * stepP);
    axisP_->setTickCount(steps + 2);
    axisP_->setVisible(powerShown_);

    if (!skipped.isEmpty())
        showMessage(QStringLiteral("参照曲線を解けない値を省きました: %1").arg(skipped.join(QStringLiteral("; "))), true);
    refreshTable();
    if (sliderActive_) applySlider();  // the new slider series, in the new unit
}

void AnalysisWindow::refreshTable()
{
    const auto& pins = model_.pins();
    table_->setRowCount(static_cast<int>(pins.size()) + 1);
    auto fill = [this](int row, const QString& label, const PressRecord& press, const ReferenceCurve& ref) {
        table_->setItem(row, 0, new QTableWidgetItem(label));
        for (int i = 0; i < kFieldCount; ++i)
            table_->setItem(row, kLegacyFigureColumn + i,
                            new QTableWidgetItem(press.completed ? qs(press.resultTexts[i]) : QString()));
        QString error;
        if (press.pressed() && !press.completed) error = qs(press.errorKind);
        auto* errorItem = new QTableWidgetItem(error);
        if (!error.isEmpty()) errorItem->setToolTip(qs(press.errorMessage));
        table_->setItem(row, kErrorColumn, errorItem);
        const ReferenceFigures& f = ref.figures;
        const std::optional<double> values[] = {f.Voc, f.Isc, f.Vmp, f.Pmax, f.FF, f.efficiency};
        for (int i = 0; i < 6; ++i) table_->setItem(row, kReferenceColumn + i, new QTableWidgetItem(number(values[i])));
    };
    const PressRecord& press = model_.press();
    fill(0, press.pressed() ? QStringLiteral("現在 (最後の Start)") : QStringLiteral("現在 (未実行: 起動時の値)"), press,
         model_.reference());
    table_->setCellWidget(0, kRemoveColumn, nullptr);
    for (int r = 0; r < static_cast<int>(pins.size()); ++r) {
        const Pin& p = pins[static_cast<std::size_t>(r)];
        fill(r + 1, qs(p.label), p.press, p.reference);
        table_->item(r + 1, 0)->setForeground(pinColour(p.number));
        auto* remove = new QToolButton;
        remove->setText(QStringLiteral("外す"));
        remove->setToolTip(QStringLiteral("Remove this pin"));
        const int number = p.number;
        connect(remove, &QToolButton::clicked, this, [this, number] {
            const auto& all = model_.pins();
            for (std::size_t i = 0; i < all.size(); ++i)
                if (all[i].number == number) {
                    removePin(static_cast<int>(i));
                    return;
                }
        });
        table_->setCellWidget(r + 1, kRemoveColumn, remove);
    }
    table_->resizeColumnsToContents();
}

void AnalysisWindow::pin()
{
    const std::string error = model_.pinCurrent();
    if (!error.empty()) {
        showMessage(qs(error), true);
        return;
    }
    showMessage(QStringLiteral("ピン留めしました: %1").arg(qs(model_.pins().back().label)), false);
    rebuildChart();
}

void AnalysisWindow::removePin(int index)
{
    model_.removePin(index);
    rebuildChart();
}

void AnalysisWindow::drawFamily()
{
    const char mark = host_ ? host_->decimalMark() : '.';
    const std::string error =
        model_.setFamily(familyParameter_->currentIndex(), familyFrom_->text().toStdString(),
                         familyTo_->text().toStdString(), familyCount_->text().toStdString(), familyLog_->isChecked(), mark);
    if (!error.empty()) {
        showMessage(qs(error), true);
        return;
    }
    const FamilyRange& family = model_.familyRange();
    showMessage(QStringLiteral("ファミリー: %1 本").arg(family.count), false);
    scale_->setRange(qs(parameterValueText(family.parameter, family.from)), qs(parameterValueText(family.parameter, family.to)),
                     qs(parameterLabel(family.parameter)) + (family.logarithmic ? QStringLiteral(" (対数)") : QString()));
    sliderActive_ = true;
    slider_->setEnabled(true);
    pendingSlider_ = slider_->value();
    rebuildChart();
}

void AnalysisWindow::setSliderPosition(int position)
{
    if (slider_->value() != position) {
        slider_->setValue(position);  // comes back here through valueChanged
        return;
    }
    pendingSlider_ = position;
    if (sliderActive_ && !sliderTimer_->isActive()) sliderTimer_->start();
}

void AnalysisWindow::applySlider()
{
    if (!sliderActive_ || !sliderSeries_) return;
    const double value = model_.sliderValue(pendingSlider_);
    const int parameter = model_.familyRange().parameter;
    sliderValue_->setText(qs(parameterValueText(parameter, value, 4)));
    sliderSeries_->setName(QStringLiteral("スライダー: ") + qs(parameterValueText(parameter, value, 4)));
    std::vector<double> I;
    const std::string error = model_.sliderCurve(value, I);
    if (!error.empty()) {
        sliderSeries_->clear();
        showMessage(QStringLiteral("スライダーの値では解けません: ") + qs(error), true);
        return;
    }
    const std::vector<double>& V = model_.sweepV();
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(V.size()));
    for (std::size_t i = 0; i < V.size(); ++i) {
        const double y = I[i] * unit_.scale;
        if (std::isfinite(y)) points.append(QPointF(V[i], y));
    }
    sliderSeries_->replace(points);
}

void AnalysisWindow::openMeasured()
{
    const QString path = chooseOpenFile ? chooseOpenFile(QStringLiteral("測定データを開く"),
                                                         QStringLiteral("CSV (*.csv *.txt);;すべてのファイル (*)"))
                                        : QString();
    if (!path.isEmpty()) openMeasuredFile(path);
}

void AnalysisWindow::openMeasuredFile(const QString& path)
{
    constexpr qint64 kMaxBytes = 64 * 1024 * 1024;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showMessage(QStringLiteral("'%1' を開けません: %2").arg(path, file.errorString()), true);
        return;
    }
    if (file.size() > kMaxBytes) {
        showMessage(QStringLiteral("'%1' は大きすぎます (64 MiB まで)").arg(path), true);
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        showMessage(QStringLiteral("'%1' を読めません: %2").arg(path, file.errorString()), true);
        return;
    }
    const char mark = host_ ? host_->decimalMark() : '.';
    double S = model_.baseCell().S;
    try {
        S = parseFieldNumber(measuredS_->text().toStdString(), mark);
    } catch (const std::exception&) {
        // A "V,J" file needs the area; others do not.  The fit reports it.
    }
    const std::string name = QFileInfo(path).fileName().toStdString();
    const std::string error = model_.loadMeasured(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), name, S);
    if (!error.empty()) {
        showMessage(QStringLiteral("測定データを読めません: ") + qs(error), true);
        return;
    }
    measuredName_->setText(QStringLiteral("%1 (%2 点)").arg(qs(name)).arg(model_.measuredPoints().size()));
    fitText_->clear();
    send_->setEnabled(false);
    showMessage(QStringLiteral("測定データを読み込みました: %1 点").arg(model_.measuredPoints().size()), false);
    rebuildChart();
}

void AnalysisWindow::runFit()
{
    const char mark = host_ ? host_->decimalMark() : '.';
    double S, T;
    try {
        S = parseFieldNumber(measuredS_->text().toStdString(), mark);
    } catch (const std::exception& e) {
        showMessage(QStringLiteral("面積 S: ") + qs(faultMessage(e)), true);
        return;
    }
    try {
        T = parseFieldNumber(measuredT_->text().toStdString(), mark);
    } catch (const std::exception& e) {
        showMessage(QStringLiteral("温度 T: ") + qs(faultMessage(e)), true);
        return;
    }
    const std::string error = model_.fit(S, T);
    send_->setEnabled(!error.empty() ? false : true);
    if (!error.empty()) {
        fitText_->clear();
        showMessage(qs(error), true);
        rebuildChart();
        return;
    }
    const FitResult& r = *model_.fitResult();
    static const int fitted[] = {1, 2, 3, 4, 5};  // Jo, Jph, Rs, Rsh, n in kParameterFields
    QString text = QStringLiteral("フィット結果 (95 % 区間), %1 点, %2:\n").arg(r.points).arg(qs(signConventionName(r.convention)));
    for (int k = 0; k < 5; ++k) {
        const int f = fitted[k];
        const double v = r.cell.*kParameterFields[f].member;
        const ParameterInterval& iv = r.interval[static_cast<std::size_t>(k)];
        text += qs(parameterValueText(f, v)) +
                QStringLiteral("   [%1, %2]\n").arg(number(iv.lo), std::isinf(iv.hi) ? QStringLiteral("∞") : number(iv.hi));
    }
    text += QStringLiteral("RMSE = %1 mA").arg(number(r.rmse * 1000.0));
    fitText_->setText(text);
    showMessage(QStringLiteral("フィットしました"), false);
    rebuildChart();
}

void AnalysisWindow::sendFitToMainWindow()
{
    if (!model_.fitResult() || !host_) return;
    host_->putFieldTexts(fittedFieldTexts(*model_.fitResult(), host_->decimalMark()));
    showMessage(QStringLiteral("主ウィンドウの入力欄に入れました: Start を押してください"), false);
}

void AnalysisWindow::setPowerShown(bool shown)
{
    if (powerBox_->isChecked() != shown) {
        powerBox_->setChecked(shown);  // comes back here
        return;
    }
    powerShown_ = shown;
    rebuildChart();
}

std::vector<Series> AnalysisWindow::shownSeries() const
{
    std::vector<Series> out;
    const ReferenceCurve& ref = model_.reference();
    if (model_.press().pressed()) out.push_back(model_.legacySeries());
    if (!ref.V.empty()) out.push_back({"参照曲線", ref.V, ref.I});
    for (const Pin& p : model_.pins())
        if (!p.reference.V.empty()) out.push_back({p.label, p.reference.V, p.reference.I});
    for (const FamilyCurve& f : model_.familyCurves())
        if (f.curve.error.empty())
            out.push_back({parameterValueText(model_.familyRange().parameter, f.value), f.curve.V, f.curve.I});
    if (sliderActive_ && sliderSeries_) {
        std::vector<double> I;
        const double value = model_.sliderValue(pendingSlider_);
        if (model_.sliderCurve(value, I).empty())
            out.push_back({"スライダー " + parameterValueText(model_.familyRange().parameter, value), model_.sweepV(), I});
    }
    if (!model_.measuredPoints().empty()) out.push_back(model_.measuredSeries());
    if (model_.fitResult()) out.push_back(model_.fittedSeries());
    return out;
}

bool AnalysisWindow::exportPng(const QString& path)
{
    const QImage image = view_->grab().toImage();
    const QString failure = writeSafely(path, [&](QIODevice& out) { return QImageWriter(&out, "png").write(image); });
    if (!failure.isEmpty()) {
        showMessage(QStringLiteral("'%1' に保存できません: %2").arg(path, failure), true);
        return false;
    }
    showMessage(QStringLiteral("保存しました: %1").arg(path), false);
    return true;
}

bool AnalysisWindow::exportSvg(const QString& path)
{
    const QString failure = writeSafely(path, [&](QIODevice& out) {
        QSvgGenerator svg;
        svg.setOutputDevice(&out);
        svg.setSize(view_->size());
        svg.setViewBox(QRect(QPoint(0, 0), view_->size()));
        svg.setTitle(QStringLiteral("I-V解析"));
        QPainter painter;
        if (!painter.begin(&svg)) return false;
        view_->render(&painter);
        return painter.end();
    });
    if (!failure.isEmpty()) {
        showMessage(QStringLiteral("'%1' に保存できません: %2").arg(path, failure), true);
        return false;
    }
    showMessage(QStringLiteral("保存しました: %1").arg(path), false);
    return true;
}

bool AnalysisWindow::exportCsv(const QString& path)
{
    const std::string text = seriesCsv(shownSeries());
    const QString failure = writeSafely(path, [&](QIODevice& out) {
        return out.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
    });
    if (!failure.isEmpty()) {
        showMessage(QStringLiteral("'%1' に保存できません: %2").arg(path, failure), true);
        return false;
    }
    showMessage(QStringLiteral("保存しました: %1").arg(path), false);
    return true;
}

void AnalysisWindow::updateReadout(const QPointF& position, bool inside)
{
    if (!inside) {
        readout_->setText(QStringLiteral("V = —  I = —  P = —"));
        return;
    }
    // From the axes' ranges (a series' mapToValue would read the power axis
    // for a P series).
    const QRectF area = chart_->plotArea();
    const double fx = (position.x() - area.left()) / area.width();
    const double fy = (area.bottom() - position.y()) / area.height();
    const double V = axisV_->min() + fx * (axisV_->max() - axisV_->min());
    const double Ishown = axisI_->min() + fy * (axisI_->max() - axisI_->min());
    const double P = V * Ishown / unit_.scale * powerScale_;
    readout_->setText(QStringLiteral("V = %1 V   I = %2 %3   P = %4 %5")
                          .arg(QString::number(V, 'f', 4), QString::number(Ishown, 'g', 5), QLatin1String(unit_.name),
                               QString::number(P, 'g', 5),
                               unit_.scale == 1.0 ? QStringLiteral("W") : QStringLiteral("mW")));
}

}  // namespace brenvik::analysis
