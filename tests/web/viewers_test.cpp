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

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QListWidget>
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
    Help(help).lbHelp1_CellClick(8, 0, 0, 0);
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

}  // namespace
