// SPDX-License-Identifier: GPL-3.0-or-later
// Building the symbol database from a data file of 20,000 symbols. Target: no slower than the
// sqlite3 shell's .import of the same rows written as a TAB-separated file, process start
// included, measured by hand beside it:
//
//   build/bench/symbolsdb_bench
//   sqlite3 ref.rsd "CREATE TABLE SymbolsList (StockSymbol varchar, CompanyName varchar)"
//   time sqlite3 ref.rsd -cmd ".mode tabs" ".import rows.tsv SymbolsList"
#include "engine/core/sqlconnection.h"
#include "app/symbolsdb.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString generatedSymbols(int count)
{
    QString text = QStringLiteral("2024.1#");
    text.reserve(count * 32);
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("s%1\tCompany %1 Holdings, Inc.#").arg(i);
    return text;
}

void BM_SymbolsBuild20k(benchmark::State& state)
{
    int argc = 0;
    static QCoreApplication* qapp = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, nullptr);
    (void)qapp;
    const symbolsdb::DataTexts texts{generatedSymbols(20000), QStringLiteral("1\tSoftware\r2\tBanks"), QString()};
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        {
            SqlConnection db(QStringLiteral("bench"), dir.filePath(QStringLiteral("StockSymbols.rsd")));
            db.createDatabaseFile();
            state.ResumeTiming();
            if (!symbolsdb::build(db, texts, false))
                state.SkipWithError("build failed");
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_SymbolsBuild20k)->Unit(benchmark::kMillisecond);

} // namespace
