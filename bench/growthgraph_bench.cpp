// SPDX-License-Identifier: GPL-3.0-or-later
// One drawing of the Graph tab's semi-log growth graph at the size of a maximised tab, as it is
// drawn again at each step of a live resize. Target: within a frame at 60 Hz.
//
//   build/bench/growthgraph_bench
#include "engine/evaluation/memoryformview.h"
#include "analysis/graph/growthgraph.h"
#include "engine/record/ssgrecord.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

// One full drawing at the size of a maximised Graph tab, as during live resizing.
void BM_PlotSemiLog795x600(benchmark::State& state)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "growthgraph_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);

    SSGgraph plot;
    SSGRecord rec;
    MemoryFormView form;
    AnalysisState win;
    win.ExtraCycles = -1;
    GraphSettings settings;
    settings.PlotCashFlow = true;
    win.plotWidth = 795;
    win.plotHeight = 600;
    rec.setLine(SSGRecord::DataYearSpan, "9");
    form.setText("EstEPSGrowth", "12");
    form.setText("EstSalesGrowth", "10");
    plot.Xvalue = plot.eYvalue = plot.sYvalue = plot.pYvalue = plot.cYvalue = {0};
    for (int i = 0; i < 10; ++i) {
        plot.Xvalue.push_back(2007 + i);
        plot.eYvalue.push_back(0.45 * (1 + 0.2 * i));
        plot.sYvalue.push_back(120.0 * (1 + 0.25 * i * i));
        plot.pYvalue.push_back(15.0 * (1 + 0.3 * i * i));
        plot.cYvalue.push_back(0.8 + 0.35 * i);
    }
    for (auto _ : state) {
        PlotSemiLog(plot, rec, form, win, settings);
        benchmark::DoNotOptimize(plot.offScrGraph.constBits());
    }
}
BENCHMARK(BM_PlotSemiLog795x600)->Unit(benchmark::kMillisecond);

} // namespace
