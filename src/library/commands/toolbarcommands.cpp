// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar's stock commands: deleting the chosen stocks, the analysis of a stock, the
// review and comparison windows of the ticked stocks, and the web browser.
#include "library/librarywindow.h"

#include "app/app.h"
#include "controls/sourcelist/librarylistbox.h"
#include "controls/lists/rowlist.h"
#include "engine/store/portfoliostore.h"
#include "engine/store/recordreads.h"
#include "engine/store/store.h"
#include "reports/review/carwindow.h"
#include "reports/review/parwindow.h"
#include "web/webwindow.h"

#include <utility>
#include <vector>

// The stock IDs of the ticked rows of the list on show, in row order.
QStringList LibraryWindow::tickedStockIds() const
{
    const bool invest = m_libraryList->rowTag(m_libraryList->SelectedIndex()).toString().endsWith(QLatin1Char('i'));
    const RowListView* list = invest ? m_lbInvestments : m_StockLibrary;
    QStringList ids;
    for (int r : TickedRows(list))
        ids << list->cellTag(r, 0).toString();
    return ids;
}

namespace {

// The ticked stocks' records (with their messages), or none without a library.
template <typename Read>
auto tickedRecords(Read read, const QStringList& tickedIds)
{
    decltype(read(std::declval<const Store&>(), tickedIds)) records;
    if (App* app = App::instance(); app && app->StocksDB)
        records = read(app->store(), tickedIds);
    return records;
}

// The records go to a new window, which fills its table once; with nothing ticked it opens
// empty.
template <typename Review, typename Records>
void openReview(Review* review, const QString& title, Records records)
{
    review->setWindowTitle(title);
    review->SetRecords(std::move(records));
    review->show();
    review->FillTable();
}

} // namespace

void LibraryWindow::OpenPARdata()
{
    // Each of the table's rows is made on another thread as soon as its record is read.
    std::shared_ptr<PARwindow::TableRead> table;
    if (App* app = App::instance(); app && app->StocksDB)
        table = PARwindow::ReadTable(app->store(), tickedStockIds());
    openReview(PARwindow::Make(), QStringLiteral("Portfolio Analysis Review"), std::move(table));
}

void LibraryWindow::OpenCARdata()
{
    openReview(new CARwindow(), QStringLiteral("Stock Comparison"), tickedRecords(librarystore::ComparisonRecords, tickedStockIds()));
}

void LibraryWindow::openWebBrowser()
{
    auto* web = new WebWindow();
    web->setWindowTitle(QStringLiteral("Web Browser"));
    web->show();
}

void LibraryWindow::deleteStockCommand()
{
    App* app = App::instance();
    if (!app || !app->StocksDB)
        return;
    const int source = m_libraryList->SelectedIndex();
    const QString tag = m_libraryList->rowTag(source).toString();
    const bool invest = tag.endsWith(QLatin1Char('i'));
    RowListView* list = invest ? m_lbInvestments : m_StockLibrary;
    const int idColumn = invest ? 1 : 0;

    // Collected before the question, bottom row first; a row both selected and ticked once.
    QStringList ids;
    const QList<int> ticked = TickedRows(list);
    for (int r = list->rowCount() - 1; r >= 0; --r)
        if (list->rowSelected(r) || ticked.contains(r))
            ids << list->cellTag(r, idColumn).toString();

    const Store store = app->store();
    if (source == 0) {
        if (!ask(QStringLiteral("Are you sure you want to delete the selected %1 stocks from your library?").arg(ids.size())))
            return;
        for (const QString& id : ids)
            librarystore::DeleteSSGRecord(store, id);
    } else if (!invest) {
        if (!ask(QStringLiteral("Are you sure you want to remove the selected stocks from your portfolio?")))
            return;
        for (const QString& id : ids)
            librarystore::DeleteSSGfromPortfolio(store, tag, id);
        store.recount();
    } else {
        if (!ask(QStringLiteral("Are you sure you want to remove the selected %1 stocks from your investment portfolio?")
                     .arg(ids.size())))
            return;
        const QString investId = tag.left(tag.size() - 1);
        for (const QString& id : ids)
            librarystore::DeleteSSGfromInvest(store, investId, id);
        store.recount();
    }
    UpdateLibraryList();
}

void LibraryWindow::analysisCommand()
{
    int chosen = -1;
    for (int r = 0; r < m_StockLibrary->rowCount() && chosen < 0; ++r)
        if (m_StockLibrary->rowSelected(r))
            chosen = r;
    if (chosen < 0) {
        const QList<int> ticked = TickedRows(m_StockLibrary);
        if (!ticked.isEmpty())
            chosen = ticked.first();
    }
    if (chosen < 0) {
        OpenEmptyAnalysis();
        return;
    }
    OpenStockRow(chosen);
}
