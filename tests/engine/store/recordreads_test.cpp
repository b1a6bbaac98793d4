// SPDX-License-Identifier: GPL-3.0-or-later
// Reading stored records for the analysis window, the review and the comparison.
#include "storefixture.h"

#include "engine/store/recordreads.h"
#include "engine/store/reviewrecord.h"
#include "engine/record/ssgrecord.h"
#include "engine/core/sqlconnection.h"

#include <QSemaphore>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <mutex>
#include <sqlite3.h>

using namespace librarystore;

namespace {

class RecordReads : public StoreFixture {
protected:
    // The IDs of `count` new stocks, T0 onwards, in the order added.
    QStringList addStocks(int count)
    {
        QStringList ids;
        exec("begin transaction");
        for (int i = 0; i < count; ++i)
            ids << QString::number(addStock(QStringLiteral("T%1").arg(i)));
        exec("commit");
        return ids;
    }
};

TEST_F(RecordReads, LookUpGivesTextDescriptionAndNotesOrTheNotFoundMessage)
{
    const qint64 id = addStock("MSFT", "Microsoft");
    const auto found = OpenSSGdata(*store, QString::number(id));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->ssg, makeRecordText("MSFT", "Microsoft"));
    EXPECT_EQ(found->description, "MSFT description");
    EXPECT_EQ(found->notes, "MSFT notes");
    EXPECT_TRUE(dialogs().messages().isEmpty());

    EXPECT_FALSE(OpenSSGdata(*store, "99"));
    EXPECT_EQ(dialogs().messages(), QStringList{kRecordNotFound});
}

TEST_F(RecordReads, ColumnsFollowTheReadingRuleAndStartEmpty)
{
    // LF line ends, 600 lines: lines 1..538 filled, the rest ignored.
    QStringList lines;
    for (int i = 1; i <= 600; ++i)
        lines << QStringLiteral("v%1").arg(i);
    SSGRecord r = recordColumn(lines.join('\n'));
    EXPECT_EQ(r.line(1), "v1");
    EXPECT_EQ(r.line(538), "v538");
    EXPECT_EQ(r.line(0), "");

    // A text whose first CR LF lies beyond 538 characters but with an LF before it splits at LF.
    const QString late = QStringLiteral("a\nb\n") + QString(600, 'x') + QStringLiteral("\r\nc");
    r = recordColumn(late);
    EXPECT_EQ(r.line(1), "a");
    EXPECT_EQ(r.line(2), "b");
}

TEST_F(RecordReads, ReviewTakesEveryTickedStockWithARowInListOrder)
{
    // More stocks than the old fixed table held.
    QStringList ticked = addStocks(1005);
    ticked.insert(3, "99999");   // a stock deleted meanwhile: its message, then left out
    // A stock with a blank ticker line right after one that has it.
    exec("UPDATE Stocks SET SSG = ? WHERE ID = 5", {makeRecordText("")});

    const std::vector<SSGRecord> table = ReviewRecords(*store, ticked);
    ASSERT_EQ(table.size(), 1005u);
    EXPECT_EQ(table[0].line(SSGRecord::TickerSymbol), "T0");
    EXPECT_EQ(table[3].line(SSGRecord::TickerSymbol), "T3");
    EXPECT_EQ(table[4].line(SSGRecord::TickerSymbol), "");
    EXPECT_EQ(table[1004].line(SSGRecord::TickerSymbol), "T1004");
    EXPECT_EQ(dialogs().messages(), QStringList{kRecordNotFound});
}

TEST_F(RecordReads, TheReviewsLinesAreThoseOfTheWholeRecordForEveryStockInListOrder)
{
    // Enough stocks that the lines are split while the statement reads on; a stock ticked
    // twice, one deleted meanwhile, and records with each kind of line end.
    QStringList ticked;
    exec("begin transaction");
    for (int i = 0; i < 300; ++i) {
        QStringList lines;
        for (int n = 1; n <= SSGRecord::LastLine; ++n)
            lines << QStringLiteral("%1.%2").arg(n).arg(i);
        lines[SSGRecord::TickerSymbol - 1] = QStringLiteral("T%1").arg(i);
        const QString end = i % 3 == 0 ? QStringLiteral("\r\n") : i % 3 == 1 ? QStringLiteral("\n") : QStringLiteral("\r");
        const qint64 id = addStock(QStringLiteral("T%1").arg(i));
        exec("UPDATE Stocks SET SSG = ? WHERE ID = ?", {lines.join(end), id});
        ticked << QString::number(id);
    }
    exec("commit");
    ticked.insert(70, ticked[10]);
    ticked.insert(150, "99999");

    const std::vector<SSGRecord> whole = ReviewRecords(*store, ticked);
    const std::vector<review::ReviewRecord> lines = ReviewLines(*store, ticked);
    ASSERT_EQ(whole.size(), 301u);
    ASSERT_EQ(lines.size(), whole.size());
    int differ = 0;
    for (size_t k = 0; k < whole.size(); ++k)
        for (int n : review::ReviewRecord::kLines)
            differ += lines[k].line(n) != whole[k].line(n);
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(lines[70].line(91), "91.10");   // the stock ticked twice, again in its place
    EXPECT_EQ(dialogs().messages(), QStringList(2, QString(kRecordNotFound)));
}

// A read the database stops part way (here SQLite's interrupt) is no review of the ticked
// stocks: it is told, and the window opens on none rather than on the first few.
TEST_F(RecordReads, AReviewReadCutShortIsToldAndGivesNoRecords)
{
    QStringList ticked = addStocks(400);
    sqlite3* handle = SqliteHandleOf(db());
    ASSERT_TRUE(handle);
    for (const bool lines : {true, false}) {
        SCOPED_TRACE(lines ? "the review's lines" : "whole records");
        dialogs().clear();
        int steps = 0;
        sqlite3_progress_handler(handle, 50, [](void* count) { return ++*static_cast<int*>(count) > 40 ? 1 : 0; }, &steps);
        const size_t read = lines ? ReviewLines(*store, ticked).size() : ReviewRecords(*store, ticked).size();
        sqlite3_progress_handler(handle, 0, nullptr, nullptr);
        EXPECT_GT(steps, 40);
        EXPECT_EQ(read, 0u);
        ASSERT_EQ(dialogs().messages().size(), 1);
        EXPECT_TRUE(dialogs().messages().first().startsWith("Database Error: 9\r\n\r\n")) << dialogs().messages().first().toStdString();
    }
    // The next read is whole.
    EXPECT_EQ(ReviewLines(*store, ticked).size(), 400u);
}

// Work on the records beside the read: each record is handed over once, as it was split, with
// its place in the read; `finish` splits what no thread has begun. Nothing is handed over once
// the read is finished or gone, even when it was cut short, or dropped, with runs still
// waiting for a thread.
TEST_F(RecordReads, EveryRecordIsHandedOverOnceBesideTheReadAndNoneAfterIt)
{
    QStringList ticked = addStocks(700);
    std::reverse(ticked.begin(), ticked.end());
    ticked.insert(9, "99999");

    struct Seen {
        std::mutex lock;
        std::vector<int> times;
        std::vector<QString> tickers;
        std::atomic<bool> over{false};
        std::atomic<int> late{0};
    };
    const auto seen = std::make_shared<Seen>();
    const SplitRun made = [seen](qsizetype from, qsizetype to, const review::ReviewRecord* records) {
        if (seen->over)
            ++seen->late;
        const std::lock_guard lock(seen->lock);
        for (qsizetype i = from; i < to; ++i) {
            ++seen->times[size_t(i)];
            seen->tickers[size_t(i)] = records[i - from].line(SSGRecord::TickerSymbol);
        }
    };
    // Every thread of the pool held, or none.
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    const auto release = std::make_shared<QSemaphore>();
    const auto holdThePool = [&] {
        QSemaphore holding;
        for (int t = 0; t < threads; ++t)
            pool->start([release, &holding] {
                holding.release();
                release->acquire();
            });
        return holding.tryAcquire(threads, 10000);
    };
    const auto letThePoolGo = [&] {
        release->release(threads);
        pool->waitForDone();
    };

    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "the pool held" : "the pool free");
        seen->times.assign(size_t(ticked.size()), 0);
        seen->tickers.assign(size_t(ticked.size()), QString());
        seen->over = false;
        dialogs().clear();
        if (held)
            ASSERT_TRUE(holdThePool());
        ReviewRead reading(*store, ticked, made);
        EXPECT_EQ(dialogs().messages(), QStringList{kRecordNotFound});
        const std::vector<qsizetype> readRows = reading.readRows();
        const std::vector<review::ReviewRecord> lines = reading.finish();
        seen->over = true;
        if (held)
            letThePoolGo();
        ASSERT_EQ(lines.size(), 700u);
        ASSERT_EQ(readRows.size(), 700u);
        EXPECT_EQ(std::count(seen->times.begin(), seen->times.begin() + 700, 1), 700);
        int wrong = 0;
        for (size_t k = 0; k < lines.size(); ++k)
            wrong += seen->tickers[size_t(readRows[k])] != lines[k].line(SSGRecord::TickerSymbol);
        EXPECT_EQ(wrong, 0);
        EXPECT_TRUE(reading.finish().empty());
    }

    // Cut short, and begun and dropped, while the runs it began wait for a thread: they find
    // nothing to do once they come.
    sqlite3* handle = SqliteHandleOf(db());
    for (const bool cut : {true, false}) {
        SCOPED_TRACE(cut ? "cut short" : "dropped");
        seen->times.assign(size_t(ticked.size()), 0);
        seen->over = false;
        ASSERT_TRUE(holdThePool());
        int steps = 0;
        if (cut)
            sqlite3_progress_handler(handle, 50, [](void* count) { return ++*static_cast<int*>(count) > 120 ? 1 : 0; }, &steps);
        {
            ReviewRead reading(*store, ticked, made);
            sqlite3_progress_handler(handle, 0, nullptr, nullptr);
            EXPECT_EQ(reading.readRows().empty(), cut);
            if (cut)
                EXPECT_TRUE(reading.finish().empty());
        }
        seen->over = true;
        letThePoolGo();
        EXPECT_EQ(seen->late.load(), 0);
    }
}

// A statement the database cannot make is told as the driver tells it.
TEST_F(RecordReads, AReviewOfALibraryWithoutItsStocksTableSaysWhy)
{
    const QStringList ticked{QString::number(addStock("MSFT"))};
    exec("ALTER TABLE Stocks RENAME TO Gone");
    EXPECT_TRUE(ReviewLines(*store, ticked).empty());
    EXPECT_TRUE(ReviewRecords(*store, ticked).empty());
    EXPECT_EQ(dialogs().messages(), QStringList(2, QStringLiteral("Database Error: 1\r\n\r\nno such table: Stocks")));
}

TEST_F(RecordReads, ComparisonTakesTheFirstFiveAndSaysSoOnce)
{
    QStringList ticked;
    for (int i = 0; i < 7; ++i)
        ticked << QString::number(addStock(QStringLiteral("C%1").arg(i)));

    std::vector<SSGRecord> table = ComparisonRecords(*store, ticked);
    ASSERT_EQ(table.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(table[i].line(SSGRecord::TickerSymbol), QStringLiteral("C%1").arg(i));
    EXPECT_EQ(dialogs().messages(), QStringList{kFirstFiveOnly});

    dialogs().clear();
    table = ComparisonRecords(*store, ticked.mid(0, 5));
    EXPECT_EQ(table.size(), 5u);
    EXPECT_TRUE(dialogs().messages().isEmpty());

    // A missing stock among the first five lets the sixth in.
    dialogs().clear();
    QStringList withGap = ticked.mid(0, 6);
    withGap[1] = "424242";
    table = ComparisonRecords(*store, withGap);
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(table[4].line(SSGRecord::TickerSymbol), "C5");
    EXPECT_EQ(dialogs().messages(), (QStringList{kRecordNotFound, kFirstFiveOnly}));

    EXPECT_TRUE(ComparisonRecords(*store, {}).empty());
}

} // namespace
