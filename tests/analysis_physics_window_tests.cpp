// The analysis window's "Cell model" tab (offscreen): the plain model leaves
// every curve, figure and export as it was; breakdown with reverse bias
// draws the asymptote; the second diode through pins, family, the log |I|
// view of a dark cell and the measured tab's two-diode fit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPushButton>
#include <QTemporaryDir>
#include <QValueAxis>
#include <cmath>

#include "app/analysis/analysiswindow.h"
#include "app/analysis/chartpanel.h"
#include "app/analysis/familypanel.h"
#include "app/analysis/measuredpanel.h"
#include "app/analysis/physicspanel.h"
#include "app/analysis/pinstable.h"
#include "command/pressrecord.h"
#include "command/startcommand.h"
#include "plot/nullcanvas.h"
#include "support/analysis_window_fixture.h"
#include "core/reversebias.h"
#include "text/numtext.h"

using namespace brenvik;
using namespace brenvik::analysis;
using namespace brenvik::analysis::testing;

namespace {

// Initialised at namespace scope for the call's effect: useScratchConfig() runs during static
// initialisation, before gtest builds a fixture and so before a window is opened.
const bool kScratchConfig = useScratchConfig();

// Fixture with one fake host and one window per test. The window is built with a pointer to
// `host`, so `host` is declared first: members are destroyed in reverse order, and the window goes
// before the host it points at. Tests reach controls by name and the model through the window.
class CellModelTest : public ::testing::Test {
protected:
    void SetUp() override { open(kStartupFieldTexts); }
    // The window over a press of `texts`, recorded as the main window does.
    void open(const FieldTexts& texts)
    {
        // The old window goes before host.record is replaced, so a second call, as in the log view
        // test, never changes the record under a living window.
        window.reset();
        NullCanvas canvas;
        host.record = recordPress(texts, '.', canvas, {}, 1);
        window = std::make_unique<AnalysisWindow>(&host);
        window->resize(900, 700);
        window->show();
        // Runs the events that show() queued, so that the window is shown and laid out before a
        // test reads its axes or its picture.
        QCoreApplication::processEvents();
    }
    template <class Control>
    Control* control(const QString& name) const
    {
        return named<Control>(window.get(), name);
    }
    PhysicsPanel* physics() const { return window->physicsPanel(); }
    // Fills the entry as text without applying it; the tests follow with apply(), which clicks the
    // button that hands the entries to the model.
    void setEntry(PhysicsPanel::Entry e, const char* text) { physics()->entry(e)->setText(QString::fromUtf8(text)); }
    void apply() { control<QPushButton>("Apply the cell model")->click(); }
    ChartPanel* chart() const { return window->chartPanel(); }
    QLineSeries* series(const QString& name) const
    {
        // The first series with this name decides. The result is null when no series has the name,
        // and also when that series is not a line series, so callers check for null before reading
        // points.
        for (QAbstractSeries* s : chart()->chart()->series())
            if (s->name() == name) return qobject_cast<QLineSeries*>(s);
        return nullptr;
    }
    // What the window shows and exports: the series, the table, the picture.
    struct Shown {
        std::string csv;
        QStringList legend;
        QStringList table;
        QImage picture;
    };
    Shown shown() const
    {
        // The braces follow the order of the members: CSV and picture are taken here, the empty
        // legend and table are filled below.
        Shown s{seriesCsv(chart()->shownSeries()), {}, {}, window->chartOutput()->picture()};
        for (const LegendEntry& e : chart()->legendEntries()) s.legend << e.name;
        const auto& t = *window->pinsTable()->tableModel();
        for (int r = 0; r < t.rowCount(); ++r)
            for (int c = 0; c < t.columnCount(); ++c) s.table << t.data(t.index(r, c)).toString();
        return s;
    }
    FakeHost host;
    std::unique_ptr<AnalysisWindow> window;
    QTemporaryDir dir;
};

}  // namespace

TEST_F(CellModelTest, ThePlainModelLeavesEveryCurveFigureAndExportAsItWas)
{
    window->drawFamily();  // Rs, as first offered
    ASSERT_FALSE(window->statusIsError()) << window->statusText().toStdString();
    // Taken after the family is drawn, so the comparison covers the family's curves as well. The
    // second snapshot therefore has to draw the family again before it is taken.
    const Shown before = shown();
    // Applied as first offered; then the two-diode choice with Jo2 = 0, and
    // a breakdown term of B = 0 with other VBR and M.
    apply();
    EXPECT_FALSE(window->statusIsError()) << window->statusText().toStdString();
    physics()->setTwoDiode(true);
    setEntry(PhysicsPanel::Jo2, "0");
    // Jo2 multiplies the second diode's exponential, so with Jo2 = 0 a changed n2 must not move a
    // single digit. VBR and M below stand in the same relation to B = 0.
    setEntry(PhysicsPanel::N2, "3");
    setEntry(PhysicsPanel::Voltage, "-12");
    setEntry(PhysicsPanel::Exponent, "4");
    apply();
    // The comparisons mean something only if the model counts these entries as plain, hence an
    // ASSERT before the second snapshot.
    ASSERT_TRUE(window->model().physics().plain());
    window->drawFamily();
    const Shown after = shown();
    EXPECT_EQ(after.csv, before.csv);
    EXPECT_EQ(after.legend, before.legend);
    EXPECT_EQ(after.table, before.table);
    EXPECT_EQ(after.picture, before.picture);
}

TEST_F(CellModelTest, ReverseBiasShowsTheBreakdownAsymptoteFromTheExactSolver)
{
    // A copy taken before the cell model changes; the direct solver calls and the photocurrent
    // bound below use it.
    const CellParameters cell = window->model().baseCell();
    // Only B is typed. VBR and M stay as the panel offers them, and the Breakdown built below
    // spells out the same -5.5 V and 3.28.
    setEntry(PhysicsPanel::Factor, "0.1");
    physics()->setReverse(true);
    setEntry(PhysicsPanel::Lowest, "-6");
    apply();
    ASSERT_FALSE(window->statusIsError()) << window->statusText().toStdString();
    QLineSeries* exact = series("reference curve (exact)");
    ASSERT_NE(exact, nullptr);
    const QList<QPointF> points = exact->points();
    const double scale = chart()->currentUnit().scale;
    ASSERT_EQ(points.front().x(), -6);
    // The drawn points are the reverse-bias solver's.
    const Breakdown b{0.1, -5.5, 3.28};
    // Three samples: the reverse end at -6 V, one point along the sweep and the last one. Index
    // 200 needs a curve of at least 201 points. The comparison is exact, so the drawn curve must
    // come from the same solver with the same inputs, merely scaled to the axis unit.
    for (qsizetype i : {qsizetype{0}, qsizetype{200}, points.size() - 1}) {
        const auto at = pointAtVoltage(ReverseCell{cell, b, 1}, points[i].x());
        ASSERT_TRUE(at);
        EXPECT_EQ(points[i].y(), at->I * scale) << points[i].x();
    }
    // The whole curve in view, up the asymptote, not cut at -0.2 V.
    EXPECT_LE(chart()->voltageAxis()->min(), -6);
    EXPECT_GE(chart()->currentAxis()->max(), points.front().y());
    // -6 V lies 0.5 V beyond VBR = -5.5 V. The junction cannot reach VBR, where the breakdown term
    // diverges, so the excess falls across Rs and the current must far exceed the photocurrent Jph
    // S.
    EXPECT_GT(points.front().y(), 5 * cell.Jph * cell.S * scale);
    // The slider follows the model: a family over VBR.
    auto* parameter = control<QComboBox>("Family parameter");
    // Setting the index in code is not a user's choice to Qt's activated signal, so the panel's
    // own signal is raised by hand on the next line.
    parameter->setCurrentIndex(kFamilyBreakdownVoltage);
    emit window->familyPanel()->parameterChosen(kFamilyBreakdownVoltage);
    window->drawFamily();
    ASSERT_FALSE(window->statusIsError()) << window->statusText().toStdString();
    QLineSeries* first = series("VBR = -15 V");
    ASSERT_NE(first, nullptr);
    // Position 0 is the start of the family's range, here -15 V, so the slider's curve has to
    // coincide with the family's first curve.
    window->setSliderPosition(0);
    QCoreApplication::processEvents();
    ASSERT_NE(chart()->sliderSeries(), nullptr);
    EXPECT_EQ(chart()->sliderSeries()->points(), first->points());

    // A coefficient outside the model: said, and the model kept.
    setEntry(PhysicsPanel::Voltage, "0");
    apply();
    EXPECT_TRUE(window->statusIsError());
    EXPECT_TRUE(window->statusText().contains("below 0 V")) << window->statusText().toStdString();
    EXPECT_EQ(window->model().physics().breakdown.voltage, -5.5);
    ASSERT_NE(series("reference curve (exact)"), nullptr);
    EXPECT_EQ(series("reference curve (exact)")->points().front().x(), -6);
}

TEST_F(CellModelTest, TwoDiodePinsAreLabelledByModel)
{
    window->pin();
    physics()->setTwoDiode(true);
    setEntry(PhysicsPanel::Jo2, "1e-9");
    apply();
    window->pin();
    const auto& t = *window->pinsTable()->tableModel();
    // Labels are read after both pins exist, because the first pin's label names its Jo2 = 0 in
    // contrast to the second pin's.
    ASSERT_EQ(window->model().pins().size(), 2u);
    EXPECT_EQ(pinLabel(window->model().pins()[0]), "#1 single-diode Jo2 = 0 A/cm²");
    EXPECT_EQ(pinLabel(window->model().pins()[1]), "#2 two-diode Jo2 = 1e-09 A/cm²");
    EXPECT_NE(series("#2 two-diode Jo2 = 1e-09 A/cm²"), nullptr);
    QStringList rows;
    for (int r = 0; r < t.rowCount(); ++r) rows << t.data(t.index(r, 1)).toString();
    EXPECT_TRUE(rows.contains("#2 two-diode Jo2 = 1e-09 A/cm²")) << rows.join("|").toStdString();
}

TEST_F(CellModelTest, TheLogViewShowsADarkTwoDiodeCurvesTwoSlopes)
{
    // The texts are S, Jo, Jph, Rs, Rsh, n and T. Jph = 0 makes the cell dark, while the tiny Rs
    // and the huge Rsh keep resistances from bending the two exponential slopes.
    open({"1", "1e-13", "0", "0.01", "1e9", "1", "300"});
    ASSERT_TRUE(host.record.parameters());
    physics()->setTwoDiode(true);
    setEntry(PhysicsPanel::Jo2, "1e-9");
    apply();
    control<QCheckBox>("Logarithmic current axis")->setChecked(true);
    QCoreApplication::processEvents();
    QLineSeries* exact = series("reference curve (exact)");
    ASSERT_NE(exact, nullptr);
    const QLogValueAxis* log = chart()->logCurrentAxis();
    const QList<QPointF> p = exact->points();
    // Decades per volt between two voltages of the drawn curve.
    auto slope = [&](double v0, double v1) {
        // Takes the first drawn point at or beyond v. This relies on ascending voltages and on v
        // not exceeding the last one, since the iterator is dereferenced at once.
        auto at = [&](double v) {
            return *std::find_if(p.begin(), p.end(), [v](const QPointF& q) { return q.x() >= v; });
        };
        const QPointF a = at(v0), b = at(v1);
        EXPECT_GE(a.y(), log->min()) << "in view at " << v0;
        EXPECT_LE(b.y(), log->max()) << "in view at " << v1;
        // Divides by the distance between the points found, not by v1 - v0, because the sweep need
        // not hold the requested voltages exactly.
        return (std::log10(b.y()) - std::log10(a.y())) / (b.x() - a.x());
    };
    // At 300 K, Vt is about 0.0259 V and a decade at n = 1 takes about 0.0595 V. The two diode
    // currents are equal at 2 Vt ln(1e-9 / 1e-13), about 0.48 V, so 0.15 to 0.25 V shows the
    // second diode and 0.6 to 0.7 V the first.
    const double Vt = kBoltzmann * 300 / kCharge;
    const double perDecade = std::log(10.0) * Vt;  // V per decade at n = 1
    EXPECT_NEAR(slope(0.15, 0.25) * 2 * perDecade, 1, 0.05) << "recombination: n2 = 2";
    EXPECT_NEAR(slope(0.6, 0.7) * perDecade, 1, 0.05) << "diffusion: n = 1";
}

TEST_F(CellModelTest, TheMeasuredTabFitsTwoDiodesAndSendsJo2ToTheCellModel)
{
    const CellParameters dark{1, 1e-13, 0, 0.5, 1e5, 1, 300};
    const QString path = dir.filePath("dark.csv");
    {
        // The inner block closes the file and flushes it before the window opens it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("V,I\n");
        for (int i = 0; i < 60; ++i) {
            // Sixty points from 0.02 V (i = 0) to 0.75 V (i = 59). With Jo2 = 1e-8 the two diodes
            // carry equal current near 0.6 V, so the data hold both slopes.
            const double V = 0.02 + 0.73 * i / 59;
            const auto r = pointAtVoltage(ReverseCell{dark, {}, 1}, V, SecondDiode{1e-8, 2});
            ASSERT_TRUE(r);
            f.write((fieldTextFor(V, '.') + "," + fieldTextFor(r->I, '.') + "\n").c_str());
        }
    }
    window->openMeasuredFile(path);
    control<QLineEdit>("Area S [cm²]")->setText("1");
    control<QComboBox>("Fit model")->setCurrentIndex(1);
    window->runFit();
    ASSERT_TRUE(window->model().twoDiodeFit()) << window->statusText().toStdString();
    const QString report = window->measuredPanel()->fitReportText();
    EXPECT_TRUE(report.contains("Jo2 = ")) << report.toStdString();
    EXPECT_TRUE(report.contains("the second diode is warranted")) << report.toStdString();
    ASSERT_TRUE(window->measuredPanel()->canSend());
    // Must be ticked before sending, since the expected texts below are made with
    // FitDigits::Exact.
    control<QCheckBox>("Exact digits")->setChecked(true);
    control<QPushButton>("Put into the main window's fields")->click();
    const TwoDiodeTexts t = fittedTwoDiodeTexts(*window->model().twoDiodeFit(), '.', FitDigits::Exact);
    EXPECT_EQ(host.puts, 1);
    EXPECT_EQ(host.put, t.fields);
    EXPECT_TRUE(physics()->twoDiode());
    EXPECT_EQ(physics()->entry(PhysicsPanel::Jo2)->text().toStdString(), t.Jo2);
    // Jo2 travels to the panel as text, so exact equality here also shows that its digits read
    // back to the fitted double.
    EXPECT_EQ(window->model().physics().diode2, window->model().twoDiodeFit()->diode2);
    // Back to the single-diode model: its fit again.
    control<QComboBox>("Fit model")->setCurrentIndex(0);
    window->runFit();
    EXPECT_FALSE(window->model().twoDiodeFit());
    EXPECT_FALSE(window->measuredPanel()->fitReportText().contains("Jo2"));
}
