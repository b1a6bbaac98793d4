// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/newsmenu.h"

#include "platform/endpoints.h"

// Holds the fixed rows of the two menus and turns a chosen row into an address. A caption goes
// through FindMenuPage to its table row, and MenuPageURL adds the ticker where the row takes one
// and has SiteURL join the result to the site's address. The tables are built on first use and
// stay unchanged until the program ends, so a row pointer found in them stays valid.
const char* const kDataMenuExtraRows = "Tavrin Software";

const std::vector<WebMenuPage>& NewsMenuPages()
{
    static const std::vector<WebMenuPage> pages = {
        {QStringLiteral("CNBC"), QStringLiteral("NewsCnbc"), QStringLiteral("/")},
        {QStringLiteral("CNN Money"), QStringLiteral("NewsCnnMoney"), QString()},
        {QStringLiteral("Forbes"), QStringLiteral("NewsForbes"), QString()},
        {QStringLiteral("Forbes Video"), QStringLiteral("NewsForbes"), QStringLiteral("/video")},
        {QStringLiteral("Investor Guide"), QStringLiteral("NewsInvestorGuide"), QString()},
        {QStringLiteral("Investors.com"), QStringLiteral("NewsInvestorsCom"), QString()},
        {QStringLiteral("Investopedia"), QStringLiteral("NewsInvestopedia"), QStringLiteral("/")},
        {QStringLiteral("MarketWatch News"), QStringLiteral("NewsMarketWatch"), QStringLiteral("/tools/quotes/news.asp?symb="), true},
        {QStringLiteral("Market Indices"), QStringLiteral("NewsCnnMoney"), QStringLiteral("/data/markets/dow/")},
        {QStringLiteral("NASDAQ"), QStringLiteral("NewsNasdaqQuotes"), QStringLiteral("/asp/SummaryQuote_new.asp?symbol="), true},
        {QStringLiteral("Reuters Stocks"), QStringLiteral("NewsReuters"), QStringLiteral("/finance")},
        {QStringLiteral("Seeking Alpha"), QStringLiteral("NewsSeekingAlpha"), QString()},
        {QStringLiteral("USAToday Money"), QStringLiteral("NewsUsaToday"), QStringLiteral("/money/default.htm")},
        {QStringLiteral("Value Line Dow 30"), QStringLiteral("NewsValueLine"), QStringLiteral("/dow30/index.aspx")},
    };
    return pages;
}

const std::vector<WebMenuPage>& DataMenuPages()
{
    static const std::vector<WebMenuPage> pages = {
        {QStringLiteral("Motley Fool"), QStringLiteral("ResearchMotleyFoolQuotes"), QStringLiteral("/summary.aspx?s="), true},
        {QStringLiteral("Finviz Screening"), QStringLiteral("ResearchFinviz"), QStringLiteral("/screener.ashx")},
        {QStringLiteral("Tavrin Software"), QStringLiteral("BrowserMakerHome"), QString()},
    };
    return pages;
}

QStringList DataMenuFirstRows()
{
    // These captions must match those in DataMenuPages, or FindMenuPage returns null for the row.
    return {QStringLiteral("Motley Fool"), QStringLiteral("Finviz Screening")};
}

const WebMenuPage* FindMenuPage(const std::vector<WebMenuPage>& pages, const QString& caption)
{
    // The result points into `pages`, so the caller's vector must outlive it.
    for (const WebMenuPage& page : pages)
        if (page.caption.compare(caption, Qt::CaseInsensitive) == 0)
            return &page;
    return nullptr;
}

QUrl SiteURL(const Endpoints& endpoints, const QString& key, const QString& pathAndQuery)
{
    QUrl u = endpoints.url(key);
    // "/tools/quotes/news.asp?symb=IBM" splits at index 22: the first 22 characters extend the
    // path and "symb=IBM" becomes the query.
    const qsizetype q = pathAndQuery.indexOf(QLatin1Char('?'));
    QString basePath = u.path();
    // One of two meeting slashes is dropped: "/" and "/video" give "/video", not "//video".
    if (basePath.endsWith(QLatin1Char('/')) && pathAndQuery.startsWith(QLatin1Char('/')))
        basePath.chop(1);
    u.setPath(basePath + (q < 0 ? pathAndQuery : pathAndQuery.left(q)));
    if (q >= 0)
        u.setQuery(pathAndQuery.mid(q + 1), QUrl::TolerantMode);
    return u;
}

QUrl MenuPageURL(const WebMenuPage& page, const Endpoints& endpoints, const QString& ticker)
{
    QString tail = page.pathAndQuery;
    // Encoded before joining, so a reserved character stays part of the ticker: "A&B" becomes
    // "A%26B" and starts no second parameter.
    if (page.takesTicker)
        tail += QString::fromLatin1(QUrl::toPercentEncoding(ticker));
    return SiteURL(endpoints, page.endpoint, tail);
}
