// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Fetch Data": one stock's record from free web pages. The fetch sends the CSV quote and the
// financials page (or, for a foreign ticker, the quote and the Australian company page); the
// financials reply fills the annual and quarterly tables and asks for the daily highs and lows,
// whose replies give each fiscal year's high and low price. The statement-page and
// price-history-table readers sit on sockets that no command sends on.
//
// Every reply is checked against the ticker its request went out for: once the ticker field
// shows another stock, a late reply is dropped. Pages are size-capped and a missing marker
// leaves its cells alone.
//
// The window keeps a FreeDataState member (`freeData`) and binds once, with its other bindings:
//   BindFreeDataHandlers(*this, [this](const std::function<void(FreeDataContext&)>& run) {
//       convert([&](ConversionContext& cx) {
//           FreeDataContext f{ssgdata, *m_view, cx, freeData, MonthDays};
//           f.parent = this;
//           f.send = [this](const QString& s, const WebRequest& r, const QString& e) { sendOnSocket(s, r, e); };
//           f.SendQuoteCsv = [this](const QString& symbol) {
//               withQuote([&](WebQuoteContext& q) { SendQuoteCsv(q, symbol); });
//           };
//           f.ChangeTitle = [this] { ChangeTitle(); };
//           f.FillQrtlyPRTtable = [this] { FillQrtlyPRTtable(ssgdata, *m_view, NextQTR, NextQTRyy); };
//           f.ExtraQTRs = [this] { ExtraQTRs(ssgdata, *m_view, plotqtrs, QTRdata); };
//           if (auto* timer = control<QTimer>(QStringLiteral("TimerProgressWheelAU")))
//               f.StartTimerProgressWheelAU = [timer] { timer->setSingleShot(true); timer->start(); };
//           run(f);
//       });
//   });
// It adds pbFreeData_Action, TimerProgressWheel2_Action, TimerProgressWheelAU_Action,
// GetDescription_Action and the PageReceived handlers of HTTPguru, HTTPQUANDL, HTTPQUANDLlow,
// HTTPQUANDLGOOGHigh, HTTPQUANDLGOOGlow, AUstocksProcess, AUstocks, AUstockPrices, HTTPDATA,
// HTTPDATABal, HTTPDATAdiv, HTTPDATAcurrent, HistoricalQuotes, HTTPauSocket, HTTPannounce,
// HTTPSocket4 and HTTPAnalyst (the reply body in FormEvent::value).
#include "analysis/webdata/pagecut.h"

#include <QHash>
#include <QString>
#include <QUrl>
#include <array>
#include <functional>
#include <optional>

class FormHandlerTable;
class FormView;
class QWidget;
class SSGRecord;
struct ConversionContext;
struct WebRequest;

struct FreeDataState {
    // The ticker field's text when each socket's request went out, by socket name in small
    // letters; a reply finds its entry and takes it.
    QHash<QString, QString> askedFor;
    // The fiscal-year end of this window's latest financials page, so that the price-history
    // replies of two windows fetching at once do not mix (the application keeps a copy too).
    QString FYyear, FYmonth, FYday;
    // The shares outstanding of this window's latest balance-sheet page (a cell list).
    QString DATAshares;
    // The description and the sector of the latest profile page.
    QString CompanyDescription, CompanySector;
    // "Fetch Data" for another stock than the one shown: its ticker and the shown stock's
    // ticker. The record shown stays until the stock's page brings its data; a quote reply that
    // comes first waits in `heldQuote`. A page without data leaves the record as it is.
    QString newStock, shownStock;
    std::optional<QByteArray> heldQuote;
};

struct FreeDataContext {
    SSGRecord& ssgdata;
    FormView& form;
    // cx.state is the window's state: TextHasChanged, YearAdded, QuarterAdded and the rest.
    ConversionContext& cx;
    FreeDataState& state;
    // The window's month lengths: entries 1 to 12, February "28"; 0 and 13 empty.
    const std::array<QString, 14>& MonthDays;

    QWidget* parent = nullptr;   // of the messages
    // The ticker of the record the window shows; empty in a new window.
    QString recordTicker;

    // Sends on one of the window's sockets; the answer comes back as "<socket>_<event>".
    std::function<void(const QString& socket, const WebRequest&, const QString& event)> send;
    // The CSV quote for `symbol` on HTTPquote, through the quote refresh.
    std::function<void(const QString& symbol)> SendQuoteCsv;
    // Window steps; each may be empty.
    std::function<void()> ChangeTitle, FillQrtlyPRTtable, ExtraQTRs;
    // Starts TimerProgressWheelAU once.
    std::function<void()> StartTimerProgressWheelAU;
    // Before another stock may replace the record of `shownTicker`: asks about its unsaved
    // edits as every road that replaces a record does; false when the user cancels.
    std::function<bool(const QString& shownTicker)> MayReplaceRecord;
    // Empties the window for the stock `ticker` as a new window holds it.
    std::function<void(const QString& ticker)> BeginRecord;
    // Hands a quote reply that waited to the quote socket's reply handler.
    std::function<void(const QByteArray& body)> QuoteReceived;
};

// The month lengths the window keeps (February always 28 days).
std::array<QString, 14> StandardMonthDays();

// "1" to "12" for "JAN" to "DEC" (letter case ignored, the text taken whole); else empty.
QString MonthNumber(const QString& abbreviation);
// The MonthDays entry of a month (0 to 13); empty outside the table.
QString MonthtoDays(const std::array<QString, 14>& MonthDays, int month);

// "Fetch Data". The window is marked changed by the replies that bring data, not by the press;
// for another stock than the one shown the record is replaced only by its page's data.
void pbFreeData_Action(FreeDataContext& f);
// The financials page or the Australian company page got no answer (no connection, a stall, a
// cut or endless answer): says so and stops the wheel.
void HTTPguru_Error(FreeDataContext& f);
void AUstocksProcess_Error(FreeDataContext& f);
// The Australian daily prices got no answer: the wheel stops.
void AUstockPrices_Error(FreeDataContext& f);
// The idle progress-wheel timer: hides the wheel and checks the quarters.
void TimerProgressWheel2_Action(FreeDataContext& f);

// The financials page: company facts, ten fiscal years, five quarters; then the price-history
// requests. It marks the window changed; a page that gives no data is told and changes nothing.
QString NoFinancialDataText(const QString& ticker);
void HTTPguru_PageReceived(FreeDataContext& f, const QByteArray& body);

// Daily highs (primary dataset, with the fallback on an unknown stock), fallback highs, and the
// daily lows of either dataset.
void HTTPQUANDL_PageReceived(FreeDataContext& f, const QByteArray& body);
void HTTPQUANDLGOOGHigh_PageReceived(FreeDataContext& f, const QByteArray& body);
void HTTPQUANDLlow_PageReceived(FreeDataContext& f, const QByteArray& body);
void HTTPQUANDLGOOGlow_PageReceived(FreeDataContext& f, const QByteArray& body);   // the same body

// A table of yearly highs and lows, latest year first.
void HistoricalQuotes_PageReceived(FreeDataContext& f, const QByteArray& body);

// One statement-table row as a cell list: every value followed by "*", commas and blanks gone.
QString ZacksDataParse(const QString& row, bool span);
void HTTPDATA_PageReceived(FreeDataContext& f, const QByteArray& body);
void HTTPDATABal_PageReceived(FreeDataContext& f, const QByteArray& body);
void HTTPDATAdiv_PageReceived(FreeDataContext& f, const QByteArray& body);
void HTTPDATAcurrent_PageReceived(FreeDataContext& f, const QByteArray& body);

// The Australian company page (the request follows the service's one redirect): company facts,
// fiscal-year end and the latest years; then the daily price request. Bound to AUstocksProcess
// and to AUstocks.
void AUstocks_PageReceived(FreeDataContext& f, const QByteArray& body);
// The Australian daily prices into each fiscal year's high and low; then the wheel's timer.
void AUstockPrices_PageReceived(FreeDataContext& f, const QByteArray& body);
void TimerProgressWheelAU_Action(FreeDataContext& f);

// The company summary of an Australian stock into the description.
void HTTPauSocket_PageReceived(FreeDataContext& f, const QByteArray& body);
// The idle description timer: asks the company summary page about an Australian ticker.
void GetDescription_Action(FreeDataContext& f);
// The next earnings date and the exchange of a quote page.
void HTTPannounce_PageReceived(FreeDataContext& f, const QByteArray& body);
// A profile page's description and sector.
void HTTPSocket4_PageReceived(FreeDataContext& f, const QByteArray& body);
// The analysts' five-year EPS growth estimate (the page also goes to the clipboard).
void HTTPAnalyst_PageReceived(FreeDataContext& f, const QByteArray& body);

// The description, chief executive and web site of the ticker from the stock API; waits for
// the answer at most 30 seconds. An unknown symbol or a failed request leaves the field alone.
void GetDescription(FreeDataContext& f);
// The company name of the first symbol that begins with the ticker, into efCompanyName and
// the record.
void GetCompanyName(FreeDataContext& f);

using FreeDataRunner = std::function<void(const std::function<void(FreeDataContext&)>&)>;
void BindFreeDataHandlers(FormHandlerTable& host, FreeDataRunner withContext);

namespace freedata {

using pagecut::encoded;
using pagecut::serviceUrl;

// The annual and the quarterly data tables of the Company Data tab.
inline const QString kAnnual = QStringLiteral("lbAnnualData");
inline const QString kQuarterly = QStringLiteral("lbQTRdata");
// Sends a GET of `url` on `socket`, noting the ticker it is for; `redirects` hops are followed
// (to http and https only).
void sendFor(FreeDataContext& f, const QString& socket, const QUrl& url, int redirects = 0);

// A fiscal-year end: four-digit year, month number (with or without its leading zero), days.
struct FiscalEnd {
    QString year, month, day;
};
// Cuts a daily price reply (newest day first, "date,..." lines) into the ten fiscal years that
// end at `end`, and gives each year's table row (9 the latest) with its highest and lowest
// value of comma-field `valueField`. A year whose boundary dates the reply lacks is skipped,
// or, with `stopAtGap`, ends the cutting.
void cutFiscalYears(const QString& text, const FiscalEnd& end, int valueField, bool stopAtGap,
                    const std::function<void(int row, double high, double low)>& put);
// The price-history service's address for `path` and `query`, ending in the account's token
// ("&auth_token=") only where a password may go too: https, or a host of this machine.
QUrl priceHistoryUrl(const QString& path, const QString& query);
// The reply's page, or nothing when it is too large or answers for a ticker the window no
// longer shows.
std::optional<QString> replyPage(FreeDataContext& f, const QString& socket, const QByteArray& body);
// A Latin-1 literal as text.
QString ascii(const char* text);
// The first page of a fetch for another stock has come: with `givesData` the window is emptied
// for the new stock, the steps the press left for this moment run and a quote that waited is
// read; without, the shown stock's ticker goes back into the ticker field and the record, and
// the quote is dropped. Nothing when no other stock is awaited.
void takeNewStock(FreeDataContext& f, bool givesData);

} // namespace freedata
