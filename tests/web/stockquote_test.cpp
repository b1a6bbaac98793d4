// SPDX-License-Identifier: GPL-3.0-or-later
#include "../app/appfixture.h"
#include "controls/kinds/progresswheel.h"
#include "platform/endpoints.h"
#include "support/loopbackserver.h"
#include "web/stockquote.h"
#include "support/smallwindowsaccess.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Tests the stock quote window and the two functions that pick a price and a yearly range out of a
// quote page's text. A typed ticker goes to a loopback server as a query, and the returned page is
// cut down to the two values the window shows. The window is a single shared instance, so the
// fixture deletes it after each test, and tests that fetch must point the endpoints at their
// server before doing so.
QString rangePage(const QString& range)
{
    // 34 characters lie between the marker's end and the range, as on the quote page.
    return QStringLiteral("<big><b>23.45</b></big><tr><td>52wk Range") + QString(34, QLatin1Char('.')) + range +
           QStringLiteral("</td></tr>");
}

class StockQuoteTest : public AppFixture {
protected:
    void TearDown() override
    {
        // instance() makes a window when there is none, so this also holds for a test that already
        // closed its own. Without it, the ticker and the hidden notice would carry over into the
        // next test.
        delete StockQuote::instance();
        AppFixture::TearDown();
    }
};

TEST(StockQuotePage, PriceAndRangeComeFromTheFirstMarkers)
{
    // A missing price is nullopt, while a missing range is empty text. Letter case in the markers
    // does not matter, tags inside the price are kept, and an end marker that comes before the
    // start does not count. A range of 20 characters is still accepted and one of 21 gives
    // nothing; "17.10 - 25.80" has 13.
    const struct {
        QString page;
        std::optional<QString> price;
        QString range;
    } cases[] = {
        {"x<big><b>23.45</b></big>", QString("23.45"), ""},
        {"x<BIG><B>23.45</B></BIG>", QString("23.45"), ""},
        {"<big><b><span>23.45</span></b></big>", QString("<span>23.45</span>"), ""},
        {"<big><b>1</b></big> <big><b>2</b></big>", QString("1"), ""},
        {"<big><b>23.45", std::nullopt, ""},
        {"</b></big><big><b>", std::nullopt, ""},
        {"no quote here", std::nullopt, ""},
        {rangePage("17.10 - 25.80"), QString("23.45"), "17.10 - 25.80"},
        {rangePage(QString(20, QLatin1Char('9'))), QString("23.45"), QString(20, QLatin1Char('9'))},
        {rangePage(QString(21, QLatin1Char('9'))), QString("23.45"), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StockQuote::PriceOf(c.page), c.price) << c.page.toStdString();
        EXPECT_EQ(StockQuote::RangeOf(c.page), c.range) << c.page.toStdString();
    }
}

TEST_F(StockQuoteTest, OneWindowAtATimeAndANewOneAfterClosing)
{
    StockQuote* first = StockQuote::instance();
    first->show();
    Quote(first).ticker()->setText("IBM");
    EXPECT_EQ(StockQuote::instance(), first);
    EXPECT_EQ(first->windowTitle(), "Stock Quote Tool");
    EXPECT_TRUE(Quote(first).stInternetRqd()->isVisibleTo(first));
    EXPECT_FALSE(Quote(first).progresswheel1()->isVisibleTo(first));
    // The Internet notice hides when this timer fires after three seconds; the six-second wait
    // below leaves room for a slow machine.
    EXPECT_EQ(Quote(first).Timer1()->interval(), 3000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Quote(first).stInternetRqd()->isVisibleTo(first); }, 6000));
    first->show();   // bringing it up again keeps the notice hidden and the field filled
    EXPECT_FALSE(Quote(first).stInternetRqd()->isVisibleTo(first));
    EXPECT_EQ(Quote(first).ticker()->text(), "IBM");

    first->close();
    // Closing schedules the window's deletion. It is carried out here, because until then
    // instance() could still return the old window with its ticker.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    StockQuote* second = StockQuote::instance();
    EXPECT_TRUE(Quote(second).ticker()->text().isEmpty());
    EXPECT_TRUE(Quote(second).stInternetRqd()->isVisibleTo(second));
}

TEST_F(StockQuoteTest, FetchShowsThePriceAndRangeOfTheTypedTicker)
{
    LoopbackServer server;
    server.addRoute("/q", "s=IBM", 200, {}, rangePage("17.10 - 25.80").toUtf8());
    // An empty ticker is still sent, as "s=", and the page that comes back holds no price.
    server.addRoute("/q", "s=", 404, {}, "<html>Not here</html>");
    server.addRoute("/q", "s=A%26B", 200, {}, "<big><b>9.99</b></big>");
    app->services().endpoints->pointAllAt(server.base());
    StockQuote* w = StockQuote::instance();
    w->show();

    const struct {
        QString ticker, quote, range, query;
    } cases[] = {
        {"IBM", "23.45", "17.10 - 25.80", "s=IBM"},
        {"", "Quote not found", "", "s="},
        {"A&B", "9.99", "", "s=A%26B"},   // an ampersand cannot add a key to the query
    };
    for (const auto& c : cases) {
        Quote(w).ticker()->setText(c.ticker);
        // Old text is put in so that the checks after the click show that a new fetch clears it.
        Quote(w).efYrRange()->setText("old");
        QTest::mouseClick(Quote(w).PushButton1(), Qt::LeftButton);
        // Checked before the event loop runs again, so the answer cannot have arrived: both fields
        // are empty and the wheel shows.
        EXPECT_TRUE(Quote(w).QuoteText()->text().isEmpty());
        EXPECT_TRUE(Quote(w).efYrRange()->text().isEmpty());
        EXPECT_TRUE(Quote(w).progresswheel1()->isVisible());
        // The quote field fills on failure too, with "Quote not found", so the wait ends in every
        // case.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Quote(w).QuoteText()->text().isEmpty(); }, 5000)) << c.ticker.toStdString();
        EXPECT_EQ(Quote(w).QuoteText()->text(), c.quote);
        EXPECT_EQ(Quote(w).efYrRange()->text(), c.range);
        EXPECT_FALSE(Quote(w).progresswheel1()->isVisible());
        EXPECT_EQ(server.lastRequest().path, "/q");
        EXPECT_EQ(server.lastRequest().query, c.query);
    }
}

TEST_F(StockQuoteTest, ASecondFetchReplacesTheFirst)
{
    LoopbackServer server;
    // The last argument delays this answer by 400 ms, so it would arrive after the fast one.
    server.addRoute("/q", "s=SLOW", 200, {}, "<big><b>1.00</b></big>", 400);
    server.addRoute("/q", "s=FAST", 200, {}, "<big><b>2.00</b></big>");
    app->services().endpoints->pointAllAt(server.base());
    StockQuote* w = StockQuote::instance();
    w->show();
    Quote(w).ticker()->setText("SLOW");
    Quote(w).PushButton1_Action();
    Quote(w).ticker()->setText("FAST");
    Quote(w).PushButton1_Action();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Quote(w).QuoteText()->text().isEmpty(); }, 5000));
    // 600 ms is longer than the slow answer's delay; were that answer still accepted, the text
    // would have changed to 1.00.
    QTest::qWait(600);   // the first answer would have come by now
    EXPECT_EQ(Quote(w).QuoteText()->text(), "2.00");
}

}  // namespace
