// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Portfolios, investment portfolios and holdings as rows of the library database.
//
// Every operation that changes rows is one transaction whose every step is checked; a failure
// is reported through the store's database error report, which rolls the whole change back.
// A portfolio's list holds Stocks IDs, an investment portfolio's list holds Investments IDs.

#include "engine/store/store.h"

#include <QString>
#include <optional>

class SqlConnection;

enum class PortfolioKind { Portfolio, Investment };

// A source-list tag: a portfolio's ID ("12"), or an investment portfolio's ID and "i" ("12i").
struct PortfolioRef {
    PortfolioKind kind = PortfolioKind::Portfolio;
    qint64 id = 0;
    bool valid = false;      // false for an empty tag or one that is no ID

    static PortfolioRef fromTag(const QString& tag);
    QString tag() const;
    bool isInvestment() const { return kind == PortfolioKind::Investment; }
};

namespace librarystore {

// A new empty portfolio "Untitled" with its ListOrder row (SortOrder = order rows + 1).
// Portfolios that had no order row (older libraries) get theirs first, in table order, so
// none drops out of the source list. Returns the new ID.
std::optional<qint64> NewPortfolio(const Store& store);
// The same for investment portfolios (InvestList and iListOrder).
std::optional<qint64> NewInvestment(const Store& store);

// Writes the name into the list row and the order row of the tag's portfolio.
bool RenamePortfolio(const Store& store, const QString& tag, const QString& name);
// Deletes a plain portfolio's PortfolioList and ListOrder rows; its stocks stay.
bool DeletePortfolio(const Store& store, const QString& tag);

// Adds the stock to the portfolio's list unless it is there already. Nothing is added when
// the portfolio or the stock has no row. True when the list holds the stock afterwards.
bool AddStocktoPort(const Store& store, const QString& tag, const QString& stockId);
// Creates a holding of the stock (ticker, name, price and date from its record, Shares "0")
// and lists it in the investment portfolio, both in one change. Returns the holding's ID.
// A stock without a row shows the not-found message and adds nothing.
std::optional<qint64> AddStocktoInvest(const Store& store, const QString& tag, const QString& stockId);
// A stock row dropped on the source-list row with this tag: the text's leading number is the
// stock ID; the tag's kind chooses the operation.
bool AddDroppedStock(const Store& store, const QString& tag, const QString& dropText);

// Removes the stock from the portfolio's list (empty pieces go too).
bool DeleteSSGfromPortfolio(const Store& store, const QString& portfolioId, const QString& stockId);
// Removes the holding from the investment portfolio's list and deletes its row. A holding
// that the list does not name is left alone.
bool DeleteSSGfromInvest(const Store& store, const QString& investId, const QString& holdingId);
// Deletes the stock, its ID from every portfolio's list, its holdings and their IDs from every
// investment portfolio's list, so a later stock given the same ID inherits nothing.
bool DeleteSSGRecord(const Store& store, const QString& stockId);
// Deletes the investment portfolio of the tag ("12i"): its InvestList and iListOrder rows and
// every holding its list names. The holdings' stocks stay.
bool DeleteInvestPort(const Store& store, const QString& tag);

// A holding's editable columns written back from the holdings list, as the cells hold them.
struct HoldingValues {
    QString name, shares, cost, price, priceDate;
};
bool WriteHolding(const Store& store, const QString& holdingId, const HoldingValues& values);

// The stored member list of the tag's portfolio; nullopt when it has no row.
std::optional<QString> ReadIDlist(const Store& store, const QString& tag);

// The steps of the operations above, for callers that combine them in one change of their
// own (a transaction is open; nothing here begins, commits or reports).
namespace steps {
bool addStockToPort(SqlConnection& db, qint64 portfolioId, qint64 stockId, bool* added = nullptr);
std::optional<qint64> addHolding(const Store& store, qint64 investId, qint64 stockId, bool* reported);
}

} // namespace librarystore
