// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/store/recordreads.h"

#include "engine/core/sqlconnection.h"
#include "engine/core/parallel.h"
#include "engine/core/dialogs.h"

#include <QHash>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QThreadPool>
#include <algorithm>
#include <charconv>
#include <atomic>
#include <memory>
#include <optional>
#include <sqlite3.h>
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
    t.json.reserve(tickedIds.size() * 8 + 2);
    t.json += QLatin1Char('[');
    for (const QString& id : tickedIds) {
        bool ok = false;
        const qint64 n = QStringView(id).trimmed().toLongLong(&ok);
        t.ids.push_back(ok ? std::optional<qint64>(n) : std::nullopt);
        if (!ok)
            continue;
        if (t.numbers++ > 0)
            t.json += QLatin1Char(',');
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        t.json += QLatin1StringView(digits, end - digits);
    }
    t.json += QLatin1Char(']');
    return t;
}

// Calls row(id, bytes) for each row of the ticked stocks, read in one statement, not one
// each, with its record as its stored bytes: they are split as they are, and decoded only where
// shown. `row` gives false to read no more. False once a failed read is shown.
template <typename Row>
bool readTicked(const Store& store, const Ticked& ticked, Row row)
{
    static constexpr char kSql[] = "SELECT ID, CAST(SSG AS BLOB) FROM Stocks WHERE ID IN (SELECT value FROM json_each(?))";
    const auto told = [&store] {
        if (store.displayDatabaseError)
            store.displayDatabaseError(false);
        store.db.clearError();
        return false;
    };
    // Straight from SQLite: through the driver, each row's record is copied twice more.
    sqlite3* db = SqliteHandleOf(store.db);
    if (!db) {
        store.db.select(QString::fromLatin1(kSql), {ticked.json});   // it keeps why it cannot
        return told();
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, kSql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        store.db.recordHandleError();
        return told();
    }
    const auto finishing = qScopeGuard([statement] { sqlite3_finalize(statement); });
    const QByteArray json = ticked.json.toUtf8();
    sqlite3_bind_text(statement, 1, json.constData(), int(json.size()), SQLITE_STATIC);
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 1));
        if (!row(sqlite3_column_int64(statement, 0), bytes ? QByteArray(bytes, sqlite3_column_bytes(statement, 1)) : QByteArray()))
            return true;
    }
    if (step == SQLITE_DONE)
        return true;
    // A read cut short is no review of the ticked stocks: it is told as a failed one.
    store.db.recordHandleError();
    return told();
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
    std::vector<QByteArray> texts;
    texts.reserve(size_t(ticked.numbers));
    QHash<qint64, qsizetype> rowOf;
    rowOf.reserve(ticked.numbers);
    if (!readTicked(store, ticked, [&](qint64 id, QByteArray bytes) {
            rowOf.insert(id, qsizetype(texts.size()));
            texts.push_back(std::move(bytes));
            return true;
        }))
        return {};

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
// reads the next ones, a run of rows at a time. The finishing thread splits itself every run
// no thread has taken by then and waits only for those taken, so a busy machine that starts a
// thread late costs no more than splitting in line. Shared with the threads, which may come
// after the read is finished: a late one finds its run taken and touches nothing else.
struct SplitRuns {
    static constexpr qsizetype kRun = 64;
    explicit SplitRuns(qsizetype runs) : taken(new std::atomic<bool>[size_t(runs)]), count(runs)
    {
        for (qsizetype run = 0; run < runs; ++run)
            taken[size_t(run)] = true;
    }
    std::unique_ptr<std::atomic<bool>[]> taken;   // each run no thread may split yet is taken
    const qsizetype count;
    std::atomic<qsizetype> end{0};   // the rows read, set before the last run is begun
    std::atomic<int> busy{0};        // threads between taking a run and finishing it
    std::vector<QByteArray>* texts = nullptr;   // valid while a run is left
    std::vector<review::ReviewRecord>* table = nullptr;
    const SplitRun* made = nullptr;

    void split(qsizetype run)
    {
        const qsizetype from = run * kRun, to = std::min((run + 1) * kRun, end.load());
        for (qsizetype i = from; i < to; ++i)
            (*table)[size_t(i)] = review::ReviewRecord::fromText(std::move((*texts)[size_t(i)]));
        if (*made && from < to)
            (*made)(from, to, table->data() + from);
    }
    // On a pool thread.
    void help(qsizetype run)
    {
        busy.fetch_add(1);
        if (!taken[size_t(run)].exchange(true))
            split(run);
        if (busy.fetch_sub(1) == 1)
            busy.notify_all();
    }
    // The runs no thread has begun split here, or with `split` false left unsplit; then the
    // wait for those begun. No thread touches the rows after it.
    void finish(bool split)
    {
        for (qsizetype run = 0; run < count; ++run)
            if (!taken[size_t(run)].exchange(true) && split)
                this->split(run);
        for (int b; (b = busy.load()) != 0;)
            busy.wait(b);
    }
};

} // namespace

struct ReviewRead::State {
    SplitRun made;
    std::vector<QByteArray> texts;
    std::vector<review::ReviewRecord> read;
    std::vector<qsizetype> readRows;
    std::shared_ptr<SplitRuns> runs;
    bool finished = true;
};

ReviewRead::ReviewRead(const Store& store, const QStringList& tickedIds, SplitRun made) : m(std::make_unique<State>())
{
    m->made = std::move(made);
    if (tickedIds.isEmpty())
        return;
    const Ticked ticked = tickedOf(tickedIds);
    // An ID has one row at most: the vectors never grow while a thread splits into them.
    const size_t most = size_t(ticked.numbers);
    m->texts.resize(most);
    m->read.resize(most);
    QHash<qint64, qsizetype> rowOf;
    rowOf.reserve(ticked.numbers);
    // Copied out of the database and split beside the read, the records cost less than split
    // in there, where no other thread can share the work.
    constexpr qsizetype kRun = SplitRuns::kRun;
    m->runs = std::make_shared<SplitRuns>((qsizetype(most) + kRun - 1) / kRun);
    SplitRuns& runs = *m->runs;
    runs.end = qsizetype(most);
    runs.texts = &m->texts;
    runs.table = &m->read;
    runs.made = &m->made;
    m->finished = false;
    QThreadPool* pool = QThreadPool::globalInstance();
    const auto begin = [&](qsizetype run) {
        runs.taken[size_t(run)] = false;
        pool->start([r = m->runs, run] { r->help(run); });
    };
    qsizetype rows = 0;
    if (!readTicked(store, ticked, [&](qint64 id, QByteArray bytes) {
            if (size_t(rows) >= most)
                return false;
            rowOf.insert(id, rows);
            m->texts[size_t(rows)] = std::move(bytes);
            if (++rows % kRun == 0)
                begin(rows / kRun - 1);
            return true;
        })) {
        // No thread splits into rows that are no review.
        runs.finish(false);
        m->finished = true;
        return;
    }
    runs.end = rows;
    if (rows % kRun != 0)
        begin(rows / kRun);
    m->readRows.reserve(size_t(tickedIds.size()));
    inListOrder(store, ticked, rowOf, [&](qsizetype row) { m->readRows.push_back(row); });
}

ReviewRead::~ReviewRead()
{
    if (!m->finished)
        m->runs->finish(false);
}

const std::vector<qsizetype>& ReviewRead::readRows() const
{
    return m->readRows;
}

std::vector<review::ReviewRecord> ReviewRead::finish()
{
    std::vector<review::ReviewRecord> table;
    if (m->finished)
        return table;
    m->runs->finish(true);
    m->finished = true;
    table.reserve(m->readRows.size());
    for (const qsizetype row : m->readRows)
        table.push_back(m->read[size_t(row)]);
    return table;
}

std::vector<review::ReviewRecord> ReviewLines(const Store& store, const QStringList& tickedIds)
{
    return ReviewRead(store, tickedIds).finish();
}

std::vector<SSGRecord> ComparisonRecords(const Store& store, const QStringList& tickedIds)
{
    std::vector<SSGRecord> table = readTable(store, tickedIds, kComparisonStocks);
    if (tickedIds.size() > kComparisonStocks)
        store.dialogs.message(kFirstFiveOnly, DialogButton::Ok, DialogButton::Ok, MessageIcon::Information);
    return table;
}

} // namespace librarystore
