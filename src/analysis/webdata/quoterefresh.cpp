// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/webdata/quoterefresh.h"

#include "engine/conversions/conversions.h"
#include "engine/evaluation/formview.h"
#include "engine/record/recorddate.h"
#include "engine/record/servicereply.h"
#include "engine/record/ssgrecord.h"
#include "analysis/webdata/pagecut.h"
#include "app/app.h"
#include "controls/form/formbuilder.h"
#include "engine/core/numtext.h"
#include "platform/connectivity.h"
#include "platform/dialogs.h"
#include "platform/endpoints.h"
#include "platform/webclient.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

using pagecut::before;
using pagecut::cutAfter;
using pagecut::startsWithNumber;

const QString kSocket = QStringLiteral("HTTPquote");
// A one-line quote is a few dozen characters; anything much larger is not one.
constexpr qsizetype kMaxCsvBytes = 4096;

QString s(const char* text)
{
    return QString::fromLatin1(text);
}

void sendQuote(WebQuoteContext& q, const QUrl& url, QuoteSocketState::Reply expected)
{
    if (!q.send || url.isEmpty())
        return;
    WebRequest request(url);
    request.maxBytes = expected == QuoteSocketState::Reply::CsvLine ? kMaxCsvBytes : pagecut::kMaxPageBytes;
    // A quote that stalls ends in HTTPquote_Error, which stops the wheel.
    request.timeoutMs = RecordReplyTimeoutMs();
    q.quote.expected = expected;
    q.quote.ticker = q.form.text(s("efTickerSymbol"));
    q.send(kSocket, request, s("PageReceived"));
}

// A figure of the page into a price field ("-#.00") and its record line; a piece that is no
// figure leaves both alone.
bool putPrice(WebQuoteContext& q, const char* field, int line, const QString& piece)
{
    if (!startsWithNumber(piece))
        return false;
    q.form.setText(s(field), numtext::fmt(numtext::num(piece), s("-#.00")));
    q.ssgdata.setLine(line, q.form.text(s(field)));
    return true;
}

// The trading day of a quote read today: a weekend counts as the Friday before.
QString quoteDateText(QDate today)
{
    if (today.dayOfWeek() == Qt::Saturday)
        today = today.addDays(-1);
    else if (today.dayOfWeek() == Qt::Sunday)
        today = today.addDays(-2);
    return RecordDateText(today);
}

// The quote page: price, 52-week range and profile at fixed distances after their markers.
// A marker that is missing leaves its fields alone. True when anything was written.
bool readQuotePage(WebQuoteContext& q, const QString& page)
{
    bool quoted = false;
    if (const auto piece = cutAfter(page, s("Current stock price"), 122, 10))
        quoted |= putPrice(q, "efCurrentPrice", SSGRecord::CurrentPrice, before(*piece, s("<")));

    if (const auto piece = cutAfter(page, s("52W Range"), 73, 32)) {
        // "low - high"; the numbers read past the blanks around the dash.
        const QString range = before(*piece, s("<"));
        const qsizetype dash = range.indexOf(QLatin1Char('-'));
        if (dash > 0) {
            quoted |= putPrice(q, "efYearLow", SSGRecord::YearLow, range.left(dash));
            quoted |= putPrice(q, "efYearHigh", SSGRecord::YearHigh, range.mid(dash + 1));
        }
    }
    if (quoted)
        q.form.setText(s("efQuoteDate"), quoteDateText(q.cx.today.isValid() ? q.cx.today : QDate::currentDate()));

    bool described = false;
    if (const auto piece = cutAfter(page, s("fullview-profile"), 31, 2700)) {
        q.form.setText(s("efDescription"), pagecut::decodeReferences(before(*piece, s("<"))));
        described = true;
    }
    return quoted || described;
}

// A whole figure: digits with at most one point, perhaps signed ("49.62", "-.5", "120").
bool isFigure(const QString& text)
{
    static const QRegularExpression figure(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    return figure.match(text.trimmed()).hasMatch();
}

// The CSV quote: last price, 52-week low, 52-week high, trade date, each perhaps in quotes, on
// one line. Anything else (an error page, a record, "N/A" fields) is no quote and changes nothing.
bool readCsvLine(WebQuoteContext& q, QString line)
{
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    line.remove(QLatin1Char('"'));
    static const QRegularExpression date(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{2,4}$"));
    const QStringList fields = line.split(QLatin1Char(','));
    if (line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')) || fields.size() != 4 || !isFigure(fields[0])
        || !isFigure(fields[1]) || !isFigure(fields[2]) || !date.match(fields[3].trimmed()).hasMatch())
        return false;
    putPrice(q, "efCurrentPrice", SSGRecord::CurrentPrice, fields[0]);
    putPrice(q, "efYearLow", SSGRecord::YearLow, fields[1]);
    putPrice(q, "efYearHigh", SSGRecord::YearHigh, fields[2]);
    q.ssgdata.setLine(SSGRecord::SourceDate, pagecut::recordLine(fields[3].trimmed()));
    return true;
}

} // namespace

void UpdateQuote(WebQuoteContext& q)
{
    const QString ticker = q.form.text(s("efTickerSymbol"));
    if (ticker.isEmpty()) {
        if (App* app = App::instance())
            app->dialogs().inform(s("Enter stock ticker symbol before fetching quote"), q.parent);
        return;
    }
    sendQuote(q, pagecut::serviceUrl(s("FinvizQuotePage"), s("/quote.ashx"), s("t=") + pagecut::encoded(ticker.toLower())),
              QuoteSocketState::Reply::QuotePage);
}

void SendQuoteCsv(WebQuoteContext& q, const QString& symbol)
{
    sendQuote(q, pagecut::serviceUrl(s("QuoteCsvService"), s("/d/quotes.csv"), s("f=l1jkd1&s=") + pagecut::encoded(symbol)),
              QuoteSocketState::Reply::CsvLine);
}

void HTTPquote_PageReceived(WebQuoteContext& q, const QByteArray& body)
{
    if (q.HoldReply && q.HoldReply(body))
        return;   // read as it was asked for once it is handed back
    const QuoteSocketState asked = q.quote;
    q.quote = QuoteSocketState();
    q.form.setVisible(s("progresswheel2"), false);

    // An answer for a ticker the window no longer shows is not this stock's quote.
    if (!asked.ticker.isEmpty()
        && asked.ticker.trimmed().compare(q.form.text(s("efTickerSymbol")).trimmed(), Qt::CaseInsensitive) != 0)
        return;

    bool csv = asked.expected == QuoteSocketState::Reply::CsvLine;
    if (asked.expected == QuoteSocketState::Reply::Unknown)
        csv = !body.contains('<');
    if (csv && body.size() > kMaxCsvBytes)
        return;
    const std::optional<QString> text = pagecut::pageText(body);
    if (!text)
        return;
    if (csv ? readCsvLine(q, *text) : readQuotePage(q, *text))
        q.cx.state.TextHasChanged = true;
}

void HTTPquote_Error(WebQuoteContext& q)
{
    q.quote = QuoteSocketState();
    q.form.setVisible(s("progresswheel2"), false);
}

void TimerForWindow_Action(WebQuoteContext& q)
{
    App* app = App::instance();
    if (!q.cx.state.OpenedFromLibrary || !app)
        return;
    if (const Connectivity* net = app->services().connectivity.get(); net && !net->isOnline())
        return;

    if (app->updatequote && !q.form.text(s("efTickerSymbol")).isEmpty()) {
        UpdateQuote(q);
        q.cx.state.TextHasChanged = true;
    }
    if (q.form.text(s("efDescription")).isEmpty() && q.StartTimerProgressWheel)
        q.StartTimerProgressWheel();

    // The placeholders of records made elsewhere give way to the user's own name.
    const QString current = q.form.text(s("efPreparer"));
    const bool placeholder = current.isEmpty() || numtext::sameText(current, s("HVN")) ||
                             (numtext::sameText(current, s("ZD")) && !app->Preparer.isEmpty());
    if (placeholder && q.form.setText(s("efPreparer"), app->Preparer)) {
        // The field reaches the record only when the user leaves it: store it now, so a save
        // keeps the name the window shows.
        q.ssgdata.setLine(SSGRecord::Preparer, app->Preparer);
        q.cx.state.TextHasChanged = true;
    }

    SSGdataToQuarterly(q.ssgdata, q.form, q.cx, false);
    q.form.setVisible(s("progresswheel2"), false);
}

void BindWebQuoteHandlers(FormHandlerTable& host, WebQuoteRunner withContext)
{
    const auto reply = [withContext](void (*handler)(WebQuoteContext&, const QByteArray&)) {
        return [withContext, handler](QObject*, FormEvent& e) {
            const QByteArray body = e.value.toByteArray();
            withContext([&](WebQuoteContext& q) { handler(q, body); });
            return false;
        };
    };
    host.add(s("HTTPquote_PageReceived"), reply(&HTTPquote_PageReceived));
    host.add(s("HTTPDescription_ContentReceived"), reply(&HTTPDescription_ContentReceived));
    host.add(s("HTTPquote_Error"), [withContext](QObject*, FormEvent&) {
        withContext([](WebQuoteContext& q) { HTTPquote_Error(q); });
        return false;
    });
    host.add(s("TimerForWindow_Action"), [withContext](QObject*, FormEvent&) {
        withContext([](WebQuoteContext& q) { TimerForWindow_Action(q); });
        return false;
    });
}
