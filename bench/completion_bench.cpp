// SPDX-License-Identifier: GPL-3.0-or-later
// The completion of one stock's figures without a window, as "Update Data" runs it for every
// record it stores: a full ten-year service record, and the same record with a quarter basis
// and the weighted averages. Target: under 1 ms a stock on one thread, so that the completion
// of 20,000 stocks takes under 20 s of one thread (Update Data spreads it over the pool); its
// share of the batch's time is measured beside the batch's yardstick in batchupdate_bench.
//   build/bench/completion_bench
#include "engine/evaluation/completion.h"
#include "engine/evaluation/figurekinds.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CompleteStockFigures(benchmark::State& state)
{
    const SSGRecord record = figurekinds::serviceRecord();
    FigureEntries entries;
    if (state.range(0) == 1) {
        entries.projectionType = 1;
        entries.weighted = true;
    }
    FigureSettings settings;
    settings.today = QDate(2024, 3, 15);
    for (auto _ : state)
        benchmark::DoNotOptimize(CompleteStockFigures(record, entries, settings));
}
BENCHMARK(BM_CompleteStockFigures)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
