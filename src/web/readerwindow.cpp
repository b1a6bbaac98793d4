// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/readerwindow.h"

#include "app/app.h"
#include "app/menus.h"
#include "app/resources.h"
#include "controls/form/formfonts.h"
#include "controls/kinds/progresswheel.h"
#include "platform/clock.h"
#include "platform/connectivity.h"
#include "platform/dialogs.h"
#include "platform/endpoints.h"
#include "platform/webclient.h"
#include "web/viewerpage.h"

#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QLocale>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QWebEngineView>

namespace {
// Runs a news reader window that fetches a fixed set of RSS feeds, lists them with their headlines
// and shows the chosen item as a local HTML page. The constructor starts a one-shot timer; its
// tick runs CallData, which sends the requests together, waits in a nested event loop and passes
// the answers to ParseAndAddFeed. After that, selection drives the window: a feed row fills the
// headline list, and a headline row writes the item file and loads it. m_feeds and m_headlines run
// parallel to the rows of their lists, so a row number is also an index.
constexpr int kWidth = 800;
constexpr int kHeight = 500;
constexpr int kFeedTimeoutMs = 7000;
// The stem of the request names. CallData adds the window's address and the feed's name, so that
// one request of one window can be aborted by name.
const QString kFeedSocket = QStringLiteral("ReaderWindow.FeedGetterSocket");

App& app() { return *App::instance(); }

QListWidget* list(QWidget* parent, const char* name, QRect r)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(r);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return l;
}

int selectedRow(const QListWidget* l)
{
    // Asks for the selection, not the current row, because Qt can have a current row that is not
    // selected. Single selection makes the first entry the whole answer.
    const auto rows = l->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}
}  // namespace

const QStringList& ReaderWindow::CommentaryFeeds()
{
    static const QStringList feeds{
        QStringLiteral("AggressiveGrowth"),     QStringLiteral("GrowthAndIncome"),      QStringLiteral("Value"),
        QStringLiteral("Zacks1RankTopPerformers"), QStringLiteral("IndustryRankAnalysis"), QStringLiteral("IndustryOutlook"),
        QStringLiteral("BullOfTheDay"),
    };
    return feeds;
}

QUrl ReaderWindow::FeedURL(const QString& name)
{
    return ServicePageURL(QStringLiteral("ZacksFeeds"), QStringLiteral("http://www.zacks.com"),
                          QStringLiteral("/commentary/") + name + QStringLiteral("/rss"));
}

QString ReaderWindow::ItemPagePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // Creates the folder where it is missing, since the item page could not be written without it.
    // The file name is fixed, so each item shown replaces the one before.
    QDir().mkpath(folder);
    return QDir(folder).filePath(QStringLiteral("item.html"));
}

ReaderWindow* ReaderWindow::OpenReader()
{
    // The window has no parent and deletes itself on closing, so the returned pointer is good only
    // until then.
    auto* w = new ReaderWindow();
    w->PlaceOnScreen();
    w->show();
    return w;
}

ReaderWindow::ReaderWindow(QWidget* parent) : QMainWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ReaderWindow"));
    setWindowTitle(QStringLiteral("Zacks News"));
    // CustomizeWindowHint drops the default title bar buttons; the hints listed here bring back
    // close and minimize, but not maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);

    m_menus = new WindowMenuBar(Menu(), this);
    auto* c = new QWidget(this);
    setCentralWidget(c);

    m_FeedListBox = list(c, "FeedListBox", {18, 56, 160, 110});
    m_FeedListBox->setAccessibleName(QStringLiteral("Feeds"));
    m_FeedListBox->setFont(FormFont(nullptr, 10));
    m_HeadlinesListBox = list(c, "HeadlinesListBox", {187, 56, 593, 110});
    m_HeadlinesListBox->setAccessibleName(QStringLiteral("Headlines"));
    // Set on the list itself: a desktop theme's own list font would otherwise replace it.
    m_HeadlinesListBox->setFont(FormSystemFont());
    m_Canvas1 = new QLabel(c);
    m_Canvas1->setObjectName(QStringLiteral("Canvas1"));
    m_Canvas1->setGeometry(284, 0, 231, 50);
    m_Canvas1->setFocusPolicy(Qt::NoFocus);
    m_Canvas1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (const QPixmap logo = ZacksLogoPicture(); !logo.isNull())
        m_Canvas1->setPixmap(logo);
    m_ProgressWheel1 = new ProgressWheel(c);
    m_ProgressWheel1->setObjectName(QStringLiteral("ProgressWheel1"));
    m_ProgressWheel1->setGeometry(73, 11, 33, 28);
    m_ProgressWheel1->setVisible(false);
    m_Timer1 = new QTimer(this);
    m_Timer1->setObjectName(QStringLiteral("Timer1"));
    m_Timer1->setInterval(1000);
    // ItemViewer_CancelLoad answers true to refuse an address while this callback answers true to
    // let it load, hence the negation.
    m_ItemViewer = NewViewer(c, [this](const QUrl& url, bool) { return !ItemViewer_CancelLoad(url); });
    m_ItemViewer->setObjectName(QStringLiteral("ItemViewer"));
    m_ItemViewer->setGeometry(18, 176, 762, 307);

    setTabOrder(m_ItemViewer, m_FeedListBox);
    setTabOrder(m_FeedListBox, m_HeadlinesListBox);

    BindViewerMenus(*m_menus, m_ItemViewer, printersettings);

    // The menu bar's height comes on top, so that the central area starts near the 800 by 500
    // design size from which layoutControls measures.
    const int menuHeight = menuBar() ? menuBar()->sizeHint().height() : 0;
    resize(kWidth, kHeight + menuHeight);
    setMinimumSize(400, 400);
    setMaximumSize(32000, 32000);

    connect(m_Timer1, &QTimer::timeout, this, &ReaderWindow::Timer1_Action);
    connect(m_FeedListBox, &QListWidget::itemSelectionChanged, this, &ReaderWindow::FeedListBox_Change);
    connect(m_HeadlinesListBox, &QListWidget::itemSelectionChanged, this, &ReaderWindow::HeadlinesListBox_Change);
    Event_Open();
}

ReaderWindow::~ReaderWindow()
{
    // The viewer's callback uses this window. Left to Qt's parent clean-up, the viewer would go
    // only after this class's members had been destroyed.
    if (m_ItemViewer) {
        delete m_ItemViewer;
        m_ItemViewer = nullptr;
    }
}

void ReaderWindow::Event_Open()
{
    m_ProgressWheel1->setVisible(true);
    // Fires once, a second after the start, so the constructor returns and the window can be shown
    // before CallData begins its wait.
    m_Timer1->setSingleShot(true);
    m_Timer1->start();
}

void ReaderWindow::PlaceOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : 0;
    // Leaves 20 pixels to the right edge and keeps the height on the screen: on a 1920 pixel wide
    // screen an 800 pixel wide window goes to x = 1100.
    move(screenWidth - width() - 20, y());
}

void ReaderWindow::Timer1_Action()
{
    CallData();
}

void ReaderWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    layoutControls();
}

void ReaderWindow::layoutControls()
{
    // The controls keep their design places and follow their edge locks.
    const QWidget* c = centralWidget();
    if (!c)
        return;
    // The differences from the design size, negative in a smaller window. A central area 1000 wide
    // gives dw = 200, so the headlines become 793 wide and the viewer 962; qMax keeps a size from
    // going below zero.
    const int dw = c->width() - kWidth;
    const int dh = c->height() - kHeight;
    m_FeedListBox->setGeometry(18, 56, 160, qMax(0, 110 + dh));
    m_HeadlinesListBox->setGeometry(187, 56, qMax(0, 593 + dw), 110);
    m_ItemViewer->setGeometry(18, 176, qMax(0, 762 + dw), qMax(0, 307 + dh));
}

// ---------------------------------------------------------------- lists

FeedDocument ReaderWindow::FeedOfRow(int row) const
{
    // A row out of range gives null, which PopulateHeadlinesListBox takes as an order to leave the
    // headline list empty.
    return row >= 0 && size_t(row) < m_feeds.size() ? m_feeds[size_t(row)] : nullptr;
}

const FeedNode* ReaderWindow::HeadlineOfRow(int row) const
{
    return row >= 0 && size_t(row) < m_headlines.size() ? m_headlines[size_t(row)] : nullptr;
}

void ReaderWindow::FeedListBox_Change()
{
    const int row = selectedRow(m_FeedListBox);
    // Losing the feed selection leaves the headlines as they are, unlike losing the headline
    // selection, which shows the blank page.
    if (row >= 0)
        PopulateHeadlinesListBox(FeedOfRow(row));
}

void ReaderWindow::HeadlinesListBox_Change()
{
    const int row = selectedRow(m_HeadlinesListBox);
    ViewItem(row >= 0 ? HeadlineOfRow(row) : nullptr);
}

bool ReaderWindow::Event_KeyDown(int key)
{
    if (key == Qt::Key_Up)
        PrevHeadline();
    else if (key == Qt::Key_Down)
        NextHeadline();
    return false;
}

void ReaderWindow::keyPressEvent(QKeyEvent* event)
{
    // Qt passes a key up to the window when the focused control leaves it unhandled, so Up and
    // Down can step through the headlines from outside the list. The base class still gets the key
    // afterwards.
    Event_KeyDown(event->key());
    QMainWindow::keyPressEvent(event);
}

bool ReaderWindow::ItemViewer_CancelLoad(const QUrl& url)
{
    // The item page itself loads; nothing else on this machine does.
    if (url.isLocalFile())
        return QFileInfo(url.toLocalFile()).absoluteFilePath() != QFileInfo(ItemPagePath()).absoluteFilePath();
    // Feed links come percent-encoded once more than they are meant ("%2520" for a blank): the
    // whole address is decoded once before it goes to the browser.
    OpenInBrowser(QUrl(QUrl::fromPercentEncoding(url.toEncoded()), QUrl::TolerantMode));
    // Refused here because the browser has been given the address.
    return true;
}

void ReaderWindow::FeedGetterSocket_Error(const QString& url)
{
    app().dialogs().message(QStringLiteral("An error occurred attempting to fetch the url [") + url + QStringLiteral("]."),
                            DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning, {}, this);
}

void ReaderWindow::AddFeed(const QString& url)
{
    if (url.isEmpty())
        return;
    WebRequest request{QUrl(url)};
    request.maxBytes = kFeedCap;
    request.timeoutMs = 30000;
    app().services().web->send(kFeedSocket, request, this, [this, url](const WebReply& reply) {
        if (reply.error != WebError::None && reply.error != WebError::Aborted)
            FeedGetterSocket_Error(url);
    });
}

// ---------------------------------------------------------------- feeds

int& ReaderWindow::FeedTimeoutMs()
{
    // Returned by reference, so a caller can change the limit. It is shared by the reader windows
    // and read as each request is made.
    static int timeout = kFeedTimeoutMs;
    return timeout;
}

QString ReaderWindow::NoAnswerMessage(const QStringList& silent, int asked)
{
    // Tested first, so that no silent feeds means no message even when none were asked. With 7
    // asked, 7 silent blames the connection, while 2 silent lists those two by name.
    if (silent.isEmpty())
        return {};
    if (silent.size() == asked)
        return QStringLiteral("The news feeds did not answer. Check the Internet connection and try again later.");
    return QStringLiteral("These news feeds did not answer: ") + silent.join(QStringLiteral(", ")) +
           QStringLiteral(". Try again later.");
}

void ReaderWindow::CallData()
{
    // Placed and shown again, so a window moved or hidden during the first second comes back to
    // its corner.
    PlaceOnScreen();
    show();
    m_ProgressWheel1->setVisible(true);
    // Offline, the pass ends with the lists unfilled, and the one-shot timer does not start
    // another.
    if (!app().services().connectivity->isOnline()) {
        m_ProgressWheel1->setVisible(false);
        return;
    }
    // The feeds are asked for all at once, so the pass waits for the slowest one rather than
    // for each in turn; they are then read in the table's order.
    const QStringList& names = CommentaryFeeds();
    // One slot for each feed, sized beforehand: answers may arrive in any order and still be read
    // in the order of the names.
    std::vector<WebReply> replies(size_t(names.size()));
    int pending = int(names.size());
    QEventLoop loop;
    // Events run during the wait and may delete the window; this pointer then turns null.
    QPointer<ReaderWindow> self(this);
    const QString prefix = kFeedSocket + QLatin1Char('.') + QString::number(quintptr(this), 16) + QLatin1Char('.');
    for (int i = 0; i < names.size(); ++i) {
        WebRequest request(FeedURL(names.at(i)));
        request.timeoutMs = FeedTimeoutMs();
        request.maxBytes = kFeedCap;
        // The callback writes to this method's local variables by reference, so it must have run
        // or been aborted before the method returns. The index is copied because the loop moves
        // on.
        app().services().web->send(prefix + names.at(i), request, &loop, [&, i](const WebReply& reply) {
            replies[size_t(i)] = reply;
            // Failures count down too, so a feed that times out does not hold up the end of the
            // wait.
            if (--pending == 0)
                loop.quit();
        });
    }
    // User input waits, as it does for every synchronous request; painting goes on.
    while (pending > 0) {
        // Reached only with answers still out: a quit() made before exec() would have no effect,
        // so the count is tested first.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (pending == 0)
            break;
        // Only the program's quit ends the loop before the last feed has answered, and after it
        // every exec() returns at once: waiting on would spin for ever. The feeds still out are
        // abandoned (their answers come at once) and nothing is read.
        for (const QString& name : names)
            app().services().web->abort(prefix + name);
        return;
    }
    // With the window gone its members are too, so nothing below may run.
    if (!self)
        return;

    QStringList silent;
    for (int i = 0; i < names.size(); ++i) {
        const WebReply& reply = replies[size_t(i)];
        // An oversized feed did answer, so it gets its own message and stays out of the silent
        // list.
        if (reply.error == WebError::TooLarge) {
            app().dialogs().message(QStringLiteral("An error occurred adding the RSS feed: the feed is too large"),
                                    DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning, {}, this);
            continue;
        }
        // A feed that did not answer (time-out, refused, no route) has nothing to parse.
        if (!reply.answered()) {
            silent << names.at(i);
            continue;
        }
        ParseAndAddFeed(FeedURL(names.at(i)).toString(), QString::fromUtf8(reply.body));
    }
    if (const QString message = NoAnswerMessage(silent, int(names.size())); !message.isEmpty())
        app().dialogs().message(message, DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning, {}, this);
    // ParseAndAddFeed hides the wheel as well; this covers a pass in which no feed got that far.
    m_ProgressWheel1->setVisible(false);
}

void ReaderWindow::ParseAndAddFeed(const QString&, const QString& content)
{
    const FeedParse parsed = ParseFeedText(content);
    if (!parsed.document) {
        app().dialogs().message(QStringLiteral("An error occurred adding the RSS feed: ") + parsed.error, DialogButton::Ok,
                                DialogButton::Ok, MessageIcon::Warning, {}, this);
    } else if (!FeedHas(*parsed.document, QStringLiteral("rss/channel/title"))) {
        app().dialogs().message(QStringLiteral("The RSS feed does not appear to be well formed."), DialogButton::Ok,
                                DialogButton::Ok, MessageIcon::Warning, {}, this);
    } else {
        QString title = FeedText(*parsed.document, QStringLiteral("rss/channel/title"));
        // The shared prefix is cut, leaving the part of the title that tells the feeds apart in
        // the narrow list.
        title.remove(QStringLiteral("Zacks Investment Research - "));
        // The row and its m_feeds entry must be added together. A rejected feed adds neither, so
        // rows can differ from positions in CommentaryFeeds: if the second feed fails, the third
        // one takes row 1.
        m_FeedListBox->addItem(title);
        m_feeds.push_back(parsed.document);
    }
    m_ProgressWheel1->setVisible(false);
}

void ReaderWindow::PopulateHeadlinesListBox(const FeedDocument& document)
{
    {
        // Keeps clear() from running HeadlinesListBox_Change, which would replace the item on view
        // with the blank page. The old item therefore stays until a headline is chosen.
        const QSignalBlocker quiet(m_HeadlinesListBox);
        m_HeadlinesListBox->clear();
    }
    // These are plain pointers into the feed shown before, so they are dropped before m_shownFeed
    // changes to the new document.
    m_headlines.clear();
    m_shownFeed = document;
    if (!document)
        return;
    const auto items = FeedQuery(*document, QStringLiteral("rss/channel/item"));
    for (qsizetype i = 0; i <= items.size() - 1; i += 2)
        AddHeadline(items.at(i));
    m_HeadlinesListBox->scrollToTop();
}

void ReaderWindow::AddHeadline(const FeedNode* item)
{
    // An item without a title gets neither a row nor an entry, which keeps the two in step.
    if (!item || !FeedHas(*item, QStringLiteral("title")))
        return;
    QString title = FeedText(*item, QStringLiteral("title"));
    // An apostrophe escaped twice survives the parsing, and the list shows plain text:
    // "Today&amp;#39;s" becomes "Today's".
    title.replace(QStringLiteral("&amp;#39;"), QStringLiteral("'"));
    m_HeadlinesListBox->addItem(title);
    m_headlines.push_back(item);
}

void ReaderWindow::NextHeadline()
{
    const int row = selectedRow(m_HeadlinesListBox);
    // With nothing selected the row is -1, so the first headline is taken; in an empty list -1 <
    // -1 fails and nothing happens. The new selection shows the item through
    // HeadlinesListBox_Change.
    if (row < m_HeadlinesListBox->count() - 1)
        m_HeadlinesListBox->setCurrentRow(row + 1);
}

void ReaderWindow::PrevHeadline()
{
    // Does nothing on the first row or without a selection, so there is no wrap to the end.
    const int row = selectedRow(m_HeadlinesListBox);
    if (row > 0)
        m_HeadlinesListBox->setCurrentRow(row - 1);
}

QString ReaderWindow::ItemPage(const FeedNode* item, const QDate& date)
{
    if (!item)
        return BlankTemplateHtml();
    // In RSS, content:encoded carries the item's full HTML; description, often just a summary, is
    // the fallback.
    const QString bodyPath = FeedHas(*item, QStringLiteral("content:encoded")) ? QStringLiteral("content:encoded")
                                                                                : QStringLiteral("description");
    const QString body = FeedText(*item, bodyPath);
    const QString link = FeedText(*item, QStringLiteral("link"));
    QString page = ItemTemplateHtml();
    page.replace(QStringLiteral("$$$item$$$"), body);
    page.replace(QStringLiteral("$$$link$$$"), link);
    page += QStringLiteral("<p><p><p><p>Report Date: ") + QLocale::system().toString(date, QLocale::ShortFormat) +
            QStringLiteral(" Shown by KVR, copyright 2026 Tavrin Software.");
    return page;
}

void ReaderWindow::ViewItem(const FeedNode* item)
{
    // The date printed on the page is the day of viewing, not a date from the feed item.
    const QString page = ItemPage(item, app().services().clock->today());
    // QSaveFile puts the new page in place only at commit, so the viewer cannot load a
    // half-written one. A write that fails leaves the earlier file standing.
    QSaveFile file(ItemPagePath());
    if (file.open(QIODevice::WriteOnly)) {
        file.write(page.toUtf8());
        file.commit();
    }
    // ItemViewer_CancelLoad lets this one local file through, so both must take the path from
    // ItemPagePath.
    m_ItemViewer->load(QUrl::fromLocalFile(ItemPagePath()));
}
