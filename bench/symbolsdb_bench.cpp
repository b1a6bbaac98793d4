// SPDX-License-Identifier: GPL-3.0-or-later
// Building the symbol database from a data file of 20,000 symbols into a new file: the split
// of the data text, the ticker upper-cased and the name's apostrophes doubled, the rows
// inserted and committed. Yardstick, in the same run and alternating with it: the same 20,000
// rows (split beforehand) written into a new file by plain SQLite calls, the tables created,
// one prepared INSERT with its two texts bound, one transaction. "ms" and "yard_ms" are medians
// of the runs, "ratio" ms / yard_ms.
// Target: ratio at most 3 (Qt's binding of each value as a variant, the texts as UTF-16).
//
//   build/bench/symbolsdb_bench --benchmark_counters_tabular=true
#include "benchapp.h"

#include "engine/core/sqlconnection.h"
#include "app/symbolsdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <vector>

namespace {

constexpr int kSymbols = 20000;

QString generatedSymbols(int count)
{
    QString text = QStringLiteral("2024.1#");
    text.reserve(count * 32);
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("s%1\tCompany %1 Holdings, Inc.#").arg(i);
    return text;
}

// The rows as the build writes them, in UTF-8.
std::vector<std::pair<QByteArray, QByteArray>> plainRows(int count)
{
    std::vector<std::pair<QByteArray, QByteArray>> rows;
    rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        rows.emplace_back(QStringLiteral("S%1").arg(i).toUtf8(), QStringLiteral("Company %1 Holdings, Inc.").arg(i).toUtf8());
    return rows;
}

double yardstickMs(const QString& path, const std::vector<std::pair<QByteArray, QByteArray>>& rows)
{
    QElapsedTimer t;
    t.start();
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const char* sql : {"CREATE TABLE Version (VersionNum varchar)",
                            "CREATE TABLE SymbolsList (StockSymbol varchar, CompanyName varchar)",
                            "CREATE TABLE CORVANESymbolsList (StockSymbol varchar, CompanyName varchar, Sector varchar, Industry varchar)",
                            "CREATE TABLE Industries (ID varchar, Industry varchar)"})
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO SymbolsList (StockSymbol, CompanyName) VALUES (?, ?)", -1, &insert, nullptr);
    for (const auto& [symbol, name] : rows) {
        sqlite3_bind_text(insert, 1, symbol.constData(), int(symbol.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, name.constData(), int(name.size()), SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "INSERT INTO Version (VersionNum) VALUES ('2024.1')", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return t.nsecsElapsed() / 1e6;
}

void BM_SymbolsBuild20k(benchmark::State& state)
{
    int argc = 0;
    static QCoreApplication* qapp = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, nullptr);
    (void)qapp;
    const symbolsdb::DataTexts texts{generatedSymbols(kSymbols), QStringLiteral("1\tSoftware\r2\tBanks"), QString()};
    const auto rows = plainRows(kSymbols);
    std::vector<double> builds, yards;
    for (auto _ : state) {
        QTemporaryDir dir;
        yards.push_back(yardstickMs(dir.filePath(QStringLiteral("yardstick.rsd")), rows));
        double ms = 0;
        {
            SqlConnection db(QStringLiteral("bench"), dir.filePath(QStringLiteral("StockSymbols.rsd")));
            QElapsedTimer t;
            t.start();
            db.createDatabaseFile();
            if (!symbolsdb::build(db, texts, false))
                state.SkipWithError("build failed");
            ms = t.nsecsElapsed() / 1e6;
        }
        builds.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["ms"] = median(builds);
    state.counters["yard_ms"] = median(yards);
    state.counters["ratio"] = median(yards) > 0 ? median(builds) / median(yards) : 0;
}
BENCHMARK(BM_SymbolsBuild20k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace
