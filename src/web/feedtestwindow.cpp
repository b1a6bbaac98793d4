// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/feedtestwindow.h"

#include "app/app.h"
#include "app/menus.h"
#include "platform/dialogs.h"
#include "platform/endpoints.h"
#include "web/viewerpage.h"

#include <QApplication>
#include <QListWidget>
#include <QMenuBar>
#include <QTextEdit>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {
// Runs a window that shows a page's raw text beside a live web page and collects parsed feeds in a
// list. Edit commands are routed by keyboard focus, which this helper tests for a widget or
// anything inside it; a null widget never counts as focused. Received feed text goes through
// ParseFeed, which either adds a list row together with its document or reports the problem in a
// message. The list rows and the stored documents must stay in step, since a row number is the
// only link between them.
bool holdsFocus(const QWidget* w)
{
    const QWidget* f = QApplication::focusWidget();
    return w && f && (f == w || w->isAncestorOf(f));
}
}  // namespace

Test* Test::ShowPage(const QString& page)
{
    // The window has no parent and deletes itself when closed, so the caller must not delete it or
    // count on the pointer after that.
    auto* test = new Test();
    // Set as plain text, so the page's markup shows as characters instead of being rendered.
    test->TextArea1()->setPlainText(page);
    test->show();
    test->raise();
    return test;
}

Test::Test(QWidget* parent) : QMainWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Test"));
    setWindowTitle(QStringLiteral("Untitled"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    m_menus = new WindowMenuBar(Menu(), this);
    auto* c = new QWidget(this);
    setCentralWidget(c);
    // The content is 726 x 690 below the menu bar.
    resize(726, 690 + (menuBar() ? menuBar()->sizeHint().height() : 0));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    m_FeedListBox = new QListWidget(c);
    m_FeedListBox->setObjectName(QStringLiteral("FeedListBox"));
    m_FeedListBox->setAccessibleName(QStringLiteral("Feeds"));
    m_FeedListBox->setGeometry(25, 30, 658, 11);
    m_FeedListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The screener page is an outside page: scripts off, links to the system browser.
    m_HTMLViewer1 = NewViewer(c, [](const QUrl& url, bool linkClicked) {
        // A load that no click started may go on only over http or https. A clicked link is handed
        // to the system browser and refused here, so the viewer stays on its page.
        if (!linkClicked) {
            const QString s = url.scheme().toLower();
            return s == QLatin1String("http") || s == QLatin1String("https");
        }
        OpenInBrowser(url);
        return false;
    });
    m_HTMLViewer1->setObjectName(QStringLiteral("HTMLViewer1"));
    m_HTMLViewer1->setGeometry(14, 53, 681, 9);

    m_TextArea1 = new QTextEdit(c);
    m_TextArea1->setObjectName(QStringLiteral("TextArea1"));
    m_TextArea1->setAccessibleName(QStringLiteral("Page text"));
    m_TextArea1->setGeometry(33, 77, 662, 454);
    // Pasted text loses its formatting, which keeps the area a view of raw text.
    m_TextArea1->setAcceptRichText(false);
    m_TextArea1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    setTabOrder(m_FeedListBox, m_TextArea1);
    bindEditCommands();
    // Comes last because it loads into the viewer created above.
    HTMLViewer1_Open();
}

void Test::bindEditCommands()
{
    // The viewer answers with its own actions, the text area with its own editing.
    const struct {
        const char* item;
        QWebEnginePage::WebAction viewer;
        void (*text)(QTextEdit*);
    } edits[] = {
        {"EditCut", QWebEnginePage::Cut, [](QTextEdit* t) { t->cut(); }},
        {"EditCopy", QWebEnginePage::Copy, [](QTextEdit* t) { t->copy(); }},
        {"EditPaste", QWebEnginePage::Paste, [](QTextEdit* t) { t->paste(); }},
        {"EditClear", QWebEnginePage::NoWebAction, [](QTextEdit* t) { t->textCursor().removeSelectedText(); }},
        {"EditSelectAll", QWebEnginePage::SelectAll, [](QTextEdit* t) { t->selectAll(); }},
    };
    for (const auto& e : edits)
        m_menus->bind(QString::fromLatin1(e.item), [this, e] {
            // Focus is looked up when the command runs, not when it is bound, so one menu item
            // serves both widgets. The table entry is captured by copy, as the table itself is
            // gone once this method returns.
            if (holdsFocus(m_TextArea1)) {
                e.text(m_TextArea1);
                return true;
            }
            if (holdsFocus(m_HTMLViewer1)) {
                // The viewer has no action for Clear: the command then does nothing but still
                // counts as handled. False is returned only when neither widget has the focus.
                if (e.viewer != QWebEnginePage::NoWebAction)
                    m_HTMLViewer1->page()->triggerAction(e.viewer);
                return true;
            }
            return false;
        });
    // Clear has something to remove only where text is selected.
    m_menus->setEnabler([this](WindowMenuBar& bar) {
        bar.enable(QStringLiteral("EditClear"), holdsFocus(m_TextArea1) && m_TextArea1->textCursor().hasSelection());
    });
}

Test::~Test()
{
    // Deleted while this object's own members still exist, ahead of the other child widgets, which
    // the base class destroys later.
    delete m_HTMLViewer1;
    m_HTMLViewer1 = nullptr;
}

QUrl Test::ScreenerURL()
{
    return ServicePageURL(QStringLiteral("ZacksSite"), QStringLiteral("http://www.zacks.com"),
                          QStringLiteral("/stock/screener/stock-screener.php?type=SS"));
}

void Test::HTMLViewer1_Open()
{
    m_HTMLViewer1->load(ScreenerURL());
}

void Test::FeedgetterSocket_PageReceived(const QString& url, const QString& content)
{
    ParseFeed(url, content);
}

FeedDocument Test::FeedOfRow(int row) const
{
    // The sign is tested before the cast, since -1 would turn into a huge index. A row outside the
    // list gives a null document.
    return row >= 0 && size_t(row) < m_feeds.size() ? m_feeds[size_t(row)] : nullptr;
}

void Test::ParseFeed(const QString&, const QString& content)
{
    Dialogs& dialogs = App::instance()->dialogs();
    const FeedParse parsed = ParseFeedText(content);
    // Text that could not be parsed adds no row and ends here, after a single message.
    if (!parsed.document) {
        dialogs.message(QStringLiteral("An error occurred adding the RSS feed: ") + parsed.error, DialogButton::Ok,
                        DialogButton::Ok, MessageIcon::Warning, {}, this);
        return;
    }
    // The test is for the title element, not for its text, so a channel with an empty title still
    // gets a row, with an empty label.
    if (FeedHas(*parsed.document, QStringLiteral("rss/channel/title"))) {
        m_FeedListBox->addItem(FeedText(*parsed.document, QStringLiteral("rss/channel/title")));
        // Pushed right after the row is added, so that row n of the list matches m_feeds[n], as
        // FeedOfRow expects.
        m_feeds.push_back(parsed.document);
    } else {
        // Reached by well-formed XML of another shape, for example a document whose root element
        // is "feed" instead of "rss".
        dialogs.message(QStringLiteral("The RSS feed does not appear to be well formed."), DialogButton::Ok,
                        DialogButton::Ok, MessageIcon::Warning, {}, this);
    }
    // A document node has no value of its own: the box is empty.
    dialogs.message(QString(), DialogButton::Ok, DialogButton::Ok, MessageIcon::None, {}, this);
}
