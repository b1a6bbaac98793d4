// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a number from a text (num), writing one with a mask (fmt) and the plain text form
// (dtf), over a mix of the texts and values the program meets, each beside Qt's own reading or
// writing of the same values in the same run: the lists and the evaluation make tens of
// thousands of such calls. "s_per_call" is the time of one call ("120n": 120 ns).
//
// fmt and dtf keep the texts made lately (the evaluation formats the same figures again at each
// change), so each is timed twice: on values met again ("/seen"), and on values never met
// before ("/fresh"), which make every text anew.
//
// Yardsticks: QString::toDouble for num (on texts it can read; it reads no "1,234.5" or
// "12.3%"), QString::number(value, 'f', decimals) for fmt and QString::number(value, 'g', 15)
// for dtf.
// Targets: a call of num or fmt under 250 ns (a list of 20,000 rows formats its five values a
// row in 25 ms); num within its yardstick's time, fmt and dtf on fresh values within 1.25 times
// theirs.
//
//   build/bench/numtext_bench --benchmark_counters_tabular=true
#include "engine/core/numtext.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

namespace {

const QStringList& sampleTexts()
{
    static const QStringList texts = {"1,234.5", ".85", "12.3%", "NMF", "", "-17.25",
                                      "6/30/2020", "123456789.125", "NA", "0.0042"};
    return texts;
}

// Texts Qt's reader takes whole, of the same lengths.
const QStringList& plainTexts()
{
    static const QStringList texts = {"1234.5", ".85", "12.3", "0", "0", "-17.25",
                                      "6.302020", "123456789.125", "0", "0.0042"};
    return texts;
}

void perCall(benchmark::State& state, std::size_t calls)
{
    // Seconds a call, shown with its prefix (n for nanoseconds).
    state.counters["s_per_call"] = benchmark::Counter(double(state.iterations() * calls),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_num(benchmark::State& state)
{
    const QStringList& texts = sampleTexts();
    for (auto _ : state)
        for (const QString& t : texts)
            benchmark::DoNotOptimize(numtext::num(t));
    perCall(state, texts.size());
}
BENCHMARK(BM_num);

void BM_num_yardstick(benchmark::State& state)
{
    const QStringList& texts = plainTexts();
    for (auto _ : state)
        for (const QString& t : texts)
            benchmark::DoNotOptimize(t.toDouble());
    perCall(state, texts.size());
}
BENCHMARK(BM_num_yardstick);

const QString kMasks[] = {"-#.00", "#.0", "-#.0%", "-0,.0", "0000", "-#.##"};
const int kMaskDecimals[] = {2, 1, 1, 1, 0, 2};
const double kValues[] = {1234.567, 0.5, -0.123, 98765432.1, 2023, 0};

// The values of one iteration: the same each time (seen), or moved on by a step no value
// of an earlier iteration shares (fresh).
double valueAt(double v, std::int64_t iteration, bool fresh)
{
    return fresh ? v + double(iteration) * 0.0137 : v;
}

void BM_fmt(benchmark::State& state)
{
    const bool fresh = state.range(0) != 0;
    std::int64_t i = 0;
    for (auto _ : state) {
        ++i;
        for (const QString& m : kMasks)
            for (double v : kValues)
                benchmark::DoNotOptimize(numtext::fmt(valueAt(v, i, fresh), m));
    }
    perCall(state, std::size(kMasks) * std::size(kValues));
}
BENCHMARK(BM_fmt)->ArgName("fresh")->Arg(0)->Arg(1);

void BM_fmt_yardstick(benchmark::State& state)
{
    std::int64_t i = 0;
    for (auto _ : state) {
        ++i;
        for (int decimals : kMaskDecimals)
            for (double v : kValues)
                benchmark::DoNotOptimize(QString::number(valueAt(v, i, true), 'f', decimals));
    }
    perCall(state, std::size(kMaskDecimals) * std::size(kValues));
}
BENCHMARK(BM_fmt_yardstick);

const double kPlainValues[] = {12.25, 2023, -0.6666666666666666, 1e-7, 123456.789};

void BM_dtf(benchmark::State& state)
{
    const bool fresh = state.range(0) != 0;
    std::int64_t i = 0;
    for (auto _ : state) {
        ++i;
        for (double v : kPlainValues)
            benchmark::DoNotOptimize(numtext::dtf(valueAt(v, i, fresh)));
    }
    perCall(state, std::size(kPlainValues));
}
BENCHMARK(BM_dtf)->ArgName("fresh")->Arg(0)->Arg(1);

void BM_dtf_yardstick(benchmark::State& state)
{
    std::int64_t i = 0;
    for (auto _ : state) {
        ++i;
        for (double v : kPlainValues)
            benchmark::DoNotOptimize(QString::number(valueAt(v, i, true), 'g', 15));
    }
    perCall(state, std::size(kPlainValues));
}
BENCHMARK(BM_dtf_yardstick);

} // namespace
