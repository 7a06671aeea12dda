// One step of a drag over the shading tab's cells: a cell's irradiance
// changed and the 72-cell string computed (the model), and the same with
// everything the tab shows of it anew (chart, grid, table, figures).  The
// budget of a step is one frame, 16 ms; the ratio of the two says what the
// view adds to the computation.
#include <benchmark/benchmark.h>

#include <QApplication>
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

}  // namespace
