// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/web/libraryquotes.h"

#include "analysis/figuresettings.h"
#include "analysis/webdata/pagecut.h"
#include "app/app.h"
#include "engine/core/sqlconnection.h"
#include "controls/kinds/formlistbox.h"
#include "controls/lists/rowlist.h"
#include "controls/kinds/progresswheel.h"
#include "controls/sourcelist/librarylistbox.h"
#include "engine/core/numtext.h"
#include "platform/connectivity.h"
#include "platform/dialogs.h"
#include "platform/webclient.h"
#include "library/librarywindow.h"
#include "library/lists/listrows.h"
#include "library/web/webparts.h"
#include "engine/store/recordreads.h"
#include "engine/store/store.h"
#include "library/web/recordfetch.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlQuery>
#include <array>

namespace libraryweb {

namespace {

// Market prefix, the suffix the quote service adds, and the last two characters of its symbol.
struct Market {
    const char* prefix;
    const char* suffix;
    // Compared with the last two characters of a symbol, so the one-letter London suffix keeps its
    // dot here: "VOD.L" ends in ".L", while "RY.TO" ends in "TO".
    const char* ending;
};
constexpr std::array<Market, 10> kMarkets{{
    {"AU", ".AX", "AX"}, {"BE", ".BG", "BG"}, {"CA", ".TO", "TO"}, {"DE", ".DE", "DE"}, {"FR", ".PA", "PA"},
    {"IT", ".MI", "MI"}, {"GB", ".L", ".L"},  {"NL", ".AS", "AS"}, {"ES", ".MS", "MS"}, {"SE", ".ST", "ST"},
}};

// A quote line is a few dozen characters; a reply for every stock of a library stays far below.
constexpr qsizetype kMaxQuoteBytes = 1024 * 1024;

QString s(const char* text)
{
    return QString::fromLatin1(text);
}

bool ticked(const RowListView* list, int row)
{
    return list->isChecked(row);
}

// The tag of the selected list entry decides: one ending in a lower-case "i" stands for holdings,
// any other for the stock list. UpdateQuotes and the handler of its reply both ask here, so they
// follow the same rule.
bool holdingsShown(const LibraryWebParts& w)
{
    return w.libraryList->rowTag(w.libraryList->SelectedIndex()).toString().endsWith(QLatin1Char('i'));
}

RowListView* listShown(const LibraryWebParts& w)
{
    return holdingsShown(w) ? w.lbInvestments : w.StockLibrary;
}

// Sends the request under a name made for this window and hands the reply to onText as text. A
// failure arrives as an empty text, not as a missing call, so a callback can still do its closing
// work, such as hiding the progress wheel.
void sendOn(LibraryWebParts& w, const char* socket, const WebRequest& request, std::function<void(const QString&)> onText)
{
    if (request.url.isEmpty())
        return;
    // The window's address in hexadecimal keeps the requests of two windows apart: for a window at
    // 0x1a2b the name is "HTTPquote#1a2b".
    const QString name = s(socket) + QLatin1Char('#') + QString::number(quintptr(w.window), 16);
    App::instance()->services().web->send(name, request, w.window, [onText = std::move(onText)](const WebReply& reply) {
        // A failed or superseded request brings no text; an oversized one is no quote.
        onText(reply.answered() && reply.body.size() <= kMaxQuoteBytes ? QString::fromUtf8(reply.body) : QString());
    });
}

// The lines of the reply: every line break (CR LF, CR alone, LF alone) ends one, so no line
// end stays inside a field; text after the last line end is no line.
QStringList replyLines(const QString& text)
{
    // The pair CR LF has to come first: were CR tried before it, "a\r\nb" would break twice and
    // leave an empty line between the two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList pieces = text.split(breaks);
    // Splitting gives at least one piece, so fewer than two means that no line end came at all.
    // "a\r\nb" gives the pieces "a" and "b", of which only "a" is a finished line.
    if (pieces.size() < 2)
        return {};
    pieces.removeLast();
    return pieces;
}

// Puts the quote into the row's cells and then into the Investments record whose ID is the tag of
// the row's cell 1. Cell 11 takes the date as year-month-day, which sorts correctly as text where
// the shown month/day/year would not.
void updateHolding(const Store& store, RowListView& list, int row, const QString& price, const QString& date)
{
    list.setCell(row, 5, price);
    list.setCell(row, 6, date);
    list.setCell(row, 11, QuoteDateKey(date));
    Change change(store);
    store.db.exec(s("UPDATE Investments SET Price = ?, PriceDate = ? WHERE ID = ?"),
                  {price, date, list.cellTag(row, 1).toString()});
    change.commit();
}

// Reads the stored record, sets the new price, completes the figures and stores record and figures
// in one statement, then brings the row into line. The completed record also replaces `ssgdata`,
// so after several stocks the window's record is that of the last one updated.
void updateStock(const Store& store, SSGRecord& ssgdata, RowListView& list, int row, const QString& price, const QString& date)
{
    const QString id = list.cellTag(row, 0).toString();
    QSqlQuery q = store.db.select(s("SELECT Name, UpdateDate, SSG, Projection FROM Stocks WHERE ID = ?"), {id});
    if (!q.next()) {
        store.db.clearError();
        return;   // the stock is gone: its row waits for the next refill
    }
    const QString name = q.value(0).toString(), updateDate = q.value(1).toString();
    SSGRecord quoted = librarystore::recordColumn(q.value(2).toString());
    // Must come before RowFiguresOf, which works out the high price, low price and yield from the
    // record it is given.
    quoted.setLine(SSGRecord::CurrentPrice, price);
    // The record at its new price as the analysis window completes it, so the row, the review
    // and the window give the same ratios and yield.
    const RowFigures figures = RowFiguresOf(quoted, q.value(3).toString(), CurrentFigureSettings());
    ssgdata = figures.record;
    const QString text = recordText(ssgdata);
    Change change(store);
    store.db.exec(s("UPDATE Stocks SET Price = ?, PriceDate = ?, SSG = ?, HighPrice = ?, LowPrice = ?, Yield = ? WHERE ID = ?"),
                  {price, date, text, figures.highPrice, figures.lowPrice, figures.yield, id});
    change.commit();
    // StockRowOf gets only a view of these bytes, which owns nothing, so they are kept in a
    // variable of their own that outlives the call.
    const QByteArray bytes = text.toUtf8();
    const ListRow shown =
        librarylists::StockRowOf({id.toLongLong(), list.cell(row, 0), name, updateDate, price, date, QByteArrayView(bytes)});
    // Starts at 1 because cell 0, the ticker, was itself taken from this row. Only cells whose
    // text differs are written.
    for (int c = 1; c < int(shown.cells.size()); ++c)
        if (list.cell(row, c) != shown.cells[size_t(c)])
            list.setCell(row, c, shown.cells[size_t(c)]);
}

} // namespace

// Completes the record with the stock's stored entries and the given settings. The high and low
// prices are taken as the text of the completed form's fields, the yield from the computed state.
// updateStock stores these values beside the record, so columns and record come from one
// calculation.
RowFigures RowFiguresOf(const SSGRecord& record, const QString& projectionColumn, const FigureSettings& settings)
{
    const std::unique_ptr<StockFigures> figures = CompleteStockFigures(record, StoredStockEntries(projectionColumn), settings);
    // Every column of the row holds text: an empty field is stored as an empty text, not NULL.
    const auto text = [](QString t) { return t.isNull() ? QString(QLatin1StringView("")) : t; };
    return {figures->record, text(figures->form.text(s("efHighPrice"))), text(figures->form.text(s("efLowPrice"))),
            text(numtext::dtf(figures->state.pr5YrYield))};
}

// Turns a ticker with a market prefix into the quote service's symbol: "CA:RY" becomes "RY.TO". A
// ticker without a colon is returned as it is, and a prefix not in the table is dropped without
// adding a suffix. TickerOfQuoteSymbol goes the other way.
QString QuoteSymbol(const QString& ticker)
{
    const qsizetype colon = ticker.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return ticker;
    const QString rest = ticker.mid(colon + 1);
    // A second colon and what follows it are cut off. Without one, indexOf gives -1 and left(-1)
    // returns the whole text.
    QString symbol = rest.left(rest.indexOf(QLatin1Char(':')));
    const QString prefix = ticker.left(2);
    for (const Market& m : kMarkets)
        if (numtext::sameText(prefix, s(m.prefix)))
            return symbol + s(m.suffix);
    return symbol;
}

// Turns a symbol of a reply back into the form the lists hold: "RY.TO" becomes "CA:RY" and "VOD.L"
// becomes "GB:VOD". A symbol without a dot stays as it is; one with an ending not in the table
// loses the part from its first dot and gets no prefix.
QString TickerOfQuoteSymbol(const QString& symbol)
{
    // A final ".A" or ".B" names a share class, not a market, so "BRK.A" must keep its dot and
    // letter to match its row.
    const bool classShare = symbol.endsWith(s(".A"), Qt::CaseInsensitive) || symbol.endsWith(s(".B"), Qt::CaseInsensitive);
    if (!symbol.contains(QLatin1Char('.')) || classShare)
        return symbol;
    QString prefix;
    for (const Market& m : kMarkets)
        if (numtext::sameText(symbol.right(2), s(m.ending)))
            prefix = s(m.prefix) + QLatin1Char(':');
    return prefix + symbol.left(symbol.indexOf(QLatin1Char('.')));
}

// Joins the symbols with "+", then rewrites certain share classes with a dash. "CA:RCI.B" first
// becomes "RCI.B.TO" and then "RCI-B.TO", so these replacements have to follow QuoteSymbol, which
// adds the suffix they look for.
QString QuoteSymbolList(const QStringList& tickers)
{
    QStringList symbols;
    for (const QString& t : tickers)
        symbols << QuoteSymbol(t);
    QString list = symbols.join(QLatin1Char('+'));
    // The element type is deduced from the entry that spells out std::pair; at least one entry
    // must do so for the list to compile.
    for (const auto& [from, to] : {std::pair{"BRK.A", "BRK-A"}, {"BRKA", "BRK-A"}, {"BRK.B", "BRK-B"}, {"BRKB", "BRK-B"},
                                   {"RCI.B.TO", "RCI-B.TO"}, {"RCI.A.TO", "RCI-A.TO"}})
        list.replace(s(from), s(to), Qt::CaseInsensitive);
    return list;
}

// The columns asked for in "f=sl1d1" must stay in step with QuoteUpdateSocket_PageReceived, which
// reads field 1 as the symbol, field 2 as the price and field 3 as the date.
WebRequest QuoteListRequest(const QString& symbolList)
{
    // Each symbol is encoded; the "+" between them is the service's separator.
    QStringList encodedSymbols;
    for (const QString& symbol : symbolList.split(QLatin1Char('+')))
        encodedSymbols << pagecut::encoded(symbol);
    WebRequest request(pagecut::serviceUrl(s("QuoteCsvService"), s("/d/quotes.csv"),
                                           s("f=sl1d1&s=") + encodedSymbols.join(QLatin1Char('+')) + s("&r")));
    request.maxBytes = kMaxQuoteBytes;
    return request;
}

// Pads month and day to two digits: "3/7/2011" first becomes "03/7/2011" and then "03/07/2011". An
// empty date stays empty.
QString QuoteDate(const QString& date)
{
    QString d = date;
    if (d.section(QLatin1Char('/'), 0, 0).size() == 1)
        d.prepend(QLatin1Char('0'));
    // Split only after the month has been padded, so that the first part already has its two
    // digits when the date is put together again.
    const QStringList parts = d.split(QLatin1Char('/'));
    if (parts.value(1).size() == 1)
        d = parts.value(0) + s("/0") + parts.value(1) + QLatin1Char('/') + parts.value(2);
    return d;
}

// "03/07/2011" gives "2011-03-07". The date must have been through QuoteDate first: with unpadded
// months, "2011-10" would sort before "2011-9".
QString QuoteDateKey(const QString& normalisedDate)
{
    const QStringList parts = normalisedDate.split(QLatin1Char('/'));
    return parts.value(2) + QLatin1Char('-') + parts.value(0) + QLatin1Char('-') + parts.value(1);
}

// Asks for all ticked stocks of the shown list in one request and returns without their prices;
// QuoteUpdateSocket_PageReceived stores them when the reply comes.
void UpdateQuotes(LibraryWebParts& w, std::function<void()> CalculateInvestPort)
{
    if (!App::instance())
        return;
    w.ProgressWheel1->show();
    const RowListView* list = listShown(w);
    QStringList tickers;
    for (int row = 0; row < list->rowCount(); ++row)
        if (ticked(list, row))
            tickers << list->cell(row, 0);
    // The callback holds only this pointer, so the parts must still exist when the reply is
    // handled.
    LibraryWebParts* window = &w;
    sendOn(w, "QuoteUpdateSocket", QuoteListRequest(QuoteSymbolList(tickers)),
           [window, recalc = std::move(CalculateInvestPort)](const QString& text) {
               QuoteUpdateSocket_PageReceived(*window, text, recalc);
           });
}

// Stores each quote line in the ticked rows with the same ticker. The shown list and its ticks are
// read anew here, not remembered from the request. An empty reply changes no row but still hides
// the wheel.
void QuoteUpdateSocket_PageReceived(LibraryWebParts& w, const QString& reply, const std::function<void()>& CalculateInvestPort)
{
    App* a = App::instance();
    const bool holdings = holdingsShown(w);
    // Comes before the test for the database, so the wheel also goes away when nothing can be
    // stored.
    w.ProgressWheel1->hide();
    if (!a || !a->StocksDB)
        return;
    QString text = reply;
    text.remove(QLatin1Char('"'));
    // Takes back the dash that QuoteSymbolList put in, so "BRK-A" again reads "BRK.A" as in the
    // list.
    text.replace(s("BRK-A"), s("BRK.A"), Qt::CaseInsensitive);
    text.replace(s("BRK-B"), s("BRK.B"), Qt::CaseInsensitive);

    const Store store = a->store();
    RowListView* list = holdings ? w.lbInvestments : w.StockLibrary;
    for (const QString& line : replyLines(text)) {
        // A line cut short (symbol and price without their date) is no quote line.
        if (pagecut::field(line, QLatin1Char(','), 3).isEmpty())
            continue;
        const QString symbol = TickerOfQuoteSymbol(pagecut::recordLine(pagecut::field(line, QLatin1Char(','), 1)));
        const QString price = pagecut::recordLine(pagecut::field(line, QLatin1Char(','), 2));
        const QString date = QuoteDate(pagecut::recordLine(pagecut::field(line, QLatin1Char(','), 3)));
        // The search goes on after a match: a ticker may stand in several ticked rows, and each of
        // them gets the price.
        for (int row = 0; row < list->rowCount(); ++row) {
            if (!ticked(list, row) || !numtext::sameText(list->cell(row, 0), symbol))
                continue;
            if (holdings)
                updateHolding(store, *list, row, price, date);
            else
                updateStock(store, w.ssgdata, *list, row, price, date);
        }
        // The test for a callback is needed because calling an empty std::function throws.
        if (holdings && CalculateInvestPort)
            CalculateInvestPort();
    }
    w.ListRowsChanged(list);
}

// Asks for one stock's price, year low, year high and date, in the order HTTPquote_PageReceived
// reads them. The caller shows the wheel and the reply hides it, whether or not a quote came.
void SendOneQuote(LibraryWebParts& w, const QString& symbol)
{
    if (!App::instance())
        return;
    WebRequest request(pagecut::serviceUrl(s("QuoteCsvService"), s("/d/quotes.csv"), s("f=l1jkd1&s=") + pagecut::encoded(symbol)));
    request.maxBytes = kMaxQuoteBytes;
    LibraryWebParts* window = &w;
    sendOn(w, "HTTPquote", request, [window](const QString& text) {
        window->ProgressWheel1->hide();
        HTTPquote_PageReceived(window->ssgTemp, text);
    });
}

// The fields go into the record by position: "12.5,10,15,3/7/2011" sets the price 12.5, the low
// 10, the high 15 and the date. Unlike the list update, the date is kept as it came, without
// padding.
void HTTPquote_PageReceived(SSGRecord& ssgTemp, const QString& reply)
{
    QString text = reply;
    text.remove(QLatin1Char('"'));
    ssgTemp.setLine(SSGRecord::CurrentPrice, pagecut::recordLine(pagecut::field(text, QLatin1Char(','), 1)));
    ssgTemp.setLine(SSGRecord::YearLow, pagecut::recordLine(pagecut::field(text, QLatin1Char(','), 2)));
    ssgTemp.setLine(SSGRecord::YearHigh, pagecut::recordLine(pagecut::field(text, QLatin1Char(','), 3)));
    // The date ends the reply line: its line end is no part of the date.
    QString date = pagecut::field(text, QLatin1Char(','), 4);
    date.remove(QLatin1Char('\n'));
    date.remove(QLatin1Char('\r'));
    ssgTemp.setLine(SSGRecord::SourceDate, pagecut::recordLine(date));
}

// Starts a new record for the ticker and asks for its quote. The caller gets a copy of w.ssgTemp,
// while the reply is written to w.ssgTemp itself, so a quote that arrives after the return is not
// in the copy. No value is returned when OfferStoredStock returns true or the ticker is empty.
std::optional<SSGRecord> FetchData(LibraryWebParts& w, const QString& ticker)
{
    App* a = App::instance();
    if (!a || OfferStoredStock(w, ticker))
        return std::nullopt;
    // Cleared first, so that no line of the stock fetched before remains in the new record.
    w.ssgTemp = SSGRecord();
    w.ssgTemp.setLine(SSGRecord::TickerSymbol, ticker);
    w.ssgTemp.setLine(SSGRecord::DataSource, s("Other"));
    if (ticker.isEmpty()) {
        a->dialogs().message(s("Enter stock ticker symbol before fetching data"), DialogButton::Ok, DialogButton::Ok,
                             MessageIcon::None, {}, w.window);
        return std::nullopt;
    }
    const Connectivity* net = a->services().connectivity.get();
    // Without a connectivity service the program counts as online. When offline, no quote is asked
    // for and the record is returned with just its ticker and source.
    if (!net || net->isOnline()) {
        w.ProgressWheel1->show();
        if (ticker.contains(QLatin1Char(':')))
            w.ProgressWheel1->hide();   // the quote service has no market prefixes
        else
            SendOneQuote(w, ticker);
    }
    w.Matchlist->hide();
    return w.ssgTemp;
}

// Reads monthly highs and lows from the page's table and condenses them into ten yearly pairs. The
// first twelve kept rows fill the last of the ten yearly lines, the next twelve the line before
// it. A page without a table body leaves the record unchanged.
void HistoricalQuotes_PageReceived(SSGRecord& ssgTemp, const QString& page)
{
    // Rows containing the year after the last fiscal year are left out: with 2011 as the last
    // fiscal year, those with 2012.
    const QString marker = numtext::dtf(ssgTemp.value(SSGRecord::LastFiscalYear) + 1);
    const qsizetype open = page.indexOf(s("<tbody>"), 0, Qt::CaseInsensitive);
    if (open < 0)
        return;
    // 7 is the length of "<tbody>".
    const qsizetype from = open + 7;
    // A body that is never closed runs to the end of the page.
    const qsizetype close = page.indexOf(s("</tbody>"), from, Qt::CaseInsensitive);
    QString body = page.mid(from, close < 0 ? -1 : close - from);
    // Rows and cells get one-character separators, as split and pagecut::field are used with here:
    // "<tr><td>Mar</td><td>9</td><td>4</td></tr>" ends as "%Mar*9*4". The cell borders must be
    // replaced before the single tags are removed, or the cells would run together.
    body.replace(s("<tr>"), s("%"), Qt::CaseInsensitive);
    body.replace(s("</td><td>"), s("*"), Qt::CaseInsensitive);
    for (const char* tag : {"</tr>", "<td>", "</td>", "</tbody>"})
        body.remove(s(tag), Qt::CaseInsensitive);
    // Drops the "%" of the first row; left in, it would make split begin with an empty row that
    // counts as a month.
    body.remove(0, 1);

    constexpr int kMonths = 120;   // ten years of twelve; later months are not read
    QStringList highs, lows;
    for (const QString& row : body.split(QLatin1Char('%'))) {
        if (highs.size() >= kMonths)
            break;
        if (row.contains(s("Dividend"), Qt::CaseInsensitive) || row.contains(s("Split"), Qt::CaseInsensitive)
            || row.contains(marker))
            continue;
        highs << pagecut::field(row, QLatin1Char('*'), 2);
        lows << pagecut::field(row, QLatin1Char('*'), 3);
    }
    // Year 0 takes rows 0 to 11 and fills line offset 9; year 9 takes rows 108 to 119 and fills
    // offset 0.
    for (int year = 0; year < 10; ++year) {
        // Start values that mean nothing was found. Highs of 9, 12 and 0 give 12; lows of 4, 0 and
        // 7 give 4, as a zero low is passed over. A year with only zeros writes neither line.
        float high = -1, low = 1000000;
        for (int k = year * 12; k < year * 12 + 12; ++k) {
            // value(k) gives an empty text past the end of the list, so a table with fewer than
            // 120 months can be read without a bounds check.
            const float h = float(numtext::num(highs.value(k)));
            const float l = float(numtext::num(lows.value(k)));
            if (h > high)
                high = h;
            if (l < low && l != 0)
                low = l;
        }
        if (high != -1 && high != 0)
            ssgTemp.setLine(SSGRecord::AnnualHighPrice + 9 - year, numtext::fmtFloat(high, s("#.000")));
        if (low != 1000000)
            ssgTemp.setLine(SSGRecord::AnnualLowPrice + 9 - year, numtext::fmtFloat(low, s("#.000")));
    }
}

} // namespace libraryweb
