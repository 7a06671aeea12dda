// The shading tab (offscreen): shading cells by click and drag, what the
// chart, the grid, the table and the figures show of the string, bad
// entries with their reasons, pins and exports, and the tab in the window
// (its page in the chart's place, the press's cell, Ctrl+S).
#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QClipboard>
#include <QDialog>
#include <QPrinter>
#include <QTimer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

#include "app/analysis/analysiswindow.h"
#include "app/analysis/chartpanel.h"
#include "app/analysis/chartview.h"
#include "app/analysis/physicspanel.h"
#include "app/analysis/shadingchart.h"
#include "app/analysis/shadingpanel.h"
#include "app/analysis/stripwidget.h"
#include "plot/nullcanvas.h"
#include "support/analysis_window_fixture.h"

using namespace brenvik;
using namespace brenvik::analysis;
using namespace brenvik::analysis::testing;

namespace {

const bool kScratchConfig = useScratchConfig();

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ShadingPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        panel.resize(900, 700);
        panel.show();
        connect();
        QCoreApplication::processEvents();
    }
    void connect()
    {
        QObject::connect(&panel, &ShadingPanel::message, [this](const QString& text, bool error) {
            said = text;
            saidError = error;
        });
    }
    // A left click on cell `k` of the grid, then the computation.
    void click(int k)
    {
        QTest::mouseClick(panel.strip(), Qt::LeftButton, {}, panel.strip()->cellRect(k).center());
        QCoreApplication::processEvents();
    }
    void type(QLineEdit* e, const QString& text)
    {
        e->setText(text);
        emit e->editingFinished();
        QCoreApplication::processEvents();
    }
    QStringList legendNames() const
    {
        QStringList names;
        for (const LegendEntry& e : panel.chart()->legendEntries()) names << e.name;
        return names;
    }
    QString said;
    bool saidError = false;
    QTemporaryDir dir;
    ShadingPanel panel{'.'};
};

}  // namespace

TEST_F(ShadingPanelTest, UniformStringAtFirst)
{
    const auto& r = panel.model().result();
    ASSERT_TRUE(r);
    EXPECT_EQ(panel.strip()->cellCount(), 72);
    EXPECT_EQ(panel.strip()->columns(), 24);  // one group a row
    EXPECT_EQ(legendNames(), (QStringList{"string I–V", "string P–V", "local maxima of P (1)", "global maximum"}));
    ASSERT_EQ(panel.chart()->localMaxima()->count(), 1);
    // The global maximum in the chart's units: mA and mW for this cell.
    const QPointF g = panel.chart()->globalMaximum()->at(0);
    EXPECT_DOUBLE_EQ(g.x(), r->figures.Vmp);
    EXPECT_DOUBLE_EQ(g.y(), r->figures.Pmax * 1000);
    EXPECT_EQ(panel.cellsTable()->rowCount(), 72);
    EXPECT_NE(panel.summary()->text().indexOf("no cell dissipates at the maximum"), -1);
    EXPECT_NE(panel.summary()->text().indexOf("no group bypassed at the maximum"), -1);
}

TEST_F(ShadingPanelTest, TheCellsTableShowsEveryColumnWhereThereIsRoom)
{
    // Sized by its filled columns (the dissipation last), not by its headers
    // before the first string arrives.
    ShadingPanel wide{'.'};
    wide.resize(1300, 700);  // the tab at 1366 x 768
    wide.show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QTableWidget* t = wide.cellsTable();
    ASSERT_GT(t->rowCount(), 0);
    EXPECT_LE(t->horizontalHeader()->length(), t->viewport()->width());
}

TEST_F(ShadingPanelTest, ClickShadesACellAndShowsTheHotSpot)
{
    panel.shadeEntry()->setText("200");
    click(71);
    EXPECT_EQ(panel.model().irradiance()[71], 200);
    EXPECT_EQ(panel.model().irradiance()[70], kFullSun);
    const StringFigures& f = panel.model().result()->figures;
    ASSERT_EQ(f.localMaxima.size(), 2u);
    // Every local maximum marked on the P-V curve, at V and P.
    ASSERT_EQ(panel.chart()->localMaxima()->count(), 2);
    for (int k = 0; k < 2; ++k) {
        EXPECT_DOUBLE_EQ(panel.chart()->localMaxima()->at(k).x(), f.localMaxima[static_cast<std::size_t>(k)].V);
        EXPECT_DOUBLE_EQ(panel.chart()->localMaxima()->at(k).y(), f.localMaxima[static_cast<std::size_t>(k)].P * 1000);
    }
    // The hot spot: its row highlighted, named in the figures.
    ASSERT_TRUE(panel.model().hotSpot());
    const int hot = *panel.model().hotSpot();
    EXPECT_EQ(hot, 71);
    QTableWidget* t = panel.cellsTable();
    EXPECT_TRUE(t->item(hot, 0)->font().bold());
    EXPECT_FALSE(t->item(0, 0)->font().bold());
    EXPECT_EQ(t->item(hot, 2)->text(), "200");
    EXPECT_NE(panel.summary()->text().indexOf("hot spot: cell 72 at -15."), -1) << panel.summary()->text().toStdString();
    EXPECT_NE(panel.summary()->text().indexOf("bypassed at the maximum: group 3"), -1);
    // The bypassed group's cells marked in the table, the others not.
    EXPECT_EQ(t->item(48, 1)->background().color(), t->item(70, 1)->background().color());
    EXPECT_NE(t->item(0, 1)->background().color(), t->item(48, 1)->background().color());
}

TEST_F(ShadingPanelTest, DragShadesEveryCellOnTheWay)
{
    panel.shadeEntry()->setText("300");
    StripWidget* s = panel.strip();
    // One quick move from cell 2 to cell 9: the cells between are shaded too.
    QTest::mousePress(s, Qt::LeftButton, {}, s->cellRect(2).center());
    QMouseEvent move(QEvent::MouseMove, QPointF(s->cellRect(9).center()), s->mapToGlobal(QPointF(s->cellRect(9).center())),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s, &move);
    QTest::mouseRelease(s, Qt::LeftButton, {}, s->cellRect(9).center());
    QCoreApplication::processEvents();
    for (int i = 0; i < 12; ++i) EXPECT_EQ(panel.model().irradiance()[static_cast<std::size_t>(i)], i >= 2 && i <= 9 ? 300 : kFullSun) << i;
    // A move without the button pressed shades nothing.
    QMouseEvent hover(QEvent::MouseMove, QPointF(s->cellRect(30).center()), s->mapToGlobal(QPointF(s->cellRect(30).center())),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(s, &hover);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.model().irradiance()[30], kFullSun);
    EXPECT_EQ(panel.model().result()->figures.cells, 72);
}

TEST_F(ShadingPanelTest, BadEntriesSayWhyAndKeepTheString)
{
    click(5);  // at the default 200 W/m²
    const double Pmax = panel.model().result()->figures.Pmax;
    struct Case {
        QLineEdit* entry;
        const char *text, *reason;
    } cases[] = {
        {panel.groupsEntry(), "24,24", "the bypass groups hold 48 cells, the string has 72"},
        {panel.groupsEntry(), "25", "72 cells do not make groups of 25"},
        {panel.cellsEntry(), "0", "Cells: '0' is not a whole number from 1 to 400"},
        {panel.bypassVoltageEntry(), "-0.5", "the bypass voltage must be a finite number above 0 V, not -0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        type(c.entry, c.text);
        EXPECT_TRUE(saidError);
        EXPECT_TRUE(said.startsWith(c.reason)) << said.toStdString();
        c.entry->setText(c.entry == panel.cellsEntry() ? "72" : c.entry == panel.groupsEntry() ? "24" : "0.5");
        EXPECT_EQ(panel.model().layout().groups, (std::vector<int>{24, 24, 24}));
        EXPECT_EQ(panel.model().result()->figures.Pmax, Pmax);
    }
    // A shading irradiance of 0: said, no cell changed.
    panel.shadeEntry()->setText("0");
    click(6);
    EXPECT_TRUE(saidError);
    EXPECT_EQ(said, "G: the irradiance must be above 0 W/m^2, not 0");
    EXPECT_EQ(panel.model().irradiance()[6], kFullSun);
}

TEST_F(ShadingPanelTest, NewLayoutRedrawsTheGrid)
{
    click(3);
    type(panel.cellsEntry(), "60");
    type(panel.groupsEntry(), "20");
    type(panel.bypassVoltageEntry(), "0.7");
    EXPECT_EQ(panel.strip()->cellCount(), 60);
    EXPECT_EQ(panel.strip()->columns(), 20);
    EXPECT_EQ(panel.model().result()->figures.groups, 3);
    EXPECT_EQ(panel.model().irradiance()[3], kDefaultShadeIrradiance);  // kept
    EXPECT_EQ(panel.cellsTable()->rowCount(), 60);
    type(panel.groupsEntry(), "");
    EXPECT_EQ(panel.model().result()->figures.groups, 0);
    EXPECT_NE(panel.summary()->text().indexOf("no bypass diode"), -1);
}

TEST_F(ShadingPanelTest, CellWithoutAStringSaysWhyUntilFixed)
{
    CellParameters bad = startupCell();
    bad.T = -1;
    panel.setCell(bad);
    QCoreApplication::processEvents();
    EXPECT_TRUE(saidError);
    EXPECT_TRUE(said.startsWith("The string cannot be computed: cell 1: ")) << said.toStdString();
    EXPECT_FALSE(panel.model().result());
    EXPECT_EQ(panel.cellsTable()->rowCount(), 0);
    EXPECT_EQ(panel.chart()->globalMaximum(), nullptr);
    EXPECT_FALSE(panel.exportCellsCsv(dir.filePath("cells.csv")));
    EXPECT_FALSE(QFile::exists(dir.filePath("cells.csv")));
    panel.setCell(startupCell());
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel.model().result());
    EXPECT_EQ(said, "");  // the reason is gone
}

TEST_F(ShadingPanelTest, DarkStringShownWithoutMaxima)
{
    click(71);
    panel.setCell({1, 1e-13, 0, 0.01, 1e9, 1, 300});  // Jph = 0
    QCoreApplication::processEvents();
    EXPECT_FALSE(saidError);
    EXPECT_EQ(panel.cellsTable()->rowCount(), 0);
    EXPECT_EQ(panel.chart()->globalMaximum(), nullptr);
    EXPECT_TRUE(panel.summary()->text().startsWith("No maximum power point: the string delivers no power"))
        << panel.summary()->text().toStdString();
    panel.pin();  // still a curve to keep
    EXPECT_EQ(panel.model().pins().size(), 1u);
}

TEST_F(ShadingPanelTest, PinsAndExports)
{
    panel.pin();
    click(71);
    panel.pin();
    ASSERT_EQ(panel.model().pins().size(), 2u);
    const QString second = "#2 72 cells: 71 × 1000, 1 × 200 W/m², groups 24";
    EXPECT_EQ(said, "Pinned: " + second);
    EXPECT_TRUE(legendNames().contains(second));
    // The CSV: the shown current curves, pins and string; a hidden one left out.
    ASSERT_TRUE(panel.exportCsv(dir.filePath("s.csv")));
    QString csv = QString::fromUtf8(fileBytes(dir.filePath("s.csv")));
    EXPECT_TRUE(csv.startsWith("series,V,I\n"));
    EXPECT_TRUE(csv.contains("\n\"#1 72 cells: 72 × 1000 W/m², groups 24\",") || csv.contains("\n#1 72 cells: 72 × 1000 W/m², groups 24,"));
    EXPECT_TRUE(csv.contains("\nstring I–V,"));
    EXPECT_FALSE(csv.contains("P–V"));
    panel.chart()->legendEntries()[0].series->setVisible(false);
    ASSERT_TRUE(panel.exportCsv(dir.filePath("s.csv")));
    csv = QString::fromUtf8(fileBytes(dir.filePath("s.csv")));
    EXPECT_FALSE(csv.contains("#1 72"));
    EXPECT_TRUE(csv.contains(second));
    // The cells at the maximum, as the model writes them.
    ASSERT_TRUE(panel.exportCellsCsv(dir.filePath("c.csv")));
    EXPECT_EQ(fileBytes(dir.filePath("c.csv")).toStdString(), panel.model().cellsCsv());
    ASSERT_TRUE(panel.exportPng(dir.filePath("s.png")));
    EXPECT_FALSE(QImage(dir.filePath("s.png")).isNull());
    ASSERT_TRUE(panel.exportSvg(dir.filePath("s.svg")));
    EXPECT_TRUE(fileBytes(dir.filePath("s.svg")).contains("<svg"));
    // A folder that is not there: said, nothing claimed.
    EXPECT_FALSE(panel.exportCsv(dir.filePath("no/such/s.csv")));
    EXPECT_TRUE(saidError);
    panel.unpinLast();
    EXPECT_EQ(panel.model().pins().size(), 1u);
    EXPECT_FALSE(legendNames().contains(second));
}

TEST_F(ShadingPanelTest, UnpinMenuRemovesTheChosenPin)
{
    for (int k : {71, 70, 69}) {
        click(k);
        panel.pin();
    }
    ASSERT_EQ(panel.model().pins().size(), 3u);
    QPushButton* unpin = nullptr;
    for (QPushButton* b : panel.findChildren<QPushButton*>())
        if (b->text() == "Unpin") unpin = b;
    ASSERT_TRUE(unpin && unpin->menu());
    QMenu* menu = unpin->menu();
    emit menu->aboutToShow();
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 5);  // three pins, a line, all
    const QString middle = panel.pinName(panel.model().pins()[1]);
    EXPECT_EQ(actions[1]->text(), middle);
    actions[1]->trigger();
    ASSERT_EQ(panel.model().pins().size(), 2u);
    EXPECT_EQ(panel.model().pins()[0].number, 1);
    EXPECT_EQ(panel.model().pins()[1].number, 3);
    EXPECT_FALSE(legendNames().contains(middle));
    EXPECT_EQ(said, "Removed: " + middle);
    emit menu->aboutToShow();  // made anew: two pins
    EXPECT_EQ(menu->actions().size(), 4);
    menu->actions().last()->trigger();
    EXPECT_TRUE(panel.model().pins().empty());
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
}

TEST_F(ShadingPanelTest, SlowStringComputedAsideTheLatestChangeWins)
{
    // 72 different irradiances take far more than half a frame: the tab
    // computes them on the worker thread, the window goes on.
    for (int k = 0; k < 72; ++k) {
        panel.shadeEntry()->setText(QString::number(100 + 12.5 * k));
        panel.shadeCell(k);
    }
    panel.computeNow();
    panel.shadeEntry()->setText("150");
    for (int k = 0; k < 6; ++k) click(k);  // a drag, one pass of the loop a cell
    EXPECT_TRUE(panel.computing());
    EXPECT_EQ(panel.strip()->irradiance()[5], 150);  // the grid at once
    QTRY_VERIFY_WITH_TIMEOUT(!panel.computing(), 20000);
    // The last one shown is the pattern as it is now, the same as computed here.
    ASSERT_TRUE(panel.model().result());
    EXPECT_EQ(panel.model().result()->irradiance, panel.model().irradiance());
    ShadingModel here = panel.model();
    ASSERT_TRUE(here.compute('.'));
    EXPECT_EQ(panel.model().result()->figures.Pmax, here.result()->figures.Pmax);
    EXPECT_EQ(panel.cellsTable()->item(5, 2)->text(), "150");

    // A new layout while it computes: the old string is never shown on it.
    click(6);
    ASSERT_TRUE(panel.computing());
    type(panel.groupsEntry(), "36");
    EXPECT_FALSE(panel.model().result());
    QTRY_VERIFY_WITH_TIMEOUT(!panel.computing() && panel.model().result(), 20000);
    EXPECT_EQ(panel.model().result()->figures.groups, 2);
    // An export waits for nothing: it computes the latest now.
    click(7);
    ASSERT_TRUE(panel.exportCellsCsv(dir.filePath("c.csv")));
    EXPECT_TRUE(fileBytes(dir.filePath("c.csv")).contains("\n8,1,150,"));
}

TEST(ShadingTab, PageInTheChartsPlaceFollowingThePress)
{
    FakeHost host;
    AnalysisWindow window(&host);
    window.show();
    QCoreApplication::processEvents();
    auto* tabs = window.findChild<QTabWidget*>();
    ShadingPanel* shading = window.shadingPanel();
    ASSERT_TRUE(tabs && shading);
    EXPECT_TRUE(window.chartPanel()->isVisible());
    tabs->setCurrentWidget(shading);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.chartPanel()->isVisible());
    EXPECT_TRUE(shading->isVisible());
    EXPECT_GT(tabs->height(), 400);  // the chart's room
    // Ctrl+S saves the chart in view: the string's, one dialog.
    QStringList captions;
    window.chooseSaveFile = [&](const QString& caption, const QString&, const QString&) {
        captions << caption;
        return QString();
    };
    shading->chooseSaveFile = [&](const QString& caption, const QString&, const QString&) {
        captions << "string: " + caption;
        return QString();
    };
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(captions, QStringList{"string: Save the string chart as PNG"});
    // A press with another cell: the string is its.
    NullCanvas canvas;
    FieldTexts texts = kStartupFieldTexts;
    texts[3] = "20";  // Rs
    host.record = recordPress(texts, '.', canvas, {}, 1);
    window.pressRecorded();
    QCoreApplication::processEvents();
    EXPECT_EQ(shading->model().cell().Rs, 20);
    // Bad input in the tab reaches the status line.
    shading->shadeEntry()->setText("x");
    shading->shadeCell(0);
    EXPECT_EQ(window.statusText(), "G: 'x' is not a number");
    EXPECT_TRUE(window.statusIsError());
    tabs->setCurrentIndex(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.chartPanel()->isVisible());
    EXPECT_LE(tabs->height(), 230);
    captions.clear();
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(captions, QStringList{"Save the chart as PNG"});
}

TEST_F(ShadingPanelTest, StringTemperatureEntry)
{
    click(71);
    const double coolVoc = panel.model().result()->figures.Voc;
    type(panel.temperatureEntry(), "318.15");
    ASSERT_TRUE(panel.model().result());
    EXPECT_EQ(panel.model().temperature(), 318.15);
    EXPECT_LT(panel.model().result()->figures.Voc, coolVoc);  // a warm string
    panel.pin();
    EXPECT_TRUE(legendNames().contains("#1 72 cells: 71 × 1000, 1 × 200 W/m², groups 24, 318.15 K")) << legendNames().join('|').toStdString();
    // A temperature the cell cannot take: said, the last one kept.
    type(panel.temperatureEntry(), "0");
    EXPECT_TRUE(saidError);
    EXPECT_EQ(said, "String temperature: the cell temperature Tc must be greater than 0 K; got 0 K");
    EXPECT_EQ(panel.model().temperature(), 318.15);
    type(panel.temperatureEntry(), "");
    EXPECT_FALSE(panel.model().temperature());
    EXPECT_EQ(panel.model().result()->figures.Voc, coolVoc);
    // Printing draws the string's chart onto the printer (here a PDF).
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("string.pdf"));
    ASSERT_TRUE(panel.printTo(printer));
    EXPECT_GT(fileBytes(dir.filePath("string.pdf")).size(), 1000);
}

TEST(ShadingTab, CellModelAndKeysReachTheString)
{
    FakeHost host;
    NullCanvas canvas;
    host.record = recordPress(kStartupFieldTexts, '.', canvas, {}, 1);
    AnalysisWindow window(&host);
    window.pressRecorded();
    window.show();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    auto* tabs = window.findChild<QTabWidget*>();
    ShadingPanel* shading = window.shadingPanel();
    PhysicsPanel* physics = window.physicsPanel();
    ASSERT_TRUE(tabs && shading && physics);

    // The cell model's breakdown reaches the string; a second diode is said
    // to be left out, and the note goes with it.
    physics->entry(PhysicsPanel::Factor)->setText("0.1");
    physics->setSecondDiodeTexts("1e-8", "2");
    window.applyPhysics();
    EXPECT_EQ(shading->model().physics().breakdown.factor, 0.1);
    EXPECT_TRUE(shading->model().secondDiodeLeftOut());
    EXPECT_FALSE(shading->modelNote()->isHidden());
    EXPECT_TRUE(shading->modelNote()->text().contains("no second diode"));
    physics->setTwoDiode(false);
    window.applyPhysics();
    EXPECT_TRUE(shading->modelNote()->isHidden());
    EXPECT_EQ(shading->model().physics().breakdown.factor, 0.1);

    // While the tab is current, + zooms the string's chart, not the cell's,
    // and Ctrl+C copies the string's chart.
    tabs->setCurrentWidget(shading);
    QCoreApplication::processEvents();
    QValueAxis* stringV = shading->chart()->voltageAxis();
    const double stringSpan = stringV->max() - stringV->min();
    auto* cellV = qobject_cast<QValueAxis*>(window.chartPanel()->view()->chart()->axes(Qt::Horizontal).value(0));
    ASSERT_TRUE(cellV);
    const double cellSpan = cellV->max() - cellV->min();
    tabs->setFocus();
    QTest::keyClick(tabs, Qt::Key_Plus);
    EXPECT_LT(stringV->max() - stringV->min(), stringSpan);
    EXPECT_EQ(cellV->max() - cellV->min(), cellSpan);
    QTest::keyClick(tabs, Qt::Key_0);
    EXPECT_DOUBLE_EQ(stringV->max() - stringV->min(), stringSpan);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(tabs, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(window.statusText(), "Copied the string chart as a picture");
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
    // Ctrl+P: the string chart's print dialog.
    QString title;
    QTimer::singleShot(100, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal) title = modal->windowTitle();
        if (modal) static_cast<QDialog*>(modal)->reject();
    });
    QTest::keyClick(tabs, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(title, "Print the string chart");
    QApplication::setActiveWindow(&window);
    // The cell's page again: the keys are the cell chart's.
    tabs->setCurrentIndex(0);
    QCoreApplication::processEvents();
    tabs->setFocus();
    QTest::keyClick(tabs, Qt::Key_Plus);
    EXPECT_LT(cellV->max() - cellV->min(), cellSpan);
    QTest::keyClick(tabs, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(window.statusText(), "Copied the chart as a picture");
}

TEST(ShadingTab, SessionKeepsTheString)
{
    FakeHost host;
    host.mark = ',';
    QTemporaryDir dir;
    AnalysisWindow window(&host);
    ShadingPanel* shading = window.shadingPanel();
    shading->cellsEntry()->setText("60");
    shading->groupsEntry()->setText("20");
    shading->bypassVoltageEntry()->setText("0,7");
    shading->applyLayout();
    shading->shadeEntry()->setText("123,5");
    shading->shadeCell(7);
    shading->temperatureEntry()->setText("318,15");
    shading->applyTemperature();
    const QString path = dir.filePath("s.json");
    ASSERT_TRUE(window.saveSessionFile(path));
    const std::vector<double> saved = shading->model().irradiance();

    // Another string, then the session: the saved one, its entries with it.
    shading->cellsEntry()->setText("10");
    shading->groupsEntry()->setText("");
    shading->applyLayout();
    shading->shadeCell(2);
    shading->temperatureEntry()->setText("");
    shading->applyTemperature();
    window.openSessionFile(path);
    EXPECT_FALSE(window.statusIsError()) << window.statusText().toStdString();
    EXPECT_EQ(shading->model().layout(), (StringLayout{60, {20, 20, 20}, 0.7}));
    EXPECT_EQ(shading->model().irradiance(), saved);
    EXPECT_EQ(shading->model().temperature(), 318.15);
    EXPECT_EQ(shading->cellsEntry()->text(), "60");
    EXPECT_EQ(shading->groupsEntry()->text(), "20");
    EXPECT_EQ(shading->bypassVoltageEntry()->text(), "0,7");
    EXPECT_EQ(shading->temperatureEntry()->text(), "318,15");
    shading->computeNow();
    ASSERT_TRUE(shading->model().result());
    EXPECT_EQ(shading->strip()->cellCount(), 60);

    // A session whose string cannot be: said, and nothing of it taken.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray json = file.readAll();
    file.close();
    json.replace("\"cells\": 60", "\"cells\": 61");
    const QString bad = dir.filePath("bad.json");
    QFile out(bad);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(json);
    out.close();
    shading->cellsEntry()->setText("10");
    shading->groupsEntry()->setText("");
    shading->applyLayout();
    window.openSessionFile(bad);
    EXPECT_TRUE(window.statusIsError());
    EXPECT_TRUE(window.statusText().contains("each with its irradiance")) << window.statusText().toStdString();
    EXPECT_EQ(shading->model().layout().cells, 10);
}
