// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The order of portfolios and investment portfolios in the source list, as the portfolio
// order dialog reads and saves it.

#include "engine/store/portfoliostore.h"

#include <QList>
#include <QString>

namespace librarystore {

struct OrderRow {
    qint64 id = 0;
    QString name;
};

struct OrderList {
    QList<OrderRow> rows;
    // True when the order table was empty and the rows came from the list table itself;
    // saving then creates the order rows.
    bool fromListTable = false;
};

// The rows in ascending SortOrder, or in table order from the list table when the order table
// has no row.
OrderList ReadPortfolioOrder(const Store& store, PortfolioKind kind);

// Writes SortOrder 1..n in the given order for both lists in one change. A missing order row
// is created for a portfolio that still exists; a portfolio deleted meanwhile gets none.
bool SavePortfolioOrder(const Store& store, const OrderList& portfolios, const OrderList& investments);

} // namespace librarystore
