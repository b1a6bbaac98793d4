// SPDX-License-Identifier: GPL-3.0-or-later
#include "listchecks.h"

#include "controls/lists/rowlist.h"
#include "engine/core/numtext.h"
#include "library/librarywindow.h"
#include "library/lists/holdingvalues.h"
#include "support/librarywindowaccess.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <cmath>

namespace monkeychecks {

namespace {

using Stored = QHash<qint64, QStringList>;

Stored readRows(QSqlDatabase& db, const QString& sql)
{
    Stored rows;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (q.exec(sql))
        while (q.next()) {
            QStringList values;
            for (int i = 1; i < q.record().count(); ++i)
                values << q.value(i).toString();
            rows.insert(q.value(0).toLongLong(), values);
        }
    return rows;
}

struct Column {
    int cell;             // of the list
    int stored;           // of the stored values
    const char* caption;
};

QString compare(const RowListView& list, const char* listName, int idColumn, const Stored& stored,
                const QList<Column>& columns)
{
    for (int r = 0; r < list.rowCount(); ++r) {
        const QVariant tag = list.cellTag(r, idColumn);
        if (!tag.isValid())
            continue;
        const qint64 id = tag.toLongLong();
        const auto it = stored.constFind(id);
        if (it == stored.constEnd())
            return QStringLiteral("row %1 of the %2 (\"%3\") carries ID %4, which names no stored row")
                .arg(r).arg(QLatin1String(listName), list.cell(r, 0)).arg(id);
        for (const Column& c : columns)
            if (list.cell(r, c.cell) != it->value(c.stored))
                return QStringLiteral("row %1 of the %2 shows %3 \"%4\", the stored row of its ID %5 holds \"%6\"")
                    .arg(r).arg(QLatin1String(listName), QLatin1String(c.caption), list.cell(r, c.cell).left(60))
                    .arg(id).arg(it->value(c.stored).left(60));
    }
    return {};
}

} // namespace

QString checkLibraryLists(LibraryWindow* window, const QString& libraryFile)
{
    if (!window || !window->isVisible())
        return {};
    RowListView* stocks = Lib(window).StockLibrary();
    RowListView* holdings = Lib(window).lbInvestments();
    const bool stocksShown = stocks && stocks->isVisible() && stocks->rowCount() > 0;
    const bool holdingsShown = holdings && holdings->isVisible() && holdings->rowCount() > 0;
    if (!stocksShown && !holdingsShown)
        return {};
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("monkeylists"));
        db.setDatabaseName(libraryFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            problem = QStringLiteral("the library %1 does not open").arg(libraryFile);
        } else if (stocksShown) {
            const Stored stored = readRows(db, QStringLiteral("SELECT ID, StockTicker, Name, UpdateDate, Price, PriceDate FROM Stocks"));
            problem = compare(*stocks, "stock list", 0, stored,
                              {{0, 0, "the ticker"}, {1, 1, "the name"}, {2, 2, "the update date"}, {3, 3, "the price"},
                               {4, 4, "the price date"}});
        } else {
            using namespace librarylists::holdingcol;
            const Stored stored = readRows(db, QStringLiteral("SELECT ID, StockTicker, Name, Shares, Cost, Price, PriceDate FROM Investments"));
            problem = compare(*holdings, "holdings list", Name, stored,
                              {{Ticker, 0, "the ticker"}, {Name, 1, "the name"}, {Quantity, 2, "the shares"},
                               {UnitCost, 3, "the unit cost"}, {SharePrice, 4, "the price"}, {Date, 5, "the price date"}});
            // The value is the shown shares at the shown price, to the cent.
            for (int r = 0; problem.isEmpty() && r < holdings->rowCount(); ++r) {
                const double want = numtext::num(holdings->cell(r, SharePrice)) * numtext::num(holdings->cell(r, Quantity));
                if (std::fabs(numtext::num(holdings->cell(r, Value)) - want) > 0.0051 + 1e-12 * std::fabs(want))
                    problem = QStringLiteral("row %1 of the holdings list shows the value %2 for %3 shares at %4")
                                  .arg(r).arg(holdings->cell(r, Value), holdings->cell(r, Quantity), holdings->cell(r, SharePrice));
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("monkeylists"));
    return problem;
}

} // namespace monkeychecks
