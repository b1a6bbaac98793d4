// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/urlopener.h"

#include <QDesktopServices>
#include <QUrlQuery>

// Decides which URLs may leave the program, builds mailto URLs and passes accepted ones to the
// desktop. mail() goes through the virtual open(), so a subclass sees mail and web links alike.
UrlOpener::~UrlOpener() = default;

bool UrlOpener::allowed(const QUrl& url)
{
    if (!url.isValid() || url.isEmpty())
        return false;
    const QString s = url.scheme().toLower();
    // A mailto URL has no host; its address is the path, so "mailto:?subject=x" is refused.
    if (s == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (s == QLatin1String("http") || s == QLatin1String("https")) && !url.host().isEmpty();
}

QUrl UrlOpener::mailUrl(const QString& to, const QString& subject, const QString& body)
{
    QUrl u;
    u.setScheme(QStringLiteral("mailto"));
    u.setPath(to);
    QUrlQuery q;
    // Fully encoded so that "&", "=" and "+" in the texts stay text.
    if (!subject.isEmpty())
        q.addQueryItem(QStringLiteral("subject"), QString::fromLatin1(QUrl::toPercentEncoding(subject)));
    if (!body.isEmpty())
        q.addQueryItem(QStringLiteral("body"), QString::fromLatin1(QUrl::toPercentEncoding(body)));
    // With neither subject nor body no query is set. A subject "a&b" gives "subject=a%26b".
    if (!q.isEmpty())
        u.setQuery(q.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return u;
}

bool UrlOpener::mail(const QString& to, const QString& subject, const QString& body)
{
    return open(mailUrl(to, subject, body));
}

bool SystemUrlOpener::open(const QUrl& url)
{
    if (!allowed(url))
        return false;
    return QDesktopServices::openUrl(url);
}
