// The plot area's menu, Ctrl+E and the analysis window (offscreen): what
// the menu saves and copies, that the window is made on first use only and
// keeps its state, and the window's commands with their error messages.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPainter>
#include <QPushButton>
#include <QScatterSeries>
#include <QSlider>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <QAccessible>
#include <QListWidget>
#include <QSvgRenderer>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>
#include <QTimer>
#include <QPrinter>
#include <QScreen>
#include <QDialog>
#include <QDialogButtonBox>
#include <algorithm>
#include <cmath>

#include "analysis/axes.h"
#include "app/analysis/analysiswindow.h"
#include "app/analysis/chartexport.h"
#include "app/analysis/chartpanel.h"
#include "app/analysis/datasheetpanel.h"
#include "app/analysis/familypanel.h"
#include "app/analysis/measuredpanel.h"
#include "app/analysis/pinstable.h"
#include "app/analysis/placement.h"
#include "app/analysis/settings.h"
#include "app/analysis/translations.h"
#include "app/plotarea.h"
#include "app/analysislauncher.h"
#include "app/plotmenu.h"
#include "app/safewrite.h"
#include "app/presslog.h"
#include "canvas/imagecanvas.h"
#include "support/windows_fixture.h"
#include "plot/nullcanvas.h"
#include "support/analysis_window_fixture.h"
#include "text/numtext.h"

using namespace brenvik;
using brenvik::analysis::testing::FakeHost;
using brenvik::analysis::testing::named;
using brenvik::analysis::testing::useScratchConfig;

namespace {

// The call runs while the program's globals are initialised, before a test body starts, so
// settings written by the tests go where useScratchConfig() points them. The constant exists only
// to trigger that call.
const bool kScratchConfig = useScratchConfig();

// Takes the place of the error box in the windows under test. It stores the text instead of
// opening a modal box, so a failing press or save returns to the test at once. Tests compare the
// size of boxes to prove that exactly the expected messages came, and clear it between steps.
struct RecordingPresenter : MessagePresenter {
    QStringList boxes;
    // The caption is dropped; only the message text is kept, in the order of the calls.
    void showCritical(const QString&, const QString& text) override { boxes << text; }
};

// Gives an empty array both for a file that cannot be opened and for one that is empty, so a test
// that must tell the two apart checks QFile::exists() as well.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Drives the main window as a user does, through its fields, its button and the plot menu. The
// accessors reach the objects the window owns; errors end up in presenter.boxes and saved files in
// dir, which is new for each test and goes away with it.
class PlotMenuTest : public WindowsFixture<RecordingPresenter> {
protected:
    void SetUp() override
    {
        // The module and the tool of this build, unless the caller chose others.
        if (qEnvironmentVariableIsEmpty("BRENVIK_ANALYSIS_MODULE")) qputenv("BRENVIK_ANALYSIS_MODULE", BRENVIK_TEST_MODULE);
        if (qEnvironmentVariableIsEmpty("BRENVIK_CLI")) qputenv("BRENVIK_CLI", BRENVIK_TEST_CLI);
        // The base set-up comes last, so whatever it creates already finds both environment
        // variables in place.
        WindowsFixture::SetUp();
    }
    PlotMenu& menu() { return *windows.plotMenu; }
    const PressLog& log() { return *windows.pressLog; }
    AnalysisLauncher& launcher() { return *windows.analysis; }

    // Types a text into one input field and clicks Start. With the default -1 the fields stay as
    // they are and only the click happens. The index is zero-based and is not checked against the
    // number of fields, so 3 is Rs and 4 is the fifth field.
    void press(int field = -1, const QString& text = {})
    {
        if (field >= 0) form->inputFields()[static_cast<std::size_t>(field)]->setText(text);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        // Lets the events posted by the click run, so the caller sees the finished state and not a
        // half-updated window.
        QCoreApplication::processEvents();
    }
    // Save dialogs answer with a file in a scratch folder.
    QString answerWith(const QString& name)
    {
        const QString path = dir.filePath(name);
        // The path is captured by value, since it is a local of this function. The answer stays
        // installed until it is replaced, so a test that saves two files has to trigger the first
        // save before it asks for the second name.
        menu().chooseSaveFile = [path](const QString&, const QString&, const QString&) { return path; };
        return path;
    }
    QTemporaryDir dir;
};

}  // namespace

// Checks the menu's order and captions, then follows the enabled state through a run of presses.
// Saving needs a drawn frame, copying needs a completed press, and so the two change at different
// steps.
TEST_F(PlotMenuTest, ItemsAndWhenTheyAreEnabled)
{
    QStringList texts;
    // Separators are actions too, so they are left out before the captions are compared.
    for (QAction* a : menu().menu()->actions())
        if (!a->isSeparator()) texts << a->text();
    EXPECT_EQ(texts, (QStringList{"解析ウィンドウを開く", "曲線をCSVで保存...", "グラフをPNGで保存...", "結果をコピー"}));
    EXPECT_TRUE(menu().openAnalysisAction()->isEnabled());

    // The rows build on each other: each press starts from the state the row before it left. Row 2
    // enables saving only, row 3 enables copying as well, and row 4 repeats the failure of row 2
    // to show that the copy command then stays enabled.
    struct Step {
        int field;
        const char* text;
        bool save, copy;
    } steps[] = {
        {-1, nullptr, false, false},  // before any press
        {4, "abc", true, false},      // a failed press drew its frame; no results yet
        {4, "50e3", true, true},      // completed
        {4, "abc", true, true},       // failed again: the last results stay copyable
    };
    for (const Step& s : steps) {
        if (s.text) press(s.field, QString::fromUtf8(s.text));
        EXPECT_EQ(menu().saveCurveAction()->isEnabled(), s.save) << (s.text ? s.text : "start");
        EXPECT_EQ(menu().savePlotAction()->isEnabled(), s.save) << (s.text ? s.text : "start");
        EXPECT_EQ(menu().copyResultsAction()->isEnabled(), s.copy) << (s.text ? s.text : "start");
    }
    EXPECT_EQ(presenter.boxes.size(), 2);  // the two conversion errors, nothing else
}

// The log keeps the whole message of a failed press (without the box's
// "."), also past a NUL typed into a field, as the box shows it.
TEST_F(PlotMenuTest, PressLogKeepsTheWholeMessage)
{
    press(1, QStringLiteral("1e-13") + QChar(0) + QStringLiteral("z"));
    const PressRecord& r = log().lastPress();
    EXPECT_EQ(r.serial, 1);
    EXPECT_EQ(r.errorKind, "EConvertError");
    // The length is given because a literal with a NUL would otherwise be cut after the 6 bytes
    // '1e-13. Up to the space there are 10 bytes, then 14 Japanese characters of 3 UTF-8 bytes
    // each: 10 + 42 = 52.
    EXPECT_EQ(r.errorMessage, std::string("'1e-13\0z' は浮動小数点数ではありません", 52));
    ASSERT_EQ(presenter.boxes.size(), 1);
    EXPECT_TRUE(presenter.boxes[0].endsWith(QStringLiteral("z' は浮動小数点数ではありません."))) << presenter.boxes[0].toStdString();
    press(1, QStringLiteral("1e-13"));
    // A new press replaces the record as a whole: the serial goes on from 1 to 2, and the message
    // of the failed press must not linger in a completed one.
    EXPECT_EQ(log().lastPress().serial, 2);
    EXPECT_TRUE(log().lastPress().completed);
    EXPECT_TRUE(log().lastPress().errorMessage.empty());
}

// The menu has to open from the plot by mouse and from the keyboard while an input field has the
// focus. Both checks read isVisible() right after the event, so the menu must open without
// blocking, as QMenu::popup() does and exec() does not.
TEST_F(PlotMenuTest, RightClickAndMenuKeyOpenTheMenu)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), form->PaintBox1->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(form->PaintBox1, &event);
    EXPECT_TRUE(menu().menu()->isVisible());
    // Hidden before the second way is tried, or the key's check would pass on the menu left open
    // by the mouse.
    menu().menu()->hide();
    QTest::keyClick(form->Edit1, Qt::Key_Menu);
    EXPECT_TRUE(menu().menu()->isVisible());
    menu().menu()->hide();
}

// Compares three things with each other: what the menu saved, what the window holds in memory, and
// what the command line tool writes for the same input. A change to one of the writers alone makes
// this test fail.
TEST_F(PlotMenuTest, SavedFilesAreWhatTheCommandLineToolWrites)
{
    // Field 3 is Rs, so this press matches the --Rs 20 given to the tool below; the other values
    // are the start-up ones on both sides.
    press(3, QStringLiteral("20"));
    const QString csv = answerWith(QStringLiteral("iv.csv"));
    menu().saveCurveAction()->trigger();
    const QString png = answerWith(QStringLiteral("iv.png"));
    menu().savePlotAction()->trigger();
    ASSERT_TRUE(presenter.boxes.isEmpty()) << presenter.boxes.join('\n').toStdString();

    const QByteArray saved = fileBytes(csv);
    EXPECT_EQ(saved.toStdString(), curveCsvText(log().lastPress().points));
    // Both images are converted to one format first, because QImage's comparison also fails when
    // only the formats differ, and a loaded PNG need not have the format of the canvas. What is
    // left to compare is the pixels.
    EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32),
              form->PaintBox1->canvas().image().convertToFormat(QImage::Format_RGB32));

    const QString cli = qEnvironmentVariable("BRENVIK_CLI");
    QProcess p;
    p.start(cli, {"--Rs", "20", "--curve", dir.filePath("cli.csv"), "--plot", dir.filePath("cli.png")});
    // The tool must have ended before its files are read, otherwise a partly written file could be
    // compared. The limit of 60 seconds keeps a hanging tool from blocking the whole run.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(saved, fileBytes(dir.filePath("cli.csv")));
    EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32),
              QImage(dir.filePath("cli.png")).convertToFormat(QImage::Format_RGB32));
}

// Both names lie in a folder that does not exist, so the file cannot be created. One message must
// name the full path, which tells the user where the save was tried, and the target must not
// appear.
TEST_F(PlotMenuTest, AFailedWriteIsReportedAndLeavesNoFile)
{
    press();
    for (const char* name : {"missing/iv.csv", "missing/iv.png"}) {
        const QString path = answerWith(QString::fromUtf8(name));
        // Cleared for each file, so the size of 1 below counts the messages of this save alone.
        presenter.boxes.clear();
        if (path.endsWith(".csv"))
            menu().saveCurve();
        else
            menu().savePlot();
        ASSERT_EQ(presenter.boxes.size(), 1) << name;
        EXPECT_TRUE(presenter.boxes[0].contains(path)) << presenter.boxes[0].toStdString();
        EXPECT_FALSE(QFile::exists(path));
    }
    // A cancelled dialog writes nothing and says nothing.
    presenter.boxes.clear();
    // An empty string is how the hook reports that the user cancelled the dialog.
    menu().chooseSaveFile = [](const QString&, const QString&, const QString&) { return QString(); };
    menu().saveCurve();
    EXPECT_TRUE(presenter.boxes.isEmpty());
}

// Each way a save can fail gives a reason and leaves neither a half-written
// file nor a temporary one.  The last step fails only at the commit (the
// rename onto the target): a directory made there while the data is written.
TEST(WriteSafely, EveryFailureIsReported)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("iv.csv"));
    // Each case gives writeSafely() a target and a callback that writes the data. The callback
    // returns false when it could not write; ok tells whether an empty reason, meaning success, is
    // expected.
    struct Case {
        const char* name;
        QString path;
        std::function<bool(QIODevice&)> write;
        bool ok;
    } cases[] = {
        {"written", target, [](QIODevice& out) { return out.write("V,Jc\n", 5) == 5; }, true},
        {"folder missing", dir.filePath(QStringLiteral("no/iv.csv")), [](QIODevice&) { return true; }, false},
        {"writer fails", dir.filePath(QStringLiteral("w.csv")), [](QIODevice&) { return false; }, false},
        {"commit fails", dir.filePath(QStringLiteral("c.csv")),
         [&dir](QIODevice& out) {
             // mkpath() creates c.csv as a folder with another folder inside it. A folder that is
             // not empty cannot be replaced by a rename, so the commit fails even though the write
             // below succeeds.
             QDir().mkpath(dir.filePath(QStringLiteral("c.csv/inner")));
             return out.write("V,Jc\n", 5) == 5;
         },
         false},
    };
    for (const Case& c : cases) {
        const QString reason = writeSafely(c.path, c.write);
        EXPECT_EQ(reason.isEmpty(), c.ok) << c.name << ": " << reason.toStdString();
    }
    EXPECT_EQ(fileBytes(target), "V,Jc\n");
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("w.csv"))));
    // Nothing but the saved file and the folder in the way.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              (QStringList{"c.csv", "iv.csv"}));
}

// The clipboard text has three lines, names, units and values, each ending in a line feed, so it
// pastes into a spreadsheet as a block of seven columns.
TEST_F(PlotMenuTest, CopyGivesTheSevenResultsWithNamesAndUnitsTabSeparated)
{
    press();
    menu().copyResultsAction()->trigger();
    QStringList results;
    for (QLineEdit* e : form->resultFields()) results << e->text();
    // FF has no unit, and the two tabs in a row after W hold its empty cell. Without it the
    // percent sign and both ohms would slip one column to the left.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Voc\tIsc\tPmax\tFF\tefficiency\tRoc\tRsc\n"
                                                     "V\tA\tW\t\t%\tohm\tohm\n" +
                                                         results.join('\t') + "\n");
    // Pins the Voc of the start-up values as it is shown, so a change in the calculation or the
    // number format is noticed here and not only in the layout.
    EXPECT_EQ(results[0], "0.65836523");
}

// Follows one analysis window through its life: not made at start-up, made by Ctrl+E, hidden by
// closing, shown again from the menu and updated by a later press. The main window's texts and
// size must not change when it opens.
TEST_F(PlotMenuTest, CtrlEOpensOneWindowMadeOnFirstUseThatKeepsItsState)
{
    EXPECT_EQ(launcher().analysisWindow(), nullptr) << "nothing made at start-up";
    press(3, QStringLiteral("20"));
    QStringList fields;
    for (QLineEdit* e : form->inputFields()) fields << e->text();

    // Typed where the focus is, a field: it must not take Ctrl+E as "end of line".
    form->Edit3->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form->Edit3);
    // The key goes to the widget with the focus and not to the form, so a field that kept Ctrl+E
    // for its own editing would make the test fail.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
    QWidget* w = launcher().analysisWindow();
    ASSERT_NE(w, nullptr) << presenter.boxes.join('\n').toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "I-V analysis");  // the English face under the tests' locale
    EXPECT_NE(w->findChild<QChartView*>(), nullptr);
    // The main window is as it was.
    QStringList after;
    for (QLineEdit* e : form->inputFields()) after << e->text();
    EXPECT_EQ(after, fields);
    EXPECT_EQ(form->geometry().size(), QSize(688, 445));

    // Pin the press, close, reopen: the same window with its pin.
    auto* pin = w->findChild<QPushButton*>("pinButton");
    ASSERT_NE(pin, nullptr);
    pin->click();
    auto* view = w->findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
    const QAbstractItemModel* table = view->model();
    EXPECT_EQ(table->rowCount(), 2);  // the current press and the pin
    // Row 0 is the current press and its first legacy figure is Voc, which the main window shows
    // in Edit8. Comparing the texts shows that the table repeats the figure as it was written and
    // does not format it again.
    const QModelIndex voc = table->index(0, analysis::PinsTableModel::kLegacyFigureColumn);
    EXPECT_EQ(table->data(voc).toString(), form->Edit8->text());
    w->close();
    EXPECT_FALSE(w->isVisible());
    menu().openAnalysisAction()->trigger();
    // The same pointer after closing shows that close() only hid the window. If it were deleted on
    // close, w and table would dangle here and the pin would be lost.
    EXPECT_EQ(launcher().analysisWindow(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(table->rowCount(), 2);

    // A new press reaches the open window.
    press(3, QStringLiteral("30"));
    EXPECT_EQ(table->data(voc).toString(), form->Edit8->text());
    EXPECT_TRUE(presenter.boxes.isEmpty());
}

// Both texts set here are long for an input field. QLineEdit puts the cursor at the end after
// setText() and scrolls there, which would hide the leading digits; a cursor position of 0 keeps
// the start in view.
TEST_F(PlotMenuTest, PutTextsAreShownFromTheirFirstCharacter)
{
    FieldTexts texts = kStartupFieldTexts;
    texts[1] = "9.9999999999999998e-14";
    texts[4] = "50009.969268534123456";
    launcher().putFieldTexts(texts);
    const auto fields = form->inputFields();
    for (int i = 0; i < kFieldCount; ++i) {
        EXPECT_EQ(fields[i]->text().toStdString(), texts[i]);
        EXPECT_EQ(fields[i]->cursorPosition(), 0) << i;
    }
    // The launcher must also give out the main window itself, as the analysis window is placed
    // relative to it.
    EXPECT_EQ(launcher().mainWindow(), form);
}

// Collects the inputs, the results, the button and the plot, and asks Qt's accessibility interface
// for the name and description of each, as a screen reader would.
TEST_F(PlotMenuTest, EveryControlOfTheMainWindowHasANameAndADescription)
{
    const auto inputs = form->inputFields();
    const auto results = form->resultFields();
    std::vector<QWidget*> controls(inputs.begin(), inputs.end());
    controls.insert(controls.end(), results.begin(), results.end());
    controls.push_back(form->Button1);
    controls.push_back(form->PaintBox1);
    QSet<QString> names;
    for (QWidget* c : controls) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << c->objectName().toStdString();
        EXPECT_FALSE(a->text(QAccessible::Description).isEmpty()) << c->objectName().toStdString();
        names.insert(a->text(QAccessible::Name));
    }
    // A set drops duplicates, so two controls with the same name make it smaller than the list of
    // controls.
    EXPECT_EQ(names.size(), static_cast<int>(controls.size())) << "each its own name";
    EXPECT_EQ(form->Edit4->accessibleName(), "Rs [ohm]");
}

// The path points to no file, so loading must fail with a message that names the path, and the
// launcher must not keep a half-made window.
TEST_F(PlotMenuTest, AMissingModuleIsReported)
{
    const QByteArray saved = qgetenv("BRENVIK_ANALYSIS_MODULE");
    qputenv("BRENVIK_ANALYSIS_MODULE", "/nonexistent/brenvik-analysis.so");
    launcher().openAnalysisWindow();
    // Put back right after the call and before the checks. SetUp() only fills the variable when it
    // is empty, so a wrong path left here would also reach the later tests of this process.
    qputenv("BRENVIK_ANALYSIS_MODULE", saved);
    EXPECT_EQ(launcher().analysisWindow(), nullptr);
    ASSERT_EQ(presenter.boxes.size(), 1);
    EXPECT_TRUE(presenter.boxes[0].contains("/nonexistent/brenvik-analysis.so")) << presenter.boxes[0].toStdString();
}

// ------------------------------------------------- the window on its own

namespace {

// Runs the analysis window without the main window. FakeHost plays the main window's part: it
// holds the record of the last press, the decimal mark and what the window sends back in put and
// puts. Tests change host.record and call pressRecorded() to imitate another press.
class AnalysisWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The press of the start-up texts, recorded as the main window does.
        ImageCanvas canvas(250, 250);
        StartOptions o;
        host.record.serial = 1;
        host.record.fieldTexts = kStartupFieldTexts;
        // The curve and the field values only come through these callbacks while the command runs;
        // the figures and texts come from its return value afterwards. Both must be set before
        // runStartCommand() is called.
        o.onPoint = [&](const CurvePoint& p) { host.record.points.push_back(p); };
        o.onField = [&](int f, double v) { host.record.fields[static_cast<std::size_t>(f)] = v; };
        const StartResult r = runStartCommand(kStartupFieldTexts, canvas, o);
        host.record.completed = true;
        host.record.figures = r.figures;
        host.record.resultTexts = r.texts;
        // Made only after the record is filled, so the window starts from a completed press with
        // curve and figures.
        window = std::make_unique<analysis::AnalysisWindow>(&host);
        window->show();
        QCoreApplication::processEvents();
    }
    // Lists the series of the chart whether they are visible or hidden, so it tells what has been
    // added and not what the user sees.
    QStringList seriesNames() const
    {
        QStringList names;
        for (QAbstractSeries* s : chart()->chart()->series()) names << s->name();
        return names;
    }
    // The window's parts, and a control by the name assistive technology
    // reads (as a user finds it).
    analysis::ChartPanel* chart() const { return window->chartPanel(); }
    const analysis::PinsTableModel& table() const { return *window->pinsTable()->tableModel(); }
    QString cell(int row, int column) const { return table().data(table().index(row, column)).toString(); }
    QString status() const { return window->statusText(); }
    template <class Control>
    Control* control(const QString& name) const
    {
        return named<Control>(window.get(), name);
    }
    QString readout() const { return control<QLabel>("Crosshair readout")->text(); }
    // Declared before the window, which holds a pointer to it. Members are destroyed in reverse
    // order, so the window goes first and the host is still there while it does.
    FakeHost host;
    std::unique_ptr<analysis::AnalysisWindow> window;
    QTemporaryDir dir;
};

}  // namespace

// Checks what the chart shows with no action by the user, then that the power curve and its axis
// come and go together with the P-V setting.
TEST_F(AnalysisWindowTest, ShowsLegacyReferenceAndMaximumPowerPoint)
{
    const QStringList names = seriesNames();
    EXPECT_TRUE(names.contains("legacy points"));
    EXPECT_TRUE(names.contains("reference curve (exact)"));
    EXPECT_TRUE(names.contains("maximum power point (reference)"));
    EXPECT_STREQ(chart()->currentUnit().name, "mA");
    EXPECT_TRUE(chart()->view()->renderHints() & QPainter::Antialiasing);

    window->setPowerShown(true);
    EXPECT_TRUE(seriesNames().contains("P reference"));
    // Hidden axes do not count. With the power curve shown, the voltage, current and power axes
    // make three.
    int visibleAxes = 0;
    for (QAbstractAxis* a : chart()->chart()->axes())
        if (a->isVisible()) ++visibleAxes;
    EXPECT_EQ(visibleAxes, 3);
    window->setPowerShown(false);
    EXPECT_FALSE(seriesNames().contains("P reference"));
}

// The three cases are a count of zero, a logarithmic range starting below zero, and a text that is
// no number. Each must report an error, draw nothing, leave the slider off and keep the texts, so
// the user can correct a single character.
TEST_F(AnalysisWindowTest, FamilyErrorsAreShownAndTheTextsStay)
{
    struct Case {
        const char *from, *to, *count;
        bool log;
    } cases[] = {{"1", "100", "0", false}, {"-1", "100", "5", true}, {"x", "100", "5", false}};
    for (const Case& c : cases) {
        control<QLineEdit>("From")->setText(c.from);
        control<QLineEdit>("To")->setText(c.to);
        control<QLineEdit>("Count")->setText(c.count);
        control<QCheckBox>("Logarithmic")->setChecked(c.log);
        window->drawFamily();
        EXPECT_FALSE(status().isEmpty());
        EXPECT_TRUE(window->statusIsError());
        EXPECT_TRUE(window->model().familyCurves().empty());
        EXPECT_EQ(control<QLineEdit>("From")->text(), c.from);
        EXPECT_EQ(control<QLineEdit>("To")->text(), c.to);
        EXPECT_EQ(control<QLineEdit>("Count")->text(), c.count);
        EXPECT_FALSE(window->familyPanel()->sliderEnabled());
    }
}

// Covers the slider from drawing a family to clearing it. The slider moves within the drawn
// family, so it is enabled only while there is one.
TEST_F(AnalysisWindowTest, FamilyAndCoalescedSlider)
{
    control<QComboBox>("Family parameter")->setCurrentIndex(3);
    control<QLineEdit>("From")->setText("1");
    control<QLineEdit>("To")->setText("100");
    control<QLineEdit>("Count")->setText("5");
    control<QCheckBox>("Logarithmic")->setChecked(true);
    window->drawFamily();
    EXPECT_EQ(window->model().familyCurves().size(), 5u);
    ASSERT_TRUE(window->familyPanel()->sliderEnabled());
    ASSERT_NE(chart()->sliderSeries(), nullptr);

    // Many moves in one pass of the event loop: one solve, of the last one.
    for (int pos = 0; pos <= analysis::kSliderSteps; pos += 50) window->setSliderPosition(pos);
    window->setSliderPosition(500);
    QCoreApplication::processEvents();
    std::vector<double> I;
    // Solves the same slider position directly in the model and fills I, which gives the chart's
    // curve something independent to be compared with. The currents are in amperes and the chart
    // in its current unit, hence the scale.
    ASSERT_TRUE(window->model().sliderReason(window->model().sliderValue(500), I));
    const QList<QPointF> shown = chart()->sliderSeries()->points();
    ASSERT_EQ(static_cast<std::size_t>(shown.size()), I.size());
    EXPECT_DOUBLE_EQ(shown[300].y(), I[300] * chart()->currentUnit().scale);
    // Redrawing the chart (a pin, the P-V box) keeps the slider's curve.
    window->pin();
    window->setPowerShown(true);
    ASSERT_NE(chart()->sliderSeries(), nullptr);
    EXPECT_EQ(chart()->sliderSeries()->points(), shown);

    // Cleared: no family in the model or the chart, the slider off.
    window->clearFamily();
    EXPECT_TRUE(window->model().familyCurves().empty());
    EXPECT_FALSE(window->familyPanel()->sliderEnabled());
    EXPECT_EQ(chart()->sliderSeries(), nullptr);
    for (const QString& name : seriesNames()) EXPECT_FALSE(name.startsWith("Rs = ")) << name.toStdString();
}

// Looks at the table through the pins: ten pins and the current press give eleven rows. Row 0 is
// the press, so pin index 0 is row 1.
TEST_F(AnalysisWindowTest, PinsFillTheTable)
{
    for (int k = 0; k < 10; ++k) window->pin();
    EXPECT_EQ(table().rowCount(), 11);
    EXPECT_EQ(cell(1, analysis::PinsTableModel::kLegacyFigureColumn),
              QString::fromStdString(host.record.resultTexts[0]));
    window->removePin(0);
    EXPECT_EQ(table().rowCount(), 10);
    // The cell chosen in the table stays chosen when the rows are made anew.
    analysis::PinsTable* view = window->pinsTable();
    // Row 2 still exists after the next pin, which is added at the end, so the selection must come
    // back to the same cell and not only to the same row number in a table that was filled again.
    const QModelIndex chosen = table().index(2, analysis::PinsTableModel::kNameColumn);
    view->setCurrentIndex(chosen);
    window->pin();
    EXPECT_EQ(view->currentIndex(), chosen);
    EXPECT_TRUE(view->selectionModel()->isSelected(chosen));

    // A failed press: legacy figures blank, its error kind shown.
    host.record.completed = false;
    host.record.errorKind = "EZeroDivide";
    window->pressRecorded();
    window->pin();
    const int last = table().rowCount() - 1;
    EXPECT_EQ(cell(last, analysis::PinsTableModel::kLegacyFigureColumn), "");
    EXPECT_EQ(cell(last, analysis::PinsTableModel::kErrorColumn), "a division by zero");
}

// The fit report names the points the robust fit left out by their line in
// the file (here after a comment line and the header).
TEST_F(AnalysisWindowTest, FitReportNamesTheLinesLeftOut)
{
    const QString spiked = dir.filePath("spiked.csv");
    {
        QFile f(spiked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("# tracer export\nV,I\n");
        int k = 0;
        for (double v = -0.05; v < 0.7; v += 0.01, ++k) {
            // The term (k * 7) % 5 - 2 runs through -2, 0, 2, -1 and 1 and starts again, which is
            // a spread of 2 µA that is the same in each run. The sign is turned round, as the file
            // holds the opposite sign to referenceCurrent().
            double I = -*referenceCurrent(window->model().baseCell(), v) + 1e-6 * ((k * 7) % 5 - 2);
            // A jump of 1 mA is 500 times the largest noise value, so the robust fit has a clear
            // reason to leave out these two points and no others.
            if (k == 20 || k == 41) I += 1e-3;  // lines 23 and 44
            f.write((fieldTextFor(v, '.') + "," + fieldTextFor(I, '.') + "\n").c_str());
        }
    }
    window->openMeasuredFile(spiked);
    // Area and temperature are not in the file and must be entered; these are the values the
    // currents were calculated with.
    control<QLineEdit>("Area S [cm²]")->setText("0.5");
    control<QLineEdit>("Temperature T [K]")->setText("300");
    window->runFit();
    ASSERT_TRUE(window->model().fitResult()) << status().toStdString();
    const QString report = window->measuredPanel()->fitReportText();
    EXPECT_TRUE(report.contains("line(s) 23, 44")) << report.toStdString();
}

// The fit report carries the fit's notes: here the one that names the
// parameter the data bound on one side only (a shunt whose current stays
// far under the noise).
TEST_F(AnalysisWindowTest, FitReportShowsTheNotes)
{
    CellParameters cell = window->model().baseCell();
    // At 0.7 V a shunt of 1e9 ohm carries 0.7 nA, more than a thousand times less than the noise
    // steps of 1 µA added below. The data can therefore show that Rsh is large but not how large.
    cell.Rsh = 1e9;
    const QString path = dir.filePath("leakless.csv");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("V,I\n");
        int k = 0;
        for (double v = -0.05; v < 0.7; v += 0.01, ++k) {
            const double I = -*referenceCurrent(cell, v) + 1e-6 * ((k * 7) % 5 - 2);
            f.write((fieldTextFor(v, '.') + "," + fieldTextFor(I, '.') + "\n").c_str());
        }
    }
    window->openMeasuredFile(path);
    // Taken from the cell that made the data, so the fit differs from it only by the noise and not
    // by another area or temperature.
    control<QLineEdit>("Area S [cm²]")->setText(QString::fromStdString(fieldTextFor(cell.S, '.')));
    control<QLineEdit>("Temperature T [K]")->setText(QString::fromStdString(fieldTextFor(cell.T, '.')));
    window->runFit();
    ASSERT_TRUE(window->model().fitResult()) << status().toStdString();
    // Index 3 is the interval of Rsh. Asserted before the text is searched, so a failure tells
    // whether the fit itself or only the wording of its note has changed.
    ASSERT_TRUE(window->model().fitResult()->interval[3].openAbove());
    const QString report = window->measuredPanel()->fitReportText();
    for (const char* note : {"illuminated fit, least squares on the current",
                             "the data bound Rsh only from below: its 95 % interval has no upper end"})
        EXPECT_TRUE(report.contains(QString::fromUtf8(note))) << report.toStdString();
    // A new file clears the report with its notes.
    window->openMeasuredFile(path);
    EXPECT_TRUE(window->measuredPanel()->fitReportText().isEmpty());
}

// Follows the measured panel in the order a user meets it: files that cannot be read, wrong
// entries for the fit, a good fit, and the fitted texts sent to the main window, first rounded and
// then exact.
TEST_F(AnalysisWindowTest, MeasuredCurveFitAndSend)
{
    const QString bad = dir.filePath("bad.csv");
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("V,I\n0.1,x\n");
    }
    window->openMeasuredFile(bad);
    EXPECT_TRUE(status().contains("bad.csv"));
    window->openMeasuredFile(dir.filePath("none.csv"));
    EXPECT_TRUE(status().contains("none.csv"));
    window->runFit();
    // Without a fit there is nothing to send, so the failed attempts must leave the button off.
    EXPECT_FALSE(window->measuredPanel()->canSend());

    // The reference curve of the start-up cell as a measurement, with a
    // little noise (±2 µA) for intervals of many digits.
    const QString good = dir.filePath("cell.csv");
    {
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("V,I\n");
        int k = 0;
        for (double v = -0.05; v < 0.7; v += 0.01, ++k) {
            const double I = -*referenceCurrent(window->model().baseCell(), v) + 1e-6 * ((k * 7) % 5 - 2);
            f.write((fieldTextFor(v, '.') + "," + fieldTextFor(I, '.') + "\n").c_str());
        }
    }
    window->openMeasuredFile(good);
    EXPECT_FALSE(window->model().measuredPoints().empty());
    control<QLineEdit>("Temperature T [K]")->setText("abc");
    window->runFit();
    EXPECT_TRUE(status().contains("abc"));
    EXPECT_EQ(control<QLineEdit>("Temperature T [K]")->text(), "abc");
    // The whole text is told, also past a NUL.
    control<QLineEdit>("Area S [cm²]")->setText(QStringLiteral("0.5") + QChar(0) + QStringLiteral("tail"));
    window->runFit();
    // The closing quote after tail shows that the quoted entry was not cut at the NUL. The
    // temperature still holds abc at this point, so the message about the area must be told even
    // with a second wrong entry waiting.
    EXPECT_TRUE(status().contains("tail'")) << status().toStdString();
    control<QLineEdit>("Area S [cm²]")->setText("0.5");
    control<QLineEdit>("Temperature T [K]")->setText("300");
    auto* tabs = window->findChild<QTabWidget*>();
    ASSERT_TRUE(tabs);
    QWidget* page = nullptr;
    // The page is looked up by its pointer, so the test does not depend on the order of the tabs.
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i) == window->measuredPanel()) page = tabs->widget(i);
    ASSERT_TRUE(page);
    tabs->setCurrentWidget(page);
    // Measured while the page is shown and before the fit writes its report, to be compared with
    // the width the page asks for afterwards.
    const int narrowest = page->minimumSizeHint().width();
    window->runFit();
    ASSERT_TRUE(window->model().fitResult()) << status().toStdString();
    EXPECT_TRUE(window->measuredPanel()->fitReportText().contains("RMSE"));
    // The report's long lines scroll; they do not widen the page, and so the
    // window (off the screen beside the main window).
    EXPECT_EQ(page->minimumSizeHint().width(), narrowest);
    EXPECT_TRUE(seriesNames().contains("fit"));
    // Row i of the list belongs to entry i of legendEntries(). Other tests use an index from one
    // for the other, so the counts and the order have to agree.
    ASSERT_EQ(chart()->legendList()->count(), static_cast<int>(chart()->legendEntries().size()));
    EXPECT_TRUE(chart()->legendList()->visualItemRect(chart()->legendList()->item(0)).isValid());
    EXPECT_EQ(chart()->legendList()->item(0)->text(), chart()->legendEntries()[0].name);
    ASSERT_TRUE(window->measuredPanel()->canSend());
    control<QPushButton>("Put into the main window's fields")->click();
    // Counts the deliveries as well as checking the content, so a click that sent the texts twice
    // would be noticed.
    EXPECT_EQ(host.puts, 1);
    // Rounded to what the fit can tell by default, the exact texts one check away.
    EXPECT_EQ(host.put, analysis::fittedFieldTexts(*window->model().fitResult(), '.', analysis::FitDigits::Supported));
    EXPECT_TRUE(status().contains("rounded"));
    control<QCheckBox>("Exact digits")->setChecked(true);
    control<QPushButton>("Put into the main window's fields")->click();
    EXPECT_EQ(host.put, analysis::fittedFieldTexts(*window->model().fitResult(), '.', analysis::FitDigits::Exact));
    EXPECT_TRUE(status().contains("exact"));
}

// Each export is checked twice, first through the window's functions with a given path and then
// through the toolbar buttons with their save dialog. A failed write must return false, name the
// path in the status line and leave no file.
TEST_F(AnalysisWindowTest, Exports)
{
    ASSERT_TRUE(window->exportPng(dir.filePath("a.png")));
    EXPECT_FALSE(QImage(dir.filePath("a.png")).isNull());
    ASSERT_TRUE(window->exportSvg(dir.filePath("a.svg")));
    EXPECT_TRUE(fileBytes(dir.filePath("a.svg")).contains("<svg"));
    ASSERT_TRUE(window->exportCsv(dir.filePath("a.csv")));
    const QByteArray csv = fileBytes(dir.filePath("a.csv"));
    EXPECT_TRUE(csv.startsWith("series,V,I\n"));
    // The CSV holds only the shown series, the same list the chart gives, so hiding a curve also
    // takes it out of the file.
    EXPECT_EQ(csv.toStdString(), analysis::seriesCsv(chart()->shownSeries()));
    EXPECT_FALSE(window->exportCsv(dir.filePath("missing/a.csv")));
    EXPECT_TRUE(status().contains("missing"));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/a.csv")));

    // Each toolbar button saves its own kind of file.
    const struct {
        const char *button, *file, *start;
    } buttons[] = {{"Save the chart as PNG", "iv-analysis.png", "\x89PNG"},
                   {"Save the chart as SVG", "iv-analysis.svg", "<?xml"},
                   {"Save the shown curves as CSV", "iv-series.csv", "series,V,I"}};
    QString asked;
    // Notes the caption and answers with the suggested name behind a prefix, so these files do not
    // mix with the ones exported above.
    window->chooseSaveFile = [&](const QString& caption, const QString& suggested, const QString&) {
        asked = caption;
        return dir.filePath("button-" + suggested);
    };
    for (const auto& b : buttons) {
        control<QPushButton>(b.button)->click();
        EXPECT_EQ(asked, b.button);
        EXPECT_TRUE(fileBytes(dir.filePath(QString("button-") + b.file)).startsWith(b.start)) << b.button;
    }
}

// Works the chart by keyboard alone and checks the axes after each key. The full view is noted
// first, because the 0 key has to bring back exactly these four limits.
TEST_F(AnalysisWindowTest, KeysZoomPanAndResetAndTheReadoutFollowsTheLines)
{
    QValueAxis* V = chart()->voltageAxis();
    QValueAxis* I = chart()->currentAxis();
    const double v0 = V->min(), v1 = V->max(), i0 = I->min(), i1 = I->max();
    chart()->view()->setFocus();
    // The pointer over the plot, off its centre (which a zoom keeps in
    // place): the readout reads the axes under the lines.
    const QRectF area = chart()->chart()->plotArea();
    // The pointer is set a fifth of the plot's width to the right of the centre. mouseMove() takes
    // viewport coordinates in whole pixels, hence the viewport and toPoint().
    QTest::mouseMove(chart()->view()->viewport(), (area.center() + QPointF(area.width() / 5, 0)).toPoint());
    const QString before = readout();
    ASSERT_TRUE(before.startsWith("V = ")) << before.toStdString();

    QTest::keyClick(chart()->view(), Qt::Key_Plus);
    // A zoom step multiplies the shown span by kZoomStep, so the new width is compared as a ratio
    // and not as fixed limits.
    EXPECT_NEAR(V->max() - V->min(), (v1 - v0) * analysis::kZoomStep, 1e-9);
    EXPECT_NE(readout(), before) << "updated by the zoom, without a mouse move";
    const double zoomedMin = V->min();
    QTest::keyClick(chart()->view(), Qt::Key_Right);
    EXPECT_GT(V->min(), zoomedMin);
    QTest::keyClick(chart()->view(), Qt::Key_Up);
    EXPECT_GT(I->min(), i0);
    QTest::keyClick(chart()->view(), Qt::Key_Minus);
    // Ticks at 1, 2 or 5 times a power of ten, from zero.
    for (QValueAxis* axis : {V, I}) {
        EXPECT_EQ(axis->tickType(), QValueAxis::TicksDynamic);
        EXPECT_EQ(axis->tickAnchor(), 0);
        const double step = axis->tickInterval();
        // Brings the step between 1 and 10 by dividing by its power of ten, so 0.02 gives 2. The
        // 1e-9 guards against rounding: a logarithm that comes out a hair below -3 for 0.001 would
        // be floored to -4 and give 10 instead of 1.
        const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 || std::fabs(mantissa - 2.5) < 1e-9 ||
                    std::fabs(mantissa - 5) < 1e-9)
            << step;
    }
    QTest::keyClick(chart()->view(), Qt::Key_0);
    EXPECT_DOUBLE_EQ(V->min(), v0);
    EXPECT_DOUBLE_EQ(V->max(), v1);
    EXPECT_DOUBLE_EQ(I->min(), i0);
    EXPECT_DOUBLE_EQ(I->max(), i1);

    // With the P-V curve the horizontal line also reads the power axis.
    window->setPowerShown(true);
    QTest::mouseMove(chart()->view()->viewport(), chart()->chart()->plotArea().center().toPoint());
    EXPECT_TRUE(readout().contains("P = ")) << readout().toStdString();
    // Left: dashes again.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(chart()->view(), &leave);
    EXPECT_TRUE(readout().contains("—"));
}

// Checks that the readout snaps to a calculated point of the nearest visible curve and does not
// give the pointer's own coordinates. The curve's points, the maximum power point and a hidden
// series are tried in turn.
TEST_F(AnalysisWindowTest, TheDataCursorReadsTheNearestCurvesPoint)
{
    window->resize(900, 700);
    QCoreApplication::processEvents();
    QChart* c = chart()->chart();
    // Finds the row by the series' name and unchecks it. An unknown name hides nothing, so
    // renaming a series in the chart has to be followed here.
    auto hide = [this](const QString& name) {
        const auto& legend = chart()->legendEntries();
        for (std::size_t i = 0; i < legend.size(); ++i)
            if (legend[i].name == name) chart()->setSeriesShown(static_cast<int>(i), false);
    };
    hide("legacy points");  // on the exact curve: one of the two is reached
    // The pointer a little above the exact curve at 0.3 V: the readout is
    // the curve's own point there, not the pointer's current.
    const analysis::ReferenceCurve& ref = window->model().reference();
    // Index of the first grid point at or above 0.3 V. The small allowance accepts a grid value
    // that rounding left just under 0.3.
    const auto k = static_cast<std::size_t>(std::find_if(ref.V.begin(), ref.V.end(), [](double v) { return v >= 0.3 - 1e-12; }) -
                                            ref.V.begin());
    ASSERT_LT(k, ref.V.size());
    QAbstractSeries* exact = nullptr;
    for (QAbstractSeries* s : c->series())
        if (s->name() == "reference curve (exact)") exact = s;
    ASSERT_NE(exact, nullptr);
    const double scale = chart()->currentUnit().scale;
    // Converts volts and scaled current to a position in the chart by way of the axes of this
    // series. The series matters, because a power curve uses another vertical axis.
    const QPointF onCurve = c->mapToPosition(QPointF(ref.V[k], ref.I[k] * scale), exact);
    // Vertical positions grow downwards, so subtracting 3 puts the pointer three pixels above the
    // curve, near enough to catch it but not on it.
    QTest::mouseMove(chart()->view()->viewport(), chart()->view()->mapFromScene(onCurve - QPointF(0, 3)));
    QString r = readout();
    EXPECT_TRUE(r.contains("(reference curve (exact))")) << r.toStdString();
    // V, I and P as written agree: P = V * I to the digits shown.
    QRegularExpression values(R"(V = ([-0-9.]+) V\s+I = ([-0-9.]+) mA\s+P = ([-0-9.]+) mW)");
    auto m = values.match(r);
    ASSERT_TRUE(m.hasMatch()) << r.toStdString();
    // A point of the curve near the pointer, read as it is.
    const double v = m.captured(1).toDouble();
    EXPECT_NEAR(v, ref.V[k], 0.005);
    // The voltages are evenly spaced, so the distance from the first one divided by the step gives
    // the index of the point that was read. The next checks demand that this point has exactly the
    // voltage shown and the current that belongs to it.
    const auto j = static_cast<std::size_t>(std::lround((v - ref.V[0]) / (ref.V[1] - ref.V[0])));
    ASSERT_LT(j, ref.V.size());
    EXPECT_NEAR(ref.V[j], v, 1e-9);
    EXPECT_NEAR(m.captured(2).toDouble(), ref.I[j] * 1000, 1e-3 * ref.I[j] * 1000);
    EXPECT_NEAR(m.captured(3).toDouble(), m.captured(1).toDouble() * m.captured(2).toDouble(),
                2e-3 * m.captured(3).toDouble());

    // On the maximum power point's square: its name, values and a tooltip.
    const ReferenceFigures& f = window->model().reference().figures;
    ASSERT_TRUE(f.Vmp && f.Imp);
    const QPointF mpp = c->mapToPosition(QPointF(*f.Vmp, *f.Imp * scale), exact);
    // Two pixels right and one down is still on the marker's square, so the marker must win
    // although the exact curve runs through the same place.
    QTest::mouseMove(chart()->view()->viewport(), chart()->view()->mapFromScene(mpp + QPointF(2, 1)));
    r = readout();
    EXPECT_TRUE(r.contains("(maximum power point (reference))")) << r.toStdString();
    m = values.match(r);
    ASSERT_TRUE(m.hasMatch()) << r.toStdString();
    EXPECT_NEAR(m.captured(3).toDouble(), *f.Vmp * *f.Imp * 1000, 1e-3 * *f.Vmp * *f.Imp * 1000);
    EXPECT_TRUE(QToolTip::text().contains("maximum power point (reference)")) << QToolTip::text().toStdString();

    // A hidden series is never reached.
    hide("maximum power point (reference)");
    // A slightly different place from the last one, so the pointer really moves and the readout is
    // worked out again with the marker hidden.
    QTest::mouseMove(chart()->view()->viewport(), chart()->view()->mapFromScene(mpp + QPointF(1, 2)));
    EXPECT_FALSE(readout().contains("maximum power point")) << readout().toStdString();
}

// Two rules of the axes in one test: the number of ticks stays within its limits while zooming,
// and typed limits are either refused with a reason or taken over exactly.
TEST_F(AnalysisWindowTest, FiveToTenTicksAtAnyZoomAndTypedAxisLimits)
{
    QValueAxis* V = chart()->voltageAxis();
    QValueAxis* I = chart()->currentAxis();
    auto ticks = [](const QValueAxis* a) { return analysis::tickCount(a->min(), a->max(), a->tickInterval()); };
    chart()->view()->setFocus();
    // The ticks are checked before the key is pressed, so the loop covers the full view and the 24
    // zoom levels after it.
    for (int zoom = 0; zoom < 25; ++zoom) {
        for (const QValueAxis* a : {V, I}) {
            EXPECT_GE(ticks(a), analysis::kMinTicks) << zoom << ": " << a->min() << " .. " << a->max();
            EXPECT_LE(ticks(a), analysis::kMaxTicks) << zoom << ": " << a->min() << " .. " << a->max();
        }
        QTest::keyClick(chart()->view(), Qt::Key_Plus);
    }
    QTest::keyClick(chart()->view(), Qt::Key_0);
    const double v0 = V->min(), v1 = V->max(), i0 = I->min(), i1 = I->max();

    // Typed limits through the dialog, in the decimal mark of the fields.
    host.mark = ',';
    int shown = 0;
    QString reason;
    auto fill = [&](const QStringList& texts, bool thenCancel) {
        // editAxisLimits() opens a modal dialog and returns only when that is closed. The timer is
        // set before the call, so its function runs inside the dialog's own event loop, where it
        // can fill in the fields and press OK.
        QTimer::singleShot(0, [&, texts, thenCancel] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            ++shown;
            const char* names[] = {"Voltage axis from", "Voltage axis to", "Current axis from", "Current axis to"};
            for (int k = 0; k < 4; ++k) named<QLineEdit>(dialog, names[k])->setText(texts[k]);
            // With refused limits OK leaves the dialog open and writes the reason into it, which
            // is read next. The caller then asks for a cancel, without which editAxisLimits()
            // would wait for good.
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            reason = named<QLabel>(dialog, "Why not")->text();
            if (thenCancel) dialog->reject();
        });
        window->editAxisLimits();
    };
    fill({"0,4", "0,6", "x", "5"}, true);
    EXPECT_EQ(reason, "The current axis: 'x' is not a number");
    EXPECT_EQ(V->min(), v0) << "a refused entry changes nothing";
    fill({"0,6", "0,4", "1", "5"}, true);
    EXPECT_EQ(reason, "The voltage axis: the lower limit must be below the upper one");
    QValueAxis* P = chart()->powerAxis();
    // Taken before the limits change. Both axes share their zero, so one factor turns a current
    // limit into the power limit at the same height.
    const double powerPerCurrent = (P->max() - P->min()) / (I->max() - I->min());
    fill({"0,4", "0,6", "1", "5,5"}, false);
    // Counts how often the timer found an open dialog: twice with refused limits and once with
    // accepted ones.
    EXPECT_EQ(shown, 3);
    EXPECT_DOUBLE_EQ(V->min(), 0.4);
    EXPECT_DOUBLE_EQ(V->max(), 0.6);
    EXPECT_DOUBLE_EQ(I->min(), 1);
    EXPECT_DOUBLE_EQ(I->max(), 5.5);
    // The power axis follows, zero shared with the current axis.
    EXPECT_DOUBLE_EQ(P->min(), 1 * powerPerCurrent);
    EXPECT_DOUBLE_EQ(P->max(), 5.5 * powerPerCurrent);
    EXPECT_GE(ticks(I), analysis::kMinTicks);
    // Show all brings the whole view back.
    QTest::keyClick(chart()->view(), Qt::Key_0);
    EXPECT_DOUBLE_EQ(V->min(), v0);
    EXPECT_DOUBLE_EQ(V->max(), v1);
    EXPECT_DOUBLE_EQ(I->min(), i0);
    EXPECT_DOUBLE_EQ(I->max(), i1);
}

// A logarithm has no negative values and no zero, so the curves are drawn as |I| and points with
// zero current are left out. The readout must still give the current with its sign.
TEST_F(AnalysisWindowTest, LogCurrentAxisShowsEveryNonZeroCurrentAsItsMagnitude)
{
    window->resize(900, 700);
    control<QCheckBox>("Logarithmic current axis")->setChecked(true);
    QCoreApplication::processEvents();
    QLogValueAxis* log = chart()->logCurrentAxis();
    EXPECT_TRUE(log->isVisible());
    EXPECT_FALSE(chart()->currentAxis()->isVisible());
    const analysis::ReferenceCurve& ref = window->model().reference();
    const double scale = chart()->currentUnit().scale;
    QLineSeries* exact = nullptr;
    for (QAbstractSeries* s : chart()->chart()->series()) {
        // Power curves belong to the power axis and do not move to the logarithmic current axis.
        if (s->name().startsWith("P ")) continue;
        EXPECT_TRUE(s->attachedAxes().contains(log)) << s->name().toStdString();
        if (s->name() == "reference curve (exact)") exact = qobject_cast<QLineSeries*>(s);
    }
    ASSERT_NE(exact, nullptr);
    // Both sides of Voc, as |I|: every non-zero point, all inside the axis.
    qsizetype nonZero = 0;
    // Adds 1 for each current other than zero, which is the number of points the drawn line must
    // have.
    for (double I : ref.I) nonZero += I != 0;
    EXPECT_EQ(exact->count(), nonZero);
    for (const QPointF& p : exact->points()) {
        EXPECT_GT(p.y(), 0);
        EXPECT_LE(p.y(), log->max() * (1 + 1e-12));
    }
    // The axis covers ten decades at most. Near Voc the current goes towards zero, and without a
    // limit a single tiny value would stretch the axis and press the rest of the curve together.
    EXPECT_LE(log->max() / log->min(), 1e10 * (1 + 1e-9));
    // The cursor on the log axis: the point under the pointer, signed.
    const std::size_t k = ref.V.size() * 9 / 10;  // beyond Voc: I < 0
    ASSERT_LT(ref.I[k], 0);
    // The current is negative here and the line is drawn at its magnitude, so the sign is turned
    // before the point is mapped to a position.
    const QPointF at = chart()->chart()->mapToPosition(QPointF(ref.V[k], -ref.I[k] * scale), exact);
    auto hideLegacy = [this] {
        const auto& legend = chart()->legendEntries();
        for (std::size_t i = 0; i < legend.size(); ++i)
            if (legend[i].name == "legacy points") chart()->setSeriesShown(static_cast<int>(i), false);
    };
    hideLegacy();
    QTest::mouseMove(chart()->view()->viewport(), chart()->view()->mapFromScene(at));
    const QString r = readout();
    EXPECT_TRUE(r.contains("(reference curve (exact))")) << r.toStdString();
    // The pattern requires a minus sign, so a readout that gave the drawn magnitude would not
    // match.
    QRegularExpression current(R"(I = (-[0-9.e+-]+) mA)");
    const auto m = current.match(r);
    ASSERT_TRUE(m.hasMatch()) << r.toStdString();
    // The pointer sits on a whole pixel and may catch a neighbouring point, so the value is
    // compared to within 2 % and not exactly.
    EXPECT_NEAR(m.captured(1).toDouble(), ref.I[k] * scale, 0.02 * std::fabs(ref.I[k] * scale));

    // Back to linear: signed currents on the linear axis again.
    control<QCheckBox>("Logarithmic current axis")->setChecked(false);
    EXPECT_FALSE(log->isVisible());
    EXPECT_TRUE(chart()->currentAxis()->isVisible());
    for (QAbstractSeries* s : chart()->chart()->series())
        if (s->name() == "reference curve (exact)") {
            EXPECT_TRUE(s->attachedAxes().contains(chart()->currentAxis()));
        }
}

// Covers two things that depend on a new press: whether the view fits itself to the data or stays
// where the user zoomed, and whether a drawn family still belongs to the current cell.
TEST_F(AnalysisWindowTest, TheViewFollowsNewDataUnlessZoomedAndAStaleFamilySaysSo)
{
    QValueAxis* V = chart()->voltageAxis();
    QValueAxis* I = chart()->currentAxis();
    // The start-up cell, or a 9 A one (Jph 18 A/cm², Rs 1 mΩ).
    auto press = [this](const char* Jph) {
        const bool large = std::string(Jph) == "18";
        // Text and number are changed together, as a real press records both. With the area of 0.5
        // cm², 18 A/cm² gives 9 A, which switches the chart's unit from mA to A.
        host.record.fieldTexts[2] = Jph;
        host.record.fields[2] = std::stod(Jph);
        host.record.fieldTexts[3] = large ? "1e-3" : "10";
        host.record.fields[3] = large ? 1e-3 : 10;
        window->pressRecorded();
    };
    press("18");
    EXPECT_STREQ(chart()->currentUnit().name, "A");
    EXPECT_GT(I->max(), 9);
    // A 5 mA measured curve read next fills the chart, in the chart's unit.
    const QString measured = dir.filePath("small.csv");
    {
        QFile f(measured);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("V,I\n0,0.005\n0.2,0.0049\n0.4,0.0045\n0.5,0.003\n0.6,0.0005\n");
    }
    window->openMeasuredFile(measured);
    // Fitting the view to a newly read file is the window's own doing and must not count as a zoom
    // by the user, otherwise later presses would no longer move the view.
    EXPECT_FALSE(chart()->userZoomed());
    EXPECT_GT(I->max(), 0.005);
    EXPECT_LT(I->max(), 0.01) << "the measured curve, not the 9 A cell";
    EXPECT_LE(V->min(), 0);
    EXPECT_GE(V->max(), 0.6);
    QTest::keyClick(chart()->view(), Qt::Key_0);
    EXPECT_GT(I->max(), 9) << "Show all: everything";

    // Zoomed by the user: a new press keeps the view, in the new unit.
    press("10e-3");
    EXPECT_STREQ(chart()->currentUnit().name, "mA");
    chart()->view()->setFocus();
    QTest::keyClick(chart()->view(), Qt::Key_Plus);
    EXPECT_TRUE(chart()->userZoomed());
    const double v0 = V->min(), v1 = V->max(), i1 = I->max();
    press("18");
    EXPECT_DOUBLE_EQ(V->min(), v0);
    EXPECT_DOUBLE_EQ(V->max(), v1);
    // The limits are kept as currents, not as numbers on the axis: what was 3 on a scale in mA has
    // to become 0.003 in A.
    EXPECT_NEAR(I->max(), i1 / 1000, 1e-12) << "the same currents, now in A";
    QTest::keyClick(chart()->view(), Qt::Key_0);
    EXPECT_FALSE(chart()->userZoomed());
    EXPECT_GT(I->max(), 9);

    // A family drawn, then a Start with another cell: said, until drawn again.
    press("10e-3");
    analysis::FamilyPanel* family = window->familyPanel();
    window->drawFamily();
    // A family is up to date while the cell it was drawn from equals the current one. The cell
    // decides and not the press, which is why another press of the same values at the end leaves
    // it up to date.
    EXPECT_FALSE(family->stale());
    press("18");
    EXPECT_TRUE(family->stale());
    EXPECT_TRUE(status().contains("draw the family again")) << status().toStdString();
    press("10e-3");
    window->drawFamily();
    EXPECT_FALSE(family->stale());
    press("10e-3");  // the same cell again: still up to date
    EXPECT_FALSE(family->stale());
}

// The same chart is saved at screen resolution and at 300 dpi, then through the save dialog and
// then printed. The window gets a fixed size first, so the images can be compared.
TEST_F(AnalysisWindowTest, PngSmoothAtTheChosenResolutionAndPrinted)
{
    window->resize(800, 700);
    QCoreApplication::processEvents();
    const QString screen = dir.filePath("screen.png"), print = dir.filePath("print.png");
    ASSERT_TRUE(window->exportPng(screen));
    ASSERT_TRUE(window->exportPng(print, 300));
    const QImage a(screen), b(print);
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());
    // The picture grows with the ratio of the resolutions. At a screen resolution of 96 dpi that
    // is 3.125, and a chart 800 pixels wide becomes 2500 wide. Rounding may cost a pixel or two.
    const double ratio = 300.0 / chart()->logicalDpiX();
    EXPECT_NEAR(b.width(), a.width() * ratio, 2);
    EXPECT_NEAR(b.height(), a.height() * ratio, 2);
    // PNG stores whole dots per metre and an inch is 0.0254 m: 300 dpi is stored as 11811, which
    // comes back as 299.9994.
    EXPECT_NEAR(b.dotsPerMeterX() * 0.0254, 300, 0.5) << "the file says 300 dpi";
    // Smooth: inside the plot area (no text) the curves have many shades
    // of grey between black and white.
    const QRect area = chart()->chart()->plotArea().toRect().adjusted(2, 2, -2, -2);
    // Collects the different colours inside the frame. Lines drawn without smoothing would give
    // only a few, while blended edges give many in between.
    QSet<QRgb> greys;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) greys.insert(a.pixel(x, y));
    EXPECT_GT(greys.size(), 40) << "antialiased";

    // The save dialog's type chooses the resolution.
    window->chooseSaveFile = [this](const QString&, const QString& suggested, const QString& filter) {
        const QStringList types = filter.split(";;");
        EXPECT_EQ(types.size(), 3);
        window->chosenFilter = types.value(1);
        EXPECT_TRUE(window->chosenFilter.contains("300 dpi")) << window->chosenFilter.toStdString();
        return dir.filePath(suggested);
    };
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->accessibleName() == "Save the chart as PNG") b->click();
    const QImage chosen(dir.filePath("iv-analysis.png"));
    // Here b is the 300 dpi image again; the button of the same name ended with the loop above.
    // Equal sizes show that the chosen type reached the export.
    EXPECT_EQ(chosen.size(), b.size());

    // Printing draws the chart onto the printer's pages (here a PDF).
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("chart.pdf"));
    ASSERT_TRUE(window->printTo(printer));
    QFile pdf(dir.filePath("chart.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    EXPECT_GT(pdf.size(), 5000);
}

// The keyboard rules in one test: the table is a single stop for Tab, its keys act on the current
// row, and the window's keys work from other widgets unless a field needs the key for typing.
TEST_F(AnalysisWindowTest, KeyboardOneTabStopPerTableWindowKeysAndNamedFocus)
{
    window->pin();
    window->pin();
    // Key shortcuts and focus need an active window, which an offscreen window does not become by
    // being shown.
    QApplication::setActiveWindow(window.get());
    window->activateWindow();
    QCoreApplication::processEvents();
    // The focus chain: the table once, none of its remove buttons.
    analysis::PinsTable* pins = window->pinsTable();
    int tableStops = 0;
    QWidget* first = chart()->view();
    QWidget* w = first;
    // Goes round the focus chain until it is back at the chart. The limit of 300 ends the loop
    // should the chain not lead back.
    for (int k = 0; k < 300; ++k) {
        w = w->nextInFocusChain();
        if (w == first) break;
        // The chain also holds widgets that Tab passes over. Only those that take Tab, are visible
        // and are enabled count as stops.
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(window.get()) || !w->isEnabled()) continue;
        // Counts the table and anything inside it. The two pins bring remove buttons with them,
        // and each would raise the count above 1 if Tab stopped there.
        if (w == pins || pins->isAncestorOf(w)) ++tableStops;
        // Every focusable object has a name.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << w->metaObject()->className() << " " << w->objectName().toStdString() << " in " << (w->parentWidget() ? w->parentWidget()->metaObject()->className() : "-");
    }
    EXPECT_EQ(tableStops, 1);
    EXPECT_FALSE(pins->tabKeyNavigation());
    // Delete in the table removes the current row's pin.
    pins->setFocus();
    // Row 2 is the second pin, since row 0 is the current press. Delete must remove that one pin
    // and leave the other.
    pins->setCurrentIndex(table().index(2, 1));
    QTest::keyClick(pins, Qt::Key_Delete);
    EXPECT_EQ(window->model().pins().size(), 1u);

    // The zoom keys act with the focus anywhere but in a field that takes them.
    QValueAxis* V = chart()->voltageAxis();
    const double span = V->max() - V->min();
    QTabBar* tabs = window->findChild<QTabWidget*>()->tabBar();
    tabs->setFocus();
    QTest::keyClick(tabs, Qt::Key_Plus);
    EXPECT_NEAR(V->max() - V->min(), span * analysis::kZoomStep, 1e-9);
    QTest::keyClick(tabs, Qt::Key_0);
    EXPECT_NEAR(V->max() - V->min(), span, 1e-9);
    window->findChild<QTabWidget*>()->setCurrentIndex(1);
    auto* from = control<QLineEdit>("From");
    if (from) {
        from->setFocus();
        from->clear();
        // The plus sign is a zoom key elsewhere, but an edit field needs it for numbers such as
        // 1e+3. The text must get it and the axis must stay as it is.
        QTest::keyClick(from, Qt::Key_Plus);
        EXPECT_EQ(from->text(), "+") << "typed, not a zoom";
        EXPECT_NEAR(V->max() - V->min(), span, 1e-9);
    }

    // Ctrl+S saves the PNG, Ctrl+C copies the chart as a picture, Ctrl+P
    // opens the print dialog.
    window->chooseSaveFile = [this](const QString&, const QString& suggested, const QString&) {
        return dir.filePath(suggested);
    };
    // The focus goes back to the tabs, because a line edit handles Ctrl+C itself and the chart
    // would not be copied.
    tabs->setFocus();
    QTest::keyClick(tabs, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFile::exists(dir.filePath("iv-analysis.png")));
    // Emptied first, so a picture left by something else cannot satisfy the check.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(tabs, Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
    bool printDialog = false;
    // The print dialog is modal and blocks the key press below until it is closed. The timer fires
    // inside its event loop, notes whether it is the right dialog and rejects it, which lets the
    // test go on.
    QTimer::singleShot(100, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        printDialog = modal && modal->inherits("QPrintDialog");
        if (modal) static_cast<QDialog*>(modal)->reject();
    });
    QTest::keyClick(tabs, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(printDialog);
}

// With the focus in the table Ctrl+C copies cells as text and not the chart as a picture. The
// second half checks that editing a field removes the error it caused but leaves an ordinary
// message alone.
TEST_F(AnalysisWindowTest, CtrlCInTheTableCopiesTheSelectionWithHeadersAndAFixedEntryClearsItsReason)
{
    window->pin();
    QApplication::setActiveWindow(window.get());
    analysis::PinsTable* pins = window->pinsTable();
    pins->setFocus();
    pins->clearSelection();
    // Adds a single cell to the selection without changing the others, so a selection with gaps
    // can be built.
    auto select = [&](int row, int column) {
        pins->selectionModel()->select(table().index(row, column), QItemSelectionModel::Select);
    };
    select(0, 1);
    select(0, 2);
    select(1, 2);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(pins, Qt::Key_C, Qt::ControlModifier);
    const QString h1 = table().headerData(1, Qt::Horizontal).toString(), h2 = table().headerData(2, Qt::Horizontal).toString();
    // The copied block spans the selected rows and columns. Cell (1, 1) is inside it but not
    // selected, so its place stays empty and only the tab is written, which keeps cell (1, 2)
    // under its header.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              h1 + "\t" + h2 + "\n" + cell(0, 1) + "\t" + cell(0, 2) + "\n" + "\t" + cell(1, 2) + "\n")
        << "not the chart's picture";
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());

    // A family entry refused, then edited: the reason goes.
    window->findChild<QTabWidget*>()->setCurrentIndex(1);
    auto* from = control<QLineEdit>("From");
    ASSERT_NE(from, nullptr);
    from->setText("x");
    window->drawFamily();
    EXPECT_TRUE(window->statusIsError());
    EXPECT_FALSE(status().isEmpty());
    from->setFocus();
    // Backspace is a real edit by key. It empties the field, and the reason about the text x no
    // longer applies.
    QTest::keyClick(from, Qt::Key_Backspace);
    EXPECT_TRUE(status().isEmpty());
    // A message that is no reason stays while typing.
    QTest::keyClicks(from, "1");
    window->drawFamily();
    EXPECT_FALSE(window->statusIsError());
    const QString said = status();
    QTest::keyClick(from, Qt::Key_End);
    QTest::keyClicks(from, "0");
    EXPECT_EQ(status(), said);
}

// Choosing a parameter fills in a range that suits it, so an irradiance range is not applied to an
// area. The range must be written with the decimal mark of the main window's fields.
TEST_F(AnalysisWindowTest, AnotherFamilyParameterBringsItsOwnRange)
{
    host.mark = ',';
    window->findChild<QTabWidget*>()->setCurrentIndex(1);
    auto* parameter = control<QComboBox>("Family parameter");
    ASSERT_NE(parameter, nullptr);
    // setCurrentIndex() from code does not emit activated(), which Qt sends only when the user
    // chooses. It is emitted by hand here to play that choice.
    auto choose = [&](int index) {
        parameter->setCurrentIndex(index);
        emit parameter->activated(index);
    };
    choose(analysis::kFamilyIrradiance);
    EXPECT_EQ(control<QLineEdit>("From")->text(), "200");
    EXPECT_EQ(control<QLineEdit>("To")->text(), "1000");
    EXPECT_EQ(control<QLineEdit>("Count")->text(), "5");
    EXPECT_FALSE(control<QCheckBox>("Logarithmic")->isChecked());
    choose(fieldIndex("S"));
    EXPECT_EQ(control<QLineEdit>("From")->text(), "0,25") << "in the fields' decimal mark";
    EXPECT_TRUE(control<QCheckBox>("Logarithmic")->isChecked());
    // Drawing with the range just filled in shows that the window can read its own text 0,25 with
    // the same decimal mark.
    window->drawFamily();
    EXPECT_FALSE(window->statusIsError()) << status().toStdString();
    EXPECT_EQ(window->model().familyCurves().size(), 5u);
}

// The first part collects what Tab reaches on the page shown at the start. The second goes through
// the pages of the tab widget and asks for a name and a description of each control the user can
// see there.
TEST_F(AnalysisWindowTest, TabReachesEveryControlAndEachHasANameAndADescription)
{
    window->pin();  // a remove button in the table
    QSet<QWidget*> reached;
    QWidget* first = chart()->view();
    first->setFocus();
    QWidget* w = first;
    for (int k = 0; k < 200; ++k) {
        reached.insert(w);
        w = w->nextInFocusChain();
        // Skips widgets where Tab would not stop. The walk stops at the chart again, since without
        // that test it could go round for ever when nothing else qualifies.
        while (w != first && (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(window.get()) || !w->isEnabled()))
            w = w->nextInFocusChain();
        if (w == first) break;
    }
    auto* tabs = window->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(reached.contains(tabs->tabBar()));
    EXPECT_TRUE(reached.contains(chart()->view()));
    EXPECT_TRUE(reached.contains(chart()->legendList()));
    EXPECT_TRUE(reached.contains(window->pinsTable()));
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        QCoreApplication::processEvents();
        for (QWidget* c : window->findChildren<QWidget*>()) {
            // The widget kinds a user operates. Plain containers and labels are left out, as they
            // need no description of their own.
            const bool control = qobject_cast<QAbstractButton*>(c) || qobject_cast<QLineEdit*>(c) ||
                                 qobject_cast<QComboBox*>(c) || qobject_cast<QAbstractSlider*>(c) ||
                                 qobject_cast<QTabBar*>(c) || qobject_cast<QAbstractItemView*>(c) ||
                                 qobject_cast<QChartView*>(c);
            // Leaves out parts that Qt builds into its own widgets, such as scroll bars, the list
            // of a combo box and names starting with qt_. They are not controls of this window.
            if (!control || !c->isVisibleTo(window.get()) || c->parent()->inherits("QAbstractScrollArea") ||
                c->inherits("QComboBoxListView") || c->inherits("QScrollBar") || c->objectName().startsWith("qt_"))
                continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
            ASSERT_NE(a, nullptr);
            EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << c->metaObject()->className() << " on page " << page;
            EXPECT_FALSE(a->text(QAccessible::Description).isEmpty())
                << c->metaObject()->className() << " " << a->text(QAccessible::Name).toStdString();
        }
    }
}

// Twelve pins are enough for pin colours to repeat. The test goes on to compare names, swatches
// and check boxes of the legend with the series they belong to.
TEST_F(AnalysisWindowTest, TheLegendNamesEverySeriesAndHidesOneOnUncheck)
{
    for (int k = 0; k < 12; ++k) window->pin();
    const auto& entries = chart()->legendEntries();
    ASSERT_EQ(static_cast<int>(entries.size()), chart()->chart()->series().size());
    ASSERT_EQ(chart()->legendList()->count(), static_cast<int>(entries.size()));
    for (int row = 0; row < chart()->legendList()->count(); ++row) {
        EXPECT_EQ(chart()->legendList()->item(row)->text(), entries[static_cast<std::size_t>(row)].name);
        // Character 0x2026 is the ellipsis, so this shows that no name was shortened in the entry
        // itself.
        EXPECT_FALSE(entries[static_cast<std::size_t>(row)].name.contains(QChar(0x2026)));
    }
    // A marker's swatch has the chart's shape: the square maximum power
    // point fills its box's corner, the round legacy points do not.
    int markers = 0;
    for (const analysis::LegendEntry& e : entries) {
        const auto* dots = qobject_cast<const QScatterSeries*>(e.series);
        if (!dots) continue;
        QImage swatch(20, 12, QImage::Format_ARGB32);
        swatch.fill(Qt::transparent);
        QPainter painter(&swatch);
        analysis::paintSwatch(painter, QRectF(0, 0, 20, 12), e);
        painter.end();
        const bool square = dots->markerShape() == QScatterSeries::MarkerShapeRectangle;
        // The marker's box is 8 pixels wide, centred in the 20 x 12 swatch, so its corner is at
        // (6, 2). A square covers that pixel and its alpha is high; a circle leaves it nearly
        // transparent.
        EXPECT_EQ(qAlpha(swatch.pixel(6, 2)) > 128, square) << e.name.toStdString();  // box 6..14 x 2..10
        ++markers;
    }
    EXPECT_GE(markers, 2);
    // Pins 1 and 7 share a colour but not a dash pattern.
    EXPECT_EQ(analysis::pinStyle(1).colour, analysis::pinStyle(7).colour);
    EXPECT_NE(analysis::pinStyle(1).style, analysis::pinStyle(7).style);

    // Unchecking hides the series, leaves it out of the CSV, and survives a redraw.
    int ref = -1;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == "reference curve (exact)") ref = static_cast<int>(i);
    ASSERT_GE(ref, 0);
    chart()->legendList()->item(ref)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(entries[static_cast<std::size_t>(ref)].series->isVisible());
    for (const analysis::Series& s : chart()->shownSeries()) EXPECT_NE(s.name, "reference curve (exact)");
    window->setPowerShown(true);
    // The list is read again after the redraw, which made new series. The hidden state must have
    // been carried over to the series of that name, and the others must not be affected.
    for (const analysis::LegendEntry& e : chart()->legendEntries())
        EXPECT_EQ(e.series->isVisible(), e.name != "reference curve (exact)") << e.name.toStdString();
    // Uses the row found before the power curves were added, so the reference curve has to keep
    // its place in the legend.
    chart()->setSeriesShown(ref, true);
    EXPECT_TRUE(chart()->legendEntries()[static_cast<std::size_t>(ref)].series->isVisible());
}

// A family drawn through the family tab's fields.
static void drawFamilyOver(analysis::AnalysisWindow& window, int parameter, const char* from, const char* to, const char* count,
                           bool log)
{
    // The parameter is set first, because choosing one can bring a range of its own, and the texts
    // set after it are the ones that must count.
    named<QComboBox>(&window, "Family parameter")->setCurrentIndex(parameter);
    named<QLineEdit>(&window, "From")->setText(from);
    named<QLineEdit>(&window, "To")->setText(to);
    named<QLineEdit>(&window, "Count")->setText(count);
    named<QCheckBox>(&window, "Logarithmic")->setChecked(log);
    window.drawFamily();
    // A failed ASSERT leaves only this helper and not the test that called it, so the calling test
    // still runs on after it.
    ASSERT_FALSE(window.statusIsError()) << window.statusText().toStdString();
}

// The legend shares the width with the chart. With enough room it is as wide as its longest name;
// in a narrow window it gives way, and the names still must not wrap.
TEST_F(AnalysisWindowTest, EveryLegendNameStaysOnOneLineAndTheListTakesTheRoomItNeeds)
{
    window->pin();
    drawFamilyOver(*window, analysis::kFamilyIrradiance, "200", "1000", "5", false);
    analysis::LegendList* list = chart()->legendList();
    const int line = QFontMetrics(list->font()).lineSpacing();
    auto eachOnOneLine = [&](const char* where) {
        for (int row = 0; row < list->count(); ++row) {
            const QListWidgetItem* item = list->item(row);
            // A row under two line heights holds a single line of text plus its margins. The tool
            // tip carries the whole name for the case that the row cannot show it all.
            EXPECT_LT(list->visualItemRect(item).height(), 2 * line) << where << ": " << item->text().toStdString();
            EXPECT_EQ(item->toolTip(), item->text());
        }
    };
    // Room enough: the list is as wide as its longest entry, each whole.
    window->resize(1200, 800);
    QCoreApplication::processEvents();
    eachOnOneLine("wide");
    EXPECT_LE(list->sizeHintForColumn(0), list->viewport()->width()) << "the longest name fits";
    EXPECT_GT(list->width(), 200) << "maximum power point (reference) and G = 1000 W/m² whole";
    // Little room: the chart keeps most of it, the names still one line each.
    window->resize(640, 700);
    QCoreApplication::processEvents();
    // The list may take two fifths of the panel at most; the extra pixel allows for the rounding
    // of the division.
    EXPECT_LE(list->width(), chart()->width() * 2 / 5 + 1);
    eachOnOneLine("narrow");
}

// The slider's curve changes its name with its value, so the name is compared in each place that
// shows it: series, legend, list, SVG, readout and CSV.
TEST_F(AnalysisWindowTest, TheSliderCurveIsNamedByItsValueOnTheChartInTheLegendAndTheExports)
{
    drawFamilyOver(*window, 3, "1", "100", "5", true);  // Rs
    window->setSliderPosition(500);
    QCoreApplication::processEvents();
    // The name the CSV gives it, everywhere.
    auto sliderName = [this] {
        for (const analysis::Series& s : chart()->shownSeries())
            if (s.name.rfind("slider: ", 0) == 0) return QString::fromStdString(s.name);
        return QString();
    };
    // Finds the row by the series pointer and not by name, which changes as the slider moves. It
    // is worked out anew for each use, since a redraw can change the rows.
    auto sliderRow = [this] {
        const auto& legend = chart()->legendEntries();
        for (std::size_t i = 0; i < legend.size(); ++i)
            if (legend[i].series == chart()->sliderSeries()) return static_cast<int>(i);
        return -1;
    };
    const QString name = sliderName();
    ASSERT_TRUE(name.startsWith("slider: Rs = ")) << name.toStdString();
    ASSERT_GE(sliderRow(), 0);
    EXPECT_EQ(chart()->sliderSeries()->name(), name);
    EXPECT_EQ(chart()->legendEntries()[static_cast<std::size_t>(sliderRow())].name, name);
    EXPECT_EQ(chart()->legendList()->item(sliderRow())->text(), name);
    ASSERT_TRUE(window->exportSvg(dir.filePath("slider.svg")));
    // The prefix slider: Rs = has 13 characters with its last space, so 16 characters include the
    // first three of the value and tell this curve from other positions.
    EXPECT_TRUE(QString::fromUtf8(fileBytes(dir.filePath("slider.svg"))).contains(name.left(16))) << name.toStdString();

    // Moved: named anew; the data cursor reads it under that name.
    window->setSliderPosition(800);
    QCoreApplication::processEvents();
    const QString moved = sliderName();
    EXPECT_NE(moved, name);
    EXPECT_EQ(chart()->legendList()->item(sliderRow())->text(), moved);
    // The other curves are hidden, so the cursor can catch none but the slider's even where curves
    // lie close together.
    for (int row = 0; row < chart()->legendList()->count(); ++row)
        if (row != sliderRow()) chart()->setSeriesShown(row, false);
    window->resize(900, 700);
    QCoreApplication::processEvents();
    const std::vector<double>& V = window->model().sweepV();
    std::vector<double> I;
    ASSERT_TRUE(window->model().sliderReason(window->model().sliderValue(800), I));
    const std::size_t k = V.size() * 3 / 4;
    const QPointF on = chart()->chart()->mapToPosition(QPointF(V[k], I[k] * chart()->currentUnit().scale), chart()->sliderSeries());
    QTest::mouseMove(chart()->view()->viewport(), chart()->view()->mapFromScene(on));
    EXPECT_TRUE(readout().contains("(" + moved + ")")) << readout().toStdString();

    // Hidden, it stays hidden over moves and redraws whatever its value.
    chart()->setSeriesShown(sliderRow(), false);
    // The name changes with this move and the pin makes the chart draw again. The curve must stay
    // hidden through both, so hiding cannot depend on the name alone.
    window->setSliderPosition(200);
    QCoreApplication::processEvents();
    window->pin();
    EXPECT_FALSE(chart()->sliderSeries()->isVisible());
    EXPECT_TRUE(sliderName().isEmpty()) << "not in the CSV either";
}

// With the power curves on, the pin, the family members and the slider each need a power curve of
// their own, on the power axis and made from their own voltage and current.
TEST_F(AnalysisWindowTest, PowerCurvesForThePinsTheFamilyAndTheSlider)
{
    window->pin();
    drawFamilyOver(*window, analysis::kFamilyIrradiance, "200", "1200", "3", false);
    window->setSliderPosition(300);
    window->setPowerShown(true);
    QCoreApplication::processEvents();
    QMap<QString, QLineSeries*> byName;
    for (QAbstractSeries* s : chart()->chart()->series())
        if (auto* line = qobject_cast<QLineSeries*>(s)) byName[s->name()] = line;
    const double scale = chart()->currentUnit().scale;  // mW with mA
    // Each current curve's power under "P " and its name, on the power axis:
    // P = V·I of the curve at every point.
    double topPower = 0;
    std::vector<analysis::Series> curves;
    // Picks the current curves by the start of their names: # for pins, G = for the family and
    // slider: for the slider. Power curves start with P and so are not taken for current curves.
    for (const analysis::Series& s : chart()->shownSeries())
        if (s.name.rfind("#", 0) == 0 || s.name.rfind("G = ", 0) == 0 || s.name.rfind("slider: ", 0) == 0) curves.push_back(s);
    ASSERT_EQ(curves.size(), 5u) << "a pin, three members, the slider";
    for (const analysis::Series& c : curves) {
        const QString name = "P " + QString::fromStdString(c.name);
        QLineSeries* p = byName.value(name);
        ASSERT_NE(p, nullptr) << name.toStdString();
        EXPECT_TRUE(p->attachedAxes().contains(chart()->powerAxis())) << name.toStdString();
        ASSERT_EQ(static_cast<std::size_t>(p->count()), c.V.size()) << name.toStdString();
        // Every 97th point is enough for the comparison; the loop below still uses all points, as
        // the highest power may lie at any of them.
        for (std::size_t i = 0; i < c.V.size(); i += 97) EXPECT_DOUBLE_EQ(p->at(static_cast<qsizetype>(i)).y(), c.V[i] * c.I[i] * scale);
        for (std::size_t i = 0; i < c.V.size(); ++i) topPower = std::max(topPower, c.V[i] * c.I[i] * scale);
    }
    // The power axis reaches over the largest of them (G = 1200 W/m², above the cell's own).
    EXPECT_GE(chart()->powerAxis()->max(), topPower);
    // The top power must be more than a tenth above the reference cell's own. Otherwise an axis
    // fitted to that cell alone could pass the check before this one.
    EXPECT_GT(topPower, *window->model().reference().figures.Pmax * scale * 1.1);
}

TEST_F(AnalysisWindowTest, TheLegacyPowerCurveIsClearlyVisible)
{
    window->resize(900, 700);
    window->setPowerShown(true);
    QCoreApplication::processEvents();
    const auto& legend = chart()->legendEntries();
    // Shows the one series under test and hides the rest, so the dark pixels counted below come
    // from it.
    for (std::size_t i = 0; i < legend.size(); ++i) chart()->setSeriesShown(static_cast<int>(i), legend[i].name == "P legacy");
    const QImage shot = chart()->view()->grab().toImage();
    // Inside the plot area, off its frame: pixels as dark as a curve's, not a
    // faint dotted trace (the grid is lighter).
    const QRect area = chart()->chart()->plotArea().toRect().adjusted(3, 3, -3, -3);
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) dark += qGray(shot.pixel(x, y)) < 160;
    EXPECT_GT(dark, 800);
}

// Removes a pin by the button in its row and brings it back with Ctrl+Z. The status line must tell
// what was removed, and the pin must return under its old number.
TEST_F(AnalysisWindowTest, RemovingAPinSaysSoAndCtrlZBringsItBack)
{
    window->pin();
    window->pin();
    ASSERT_EQ(table().rowCount(), 3);
    auto* remove = qobject_cast<QToolButton*>(
        window->pinsTable()->indexWidget(table().index(1, analysis::PinsTableModel::kRemoveColumn)));
    ASSERT_NE(remove, nullptr) << "the remove button comes first";
    EXPECT_EQ(cell(1, analysis::PinsTableModel::kNameColumn), "#1 start-up values");
    remove->click();
    EXPECT_EQ(table().rowCount(), 2);
    EXPECT_TRUE(status().startsWith("Removed: #1")) << status().toStdString();
    EXPECT_FALSE(status().contains("Pinned"));
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(table().rowCount(), 3);
    EXPECT_EQ(cell(1, analysis::PinsTableModel::kNameColumn), "#1 start-up values");
    // A second Ctrl+Z finds nothing left to restore and must not add the pin again or remove one.
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(table().rowCount(), 3) << "one removal, one undo";
}

// Zooms in so that the curves run out of the plot on screen, exports the chart, draws the SVG
// again as a picture and looks for the pin's colour outside the plot area.
TEST_F(AnalysisWindowTest, SvgCurvesStayInsideThePlotArea)
{
    for (int k = 0; k < 3; ++k) window->pin();
    window->resize(800, 700);  // a chart of a known size
    QCoreApplication::processEvents();
    // Zoomed in, every curve runs past the plot area on screen.
    // The knee of the curves at the zoom's centre.
    const QPointF knee = chart()->chart()->mapToPosition(QPointF(0.6, 3.0), chart()->chart()->series().first());
    // A rectangle of 80 x 60 pixels centred on the knee becomes the new view, so the curves leave
    // it through its edges.
    chart()->chart()->zoomIn(QRectF(knee - QPointF(40, 30), QSizeF(80, 60)));
    // The reference is hidden (and must stay out); pin 3 lies on top of the
    // pins, which share one curve.
    for (std::size_t i = 0; i < chart()->legendEntries().size(); ++i)
        if (chart()->legendEntries()[i].name == "reference curve (exact)") chart()->setSeriesShown(static_cast<int>(i), false);
    ASSERT_TRUE(window->exportSvg(dir.filePath("z.svg")));
    QSvgRenderer svg(dir.filePath("z.svg"));
    ASSERT_TRUE(svg.isValid());
    QImage picture(svg.viewBox().size(), QImage::Format_RGB32);  // one unit a pixel, as on screen
    picture.fill(Qt::white);
    QPainter painter(&picture);
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(picture.size())));
    painter.end();
    // A line along an edge reaches past it by half its width (1.8 px pens).
    const QRect plot = chart()->chart()->plotArea().toAlignedRect().adjusted(-1, -1, 1, 1);
    // Pin 3 was added last and is drawn over the other two, so its colour is the one that can be
    // seen along their common curve.
    const QColor pin = analysis::pinStyle(3).colour;
    int inside = 0, outside = 0;
    // The width stops at the chart view. The legend to the right of it also uses the pin's colour,
    // and counting its swatch would give pixels outside the plot.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < chart()->view()->viewport()->width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // Adds up the differences of red, green and blue. Up to 30 counts as the pin's colour,
            // so blended edge pixels with a good part of white do not.
            if (std::abs(c.red() - pin.red()) + std::abs(c.green() - pin.green()) + std::abs(c.blue() - pin.blue()) > 30)
                continue;
            (plot.contains(x, y) ? inside : outside)++;
        }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
    // The legend beside the plot names the pins, and not the hidden series.
    const QByteArray text = fileBytes(dir.filePath("z.svg"));
    EXPECT_TRUE(text.contains("#1 start-up values"));
    EXPECT_FALSE(text.contains("reference curve"));
    // Text as text, in a family every SVG viewer knows as a last resort.
    EXPECT_TRUE(text.contains("<text"));
    EXPECT_TRUE(text.contains(", sans-serif\""));
}

TEST_F(AnalysisWindowTest, JapaneseUnderAJapaneseLocale)
{
    // The window chooses its language while it is constructed, so the default locale is Japanese
    // only for that line and is set back at once.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto japanese = std::make_unique<analysis::AnalysisWindow>(&host);
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(japanese->windowTitle(), "I-V解析");
    QStringList names;
    for (QAbstractSeries* s : japanese->chartPanel()->chart()->series()) names << s->name();
    EXPECT_TRUE(names.contains("旧来の点")) << names.join(", ").toStdString();
    // A message of the toolkit-free model, in Japanese with its arguments.
    named<QLineEdit>(japanese.get(), analysis::FamilyPanel::tr("Count"))->setText("0");
    japanese->drawFamily();
    EXPECT_EQ(japanese->statusText(), "本数: '0' は 1 から 200 までの整数ではありません");
    japanese.reset();
    // The translations apply to the whole application, so the English ones are put back for the
    // tests that follow; the last check shows that it worked.
    analysis::installTranslations(QLocale::c());
    EXPECT_EQ(analysis::messageString({"Choose a parameter", {}}), "Choose a parameter");
}

// Covers the way from the datasheet form to the main window: a warning that can be cancelled or
// overruled, a cell that needs no question, and an entry with no solution that sends nothing.
TEST_F(AnalysisWindowTest, DatasheetFormFillsTheMainWindowsFields)
{
    const analysis::DatasheetFormTexts form = window->datasheetPanel()->texts();
    // Works out the expected texts directly from the form's entries, independently of the sending.
    const auto want = analysis::datasheetFieldTexts(form, '.');
    ASSERT_TRUE(want) << analysis::messageString(want.why()).toStdString();
    // The example module's cells carry 9.4 A: the main window's Start cannot
    // finish them, and the window says so in plain words before it sends.
    window->sendDatasheetToMainWindow();
    EXPECT_EQ(host.puts, 0);
    // The call above has already returned while the box is still open, so the box does not block.
    // It is found as a child of the window and answered by clicking its buttons.
    auto* box = window->findChild<QMessageBox*>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->text().contains("short-circuit current is 9.4")) << box->text().toStdString();
    // An E followed by a capital and a small letter is how the error kinds such as EConvertError
    // begin. They are names for the program and not for the user.
    EXPECT_FALSE(box->text().contains(QRegularExpression("\\bE[A-Z][a-z]"))) << "an internal error kind";
    box->button(QMessageBox::Cancel)->click();
    EXPECT_EQ(host.puts, 0);
    window->sendDatasheetToMainWindow();
    box = window->findChild<QMessageBox*>();
    ASSERT_TRUE(box);
    QAbstractButton* anyway = nullptr;
    // The button is looked up by its caption, as it is not one of the standard buttons that
    // QMessageBox can return by kind.
    for (QAbstractButton* b : box->buttons())
        if (b->text() == "Send anyway") anyway = b;
    ASSERT_TRUE(anyway);
    anyway->click();
    EXPECT_EQ(host.puts, 1);
    EXPECT_EQ(host.put, want.value());
    EXPECT_TRUE(status().contains("Put the datasheet's cell parameters"));
    // A cell Start can finish goes without a question.
    host.puts = 0;
    window->sendWhenConfirmed(kStartupFieldTexts, "sent");
    EXPECT_EQ(host.puts, 1);
    // No physical solution: the reason, and the fields stay as they are.
    control<QLineEdit>("Vmp [V]")->setText("40");
    window->sendDatasheetToMainWindow();
    // Still 1 from the call before, so the refused datasheet has sent nothing.
    EXPECT_EQ(host.puts, 1);
    EXPECT_TRUE(status().contains("Vmp must lie below Voc; got Vmp 40 V"))
        << status().toStdString();
}

namespace {

// `text` without the `values` put into its placeholders.
QString withoutValues(QString text, const QStringList& values)
{
    // remove() takes out every occurrence of the value. File names contain Latin letters and would
    // otherwise look like words that were not translated.
    for (const QString& v : values) text.remove(v);
    return text;
}

}  // namespace

// Goes through messages made in layers that do not use Qt's translation themselves and checks that
// no English is left in them: a file error, a refused fit, a datasheet and an irradiance.
TEST_F(AnalysisWindowTest, ReasonsOfTheToolkitFreeLayersInJapanese)
{
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto japanese = std::make_unique<analysis::AnalysisWindow>(&host);
    QLocale::setDefault(QLocale::c());
    const QRegularExpression letter(QStringLiteral("[A-Za-z]"));
    // An English word left in a reason that names symbols (Voc, G, W/m^2).
    const QRegularExpression word(QStringLiteral("[a-z]{4,}"));
    // The file is closed when f goes out of scope at the end of the call, so its content is
    // complete before the window opens it.
    const auto fileWith = [&](const char* name, const char* content) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    };
    // A measured-file error, then a fit refusal: no letter but the values'.
    const QString empty = fileWith("empty.csv", "V,I\n");
    japanese->openMeasuredFile(empty);
    QString shown = japanese->statusText();
    EXPECT_FALSE(withoutValues(shown, {QFileInfo(empty).fileName()}).contains(letter)) << shown.toStdString();
    japanese->openMeasuredFile(fileWith("few.csv", "V,I\n0,0.01\n0.1,0.009\n"));
    japanese->runFit();
    shown = japanese->statusText();
    EXPECT_FALSE(japanese->model().fitResult());
    EXPECT_FALSE(shown.contains(letter)) << shown.toStdString();
    // A datasheet without solution and an irradiance the translation refuses.
    named<QLineEdit>(japanese.get(), analysis::DatasheetPanel::tr("Vmp [V]"))->setText("40");
    japanese->sendDatasheetToMainWindow();
    shown = japanese->statusText();
    EXPECT_FALSE(shown.contains(word)) << shown.toStdString();
    const auto g = analysis::familyCurveOf(japanese->model().baseCell(), analysis::kFamilyIrradiance, -1);
    // The error holds a message and its arguments and becomes text only here, so this has to
    // happen while the Japanese translations are still installed.
    shown = analysis::messageString(g.error);
    EXPECT_FALSE(shown.contains(word)) << shown.toStdString();
    japanese.reset();
    analysis::installTranslations(QLocale::c());
}

// The fit's temperature is taken from each press until the user types in the field. The second
// part checks that the folder of the last save is stored in the settings.
TEST_F(AnalysisWindowTest, FitTemperatureFollowsThePressUntilEditedAndFoldersAreRemembered)
{
    host.record.fieldTexts[6] = "320";
    host.record.fields[6] = 320;
    window->pressRecorded();
    EXPECT_EQ(control<QLineEdit>("Temperature T [K]")->text(), "320");
    // Typed as keys, since setText() does not count as an edit by the user in Qt. The 5 is added
    // at the end, which makes 3205, and the following press with 330 must not replace it.
    QTest::keyClicks(control<QLineEdit>("Temperature T [K]"), "5");
    host.record.fields[6] = 330;
    window->pressRecorded();
    EXPECT_EQ(control<QLineEdit>("Temperature T [K]")->text(), "3205") << "edited here: kept";

    window->chooseSaveFile = [this](const QString&, const QString& suggested, const QString&) {
        return dir.filePath(suggested);
    };
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->accessibleName().contains("CSV") && b->accessibleName().startsWith("Save")) b->click();
    EXPECT_TRUE(QFile::exists(dir.filePath("iv-series.csv")));
    // A new settings object reads the folder back from where it was stored, so the value is not
    // just kept in the window.
    EXPECT_EQ(analysis::AnalysisSettings().folder(), QFileInfo(dir.path()).absoluteFilePath());
}

// The figures table as its model gives it, without a view: a row for the
// last press and one per pin; a completed press's seven legacy figures as it
// wrote them, a failed press's error kind with its message as the tooltip;
// pins named in their colour; reference figures blank where there are none.
TEST(PinsTableModel, RowsFollowThePressAndThePins)
{
    using Table = analysis::PinsTableModel;
    analysis::AnalysisModel model;
    Table table(model);
    const auto at = [&](int row, int column, int role = Qt::DisplayRole) {
        return table.data(table.index(row, column), role);
    };
    const auto text = [&](int row, int column) { return at(row, column).toString(); };
    EXPECT_EQ(table.rowCount(), 1);
    // Two columns for the remove button and the name, then the seven legacy figures, the error,
    // and the six reference figures.
    EXPECT_EQ(table.columnCount(), 2 + kFieldCount + 1 + 6);
    EXPECT_EQ(text(0, Table::kNameColumn), "current (no Start yet: start-up values)");
    EXPECT_EQ(text(0, Table::kLegacyFigureColumn), "");
    // Before any press the start-up cell's exact figures: Voc, Isc, Vmp, Pmax, FF, efficiency.
    const ReferenceFigures& f = model.reference().figures;
    const double reference[] = {*f.Voc, *f.Isc, *f.Vmp, *f.Pmax, *f.FF, *f.efficiency};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(text(0, Table::kReferenceColumn + i), QString::number(reference[i], 'g', 7)) << i;

    NullCanvas canvas;
    // A press can be recorded without a window: the canvas discards the drawing, and only the
    // figures, texts and errors are kept.
    const PressRecord good = recordPress(kStartupFieldTexts, '.', canvas, {}, 1);
    FieldTexts badTexts = kStartupFieldTexts;
    badTexts[4] = "abc";
    const PressRecord bad = recordPress(badTexts, '.', canvas, {}, 2);
    ASSERT_TRUE(good.completed);
    ASSERT_FALSE(bad.completed);
    model.setPress(good);
    ASSERT_TRUE(model.pinCurrent().ok());
    model.setPress(bad);
    // A failed press can be pinned too. It was set last, so it is shown in row 0 and again as pin
    // 2.
    ASSERT_TRUE(model.pinCurrent().ok());
    // The table does not watch the model; its rows change only when refresh() is called.
    table.refresh();
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(text(0, Table::kNameColumn), "current (last Start)");
    EXPECT_EQ(text(1, Table::kNameColumn), "#1 start-up values");
    EXPECT_EQ(text(2, Table::kNameColumn), "#2 (EConvertError)");
    for (int i = 0; i < kFieldCount; ++i) {
        EXPECT_EQ(text(1, Table::kLegacyFigureColumn + i).toStdString(), good.resultTexts[i]) << i;
        EXPECT_EQ(text(2, Table::kLegacyFigureColumn + i), "") << i;
    }
    EXPECT_EQ(text(1, Table::kErrorColumn), "");
    // An invalid value means there is no tool tip, whereas an empty text would still be a value.
    EXPECT_FALSE(at(1, Table::kErrorColumn, Qt::ToolTipRole).isValid());
    EXPECT_EQ(text(2, Table::kErrorColumn), "a field that is not a number");
    EXPECT_EQ(at(2, Table::kErrorColumn, Qt::ToolTipRole).toString().toStdString(), bad.errorMessage);
    EXPECT_EQ(text(0, Table::kErrorColumn), "a field that is not a number") << "the last press failed";
    EXPECT_EQ(text(1, Table::kReferenceColumn), QString::number(reference[0], 'g', 7));
    EXPECT_EQ(text(2, Table::kReferenceColumn), "") << "no cell, no figures";
    EXPECT_EQ(at(1, Table::kNameColumn, Qt::ForegroundRole).value<QColor>(), analysis::pinStyle(1).colour);
    EXPECT_EQ(at(2, Table::kNameColumn, Qt::ForegroundRole).value<QColor>(), analysis::pinStyle(2).colour);
    EXPECT_FALSE(at(0, Table::kNameColumn, Qt::ForegroundRole).isValid());
    EXPECT_FALSE(at(1, Table::kLegacyFigureColumn, Qt::ForegroundRole).isValid());

    // The header names each column; two of them say what legacy and reference mean.
    const auto header = [&](int column, int role = Qt::DisplayRole) {
        return table.headerData(column, Qt::Horizontal, role).toString();
    };
    EXPECT_EQ(header(Table::kRemoveColumn), "");
    EXPECT_EQ(header(Table::kNameColumn), "Curve");
    EXPECT_EQ(header(Table::kLegacyFigureColumn), "legacy Voc [V]");
    EXPECT_EQ(header(Table::kErrorColumn - 1), "legacy Rsc [Ω]");
    EXPECT_EQ(header(Table::kErrorColumn), "Error");
    EXPECT_EQ(header(Table::kReferenceColumn), "reference Voc [V]");
    EXPECT_EQ(header(Table::kColumnCount - 1), "reference efficiency [%]");
    for (int column = 0; column < Table::kColumnCount; ++column) {
        const bool explained = column == Table::kLegacyFigureColumn || column == Table::kReferenceColumn;
        EXPECT_EQ(header(column, Qt::ToolTipRole).isEmpty(), !explained) << column;
    }
}

// Placement is plain arithmetic on rectangles, so screens of many sizes can be tried without
// having them. The loop checks the general rules for each case and then the exact frame.
TEST(AnalysisPlacement, BesideTheMainWindowAndNeverOffTheScreen)
{
    using analysis::placeBeside;
    const QSize wanted(650, 730);
    struct Case {
        const char* what;
        QRect screen, main;
        int narrowest;
        QRect frame;
        // Empty when the main window stays where it is. Example for 1366x768: 690 and 650 fit side
        // by side in 1366, so the main window moves to x = 0 and the frame starts at 690; its top
        // goes from 222 up to 768 - 730 = 38.
        std::optional<QPoint> moveMain;
    } cases[] = {
        {"1920x1080: room at the right", {0, 0, 1920, 1080}, {400, 305, 690, 470}, 520, {1090, 305, 650, 730}, {}},
        {"main window at the right: room at the left", {0, 0, 1920, 1080}, {1200, 100, 690, 470}, 520,
         {550, 100, 650, 730}, {}},
        {"1366x768: the main window moves left", {0, 0, 1366, 768}, {314, 222, 690, 470}, 520, {690, 38, 650, 730},
         QPoint(0, 222)},
        {"1280x1024: the main window moves left, the analysis window narrows", {0, 0, 1280, 1024},
         {313, 200, 690, 470}, 520, {690, 200, 590, 730}, QPoint(0, 200)},
        {"1280x720 (2560x1440 at scale 2), narrowed", {0, 0, 1280, 720}, {296, 125, 690, 470}, 590,
         {690, 0, 590, 720}, QPoint(0, 125)},
        {"1280x720, too wide to narrow: the main window moves left, the least overlap", {0, 0, 1280, 720},
         {296, 125, 690, 470}, 620, {660, 0, 620, 720}, QPoint(0, 125)},
        {"a main window wider than the screen: over it, on the screen", {0, 0, 640, 480}, {0, 5, 690, 470}, 520,
         {0, 0, 640, 480}, {}},
        {"a screen not at the origin", {1920, 0, 1366, 768}, {2234, 222, 690, 470}, 520, {2610, 38, 650, 730},
         QPoint(1920, 222)},
    };
    for (const Case& c : cases) {
        const analysis::Placement p = placeBeside(c.main, wanted, c.screen, c.narrowest);
        EXPECT_TRUE(c.screen.contains(p.frame)) << c.what;
        EXPECT_EQ(p.moveMainTo, c.moveMain) << c.what;
        if (p.moveMainTo) {
            // Over the main window only by what the screen lacks.
            const QRect moved(*p.moveMainTo, c.main.size());
            EXPECT_TRUE(c.screen.contains(moved)) << c.what;
            // What is missing when the main window is at the screen's edge. For 1280 with a
            // narrowest width of 620 it is 620 - (1280 - 690) = 30 pixels, which is the overlap
            // the case above allows; a negative result means no overlap.
            const int lacking = std::min(c.narrowest, wanted.width()) - (c.screen.width() - c.main.width());
            EXPECT_EQ(moved.intersected(p.frame).width(), std::max(0, lacking)) << c.what;
        } else if (c.screen.width() >= c.main.width() + wanted.width()) {
            EXPECT_FALSE(c.main.intersects(p.frame)) << c.what;
        }
        EXPECT_GE(p.frame.width(), std::min(c.narrowest, wanted.width())) << c.what;
        EXPECT_EQ(p.frame, c.frame) << c.what;
    }
    // A remembered frame partly off the screen comes back onto it.
    EXPECT_EQ(analysis::keptOnScreen({1800, 700, 650, 730}, {0, 0, 1920, 1080}), QRect(1270, 350, 650, 730));
    // Too wide for the screen, so the width shrinks to 1920, and the corner that was off the
    // screen moves to 0, 0.
    EXPECT_EQ(analysis::keptOnScreen({-50, -20, 2000, 500}, {0, 0, 1920, 1080}), QRect(0, 0, 1920, 500));

    // A remembered place stays only while the main window stays whole in view.
    struct Remembered {
        const char* what;
        QRect frame, main, screen;
        std::optional<QRect> kept;
    } remembered[] = {
        {"beside the main window", {1090, 305, 650, 730}, {400, 305, 690, 470}, {0, 0, 1920, 1080},
         QRect(1090, 305, 650, 730)},
        {"touching it edge to edge", {1090, 0, 650, 730}, {400, 305, 690, 470}, {0, 0, 1920, 1080},
         QRect(1090, 0, 650, 730)},
        {"one pixel over it", {1089, 0, 650, 730}, {400, 305, 690, 470}, {0, 0, 1920, 1080}, {}},
        {"over it after a smaller screen (scale 2)", {1090, 305, 1300, 900}, {296, 125, 690, 470}, {0, 0, 1280, 720},
         {}},
        {"kept on the screen, still beside it", {1900, 0, 650, 730}, {0, 0, 690, 470}, {0, 0, 1920, 1080},
         QRect(1270, 0, 650, 730)},
        {"no main window", {400, 305, 650, 730}, {}, {0, 0, 1920, 1080}, QRect(400, 305, 650, 730)},
    };
    for (const Remembered& c : remembered) EXPECT_EQ(analysis::rememberedFrame(c.frame, c.main, c.screen), c.kept) << c.what;
}

// The first size grows with the screen between two bounds: at least the base size, and at most a
// share of the screen's area.
TEST(AnalysisPlacement, LargerOnALargerScreen)
{
    const QSize base(640, 700);
    const QRect main(0, 0, 690, 470);
    struct Case {
        const char* what;
        QRect screen;
        QSize size;
    } cases[] = {
        {"1366x768: the room beside the main window", {0, 0, 1366, 740}, {660, 700}},
        {"1280x720: no room, the smallest", {0, 0, 1280, 692}, base},
        {"1920x1080: 60 % of the width, most of the height", {0, 0, 1920, 1050}, {1152, 929}},
        {"2560x1440: 60 % of the area", {0, 0, 2560, 1410}, {1536, 1253}},
        {"a tiny screen: never below the smallest", {0, 0, 800, 600}, base},
    };
    for (const Case& c : cases) {
        const QSize s = analysis::roomySize(base, c.screen, main);
        EXPECT_EQ(s, c.size) << c.what;
        // The base size is taken even where it exceeds the share, as on the tiny screen, so the
        // larger of the two is the limit. The factor is a double, so the areas are compared as
        // floating-point numbers.
        EXPECT_LE(s.width() * static_cast<double>(s.height()),
                  std::max(analysis::kRoomShare * c.screen.width() * c.screen.height(), base.width() * 700.0))
            << c.what;
    }
}

// Does the same with real windows and Qt's saved geometry. The main window spans x from 50 to 350,
// so the first place, from 360, is beside it and stays, and the second, from 200, covers it and
// must be given up.
TEST(AnalysisPlacement, ARememberedPlaceOverTheMainWindowGivesWay)
{
    QWidget main;
    main.setGeometry(50, 50, 300, 200);
    main.show();
    const QRect available = main.screen()->availableGeometry();
    // The main window and both places lie in this area. On a smaller screen the kept place would
    // be moved, and the checks below would fail for the wrong reason.
    ASSERT_TRUE(available.contains(QRect(50, 50, 600, 300))) << available.width() << "x" << available.height();
    QWidget earlier;
    for (const QRect& place : {QRect(360, 50, 250, 250), QRect(200, 100, 250, 250)}) {
        earlier.setGeometry(place);
        QWidget w;
        analysis::placeWindow(w, &main, QSize(250, 250), earlier.saveGeometry());
        EXPECT_FALSE(w.geometry().intersects(main.geometry())) << place.x();
        if (!place.intersects(main.geometry())) {
            EXPECT_EQ(w.geometry(), place) << "beside it: kept";
        }
    }
}

// Cuts a line to a rectangle, with results for lines inside, across, beside and at a corner. No
// value means that nothing is left to draw.
TEST(AnalysisChart, ClipSegmentKeepsThePartInside)
{
    const QRectF r(0, 0, 10, 10);
    // The corner cases worked out: from (12, 5) to (5, 12) x + y is 17, so the line enters at (10,
    // 7) and leaves at (7, 10). From (13, 9) to (9, 13) the sum is 22, past the corner's 20, so
    // nothing is left. A touched corner gives a line of length zero.
    struct Case {
        QPointF a, b;
        std::optional<QLineF> kept;
    } cases[] = {
        {{1, 1}, {9, 9}, QLineF(1, 1, 9, 9)},        // inside
        {{-5, 5}, {15, 5}, QLineF(0, 5, 10, 5)},     // across both sides
        {{5, -5}, {5, 5}, QLineF(5, 0, 5, 5)},       // in from the top
        {{-5, -5}, {-1, 20}, std::nullopt},          // left of it
        {{11, 0}, {11, 10}, std::nullopt},           // parallel, outside
        {{-2, 8}, {8, 18}, QLineF(0, 10, 0, 10)},    // touches a corner
        {{13, 9}, {9, 13}, std::nullopt},            // misses the corner
        {{12, 5}, {5, 12}, QLineF(10, 7, 7, 10)},    // cuts the corner
        {{-10, -10}, {20, 20}, QLineF(0, 0, 10, 10)},
    };
    for (const Case& c : cases) {
        const auto kept = analysis::clipSegment(c.a, c.b, r);
        ASSERT_EQ(kept.has_value(), c.kept.has_value()) << c.a.x() << "," << c.a.y() << " " << c.b.x() << "," << c.b.y();
        if (kept) {
            EXPECT_NEAR(kept->x1(), c.kept->x1(), 1e-12);
            EXPECT_NEAR(kept->y1(), c.kept->y1(), 1e-12);
            EXPECT_NEAR(kept->x2(), c.kept->x2(), 1e-12);
            EXPECT_NEAR(kept->y2(), c.kept->y2(), 1e-12);
        }
    }
}

// The step is the smallest of 1, 2 or 5 times a power of ten that needs at most five steps for the
// span. So 0.115 / 5 = 0.023 becomes 0.05, and 5.1 / 5 = 1.02 already becomes 2.
TEST(AnalysisChart, NiceStepsAndTheirDecimals)
{
    struct Case {
        double span;
        double step;
        int decimals;
    } cases[] = {
        {1.0, 0.2, 1}, {0.058, 0.02, 2}, {0.115, 0.05, 2}, {6.6, 2, 0}, {1000, 200, 0},
        {5, 1, 0},     {4.9, 1, 0},      {5.1, 2, 0},      {0, 1, 0},   {-3, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(analysis::niceStep(c.span, 5), c.step, c.step * 1e-12) << c.span;
        EXPECT_EQ(analysis::stepDecimals(analysis::niceStep(c.span, 5)), c.decimals) << c.span;
    }
    // A span of zero, below zero or NaN has no sensible step; it gives 1, so the caller can divide
    // by the result.
    EXPECT_EQ(analysis::niceStep(std::nan(""), 5), 1);
    EXPECT_EQ(analysis::stepDecimals(1e-20), analysis::kMaxTickDecimals);
    // The family's scale runs light to dark.
    EXPECT_GT(analysis::familyColour(0).lightness(), analysis::familyColour(0.5).lightness());
    EXPECT_GT(analysis::familyColour(0.5).lightness(), analysis::familyColour(1).lightness());
    // Positions outside 0 to 1 take the colour of the nearest end.
    EXPECT_EQ(analysis::familyColour(-1), analysis::familyColour(0));
}

// An exported legend is as wide as its columns: at every height (one, two
// or more columns) every name is painted inside the width it asks for.
TEST(ExportedLegend, EveryColumnFitsItsWidth)
{
    std::vector<analysis::LegendEntry> entries;
    // Nine names of equal length; at the smaller heights they cannot stand below each other and
    // need more columns. The W at the end is a wide letter, so a width that is too small shows at
    // once.
    for (int k = 0; k < 9; ++k)
        entries.push_back({QStringLiteral("Rs = %1 ohm, the longest name W").arg(k), Qt::blue, 2});
    QFont font;
    font.setPixelSize(12);
    for (const int height : {400, 120, 60}) {
        SCOPED_TRACE(height);
        const int width = analysis::legendWidth(font, entries, height);
        // The picture is 200 pixels wider than the legend asks for, so anything painted past its
        // width is still visible to the search below.
        QImage image(width + 200, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        analysis::paintLegend(painter, QRect(0, 0, width + 200, height), font, entries);
        painter.end();
        int rightmost = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255)) rightmost = std::max(rightmost, x);
        // Text must reach past the middle, which shows that the names were painted and the search
        // did not pass on an empty picture.
        EXPECT_GT(rightmost, width / 2);
        EXPECT_LT(rightmost, width);
    }
}

