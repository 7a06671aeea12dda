// One step of the analysis window's slider: solve the reference curve at
// the sweep's 1001 voltages for a new parameter value, hand the points to
// the chart's series (QXYSeries::replace), and, in the second case, also
// draw the whole chart offscreen.  The budget is one frame, 16 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

#include "analysis/analysismodel.h"

namespace {

using namespace brenvik::analysis;

struct Chart {
    Chart()
    {
        if (!model.setFamily(3, "1", "100", "2", true, '.').ok()) std::abort();
        chart->addSeries(series);
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        series->attachAxis(x);
        series->attachAxis(y);
        x->setRange(-0.2, 0.8);
        y->setRange(-1, 6);
        view.resize(900, 500);
        view.setRenderHint(QPainter::Antialiasing);
    }
    // Position k of the slider, back and forth over the range.
    void step(int k)
    {
        const double value = model.sliderValue(k % (kSliderSteps + 1));
        if (!model.sliderReason(value, I)) std::abort();
        const std::vector<double>& V = model.sweepV();
        points.resize(static_cast<qsizetype>(V.size()));
        for (std::size_t i = 0; i < V.size(); ++i) points[static_cast<qsizetype>(i)] = QPointF(V[i], I[i] * 1000.0);
        series->replace(points);
    }
    AnalysisModel model;
    QChart* chart = new QChart;
    QChartView view{chart};
    QLineSeries* series = new QLineSeries;
    QValueAxis* x = new QValueAxis;
    QValueAxis* y = new QValueAxis;
    std::vector<double> I;
    QList<QPointF> points;
};

void sliderSolveAndReplace(benchmark::State& state)
{
    Chart c;
    int k = 0;
    for (auto _ : state) c.step(k += 37);
    state.counters["points"] = static_cast<double>(c.points.size());
}
BENCHMARK(sliderSolveAndReplace)->Unit(benchmark::kMillisecond);

void sliderSolveReplaceAndDraw(benchmark::State& state)
{
    Chart c;
    QImage image(c.view.size(), QImage::Format_ARGB32_Premultiplied);
    int k = 0;
    for (auto _ : state) {
        c.step(k += 37);
        QPainter p(&image);
        c.view.render(&p);
    }
}
BENCHMARK(sliderSolveReplaceAndDraw)->Unit(benchmark::kMillisecond);

}  // namespace
