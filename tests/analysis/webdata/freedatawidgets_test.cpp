// SPDX-License-Identifier: GPL-3.0-or-later
// "Fetch Data" on the real analysis form against the loopback server: the button's press sends
// the quote and the financials page, whose reply fills the widgets and asks for the daily
// prices, whose replies fill the annual table's price columns.
#include "engine/conversions/conversions.h"
#include "engine/record/ssgrecord.h"
#include "analysis/webdata/freedata.h"
#include "analysis/webdata/quoterefresh.h"
#include "app/appfixture.h"
#include "platform/endpoints.h"
#include "platform/webclient.h"
#include "support/analysisformhost.h"
#include "support/loopbackserver.h"

#include <QDate>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// KVR_FIXTURES_DIR has to be a string literal from the build, since it is joined to "/freedata/"
// at compile time. The name is a plain file name inside that folder.
QByteArray fixture(const char* name)
{
    return readFile(QStringLiteral(KVR_FIXTURES_DIR "/freedata/") + QString::fromLatin1(name));
}

// Newest weekday first, each year's days at 10 x (fiscal year - 2006) plus 0 to 4.
QByteArray dailyPrices(double shift)
{
    QByteArray csv;
    // Both end dates are included. The last line, Friday 30 June 2006, belongs to fiscal year 2006
    // and reads 4.00, or 3.00 with a shift of -1. It lies just outside the ten years the table
    // shows, so counting it into 2007 would spoil that year's low.
    for (QDate d(2016, 6, 30); d >= QDate(2006, 6, 30); d = d.addDays(-1)) {
        // Qt numbers the days from Monday as 1 to Sunday as 7, so this drops the weekends.
        if (d.dayOfWeek() > 5)
            continue;
        // The fiscal year ends on 30 June, so days from July on count towards the next one: 1 July
        // 2015 and 30 June 2016 are both in 2016.
        const int fiscalYear = d.month() > 6 ? d.year() + 1 : d.year();
        // A Friday in fiscal 2016 gives 10 x 10 + 4 = 104.00 and a Monday 100.00. With a shift of
        // -1 that Monday reads 99.00. Each year's high and low therefore differ from every other
        // year's, and a price put in the wrong row shows up.
        csv += d.toString(Qt::ISODate).toLatin1() + ',' +
               QByteArray::number(10.0 * (fiscalYear - 2006) + (d.dayOfWeek() - 1) + shift, 'f', 2) + '\n';
    }
    return csv;
}

// Each event gets a fresh context, but the contexts refer to these members, so what a request
// leaves in the states is still there when its reply is handled. The analysis state must stand
// before the conversion context, which is built from it.
struct FreeDataWidgets : AppFixture {
    LoopbackServer server;
    std::unique_ptr<AnalysisFormHost> form;
    SSGRecord record;
    AnalysisState st;
    ConversionContext cx{st};
    FreeDataState state;
    QuoteSocketState quote;
    std::array<QString, 14> monthDays = StandardMonthDays();
    // Socket names in the order their replies were handled. A name is added after its handler has
    // returned, so a test that waits for it can check the results at once.
    QStringList replies;

    void SetUp() override
    {
        AppFixture::SetUp();
        app->services().endpoints->pointAllAt(server.base());
        form = std::make_unique<AnalysisFormHost>();
        // Stands in for the window's own sending: the reply is raised as the handler named socket,
        // underscore, event. A request that got no answer raises nothing and is not recorded, so a
        // test waiting for it runs into its timeout.
        const auto send = [this](const QString& socket, const WebRequest& r, const QString& event) {
            app->services().web->send(socket, r, &form->window, [this, socket, event](const WebReply& reply) {
                if (!reply.answered())
                    return;
                FormEvent e;
                e.value = reply.body;
                form->host.invoke(socket + QLatin1Char('_') + event, nullptr, e);
                replies << socket;
            });
        };
        // The table calls this back for each event and passes the work to run. The context lives
        // on the stack for that one call, so handlers must not keep a reference to it.
        BindWebQuoteHandlers(form->host, [this, send](const std::function<void(WebQuoteContext&)>& run) {
            WebQuoteContext q{record, *form->view, cx, quote};
            q.send = send;
            run(q);
        });
        BindFreeDataHandlers(form->host, [this, send](const std::function<void(FreeDataContext&)>& run) {
            FreeDataContext f{record, *form->view, cx, state, monthDays};
            f.send = send;
            // Uses the same quote state as the handlers bound above, so the CSV reply is read with
            // the knowledge of what was asked for.
            f.SendQuoteCsv = [this, send](const QString& symbol) {
                WebQuoteContext q{record, *form->view, cx, quote};
                q.send = send;
                SendQuoteCsv(q, symbol);
            };
            run(f);
        });
        form->build();
    }
    void TearDown() override
    {
        // The form goes while the application still stands. Left to the member's own destruction,
        // it would outlive the base class's TearDown.
        form.reset();
        AppFixture::TearDown();
    }
    // Row 0 is the oldest year and row 9 the newest. In the checks below, column 0 holds the
    // fiscal year, column 1 the year's high price and column 2 its low.
    QString annual(int row, int column) const { return form->view->cell(QStringLiteral("lbAnnualData"), row, column); }
    QString text(const char* name) const { return form->view->text(QString::fromLatin1(name)); }
    // Clicks the real button, so the form's own wiring from control to handler is tested too. The
    // click is handled before this returns, while replies need the event loop to run.
    void press() { form->window.findChild<QPushButton*>(QStringLiteral("pbFreeData"))->click(); }
};

// The handler name is taken from the form's own lookup and then sought in the table. A control
// renamed on one side alone fails here, and not as a button that silently does nothing.
TEST_F(FreeDataWidgets, HandlersCarryTheFormsNames)
{
    const std::pair<const char*, const char*> events[] = {
        {"pbFreeData", "Action"},         {"TimerProgressWheel2", "Action"}, {"HTTPguru", "PageReceived"},
        {"HTTPQUANDL", "PageReceived"},   {"HTTPQUANDLlow", "PageReceived"}, {"HTTPQUANDLGOOGHigh", "PageReceived"},
        {"HTTPQUANDLGOOGlow", "PageReceived"}, {"HistoricalQuotes", "PageReceived"}, {"HTTPDATA", "PageReceived"},
        {"HTTPDATABal", "PageReceived"}, {"HTTPDATAdiv", "PageReceived"}, {"HTTPDATAcurrent", "PageReceived"},
    };
    for (const auto& [control, event] : events) {
        const QString method =
            form->form->methodFor(form->form->find(QString::fromLatin1(control)), QString::fromLatin1(event));
        EXPECT_TRUE(form->host.has(method)) << control << " " << event;
    }
}

TEST_F(FreeDataWidgets, FetchFillsTheFormFromThePagesAndPrices)
{
    app->Quandl = QStringLiteral("tok");
    server.addRoute(QStringLiteral("/d/quotes.csv"), 200, {}, "41.5,30.25,45,\"6/30/2016\"\n");
    server.addRoute(QStringLiteral("/financials/ACME"), 200, {}, fixture("financials.html"));
    const QString dataset = QStringLiteral("/api/v1/datasets/WIKI/ACME.csv");
    // Both price requests share one path and differ in the column number, so the query has to be
    // part of the route for each to get its own series.
    const QString common = QStringLiteral("trim_start=2006-06-30&trim_end=2016-06-30&column=%1&exclude_headers=true&auth_token=tok");
    server.addRoute(dataset, common.arg(9), 200, {}, dailyPrices(0.0));
    // The lows answer 100 ms later than the highs, so the two replies do not arrive together.
    server.addRoute(dataset, common.arg(10), 200, {}, dailyPrices(-1.0), 100);

    form->view->setText(QStringLiteral("efTickerSymbol"), QStringLiteral("ACME"));
    press();
    ASSERT_TRUE(QTest::qWaitFor([&] { return replies.contains(QStringLiteral("HTTPQUANDLlow")); }, 10000)) << replies.join(',').toStdString();
    // Four replies make a full fetch: the quote, the financials page and two price series. The
    // quote runs beside the other three and may come last, so the count is awaited as well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return replies.size() == 4; }, 5000));

    EXPECT_EQ(text("efCurrentPrice"), QStringLiteral("41.50"));
    EXPECT_EQ(text("efCompanyName"), QStringLiteral("Acme & Sons Corp"));
    EXPECT_EQ(form->view->selectedIndex(QStringLiteral("pmExchange")), 0);
    EXPECT_EQ(form->view->selectedIndex(QStringLiteral("pmDataSource")), 5);
    EXPECT_EQ(text("efFiscalYear"), QStringLiteral("6/30/2016"));
    EXPECT_EQ(text("efDividend"), QStringLiteral("1.00"));
    EXPECT_EQ(annual(9, 0), QStringLiteral("2016"));
    EXPECT_EQ(annual(9, 6), QStringLiteral("1234.500"));
    // Fiscal 2016 runs from 100 to 104 in the high series and from 99 to 103 in the low one, so
    // the table must show 104 and 99.
    EXPECT_EQ(annual(9, 1), QStringLiteral("104.000"));
    EXPECT_EQ(annual(9, 2), QStringLiteral("99.000"));
    EXPECT_EQ(annual(0, 1), QStringLiteral("14.000"));
    // The lowest price of fiscal 2007 is 10 - 1 = 9. Had 30 June 2006 been counted in, this would
    // be 3.
    EXPECT_EQ(annual(0, 2), QStringLiteral("9.000"));
    EXPECT_EQ(record.line(SSGRecord::LastFiscalYear), QStringLiteral("2016"));
    EXPECT_EQ(record.line(SSGRecord::TickerSymbol), QStringLiteral("ACME"));
    EXPECT_TRUE(st.TextHasChanged);
}

// The ticker changes while the financials page is under way. The reply must then fill nothing and
// must not set off the price requests that normally follow it.
TEST_F(FreeDataWidgets, LateFinancialsForAnEarlierTickerAreDropped)
{
    server.addRoute(QStringLiteral("/financials/ACME"), 200, {}, fixture("financials.html"), 300);
    const QString year = annual(9, 0);
    form->view->setText(QStringLiteral("efTickerSymbol"), QStringLiteral("ACME"));
    press();
    // No event loop runs between the press and this line, so the request carries ACME and its
    // reply finds ZZZ.
    form->view->setText(QStringLiteral("efTickerSymbol"), QStringLiteral("ZZZ"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return replies.contains(QStringLiteral("HTTPguru")); }, 10000));
    EXPECT_EQ(annual(9, 0), year);
    // Rules out that the cell held 2016 from the start, which would make the check above pass for
    // nothing.
    EXPECT_NE(annual(9, 0), QStringLiteral("2016"));
    EXPECT_TRUE(text("efCompanyName").isEmpty());
    // Leaves time for a price request, if one was wrongly sent, to reach the server before its
    // list is read.
    QTest::qWait(100);
    for (const auto& r : server.requests())
        EXPECT_FALSE(r.path.startsWith(QStringLiteral("/api/"))) << r.path.toStdString();
}

// The field is read straight after the call, so GetDescription has to finish its request before it
// returns. The context carries no send function, as this path does without one.
TEST_F(FreeDataWidgets, DescriptionComesFromTheCompanyRecord)
{
    server.addRoute(QStringLiteral("/1.0/stock/ACME/company"), 200, {{"Content-Type", "application/json"}},
                    R"({"description":"Makes anvils.","CEO":"W. Coyote","website":"http://acme.example"})");
    // An unknown symbol also answers with status 200, so the status cannot tell it apart; the body
    // is no JSON object.
    server.addRoute(QStringLiteral("/1.0/stock/NOPE/company"), 200, {}, "Unknown Symbol");
    const auto describe = [this] {
        FreeDataContext f{record, *form->view, cx, state, monthDays};
        GetDescription(f);
    };
    form->view->setText(QStringLiteral("efTickerSymbol"), QStringLiteral("ACME"));
    describe();
    EXPECT_EQ(text("efDescription"), QStringLiteral("Makes anvils.\nCEO: W. Coyote\nWeb Site: http://acme.example"));

    form->view->setText(QStringLiteral("efTickerSymbol"), QStringLiteral("NOPE"));
    describe();
    // The description of the earlier ticker stays when the new one yields none.
    EXPECT_TRUE(text("efDescription").startsWith(QStringLiteral("Makes anvils.")));
}

} // namespace
