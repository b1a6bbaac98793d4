// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The library window's one-stock record road: "Fetch SSG" asks the member service or the
// StockCentral feed for the typed ticker (or reads its record file from the record folder), the
// record socket's reply becomes a new library stock in the selected portfolio, and a stock that
// is already stored can be linked to that portfolio instead of being fetched again.
//
// The window binds (librarywindow.cpp):
//   void LibraryWindow::FetchSSG() { libraryweb::FetchSSG(m_web); }
// The reply handler runs from the request's own completion, with the ticker it was sent for,
// and only while the window lives.
#include "engine/record/servicereply.h"
#include "engine/record/ssgrecord.h"

#include <QString>
#include <optional>

struct LibraryWebParts;
class QUrl;
struct WebReply;
struct WebRequest;

namespace libraryweb {

// The ticker followed by " is currently in your Stock Library. Do you want to add ...".
QString AlreadyStoredQuestion(const QString& ticker);
// "Feature not availabe for the Corvane data service at this time. ..." (the service's own words).
QString CorvaneKeyMissingText();
// A record request that got no answer, or an answer that is no record.
QString NoAnswerText();
QString NoRecordText(int status);

// Whether the preparer's name asks for the preparer form of the member request ("-VIP" at
// its end, letter case ignored).
bool IsPreparerForm(const QString& preparer);
// The member service's fetch key for the plain form, and its record request for `ticker`:
// the preparer form carries the data-service key and the agent header; the plain form carries
// the fetch key when `fetchKey` is set (the one-stock fetch) and no key otherwise (the batch).
QString MemberFetchKey();
WebRequest MemberRecordRequest(const QString& email, const QString& password, const QString& preparer,
                               const QString& ticker, bool fetchKey = true);

// The record file of `ticker` under the record folder: in the first-letter subfolder when
// `aaii` is "AAII" (letter case ignored). Empty when the ticker could name a file elsewhere.
QString RecordFilePath(const QString& folder, const QString& aaii, const QString& ticker);

// What the library says of a reply that is no record of the asked `ticker` (the refusal
// phrases in the services' order); empty for a record.
QString ReplyRefusalText(const ServiceReply& reply, const QString& ticker);
// The whole check of an answered request for `ticker`: the record text, or what to say.
// `refusal` (when given) receives the check's verdict.
std::optional<QString> RecordOfReply(const WebReply& reply, const QString& ticker, QString* message,
                                     ServiceReply* refusal = nullptr);

// "Fetch SSG".
void FetchSSG(LibraryWebParts& w);
// The record socket's reply to the request sent for `askedTicker`.
void HttpStockData_PageReceived(LibraryWebParts& w, const QString& askedTicker, const WebReply& reply);

// While a portfolio is selected and the ticker is stored: asks whether to add the stored
// stock to the portfolio, and does so on Yes. True when it was linked (nothing is fetched then).
bool OfferStoredStock(LibraryWebParts& w, const QString& ticker);
// Adds the stored stock of the ticker field to the selected portfolio or investment portfolio.
// True when a stock was linked.
bool LinkToSSGinLibrary(LibraryWebParts& w);
// Stores a record as a new library stock (lines 1 to 537, each ended by CR LF) and adds it to
// the selected portfolio or investment portfolio. Returns the new ID.
std::optional<qint64> SaveDatatoDatabase(LibraryWebParts& w, const SSGRecord& record);

// The tag of the selected source-list row when a portfolio or an investment portfolio is
// selected (index 1 and above); empty for the library row or no selection.
QString SelectedPortfolioTag(const LibraryWebParts& w);

} // namespace libraryweb
