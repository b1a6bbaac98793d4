// SPDX-License-Identifier: GPL-3.0-or-later
// Daily price histories cut into fiscal years, and the table page of yearly highs and lows.
#include "engine/conversions/conversions.h"
#include "engine/evaluation/formview.h"
#include "engine/record/ssgrecord.h"
#include "analysis/webdata/freedata.h"
#include "analysis/webdata/pagecut.h"
#include "app/app.h"
#include "engine/core/numtext.h"
#include "platform/dialogs.h"

#include <algorithm>
#include <vector>

using freedata::ascii;
using freedata::kAnnual;

namespace {

// Tells readPrices which table column to fill and how to treat an error reply. The lows of both
// datasets share one value because they are handled alike; the highs are kept apart because only
// the primary one may start the fallback.
enum class Series { PrimaryHigh, FallbackHigh, Low };

using freedata::FiscalEnd;

// The fiscal-year end of this window's financials page; the application's when it has none.
FiscalEnd fiscalEnd(const FreeDataContext& f)
{
    // The year alone decides for all three parts, so a year from the window is never paired with a
    // month from the application.
    if (!f.state.FYyear.isEmpty())
        return {f.state.FYyear, f.state.FYmonth, f.state.FYday};
    if (const App* app = App::instance())
        return {app->FYyear, app->FYmonth, app->FYday};
    return {};
}

// The boundary of `year` as the reply writes it: the nominal day, else one or two days before
// it, whichever the reply holds first; two days before when it holds none.
QString boundary(const QString& text, const QString& year, const FiscalEnd& end)
{
    // The month with two digits, as ISO dates write it ("6" and "06" alike).
    const double m = numtext::num(end.month);
    const QString month = m < 10 ? QLatin1Char('0') + numtext::dtf(m) : numtext::dtf(m);
    QString date = year + QLatin1Char('-') + month + QLatin1Char('-') + end.day;
    // For 2017-06-30 this tries 06-30, then 06-29, and settles on 06-28 without looking for it.
    // The callers must therefore still check that the date occurs in the text. The day is written
    // without padding, which suits month ends: 28 less 2 still has two digits.
    for (int k = 1; k <= 2 && !text.contains(date); ++k)
        date = year + QLatin1Char('-') + month + QLatin1Char('-') + numtext::dtf(numtext::num(end.day) - k);
    return date;
}

} // namespace

namespace freedata {

// Ten years need eleven boundaries, and each year's start serves as the end of the year before it.
// With an end in 2017, the first pass cuts from the 2017 boundary to that of 2016 and fills row 9;
// the tenth cuts from 2008 to 2007 and fills row 0. As the newest day comes first, the end date
// stands before the start date in the text. The slice includes the end date's line and stops
// before the start date's line, which belongs to the older year.
void cutFiscalYears(const QString& text, const FiscalEnd& end, int valueField, bool stopAtGap,
                    const std::function<void(int row, double high, double low)>& put)
{
    QString endDate = boundary(text, end.year, end);
    double year = numtext::num(end.year) - 1;
    for (int j = 1; j <= 10; ++j, --year) {
        const QString startDate = boundary(text, numtext::dtf(year), end);
        const qsizetype p = text.indexOf(endDate);
        const qsizetype q = text.indexOf(startDate);
        // A year whose boundaries the reply does not hold is not written.
        if (p < 0 || q <= p) {
            if (stopAtGap)
                return;
            // The end moves on even for a skipped year, so the older years are still cut at their
            // own dates. One missing boundary costs the two years it separates: without 2015, the
            // years ending 2016 and 2015 are skipped and 2014 is read again.
            endDate = startDate;
            continue;
        }
        endDate = startDate;
        std::vector<double> values;
        const QString slice = text.mid(p, q - p);
        for (const QString& line : slice.split(QLatin1Char('\n')))
            values.push_back(numtext::num(pagecut::field(line, QLatin1Char(','), valueField)));
        // Values of 52, 55 and 50 with the final 0 sort to 0, 50, 52, 55: the high is the last,
        // 55, and the low is the second, 50.
        std::sort(values.begin(), values.end());
        // The slice ends with a line feed, so its empty last piece reads 0 and sorts first: the
        // year's lowest price stands second.
        put(10 - j, values.back(), values.size() > 1 ? values[1] : values.front());
    }
}

} // namespace freedata

namespace {

// The fallback names a stock by exchange and ticker, as in "NASDAQ_MSFT", so the record's exchange
// has to be filled before this runs.
void sendFallback(FreeDataContext& f)
{
    const QString name = f.ssgdata.line(SSGRecord::Exchange) + QLatin1Char('_') + f.form.text(ascii("efTickerSymbol"));
    const QString path = ascii("/api/v1/datasets/GOOG/") + freedata::encoded(name) + ascii(".csv");
    // Each request asks for one column, so a reply line is a date and one value. That is why
    // readPrices takes comma-field 2 for highs and lows alike.
    const auto query = [&](const char* column) {
        return ascii("trim_start=&trim_end=&column=") + ascii(column) + ascii("&exclude_headers=true");
    };
    freedata::sendFor(f, ascii("HTTPQUANDLGOOGHigh"), freedata::priceHistoryUrl(path, query("2")));
    freedata::sendFor(f, ascii("HTTPQUANDLGOOGlow"), freedata::priceHistoryUrl(path, query("3")));
    f.form.setVisible(ascii("GOOGwarning"), true);
}

// The provider's error texts arrive as ordinary page bodies, so they are looked for before any
// price is cut.
void readPrices(FreeDataContext& f, const QString& socket, const QByteArray& body, Series series)
{
    const std::optional<QString> page = freedata::replyPage(f, socket, body);
    if (!page)
        return;
    const QString& text = *page;
    if (text.contains(QStringLiteral("Requested entity does not exist"), Qt::CaseInsensitive)) {
        // sendFallback requests highs and lows together, so the primary low reply for the same
        // unknown stock just ends here. A fallback reply that does not know the stock ends here
        // too, which keeps the requests from going round in a circle.
        if (series == Series::PrimaryHigh)
            sendFallback(f);
        return;
    }
    if (text.contains(QStringLiteral("Daily Limit"), Qt::CaseInsensitive)) {
        // The low reply stays silent, so a limit that hits both requests is not announced twice.
        if (series != Series::Low)
            if (App* app = App::instance())
                app->dialogs().inform(ascii("Our stock prices provider limits unregistered users to 50 calls (25 stocks) "
                                            "per day. Register for free at the provider's web site to get a token. "
                                            "Copy this token to KVR preferences."),
                                      f.parent);
        return;
    }

    const bool high = series != Series::Low;
    freedata::cutFiscalYears(text, fiscalEnd(f), 2, false, [&](int row, double highest, double lowest) {
        f.form.setCell(kAnnual, row, high ? 1 : 2, numtext::fmt(high ? highest : lowest, ascii("#.000")));
    });
    if (!high)
        SSGdataToQuarterly(f.ssgdata, f.form, f.cx, true);
}

} // namespace

void HTTPQUANDL_PageReceived(FreeDataContext& f, const QByteArray& body)
{
    // The name must be the one the request was sent under, because replyPage uses it to find the
    // ticker that was asked for.
    readPrices(f, ascii("HTTPQUANDL"), body, Series::PrimaryHigh);
}

void HTTPQUANDLGOOGHigh_PageReceived(FreeDataContext& f, const QByteArray& body)
{
    readPrices(f, ascii("HTTPQUANDLGOOGHigh"), body, Series::FallbackHigh);
}

void HTTPQUANDLlow_PageReceived(FreeDataContext& f, const QByteArray& body)
{
    readPrices(f, ascii("HTTPQUANDLlow"), body, Series::Low);
}

void HTTPQUANDLGOOGlow_PageReceived(FreeDataContext& f, const QByteArray& body)
{
    readPrices(f, ascii("HTTPQUANDLGOOGlow"), body, Series::Low);
}

void HistoricalQuotes_PageReceived(FreeDataContext& f, const QByteArray& body)
{
    const std::optional<QString> page = freedata::replyPage(f, ascii("HistoricalQuotes"), body);
    if (!page)
        return;
    const qsizetype open = page->indexOf(QStringLiteral("<tbody>"), 0, Qt::CaseInsensitive);
    if (open >= 0) {
        // Seven is the length of "<tbody>".
        const qsizetype from = open + 7;
        const qsizetype close = page->indexOf(QStringLiteral("</tbody>"), from, Qt::CaseInsensitive);
        QString rows = page->mid(from, close < 0 ? -1 : close - from);
        // The order matters. The cell border "</td>\r<td>" has to become "*" before its tags and
        // the carriage return are removed one by one, and the line feed after "%" comes last, or
        // the earlier step would strip it. A row
        // "<tr><td>2017</td>\r<td>60.5</td>\r<td>41.2</td></tr>" ends as "%", a line feed and
        // "2017*60.5*41.2".
        const std::pair<QString, QString> rewrites[] = {
            {ascii("<tr>"), ascii("%")},
            {ascii("</td>\r<td>"), ascii("*")},
            {ascii("</tr>"), {}},
            {ascii("<td>"), {}},
            {ascii("</td>"), {}},
            {ascii("</tbody>"), {}},
            {ascii("<span>"), {}},
            {ascii("</span>"), ascii("*")},
            {ascii("<td class=\"first\">"), {}},
            {ascii("\n"), {}},
            {ascii("\r"), {}},
            {ascii(" "), {}},
            {ascii("%"), ascii("%\n")},
        };
        for (const auto& [find, by] : rewrites)
            rows.replace(find, by, Qt::CaseInsensitive);
        // Without the leading "%" the first table row is piece 1; otherwise piece 1 would be empty
        // and every year would land one row too low.
        rows.remove(0, 1);

        for (int i = 0; i < 10; ++i) {
            const QString row = pagecut::field(rows, QLatin1Char('%'), i + 1);
            const float high = float(numtext::num(pagecut::field(row, QLatin1Char('*'), 2)));
            const float low = float(numtext::num(pagecut::field(row, QLatin1Char('*'), 3)));
            // A row the page lacks gives an empty piece, which reads as 0, so the high already in
            // the cell stays.
            if (high != -1.0f && high != 0.0f)
                f.form.setCell(kAnnual, 9 - i, 1, numtext::fmtFloat(high, ascii("#.000")));
            if (low != 1000000.0f)
                f.form.setCell(kAnnual, 9 - i, 2, numtext::fmtFloat(low, ascii("#.000")));
        }
    }
    // This runs for every accepted page, even one without a table: the quote figures shown in the
    // form are copied into the record.
    f.ssgdata.setLine(SSGRecord::CurrentPrice, f.form.text(ascii("efCurrentPrice")));
    f.ssgdata.setLine(SSGRecord::YearHigh, f.form.text(ascii("efYearHigh")));
    f.ssgdata.setLine(SSGRecord::YearLow, f.form.text(ascii("efYearLow")));
}
