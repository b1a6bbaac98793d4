#include "web/feedtestwindow.h"

#include "app/app.h"
#include "core/platform/dialogs.h"
#include "core/platform/endpoints.h"
#include "web/viewerpage.h"

#include <QListWidget>
#include <QTextEdit>
#include <QWebEngineView>

Test::Test(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Test"));
    setWindowTitle(QStringLiteral("Untitled"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    resize(726, 690);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    m_FeedListBox = new QListWidget(this);
    m_FeedListBox->setObjectName(QStringLiteral("FeedListBox"));
    m_FeedListBox->setGeometry(25, 30, 658, 11);
    m_FeedListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The screener page is an outside page: scripts off, links to the system browser.
    m_HTMLViewer1 = NewViewer(this, [](const QUrl& url, bool linkClicked) {
        if (!linkClicked) {
            const QString s = url.scheme().toLower();
            return s == QLatin1String("http") || s == QLatin1String("https");
        }
        OpenInBrowser(url);
        return false;
    });
    m_HTMLViewer1->setObjectName(QStringLiteral("HTMLViewer1"));
    m_HTMLViewer1->setGeometry(14, 53, 681, 9);

    m_TextArea1 = new QTextEdit(this);
    m_TextArea1->setObjectName(QStringLiteral("TextArea1"));
    m_TextArea1->setGeometry(33, 77, 662, 454);
    m_TextArea1->setAcceptRichText(false);
    m_TextArea1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    setTabOrder(m_FeedListBox, m_TextArea1);
    HTMLViewer1_Open();
}

Test::~Test()
{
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
    return row >= 0 && size_t(row) < m_feeds.size() ? m_feeds[size_t(row)] : nullptr;
}

void Test::ParseFeed(const QString&, const QString& content)
{
    Dialogs& dialogs = App::instance()->dialogs();
    const FeedParse parsed = ParseFeedText(content);
    if (!parsed.document) {
        dialogs.message(QStringLiteral("An error occurred adding the RSS feed: ") + parsed.error, DialogButton::Ok,
                        DialogButton::Ok, MessageIcon::Warning, {}, this);
        return;
    }
    if (FeedHas(*parsed.document, QStringLiteral("rss/channel/title"))) {
        m_FeedListBox->addItem(FeedText(*parsed.document, QStringLiteral("rss/channel/title")));
        m_feeds.push_back(parsed.document);
    } else {
        dialogs.message(QStringLiteral("The RSS feed does not appear to be well formed."), DialogButton::Ok,
                        DialogButton::Ok, MessageIcon::Warning, {}, this);
    }
    // A document node has no value of its own: the box is empty.
    dialogs.message(QString(), DialogButton::Ok, DialogButton::Ok, MessageIcon::None, {}, this);
}
