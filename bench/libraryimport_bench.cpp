// SPDX-License-Identifier: GPL-3.0-or-later
// Import Database of a library export file of 5,000 and 20,000 stocks (full-size records) into
// an empty library: the import that the library window's command runs (every record checked,
// ahead on other threads, each row's ticker and name made one line, the copy in chunks of rows,
// the event loop turned at each step of its progress) in 5 runs against its yardstick, the same
// reads and writes in one transaction by plain SQLite
// calls (attach the file, read every row, insert it with its thirteen values bound, commit).
// The two alternate within each run; "ms", "yard_ms" and "ratio" are medians over the runs,
// "gap_ms" the longest time between two turns of the event loop while the import runs from it
// (median of the runs; "gap_max_ms" the longest of all), the commit and its wait for the disk
// included; --benchmark_repetitions=3 repeats the five runs three times.
// Targets: ratio at most 2 and gap_max_ms at most 250 at both sizes, under load.
//
//   cmake --build build -j4 --target libraryimport_bench
//   build/bench/libraryimport_bench --benchmark_counters_tabular=true
#include "benchapp.h"

#include "engine/core/sqlconnection.h"
#include "engine/record/ssgrecord.h"
#include "engine/store/libraryfile.h"
#include "engine/store/libraryschema.h"
#include "platform/testdoubles.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kRuns = 5;

QString fullRecord(int i)
{
    SSGRecord r;
    for (int line = SSGRecord::FirstLine; line <= SSGRecord::LastLine; ++line)
        r.setLine(line, QStringLiteral("%1.%2").arg(line * 7 + i).arg(i % 100));
    r.setLine(SSGRecord::TickerSymbol, QStringLiteral("T%1").arg(i));
    r.setLine(SSGRecord::CompanyName, QStringLiteral("Company %1 Holdings, Inc.").arg(i));
    return recordText(r);
}

// An export file of n stocks, written once per size.
QString exportFile(const QTemporaryDir& dir, int n)
{
    const QString path = dir.filePath(QStringLiteral("export%1.rsd").arg(n));
    SqlConnection db(QStringLiteral("bench-export"), path);
    db.createDatabaseFile();
    for (const QString& sql : librarystore::exportStatements())
        db.exec(sql);
    db.begin();
    QSqlQuery q = db.prepare(QStringLiteral("INSERT INTO Stocks (StockTicker, Name, UpdateDate, Price, PriceDate, SSG, Notes) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < n; ++i) {
        q.bindValue(0, QStringLiteral("T%1").arg(i));
        q.bindValue(1, QStringLiteral("Company %1 Holdings, Inc.").arg(i));
        q.bindValue(2, QStringLiteral("3/31/2024"));
        q.bindValue(3, QStringLiteral("%1.25").arg(i % 300));
        q.bindValue(4, QStringLiteral("3/31/2024"));
        q.bindValue(5, fullRecord(i));
        q.bindValue(6, QStringLiteral("notes"));
        q.exec();
    }
    db.commit();
    return path;
}

QString newLibrary(const QTemporaryDir& dir, int& serial)
{
    const QString path = dir.filePath(QStringLiteral("lib%1.rsd").arg(serial++));
    SqlConnection db(QStringLiteral("bench-new"), path);
    db.createDatabaseFile();
    libraryschema::createTables(db);
    return path;
}

double msSince(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

bool run(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The yardstick: every row read and inserted again, its values bound, in one transaction.
double yardstickMs(const QString& library, const QString& file)
{
    sqlite3* db = nullptr;
    sqlite3_open(library.toUtf8().constData(), &db);
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* attach = nullptr;
    sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS db2", -1, &attach, nullptr);
    const QByteArray name = file.toUtf8();
    sqlite3_bind_text(attach, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_step(attach);
    sqlite3_finalize(attach);
    run(db, "BEGIN");
    const QByteArray columns = librarystore::copiedColumns().join(QStringLiteral(", ")).toUtf8();
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    sqlite3_prepare_v2(db, ("SELECT " + columns + " FROM db2.Stocks").constData(), -1, &read, nullptr);
    sqlite3_prepare_v2(db, ("INSERT INTO main.Stocks (" + columns + ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)").constData(), -1,
                       &write, nullptr);
    while (sqlite3_step(read) == SQLITE_ROW) {
        for (int c = 0; c < 13; ++c)
            sqlite3_bind_value(write, c + 1, sqlite3_column_value(read, c));
        sqlite3_step(write);
        sqlite3_reset(write);
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    run(db, "COMMIT");
    run(db, "DETACH DATABASE db2");
    const double ms = msSince(t);
    sqlite3_close(db);
    return ms;
}

void BM_LibraryImport(benchmark::State& state)
{
    ensureBenchApplication("libraryimport_bench");
    const int n = int(state.range(0));
    QTemporaryDir dir;
    const QString file = exportFile(dir, n);
    ScriptedDialogs dialogs;
    int serial = 0;
    std::vector<double> ops, yards, gaps;
    for (auto _ : state) {
        for (int r = 0; r < kRuns; ++r) {
            yards.push_back(yardstickMs(newLibrary(dir, serial), file));
            SqlConnection db(QStringLiteral("bench-library"), newLibrary(dir, serial));
            db.connect();
            qint64 count = 0;
            Store store{db, dialogs, {}, &count};
            std::optional<qint64> added;
            double ms = 0;
            // The window's long work turns the event loop at each step of the progress.
            const Progress progress = [](qint64, qint64) {
                QCoreApplication::processEvents();
                return true;
            };
            gaps.push_back(longestGapMs([&] {
                QElapsedTimer t;
                t.start();
                added = librarystore::ImportLibrary(store, file, progress);
                ms = msSince(t);
            }));
            ops.push_back(ms);
            if (!added || *added != n || count != n || !dialogs.messages().isEmpty()) {
                state.SkipWithError("the import did not add every stock");
                return;
            }
        }
    }
    const double op = median(ops), yard = median(yards);
    state.counters["ms"] = op;
    state.counters["yard_ms"] = yard;
    state.counters["ratio"] = yard > 0 ? op / yard : 0;
    state.counters["gap_ms"] = median(gaps);
    state.counters["gap_max_ms"] = *std::max_element(gaps.begin(), gaps.end());
}
BENCHMARK(BM_LibraryImport)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
