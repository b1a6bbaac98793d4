// SPDX-License-Identifier: GPL-3.0-or-later
// The ticker entry: the match list of symbols under the ticker field while the user types,
// choosing a match by mouse or keyboard, and the company name of the typed ticker.
#include "library/librarywindow.h"

#include "app/app.h"
#include "engine/core/sqlconnection.h"
#include "app/symbolsearch.h"
#include "controls/kinds/formlistbox.h"

#include <QLineEdit>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

// One more than the number of matches shown. A height of 159 gives 13 + floor(0) = 13, and 150
// gives 13 + floor(-0.6) = 12; a plain cast would round -0.6 up to 0 and give 13.
int LibraryWindow::MatchRowLimit(int height)
{
    return 13 + int(std::floor((height - 144) / 15.0 - 1));
}

void LibraryWindow::efTickerSymbol_TextChange()
{
    // Shown and emptied first, so that rows for the previous text never remain; the cases without
    // a search then hide it again.
    m_Matchlist->show();
    m_Matchlist->deleteAllRows();
    const QString text = m_efTickerSymbol->text();
    App* app = App::instance();
    if (text.isEmpty() || text.contains(QLatin1Char(':')) || !app || !app->SymbolsDB) {
        m_Matchlist->hide();
        return;
    }
    symbolsearch::Statement st = symbolsearch::MatchingSymbols(symbolsearch::TableFor(app->DataService), text);
    // Fewer than the limit are all listed; at the limit or more, one less than the limit.
    const int limit = MatchRowLimit(m_Matchlist->height());
    if (limit <= 0)
        return;
    // The list has no scroll bar: its rows share its height, so every listed match shows.
    const int inside = m_Matchlist->height() - 2 * m_Matchlist->frameWidth();
    // With a limit of 13 and 157 pixels inside the frame, each of the 12 rows gets 157 / 12 = 13
    // pixels. Both max calls guard against a zero divisor and a zero height.
    m_Matchlist->setDefaultRowHeight(std::max(1, inside / std::max(1, limit - 1)));
    st.sql += QStringLiteral(" LIMIT ?");
    // The LIMIT placeholder is the last in the statement, so its value must be appended after
    // those of the search.
    st.values << limit;
    QSqlQuery q = app->SymbolsDB->select(st.sql, st.values);
    QList<QStringList> found;
    while (q.next())
        found.append({q.value(0).toString(), symbolsearch::ShownName(q.value(1).toString())});
    app->SymbolsDB->clearError();
    if (found.size() >= limit)
        found.resize(limit - 1);
    for (const QStringList& row : found)
        m_Matchlist->addRow(row);
    m_Matchlist->sortItems(0, Qt::AscendingOrder);
}

bool LibraryWindow::efTickerSymbol_KeyDown(int key)
{
    const QString text = m_efTickerSymbol->text();
    if (key == Qt::Key_Down) {
        if (m_Matchlist->rowCount() > 0)
            m_Matchlist->setListIndex(0);
        // The focus moves even when the list has no rows; only the selection needs one.
        m_Matchlist->setFocus();
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (key == Qt::Key_Tab || enter || text.isEmpty() || text == QLatin1String(" ") || text.contains(QLatin1Char(':')))
        m_Matchlist->hide();
    if (enter)
        FetchSSG();
    return false;
}

void LibraryWindow::chooseMatch(const QString& ticker)
{
    m_efTickerSymbol->setText(ticker);
    m_efTickerSymbol->setFocus();
}

void LibraryWindow::Matchlist_CellClick(int row)
{
    chooseMatch(m_Matchlist->cell(row, 0));
    FetchSSG();
    // Hidden last, because a text change that runs efTickerSymbol_TextChange shows the list again.
    m_Matchlist->hide();
}

bool LibraryWindow::Matchlist_KeyDown(int key)
{
    if (key == Qt::Key_Escape) {
        m_Matchlist->hide();
        m_Matchlist->clearSelection();
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const int row = m_Matchlist->listIndex();
        // The ticker is copied out before the field is set, since efTickerSymbol_TextChange
        // deletes the rows it comes from.
        const QString ticker = row >= 0 ? m_Matchlist->cell(row, 0) : QString();
        m_efTickerSymbol->setText(ticker);
        m_Matchlist->hide();
        m_efTickerSymbol->setFocus();
        FetchSSG();
    }
    return false;
}

// Looks up symbols that begin with the typed text and puts an exact match first: for "A", both "A"
// and "AA" fit, but the equality is 1 for "A" and 0 for "AA", and DESC takes the 1. LikeEscaped is
// paired with the ESCAPE clause, so keep them together.
void LibraryWindow::GetCompanyName()
{
    App* app = App::instance();
    if (!app || !app->SymbolsDB)
        return;
    const QString ticker = m_efTickerSymbol->text().toUpper();
    QSqlQuery q = app->SymbolsDB->select(QStringLiteral("SELECT CompanyName FROM SymbolsList WHERE UPPER(StockSymbol) LIKE ? ESCAPE '\\' "
                                                        "ORDER BY UPPER(StockSymbol) = ? DESC LIMIT 1"),
                                         {symbolsearch::LikeEscaped(ticker) + QLatin1Char('%'), ticker});
    // Without a match the company name already in the record stays.
    if (q.next())
        m_web.ssgdata.setLine(SSGRecord::CompanyName, q.value(0).toString());
    // Clears the shared connection's error, so a failed lookup here is not taken for a failure of
    // the next query.
    app->SymbolsDB->clearError();
}
