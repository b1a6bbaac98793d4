// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a number from a text (num), writing one with a mask (fmt) and reading a date (dtf),
// over a mix of the texts the program meets, per call: the lists and the evaluation make
// tens of thousands of such calls. Target: well under a microsecond a call.
//
//   build/bench/numtext_bench
#include "engine/core/numtext.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

const QStringList& sampleTexts()
{
    static const QStringList texts = {"1,234.5", ".85", "12.3%", "NMF", "", "-17.25",
                                      "6/30/2020", "123456789.125", "NA", "0.0042"};
    return texts;
}

void BM_num(benchmark::State& state)
{
    const QStringList& texts = sampleTexts();
    for (auto _ : state)
        for (const QString& t : texts)
            benchmark::DoNotOptimize(numtext::num(t));
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_num);

void BM_fmt(benchmark::State& state)
{
    static const QString masks[] = {"-#.00", "#.0", "-#.0%", "-0,.0", "0000", "-#.##"};
    const double values[] = {1234.567, 0.5, -0.123, 98765432.1, 2023, 0};
    for (auto _ : state)
        for (const QString& m : masks)
            for (double v : values)
                benchmark::DoNotOptimize(numtext::fmt(v, m));
    state.SetItemsProcessed(state.iterations() * std::size(masks) * std::size(values));
}
BENCHMARK(BM_fmt);

void BM_dtf(benchmark::State& state)
{
    const double values[] = {12.25, 2023, -0.6666666666666666, 1e-7, 123456.789};
    for (auto _ : state)
        for (double v : values)
            benchmark::DoNotOptimize(numtext::dtf(v));
    state.SetItemsProcessed(state.iterations() * std::size(values));
}
BENCHMARK(BM_dtf);

} // namespace
