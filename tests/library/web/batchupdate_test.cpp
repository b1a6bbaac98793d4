// "Update Data": the ticked stocks' records renewed from the data service, merged line by line
// into the stored records, each stored in a change of its own.
#include "webfixture.h"

#include "app/savedlocation.h"
#include "library/web/batchupdate.h"

#include <QAction>
#include <QTimer>

namespace {

class BatchUpdateTest : public LibraryWebFixture {
protected:
    // The member service answers `body` for the ticker (plain form).
    void serve(const QString& ticker, const QString& body, int delayMs = 0)
    {
        server.addRoute(QStringLiteral("/ssgfile"), QStringLiteral("email=me&password=pw&ticker=") + ticker, 200, {},
                        body.toUtf8(), delayMs);
    }
    void update() { window->LibraryToolbar1_Action(window->LibraryToolbar1()->UpdateData); }
};

TEST_F(BatchUpdateTest, ServiceLinesReplaceStoredOnesAndTheAnalystsChoicesStay)
{
    const qint64 id = stored("AAPL", {{126, "0.12"}, {242, "Pat"}, {252, "1,0,0"}, {236, "Old Name"}, {478, "90"},
                                      {91, "150"}, {537, "99"}, {110, "80"}});
    serve("AAPL", recordWith({{126, "0.30"}, {242, "Service"}, {252, "0,1,1"}, {236, "Apple Inc."}, {478, "91"},
                              {537, "100"}, {240, "6/30/2024"}, {110, "70"}}));
    LibraryWindow& w = open();
    tick("AAPL");
    update();

    const SSGRecord r = storedRecord(id);
    struct Case { int line; const char* expected; };
    const Case cases[] = {
        {126, "0.12"}, {242, "Pat"}, {252, "1,0,0"}, {110, "80"},                 // kept
        {236, "Apple Inc."}, {478, "91"}, {537, "100"}, {240, "6/30/2024"}, {91, ""},   // taken (91 emptied)
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.line(c.line), c.expected) << c.line;
    EXPECT_EQ(column(id, "UpdateDate"), "6/30/2024");
    EXPECT_EQ(column(id, "Price"), "10");   // the row's other columns stay
    EXPECT_EQ(column(id, "Name"), "AAPL Corp");
    EXPECT_FALSE(w.ProgressWheel1()->isVisible());
    EXPECT_TRUE(noOpenTransaction());
    // The refill clears the ticks and shows the stored date.
    EXPECT_EQ(w.StockLibrary()->isChecked(rowOf("AAPL")), false);
}

TEST_F(BatchUpdateTest, EveryLineIsEitherTakenOrKept)
{
    int taken = 0;
    for (int line = 1; line <= 537; ++line)
        taken += libraryweb::TakenFromService(line) ? 1 : 0;
    for (int line : {109, 129, 132, 134, 149, 152, 196, 202, 241, 255, 270, 271, 278, 282, 286, 315, 331, 354, 356, 358, 401, 537})
        EXPECT_TRUE(libraryweb::TakenFromService(line)) << line;
    for (int line : {110, 128, 133, 150, 151, 197, 201, 242, 254, 256, 269, 272, 277, 283, 285, 287, 314, 332, 353, 357, 359, 400})
        EXPECT_FALSE(libraryweb::TakenFromService(line)) << line;
    EXPECT_EQ(taken, 109 + 4 + 16 + 45 + 40 + 1 + 2 + 5 + 1 + 17 + 3 + 1 + 137);
}

TEST_F(BatchUpdateTest, AReplyWithLfLineEndsIsStoredAs537CrLfLines)
{
    const qint64 id = stored("AAPL");
    serve("AAPL", recordWith({{236, "Apple Inc."}, {240, "6/30/2024"}}, "\n"));
    open();
    tick("AAPL");
    update();
    const QString ssg = column(id, "SSG");
    EXPECT_EQ(ssg.count(QStringLiteral("\r\n")), 537);
    EXPECT_EQ(ssg.count(QLatin1Char('\n')), 537);
    EXPECT_EQ(storedRecord(id).line(236), "Apple Inc.");
}

TEST_F(BatchUpdateTest, AReplyShorterThan535CharactersEndsTheBatch)
{
    struct Case { int length; bool stored; };
    for (const Case c : {Case{534, false}, Case{535, true}}) {
        server.clearRoutes();
        const qint64 id = stored(QStringLiteral("T%1").arg(c.length));
        QString body = QString(QStringLiteral("x\r\n")).repeated(178);   // 534 characters
        if (c.length == 535)
            body += QLatin1Char('y');
        serve(QStringLiteral("T%1").arg(c.length), body);
        open();
        tick(QStringLiteral("T%1").arg(c.length));
        update();
        EXPECT_EQ(storedRecord(id).line(1) == "x", c.stored) << c.length;
        delete window.data();
    }
}

TEST_F(BatchUpdateTest, AnUnknownTickerStopsTheBatchAndEarlierStocksKeepTheirUpdate)
{
    const qint64 a = stored("AAA"), b = stored("BBB"), c = stored("CCC");
    serve("AAA", recordWith({{240, "2/2/2024"}}));
    serve("BBB", "Ticker BBB not found");
    serve("CCC", recordWith({{240, "3/3/2024"}}));
    LibraryWindow& w = open();
    for (const char* t : {"AAA", "BBB", "CCC"})
        tick(t);
    update();
    EXPECT_EQ(column(a, "UpdateDate"), "2/2/2024");
    EXPECT_EQ(column(b, "UpdateDate"), "1/1/2020");
    EXPECT_EQ(column(c, "UpdateDate"), "1/1/2020");
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_TRUE(dialogs().messages().isEmpty());
    EXPECT_FALSE(w.ProgressWheel1()->isVisible());
}

TEST_F(BatchUpdateTest, AnErrorPageIsNoRecordHoweverLong)
{
    const qint64 id = stored("AAPL", {{236, "Kept"}});
    server.addRoute(QStringLiteral("/ssgfile"), 500, {}, recordWith({{236, "Internal error"}}).toUtf8());
    open();
    tick("AAPL");
    update();
    EXPECT_EQ(storedRecord(id).line(236), "Kept");
}

TEST_F(BatchUpdateTest, MissingAccountStopsBeforeAnythingElse)
{
    app->DataService = QStringLiteral("StockCentral");
    app->email2 = QString();
    app->password2 = QStringLiteral("pw");
    LibraryWindow& w = open();
    update();
    EXPECT_EQ(dialogs().messages(), QStringList({"You must enter your Data Service account information in Preferences"}));
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_FALSE(w.ProgressWheel1()->isVisible());
}

TEST_F(BatchUpdateTest, FreeDataAndTheHoldingsListFetchNothing)
{
    const qint64 id = stored("AAPL");
    open();
    app->DataService = QStringLiteral("Free");
    tick("AAPL");
    update();
    EXPECT_EQ(column(id, "UpdateDate"), "1/1/2020");

    app->DataService = QStringLiteral("NAIC");
    choose(2);   // the investment portfolio: its holdings list is on show
    ASSERT_TRUE(window->StockLibrary()->isHidden());
    update();
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_FALSE(window->ProgressWheel1()->isVisible());
}

TEST_F(BatchUpdateTest, TheRequestFormFollowsThePreparerAndEncodesItsValues)
{
    stored("BRK.B");
    server.addRoute(QStringLiteral("/ssgfile"), 200, {}, "no");
    app->password = QStringLiteral("p&w=1");
    open();
    tick("BRK.B");
    app->Preparer = QStringLiteral("Pat");
    update();
    LoopbackServer::Request r = server.lastRequest();
    EXPECT_EQ(r.query, "email=me&password=p%26w%3D1&ticker=BRK.B");
    EXPECT_TRUE(header(r, "User-Agent").isEmpty() || !header(r, "User-Agent").contains("KVRSocket"));

    tick("BRK.B");
    app->Preparer = QStringLiteral("pat-vip");
    update();
    r = server.lastRequest();
    EXPECT_EQ(queryValue(r, "key"), "qm3rbWNP");
    EXPECT_EQ(queryValue(r, "password"), "p&w=1");
    EXPECT_TRUE(header(r, "User-Agent").contains("KVRSocket"));
}

TEST_F(BatchUpdateTest, ThePasswordIsNotSentOverAPlainConnection)
{
    app->services().endpoints->set(QStringLiteral("MemberSsgService"), QUrl(QStringLiteral("http://records.example.com")));
    stored("AAPL");
    open();
    tick("AAPL");
    update();
    ASSERT_EQ(dialogs().messages().size(), 1);
    EXPECT_TRUE(dialogs().messages().first().contains("secure"));
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(BatchUpdateTest, TheFolderRoadReadsTheFirstLetterSubfolderWhenAsked)
{
    const qint64 id = stored("MSFT");
    app->DataService = QStringLiteral("Folder");
    app->ssglocation = MakeSavedLocation(dir.path());
    writeFile(dir.filePath("M/MSFT.ssg"), recordWith({{240, "4/4/2024"}}).toUtf8());
    writeFile(dir.filePath("MSFT.ssg"), recordWith({{240, "5/5/2024"}}).toUtf8());
    open();
    for (const auto& [aaii, date] : {std::pair{"AAII", "4/4/2024"}, std::pair{"False", "5/5/2024"}}) {
        app->AAII = QString::fromLatin1(aaii);
        tick("MSFT");
        update();
        EXPECT_EQ(column(id, "UpdateDate"), date) << aaii;
    }
}

TEST_F(BatchUpdateTest, TheWorkingLabelShowsFrom21TickedStocksWhileTheBatchRuns)
{
    for (int i = 0; i < 21; ++i)
        stored(QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0')));
    for (const int count : {20, 21}) {
        server.clearRoutes();
        serve("S00", "short", 100);   // the first stock's wait ends the batch
        open();
        for (int i = 0; i < count; ++i)
            tick(QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0')));
        bool shown = false;
        QTimer::singleShot(30, window, [&] { shown = window->STworking()->isVisible(); });
        update();
        EXPECT_EQ(shown, count == 21) << count;
        EXPECT_FALSE(window->STworking()->isVisible());
        delete window.data();
    }
}

} // namespace
