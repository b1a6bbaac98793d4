// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/webdata/freedata.h"

#include "engine/conversions/conversions.h"
#include "analysis/entry/fetchssg.h"
#include "engine/evaluation/formview.h"
#include "engine/record/recordcodes.h"
#include "engine/record/servicereply.h"
#include "engine/record/ssgrecord.h"
#include "analysis/webdata/pagecut.h"
#include "app/app.h"
#include "controls/form/formbuilder.h"
#include "platform/connectivity.h"
#include "platform/dialogs.h"
#include "platform/endpoints.h"
#include "platform/webclient.h"

namespace freedata {

QString ascii(const char* text)
{
    return QString::fromLatin1(text);
}

// Notes which ticker the request was made for before handing it to the send callback, so that
// replyPage or reportNoAnswer can later tell whether the window still shows that stock. Without a
// callback or with an empty address nothing is noted or sent. A redirects value of 0 turns
// following off, and 1 allows a single hop.
void sendFor(FreeDataContext& f, const QString& socket, const QUrl& url, int redirects)
{
    if (!f.send || url.isEmpty())
        return;
    WebRequest request(url);
    request.maxBytes = pagecut::kMaxPageBytes;
    // As long as the record services are waited for: a stalled or endless page ends in the
    // socket's error event.
    request.timeoutMs = RecordReplyTimeoutMs();
    request.followRedirects = redirects > 0;
    request.maxRedirects = redirects;
    // The key is lower-cased here and wherever it is taken out again, so the spelling of a socket
    // name may vary in case. A second request on the same socket overwrites the first one's
    // ticker.
    f.state.askedFor.insert(socket.toLower(), f.form.text(ascii("efTickerSymbol")));
    f.send(socket, request, ascii("PageReceived"));
}

// The address is built first with an empty auth_token, because MayCarrySecret must judge the final
// destination before the token is put in it. With no App, an empty token or a refusal, the request
// still goes out, with the parameter left empty.
QUrl priceHistoryUrl(const QString& path, const QString& query)
{
    const QString service = ascii("PriceHistoryService");
    const QUrl plain = serviceUrl(service, path, query + ascii("&auth_token="));
    const QString token = App::instance() ? App::instance()->Quandl : QString();
    if (token.isEmpty() || !MayCarrySecret(plain))
        return plain;
    return serviceUrl(service, path, query + ascii("&auth_token=") + encoded(token));
}

// Taking the entry out means each noted request vouches for one reply. A reply with no entry, or
// one sent while the ticker field was empty, is let through unchecked. The comparison ignores case
// and outer spaces, so a request for "abc" still matches a field holding " ABC ".
std::optional<QString> replyPage(FreeDataContext& f, const QString& socket, const QByteArray& body)
{
    const QString asked = f.state.askedFor.take(socket.toLower());
    // The request went out for a stock the window no longer shows.
    if (!asked.isEmpty()
        && asked.trimmed().compare(f.form.text(ascii("efTickerSymbol")).trimmed(), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return pagecut::pageText(body);
}

} // namespace freedata

using freedata::ascii;

namespace {

constexpr int kOtherSourceRow = 5;

// The CSV quote service's suffix of a foreign market's symbol.
QString marketSuffix(const QString& market)
{
    static const std::pair<const char*, const char*> suffixes[] = {
        {"AU", ".AX"}, {"BE", ".BG"}, {"CA", ".TO"}, {"FR", ".PA"}, {"IT", ".MI"},
        {"GB", ".L"},  {"DE", ".DE"}, {"NL", ".AS"}, {"ES", ".MS"}, {"SE", ".ST"},
    };
    for (const auto& [code, suffix] : suffixes)
        if (market.compare(QLatin1String(code), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(suffix);
    // A market outside the table gets no suffix, so its quote is asked for under the bare symbol.
    return {};
}

// The context's callbacks are optional, and calling an empty std::function would throw.
void run(const std::function<void()>& step)
{
    if (step)
        step();
}

} // namespace

// Indexed directly by month number: 1 gives "31" and 12 gives "31", while slots 0 and 13 are
// empty. February is 28 in leap years too.
std::array<QString, 14> StandardMonthDays()
{
    return {QString(),        ascii("31"), ascii("28"), ascii("31"), ascii("30"), ascii("31"), ascii("30"),
            ascii("31"),      ascii("31"), ascii("30"), ascii("31"), ascii("30"), ascii("31"), QString()};
}

// The result has no leading zero: "Sep" gives "9", and readFiscalYears pads it where two digits
// are needed. Text that is not exactly one of the twelve abbreviations, ignoring case, gives an
// empty string, which callers test for.
QString MonthNumber(const QString& abbreviation)
{
    static const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    for (int m = 0; m < 12; ++m)
        if (abbreviation.compare(QLatin1String(months[m]), Qt::CaseInsensitive) == 0)
            return QString::number(m + 1);
    return {};
}

// An index outside the table gives an empty string instead of reading past its end.
QString MonthtoDays(const std::array<QString, 14>& MonthDays, int month)
{
    return month >= 0 && month < int(MonthDays.size()) ? MonthDays[size_t(month)] : QString();
}

namespace {

// What the press does on the United States road once the record it fills is the one shown.
void usRoadSteps(FreeDataContext& f)
{
    f.cx.state.YearAdded = false;
    QuarterlyToSSGdata(f.ssgdata, f.form);
    SSGdatatoLastQuarter(f.ssgdata, f.form, f.cx);
    run(f.FillQrtlyPRTtable);
    run(f.ExtraQTRs);
    // Cleared last, so whatever the callbacks above did to this flag, it ends up false.
    f.cx.state.QuarterAdded = false;

    // The data-source menu shows "Other" once the financials page brings data.
    f.ssgdata.setLine(SSGRecord::DataSource, dataSourceCodeForRow(kOtherSourceRow));
    f.form.setVisible(ascii("Matchlist"), false);
}

// Ends a failed fetch: the wheel is hidden, the shown stock's ticker is put back and the user is
// told. A failure belonging to an earlier ticker returns before any of this, since the wheel and
// the pending stock may by then belong to a newer request.
void reportNoAnswer(FreeDataContext& f, const QString& socket)
{
    const QString asked = f.state.askedFor.take(socket.toLower());
    // A request for a stock the window no longer shows: its failure is no news.
    if (!asked.isEmpty()
        && asked.trimmed().compare(f.form.text(ascii("efTickerSymbol")).trimmed(), Qt::CaseInsensitive) != 0)
        return;
    f.form.setVisible(ascii("progresswheel2"), false);
    freedata::takeNewStock(f, false);
    if (App* app = App::instance())
        app->dialogs().inform(RecordNoAnswerText(), f.parent);
}

} // namespace

// Settles a pending change of stock, which pbFreeData_Action leaves in newStock until it is known
// whether data came. With data, the record is begun anew for that ticker; without, the shown
// stock's ticker returns to the form and the record. When nothing is pending it does nothing, so
// callers need not check first.
void freedata::takeNewStock(FreeDataContext& f, bool givesData)
{
    if (f.state.newStock.isEmpty())
        return;
    // The pending values are moved out before any callback runs, so a nested or repeated call
    // finds nothing to settle.
    const QString ticker = std::exchange(f.state.newStock, {});
    const QString shown = std::exchange(f.state.shownStock, {});
    const std::optional<QByteArray> quote = std::exchange(f.state.heldQuote, std::nullopt);
    const QString tickerField = ascii("efTickerSymbol");
    if (!givesData) {
        // The record shown is still the shown stock's: so is its ticker, and putting it back
        // is no edit.
        const bool changed = f.cx.state.TextHasChanged;
        f.form.setText(tickerField, shown);
        f.cx.state.TextHasChanged = changed;
        f.ssgdata.setLine(SSGRecord::TickerSymbol, shown);
        f.form.setVisible(ascii("Matchlist"), false);
        return;
    }
    if (f.BeginRecord)
        f.BeginRecord(ticker);
    // Written after BeginRecord, and from the field rather than the local ticker, so the record
    // agrees with what the form shows once the new record has begun.
    f.ssgdata.setLine(SSGRecord::TickerSymbol, f.form.text(tickerField));
    f.ssgdata.setLine(SSGRecord::DataSource, ascii("Other"));
    if (!ticker.contains(QLatin1Char(':')))
        usRoadSteps(f);
    // Read before the page fills the record, as it is when the quote comes first.
    if (quote && f.QuoteReceived)
        f.QuoteReceived(*quote);
}

// Pressing for the stock already shown updates the record at once; pressing for another only marks
// it as pending, and takeNewStock makes the change later. With a record for "ABC", typing " abc "
// counts as the same stock and "XYZ" as another. An empty record ticker never counts as another.
void pbFreeData_Action(FreeDataContext& f)
{
    const QString tickerField = ascii("efTickerSymbol");
    f.form.setText(ascii("efDivSupport"), QString());
    const QString typed = f.form.text(tickerField);
    // Another stock's data replaces the record shown only once a reply brings it.
    const bool another = !typed.trimmed().isEmpty() && !f.recordTicker.trimmed().isEmpty()
                         && typed.trimmed().compare(f.recordTicker.trimmed(), Qt::CaseInsensitive) != 0;
    // Drops what an earlier press left pending, so its stock or held quote cannot be applied to
    // this fetch.
    f.state.newStock.clear();
    f.state.heldQuote.reset();
    if (!another) {
        f.ssgdata.setLine(SSGRecord::TickerSymbol, typed);
        f.ssgdata.setLine(SSGRecord::DataSource, ascii("Other"));
    }

    App* app = App::instance();
    if (f.form.text(tickerField).isEmpty()) {
        if (app)
            app->dialogs().inform(ascii("Enter stock ticker symbol before fetching data"), f.parent);
        return;
    }
    if (app) {
        // Being offline ends the press before newStock is set, so nothing stays pending. Without a
        // connectivity service the press goes ahead as if online.
        if (const Connectivity* net = app->services().connectivity.get(); net && !net->isOnline()) {
            f.form.setVisible(ascii("Matchlist"), false);
            return;
        }
    }
    if (another) {
        if (f.MayReplaceRecord && !f.MayReplaceRecord(f.recordTicker.trimmed()))
            return;   // the user keeps the stock shown
        // Set before any request goes out, because the reply and error handlers settle the change
        // from these two values.
        f.state.newStock = f.form.text(tickerField);
        f.state.shownStock = f.recordTicker.trimmed();
    }
    f.form.setVisible(ascii("progresswheel2"), true);

    const auto quote = [&](const QString& symbol) {
        if (f.SendQuoteCsv)
            f.SendQuoteCsv(symbol);
    };
    const QString ticker = f.form.text(tickerField);
    if (ticker.contains(QLatin1Char(':'))) {
        // For "CA:XYZ" the market is "CA" and the symbol "XYZ", and the quote is asked for as
        // "XYZ.TO".
        const QString market = ticker.left(2);
        const QString symbol = pagecut::field(ticker, QLatin1Char(':'), 2);
        // This market has a company page as well as a quote, so a pending stock stays pending here
        // until the page's reply or error.
        if (market.compare(QLatin1String("AU"), Qt::CaseInsensitive) == 0) {
            freedata::sendFor(f, ascii("AUstocksProcess"),
                              freedata::serviceUrl(ascii("AuCompanyPage"), ascii("/shares/") + freedata::encoded(symbol), {}),
                              1);
            quote(symbol + ascii(".AX"));
            return;
        }
        // Only the quote comes for this market: there is no page to wait for.
        freedata::takeNewStock(f, true);
        if (f.SendQuoteCsv)
            f.SendQuoteCsv(symbol + marketSuffix(market));
        return;
    }

    quote(f.form.text(tickerField));
    freedata::sendFor(f, ascii("HTTPguru"),
                      freedata::serviceUrl(ascii("FinancialsPageService"),
                                           ascii("/financials/") + freedata::encoded(f.form.text(tickerField)), {}));
    // For another stock these steps wait for takeNewStock; run now, they would work on the record
    // of the stock still shown.
    if (!another)
        usRoadSteps(f);
}

void HTTPguru_Error(FreeDataContext& f)
{
    reportNoAnswer(f, ascii("HTTPguru"));
}

void AUstocksProcess_Error(FreeDataContext& f)
{
    reportNoAnswer(f, ascii("AUstocksProcess"));
}

// Only forgets the request and hides the wheel: a pending stock is left as it is and no message is
// shown. The literal key must match the lower-cased form sendFor stores.
void AUstockPrices_Error(FreeDataContext& f)
{
    f.state.askedFor.remove(ascii("austockprices"));
    f.form.setVisible(ascii("progresswheel2"), false);
}

// Leaves newStock and askedFor alone, so a reply that arrives after the wheel is gone can still be
// taken.
void TimerProgressWheel2_Action(FreeDataContext& f)
{
    f.form.setVisible(ascii("progresswheel2"), false);
    run(f.ExtraQTRs);
}

// Each handler keeps its own copy of withContext and asks it for a context at every event, so no
// context is held between events.
void BindFreeDataHandlers(FormHandlerTable& host, FreeDataRunner withContext)
{
    const std::pair<const char*, void (*)(FreeDataContext&)> actions[] = {
        {"pbFreeData_Action", &pbFreeData_Action},
        {"TimerProgressWheel2_Action", &TimerProgressWheel2_Action},
        {"GetDescription_Action", &GetDescription_Action},
        {"TimerProgressWheelAU_Action", &TimerProgressWheelAU_Action},
        {"HTTPguru_Error", &HTTPguru_Error},
        {"AUstocksProcess_Error", &AUstocksProcess_Error},
        {"AUstockPrices_Error", &AUstockPrices_Error},
    };
    // The init-capture is needed because a structured binding cannot be captured directly by a
    // lambda before C++20.
    for (const auto& [method, step] : actions)
        host.add(QString::fromLatin1(method), [withContext, step = step](QObject*, FormEvent&) {
            withContext([step](FreeDataContext& f) { step(f); });
            return false;
        });

    // The names join a socket name to the "PageReceived" event that sendFor passes along. Two
    // socket names share AUstocks_PageReceived.
    const std::pair<const char*, void (*)(FreeDataContext&, const QByteArray&)> replies[] = {
        {"HTTPguru_PageReceived", &HTTPguru_PageReceived},
        {"HTTPQUANDL_PageReceived", &HTTPQUANDL_PageReceived},
        {"HTTPQUANDLGOOGHigh_PageReceived", &HTTPQUANDLGOOGHigh_PageReceived},
        {"HTTPQUANDLlow_PageReceived", &HTTPQUANDLlow_PageReceived},
        {"HTTPQUANDLGOOGlow_PageReceived", &HTTPQUANDLGOOGlow_PageReceived},
        {"HistoricalQuotes_PageReceived", &HistoricalQuotes_PageReceived},
        {"HTTPDATA_PageReceived", &HTTPDATA_PageReceived},
        {"HTTPDATABal_PageReceived", &HTTPDATABal_PageReceived},
        {"HTTPDATAdiv_PageReceived", &HTTPDATAdiv_PageReceived},
        {"HTTPDATAcurrent_PageReceived", &HTTPDATAcurrent_PageReceived},
        {"AUstocksProcess_PageReceived", &AUstocks_PageReceived},
        {"AUstocks_PageReceived", &AUstocks_PageReceived},
        {"AUstockPrices_PageReceived", &AUstockPrices_PageReceived},
        {"HTTPauSocket_PageReceived", &HTTPauSocket_PageReceived},
        {"HTTPannounce_PageReceived", &HTTPannounce_PageReceived},
        {"HTTPSocket4_PageReceived", &HTTPSocket4_PageReceived},
        {"HTTPAnalyst_PageReceived", &HTTPAnalyst_PageReceived},
    };
    for (const auto& [method, handler] : replies)
        host.add(QString::fromLatin1(method), [withContext, handler = handler](QObject*, FormEvent& e) {
            const QByteArray body = e.value.toByteArray();
            // The handler and body are captured by reference, so withContext must run this
            // callable before it returns.
            withContext([&](FreeDataContext& f) { handler(f, body); });
            return false;
        });
}
