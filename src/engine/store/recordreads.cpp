// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/store/recordreads.h"

#include "engine/core/sqlconnection.h"
#include "engine/core/parallel.h"
#include "engine/core/dialogs.h"

#include <QHash>
#include <QRunnable>
#include <QSemaphore>
#include <QSqlQuery>
#include <QThreadPool>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace librarystore {

std::optional<StoredStock> OpenSSGdata(const Store& store, const QString& id)
{
    QSqlQuery q = store.db.select(QStringLiteral("SELECT SSG, Description, Notes FROM Stocks WHERE ID = ?"), {id});
    if (!q.isActive()) {
        // A damaged file: say so rather than claim the record is missing.
        if (store.displayDatabaseError)
            store.displayDatabaseError(false);
        store.db.clearError();
        return std::nullopt;
    }
    if (!q.next()) {
        store.dialogs.message(kRecordNotFound, DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning);
        return std::nullopt;
    }
    return StoredStock{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

SSGRecord recordColumn(const QString& text)
{
    SSGRecord r;
    parseRecordText(text, r);
    return r;
}

namespace {
std::vector<SSGRecord> readTable(const Store& store, const QStringList& ids, qsizetype limit)
{
    std::vector<SSGRecord> table;
    table.reserve(size_t(limit >= 0 ? std::min<qsizetype>(limit, ids.size()) : ids.size()));   // records are large to move
    for (const QString& id : ids) {
        if (limit >= 0 && qsizetype(table.size()) >= limit)
            break;
        if (const auto stock = OpenSSGdata(store, id))
            table.push_back(recordColumn(stock->ssg));
    }
    return table;
}
} // namespace

namespace {
// The ticked IDs as numbers (an ID that is no number has no row) and as the list the
// statement takes.
struct Ticked {
    std::vector<std::optional<qint64>> ids;   // in list order
    qsizetype numbers = 0;
    QString json;
};

Ticked tickedOf(const QStringList& tickedIds)
{
    Ticked t;
    t.ids.reserve(size_t(tickedIds.size()));
    QStringList numbers;
    numbers.reserve(tickedIds.size());
    for (const QString& id : tickedIds) {
        bool ok = false;
        const qint64 n = id.trimmed().toLongLong(&ok);
        t.ids.push_back(ok ? std::optional<qint64>(n) : std::nullopt);
        if (ok)
            numbers << QString::number(n);
    }
    t.numbers = numbers.size();
    t.json = QLatin1Char('[') + numbers.join(QLatin1Char(',')) + QLatin1Char(']');
    return t;
}

// The ID and `column` of the ticked stocks' rows, in one statement, not one each; an inactive
// query once the failure is shown.
QSqlQuery selectTicked(const Store& store, const Ticked& ticked, const QString& column)
{
    QSqlQuery q = store.db.select(QStringLiteral("SELECT ID, %1 FROM Stocks WHERE ID IN (SELECT value FROM json_each(?))").arg(column),
                                  {ticked.json});
    if (!q.isActive()) {
        if (store.displayDatabaseError)
            store.displayDatabaseError(false);
        store.db.clearError();
    }
    return q;
}

// Calls take(row) with the row read for each ticked stock, in list order; each stock without
// one has its message.
template <typename Take>
void inListOrder(const Store& store, const Ticked& ticked, const QHash<qint64, qsizetype>& rowOf, Take take)
{
    for (const std::optional<qint64>& id : ticked.ids) {
        const auto row = id ? rowOf.constFind(*id) : rowOf.constEnd();
        if (row == rowOf.constEnd()) {
            store.dialogs.message(kRecordNotFound, DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning);
            continue;
        }
        take(*row);
    }
}

// The stored texts (UTF-8) of the ticked stocks that have a row, in list order.
std::vector<QByteArray> reviewTexts(const Store& store, const QStringList& tickedIds)
{
    if (tickedIds.isEmpty())
        return {};
    const Ticked ticked = tickedOf(tickedIds);
    // The record as its bytes: they are split as they are, and decoded only where shown.
    QSqlQuery q = selectTicked(store, ticked, QStringLiteral("CAST(SSG AS BLOB)"));
    if (!q.isActive())
        return {};
    std::vector<QByteArray> texts;
    texts.reserve(size_t(ticked.numbers));
    QHash<qint64, qsizetype> rowOf;
    rowOf.reserve(ticked.numbers);
    while (q.next()) {
        rowOf.insert(q.value(0).toLongLong(), qsizetype(texts.size()));
        texts.push_back(q.value(1).toByteArray());
    }
    q.finish();

    std::vector<QByteArray> found;
    found.reserve(size_t(tickedIds.size()));
    inListOrder(store, ticked, rowOf, [&](qsizetype row) { found.push_back(texts[size_t(row)]); });
    return found;
}
} // namespace

std::vector<SSGRecord> ReviewRecords(const Store& store, const QStringList& tickedIds)
{
    const std::vector<QByteArray> texts = reviewTexts(store, tickedIds);
    // Split in place (a record is large to move), many at once.
    std::vector<SSGRecord> table(texts.size());
    parallel::forEach(qsizetype(texts.size()), 32,
                      [&](qsizetype i) { parseRecordText(QString::fromUtf8(texts[size_t(i)]), table[size_t(i)]); });
    return table;
}

namespace {

// Rows of the review's read split into their lines on the pool's threads while the statement
// reads the next ones. The reading thread splits itself what no thread has started by the
// end, so a busy machine costs no more than splitting in line.
class SplitRun : public QRunnable {
public:
    SplitRun(std::vector<QByteArray>& texts, std::vector<review::ReviewRecord>& table, qsizetype from, qsizetype to,
             QSemaphore& done)
        : m_texts(texts), m_table(table), m_from(from), m_to(to), m_done(done)
    {
        setAutoDelete(false);
    }
    void split()
    {
        for (qsizetype i = m_from; i < m_to; ++i)
            m_table[size_t(i)] = review::ReviewRecord::fromText(std::move(m_texts[size_t(i)]));
    }
    void run() override
    {
        split();
        m_done.release();
    }

private:
    std::vector<QByteArray>& m_texts;
    std::vector<review::ReviewRecord>& m_table;
    const qsizetype m_from, m_to;
    QSemaphore& m_done;
};

} // namespace

std::vector<review::ReviewRecord> ReviewLines(const Store& store, const QStringList& tickedIds)
{
    if (tickedIds.isEmpty())
        return {};
    const Ticked ticked = tickedOf(tickedIds);
    // The whole record as its bytes: copied out of the database and split beside the read, it
    // costs less than split in there, where no other thread can share the work.
    QSqlQuery q = selectTicked(store, ticked, QStringLiteral("CAST(SSG AS BLOB)"));
    if (!q.isActive())
        return {};
    // An ID has one row at most: the vectors never grow while a thread splits into them.
    const size_t most = size_t(ticked.numbers);
    std::vector<QByteArray> texts(most);
    std::vector<review::ReviewRecord> read(most);
    QHash<qint64, qsizetype> rowOf;
    rowOf.reserve(ticked.numbers);
    constexpr qsizetype kRun = 64;
    std::vector<std::unique_ptr<SplitRun>> runs;
    QSemaphore done;
    QThreadPool* pool = QThreadPool::globalInstance();
    qsizetype rows = 0;
    while (size_t(rows) < most && q.next()) {
        rowOf.insert(q.value(0).toLongLong(), rows);
        texts[size_t(rows)] = q.value(1).toByteArray();
        if (++rows % kRun == 0) {
            runs.push_back(std::make_unique<SplitRun>(texts, read, rows - kRun, rows, done));
            pool->start(runs.back().get());
        }
    }
    q.finish();
    SplitRun(texts, read, rows - rows % kRun, rows, done).split();
    int started = 0;
    for (const auto& run : runs) {
        if (pool->tryTake(run.get()))
            run->split();
        else
            ++started;
    }
    done.acquire(started);

    std::vector<review::ReviewRecord> table;
    table.reserve(tickedIds.size());
    inListOrder(store, ticked, rowOf, [&](qsizetype row) { table.push_back(read[size_t(row)]); });
    return table;
}

std::vector<SSGRecord> ComparisonRecords(const Store& store, const QStringList& tickedIds)
{
    std::vector<SSGRecord> table = readTable(store, tickedIds, kComparisonStocks);
    if (tickedIds.size() > kComparisonStocks)
        store.dialogs.message(kFirstFiveOnly, DialogButton::Ok, DialogButton::Ok, MessageIcon::Information);
    return table;
}

} // namespace librarystore
