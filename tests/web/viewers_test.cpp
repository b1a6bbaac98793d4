// SPDX-License-Identifier: GPL-3.0-or-later
// What the help viewer and the news reader's item viewer really show (the few tests that wait
// for the web engine).
#include "../app/appfixture.h"
#include "web/feeds.h"
#include "web/helpwindow.h"
#include "web/readerwindow.h"
#include "web/webwindow.h"
#include "support/readerwindowaccess.h"
#include "support/helpwindowaccess.h"
#include "support/webwindowaccess.h"
#include "support/eventloopwait.h"
#include "support/loopbackserver.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>
#include <memory>

namespace {

// The page's text once it holds `marker`, or what it held when the time ran out. The engine's
// answer may come after a round of waiting ends, so it writes into state that outlives the wait.
QString textOnceItHolds(QWebEngineView* view, const QString& marker)
{
    auto text = std::make_shared<QString>();
    QDeadlineTimer deadline(20000);
    while (!text->contains(marker) && !deadline.hasExpired()) {
        view->page()->toPlainText([text](const QString& t) { *text = t; });
        QEventLoop loop;
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return *text;
}

class ViewerTest : public AppFixture {
protected:
    void TearDown() override
    {
        delete help.data();
        delete reader.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppFixture::TearDown();
    }
    QPointer<WinHelpWindow> help;
    QPointer<ReaderWindow> reader;
};

TEST_F(ViewerTest, TheHelpViewerShowsTheClickedTopicsPage)
{
    writeFile(resources.filePath("001 Introduction.html"), "<html><body><p>Welcome</p></body></html>");
    writeFile(resources.filePath("003 Stock Analysis.html"), "<html><body><p>The analysis process</p></body></html>");
    help = WinHelpWindow::WinHelpWindowInstance();
    EXPECT_TRUE(textOnceItHolds(Help(help).WinHTMLviewer(), "Welcome").contains("Welcome"));
    // The topic's row clicked as the user clicks it.
    auto* list = Help(help).lbHelp1();
    const QRect cell = list->visualRect(list->model()->index(8, 0));
    ASSERT_TRUE(list->viewport()->rect().contains(cell.center()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(textOnceItHolds(Help(help).WinHTMLviewer(), "analysis process").contains("The analysis process"));
}

TEST_F(ViewerTest, AFeedItemsScriptDoesNotRun)
{
    writeFile(resources.filePath("itemTemplate.html"), "<html><body>$$$item$$$ <a href=\"$$$link$$$\">more</a></body></html>");
    reader = new ReaderWindow();
    Reader(reader).Timer1()->stop();
    reader->show();
    const FeedParse parsed = ParseFeedText(
        "<rss><channel><title>t</title><item><title>a</title><description><![CDATA[<p id='p'>story</p>"
        "<script>document.getElementById('p').textContent='ran';</script>]]></description></item></channel></rss>");
    ASSERT_TRUE(parsed.document);
    Reader(reader).ViewItem(FeedQuery(*parsed.document, "rss/channel/item").first());
    const QString shown = textOnceItHolds(Reader(reader).ItemViewer(), "Report Date");
    EXPECT_TRUE(shown.contains("story")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("ran"));
}

// Each web window's page goes while its view is still whole: a page that outlives the view's
// own parts (as the view's child it goes with the plain widget that is left) traps the engine.
TEST_F(ViewerTest, EachWindowsPageGoesBeforeItsView)
{
    const std::pair<const char*, std::function<QWidget*()>> windows[] = {
        {"help", [] { return WinHelpWindow::WinHelpWindowInstance(); }},
        {"reader", [] { return new ReaderWindow(); }},
        {"browser", [] { return new WebWindow(); }},
    };
    for (const auto& [name, open] : windows) {
        SCOPED_TRACE(name);
        QWidget* window = open();
        QWebEngineView* view = window->findChild<QWebEngineView*>();
        ASSERT_TRUE(view);
        QWebEnginePage* page = view->page();
        ASSERT_TRUE(page);
        bool viewWhole = false;
        bool pageWent = false;
        QObject::connect(page, &QObject::destroyed, [&, view] {
            pageWent = true;
            viewWhole = view->inherits("QWebEngineView");
        });
        delete window;
        EXPECT_TRUE(pageWent);
        EXPECT_TRUE(viewWhole);
    }
}

// The menu a right click on the page brings up (the engine answers the click in its own time).
QMenu* contextMenuAfterRightClick(QWebEngineView* view)
{
    QPointer<QWidget> target = view->focusProxy() ? view->focusProxy() : view;
    QMenu* menu = nullptr;
    const auto open = [&] {
        for (QMenu* m : view->findChildren<QMenu*>())
            if (m->isVisible())
                menu = m;
        return menu != nullptr;
    };
    // The first clicks may land before the page's widget takes input.
    for (int i = 0; i < 10 && !open() && target; ++i) {
        QTest::mouseClick(target, Qt::RightButton, {}, target->rect().center());
        waitFor(open, 2000);
    }
    return menu;
}

QStringList captions(const QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator())
            out << a->text();
    return out;
}

// The page's context menu is the program's own in every viewer: Copy and Select All, chosen
// with the keys, act on the page shown; a new page or a closing window takes the menu away.
TEST_F(ViewerTest, ThePagesContextMenuIsOursAndGoesWithItsPage)
{
    writeFile(resources.filePath("001 Introduction.html"), "<html><body><p>Welcome</p></body></html>");
    writeFile(resources.filePath("003 Stock Analysis.html"), "<html><body><p>The analysis process</p></body></html>");
    help = WinHelpWindow::WinHelpWindowInstance();
    help->activateWindow();
    QWebEngineView* view = Help(help).WinHTMLviewer();
    ASSERT_TRUE(textOnceItHolds(view, "Welcome").contains("Welcome"));

    QPointer<QMenu> menu = contextMenuAfterRightClick(view);
    ASSERT_TRUE(menu);
    EXPECT_EQ(captions(menu).join(" | ").toStdString(), "Copy | Select All");
    EXPECT_FALSE(menu->actions().first()->isEnabled());   // nothing selected yet
    // Down to Select All (Copy is disabled), Return chooses it.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return view->page()->hasSelection(); }, 10000));

    QGuiApplication::clipboard()->clear();
    menu = contextMenuAfterRightClick(view);
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->actions().first()->isEnabled());
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_TRUE(waitFor([] { return QGuiApplication::clipboard()->text().contains("Welcome"); }, 10000))
        << QGuiApplication::clipboard()->text().toStdString();

    // Another topic while the menu is open: the menu goes with the page it was asked for.
    menu = contextMenuAfterRightClick(view);
    ASSERT_TRUE(menu);
    Help(help).lbHelp1_CellClick(8, 0, 0, 0);
    EXPECT_TRUE(waitFor([&] { return !menu || !menu->isVisible(); }, 10000));
    ASSERT_TRUE(textOnceItHolds(view, "analysis process").contains("analysis process"));

    // The window closed while its menu is open: the menu goes, and a late request opens none.
    menu = contextMenuAfterRightClick(view);
    ASSERT_TRUE(menu);
    help->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!menu || !menu->isVisible());
    if (help) {
        QContextMenuEvent late(QContextMenuEvent::Mouse, QPoint(5, 5), view->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(view, &late);
        for (QMenu* m : view->findChildren<QMenu*>())
            EXPECT_FALSE(m->isVisible());
    }
}

// The browser's page has the same menu of its own.
TEST_F(ViewerTest, TheBrowsersContextMenuIsOursToo)
{
    LoopbackServer server;
    server.addRoute("/page", 200, {{"Content-Type", "text/html"}}, "<html><body><p>Browser page</p></body></html>");
    auto* browser = new WebWindow();
    QPointer<WebWindow> guard(browser);
    Browser(browser).WebTimer()->stop();
    browser->show();
    QWebEngineView* view = Browser(browser).HTML();
    Browser(browser).LoadURL(server.url("/page"));
    ASSERT_TRUE(textOnceItHolds(view, "Browser page").contains("Browser page"));
    QPointer<QMenu> menu = contextMenuAfterRightClick(view);
    ASSERT_TRUE(menu);
    EXPECT_EQ(captions(menu).join(" | ").toStdString(), "Copy | Select All");
    browser->close();
    delete guard.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(menu);
}

}  // namespace
