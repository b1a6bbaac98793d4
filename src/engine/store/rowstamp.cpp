// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/store/rowstamp.h"

#include "engine/core/sqlconnection.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace librarystore {

// Reads the row by its ID and folds the selected columns, in the order the SELECT names them, into
// one SHA-256 digest returned as hex text. Stamps can be compared only while that list and its
// order stay the same.
QString RowStamp(SqlConnection& db, const QString& id, bool* found)
{
    QSqlQuery q = db.select(QStringLiteral("SELECT StockTicker, Name, UpdateDate, Price, PriceDate, SSG, Projection, "
                                           "Description, Notes, HighPrice, LowPrice, Yield, website FROM Stocks WHERE ID = ?"),
                            {id});
    const bool has = q.next();
    if (found)
        *found = has;
    // A query that fails ends here as well, because next() is false for it.
    if (!has)
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const int columns = q.record().count();
    for (int k = 0; k < columns; ++k) {
        // Each value with its length (or as NULL), so no two rows run together into one text.
        const QVariant v = q.value(k);
        const QByteArray bytes = v.isNull() ? QByteArray() : v.toString().toUtf8();
        // The text "AB" goes in as "2:AB", an empty text as "0:" and a null as "N", so clearing a
        // value and nulling it give different stamps.
        hash.addData(v.isNull() ? QByteArrayLiteral("N") : QByteArray::number(bytes.size()) + ':');
        hash.addData(bytes);
    }
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace librarystore
