// SPDX-License-Identifier: GPL-3.0-or-later
// Filling the stock list and the holdings list: the rows of the chosen source that match the
// search text, laid down in the list's sort order, with the count line and the totals below.
#include "library/librarywindow.h"

#include "app/app.h"
#include "core/sqlconnection.h"
#include "app/symbolsearch.h"
#include "controls/kinds/formlabel.h"
#include "controls/sourcelist/librarylistbox.h"
#include "controls/toolbars/librarytoolbar.h"
#include "library/lists/averagesline.h"
#include "library/lists/holdingvalues.h"
#include "library/lists/listrows.h"
#include "library/lists/listrules.h"
#include "controls/lists/rowlist.h"
#include "library/store/idlist.h"
#include "library/store/portfoliostore.h"

#include <QLineEdit>
#include <QSqlQuery>
#include <utility>
#include <vector>

namespace {

// Selects the rows of a table whose ticker begins with, or whose name contains, the search
// text; restricted to the listed IDs when `ids` is given.
QSqlQuery selectMatching(SqlConnection& db, const QString& table, const QString& search, const QList<qint64>* ids)
{
    const QString term = symbolsearch::LikeEscaped(search.toUpper());
    const QString columns = table == QLatin1String("Investments") ? librarylists::HoldingListColumns()
                                                                   : librarylists::StockListColumns();
    QString sql = QStringLiteral("SELECT %2 FROM %1 WHERE (UPPER(StockTicker) LIKE ? ESCAPE '\\' "
                                 "OR UPPER(Name) LIKE ? ESCAPE '\\')").arg(table, columns);
    QVariantList values{term + QLatin1Char('%'), QLatin1Char('%') + term + QLatin1Char('%')};
    if (ids) {
        // One bound array of IDs, so no list is too long for one statement; the rows are
        // found by their key, not by a scan of the table.
        QStringList parts;
        for (qint64 id : *ids)
            parts << QString::number(id);
        sql += QStringLiteral(" AND ID IN (SELECT value FROM json_each(?))");
        values << QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    return db.select(sql, values);
}

} // namespace

void LibraryWindow::UpdateLibraryList()
{
    // An edit under way is stored before the rows are read again.
    for (RowListView* list : {m_StockLibrary, m_lbInvestments})
        if (list->editingRow() >= 0)
            list->finishEdit();
    App* app = App::instance();
    if (!app || !app->StocksDB) {
        PopulateListBox(m_StockLibrary, nullptr);
        return;
    }
    SqlConnection& db = *app->StocksDB;
    const QString search = m_DWsearchfield1->text();
    const int s = m_libraryList->SelectedIndex();
    if (s < 1) {
        QSqlQuery rs = selectMatching(db, QStringLiteral("Stocks"), search, nullptr);
        PopulateListBox(m_StockLibrary, &rs);
        db.clearError();
        return;
    }
    const PortfolioRef ref = PortfolioRef::fromTag(m_libraryList->rowTag(s).toString());
    const bool invest = ref.isInvestment();
    // A source row whose portfolio is gone (or a selection past the last row) lists nothing.
    QString idList;
    if (ref.valid) {
        QSqlQuery l = db.select(QStringLiteral("SELECT IDlist FROM %1 WHERE ID = ?")
                                    .arg(invest ? QStringLiteral("InvestList") : QStringLiteral("PortfolioList")),
                                {ref.id});
        if (l.next())
            idList = l.value(0).toString();
    }
    const QList<qint64> ids = idlist::ids(idList);
    QSqlQuery rs = selectMatching(db, invest ? QStringLiteral("Investments") : QStringLiteral("Stocks"), search, &ids);
    if (invest) {
        PopulateListBox(m_lbInvestments, &rs);
    } else if (rs.isActive()) {
        PopulateListBox(m_StockLibrary, &rs);
    } else {
        m_StockLibrary->deleteAllRows();
    }
    db.clearError();
}

void LibraryWindow::DWsearchfield1_TextChanged()
{
    UpdateLibraryList();
    if (m_DWsearchfield1->text().isEmpty()) {
        m_SearchStatus->setText(QStringLiteral("Search"));
        return;
    }
    const App* app = App::instance();
    m_SearchStatus->setText(QStringLiteral("%1 of %2 Stocks")
                                .arg(m_StockLibrary->rowCount())
                                .arg(app ? app->NumberofStocks : 0));
}

QString LibraryWindow::DateSortKey(const QString& date)
{
    return librarylists::DateSortKey(date);
}

void LibraryWindow::showAverages()
{
    m_stPortTotal->setText(librarylists::CalculatePortfolioAverages(*m_StockLibrary));
    m_stPortTotal->show();
}

void LibraryWindow::PopulateListBox(RowListView* list, QSqlQuery* rows)
{
    const bool holdings = list == m_lbInvestments;
    if (list->editingRow() >= 0)
        list->finishEdit();
    m_lbInvestments->setVisible(holdings);
    m_StockLibrary->setVisible(!holdings);
    m_stPortTotal->hide();

    std::vector<ListRow> filled;
    librarylists::StockRowBuilder stockRows;
    if (rows && rows->isActive()) {
        while (rows->next()) {
            if (holdings) {
                librarylists::HoldingColumns h;
                h.id = rows->value(0).toLongLong();
                h.ticker = rows->value(1).toString();
                h.name = rows->value(2).toString();
                h.shares = rows->value(3).toString();
                h.cost = rows->value(4).toString();
                h.price = rows->value(5).toString();
                h.priceDate = rows->value(6).toString();
                h.ssgId = rows->value(7).toLongLong();
                filled.push_back(librarylists::HoldingRowOf(h));
            } else {
                const auto text = [&](int column) { return QString::fromUtf8(rows->value(column).toByteArray()); };
                librarylists::StockColumns c;
                c.id = rows->value(0).toLongLong();
                c.ticker = text(1);
                c.name = text(2);
                c.updateDate = text(3);
                c.price = text(4);
                c.priceDate = text(5);
                stockRows.add(std::move(c), rows->value(6).toByteArray());
            }
        }
    }
    if (!holdings)
        filled = stockRows.take();
    m_filling = true;
    list->setRows(std::move(filled));
    resort(list);
    m_filling = false;
    if (holdings)
        showPortTotal(librarylists::FillHoldingTotals(*list));
    else if (m_libraryList->SelectedIndex() != 0)
        showAverages();

    const int s = m_libraryList->SelectedIndex();
    const App* app = App::instance();
    m_stBottomStatus->setText(s == 0 ? QStringLiteral("%1 stocks in the library").arg(app ? app->NumberofStocks : 0)
                                     : QStringLiteral("Displaying %1 stocks in portfolio").arg(list->rowCount()));
    m_stBottomStatus->show();
    // A refill drops the ticks and the selection: the stock commands have nothing to act on.
    librarylists::ToolbarStates none;
    none.deleteStock = none.updateData = none.web = false;
    applyStates(none);
}

void LibraryWindow::resort(RowListView* list)
{
    const bool stocks = list == m_StockLibrary;
    const librarylists::SortState& state = stocks ? m_stockSort : m_holdingSort;
    if (state.column() >= 0)
        list->listModel()->sort(state.column(), state.order());
}

void LibraryWindow::ListRowsChanged(RowListView* list)
{
    m_filling = true;
    resort(list);
    m_filling = false;
}
