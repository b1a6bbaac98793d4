// SPDX-License-Identifier: GPL-3.0-or-later
// The web browser window, driven under the offscreen platform with every page served by the
// loopback server.
#include "app/appfixture.h"
#include "platform/endpoints.h"
#include "platform/printtarget.h"
#include "support/eventloopwait.h"
#include "support/loopbackserver.h"
#include "web/buttoncanvas.h"
#include "web/newsmenu.h"
#include "web/webwindow.h"
#include "web/pageprint.h"
#include "support/pdftext.h"

#include "controls/kinds/progresswheel.h"
#include "support/webwindowaccess.h"

#include <QClipboard>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// Drives a real browser window against a loopback server and compares what the window shows and
// records with what the server was asked for. The fixture redirects the endpoints, a test opens
// the window, usually with its start page timer stopped, and then clicks, types or calls the
// window's handlers through the access class. Loads finish asynchronously, so tests wait for a
// history length, a request count or the idle state before they compare. That nothing was loaded
// is shown by loading a marker page afterwards and looking at the requests before it. The limit
// below ends a wait that would otherwise hang.
constexpr int kWait = 30000;

// The inline data: icon keeps the browser engine from asking the server for a favicon. Without it
// an extra request could turn up in tests that compare the exact request list or count.
QByteArray page(const QByteArray& body)
{
    return "<html><head><link rel=\"icon\" href=\"data:,\"></head><body>" + body + "</body></html>";
}

// Holds the server and the window that the tests share. The helpers that contain ASSERT return
// void because those macros need it, while the ones that hand back a result leave the assertion to
// the caller.
class WebWindowTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Must come after the base set-up, which provides the app, and before a window is opened,
        // so that the start page, the menus and the chart button ask the loopback server.
        app->services().endpoints->pointAllAt(server.base());
        // The body of these pages is their own path. The print test depends on this when it
        // expects the text "/a" in the PDF.
        for (const char* p : {"/a", "/b", "/c", "/d", "/e", "/blog", "/marker", "/typed"})
            server.addRoute(QString::fromLatin1(p), 200, {{"Content-Type", "text/html"}}, page(p));
    }

    void TearDown() override
    {
        // The pointer is null when the window has already deleted itself on close, and deleting
        // null does nothing. The window has to go before the base class takes down the app it runs
        // in.
        delete w.data();
        // Objects released with deleteLater wait for an event loop that no longer runs here, so
        // their deletion is delivered by hand while the application still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppFixture::TearDown();
    }

    // A window without its start page, so a test's own loads are the only ones.
    WebWindow* open(bool startPage = false)
    {
        w = new WebWindow();
        // Stopping the timer right after construction is early enough, because no events are
        // processed until the wait for exposure below.
        if (!startPage)
            Browser(w).WebTimer()->stop();
        w->setWindowTitle("Web Browser");
        w->show();
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }

    QString at(const char* path) const { return server.url(QString::fromLatin1(path)).toString(); }

    // A window that has deleted itself counts as not idle, so a wait on this runs into its limit
    // instead of reading a dead object.
    bool idle() const { return w && !Browser(w).isloading(); }
    // Waits until the window has recorded n pages and finished loading.
    bool waitRecorded(int n) { return waitFor([&] { return Browser(w).urlcache().size() == n && idle(); }, kWait); }
    // Waits until the server has been asked for a path (count times).
    bool waitRequested(const QString& path, int count = 1)
    {
        // The comparison is with the total since the server started, not since this call. To wait
        // for a repeat of a path, pass the earlier count plus one.
        return waitFor([&] { return requestsOf(path) >= count; }, kWait);
    }
    int requestsOf(const QString& path) const
    {
        int n = 0;
        for (const auto& r : server.requests())
            n += r.path == path;
        return n;
    }
    QString lastQueryOf(const QString& path) const
    {
        // The loop does not stop at the first match, so the latest request wins. An empty result
        // means either no query or no request at all, which is why callers wait for the request
        // first.
        QString query;
        for (const auto& r : server.requests())
            if (r.path == path)
                query = r.query;
        return query;
    }
    // Loads the marker page and waits for it to finish: every request seen before it came
    // from what the test did before.
    void loadMarker()
    {
        // The marker may have been loaded earlier in the same test, so the wait is for one request
        // more than before and not for the first one.
        const int before = requestsOf("/marker");
        Browser(w).LoadURL(server.url("/marker"));
        ASSERT_TRUE(waitRequested("/marker", before + 1));
        // The request reaches the server before the page is finished, so idleness is waited for
        // separately. Otherwise the next step could start in the middle of this load.
        ASSERT_TRUE(waitFor([&] { return idle(); }, kWait));
    }
    QStringList requestedPaths() const
    {
        QStringList out;
        for (const auto& r : server.requests())
            out << r.path + (r.query.isEmpty() ? QString() : "?" + r.query);
        return out;
    }
    void load(const char* path, int recorded)
    {
        // The second argument is the history length expected after this load, not the number of
        // pages added. While the back flag is set nothing is recorded, so after Back this helper
        // would wait in vain; use LoadURL with waitRequested there.
        Browser(w).LoadURL(server.url(QString::fromLatin1(path)));
        ASSERT_TRUE(waitRecorded(recorded)) << path;
    }

    LoopbackServer server;
    // Goes null by itself when the window is deleted on close, which the closing test checks and
    // TearDown relies on.
    QPointer<WebWindow> w;
};

// ---------------------------------------------------------------- opening and the start page

TEST_F(WebWindowTest, OpensWithItsControlsInPlace)
{
    open();
    EXPECT_EQ(w->contentArea()->size(), QSize(798, 600));
    // The view starts at 47 and is 553 high, and 47 + 553 = 600, so it ends exactly at the bottom
    // of the content area.
    EXPECT_EQ(Browser(w).HTML()->geometry(), QRect(0, 47, 798, 553));
    EXPECT_EQ(Browser(w).PushButton1()->text(), "Big Charts");
    EXPECT_EQ(Browser(w).StaticText1()->text(), "Charts");
    EXPECT_EQ(Browser(w).StaticText2()->text(), "News");
    EXPECT_EQ(Browser(w).StaticText3()->text(), "Data");
    EXPECT_EQ(Browser(w).StaticText5()->text(), "Ticker");
    EXPECT_EQ(Browser(w).efURLAddressbar()->text(), "Enter URLs Here");
    // Grey marks the text as a hint. It turns black once a page address is shown or the field is
    // pressed, as later tests check.
    EXPECT_EQ(Browser(w).efURLAddressbar()->palette().color(QPalette::Text), QColor(102, 102, 102));
    EXPECT_EQ(Browser(w).stWebPrint()->text(), "Note: Right click browser window to print");
    EXPECT_FALSE(Browser(w).stWebPrint()->isVisible());
    EXPECT_FALSE(Browser(w).stWebPrint()->font().underline());
    EXPECT_FALSE(Browser(w).ProgressBar1()->isVisible());
    EXPECT_FALSE(Browser(w).PWwebpage()->isVisible());
    EXPECT_EQ(Browser(w).btnBackButton()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(Browser(w).btnBackButton()->myURLindex, 0);
    EXPECT_FALSE(Browser(w).BackbuttonPushed());
    EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(Browser(w).NewsMenu()->currentIndex(), 0);
    EXPECT_EQ(Browser(w).NewsMenu()->count(), 15);
    EXPECT_EQ(Browser(w).NewsMenu()->itemText(12), "Seeking Alpha");
}

TEST_F(WebWindowTest, TheViewerFillsTheWindowWhateverSizeTheOpenerGaveIt)
{
    w = new WebWindow();
    Browser(w).WebTimer()->stop();
    // The size is set before the window is shown, so the layout has to cope with a size other than
    // its own default from the start.
    w->resize(1000, 720);   // as the analysis window hands over its own size
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // QRect::right() and bottom() are the last pixel inside, hence the -1: a view 798 wide
    // starting at 0 has its right edge at 797. The check on the top keeps a view that begins far
    // below the buttons from passing.
    const auto fills = [&] {
        const QRect view = Browser(w).HTML()->geometry();
        const QSize content = w->contentArea()->size();
        return view.left() == 0 && view.right() == content.width() - 1 && view.bottom() == content.height() - 1 &&
               view.top() < Browser(w).PushButton1()->geometry().bottom() + 20;
    };
    EXPECT_TRUE(fills()) << Browser(w).HTML()->geometry().height() << " of " << w->contentArea()->height();
    w->resize(900, 650);
    // The new size may arrive an event later, so the check waits until the content area is
    // narrower than the 1000 it had.
    ASSERT_TRUE(waitFor([&] { return w->contentArea()->width() < 1000; }, 2000));
    EXPECT_TRUE(fills()) << Browser(w).HTML()->geometry().height() << " of " << w->contentArea()->height();
}

TEST_F(WebWindowTest, TheAddressBarShowsTheAddressOfThePageInView)
{
    server.addRoute("/advchart/frames/frames.asp", 200, {{"Content-Type", "text/html"}}, page("chart"));
    open();
    w->eftickersymbol()->setText("IBM");
    QTest::mouseClick(Browser(w).PushButton1(), Qt::LeftButton);
    ASSERT_TRUE(waitRecorded(1));
    EXPECT_EQ(Browser(w).efURLAddressbar()->text(), Browser::ChartPageURL("IBM").toString());
    EXPECT_EQ(Browser(w).efURLAddressbar()->palette().color(QPalette::Text), QColor(Qt::black));
    load("/a", 2);
    EXPECT_EQ(Browser(w).efURLAddressbar()->text(), at("/a"));
}

TEST_F(WebWindowTest, ResearchMenuOffersItsRowsInOrder)
{
    open();
    QComboBox* m = Browser(w).pmDataMenu();
    ASSERT_EQ(m->count(), 5);
    EXPECT_EQ(m->currentIndex(), 0);
    EXPECT_EQ(m->itemText(0), "");
    EXPECT_EQ(m->itemText(1), "Motley Fool");
    EXPECT_EQ(m->itemText(2), "Finviz Screening");
    // Qt marks a combo box separator with this text in the accessible description role. The
    // separator takes up an index of its own, which is why the next entry is row 4.
    EXPECT_EQ(m->itemData(3, Qt::AccessibleDescriptionRole).toString(), "separator");
    EXPECT_EQ(m->itemText(4), "Tavrin Software");
}

TEST_F(WebWindowTest, StartPageLoadsOnceTheTimerFiresAndIsRecorded)
{
    open(true);
    EXPECT_TRUE(Browser(w).WebTimer()->isActive());
    EXPECT_TRUE(Browser(w).WebTimer()->isSingleShot());
    EXPECT_EQ(Browser(w).WebTimer()->interval(), 1500);
    // The window is already exposed here, yet nothing has been requested: the first load comes
    // from the timer, 1500 ms after it was started.
    EXPECT_EQ(server.requestCount(), 0);
    ASSERT_TRUE(waitRecorded(1));
    EXPECT_EQ(Browser(w).urlcache(), QStringList{at("/blog")});
    // The two counters differ by one: urlIndex is the number of recorded pages, while the button
    // holds the position of the last one, so a single page gives 1 and 0.
    EXPECT_EQ(Browser(w).urlIndex(), 1);
    EXPECT_EQ(Browser(w).btnBackButton()->myURLindex, 0);
    EXPECT_FALSE(Browser(w).ProgressBar1()->isVisible());
    EXPECT_FALSE(Browser(w).PWwebpage()->isVisible());
    EXPECT_FALSE(Browser(w).WebTimer()->isActive());
}

// ---------------------------------------------------------------- history and the back button

TEST_F(WebWindowTest, BackLoadsThePageBeforeTheLastAndStopsAtTwoEntries)
{
    open();
    load("/a", 1);
    load("/b", 2);
    load("/c", 3);
    EXPECT_EQ(Browser(w).btnBackButton()->myURLindex, 2);

    // With three entries Back drops the last one and loads the one that is then last: a, b, c
    // becomes a, b and /b is fetched a second time.
    QTest::mouseClick(Browser(w).btnBackButton(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Browser(w).urlcache(), (QStringList{at("/a"), at("/b")}));
    EXPECT_EQ(Browser(w).urlIndex(), 2);
    EXPECT_EQ(Browser(w).btnBackButton()->myURLindex, 1);
    EXPECT_TRUE(Browser(w).BackbuttonPushed());
    ASSERT_TRUE(waitRequested("/b", 2));
    ASSERT_TRUE(waitFor([&] { return idle(); }, kWait));
    EXPECT_EQ(Browser(w).urlcache().size(), 2);   // the page gone back to is not recorded again

    // Two entries left: nothing loads, yet the flag and the index are set.
    Browser(w).BackbuttonPushed() = false;
    // The flag was reset just above, so finding it set again proves that this click did it
    // although there was nothing to load.
    QTest::mouseClick(Browser(w).btnBackButton(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(Browser(w).BackbuttonPushed());
    EXPECT_EQ(Browser(w).btnBackButton()->myURLindex, 1);
    EXPECT_EQ(Browser(w).urlcache().size(), 2);
    // A load started by the second click would have reached the server before the marker. The
    // counts below therefore show that /a was not fetched again and /b just the twice already
    // seen.
    loadMarker();
    EXPECT_EQ(requestsOf("/a"), 1);
    EXPECT_EQ(requestsOf("/b"), 2);
}

TEST_F(WebWindowTest, AfterBackNothingIsRecordedUntilAMenuChoice)
{
    open();
    load("/a", 1);
    // One entry is too few to go back from, but the click still sets the back flag, and that alone
    // stops later pages from being recorded.
    QTest::mouseClick(Browser(w).btnBackButton(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Browser(w).btnBackButton()->myURLindex, 0);
    // This page is loaded but not recorded, so the test waits for the request and the idle state;
    // waiting for a history length would time out.
    Browser(w).LoadURL(server.url("/b"));
    ASSERT_TRUE(waitRequested("/b"));
    ASSERT_TRUE(waitFor([&] { return idle(); }, kWait));
    EXPECT_EQ(Browser(w).urlcache(), QStringList{at("/a")});

    // Choosing a menu row clears the back flag before its page loads, so this page is recorded
    // again as the second entry, right after /a.
    Browser(w).pmDataMenu()->setCurrentIndex(2);   // "Finviz Screening"
    EXPECT_FALSE(Browser(w).BackbuttonPushed());
    ASSERT_TRUE(waitRecorded(2));
    EXPECT_EQ(Browser(w).urlcache().last(), at("/screener.ashx"));
}

TEST_F(WebWindowTest, LinkAfterBackIsNotRecordedAndTheNextBackRemovesTheLastEntry)
{
    // Replaces the plain /c page from the set-up with one that holds a link, so that the test can
    // navigate from inside the page.
    server.addRoute("/c", 200, {{"Content-Type", "text/html"}}, page("<a id=\"l\" href=\"/e\">e</a>"));
    open();
    load("/a", 1);
    load("/b", 2);
    load("/c", 3);
    // Four pages are needed because the first Back leaves three, and the second Back acts only
    // when more than two are left.
    load("/d", 4);
    QTest::mouseClick(Browser(w).btnBackButton(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(waitRequested("/c", 2));
    ASSERT_TRUE(waitFor([&] { return idle(); }, kWait));

    // The click happens inside the page, so the navigation starts in the engine and does not pass
    // through LoadURL.
    Browser(w).HTML()->page()->runJavaScript("document.getElementById('l').click()");
    ASSERT_TRUE(waitRequested("/e"));
    ASSERT_TRUE(waitFor([&] { return idle() && Browser(w).LoadedURL() == at("/e"); }, kWait));
    EXPECT_EQ(Browser(w).urlcache(), (QStringList{at("/a"), at("/b"), at("/c")}));

    // The page in view, /e, is not in the history. Back therefore removes /c, the page the link
    // was on, and goes to /b rather than returning to /c.
    QTest::mouseClick(Browser(w).btnBackButton(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Browser(w).urlcache(), (QStringList{at("/a"), at("/b")}));
    ASSERT_TRUE(waitRequested("/b", 2));
}

TEST_F(WebWindowTest, AnnouncementWhileLoadingLeavesTheRecordedAddress)
{
    // The delay of 1500 keeps the window in its loading state long enough for the announcement
    // below to fall into it.
    server.addRoute("/slow", 200, {{"Content-Type", "text/html"}}, page("slow"), 1500);
    open();
    Browser(w).LoadURL(server.url("/slow"));
    ASSERT_TRUE(waitFor([&] { return Browser(w).isloading(); }, kWait));
    // An address announced during a load, such as that of a frame, must not replace the address
    // that will be recorded. The result false lets the navigation go on.
    EXPECT_FALSE(Browser(w).HTML_CancelLoad(at("/frame")));   // never refuses
    EXPECT_EQ(Browser(w).LoadedURL(), at("/slow"));
    ASSERT_TRUE(waitRecorded(1));
    EXPECT_EQ(Browser(w).urlcache(), QStringList{at("/slow")});
}

TEST_F(WebWindowTest, TwoCompletionsWithoutAnnouncementRecordTheSameAddressTwice)
{
    open();
    load("/a", 1);
    // The address passed on completion is not what gets recorded. The window records the one last
    // announced, still /a, so the history holds it twice.
    Browser(w).HTML_DocumentComplete(at("/other"));
    EXPECT_EQ(Browser(w).urlcache(), (QStringList{at("/a"), at("/a")}));
    EXPECT_EQ(Browser(w).urlIndex(), 2);
    EXPECT_EQ(Browser(w).btnBackButton()->myURLindex, 1);
}

TEST_F(WebWindowTest, UnknownProgressMakesTheBarIndeterminateUntilAPercentageComes)
{
    open();
    // The handlers are called directly and no page is loaded, so the engine sends no progress of
    // its own between the checks.
    Browser(w).HTML_DocumentBegin(at("/a"));
    EXPECT_TRUE(Browser(w).ProgressBar1()->isVisible());
    EXPECT_TRUE(Browser(w).PWwebpage()->isVisible());
    EXPECT_TRUE(Browser(w).isloading());
    Browser(w).HTML_DocumentProgressChanged(at("/a"), -1);
    // A QProgressBar whose minimum and maximum are both 0 shows a busy animation. The first real
    // percentage has to bring the maximum back to 100, or the bar would stay busy.
    EXPECT_EQ(Browser(w).ProgressBar1()->maximum(), 0);
    Browser(w).HTML_DocumentProgressChanged(at("/a"), 40);
    EXPECT_EQ(Browser(w).ProgressBar1()->maximum(), 100);
    EXPECT_EQ(Browser(w).ProgressBar1()->value(), 40);
    Browser(w).HTML_DocumentComplete(at("/a"));
    EXPECT_FALSE(Browser(w).ProgressBar1()->isVisible());
    EXPECT_FALSE(Browser(w).PWwebpage()->isVisible());
    EXPECT_FALSE(Browser(w).isloading());
}

// ---------------------------------------------------------------- address bar

TEST_F(WebWindowTest, AddressBarLoadsWhatIsTypedWithAWebScheme)
{
    const QString host = server.base().authority();
    const struct { QString typed; int key; QString shown; } cases[] = {
        {host + "/typed?1", Qt::Key_Return, "http://" + host + "/typed?1"},
        {"HTTP://" + host + "/typed?2", Qt::Key_Enter, "HTTP://" + host + "/typed?2"},
        {host + "/typed?3", Qt::Key_Tab, "http://" + host + "/typed?3"},
    };
    open();
    int recorded = 0;
    for (const auto& c : cases) {
        QLineEdit* bar = Browser(w).efURLAddressbar();
        bar->setFocus();
        bar->setText(c.typed);
        QTest::keyClick(bar, Qt::Key(c.key));
        EXPECT_EQ(bar->text(), c.shown);
        ASSERT_TRUE(waitRecorded(++recorded)) << c.typed.toStdString();
        EXPECT_EQ(Browser(w).urlcache().last().compare(c.shown, Qt::CaseInsensitive), 0) << c.typed.toStdString();
    }
    EXPECT_EQ(requestsOf("/typed"), 3);

    // An https address goes as typed (the plain loopback server cannot answer it).
    const QString secure = "https://" + host + "/typed?4";
    Browser(w).efURLAddressbar()->setText(secure);
    QTest::keyClick(Browser(w).efURLAddressbar(), Qt::Key_Return);
    EXPECT_EQ(Browser(w).efURLAddressbar()->text(), secure);
    // The address is taken over when the load is announced, so this holds although the load itself
    // fails.
    EXPECT_TRUE(waitFor([&] { return Browser(w).LoadedURL() == secure; }, kWait));
}

TEST_F(WebWindowTest, AddressBarWithNothingOrOneBlankLoadsNothing)
{
    open();
    for (const QString& text : {QString(), QString(" ")}) {
        Browser(w).efURLAddressbar()->setText(text);
        QTest::keyClick(Browser(w).efURLAddressbar(), Qt::Key_Return);
        EXPECT_EQ(Browser(w).efURLAddressbar()->text(), text);
    }
    // The list below must hold the marker alone, so neither the empty text nor the blank led to a
    // request.
    loadMarker();
    EXPECT_EQ(requestedPaths(), QStringList{"/marker"});
}

TEST_F(WebWindowTest, AddressBarHintClearsOnAPressAndReturnOnTheHintPrefixesIt)
{
    open();
    QLineEdit* bar = Browser(w).efURLAddressbar();
    // Return does not treat the hint specially: it is taken as typed text and gets the prefix. A
    // mouse press is what clears it.
    QTest::keyClick(bar, Qt::Key_Return);
    EXPECT_EQ(bar->text(), "http://Enter URLs Here");

    bar->setText("Enter URLs Here");
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(bar->text(), "");
    EXPECT_EQ(bar->palette().color(QPalette::Text), QColor(Qt::black));
    QTest::keyClicks(bar, "x");
    EXPECT_EQ(bar->text(), "x");   // other keys type as usual
}

TEST_F(WebWindowTest, AddressBarNeverLoadsAnotherScheme)
{
    open();
    Browser(w).efURLAddressbar()->setText("file:///etc/passwd");
    QTest::keyClick(Browser(w).efURLAddressbar(), Qt::Key_Return);
    EXPECT_TRUE(Browser(w).efURLAddressbar()->text().startsWith("http://"));
    // LoadURL is called directly here, past the address bar's prefixing, to show that it turns
    // down other schemes itself.
    Browser(w).LoadURL(QUrl("file:///etc/passwd"));
    Browser(w).LoadURL(QUrl("javascript:document.title='x'"));
    loadMarker();
    EXPECT_FALSE(Browser(w).LoadedURL().startsWith("file:"));
    EXPECT_EQ(Browser(w).HTML()->url(), server.url("/marker"));
}

// ---------------------------------------------------------------- chart button and ticker field

TEST_F(WebWindowTest, ChartButtonAsksForTheTickersChartPage)
{
    // The ticker has to be percent-encoded: a bare "&" in "A&B" would end the symb value after "A"
    // and start another parameter. An empty ticker still asks for the page, with an empty value.
    const struct { QString ticker; QString query; } cases[] = {
        {"IBM", "symb=IBM&insttype=&time=8&freq=1"},
        {"", "symb=&insttype=&time=8&freq=1"},
        {"A&B", "symb=A%26B&insttype=&time=8&freq=1"},
    };
    open();
    int n = 0;
    for (const auto& c : cases) {
        w->eftickersymbol()->setText(c.ticker);
        QTest::mouseClick(Browser(w).PushButton1(), Qt::LeftButton);
        ASSERT_TRUE(waitRequested("/advchart/frames/frames.asp", ++n));
        EXPECT_EQ(lastQueryOf("/advchart/frames/frames.asp"), c.query);
        // Lets the page finish before the next click, so that the loads of the three cases do not
        // overlap.
        ASSERT_TRUE(waitFor([&] { return idle(); }, kWait));
    }
}

TEST_F(WebWindowTest, TickerFieldShowsCapitalsSevenCharactersAndOneFreeCharacter)
{
    open();
    // Letters become capitals, the text is cut at seven characters, and one character that is not
    // a letter is accepted. In "a.b.c" the second dot is dropped while the "c" after it still goes
    // in, giving "A.BC".
    const struct { const char* typed; const char* shown; } cases[] = {
        {"ibm", "IBM"}, {"brk.b", "BRK.B"}, {"au:bhp", "AU:BHP"}, {"abcdefghij", "ABCDEFG"}, {"a.b.c", "A.BC"},
    };
    for (const auto& c : cases) {
        w->eftickersymbol()->clear();
        QTest::keyClicks(w->eftickersymbol(), c.typed);
        EXPECT_EQ(w->eftickersymbol()->text(), c.shown) << c.typed;
    }
    // Text set by the program is turned into capitals as well, not just typed text.
    w->eftickersymbol()->setText("msft");
    EXPECT_EQ(w->eftickersymbol()->text(), "MSFT");
}

// ---------------------------------------------------------------- news and research menus

TEST_F(WebWindowTest, MenuRowsAskForTheirPagesWithTheTicker)
{
    // The menu is given as a pointer to an access method, because the window whose menu it returns
    // does not exist until open() below.
    const struct { QComboBox* (WebWindowTestAccess::*menu)() const; const char* caption; QString ticker; QString path; QString query; } cases[] = {
        {&WebWindowTestAccess::NewsMenu, "MarketWatch News", "IBM", "/tools/quotes/news.asp", "symb=IBM"},
        {&WebWindowTestAccess::NewsMenu, "NASDAQ", "", "/asp/SummaryQuote_new.asp", "symbol="},
        {&WebWindowTestAccess::NewsMenu, "Value Line Dow 30", "IBM", "/dow30/index.aspx", ""},
        {&WebWindowTestAccess::pmDataMenu, "Motley Fool", "IBM", "/summary.aspx", "s=IBM"},
        {&WebWindowTestAccess::pmDataMenu, "Motley Fool", "", "/summary.aspx", "s="},
        {&WebWindowTestAccess::pmDataMenu, "Motley Fool", "AU:BHP", "/summary.aspx", "s=AU%3ABHP"},
        {&WebWindowTestAccess::pmDataMenu, "Tavrin Software", "IBM", "/", ""},
    };
    open();
    int recorded = 0;
    for (const auto& c : cases) {
        QComboBox* menu = (Browser(w).*c.menu)();
        // A combo box reports a change only when the index really changes. Going back to the empty
        // row first lets "Motley Fool" be chosen three times in a row.
        menu->setCurrentIndex(0);
        w->eftickersymbol()->setText(c.ticker);
        // Set after the return to row 0, since that row clears the flag too. Only then does the
        // check below show that the chosen row cleared it.
        Browser(w).BackbuttonPushed() = true;
        // Several cases share the path /summary.aspx, so the wait has to be for one request more
        // than there were.
        const int before = requestsOf(c.path);
        menu->setCurrentIndex(menu->findText(QString::fromLatin1(c.caption)));
        EXPECT_FALSE(Browser(w).BackbuttonPushed());
        ASSERT_TRUE(waitRequested(c.path, before + 1)) << c.caption;
        EXPECT_EQ(lastQueryOf(c.path), c.query) << c.caption;
        ASSERT_TRUE(waitRecorded(++recorded)) << c.caption;   // a menu page enters the history
    }
    // The address bar follows the page a menu brought up.
    EXPECT_EQ(Browser(w).efURLAddressbar()->text(), Browser(w).HTML()->url().toString());
}

TEST_F(WebWindowTest, EmptyRowLoadsNothingButClearsTheBackFlag)
{
    open();
    Browser(w).NewsMenu()->setCurrentIndex(Browser(w).NewsMenu()->findText("CNN Money"));
    ASSERT_TRUE(waitRecorded(1));
    Browser(w).NewsMenu()->setCurrentIndex(Browser(w).NewsMenu()->findText("Market Indices"));
    ASSERT_TRUE(waitRecorded(2));
    EXPECT_EQ(Browser(w).urlcache().last(), at("/data/markets/dow/"));

    for (QComboBox* menu : {Browser(w).NewsMenu(), Browser(w).pmDataMenu()}) {
        menu->setCurrentIndex(1);
        ASSERT_TRUE(waitFor([&] { return idle() && Browser(w).HTML()->url().path() != "/data/markets/dow/"; }, kWait));
        ASSERT_TRUE(waitFor([&] { return idle(); }, kWait));
        const QUrl shown = Browser(w).HTML()->url();
        // Taken while the window is idle, so a difference after the empty row is chosen could come
        // only from that choice.
        const int requests = server.requestCount();
        Browser(w).BackbuttonPushed() = true;
        menu->setCurrentIndex(0);
        EXPECT_FALSE(Browser(w).BackbuttonPushed());
        EXPECT_EQ(Browser(w).HTML()->url(), shown);
        EXPECT_EQ(server.requestCount(), requests);
    }
    Browser(w).BackbuttonPushed() = true;
    Browser(w).pmDataMenu()->setCurrentIndex(3);   // the separator
    EXPECT_FALSE(Browser(w).BackbuttonPushed());
}

TEST(WebMenuPages, SchemesAndSharedSitesOfTheDefaultAddresses)
{
    // These are the built-in addresses, not redirected to the loopback server. The test just
    // builds URLs from them and loads none, so it needs neither a window nor a network.
    const Endpoints defaults;
    for (const WebMenuPage& p : NewsMenuPages()) {
        const QUrl u = MenuPageURL(p, defaults, "IBM");
        EXPECT_EQ(u.scheme(), p.caption == "Seeking Alpha" ? "https" : "http") << p.caption.toStdString();
        EXPECT_FALSE(u.host().isEmpty());
    }
    for (const WebMenuPage& p : DataMenuPages())
        EXPECT_EQ(MenuPageURL(p, defaults, "IBM").scheme(), "http") << p.caption.toStdString();
    // FindMenuPage returns null for a caption it does not find, as the last check shows for an
    // empty one. The captions passed here must therefore be in the list, because the result is
    // dereferenced.
    const auto host = [&](const char* caption) {
        return MenuPageURL(*FindMenuPage(NewsMenuPages(), caption), defaults, "").host();
    };
    EXPECT_EQ(host("CNN Money"), host("Market Indices"));
    EXPECT_EQ(host("Forbes"), host("Forbes Video"));
    EXPECT_EQ(MenuPageURL(*FindMenuPage(NewsMenuPages(), "Forbes"), defaults, "").path(), "");
    EXPECT_EQ(MenuPageURL(*FindMenuPage(DataMenuPages(), "Tavrin Software"), defaults, "").host(),
              defaults.url("BrowserStartPage").host());
    EXPECT_EQ(defaults.url("BrowserStartPage").path(), "/blog");
    EXPECT_EQ(Browser::ChartPageURL("IBM").scheme(), "https");
    EXPECT_EQ(FindMenuPage(NewsMenuPages(), ""), nullptr);
}

// ---------------------------------------------------------------- window and menu events

TEST_F(WebWindowTest, ActivatingTheWindowTakesTheFocusFromItsControls)
{
    open();
    w->activateWindow();
    // QApplication::focusWidget() is null while no window of the program is active, so the check
    // on the address bar needs an active window first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    Browser(w).efURLAddressbar()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), Browser(w).efURLAddressbar());
    QEvent activation(QEvent::ActivationChange);
    // sendEvent delivers the event at once, so the effect on the focus can be checked on the next
    // line without waiting.
    QApplication::sendEvent(w, &activation);
    EXPECT_EQ(QApplication::focusWidget(), w.data());
}

TEST_F(WebWindowTest, ClosingIsNeverRefusedAlsoWhileLoading)
{
    server.addSilent("/hang");
    open();
    Browser(w).LoadURL(server.url("/hang"));
    ASSERT_TRUE(waitFor([&] { return Browser(w).isloading(); }, kWait));
    EXPECT_TRUE(w->close());
    // The window deletes itself on close through a deferred deletion, which has to be delivered by
    // hand here before the pointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(WebWindowTest, FileMenuItemsAreEnabledAndPageSetupKeepsTheAcceptedSettings)
{
    open();
    // The item is switched off first, so that finding it enabled afterwards proves that refresh()
    // does it and it was not merely the starting state.
    w->menus()->item("FilePrintPage")->setEnabled(false);
    w->menus()->refresh();
    EXPECT_TRUE(w->menus()->item("FilePrintPage")->isEnabled());
    EXPECT_TRUE(w->menus()->item("FilePageSetup")->isEnabled());

    PdfPrintTarget& print = pdfPrint(app->services());
    // A refused dialog is still counted as opened but must leave the stored settings empty. They
    // change only once the dialog is accepted.
    print.setAccept(false);
    EXPECT_TRUE(w->menus()->dispatch("FilePageSetup"));
    EXPECT_EQ(print.pageSetups(), 1);
    EXPECT_EQ(Browser(w).PrinterSettings(), "");
    print.setAccept(true);
    EXPECT_TRUE(w->menus()->dispatch("FilePageSetup"));
    EXPECT_FALSE(Browser(w).PrinterSettings().isEmpty());
}

TEST_F(WebWindowTest, EditCommandsGoToTheViewerOnlyWhileItHasTheFocus)
{
    server.addRoute("/words", 200, {{"Content-Type", "text/html"}}, page("plain words"));
    open();
    Browser(w).LoadURL(server.url("/words"));
    ASSERT_TRUE(waitRecorded(1));
    Browser(w).efURLAddressbar()->setFocus();
    // False means that the viewer did not take the command, so it stays with the field that has
    // the focus.
    EXPECT_FALSE(w->menus()->handlers().run("EditSelectAll"));

    // Text left over from an earlier copy could otherwise satisfy the wait at the end.
    QApplication::clipboard()->clear();
    Browser(w).HTML()->setFocus();
    // The web view hands its focus to an inner widget, so a focused child counts as well as the
    // view itself.
    ASSERT_TRUE(waitFor([&] { return Browser(w).HTML()->hasFocus() || Browser(w).HTML()->isAncestorOf(QApplication::focusWidget()); }));
    EXPECT_TRUE(w->menus()->handlers().run("EditSelectAll"));
    EXPECT_TRUE(w->menus()->dispatch("EditCopy"));
    // Copying runs through the page's own process and reaches the clipboard some time after
    // dispatch has returned.
    EXPECT_TRUE(waitFor([] { return QApplication::clipboard()->text().contains("plain words"); }));
}

TEST_F(WebWindowTest, PrintSendsTheShownPageThroughThePrintDialog)
{
    QTemporaryDir out;
    PdfPrintTarget& print = pdfPrint(app->services());
    print.setOutputPath(out.filePath("page.pdf"));
    open();
    load("/a", 1);
    EXPECT_TRUE(w->menus()->dispatch("FilePrintPage"));
    EXPECT_EQ(print.printDialogs(), 1);
    // Dispatch returns before the PDF is written. The file may be read once no print is running
    // any more.
    ASSERT_TRUE(waitFor([&] { return PagePrint::Running() == 0; }, 4 * kWait));
    // The engine's PDF as it is: the page's text stays text.
    EXPECT_EQ(pdfPageTexts(out.filePath("page.pdf")).value(0).trimmed(), "/a");
    EXPECT_TRUE(dialogs().messages().isEmpty()) << dialogs().messages().join(" | ").toStdString();
}

// A page sent to another site while it prints, again and again, at once or after the engine has
// begun: the engine made a print whose frame went into half a print, which crashed the program
// when the page or the engine went, and failed every later print of that page at once. Now the
// page goes there once its PDF is made: every print is a whole page, and the page arrives.
TEST_F(WebWindowTest, APageSentElsewhereWhilePrintingGoesThereAfterItsPrint)
{
    QTemporaryDir out;
    PdfPrintTarget& print = pdfPrint(app->services());
    open();
    load("/a", 1);
    QWebEngineView* view = Browser(w).HTML();
    // The delay depends on i % 3 (0, 3 or 6 ms) and the target on i % 2. Twelve rounds go through
    // the six combinations twice.
    for (int i = 0; i < 12; ++i) {
        const QString pdf = out.filePath(QStringLiteral("page%1.pdf").arg(i));
        // A file of its own for each round, so that a PDF left by an earlier round cannot pass for
        // this one.
        print.setOutputPath(pdf);
        ASSERT_TRUE(w->menus()->dispatch("FilePrintPage"));
        if (i % 3)
            QTest::qWait(3 * (i % 3));
        // Another site each time (127.0.0.1, then localhost): another renderer.
        QString there = at(i % 2 ? "/b" : "/c");
        if (i % 2)
            there.replace("127.0.0.1", "localhost");
        // Set on the view directly, as a navigation from outside the window's own LoadURL would
        // be.
        view->setUrl(QUrl(there));
        ASSERT_TRUE(waitFor([&] { return PagePrint::Running() == 0; }, 4 * kWait)) << i;
        ASSERT_TRUE(waitFor([&] { return idle() && view->url() == QUrl(there); }, kWait)) << i;
        QTest::qWait(20);   // a word would come an event later
        EXPECT_TRUE(dialogs().messages().isEmpty()) << i << dialogs().messages().join(" | ").toStdString();
        EXPECT_NE(pdfPageTexts(pdf).value(0), "<pdftotext failed>") << i;
    }
}

// A printer other than a PDF file gets the engine's pages painted on it as pictures.
TEST(PdfOnPrinter, PaintsEveryPageOfThePdf)
{
    QTemporaryDir out;
    const QString source = out.filePath("source.pdf");
    {
        // The painter and the writer live in this inner block. Leaving it ends the painter first
        // and then the writer, which completes the file before it is read.
        QPdfWriter writer(source);
        // At 72 dots per inch one unit is one point, so the blocks can be looked up at nearly the
        // same numbers in the 72 dpi images further down.
        writer.setResolution(72);
        QPainter p(&writer);
        p.fillRect(QRect(50, 50, 200, 100), Qt::black);
        writer.newPage();
        p.fillRect(QRect(50, 300, 200, 100), Qt::black);
    }
    const QString printed = out.filePath("printed.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    printer.setResolution(150);
    PdfOnPrinter paint;
    ASSERT_TRUE(paint.begin(source, printer));
    EXPECT_EQ(paint.pages(), 2);
    // paintNext() returns whether more pages follow, so the call that paints the last page returns
    // false and is not counted in the loop. Starting at 1 includes it: two pages give one true,
    // one false and 2 calls.
    int calls = 1;
    while (paint.paintNext())
        ++calls;
    // The output has to be finished before it is read back below.
    paint.end();
    EXPECT_FALSE(paint.failed());
    EXPECT_EQ(calls, 2);

    // Each block where the source had it, on its own page.
    EXPECT_EQ(pdfPageTexts(printed).size(), 2);
    for (int page : {1, 2}) {
        const QImage image = pdfPage(printed, page, 72);
        ASSERT_FALSE(image.isNull()) << page;
        // The points lie in the middle of the blocks: x 50 to 250 gives 150, y 50 to 150 gives
        // 100, and y 300 to 400 gives 350. A small shift by page margins does not move them out.
        const QPoint inBlock = page == 1 ? QPoint(150, 100) : QPoint(150, 350);
        const QPoint outside = page == 1 ? QPoint(150, 350) : QPoint(150, 100);
        // The limits leave room for greys from scaling; exact black and white are not required.
        EXPECT_LT(qGray(image.pixel(inBlock)), 64) << page;
        EXPECT_GT(qGray(image.pixel(outside)), 192) << page;
    }

    PdfOnPrinter none;
    // A source that cannot be opened is reported by begin() itself, before any painting.
    EXPECT_FALSE(none.begin(out.filePath("missing.pdf"), printer));
}

}  // namespace
