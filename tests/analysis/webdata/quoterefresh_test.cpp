// SPDX-License-Identifier: GPL-3.0-or-later
// The quote socket's replies, the quote refresh request and the deferred steps after a stock
// opens from the library, over a form in memory.
#include "engine/conversions/conversions.h"
#include "engine/evaluation/memoryformview.h"
#include "engine/record/ssgrecord.h"
#include "analysis/webdata/quoterefresh.h"
#include "app/appfixture.h"
#include "platform/endpoints.h"
#include "platform/webclient.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// `value` standing `offset` characters after the start of `marker`, as a page sets it out.
QString placed(const QString& marker, int offset, const QString& value)
{
    // The blanks and the ">" fill the gap after the marker. "52W Range" has 9 characters, so an
    // offset of 73 takes 63 blanks and one ">", and the value begins at exactly 73.
    return marker + QString(offset - marker.size() - 1, QLatin1Char(' ')) + QLatin1Char('>') + value;
}

// The offsets must agree with those the page reader cuts at. A value moved by a character would be
// cut short or start with a stray one.
QByteArray quotePage(const QString& price, const QString& range, const QString& profile)
{
    return (QStringLiteral("<html><body><table><tr><td>") + placed(QStringLiteral("Current stock price"), 122, price) +
            QStringLiteral("</b></td><td>") + placed(QStringLiteral("52W Range"), 73, range) +
            QStringLiteral("</td></tr></table><div>") + placed(QStringLiteral("fullview-profile"), 31, profile) +
            QStringLiteral("</div></body></html>"))
        .toUtf8();
}

// One request as it was handed over for sending. Nothing goes out to the network, so a test can
// check the address and then play the reply itself.
struct Sent {
    QString socket, event;
    QUrl url;
};

// Splits a refresh into its two halves: refresh() records the request and receive() hands the
// handler a made-up reply. The quote state carries the awaited kind of reply and its ticker from
// one half to the other, so the order of these calls matters.
struct QuoteRefresh : AppFixture {
    SSGRecord record;
    MemoryFormView view;
    AnalysisState st;
    ConversionContext cx{st};
    QuoteSocketState state;
    std::vector<Sent> sent;
    // Counts how often the wheel's timer was asked to start; no timer runs.
    int wheelTimers = 0;

    void SetUp() override
    {
        AppFixture::SetUp();
        // Requests are recorded and not sent, but their addresses are still built from the
        // endpoints. Pointing those at a local port keeps real hosts out of the tests.
        app->services().endpoints->pointAllAt(QUrl(QStringLiteral("http://127.0.0.1:9")));
        // A fixed day keeps the expected quote dates independent of the day the tests run.
        cx.today = QDate(2026, 3, 4);   // a Wednesday
        // The deferred steps do nothing without this. Tests that need the other case clear it
        // themselves.
        st.OpenedFromLibrary = true;
        view.setText(QStringLiteral("efTickerSymbol"), QStringLiteral("IBM"));
        view.setVisible(QStringLiteral("progresswheel2"), true);
        // Five rows and four columns, so row 4, which the grid test reads, is the last.
        view.addList(QStringLiteral("lbQTRdata"), 5, 4);
    }
    // Builds a new context for each call, as each event does in the program. Whatever must last
    // between calls has to be in the members it refers to.
    template <typename F> void run(F&& f)
    {
        WebQuoteContext q{record, view, cx, state};
        q.send = [this](const QString& socket, const WebRequest& r, const QString& event) {
            sent.push_back({socket, event, r.url});
        };
        q.StartTimerProgressWheel = [this] { ++wheelTimers; };
        f(q);
    }
    // Without a refresh or CSV request before it, the reply's own form decides how it is read, so
    // most tests send a request first.
    void receive(const QByteArray& body)
    {
        run([&](WebQuoteContext& q) { HTTPquote_PageReceived(q, body); });
    }
    void refresh()
    {
        run([](WebQuoteContext& q) { UpdateQuote(q); });
    }
    QString text(const char* name) const { return view.text(QString::fromLatin1(name)); }
};

// The ticker goes out in small letters, and the dot in "BRK.B" is kept as it is.
TEST_F(QuoteRefresh, RefreshAsksForThePageOfTheTickerInSmallLetters)
{
    view.setText(QStringLiteral("efTickerSymbol"), QStringLiteral("BRK.B"));
    refresh();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].socket, QStringLiteral("HTTPquote"));
    EXPECT_EQ(sent[0].event, QStringLiteral("PageReceived"));
    EXPECT_EQ(sent[0].url.path(), QStringLiteral("/quote.ashx"));
    EXPECT_EQ(QUrlQuery(sent[0].url).queryItemValue(QStringLiteral("t")), QStringLiteral("brk.b"));
    EXPECT_TRUE(dialogs().messages().isEmpty());
}

// Put in unescaped, "&" would begin a second key and "#" would end the query. Both must arrive
// inside the one value, which is read fully decoded here to compare it with the typed text.
TEST_F(QuoteRefresh, TickerCharactersCannotAddQueryKeys)
{
    view.setText(QStringLiteral("efTickerSymbol"), QStringLiteral("A&s=X#Y"));
    refresh();
    ASSERT_EQ(sent.size(), 1u);
    const QUrlQuery query(sent[0].url);
    EXPECT_EQ(query.queryItems().size(), 1);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("t"), QUrl::FullyDecoded), QStringLiteral("a&s=x#y"));
}

// The refresh stops before sending and says why. The deferred steps after an opening leave the
// refresh out for an empty ticker, so this message does not come up there.
TEST_F(QuoteRefresh, RefreshWithoutTickerTellsTheUserAndSendsNothing)
{
    view.setText(QStringLiteral("efTickerSymbol"), QString());
    refresh();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(dialogs().messages(), QStringList{QStringLiteral("Enter stock ticker symbol before fetching quote")});
}

// The symbol keeps its capitals here, unlike the ticker in the page request.
TEST_F(QuoteRefresh, CsvRequestCarriesFieldCodesAndSymbol)
{
    run([](WebQuoteContext& q) { SendQuoteCsv(q, QStringLiteral("IBM")); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].url.path(), QStringLiteral("/d/quotes.csv"));
    EXPECT_EQ(sent[0].url.query(), QStringLiteral("f=l1jkd1&s=IBM"));
}

// The first two texts go into the page; the other three are what both the form and the record must
// show afterwards.
struct PageCase {
    const char* price;
    const char* range;
    const char* shownPrice;
    const char* low;
    const char* high;
};

TEST_F(QuoteRefresh, PageFillsPriceRangeDateAndRecordLines)
{
    // Figures are brought to two decimals, and a zero before the point is left out: "12.3" becomes
    // "12.30" and "0" becomes ".00". The range is split at its dash, whatever the lengths of the
    // two figures.
    const PageCase cases[] = {
        {"12.3", "8.50 - 12.75", "12.30", "8.50", "12.75"},
        {"150.00", "123.45 - 234.56", "150.00", "123.45", "234.56"},
        {"1.5", "1.25 - 2.5", "1.50", "1.25", "2.50"},
        {"0", "0 - 3", ".00", ".00", "3.00"},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.range);
        // Each case sends its own request, so its page is expected as a page and for the current
        // ticker.
        refresh();
        // Cleared so that each case has to set it again; otherwise the first would answer for the
        // rest.
        st.TextHasChanged = false;
        receive(quotePage(QString::fromLatin1(c.price) + QStringLiteral("</b>"), QString::fromLatin1(c.range),
                          QStringLiteral("Makes machines.")));
        EXPECT_EQ(text("efCurrentPrice"), QLatin1String(c.shownPrice));
        EXPECT_EQ(text("efYearLow"), QLatin1String(c.low));
        EXPECT_EQ(text("efYearHigh"), QLatin1String(c.high));
        EXPECT_EQ(record.line(SSGRecord::CurrentPrice), QLatin1String(c.shownPrice));
        EXPECT_EQ(record.line(SSGRecord::YearLow), QLatin1String(c.low));
        EXPECT_EQ(record.line(SSGRecord::YearHigh), QLatin1String(c.high));
        // The page's date is today's from the context, not one read from the page, and is written
        // without leading zeros.
        EXPECT_EQ(text("efQuoteDate"), QStringLiteral("3/4/2026"));
        EXPECT_EQ(text("efDescription"), QStringLiteral("Makes machines."));
        EXPECT_TRUE(st.TextHasChanged);
        EXPECT_FALSE(view.visible(QStringLiteral("progresswheel2")));
    }
}

// A Saturday goes back one day and a Sunday two. The steps are taken on the calendar date, so 1
// March 2026 becomes 27 February and 3 January 2027 becomes 1 January.
TEST_F(QuoteRefresh, QuoteDateOfAWeekendIsTheFridayBefore)
{
    const std::pair<QDate, const char*> cases[] = {
        {QDate(2026, 3, 1), "2/27/2026"},   // Sunday, across a month end
        {QDate(2027, 1, 2), "1/1/2027"},    // Saturday
        {QDate(2027, 1, 3), "1/1/2027"},    // Sunday, across a year end
        {QDate(2026, 3, 6), "3/6/2026"},    // Friday
    };
    for (const auto& [day, shown] : cases) {
        // The contexts refer to this one conversion context, so the new day holds from the next
        // call on.
        cx.today = day;
        refresh();
        receive(quotePage(QStringLiteral("10"), QStringLiteral("1 - 2"), QStringLiteral("x")));
        EXPECT_EQ(text("efQuoteDate"), QLatin1String(shown)) << day.toString(Qt::ISODate).toStdString();
    }
}

// "&amp;quot;" must end as "&quot;" and not as a quotation mark. A reference to character zero and
// an unknown name stay as the page wrote them.
TEST_F(QuoteRefresh, ProfileReferencesAreDecodedOnce)
{
    refresh();
    receive(quotePage(QStringLiteral("10"), QStringLiteral("1 - 2"),
                      QStringLiteral("AT&amp;T resells &amp;quot; and &#8217;s &#0; &bogus;")));
    EXPECT_EQ(text("efDescription"), QStringLiteral("AT&T resells &quot; and 's &#0; &bogus;"));
}

// With no figure found, not even the quote date is set, since it would claim a quote that never
// came. The wheel is hidden all the same.
TEST_F(QuoteRefresh, PageWithoutMarkersChangesNothing)
{
    view.setText(QStringLiteral("efCurrentPrice"), QStringLiteral("41.00"));
    view.setText(QStringLiteral("efDescription"), QStringLiteral("kept"));
    record.setLine(SSGRecord::CurrentPrice, QStringLiteral("41.00"));
    refresh();
    receive("<html><body>Error 503: try later</body></html>");
    EXPECT_EQ(text("efCurrentPrice"), QStringLiteral("41.00"));
    EXPECT_EQ(record.line(SSGRecord::CurrentPrice), QStringLiteral("41.00"));
    EXPECT_EQ(text("efDescription"), QStringLiteral("kept"));
    EXPECT_TRUE(text("efQuoteDate").isEmpty());
    EXPECT_FALSE(st.TextHasChanged);
    EXPECT_FALSE(view.visible(QStringLiteral("progresswheel2")));
}

// Each figure is judged by itself: the low of 30.10 is taken although the high beside it is no
// number. The earlier high then stays next to the new low.
TEST_F(QuoteRefresh, ValuesThatAreNoFiguresLeaveTheirFields)
{
    view.setText(QStringLiteral("efCurrentPrice"), QStringLiteral("41.00"));
    view.setText(QStringLiteral("efYearHigh"), QStringLiteral("50.00"));
    refresh();
    receive(quotePage(QStringLiteral("N/A"), QStringLiteral("30.10 - n/a"), QStringLiteral("x")));
    EXPECT_EQ(text("efCurrentPrice"), QStringLiteral("41.00"));
    EXPECT_EQ(text("efYearHigh"), QStringLiteral("50.00"));
    EXPECT_EQ(text("efYearLow"), QStringLiteral("30.10"));
}

// The pieces stand in the order price, low, high, date. The date loses its quotation marks and the
// line end and goes to the record's source date; the form's quote date is left alone, unlike with
// a page.
TEST_F(QuoteRefresh, CsvLineFillsFiguresAndSourceDate)
{
    run([](WebQuoteContext& q) { SendQuoteCsv(q, QStringLiteral("IBM")); });
    receive("142.5,120.05,155,\"3/4/2026\"\r\n");
    EXPECT_EQ(text("efCurrentPrice"), QStringLiteral("142.50"));
    EXPECT_EQ(text("efYearLow"), QStringLiteral("120.05"));
    EXPECT_EQ(text("efYearHigh"), QStringLiteral("155.00"));
    EXPECT_EQ(record.line(SSGRecord::CurrentPrice), QStringLiteral("142.50"));
    EXPECT_EQ(record.line(SSGRecord::YearLow), QStringLiteral("120.05"));
    EXPECT_EQ(record.line(SSGRecord::YearHigh), QStringLiteral("155.00"));
    EXPECT_EQ(record.line(SSGRecord::SourceDate), QStringLiteral("3/4/2026"));
    EXPECT_TRUE(text("efQuoteDate").isEmpty());
    EXPECT_TRUE(st.TextHasChanged);
}

// An unknown ticker still gets a well-formed line of four pieces. None of them starts like a
// number, so the old price stays and nothing counts as changed.
TEST_F(QuoteRefresh, CsvLineOfAnUnknownTickerChangesNothing)
{
    record.setLine(SSGRecord::CurrentPrice, QStringLiteral("41.00"));
    run([](WebQuoteContext& q) { SendQuoteCsv(q, QStringLiteral("ZZZZ")); });
    receive("N/A,N/A,N/A,N/A\r\n");
    EXPECT_EQ(record.line(SSGRecord::CurrentPrice), QStringLiteral("41.00"));
    EXPECT_FALSE(st.TextHasChanged);
}

TEST_F(QuoteRefresh, ReplyFormFollowsTheLastRequest)
{
    // A CSV line asked for as a page is not read as a page, and the reverse.
    run([](WebQuoteContext& q) { SendQuoteCsv(q, QStringLiteral("IBM")); });
    // Replaces the CSV request as the one awaited, so the line that follows is taken for a page,
    // in which no marker is found.
    refresh();
    // This reply also uses up the awaited request, which is why the same line is judged by its own
    // form the second time.
    receive("142.5,120.05,155,\"3/4/2026\"");
    EXPECT_TRUE(text("efCurrentPrice").isEmpty());
    // Without a known request the reply's own form decides.
    receive("142.5,120.05,155,\"3/4/2026\"");
    EXPECT_EQ(text("efCurrentPrice"), QStringLiteral("142.50"));
}

// The ticker is remembered when the request goes out and compared with the field when the reply
// comes. A reply for IBM must not fill the analysis of MSFT, yet it still ends the wait and hides
// the wheel.
TEST_F(QuoteRefresh, AnswerForAnEarlierTickerIsDropped)
{
    refresh();
    view.setText(QStringLiteral("efTickerSymbol"), QStringLiteral("MSFT"));
    receive(quotePage(QStringLiteral("10"), QStringLiteral("1 - 2"), QStringLiteral("IBM's profile")));
    EXPECT_TRUE(text("efCurrentPrice").isEmpty());
    EXPECT_TRUE(text("efDescription").isEmpty());
    EXPECT_FALSE(view.visible(QStringLiteral("progresswheel2")));
}

// The page is complete and its markers stand in front of the padding, so it is the size alone, a
// little over 9 MB, that gets it dropped.
TEST_F(QuoteRefresh, OversizedReplyIsDropped)
{
    refresh();
    QByteArray page = quotePage(QStringLiteral("10"), QStringLiteral("1 - 2"), QStringLiteral("x"));
    page.append(QByteArray(9 * 1024 * 1024, ' '));
    receive(page);
    EXPECT_TRUE(text("efCurrentPrice").isEmpty());
}

// A failed request is silent: no message comes up and no field changes.
TEST_F(QuoteRefresh, ErrorHidesTheWheelOnly)
{
    view.setText(QStringLiteral("efCurrentPrice"), QStringLiteral("41.00"));
    run([](WebQuoteContext& q) { HTTPquote_Error(q); });
    EXPECT_FALSE(view.visible(QStringLiteral("progresswheel2")));
    EXPECT_EQ(text("efCurrentPrice"), QStringLiteral("41.00"));
    EXPECT_FALSE(st.TextHasChanged);
    EXPECT_TRUE(dialogs().messages().isEmpty());
}

// ---- deferred steps after opening from the library

struct TimerCase {
    // Shown with a failure, to tell which row of the table it came from.
    const char* name;
    // The conditions of the opening: whether the stock came from the library, whether there is a
    // connection, and whether quotes are to be refreshed.
    bool fromLibrary, online, updatequote;
    const char* ticker;
    const char* preparerBefore;
    // The preparer from the application's settings, which may take the place of the one in the
    // record.
    const char* setting;
    bool requestSent;
    const char* preparerAfter;
    // Whether the steps leave the analysis marked as changed. A recorded request does not do so;
    // here it is a replaced preparer that does.
    bool changed;
};

// A request goes out if the stock came from the library, there is a connection, refreshing is on
// and a ticker is given. The preparer is filled in even without a request. An empty one or "HVN"
// takes the setting, so "HVN" turns empty when there is none; "ZD", in either case, gives way only
// to a setting that is not empty; other initials stay.
TEST_F(QuoteRefresh, LibraryOpeningRefreshesAndFillsThePreparer)
{
    const TimerCase cases[] = {
        {"refresh on", true, true, true, "IBM", "HVN", "JQ", true, "JQ", true},
        {"refresh off", true, true, false, "IBM", "HVN", "JQ", false, "JQ", true},
        {"no connection", true, false, true, "IBM", "HVN", "JQ", false, "HVN", false},
        {"not from library", false, true, true, "IBM", "", "JQ", false, "", false},
        {"empty ticker", true, true, true, "", "", "JQ", false, "JQ", true},
        {"ZD, no setting", true, true, false, "IBM", "ZD", "", false, "ZD", false},
        {"ZD, setting", true, true, false, "IBM", "zd", "JQ", false, "JQ", true},
        {"HVN, no setting", true, true, false, "IBM", "HVN", "", false, "", true},
        {"own initials", true, true, false, "IBM", "AB", "JQ", false, "AB", false},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so the list of requests, the change mark and the fields are
        // set anew for each.
        sent.clear();
        st.TextHasChanged = false;
        // The record and the field start out equal because both are compared afterwards; a step
        // that updated just one of them would fail.
        record.setLine(SSGRecord::Preparer, QString::fromLatin1(c.preparerBefore));
        view.setText(QStringLiteral("efPreparer"), QString::fromLatin1(c.preparerBefore));
        view.setText(QStringLiteral("efTickerSymbol"), QString::fromLatin1(c.ticker));
        // Shown again for each row, so that a hidden wheel is the work of this row and not of an
        // earlier one.
        view.setVisible(QStringLiteral("progresswheel2"), true);
        st.OpenedFromLibrary = c.fromLibrary;
        fixedConnectivity(app->services()).setOnline(c.online);
        app->updatequote = c.updatequote;
        app->Preparer = QString::fromLatin1(c.setting);

        run([](WebQuoteContext& q) { TimerForWindow_Action(q); });

        EXPECT_EQ(sent.size(), c.requestSent ? 1u : 0u);
        EXPECT_EQ(text("efPreparer"), QLatin1String(c.preparerAfter));
        EXPECT_EQ(record.line(SSGRecord::Preparer), QLatin1String(c.preparerAfter));
        EXPECT_EQ(st.TextHasChanged, c.changed);
        // Without the library or the connection the steps end at once and leave even the wheel as
        // it was. Otherwise it is hidden, also in the row that has just sent a request.
        const bool ran = c.fromLibrary && c.online;
        EXPECT_EQ(view.visible(QStringLiteral("progresswheel2")), !ran);
    }
    // Covers the row with the empty ticker as well: opening a stock must not bring up the request
    // to enter one.
    EXPECT_TRUE(dialogs().messages().isEmpty());
}

TEST_F(QuoteRefresh, LibraryOpeningRefreshesTheQuarterlyGrid)
{
    record.setLine(209, QStringLiteral("1234.5"));
    record.setLine(217, QStringLiteral("1.2"));
    view.setText(QStringLiteral("efDescription"), QStringLiteral("has one"));
    run([](WebQuoteContext& q) { TimerForWindow_Action(q); });
    EXPECT_EQ(view.cell(QStringLiteral("lbQTRdata"), 4, 1), QStringLiteral("1234.50"));
    EXPECT_EQ(view.cell(QStringLiteral("lbQTRdata"), 4, 2), QStringLiteral("1.20"));
    // A description is already there, so the wheel's timer is not started.
    EXPECT_EQ(wheelTimers, 0);
    // With the description blank, the same steps start the timer once. The count runs on from the
    // first call, so 1 here means that this second call started it.
    view.setText(QStringLiteral("efDescription"), QString());
    run([](WebQuoteContext& q) { TimerForWindow_Action(q); });
    EXPECT_EQ(wheelTimers, 1);
}

} // namespace
