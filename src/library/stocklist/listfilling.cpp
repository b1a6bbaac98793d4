// SPDX-License-Identifier: GPL-3.0-or-later
// Filling the stock list and the holdings list: the rows of the chosen source that match the
// search text, laid down in the list's sort order, with the count line and the totals below.
#include "library/librarywindow.h"

#include "app/app.h"
#include "engine/core/sqlconnection.h"
#include "controls/kinds/formlabel.h"
#include "controls/sourcelist/librarylistbox.h"
#include "controls/toolbars/librarytoolbar.h"
#include "library/lists/averagesline.h"
#include "library/lists/holdingvalues.h"
#include "library/lists/listrows.h"
#include "library/lists/listmodels.h"
#include "library/lists/listrules.h"
#include "controls/lists/rowlist.h"
#include "engine/store/idlist.h"
#include "engine/store/portfoliostore.h"
#include "library/stocklist/listreading.h"
#include "library/work/longwork.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QSqlQuery>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The first slice of a refill that reads every row: a library of a few thousand stocks is
// read in it, and shown in the same turn.
constexpr int kRefillFirstSliceMs = 40;

// The rows the chosen source row lists: the library's, or those of a portfolio's IDs (an
// investment portfolio's are holdings).
struct ChosenSource {
    bool library = true;
    bool invest = false;
    QList<qint64> ids;
};

ChosenSource chosenSource(SqlConnection& db, const LibraryListbox& sources)
{
    ChosenSource chosen;
    const int s = sources.SelectedIndex();
    if (s < 1)
        return chosen;
    chosen.library = false;
    const PortfolioRef ref = PortfolioRef::fromTag(sources.rowTag(s).toString());
    chosen.invest = ref.isInvestment();
    // A source row whose portfolio is gone (or a selection past the last row) lists nothing.
    QString idList;
    if (ref.valid) {
        QSqlQuery l = db.select(QStringLiteral("SELECT IDlist FROM %1 WHERE ID = ?")
                                    .arg(chosen.invest ? QStringLiteral("InvestList") : QStringLiteral("PortfolioList")),
                                {ref.id});
        if (l.next())
            idList = l.value(0).toString();
    }
    chosen.ids = idlist::ids(idList);
    return chosen;
}

} // namespace

// A refill read a slice a turn (the search field's, or one that reads every row of a large
// library): its read, and once it spans turns, what ends it before input.
struct LibraryWindow::SearchFill {
    SearchFill(SqlConnection& db, const QString& search, std::optional<QList<qint64>> ids) : read(db, search, std::move(ids)) {}
    librarylists::SlicedStockRead read;
    std::unique_ptr<librarylists::EndBeforeInput> endBeforeInput;
    // The rows read, once sorted by the list's sort at that time.
    std::optional<std::vector<ListRow>> sorted;
    int sortColumn = -1;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    // Whether the search's count follows the rows: always after a key, after another refill
    // only where it replaced a search refill under way.
    bool showCount = true;
    // A refill's rows are kept for the next refill, under its source and search.
    struct Kept {
        std::shared_ptr<librarylists::KeptStockRows> rows;
        QString search;   // of the library's rows
    };
    std::optional<Kept> kept;
};

void LibraryWindow::SearchFillEnd::operator()(SearchFill* fill) const
{
    delete fill;
}

void LibraryWindow::finishEdits()
{
    // An edit under way is stored before the rows are read again.
    for (RowListView* list : {m_StockLibrary, m_lbInvestments})
        if (list->editingRow() >= 0)
            list->finishEdit();
}

void LibraryWindow::UpdateLibraryList()
{
    refill(nullptr);
}

void LibraryWindow::UpdateLibraryList(LongWork& work)
{
    refill(&work);
}

void LibraryWindow::noteStoredRows(std::vector<ListRow> rows)
{
    App* app = App::instance();
    if (m_keptRows && app && app->StocksDB)
        m_keptRows->noteWritten(*app->StocksDB, std::move(rows));
}

void LibraryWindow::refill(LongWork* work, bool inOneGo)
{
    // A refill now makes a search refill under way needless; the search's count follows it.
    const bool searching = dropSearchFill();
    finishEdits();
    App* app = App::instance();
    if (!app || !app->StocksDB) {
        PopulateListBox(m_StockLibrary, nullptr);
    } else {
        SqlConnection& db = *app->StocksDB;
        const QString search = m_DWsearchfield1->text();
        const ChosenSource source = chosenSource(db, *m_libraryList);
        if (source.invest) {
            QSqlQuery rs = librarylists::SelectMatching(db, QStringLiteral("Investments"), search, &source.ids);
            PopulateListBox(m_lbInvestments, &rs);
        } else {
            if (!m_keptRows)
                m_keptRows = std::make_shared<librarylists::KeptStockRows>();
            // Kept here too: the window may go while the work lets it handle its events.
            const std::shared_ptr<librarylists::KeptStockRows> kept = m_keptRows;
            const QPointer<LibraryWindow> alive(this);
            std::function<bool()> between;
            if (work)
                between = [work, alive] {
                    work->turn();
                    return !alive.isNull();
                };
            // The library's every row read again (another program changed it, or the search was
            // not read lately) takes a few hundred milliseconds at 20,000 stocks: read without a
            // work's turns, it is read a slice a turn. Its first slice reads longer than a key's,
            // so that a library of a few thousand stocks is still shown at once. A portfolio's
            // rows are read in one go: sliced by ID, rows of one sort key could come out in
            // another order than its one statement gives them.
            const QList<qint64>* ids = source.library ? nullptr : &source.ids;
            bool wholeLeft = false;
            const bool sliced = source.library && !work && !inOneGo && !m_opening;
            std::optional<std::vector<ListRow>> rows = kept->read(db, search, ids, between, sliced ? &wholeLeft : nullptr);
            if (!alive)
                return;
            if (wholeLeft) {
                m_searchFill.reset(new SearchFill(db, search, std::nullopt));
                m_searchFill->read.setSliceRows(librarylists::SlicedStockRead::RefillSliceRows());
                m_searchFill->showCount = searching;
                m_searchFill->kept = SearchFill::Kept{kept, search};
                db.clearError();
                continueSearchFill(kRefillFirstSliceMs);
                return;
            }
            if (rows)
                showRows(m_StockLibrary, std::move(*rows));
            else if (source.library)
                showRows(m_StockLibrary, {});
            else
                m_StockLibrary->deleteAllRows();
        }
        db.clearError();
    }
    if (searching)
        showSearchCount();
}

void LibraryWindow::DWsearchfield1_TextChanged()
{
    // The stock list's refill is read a slice at a time: a library of thousands of stocks
    // takes longer than a frame to read, and the window paints and takes the next key meanwhile.
    dropSearchFill();
    App* app = App::instance();
    if (!app || !app->StocksDB) {
        UpdateLibraryList();
        showSearchCount();
        return;
    }
    finishEdits();
    SqlConnection& db = *app->StocksDB;
    ChosenSource source = chosenSource(db, *m_libraryList);
    if (source.invest) {
        UpdateLibraryList();
        showSearchCount();
        return;
    }
    std::optional<QList<qint64>> ids;
    if (!source.library)
        ids = std::move(source.ids);
    m_searchFill.reset(new SearchFill(db, m_DWsearchfield1->text(), std::move(ids)));
    continueSearchFill(librarylists::SlicedStockRead::kSliceMs);
}

void LibraryWindow::continueSearchFill(int budgetMs)
{
    using Read = librarylists::SlicedStockRead::Read;
    QElapsedTimer turn;
    turn.start();
    SearchFill& fill = *m_searchFill;
    const bool wasWhole = fill.read.whole();
    const Read read = fill.read.read(budgetMs);
    if (read == Read::More) {
        if (!fill.endBeforeInput)
            fill.endBeforeInput =
                std::make_unique<librarylists::EndBeforeInput>(m_DWsearchfield1, [this] { continueSearchFill(-1); });
        m_searchTurn->start();
        return;
    }
    // A read that spans turns ends in steps of about a frame each: its last slice, the sort of
    // its rows, the list taking them. A step that left most of the frame is followed by the
    // next in the same turn.
    auto* model = qobject_cast<librarylists::StockListModel*>(m_StockLibrary->listModel());
    if (read == Read::Done && fill.endBeforeInput && budgetMs >= 0) {
        const auto frameLeft = [&] { return turn.nsecsElapsed() < qint64(budgetMs) * 500000; };
        bool stepped = !wasWhole;
        if (!fill.sorted && model) {
            if (stepped && !frameLeft()) {
                m_searchTurn->start();
                return;
            }
            fill.sortColumn = m_stockSort.column();
            fill.sortOrder = m_stockSort.order();
            fill.sorted = fill.read.take();
            keepRefilled(fill);   // in the order read, before the sort
            model->sortRows(*fill.sorted, fill.sortColumn, fill.sortOrder);
            stepped = true;
        }
        if (stepped && !frameLeft()) {
            m_searchTurn->start();
            return;
        }
    }
    const std::unique_ptr<SearchFill, SearchFillEnd> done = std::move(m_searchFill);
    m_searchTurn->stop();
    if (read == Read::Done) {
        const bool sorted = done->sorted && done->sortColumn == m_stockSort.column() && done->sortOrder == m_stockSort.order();
        if (!done->sorted)
            done->sorted = done->read.take();
        keepRefilled(*done);
        showRows(m_StockLibrary, std::move(*done->sorted), sorted);
    } else {
        refill(nullptr, true);   // the database changed under the read: read it in one go
    }
    if (done->showCount)
        showSearchCount();
}

void LibraryWindow::keepRefilled(SearchFill& fill)
{
    if (fill.kept && fill.sorted)
        fill.kept->rows->keep(fill.kept->search, nullptr, *fill.sorted);
    fill.kept.reset();
}

bool LibraryWindow::dropSearchFill()
{
    m_searchTurn->stop();
    const std::unique_ptr<SearchFill, SearchFillEnd> dropped = std::exchange(m_searchFill, nullptr);
    return dropped && dropped->showCount;
}

void LibraryWindow::showSearchCount()
{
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
                librarylists::AddStockRow(*rows, stockRows);
            }
        }
    }
    if (!holdings)
        filled = stockRows.take();
    showRows(list, std::move(filled));
}

void LibraryWindow::showRows(RowListView* list, std::vector<ListRow> rows, bool sorted)
{
    const bool holdings = list == m_lbInvestments;
    if (list->editingRow() >= 0)
        list->finishEdit();
    m_lbInvestments->setVisible(holdings);
    m_StockLibrary->setVisible(!holdings);
    m_stPortTotal->hide();

    m_filling = true;
    list->setRows(std::move(rows));
    if (!sorted)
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
    giveTicksBack(list);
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
