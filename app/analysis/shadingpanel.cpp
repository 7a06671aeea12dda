/*
 * Builds the shading tab's widgets, passes what the user enters to the model and shows the
 * computed string. An edit, a painted cell or a restored session changes the model first and then
 * calls schedule(), whose zero-interval timer leads to step() and the computation. The outcome
 * returns through showResult(), which updates the chart, then the table, the strip's state and the
 * summary from the one result the model holds. The chart has to come first, because the other
 * texts take their current unit from it. Input that is refused is reported through message() and
 * schedules nothing.
 */
#include "app/analysis/shadingpanel.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/analysis/describe.h"
#include "app/analysis/shadingchart.h"
#include "app/analysis/stripwidget.h"
#include "app/analysis/translations.h"
#include "text/numtext.h"

namespace brenvik::analysis {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

constexpr int kEntryWidth = 70;    // px
constexpr int kTableWidth = 260;   // px at first; the splitter moves it
const QColor kHotRow{0xff, 0xd0, 0xd0};
const QColor kBypassedGroup{0xc8, 0xe4, 0xf4};  // the strip's bypassed blue, light

// Shows or hides every widget of `layout` (nested layouts too) but `keep`.
void setLayoutShown(QLayout* layout, std::initializer_list<const QWidget*> keep, bool shown)
{
    // `keep` is handed down to nested layouts, so a kept widget is spared at whatever depth it
    // sits. Items that are neither widget nor layout, such as stretches, are passed over.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget()) {
            if (std::find(keep.begin(), keep.end(), w) == keep.end()) w->setVisible(shown);
        } else if (QLayout* inner = item->layout()) {
            setLayoutShown(inner, keep, shown);
        }
    }
}

}  // namespace

ShadingPanel::ShadingPanel(char decimalMark, QWidget* parent) : QWidget(parent), mark_(decimalMark), timer_(new QTimer(this))
{
    // The entries are made without a parent; they become children of the panel when the rows
    // holding them are added to its column layout at the end.
    auto entry = [](const QString& text, const QString& name, const QString& description) {
        auto* e = new QLineEdit(text);
        e->setMaximumWidth(kEntryWidth);
        describe(e, name, description);
        return e;
    };
    cells_ = entry(QString::number(kDefaultStringCells), tr("Cells"),
                   tr("Cells in series, 1 to %1, each the fields' cell").arg(kMaxStringCells));
    // Where the decimal mark is a comma the list needs another separator, so the hint reads "24;
    // 48; 24" there and "24, 48, 24" otherwise. One arg() fills both places, since they carry the
    // same number.
    groups_ = entry(QString::number(kDefaultCellsPerDiode), tr("Bypass groups"),
                    tr("Cells per bypass diode (24), or each group's cells in string order (24%1 48%1 24); empty: no "
                       "bypass diode")
                        .arg(QLatin1Char(mark_ == ',' ? ';' : ',')));
    vf_ = entry(qs(fieldTextFor(kDefaultBypassVoltage, mark_)), tr("Bypass voltage"),
                tr("VF: a bypassed group's voltage is −VF [V]"));
    shade_ = entry(qs(fieldTextFor(kDefaultShadeIrradiance, mark_)), tr("Shade irradiance"),
                   tr("The irradiance G [W/m²] that a click or a drag gives the cells"));
    tc_ = entry(QString(), tr("String temperature"),
                tr("The common cell temperature Tc [K] of the string's cells; empty: the T field"));
    tc_->setPlaceholderText(tr("T field"));
    connect(tc_, &QLineEdit::editingFinished, this, [this] { applyTemperature(); });
    // shade_ gets no handler: shadeCell() reads its text for each painted cell, so a new G changes
    // nothing until cells are painted with it.
    for (QLineEdit* e : {cells_, groups_, vf_}) connect(e, &QLineEdit::editingFinished, this, [this] { applyLayout(); });
    auto* fullSun = new QPushButton(tr("All at %1 W/m²").arg(kFullSun));
    describe(fullSun, tr("Full sun"), tr("Every cell at %1 W/m² again").arg(kFullSun));
    connect(fullSun, &QPushButton::clicked, this, [this] { shadeAll(); });

    auto* settings = new QHBoxLayout;
    settings->addWidget(new QLabel(tr("Cells")));
    settings->addWidget(cells_);
    settings->addWidget(new QLabel(tr("Cells per diode")));
    settings->addWidget(groups_);
    settings->addWidget(new QLabel(tr("VF [V]")));
    settings->addWidget(vf_);
    settings->addWidget(new QLabel(tr("Tc [K]")));
    settings->addWidget(tc_);
    settings->addStretch();

    auto* hint = new QLabel(tr("Click or drag over cells to shade them; hatched: bypassed at the maximum, red: the hot spot"));
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #606060;"));
    // The layout and the pins on the first row, the shade and the exports on the second.
    auto* actions = new QHBoxLayout;
    actions->addWidget(new QLabel(tr("Shade at G [W/m²]")));
    actions->addWidget(shade_);
    actions->addWidget(fullSun);
    actions->addStretch();
    struct Button {
        QString text, name, description;
        std::function<void()> run;
    };
    const QString csv = QStringLiteral("CSV (*.csv)");
    const Button buttons[] = {
        {tr("Pin"), tr("Pin the string"), tr("Keep the string's curve in the chart"), [this] { pin(); }},
        {tr("Unpin"), tr("Unpin a string"), tr("Remove a pinned string, chosen from the list"), [] {}},
        {tr("PNG…"), tr("Save the string chart as PNG"), tr("The string chart as shown, with its legend, as a PNG picture"),
         [this] { savePng(); }},
        {tr("SVG…"), tr("Save the string chart as SVG"), tr("The string chart as shown, with its legend, as an SVG drawing"),
         [this] {
             save(tr("Save the string chart as SVG"), QStringLiteral("string.svg"), QStringLiteral("SVG (*.svg)"),
                  [this](const QString& p) { return exportSvg(p); });
         }},
        {tr("CSV…"), tr("Save the string's curves as CSV"), tr("The shown current curves as one CSV: series, V [V], I [A]"),
         [this, csv] { save(tr("Save the string's curves as CSV"), QStringLiteral("string-series.csv"), csv, [this](const QString& p) { return exportCsv(p); }); }},
        {tr("Cells CSV…"), tr("Save the cells as CSV"),
         tr("Each cell at the maximum power point: cell, group, G [W/m²], V [V], I [A], dissipated power [W]"),
         [this, csv] { save(tr("Save the cells as CSV"), QStringLiteral("string-cells.csv"), csv, [this](const QString& p) { return exportCellsCsv(p); }); }},
    };
    // The position in the array decides the row and the menu: the first two buttons go beside the
    // layout entries, the rest beside the shade, and the second one gets the unpin menu. A button
    // inserted ahead of them shifts all of this.
    for (const Button& b : buttons) {
        auto* button = new QPushButton(b.text);
        describe(button, b.name, b.description);
        // The connection keeps its own copy of `run`, as the array is gone once the constructor
        // returns. Unpin's is empty because its work is done by the menu's entries.
        connect(button, &QPushButton::clicked, this, b.run);
        (&b < buttons + 2 ? settings : actions)->addWidget(button);
        if (&b == buttons + 1) {
            // One entry a pin, made when the menu opens.
            auto* menu = new QMenu(button);
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillUnpinMenu(menu); });
            button->setMenu(menu);
        }
    }

    strip_ = new StripWidget;
    describe(strip_, tr("Cells of the string"),
             tr("Each cell coloured by its irradiance, in string order; the band under the cells marks the bypass groups"));
    connect(strip_, &StripWidget::cellPainted, this, &ShadingPanel::shadeCell);
    chart_ = new ShadingChart;
    table_ = new QTableWidget(0, 6);
    table_->setHorizontalHeaderLabels({tr("Cell"), tr("Group"), tr("G [W/m²]"), tr("V [V]"), tr("I"), tr("Dissipated")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    describe(table_, tr("Cells at the maximum"),
             tr("Each cell's voltage, current and dissipated power −V·I at the string's maximum power point; the hot "
                "spot highlighted"));
    split_ = new QSplitter(Qt::Horizontal);
    auto* split = split_;
    split->addWidget(chart_);
    split->addWidget(table_);
    // Only the chart has a stretch factor, so width gained by enlarging the window goes to it and
    // the table keeps its own.
    split->setStretchFactor(0, 1);
    summary_ = new QLabel;
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    describe(summary_, tr("String figures"), tr("The global maximum, the local maxima, the bypassed groups and the hot spot"));

    note_ = new QLabel;
    note_->setWordWrap(true);
    note_->setStyleSheet(QStringLiteral("color: #8a5a00;"));
    note_->hide();

    auto* column = new QVBoxLayout(this);
    column->addLayout(settings);
    column->addLayout(actions);
    column->addWidget(strip_);
    column->addWidget(hint);
    column->addWidget(split, 1);
    column->addWidget(summary_);
    column->addWidget(note_);

    timer_->setSingleShot(true);
    // An interval of 0 fires once control is back in the event loop, after the handlers now
    // running have made all their changes.
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, [this] { step(); });
    strip_->setCells(model_.irradiance(), {});
    // The default texts take the same path as a user's edit, which also schedules the first
    // computation. It comes last because it needs the entries, the strip and the timer.
    applyLayout();
}

void ShadingPanel::attach(QTabWidget* tabs, QBoxLayout* root, QWidget* keep, int tabsHeight)
{
    tabs->addTab(this, tr("Shading"));
    connect(tabs, &QTabWidget::currentChanged, this, [this, tabs, root, keep, tabsHeight] {
        const bool own = tabs->currentWidget() == this;
        setLayoutShown(root, {tabs, keep}, !own);
        // QWIDGETSIZE_MAX is Qt's value for no maximum, so it lifts the limit while this tab is
        // current; the stretch factor below then gives the tabs the height that the hidden widgets
        // leave.
        tabs->setMaximumHeight(own ? QWIDGETSIZE_MAX : tabsHeight);
        root->setStretchFactor(tabs, own ? 1 : 0);
    });
}

// Teardown silences the panel before it waits for the worker. The join is required: the worker's
// function uses `this`, and destroying a std::thread that is still joinable ends the program.
ShadingPanel::~ShadingPanel()
{
    // The entries lose the focus as they go: nothing of this panel may run then.
    for (QObject* o : std::initializer_list<QObject*>{cells_, groups_, vf_, tc_, strip_, timer_}) o->disconnect(this);
    blockSignals(true);
    // A computation still running ends first; what it posts goes with the panel.
    if (worker_.joinable()) worker_.join();
}

void ShadingPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The table may have been filled while the tab was hidden, when sizing is refused. Trying both
    // here and in fillTable() lets whichever comes last, showing or filling, do it.
    sizeTableOnce();
}

void ShadingPanel::sizeTableOnce()
{
    // The chart the larger part at first; the splitter keeps what the user
    // sets.  Once shown with its first cells (their figures are wider than
    // the headers): the table as wide as its columns where the window has
    // room (2/5 at most).
    if (sized_ || !isVisible() || table_->rowCount() == 0) return;
    sized_ = true;
    table_->resizeColumnsToContents();
    // The vertical scroll bar, the frame on both sides and 4 px to spare are counted in, so that
    // the columns fit without scrolling sideways.
    const int columns = table_->horizontalHeader()->length() + table_->verticalScrollBar()->sizeHint().width() +
                        2 * table_->frameWidth() + 4;
    // In a splitter 1000 px wide, columns needing 500 px are cut to 2/5, giving the table 400 and
    // the chart 600. At 500 px the share would be 200, so the minimum of 260 wins.
    const int table = std::max(kTableWidth, std::min(columns, split_->width() * 2 / 5));
    split_->setSizes({std::max(split_->width() - table, kTableWidth), table});
}

void ShadingPanel::setCell(const CellParameters& cell)
{
    model_.setCell(cell);
    schedule();
}

void ShadingPanel::setPhysics(const CellPhysics& physics)
{
    model_.setPhysics(physics);
    // The second diode is not in the string's solver: said, not dropped silently.
    note_->setText(model_.secondDiodeLeftOut()
                       ? tr("The string uses the single-diode cell: its solver has no second diode (the cell model's "
                            "breakdown applies)")
                       : QString());
    note_->setVisible(model_.secondDiodeLeftOut());
    schedule();
}

void ShadingPanel::applyTemperature()
{
    const auto set = model_.setTemperature(tc_->text().toStdString(), mark_);
    // A refused temperature schedules nothing and leaves the user's text in the entry to be
    // corrected.
    if (!set) {
        emit message(tr("String temperature: %1").arg(messageString(set.why())), true);
        return;
    }
    schedule();
}

Result<Done, Message> ShadingPanel::restore(const StringLayout& layout, const std::vector<double>& irradiance,
                                          std::optional<double> Tc)
{
    // The model decides before any entry is touched, so a refused session leaves the entries as
    // they were.
    if (auto restored = model_.restore(layout, irradiance, Tc, mark_); !restored) return restored.why();
    // setText() does not emit editingFinished, so applyLayout() cannot run halfway through, with
    // the new cell count beside the old groups.
    cells_->setText(QString::number(layout.cells));
    groups_->setText(qs(groupsText(layout, mark_)));
    vf_->setText(qs(fieldTextFor(layout.bypassVoltage, mark_)));
    // Without a temperature the entry is emptied and its placeholder shows that the T field
    // applies.
    tc_->setText(Tc ? qs(fieldTextFor(*Tc, mark_)) : QString());
    showStrip();
    schedule();
    return Done{};
}

void ShadingPanel::schedule()
{
    // A timer already running is left alone: if a drag shades ten cells before the event loop
    // comes round, ten calls here still end in one step().
    if (!timer_->isActive()) timer_->start();
}

void ShadingPanel::applyLayout()
{
    const auto layout = readStringLayout(cells_->text().toStdString(), groups_->text().toStdString(),
                                         vf_->text().toStdString(), mark_);
    // Text that cannot be read never reaches the model; its reason is wrapped in the type that
    // setLayout() returns, so both kinds of refusal share the report below.
    const auto set = layout ? model_.setLayout(*layout, mark_) : Result<Done, Message>(layout.why());
    if (!set) {
        emit message(messageString(set.why()), true);
        return;
    }
    // The strip takes its cells and groups from the model at once, without waiting for the
    // computation; the bypassed groups and the hot spot follow with showResult().
    std::vector<int> group;
    for (int i = 0; i < model_.layout().cells; ++i) group.push_back(model_.groupOf(i));
    strip_->setCells(model_.irradiance(), group);
    schedule();
}

void ShadingPanel::shadeCell(int cell)
{
    const auto G = model_.readShade(shade_->text().toStdString(), mark_);
    if (!G) {
        emit message(messageString(G.why()), true);
        return;
    }
    // shade() takes a first and a last cell, here the same one. When it returns false nothing is
    // scheduled; otherwise the strip gets its new colours from showStrip() in the next step.
    if (model_.shade(cell, cell, *G)) schedule();
}

void ShadingPanel::shadeAll()
{
    model_.shadeAll(kFullSun);
    schedule();
}

QString ShadingPanel::number(double x) const
{
    // QString::number() writes a point whatever the locale, so the user's mark is put in
    // afterwards. 1234.567 becomes "1234.6", or "1234,6" with a comma; from 100000 upwards the
    // exponent form appears, as in "1.2346e+05".
    return QString::number(x, 'g', 5).replace(QLatin1Char('.'), QLatin1Char(mark_));
}

QString ShadingPanel::pinName(const StringPin& pin) const
{
    const QString groups = pin.groups.empty() ? tr("no bypass diode") : tr("groups %1").arg(qs(pin.groups));
    // The pattern and the groups go in through one arg() call, which fills both places in a single
    // pass, so nothing inside the first text can be taken for a placeholder of the second.
    const QString name = tr("#%1 %2 cells: %3 W/m², %4").arg(pin.number).arg(pin.cells).arg(qs(pin.pattern), groups);
    return pin.Tc ? tr("%1, %2 K").arg(name, qs(fieldTextFor(*pin.Tc, mark_))) : name;
}

void ShadingPanel::showResult()
{
    QStringList names;
    for (const StringPin& p : model_.pins()) names << pinName(p);
    const auto& result = model_.result();
    // Drawn before anything else is written: fillTable() and the summary read the chart's current
    // unit, and would otherwise be labelled with that of the previous drawing whenever it changes.
    // Without a result the pins are still drawn.
    chart_->showString(result ? &*result : nullptr, model_.pins(), names);
    fillTable();
    if (!result) {
        strip_->setState({}, std::nullopt, {});
        summary_->setText(tr("No string: see the reason above"));
        return;
    }
    const StringFigures& f = result->figures;
    const CurrentUnit unit = chart_->currentUnit();
    // Voltages stay in volts, so one factor serves current and power alike: at a scale of 1000,
    // 0.012 A reads 12 mA and 0.006 W reads 6 mW. A scale of 1 means A and W.
    const QString I = QLatin1String(unit.name), P = unit.scale == 1.0 ? QStringLiteral("W") : QStringLiteral("mW");
    // A string can be computed and still have no maximum to describe. The per-cell figures are
    // then not read, and the strip's marks from an earlier result are cleared.
    if (!hasMaximumPower(f)) {
        strip_->setState({}, std::nullopt, {});
        summary_->setText(tr("No maximum power point: the string delivers no power (Isc = %1 %2)")
                              .arg(number(f.Isc * unit.scale), I));
        return;
    }
    QStringList tips;
    // Cells and groups count from 0 in the model and from 1 in the texts, so index 0 reads "Cell
    // 1", as in the table.
    for (int i = 0; i < f.cells; ++i) {
        const auto k = static_cast<std::size_t>(i);
        tips << tr("Cell %1, group %2: G = %3 W/m²\nat the maximum: V = %4 V, I = %5 %6, dissipating %7 %8")
                    .arg(i + 1)
                    .arg(model_.groupOf(i) + 1)
                    .arg(number(result->irradiance[k]), number(f.cellsAtMpp[k].V), number(f.cellsAtMpp[k].I * unit.scale), I,
                         number(f.dissipationAtMpp[k] * unit.scale), P);
    }
    strip_->setState(f.bypassedAtMpp, model_.hotSpot(), tips);
    QStringList said;
    said << tr("Global maximum: P = %1 %2 at V = %3 V, I = %4 %5")
                .arg(number(f.Pmax * unit.scale), P, number(f.Vmp), number(f.Imp * unit.scale), I);
    said << tr("%n local maximum(s)", nullptr, static_cast<int>(f.localMaxima.size()));
    QStringList bypassed;
    // Flags of no, yes, yes for three groups give "2, 3".
    for (std::size_t g = 0; g < f.bypassedAtMpp.size(); ++g)
        if (f.bypassedAtMpp[g]) bypassed << QString::number(g + 1);
    // The string without groups is tested first: its list of bypassed groups is empty too, and it
    // would otherwise be described as having groups of which none is bypassed.
    said << (f.groups == 0           ? tr("no bypass diode")
             : bypassed.isEmpty()    ? tr("no group bypassed at the maximum")
                                     : tr("bypassed at the maximum: group %1").arg(bypassed.join(QStringLiteral(", "))));
    if (const auto hot = model_.hotSpot()) {
        const auto k = static_cast<std::size_t>(*hot);
        said << tr("hot spot: cell %1 at %2 V dissipating %3 %4")
                    .arg(*hot + 1)
                    .arg(number(f.cellsAtMpp[k].V), number(f.dissipationAtMpp[k] * unit.scale), P);
    } else {
        said << tr("no cell dissipates at the maximum");
    }
    summary_->setText(said.join(QStringLiteral("  ·  ")));
}

void ShadingPanel::fillTable()
{
    const auto& result = model_.result();
    // No result and no maximum power point both give 0 rows, which empties the table, so the
    // figures of an earlier string do not linger.
    const int rows = result && hasMaximumPower(result->figures) ? result->figures.cells : 0;
    const CurrentUnit unit = chart_->currentUnit();
    // The headings are set again for each result, even an empty one, because the chart's unit can
    // change between two strings.
    table_->setHorizontalHeaderItem(4, new QTableWidgetItem(tr("I [%1]").arg(QLatin1String(unit.name))));
    table_->setHorizontalHeaderItem(
        5, new QTableWidgetItem(tr("Dissipated [%1]").arg(unit.scale == 1.0 ? QStringLiteral("W") : QStringLiteral("mW"))));
    table_->setRowCount(rows);
    if (rows == 0) return;
    const StringFigures& f = result->figures;
    const auto hot = model_.hotSpot();
    for (int i = 0; i < rows; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const int g = model_.groupOf(i);
        // The range test comes before the look-up, so a group index outside the list, as may occur
        // without bypass diodes, counts as not bypassed. A negative one turns into a huge unsigned
        // number and fails the same test.
        const bool bypassed = static_cast<std::size_t>(g) < f.bypassedAtMpp.size() && f.bypassedAtMpp[static_cast<std::size_t>(g)];
        // The order must match the six headings set in the constructor; the bypass colour below
        // also relies on the group being column 1.
        const QString texts[] = {QString::number(i + 1),
                                 QString::number(g + 1),
                                 number(result->irradiance[k]),
                                 number(f.cellsAtMpp[k].V),
                                 number(f.cellsAtMpp[k].I * unit.scale),
                                 number(f.dissipationAtMpp[k] * unit.scale)};
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == 1 && bypassed) {
                item->setBackground(kBypassedGroup);
                item->setToolTip(tr("Group %1 is bypassed at the maximum").arg(g + 1));
            }
            // Applied after the group's colour, so the hot spot's row is red throughout, even when
            // its group is bypassed; the tooltip on the group stays.
            if (hot && *hot == i) {
                item->setBackground(kHotRow);
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            table_->setItem(i, c, item);
        }
    }
    // A new hot spot comes into view; the same one leaves the user's scrolling alone.
    if (hot && hot != shownHot_) table_->scrollToItem(table_->item(*hot, 0));
    // The absence of a hot spot is remembered as well: if cell 5 was hot, then none, then cell 5
    // again, the table scrolls to it anew.
    shownHot_ = hot;
    sizeTableOnce();
}

}  // namespace brenvik::analysis
