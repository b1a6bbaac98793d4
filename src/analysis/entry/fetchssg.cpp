// SPDX-License-Identifier: GPL-3.0-or-later
// "Fetch SSG": sends the data feed's record and profile requests, or reads the record file of
// the ticker from the record folder.
#include "analysis/entry/fetchssg.h"

#include "engine/conversions/convsupport.h"
#include "engine/evaluation/formview.h"
#include "engine/record/recordfile.h"
#include "engine/record/servicereply.h"
#include "engine/record/ssgrecord.h"
#include "app/app.h"
#include "app/savedlocation.h"
#include "controls/form/formbuilder.h"
#include "engine/core/numtext.h"
#include "platform/dialogs.h"
#include "platform/endpoints.h"
#include "platform/webclient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QPushButton>
#include <QUrl>

using convsupport::call;

namespace {

const QString kTicker = QStringLiteral("efTickerSymbol");
const QString kWheel = QStringLiteral("progresswheel2");

void tell(const FetchSsgContext& g, const QString& text)
{
    App::instance()->dialogs().message(text, DialogButton::Ok, DialogButton::Ok, MessageIcon::None, {}, g.window);
}

// The service's address with `path` (already percent-encoded) after its own path, and the
// query (already percent-encoded).
QUrl serviceUrl(const QString& key, const QString& path, const QString& query = {})
{
    QUrl url = App::instance()->services().endpoints->url(key);
    QString base = url.path(QUrl::FullyEncoded);
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + path, QUrl::TolerantMode);
    if (!query.isEmpty())
        url.setQuery(query, QUrl::TolerantMode);
    return url;
}

QString encoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// Stops the wheel and tells `text`: every fetch that ends here says why.
void stop(const FetchSsgContext& g, const QString& text)
{
    g.form.setVisible(kWheel, false);
    tell(g, text);
}

// Whether the record shown may be replaced; the wheel stops when it stays.
bool mayReplace(const FetchSsgContext& g)
{
    if (!g.MayReplaceRecord || g.MayReplaceRecord())
        return true;
    g.form.setVisible(kWheel, false);
    return false;
}

void fetchFromFeed(FetchSsgContext& g, const App& a, const QString& ticker)
{
    WebRequest record = StockCentralRecordRequest(a.email2, a.password2, ticker);
    if (!MayCarrySecret(record.url)) {
        stop(g, InsecureFeedText());
        return;
    }
    if (!mayReplace(g) || !g.send)
        return;
    // The library's roads wait as long and take no more: a stalled, cut or endless answer ends
    // in the socket's error event.
    record.timeoutMs = RecordReplyTimeoutMs();
    record.maxBytes = MaxRecordBytes;
    g.send(QStringLiteral("HttpStockData"), record, QStringLiteral("PageReceived"));
    g.send(QStringLiteral("HTTPDescription"), ProfilePageRequest(ticker), QStringLiteral("ContentReceived"));
}

void fetchFromFolder(FetchSsgContext& g, const App& a, const QString& ticker)
{
    const std::optional<QString> folder = ResolveSavedLocation(a.ssglocation);
    const QString path = folder ? RecordFileInFolder(*folder, ticker) : QString();
    QFile f(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        stop(g, FileNotFoundText());
        return;
    }
    // One byte past the largest record tells a file that is too large.
    const QByteArray bytes = f.read(MaxRecordBytes + 1);
    if (f.error() != QFileDevice::NoError) {
        stop(g, FileNotFoundText());
        return;
    }
    f.close();
    const RecordFileRead check = CheckRecordInput(bytes);
    if (!check.ok()) {
        stop(g, check.refusal);
        return;
    }
    if (!mayReplace(g))
        return;
    // The file is read: the wheel turns on only while the loading refreshes the quote.
    g.form.setVisible(kWheel, false);
    if (g.OpenFile)
        g.OpenFile(check.text);
}

} // namespace

QString AccountMissingText()
{
    return QStringLiteral("You must enter your Data Service account information in Preferences");
}

QString TickerMissingText()
{
    return QStringLiteral("Enter stock ticker symbol before fetching SSG data");
}

QString FileNotFoundText()
{
    return QStringLiteral("File Not Found");
}

QString InsecureFeedText()
{
    return QStringLiteral("The data service is not reached over a secure (https) connection, so your account "
                          "was not sent. Check the data service address.");
}

QString ServiceNotServedText(const QString& service)
{
    const QString elsewhere = QStringLiteral(" Fetch SSG in an analysis window takes records from StockCentral or from "
                                             "a folder of .ssg files; choose one of them in Preferences to fetch here.");
    if (numtext::sameText(service, QStringLiteral("StockCentral")) || numtext::sameText(service, QStringLiteral("Folder")))
        return {};
    if (numtext::sameText(service, QStringLiteral("NAIC")))
        return QStringLiteral("Records of the NAIC data service are fetched in the Stock Library window: type the "
                              "ticker there and press its Fetch SSG.") + elsewhere;
    if (numtext::sameText(service, QStringLiteral("Corvane")))
        return QStringLiteral("Records cannot be fetched from the Corvane data service at this time.") + elsewhere;
    if (numtext::sameText(service, QStringLiteral("Free")))
        return QStringLiteral("Free internet data is chosen in Preferences: Fetch Data fills the record from it.") + elsewhere;
    return QStringLiteral("No data service is chosen in Preferences.") + elsewhere;
}

QString ServiceKey(const QString& name)
{
    if (App* app = App::instance(); app && app->services().endpoints)
        return app->services().endpoints->serviceKey(name);
    return Endpoints::serviceKeyDefaults().value(name);
}

QString FeedClientKey()
{
    return ServiceKey(QStringLiteral("FeedClientKey"));
}

QByteArray FeedUserAgent()
{
    return QByteArrayLiteral("KVRSocket/1.0 (www.tavrinsoftware.com)");
}

WebRequest StockCentralRecordRequest(const QString& user, const QString& password, const QString& ticker)
{
    // Every value is percent-encoded, so an "&" or "=" in a password cannot change the query.
    const QString query = QStringLiteral("username=") + encoded(user) + QStringLiteral("&password=") +
                          encoded(password) + QStringLiteral("&key=") + encoded(FeedClientKey()) +
                          QStringLiteral("&ticker=") + encoded(ticker);
    WebRequest request(serviceUrl(QStringLiteral("StockCentralFeed"), QStringLiteral("/datafeed/download.aspx"), query));
    request.headers.append({QByteArrayLiteral("User-Agent:"), FeedUserAgent()});
    return request;
}

WebRequest ProfilePageRequest(const QString& ticker)
{
    // The ticker is one path segment: a "/" in it is encoded, not a step to another page.
    WebRequest request(
        serviceUrl(QStringLiteral("ProfilePageService"), QStringLiteral("/investing/stock/") + encoded(ticker.toLower())));
    request.method = "Get";
    request.timeoutMs = 60000;
    return request;
}

bool MayCarrySecret(const QUrl& url)
{
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        return true;
    // Plain http only to this machine, where the password never crosses a network.
    const QString host = url.host();
    return url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 &&
           (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback());
}

QString RecordFileInFolder(const QString& folder, const QString& ticker)
{
    if (ticker.isEmpty() || folder.isEmpty() || ticker.contains(QLatin1Char('/')) ||
        ticker.contains(QLatin1Char('\\')) || ticker.contains(QLatin1String("..")))
        return {};
    for (const QChar c : ticker)
        if (c.category() == QChar::Other_Control)
            return {};
    const QDir dir(folder);
    const QString path = dir.filePath(ticker + QStringLiteral(".ssg"));
    // Whatever the name holds, the file lies directly inside the folder.
    if (QFileInfo(path).absoluteDir() != QDir(dir.absolutePath()))
        return {};
    return path;
}

void pbFetchSSG_Action(FetchSsgContext& g)
{
    g.form.setText(QStringLiteral("efDivSupport"), QString());
    // Return no longer presses the button until the window hands the role back.
    if (auto* button = qobject_cast<QPushButton*>(g.button))
        button->setDefault(false);
    call(g.FillPlot);

    App* a = App::instance();
    if (!a)
        return;
    // A service this button does not fetch from gets no account or ticker question, only what
    // to do instead.
    if (const QString notServed = ServiceNotServedText(a->DataService); !notServed.isEmpty()) {
        stop(g, notServed);
        return;
    }
    // A folder of record files needs no account.
    const bool feed = numtext::sameText(a->DataService, QStringLiteral("StockCentral"));
    if (feed && (a->email2.isEmpty() || a->password2.isEmpty()))
        tell(g, AccountMissingText());
    const QString ticker = g.form.text(kTicker);
    if (ticker.trimmed().isEmpty()) {
        tell(g, TickerMissingText());
        return;
    }
    g.form.setVisible(kWheel, true);
    if (feed)
        fetchFromFeed(g, *a, ticker);
    else
        fetchFromFolder(g, *a, ticker);
}

void HttpStockData_Error(FetchSsgContext& g)
{
    g.form.setVisible(kWheel, false);
    tell(g, RecordNoAnswerText());
}

void BindFetchSsgHandlers(FormHandlerTable& host, FetchSsgRunner withContext)
{
    host.add(QStringLiteral("HttpStockData_Error"), [withContext](QObject*, FormEvent&) {
        if (withContext)
            withContext([](FetchSsgContext& g) { HttpStockData_Error(g); });
        return false;
    });
    host.add(QStringLiteral("pbFetchSSG_Action"), [withContext](QObject* control, FormEvent&) {
        if (withContext)
            withContext([control](FetchSsgContext& g) {
                if (!g.button)
                    g.button = control;
                pbFetchSSG_Action(g);
            });
        return false;
    });
}
