// Filling the library window's stock list from a library of 5,000 stocks with full-size
// records, against the floor of that work: reading the same rows and splitting their record
// texts. Target: under 300 ms, and at most three times the floor.
#include "analysis/record/ssgrecord.h"
#include "app/app.h"
#include "app/libraryschema.h"
#include "app/sqlconnection.h"
#include "controls/kinds/formlistbox.h"
#include "core/platform/services.h"
#include "library/librarywindow.h"

#include <QApplication>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kStocks = 5000;

// Every line of a full-size record holds a number; ticker and name where the record keeps them.
QString fullRecord(int i)
{
    QStringList lines;
    lines.reserve(SSGRecord::LastLine);
    for (int line = SSGRecord::FirstLine; line <= SSGRecord::LastLine; ++line) {
        if (line == SSGRecord::TickerSymbol)
            lines << QStringLiteral("T%1").arg(i);
        else if (line == SSGRecord::CompanyName)
            lines << QStringLiteral("Company %1 Holdings, Inc.").arg(i);
        else
            lines << QString::number(line * 3 + i % 97) + QStringLiteral(".5");
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// One application with a library of kStocks stocks, made once per run.
struct Library {
    QTemporaryDir dir;
    std::unique_ptr<App> app;

    Library()
    {
        app = std::make_unique<App>(Services::makeTest());
        app->StocksDB = std::make_unique<SqlConnection>(QStringLiteral("bench-stocks"), dir.filePath(QStringLiteral("lib.rsd")));
        app->StocksDB->createDatabaseFile();
        libraryschema::createTables(*app->StocksDB);
        SqlConnection& db = *app->StocksDB;
        db.begin();
        QSqlQuery q = db.prepare(QStringLiteral("INSERT INTO Stocks (StockTicker, Name, UpdateDate, Price, PriceDate, SSG) "
                                                "VALUES (?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < kStocks; ++i) {
            q.bindValue(0, QStringLiteral("T%1").arg(i));
            q.bindValue(1, QStringLiteral("Company %1").arg(i));
            q.bindValue(2, QStringLiteral("%1/%2/2023").arg(i % 12 + 1).arg(i % 28 + 1));
            q.bindValue(3, QStringLiteral("%1.25").arg(i % 300));
            q.bindValue(4, QStringLiteral("3/31/2024"));
            q.bindValue(5, fullRecord(i));
            db.run(q);
        }
        db.commit();
        app->NumberofStocks = kStocks;
    }
};

Library& library()
{
    static int argc = 1;
    static char name[] = "librarylist_bench";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QStandardPaths::setTestModeEnabled(true);
        new QApplication(argc, argv);
    }
    static Library lib;
    return lib;
}

void BM_ReadRowsAndSplitRecords(benchmark::State& state)
{
    Library& lib = library();
    for (auto _ : state) {
        QSqlQuery rs = lib.app->StocksDB->select(QStringLiteral("SELECT * FROM Stocks WHERE (UPPER(StockTicker) LIKE ? ESCAPE '\\' "
                                                                "OR UPPER(Name) LIKE ? ESCAPE '\\')"),
                                                 {QStringLiteral("%"), QStringLiteral("%%")});
        int rows = 0;
        SSGRecord record;
        while (rs.next()) {
            for (int c = 0; c < 6; ++c)
                benchmark::DoNotOptimize(rs.value(c).toString());
            parseRecordText(rs.value(6).toString(), record);
            ++rows;
        }
        if (rows != kStocks)
            state.SkipWithError("wrong row count");
    }
}
BENCHMARK(BM_ReadRowsAndSplitRecords)->Unit(benchmark::kMillisecond);

void BM_FillStockList(benchmark::State& state)
{
    Library& lib = library();
    LibraryWindow window;
    for (auto _ : state) {
        window.UpdateLibraryList();
        if (window.StockLibrary()->rowCount() != kStocks)
            state.SkipWithError("wrong row count");
    }
}
BENCHMARK(BM_FillStockList)->Unit(benchmark::kMillisecond);

} // namespace
