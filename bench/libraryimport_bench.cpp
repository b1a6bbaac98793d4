// SPDX-License-Identifier: GPL-3.0-or-later
// Importing a library export file of 5,000 stocks (full-size records) into an empty library:
// one attach, one INSERT ... SELECT in one transaction. Target: well under two seconds.
//
//   build/bench/libraryimport_bench
#include "engine/record/ssgrecord.h"
#include "engine/store/libraryschema.h"
#include "engine/core/sqlconnection.h"
#include "platform/testdoubles.h"
#include "engine/store/libraryfile.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kStocks = 5000;

QString fullRecord(int i)
{
    SSGRecord r;
    for (int line = SSGRecord::FirstLine; line <= SSGRecord::LastLine; ++line)
        r.setLine(line, QStringLiteral("%1.%2").arg(line * 7 + i).arg(i % 100));
    r.setLine(SSGRecord::TickerSymbol, QStringLiteral("T%1").arg(i));
    r.setLine(SSGRecord::CompanyName, QStringLiteral("Company %1 Holdings, Inc.").arg(i));
    return recordText(r);
}

// An export file of kStocks stocks, written once per run.
QString exportFile(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("export.rsd"));
    SqlConnection db(QStringLiteral("bench-export"), path);
    db.createDatabaseFile();
    for (const QString& sql : librarystore::exportStatements())
        db.exec(sql);
    db.begin();
    QSqlQuery q = db.prepare(QStringLiteral("INSERT INTO Stocks (StockTicker, Name, SSG, Notes) VALUES (?, ?, ?, ?)"));
    for (int i = 0; i < kStocks; ++i) {
        q.bindValue(0, QStringLiteral("T%1").arg(i));
        q.bindValue(1, QStringLiteral("Company %1").arg(i));
        q.bindValue(2, fullRecord(i));
        q.bindValue(3, QStringLiteral("notes"));
        db.run(q);
    }
    db.commit();
    return path;
}

void BM_LibraryImport5000(benchmark::State& state)
{
    int argc = 0;
    static QCoreApplication* qapp = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, nullptr);
    (void)qapp;
    QTemporaryDir dir;
    const QString file = exportFile(dir);
    ScriptedDialogs dialogs;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            SqlConnection db(QStringLiteral("bench-library"), dir.filePath(QStringLiteral("lib%1.rsd").arg(run++)));
            db.createDatabaseFile();
            libraryschema::createTables(db);
            Store store{db, dialogs, {}, nullptr};
            state.ResumeTiming();
            const auto added = librarystore::ImportLibrary(store, file);
            state.PauseTiming();
            if (!added || *added != kStocks)
                state.SkipWithError("import failed");
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LibraryImport5000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
