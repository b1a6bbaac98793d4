// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/endpoints.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>

namespace {
// Filter for the URLs loadOverrides reads. A bare host name without a scheme is refused, because
// QUrl parses it as a path and leaves scheme and host empty.
bool isWebUrl(const QUrl& u)
{
    const QString s = u.scheme().toLower();
    return u.isValid() && !u.host().isEmpty() && (s == QLatin1String("http") || s == QLatin1String("https"));
}
}  // namespace

// Builds a new map on each call. Changes made through set, pointAllAt or loadOverrides live in
// m_urls and do not show here.
QMap<QString, QString> Endpoints::defaults()
{
    // Scheme and host (and a leading path where a service has one) of each outside service; the
    // code that calls a service appends its own path and query.
    return {
        {QStringLiteral("QuoteCsvService"), QStringLiteral("http://download.finance.yahoo.com")},
        {QStringLiteral("FinvizQuotePage"), QStringLiteral("http://finviz.com")},
        {QStringLiteral("IexStockApi"), QStringLiteral("https://api.iextrading.com")},
        {QStringLiteral("FinancialsPageService"), QStringLiteral("http://www.gurufocus.com")},
        {QStringLiteral("StatementPageService"), QStringLiteral("https://www.marketwatch.com")},
        {QStringLiteral("PriceHistoryService"), QStringLiteral("https://www.quandl.com")},
        {QStringLiteral("CompanySummaryPage"), QStringLiteral("https://finance.yahoo.com")},
        {QStringLiteral("ProfilePageService"), QStringLiteral("https://www.marketwatch.com")},
        {QStringLiteral("QuotePageService"), QStringLiteral("http://finance.yahoo.com")},
        {QStringLiteral("AuCompanyPage"), QStringLiteral("http://www.asx.com.au")},
        {QStringLiteral("AuPriceCsv"), QStringLiteral("https://www.asx.com.au")},
        {QStringLiteral("StockCentralFeed"), QStringLiteral("https://www.stockcentral.com")},
        {QStringLiteral("MemberSsgService"), QStringLiteral("https://www.betterinvesting.org")},
        {QStringLiteral("CorvaneSsgService"), QStringLiteral("https://www.corvane.com")},
        {QStringLiteral("CorvaneWebsite"), QStringLiteral("https://www.corvane.com")},
        {QStringLiteral("MakerWebsite"), QStringLiteral("https://www.tavrinsoftware.com")},
        {QStringLiteral("UpdateDocument"), QStringLiteral("https://www.tavrinsoftware.com")},
        // The web browser window: its start page, chart page, news sites and research pages.
        {QStringLiteral("BrowserStartPage"), QStringLiteral("http://www.tavrinsoftware.com/blog")},
        {QStringLiteral("BrowserMakerHome"), QStringLiteral("http://www.tavrinsoftware.com")},
        {QStringLiteral("BigChartsSite"), QStringLiteral("https://bigcharts.marketwatch.com")},
        {QStringLiteral("ZacksFeeds"), QStringLiteral("http://www.zacks.com")},
        {QStringLiteral("ZacksSite"), QStringLiteral("http://www.zacks.com")},
        {QStringLiteral("NewsCnbc"), QStringLiteral("http://www.cnbc.com")},
        {QStringLiteral("NewsCnnMoney"), QStringLiteral("http://money.cnn.com")},
        {QStringLiteral("NewsForbes"), QStringLiteral("http://www.forbes.com")},
        {QStringLiteral("NewsInvestorGuide"), QStringLiteral("http://www.investorguide.com")},
        {QStringLiteral("NewsInvestorsCom"), QStringLiteral("http://www.investors.com")},
        {QStringLiteral("NewsInvestopedia"), QStringLiteral("http://www.investopedia.com")},
        {QStringLiteral("NewsMarketWatch"), QStringLiteral("http://www.marketwatch.com")},
        {QStringLiteral("NewsNasdaqQuotes"), QStringLiteral("http://quotes.nasdaq.com")},
        {QStringLiteral("NewsReuters"), QStringLiteral("http://www.reuters.com")},
        {QStringLiteral("NewsSeekingAlpha"), QStringLiteral("https://seekingalpha.com")},
        {QStringLiteral("NewsUsaToday"), QStringLiteral("http://www.usatoday.com")},
        {QStringLiteral("NewsValueLine"), QStringLiteral("http://www.valueline.com")},
        {QStringLiteral("ResearchMotleyFoolQuotes"), QStringLiteral("http://quotes.fool.com")},
        {QStringLiteral("ResearchFinviz"), QStringLiteral("http://finviz.com")},
    };
}

// A name listed here must not also be an endpoint key: loadOverrides looks among the service keys
// first, so an override of that endpoint would never reach m_urls.
QMap<QString, QString> Endpoints::serviceKeyDefaults()
{
    return {
        {QStringLiteral("FeedClientKey"), QStringLiteral("qm3rbWNP")},
        {QStringLiteral("MemberFetchKey"), QStringLiteral("RT47kpd")},
    };
}

Endpoints::Endpoints()
    : m_keys(serviceKeyDefaults())
{
    // The named copy is needed: begin() and end() taken from two calls of defaults() would belong
    // to different maps.
    const auto d = defaults();
    for (auto it = d.begin(); it != d.end(); ++it)
        m_urls.insert(it.key(), QUrl(it.value()));
}

QString Endpoints::serviceKey(const QString& name) const { return m_keys.value(name); }
// A name new to m_keys is added, and loadOverrides then takes that name's text without a URL
// check.
void Endpoints::setServiceKey(const QString& name, const QString& value) { m_keys.insert(name, value); }

QString Endpoints::overridesFile()
{
    // The generic location has no folder of the program's own, so the file lies directly in the
    // user's configuration folder.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/KVR3 services.ini");
}

QUrl Endpoints::url(const QString& key) const { return m_urls.value(key); }
// FullyEncoded percent-encodes spaces and non-ASCII characters. An unknown key gives an empty
// string.
QString Endpoints::text(const QString& key) const { return m_urls.value(key).toString(QUrl::FullyEncoded); }
// Takes any URL unchecked and adds unknown keys; only loadOverrides applies isWebUrl.
void Endpoints::set(const QString& key, const QUrl& url) { m_urls.insert(key, url); }
bool Endpoints::has(const QString& key) const { return m_urls.contains(key); }
QStringList Endpoints::keys() const { return m_urls.keys(); }

// Works on the current URLs, not the defaults, so overrides keep their paths too. A second call
// with a base that has a path puts that path in front of the one added before.
void Endpoints::pointAllAt(const QUrl& base)
{
    for (auto it = m_urls.begin(); it != m_urls.end(); ++it) {
        // Starting from a copy of base takes its scheme, host, port and any query; a query in the
        // stored URL is dropped.
        QUrl u = base;
        QString path = base.path();
        // A stored path starts with its own slash, so one is cut here: /t/ and /blog give /t/blog.
        // A stored URL without a path ends up at /t.
        if (path.endsWith(QLatin1Char('/')))
            path.chop(1);
        u.setPath(path + it.value().path());
        it.value() = u;
    }
}

int Endpoints::loadOverrides(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = f.readAll();
    f.close();

    // Entries are collected first and applied only after the whole file has parsed, so a return of
    // -1 leaves both maps unchanged.
    QMap<QString, QString> pairs;
    // The first byte that is not white space picks the format: a brace means JSON, anything else
    // is read as INI.
    if (data.trimmed().startsWith('{')) {
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(data, &err);
        if (err.error != QJsonParseError::NoError || !doc.isObject())
            return -1;
        const QJsonObject o = doc.object();
        // Values that are not strings are skipped and do not fail the file.
        for (auto it = o.begin(); it != o.end(); ++it)
            if (it.value().isString())
                pairs.insert(it.key(), it.value().toString());
    } else {
        QSettings ini(path, QSettings::IniFormat);
        if (ini.status() != QSettings::NoError)
            return -1;
        // Lines above any section heading come back without a prefix, which is how plain "key=url"
        // files work.
        for (const QString& k : ini.allKeys()) {
            QString key = k;
            // The prefix is 10 characters long with its slash: Endpoints/NewsCnbc becomes
            // NewsCnbc.
            if (key.startsWith(QLatin1String("Endpoints/"), Qt::CaseInsensitive))
                key = key.mid(10);
            else if (key.contains(QLatin1Char('/')))
                continue;  // other sections are not ours
            // The value is looked up under the full name k, not the shortened one. If a name
            // stands both bare and under the section, the later one in allKeys() wins.
            pairs.insert(key, ini.value(k).toString());
        }
    }

    int taken = 0;
    for (auto it = pairs.begin(); it != pairs.end(); ++it) {
        if (m_keys.contains(it.key())) {
            // An empty value is taken as well and blanks the key.
            m_keys.insert(it.key(), it.value().trimmed());
            ++taken;
            continue;
        }
        // A refused entry keeps the URL that was in force and is not counted. An unknown name with
        // a valid web URL is added and counted.
        const QUrl u(it.value().trimmed());
        if (it.key().isEmpty() || !isWebUrl(u))
            continue;
        m_urls.insert(it.key(), u);
        ++taken;
    }
    // Zero means the file was read but held nothing usable, unlike -1 for a file that failed.
    return taken;
}
