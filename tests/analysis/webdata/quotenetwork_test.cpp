// SPDX-License-Identifier: GPL-3.0-or-later
// The quote socket against the loopback server: the request the refresh sends, the reply read
// through the bound handlers, a refresh that supersedes a pending CSV quote, and a failure.
#include "engine/conversions/conversions.h"
#include "engine/evaluation/memoryformview.h"
#include "engine/record/ssgrecord.h"
#include "analysis/webdata/quoterefresh.h"
#include "app/appfixture.h"
#include "controls/form/formbuilder.h"
#include "platform/endpoints.h"
#include "platform/webclient.h"
#include "support/loopbackserver.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Lays out a page the way the reader expects it: each value stands a fixed distance from the start
// of its marker, and a tag follows it to end the cut.
QByteArray quotePage(const char* price, const char* range)
{
    // The marker, the blanks and the ">" together fill exactly the offset. For "Current stock
    // price", 19 characters, that means 102 blanks and then ">", so the price starts at 122. The
    // offset must be larger than the marker is long.
    const auto placed = [](const QByteArray& marker, int offset, const QByteArray& value) {
        return marker + QByteArray(offset - marker.size() - 1, ' ') + '>' + value;
    };
    return "<html><td>" + placed("Current stock price", 122, price) + "</b></td><td>" +
           placed("52W Range", 73, range) + "</td><div>" + placed("fullview-profile", 31, "Makes machines.") +
           "</div></html>";
}

// Real requests over the loopback server, with the form kept in memory. Requests and replies meet
// in the one quote state, which each context refers to.
struct QuoteNetwork : AppFixture {
    LoopbackServer server;
    QObject window;   // the replies' owner, as the analysis window is
    FormHandlerTable host;
    SSGRecord record;
    MemoryFormView view;
    AnalysisState st;
    ConversionContext cx{st};
    QuoteSocketState state;
    // Counts the replies that reached a handler, failures included. It goes up after the handler
    // has returned, so the form can be checked as soon as the count is met.
    int replies = 0;

    void SetUp() override
    {
        AppFixture::SetUp();
        app->services().endpoints->pointAllAt(server.base());
        view.setText(QStringLiteral("efTickerSymbol"), QStringLiteral("IBM"));
        // Shown beforehand, so that a test can see a reply or a failure hide it.
        view.setVisible(QStringLiteral("progresswheel2"), true);
        BindWebQuoteHandlers(host, [this](const std::function<void(WebQuoteContext&)>& run) {
            WebQuoteContext q = context();
            run(q);
        });
    }
    // The context is returned by value but refers to the fixture's members. The send function
    // captures the fixture and not the context, so a reply may arrive after the context that sent
    // the request is gone.
    WebQuoteContext context()
    {
        WebQuoteContext q{record, view, cx, state};
        // As the window sends: an answer raises <socket>_<event>, a failure that no newer
        // request superseded raises <socket>_Error.
        q.send = [this](const QString& socket, const WebRequest& r, const QString& event) {
            app->services().web->send(socket, r, &window, [this, socket, event](const WebReply& reply) {
                FormEvent e;
                if (reply.answered()) {
                    e.value = reply.body;
                    host.invoke(socket + QLatin1Char('_') + event, nullptr, e);
                } else if (reply.error != WebError::Aborted) {
                    host.invoke(socket + QStringLiteral("_Error"), nullptr, e);
                } else {
                    // Leaves without counting, so a request that was replaced does not show in the
                    // number of replies.
                    return;
                }
                ++replies;
            });
        };
        return q;
    }
};

TEST_F(QuoteNetwork, RefreshReadsThePageOfTheTicker)
{
    // The route answers to "t=ibm" in small letters, although the form holds "IBM".
    server.addRoute(QStringLiteral("/quote.ashx"), QStringLiteral("t=ibm"), 200, {}, quotePage("142.5", "120.05 - 155"));
    WebQuoteContext q = context();
    UpdateQuote(q);
    ASSERT_TRUE(QTest::qWaitFor([&] { return replies == 1; }, 5000));
    EXPECT_EQ(server.lastRequest().query, QStringLiteral("t=ibm"));
    EXPECT_EQ(view.text(QStringLiteral("efCurrentPrice")), QStringLiteral("142.50"));
    EXPECT_EQ(record.line(SSGRecord::YearLow), QStringLiteral("120.05"));
    EXPECT_EQ(record.line(SSGRecord::YearHigh), QStringLiteral("155.00"));
    EXPECT_EQ(view.text(QStringLiteral("efDescription")), QStringLiteral("Makes machines."));
    EXPECT_TRUE(st.TextHasChanged);
}

// The CSV answer is held back for 400 ms, so the refresh goes out while it is pending and takes
// its place. The count must stay at one even after the CSV answer would have come.
TEST_F(QuoteNetwork, RefreshAfterPendingCsvQuoteReadsOnlyThePage)
{
    server.addRoute(QStringLiteral("/d/quotes.csv"), 200, {}, "99.5,90,100,\"1/2/2026\"", 400);
    server.addRoute(QStringLiteral("/quote.ashx"), 200, {}, quotePage("142.5", "120.05 - 155"));
    WebQuoteContext q = context();
    SendQuoteCsv(q, QStringLiteral("IBM"));
    UpdateQuote(q);
    ASSERT_TRUE(QTest::qWaitFor([&] { return replies == 1; }, 5000));
    QTest::qWait(600);   // the abandoned CSV answer would have come by now
    EXPECT_EQ(replies, 1);
    EXPECT_EQ(view.text(QStringLiteral("efCurrentPrice")), QStringLiteral("142.50"));
    // The date at the end of the CSV line is what fills this record line, so an empty one shows
    // the line was never read. Its price would also have shown as 99.50.
    EXPECT_TRUE(record.line(SSGRecord::SourceDate).isEmpty());
}

// The error page holds none of the quote markers. The price from before must stay and the analysis
// must not count as changed, but the wheel has to go in any case.
TEST_F(QuoteNetwork, ErrorStatusPageChangesNothingButTheWheel)
{
    server.addRoute(QStringLiteral("/quote.ashx"), 500, {}, "<html>Internal error</html>");
    view.setText(QStringLiteral("efCurrentPrice"), QStringLiteral("41.00"));
    WebQuoteContext q = context();
    UpdateQuote(q);
    ASSERT_TRUE(QTest::qWaitFor([&] { return replies == 1; }, 5000));
    EXPECT_EQ(view.text(QStringLiteral("efCurrentPrice")), QStringLiteral("41.00"));
    EXPECT_FALSE(view.visible(QStringLiteral("progresswheel2")));
    EXPECT_FALSE(st.TextHasChanged);
}

TEST_F(QuoteNetwork, FailedRequestHidesTheWheel)
{
    // Nothing is expected to listen on this local port, so the connection itself fails. That
    // failure is no abort, so it is raised as the socket's error event and counted.
    app->services().endpoints->set(QStringLiteral("FinvizQuotePage"), QUrl(QStringLiteral("http://127.0.0.1:9")));
    WebQuoteContext q = context();
    UpdateQuote(q);
    ASSERT_TRUE(QTest::qWaitFor([&] { return replies == 1; }, 10000));
    EXPECT_FALSE(view.visible(QStringLiteral("progresswheel2")));
    EXPECT_FALSE(st.TextHasChanged);
}

} // namespace
