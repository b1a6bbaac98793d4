// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/store/orderrows.h"

#include "engine/core/sqlconnection.h"

#include <QSqlQuery>

namespace librarystore {

namespace {

// Loads and stores the order in which both kinds of portfolio are listed. ReadPortfolioOrder notes
// in fromListTable where its rows came from, and writeOrder later uses that flag to choose its
// statement, so a list must be saved with the flag it was read with. A row's place in the list
// becomes its SortOrder; the old number is not kept.
struct OrderTables {
    QString list, order;
};

OrderTables tablesFor(PortfolioKind kind)
{
    if (kind == PortfolioKind::Investment)
        return {QStringLiteral("InvestList"), QStringLiteral("iListOrder")};
    return {QStringLiteral("PortfolioList"), QStringLiteral("ListOrder")};
}

QList<OrderRow> readRows(SqlConnection& db, const QString& sql)
{
    QList<OrderRow> rows;
    QSqlQuery q = db.select(sql);
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toString()});
    return rows;
}

void writeOrder(SqlConnection& db, PortfolioKind kind, const OrderList& list)
{
    const OrderTables t = tablesFor(kind);
    // Updates an existing order row; creates one only for a portfolio that still exists.
    QSqlQuery q = db.prepare(QStringLiteral("INSERT INTO %1 (ID, PortfolioName, SortOrder) "
                                            "SELECT ID, PortfolioName, ? FROM %2 WHERE ID = ? "
                                            "ON CONFLICT(ID) DO UPDATE SET SortOrder = excluded.SortOrder")
                                 .arg(t.order, t.list));
    // Rows read from the order table need no insert. For one deleted since, this update matches
    // nothing and does not bring it back.
    QSqlQuery update = db.prepare(QStringLiteral("UPDATE %1 SET SortOrder = ? WHERE ID = ?").arg(t.order));
    qint64 position = 0;
    for (const OrderRow& row : list.rows) {
        QSqlQuery& statement = list.fromListTable ? q : update;
        // Both statements take the position first and the ID second, so the same binds serve
        // either; three rows get 1, 2 and 3.
        statement.bindValue(0, ++position);
        statement.bindValue(1, row.id);
        if (!db.run(statement))
            return;
    }
}

} // namespace

OrderList ReadPortfolioOrder(const Store& store, PortfolioKind kind)
{
    const OrderTables t = tablesFor(kind);
    OrderList out;
    out.rows = readRows(store.db, QStringLiteral("SELECT ID, PortfolioName FROM %1 ORDER BY SortOrder").arg(t.order));
    if (out.rows.isEmpty()) {
        out.fromListTable = true;
        out.rows = readRows(store.db, QStringLiteral("SELECT ID, PortfolioName FROM %1").arg(t.list));
    }
    return out;
}

bool SavePortfolioOrder(const Store& store, const OrderList& portfolios, const OrderList& investments)
{
    // Two empty lists count as saved, without opening a change.
    if (portfolios.rows.isEmpty() && investments.rows.isEmpty())
        return true;
    Change change(store);
    writeOrder(store.db, PortfolioKind::Portfolio, portfolios);
    writeOrder(store.db, PortfolioKind::Investment, investments);
    return change.commit();
}

} // namespace librarystore
