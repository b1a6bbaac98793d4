// SPDX-License-Identifier: GPL-3.0-or-later
// The library window's lists on libraries of 5,000 and 20,000 stocks with full-size records
// (every line of a record holds a number, some 4 KB a record).
//
// What it measures, each operation timed by hand as the user waits for it:
//   StartUp                 counting the stocks, making and showing the library window until
//                           its list shows every stock (best of three); "extra_ms" over an
//                           empty library, "ratio" extra_ms / read_ms (the plain read of every
//                           row, best of three), "rss_mb" the resident memory with the window
//                           of 20,000 stocks open
//   MemoryAfterWindows      resident memory at start, with ten analysis windows open, after
//                           they are closed, after ten reviews opened and closed (below)
//   ListFill                the refill of the whole library (nothing changed since the last)
//   RefillAfterOtherProgram the refill after another program changed 1 or 1,000 rows, which
//                           has every row read again, run from the event loop until the list
//                           shows the other program's values (below)
//   SearchKeystroke         a letter added to the search text, until the list shows its rows
//   HeaderSort, SortByName  a press on the Price heading, on the Name heading (names that share
//                           a long beginning); ascending and descending by turns
//   ListPaint               a paint of the list's first rows
//   SwitchToPortfolio       the switch from the library to a portfolio of 1,000, with its paint
//   SwitchBackToLibrary     the switch from that portfolio back to the library, with its paint
//   FirstSearchKey, SwitchToPortfolioGap  the same as seen by the event loop (below)
//   RefillAfterSaveToLibrary  an analysis window's save of its stock and the list's refill
//   OpenStock/n/1           a double-click on a row until the analysis window has painted,
//                           after a pause in which the program made the form ahead, as it does
//                           while the user looks at a list (a moment after the last open)
//   OpenStock/n/0           the same straight after another open: no form made ahead
//   ReviewWindow/n/1        the review of 1,000 ticked stocks until it has painted, after a
//                           pause in which the program made the review window ahead
//   ReviewWindow/n/0        the same with no window made ahead (straight after another review)
//
// Yardsticks and counters. "read_ms" is a plain SELECT of the same rows made just before each
// run (after the run's preparation, so both find the machine and the database's pages alike):
// the list's columns and the whole record for the list operations, every column of the 1,000
// rows for the review, the one row for OpenStock. "ms", "read_ms" and "ratio" (ms / read_ms) are
// medians over the runs; "ratio_warm" sets ms against the best of five warm reads made before
// the runs. "gap_ms" is the longest time between two turns of the event loop from the start of
// the operation until its work is done and 150 ms after (median over the runs; "gap_max_ms"
// the longest of all); "shown_ms" is the time until the list shows the rows. The memory counters
// are resident megabytes: "start_mb", "open_mb", "closed_mb", "reviews_mb", "kept_mb" (what
// stays after all, against start_mb) and "close_gap_ms", the longest turn from the closing of
// the ten windows until their memory is given back.
//
// Targets, each met on a machine loaded as it is in use (load 20 to 35 on 15 cores):
//   - fills, sorts, switches, the refill after a save and the refill after another program's
//     change within twice their plain read; a search key within three times its read (it
//     reads a slice a turn, and the list then takes and sorts its rows); the review within
//     three times its read;
//   - no turn of the event loop over 250 ms at 5,000 and 20,000 stocks (the refill after
//     another program's change reads a slice a turn); the first search key's turns within
//     25 ms and the switches' within 50 ms ("gap_ms", the median of the runs);
//   - a sort of 20,000 names within 50 ms; an open within 50 ms with a form made ahead and
//     within 100 ms without;
//   - start-up with 20,000 stocks at most 2.5 times the plain read of its rows more than with
//     an empty library, and under 200 MB resident; after the analysis windows and reviews are closed, resident memory
//     within 20 MB of start's, the closing's longest turn within 250 ms.
// The figures of a day are kept in the notes of the change that measured them, with the
// machine's load at the time.
//
// Run (RelWithDebInfo build), on a machine as loaded as it is in use, three runs of three:
//
//   build/bench/librarylist_bench --benchmark_counters_tabular=true --benchmark_repetitions=3
//
// Between two operations the benchmark lets the event loop run (`idle`), as it does between
// two things a user does: the window paints, and a list lets go of the rows it replaced. An
// operation is timed without the paint that follows it (BM_ListPaint times one), except the
// source list's switches, which paint at once, and the open and the review, timed to their
// first paint.
#include "engine/state/analysisstate.h"
#include "benchapp.h"
#include "engine/record/ssgrecord.h"
#include "analysis/form/formtables.h"
#include "analysis/sswindow.h"
#include "app/app.h"
#include "program/programwindows.h"
#include "engine/store/libraryschema.h"
#include "engine/core/sqlconnection.h"
#include "controls/sourcelist/librarylistbox.h"
#include "platform/services.h"
#include "library/librarywindow.h"
#include "controls/lists/rowlist.h"
#include "reports/review/parwindow.h"
#include "support/librarywindowaccess.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <map>
#include <vector>
#include <memory>

namespace {

constexpr int kPortfolio = 1000;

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

void ensureApplication()
{
    ensureBenchApplication("librarylist_bench");
}

// A library file of `stocks` stocks with a portfolio of the first kPortfolio, made once per size.
struct LibraryFile {
    QTemporaryDir dir;
    QString path;
    explicit LibraryFile(int stocks)
    {
        path = dir.filePath(QStringLiteral("lib.rsd"));
        SqlConnection db(QStringLiteral("bench-make-%1").arg(stocks), path);
        db.createDatabaseFile();
        libraryschema::createTables(db);
        db.begin();
        QSqlQuery q = db.prepare(QStringLiteral("INSERT INTO Stocks (StockTicker, Name, UpdateDate, Price, PriceDate, SSG) "
                                                "VALUES (?, ?, ?, ?, ?, ?)"));
        QStringList ids;
        for (int i = 0; i < stocks; ++i) {
            q.bindValue(0, QStringLiteral("T%1").arg(i));
            q.bindValue(1, QStringLiteral("Company %1").arg(i));
            q.bindValue(2, QStringLiteral("%1/%2/2023").arg(i % 12 + 1).arg(i % 28 + 1));
            q.bindValue(3, QStringLiteral("%1.25").arg((i * 7919) % 300));
            q.bindValue(4, QStringLiteral("3/31/2024"));
            q.bindValue(5, fullRecord(i));
            db.run(q);
            if (i < kPortfolio)
                ids << QString::number(i + 1);
        }
        db.exec(QStringLiteral("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (1, 'Big', ?)"),
                {ids.join(QLatin1Char(','))});
        db.exec(QStringLiteral("INSERT INTO ListOrder (ID, PortfolioName, SortOrder) VALUES (1, 'Big', 1)"));
        db.commit();
    }
};

LibraryFile& libraryFile(int stocks)
{
    // Kept to the end of the run: the files outlive every window that reads them.
    static auto* files = new std::map<int, std::unique_ptr<LibraryFile>>;
    auto& f = (*files)[stocks];
    if (!f)
        f = std::make_unique<LibraryFile>(stocks);
    return *f;
}

// The application with one library open and its library window, the library row chosen.
// Lets the event loop run until what the program makes ahead (the analysis form, or with
// `review` the review window) is ready; false after 5 s without.
bool waitForReadyForm(bool review = false)
{
    const auto ready = [review] { return review ? PARwindow::OneIsReady() : AnalysisFormIsReady(); };
    QElapsedTimer waited;
    waited.start();
    while (!ready() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return ready();
}

struct Session {
    std::unique_ptr<App> app;
    LibraryWindow* window = nullptr;
    int stocks = 0;

    explicit Session(int n) : stocks(n)
    {
        ensureApplication();
        LibraryFile& file = libraryFile(n);
        app = std::make_unique<App>(Services::makeTest());
        InstallProgramWindows(*app);
        app->StocksDB = std::make_unique<SqlConnection>(QStringLiteral("bench-%1").arg(n), file.path);
        app->StocksDB->connect();
        app->NumberofStocks = n;
        window = new LibraryWindow();
        window->show();
        app->L = window;
        Lib(window).libraryList()->SetSelectedIndex(0);
        // A large library is read over several turns.
        while (Lib(window).StockLibrary()->rowCount() != n)
            QApplication::processEvents();
        // As the program does once its library window is up; the form and the review window
        // are made before the first operation, as in the pause after start-up, rather than
        // inside one.
        KeepAnalysisFormReady(true);
        PARwindow::KeepOneReady(true);
        waitForReadyForm();
        waitForReadyForm(true);
    }
    ~Session()
    {
        KeepAnalysisFormReady(false);
        PARwindow::KeepOneReady(false);
        delete window;
        app.reset();
    }
    SqlConnection& db() { return *app->StocksDB; }
};

// One application at a time (the windows reach theirs through App::instance()): asking for
// another size closes the session of the last one.
std::unique_ptr<Session>& currentSession()
{
    static auto* current = new std::unique_ptr<Session>;
    return *current;
}

Session& session(int stocks)
{
    std::unique_ptr<Session>& s = currentSession();
    if (s && s->stocks != stocks)
        s.reset();
    if (!s)
        s = std::make_unique<Session>(stocks);
    return *s;
}

// The plain read an operation is set against: made again between its runs, so that both see
// the machine alike; none gives a ratio of 0.
struct PlainRead {
    SqlConnection* db = nullptr;
    QString sql;
    QVariantList values;
    double operator()() const { return db ? plainReadOnceMs(*db, sql, values) : 0; }
};

QString allStocks()
{
    return plainStockListSql();
}

// The event loop's turn between two things a user does: the window paints and lets go of the
// rows it replaced.
void idle()
{
    QApplication::processEvents();
}

// Whether the stock list took new rows since this was made (a refill resets its model).
struct ListLanded {
    bool landed = false;
    QObject guard;
    explicit ListLanded(Session& s)
    {
        QObject::connect(Lib(s.window).StockLibrary()->model(), &QAbstractItemModel::modelReset, &guard,
                         [this] { landed = true; });
    }
};

// Sets the search text, as a key does, and lets the event loop run until the stock list shows
// the rows of it: the refill of many rows is read over several turns.
void search(Session& s, const QString& text)
{
    QLineEdit* field = Lib(s.window).DWsearchfield1();
    if (field->text() == text)
        return;
    ListLanded landed(s);
    field->setText(text);
    while (!landed.landed)
        QApplication::processEvents();
}

// Runs `op` once per iteration, timed by hand (what the loop does around it is not counted),
// with the plain read just before it, once its preparation is done; reports the medians of
// both and their ratio. With `gaps`, `op` runs from the event loop, which also reports
// "gap_ms", the longest time between two of its turns from the start of `op` until 150 ms
// after it (median over the runs; "gap_max_ms" the longest of all).
template <typename Prepare, typename Op>
void timed(benchmark::State& state, const PlainRead& read, Prepare prepare, Op op, bool gaps = false)
{
    std::vector<double> longest;
    std::vector<double> ops, reads;
    // The same read at its best, warm and repeated, as the stricter yardstick.
    double warm = 0;
    if (read.db) {
        warm = 1e9;
        for (int k = 0; k < 5; ++k)
            warm = std::min(warm, read());
    }
    for (auto _ : state) {
        prepare();
        if (read.db)
            reads.push_back(read());
        double ms = 0;
        const auto run = [&] {
            QElapsedTimer t;
            t.start();
            op();
            ms = t.nsecsElapsed() / 1e6;
        };
        if (gaps)
            longest.push_back(longestGapMs(run));
        else
            run();
        state.SetIterationTime(ms / 1000.0);
        ops.push_back(ms);
    }
    const double opMs = median(ops), readMs = median(reads);
    state.counters["ms"] = opMs;
    state.counters["read_ms"] = readMs;
    state.counters["ratio"] = readMs > 0 ? opMs / readMs : 0;
    state.counters["warm_ms"] = warm;
    state.counters["ratio_warm"] = warm > 0 ? opMs / warm : 0;
    if (gaps) {
        state.counters["gap_ms"] = median(longest);
        state.counters["gap_max_ms"] = *std::max_element(longest.begin(), longest.end());
    }
}

void BM_ListFill(benchmark::State& state)
{
    Session& s = session(int(state.range(0)));
    const PlainRead read{&s.db(), allStocks(), {QStringLiteral("%"), QStringLiteral("%%")}};
    timed(state, read, idle, [&] { s.window->UpdateLibraryList(); });
    if (Lib(s.window).StockLibrary()->rowCount() != s.stocks)
        state.SkipWithError("wrong row count");
}

// The refill after another program wrote to the library (1 or 1,000 rows changed), which has
// every row read again, run from the event loop as a command runs it: "shown_ms" until the
// list shows the other program's values (median), "gap_ms" the longest turn of the event loop
// meanwhile and 150 ms after (median; "gap_max_ms" the longest of all), "read_ms" the plain
// read of every row made just before, "ratio" shown_ms / read_ms.
void BM_RefillAfterOtherProgram(benchmark::State& state)
{
    Session& s = session(int(state.range(0)));
    const int changed = int(state.range(1));
    Lib(s.window).libraryList()->SetSelectedIndex(0);
    RowListView* list = Lib(s.window).StockLibrary();
    const PlainRead read{&s.db(), allStocks(), {QStringLiteral("%"), QStringLiteral("%%")}};
    SqlConnection other(QStringLiteral("bench-other-%1").arg(s.stocks), s.db().databaseFile());
    other.connect();
    std::vector<double> gaps, shown, reads;
    int round = 0;
    for (auto _ : state) {
        for (int k = 0; k < 10; ++k)
            idle();
        QApplication::processEvents(QEventLoop::AllEvents, 300);   // the rows replaced before are freed
        const QString price = QStringLiteral("%1.75").arg(++round);
        if (!other.exec(QStringLiteral("UPDATE Stocks SET Price = ? WHERE ID <= ?"), {price, changed}))
            state.SkipWithError(other.errorMessage().toStdString().c_str());
        reads.push_back(read());
        // Shown once the list took new rows, all of them, and the first changed stock's new price.
        ListLanded landed(s);
        const auto done = [&] {
            if (!landed.landed || list->rowCount() != s.stocks)
                return false;
            for (int r = 0; r < list->rowCount(); ++r)
                if (list->cellTag(r, 0).toLongLong() == 1)
                    return list->cell(r, 3) == price;
            return false;
        };
        const LoopGaps g = loopGaps([&] { s.window->UpdateLibraryList(); }, done, 150);
        state.SetIterationTime(g.doneMs / 1000.0);
        gaps.push_back(g.longestMs);
        shown.push_back(g.doneMs);
    }
    state.counters["shown_ms"] = median(shown);
    state.counters["read_ms"] = median(reads);
    state.counters["ratio"] = median(reads) > 0 ? median(shown) / median(reads) : 0;
    state.counters["gap_ms"] = median(gaps);
    state.counters["gap_max_ms"] = gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
}

void BM_SearchKeystroke(benchmark::State& state)
{
    Session& s = session(int(state.range(0)));
    // "COMPANY 1" is in about a ninth of the names; a keystroke adds or takes its last letter.
    // Timed until the list shows the rows of the key.
    const PlainRead read{&s.db(), allStocks(), {QStringLiteral("COMPANY 1%"), QStringLiteral("%COMPANY 1%")}};
    timed(
        state, read,
        [&] {
            search(s, QStringLiteral("Company "));
            idle();
        },
        [&] { search(s, QStringLiteral("Company 1")); });
    search(s, {});
}

void BM_HeaderSort(benchmark::State& state)
{
    Session& s = session(int(state.range(0)));
    s.window->UpdateLibraryList();
    const PlainRead read{&s.db(), allStocks(), {QStringLiteral("%"), QStringLiteral("%%")}};
    timed(state, read, [] {}, [&] { Lib(s.window).SortList(Lib(s.window).StockLibrary(), 3); });
}

// A press on the Name heading of the whole library, ascending and descending by turns, its
// names sharing a long beginning, as the funds of one family do (set in the list's cells).
void BM_SortByName(benchmark::State& state)
{
    Session& s = session(int(state.range(0)));
    Lib(s.window).libraryList()->SetSelectedIndex(0);
    s.window->UpdateLibraryList();
    RowListView* list = Lib(s.window).StockLibrary();
    for (int r = 0; r < list->rowCount(); ++r)
        list->setCell(r, 1, QStringLiteral("Consolidated Growth and Income Fund of America, Series %1").arg((r * 7919) % s.stocks));
    idle();
    timed(state, PlainRead{}, idle, [&] { Lib(s.window).SortList(list, 1); }, true);
    s.window->UpdateLibraryList();
}

// What a paint of the list's first rows costs, which a user waits for after each of the
// operations above (timed without it; the portfolio switch paints at once).
void BM_ListPaint(benchmark::State& state)
{
    Session& s = session(int(state.range(0)));
    Lib(s.window).libraryList()->SetSelectedIndex(0);
    s.window->UpdateLibraryList();
    idle();
    QWidget* rows = Lib(s.window).StockLibrary()->viewport();
    timed(state, PlainRead{}, [] {}, [&] { rows->repaint(); });
}

// The operations out of line, so that a profiler finds them by name
// (valgrind --tool=callgrind --toggle-collect='*switchToPortfolio*' ...).
[[gnu::noinline]] void switchToPortfolio(LibraryListbox* sources)
{
    sources->SetSelectedIndex(1);
}

[[gnu::noinline]] void openReview(LibraryWindow* window)
{
    Lib(window).OpenPARdata();
    QApplication::processEvents();   // the window paints its first rows
}

void BM_SwitchToPortfolio(benchmark::State& state)
{
    Session& s = session(int(state.range(0)));
    QStringList ids;
    for (int i = 1; i <= kPortfolio; ++i)
        ids << QString::number(i);
    const PlainRead read{&s.db(), allStocks() + QStringLiteral(" AND ID IN (SELECT value FROM json_each(?))"),
                         {QStringLiteral("%"), QStringLiteral("%%"), QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']')}};
    LibraryListbox* sources = Lib(s.window).libraryList();
    timed(
        state, read,
        [&] {
            sources->SetSelectedIndex(0);
            idle();
        },
        [&] { switchToPortfolio(sources); });
    if (Lib(s.window).StockLibrary()->rowCount() != kPortfolio)
        state.SkipWithError("wrong portfolio size");
    sources->SetSelectedIndex(0);
}

// The switch from a portfolio of 1,000 stocks back to the whole library, with its paint,
// against the plain read of the library's rows.
void BM_SwitchBackToLibrary(benchmark::State& state)
{
    Session& s = session(int(state.range(0)));
    const PlainRead read{&s.db(), allStocks(), {QStringLiteral("%"), QStringLiteral("%%")}};
    LibraryListbox* sources = Lib(s.window).libraryList();
    timed(
        state, read,
        [&] {
            switchToPortfolio(sources);
            idle();
        },
        [&] { sources->SetSelectedIndex(0); }, true);
    if (Lib(s.window).StockLibrary()->rowCount() != s.stocks)
        state.SkipWithError("wrong row count");
}

// The first key typed in the search field, the whole library on show: its refill, the paint
// and the freeing of the rows it replaced, as the longest time between two turns of the event
// loop ("gap_ms", the median over the runs; "gap_max_ms", the longest), and the time until
// the list shows the rows of the key ("shown_ms", median).
void BM_FirstSearchKey(benchmark::State& state)
{
    Session& s = session(int(state.range(0)));
    std::vector<double> gaps, shown;
    for (auto _ : state) {
        search(s, {});
        for (int k = 0; k < 10; ++k)
            idle();
        QApplication::processEvents(QEventLoop::AllEvents, 400);   // the rows replaced before are freed
        ListLanded landed(s);
        const LoopGaps g = loopGaps([&] { Lib(s.window).DWsearchfield1()->setText(QStringLiteral("C")); },
                                    [&] { return landed.landed; }, 300);
        if (Lib(s.window).StockLibrary()->rowCount() != s.stocks)
            state.SkipWithError("wrong row count");
        state.SetIterationTime(g.longestMs / 1000.0);
        gaps.push_back(g.longestMs);
        shown.push_back(g.doneMs);
    }
    search(s, {});
    state.counters["gap_ms"] = median(gaps);
    state.counters["gap_max_ms"] = gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
    state.counters["shown_ms"] = median(shown);
}

// The switch from the whole library to a portfolio of 1,000 stocks, the same way.
void BM_SwitchToPortfolioGap(benchmark::State& state)
{
    Session& s = session(int(state.range(0)));
    LibraryListbox* sources = Lib(s.window).libraryList();
    std::vector<double> gaps;
    for (auto _ : state) {
        sources->SetSelectedIndex(0);
        for (int k = 0; k < 10; ++k)
            idle();
        QApplication::processEvents(QEventLoop::AllEvents, 400);   // the rows replaced before are freed
        const double gap = longestGapMs([&] { switchToPortfolio(sources); }, 300);
        state.SetIterationTime(gap / 1000.0);
        gaps.push_back(gap);
    }
    sources->SetSelectedIndex(0);
    state.counters["gap_ms"] = median(gaps);
    state.counters["gap_max_ms"] = gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
}

void BM_RefillAfterSaveToLibrary(benchmark::State& state)
{
    Session& s = session(int(state.range(0)));
    Lib(s.window).libraryList()->SetSelectedIndex(0);
    const PlainRead read{&s.db(), allStocks(), {QStringLiteral("%"), QStringLiteral("%%")}};
    ssWindow* analysis = Lib(s.window).OpenStockRow(0);
    if (!analysis) {
        state.SkipWithError("no analysis window");
        return;
    }
    timed(
        state, read,
        [&] {
            analysis->state().TextHasChanged = true;
            idle();
        },
        [&] {
            if (!analysis->SaveSSGtoLibrary())
                state.SkipWithError("save failed");
        });
    delete analysis;
}

void BM_OpenStock(benchmark::State& state)
{
    Session& s = session(int(state.range(0)));
    Lib(s.window).libraryList()->SetSelectedIndex(0);
    RowListView* list = Lib(s.window).StockLibrary();
    const int row = list->rowCount() / 2;
    const PlainRead read{&s.db(), QStringLiteral("SELECT * FROM Stocks WHERE ID = ?"), {list->cellTag(row, 0)}};
    const bool pause = state.range(1) != 0;
    ssWindow* opened = nullptr;
    timed(
        state, read,
        [&] {
            delete opened;
            opened = nullptr;
            list->setListIndex(row);
            KeepAnalysisFormReady(pause);
            if (pause && !waitForReadyForm())
                state.SkipWithError("no form made ahead");
        },
        [&] {
            // As a double-click does: the selected row's stock, until its window has painted.
            Lib(s.window).StockLibrary_DoubleClick();
            QApplication::processEvents();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* a = qobject_cast<ssWindow*>(w); a && a->isVisible() && a->state().FileID == list->cellTag(row, 0).toString())
                    opened = a;
        });
    delete opened;
    KeepAnalysisFormReady(true);
    if (!Lib(s.window).StockListRowSelected())
        state.SkipWithError("no row opened");
}

void BM_ReviewWindow(benchmark::State& state)
{
    Session& s = session(int(state.range(0)));
    Lib(s.window).libraryList()->SetSelectedIndex(0);
    RowListView* list = Lib(s.window).StockLibrary();
    QStringList ids;
    for (int r = 0; r < kPortfolio; ++r)
        ids << list->cellTag(r, 0).toString();
    // The rows found by their key, as the review finds them: a scan of the table would make
    // the read, not the review, the slow part.
    const PlainRead read{&s.db(), QStringLiteral("SELECT * FROM Stocks WHERE ID IN (SELECT value FROM json_each(?))"),
                         {QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']')}};
    const bool pause = state.range(1) != 0;
    auto closeReviews = [] {
        QList<QPointer<PARwindow>> reviews;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* r = qobject_cast<PARwindow*>(w); r && r->isVisible())
                reviews << r;
        for (const QPointer<PARwindow>& r : reviews)
            delete r.data();
    };
    timed(
        state, read,
        [&] {
            closeReviews();
            for (int r = 0; r < list->rowCount(); ++r)
                list->setChecked(r, r < kPortfolio);
            // What the ticks left the library window to paint is not the review's time.
            QApplication::processEvents();
            PARwindow::KeepOneReady(pause);
            if (pause && !waitForReadyForm(true))
                state.SkipWithError("no review window made ahead");
        },
        [&] { openReview(s.window); });
    closeReviews();
    PARwindow::KeepOneReady(true);
}

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// What the start-up does once the library is connected (App::ConnectToDB): count the stocks,
// make and show the library window, which fills its list, and paint it. Against an empty
// library in the same run.
double startUpMs(const QString& path, const QString& name)
{
    double best = 1e9;
    for (int k = 0; k < 3; ++k) {
        App app(Services::makeTest());
        app.StocksDB = std::make_unique<SqlConnection>(name, path);
        app.StocksDB->connect();
        QElapsedTimer t;
        t.start();
        QSqlQuery count = app.StocksDB->select(QStringLiteral("SELECT COUNT(*) from Stocks"));
        app.NumberofStocks = count.next() ? count.value(0).toLongLong() : 0;
        count.finish();
        auto* window = new LibraryWindow();
        window->show();   // as the application does: the source list's opening fills the list
        app.L = window;
        // A large library is read over several turns; then the window paints its rows.
        while (Lib(window).StockLibrary()->rowCount() != app.NumberofStocks)
            QApplication::processEvents();
        QApplication::processEvents();
        best = std::min(best, t.nsecsElapsed() / 1e6);
        delete window;
    }
    return best;
}

void BM_StartUp(benchmark::State& state)
{
    ensureApplication();
    currentSession().reset();
    const int n = int(state.range(0));
    LibraryFile& full = libraryFile(n);
    static auto* empty = new LibraryFile(0);
    const double emptyMs = startUpMs(empty->path, QStringLiteral("bench-start-empty"));
    double fullMs = 0;
    for (auto _ : state) {
        fullMs = startUpMs(full.path, QStringLiteral("bench-start-%1").arg(n));
        state.SetIterationTime(fullMs / 1000.0);
    }
    state.counters["ms"] = fullMs;
    state.counters["empty_ms"] = emptyMs;
    state.counters["extra_ms"] = fullMs - emptyMs;
    // The yardstick: the plain read of every row, at its best of three, as the start-ups are.
    {
        SqlConnection db(QStringLiteral("bench-start-read-%1").arg(n), full.path);
        db.connect();
        double read = 1e9;
        for (int k = 0; k < 3; ++k)
            read = std::min(read, plainReadOnceMs(db, allStocks(), {QStringLiteral("%"), QStringLiteral("%%")}));
        state.counters["read_ms"] = read;
        state.counters["ratio"] = (fullMs - emptyMs) / read;
    }
    // Resident memory with the window of this size open and filled.
    Session& s = session(n);
    s.window->UpdateLibraryList();
    idle();   // the window lets go of the rows it replaced, as it does once it has painted
    state.counters["rss_mb"] = residentKb() / 1024.0;
}

// The memory ten analysis windows and ten reviews take, and what their closing gives back:
// resident memory with the library of this size open and its list filled ("start_mb"), with
// ten stocks open in analysis windows ("open_mb"), after those are closed as the user closes
// them ("closed_mb"), and after ten reviews of 1,000 ticked stocks opened and closed in turn
// ("reviews_mb"). "kept_mb" is what stays after all (reviews_mb - start_mb).
void BM_MemoryAfterWindows(benchmark::State& state)
{
    Session& s = session(int(state.range(0)));
    RowListView* list = Lib(s.window).StockLibrary();
    Lib(s.window).libraryList()->SetSelectedIndex(0);
    const auto settle = [] {
        // The closed windows go, and what the program makes ahead is made again.
        for (int k = 0; k < 3; ++k) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        waitForReadyForm();
        waitForReadyForm(true);
        QApplication::processEvents(QEventLoop::AllEvents, 100);
    };
    // Until the memory of the windows closed is given back, a moment after the last went.
    const auto givenBack = [] {
        QEventLoop loop;
        QTimer::singleShot(600, &loop, &QEventLoop::quit);
        loop.exec();
    };
    const auto openMany = [&] {
        QList<QPointer<ssWindow>> opened;
        for (int k = 0; k < 10; ++k) {
            list->setListIndex(k * 97);
            Lib(s.window).StockLibrary_DoubleClick();
            QApplication::processEvents();
            waitForReadyForm();
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* a = qobject_cast<ssWindow*>(w); a && a->isVisible())
                opened << a;
        return opened;
    };
    double start = 0, open = 0, closed = 0, reviews = 0, closeGap = 0;
    for (auto _ : state) {
        settle();
        start = residentKb() / 1024.0;
        QList<QPointer<ssWindow>> opened = openMany();
        if (opened.size() != 10)
            state.SkipWithError("not ten analysis windows");
        settle();
        open = residentKb() / 1024.0;
        // Closed as the user closes them; the longest turn until the memory is given back.
        closeGap = longestGapMs(
            [&] {
                for (const QPointer<ssWindow>& a : opened)
                    if (a)
                        a->close();
            },
            600);
        settle();
        givenBack();
        closed = residentKb() / 1024.0;
        for (int r = 0; r < list->rowCount(); ++r)
            list->setChecked(r, r < kPortfolio);
        for (int k = 0; k < 10; ++k) {
            openReview(s.window);
            waitForReadyForm(true);
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* r = qobject_cast<PARwindow*>(w); r && r->isVisible())
                    r->close();
            settle();
        }
        givenBack();
        reviews = residentKb() / 1024.0;
        state.SetIterationTime(1e-3);
    }
    state.counters["start_mb"] = start;
    state.counters["open_mb"] = open;
    state.counters["closed_mb"] = closed;
    state.counters["reviews_mb"] = reviews;
    state.counters["kept_mb"] = reviews - start;
    state.counters["close_gap_ms"] = closeGap;
}

} // namespace

// First, so its resident memory is that of a program that opened the library and nothing else.
BENCHMARK(BM_StartUp)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MemoryAfterWindows)->Arg(20000)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ListFill)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefillAfterOtherProgram)->ArgsProduct({{5000, 20000}, {1, 1000}})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchKeystroke)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeaderSort)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByName)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ListPaint)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchToPortfolio)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchBackToLibrary)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FirstSearchKey)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SwitchToPortfolioGap)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RefillAfterSaveToLibrary)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenStock)->ArgsProduct({{5000, 20000}, {1, 0}})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ReviewWindow)->ArgsProduct({{5000, 20000}, {1, 0}})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
