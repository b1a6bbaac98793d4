// SPDX-License-Identifier: GPL-3.0-or-later
// "Fetch SSG" in the library window: the account and ticker checks, the offer to link a stock
// that is already stored, the request forms, the reply stored as a new stock in the selected
// portfolio, the services' refusals and the record folder.
#include "webfixture.h"

#include "app/savedlocation.h"
#include "library/web/batchupdate.h"
#include "library/web/recordfetch.h"

#include "platform/webclient.h"
#include "support/librarywindowaccess.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

namespace {

// Drives a fetch from the ticker field to the loopback server and back, and checks the dialogs
// told, the requests sent and the rows written. A typical test sets the account fields on app,
// adds a route for /ssgfile, opens the window, fetches, and settles until the progress wheel is
// gone. The window must be open before fetch or choose, which act through it. Routes, dialog
// messages and the request count carry over between rounds of a loop, so tests clear them or
// compare against a count taken before. Other tests call the libraryweb functions directly, for
// the request form, linking, file paths and saving.
class RecordFetchTest : public LibraryWebFixture {
protected:
    // Calls the window's handler directly and does not wait for a reply: where a request goes out,
    // call settle() before looking at what was stored.
    void fetch(const QString& ticker)
    {
        Lib(window).efTickerSymbol()->setText(ticker);
        Lib(window).FetchSSG();
    }
    // Counts rows in the database, not in the window's list, so it holds even where the list has
    // not been refilled.
    int stockCount() { return rows("SELECT COUNT(*) FROM Stocks").value(0).toInt(); }
};

TEST_F(RecordFetchTest, AccountAndTickerChecksComeFirst)
{
    open();
    // Messages are those expected first, in order; requests is how many this one fetch may send.
    struct Case { const char* service; const char* emptyField; const char* ticker; QStringList messages; int requests; };
    const Case cases[] = {
        {"NAIC", "password", "AAPL", {"You must enter your Data Service account information in Preferences"}, 0},
        {"StockCentral", "password2", "AAPL", {"You must enter your Data Service account information in Preferences"}, 1},
        {"Corvane", "DadarudUva", "AAPL",
         {"Feature not availabe for the Corvane data service at this time. Fetch data from an Analysis window."}, 0},
        {"Free", "", "AAPL", {}, 0},
        {"NAIC", "", "", {"Enter stock ticker symbol before fetching SSG data"}, 0},
    };
    for (const Case& c : cases) {
        app->DataService = QString::fromLatin1(c.service);
        // A case blanks at most one of the two passwords. A field name that matches neither, as in
        // the Corvane case, leaves both filled in.
        app->password = QLatin1String(c.emptyField) == QLatin1String("password") ? QString() : QStringLiteral("pw");
        app->password2 = QLatin1String(c.emptyField) == QLatin1String("password2") ? QString() : QStringLiteral("pw2");
        dialogs().clear();
        const int before = server.requestCount();
        fetch(QString::fromLatin1(c.ticker));
        // Waits for the request itself first, because settle() returns at once if the wheel is not
        // showing.
        if (c.requests)
            EXPECT_TRUE(QTest::qWaitFor([&] { return server.requestCount() == before + c.requests; }, 5000));
        settle();
        // Compares only as many messages as the case lists, since the unrouted StockCentral
        // request may add one of its own. With an empty list, as for Free, the case rests on the
        // request count.
        EXPECT_EQ(dialogs().messages().mid(0, c.messages.size()), c.messages) << c.service;
        EXPECT_EQ(server.requestCount() - before, c.requests) << c.service;
        // The StockCentral request goes out although the account message was told, and it carries
        // the blank password.
        if (c.requests)
            EXPECT_EQ(queryValue(server.lastRequest(), "password"), "");
    }
}

TEST_F(RecordFetchTest, TheMemberRequestFormFollowsThePreparerName)
{
    // A refusal as the reply keeps the database empty, so each round starts from the same library.
    server.addRoute(QStringLiteral("/ssgfile"), 200, {}, "Ticker not found");
    struct Case { const char* preparer; const char* key; bool agent; };
    // The hyphen counts and letter case does not: Pat-VIP and pat-vip get the first key and the
    // agent header, while VIP, PatVIP and the cut-short -VI get the other key and no such header.
    const Case cases[] = {{"Pat-VIP", "qm3rbWNP", true}, {"pat-vip", "qm3rbWNP", true},
                          {"VIP", "RT47kpd", false}, {"PatVIP", "RT47kpd", false}, {"-VI", "RT47kpd", false}};
    open();
    for (const Case& c : cases) {
        app->Preparer = QString::fromLatin1(c.preparer);
        const int before = server.requestCount();
        fetch(QStringLiteral("IBM"));
        settle();
        // Stops here unless exactly one request came, as lastRequest() would otherwise belong to
        // another round.
        ASSERT_EQ(server.requestCount(), before + 1);
        const LoopbackServer::Request r = server.lastRequest();
        EXPECT_EQ(r.path, "/ssgfile");
        // Matching the start of the raw query also fixes the order of the parameters, which
        // looking up each key would not.
        EXPECT_TRUE(r.query.startsWith("email=me&password=pw&key=")) << r.query.toStdString();
        EXPECT_EQ(queryValue(r, "key"), c.key) << c.preparer;
        EXPECT_EQ(queryValue(r, "ticker"), "IBM");
        EXPECT_EQ(header(r, "User-Agent").contains("KVRSocket"), c.agent) << c.preparer;
    }
    // Values that could change the query are encoded; a market prefix is sent as typed.
    const WebRequest r = libraryweb::MemberRecordRequest("a&b", "p=w", "Pat", "AU:CBA");
    // The encoded form is needed to see the escapes: & becomes %26, = becomes %3D and the colon of
    // AU:CBA becomes %3A. A bare & in the email would end that value and begin another parameter.
    EXPECT_EQ(r.url.query(QUrl::FullyEncoded), "email=a%26b&password=p%3Dw&key=RT47kpd&ticker=AU%3ACBA");
}

TEST_F(RecordFetchTest, ADeliveredRecordBecomesAStockOfTheSelectedPortfolio)
{
    const QString record = recordWith({{91, "42.10"}, {236, "Acme Corp"}, {237, "ACME"}, {240, "6/30/2024"}});
    server.addRoute(QStringLiteral("/ssgfile"), 200, {}, record.toUtf8());
    struct Case { int source; const char* portfolioRows; const char* holdingRows; };
    // The source is the row chosen in the source list: 0 the library, 1 the portfolio, 2 the
    // investment portfolio.
    const Case cases[] = {{0, "", ""}, {1, "IDlist", ""}, {2, "", "holding"}};
    for (const Case& c : cases) {
        // Each round has a new window but the same database, so from the second round on ACME is
        // already stored and must still be added once more.
        open();
        choose(c.source);
        const int before = stockCount();
        fetch(QStringLiteral("ACME"));
        settle();
        ASSERT_EQ(stockCount(), before + 1) << c.source;
        // The newest ID is the stock just added; earlier rounds left others with the same ticker.
        const QString id = rows("SELECT MAX(ID) FROM Stocks").value(0);
        EXPECT_EQ(rows("SELECT StockTicker, Name, UpdateDate, Price, PriceDate FROM Stocks WHERE ID = " + id),
                  QStringList({"ACME|Acme Corp|6/30/2024|42.10|6/30/2024"}));
        // The record is kept exactly as the service sent it, line ends included.
        EXPECT_EQ(rows("SELECT SSG FROM Stocks WHERE ID = " + id).value(0), record);
        // IDlist is comma-separated text. In round 2 it still holds the ID from round 1, so the
        // test looks for the new ID rather than for an empty list.
        EXPECT_EQ(rows("SELECT IDlist FROM PortfolioList").value(0).split(',').contains(id), c.source == 1);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM Investments WHERE SSGid = " + id).value(0), c.source == 2 ? "1" : "0");
        // The program keeps its own count of stocks, which has to move together with the table.
        EXPECT_EQ(app->NumberofStocks, stockCount());
        EXPECT_TRUE(Lib(window).efTickerSymbol()->text().isEmpty());
        EXPECT_EQ(Lib(window).ssgdata().line(SSGRecord::TickerSymbol), "ACME");
        delete window.data();
    }
}

TEST_F(RecordFetchTest, RefusalsAreToldAndStoreNothing)
{
    struct Case { QString body; QString message; };
    // The first body speaks of both the email and the ticker, and the email refusal wins. The last
    // shows that a refusal is also recognised inside an HTML page.
    const Case cases[] = {
        {"Email Not In Database; ticker not found", "NAIC Username not found\r\nCheck preferences settings"},
        {"Member is not authorized for OPS", "NAIC Member is not authorized for OPS"},
        {"password does not match", "NAIC password does not match username\r\nCheck preferences settings"},
        {"You are not a subscriber of StockCentral.com", "StockCentral username or password is not valid\r\nCheck preferences settings"},
        {"<html>Ticker ACME not found</html>", "Ticker Symbol ACME Not Found"},
    };
    open();
    for (const Case& c : cases) {
        server.clearRoutes();
        server.addRoute(QStringLiteral("/ssgfile"), 200, {}, c.body.toUtf8());
        dialogs().clear();
        fetch(QStringLiteral("ACME"));
        settle();
        EXPECT_EQ(dialogs().messages(), QStringList({c.message}));
        EXPECT_EQ(stockCount(), 0);
        EXPECT_EQ(Lib(window).efTickerSymbol()->text(), "ACME");   // kept for a corrected fetch
    }
}

// The ticker line decides, not a search of the whole text for refusal words.
TEST_F(RecordFetchTest, ARecordOfTheTickerIsStoredWhateverItsNotesSayAndOneOfAnotherTickerIsNot)
{
    struct Case {
        QString body;
        QStringList told;
        int stocksAfter;
    };
    // The first record has "not found" in its notes and is still stored; "acme" matches ACME
    // whatever the case. The counts run on through the loop: 1, 2, then still 2 after ZETA is
    // turned away.
    const Case cases[] = {
        {recordWith({{237, "ACME"}, {236, "Acme Corp"}, {251, "The founder was not found guilty"}}), {}, 1},
        {recordWith({{237, "acme"}, {236, "Acme Corp"}}), {}, 2},
        {recordWith({{237, "ZETA"}, {236, "Zeta Corp"}}), {"The data service answered with the record of ZETA, not of ACME."}, 2},
    };
    open();
    auto* button = window->findChild<QPushButton*>(QStringLiteral("pbFetchSSG"));
    ASSERT_TRUE(button);
    for (const Case& c : cases) {
        server.clearRoutes();
        server.addRoute(QStringLiteral("/ssgfile"), 200, {}, c.body.toUtf8());
        dialogs().clear();
        Lib(window).efTickerSymbol()->setText(QStringLiteral("ACME"));
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        EXPECT_EQ(dialogs().messages(), c.told);
        EXPECT_EQ(stockCount(), c.stocksAfter);
    }
    EXPECT_EQ(rows("SELECT Name FROM Stocks ORDER BY ID"), QStringList({"Acme Corp", "Acme Corp"}));
}

TEST_F(RecordFetchTest, NoAnswerOrAnErrorPageIsToldAndStoresNothing)
{
    open();
    // The body is a valid record of the right ticker, so only the 503 status can keep it from
    // being stored.
    server.addRoute(QStringLiteral("/ssgfile"), 503, {}, recordWith({{237, "ACME"}}).toUtf8());
    fetch(QStringLiteral("ACME"));
    settle();
    QUrl closed;
    {
        // The server lives only in this block. Its address stays in closed after it is gone, so a
        // request there finds nobody listening.
        LoopbackServer gone;
        closed = gone.base();
    }
    // Set while the window is open: the fetch takes the address when it runs.
    app->services().endpoints->set(QStringLiteral("MemberSsgService"), closed);
    fetch(QStringLiteral("ACME"));
    settle();
    // The dialogs are not cleared between the two fetches, so this checks both messages and their
    // order.
    EXPECT_EQ(dialogs().messages(), QStringList({libraryweb::NoRecordText(503), libraryweb::NoAnswerText()}));
    EXPECT_EQ(stockCount(), 0);
}

TEST_F(RecordFetchTest, AStoredTickerInAPortfolioIsOfferedForLinking)
{
    const qint64 id = stored("MSFT");
    server.addRoute(QStringLiteral("/ssgfile"), 200, {}, recordWith({{237, "MSFT"}}).toUtf8());
    open();
    choose(1);
    // The answer must be queued before the fetch, because the question is asked while the fetch
    // runs.
    dialogs().queueButton(DialogButton::Yes);
    fetch(QStringLiteral("MSFT"));
    EXPECT_EQ(dialogs().messages(), QStringList({"MSFT is currently in your Stock Library. Do you want to add that data file to the portfolio?"}));
    EXPECT_EQ(rows("SELECT IDlist FROM PortfolioList"), QStringList({QString::number(id)}));
    // Linking uses the stock already stored: the route would have answered, but no request is
    // sent.
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_FALSE(Lib(window).ProgressWheel1()->isVisible());
    EXPECT_TRUE(Lib(window).efTickerSymbol()->text().isEmpty());

    // No turns down the link only; the fetch goes on and stores a second MSFT beside the first.
    dialogs().queueButton(DialogButton::No);
    fetch(QStringLiteral("MSFT"));
    settle();
    EXPECT_EQ(stockCount(), 2);   // fetched again as a further stock

    choose(0);   // the library row: no offer
    dialogs().clear();
    fetch(QStringLiteral("MSFT"));
    settle();
    EXPECT_TRUE(dialogs().messages().isEmpty());
    EXPECT_EQ(stockCount(), 3);
}

TEST_F(RecordFetchTest, LinkingNeedsAStoredStockOfThatTicker)
{
    const qint64 id = stored("MSFT");
    open();
    choose(2);
    // MSF is only the beginning of the stored MSFT. It must not match, and the field is emptied
    // all the same.
    Lib(window).efTickerSymbol()->setText(QStringLiteral("MSF"));
    EXPECT_FALSE(libraryweb::LinkToSSGinLibrary(Lib(window).web()));
    EXPECT_TRUE(Lib(window).efTickerSymbol()->text().isEmpty());
    Lib(window).efTickerSymbol()->setText(QStringLiteral("MSFT"));
    EXPECT_TRUE(libraryweb::LinkToSSGinLibrary(Lib(window).web()));
    // Linking in an investment portfolio makes a holding with 0 shares whose SSGid points to the
    // stored stock.
    EXPECT_EQ(rows("SELECT StockTicker, Shares, SSGid FROM Investments"), QStringList({"MSFT|0|" + QString::number(id)}));
}

TEST_F(RecordFetchTest, TheFolderRoadStoresTheFileOrSaysItIsMissing)
{
    app->DataService = QStringLiteral("Folder");
    app->ssglocation = MakeSavedLocation(dir.path());
    app->AAII = QStringLiteral("AAII");
    // With AAII set, the file is looked for under the ticker's first letter, hence the folder A.
    writeFile(dir.filePath("A/AAPL.ssg"), recordWith({{237, "AAPL"}, {236, "Apple"}}).toUtf8());
    open();
    choose(1);
    // No settle() here: the folder road reads the file and stores it before the call returns.
    fetch(QStringLiteral("AAPL"));
    EXPECT_EQ(rows("SELECT StockTicker, Name FROM Stocks"), QStringList({"AAPL|Apple"}));
    EXPECT_EQ(rows("SELECT IDlist FROM PortfolioList"), rows("SELECT ID FROM Stocks"));
    // A ticker that carries a path is answered like a missing file, and the wheel and match list
    // must be hidden again after either.
    for (const char* ticker : {"MSFT", "../A/AAPL"}) {
        dialogs().clear();
        fetch(QString::fromLatin1(ticker));
        EXPECT_EQ(dialogs().messages(), QStringList({"File Not Found"})) << ticker;
        EXPECT_FALSE(Lib(window).ProgressWheel1()->isVisible());
        EXPECT_FALSE(Lib(window).Matchlist()->isVisible());
    }
    EXPECT_EQ(stockCount(), 1);
}

TEST_F(RecordFetchTest, RecordFilesLieInTheFolderOrItsFirstLetterSubfolder)
{
    struct Case { const char* aaii; const char* ticker; QString expected; };
    // AAII in either case adds the first-letter folder, so MSFT gives /lib/M/MSFT.ssg, and False
    // gives /lib/MSFT.ssg. A colon stays in the file name, while "..", "/x" and "a/b" give an
    // empty path.
    const Case cases[] = {
        {"AAII", "MSFT", "/lib/M/MSFT.ssg"}, {"aaii", "MSFT", "/lib/M/MSFT.ssg"}, {"False", "MSFT", "/lib/MSFT.ssg"},
        {"False", "AU:CBA", "/lib/AU:CBA.ssg"}, {"AAII", "..", ""}, {"AAII", "/x", ""}, {"False", "a/b", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(libraryweb::RecordFilePath("/lib", c.aaii, c.ticker), c.expected) << c.aaii << " " << c.ticker;
}

TEST_F(RecordFetchTest, SavingARecordAddsAStockWith537LineEnds)
{
    open();
    choose(2);
    const auto id = libraryweb::SaveDatatoDatabase(Lib(window).web(), SSGRecord());
    ASSERT_TRUE(id);
    // An empty record still has its 537 lines, each only CR LF: 537 x 2 = 1074 characters. The
    // five columns before it are empty.
    EXPECT_EQ(rows("SELECT StockTicker, Name, UpdateDate, Price, PriceDate, length(SSG) FROM Stocks"),
              QStringList({"|||||1074"}));
    EXPECT_EQ(rows("SELECT SSGid FROM Investments"), QStringList({QString::number(*id)}));
    EXPECT_EQ(app->NumberofStocks, 1);
    // The save writes both a stock and a holding here, and must leave no transaction open behind
    // it.
    EXPECT_TRUE(noOpenTransaction());
}

// A reply whose first line end is a lone LF and whose others are CR LF, so that split at LF its
// ticker line holds the company name: the analysis window calls it no record, and so do the
// library's Fetch SSG and Update Data, in the same words.
TEST_F(RecordFetchTest, AReplyWithLineEndsWhereNoRecordHasThemGetsOneVerdictOnEveryRoad)
{
    const QString record = recordWith({{236, "NEWT Probe Corp"}, {237, "NEWT"}, {240, "1/1/2024"}});
    const QString reply = QStringLiteral("\n") + QString(700, QLatin1Char('7')) + record.mid(record.indexOf(QLatin1String("\r\n")));
    const QString verdict = QStringLiteral("This is not a stock record: its text is not divided into lines.");
    server.addRoute(QStringLiteral("/ssgfile"), 200, {}, reply.toUtf8());
    open();

    // Fetch SSG: told, nothing stored.
    auto* button = window->findChild<QPushButton*>(QStringLiteral("pbFetchSSG"));
    ASSERT_TRUE(button);
    Lib(window).efTickerSymbol()->setText(QStringLiteral("NEWT"));
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    EXPECT_EQ(dialogs().messages(), QStringList{verdict});
    EXPECT_EQ(stockCount(), 0);

    // Update Data of a stored NEWT: named with the same words, its record left as it was.
    const qint64 id = stored(QStringLiteral("NEWT"));
    // Taken before the update, to show below that the refused reply changed nothing in the stored
    // text.
    const QString before = column(id, "SSG");
    // stored() writes straight to the database, so the open window must refill its list before
    // tick() can find the NEWT row.
    window->UpdateLibraryList();
    tick(QStringLiteral("NEWT"));
    dialogs().clear();
    QAction* update = Lib(window).LibraryToolbar1()->UpdateData;
    // Triggering a disabled action does nothing, so this makes sure that the update really starts.
    ASSERT_TRUE(update->isEnabled());
    update->trigger();
    settle();
    // The expected text comes from the library's own message builder, with no stock updated and
    // NEWT named with the same verdict as above.
    EXPECT_EQ(dialogs().messages(), QStringList{libraryweb::NotUpdatedMessage(0, {"NEWT: " + verdict}).text});
    EXPECT_EQ(column(id, "SSG"), before);
}

} // namespace
