// SPDX-License-Identifier: GPL-3.0-or-later
// The stock list's handlers: clicks, check marks, the check-all button, sorting by the
// headers, deleting with the keyboard and opening a stock by a double click.
#include "library/librarywindow.h"

#include "app/app.h"
#include "controls/sourcelist/librarylistbox.h"
#include "controls/toolbars/librarytoolbar.h"
#include "library/lists/listrules.h"
#include "controls/lists/rowlist.h"
#include "engine/store/portfoliostore.h"
#include "engine/store/store.h"

#include <QHeaderView>
#include <QTimer>

// Works on the selected row, not on the ticked ones. The entry chosen in the source list decides
// what happens: index 0 deletes the stock from the library, a higher index takes it out of that
// portfolio only. Either step waits for a yes, and a no returns before anything is written or
// refreshed.
void LibraryWindow::StockLibrary_KeyDown(int key)
{
    App* app = App::instance();
    const int row = m_StockLibrary->listIndex();
    if ((key != Qt::Key_Delete && key != Qt::Key_Backspace) || row < 0 || !app || !app->StocksDB)
        return;
    // The id and the source are read before the question is put, so the answer applies to what was
    // selected when the key was pressed.
    const QString id = m_StockLibrary->cellTag(row, 0).toString();
    const int source = m_libraryList->SelectedIndex();
    const Store store = app->store();
    if (source == 0) {
        if (!ask(QStringLiteral("Are you sure you want to delete the selected stock from your library?")))
            return;
        librarystore::DeleteSSGRecord(store, id);
    } else if (source > 0) {
        if (!ask(QStringLiteral("Are you sure you want to remove the selected stock from your portfolio?")))
            return;
        librarystore::DeleteSSGfromPortfolio(store, m_libraryList->rowTag(source).toString(), id);
    }
    UpdateLibraryList();
}

void LibraryWindow::StockLibrary_DoubleClick()
{
    StockListRowSelected = false;
    const int chosen = m_StockLibrary->listIndex();   // the first selected row
    StockListRowSelected = chosen >= 0;
    if (StockListRowSelected)
        OpenStockRow(chosen);
}

void LibraryWindow::setChecked(RowListView* list, int row, bool on)
{
    list->setChecked(row, on);
}

// The row numbers come in ascending order and hold only until the list is sorted or filled again,
// so use them at once or turn them into ids.
QList<int> LibraryWindow::TickedRows(const RowListView* list)
{
    QList<int> rows;
    const auto& all = list->listModel()->rows();
    for (int r = 0; r < int(all.size()); ++r)
        if (all[size_t(r)].checked)
            rows << r;
    return rows;
}

void LibraryWindow::StockLibrary_CellClick()
{
    applyStates(librarylists::StockCellClicked());
    m_TimerToolbar->start();
}

void LibraryWindow::StockLibrary_CellAction(int, int column)
{
    // Check marks sit in column 0. While m_filling is set the program itself is changing the rows,
    // and reacting to each change would recompute the toolbar states row by row.
    if (m_filling || column != 0)
        return;
    const App* app = App::instance();
    applyStates(librarylists::StockCheckChanged(!TickedRows(m_StockLibrary).isEmpty(),
                                                app ? app->DataService : QString()));
}

void LibraryWindow::StockLibrary_LostFocus()
{
    applyStates(librarylists::StockLostFocus());
}

void LibraryWindow::StockLibrary_GotFocus()
{
    applyStates(librarylists::ListGotFocus());
}

namespace {
// "Tick all" acts on the holdings when an investment portfolio is chosen, else on the stocks.
RowListView* tickAllList(const LibraryListbox& source, RowListView* stocks, RowListView* holdings)
{
    // The last letter of the chosen source's tag decides: a tag such as "7i" gives the holdings,
    // "7" gives the stocks.
    const bool invest = source.rowTag(source.SelectedIndex()).toString().endsWith(QLatin1Char('i'));
    return invest ? holdings : stocks;
}
} // namespace

Qt::CheckState LibraryWindow::TickAllState() const
{
    const RowListView* list = tickAllList(*m_libraryList, m_StockLibrary, m_lbInvestments);
    const qsizetype ticked = TickedRows(list).size();
    // Zero is tested first so that an empty list reads as unchecked; the comparison below would
    // find 0 == 0 and call it checked. With 3 of 5 rows ticked the result is partial.
    if (ticked == 0)
        return Qt::Unchecked;
    return ticked == list->rowCount() ? Qt::Checked : Qt::PartiallyChecked;
}

void LibraryWindow::CheckButton_MouseDown()
{
    RowListView* list = tickAllList(*m_libraryList, m_StockLibrary, m_lbInvestments);
    // Whether any row is ticked must be read before SetAllChecked changes the rows, as it decides
    // both the new tick and the states applied at the end.
    const auto [states, tick] = librarylists::CheckAllPressed(librarylists::AnyChecked(*list), list == m_lbInvestments);
    m_filling = true;
    librarylists::SetAllChecked(*list, tick);
    m_filling = false;
    applyStates(states);
}

void LibraryWindow::SortList(RowListView* list, int column)
{
    if (column < 0 || column >= list->columnCount())
        return;
    const bool stocks = list == m_StockLibrary;
    // Each list keeps its own sort state, so pressing a header in one does not alter the order
    // remembered for the other.
    librarylists::SortState& state = stocks ? m_stockSort : m_holdingSort;
    const Qt::SortOrder order = state.press(column);
    // Sorting moves the check marks with their rows; the flag keeps StockLibrary_CellAction quiet
    // meanwhile.
    m_filling = true;
    list->listModel()->sort(column, order);
    m_filling = false;
    list->horizontalHeader()->setSortIndicator(column, order);
}
