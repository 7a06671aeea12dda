// The analysis window's controls, their names for assistive technology,
// the tab order, and the window's place on the screen.
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QShortcut>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <iterator>

#include "app/analysis/analysiswindow.h"
#include "app/analysis/placement.h"
#include "app/analysis/settings.h"
#include "text/numtext.h"

namespace brenvik::analysis {

namespace {

// The window's size when it has none remembered: what fits beside the
// 688 x 445 main window (about 700 px with its frame) on a 1366 x 768 screen.
constexpr QSize kDefaultSize(640, 700);
// The smallest useful chart: small enough for the 1280 x 720 of a
// 2560 x 1440 screen at scale 2, beside the main window or over it.
constexpr QSize kMinimumChart(300, 220);
// Fixed, so widening the window goes to the chart alone; a name too long for the list wraps in
// LegendList instead of widening it.
constexpr int kLegendListWidth = 150;  // px
// Caps the tabs, so that a taller window gives its extra height to the chart pane, the one item in
// the window's column with a stretch factor.
constexpr int kTabsMaximumHeight = 230;  // px

}  // namespace

// The description doubles as the tooltip, but a tooltip already set stays. Describing a control a
// second time therefore changes its accessible texts and leaves the first tooltip in place.
void AnalysisWindow::describe(QWidget* control, const QString& name, const QString& description)
{
    control->setAccessibleName(name);
    control->setAccessibleDescription(description);
    if (control->toolTip().isEmpty()) control->setToolTip(description);
}

// view_ and model_ must be ready before this runs: buildChartPane() configures the view and
// buildMeasuredTab() reads the base cell. The widgets are created without a parent and get one
// when their layout joins the window's, which then owns them.
void AnalysisWindow::buildUi()
{
    auto* root = new QVBoxLayout(this);
    root->addLayout(buildToolBar());
    root->addWidget(buildChartPane(), 1);

    readout_ = new QLabel;
    describe(readout_, tr("Crosshair readout"),
             tr("Voltage at the vertical line; current (left axis) and, with the P–V curve, power (right axis) at the "
                "horizontal line"));
    auto* hint = new QLabel(tr("Wheel or +/−: zoom   drag: zoom to a rectangle   middle or Ctrl+drag, arrows: pan   "
                               "double click or 0: show all"));
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #606060;"));
    status_ = new QLabel;
    // A label that does not wrap needs the width of its whole text, so a long message would raise
    // the window's least width.
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    describe(status_, tr("Status"), tr("What the last command did, or why it could not"));
    root->addWidget(readout_);
    root->addWidget(hint);
    root->addWidget(status_);

    tabs_ = new QTabWidget;
    tabs_->tabBar()->setFocusPolicy(Qt::StrongFocus);  // Tab reaches the tabs
    tabs_->addTab(buildTable(), tr("Curves and figures"));
    tabs_->addTab(buildFamilyTab(), tr("Family"));
    tabs_->addTab(buildMeasuredTab(), tr("Measured data"));
    tabs_->addTab(buildDatasheetTab(), tr("Datasheet"));
    tabs_->setMaximumHeight(kTabsMaximumHeight);
    describe(tabs_->tabBar(), tr("Pages"), tr("Curves and figures, family of curves, measured data and fit, datasheet"));
    root->addWidget(tabs_);

    // Works wherever the focus is in this window, except in a line edit, which takes Ctrl+Z for
    // its own text first.
    auto* undo = new QShortcut(QKeySequence::Undo, this);
    connect(undo, &QShortcut::activated, this, [this] { undoRemovePin(); });
}

// Returns a layout without a parent; buildUi() must add it to the window's layout, which gives the
// buttons their parent.
QLayout* AnalysisWindow::buildToolBar()
{
    auto* bar = new QHBoxLayout;
    powerBox_ = new QCheckBox(tr("P–V curve"));
    describe(powerBox_, tr("P–V curve"), tr("Show the power P = V·I on a second axis at the right"));
    // toggled also fires when code changes the box, so the chart follows setChecked() as well as a
    // click; clicked would miss the former.
    connect(powerBox_, &QCheckBox::toggled, this, [this](bool on) { setPowerShown(on); });
    auto* pinButton = new QPushButton(tr("Pin"));
    pinButton->setObjectName(QStringLiteral("pinButton"));
    describe(pinButton, tr("Pin"), tr("Keep the current cell's curve and figures"));
    connect(pinButton, &QPushButton::clicked, this, [this] { pin(); });
    auto* reset = new QPushButton(tr("Show all"));
    describe(reset, tr("Show all"), tr("Reset zoom and pan (keys 0 or Home on the chart)"));
    connect(reset, &QPushButton::clicked, this, [this] { view_->resetView(); });
    // One row of the table below makes one button. The three export methods share a signature, so
    // a member pointer is enough to tell the buttons apart, and a further format needs just
    // another row with a method of that form.
    struct Export {
        QString text, caption, suggested, filter, description;
        bool (AnalysisWindow::*write)(const QString&);
    };
    const Export exports[] = {
        {tr("PNG…"), tr("Save the chart as PNG"), QStringLiteral("iv-analysis.png"), QStringLiteral("PNG (*.png)"),
         tr("The chart as shown, with its legend, as a PNG picture"), &AnalysisWindow::exportPng},
        {tr("SVG…"), tr("Save the chart as SVG"), QStringLiteral("iv-analysis.svg"), QStringLiteral("SVG (*.svg)"),
         tr("The chart as shown, with its legend, as an SVG drawing"), &AnalysisWindow::exportSvg},
        {tr("CSV…"), tr("Save the shown curves as CSV"), QStringLiteral("iv-series.csv"), QStringLiteral("CSV (*.csv)"),
         tr("All shown series as one CSV: series, V [V], I [A]"), &AnalysisWindow::exportCsv},
    };
    bar->addWidget(powerBox_);
    bar->addWidget(pinButton);
    bar->addWidget(reset);
    bar->addStretch();
    for (const Export& e : exports) {
        auto* button = new QPushButton(e.text);
        describe(button, e.caption, e.description);
        // Captures e by value: the exports array is gone once this method returns, long before a
        // click, and a reference would dangle.
        connect(button, &QPushButton::clicked, this, [this, e] {
            const QString path = saveTarget(e.caption, e.suggested, e.filter);
            // An empty path ends the command without writing. The bool result can be dropped here,
            // because writeExport() has already shown success or failure in a message.
            if (!path.isEmpty()) (this->*e.write)(path);
        });
        bar->addWidget(button);
    }
    return bar;
}

// Puts the existing view_ and a new legend list side by side. The view has the stretch factor, so
// the legend keeps its fixed width at any window size.
QWidget* AnalysisWindow::buildChartPane()
{
    auto* pane = new QWidget;
    auto* row = new QHBoxLayout(pane);
    row->setContentsMargins(0, 0, 0, 0);
    view_->setMinimumSize(kMinimumChart);
    view_->setFrameShape(QFrame::NoFrame);
    describe(view_, tr("I–V chart"),
             tr("Current against voltage; + and − zoom, the arrows pan, 0 shows all, the pointer shows a crosshair"));
    // Must come after describe(), which has just filled the empty tooltip with the description.
    view_->setToolTip(QString());  // a tooltip would cover the curves; the hint below says it
    connect(view_, &ChartView::pointerMoved, this, [this](const QPointF& p, bool in) { updateReadout(p, in); });
    legendList_ = new LegendList;
    legendList_->setFixedWidth(kLegendListWidth);
    describe(legendList_, tr("Legend"), tr("Every series of the chart; uncheck one to hide it"));
    // The row is the entry's index in the vector last given to LegendList::setEntries(), so
    // setSeriesShown() must count the series in that same order.
    connect(legendList_, &LegendList::shownChanged, this, [this](int row, bool shown) { setSeriesShown(row, shown); });
    row->addWidget(view_, 1);
    row->addWidget(legendList_);
    return pane;
}

// The headers fix the column order: 0 has no title, 1 is the curve's name, 2 to 8 are the seven
// legacy figures, 9 is the error and 10 to 15 are the six reference figures. kColumnCount and the
// column constants have to agree with this, as does the code that fills the rows.
QTableWidget* AnalysisWindow::buildTable()
{
    auto* table = new QTableWidget(0, kColumnCount);
    QStringList headers;
    headers << QString() << tr("Curve");
    // The legacy figures in kFigureFields order, then the reference ones.
    const QString legacy[] = {tr("Voc [V]"), tr("Isc [A]"), tr("Pmax [W]"), tr("FF"),
                              tr("efficiency [%]"), tr("Roc [Ω]"), tr("Rsc [Ω]")};
    // Stops the build when a figure is added without a header. It compares the counts alone, so a
    // changed order in kFigureFields must be followed by hand.
    static_assert(std::size(legacy) == kFigureFields.size());
    for (const QString& f : legacy) headers << tr("legacy %1").arg(f);
    headers << tr("Error");
    for (const QString& f : {tr("Voc [V]"), tr("Isc [A]"), tr("Vmp [V]"), tr("Pmax [W]"), tr("FF"), tr("efficiency [%]")})
        headers << tr("reference %1").arg(f);
    table->setHorizontalHeaderLabels(headers);
    // Header items exist only once setHorizontalHeaderLabels() has made them; before that,
    // horizontalHeaderItem() returns null.
    table->horizontalHeaderItem(kLegacyFigureColumn)->setToolTip(tr("legacy = the figures of the Start command"));
    table->horizontalHeaderItem(kReferenceColumn)->setToolTip(tr("reference = the exact figures"));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    describe(table, tr("Curves and figures"),
             tr("One row for the last press and one per pin: remove button, name, legacy and reference figures; Ctrl+Z "
                "brings back the last removed pin"));
    table_ = table;
    return table;
}

// Sets up the family's inputs, its colour scale and the slider. Nothing is computed until Draw is
// pressed; the line edits are read as text, so changing them alone redraws nothing.
QWidget* AnalysisWindow::buildFamilyTab()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    familyParameter_ = new QComboBox;
    // The fields come first and in field order, so an item's index is its field number. The
    // preselection by fieldIndex("Rs") depends on this, and further entries must therefore go
    // after them.
    for (int i = 0; i < kFieldCount; ++i) familyParameter_->addItem(QString::fromStdString(parameterLabel(i)));
    // The operating conditions of the translated model: the fields' cell at
    // reference conditions (1000 W/m², T) moved to G or Tc.
    familyParameter_->addItem(tr("%1 (irradiance)").arg(QString::fromStdString(parameterLabel(kFamilyIrradiance))));
    familyParameter_->addItem(tr("%1 (cell temperature)").arg(QString::fromStdString(parameterLabel(kFamilyCellTemperature))));
    familyParameter_->setCurrentIndex(fieldIndex("Rs"));
    describe(familyParameter_, tr("Family parameter"), tr("The parameter that varies over the family"));
    // The first entries form a range that can be drawn as it stands: logarithmic spacing is ticked
    // below and needs both ends above 0, which 1 and 100 are.
    familyFrom_ = new QLineEdit(QStringLiteral("1"));
    familyTo_ = new QLineEdit(QStringLiteral("100"));
    familyCount_ = new QLineEdit(QStringLiteral("8"));
    describe(familyFrom_, tr("From"), tr("The family's first value"));
    describe(familyTo_, tr("To"), tr("The family's last value"));
    describe(familyCount_, tr("Count"), tr("Number of curves, 1 to %1").arg(kMaxFamilyCount));
    familyLog_ = new QCheckBox(tr("Logarithmic"));
    familyLog_->setChecked(true);
    describe(familyLog_, tr("Logarithmic"), tr("Logarithmic spacing (both ends must be greater than 0)"));
    auto* range = new QHBoxLayout;
    range->addWidget(familyFrom_);
    range->addWidget(new QLabel(QStringLiteral("–")));
    range->addWidget(familyTo_);
    range->addWidget(new QLabel(tr("Count")));
    range->addWidget(familyCount_);
    range->addWidget(familyLog_);
    auto* draw = new QPushButton(tr("Draw"));
    describe(draw, tr("Draw family"), tr("Draw the family of reference curves"));
    connect(draw, &QPushButton::clicked, this, [this] { drawFamily(); });
    auto* clear = new QPushButton(tr("Clear"));
    describe(clear, tr("Clear family"), tr("Remove the family and the slider's curve"));
    connect(clear, &QPushButton::clicked, this, [this] { clearFamily(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(draw);
    buttons->addWidget(clear);
    scale_ = new ColourScale;
    describe(scale_, tr("Family colours"), QString());
    buttons->addWidget(scale_, 1);
    form->addRow(tr("Parameter"), familyParameter_);
    form->addRow(tr("Range"), range);
    form->addRow(QString(), buttons);
    auto* sliderRow = new QHBoxLayout;
    slider_ = new QSlider(Qt::Horizontal);
    // The slider counts whole steps from 0 to kSliderSteps, not parameter values;
    // setSliderPosition() receives the step and has to turn it into a value within the family's
    // range.
    slider_->setRange(0, kSliderSteps);
    // Disabled at first because there is no range to move over until a family is drawn, as the
    // label beside it says.
    slider_->setEnabled(false);
    describe(slider_, tr("Slider"), tr("Moves the parameter over the family's range; the cyan curve follows"));
    sliderValue_ = new QLabel(tr("(draw a family first)"));
    // A label asks for the width of its text. The minimum keeps the slider's length steady while
    // values of different lengths pass by.
    sliderValue_->setMinimumWidth(150);
    connect(slider_, &QSlider::valueChanged, this, [this](int v) { setSliderPosition(v); });
    sliderRow->addWidget(slider_, 1);
    sliderRow->addWidget(sliderValue_);
    form->addRow(tr("Slider"), sliderRow);
    return page;
}

// Left the file, the cell's area and temperature and the fit's buttons, right the fit's report,
// which takes the remaining width.
QWidget* AnalysisWindow::buildMeasuredTab()
{
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    auto* left = new QFormLayout;
    auto* open = new QPushButton(tr("Open CSV…"));
    describe(open, tr("Open measured curve"),
             tr("A measured curve: header V,I (A) or V,J (A/cm²), or two columns V, I"));
    connect(open, &QPushButton::clicked, this, [this] { openMeasured(); });
    measuredName_ = new QLabel(tr("(none)"));
    left->addRow(open, measuredName_);
    measuredS_ = new QLineEdit(QString::fromStdString(fieldTextFor(model_.baseCell().S, decimalMark())));
    // A new line edit has its cursor at the end and would show the tail of a number too long for
    // it; this shows the leading digits.
    measuredS_->setCursorPosition(0);
    measuredT_ = new QLineEdit(QString::fromStdString(fieldTextFor(model_.baseCell().T, decimalMark())));
    describe(measuredS_, tr("Area S [cm²]"), tr("The measured cell's area, for a V,J file and the fit"));
    describe(measuredT_, tr("Temperature T [K]"), tr("The measured cell's temperature; the last press's T until edited"));
    // textEdited fires for the user's typing but not for setText(), so code can refresh the
    // temperature without marking it as edited.
    connect(measuredT_, &QLineEdit::textEdited, this, [this] { measuredTEdited_ = true; });
    left->addRow(tr("Area S [cm²]"), measuredS_);
    left->addRow(tr("Temperature T [K]"), measuredT_);
    auto* fitButton = new QPushButton(tr("Fit"));
    describe(fitButton, tr("Fit"), tr("Fit Jo, Jph, Rs, Rsh and n (Levenberg–Marquardt) with 95 % intervals"));
    connect(fitButton, &QPushButton::clicked, this, [this] { runFit(); });
    send_ = new QPushButton(tr("To the main window"));
    describe(send_, tr("Put into the main window's fields"),
             tr("Put the fitted values into the main window's fields, rounded to what the fit can tell; then press "
                "Start"));
    // There is no fit to send while the window is being built.
    send_->setEnabled(false);
    connect(send_, &QPushButton::clicked, this, [this] { sendFitToMainWindow(); });
    exactDigits_ = new QCheckBox(tr("exact digits"));
    describe(exactDigits_, tr("Exact digits"), tr("Put the fit's exact values (17 digits) instead of rounded ones"));
    left->addRow(fitButton, send_);
    left->addRow(QString(), exactDigits_);
    layout->addLayout(left);
    fitText_ = new QLabel;
    fitText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fitText_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    describe(fitText_, tr("Fit result"), tr("The fitted values with their 95 % intervals"));
    // Scrolled rather than setting the window's least width: the report's
    // lines are wider than the window's default width beside the form.
    auto* fitScroll = new QScrollArea;
    fitScroll->setWidget(fitText_);
    // Lets the label grow with its text. Otherwise it would keep the size it had when put into the
    // scroll area, with no text in it yet.
    fitScroll->setWidgetResizable(true);
    fitScroll->setFrameShape(QFrame::NoFrame);
    fitScroll->viewport()->setAutoFillBackground(false);  // the page's own background
    // Has to follow setWidget(), which switches the label's background filling on.
    fitText_->setAutoFillBackground(false);
    layout->addWidget(fitScroll, 1);
    return page;
}

// Restores the remembered place if there is one that Qt accepts, and otherwise places the window
// beside the main window. Rectangles are compared with their frames included, while resize() takes
// the client area, so the margins are added first and taken off again at the end. buildUi() must
// have run, because the least width comes from the layout.
void AnalysisWindow::placeOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    QWidget* main = host_ ? host_->mainWindow() : nullptr;
    // The main window's screen goes before the primary one, so that both windows appear together
    // on a desktop with several screens.
    if (main && main->screen()) screen = main->screen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    // The frame around the client area, as the window manager draws it for
    // the main window (ours is not framed before it is shown).
    const QMargins frame = main ? QMargins(main->geometry().left() - main->frameGeometry().left(),
                                           main->geometry().top() - main->frameGeometry().top(),
                                           main->frameGeometry().right() - main->geometry().right(),
                                           main->frameGeometry().bottom() - main->geometry().bottom())
                                : QMargins();
    // Empty when no place is remembered. Data that restoreGeometry() rejects leads to the same
    // default placement below.
    const QByteArray saved = AnalysisSettings().geometry();
    if (!saved.isEmpty() && restoreGeometry(saved)) {
        // Remembered on another screen, or on a larger one: back onto this one.
        const QRect remembered = geometry().marginsAdded(frame);
        // Wholly visible with its frame: the restored place stays exactly as it was.
        if (available.contains(remembered)) return;
        // keptOnScreen() works on the framed rectangle, so the next two lines convert its result
        // back to a client size and a client corner.
        const QRect kept = keptOnScreen(remembered, available);
        resize(kept.size().shrunkBy(frame));
        move(kept.topLeft() + QPoint(frame.left(), frame.top()));
        return;
    }
    // With margins of 8 px left, right and below and 31 px above, 640 x 700 becomes 656 x 739;
    // shrunkBy() later gives 640 x 700 again.
    const QSize wanted = kDefaultSize.grownBy(frame);
    // Without a main window, an empty rectangle at the corner of the available area stands in for
    // it and takes up no room.
    const QRect mainFrame = main ? main->frameGeometry() : QRect(available.topLeft(), QSize(0, 0));
    // The least width the layout allows, frame included; a narrower placement could not be kept by
    // the window.
    const int narrowest = minimumSizeHint().grownBy(frame).width();
    const Placement placed = placeBeside(mainFrame, wanted, available, narrowest);
    // The placement may ask for the main window to make room. Testing main as well covers a
    // missing host, where there is nothing to move.
    if (placed.moveMainTo && main) main->move(*placed.moveMainTo);
    resize(placed.frame.size().shrunkBy(frame));
    // Not yet framed, the window is moved by its client area's corner.
    move(placed.frame.topLeft() + QPoint(frame.left(), frame.top()));
}

// Counterpart of placeOnScreen(): the bytes of saveGeometry() are stored as they are and are meant
// for restoreGeometry() alone.
void AnalysisWindow::rememberPlace() { AnalysisSettings().setGeometry(saveGeometry()); }

}  // namespace brenvik::analysis
