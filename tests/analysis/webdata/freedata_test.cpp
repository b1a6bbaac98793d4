// SPDX-License-Identifier: GPL-3.0-or-later
// "Fetch Data" and the free-data replies over a form in memory: the requests the fetch sends
// for each kind of ticker, the financials page cut into the tables, the daily price histories
// cut into fiscal years, the statement pages and the yearly price table.
#include "engine/conversions/conversions.h"
#include "engine/evaluation/memoryformview.h"
#include "engine/record/ssgrecord.h"
#include "analysis/webdata/freedata.h"
#include "app/appfixture.h"
#include "engine/core/sqlconnection.h"
#include "app/symbolsdb.h"
#include "engine/core/numtext.h"
#include "platform/endpoints.h"
#include "platform/testdoubles.h"
#include "platform/webclient.h"

#include <QDate>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// The directory macro is joined to the text by literal concatenation, so the build must define it
// as a quoted string. Callers get the raw bytes and may edit them before handing them to a
// handler.
QByteArray fixture(const char* name)
{
    return readFile(QStringLiteral(KVR_FIXTURES_DIR "/freedata/") + QString::fromLatin1(name));
}

// One request as the code under test built it, caught before any network. `redirects` is 0 when
// the request doesn't follow redirects and its own limit when it does.
struct Sent {
    QString socket;
    QUrl url;
    int redirects = 0;
};

// Newest day first, one line per weekday from `last` back to `first`; each day's value is
// 10 x (its fiscal year - 2006) plus the weekday's place in the week, for years ending 30 June.
QByteArray dailyPrices(QDate first, QDate last, double shift = 0.0)
{
    QByteArray csv;
    // Both ends count. A caller that needs a year's starting boundary must therefore pass a
    // `first` that lies on that boundary, not on the day after it.
    for (QDate d = last; d >= first; d = d.addDays(-1)) {
        if (d.dayOfWeek() > 5)
            continue;
        // July opens the next fiscal year: 1 July 2015 belongs to 2016, and so does 30 June 2016.
        const int fiscalYear = d.month() > 6 ? d.year() + 1 : d.year();
        // Thursday 30 June 2016 gives 10 x 10 + 3 = 103. Over a whole fiscal year the highest
        // value falls on a Friday (10k + 4) and the lowest on a Monday (10k), so a day counted in
        // the wrong year shows up in the expected range.
        const double value = 10.0 * (fiscalYear - 2006) + (d.dayOfWeek() - 1) + shift;
        csv += d.toString(Qt::ISODate).toLatin1() + ',' + QByteArray::number(value, 'f', 2) + '\n';
    }
    return csv;
}

// Holds the form, the record and the parser state that the handlers share, with no window and no
// network. Handlers are called directly, and what one leaves in these members is there for the
// next, so a test can play replies in whatever order it wants. Outgoing requests and callbacks are
// merely noted down for the checks.
struct FreeData : AppFixture {
    SSGRecord record;
    MemoryFormView view;
    AnalysisState st;
    // Built from `st`, so it has to stay below it: members are initialised in the order of
    // declaration.
    ConversionContext cx{st};
    FreeDataState state;
    // Months are looked up by their own number, 2 for February and 12 for December, which is why
    // the array is longer than twelve.
    std::array<QString, 14> monthDays = StandardMonthDays();
    std::vector<Sent> sent;
    // Quote requests have a callback of their own and land here, not in `sent`. A check on the
    // sockets therefore says nothing about quotes.
    QStringList csvQuotes;
    // Counts of the callbacks that `run` installs. They add up over all steps of a test, so a loop
    // that checks one has to reset it.
    int titles = 0, performanceFills = 0, quarterChecks = 0, auTimers = 0;

    void SetUp() override
    {
        AppFixture::SetUp();
        // Requests are built against a loopback address. It is also one of the services that may
        // receive the price history token, which the financials page test relies on.
        app->services().endpoints->pointAllAt(QUrl(QStringLiteral("http://127.0.0.1:9")));
        // A fixed day keeps results that depend on the current date the same on every run.
        cx.today = QDate(2026, 3, 4);
        // Both start as true so that a test can see a fetch clear them.
        st.YearAdded = st.QuarterAdded = true;
        // Rows, then columns. Row 0 is the oldest of the ten years and row 9 the latest; among the
        // columns, 0 is the year, 1 the high, 2 the low, 3 the EPS and 4 the dividend.
        view.addList(QStringLiteral("lbAnnualData"), 10, 10);
        // Five quarters, with the latest in row 4. Column 1 holds sales, 2 EPS and 3 the dividend.
        view.addList(QStringLiteral("lbQTRdata"), 5, 4);
        view.addList(QStringLiteral("lbLastQuarter"), 3, 2);
        view.setVisible(QStringLiteral("progresswheel2"), false);
        view.setVisible(QStringLiteral("GOOGwarning"), false);
        // Gives the handlers a ticker even in tests that deliver a reply without a fetch before
        // it.
        view.setText(QStringLiteral("efTickerSymbol"), QStringLiteral("ACME"));
    }
    template <typename F> void run(F&& step)
    {
        // A new context for each step, tied to the fixture's members. It ends with the call, so
        // anything that must last from one reply to the next has to live in `state`, `record` or
        // `view`.
        FreeDataContext f{record, view, cx, state, monthDays};
        // Nothing is sent and no reply follows by itself; a test that wants one calls `receive`.
        // The redirect limit is noted as 0 unless following is switched on, so a limit that has no
        // effect can't pass for a real one.
        f.send = [this](const QString& socket, const WebRequest& r, const QString&) { sent.push_back({socket, r.url, r.followRedirects ? r.maxRedirects : 0}); };
        f.SendQuoteCsv = [this](const QString& symbol) { csvQuotes << symbol; };
        f.ChangeTitle = [this] { ++titles; };
        f.FillQrtlyPRTtable = [this] { ++performanceFills; };
        f.ExtraQTRs = [this] { ++quarterChecks; };
        // Starting the wheel's timer is just counted. No timer runs, so tests call the timer
        // actions themselves.
        f.StartTimerProgressWheelAU = [this] { ++auTimers; };
        step(f);
    }
    // Types the ticker and presses the button. It returns with the requests noted and unanswered,
    // which lets a test change the form before the reply comes in.
    void fetch(const QString& ticker)
    {
        view.setText(QStringLiteral("efTickerSymbol"), ticker);
        run([](FreeDataContext& f) { pbFreeData_Action(f); });
    }
    // Takes a plain function pointer, so every page handler with this signature can be driven the
    // same way, with the body standing for a complete reply.
    void receive(void (*handler)(FreeDataContext&, const QByteArray&), const QByteArray& body)
    {
        run([&](FreeDataContext& f) { handler(f, body); });
    }
    QString annual(int row, int column) const { return view.cell(QStringLiteral("lbAnnualData"), row, column); }
    QString quarter(int row, int column) const { return view.cell(QStringLiteral("lbQTRdata"), row, column); }
    QString text(const char* name) const { return view.text(QString::fromLatin1(name)); }
    // The names come in the order of sending, and the comparisons in the tests depend on that
    // order.
    QStringList socketsSent() const
    {
        QStringList names;
        for (const Sent& s : sent)
            names << s.socket;
        return names;
    }
    // The fiscal-year end of a financials page for years ending 30 June 2016.
    void juneYears()
    {
        // Sets what reading a financials page would leave behind, so the price handlers can be
        // tested alone. The month is written with its leading zero, as that page stores it.
        state.FYyear = QStringLiteral("2016");
        state.FYmonth = QStringLiteral("06");
        state.FYday = QStringLiteral("30");
    }
};

// ---------------------------------------------------------------- months

TEST_F(FreeData, MonthNumbersTakeWholeAbbreviationsInAnyCase)
{
    // Three letters exactly, in any case: "Sept" is one too long, "Ja" one too short, and a
    // leading blank isn't trimmed. Whatever doesn't match gives empty text, and a match has no
    // leading zero.
    const std::pair<const char*, const char*> cases[] = {
        {"JAN", "1"}, {"sep", "9"}, {"Dec", "12"}, {"Sept", ""}, {"", ""}, {" Jan", ""}, {"Ja", ""},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(MonthNumber(QString::fromLatin1(text)), QString::fromLatin1(number)) << text;
    // February has 28 days here whatever the year, so a leap year's end is taken as the 28th.
    EXPECT_EQ(MonthtoDays(monthDays, 2), QStringLiteral("28"));
    EXPECT_EQ(MonthtoDays(monthDays, 12), QStringLiteral("31"));
    // Month 0 lies inside the fourteen slots and 99 far outside them; both must give empty text,
    // and the second must not read past the array.
    EXPECT_EQ(MonthtoDays(monthDays, 0), QString());
    EXPECT_EQ(MonthtoDays(monthDays, 99), QString());
}

// ---------------------------------------------------------------- the fetch

TEST_F(FreeData, EmptyTickerAsksForOneAndSendsNothing)
{
    // A figure and a ticker left from an earlier stock, so that the clearing below can be seen.
    view.setText(QStringLiteral("efDivSupport"), QStringLiteral("12.00"));
    record.setLine(SSGRecord::TickerSymbol, QStringLiteral("OLD"));
    fetch(QString());
    EXPECT_EQ(dialogs().messages(), QStringList{QStringLiteral("Enter stock ticker symbol before fetching data")});
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(csvQuotes.isEmpty());
    // The empty field still goes into the record, replacing the old ticker, and the data source is
    // set as well. Neither counts as a change by the user, so the window stays unmarked.
    EXPECT_TRUE(record.line(SSGRecord::TickerSymbol).isEmpty());
    EXPECT_EQ(record.line(SSGRecord::DataSource), QStringLiteral("Other"));
    EXPECT_TRUE(text("efDivSupport").isEmpty());
    EXPECT_FALSE(st.TextHasChanged);
    EXPECT_EQ(titles, 0);
}

TEST_F(FreeData, NoNetworkSendsNothingAndHidesTheMatchList)
{
    // The cast holds only while the app fixture installs this test double as its connectivity
    // service; with another type the behaviour would be undefined.
    static_cast<FixedConnectivity*>(app->services().connectivity.get())->setOnline(false);
    view.setVisible(QStringLiteral("Matchlist"), true);
    fetch(QStringLiteral("ACME"));
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(csvQuotes.isEmpty());
    // Being offline is met with silence, unlike an empty ticker, which brings a message.
    EXPECT_TRUE(dialogs().messages().isEmpty());
    EXPECT_FALSE(view.visible(QStringLiteral("Matchlist")));
    EXPECT_FALSE(view.visible(QStringLiteral("progresswheel2")));
}

TEST_F(FreeData, UnitedStatesTickerAsksForQuoteAndFinancialsAsTyped)
{
    // Shown beforehand so that the hiding is the fetch's doing. Tickers of foreign markets leave
    // this list as it was.
    view.setVisible(QStringLiteral("Matchlist"), true);
    // The latest quarter's dividend. The record's yearly figure is four times this: 4 x 0.30 =
    // 1.20.
    view.setCell(QStringLiteral("lbQTRdata"), 4, 3, QStringLiteral("0.30"));
    fetch(QStringLiteral("abc"));
    // Lower case is kept in the quote request, the page's path and the record.
    EXPECT_EQ(csvQuotes, QStringList{QStringLiteral("abc")});
    ASSERT_EQ(socketsSent(), QStringList{QStringLiteral("HTTPguru")});
    EXPECT_EQ(sent[0].url.path(), QStringLiteral("/financials/abc"));
    EXPECT_EQ(record.line(SSGRecord::TickerSymbol), QStringLiteral("abc"));
    EXPECT_EQ(record.line(SSGRecord::DataSource), QStringLiteral("Other"));
    // The quarterly grid reaches the record before any reply.
    EXPECT_EQ(record.line(SSGRecord::CurrentDividend), QStringLiteral("1.20"));
    // Only a reply that brings data marks the window and shows "Other" in the menu.
    EXPECT_NE(view.selectedIndex(QStringLiteral("pmDataSource")), 5);
    EXPECT_FALSE(st.TextHasChanged);
    EXPECT_EQ(titles, 0);
    EXPECT_EQ(performanceFills, 1);
    EXPECT_EQ(quarterChecks, 1);
    // `SetUp` left both flags true, so false here means that the fetch cleared them.
    EXPECT_FALSE(st.YearAdded);
    EXPECT_FALSE(st.QuarterAdded);
    EXPECT_TRUE(view.visible(QStringLiteral("progresswheel2")));
    EXPECT_FALSE(view.visible(QStringLiteral("Matchlist")));
}

TEST_F(FreeData, ForeignTickersAskForTheQuoteInTheirMarketsForm)
{
    // One ticker with a market prefix and the requests it should lead to.
    struct Case {
        const char* ticker;
        const char* csv;
        const char* auPath;   // nullptr: no company page
    };
    // The text before the first colon chooses the market, in any letter case, with AU and AUD
    // alike. The symbol ends at a second colon, so "CA:ABC:X" gives "ABC.TO". A dot in the symbol
    // stays and the suffix adds its own, hence "XYZ..L", while JP adds no suffix at all.
    const Case cases[] = {
        {"AU:XYZ", "XYZ.AX", "/shares/XYZ"},
        {"au:BHP", "BHP.AX", "/shares/BHP"},
        {"AUD:XYZ", "XYZ.AX", "/shares/XYZ"},
        {"GB:XYZ.", "XYZ..L", nullptr},
        {"JP:7203", "7203", nullptr},
        {"CA:ABC:X", "ABC.TO", nullptr},
        {"se:ERIC", "ERIC.ST", nullptr},
    };
    for (const Case& c : cases) {
        // All cases share one fixture, so what the previous ticker left in it has to go before the
        // next fetch.
        sent.clear();
        csvQuotes.clear();
        titles = 0;
        st.TextHasChanged = false;
        view.setVisible(QStringLiteral("Matchlist"), true);
        fetch(QString::fromLatin1(c.ticker));
        EXPECT_EQ(csvQuotes, QStringList{QString::fromLatin1(c.csv)}) << c.ticker;
        if (c.auPath) {
            // An assertion, not an expectation, because the lines below index `sent[0]`.
            ASSERT_EQ(socketsSent(), QStringList{QStringLiteral("AUstocksProcess")}) << c.ticker;
            EXPECT_EQ(sent[0].url.path(), QString::fromLatin1(c.auPath)) << c.ticker;
            EXPECT_EQ(sent[0].redirects, 1) << c.ticker;   // the service's one redirect
        } else {
            // These markets get the quote request alone.
            EXPECT_TRUE(sent.empty()) << c.ticker;
        }
        EXPECT_EQ(titles, 0) << c.ticker;
        EXPECT_FALSE(st.TextHasChanged) << c.ticker;
        EXPECT_TRUE(view.visible(QStringLiteral("Matchlist"))) << c.ticker;
    }
}

TEST_F(FreeData, FetchKeepsTheLinesNoReplyWrites)
{
    // None of these three values is in the form, so a fetch that copied the form into the record
    // wholesale would blank them.
    record.setLine(SSGRecord::LastFiscalYear, QStringLiteral("2019"));
    record.setLine(1, QStringLiteral("45.10"));
    record.setLine(SSGRecord::CompanyName, QStringLiteral("Acme"));
    fetch(QStringLiteral("ACME"));
    EXPECT_EQ(record.line(SSGRecord::LastFiscalYear), QStringLiteral("2019"));
    EXPECT_EQ(record.line(1), QStringLiteral("45.10"));
    EXPECT_EQ(record.line(SSGRecord::CompanyName), QStringLiteral("Acme"));
}

TEST_F(FreeData, TickerWithSeparatorsStaysOneEncodedPathPiece)
{
    fetch(QStringLiteral("A/../B?x"));
    ASSERT_EQ(socketsSent(), QStringList{QStringLiteral("HTTPguru")});
    // The path is compared in its encoded form because decoding would turn %2F back into a slash
    // and hide the difference. The dots stay as they are, but between encoded slashes they no
    // longer make a step up in the path.
    EXPECT_EQ(sent[0].url.path(QUrl::FullyEncoded), QStringLiteral("/financials/A%2F..%2FB%3Fx"));
    // A raw question mark would have ended the path and begun a query.
    EXPECT_FALSE(sent[0].url.hasQuery());
}

TEST_F(FreeData, IdleWheelTimerHidesTheWheelAndChecksTheQuarters)
{
    view.setVisible(QStringLiteral("progresswheel2"), true);
    run([](FreeDataContext& f) { TimerProgressWheel2_Action(f); });
    EXPECT_FALSE(view.visible(QStringLiteral("progresswheel2")));
    EXPECT_EQ(quarterChecks, 1);
}

// ---------------------------------------------------------------- the financials page

TEST_F(FreeData, FinancialsPageFillsCompanyYearsAndQuarters)
{
    // The ampersand is there on purpose: unless it is encoded it would end the token's query item
    // early.
    app->Quandl = QStringLiteral("t0k&n");
    receive(&HTTPguru_PageReceived, fixture("financials.html"));

    // Menu rows as these tests use them: 0 NYSE, 1 AMEX, 2 NASDAQ. The record gets the exchange's
    // name, not the row.
    EXPECT_EQ(view.selectedIndex(QStringLiteral("pmExchange")), 0);
    EXPECT_EQ(record.line(SSGRecord::Exchange), QStringLiteral("NYSE"));
    EXPECT_EQ(text("efCompanyName"), QStringLiteral("Acme & Sons Corp"));
    EXPECT_EQ(record.line(SSGRecord::CompanyName), QStringLiteral("Acme & Sons Corp"));
    // The page says 1.25 B and the field counts in millions, so the figure is multiplied by 1000.
    EXPECT_EQ(text("efTotCap"), QStringLiteral("1250"));
    EXPECT_EQ(record.line(SSGRecord::TotCap), QStringLiteral("1250"));
    EXPECT_EQ(record.line(SSGRecord::DataSource), QStringLiteral("Other"));
    EXPECT_FALSE(text("efSourceDate").isEmpty());
    EXPECT_EQ(record.line(SSGRecord::SourceDate), text("efSourceDate"));

    // Years, fiscal-year end and latest quarter.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(annual(i, 0), QString::number(2007 + i));
    // The year-end is kept in three forms: the record has the bare month "6", the field the date
    // "6/30/2016", and the app the padded month "06". The padded form feeds the dates of the price
    // requests.
    EXPECT_EQ(record.line(SSGRecord::LastFiscalYear), QStringLiteral("2016"));
    EXPECT_EQ(record.line(SSGRecord::FiscalYearEnd), QStringLiteral("6"));
    EXPECT_EQ(text("efFiscalYear"), QStringLiteral("6/30/2016"));
    EXPECT_EQ(app->FYyear, QStringLiteral("2016"));
    EXPECT_EQ(app->FYmonth, QStringLiteral("06"));
    EXPECT_EQ(app->FYday, QStringLiteral("30"));
    // The latest quarter may end after the fiscal year, here by three months.
    EXPECT_EQ(text("efQtrEnds"), QStringLiteral("9/30/2016"));
    EXPECT_EQ(record.line(SSGRecord::QtrEnds), QStringLiteral("9/30/2016"));

    // Rows: "--" stays in the EPS column and reads 0.00 among dividends.
    EXPECT_EQ(annual(0, 3), QStringLiteral("--"));
    EXPECT_EQ(annual(9, 3), QStringLiteral("2.00"));
    EXPECT_EQ(annual(0, 9), QStringLiteral("0.90"));
    EXPECT_EQ(annual(0, 4), QStringLiteral("0.00"));
    EXPECT_EQ(annual(9, 4), QStringLiteral("0.85"));
    EXPECT_EQ(annual(9, 5), QStringLiteral("19.5"));
    EXPECT_EQ(annual(0, 6), QStringLiteral("1000.500"));
    EXPECT_EQ(annual(9, 6), QStringLiteral("1234.500"));
    // Column 8 is the tax rate used for the net profit below: at 20 percent, 200 before tax leaves
    // 160.000.
    EXPECT_EQ(annual(0, 8), QStringLiteral("20"));
    // Net profit: the pretax income after the year's tax rate.
    EXPECT_EQ(annual(0, 7), QStringLiteral("160.000"));
    EXPECT_EQ(annual(9, 7), QStringLiteral("205.900"));
    EXPECT_EQ(quarter(0, 2), QStringLiteral("0.51"));
    EXPECT_EQ(quarter(4, 2), QStringLiteral("0.55"));
    EXPECT_EQ(quarter(4, 3), QStringLiteral("0.25"));
    EXPECT_EQ(quarter(0, 1), QStringLiteral("300.100"));
    EXPECT_EQ(quarter(3, 1), QStringLiteral("1330.400"));
    // Four times the latest quarter's dividend: 4 x 0.25.
    EXPECT_EQ(text("efDividend"), QStringLiteral("1.00"));

    // The quarters are in the record at once; the annual lines wait for the write-back.
    EXPECT_EQ(record.line(209), QStringLiteral("340.500"));
    // The same figure as the latest quarter's EPS cell, checked by its line in the record.
    EXPECT_EQ(record.line(217), QStringLiteral("0.55"));
    EXPECT_EQ(record.line(SSGRecord::CurrentDividend), QStringLiteral("1.00"));
    EXPECT_TRUE(st.TextHasChanged);

    // High prices are asked for first, then lows. The two requests go to the same dataset and
    // differ in the column they name.
    ASSERT_EQ(socketsSent(), (QStringList{QStringLiteral("HTTPQUANDL"), QStringLiteral("HTTPQUANDLlow")}));
    EXPECT_EQ(sent[0].url.path(), QStringLiteral("/api/v1/datasets/WIKI/ACME.csv"));
    const QUrlQuery high(sent[0].url), low(sent[1].url);
    // Ten years before the end date, and itself a year-end: the oldest year needs the last day of
    // the year before it as its boundary.
    EXPECT_EQ(high.queryItemValue(QStringLiteral("trim_start")), QStringLiteral("2006-06-30"));
    EXPECT_EQ(high.queryItemValue(QStringLiteral("trim_end")), QStringLiteral("2016-06-30"));
    EXPECT_EQ(high.queryItemValue(QStringLiteral("column")), QStringLiteral("9"));
    EXPECT_EQ(low.queryItemValue(QStringLiteral("column")), QStringLiteral("10"));
    EXPECT_EQ(high.queryItemValue(QStringLiteral("exclude_headers")), QStringLiteral("true"));
    // Fully decoded, so the ampersand is compared as itself and not as its percent code.
    EXPECT_EQ(high.queryItemValue(QStringLiteral("auth_token"), QUrl::FullyDecoded), QStringLiteral("t0k&n"));
}

TEST_F(FreeData, LineBreaksOfAPageNeverAddRecordLines)
{
    // CR LF line ends, and a company cell that spans lines, raw and as references.
    QByteArray page = fixture("financials.html");
    // Comes before the company name is replaced. The other way round, the line break inside the
    // new name would get a second carriage return.
    page.replace("\n", "\r\n");
    // Mixes the line ends that could reach a record: a raw CR LF, the same pair as character
    // references, a tab, a vertical tab and the Unicode line separator.
    page.replace("Acme &amp; Sons Corp", "Acme &amp;\r\nSons&#13;&#10;Corp\tInc\x0b\xe2\x80\xa8Ltd");
    record.setLine(SSGRecord::TickerSymbol, QStringLiteral("ACME"));
    receive(&HTTPguru_PageReceived, page);
    // A CR LF pair becomes one space, whether raw or as references. The vertical tab and the line
    // separator are two characters, so they leave two spaces before "Ltd".
    const QString name = QStringLiteral("Acme & Sons Corp Inc  Ltd");
    EXPECT_EQ(text("efCompanyName"), name);
    // Writes the annual table back too, so its cells are part of the text that is counted and read
    // again.
    run([&](FreeDataContext& f) { AnnualtoSSGdata(record, view, f.cx); });

    const QString written = recordText(record);
    // Three equal counts mean that each CR and each LF belongs to a pair. A stray one of either
    // kind would raise its own count alone.
    EXPECT_EQ(written.count(QStringLiteral("\r\n")), 537);
    EXPECT_EQ(written.count(QLatin1Char('\n')), 537);
    EXPECT_EQ(written.count(QLatin1Char('\r')), 537);
    // The record is a list of lines known by position, so one extra line would push all later
    // values down. The lines compared here would then come back with a neighbour's text.
    SSGRecord reread;
    parseRecordText(written, reread);
    EXPECT_EQ(reread.line(SSGRecord::TickerSymbol), QStringLiteral("ACME"));
    EXPECT_EQ(reread.line(SSGRecord::CompanyName), name);
    EXPECT_EQ(reread.line(SSGRecord::Exchange), QStringLiteral("NYSE"));
    EXPECT_EQ(reread.line(SSGRecord::SourceDate), text("efSourceDate"));
    EXPECT_EQ(reread.line(SSGRecord::LastFiscalYear), QStringLiteral("2016"));
}

TEST_F(FreeData, PriceHistoryTokenTravelsOnlyWherePasswordsMay)
{
    // An https service may have the token, and so may this machine over plain http. Other hosts
    // without encryption get an empty one.
    const struct {
        const char* service;
        const char* token;
    } cases[] = {
        {"https://prices.example/", "t0k&n"},
        {"http://127.0.0.1:9/", "t0k&n"},
        {"http://localhost:9/", "t0k&n"},
        {"http://prices.example/", ""},
        {"ftp://prices.example/", ""},
    };
    app->Quandl = QStringLiteral("t0k&n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service);
        app->services().endpoints->set(QStringLiteral("PriceHistoryService"), QUrl(QString::fromLatin1(c.service)));
        // Drops the requests of the previous service so that the count of four below is this
        // one's.
        sent.clear();
        receive(&HTTPguru_PageReceived, fixture("financials.html"));
        // The fallback dataset of an unknown stock asks the same service.
        const QByteArray unknown = "{\"quandl_error\":{\"message\":\"Requested entity does not exist.\"}}";
        // The handler answers the error by asking the fallback dataset, which makes four requests
        // in all: high, low, and the fallback for each.
        receive(&HTTPQUANDL_PageReceived, unknown);
        receive(&HTTPQUANDLlow_PageReceived, unknown);
        ASSERT_EQ(sent.size(), 4u);
        for (const Sent& s : sent) {
            const QUrlQuery query(s.url);
            // The item stays in the query even when the token is withheld; it then has an empty
            // value.
            EXPECT_TRUE(query.hasQueryItem(QStringLiteral("auth_token"))) << s.socket.toStdString();
            EXPECT_EQ(query.queryItemValue(QStringLiteral("auth_token"), QUrl::FullyDecoded), QString::fromLatin1(c.token))
                << s.socket.toStdString();
            // Searches the whole address, so a token that slipped into some other part of it would
            // be found too.
            if (!*c.token)
                EXPECT_FALSE(s.url.toString().contains(QStringLiteral("t0k"))) << s.socket.toStdString();
        }
    }
}

TEST_F(FreeData, FinancialsPageReadsExchangeCodesWhole)
{
    // The code must match as a whole, in any case. "NAS" is known, but "NASDAQ" isn't cut down to
    // it and selects nothing.
    const std::pair<const char*, int> cases[] = {{"NAS", 2}, {"NASDAQ", -1}, {"TSE", 3}, {"amex", 1}, {"LSE", -1}};
    const QByteArray page = fixture("financials.html");
    for (const auto& [code, row] : cases) {
        // Back to no selection, so the row of the previous code can't pass for this one's.
        view.setSelectedIndex(QStringLiteral("pmExchange"), -1);
        QByteArray variant = page;
        // Depends on how the page writes the exchange. If the fixture's wording changes, nothing
        // is replaced and every case would read NYSE.
        variant.replace("- NYSE (", "- " + QByteArray(code) + " (");
        receive(&HTTPguru_PageReceived, variant);
        EXPECT_EQ(view.selectedIndex(QStringLiteral("pmExchange")), row) << code;
    }
}

TEST_F(FreeData, FinancialsPageTakesMillionsAndDecemberYears)
{
    QByteArray page = fixture("financials.html");
    // Millions are taken as they stand; the unchanged page has billions, which are multiplied.
    page.replace("1.25 B</font>", "850.3 M</font>");
    for (int y = 7; y <= 16; ++y)
        page.replace(QStringLiteral("<th>Jun%1</th>").arg(y, 2, 10, QLatin1Char('0')).toLatin1(),
                     QStringLiteral("<th>Dec%1</th>").arg(y, 2, 10, QLatin1Char('0')).toLatin1());
    receive(&HTTPguru_PageReceived, page);
    EXPECT_EQ(text("efTotCap"), QStringLiteral("850.3"));
    EXPECT_EQ(annual(0, 0), QStringLiteral("2007"));
    EXPECT_EQ(record.line(SSGRecord::LastFiscalYear), QStringLiteral("2016"));
    EXPECT_EQ(record.line(SSGRecord::FiscalYearEnd), QStringLiteral("12"));
    // The day comes from the month table, so moving the labels to December changes 30 to 31.
    EXPECT_EQ(text("efFiscalYear"), QStringLiteral("12/31/2016"));
    EXPECT_EQ(app->FYmonth, QStringLiteral("12"));
    EXPECT_EQ(app->FYday, QStringLiteral("31"));
}

TEST_F(FreeData, FebruaryYearEndTakesTwentyEightDays)
{
    QByteArray page = fixture("financials.html");
    // Changing the oldest label is enough: the month of the year-end is read from it, while the
    // year comes from elsewhere and stays 2016.
    page.replace("<th>Jun07</th>", "<th>Feb07</th>");
    receive(&HTTPguru_PageReceived, page);
    // 2016 was a leap year, yet the month table gives 28.
    EXPECT_EQ(text("efFiscalYear"), QStringLiteral("2/28/2016"));
    EXPECT_EQ(QUrlQuery(sent[0].url).queryItemValue(QStringLiteral("trim_end")), QStringLiteral("2016-02-28"));
}

TEST_F(FreeData, PreliminaryQuarterIsNotedEachTime)
{
    QByteArray page = fixture("financials.html");
    // The latest quarter's label ends 68 characters before the next row, "Preliminary" 30.
    page.replace("<th><div>Sep16</div></th>\n<tr>",
                 "<th><div>Sep16<br>" + QByteArray(29, ' ') + "Preliminary" + QByteArray(19, ' ') + "<tr>");
    // The user's own notes stay in front, and the note is added after one space.
    view.setText(QStringLiteral("efNotes"), QStringLiteral("Watch."));
    receive(&HTTPguru_PageReceived, page);
    EXPECT_EQ(text("efQtrEnds"), QStringLiteral("9/30/2016"));
    EXPECT_EQ(text("efNotes"), QStringLiteral("Watch. Latest Quarterly Results are Preliminary"));
    EXPECT_EQ(annual(9, 3), QStringLiteral("2.00"));
    // The note is appended without looking for an earlier one, so reading the page twice leaves it
    // twice.
    receive(&HTTPguru_PageReceived, page);
    EXPECT_EQ(text("efNotes"),
              QStringLiteral("Watch. Latest Quarterly Results are Preliminary Latest Quarterly Results are Preliminary"));
}

TEST_F(FreeData, PageWithoutMarkersLeavesTheTablesAlone)
{
    // Known values in the cells, since an untouched empty cell would look the same as one that was
    // wiped.
    view.setCell(QStringLiteral("lbAnnualData"), 9, 3, QStringLiteral("3.10"));
    view.setCell(QStringLiteral("lbAnnualData"), 9, 0, QStringLiteral("2020"));
    view.setText(QStringLiteral("efCompanyName"), QStringLiteral("Acme"));
    receive(&HTTPguru_PageReceived, "<html><body>Service unavailable</body></html>");
    EXPECT_EQ(annual(9, 3), QStringLiteral("3.10"));
    EXPECT_EQ(annual(9, 0), QStringLiteral("2020"));
    EXPECT_EQ(text("efCompanyName"), QStringLiteral("Acme"));
    // No fiscal year: no years to ask prices for.
    EXPECT_TRUE(sent.empty());
}

TEST_F(FreeData, ReplyForAnotherTickerIsDropped)
{
    // The order matters: the request goes out for ACME, and the ticker changes while the reply is
    // still on its way. Its figures must not land in the form of the other stock.
    fetch(QStringLiteral("ACME"));
    view.setText(QStringLiteral("efTickerSymbol"), QStringLiteral("OTHER"));
    view.setText(QStringLiteral("efCompanyName"), QStringLiteral("Other Inc"));
    receive(&HTTPguru_PageReceived, fixture("financials.html"));
    EXPECT_EQ(text("efCompanyName"), QStringLiteral("Other Inc"));
    EXPECT_TRUE(annual(0, 0).isEmpty());
}

TEST_F(FreeData, OversizedPageIsDropped)
{
    QByteArray page = fixture("financials.html");
    // The page is complete and would be read normally, so its size is the one reason left to drop
    // it. With these 8 MiB of blanks added, the total is past 8 MiB.
    page.append(QByteArray(8 * 1024 * 1024, ' '));
    receive(&HTTPguru_PageReceived, page);
    EXPECT_TRUE(annual(0, 0).isEmpty());
    EXPECT_TRUE(sent.empty());
}

// ---------------------------------------------------------------- daily price histories

TEST_F(FreeData, DailyHighsAndLowsGiveEachFiscalYearsRange)
{
    juneYears();
    // The field is emptied and the record given a date with hyphens. The slashes expected below
    // show that the text was rebuilt from the record.
    view.setText(QStringLiteral("efQtrEnds"), QString());
    record.setLine(SSGRecord::QtrEnds, QStringLiteral("9-30-2016"));
    // Friday 30 June 2006 is the boundary before the oldest year and isn't part of it. Its low is
    // 4 - 1 = 3, so counting it would pull the first row below the expected 9.
    const QDate first(2006, 6, 30), last(2016, 6, 30);
    // The lows are shifted by 1 so that a mix-up between the two replies would show in the
    // figures.
    receive(&HTTPQUANDLlow_PageReceived, dailyPrices(first, last, -1.0));   // in either order
    receive(&HTTPQUANDL_PageReceived, dailyPrices(first, last));
    for (int row = 0; row < 10; ++row) {
        const int k = row + 1;   // fiscal year 2007 + row
        // Row 0 is k = 1: the Friday high is 14.000 and the shifted Monday low 9.000. Row 9 is k =
        // 10, with 104.000 and 99.000.
        EXPECT_EQ(annual(row, 1), numtext::fmt(10.0 * k + 4, QStringLiteral("#.000"))) << row;
        EXPECT_EQ(annual(row, 2), numtext::fmt(10.0 * k - 1, QStringLiteral("#.000"))) << row;
    }
    // The low reply refreshes the quarter labels from the record.
    EXPECT_EQ(text("efQtrEnds"), QStringLiteral("9/30/2016"));
    EXPECT_TRUE(dialogs().messages().isEmpty());
}

TEST_F(FreeData, YearEndOnAWeekendStartsAtTheFridayBefore)
{
    // 31 December 2017 was a Sunday, 30 December a Saturday.
    state.FYyear = QStringLiteral("2017");
    // The last year would end on a Sunday, with no trading day to match, so the search has to step
    // back to the 29th.
    state.FYmonth = QStringLiteral("12");
    state.FYday = QStringLiteral("31");
    const QByteArray csv = "2017-12-29,50\n2017-12-28,40\n2017-06-01,30\n2016-12-30,99\n2016-12-29,5\n2016-06-01,7\n"
                           "2015-12-31,1\n";
    receive(&HTTPQUANDL_PageReceived, csv);
    // The year 2017 runs from its last trading day, 29 December, back to just before 30 December
    // 2016, which closes the year before. Its high is 50, and the 99 on that boundary belongs to
    // row 8.
    EXPECT_EQ(annual(9, 1), QStringLiteral("50.000"));
    EXPECT_EQ(annual(8, 1), QStringLiteral("99.000"));
    receive(&HTTPQUANDLlow_PageReceived, csv);
    EXPECT_EQ(annual(9, 2), QStringLiteral("30.000"));
    // The 1 on 31 December 2015 marks where 2016 begins and isn't counted, so the low is 5.
    EXPECT_EQ(annual(8, 2), QStringLiteral("5.000"));
}

TEST_F(FreeData, DayWithoutValueCountsAsZeroForTheLow)
{
    juneYears();
    // The middle day has a date and a comma but no figure. The last line supplies the boundary
    // that the year needs before it can be filled.
    const QByteArray csv = "2016-06-30,20\n2016-01-04,\n2015-06-30,9\n";
    receive(&HTTPQUANDLlow_PageReceived, csv);
    EXPECT_EQ(annual(9, 2), QStringLiteral(".000"));
    receive(&HTTPQUANDL_PageReceived, csv);
    // The same zero can't raise the maximum, so the high isn't touched by the gap.
    EXPECT_EQ(annual(9, 1), QStringLiteral("20.000"));
}

TEST_F(FreeData, YearsWhoseBoundariesAreMissingKeepTheirCells)
{
    juneYears();
    for (int row = 0; row < 10; ++row)
        view.setCell(QStringLiteral("lbAnnualData"), row, 1, QStringLiteral("1.000"));
    // The history begins inside the ten years.
    receive(&HTTPQUANDL_PageReceived, dailyPrices(QDate(2013, 6, 28), QDate(2016, 6, 30)));
    EXPECT_EQ(annual(9, 1), QStringLiteral("104.000"));
    // Fiscal 2014 starts after 30 June 2013, a Sunday, so the boundary is Friday the 28th, the
    // oldest day in the history. That is just enough for this year.
    EXPECT_EQ(annual(7, 1), QStringLiteral("84.000"));
    // Fiscal 2013 lacks its starting boundary, and a range from part of a year would mislead, so
    // the old figure stays.
    EXPECT_EQ(annual(6, 1), QStringLiteral("1.000"));
    EXPECT_EQ(annual(0, 1), QStringLiteral("1.000"));
}

TEST_F(FreeData, UnknownStockAsksTheFallbackDatasetOnce)
{
    juneYears();
    app->Quandl = QStringLiteral("abc");
    // The fallback dataset's name is built from the record's exchange and the ticker, so this must
    // be set before the reply arrives.
    record.setLine(SSGRecord::Exchange, QStringLiteral("NYSE"));
    const QByteArray unknown = "{\"quandl_error\":{\"message\":\"Requested entity does not exist.\"}}";
    receive(&HTTPQUANDL_PageReceived, unknown);
    receive(&HTTPQUANDLlow_PageReceived, unknown);
    ASSERT_EQ(socketsSent(), (QStringList{QStringLiteral("HTTPQUANDLGOOGHigh"), QStringLiteral("HTTPQUANDLGOOGlow")}));
    EXPECT_EQ(sent[0].url.path(), QStringLiteral("/api/v1/datasets/GOOG/NYSE_ACME.csv"));
    const QUrlQuery high(sent[0].url), low(sent[1].url);
    // The fallback has its own column numbers, 2 and 3, where the first dataset uses 9 and 10.
    EXPECT_EQ(high.queryItemValue(QStringLiteral("column")), QStringLiteral("2"));
    EXPECT_EQ(low.queryItemValue(QStringLiteral("column")), QStringLiteral("3"));
    // The item is sent with an empty value, so the range is left open.
    EXPECT_TRUE(high.hasQueryItem(QStringLiteral("trim_start")));
    EXPECT_TRUE(high.queryItemValue(QStringLiteral("trim_start")).isEmpty());
    EXPECT_EQ(high.queryItemValue(QStringLiteral("auth_token")), QStringLiteral("abc"));
    EXPECT_TRUE(view.visible(QStringLiteral("GOOGwarning")));

    // The whole history comes back; the years are cut from it as from a trimmed one.
    receive(&HTTPQUANDLGOOGHigh_PageReceived, dailyPrices(QDate(2001, 1, 2), QDate(2018, 3, 1)));
    receive(&HTTPQUANDLGOOGlow_PageReceived, dailyPrices(QDate(2001, 1, 2), QDate(2018, 3, 1)));
    // The history runs on to March 2018, but the years are counted back from the stored fiscal
    // year, so later days don't reach row 9.
    EXPECT_EQ(annual(9, 1), QStringLiteral("104.000"));
    // These lows have no shift, so the Monday value of k = 1 stands as it is.
    EXPECT_EQ(annual(0, 2), QStringLiteral("10.000"));

    sent.clear();
    // The same error from the fallback itself must not lead to another request, or the two could
    // go on without end.
    receive(&HTTPQUANDLGOOGHigh_PageReceived, unknown);
    EXPECT_TRUE(sent.empty());
}

TEST_F(FreeData, FallbackForAnEmptyExchangeBeginsWithTheUnderscore)
{
    juneYears();
    // The sentence is recognised without its JSON wrapping. The record has no exchange here, which
    // leaves nothing before the underscore.
    receive(&HTTPQUANDL_PageReceived, "Requested entity does not exist");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].url.path(), QStringLiteral("/api/v1/datasets/GOOG/_ACME.csv"));
}

TEST_F(FreeData, DailyLimitIsToldOnceAndChangesNothing)
{
    juneYears();
    view.setCell(QStringLiteral("lbAnnualData"), 9, 1, QStringLiteral("7.000"));
    // The low reply normally rewrites this label from the record, so "kept" shows that the handler
    // stopped before that step.
    view.setText(QStringLiteral("efQtrEnds"), QStringLiteral("kept"));
    const QByteArray limit = "You have exceeded the Daily Limit for anonymous users.";
    receive(&HTTPQUANDL_PageReceived, limit);
    receive(&HTTPQUANDLlow_PageReceived, limit);
    // Both requests run into the limit, but the second reply must not repeat the message.
    ASSERT_EQ(dialogs().messages().size(), 1);
    EXPECT_TRUE(dialogs().messages()[0].startsWith(QStringLiteral("Our stock prices provider limits unregistered users")));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(annual(9, 1), QStringLiteral("7.000"));
    EXPECT_EQ(text("efQtrEnds"), QStringLiteral("kept"));
}

// ---------------------------------------------------------------- yearly price table

TEST_F(FreeData, YearlyTableFillsTheLatestYearsFirst)
{
    // Marks both price columns so that cells the handler skips can be told from those it fills.
    for (int row = 0; row < 10; ++row) {
        view.setCell(QStringLiteral("lbAnnualData"), row, 1, QStringLiteral("old"));
        view.setCell(QStringLiteral("lbAnnualData"), row, 2, QStringLiteral("old"));
    }
    // The three quote figures are in the form but not yet in the record; this handler is what
    // carries them over.
    view.setText(QStringLiteral("efCurrentPrice"), QStringLiteral("12.00"));
    view.setText(QStringLiteral("efYearHigh"), QStringLiteral("13.00"));
    view.setText(QStringLiteral("efYearLow"), QStringLiteral("9.00"));
    receive(&HistoricalQuotes_PageReceived, fixture("yearlyprices.html"));
    // The page's first row goes into the last row of the grid and the rest follow upwards. Prices
    // are rounded to three decimals.
    EXPECT_EQ(annual(9, 1), QStringLiteral("12.346"));
    EXPECT_EQ(annual(9, 2), QStringLiteral("8.500"));
    EXPECT_EQ(annual(8, 1), QStringLiteral("old"));      // a high of 0
    EXPECT_EQ(annual(8, 2), QStringLiteral("7.000"));
    EXPECT_EQ(annual(7, 1), QStringLiteral("old"));      // a high of -1
    EXPECT_EQ(annual(7, 2), QStringLiteral("old"));      // a low of 1000000
    EXPECT_EQ(annual(3, 1), QStringLiteral("8.000"));
    EXPECT_EQ(annual(2, 1), QStringLiteral("old"));      // beyond the page's rows
    // A high of zero is refused, but a low of zero is written. A year without a row therefore
    // keeps its old high and gets .000 as its low.
    EXPECT_EQ(annual(2, 2), QStringLiteral(".000"));
    EXPECT_EQ(record.line(SSGRecord::CurrentPrice), QStringLiteral("12.00"));
    EXPECT_EQ(record.line(SSGRecord::YearHigh), QStringLiteral("13.00"));
    EXPECT_EQ(record.line(SSGRecord::YearLow), QStringLiteral("9.00"));
    EXPECT_FALSE(st.TextHasChanged);
}

TEST_F(FreeData, YearlyPageWithoutTableStillStoresTheQuote)
{
    view.setCell(QStringLiteral("lbAnnualData"), 9, 2, QStringLiteral("old"));
    view.setText(QStringLiteral("efCurrentPrice"), QStringLiteral("12.00"));
    // Storing the quote doesn't depend on finding the table, so it must not be placed behind an
    // early return for a page without one.
    receive(&HistoricalQuotes_PageReceived, "<html><body>No data</body></html>");
    EXPECT_EQ(annual(9, 2), QStringLiteral("old"));
    EXPECT_EQ(record.line(SSGRecord::CurrentPrice), QStringLiteral("12.00"));
}

// ---------------------------------------------------------------- statement pages

TEST_F(FreeData, RowSplittingMakesCellLists)
{
    // Each cell ends in an asterisk, the last one included. Thousands commas and surrounding
    // blanks go, so that the pieces can be read as numbers.
    EXPECT_EQ(ZacksDataParse(QStringLiteral("<td>12.5</td><td>1,234</td>\n\t<td> 7 </td></tr>"), false),
              QStringLiteral("12.5*1234*7*"));
    EXPECT_EQ(ZacksDataParse(QStringLiteral("<td><span>1,234.5</span></td><td><span>2</span></td></tr>"), true),
              QStringLiteral("1234.5*2*"));
    // The row's end tag is missing, and a row that may be cut short gives nothing instead of part
    // of its cells.
    EXPECT_EQ(ZacksDataParse(QStringLiteral("<td>12.5</td>"), false), QString());
    // Cells without spans split as spans keep their tags: one cell, no figure.
    const QString unsplit = ZacksDataParse(QStringLiteral("<td>12.5</td><td>3</td></tr>"), true);
    EXPECT_FALSE(unsplit.contains(QLatin1Char('*')));
    EXPECT_EQ(numtext::num(unsplit), 0.0);
}

TEST_F(FreeData, IncomeStatementFillsTheLatestFiveYears)
{
    for (int row = 0; row < 10; ++row)
        view.setCell(QStringLiteral("lbAnnualData"), row, 6, QStringLiteral("old"));
    receive(&HTTPDATA_PageReceived, fixture("income.html"));
    // The field takes the date as the page writes it, with a two-digit year, while the grid and
    // the record get all four digits.
    EXPECT_EQ(text("efFiscalYear"), QStringLiteral("06/30/21"));
    EXPECT_EQ(annual(0, 0), QStringLiteral("2012"));
    EXPECT_EQ(annual(9, 0), QStringLiteral("2021"));
    EXPECT_EQ(record.line(SSGRecord::LastFiscalYear), QStringLiteral("2021"));
    // Kept with its leading zero, unlike the plain "6" that the financials page stores.
    EXPECT_EQ(record.line(SSGRecord::FiscalYearEnd), QStringLiteral("06"));
    EXPECT_EQ(annual(9, 6), QStringLiteral("2500.250"));
    // The page covers five years, which fill rows 9 down to 5; row 4 must keep its text.
    EXPECT_EQ(annual(5, 6), QStringLiteral("2100.000"));
    EXPECT_EQ(annual(4, 6), QStringLiteral("old"));
    EXPECT_EQ(annual(9, 7), QStringLiteral("395.000"));
    EXPECT_EQ(annual(9, 8), QStringLiteral("21.0"));
    // Here the rate is written as zero, whereas the Australian page leaves the cell alone in the
    // same case.
    EXPECT_EQ(annual(8, 8), QStringLiteral(".0"));      // no pretax income
    EXPECT_EQ(annual(9, 3), QStringLiteral("3.46"));
    EXPECT_EQ(text("efQtrEnds"), QStringLiteral("9/30/2021"));
    EXPECT_EQ(quarter(4, 1), QStringLiteral("700.5"));
    EXPECT_EQ(quarter(2, 1), QStringLiteral("1600"));   // the page's own text
    EXPECT_EQ(quarter(0, 1), QStringLiteral("600"));
    EXPECT_EQ(quarter(4, 2), QStringLiteral("0.95"));
}

TEST_F(FreeData, BalanceSheetSharesDivideTheCashFlowPage)
{
    // Sent too early on purpose: without share counts there is nothing to divide by, and the
    // result must be zero and not a failure.
    receive(&HTTPDATAdiv_PageReceived, fixture("cashflow.html"));
    EXPECT_EQ(annual(9, 4), QStringLiteral(".00"));   // no shares read yet
    EXPECT_EQ(annual(9, 9), QStringLiteral(".00"));

    receive(&HTTPDATABal_PageReceived, fixture("balance.html"));
    EXPECT_EQ(annual(9, 5), QStringLiteral("25.50"));
    EXPECT_EQ(annual(5, 5), QStringLiteral("21.00"));
    // The request for the cash flow page comes from the balance sheet's handler. That keeps the
    // order right in normal use, because the shares are stored before the amounts are asked for.
    ASSERT_EQ(socketsSent(), QStringList{QStringLiteral("HTTPDATAdiv")});
    EXPECT_EQ(sent[0].url.path(), QStringLiteral("/stock/quote/ACME/cash-flow-statements"));

    receive(&HTTPDATAdiv_PageReceived, fixture("cashflow.html"));
    EXPECT_EQ(annual(9, 4), QStringLiteral("5.00"));
    EXPECT_EQ(annual(7, 4), QStringLiteral(".00"));   // no shares that year
    EXPECT_EQ(annual(6, 4), QStringLiteral("1.50"));
    // The sign survives the division, so an outflow stays negative per share.
    EXPECT_EQ(annual(9, 9), QStringLiteral("-10.00"));
    EXPECT_EQ(annual(5, 9), QStringLiteral("2.00"));
}

TEST_F(FreeData, QuoteSummaryFillsTheCompanyFields)
{
    receive(&HTTPDATAcurrent_PageReceived, fixture("quotesummary.html"));
    // Row 5 is "Other" in the source menu.
    EXPECT_EQ(view.selectedIndex(QStringLiteral("pmDataSource")), 5);
    EXPECT_EQ(view.selectedIndex(QStringLiteral("pmExchange")), 2);
    EXPECT_EQ(record.line(SSGRecord::Exchange), QStringLiteral("NASDAQ"));
    EXPECT_EQ(text("efCompanyName"), QStringLiteral("Acme Corp"));
    EXPECT_EQ(text("efDividend"), QStringLiteral("0.88"));
    // 1.5 B becomes 1500 million, shown with two decimals by this page's handler.
    EXPECT_EQ(text("efTotCap"), QStringLiteral("1500.00"));
    EXPECT_EQ(text("efBeta"), QStringLiteral("1.23"));
    EXPECT_EQ(text("efACEestimate"), QStringLiteral("12.5"));
    EXPECT_EQ(text("efIndustry"), QStringLiteral("Computer & Hardware"));

    // Moved off the row just chosen, so it can be seen that an exchange the handler doesn't know
    // leaves the selection alone.
    view.setSelectedIndex(QStringLiteral("pmExchange"), 0);
    QByteArray page = fixture("quotesummary.html");
    page.replace("from NSDQ)", "from LSE)").replace("1.5 B", "850 M");
    receive(&HTTPDATAcurrent_PageReceived, page);
    EXPECT_EQ(view.selectedIndex(QStringLiteral("pmExchange")), 0);
    EXPECT_EQ(text("efTotCap"), QStringLiteral("850.00"));
}

// ---------------------------------------------------------------- Australian stocks

// Newest weekday first, "date,open,high,low,close,volume,adjusted close"; the adjusted close is
// 10 x (fiscal year - 2006) plus the weekday's place, for years ending 30 June.
QByteArray auDailyPrices(QDate first, QDate last)
{
    QByteArray csv;
    for (QDate d = last; d >= first; d = d.addDays(-1)) {
        if (d.dayOfWeek() > 5)
            continue;
        const int fiscalYear = d.month() > 6 ? d.year() + 1 : d.year();
        // The high of 999 and the low of 0 are decoys: if either turned up in a result, the range
        // would have been taken from the wrong column. Thursday 30 June 2016 ends in 103.00.
        csv += d.toString(Qt::ISODate).toLatin1() + ",1,999,0,1,100," +
               QByteArray::number(10.0 * (fiscalYear - 2006) + (d.dayOfWeek() - 1), 'f', 2) + '\n';
    }
    return csv;
}

TEST_F(FreeData, AustralianPageFillsFactsAndTheLatestYears)
{
    view.setText(QStringLiteral("efTickerSymbol"), QStringLiteral("AU:ACME"));
    for (int row = 0; row < 10; ++row)
        for (int column : {3, 4, 6, 8})
            view.setCell(QStringLiteral("lbAnnualData"), row, column, QStringLiteral("old"));
    view.setVisible(QStringLiteral("Matchlist"), true);
    receive(&AUstocks_PageReceived, fixture("aucompany.html"));

    EXPECT_EQ(text("efCompanyName"), QStringLiteral("Acme Mining Ltd"));
    EXPECT_EQ(record.line(SSGRecord::CompanyName), QStringLiteral("Acme Mining Ltd"));
    EXPECT_EQ(text("efTotCap"), QStringLiteral("1234.5"));
    EXPECT_EQ(text("efCommonIssued"), QStringLiteral("456789"));
    EXPECT_EQ(text("efSector"), QStringLiteral("Materials"));
    EXPECT_EQ(text("efIndustry"), QStringLiteral("Metals and Mining"));
    EXPECT_EQ(text("efDescription"), QStringLiteral("Digs for copper."));
    // The sum of the two latest payments, .12 + .15.
    EXPECT_EQ(text("efDividend"), QStringLiteral(".27"));
    EXPECT_EQ(text("efFiscalYear"), QStringLiteral("6/30/2016"));
    EXPECT_EQ(app->FYmonth, QStringLiteral("6"));
    EXPECT_EQ(app->FYyear, QStringLiteral("2016"));

    EXPECT_EQ(annual(0, 0), QStringLiteral("2007"));
    EXPECT_EQ(annual(9, 0), QStringLiteral("2016"));
    EXPECT_EQ(annual(9, 6), QStringLiteral("1400"));
    EXPECT_EQ(annual(5, 6), QStringLiteral("1000"));
    EXPECT_EQ(annual(4, 6), QStringLiteral("old"));
    EXPECT_EQ(annual(9, 7), QStringLiteral("140"));
    EXPECT_EQ(annual(5, 8), QStringLiteral("30.00"));   // (45) reads as 45
    EXPECT_EQ(annual(6, 8), QStringLiteral("old"));     // no pretax profit
    EXPECT_EQ(annual(7, 8), QStringLiteral("30.00"));   // -51 reads as 51
    // Earnings per share stand one row higher.
    EXPECT_EQ(annual(8, 3), QStringLiteral("0.14"));
    // Five earnings figures fill rows 8 down to 4, while sales fill 9 down to 5. That leaves the
    // old text in row 9 here and in row 4 there.
    EXPECT_EQ(annual(4, 3), QStringLiteral("0.10"));
    EXPECT_EQ(annual(9, 3), QStringLiteral("old"));
    EXPECT_EQ(annual(0, 4), QStringLiteral("old"));

    EXPECT_FALSE(view.visible(QStringLiteral("Matchlist")));
    EXPECT_EQ(record.line(SSGRecord::DataSource), QStringLiteral("Other"));
    EXPECT_TRUE(st.TextHasChanged);
    ASSERT_EQ(socketsSent(), QStringList{QStringLiteral("AUstockPrices")});
    EXPECT_EQ(sent[0].url.path(), QStringLiteral("/table.csv"));
    // Months count from zero, so a=6 is July and d=05 is June: from 1 July 2005 to 30 June 2016.
    // That is a year more than the ten rows need, and it contains the boundary before the oldest
    // one.
    EXPECT_EQ(sent[0].url.query(), QStringLiteral("s=ACME.AX&a=6&b=01&c=2005&d=05&e=30&f=2016&g=d&ignore=.csv"));
}

TEST_F(FreeData, AustralianPriceRangeCountsMonthsFromZero)
{
    // The range starts in the month after the year-end, so December wraps round to January, a=00,
    // with the year still 2005. The zero padding isn't uniform ("00" but "1", "01" but "9") and
    // the text is compared exactly as written.
    const std::tuple<const char*, const char*> cases[] = {
        {"DEC", "a=00&b=01&c=2005&d=11&e=31&f=2016"},
        {"OCT", "a=10&b=01&c=2005&d=9&e=31&f=2016"},
        {"JAN", "a=1&b=01&c=2005&d=00&e=31&f=2016"},
        {"FEB", "a=2&b=01&c=2005&d=01&e=28&f=2016"},
    };
    view.setText(QStringLiteral("efTickerSymbol"), QStringLiteral("AU:ACME"));
    for (const auto& [month, range] : cases) {
        sent.clear();
        QByteArray page = fixture("aucompany.html");
        page.replace("YR TO JUN", "YR TO " + QByteArray(month));
        receive(&AUstocks_PageReceived, page);
        ASSERT_EQ(sent.size(), 1u) << month;
        EXPECT_TRUE(sent[0].url.query().contains(QString::fromLatin1(range))) << month << " " << sent[0].url.query().toStdString();
    }
    // The field shows the last case of the loop, February.
    EXPECT_EQ(text("efFiscalYear"), QStringLiteral("2/28/2016"));
}

TEST_F(FreeData, AustralianYearPastFourDigitsIsNoFiscalYear)
{
    // One is too big for an int, one is just past four digits, and one is zero. The trailing A is
    // how the page marks its year headings.
    for (const char* year : {"99999999999A", "10000A", "0A"}) {
        SCOPED_TRACE(year);
        sent.clear();
        // Reset for each case, so an empty field and an "old" cell afterwards mean that the
        // handler wrote neither.
        view.setText(QStringLiteral("efFiscalYear"), QString());
        view.setCell(QStringLiteral("lbAnnualData"), 9, 0, QStringLiteral("old"));
        QByteArray page = fixture("aucompany.html");
        page.replace("<th>2016A</th>", "<th>" + QByteArray(year) + "</th>");
        receive(&AUstocks_PageReceived, page);
        EXPECT_EQ(text("efCompanyName"), QStringLiteral("Acme Mining Ltd"));   // the facts still count
        EXPECT_EQ(text("efFiscalYear"), QString());
        EXPECT_EQ(annual(9, 0), QStringLiteral("old"));
        // Without a fiscal year there is no range to ask prices for.
        EXPECT_TRUE(sent.empty());
    }
}

TEST_F(FreeData, AustralianDividendWithoutSecondAmountCountsTwice)
{
    QByteArray page = fixture("aucompany.html");
    // The second of the two payments becomes unreadable. The first then stands for both: 2 x .12 =
    // .24.
    page.replace("<td>$0.15</td>", "<td>none</td>");
    receive(&AUstocks_PageReceived, page);
    EXPECT_EQ(text("efDividend"), QStringLiteral(".24"));
}

TEST_F(FreeData, AustralianPricesGiveEachYearsAdjustedRange)
{
    state.FYyear = QStringLiteral("2016");
    // No leading zero, as the Australian page stores it; the price handler has to accept this
    // form.
    state.FYmonth = QStringLiteral("6");
    state.FYday = QStringLiteral("30");
    receive(&AUstockPrices_PageReceived, auDailyPrices(QDate(2005, 7, 1), QDate(2016, 6, 30)));
    // The Friday and Monday values of k = 10, taken from the adjusted close.
    EXPECT_EQ(annual(9, 1), QStringLiteral("104.000"));
    EXPECT_EQ(annual(9, 2), QStringLiteral("100.000"));
    EXPECT_EQ(annual(0, 1), QStringLiteral("14.000"));
    EXPECT_EQ(annual(0, 2), QStringLiteral("10.000"));
    EXPECT_EQ(auTimers, 1);

    // An error page: nothing written, the wheel still goes.
    view.setCell(QStringLiteral("lbAnnualData"), 9, 1, QStringLiteral("kept"));
    // The timer must start for a failed reply as well, or the wheel would go on turning.
    receive(&AUstockPrices_PageReceived, "<html>Not found</html>");
    EXPECT_EQ(annual(9, 1), QStringLiteral("kept"));
    EXPECT_EQ(auTimers, 2);
    view.setVisible(QStringLiteral("progresswheel2"), true);
    run([](FreeDataContext& f) { TimerProgressWheelAU_Action(f); });
    EXPECT_FALSE(view.visible(QStringLiteral("progresswheel2")));
}

// ---------------------------------------------------------------- summary, earnings, profile, estimate

TEST_F(FreeData, CompanySummaryShowsSingleApostrophes)
{
    // The page doubles its apostrophes, and the description shows them once.
    receive(&HTTPauSocket_PageReceived, "<div id=\"companySummary\">Acme''s mines.</div>");
    EXPECT_EQ(text("efDescription"), QStringLiteral("Acme's mines."));
    EXPECT_TRUE(st.TextHasChanged);
}

TEST_F(FreeData, DescriptionTimerAsksOnlyForAustralianTickers)
{
    for (const char* ticker : {"CA:RY", "GB:VOD", "ACME"}) {
        view.setText(QStringLiteral("efTickerSymbol"), QString::fromLatin1(ticker));
        run([](FreeDataContext& f) { GetDescription_Action(f); });
    }
    // Three tickers, two of them with a foreign prefix, and still no request: having a prefix
    // isn't enough.
    EXPECT_TRUE(sent.empty());
    view.setText(QStringLiteral("efTickerSymbol"), QStringLiteral("AU:XYZ"));
    run([](FreeDataContext& f) { GetDescription_Action(f); });
    ASSERT_EQ(socketsSent(), QStringList{QStringLiteral("HTTPauSocket")});
    EXPECT_EQ(sent[0].url.path(), QStringLiteral("/finance"));
    // The AU prefix is exchanged for the one this service uses. The colon is compared in its
    // encoded form.
    EXPECT_EQ(sent[0].url.query(QUrl::FullyEncoded), QStringLiteral("q=asx%3AXYZ"));
}

TEST_F(FreeData, EarningsPageShowsTheDateAndPicksTheExchange)
{
    // The date stands 65 characters after the start of its marker.
    const QByteArray date = "<td class=\"EARNINGS_DATE-value" + QByteArray(65 - 19, ' ') + "Jul 25, 2026!</td><";
    // The name is matched whole. "NYSE MKT" counts with or without its blank, and "NasdaqGM" isn't
    // known, so it leaves row 0 selected.
    const std::pair<const char*, int> names[] = {{"NasdaqGS", 2}, {"NYSE MKT", 1}, {"NYSEMKT", 1}, {"NasdaqGM", 0}};
    for (const auto& [name, row] : names) {
        view.setSelectedIndex(QStringLiteral("pmExchange"), 0);
        receive(&HTTPannounce_PageReceived,
                date + "/tr><span class=\"rtq_dash\">NASD</span> " + QByteArray(name) + "</span>");
        EXPECT_EQ(view.selectedIndex(QStringLiteral("pmExchange")), row) << name;
    }
    // The exclamation mark that follows the date on the page isn't taken over.
    EXPECT_EQ(text("stEarnings"), QStringLiteral("Earnings: Jul 25, 2026"));

    // A row other than the default, so that keeping it can be told from a reset.
    view.setSelectedIndex(QStringLiteral("pmExchange"), 3);
    receive(&HTTPannounce_PageReceived, "<html>Nothing pending</html>");
    EXPECT_EQ(text("stEarnings"), QStringLiteral("No Pending Earnings Announcement"));
    EXPECT_EQ(view.selectedIndex(QStringLiteral("pmExchange")), 3);
}

TEST_F(FreeData, ProfilePageGivesDescriptionAndSector)
{
    const QByteArray page = "<td>Description:" + QByteArray(20, ' ') + "Makes ''widgets''.</td><td>Sector:" +
                            QByteArray(20, ' ') + "Industrials</td>";
    receive(&HTTPSocket4_PageReceived, page);
    EXPECT_EQ(text("efDescription"), QStringLiteral("Makes 'widgets'."));
    // The parser state keeps its own copy of the description, already with single apostrophes.
    EXPECT_EQ(state.CompanyDescription, QStringLiteral("Makes 'widgets'."));
    EXPECT_EQ(text("efSector"), QStringLiteral("Industrials"));
    EXPECT_EQ(record.line(SSGRecord::Sector), QStringLiteral("Industrials"));

    // A description cut off before its cell ends is empty.
    receive(&HTTPSocket4_PageReceived, "Description:" + QByteArray(500, 'x'));
    EXPECT_TRUE(text("efDescription").isEmpty());
    // This page had no sector, and the one read before stays.
    EXPECT_EQ(text("efSector"), QStringLiteral("Industrials"));
}

TEST_F(FreeData, GrowthEstimateReadsBareAndWrappedFigures)
{
    for (const char* cell : {"<b>12.00%</b>", "<b><span class=\"is-green\">12.00%</span></b>"}) {
        // Emptied so that the second form of the cell can't pass on the figure left by the first.
        view.setText(QStringLiteral("efACEestimate"), QString());
        receive(&HTTPAnalyst_PageReceived, "<td>EPS next 5Y</td><td class=\"v\">" + QByteArray(cell) + "</td>");
        EXPECT_EQ(text("efACEestimate"), QStringLiteral("12.2")) << cell;
        // The record holds the estimate as a fraction, a hundredth of the percentage that the
        // field and the label show.
        EXPECT_EQ(record.line(SSGRecord::ACEestimate), QStringLiteral(".122")) << cell;
        EXPECT_EQ(text("stACEestimate"), QStringLiteral("ACE 5-year EPS Growth Estimate: 12.2%")) << cell;
    }
    // A page without the estimate keeps the one the record has.
    receive(&HTTPAnalyst_PageReceived, "<html>42 analysts</html>");
    EXPECT_EQ(record.line(SSGRecord::ACEestimate), QStringLiteral(".122"));
}

// ---------------------------------------------------------------- company name

TEST_F(FreeData, CompanyNameComesFromTheFirstMatchingSymbol)
{
    QTemporaryDir dir;
    app->SymbolsDB = std::make_unique<SqlConnection>(QStringLiteral("symbols"), dir.filePath(QStringLiteral("symbols.db")));
    ASSERT_TRUE(app->SymbolsDB->createDatabaseFile());
    for (const QString& sql : symbolsdb::createStatements())
        ASSERT_TRUE(app->SymbolsDB->exec(sql));
    // "ABC" goes in before "AB", so that for the ticker "ab" the first matching row isn't the
    // exact one.
    for (const auto& [symbol, name] : {std::pair{"ABC", "Abc Corp"}, std::pair{"AB", "Ab Inc"}, std::pair{"AXC", "Axc Ltd"}})
        ASSERT_TRUE(app->SymbolsDB->exec(QStringLiteral("INSERT INTO SymbolsList (StockSymbol, CompanyName) VALUES (?, ?)"),
                                         {QString::fromLatin1(symbol), QString::fromLatin1(name)}));

    view.setText(QStringLiteral("efTickerSymbol"), QStringLiteral("ab"));
    run([](FreeDataContext& f) { GetCompanyName(f); });
    EXPECT_EQ(text("efCompanyName"), QStringLiteral("Abc Corp"));   // the row the select returns first
    EXPECT_EQ(record.line(SSGRecord::CompanyName), QStringLiteral("Abc Corp"));
    EXPECT_TRUE(st.TextHasChanged);

    // "_" is a letter of the ticker, not a wildcard.
    view.setText(QStringLiteral("efTickerSymbol"), QStringLiteral("A_C"));
    run([](FreeDataContext& f) { GetCompanyName(f); });
    EXPECT_EQ(text("efCompanyName"), QStringLiteral("Abc Corp"));
    // Closes the database before the temporary directory goes out of scope and removes the file;
    // the app object would otherwise hold the connection for longer than that.
    app->SymbolsDB.reset();
}

} // namespace
