// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/store/recordreads.h"

#include "engine/store/listsql.h"

#include "engine/core/sqlconnection.h"
#include "engine/core/parallel.h"
#include "engine/core/dialogs.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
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
// The stored texts (UTF-8) of the ticked stocks that have a row, in list order; each stock
// without one has its message. A review of a thousand stocks reads them in one statement,
// not one each; an ID that is no number has no row.
std::vector<QByteArray> reviewTexts(const Store& store, const QStringList& tickedIds, const QString& column)
{
    if (tickedIds.isEmpty())
        return {};
    std::vector<std::optional<qint64>> ids;
    ids.reserve(size_t(tickedIds.size()));
    QStringList numbers;
    numbers.reserve(tickedIds.size());
    for (const QString& id : tickedIds) {
        bool ok = false;
        const qint64 n = id.trimmed().toLongLong(&ok);
        ids.push_back(ok ? std::optional<qint64>(n) : std::nullopt);
        if (ok)
            numbers << QString::number(n);
    }
    // The record as its bytes: they are split as they are, and decoded only where shown.
    QSqlQuery q = store.db.select(QStringLiteral("SELECT ID, %1 FROM Stocks WHERE ID IN (SELECT value FROM json_each(?))").arg(column),
                                  {QLatin1Char('[') + numbers.join(QLatin1Char(',')) + QLatin1Char(']')});
    if (!q.isActive()) {
        if (store.displayDatabaseError)
            store.displayDatabaseError(false);
        store.db.clearError();
        return {};
    }
    QHash<qint64, QByteArray> texts;
    texts.reserve(numbers.size());
    while (q.next())
        texts.insert(q.value(0).toLongLong(), q.value(1).toByteArray());
    q.finish();

    std::vector<QByteArray> found;
    found.reserve(size_t(tickedIds.size()));
    for (const std::optional<qint64>& id : ids) {
        const auto text = id ? texts.constFind(*id) : texts.constEnd();
        if (text == texts.constEnd()) {
            store.dialogs.message(kRecordNotFound, DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning);
            continue;
        }
        found.push_back(*text);
    }
    return found;
}
} // namespace

std::vector<SSGRecord> ReviewRecords(const Store& store, const QStringList& tickedIds)
{
    const std::vector<QByteArray> texts = reviewTexts(store, tickedIds, QStringLiteral("CAST(SSG AS BLOB)"));
    // Split in place (a record is large to move), many at once.
    std::vector<SSGRecord> table(texts.size());
    parallel::forEach(qsizetype(texts.size()), 32,
                      [&](qsizetype i) { parseRecordText(QString::fromUtf8(texts[size_t(i)]), table[size_t(i)]); });
    return table;
}

std::vector<review::ReviewRecord> ReviewLines(const Store& store, const QStringList& tickedIds)
{
    // The lines are found in the database, so only they come out of it.
    const bool inDatabase = listsql::Register(store.db);
    std::vector<QByteArray> texts =
        reviewTexts(store, tickedIds, inDatabase ? QStringLiteral("review_lines(SSG)") : QStringLiteral("CAST(SSG AS BLOB)"));
    std::vector<review::ReviewRecord> table(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        table[i] = inDatabase ? review::ReviewRecord::fromLines(std::move(texts[i])) : review::ReviewRecord::fromText(std::move(texts[i]));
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
