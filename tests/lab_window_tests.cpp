// The analysis window's lab extras (offscreen): the fit report at the
// default width in both languages and in one font, the measured file's
// column chooser, files dropped on the window, saved sessions and the zoom
// history's keys and buttons.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRawFont>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QValueAxis>
#include <functional>
#include <memory>
#include <set>

#include "app/analysis/analysiswindow.h"
#include "app/analysis/axislimitsdialog.h"
#include "app/analysis/chartpanel.h"
#include "app/analysis/familypanel.h"
#include "app/analysis/measuredpanel.h"
#include "app/analysis/sessionfile.h"
#include "app/analysis/translations.h"
#include "app/analysis/viewhistory.h"
#include "core/reference.h"
#include "plot/nullcanvas.h"
#include "support/analysis_window_fixture.h"
#include "text/numtext.h"

using namespace brenvik;
using namespace brenvik::analysis;
using namespace brenvik::analysis::testing;

namespace {

// Set up while namespace-scope objects are initialised, ahead of the test bodies and their SetUp,
// because a font matched earlier would not heed the variable. The bool only gives the lambda
// something to initialise.
const bool kScratchConfig = [] {
    useScratchConfig();
    // The fonts of a Japanese desktop (before the first font is matched):
    // its Latin letters from a Japanese face, the Greek Ω and the blanks
    // and digits after it from another unless the window sees to it.
    qputenv("FC_LANG", "ja");
    return true;
}();

// The window's smallest default size (what fits beside the main window on
// a 1366 x 768 screen).
constexpr QSize kDefaultSize(640, 700);

// Gives each test a window on a host that already holds one press of the start-up texts, and a
// scratch directory of its own. Tests that need a fresh window assign open() to `window`; widget
// pointers found in the window before are invalid after that.
class LabWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NullCanvas canvas;
        // The record is in place before open() hands the host to the window, so the window has a
        // press to work from at once.
        host.record = recordPress(kStartupFieldTexts, '.', canvas);
        window = open();
    }
    // Opens a window in the language of `locale`. The default locale is changed only while the
    // constructor runs and is then put back to C, so numbers and locales made elsewhere in a test
    // don't depend on the window's language. On `window = open()` the old window lives until the
    // new one is complete, so for a moment both share the host.
    std::unique_ptr<AnalysisWindow> open(const QLocale& locale = QLocale::c())
    {
        QLocale::setDefault(locale);
        auto w = std::make_unique<AnalysisWindow>(&host);
        QLocale::setDefault(QLocale::c());
        w->show();
        w->resize(kDefaultSize);
        // Lets the layout settle at the new size; widths read before that would belong to another
        // one.
        QCoreApplication::processEvents();
        return w;
    }
    void TearDown() override
    {
        // The window goes first, then the language goes back to that of the C locale. Otherwise a
        // test run after the Japanese one would look for widgets by English names that the window
        // does not have.
        window.reset();
        installTranslations(QLocale::c());
    }
    // Writes a file into the test's directory and returns its full path. An existing file of that
    // name is truncated, so one name can serve a whole loop of cases. The file is closed when `f`
    // goes out of scope on return, so the bytes are on disk before the caller opens it. The check
    // is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // The start-up cell's reference curve as a measurement with ±2 µA of
    // noise: a fit with intervals.
    QString cellCsv()
    {
        QByteArray text("V,I\n");
        int k = 0;
        for (double v = -0.05; v < 0.7; v += 0.01, ++k) {
            // The noise follows k instead of a random source, so each run fits the same data: (k *
            // 7) % 5 - 2 goes -2, 0, 2, -1, 1 for k = 0 to 4 and then repeats, which sums to zero
            // over five rows. The minus turns the sign of the reference current round for the
            // file. The result is dereferenced unchecked, so the base cell must have a current at
            // each of these voltages.
            const double I = -*referenceCurrent(window->model().baseCell(), v) + 1e-6 * ((k * 7) % 5 - 2);
            // The decimal mark is fixed to a point, because the comma separates the columns.
            text += (fieldTextFor(v, '.') + "," + fieldTextFor(I, '.') + "\n").c_str();
        }
        return write("cell.csv", text);
    }
    // Runs `answer` on the next modal dialog, then `run` (which opens it).
    void withDialog(const std::function<void(QDialog*)>& answer, const std::function<void()>& run)
    {
        // The timer is queued before run() because a modal dialog blocks run() in an event loop of
        // its own, and it is in that loop that the timer fires. So `answer` must close the dialog
        // with accept() or reject(), or run() does not return. If run() opens no dialog, the timer
        // fires at a later round of events, finds no modal widget and fails there.
        QTimer::singleShot(0, [answer] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            answer(dialog);
        });
        run();
    }
    QString status() const { return window->statusText(); }

    // Declared before `window` and so destroyed after it: the window keeps working with a pointer
    // to the host.
    FakeHost host;
    std::unique_ptr<AnalysisWindow> window;
    QTemporaryDir dir;
};

// The families of the fonts the report's lines are drawn with in the
// label's font, over the lines without Japanese letters (names, numbers,
// units, Ω).
std::set<QString> latinFamilies(const QLabel* label, const QString& text)
{
    // Lays each line out by itself and asks the glyph runs which font really drew them.
    // label->font() would only name the font asked for, while the runs also show the ones Qt fell
    // back to for single characters. More than one family in the set means mixed letters.
    std::set<QString> families;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Kana, kanji and the full-width forms start at or above U+3000, and one of them is enough
        // to leave the whole line out. Ω, at U+03A9, is far below, so a line with a number and Ω
        // is still examined.
        if (std::any_of(line.begin(), line.end(), [](QChar c) { return c.unicode() >= 0x3000; })) continue;
        QTextLayout layout(line, label->font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns()) families.insert(run.rawFont().familyName());
    }
    return families;
}

}  // namespace

TEST_F(LabWindowTest, TheFitReportReadsAtTheDefaultWidthInOneFontInBothLanguages)
{
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::Japanese, QLocale::Japan)}) {
        SCOPED_TRACE(locale.name().toStdString());
        window = open(locale);
        window->openMeasuredFile(cellCsv());
        window->runFit();
        ASSERT_TRUE(window->model().fitResult()) << status().toStdString();
        auto* tabs = window->findChild<QTabWidget*>();
        // The page has to be the current one before it is measured, since a tab page that was
        // never shown has not been laid out to its final size.
        tabs->setCurrentWidget(window->measuredPanel());
        QCoreApplication::processEvents();
        // Finding the label by its translated name also shows that the window came up in the
        // language asked for.
        const auto* report = named<QLabel>(window.get(), locale == QLocale::c() ? "Fit result" : "フィット結果");
        ASSERT_TRUE(report);
        // A scroll area puts its widget inside a viewport, so the area is the label's grandparent.
        // The cast gives null if another widget is ever put between them.
        auto* scroll = qobject_cast<QScrollArea*>(report->parentWidget()->parentWidget());
        ASSERT_TRUE(scroll);
        EXPECT_LE(window->minimumSizeHint().width(), kDefaultSize.width()) << "nothing widens the window";
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << "no sideways scrolling at the default width";
        EXPECT_LE(report->sizeHint().width(), scroll->viewport()->width());
        // Every row of intervals is there, each value to the digits its
        // interval supports (not 17).
        const QString text = window->measuredPanel()->fitReportText();
        EXPECT_EQ(text.count(QLatin1Char('[')), 5) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Ω"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QString::fromStdString(fieldTextFor(window->model().fitResult()->cell.Rs, '.'))));
        // The lines with Ω in the font of the others.
        EXPECT_EQ(latinFamilies(report, text).size(), 1u);
    }
}

TEST_F(LabWindowTest, TheColumnChooserReadsTheChosenColumnsInTheChosenUnits)
{
    const QString tracer = write("tracer.csv", "Time [s],Voltage (mV),Current (mA)\n0,100,5\n1,200,4\n2,300,2\n");
    auto* columns = named<QPushButton>(window.get(), "Choose the columns");
    ASSERT_TRUE(columns);
    EXPECT_FALSE(columns->isEnabled()) << "nothing to choose before a file";
    window->openMeasuredFile(tracer);
    // The refused file yields no points, yet it is remembered as the last one tried, which is what
    // enables the chooser below.
    EXPECT_TRUE(status().contains("name the columns to read")) << status().toStdString();
    EXPECT_TRUE(window->model().measuredPoints().empty());
    ASSERT_TRUE(columns->isEnabled());

    // The chooser lists the file's columns by their names and starts at
    // those named as a voltage and a current.
    QStringList listed;
    withDialog(
        [&](QDialog* d) {
            auto* voltage = named<QComboBox>(d, "Voltage column");
            auto* current = named<QComboBox>(d, "Current column");
            auto* unit = named<QComboBox>(d, "Current unit");
            for (int k = 0; k < voltage->count(); ++k) listed << voltage->itemText(k);
            // The combo box counts from 0 and the listed names from 1, so index 1 is "2: Voltage
            // (mV)" and index 2 is "3: Current (mA)".
            EXPECT_EQ(voltage->currentIndex(), 1);
            EXPECT_EQ(current->currentIndex(), 2);
            EXPECT_EQ(unit->currentText(), "as in the file");
            unit->setCurrentIndex(unit->findText("uA"));
            d->accept();
        },
        [&] { columns->click(); });
    EXPECT_EQ(listed, (QStringList{"1: Time [s]", "2: Voltage (mV)", "3: Current (mA)"}));
    ASSERT_EQ(window->model().measuredPoints().size(), 3u) << status().toStdString();
    // The first row is 0,100,5. No voltage unit was chosen, so the header's mV makes 100 into 0.1
    // V; the chosen uA overrides the header's mA and makes 5 into 5e-6 A, not 0.005 A.
    EXPECT_DOUBLE_EQ(window->model().measuredPoints()[0].V, 0.1);
    EXPECT_DOUBLE_EQ(window->model().measuredPoints()[0].I, 5e-6);
    EXPECT_TRUE(window->chartPanel()->legendEntries().size() > 0);
    EXPECT_FALSE(window->statusIsError());

    // Opened again, the chooser starts from the last choice; a choice the
    // file cannot give says why and keeps the curve.
    withDialog(
        [&](QDialog* d) {
            EXPECT_EQ(named<QComboBox>(d, "Voltage column")->currentIndex(), 1);
            EXPECT_EQ(named<QComboBox>(d, "Current unit")->currentText(), "uA");
            // Rejected, so this visit only looks at the starting entries and leaves the curve as
            // it was read.
            d->reject();
        },
        [&] { columns->click(); });
    // Passes the choice straight to the window, without the dialog. The same column for voltage
    // and current is refused, and the three points from the earlier choice stay.
    window->readMeasuredColumns({MeasuredColumns{"2", "2"}, "", ""});
    EXPECT_TRUE(window->statusIsError());
    EXPECT_TRUE(status().contains("tracer.csv")) << status().toStdString();
    EXPECT_EQ(window->model().measuredPoints().size(), 3u);
}

TEST_F(LabWindowTest, AFileDroppedOnTheWindowIsOpened)
{
    const QString csv = cellCsv();
    // Sends only the enter event and reports whether the window would take the drop. The event
    // holds a pointer to the mime data, so `data` has to live until sendEvent returns, which it
    // does because the delivery is synchronous.
    auto drag = [&](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        return enter.isAccepted();
    };
    EXPECT_TRUE(drag({QUrl::fromLocalFile(csv)}));
    EXPECT_FALSE(drag({QUrl::fromLocalFile(csv), QUrl::fromLocalFile(csv)})) << "one file at a time";
    EXPECT_FALSE(drag({QUrl("https://example.org/cell.csv")})) << "only a local file";

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(csv)});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(window->model().measuredName(), "cell.csv");
    EXPECT_FALSE(window->model().measuredPoints().empty());
    // A dropped session is opened as one.
    window->pin();
    ASSERT_TRUE(window->saveSessionFile(dir.filePath("lab.json")));
    // The new window has no pins, so the one counted below can only come from the file.
    window = open();
    window->openDroppedFile(dir.filePath("lab.json"));
    EXPECT_EQ(window->model().pins().size(), 1u) << status().toStdString();
}

TEST_F(LabWindowTest, ASavedSessionOpensAsItWasAndABadFileChangesNothing)
{
    window->pin();
    window->familyPanel()->setRangeTexts({fieldIndex("n"), 1, 2, 4, false}, '.');
    window->drawFamily();
    window->openMeasuredFile(cellCsv());
    ASSERT_EQ(window->model().familyCurves().size(), 4u) << status().toStdString();
    const QString path = dir.filePath("session.json");
    // Stands in for the file dialog, which would block the test. The lambda refers to the local
    // `path`, so it must not be called after this test body ends.
    window->chooseSaveFile = [&](const QString&, const QString&, const QString&) { return path; };
    window->saveSession();
    ASSERT_TRUE(QFile::exists(path)) << status().toStdString();

    window = open();
    window->chooseOpenFile = [&](const QString&, const QString&) { return path; };
    window->openSession();
    EXPECT_FALSE(window->statusIsError()) << status().toStdString();
    EXPECT_EQ(window->model().pins().size(), 1u);
    EXPECT_EQ(window->model().familyCurves().size(), 4u);
    // The family panel's entries are checked besides the model, since opening a session has to
    // fill in both: the parameter, the count and a slider ready to use.
    EXPECT_EQ(window->familyPanel()->parameter(), fieldIndex("n"));
    EXPECT_EQ(window->familyPanel()->countText(), "4");
    EXPECT_TRUE(window->familyPanel()->sliderEnabled());
    EXPECT_EQ(window->model().measuredName(), "cell.csv");
    EXPECT_FALSE(window->chartPanel()->legendEntries().empty());
    EXPECT_TRUE(named<QLabel>(window.get(), "Fit result"));

    const QByteArray good = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QByteArray newer = good;
    // The replacements below work on the text of the file, so they rely on its exact spacing, such
    // as one space after the colon. If the writer's format changed, nothing would be replaced, the
    // good session would open and the case would fail at statusIsError().
    newer.replace("\"version\": 1", "\"version\": 2");
    QByteArray badPin = good;
    badPin.replace("\"decimalMark\": \".\"", "\"decimalMark\": \";\"");
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"not JSON", "V,I\n0,1\n", "not a saved session"},
        {"another program's JSON", "{\"pins\": []}", "not a saved session of this window"},
        {"a newer version", newer, "newer version"},
        {"a bad pin", badPin, "\"pins\""},
        {"a family of no curves", QByteArray(good).replace("\"count\": 4", "\"count\": 0"), "1 to 200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->openSessionFile(write("bad.json", c.bytes));
        EXPECT_TRUE(window->statusIsError());
        EXPECT_TRUE(status().contains(c.says)) << status().toStdString();
        // Each case starts from what the good session left: one pin and four curves. A refused
        // file that changed either would also upset the cases after it.
        EXPECT_EQ(window->model().pins().size(), 1u);
        EXPECT_EQ(window->model().familyCurves().size(), 4u);
        EXPECT_EQ(window->familyPanel()->countText(), "4");
    }
    window->openSessionFile(dir.filePath("missing.json"));
    EXPECT_TRUE(status().contains("missing.json"));
}

// Pins and a family drawn with the cell model beyond the fields (breakdown,
// second diode, reverse bias) come back with it, not as plain curves; a
// model the window's entries would refuse is refused.
TEST(SessionFile, TheCellModelOfPinsAndFamilyComesBack)
{
    CellPhysics physics;
    physics.breakdown = {0.1, -15, 3.28};
    physics.diode2 = {1e-8, 2};
    physics.lowest = -5;
    FieldTexts rs20 = kStartupFieldTexts;
    rs20[3] = "20";
    AnalysisModel saved;
    ASSERT_TRUE(saved.restore({{{kStartupFieldTexts, '.', {}}, {rs20, '.', physics}}, {}, {}, {}}));
    // Set before the family is drawn, because the family is computed with the model's physics of
    // that moment; familyPhysics() is compared with it after the round trip.
    saved.setPhysics(physics);
    ASSERT_TRUE(saved.setFamily(fieldIndex("n"), "1", "2", "3", false, '.'));
    ASSERT_NE(saved.pins()[1].reference.I.size(), saved.pins()[0].reference.I.size()) << "into reverse bias";

    // The round trip goes through the JSON bytes alone, with no window or file. The currents are
    // compared for equality further down, so the texts and physics must survive without any
    // rounding.
    const QByteArray json = sessionJson(sessionOf(saved));
    const auto read = readSessionJson(json);
    ASSERT_TRUE(read) << read.why().toStdString();
    AnalysisModel opened;
    ASSERT_TRUE(opened.restore(read.value()));
    ASSERT_EQ(opened.pins().size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(opened.pins()[k].physics, saved.pins()[k].physics);
        EXPECT_EQ(opened.pins()[k].label, saved.pins()[k].label);
        EXPECT_EQ(opened.pins()[k].reference.I, saved.pins()[k].reference.I);
    }
    EXPECT_EQ(opened.familyPhysics(), physics);
    ASSERT_EQ(opened.familyCurves().size(), 3u);
    EXPECT_EQ(opened.familyCurves().back().curve.I, saved.familyCurves().back().curve.I);

    // Gives a copy of the JSON with one entry's text exchanged, so each case has a single fault.
    // It replaces what stands between the quotes after the first match of the key: with ("B",
    // "-1") the entry becomes "B": "-1". The entry must exist and be stored as a string; otherwise
    // indexOf() gives -1 and the text lands in the wrong place.
    auto with = [&](const char* entry, const char* text) {
        QString t = QString::fromUtf8(json);
        const QString key = QStringLiteral("\"%1\": \"").arg(QLatin1String(entry));
        const qsizetype at = t.indexOf(key) + key.size();
        t.replace(at, t.indexOf(QLatin1Char('"'), at) - at, QLatin1String(text));
        return t.toUtf8();
    };
    const struct {
        const char* entry;
        const char* text;
    } bad[] = {{"B", "-1"}, {"n2", "nan"}, {"Jo2", "x"}, {"lowest", "-1e9"}, {"M", ""}};
    // One case each for a value out of range, a NaN, a text that is no number, a lowest voltage
    // far too low and an empty text. The reason has to name "physics", so that a refusal for some
    // other part of the file does not pass.
    for (const auto& c : bad) {
        SCOPED_TRACE(std::string(c.entry) + " = " + c.text);
        const auto refused = readSessionJson(with(c.entry, c.text));
        ASSERT_FALSE(refused);
        EXPECT_TRUE(refused.why().contains("physics")) << refused.why().toStdString();
    }
}

// A device has no size to check before reading (size() is 0): the reads
// stop at their limits instead of filling the memory.
TEST_F(LabWindowTest, AFileWithoutASizeIsReadOnlyToTheLimit)
{
    if (!QFile::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
    window->pin();
    // Gives the window a pin and a curve first, so the checks in the loop can tell "kept" from
    // "never there".
    window->openMeasuredFile(cellCsv());
    ASSERT_EQ(window->model().pins().size(), 1u);
    const std::size_t points = window->model().measuredPoints().size();
    for (const bool session : {true, false}) {
        SCOPED_TRACE(session ? "a session" : "a measured curve");
        if (session)
            window->openSessionFile("/dev/zero");
        else
            window->openMeasuredFile("/dev/zero");
        // The device never reports an end, so a read without a limit would not come back to this
        // line at all.
        EXPECT_TRUE(window->statusIsError());
        EXPECT_TRUE(status().contains("too large")) << status().toStdString();
        EXPECT_EQ(window->model().pins().size(), 1u);
        EXPECT_EQ(window->model().measuredPoints().size(), points);
    }
}

TEST_F(LabWindowTest, BackAndForwardThroughTheChartsViewsByKeysAndButtons)
{
    QValueAxis* V = window->chartPanel()->voltageAxis();
    const double all0 = V->min(), all1 = V->max();
    auto* back = named<QToolButton>(window.get(), "Previous view");
    auto* forward = named<QToolButton>(window.get(), "Next view");
    ASSERT_TRUE(back && forward);
    EXPECT_FALSE(back->isEnabled());
    // Qt matches a window's shortcuts only while that window is active, so this comes before the
    // Alt+arrow keys.
    window->activateWindow();
    window->chartPanel()->view()->keyAction(Qt::Key_Plus);
    // Events are run after each zoom so that the two zooms count as two views; the steps back
    // below need both.
    QCoreApplication::processEvents();
    const double zoom0 = V->min(), zoom1 = V->max();
    window->chartPanel()->view()->keyAction(Qt::Key_Plus);
    QCoreApplication::processEvents();
    ASSERT_TRUE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());

    // The views are now the whole chart, the first zoom and the second zoom, with the second
    // shown. Alt+Left goes to the first zoom and the button to the whole chart, where nothing is
    // left to go back to.
    QTest::keyClick(window.get(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_DOUBLE_EQ(V->min(), zoom0);
    EXPECT_DOUBLE_EQ(V->max(), zoom1);
    back->click();
    EXPECT_DOUBLE_EQ(V->min(), all0);
    EXPECT_DOUBLE_EQ(V->max(), all1);
    EXPECT_FALSE(back->isEnabled());
    QTest::keyClick(window.get(), Qt::Key_Right, Qt::AltModifier);
    // If the axis change made by the step were taken for a visit, it would happen by now and drop
    // the second zoom ahead. That `forward` is still enabled shows that it was not.
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(V->min(), zoom0) << "and the step back is no new view";
    ASSERT_TRUE(forward->isEnabled());
    // Typed limits are a view too; going back from them returns to the zoom.
    ASSERT_FALSE(AxisLimitsDialog::setLimits(*window->chartPanel(), "0.1", "0.2", "0", "5", '.'));
    QCoreApplication::processEvents();
    EXPECT_FALSE(forward->isEnabled());
    back->click();
    EXPECT_DOUBLE_EQ(V->min(), zoom0);
}
