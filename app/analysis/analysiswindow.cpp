// The analysis window: its toolbar, the chart and the tabs over the model,
// the commands with what they say in the status line, the file choosers,
// and the window's place on the screen.
#include "app/analysis/analysiswindow.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "analysis/axes.h"
#include "app/analysis/axislimitsdialog.h"
#include "app/analysis/chartpanel.h"
#include "app/analysis/charttoolbar.h"
#include "app/analysis/datasheetpanel.h"
#include "app/analysis/describe.h"
#include "app/analysis/familypanel.h"
#include "app/analysis/filedrop.h"
#include "app/analysis/viewhistory.h"
#include "app/analysis/measuredcommands.h"
#include "app/analysis/measuredpanel.h"
#include "app/analysis/physicspanel.h"
#include "app/analysis/pinstable.h"
#include "app/analysis/placement.h"
#include "app/analysis/readoutbar.h"
#include "app/analysis/settings.h"
#include "app/analysis/shadingchart.h"
#include "app/analysis/shadingpanel.h"
#include "app/analysis/translations.h"
#include "command/pressforecast.h"
#include "text/fault.h"
#include "text/numtext.h"
#include "text/readers.h"

namespace brenvik::analysis {

namespace {

// fromStdString reads UTF-8, which keeps signs such as Ω and ² intact on their way from the model.
QString qs(const std::string& s) { return QString::fromStdString(s); }

// The window's smallest size when it has none remembered: what fits beside
// the 688 x 445 main window (about 700 px with its frame) on a 1366 x 768
// screen; larger screens give it more (roomySize).
constexpr QSize kDefaultSize(640, 700);
// Caps the pages so that spare height goes to the chart. The shading page is attached with the
// same limit.
constexpr int kTabsMaximumHeight = 230;  // px

}  // namespace

// `host` may be null: the window then works with the start-up cell and the mark '.', and has no
// main window to send values to.
AnalysisWindow::AnalysisWindow(AnalysisHost* host, QWidget* parent) : QWidget(parent, Qt::Window), host_(host)
{
    // Comes before buildUi, because tr() looks a text up at the moment it is called and widgets
    // built earlier would keep the untranslated words.
    installTranslations(QLocale());
    setObjectName(QStringLiteral("AnalysisWindow"));
    setWindowTitle(tr("I-V analysis"));
    buildUi();

    // Both choosers are replaceable members, and their callers treat an empty one as a cancelled
    // dialog.
    chooseSaveFile = [this](const QString& caption, const QString& suggested, const QString& filter) {
        // The dialog also reads this string as its preselected filter, and an earlier choice would
        // otherwise carry over into this one.
        chosenFilter.clear();
        return QFileDialog::getSaveFileName(this, caption, QDir(AnalysisSettings().folder()).filePath(suggested), filter,
                                            &chosenFilter);
    };
    chooseOpenFile = [this](const QString& caption, const QString& filter) {
        return QFileDialog::getOpenFileName(this, caption, AnalysisSettings().folder(), filter);
    };

    // Needs all panels in place, since it writes to the shading, measured and family panels, the
    // chart and the table. It also picks up a press made before this window was opened.
    pressRecorded();
    chart_->showReadout({}, false);
}

AnalysisWindow::~AnalysisWindow()
{
    // Also when the program ends with the window open.
    if (placed_ && isVisible()) rememberPlace();
    // The panels and the pins table read model_ while they are hidden and
    // deleted: they go before it (QWidget's own destructor would delete
    // them after every member, model_ included, is gone).
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete child;
}

void AnalysisWindow::showEvent(QShowEvent* event)
{
    // Placement happens on the first show only, so hiding and showing the window again does not
    // move it. The flag also tells the destructor that there is a place worth storing.
    if (!placed_) {
        placed_ = true;
        placeOnScreen();
    }
    QWidget::showEvent(event);
}

void AnalysisWindow::hideEvent(QHideEvent* event)
{
    rememberPlace();
    QWidget::hideEvent(event);
}

// The order matters: the chart is built before the output that draws from it, and the output
// before the toolbar that uses it. The connections to text entries come after all pages are added,
// so that they cover each page.
void AnalysisWindow::buildUi()
{
    auto* root = new QVBoxLayout(this);
    chart_ = new ChartPanel(model_);
    output_ = new ChartOutput(chart_, this);
    connect(output_, &ChartOutput::message, this, &AnalysisWindow::showMessage);
    auto* bar = new ChartToolBar(*output_);
    powerBox_ = bar->powerBox();
    connect(bar, &ChartToolBar::powerToggled, this, &AnalysisWindow::setPowerShown);
    connect(bar, &ChartToolBar::pinClicked, this, &AnalysisWindow::pin);
    connect(bar, &ChartToolBar::showAllClicked, chart_, &ChartPanel::resetView);
    connect(bar, &ChartToolBar::saveClicked, this, &AnalysisWindow::save);
    connect(bar, &ChartToolBar::printClicked, output_, &ChartOutput::print);
    root->addWidget(bar);
    // The stretch factor gives the chart the height that the other rows leave over.
    root->addWidget(chart_, 1);
    connect(new FileDrop(this), &FileDrop::fileDropped, this, &AnalysisWindow::openDroppedFile);
    connect(chart_, &ChartPanel::message, this, &AnalysisWindow::showMessage);

    auto* readout = new ReadoutBar;
    connect(chart_, &ChartPanel::readoutChanged, readout, &ReadoutBar::setReadout);
    connect(readout, &ReadoutBar::logCurrentToggled, chart_, &ChartPanel::setLogCurrent);
    connect(readout, &ReadoutBar::limitsClicked, this, &AnalysisWindow::editAxisLimits);
    status_ = new QLabel;
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    describe(status_, tr("Status"), tr("What the last command did, or why it could not"));
    // The zoom history's arrows and the session button beside the readout.
    readout->addControl(history_ = new ViewHistory(chart_, this));
    readout->addControl(sessionButton());
    root->addWidget(readout);
    root->addWidget(status_);

    pins_ = new PinsTable(model_);
    // The table names a pin by its number, which stays with the pin, and not by its row, which
    // shifts when another is removed.
    connect(pins_, &PinsTable::removeRequested, this, &AnalysisWindow::removePinNumbered);
    family_ = new FamilyPanel;
    connect(family_, &FamilyPanel::drawRequested, this, &AnalysisWindow::drawFamily);
    connect(family_, &FamilyPanel::clearRequested, this, &AnalysisWindow::clearFamily);
    // Moves of the slider arrive through setSliderPosition, which programmatic moves use as well.
    connect(family_, &FamilyPanel::sliderMoved, this, &AnalysisWindow::setSliderPosition);
    // Another parameter: its own sensible range, not the last one's.
    connect(family_, &FamilyPanel::parameterChosen, this,
            [this](int parameter) { family_->setRangeTexts(defaultFamilyRange(parameter), decimalMark()); });
    // The way back: the chart works out what the slider's position means, and the panel only
    // displays the text.
    connect(chart_, &ChartPanel::sliderValueShown, family_, &FamilyPanel::setSliderValueText);
    // No press has been taken over yet, so S and T start with the start-up cell's values;
    // pressRecorded updates the temperature afterwards.
    measured_ = new MeasuredPanel(qs(fieldTextFor(model_.baseCell().S, decimalMark())),
                                  qs(fieldTextFor(model_.baseCell().T, decimalMark())));
    connect(measured_, &MeasuredPanel::openRequested, this, &AnalysisWindow::openMeasured);
    connect(measured_, &MeasuredPanel::columnsRequested, this, &AnalysisWindow::chooseMeasuredColumns);
    connect(measured_, &MeasuredPanel::fitRequested, this, &AnalysisWindow::runFit);
    connect(measured_, &MeasuredPanel::sendRequested, this, &AnalysisWindow::sendFitToMainWindow);
    // The mark is passed as a function, so it is asked for when needed instead of being fixed at
    // construction.
    measuredCommands_ = new MeasuredCommands(model_, measured_, [this] { return decimalMark(); }, this);
    connect(measuredCommands_, &MeasuredCommands::message, this, &AnalysisWindow::showMessage);
    // New data or a new fit also turns the chart to the measured view, unlike a plain refresh.
    connect(measuredCommands_, &MeasuredCommands::measuredChanged, this, [this] { refresh(ChartPanel::View::Measured); });
    datasheet_ = new DatasheetPanel(decimalMark());
    connect(datasheet_, &DatasheetPanel::sendRequested, this, &AnalysisWindow::sendDatasheetToMainWindow);
    physics_ = new PhysicsPanel(decimalMark());
    connect(physics_, &PhysicsPanel::applyRequested, this, &AnalysisWindow::applyPhysics);

    tabs_ = new QTabWidget;
    tabs_->tabBar()->setFocusPolicy(Qt::StrongFocus);  // Tab reaches the tabs
    tabs_->addTab(pins_, tr("Curves and figures"));
    tabs_->addTab(family_, tr("Family"));
    tabs_->addTab(measured_, tr("Measured data"));
    tabs_->addTab(datasheet_, tr("Datasheet"));
    tabs_->addTab(physics_, tr("Cell model"));
    // The shading tab: a string of the fields' cell, its own chart in the cell's place.
    shading_ = new ShadingPanel(decimalMark());
    // Goes through saveTarget, so saving from the shading page uses and updates the same
    // remembered folder as the main chart.
    shading_->chooseSaveFile = [this](const QString& c, const QString& s, const QString& f) { return saveTarget(c, s, f); };
    connect(shading_, &ShadingPanel::message, this, &AnalysisWindow::showMessage);
    shading_->attach(tabs_, root, status_, kTabsMaximumHeight);
    tabs_->setMaximumHeight(kTabsMaximumHeight);
    const QString pages = tr("Curves and figures, family of curves, measured data and fit, datasheet, cell model, shaded string");
    describe(tabs_, tr("Pages"), pages);
    describe(tabs_->tabBar(), tr("Pages"), pages);
    root->addWidget(tabs_);

    // A reason about an entry goes once the entry is edited again.
    for (QLineEdit* edit : tabs_->findChildren<QLineEdit*>())
        connect(edit, &QLineEdit::textEdited, this, [this] {
            // textEdited comes from typing and not from setText, so values filled in by the
            // program leave the message alone. Reports of success stay as well; only an error is
            // cleared.
            if (statusError_) showMessage(QString(), false);
        });
    auto* undo = new QShortcut(QKeySequence::Undo, this);
    connect(undo, &QShortcut::activated, this, [this] { undoRemovePin(); });
    // While the window is active, wherever the focus is (a field that
    // takes the key as text keeps it): the chart's zoom keys, save, copy
    // and print.
    auto key = [this](const QKeySequence& sequence, auto action) {
        // The window owns the shortcut, which therefore lives as long as the members its action
        // uses.
        auto* shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    // Plus and Equal share a key on many keyboards, so both are bound and no Shift is needed. The
    // key is captured by value, since the loop variable is gone when the shortcut fires.
    for (int k : {int(Qt::Key_Plus), int(Qt::Key_Equal), int(Qt::Key_Minus), int(Qt::Key_0)})
        key(QKeySequence(k), [this, k] {
            (tabs_->currentWidget() == shading_ ? shading_->chart()->view() : chart_->view())->keyAction(k);
        });
    key(QKeySequence::Save, [this] {
        // The shading page shows a chart of its own, so this key and those for zoom, copy and
        // print first ask which page is current.
        if (tabs_->currentWidget() == shading_) return shading_->savePng();  // the chart in view
        save(ChartFile::Png);
    });
    key(QKeySequence::Copy, [this] { tabs_->currentWidget() == shading_ ? shading_->copyChart() : output_->copyChart(); });
    key(QKeySequence::Print, [this] { tabs_->currentWidget() == shading_ ? shading_->print() : output_->print(); });
}

void AnalysisWindow::placeOnScreen()
{
    QWidget* main = host_ ? host_->mainWindow() : nullptr;
    // Prefers the screen the main window is on and falls back to the primary one. With no screen
    // at all, the smallest size is used as it is.
    const QScreen* screen = main && main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    const QSize size = screen ? roomySize(kDefaultSize, screen->availableGeometry(), main ? main->frameGeometry() : QRect())
                              : kDefaultSize;
    placeWindow(*this, main, size, AnalysisSettings().geometry());
}

void AnalysisWindow::rememberPlace() { AnalysisSettings().setGeometry(saveGeometry()); }

// Asked of the host on each call, so a changed mark takes effect with the next text that is read
// or written.
char AnalysisWindow::decimalMark() const { return host_ ? host_->decimalMark() : '.'; }

void AnalysisWindow::showMessage(const QString& text, bool error)
{
    // Remembered for the entry fields, which clear the status on editing only when it holds an
    // error. The empty style sheet restores the normal colour after a red message.
    statusError_ = error;
    status_->setStyleSheet(error ? QStringLiteral("color: #b00000;") : QString());
    status_->setText(text);
}

QString AnalysisWindow::statusText() const { return status_->text(); }

// To be called after a change to the model: the chart and the table hold a reference to it and are
// told here to read it again.
void AnalysisWindow::refresh(ChartPanel::View view)
{
    chart_->rebuild(view);
    pins_->refresh();
}

QString AnalysisWindow::saveTarget(const QString& caption, const QString& suggested, const QString& filter)
{
    const QString path = chooseSaveFile ? chooseSaveFile(caption, suggested, filter) : QString();
    // The folder is remembered as soon as a path is chosen, before anything is written. A
    // cancelled dialog leaves the earlier folder in place.
    if (!path.isEmpty()) AnalysisSettings().setFolder(QFileInfo(path).absolutePath());
    return path;
}

void AnalysisWindow::pressRecorded()
{
    // First of all steps, because the panels below are filled from the model's base cell. Without
    // a host the model keeps the start-up cell.
    if (host_) model_.setPress(host_->lastPress());
    shading_->setCell(model_.baseCell());
    // The fit's temperature follows the main window's until edited here.
    measured_->followTemperature(qs(fieldTextFor(model_.baseCell().T, decimalMark())));
    refresh();
    const PressRecord& press = model_.press();
    // Two notices can apply at once, and showMessage replaces what it showed before, so they are
    // gathered and shown as one text.
    QStringList said;
    if (press.pressed() && !press.completed)
        said << tr("The last Start stopped with %1: the legacy points end where it stopped")
                    .arg(messageString(faultKindWords(press.errorKind)));
    family_->setStale(model_.familyStale());
    if (model_.familyStale())
        said << tr("The family was drawn around the cell before the last Start, while the slider follows the new one: "
                   "draw the family again to bring it up to date");
    // With nothing to say, the status keeps the text of the last command.
    if (!said.isEmpty()) showMessage(said.join(QLatin1Char(' ')), false);
}

void AnalysisWindow::pin()
{
    const auto pinned = model_.pinCurrent();
    if (!pinned) {
        showMessage(messageString(pinned.why()), true);
        return;
    }
    // The new pin is the last in the list, and its label is read after the model has worded all
    // pins again.
    showMessage(tr("Pinned: %1").arg(pinLabel(model_.pins().back())), false);
    refresh();
}

void AnalysisWindow::removePin(int index)
{
    const auto& pins = model_.pins();
    if (index < 0 || index >= static_cast<int>(pins.size())) return;
    // Taken before the removal, which moves the pin out of the list this reference looks into.
    const QString label = pinLabel(pins[static_cast<std::size_t>(index)]);
    model_.removePin(index);
    refresh();
    showMessage(tr("Removed: %1 (Ctrl+Z brings it back)").arg(label), false);
}

void AnalysisWindow::removePinNumbered(int number)
{
    const auto& pins = model_.pins();
    // Leaves the loop with the removal, since the list it runs over has just changed. A number
    // that is no longer in the list does nothing.
    for (std::size_t i = 0; i < pins.size(); ++i)
        if (pins[i].number == number) return removePin(static_cast<int>(i));
}

void AnalysisWindow::undoRemovePin()
{
    if (!model_.undoRemovePin()) {
        // Having nothing to undo is reported as plain information and not in the error colour.
        showMessage(tr("No removed pin to bring back"), false);
        return;
    }
    refresh();
    showMessage(tr("Pin brought back"), false);
}

void AnalysisWindow::drawFamily()
{
    const auto drawn =
        model_.setFamily(family_->parameter(), family_->fromText().toStdString(), family_->toText().toStdString(),
                         family_->countText().toStdString(), family_->logarithmic(), decimalMark());
    // Returns before any widget is touched, so after a bad entry the earlier family, its slider
    // and its chart stay as they were.
    if (!drawn) {
        showMessage(messageString(drawn.why()), true);
        return;
    }
    const FamilyRange& family = model_.familyRange();
    showMessage(tr("Family: %n curve(s)", nullptr, family.count), false);
    family_->showFamily(family);
    // The family has just been computed around the current cell, so an older notice no longer
    // holds.
    family_->setStale(false);
    // Follows showFamily, so that the position handed to the chart is read from the panel after it
    // has taken over the new range.
    chart_->setSliderActive(true, family_->sliderPosition());
    refresh();
}

void AnalysisWindow::clearFamily()
{
    model_.clearFamily();
    // The chart's slider curve has to go with the range, or it would be evaluated over an empty
    // one.
    chart_->setSliderActive(false);
    family_->clearFamily();
    family_->setStale(false);
    refresh();
}

void AnalysisWindow::setSliderPosition(int position)
{
    // With the slider at 0 and a request for 300, the slider is moved first, and its signal calls
    // this again with 300. The positions now agree and the chart follows, so slider and chart
    // cannot drift apart.
    if (family_->sliderPosition() != position) {
        family_->setSliderPosition(position);  // comes back here through sliderMoved
        return;
    }
    chart_->moveSlider(position);
}

void AnalysisWindow::openMeasured()
{
    const QString path = chooseOpenFile ? chooseOpenFile(tr("Open measured data"), tr("CSV (*.csv *.txt);;All files (*)"))
                                        : QString();
    if (path.isEmpty()) return;
    AnalysisSettings().setFolder(QFileInfo(path).absolutePath());
    // Dialog and direct calls meet in openMeasuredFile; only the dialog changes the remembered
    // folder.
    openMeasuredFile(path);
}

// These four only hand over to measuredCommands_. Results come back through its signals, connected
// in buildUi, and not as return values.
void AnalysisWindow::openMeasuredFile(const QString& path) { measuredCommands_->openFile(path); }
void AnalysisWindow::runFit() { measuredCommands_->fit(); }
void AnalysisWindow::chooseMeasuredColumns() { measuredCommands_->chooseColumns(this); }
void AnalysisWindow::readMeasuredColumns(const MeasuredChoice& choice) { measuredCommands_->readColumns(choice); }

void AnalysisWindow::sendFitToMainWindow()
{
    // Silent without a fit or a host, as there is either nothing to send or nowhere to send it.
    if (!model_.fitResult() || !host_) return;
    const bool exact = measured_->fitDigits() == FitDigits::Exact;
    if (model_.twoDiodeFit()) {
        // Jo2 and n2 into this window's cell model, the rest to the fields.
        const TwoDiodeTexts t = fittedTwoDiodeTexts(*model_.twoDiodeFit(), decimalMark(), measured_->fitDigits());
        // Written into the panel first, because applyPhysics reads the panel's entries. Both steps
        // come before the confirmation, so Cancel there holds back only the main window's fields.
        physics_->setSecondDiodeTexts(qs(t.Jo2), qs(t.n2));
        applyPhysics();
        return sendWhenConfirmed(t.fields, tr("Put the two-diode fit's values into the main window's fields and its Jo2 "
                                              "and n2 into the cell model: press Start"));
    }
    sendWhenConfirmed(fittedFieldTexts(*model_.fitResult(), host_->decimalMark(), measured_->fitDigits()),
                      exact ? tr("Put the fit's exact values into the main window's fields: press Start")
                            : tr("Put the fitted values, rounded to the digits their 95 % intervals support, into the "
                                 "main window's fields (\"exact digits\" puts all): press Start"));
}

void AnalysisWindow::applyPhysics()
{
    const auto physics = physics_->physics(decimalMark());
    // An unreadable entry leaves the earlier cell model in force in both the window and the
    // shading page.
    if (!physics) return showMessage(tr("Cell model: %1").arg(messageString(physics.why())), true);
    model_.setPhysics(*physics);
    // The shading page has its own copy to update; skipping it would let the two charts show
    // different cell models.
    shading_->setPhysics(*physics);
    // A family drawn under another cell model may no longer match the slider, so its notice is
    // worked out again.
    family_->setStale(model_.familyStale());
    refresh();
    showMessage(physics->plain() ? tr("Cell model: single diode, no breakdown") : tr("Cell model applied"), false);
}

// Requires a host, which the callers check before they come here.
void AnalysisWindow::sendWhenConfirmed(const FieldTexts& texts, const QString& done)
{
    // Texts and message are captured by value, because the lambda may run from the message box
    // long after this function has returned.
    const auto send = [this, texts, done] {
        host_->putFieldTexts(texts);
        showMessage(done, false);
    };
    // The main window's Start is the legacy press: say first, in plain
    // words, when it cannot finish this cell, and let the user send anyway.
    const auto forecast = legacyPressForecast(texts, host_->decimalMark());
    if (!forecast) {
        send();
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Warning, tr("Send to the main window"), messageString(*forecast),
                                QMessageBox::Cancel, this);
    box->setInformativeText(tr("The figures and curves of this window are exact and not affected. Send the values "
                               "anyway?"));
    QPushButton* anyway = box->addButton(tr("Send anyway"), QMessageBox::AcceptRole);
    // Makes Enter cancel, so sending despite the warning takes a deliberate click.
    box->setDefaultButton(QMessageBox::Cancel);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(anyway, &QPushButton::clicked, this, send);
    // open() returns at once and does not wait for the answer. The box therefore lives on the heap
    // and deletes itself on closing.
    box->open();
}

void AnalysisWindow::setPowerShown(bool shown)
{
    // The tick box is the reference: a call from code changes it first and lets its signal reach
    // the chart, so both show the same state.
    if (powerBox_->isChecked() != shown) {
        powerBox_->setChecked(shown);  // comes back here
        return;
    }
    chart_->setPowerShown(shown);
}

void AnalysisWindow::sendDatasheetToMainWindow()
{
    const auto fields = datasheetFieldTexts(datasheet_->texts(), decimalMark());
    if (!fields) {
        showMessage(tr("No parameters from the datasheet: %1").arg(messageString(fields.why())), true);
        return;
    }
    // Without a host the form is still evaluated and its faults reported above; only the sending
    // is left out.
    if (host_) sendWhenConfirmed(fields.value(), tr("Put the datasheet's cell parameters into the main window's fields: press Start"));
}

void AnalysisWindow::editAxisLimits()
{
    AxisLimitsDialog dialog(*chart_, decimalMark(), this);
    // exec() blocks until the dialog closes, so a local object is enough.
    dialog.exec();
}

void AnalysisWindow::save(ChartFile file)
{
    const ChartOutput::FileType type = output_->fileType(file);
    const QString path = saveTarget(type.caption, type.suggested, type.filter);
    // chosenFilter is filled while saveTarget runs the dialog, so it must be read after that call.
    if (!path.isEmpty()) output_->save(file, path, chosenFilter);
}

// These take a finished path or printer and pass it on: no chooser opens, and the remembered
// folder is not changed.
bool AnalysisWindow::exportPng(const QString& path, double dpi) { return output_->exportPng(path, dpi); }
bool AnalysisWindow::exportSvg(const QString& path) { return output_->exportSvg(path); }
bool AnalysisWindow::exportCsv(const QString& path) { return output_->exportCsv(path); }
bool AnalysisWindow::printTo(QPrinter& printer) { return output_->printTo(printer); }

}  // namespace brenvik::analysis
