// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/store/portfoliostore.h"

#include "engine/record/ssgrecord.h"
#include "engine/core/sqlconnection.h"
#include "engine/core/numtext.h"
#include "engine/core/dialogs.h"
#include "engine/store/idlist.h"
#include "engine/store/recordreads.h"

#include <QSqlQuery>

namespace {

// Keeps portfolios and holdings, where membership is a list of IDs stored as text in a list row
// and the display order sits in a second table under the same ID. Operations on an existing row
// first turn the tag or ID text into a number and give up if it is not one. Those that write then
// open a Change, read the lists they need, write them back whole and finish with commit; leaving
// without commit drops the change. The functions in steps open no change, so their caller must
// hold one.
struct Tables {
    QString list;   // PortfolioList or InvestList
    QString order;  // ListOrder or iListOrder
};

// The names go into the SQL text through arg(), since a bound parameter can stand for a value but
// not for a table.
Tables tablesOf(PortfolioKind kind)
{
    if (kind == PortfolioKind::Investment)
        return {QStringLiteral("InvestList"), QStringLiteral("iListOrder")};
    return {QStringLiteral("PortfolioList"), QStringLiteral("ListOrder")};
}

// A row ID given as decimal text; nullopt for anything else.
std::optional<qint64> rowId(const QString& text)
{
    const QList<qint64> ids = idlist::ids(text);
    // The number must print back as exactly the same text, so "12" is accepted while "012" or "12
    // " is not, and a text holding several IDs fails on the count.
    if (ids.size() != 1 || QString::number(ids.first()) != text)
        return std::nullopt;
    return ids.first();
}

// An empty list is still a value; nullopt means no row was found. As found starts out false, a
// read that never sets it also ends here, so callers such as DeleteSSGfromPortfolio ask
// change.ok() before they take nullopt for a missing row.
std::optional<QString> readList(SqlConnection& db, const QString& table, qint64 id)
{
    bool found = false;
    const QString list = store::text(db, QStringLiteral("SELECT IDlist FROM %1 WHERE ID = ?").arg(table), {id}, &found);
    if (!found)
        return std::nullopt;
    return list;
}

// Replaces the whole list, so the new text must be built from a list read in the same change, or a
// member added in between would be lost. To SQLite, an UPDATE that matches no row is not an error.
bool writeList(SqlConnection& db, const QString& table, qint64 id, const QString& list)
{
    return db.exec(QStringLiteral("UPDATE %1 SET IDlist = ? WHERE ID = ?").arg(table), {list, id});
}

bool rowExists(SqlConnection& db, const QString& table, qint64 id)
{
    bool found = false;
    store::scalar(db, QStringLiteral("SELECT 1 FROM %1 WHERE ID = ?").arg(table), {id}, &found);
    return found;
}

std::optional<qint64> newList(const Store& store, PortfolioKind kind)
{
    const Tables t = tablesOf(kind);
    SqlConnection& db = store.db;
    Change change(store);
    // The number of order rows serves as the last place taken. With 3 order rows and 2 lists
    // without one, those two get 4 and 5, and the new list gets 6.
    qint64 order = store::scalar(db, QStringLiteral("SELECT COUNT(*) from %1").arg(t.order));
    // Every SortOrder below builds on this count, so nothing is inserted after a failed read.
    if (!change.ok())
        return change.fail(), std::nullopt;

    // Lists without an order row would drop out of view once the order table has rows.
    QList<std::pair<qint64, QString>> unplaced;
    {
        // The rows are collected first and inserted after the query has gone, so the order table
        // is not written while a select on it is still open.
        QSqlQuery q = db.select(QStringLiteral("SELECT ID, PortfolioName FROM %1 WHERE ID NOT IN (SELECT ID FROM %2) ORDER BY ID")
                                    .arg(t.list, t.order));
        while (q.next())
            unplaced.append({q.value(0).toLongLong(), q.value(1).toString()});
    }
    for (const auto& [id, name] : unplaced)
        db.insertRecord(t.order, {QStringLiteral("ID"), QStringLiteral("PortfolioName"), QStringLiteral("SortOrder")},
                        {id, name, ++order});

    const QString untitled = QStringLiteral("Untitled");
    db.insertRecord(t.list, {QStringLiteral("PortfolioName"), QStringLiteral("IDlist")}, {untitled, QStringLiteral("")});   // an empty list, not NULL
    // Taken before the next insert, which would set a last ID of its own. The order row must carry
    // the list row's ID, as the two are matched by it.
    const qint64 id = db.lastInsertId();
    db.insertRecord(t.order, {QStringLiteral("ID"), QStringLiteral("PortfolioName"), QStringLiteral("SortOrder")},
                    {id, untitled, order + 1});
    if (!change.commit())
        return std::nullopt;
    return id;
}

} // namespace

// "12i" gives an investment portfolio with ID 12, "12" a plain one. The kind is set before the
// number is checked, so "i" alone yields an invalid ref that still says Investment with ID 0;
// check valid before using the ID.
PortfolioRef PortfolioRef::fromTag(const QString& tag)
{
    PortfolioRef ref;
    QString idText = tag;
    if (tag.endsWith(QLatin1Char('i'))) {
        ref.kind = PortfolioKind::Investment;
        idText.chop(1);
    }
    if (const auto id = rowId(idText)) {
        ref.id = *id;
        ref.valid = true;
    }
    return ref;
}

// For a valid ref this is exactly the text fromTag was given, since rowId accepts only the form
// QString::number prints.
QString PortfolioRef::tag() const
{
    return QString::number(id) + (isInvestment() ? QStringLiteral("i") : QString());
}

namespace librarystore {

std::optional<qint64> NewPortfolio(const Store& store)
{
    return newList(store, PortfolioKind::Portfolio);
}

std::optional<qint64> NewInvestment(const Store& store)
{
    return newList(store, PortfolioKind::Investment);
}

bool RenamePortfolio(const Store& store, const QString& tag, const QString& name)
{
    const PortfolioRef ref = PortfolioRef::fromTag(tag);
    if (!ref.valid)
        return false;
    const Tables t = tablesOf(ref.kind);
    Change change(store);
    store.db.exec(QStringLiteral("UPDATE %1 SET PortfolioName = ? WHERE ID = ?").arg(t.list), {name, ref.id});
    // The order table has its own copy of the name, and ReadPortfolioOrder takes the name from
    // there; without this update it would go on returning the old one.
    store.db.exec(QStringLiteral("UPDATE %1 SET PortfolioName = ? WHERE ID = ?").arg(t.order), {name, ref.id});
    return change.commit();
}

bool DeletePortfolio(const Store& store, const QString& tag)
{
    const PortfolioRef ref = PortfolioRef::fromTag(tag);
    // An investment tag is refused because its holdings must be deleted too, which
    // DeleteInvestPort does.
    if (!ref.valid || ref.isInvestment())
        return false;
    Change change(store);
    store.db.exec(QStringLiteral("DELETE FROM PortfolioList WHERE ID = ?"), {ref.id});
    store.db.exec(QStringLiteral("DELETE FROM ListOrder WHERE ID = ?"), {ref.id});
    return change.commit();
}

namespace steps {

// Three outcomes: false when a row is missing or the write fails, true with added false when the
// stock was already listed, and true with added true when the list was written.
bool addStockToPort(SqlConnection& db, qint64 portfolioId, qint64 stockId, bool* added)
{
    if (added)
        *added = false;
    const auto list = readList(db, QStringLiteral("PortfolioList"), portfolioId);
    if (!list || !rowExists(db, QStringLiteral("Stocks"), stockId))
        return false;
    const QString id = QString::number(stockId);
    if (idlist::contains(*list, id))
        return true;
    if (!writeList(db, QStringLiteral("PortfolioList"), portfolioId, idlist::appendPortfolio(*list, id)))
        return false;
    if (added)
        *added = true;
    return true;
}

std::optional<qint64> addHolding(const Store& store, qint64 investId, qint64 stockId, bool* reported)
{
    SqlConnection& db = store.db;
    *reported = false;
    // Checked before the holding is inserted, so that a missing portfolio does not leave a holding
    // that no list names.
    const auto list = readList(db, QStringLiteral("InvestList"), investId);
    if (!list)
        return std::nullopt;
    const auto stock = OpenSSGdata(store, QString::number(stockId));
    // The look-up has already told the user, so reported lets a caller know not to add a message
    // of its own.
    if (!stock) {
        *reported = true;
        return std::nullopt;
    }
    const SSGRecord record = recordColumn(stock->ssg);
    // The record's values are copied into the holding as they are now; SSGid is the link back to
    // the stock. It is bound as text, and DeleteSSGRecord also binds text when it searches by it.
    if (!db.insertRecord(QStringLiteral("Investments"),
                         {QStringLiteral("StockTicker"), QStringLiteral("Name"), QStringLiteral("Shares"),
                          QStringLiteral("Price"), QStringLiteral("PriceDate"), QStringLiteral("SSGid")},
                         {record.line(SSGRecord::TickerSymbol), record.line(SSGRecord::CompanyName), QStringLiteral("0"),
                          record.line(SSGRecord::CurrentPrice), record.line(SSGRecord::SourceDate),
                          QString::number(stockId)}))
        return std::nullopt;
    // The list takes the ID of the new holding, not that of the stock, so the same stock can be
    // held more than once.
    const qint64 holding = db.lastInsertId();
    if (!writeList(db, QStringLiteral("InvestList"), investId, idlist::appendInvestment(*list, QString::number(holding))))
        return std::nullopt;
    return holding;
}

} // namespace steps

bool AddStocktoPort(const Store& store, const QString& tag, const QString& stockId)
{
    const PortfolioRef ref = PortfolioRef::fromTag(tag);
    const auto stock = rowId(stockId);
    if (!ref.valid || ref.isInvestment() || !stock)
        return false;
    Change change(store);
    bool added = false;
    const bool listed = steps::addStockToPort(store.db, ref.id, *stock, &added);
    // The step returns false both for a missing row and for a database error; only the error takes
    // the failure path.
    if (!change.ok())
        return change.fail();
    // Gives true for a stock that was already listed and false for a missing portfolio or stock.
    if (!added)
        return listed;   // nothing to write; the change is rolled back unused
    return change.commit();
}

std::optional<qint64> AddStocktoInvest(const Store& store, const QString& tag, const QString& stockId)
{
    const PortfolioRef ref = PortfolioRef::fromTag(tag);
    const auto stock = rowId(stockId);
    if (!ref.valid || !ref.isInvestment())
        return std::nullopt;
    if (!stock) {
        // No stock has this ID; say so as a look-up of it would.
        store.dialogs.message(kRecordNotFound, DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning);
        return std::nullopt;
    }
    Change change(store);
    bool reported = false;
    const auto holding = steps::addHolding(store, ref.id, *stock, &reported);
    if (!change.ok())
        return change.fail(), std::nullopt;
    if (!holding || !change.commit())
        return std::nullopt;
    return holding;
}

bool AddDroppedStock(const Store& store, const QString& tag, const QString& dropText)
{
    // The leading number of the dropped text; a text without one gives 0, which names no stock.
    const QString stockId = numtext::dtf(numtext::num(dropText));
    // Only the kind is used here. The called function parses the tag again and checks that it is
    // valid, so an empty tag goes to AddStocktoPort and comes back false.
    if (PortfolioRef::fromTag(tag).isInvestment())
        return AddStocktoInvest(store, tag, stockId).has_value();
    return AddStocktoPort(store, tag, stockId);
}

bool DeleteSSGfromPortfolio(const Store& store, const QString& portfolioId, const QString& stockId)
{
    const auto portfolio = rowId(portfolioId);
    if (!portfolio)
        return false;
    Change change(store);
    const auto list = readList(store.db, QStringLiteral("PortfolioList"), *portfolio);
    if (!change.ok())
        return change.fail();
    if (!list)
        return false;
    // The list is written back even if it did not name the stock, so that case also succeeds once
    // the commit does.
    writeList(store.db, QStringLiteral("PortfolioList"), *portfolio, idlist::remove(*list, stockId));
    return change.commit();
}

bool DeleteSSGfromInvest(const Store& store, const QString& investId, const QString& holdingId)
{
    const auto invest = rowId(investId);
    const auto holding = rowId(holdingId);
    if (!invest || !holding)
        return false;
    Change change(store);
    const auto list = readList(store.db, QStringLiteral("InvestList"), *invest);
    if (!change.ok())
        return change.fail();
    // This test guards the DELETE below: a holding that belongs to another portfolio would
    // otherwise lose its row while the other list still names it.
    if (!list || !idlist::contains(*list, holdingId))
        return false;
    writeList(store.db, QStringLiteral("InvestList"), *invest, idlist::remove(*list, holdingId));
    store.db.exec(QStringLiteral("DELETE FROM Investments WHERE ID = ?"), {*holding});
    if (!change.commit())
        return false;
    // Runs only after a successful commit, as a change that is rolled back leaves no row removed.
    store.recount();
    return true;
}

bool DeleteSSGRecord(const Store& store, const QString& stockId)
{
    const auto stock = rowId(stockId);
    if (!stock)
        return false;
    SqlConnection& db = store.db;
    Change change(store);

    // Lists that name the stock or one of its holdings, read before anything changes.
    QStringList holdings;
    {
        QSqlQuery q = db.select(QStringLiteral("SELECT ID FROM Investments WHERE SSGid = ?"), {stockId});
        while (q.next())
            holdings << q.value(0).toString();
    }
    // Reads the whole table before writing, so no row is updated under an open select. Only lists
    // that name one of the gone IDs are written; the others keep their text unchanged, even empty
    // pieces that remove would drop.
    auto cleanLists = [&](const QString& table, const QStringList& gone) {
        QList<std::pair<qint64, QString>> lists;
        {
            QSqlQuery q = db.select(QStringLiteral("SELECT ID, IDlist FROM %1").arg(table));
            while (q.next())
                lists.append({q.value(0).toLongLong(), q.value(1).toString()});
        }
        for (const auto& [id, list] : lists) {
            // Removals build up in kept, so a list naming two of the holdings loses both and is
            // written once.
            QString kept = list;
            bool named = false;
            for (const QString& g : gone) {
                if (idlist::contains(kept, g)) {
                    named = true;
                    kept = idlist::remove(kept, g);
                }
            }
            if (named)
                writeList(db, table, id, kept);
        }
    };
    // Portfolio lists are searched for the stock's ID, investment lists for the holdings' IDs. The
    // two number ranges are separate: stock 7 and holding 7 may be unrelated, so the wrong ID
    // would remove a stranger.
    cleanLists(QStringLiteral("PortfolioList"), {stockId});
    if (!holdings.isEmpty())
        cleanLists(QStringLiteral("InvestList"), holdings);
    db.exec(QStringLiteral("DELETE FROM Investments WHERE SSGid = ?"), {stockId});
    db.exec(QStringLiteral("DELETE FROM Stocks WHERE ID = ?"), {*stock});
    if (!change.commit())
        return false;
    store.recount();
    return true;
}

bool DeleteInvestPort(const Store& store, const QString& tag)
{
    const PortfolioRef ref = PortfolioRef::fromTag(tag);
    if (!ref.valid || !ref.isInvestment())
        return false;
    SqlConnection& db = store.db;
    Change change(store);
    // Read before its row is deleted, because the holdings are found through this list alone. If
    // the row is missing the list is empty and no holding is deleted, but a leftover order row
    // still goes.
    const QString list = readList(db, QStringLiteral("InvestList"), ref.id).value_or(QString());
    db.exec(QStringLiteral("DELETE FROM InvestList WHERE ID = ?"), {ref.id});
    db.exec(QStringLiteral("DELETE FROM iListOrder WHERE ID = ?"), {ref.id});
    for (const qint64 holding : idlist::ids(list))
        db.exec(QStringLiteral("DELETE FROM Investments WHERE ID = ?"), {holding});
    return change.commit();
}

bool WriteHolding(const Store& store, const QString& holdingId, const HoldingValues& v)
{
    const auto holding = rowId(holdingId);
    if (!holding)
        return false;
    Change change(store);
    // All five columns are overwritten, so the caller must fill in the unchanged values too. The
    // ticker and the link to the stock stay as they are.
    store.db.exec(QStringLiteral("UPDATE Investments SET Name = ?, Shares = ?, Cost = ?, Price = ?, PriceDate = ? WHERE ID = ?"),
                  {v.name, v.shares, v.cost, v.price, v.priceDate, *holding});
    return change.commit();
}

// Only reads, so it opens no change. Callers need the tag's kind to know which table the returned
// IDs belong to.
std::optional<QString> ReadIDlist(const Store& store, const QString& tag)
{
    const PortfolioRef ref = PortfolioRef::fromTag(tag);
    if (!ref.valid)
        return std::nullopt;
    return readList(store.db, tablesOf(ref.kind).list, ref.id);
}

} // namespace librarystore
