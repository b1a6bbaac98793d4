// SPDX-License-Identifier: GPL-3.0-or-later
// The window's web-data commands, handed to the record fetch, the batch update and the quote
// update.
#include "library/librarywindow.h"

#include "library/lists/holdingvalues.h"
#include "library/web/batchupdate.h"
#include "library/web/libraryquotes.h"
#include "library/web/recordfetch.h"

#include <QLineEdit>
#include <QUrl>
#include <utility>

void LibraryWindow::FetchSSG()
{
    libraryweb::FetchSSG(m_web);
}

void LibraryWindow::BatchUpdateSSGdata()
{
    libraryweb::BatchUpdateSSGdata(m_web);
}

QString LibraryWindow::QuoteTicker(const QString& ticker)
{
    static const std::pair<const char*, const char*> rewrites[] = {
        {"BRK.A", "BRK-A"}, {"BRKA", "BRK-A"}, {"BRK.B", "BRK-B"}, {"BRKB", "BRK-B"},
        {"RCI.B.TO", "RCI-B.TO"}, {"RCI.A.TO", "RCI-A.TO"}, {":", "%3A"},
    };
    QString out = ticker;
    for (const auto& [from, to] : rewrites)
        out.replace(QLatin1String(from), QLatin1String(to));
    return out;
}

void LibraryWindow::UpdateQuote()
{
    // QuoteTicker writes ":" as "%3A"; the request encodes the symbol itself.
    libraryweb::SendOneQuote(m_web, QUrl::fromPercentEncoding(QuoteTicker(m_efTickerSymbol->text()).toUtf8()));
}

void LibraryWindow::UpdateQuotes()
{
    libraryweb::UpdateQuotes(m_web, [this] { showPortTotal(librarylists::CalculateInvestPort(*m_lbInvestments)); });
}
