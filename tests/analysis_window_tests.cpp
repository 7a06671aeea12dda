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
#include <QMenu>
#include <QProcess>
#include <QPainter>
#include <QPushButton>
#include <QScatterSeries>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <QAccessible>
#include <QListWidget>
#include <QSvgRenderer>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <cmath>

#include "app/analysis/analysiswindow.h"
#include "app/analysis/placement.h"
#include "app/analysis/settings.h"
#include "app/analysis/translations.h"
#include "app/plotarea.h"
#include "app/analysislauncher.h"
#include "app/plotmenu.h"
#include "app/safewrite.h"
#include "app/presslog.h"
#include "app/imagecanvas.h"
#include "support/windows_fixture.h"
#include "text/numtext.h"

using namespace brenvik;

namespace {

// The window's remembered place and folder go to a scratch configuration
// folder, set before anything reads it.
const bool kScratchConfig = [] {
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    return true;
}();

struct RecordingPresenter : MessagePresenter {
    QStringList boxes;
    void showCritical(const QString&, const QString& text) override { boxes << text; }
};

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PlotMenuTest : public WindowsFixture<RecordingPresenter> {
protected:
    void SetUp() override
    {
        // The module and the tool of this build, unless the caller chose others.
        if (qEnvironmentVariableIsEmpty("BRENVIK_ANALYSIS_MODULE")) qputenv("BRENVIK_ANALYSIS_MODULE", BRENVIK_TEST_MODULE);
        if (qEnvironmentVariableIsEmpty("BRENVIK_CLI")) qputenv("BRENVIK_CLI", BRENVIK_TEST_CLI);
        WindowsFixture::SetUp();
    }
    PlotMenu& menu() { return *windows.plotMenu; }
    const PressLog& log() { return *windows.pressLog; }
    AnalysisLauncher& launcher() { return *windows.analysis; }

    void press(int field = -1, const QString& text = {})
    {
        if (field >= 0) form->inputFields()[static_cast<std::size_t>(field)]->setText(text);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Save dialogs answer with a file in a scratch folder.
    QString answerWith(const QString& name)
    {
        const QString path = dir.filePath(name);
        menu().chooseSaveFile = [path](const QString&, const QString&, const QString&) { return path; };
        return path;
    }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(PlotMenuTest, ItemsAndWhenTheyAreEnabled)
{
    QStringList texts;
    for (QAction* a : menu().menu()->actions())
        if (!a->isSeparator()) texts << a->text();
    EXPECT_EQ(texts, (QStringList{"解析ウィンドウを開く", "曲線をCSVで保存...", "グラフをPNGで保存...", "結果をコピー"}));
    EXPECT_TRUE(menu().openAnalysisAction()->isEnabled());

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
    EXPECT_EQ(r.errorMessage, std::string("'1e-13\0z' は浮動小数点数ではありません", 52));
    ASSERT_EQ(presenter.boxes.size(), 1);
    EXPECT_TRUE(presenter.boxes[0].endsWith(QStringLiteral("z' は浮動小数点数ではありません."))) << presenter.boxes[0].toStdString();
    press(1, QStringLiteral("1e-13"));
    EXPECT_EQ(log().lastPress().serial, 2);
    EXPECT_TRUE(log().lastPress().completed);
    EXPECT_TRUE(log().lastPress().errorMessage.empty());
}

TEST_F(PlotMenuTest, RightClickAndMenuKeyOpenTheMenu)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), form->PaintBox1->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(form->PaintBox1, &event);
    EXPECT_TRUE(menu().menu()->isVisible());
    menu().menu()->hide();
    QTest::keyClick(form->Edit1, Qt::Key_Menu);
    EXPECT_TRUE(menu().menu()->isVisible());
    menu().menu()->hide();
}

TEST_F(PlotMenuTest, SavedFilesAreWhatTheCommandLineToolWrites)
{
    press(3, QStringLiteral("20"));
    const QString csv = answerWith(QStringLiteral("iv.csv"));
    menu().saveCurveAction()->trigger();
    const QString png = answerWith(QStringLiteral("iv.png"));
    menu().savePlotAction()->trigger();
    ASSERT_TRUE(presenter.boxes.isEmpty()) << presenter.boxes.join('\n').toStdString();

    const QByteArray saved = fileBytes(csv);
    EXPECT_EQ(saved.toStdString(), curveCsvText(log().lastPress().points));
    EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32),
              form->PaintBox1->canvas().image().convertToFormat(QImage::Format_RGB32));

    const QString cli = qEnvironmentVariable("BRENVIK_CLI");
    QProcess p;
    p.start(cli, {"--Rs", "20", "--curve", dir.filePath("cli.csv"), "--plot", dir.filePath("cli.png")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(saved, fileBytes(dir.filePath("cli.csv")));
    EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32),
              QImage(dir.filePath("cli.png")).convertToFormat(QImage::Format_RGB32));
}

TEST_F(PlotMenuTest, AFailedWriteIsReportedAndLeavesNoFile)
{
    press();
    for (const char* name : {"missing/iv.csv", "missing/iv.png"}) {
        const QString path = answerWith(QString::fromUtf8(name));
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

TEST_F(PlotMenuTest, CopyGivesTheSevenResultsTabSeparated)
{
    press();
    menu().copyResultsAction()->trigger();
    QStringList results;
    for (QLineEdit* e : form->resultFields()) results << e->text();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), results.join('\t'));
    EXPECT_EQ(results[0], "0.65836523");
}

TEST_F(PlotMenuTest, CtrlEOpensOneWindowMadeOnFirstUseThatKeepsItsState)
{
    EXPECT_EQ(launcher().analysisWindow(), nullptr) << "nothing made at start-up";
    press(3, QStringLiteral("20"));
    QStringList fields;
    for (QLineEdit* e : form->inputFields()) fields << e->text();

    // Typed where the focus is, a field: it must not take Ctrl+E as "end of line".
    form->Edit3->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form->Edit3);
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
    auto* table = w->findChild<QTableWidget*>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 2);  // the current press and the pin
    EXPECT_EQ(table->item(0, analysis::AnalysisWindow::kLegacyFigureColumn)->text(), form->Edit8->text());
    w->close();
    EXPECT_FALSE(w->isVisible());
    menu().openAnalysisAction()->trigger();
    EXPECT_EQ(launcher().analysisWindow(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(table->rowCount(), 2);

    // A new press reaches the open window.
    press(3, QStringLiteral("30"));
    EXPECT_EQ(table->item(0, analysis::AnalysisWindow::kLegacyFigureColumn)->text(), form->Edit8->text());
    EXPECT_TRUE(presenter.boxes.isEmpty());
}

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
    EXPECT_EQ(launcher().mainWindow(), form);
}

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
    EXPECT_EQ(names.size(), static_cast<int>(controls.size())) << "each its own name";
    EXPECT_EQ(form->Edit4->accessibleName(), "Rs [ohm]");
}

TEST_F(PlotMenuTest, AMissingModuleIsReported)
{
    const QByteArray saved = qgetenv("BRENVIK_ANALYSIS_MODULE");
    qputenv("BRENVIK_ANALYSIS_MODULE", "/nonexistent/brenvik-analysis.so");
    launcher().openAnalysisWindow();
    qputenv("BRENVIK_ANALYSIS_MODULE", saved);
    EXPECT_EQ(launcher().analysisWindow(), nullptr);
    ASSERT_EQ(presenter.boxes.size(), 1);
    EXPECT_TRUE(presenter.boxes[0].contains("/nonexistent/brenvik-analysis.so")) << presenter.boxes[0].toStdString();
}

// ------------------------------------------------- the window on its own

namespace {

struct FakeHost : AnalysisHost {
    PressRecord record;
    FieldTexts put{};
    int puts = 0;
    const PressRecord& lastPress() const override { return record; }
    char decimalMark() const override { return '.'; }
    void putFieldTexts(const FieldTexts& t) override
    {
        put = t;
        ++puts;
    }
};

class AnalysisWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The press of the start-up texts, recorded as the main window does.
        ImageCanvas canvas(250, 250);
        StartOptions o;
        host.record.serial = 1;
        host.record.fieldTexts = kStartupFieldTexts;
        o.onPoint = [&](const CurvePoint& p) { host.record.points.push_back(p); };
        o.onField = [&](int f, double v) { host.record.fields[static_cast<std::size_t>(f)] = v; };
        const StartResult r = runStartCommand(kStartupFieldTexts, canvas, o);
        host.record.completed = true;
        host.record.figures = r.figures;
        host.record.resultTexts = r.texts;
        window = std::make_unique<analysis::AnalysisWindow>(&host);
        window->show();
        QCoreApplication::processEvents();
    }
    QStringList seriesNames() const
    {
        QStringList names;
        for (QAbstractSeries* s : window->chart()->series()) names << s->name();
        return names;
    }
    FakeHost host;
    std::unique_ptr<analysis::AnalysisWindow> window;
    QTemporaryDir dir;
};

}  // namespace

TEST_F(AnalysisWindowTest, ShowsLegacyReferenceAndMaximumPowerPoint)
{
    const QStringList names = seriesNames();
    EXPECT_TRUE(names.contains("legacy points"));
    EXPECT_TRUE(names.contains("reference curve (exact)"));
    EXPECT_TRUE(names.contains("maximum power point (reference)"));
    EXPECT_STREQ(window->currentUnit().name, "mA");
    EXPECT_TRUE(window->chartView()->renderHints() & QPainter::Antialiasing);

    window->setPowerShown(true);
    EXPECT_TRUE(seriesNames().contains("P reference"));
    int visibleAxes = 0;
    for (QAbstractAxis* a : window->chart()->axes())
        if (a->isVisible()) ++visibleAxes;
    EXPECT_EQ(visibleAxes, 3);
    window->setPowerShown(false);
    EXPECT_FALSE(seriesNames().contains("P reference"));
}

TEST_F(AnalysisWindowTest, FamilyErrorsAreShownAndTheTextsStay)
{
    struct Case {
        const char *from, *to, *count;
        bool log;
    } cases[] = {{"1", "100", "0", false}, {"-1", "100", "5", true}, {"x", "100", "5", false}};
    for (const Case& c : cases) {
        window->familyFrom()->setText(c.from);
        window->familyTo()->setText(c.to);
        window->familyCount()->setText(c.count);
        window->familyLog()->setChecked(c.log);
        window->drawFamily();
        EXPECT_FALSE(window->statusLabel()->text().isEmpty());
        EXPECT_EQ(window->familyFrom()->text(), c.from);
        EXPECT_EQ(window->familyTo()->text(), c.to);
        EXPECT_EQ(window->familyCount()->text(), c.count);
        EXPECT_FALSE(window->slider()->isEnabled());
    }
}

TEST_F(AnalysisWindowTest, FamilyAndCoalescedSlider)
{
    window->familyParameter()->setCurrentIndex(3);
    window->familyFrom()->setText("1");
    window->familyTo()->setText("100");
    window->familyCount()->setText("5");
    window->familyLog()->setChecked(true);
    window->drawFamily();
    EXPECT_EQ(window->model().familyCurves().size(), 5u);
    ASSERT_TRUE(window->slider()->isEnabled());
    ASSERT_NE(window->sliderSeries(), nullptr);

    // Many moves in one pass of the event loop: one solve, of the last one.
    for (int pos = 0; pos <= analysis::kSliderSteps; pos += 50) window->setSliderPosition(pos);
    window->setSliderPosition(500);
    QCoreApplication::processEvents();
    std::vector<double> I;
    ASSERT_EQ(window->model().sliderCurve(window->model().sliderValue(500), I), "");
    const QList<QPointF> shown = window->sliderSeries()->points();
    ASSERT_EQ(static_cast<std::size_t>(shown.size()), I.size());
    EXPECT_DOUBLE_EQ(shown[300].y(), I[300] * window->currentUnit().scale);
    // Redrawing the chart (a pin, the P-V box) keeps the slider's curve.
    window->pin();
    window->setPowerShown(true);
    ASSERT_NE(window->sliderSeries(), nullptr);
    EXPECT_EQ(window->sliderSeries()->points(), shown);
}

TEST_F(AnalysisWindowTest, PinsFillTheTable)
{
    for (int k = 0; k < 10; ++k) window->pin();
    EXPECT_EQ(window->table()->rowCount(), 11);
    EXPECT_EQ(window->table()->item(1, analysis::AnalysisWindow::kLegacyFigureColumn)->text(),
              QString::fromStdString(host.record.resultTexts[0]));
    window->removePin(0);
    EXPECT_EQ(window->table()->rowCount(), 10);

    // A failed press: legacy figures blank, its error kind shown.
    host.record.completed = false;
    host.record.errorKind = "EZeroDivide";
    window->pressRecorded();
    window->pin();
    const int last = window->table()->rowCount() - 1;
    EXPECT_EQ(window->table()->item(last, analysis::AnalysisWindow::kLegacyFigureColumn)->text(), "");
    EXPECT_EQ(window->table()->item(last, analysis::AnalysisWindow::kErrorColumn)->text(), "EZeroDivide");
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
            double I = -*referenceCurrent(window->model().baseCell(), v) + 1e-6 * ((k * 7) % 5 - 2);
            if (k == 20 || k == 41) I += 1e-3;  // lines 23 and 44
            f.write((fieldTextFor(v, '.') + "," + fieldTextFor(I, '.') + "\n").c_str());
        }
    }
    window->openMeasuredFile(spiked);
    window->measuredS()->setText("0.5");
    window->measuredT()->setText("300");
    window->runFit();
    ASSERT_TRUE(window->model().fitResult()) << window->statusLabel()->text().toStdString();
    EXPECT_TRUE(window->fitLabel()->text().contains("line(s) 23, 44")) << window->fitLabel()->text().toStdString();
}

TEST_F(AnalysisWindowTest, MeasuredCurveFitAndSend)
{
    const QString bad = dir.filePath("bad.csv");
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("V,I\n0.1,x\n");
    }
    window->openMeasuredFile(bad);
    EXPECT_TRUE(window->statusLabel()->text().contains("bad.csv"));
    window->openMeasuredFile(dir.filePath("none.csv"));
    EXPECT_TRUE(window->statusLabel()->text().contains("none.csv"));
    window->runFit();
    EXPECT_FALSE(window->sendButton()->isEnabled());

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
    window->measuredT()->setText("abc");
    window->runFit();
    EXPECT_TRUE(window->statusLabel()->text().contains("abc"));
    EXPECT_EQ(window->measuredT()->text(), "abc");
    // The whole text is told, also past a NUL.
    window->measuredS()->setText(QStringLiteral("0.5") + QChar(0) + QStringLiteral("tail"));
    window->runFit();
    EXPECT_TRUE(window->statusLabel()->text().contains("tail'")) << window->statusLabel()->text().toStdString();
    window->measuredS()->setText("0.5");
    window->measuredT()->setText("300");
    auto* tabs = window->findChild<QTabWidget*>();
    ASSERT_TRUE(tabs);
    QWidget* page = nullptr;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(window->fitLabel())) page = tabs->widget(i);
    ASSERT_TRUE(page);
    tabs->setCurrentWidget(page);
    const int narrowest = page->minimumSizeHint().width();
    window->runFit();
    ASSERT_TRUE(window->model().fitResult()) << window->statusLabel()->text().toStdString();
    EXPECT_TRUE(window->fitLabel()->text().contains("RMSE"));
    // The report's long lines scroll; they do not widen the page, and so the
    // window (off the screen beside the main window).
    EXPECT_EQ(page->minimumSizeHint().width(), narrowest);
    EXPECT_TRUE(seriesNames().contains("fit"));
    ASSERT_EQ(window->legendList()->count(), static_cast<int>(window->legendEntries().size()));
    EXPECT_TRUE(window->legendList()->visualItemRect(window->legendList()->item(0)).isValid());
    EXPECT_EQ(window->legendList()->item(0)->text(), window->legendEntries()[0].name);
    ASSERT_TRUE(window->sendButton()->isEnabled());
    window->sendButton()->click();
    EXPECT_EQ(host.puts, 1);
    // Rounded to what the fit can tell by default, the exact texts one check away.
    EXPECT_EQ(host.put, analysis::fittedFieldTexts(*window->model().fitResult(), '.', analysis::FitDigits::Supported));
    EXPECT_TRUE(window->statusLabel()->text().contains("rounded"));
    window->exactFitDigits()->setChecked(true);
    window->sendButton()->click();
    EXPECT_EQ(host.put, analysis::fittedFieldTexts(*window->model().fitResult(), '.', analysis::FitDigits::Exact));
    EXPECT_TRUE(window->statusLabel()->text().contains("exact"));
}

TEST_F(AnalysisWindowTest, Exports)
{
    ASSERT_TRUE(window->exportPng(dir.filePath("a.png")));
    EXPECT_FALSE(QImage(dir.filePath("a.png")).isNull());
    ASSERT_TRUE(window->exportSvg(dir.filePath("a.svg")));
    EXPECT_TRUE(fileBytes(dir.filePath("a.svg")).contains("<svg"));
    ASSERT_TRUE(window->exportCsv(dir.filePath("a.csv")));
    const QByteArray csv = fileBytes(dir.filePath("a.csv"));
    EXPECT_TRUE(csv.startsWith("series,V,I\n"));
    EXPECT_EQ(csv.toStdString(), analysis::seriesCsv(window->shownSeries()));
    EXPECT_FALSE(window->exportCsv(dir.filePath("missing/a.csv")));
    EXPECT_TRUE(window->statusLabel()->text().contains("missing"));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/a.csv")));
}

TEST_F(AnalysisWindowTest, KeysZoomPanAndResetAndTheReadoutFollowsTheLines)
{
    QValueAxis* V = window->voltageAxis();
    QValueAxis* I = window->currentAxis();
    const double v0 = V->min(), v1 = V->max(), i0 = I->min(), i1 = I->max();
    window->chartView()->setFocus();
    // The pointer over the plot: the readout reads the axes under the lines.
    const QRectF area = window->chart()->plotArea();
    QTest::mouseMove(window->chartView()->viewport(), area.center().toPoint());
    const QString before = window->readoutLabel()->text();
    ASSERT_TRUE(before.startsWith("V = ")) << before.toStdString();

    QTest::keyClick(window->chartView(), Qt::Key_Plus);
    EXPECT_NEAR(V->max() - V->min(), (v1 - v0) * analysis::kZoomStep, 1e-9);
    EXPECT_NE(window->readoutLabel()->text(), before) << "updated by the zoom, without a mouse move";
    const double zoomedMin = V->min();
    QTest::keyClick(window->chartView(), Qt::Key_Right);
    EXPECT_GT(V->min(), zoomedMin);
    QTest::keyClick(window->chartView(), Qt::Key_Up);
    EXPECT_GT(I->min(), i0);
    QTest::keyClick(window->chartView(), Qt::Key_Minus);
    // Ticks at 1, 2 or 5 times a power of ten, from zero.
    for (QValueAxis* axis : {V, I}) {
        EXPECT_EQ(axis->tickType(), QValueAxis::TicksDynamic);
        EXPECT_EQ(axis->tickAnchor(), 0);
        const double step = axis->tickInterval();
        const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 || std::fabs(mantissa - 5) < 1e-9)
            << step;
    }
    QTest::keyClick(window->chartView(), Qt::Key_0);
    EXPECT_DOUBLE_EQ(V->min(), v0);
    EXPECT_DOUBLE_EQ(V->max(), v1);
    EXPECT_DOUBLE_EQ(I->min(), i0);
    EXPECT_DOUBLE_EQ(I->max(), i1);

    // With the P-V curve the horizontal line also reads the power axis.
    window->setPowerShown(true);
    QTest::mouseMove(window->chartView()->viewport(), window->chart()->plotArea().center().toPoint());
    EXPECT_TRUE(window->readoutLabel()->text().contains("P = ")) << window->readoutLabel()->text().toStdString();
    // Left: dashes again.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(window->chartView(), &leave);
    EXPECT_TRUE(window->readoutLabel()->text().contains("—"));
}

TEST_F(AnalysisWindowTest, TabReachesEveryControlAndEachHasANameAndADescription)
{
    window->pin();  // a remove button in the table
    QSet<QWidget*> reached;
    QWidget* first = window->chartView();
    first->setFocus();
    QWidget* w = first;
    for (int k = 0; k < 200; ++k) {
        reached.insert(w);
        w = w->nextInFocusChain();
        while (w != first && (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(window.get()) || !w->isEnabled()))
            w = w->nextInFocusChain();
        if (w == first) break;
    }
    auto* tabs = window->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(reached.contains(tabs->tabBar()));
    EXPECT_TRUE(reached.contains(window->chartView()));
    EXPECT_TRUE(reached.contains(window->legendList()));
    EXPECT_TRUE(reached.contains(window->table()));
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        QCoreApplication::processEvents();
        for (QWidget* c : window->findChildren<QWidget*>()) {
            const bool control = qobject_cast<QAbstractButton*>(c) || qobject_cast<QLineEdit*>(c) ||
                                 qobject_cast<QComboBox*>(c) || qobject_cast<QAbstractSlider*>(c) ||
                                 qobject_cast<QTabBar*>(c) || qobject_cast<QAbstractItemView*>(c) ||
                                 qobject_cast<QChartView*>(c);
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

TEST_F(AnalysisWindowTest, TheLegendNamesEverySeriesAndHidesOneOnUncheck)
{
    for (int k = 0; k < 12; ++k) window->pin();
    const auto& entries = window->legendEntries();
    ASSERT_EQ(static_cast<int>(entries.size()), window->chart()->series().size());
    ASSERT_EQ(window->legendList()->count(), static_cast<int>(entries.size()));
    for (int row = 0; row < window->legendList()->count(); ++row) {
        EXPECT_EQ(window->legendList()->item(row)->text(), entries[static_cast<std::size_t>(row)].name);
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
    window->legendList()->item(ref)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(entries[static_cast<std::size_t>(ref)].series->isVisible());
    for (const analysis::Series& s : window->shownSeries()) EXPECT_NE(s.name, "reference curve (exact)");
    window->setPowerShown(true);
    for (const analysis::LegendEntry& e : window->legendEntries())
        EXPECT_EQ(e.series->isVisible(), e.name != "reference curve (exact)") << e.name.toStdString();
    window->setSeriesShown(ref, true);
    EXPECT_TRUE(window->legendEntries()[static_cast<std::size_t>(ref)].series->isVisible());
}

TEST_F(AnalysisWindowTest, RemovingAPinSaysSoAndCtrlZBringsItBack)
{
    window->pin();
    window->pin();
    ASSERT_EQ(window->table()->rowCount(), 3);
    auto* remove = qobject_cast<QToolButton*>(window->table()->cellWidget(1, analysis::AnalysisWindow::kRemoveColumn));
    ASSERT_NE(remove, nullptr) << "the remove button comes first";
    EXPECT_EQ(window->table()->item(1, analysis::AnalysisWindow::kNameColumn)->text(), "#1 start-up values");
    remove->click();
    EXPECT_EQ(window->table()->rowCount(), 2);
    EXPECT_TRUE(window->statusLabel()->text().startsWith("Removed: #1")) << window->statusLabel()->text().toStdString();
    EXPECT_FALSE(window->statusLabel()->text().contains("Pinned"));
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(window->table()->rowCount(), 3);
    EXPECT_EQ(window->table()->item(1, analysis::AnalysisWindow::kNameColumn)->text(), "#1 start-up values");
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->table()->rowCount(), 3) << "one removal, one undo";
}

TEST_F(AnalysisWindowTest, SvgCurvesStayInsideThePlotArea)
{
    for (int k = 0; k < 3; ++k) window->pin();
    // Zoomed in, every curve runs past the plot area on screen.
    // The knee of the curves at the zoom's centre.
    const QPointF knee = window->chart()->mapToPosition(QPointF(0.6, 3.0), window->chart()->series().first());
    window->chart()->zoomIn(QRectF(knee - QPointF(40, 30), QSizeF(80, 60)));
    // The reference is hidden (and must stay out); pin 3 lies on top of the
    // pins, which share one curve.
    for (std::size_t i = 0; i < window->legendEntries().size(); ++i)
        if (window->legendEntries()[i].name == "reference curve (exact)") window->setSeriesShown(static_cast<int>(i), false);
    ASSERT_TRUE(window->exportSvg(dir.filePath("z.svg")));
    QSvgRenderer svg(dir.filePath("z.svg"));
    ASSERT_TRUE(svg.isValid());
    QImage picture(svg.viewBox().size(), QImage::Format_RGB32);  // one unit a pixel, as on screen
    picture.fill(Qt::white);
    QPainter painter(&picture);
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(picture.size())));
    painter.end();
    // A line along an edge reaches past it by half its width (1.8 px pens).
    const QRect plot = window->chart()->plotArea().toAlignedRect().adjusted(-1, -1, 1, 1);
    const QColor pin = analysis::pinStyle(3).colour;
    int inside = 0, outside = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < window->chartView()->viewport()->width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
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
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto japanese = std::make_unique<analysis::AnalysisWindow>(&host);
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(japanese->windowTitle(), "I-V解析");
    QStringList names;
    for (QAbstractSeries* s : japanese->chart()->series()) names << s->name();
    EXPECT_TRUE(names.contains("旧来の点")) << names.join(", ").toStdString();
    // A message of the toolkit-free model, in Japanese with its arguments.
    japanese->familyCount()->setText("0");
    japanese->drawFamily();
    EXPECT_EQ(japanese->statusLabel()->text(), "本数: '0' は 1 から 200 までの整数ではありません");
    japanese.reset();
    analysis::installTranslations(QLocale::c());
    EXPECT_EQ(analysis::messageString({"Choose a parameter", {}}), "Choose a parameter");
}

TEST_F(AnalysisWindowTest, DatasheetFormFillsTheMainWindowsFields)
{
    analysis::DatasheetFormTexts form;
    for (std::size_t i = 0; i < form.size(); ++i) form[i] = window->datasheetEntry(i)->text().toStdString();
    const auto want = analysis::datasheetFieldTexts(form, '.');
    ASSERT_TRUE(want) << analysis::messageString(want.why()).toStdString();
    window->sendDatasheetToMainWindow();
    EXPECT_EQ(host.puts, 1);
    EXPECT_EQ(host.put, want.value());
    // No physical solution: the reason, and the fields stay as they are.
    window->datasheetEntry(2)->setText("40");
    window->sendDatasheetToMainWindow();
    EXPECT_EQ(host.puts, 1);
    EXPECT_TRUE(window->statusLabel()->text().contains("Vmp must lie below Voc; got Vmp 40 V"))
        << window->statusLabel()->text().toStdString();
}

namespace {

// `text` without the `values` put into its placeholders.
QString withoutValues(QString text, const QStringList& values)
{
    for (const QString& v : values) text.remove(v);
    return text;
}

}  // namespace

TEST_F(AnalysisWindowTest, ReasonsOfTheToolkitFreeLayersInJapanese)
{
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto japanese = std::make_unique<analysis::AnalysisWindow>(&host);
    QLocale::setDefault(QLocale::c());
    const QRegularExpression letter(QStringLiteral("[A-Za-z]"));
    // An English word left in a reason that names symbols (Voc, G, W/m^2).
    const QRegularExpression word(QStringLiteral("[a-z]{4,}"));
    const auto fileWith = [&](const char* name, const char* content) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    };
    // A measured-file error, then a fit refusal: no letter but the values'.
    const QString empty = fileWith("empty.csv", "V,I\n");
    japanese->openMeasuredFile(empty);
    QString shown = japanese->statusLabel()->text();
    EXPECT_FALSE(withoutValues(shown, {QFileInfo(empty).fileName()}).contains(letter)) << shown.toStdString();
    japanese->openMeasuredFile(fileWith("few.csv", "V,I\n0,0.01\n0.1,0.009\n"));
    japanese->runFit();
    shown = japanese->statusLabel()->text();
    EXPECT_FALSE(japanese->model().fitResult());
    EXPECT_FALSE(shown.contains(letter)) << shown.toStdString();
    // A datasheet without solution and an irradiance the translation refuses.
    japanese->datasheetEntry(2)->setText("40");
    japanese->sendDatasheetToMainWindow();
    shown = japanese->statusLabel()->text();
    EXPECT_FALSE(shown.contains(word)) << shown.toStdString();
    const auto g = analysis::familyCurveOf(japanese->model().baseCell(), analysis::kFamilyIrradiance, -1);
    shown = analysis::messageString(g.error);
    EXPECT_FALSE(shown.contains(word)) << shown.toStdString();
    japanese.reset();
    analysis::installTranslations(QLocale::c());
}

TEST_F(AnalysisWindowTest, FitTemperatureFollowsThePressUntilEditedAndFoldersAreRemembered)
{
    host.record.fieldTexts[6] = "320";
    host.record.fields[6] = 320;
    window->pressRecorded();
    EXPECT_EQ(window->measuredT()->text(), "320");
    QTest::keyClicks(window->measuredT(), "5");
    host.record.fields[6] = 330;
    window->pressRecorded();
    EXPECT_EQ(window->measuredT()->text(), "3205") << "edited here: kept";

    window->chooseSaveFile = [this](const QString&, const QString& suggested, const QString&) {
        return dir.filePath(suggested);
    };
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->accessibleName().contains("CSV") && b->accessibleName().startsWith("Save")) b->click();
    EXPECT_TRUE(QFile::exists(dir.filePath("iv-series.csv")));
    EXPECT_EQ(analysis::AnalysisSettings().folder(), QFileInfo(dir.path()).absoluteFilePath());
}

TEST(AnalysisPlacement, BesideTheMainWindowAndNeverOffTheScreen)
{
    using analysis::placeBeside;
    const QSize wanted(650, 730);
    struct Case {
        const char* what;
        QRect screen, main;
        int narrowest;
        QRect frame;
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
        {"1280x720, too wide to narrow: over the main window, on the screen", {0, 0, 1280, 720},
         {296, 125, 690, 470}, 591, {630, 0, 650, 720}, {}},
        {"a screen not at the origin", {1920, 0, 1366, 768}, {2234, 222, 690, 470}, 520, {2610, 38, 650, 730},
         QPoint(1920, 222)},
    };
    for (const Case& c : cases) {
        const analysis::Placement p = placeBeside(c.main, wanted, c.screen, c.narrowest);
        EXPECT_TRUE(c.screen.contains(p.frame)) << c.what;
        EXPECT_EQ(p.moveMainTo, c.moveMain) << c.what;
        if (p.moveMainTo) {
            const QRect moved(*p.moveMainTo, c.main.size());
            EXPECT_TRUE(c.screen.contains(moved)) << c.what;
            EXPECT_FALSE(moved.intersects(p.frame)) << c.what;
        } else if (c.screen.width() >= c.main.width() + wanted.width()) {
            EXPECT_FALSE(c.main.intersects(p.frame)) << c.what;
        }
        EXPECT_GE(p.frame.width(), std::min(c.narrowest, wanted.width())) << c.what;
        EXPECT_EQ(p.frame, c.frame) << c.what;
    }
    // A remembered frame partly off the screen comes back onto it.
    EXPECT_EQ(analysis::keptOnScreen({1800, 700, 650, 730}, {0, 0, 1920, 1080}), QRect(1270, 350, 650, 730));
    EXPECT_EQ(analysis::keptOnScreen({-50, -20, 2000, 500}, {0, 0, 1920, 1080}), QRect(0, 0, 1920, 500));
}

TEST(AnalysisChart, ClipSegmentKeepsThePartInside)
{
    const QRectF r(0, 0, 10, 10);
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
    EXPECT_EQ(analysis::niceStep(std::nan(""), 5), 1);
    EXPECT_EQ(analysis::stepDecimals(1e-20), analysis::kMaxTickDecimals);
    // The family's scale runs light to dark.
    EXPECT_GT(analysis::familyColour(0).lightness(), analysis::familyColour(0.5).lightness());
    EXPECT_GT(analysis::familyColour(0.5).lightness(), analysis::familyColour(1).lightness());
    EXPECT_EQ(analysis::familyColour(-1), analysis::familyColour(0));
}
