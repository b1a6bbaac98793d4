// SPDX-License-Identifier: GPL-3.0-or-later
// The library window's quote roads: the multi-stock quote update of the ticked rows, the
// one-stock quote and free-data fetch into ssgTemp, and the monthly price-history table.
#include "webfixture.h"
#include "engine/evaluation/figurekinds.h"

#include "platform/connectivity.h"
#include "platform/testdoubles.h"
#include "platform/webclient.h"
#include "library/web/libraryquotes.h"
#include "support/librarywindowaccess.h"

#include <QAction>
#include <QTest>

namespace {

using namespace libraryweb;

// The two helpers are checked apart because they don't mirror each other exactly: a dot inside a
// ticker goes out as a hyphen and is not turned back on the way in.
TEST(LibraryQuoteSymbols, TickersAreAskedAndAnsweredInTheServicesForm)
{
    // A country prefix becomes an exchange suffix, a dot in the ticker becomes a hyphen, and the
    // symbols are joined with plus signs in the order given.
    EXPECT_EQ(QuoteSymbolList({"AU:BHP", "AAPL", "BRK.B"}), "BHP.AX+AAPL+BRK-B");
    // An unknown prefix is dropped without a suffix, and brka gets both its capitals and its
    // hyphen. For CA:RCI.B the ticker's own dot is replaced but the one that starts .TO stays.
    EXPECT_EQ(QuoteSymbolList({"XX:ABC", "brka", "CA:RCI.B"}), "ABC+BRK-A+RCI-B.TO");
    EXPECT_EQ(QuoteSymbolList({}), "");
    struct Case { const char* symbol; const char* ticker; };
    // A known suffix turns back into its prefix. The .V is dropped with nothing in its place,
    // while the .B of BRK.B is no exchange suffix and stays.
    const Case cases[] = {{"BHP.AX", "AU:BHP"}, {"VOD.L", "GB:VOD"}, {"ABN.AS", "NL:ABN"}, {"BRK.B", "BRK.B"},
                          {"RCI-B.TO", "CA:RCI-B"}, {"XYZ.V", "XYZ"}, {"AAPL", "AAPL"}};
    for (const Case& c : cases)
        EXPECT_EQ(TickerOfQuoteSymbol(c.symbol), c.ticker) << c.symbol;
}

TEST(LibraryQuoteSymbols, DatesGetTwoDigitMonthsAndDaysAndAYearFirstKey)
{
    struct Case { const char* date; const char* normal; const char* key; };
    // The N/A case pins how text that is no date passes through: the parts N and A are padded to
    // 0N and 0A, the missing year is empty, and the key then starts with a hyphen. Neither helper
    // rejects it.
    const Case cases[] = {{"9/4/2020", "09/04/2020", "2020-09-04"}, {"12/25/2021", "12/25/2021", "2021-12-25"},
                          {"N/A", "0N/0A/", "-0N-0A"}};
    for (const Case& c : cases) {
        EXPECT_EQ(QuoteDate(c.date), c.normal) << c.date;
        // The key is built from the padded form, so keys compared as text fall in date order.
        EXPECT_EQ(QuoteDateKey(QuoteDate(c.date)), c.key) << c.date;
    }
}

class LibraryQuotesTest : public LibraryWebFixture {
protected:
    // The reply is registered for the quote path, so it has to be in place before the command
    // under test sends its request.
    void answer(const QByteArray& csv) { server.addRoute(QStringLiteral("/d/quotes.csv"), 200, {}, csv); }
};

TEST_F(LibraryQuotesTest, AQuoteLineUpdatesTheTickedStockAndItsRecord)
{
    const qint64 id = stored("AAPL", {{93, "0.6"}, {133, "1.0"}, {197, "5.00"}, {126, "0.1"}});
    // The row's figures of an earlier save; the record has no history to forecast from.
    exec("UPDATE Stocks SET HighPrice = '60', LowPrice = '20', Yield = '2' WHERE ID = ?", {id});
    const qint64 other = stored("MSFT");
    // One line has quoted fields and the other has none, so both forms are covered. MSFT is
    // answered though its row is not ticked, which shows that a reply line alone is not enough to
    // change a stock.
    answer("\"AAPL\",30,\"9/4/2020\"\r\nMSFT,99,9/4/2020\r\n");
    LibraryWindow& w = open();
    tick("AAPL");
    Lib(w).StockLibrary()->setCell(rowOf("AAPL"), 5, "x");   // a shown ratio is rewritten
    Lib(w).StockLibrary()->setCell(rowOf("AAPL"), 6, "x");
    Lib(window).UpdateQuotes();
    settle();
    EXPECT_EQ(queryValue(server.lastRequest(), "s"), "AAPL");
    // Three fields are requested, in the order the reply lines carry them: symbol, price, date.
    EXPECT_EQ(queryValue(server.lastRequest(), "f"), "sl1d1");

    const int row = rowOf("AAPL");
    EXPECT_EQ(Lib(w).StockLibrary()->cell(row, 3), "30");
    EXPECT_EQ(Lib(w).StockLibrary()->cell(row, 4), "09/04/2020");
    // Column 4 shows the date with the month first, while column 11 holds the year-first key of
    // the same date.
    EXPECT_EQ(Lib(w).StockLibrary()->cell(row, 11), "2020-09-04");
    // No forecast: the record's ratio stays and there is no return (the row's old high and
    // low are not used); the yield is the dividend over the new price.
    EXPECT_EQ(Lib(w).StockLibrary()->cell(row, 5), "1.0");
    EXPECT_EQ(Lib(w).StockLibrary()->cell(row, 6), "");
    EXPECT_EQ(Lib(w).StockLibrary()->cell(row, 9), "2.0%");
    EXPECT_EQ(rows(QStringLiteral("SELECT Price, PriceDate FROM Stocks WHERE ID = %1").arg(id)), QStringList({"30|09/04/2020"}));
    const SSGRecord r = storedRecord(id);
    EXPECT_EQ(r.line(91), "30");
    EXPECT_EQ(r.line(133), "1.0");
    EXPECT_EQ(r.line(197), "");
    // The dividend 0.6 over the price 30 is 0.02. The record keeps it as a fraction with three
    // decimals and no leading zero, the list as 2.0%.
    EXPECT_EQ(r.line(354), ".020");
    EXPECT_EQ(column(other, "Price"), "10");   // not ticked: untouched
    EXPECT_TRUE(noOpenTransaction());
}

TEST_F(LibraryQuotesTest, TheQuotesCommandStoresTheFiguresTheStocksAnalysisGivesAtTheNewPrice)
{
    // Saved at 61.40 on each projection basis, with and without a low price; the quote brings
    // 99.99 for all.
    const std::vector<AnalysedStock> stocks = analysedStocks();
    // Kept in step with stocks, so index k names the same stock in both lists in the checks below.
    std::vector<qint64> ids;
    QByteArray reply;
    for (const AnalysedStock& s : stocks) {
        ids.push_back(storeAnalysed(s));
        reply += QByteArray(s.ticker) + ",99.99,9/4/2024\r\n";
    }
    answer(reply);
    LibraryWindow& w = open();
    for (const AnalysedStock& s : stocks)
        tick(QString::fromLatin1(s.ticker));
    // The toolbar's handler runs the command for an item named "Quotes".
    QAction quotes;
    quotes.setObjectName(QStringLiteral("Quotes"));
    emit Lib(w).LibraryToolbar1()->Action(&quotes);
    settle();

    for (size_t k = 0; k < stocks.size(); ++k) {
        const QString ticker = QString::fromLatin1(stocks[k].ticker);
        SCOPED_TRACE(ticker.toStdString());
        const qint64 id = ids[k];
        // An assertion that stops the test: if the quote had not arrived, the comparisons after it
        // would be made on figures from the old price.
        ASSERT_EQ(column(id, "Price"), "99.99");
        EXPECT_EQ(storedRecord(id).line(SSGRecord::CurrentPrice), "99.99");
        // The analysis window opened on the stock gives the same figures, and saving it with
        // no edit stores them again.
        expectTheAnalysisWindowGivesTheRow(w, id, ticker);
    }
}

TEST_F(LibraryQuotesTest, WithoutAProjectionThereIsNoRatioAndAZeroPriceGivesNoYield)
{
    const qint64 id = stored("AAPL", {{93, "0.6"}, {354, ".015"}});
    answer("AAPL,50,1/2/2021\r\n");
    LibraryWindow& w = open();
    tick("AAPL");
    // A placeholder that must be gone afterwards, which tells a cell written as empty from one
    // that was never touched.
    Lib(w).StockLibrary()->setCell(rowOf("AAPL"), 5, "x");
    Lib(w).UpdateQuotes();
    settle();
    EXPECT_EQ(Lib(w).StockLibrary()->cell(rowOf("AAPL"), 5), "");
    EXPECT_EQ(Lib(w).StockLibrary()->cell(rowOf("AAPL"), 6), "");
    EXPECT_EQ(storedRecord(id).line(133), "");
    EXPECT_EQ(storedRecord(id).line(197), "");
    // 0.6 / 50 = 0.012, which replaces the stored .015.
    EXPECT_EQ(storedRecord(id).line(354), ".012");   // the dividend over the new price

    // The row's old high and low give no ratio either.
    exec("UPDATE Stocks SET HighPrice = '60', LowPrice = '20' WHERE ID = ?", {id});
    // The first reply is removed so that the path has just the zero-price answer for the second
    // run.
    server.clearRoutes();
    answer("AAPL,0,1/3/2021\r\n");
    tick("AAPL");
    Lib(w).UpdateQuotes();
    settle();
    EXPECT_EQ(storedRecord(id).line(91), "0");
    EXPECT_EQ(storedRecord(id).line(133), "");
    // Dividing by a price of 0 has no result, so the record gets a zero yield instead.
    EXPECT_EQ(storedRecord(id).line(354), ".000");
    EXPECT_EQ(Lib(w).StockLibrary()->cell(rowOf("AAPL"), 9), "");   // the list shows no yield
}

TEST_F(LibraryQuotesTest, HoldingsTakeThePriceAndTheTotalIsRecomputed)
{
    const qint64 id = stored("BHP");
    // The holding points at the stock through SSGid, yet the two have different tickers and
    // separate prices, so the test can tell which of them an update reaches.
    exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
         "VALUES (3, 'AU:BHP', 'BHP', '10', '100', '40', '1/1/2020', ?)", {id});
    exec("UPDATE InvestList SET IDlist = '3' WHERE ID = 7");
    answer("BHP.AX,45.5,2/3/2024\r\nBHP.AX,46,2/4/2024\r\n");
    LibraryWindow& w = open();
    choose(2);
    Lib(w).lbInvestments()->setChecked(0, true);
    int recalculated = 0;
    // The free function is called directly because it takes the recalculation callback, which lets
    // the test count the calls.
    libraryweb::UpdateQuotes(Lib(w).web(), [&] { ++recalculated; });
    settle();
    EXPECT_EQ(queryValue(server.lastRequest(), "s"), "BHP.AX");
    EXPECT_EQ(Lib(w).lbInvestments()->cell(0, 5), "46");   // the later line wins
    EXPECT_EQ(Lib(w).lbInvestments()->cell(0, 6), "02/04/2024");
    EXPECT_EQ(rows("SELECT Price, PriceDate FROM Investments"), QStringList({"46|02/04/2024"}));
    EXPECT_EQ(recalculated, 2);   // once a reply line
    // The linked stock keeps its price: a quote for a ticked holding is written to the holding
    // alone.
    EXPECT_EQ(column(id, "Price"), "10");
}

TEST_F(LibraryQuotesTest, AReplyWithoutALineEndChangesNothing)
{
    const qint64 id = stored("AAPL");
    // The line is complete apart from its line end. A reply is read by terminated lines, so this
    // one counts as cut off and the stored price of 10 stays.
    answer("AAPL,115.36,9/4/2020");
    LibraryWindow& w = open();
    tick("AAPL");
    Lib(w).UpdateQuotes();
    settle();
    EXPECT_EQ(column(id, "Price"), "10");
}

TEST_F(LibraryQuotesTest, TheOneStockQuoteFillsTheFreeDataRecord)
{
    server.addFile(QStringLiteral("/d/quotes.csv"), QStringLiteral("libweb/quote_line.csv"));
    LibraryWindow& w = open();
    // A marker in a line the quote does not supply, to show that the reply is filled into the
    // existing record and does not replace it.
    Lib(w).ssgTemp().setLine(1, "kept");
    Lib(w).efTickerSymbol()->setText("BRKB");
    Lib(w).UpdateQuote();
    // The reply arrives after UpdateQuote has returned, so the test waits until the price line is
    // filled, for five seconds at most.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Lib(w).ssgTemp().line(91).isEmpty(); }, 5000));
    EXPECT_EQ(server.lastRequest().query, "f=l1jkd1&s=BRK-B");
    EXPECT_EQ(Lib(w).ssgTemp().line(91), "115.36");
    EXPECT_EQ(Lib(w).ssgTemp().line(97), "80.10");
    EXPECT_EQ(Lib(w).ssgTemp().line(96), "137.98");
    EXPECT_EQ(Lib(w).ssgTemp().line(240), "9/4/2020");   // without the reply's line end
    EXPECT_EQ(Lib(w).ssgTemp().line(1), "kept");

    SSGRecord r;
    // With no commas the whole text is taken as the first field, the price, and the fields that
    // are missing come out empty.
    HTTPquote_PageReceived(r, "N/A");
    EXPECT_EQ(r.line(91), "N/A");
    EXPECT_EQ(r.line(240), "");
}

TEST_F(LibraryQuotesTest, FreeDataStartsARecordAndAsksOnlyForTickersWithoutAPrefix)
{
    answer("1,2,3,4\r\n");
    LibraryWindow& w = open();
    auto record = FetchData(Lib(w).web(), "AU:CBA");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->line(237), "AU:CBA");
    EXPECT_EQ(record->line(239), "Other");
    EXPECT_FALSE(Lib(w).ProgressWheel1()->isVisible());
    EXPECT_EQ(server.requestCount(), 0);

    static_cast<FixedConnectivity*>(app->services().connectivity.get())->setOnline(false);
    // Being offline is no failure: the caller still gets a record, just without a request for
    // prices.
    EXPECT_TRUE(FetchData(Lib(w).web(), "MSFT"));
    EXPECT_EQ(server.requestCount(), 0);

    static_cast<FixedConnectivity*>(app->services().connectivity.get())->setOnline(true);
    EXPECT_TRUE(FetchData(Lib(w).web(), "MSFT"));
    settle();
    // The quote is looked up in ssgTemp after settling, since the fetch returns its result before
    // the reply is in.
    EXPECT_EQ(Lib(w).ssgTemp().line(91), "1");
    EXPECT_EQ(Lib(w).ssgTemp().line(237), "MSFT");

    EXPECT_FALSE(FetchData(Lib(w).web(), ""));
    EXPECT_EQ(dialogs().messages(), QStringList({"Enter stock ticker symbol before fetching data"}));
}

TEST(LibraryPriceHistory, MonthsGroupIntoFiscalYearsPastDividendsSplitsAndTheNextYear)
{
    SSGRecord r;
    r.setLine(SSGRecord::LastFiscalYear, "2012");
    for (int line = 1; line <= 20; ++line)
        r.setLine(line, "keep");
    HistoricalQuotes_PageReceived(r, QString::fromUtf8(readFile(KVR_FIXTURES_DIR "/libweb/monthly_prices.html")));
    EXPECT_EQ(r.line(10), "26.000");
    EXPECT_EQ(r.line(20), "10.250");
    EXPECT_EQ(r.line(9), "14.000");   // an unreadable high is passed over
    EXPECT_EQ(r.line(19), "4.250");   // 0 is never a low
    // Years that the page has no months for keep what the record held, at both ends of the
    // untouched range.
    for (int line : {1, 8, 11, 18})
        EXPECT_EQ(r.line(line), "keep") << line;

    SSGRecord untouched;
    untouched.setLine(10, "keep");
    HistoricalQuotes_PageReceived(untouched, "<table><tr><td>1</td><td>5</td><td>4</td></tr></table>");
    EXPECT_EQ(untouched.line(10), "keep");
}

TEST(LibraryPriceHistory, SlotsOneToTwelveAreTheNewestYearAndSlots109To120TheOldest)
{
    QString body;
    // Row k has k as both its high and its low, so each result names the month it came from. The
    // 130 rows exceed the 120 slots of ten years, so the surplus must be ignored.
    for (int k = 1; k <= 130; ++k)
        body += QStringLiteral("<tr><td>m%1</td><td>%2</td><td>%3</td></tr>").arg(k).arg(k).arg(k);
    SSGRecord r;
    // The marker is the last fiscal year plus one, looked for in the row's label. With 2012 it
    // would skip rows of 2013.
    r.setLine(SSGRecord::LastFiscalYear, "99");   // marker "100": the row m100 is skipped
    HistoricalQuotes_PageReceived(r, "<tbody>" + body + "</tbody>");
    // Slots 1 to 12 hold m1 to m12, so the newest year's high is 12 and its low is 1.
    EXPECT_EQ(r.line(10), "12.000");
    EXPECT_EQ(r.line(20), "1.000");
    // Row "m100" is skipped, so the oldest year holds months 110 to 121.
    EXPECT_EQ(r.line(1), "121.000");
    // From slot 100 on, each slot holds the month one higher: slot 109 has m110 and slot 120 has
    // m121.
    EXPECT_EQ(r.line(11), "110.000");
}

} // namespace
