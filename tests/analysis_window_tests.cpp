// The plot area's menu, Ctrl+E and the analysis window (offscreen): what
// the menu saves and copies, that the window is made on first use only and
// keeps its state, and the window's commands with their error messages.
#include <gtest/gtest.h>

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
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

#include "app/analysis/analysiswindow.h"
#include "app/plotarea.h"
#include "app/plotmenu.h"
#include "app/imagecanvas.h"
#include "support/windows_fixture.h"

using namespace brenvik;

namespace {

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
    EXPECT_EQ(saved.toStdString(), curveCsvText(menu().lastPress().points));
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
    EXPECT_EQ(menu().analysisWindow(), nullptr) << "nothing made at start-up";
    press(3, QStringLiteral("20"));
    QStringList fields;
    for (QLineEdit* e : form->inputFields()) fields << e->text();

    // Typed where the focus is, a field: it must not take Ctrl+E as "end of line".
    form->Edit3->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form->Edit3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
    QWidget* w = menu().analysisWindow();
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
    EXPECT_EQ(menu().analysisWindow(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(table->rowCount(), 2);

    // A new press reaches the open window.
    press(3, QStringLiteral("30"));
    EXPECT_EQ(table->item(0, analysis::AnalysisWindow::kLegacyFigureColumn)->text(), form->Edit8->text());
    EXPECT_TRUE(presenter.boxes.isEmpty());
}

TEST_F(PlotMenuTest, AMissingModuleIsReported)
{
    const QByteArray saved = qgetenv("BRENVIK_ANALYSIS_MODULE");
    qputenv("BRENVIK_ANALYSIS_MODULE", "/nonexistent/brenvik-analysis.so");
    menu().openAnalysisWindow();
    qputenv("BRENVIK_ANALYSIS_MODULE", saved);
    EXPECT_EQ(menu().analysisWindow(), nullptr);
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

    // The reference curve of the start-up cell as a measurement.
    const QString good = dir.filePath("cell.csv");
    {
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("V,I\n");
        for (double v = -0.05; v < 0.7; v += 0.01) {
            const double I = -*referenceCurrent(window->model().baseCell(), v);
            f.write((shortestNumberText(v) + "," + shortestNumberText(I) + "\n").c_str());
        }
    }
    window->openMeasuredFile(good);
    EXPECT_FALSE(window->model().measuredPoints().empty());
    window->measuredT()->setText("abc");
    window->runFit();
    EXPECT_TRUE(window->statusLabel()->text().contains("abc"));
    EXPECT_EQ(window->measuredT()->text(), "abc");
    window->measuredT()->setText("300");
    window->runFit();
    ASSERT_TRUE(window->model().fitResult()) << window->statusLabel()->text().toStdString();
    EXPECT_TRUE(window->fitLabel()->text().contains("RMSE"));
    EXPECT_TRUE(seriesNames().contains("fit"));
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
