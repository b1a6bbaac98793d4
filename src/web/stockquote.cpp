// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/stockquote.h"

#include "app/app.h"
#include "controls/form/formfonts.h"
#include "controls/kinds/progresswheel.h"
#include "platform/endpoints.h"
#include "platform/webclient.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace {
// Fetches a quote page for a typed ticker and cuts the price and the 52-week range out of its HTML
// by plain text search. One window serves all callers: instance() finds it through g_open, which
// turns null by itself once the window is deleted. PushButton1_Action clears the fields, shows the
// wheel and sends the request; an answered reply goes to TCPSocket1_PageReceived, which fills the
// fields through PriceOf and RangeOf and hides the wheel. Separately, a timer takes the connection
// note away.
QPointer<StockQuote> g_open;

// The key of this window's request at the web client. The get and the abort must use the same one,
// or closing would not stop the fetch.
const QString kSocket = QStringLiteral("StockQuote.TCPSocket1");

template <typename T> T* place(T* w, int left, int top, int width, int height, int points)
{
    w->setGeometry(left, top, width, height);
    w->setFont(FormFont(nullptr, points));
    return w;
}

QLineEdit* field(QWidget* parent, int left, int top, int width)
{
    return place(new QLineEdit(parent), left, top, width, 22, 12);
}

QLabel* heading(QWidget* parent, const QString& text, int left, int width)
{
    auto* l = place(new QLabel(text, parent), left, -1, width, 20, 10);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return l;
}
}  // namespace

StockQuote* StockQuote::instance()
{
    if (!g_open)
        g_open = new StockQuote();
    return g_open;
}

StockQuote::StockQuote()
    : QWidget(nullptr, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);   // closing discards the fields and any request
    setWindowTitle(QStringLiteral("Stock Quote Tool"));
    setFixedSize(422, 102);

    m_ticker = field(this, 63, 20, 67);
    m_QuoteText = field(this, 142, 20, 113);
    m_PushButton1 = place(new QPushButton(QStringLiteral("Fetch"), this), 63, 51, 69, 20, 12);
    m_PushButton1->setAutoDefault(false);
    m_progresswheel1 = new ProgressWheel(this);
    m_progresswheel1->setGeometry(35, 23, 16, 16);
    m_progresswheel1->hide();
    auto* note = place(new QLabel(QStringLiteral("Stock quotes are delayed.\r\nThe accuracy of the quotes are not verified."), this),
                       155, 46, 260, 28, 10);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    heading(this, QStringLiteral("Symbol"), 52, 100);
    heading(this, QStringLiteral("Delayed Quote"), 147, 100);
    m_efYrRange = field(this, 267, 20, 135);
    heading(this, QStringLiteral("52 Week Range"), 288, 100);
    m_stInternetRqd = place(new QLabel(QStringLiteral("Internet Connection Required"), this), 26, 82, 370, 15, 12);
    m_stInternetRqd->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_stInternetRqd->setStyleSheet(QStringLiteral("color: #4CA821;"));

    // The names the tests find the controls by, and what a screen reader says of each: the
    // heading above a field is no label Qt knows of.
    const std::pair<QWidget*, const char*> names[] = {
        {m_ticker, "ticker"}, {m_QuoteText, "QuoteText"}, {m_PushButton1, "PushButton1"},
        {m_progresswheel1, "progresswheel1"}, {m_efYrRange, "efYrRange"}, {m_stInternetRqd, "stInternetRqd"},
    };
    for (const auto& [w, name] : names)
        w->setObjectName(QString::fromLatin1(name));
    m_ticker->setAccessibleName(QStringLiteral("Symbol"));
    m_QuoteText->setAccessibleName(QStringLiteral("Delayed Quote"));
    m_efYrRange->setAccessibleName(QStringLiteral("52 Week Range"));
    m_progresswheel1->setAccessibleName(QStringLiteral("Fetching the quote"));

    // Each call links just one pair, so the calls must keep this order to give the chain ticker,
    // quote, button, range.
    setTabOrder(m_ticker, m_QuoteText);
    setTabOrder(m_QuoteText, m_PushButton1);
    setTabOrder(m_PushButton1, m_efYrRange);

    connect(m_PushButton1, &QPushButton::clicked, this, &StockQuote::PushButton1_Action);
    m_Timer1 = new QTimer(this);
    // Leaves the connection note up for three seconds. The timer keeps repeating, but hiding a
    // hidden label changes nothing.
    m_Timer1->setInterval(3000);
    connect(m_Timer1, &QTimer::timeout, this, &StockQuote::Timer1_Action);
    m_Timer1->start();
}

StockQuote::~StockQuote()
{
    // Tested for null so that the window can also be destroyed when there is no App.
    if (App* app = App::instance())
        app->services().web->abort(kSocket);
}

void StockQuote::PushButton1_Action()
{
    m_QuoteText->setText(QString());
    m_efYrRange->setText(QString());
    m_progresswheel1->show();

    // The ticker goes behind "s=" as typed; only what would change the query (&, #, +, ...)
    // is percent-encoded.
    QUrl url = App::instance()->services().endpoints->url(QStringLiteral("QuotePageService"));
    // One trailing slash is dropped so that adding "/q" does not double it: "/" gives "/q", and
    // "/finance/" gives "/finance/q".
    QString path = url.path();
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/q"));
    // The text is already encoded, so strict mode takes it as it stands: "A&B" is sent as
    // "s=A%26B". An empty ticker still sends "s=".
    url.setQuery(QStringLiteral("s=") + QString::fromLatin1(QUrl::toPercentEncoding(m_ticker->text())),
                 QUrl::StrictMode);
    App::instance()->services().web->get(kSocket, url, this, [this](const WebReply& reply) {
        // A failed or superseded request leaves the fields and the wheel as they are.
        if (reply.answered())
            TCPSocket1_PageReceived(QString::fromUtf8(reply.body));
    });
}

std::optional<QString> StockQuote::PriceOf(const QString& page)
{
    static const QString open = QStringLiteral("<big><b>");
    const qsizetype from = page.indexOf(open, 0, Qt::CaseInsensitive);
    const qsizetype to = page.indexOf(QStringLiteral("</b></big>"), 0, Qt::CaseInsensitive);
    // A closing marker inside or before the opening one leaves no price either.
    if (from < 0 || to < 0 || to < from + open.size())
        return std::nullopt;
    // In "<big><b>12.34</b></big>" from is 0, the opening marker has 8 characters and to is 13, so
    // 5 characters from position 8 are the price. Markers with nothing between them give an empty
    // price, not "none".
    return page.mid(from + open.size(), to - from - open.size());
}

QString StockQuote::RangeOf(const QString& page)
{
    const qsizetype at = page.indexOf(QStringLiteral("52wk Range"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    // The offset counts from the start of the label, so it depends on the exact markup between
    // label and value. The closing "</td>" must lie wholly within the 25 characters, which limits
    // the range text to 20. On a page that ends too early the piece is empty, and so is the
    // result.
    const QString piece = page.mid(at + 44, 25);
    const qsizetype end = piece.indexOf(QStringLiteral("</td>"), 0, Qt::CaseInsensitive);
    return end < 0 ? QString() : piece.left(end);
}

void StockQuote::TCPSocket1_PageReceived(const QString& page)
{
    // Without a price the range is not looked for; its field stays empty because
    // PushButton1_Action cleared it.
    if (const auto price = PriceOf(page)) {
        m_QuoteText->setText(*price);
        m_efYrRange->setText(RangeOf(page));
    } else {
        m_QuoteText->setText(QStringLiteral("Quote not found"));
    }
    m_progresswheel1->hide();
}

void StockQuote::Timer1_Action()
{
    m_stInternetRqd->hide();
}
