// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analysis window's quote refresh and its quote socket HTTPquote, the deferred steps after
// a stock opens from the library, and the company profile page of "Update Quote".
//
// The window keeps a QuoteSocketState member and binds once, before its pending handlers:
//   BindWebQuoteHandlers(*this, [this](const std::function<void(WebQuoteContext&)>& run) {
//       convert([&](ConversionContext& cx) {
//           WebQuoteContext q{ssgdata, *m_view, cx, quoteSocket};
//           q.parent = this;
//           q.send = [this](const QString& s, const WebRequest& r, const QString& e) { sendOnSocket(s, r, e); };
//           run(q);
//       });
//   });
// and runs UpdateQuote / SendQuoteCsv through the same runner from its own steps (the end of
// HttpStockData_PageReceived; LoadSSG's and the free-data fetch's CSV quote). Every request on
// HTTPquote goes through these two, so a reply is read in the form it was asked for.
// HTTPquote_Error wants the socket's "Error" event for a request that failed (not superseded).
#include <QString>
#include <functional>

class FormHandlerTable;
class FormView;
class QWidget;
class SSGRecord;
struct ConversionContext;
struct WebRequest;

// What the last request on HTTPquote asked for, and for which ticker (the ticker field's text
// when it was sent). A reply whose ticker the field no longer shows is dropped.
struct QuoteSocketState {
    enum class Reply { Unknown, QuotePage, CsvLine };
    Reply expected = Reply::Unknown;
    QString ticker;
};

struct WebQuoteContext {
    SSGRecord& ssgdata;
    FormView& form;
    // cx.state is the window's state (TextHasChanged, OpenedFromLibrary, ...), cx.today the day
    // the quote date counts from.
    ConversionContext& cx;
    QuoteSocketState& quote;

    QWidget* parent = nullptr;   // of the message of UpdateQuote

    // Sends on one of the window's sockets; the answer comes back as "<socket>_<event>".
    std::function<void(const QString& socket, const WebRequest&, const QString& event)> send;
    // Starts TimerProgressWheel once; may be empty.
    std::function<void()> StartTimerProgressWheel;
    // Keeps a reply on HTTPquote back (true) while the record it belongs to is not yet shown;
    // it is handed to HTTPquote_PageReceived again later. May be empty.
    std::function<bool(const QByteArray& body)> HoldReply;
};

// Asks the quote page for the ticker of efTickerSymbol (in small letters) on HTTPquote; with
// an empty ticker it tells the user and sends nothing.
void UpdateQuote(WebQuoteContext& q);
// Asks the CSV quote service for `symbol` (the ticker in the form its road needs) on HTTPquote.
void SendQuoteCsv(WebQuoteContext& q, const QString& symbol);

// The reply on HTTPquote: the quote page or the CSV quote line.
void HTTPquote_PageReceived(WebQuoteContext& q, const QByteArray& body);
// A request on HTTPquote failed.
void HTTPquote_Error(WebQuoteContext& q);

// 200 ms after the library opened the stock: the quote refresh, the preparer, the quarters.
void TimerForWindow_Action(WebQuoteContext& q);

// The company profile page of "Update Quote" (and of "Fetch SSG" from StockCentral).
void HTTPDescription_ContentReceived(WebQuoteContext& q, const QByteArray& body);

// Binds HTTPquote_PageReceived, HTTPquote_Error, TimerForWindow_Action and
// HTTPDescription_ContentReceived; the page handlers read the reply body from FormEvent::value.
using WebQuoteRunner = std::function<void(const std::function<void(WebQuoteContext&)>&)>;
void BindWebQuoteHandlers(FormHandlerTable& host, WebQuoteRunner withContext);
