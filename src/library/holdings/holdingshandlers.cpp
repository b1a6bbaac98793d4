// SPDX-License-Identifier: GPL-3.0-or-later
// The holdings list's handlers: edited cells are recomputed and stored, Return and Tab move
// the edit on, and a holding leaves its investment portfolio by the keyboard.
#include "library/librarywindow.h"

#include "app/app.h"
#include "controls/kinds/formlabel.h"
#include "controls/sourcelist/librarylistbox.h"
#include "library/lists/holdingvalues.h"
#include "library/lists/listrules.h"
#include "controls/lists/rowlist.h"
#include "engine/store/portfoliostore.h"
#include "engine/store/store.h"

#include <QKeyEvent>

void LibraryWindow::showPortTotal(const librarylists::PortTotal& total)
{
    m_stPortTotal->setText(total.text);
    m_stPortTotal->setVisible(total.visible);
}

void LibraryWindow::lbInvestments_CellAction(int row, int column)
{
    App* app = App::instance();
    if (m_filling || !app || !app->StocksDB || row < 0 || row >= m_lbInvestments->rowCount())
        return;
    if (column == 0)
        applyStates(librarylists::HoldingCheckChanged(!TickedRows(m_lbInvestments).isEmpty()));
    else
        PortListGotFocus = false;
    m_filling = true;   // the recomputed cells are no edits of their own
    showPortTotal(librarylists::HoldingCellAction(app->store(), *m_lbInvestments, row, column));
    m_filling = false;
}

void LibraryWindow::holdingEditKey(int row, int column, QKeyEvent* key, bool* taken)
{
    const auto next = librarylists::NextHoldingEditCell({row, column}, m_lbInvestments->rowCount(), key->key());
    if (!next)
        return;
    // The edit that ends is stored and recomputed before the next one opens.
    m_lbInvestments->finishEdit();
    if (next->row < m_lbInvestments->rowCount()) {
        m_lbInvestments->setListIndex(next->row);
        m_lbInvestments->editCell(next->row, next->column);
    }
    *taken = true;
}

void LibraryWindow::lbInvestments_KeyDown(int key)
{
    App* app = App::instance();
    const int row = m_lbInvestments->listIndex();
    if ((key != Qt::Key_Delete && key != Qt::Key_Backspace) || row < 0 || !app || !app->StocksDB)
        return;
    if (!ask(QStringLiteral("Are you sure you want to remove the selected stock from your investment portfolio?")))
        return;
    const QString tag = m_libraryList->rowTag(m_libraryList->SelectedIndex()).toString();
    librarystore::DeleteSSGfromInvest(app->store(), tag.left(tag.size() - 1),
                                      m_lbInvestments->cellTag(row, librarylists::holdingcol::Name).toString());
    UpdateLibraryList();
}
