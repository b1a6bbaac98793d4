// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The library window's quote roads: the multi-stock quote update of the ticked rows (prices,
// ratios and yields into the list, the library and the stored records), the one-stock quote
// reply and the free-data fetch that start a record in the window's ssgTemp, and the reader of
// a monthly price-history table into ssgTemp's yearly highs and lows.
//
// The window binds (librarywindow.cpp):
//   {"Quotes", &LibraryWindow::UpdateQuotes} in LibraryToolbar1_Action's table (no toolbar item
//   bears the name), with
//   void LibraryWindow::UpdateQuotes()
//   {
//       libraryweb::UpdateQuotes(m_web, [this] { showPortTotal(librarylists::CalculateInvestPort(*m_lbInvestments)); });
//   }
//   void LibraryWindow::UpdateQuote() { libraryweb::SendOneQuote(m_web, <the ticker as QuoteTicker spells it>); }
// The replies come back through the request's own completion while the window lives.
#include "engine/evaluation/completion.h"
#include "engine/record/ssgrecord.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class RowListView;
struct LibraryWebParts;
struct WebRequest;

namespace libraryweb {

// ---- Multi-stock quote update ----
// The quote service's symbol of a library ticker: "AU:BHP" is "BHP.AX"; a prefix it does not
// know adds no suffix; a ticker without ":" is sent as it stands.
QString QuoteSymbol(const QString& ticker);
// The ticker form of a reply symbol: "BHP.AX" is "AU:BHP", "VOD.L" is "GB:VOD", "XYZ.V" is "XYZ";
// class shares ("BRK.B") and symbols without "." stay.
QString TickerOfQuoteSymbol(const QString& symbol);
// The joined symbol list of the tickers, with the class-share rewrites ("BRK.B" is "BRK-B").
QString QuoteSymbolList(const QStringList& tickers);
WebRequest QuoteListRequest(const QString& symbolList);
// month/day/year with two-digit month and day ("9/4/2020" is "09/04/2020"), and its sort key.
QString QuoteDate(const QString& date);
QString QuoteDateKey(const QString& normalisedDate);

// A stored record completed at its price as an analysis window opened on its row completes it
// (on the basis of the row's Projection column), with the forecast high and low prices and the
// five-year yield the window's save stores in the row, each a text (an empty one where the
// field is empty).
struct RowFigures {
    SSGRecord record;
    QString highPrice, lowPrice, yield;
};
RowFigures RowFiguresOf(const SSGRecord& record, const QString& projectionColumn, const FigureSettings& settings);

// The "Quotes" command: asks for the ticked rows of the list on show.
void UpdateQuotes(LibraryWebParts& w, std::function<void()> CalculateInvestPort);
// Its reply: prices and dates into the ticked rows whose ticker a line names, and into the
// library. `CalculateInvestPort` recomputes the holdings' values and total.
void QuoteUpdateSocket_PageReceived(LibraryWebParts& w, const QString& reply, const std::function<void()>& CalculateInvestPort);

// ---- One-stock quote and free data ----
// Asks the CSV quote service for one symbol's price, 52-week range and date on HTTPquote.
void SendOneQuote(LibraryWebParts& w, const QString& symbol);
// Its reply into ssgTemp: price (91), 52-week low (97) and high (96), date (240).
void HTTPquote_PageReceived(SSGRecord& ssgTemp, const QString& reply);
// Starts a free-data record for `ticker` in ssgTemp and asks for its quote. Nothing when a
// stored stock was linked instead or no ticker was given.
std::optional<SSGRecord> FetchData(LibraryWebParts& w, const QString& ticker);

// A monthly price-history table (newest month first) into the yearly highs (lines 1 to 10) and
// lows (11 to 20) of the record's ten fiscal years.
void HistoricalQuotes_PageReceived(SSGRecord& ssgTemp, const QString& page);

} // namespace libraryweb
