// SPDX-License-Identifier: GPL-3.0-or-later
// The library's batch work with full-size records, each operation beside a yardstick of the
// same reads and writes made in the same run:
//   UpdateDataFolder   "Update Data" of every stock from the record folder (100 to 20,000
//                      stocks); yardstick: read each stock's file and write it into its row, one
//                      transaction of UPDATEs. The operation also merges each record into the
//                      stored one, checks it, and refills the list at the end.
//   UpdateDataEscape   the same batch stopped by Escape after 150 ms (5,000 and
//                      20,000 stocks): "ms" is the time from the key until the list shows what
//                      is stored; yardstick: a plain SELECT of the list's rows and records.
//   DropRecordFiles    as many ".ssg" files dropped on the library window at once (100 to 20,000);
//                      yardstick: read the files and INSERT their rows in one transaction. The
//                      operation also checks each file and refills the list at the end.
//   ImportDatabase     Import Database of an export file of every stock (5,000 and 20,000);
//                      yardstick: one INSERT ... SELECT from the attached file, then a plain
//                      read of the list's rows that the window shows afterwards.
//   ExportDatabase     Export Database of every stock ticked (5,000 and 20,000); no yardstick.
//
// Counters: "ms", "yard_ms" and "ratio" (ms / yard_ms) are medians over the runs; "cpu_ratio"
// sets the thread's processor time of the operation against the yardstick's (the yardstick's
// one commit waits for the disk, which its processor time leaves out); "gap_ms" is the longest
// time between two turns of the event loop while the operation runs from it (median over the
// runs; "gap_max_ms" the longest of all), in which the user sees neither paint nor progress.
//
// Targets: each operation within twice its yardstick at 1,000 stocks and more, and linear in
// size; no gap over 250 ms at 20,000 stocks, the work between them showing the wheel and a
// count and heeding Escape. The figures of a day are kept in the notes of the change that
// measured them, with the machine's load at the time.
//
// Run (RelWithDebInfo build), three runs of three:
//
//   build/bench/batchupdate_bench --benchmark_counters_tabular=true --benchmark_repetitions=3
#include "benchapp.h"
#include "engine/record/ssgrecord.h"
#include "app/app.h"
#include "program/programwindows.h"
#include "engine/store/libraryfile.h"
#include "engine/store/libraryschema.h"
#include "app/savedlocation.h"
#include "engine/core/sqlconnection.h"
#include "controls/sourcelist/librarylistbox.h"
#include "controls/toolbars/librarytoolbar.h"
#include "platform/services.h"
#include "platform/testdoubles.h"
#include "library/librarywindow.h"
#include "library/web/batchupdate.h"
#include "engine/evaluation/completion.h"
#include "engine/store/recordreads.h"
#include "controls/lists/rowlist.h"
#include "app/menus.h"
#include "support/librarywindowaccess.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <QDate>
#include <algorithm>
#include <atomic>
#include <ctime>
#include <thread>
#include <memory>
#include <vector>

namespace {

QString ticker(int i)
{
    return QStringLiteral("T%1").arg(i);
}

// Every line of a full-size record holds a number; ticker, name and date where the record
// keeps them. `version` changes the numbers, so a fetched record differs from the stored one.
QString fullRecord(int i, int version)
{
    QStringList lines;
    lines.reserve(SSGRecord::LastLine);
    for (int line = SSGRecord::FirstLine; line <= SSGRecord::LastLine; ++line) {
        if (line == SSGRecord::TickerSymbol)
            lines << ticker(i);
        else if (line == SSGRecord::CompanyName)
            lines << QStringLiteral("Company %1 Holdings, Inc.").arg(i);
        else if (line == SSGRecord::SourceDate)
            lines << QStringLiteral("%1/30/2024").arg(version % 12 + 1);
        else if (line == SSGRecord::LastFiscalYear)
            lines << QStringLiteral("2023");
        else
            lines << QString::number(line * 3 + (i + version) % 97) + QStringLiteral(".5");
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void ensureApplication()
{
    ensureBenchApplication("batchupdate_bench");
}

// The thread's processor time in ms: on a machine shared with other work, the wall time of
// both sides moves with the load, and the processor time much less. The waits for the disk
// (the syncs of a commit) are in the wall time only.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Wall and processor time of one run.
struct Timing {
    double ms = 0, cpu = 0;
};

template <typename F>
Timing timeOf(F&& f)
{
    QElapsedTimer t;
    t.start();
    const double c = cpuMs();
    f();
    return {t.nsecsElapsed() / 1e6, cpuMs() - c};
}

// A library of `stocks` stocks, the folder of their record files, and the application with
// its library window on them; the record folder is the data service.
struct Session {
    QTemporaryDir dir;
    std::unique_ptr<App> app;
    LibraryWindow* window = nullptr;
    QStringList files;
    int stocks = 0;

    Session(int n, bool filled) : stocks(n)
    {
        ensureApplication();
        const QString path = dir.filePath(QStringLiteral("lib.rsd"));
        QDir(dir.path()).mkdir(QStringLiteral("records"));
        for (int i = 0; i < n; ++i) {
            const QString file = dir.filePath(QStringLiteral("records/") + ticker(i) + QStringLiteral(".ssg"));
            QFile out(file);
            out.open(QIODevice::WriteOnly);
            out.write(fullRecord(i, 1).toUtf8());
            files << file;
        }
        app = std::make_unique<App>(Services::makeTest());
        InstallProgramWindows(*app);
        app->StocksDB = std::make_unique<SqlConnection>(QStringLiteral("bench-%1").arg(n), path);
        app->StocksDB->createDatabaseFile();
        libraryschema::createTables(*app->StocksDB);
        if (filled) {
            SqlConnection& db = *app->StocksDB;
            db.begin();
            QSqlQuery q = db.prepare(QStringLiteral("INSERT INTO Stocks (StockTicker, Name, UpdateDate, Price, PriceDate, SSG) "
                                                    "VALUES (?, ?, '1/1/2020', '10', '1/1/2020', ?)"));
            for (int i = 0; i < n; ++i) {
                q.bindValue(0, ticker(i));
                q.bindValue(1, QStringLiteral("Company %1").arg(i));
                q.bindValue(2, fullRecord(i, 0));
                db.run(q);
            }
            db.commit();
        }
        app->NumberofStocks = filled ? n : 0;
        app->DataService = QStringLiteral("Folder");
        app->ssglocation = MakeSavedLocation(dir.filePath(QStringLiteral("records")));
        app->AAII = QStringLiteral("False");
        window = new LibraryWindow();
        window->show();
        app->L = window;
        Lib(window).libraryList()->SetSelectedIndex(0);
        QApplication::processEvents();
    }
    ~Session()
    {
        delete window;
        app.reset();
    }
    SqlConnection& db() { return *app->StocksDB; }
    ScriptedDialogs& dialogs() { return scriptedDialogs(app->services()); }
};

// The yardstick of "Update Data": each file read and written into its row, one transaction.
Timing updateYardstick(Session& s, const std::vector<qint64>& ids)
{
    return timeOf([&] {
        SqlConnection& db = s.db();
        db.begin();
        QSqlQuery q = db.prepare(QStringLiteral("UPDATE Stocks SET UpdateDate = ?, SSG = ? WHERE ID = ?"));
        for (int i = 0; i < s.stocks; ++i) {
            QFile in(s.files[i]);
            in.open(QIODevice::ReadOnly);
            q.bindValue(0, QStringLiteral("1/1/2020"));
            q.bindValue(1, QString::fromUtf8(in.readAll()));
            q.bindValue(2, ids[size_t(i)]);
            db.run(q);
        }
        db.commit();
    });
}

// The completion's own cost in "Update Data", beside the disk's: each stock's record file merged
// into its stored record and the figures completed, on as many threads as the batch's pool.
double completionYardstickMs(Session& s)
{
    std::vector<QString> received(size_t(s.stocks));
    for (int i = 0; i < s.stocks; ++i) {
        QFile in(s.files[i]);
        in.open(QIODevice::ReadOnly);
        received[size_t(i)] = QString::fromUtf8(in.readAll());
    }
    FigureSettings settings;
    settings.today = QDate::currentDate();
    std::atomic<int> next{0};
    QElapsedTimer t;
    t.start();
    std::vector<std::thread> threads;
    for (int k = 0; k < libraryweb::BatchThreadCount(); ++k)
        threads.emplace_back([&] {
            for (int i; (i = next.fetch_add(1)) < s.stocks;) {
                SSGRecord stored = librarystore::recordColumn(fullRecord(i, 0));
                libraryweb::MergeServiceRecord(librarystore::recordColumn(received[size_t(i)]), stored);
                benchmark::DoNotOptimize(CompleteStockFigures(stored, {}, settings));
            }
        });
    for (std::thread& th : threads)
        th.join();
    return t.nsecsElapsed() / 1e6;
}

// How long this thread has run and how long it was ready to run but waited for a processor,
// in ms: the window's thread kept from running by other threads, the batch's own included.
struct Scheduled {
    double ran = 0, waited = 0;
    // Of the time the thread wanted a processor since `before`, the share it waited.
    double waitShareSince(const Scheduled& before) const
    {
        const double wanted = ran - before.ran + waited - before.waited;
        return wanted > 0 ? (waited - before.waited) / wanted : 0;
    }
};
Scheduled scheduled()
{
    QFile stat(QStringLiteral("/proc/thread-self/schedstat"));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> fields = stat.readAll().split(' ');
    return fields.size() > 1 ? Scheduled{fields[0].toDouble() / 1e6, fields[1].toDouble() / 1e6} : Scheduled{};
}

// The yardstick of the drop: each file read and its row inserted, one transaction.
Timing insertYardstick(Session& s)
{
    return timeOf([&] {
        SqlConnection& db = s.db();
        db.begin();
        QSqlQuery q = db.prepare(QStringLiteral("INSERT INTO Stocks (StockTicker, Name, UpdateDate, Price, PriceDate, SSG) "
                                                "VALUES (?, ?, ?, ?, ?, ?)"));
        for (const QString& file : std::as_const(s.files)) {
            QFile in(file);
            in.open(QIODevice::ReadOnly);
            const QString text = QString::fromUtf8(in.readAll());
            const QList<QStringView> lines = QStringView(text).split(QStringLiteral("\r\n"));
            const QString date = lines.value(SSGRecord::SourceDate - 1).toString();
            q.bindValue(0, lines.value(SSGRecord::TickerSymbol - 1).toString());
            q.bindValue(1, lines.value(SSGRecord::CompanyName - 1).toString());
            q.bindValue(2, date);
            q.bindValue(3, lines.value(SSGRecord::CurrentPrice - 1).toString());
            q.bindValue(4, date);
            q.bindValue(5, text);
            db.run(q);
        }
        db.commit();
    });
}

void report(benchmark::State& state, const std::vector<Timing>& ops, const std::vector<Timing>& yards)
{
    std::vector<double> opMs, opCpu, yardMs, yardCpu;
    for (const Timing& t : ops)
        opMs.push_back(t.ms), opCpu.push_back(t.cpu);
    for (const Timing& t : yards)
        yardMs.push_back(t.ms), yardCpu.push_back(t.cpu);
    const double op = median(opMs), yard = median(yardMs), cpu = median(opCpu), yardC = median(yardCpu);
    state.counters["ms"] = op;
    state.counters["yard_ms"] = yard;
    state.counters["ratio"] = yard > 0 ? op / yard : 0;
    state.counters["cpu_ratio"] = yardC > 0 ? cpu / yardC : 0;
    state.counters["us_per_stock"] = op * 1000 / double(state.range(0));
}

// The longest wait between two turns of the event loop: the median over the runs and the
// longest of all.
void reportGaps(benchmark::State& state, const std::vector<double>& gaps)
{
    state.counters["gap_ms"] = median(gaps);
    state.counters["gap_max_ms"] = gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
}

// Out of line, so that a profiler finds them by name.
[[gnu::noinline]] void updateData(LibraryWindow* w)
{
    Lib(w).LibraryToolbar1_Action(Lib(w).LibraryToolbar1()->UpdateData);
}

[[gnu::noinline]] void dropFiles(LibraryWindow* w, QMimeData* data)
{
    QDragEnterEvent enter(QPoint(500, 300), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    QDropEvent drop(QPointF(500, 300), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
}

// Besides the counters of report() and reportGaps(): "done_ms", the completion's own cost
// (completionYardstickMs), and "full_ratio", the operation against the disk's yardstick and
// the completion's together (median over the runs), which the batch keeps within 1.5;
// "wait_share", the share of the time the window's thread wanted a processor during the batch
// that it waited for one, beside "yard_wait_share", the same share during the yardstick on the
// same thread: what the machine's load alone costs it.
void BM_UpdateDataFolder(benchmark::State& state)
{
    const int n = int(state.range(0));
    Session s(n, true);
    RowListView* list = Lib(s.window).StockLibrary();
    std::vector<qint64> ids;
    QSqlQuery q = s.db().select(QStringLiteral("SELECT ID FROM Stocks ORDER BY ID"));
    while (q.next())
        ids.push_back(q.value(0).toLongLong());
    q = QSqlQuery();
    std::vector<Timing> ops, yards;
    std::vector<double> gaps, completions, fullRatios, waits, yardWaits;
    for (auto _ : state) {
        const Scheduled beforeYard = scheduled();
        yards.push_back(updateYardstick(s, ids));
        yardWaits.push_back(scheduled().waitShareSince(beforeYard));
        completions.push_back(completionYardstickMs(s));
        s.window->UpdateLibraryList();
        for (int r = 0; r < list->rowCount(); ++r)
            list->setChecked(r, true);
        QApplication::processEvents();
        Timing t;
        const Scheduled before = scheduled();
        gaps.push_back(longestGapMs([&] { t = timeOf([&] { updateData(s.window); }); }));
        waits.push_back(scheduled().waitShareSince(before));
        fullRatios.push_back(t.ms / (yards.back().ms + completions.back()));
        state.SetIterationTime(t.ms / 1000.0);
        ops.push_back(t);
        if (!s.dialogs().messages().isEmpty()) {
            static std::string why;
            why = s.dialogs().messages().first().left(200).toStdString();
            state.SkipWithError(why.c_str());
            return;
        }
        QApplication::processEvents();
    }
    bool found = false;
    QSqlQuery updated = s.db().select(QStringLiteral("SELECT COUNT(*) FROM Stocks WHERE UpdateDate = '2/30/2024'"));
    found = updated.next() && updated.value(0).toInt() == n;
    updated = QSqlQuery();
    if (!found)
        state.SkipWithError("not every stock was updated");
    report(state, ops, yards);
    reportGaps(state, gaps);
    state.counters["done_ms"] = median(completions);
    state.counters["full_ratio"] = median(fullRatios);
    state.counters["wait_share"] = median(waits);
    state.counters["yard_wait_share"] = median(yardWaits);
}

// "Update Data" of every stock, stopped by Escape after 150 ms: "stop_ms" is the
// time from the key until the list shows what is stored (the batch's closing refill), against
// the plain read of the list's rows ("yard_ms") made just before the batch.
void BM_UpdateDataEscape(benchmark::State& state)
{
    const int n = int(state.range(0));
    Session s(n, true);
    RowListView* list = Lib(s.window).StockLibrary();
    std::vector<Timing> ops, yards;
    std::vector<double> gaps;
    for (auto _ : state) {
        s.window->UpdateLibraryList();
        for (int r = 0; r < list->rowCount(); ++r)
            list->setChecked(r, true);
        QApplication::processEvents();
        yards.push_back(timeOf([&] { plainReadOnceMs(s.db(), plainStockListSql(), {QStringLiteral("%"), QStringLiteral("%%")}); }));
        QElapsedTimer sinceKey;
        double cpuAtKey = 0;
        QTimer::singleShot(150, s.window, [&] {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            sinceKey.start();
            cpuAtKey = cpuMs();
            QApplication::sendEvent(s.window, &escape);
        });
        // Taken when the command returns, not after the loop's tail that measures the gaps.
        Timing t;
        gaps.push_back(longestGapMs([&] {
            updateData(s.window);
            t = {sinceKey.isValid() ? sinceKey.nsecsElapsed() / 1e6 : 0, cpuMs() - cpuAtKey};
        }));
        state.SetIterationTime(t.ms / 1000.0);
        ops.push_back(t);
        if (!sinceKey.isValid() || s.dialogs().messages().isEmpty()) {
            state.SkipWithError("the batch ended before Escape");
            return;
        }
        s.dialogs().clear();
        QApplication::processEvents();
    }
    report(state, ops, yards);
    reportGaps(state, gaps);
    state.counters.erase("us_per_stock");
}

void BM_DropRecordFiles(benchmark::State& state)
{
    const int n = int(state.range(0));
    Session s(n, false);
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& f : std::as_const(s.files))
        urls << QUrl::fromLocalFile(f);
    data.setUrls(urls);
    std::vector<Timing> ops, yards;
    std::vector<double> gaps;
    for (auto _ : state) {
        yards.push_back(insertYardstick(s));
        s.db().exec(QStringLiteral("DELETE FROM Stocks"));
        s.window->UpdateLibraryList();
        QApplication::processEvents();
        Timing t;
        gaps.push_back(longestGapMs([&] { t = timeOf([&] { dropFiles(s.window, &data); }); }));
        state.SetIterationTime(t.ms / 1000.0);
        ops.push_back(t);
        if (!s.dialogs().messages().isEmpty() || Lib(s.window).StockLibrary()->rowCount() != n) {
            state.SkipWithError("the drop did not store every file");
            return;
        }
        s.db().exec(QStringLiteral("DELETE FROM Stocks"));
        QApplication::processEvents();
    }
    report(state, ops, yards);
    reportGaps(state, gaps);
}

// The menu item of the library window, as a user chooses it.
void chooseMenu(LibraryWindow* w, const char* item)
{
    w->menus()->refresh();
    w->menus()->item(QString::fromLatin1(item))->trigger();
}

// Import Database of an export file of every stock, against the same rows copied by one
// INSERT ... SELECT from the attached file in one transaction and the plain read of the list's
// rows that the window shows once the import is done.
void BM_ImportDatabase(benchmark::State& state)
{
    const int n = int(state.range(0));
    Session s(n, true);
    const QString file = s.dir.filePath(QStringLiteral("all.rsd"));
    QList<qint64> ids;
    for (int i = 1; i <= n; ++i)
        ids << i;
    librarystore::ExportLibrary(s.app->store(), ids, file);
    std::vector<Timing> ops, yards;
    std::vector<double> gaps;
    const auto dropAdded = [&] {
        s.db().exec(QStringLiteral("DELETE FROM Stocks WHERE ID > ?"), {n});
        s.app->NumberofStocks = n;
        s.window->UpdateLibraryList();
        QApplication::processEvents();
    };
    for (auto _ : state) {
        yards.push_back(timeOf([&] {
            SqlConnection& db = s.db();
            db.exec(QStringLiteral("ATTACH DATABASE ? AS db2"), {file});
            db.begin();
            const QString columns = librarystore::copiedColumns().join(QStringLiteral(", "));
            db.exec(QStringLiteral("INSERT INTO main.Stocks (%1) SELECT %1 FROM db2.Stocks").arg(columns));
            db.commit();
            db.exec(QStringLiteral("DETACH DATABASE db2"));
            plainReadOnceMs(db, plainStockListSql(), {QStringLiteral("%"), QStringLiteral("%%")});
        }));
        dropAdded();
        s.dialogs().queuePath(file);
        Timing t;
        gaps.push_back(longestGapMs([&] { t = timeOf([&] { chooseMenu(s.window, "FileImportDatabase"); }); }));
        state.SetIterationTime(t.ms / 1000.0);
        ops.push_back(t);
        if (!s.dialogs().messages().isEmpty() || Lib(s.window).StockLibrary()->rowCount() != 2 * n) {
            state.SkipWithError("the import did not add every stock");
            return;
        }
        dropAdded();
    }
    report(state, ops, yards);
    reportGaps(state, gaps);
}

// Export Database of every stock ticked.
void BM_ExportDatabase(benchmark::State& state)
{
    const int n = int(state.range(0));
    Session s(n, true);
    RowListView* list = Lib(s.window).StockLibrary();
    const QString file = s.dir.filePath(QStringLiteral("out.rsd"));
    std::vector<Timing> ops;
    std::vector<double> gaps;
    for (auto _ : state) {
        for (int r = 0; r < list->rowCount(); ++r)
            list->setChecked(r, true);
        QApplication::processEvents();
        QFile::remove(file);
        s.dialogs().queuePath(file);
        Timing t;
        gaps.push_back(longestGapMs([&] { t = timeOf([&] { chooseMenu(s.window, "FileExportDatabase"); }); }));
        state.SetIterationTime(t.ms / 1000.0);
        ops.push_back(t);
        if (!s.dialogs().messages().isEmpty() || !QFile::exists(file)) {
            state.SkipWithError("the export failed");
            return;
        }
    }
    report(state, ops, {});
    reportGaps(state, gaps);
}

} // namespace

BENCHMARK(BM_UpdateDataFolder)->Arg(100)->Arg(1000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_UpdateDataFolder)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UpdateDataEscape)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DropRecordFiles)->Arg(100)->Arg(1000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_DropRecordFiles)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportDatabase)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportDatabase)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
