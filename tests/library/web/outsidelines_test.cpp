// SPDX-License-Identifier: GPL-3.0-or-later
// Outside texts reach the library's stored records one line each: a quote reply whose lines end
// in CR alone (or mix their line ends), and a record merged by "Update Data" that carries a
// stray CR or LF inside a line, leave no line end inside a stored value.
#include "webfixture.h"

#include "library/web/libraryquotes.h"
#include "support/librarywindowaccess.h"

#include <QAction>

namespace {

bool hasLineEnd(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

class OutsideLines : public LibraryWebFixture {};

TEST_F(OutsideLines, QuoteRepliesWithCrOrMixedLineEndsLeaveNoLineEndInAStoredPrice)
{
    const struct {
        const char* what;
        QByteArray reply;
        const char* aaplPrice;   // stored afterwards
        const char* msftPrice;
    } cases[] = {
        {"CR alone", "AAPL,49.62,12/16/2026\rMSFT,99.5,12/16/2026\r", "49.62", "99.5"},
        {"CR then CR LF", "AAPL,49.62,12/16/2026\rMSFT,99.5,12/16/2026\r\n", "49.62", "99.5"},
        // A line feed inside a figure cuts that line short: it is no quote line.
        {"LF inside a price", "AAPL,49.6\n2,12/16/2026\rMSFT,99.5,12/16/2026\r", "10", "99.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        delete window.data();
        exec("DELETE FROM Stocks");
        const qint64 aapl = stored("AAPL"), msft = stored("MSFT");
        server.clearRoutes();
        server.addRoute(QStringLiteral("/d/quotes.csv"), 200, {}, c.reply);
        LibraryWindow& w = open();
        tick("AAPL");
        tick("MSFT");
        Lib(w).UpdateQuotes();
        settle();
        EXPECT_EQ(column(aapl, "Price"), c.aaplPrice);
        EXPECT_EQ(column(msft, "Price"), c.msftPrice);
        for (const qint64 id : {aapl, msft}) {
            EXPECT_FALSE(hasLineEnd(column(id, "Price"))) << id;
            EXPECT_FALSE(hasLineEnd(column(id, "PriceDate"))) << id;
            const SSGRecord r = storedRecord(id);
            EXPECT_FALSE(hasLineEnd(r.line(SSGRecord::CurrentPrice))) << id;
            EXPECT_EQ(column(id, "SSG").count(QStringLiteral("\r\n")), 537) << id;
        }
        EXPECT_EQ(storedRecord(msft).line(SSGRecord::CurrentPrice), "99.5");
    }
}

TEST_F(OutsideLines, ARecordMergedByUpdateDataKeepsEachLineOneLine)
{
    const qint64 id = stored("AAPL");
    QString reply = recordWith({{236, QStringLiteral("Apple\nInc.")}, {240, QStringLiteral("6/30/2024")},
                                {237, QStringLiteral("AAPL")}, {251, QStringLiteral("Notes\rwith a CR")},
                                {91, QStringLiteral("150\r")}});
    server.addRoute(QStringLiteral("/ssgfile"), QStringLiteral("email=me&password=pw&ticker=AAPL"), 200, {}, reply.toUtf8());
    open();
    tick("AAPL");
    QAction* item = Lib(window).LibraryToolbar1()->UpdateData;
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return column(id, "UpdateDate") == "6/30/2024"; }, 5000));

    const QString ssg = column(id, "SSG");
    EXPECT_EQ(ssg.count(QStringLiteral("\r\n")), 537);
    EXPECT_EQ(ssg.count(QLatin1Char('\r')), 537);
    EXPECT_EQ(ssg.count(QLatin1Char('\n')), 537);
    const SSGRecord r = storedRecord(id);
    EXPECT_EQ(r.line(SSGRecord::CompanyName), "Apple Inc.");
    EXPECT_EQ(r.line(SSGRecord::TickerSymbol), "AAPL");
    EXPECT_EQ(r.line(SSGRecord::CurrentPrice), "150 ");
    EXPECT_EQ(r.line(SSGRecord::SourceDate), "6/30/2024");
}

} // namespace
