// SPDX-License-Identifier: GPL-3.0-or-later
// The news reader and its feeds, with every feed served by the loopback server.
#include "../app/appfixture.h"
#include "controls/kinds/progresswheel.h"
#include "platform/endpoints.h"
#include "support/eventloopwait.h"
#include "support/loopbackserver.h"
#include "web/feeds.h"
#include "web/feedtestwindow.h"
#include "web/readerwindow.h"
#include "support/readerwindowaccess.h"
#include "support/smallwindowsaccess.h"

#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QTextCursor>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontInfo>
#include <QSignalSpy>
#include <QWebEngineView>
#include <functional>
#include <QGuiApplication>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

// Drives the news reader and the small feed test window with feeds from a loopback server or with
// feed text passed straight in. A served feed goes through fetching and parsing into a row of the
// feed list; choosing that row lists its headlines, and choosing a headline writes the item page
// that the web view loads. The fixture points the feed addresses at its own server, fixes the date
// and holds the windows, so a test has to set its routes and connectivity before it starts a read.
// Failures are observed through the recorded message dialogs, and links meant for the browser
// through a recorder of opened addresses.
QByteArray feed(const QByteArray& title, const QByteArray& items = {})
{
    // Title and items go in unescaped, so a caller passes markup that is already well-formed; with
    // no items the channel still has its title and makes a row.
    return "<rss version=\"2.0\"><channel><title>" + title + "</title>" + items + "</channel></rss>";
}

// Several tests rely on this fixture's exact content: seven items, of which three end up as
// headlines. Changing an item there changes the rows, pages and counts expected here.
QByteArray growthFeed() { return readFile(QStringLiteral(KVR_FIXTURES_DIR "/web/feed-growth.rss")); }

// Texts come back in row order, so comparing the result checks the order of a list as well as its
// content.
QStringList rowsOf(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Holds the server and the windows under test. A test that makes a window stores it in one of the
// pointers below, and TearDown deletes it from there.
class ReaderTest : public AppFixture {
protected:
    // The row of the selected headline, -1 for none.
    int selectedHeadline() const
    {
        // Reads the selection and not the current row, because a list widget can keep a current
        // row after its selection is cleared.
        const auto rows = Reader(reader).HeadlinesListBox()->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }
    // The base set-up runs first, since the application, its services and the resources folder
    // used here come from it. Both templates are written for every test, because the item page is
    // built from them.
    void SetUp() override
    {
        AppFixture::SetUp();
        writeFile(resources.filePath("itemTemplate.html"), "<html><body>$$$item$$$ <a href=\"$$$link$$$\">more</a></body></html>");
        writeFile(resources.filePath("blankTemplate.html"), "<html><body>blank</body></html>");
        // Both addresses lead to the loopback server, so a feed request is counted there and gets
        // the answer the test arranged.
        app->services().endpoints->set("ZacksFeeds", server.base());
        app->services().endpoints->set("ZacksSite", server.base());
        // The item page ends with a report date; the fixed day lets a test compare a whole page.
        fixedClock(app->services()).set(QDateTime(QDate(2026, 3, 9), QTime(12, 0)));
    }
    void TearDown() override
    {
        // The time-out is reached through a reference and outlives the reader, so a test that
        // shortened it to 300 ms would otherwise shorten it for the tests that follow.
        ReaderWindow::FeedTimeoutMs() = 7000;
        // The windows go before the application is taken down by the base class. A pointer whose
        // window is already gone is null, and deleting null does nothing.
        delete reader.data();
        delete test.data();
        // Objects waiting on deleteLater are normally removed by an event loop, and none is
        // running here; this removes them while the application still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppFixture::TearDown();
    }
    // Replaces the stored pointer without deleting what it held, so a test that opens a second
    // reader deletes the first one itself.
    ReaderWindow* open()
    {
        reader = new ReaderWindow();
        Reader(reader).Timer1()->stop();   // the tests read the feeds themselves
        return reader;
    }
    // The path has to match the one the reader asks for: "Value" is served at
    // /commentary/Value/rss. The status may be an error while the body is still a page.
    void serve(const QString& name, const QByteArray& body, int status = 200)
    {
        server.addRoute("/commentary/" + name + "/rss", status, {{"Content-Type", "application/rss+xml"}}, body);
    }
    // A reader with the growth feed's headlines listed.
    ReaderWindow* withGrowthHeadlines()
    {
        open();
        // Feed text is handed over directly, as if it had just arrived, so no request is made and
        // no waiting is needed. Selecting the new row is what fills the headlines.
        Reader(reader).ParseAndAddFeed({}, QString::fromUtf8(growthFeed()));
        Reader(reader).FeedListBox()->setCurrentRow(0);
        return reader;
    }

    LoopbackServer server;
    // These become null when their window is deleted, whether by the test, by TearDown or by the
    // window itself.
    QPointer<ReaderWindow> reader;
    // The leading :: is needed: inside a fixture, plain Test would name the GoogleTest base class
    // and not the feed test window.
    QPointer<::Test> test;
};

// Checks the parser on its own, with no window: a refused text gives no document and a non-empty
// error.
TEST(Feeds, ParsingChecksWellFormednessAndPathsFindQualifiedNames)
{
    const FeedParse good = ParseFeedText(QString::fromUtf8(growthFeed()));
    ASSERT_TRUE(good.document);
    EXPECT_EQ(FeedQuery(*good.document, "rss/channel/item").size(), 7);
    const FeedNode* first = FeedQuery(*good.document, "rss/channel/item").first();
    EXPECT_EQ(FeedText(*first, "content:encoded"), "<p>Full story one $$$link$$$</p>");
    // One level of escaping remains in the text at this point. The headline list turns the same
    // title into "Growth 's best pick".
    EXPECT_EQ(FeedText(*first, "title"), "Growth &amp;#39;s best pick");
    EXPECT_FALSE(FeedHas(*good.document, "channel/title"));   // paths start at the root element

    // Empty text, an unclosed element, plain words and crossed tags are not well-formed. The last
    // text is refused too, although a document type that declares an entity is legal XML.
    const char* bad[] = {"", "<rss><channel>", "not xml at all", "<a></b>",
                         "<!DOCTYPE rss [<!ENTITY x \"boom\">]><rss>&x;</rss>"};
    for (const char* text : bad) {
        const FeedParse p = ParseFeedText(QString::fromUtf8(text));
        EXPECT_FALSE(p.document) << text;
        EXPECT_FALSE(p.error.isEmpty()) << text;
    }
    // An empty element counts as present with empty text; it is not a parse error.
    const FeedParse empty = ParseFeedText("<rss><channel><title/></channel></rss>");
    ASSERT_TRUE(empty.document);
    EXPECT_EQ(FeedText(*empty.document, "rss/channel/title"), "");
    EXPECT_FALSE(ParseFeedText(QString(kFeedCap + 1, QLatin1Char(' '))).document);
}

// Two of the seven feeds fail in different ways, and the reading carries on past both: positions
// 0, 2, 3, 5 and 6 give the five rows.
TEST_F(ReaderTest, FeedsAreReadInOrderAndAFailedFeedLeavesNoRow)
{
    const QStringList names = ReaderWindow::CommentaryFeeds();
    ASSERT_EQ(names.size(), 7);
    for (int i = 0; i < names.size(); ++i) {
        if (i == 1)
            serve(names[i], "<html><body>Server error</body></html>", 500);   // parses, but no channel
        else if (i == 4)
            serve(names[i], "<html><body><p>unclosed</body></html>");          // not well-formed
        else
            serve(names[i], feed("Zacks Investment Research - " + names[i].toUtf8()));
    }
    open();
    Reader(reader).CallData();
    // The served titles begin with "Zacks Investment Research - ", and the rows show what follows
    // it.
    EXPECT_EQ(rowsOf(Reader(reader).FeedListBox()),
              (QStringList{"AggressiveGrowth", "Value", "Zacks1RankTopPerformers", "IndustryOutlook", "BullOfTheDay"}));
    ASSERT_EQ(dialogs().messages().size(), 2);
    // Messages come in feed order. The first belongs to the page sent with status 500, whose body
    // parses but holds no channel; the second belongs to the body that does not parse.
    EXPECT_EQ(dialogs().messages().at(0), "The RSS feed does not appear to be well formed.");
    EXPECT_TRUE(dialogs().messages().at(1).startsWith("An error occurred adding the RSS feed: "));
    // Something must follow the fixed words, namely the reason for the failure; its wording is
    // left open.
    EXPECT_GT(dialogs().messages().at(1).size(), QString("An error occurred adding the RSS feed: ").size());
    EXPECT_EQ(dialogs().titles(), QStringList({"KVR", "KVR"}));
    QStringList paths;
    for (const auto& r : server.requests())
        paths << r.path;
    EXPECT_EQ(paths.first(), "/commentary/AggressiveGrowth/rss");
    EXPECT_EQ(paths.last(), "/commentary/BullOfTheDay/rss");
    EXPECT_FALSE(Reader(reader).ProgressWheel1()->isVisible());
    // Reading the feeds selects none of them, so no headlines are listed until a feed is chosen.
    EXPECT_EQ(Reader(reader).HeadlinesListBox()->count(), 0);
    EXPECT_TRUE(Reader(reader).FeedListBox()->selectedItems().isEmpty());
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The reader stands 20 pixels in from the right edge of the primary screen.
    EXPECT_EQ(reader->x(), screen->geometry().width() - reader->width() - 20);
}

TEST_F(ReaderTest, WithoutANetworkNothingIsAskedAndNothingIsSaid)
{
    // Connectivity is switched off before the read. CallData then ends without a request, a
    // message or a row, and the progress wheel is not left showing.
    fixedConnectivity(app->services()).setOnline(false);
    open();
    Reader(reader).CallData();
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_TRUE(dialogs().messages().isEmpty());
    EXPECT_EQ(Reader(reader).FeedListBox()->count(), 0);
    EXPECT_FALSE(Reader(reader).ProgressWheel1()->isVisible());
}

TEST_F(ReaderTest, TheFeedsAreReadOnceASecondAfterOpening)
{
    serve("Value", feed("Value"));
    // OpenReader is used and not open(), which would stop the timer this test is about.
    reader = ReaderWindow::OpenReader();
    EXPECT_TRUE(Reader(reader).ProgressWheel1()->isVisibleTo(reader));
    // The event loop has not run since the window opened, so the timer cannot have fired yet.
    EXPECT_EQ(server.requestCount(), 0);
    // All seven feeds are asked for although one route exists; the six without a route add no row.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.requestCount() == 7; }, 15000));
    EXPECT_EQ(rowsOf(Reader(reader).FeedListBox()), QStringList{"Value"});
    // The timer is stopped after the read, so the feeds are not fetched again each time the
    // interval passes.
    EXPECT_FALSE(Reader(reader).Timer1()->isActive());
}

TEST_F(ReaderTest, TheHelpMenusNewsReaderItemOpensANewReader)
{
    // The new reader starts its own timer; being offline keeps it from asking for feeds while the
    // test looks at the window.
    fixedConnectivity(app->services()).setOnline(false);
    // The menu handler does not hand back the window it opens, so the new reader is found as the
    // top-level window that was not there before. Storing it in the fixture gets it deleted.
    const QWidgetList before = QApplication::topLevelWidgets();
    EXPECT_TRUE(app->menuHandlers().run("HelpNewsReader"));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!before.contains(w))
            if (auto* opened = qobject_cast<ReaderWindow*>(w))
                reader = opened;
    ASSERT_TRUE(reader);
    EXPECT_TRUE(reader->isVisible());
}

TEST_F(ReaderTest, EveryOtherItemWithATitleIsListed)
{
    withGrowthHeadlines();
    // Seven items give three rows: the list takes every second item from the first on, and leaves
    // out one without a title. Filling it selects no headline.
    EXPECT_EQ(rowsOf(Reader(reader).HeadlinesListBox()), (QStringList{"Growth 's best pick", "It's the fifth", "Seventh, no body"}));
    EXPECT_TRUE(Reader(reader).HeadlinesListBox()->selectedItems().isEmpty());

    // One item lists it, two list the first, none leave the list empty.
    const struct {
        QByteArray items;
        QStringList rows;
    } cases[] = {
        {"<item><title>a</title></item>", {"a"}},
        {"<item><title>a</title></item><item><title>b</title></item>", {"a"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        Reader(reader).ParseAndAddFeed({}, QString::fromUtf8(feed("x", c.items)));
        // Each case adds another feed titled "x", so the one just parsed is the last row. Feeds
        // are told apart by position and not by title.
        Reader(reader).FeedListBox()->setCurrentRow(Reader(reader).FeedListBox()->count() - 1);
        EXPECT_EQ(rowsOf(Reader(reader).HeadlinesListBox()), c.rows) << c.items.constData();
    }
    // Clearing the feed selection keeps the headlines.
    Reader(reader).FeedListBox()->setCurrentRow(0);
    // Clearing the selection also reports a selection change, which must not be taken as the
    // choice of an empty feed.
    Reader(reader).FeedListBox()->clearSelection();
    EXPECT_EQ(Reader(reader).HeadlinesListBox()->count(), 3);
}

TEST_F(ReaderTest, ArrowKeysStepThroughTheHeadlinesWithoutWrapping)
{
    withGrowthHeadlines();
    // Up with nothing selected stays at nothing, while Down then goes to the first row. The
    // handler returns false for arrows and other keys alike, so the result does not tell whether a
    // key moved the selection.
    EXPECT_FALSE(Reader(reader).Event_KeyDown(Qt::Key_Up));
    EXPECT_EQ(selectedHeadline(), -1);
    EXPECT_FALSE(Reader(reader).Event_KeyDown(Qt::Key_Down));
    EXPECT_EQ(selectedHeadline(), 0);
    Reader(reader).Event_KeyDown(Qt::Key_Down);
    Reader(reader).Event_KeyDown(Qt::Key_Down);
    Reader(reader).Event_KeyDown(Qt::Key_Down);
    // Four Downs from no selection go to 0, 1, 2 and stay at 2, the last of three rows.
    EXPECT_EQ(selectedHeadline(), 2);
    Reader(reader).Event_KeyDown(Qt::Key_Up);
    EXPECT_EQ(selectedHeadline(), 1);
    EXPECT_FALSE(Reader(reader).Event_KeyDown(Qt::Key_A));
}

// Sends keys through the window system's path and not straight to the handler, so that focus and
// the list's own key handling take part.
TEST_F(ReaderTest, TheRealArrowKeysStepThroughTheHeadlines)
{
    withGrowthHeadlines();
    reader->show();
    reader->activateWindow();
    if (!QTest::qWaitForWindowActive(reader, 1000))
        QApplication::setActiveWindow(reader);   // the offscreen platform may keep another window's activation
    // Keys sent to an inactive window may reach no widget, so the test stops here if activation
    // failed.
    ASSERT_EQ(QApplication::activeWindow(), reader);
    // The keys go to the window as the window system sends them, to whatever has the focus.
    QTest::keyClick(reader->windowHandle(), Qt::Key_Down);
    QTest::keyClick(reader->windowHandle(), Qt::Key_Down);
    // Two presses must move two steps, from none to 0 and then 1. If the window and the focused
    // list both acted on a key, the selection would run ahead.
    EXPECT_EQ(selectedHeadline(), 1);
    QTest::keyClick(reader->windowHandle(), Qt::Key_Up);
    EXPECT_EQ(selectedHeadline(), 0);
}

TEST_F(ReaderTest, QuittingWhileTheFeedsAreAwaitedEndsTheWaitAndTheProgram)
{
    // No feed ever answers.
    server.beforeAnswer = [this](const LoopbackServer::Request& r) { server.addSilent(r.path, r.query); };
    open();
    // CallData waits inside its own call, so it is started from the event loop. The quit at 300 ms
    // then has to be handled during that wait, and exec() returns once both have finished.
    QTimer::singleShot(0, reader, [this] { Reader(reader).CallData(); });
    QTimer::singleShot(300, reader, [this] { app->Quit(); });
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::exec();
    EXPECT_LT(clock.elapsed(), 5000);   // well inside the feeds' time-out
    EXPECT_TRUE(app->quitRequested());
    // A wait ended by quitting is not reported as feeds that did not answer.
    EXPECT_TRUE(dialogs().messages().isEmpty());
}

TEST_F(ReaderTest, TheItemPageIsTheTemplateWithBodyLinkDateAndCredit)
{
    withGrowthHeadlines();
    // The same day as the fixture's fixed clock, so the page the reader writes can be compared
    // with one built here.
    const QDate day(2026, 3, 9);
    // The date follows the system locale, so the expected text is formed the same way and not
    // written out.
    const QString tail = "<p><p><p><p>Report Date: " + QLocale::system().toString(day, QLocale::ShortFormat);

    const FeedNode* first = Reader(reader).HeadlineOfRow(0);
    const QString page = ReaderWindow::ItemPage(first, day);
    // The body's own marker is replaced by the link too.
    EXPECT_TRUE(page.startsWith("<html><body><p>Full story one http://example.com/one</p> <a href=\"http://example.com/one\">more</a></body></html>" + tail))
        << page.toStdString();
    EXPECT_TRUE(page.contains("KVR"));

    // The second headline has no full story, so its description takes the body's place. The third
    // has neither body nor link, and both markers are replaced by nothing.
    EXPECT_TRUE(ReaderWindow::ItemPage(Reader(reader).HeadlineOfRow(1), day).startsWith("<html><body><b>Only a description</b> "));
    EXPECT_TRUE(ReaderWindow::ItemPage(Reader(reader).HeadlineOfRow(2), day).startsWith("<html><body> <a href=\"\">more</a>"));
    // With no item the blank template is used as it stands, without a date or a credit.
    EXPECT_EQ(ReaderWindow::ItemPage(nullptr, day), "<html><body>blank</body></html>");

    // Choosing a headline writes the page; clearing the choice writes the blank page.
    Reader(reader).HeadlinesListBox()->setCurrentRow(1);
    EXPECT_EQ(QString::fromUtf8(readFile(ReaderWindow::ItemPagePath())), ReaderWindow::ItemPage(Reader(reader).HeadlineOfRow(1), day));
    Reader(reader).HeadlinesListBox()->clearSelection();
    EXPECT_EQ(readFile(ReaderWindow::ItemPagePath()), "<html><body>blank</body></html>");
}

// A true result means the view must not load the address. Whether the address is also passed to
// the browser is a separate matter, checked through the recorder.
TEST_F(ReaderTest, OnlyTheItemPageLoadsAndWebLinksGoToTheBrowser)
{
    open();
    const QUrl page = QUrl::fromLocalFile(ReaderWindow::ItemPagePath());
    EXPECT_FALSE(Reader(reader).ItemViewer_CancelLoad(page));
    // A scheme's letter case carries no meaning, so this still names the item page and must load.
    EXPECT_FALSE(Reader(reader).ItemViewer_CancelLoad(QUrl(page.toString().replace("file://", "FILE://"))));
    EXPECT_TRUE(Reader(reader).ItemViewer_CancelLoad(QUrl("file:///etc/passwd")));
    EXPECT_TRUE(Reader(reader).ItemViewer_CancelLoad(QUrl("http://example.com/a%20b")));
    EXPECT_TRUE(Reader(reader).ItemViewer_CancelLoad(QUrl("http://example.com/d%2520e")));
    EXPECT_TRUE(Reader(reader).ItemViewer_CancelLoad(QUrl("https://example.com/c")));
    EXPECT_TRUE(Reader(reader).ItemViewer_CancelLoad(QUrl("mailto:x@example.com")));
    EXPECT_TRUE(Reader(reader).ItemViewer_CancelLoad(QUrl("javascript:alert(1)")));
    const auto& opened = recordingUrls(app->services()).opened;
    // Six addresses were held back but three were passed on: the two http ones and the https one.
    // Another local file, a mail address and a script are dropped.
    ASSERT_EQ(opened.size(), 3);
    // path() decodes what it returns, so the second address shows what the reader did: it turned
    // d%2520e into d%20e, and path() then reads that as "d e".
    EXPECT_EQ(opened.at(0).path(), "/a b");
    EXPECT_EQ(opened.at(1).path(), "/d e");   // decoded once, as a whole
    EXPECT_EQ(opened.at(2), QUrl("https://example.com/c"));
}

TEST_F(ReaderTest, AFailedFetchNamesTheAddress)
{
    open();
    // An empty address is passed over without a word; the single message expected below belongs to
    // the second call.
    Reader(reader).AddFeed(QString());
    // Port 1 on the local machine is expected to have no listener, so the fetch fails without
    // leaving the computer. The failure arrives later, through the event loop.
    Reader(reader).AddFeed("http://127.0.0.1:1/feed");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs().messages().isEmpty(); }, 10000));
    EXPECT_EQ(dialogs().messages(), QStringList{"An error occurred attempting to fetch the url [http://127.0.0.1:1/feed]."});
    EXPECT_EQ(Reader(reader).FeedListBox()->count(), 0);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(ReaderTest, TheTestWindowListsTheWholeTitleAndShowsTheDocumentBox)
{
    test = new ::Test();
    // Known text is put in first so that the last check can show that parsing a feed leaves the
    // text area alone.
    Tester(test).TextArea1()->setPlainText("raw page");
    EXPECT_EQ(::Test::ScreenerURL().path(), "/stock/screener/stock-screener.php");
    EXPECT_EQ(::Test::ScreenerURL().query(), "type=SS");

    Tester(test).ParseFeed({}, QString::fromUtf8(feed("Zacks Investment Research - Value")));
    // The title is kept whole here, whereas the reader's list drops the part before the feed's
    // name.
    EXPECT_EQ(rowsOf(Tester(test).FeedListBox()), QStringList{"Zacks Investment Research - Value"});
    EXPECT_EQ(dialogs().messages().size(), 1);   // the document's (empty) value

    dialogs().clear();
    // This parses but has no channel, so the complaint comes first and the document's empty value
    // is shown after it.
    Tester(test).ParseFeed({}, "<html><body/></html>");
    EXPECT_EQ(dialogs().messages(), (QStringList{"The RSS feed does not appear to be well formed.", ""}));

    dialogs().clear();
    Tester(test).ParseFeed({}, "<html><body>");
    // Text that cannot be parsed ends at one message: there is no document to show, and the row
    // from the first feed is still the one row.
    ASSERT_EQ(dialogs().messages().size(), 1);
    EXPECT_TRUE(dialogs().messages().first().startsWith("An error occurred adding the RSS feed: "));
    EXPECT_EQ(Tester(test).FeedListBox()->count(), 1);
    EXPECT_EQ(Tester(test).TextArea1()->toPlainText(), "raw page");
}

TEST_F(ReaderTest, AClickedLinkOfTheItemPageReachesTheBrowserDecoded)
{
    // The link is made a block 280 pixels high at the page's top edge, so a click at (100, 100)
    // lands on it whatever the fonts are.
    writeFile(resources.filePath("itemTemplate.html"),
              "<html><body style=\"margin:0\"><a href=\"$$$link$$$\" style=\"display:block;height:280px;"
              "background:#0c0\">$$$item$$$</a></body></html>");
    open();
    reader->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(reader));
    Reader(reader).ParseAndAddFeed({}, QString::fromUtf8(feed("x", "<item><title>t</title><description>go</description>"
                                                            "<link>http://127.0.0.1:1/a%2520b%20c</link></item>")));
    Reader(reader).FeedListBox()->setCurrentRow(0);
    QListWidget* headlines = Reader(reader).HeadlinesListBox();
    ASSERT_EQ(headlines->count(), 1);
    // The spy is attached before the click that starts the load, so the finish cannot be missed.
    QSignalSpy loaded(Reader(reader).ItemViewer()->page(), &QWebEnginePage::loadFinished);
    QTest::mouseClick(headlines->viewport(), Qt::LeftButton, {}, headlines->visualItemRect(headlines->item(0)).center());
    // The click has to go to the widget inside the view that takes its input, and that focus proxy
    // may not exist until the page is up.
    ASSERT_TRUE(waitFor([&] { return loaded.count() > 0 && Reader(reader).ItemViewer()->focusProxy(); }, 20000));
    const auto& opened = recordingUrls(app->services()).opened;
    // A loaded page may not react to the mouse at once, so the click is repeated every half second
    // until an address is recorded. More than one may be recorded, which is why the first is the
    // one checked.
    ASSERT_TRUE(waitFor([&] {
        QTest::mouseClick(Reader(reader).ItemViewer()->focusProxy(), Qt::LeftButton, {}, QPoint(100, 100));
        return waitFor([&] { return !opened.isEmpty(); }, 500);
    }, 20000));
    // One level is decoded: a%2520b%20c becomes a%20b c, and writing it as an address encodes the
    // space again, giving a%20b%20c.
    EXPECT_EQ(opened.first().toEncoded(), "http://127.0.0.1:1/a%20b%20c");
    // The view stays on the item page, because the click was passed to the browser and its load
    // cancelled.
    EXPECT_EQ(Reader(reader).ItemViewer()->url(), QUrl::fromLocalFile(ReaderWindow::ItemPagePath()));
}

TEST_F(ReaderTest, AFeedNestedTooDeeplyIsRefusedLikeAnyBrokenFeed)
{
    const QByteArray deep = "<rss>" + QByteArray("<a>").repeated(200000);
    // About 600,000 bytes, checked to be below the cap, so the refusal is not owed to the size.
    ASSERT_LT(deep.size(), kFeedCap);
    for (const QString& name : ReaderWindow::CommentaryFeeds())
        serve(name, name == "Value" ? deep : feed(name.toUtf8()));
    open();
    Reader(reader).CallData();
    EXPECT_FALSE(rowsOf(Reader(reader).FeedListBox()).contains("Value"));
    // The other six feeds are still read; one refused feed costs one row and one message.
    EXPECT_EQ(Reader(reader).FeedListBox()->count(), 6);
    ASSERT_EQ(dialogs().messages().size(), 1);
    EXPECT_TRUE(dialogs().messages().first().startsWith("An error occurred adding the RSS feed: "));

    // Closed as well, the same depth is refused before it is built.
    const QByteArray closed = "<rss>" + QByteArray("<a>").repeated(200000) + QByteArray("</a>").repeated(200000) + "</rss>";
    EXPECT_FALSE(ParseFeedText(QString::fromUtf8(closed)).document);
    // An ordinary feed with markup in its items is deep enough.
    EXPECT_TRUE(ParseFeedText(QString::fromUtf8(growthFeed())).document);
}

TEST_F(ReaderTest, FeedsThatDoNotAnswerAreToldInOnePlainMessage)
{
    // Short, so the silent feeds time out quickly. It must be set before CallData, and TearDown
    // sets it back.
    ReaderWindow::FeedTimeoutMs() = 300;
    const QStringList names = ReaderWindow::CommentaryFeeds();
    const struct {
        QStringList silent;
        QString message;
        int rows;
    } cases[] = {
        {names, "The news feeds did not answer. Check the Internet connection and try again later.", 0},
        {{"GrowthAndIncome", "BullOfTheDay"}, "These news feeds did not answer: GrowthAndIncome, BullOfTheDay. Try again later.", 5},
    };
    for (const auto& c : cases) {
        // Routes from the case before would otherwise stay, and a feed silent there could still be
        // silent here.
        server.clearRoutes();
        dialogs().clear();
        for (const QString& name : names) {
            if (c.silent.contains(name))
                server.addSilent("/commentary/" + name + "/rss");
            else
                serve(name, feed(name.toUtf8()));
        }
        open();
        QElapsedTimer clock;
        clock.start();
        // Returns once every feed has answered or timed out, so the checks below need no further
        // waiting. With two of seven silent, the other five still make rows.
        Reader(reader).CallData();
        // The feeds are waited for together, not one time-out after another.
        EXPECT_LT(clock.elapsed(), 4 * 300) << c.message.toStdString();
        EXPECT_EQ(Reader(reader).FeedListBox()->count(), c.rows);
        EXPECT_EQ(dialogs().messages(), QStringList{c.message});
        EXPECT_FALSE(Reader(reader).ProgressWheel1()->isVisible());
        // open() makes a new reader for the next case and would lose track of this one.
        delete reader.data();
    }
}

TEST_F(ReaderTest, TheListsKeepTheirOwnPixelFontsWhateverTheDesktopsListFont)
{
    // A desktop theme may give lists a font of its own.
    const QFont before = QApplication::font("QListWidget");
    QFont themed("Liberation Serif");
    // Nine pixels differs from both sizes expected below, so a list that took the theme's font
    // would show it.
    themed.setPixelSize(9);
    QApplication::setFont(themed, "QListWidget");
    open();
    // QFontInfo tells which font is really used after matching, where QFont would repeat what was
    // asked for.
    const QFontInfo feeds(Reader(reader).FeedListBox()->font());
    const QFontInfo headlines(Reader(reader).HeadlinesListBox()->font());
    // The font belongs to the whole application, so it is put back before the checks and cannot
    // reach later tests.
    QApplication::setFont(before, "QListWidget");
    EXPECT_EQ(feeds.pixelSize(), 10);
    EXPECT_EQ(headlines.pixelSize(), 12);
    EXPECT_EQ(headlines.family(), "Liberation Sans");
}

TEST_F(ReaderTest, TheTestWindowsEditMenuWorksOnItsTextArea)
{
    test = ::Test::ShowPage("raw page text");
    // The menu commands act on the focused text, so the window has to be active before the text
    // area is given the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(test));
    EXPECT_EQ(Tester(test).TextArea1()->toPlainText(), "raw page text");
    ASSERT_TRUE(test->menuBar());
    QStringList menus;
    // Menu titles may carry an ampersand marking their shortcut letter; it is removed before
    // comparing.
    for (QAction* a : test->menuBar()->actions())
        menus << a->text().remove('&');
    EXPECT_TRUE(menus.contains("Edit")) << menus.join(",").toStdString();

    QTextEdit* text = Tester(test).TextArea1();
    text->setFocus();
    QTextCursor cursor = text->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(3, QTextCursor::KeepAnchor);   // "raw"
    text->setTextCursor(cursor);
    // The selection was made by code, so the menu is brought up to date first: triggering a
    // disabled action does nothing.
    test->menus()->refresh();
    // Emptied first, so that "raw" can have come from this copy alone.
    QApplication::clipboard()->clear();
    test->menus()->item("EditCopy")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "raw");
    test->menus()->item("EditCut")->trigger();
    // The cut takes the three selected letters and leaves the space after them. Pasting at the end
    // then gives " page textraw".
    EXPECT_EQ(text->toPlainText(), " page text");
    cursor = text->textCursor();
    cursor.movePosition(QTextCursor::End);
    text->setTextCursor(cursor);
    test->menus()->item("EditPaste")->trigger();
    EXPECT_EQ(text->toPlainText(), " page textraw");
}

}  // namespace
