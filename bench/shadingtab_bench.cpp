// One step of a drag over the shading tab's cells: a cell's irradiance
// changed and the 72-cell string computed (the model), and the same with
// everything the tab shows of it anew (chart, grid, table, figures).  The
// budget of a step is one frame, 16 ms; the ratio of the two says what the
// view adds to the computation.  A string that slow is computed on the
// tab's worker thread: the drag's step on the GUI thread and the lag until
// a step's string is shown are the last two.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <random>

#include "analysis/shadingmodel.h"
#include "app/analysis/shadingpanel.h"

namespace {

using namespace brenvik::analysis;

// Cell 71 alternates between two shades, so that every step is a change.
void modelOneShaded(benchmark::State& state)
{
    ShadingModel m;
    int k = 0;
    for (auto _ : state) {
        m.shade(71, 71, (k++ % 2) ? 200 : 210);
        if (!m.compute('.')) std::abort();
    }
}
BENCHMARK(modelOneShaded)->Name("shadingTab/model-one-shaded-72")->Unit(benchmark::kMillisecond);

void panelOneShaded(benchmark::State& state)
{
    ShadingPanel panel('.');
    panel.resize(900, 700);
    int k = 0;
    for (auto _ : state) {
        panel.shadeEntry()->setText((k++ % 2) ? QStringLiteral("200") : QStringLiteral("210"));
        panel.shadeCell(71);
        panel.computeNow();
    }
}
BENCHMARK(panelOneShaded)->Name("shadingTab/panel-one-shaded-72")->Unit(benchmark::kMillisecond);

// 72 irradiances from 100 to 1000 W/m^2, one cell changed a step.
void modelRandom(benchmark::State& state)
{
    ShadingModel m;
    std::mt19937 random(36);
    std::uniform_real_distribution<double> G(100, 1000);
    for (int i = 0; i < 72; ++i) m.shade(i, i, G(random));
    int k = 0;
    for (auto _ : state) {
        m.shade(k % 72, k % 72, G(random));
        ++k;
        if (!m.compute('.')) std::abort();
    }
}
BENCHMARK(modelRandom)->Name("shadingTab/model-random-72")->Unit(benchmark::kMillisecond);

void panelRandom(benchmark::State& state)
{
    ShadingPanel panel('.');
    panel.resize(900, 700);
    std::mt19937 random(36);
    std::uniform_real_distribution<double> G(100, 1000);
    for (int i = 0; i < 72; ++i) {
        panel.shadeEntry()->setText(QString::number(G(random)));
        panel.shadeCell(i);
    }
    int k = 0;
    for (auto _ : state) {
        panel.shadeEntry()->setText(QString::number(G(random)));
        panel.shadeCell(k++ % 72);
        panel.computeNow();
    }
}
BENCHMARK(panelRandom)->Name("shadingTab/panel-random-72")->Unit(benchmark::kMillisecond);

// The same drag as the user sees it: one step is the cell shaded and one
// pass of the event loop (the worker computes beside it; a result that has
// come is shown in the pass).  Then the lag: from a step to its own string
// shown, the worker's computation and the showing.
void panelRandomSlow(ShadingPanel& panel, std::mt19937& random)
{
    std::uniform_real_distribution<double> G(100, 1000);
    for (int i = 0; i < 72; ++i) {
        panel.shadeEntry()->setText(QString::number(G(random)));
        panel.shadeCell(i);
    }
    panel.computeNow();  // slow: what follows goes to the worker
}

// Drag steps over a slow string (72 levels, computed aside): each step
// handed over (`waitEach` false: the GUI thread's cost of a step) or each
// waited for until its string is shown (true: the lag a user sees).
void panelRandomSteps(benchmark::State& state, bool waitEach)
{
    ShadingPanel panel('.');
    panel.resize(900, 700);
    std::mt19937 random(36);
    panelRandomSlow(panel, random);
    std::uniform_real_distribution<double> G(100, 1000);
    int k = 0;
    const auto settle = [&panel] {
        while (panel.computing()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    for (auto _ : state) {
        panel.shadeEntry()->setText(QString::number(G(random)));
        panel.shadeCell(k++ % 72);
        QCoreApplication::processEvents();
        if (waitEach) settle();
    }
    settle();
}

void panelRandomDrag(benchmark::State& state) { panelRandomSteps(state, false); }
BENCHMARK(panelRandomDrag)->Name("shadingTab/panel-random-72-drag-step")->Unit(benchmark::kMillisecond)->UseRealTime();

void panelRandomLag(benchmark::State& state) { panelRandomSteps(state, true); }
BENCHMARK(panelRandomLag)->Name("shadingTab/panel-random-72-lag")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
