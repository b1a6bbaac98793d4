// SPDX-License-Identifier: GPL-3.0-or-later
// The library window's lists on libraries of 5,000 and 20,000 stocks with full-size records.
// Every list operation reports, besides its own time, the time of a plain SELECT of the same
// rows in the same run ("read_ms") and the ratio of the two. Targets: each list operation at
// most 3 times its plain read and under 50 ms at 5,000 stocks; opening a stock under 50 ms;
// start-up with 20,000 stocks at most 300 ms more than with an empty library; the window with
// 20,000 stocks under 200 MB resident ("rss_mb" of BM_StartUp/20000).
//
//   build/bench/librarylist_bench --benchmark_counters_tabular=true
//
// BM_FirstSearchKey (the whole library on show, the first letter typed) and
// BM_SwitchToPortfolioGap report "gap_ms", the longest time between two turns of the event
// loop from the change until the rows it replaced are freed (median over the runs;
// "gap_max_ms" the longest of all). Target: a frame at 60 Hz. BM_FirstSearchKey also reports
// "shown_ms", the time until the list shows the rows of the key; a search is timed to then,
// since the refill of many rows is read a slice at a time over several turns.
//
// The first search key, 18 Dec 2026, the 8-core machine below, three runs of each program
// side by side; the refill in one step (before, load 13 to 15 and 3.5) and read a slice at a
// time, its rows sorted in a turn of their own (now, load 4 to 5):
//
//   operation              gap_ms before   gap_max_ms before   gap_ms now   gap_max_ms now   shown_ms now
//   FirstSearchKey/5000       17 to 29         20 to 30         8.4 to 8.6     8.7 to 8.8       22 to 32
//   FirstSearchKey/20000     139 to 250       150 to 287        8.5 to 9.1      10 to 11       157 to 226
//   SearchKeystroke/20000 ms (ratio)  126 to 206 (1.18 to 1.40)   122 to 176 (1.36 to 1.42), to the rows shown
//
// At load 13 to 15, before the sort had a turn of its own, the turn in which the list took its
// rows and sorted them (7 ms of it the sort of 20,000 rows) made gap_ms 12 to 29 at 20,000.
//
// The same day, load 7 to 12, three runs of three (--benchmark_repetitions=3): StartUp/20000
// extra_ms 180 to 275 (target 300), rss_mb 145 to 154; ReviewWindow ratio 2.71 to 3.72 at
// 5,000 and 2.60 to 3.81 at 20,000 (target 3; 12 of 18 over it), 13 to 23 ms against a read of
// 4 to 8 ms. A profile (callgrind, --toggle-collect='*openReview*') of the review: its first
// paint 44 % (the cells' text laid out and drawn), filling
// its table 22 %, reading the records 18 %, making the window 13 %: the window's own making
// and paint, the same whatever its rows, weigh as much as two or three reads of 1,000 rows.
//
// 19 Dec 2026, 15-core machine shared with other builds, load 5 to 9, three runs of three:
// ReviewWindow ratio at 5,000 3.17, 2.89, 2.93 / 3.07, 2.86, 2.83 / 2.86, 2.94, 2.94; at 20,000
// 2.94, 3.02, 2.90 / 2.91, 3.01, 2.94 / 2.68, 2.98, 3.00 (4 of 18 over 3, by 0.17 at most),
// 33 to 50 ms against a read of 11 to 18 ms. A one-line cell text is laid out once, to measure
// and to draw it, and elided only where it may not fit (the elision shaped every text again); a
// hidden key no longer follows each of the 27 column moves of a fill; fonts' advances and the
// headings are measured once for every window. Left: the figures' wrapped lines (a sixth of
// the open), which a layout of each line on its own made dearer, not cheaper; the hidden key's
// making (4 %), which the window's resizing needs from the start.
//
// Later the same day, load 7 to 8, three runs of three: ReviewWindow ratio at 5,000 2.44,
// 2.45, 2.47 / 2.49, 2.44, 2.54 / 2.56, 2.43, 2.50; at 20,000 2.55, 2.56, 2.54 / 2.54, 2.57,
// 2.59 / 2.51, 2.56, 2.62, 26 to 32 ms against a read of 11 to 12 ms (the version before,
// run alternately with it: 2.65 to 3.02). Seven runs of three minutes later, load 4 to 6,
// spread wider: 2.25 to 2.80 at 5,000 and 2.13 to 2.98 at 20,000 (8 of 42 over 2.8, none
// over 3; 30 to 37 ms against 11 to 17 ms in three of them). In instructions (callgrind, 30 opens at 5,000):
// the paint 714 M to 569 M, the window's controls made 256 M to 207 M, the table's geometry
// 85 M to 46 M. The grid lines of a paint are drawn after its cells in one call, not two
// lines and two pens a cell; a heading's size is measured once for every list, not once for
// each (fonts changing while the window is made had every heading measured again); the key
// is made with its heading hidden; a name cut to dots keeps its cut for the width it was
// cut at, so a repaint, and here the same names opened again, shapes it no more (the cut
// was 4 % of an open).
//
// Between two operations the benchmark lets the event loop run (`idle`), as it does between
// two things a user does: the window paints, and a list lets go of the rows it replaced.
// An operation is timed without the paint that follows it, which BM_ListPaint times on its
// own; the portfolio switch is timed with it, since the source list has the window paint at
// once when its choice changes.
//
// Each run of an operation is preceded by its own plain read, made after the run's
// preparation, so that the read and the operation find the machine, its caches and the
// database's pages alike; "ms", "read_ms" and "ratio" are the medians over the runs: on a
// machine whose speed comes and goes, medians of runs taken side by side are what stays put.
// "ratio_warm" sets the operation against the best of five warm reads made before the runs:
// a stricter yardstick, since a read straight after a refill of 20,000 rows is slower.
//
// Figures of 17 Dec 2026, RelWithDebInfo, 8-core virtual machine, load 1.5 to 2 (three runs
// of the whole benchmark, means). "Before" is the first version on the model/view lists, under
// a load of 15 to 20 (so its times are high; its ratios carry over better), with one read per
// operation. On another machine of the same size the same day, before each run's records
// were freed early, the fills of 20,000 took 165 to 193 ms; here they took 300 to 400 ms until
// that change: the difference was the page faults of the records.
//
//   operation                      ms before  ratio   ms now  ratio  ratio_warm  (read_ms now)
//   ListFill/5000                      330     4.07     19.1   1.83     1.95       (10.6)
//   ListFill/20000                    1730     3.66      187   1.51     1.65      (125)
//   SearchKeystroke/5000               180     2.58      7.1   1.39     1.60        (5.1)
//   SearchKeystroke/20000              819     2.50      147   1.33     1.42      (110)
//   HeaderSort/5000                    5.6     0.15      1.6   0.15     0.15       (10.4)
//   HeaderSort/20000                    32     0.09      5.4   0.05     0.05      (106)
//   ListPaint/5000                       -        -      1.3      -        -
//   SwitchToPortfolio/5000              96     3.33      7.1   2.74     3.64        (2.6)   with its paint
//   SwitchToPortfolio/20000            188     7.17     11.7   1.32     5.07        (8.9)   with its paint
//   RefillAfterSaveToLibrary/5000      268     3.09     24.1   1.92     2.22       (12.6)
//   RefillAfterSaveToLibrary/20000    1531     3.01      210   1.56     1.69      (136)
//   OpenStock/5000                     212        -     24.2      -        -
//   OpenStock/20000                    147        -     23.5      -        -
//   ReviewWindow/5000                  572     2.06     18.4   2.91     3.62        (6.4)   with its paint
//   ReviewWindow/20000                 546     0.33     18.9   2.71     3.31        (7.0)   with its paint
//   StartUp/20000 extra_ms            1182        -      218      -        -       (189 to 244 over runs)
//   StartUp/20000 rss_mb               123        -      124      -        -
//
// The warm reads of a portfolio or of the review's 1,000 rows take 2.5 to 5 ms, which the
// window's own paint and making (some 5 ms of the review, whatever its rows) outweigh: against
// them the switch and the review come to 3 to 5.
//
// Where the time went: a stock row takes its six record lines from the record's bytes in one
// pass and makes strings only for the cells it fills; the list's texts are read as their
// stored bytes and decoded here (the driver's conversion to UTF-16 was a tenth of a switch);
// the rows are made on the pool's threads in runs of 64 while the query reads on, and each
// run's records are freed as soon as its rows are made, so the next records reuse the memory
// (held at once, a library's records cost a page fault apiece on every fill); SQLite
// keeps up to 32 MB of the library's pages, so a refill reads no file; replaced rows are
// freed on the GUI thread after the repaint (freed on another thread they contended with the
// next fill for the allocator), and a list of 10,000 rows or more gives that memory back to
// the system (which is why a switch in the library of 20,000 pays more page faults than in
// the one of 5,000); each cell text is laid out once in its font, and fitting, decimal
// alignment and drawing read that one layout, so a repaint shapes nothing; headings are
// measured once per text. The review keeps of each record only the 25 lines its row reads,
// sliced from the stored bytes on the pool's threads, writes each cell once, finds the
// height of a figure cell without a layout where no line wraps, and measures exactly only
// the names that could be the widest. Opening a stock builds the analysis form with each tab
// caption measured once, list rows put in whole and fonts made once.
#include "engine/state/analysisstate.h"
#include "benchapp.h"
#include "engine/record/ssgrecord.h"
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
    }
    ~Session()
    {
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
    ssWindow* opened = nullptr;
    timed(
        state, read,
        [&] {
            delete opened;
            opened = nullptr;
            list->setListIndex(row);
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
    auto closeReviews = [] {
        QList<QPointer<PARwindow>> reviews;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* r = qobject_cast<PARwindow*>(w))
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
        },
        [&] { openReview(s.window); });
    closeReviews();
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
    // Resident memory with the window of this size open and filled.
    Session& s = session(n);
    s.window->UpdateLibraryList();
    idle();   // the window lets go of the rows it replaced, as it does once it has painted
    state.counters["rss_mb"] = residentKb() / 1024.0;
}

} // namespace

// First, so its resident memory is that of a program that opened the library and nothing else.
BENCHMARK(BM_StartUp)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ListFill)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystroke)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeaderSort)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByName)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ListPaint)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchToPortfolio)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchBackToLibrary)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FirstSearchKey)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SwitchToPortfolioGap)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RefillAfterSaveToLibrary)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenStock)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ReviewWindow)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
