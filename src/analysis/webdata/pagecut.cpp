// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/webdata/pagecut.h"

#include "app/app.h"
#include "platform/endpoints.h"

#include <algorithm>

namespace pagecut {

QUrl serviceUrl(const QString& service, const QString& path, const QString& query)
{
    App* app = App::instance();
    if (!app || !app->services().endpoints)
        return {};
    QUrl url = app->services().endpoints->url(service);
    if (url.isEmpty())
        return {};
    // The base is read in encoded form to match `path`, and loses its trailing slashes because the
    // callers' paths begin with one: "/api/" and "/1.0/stock" give "/api/1.0/stock".
    QString base = url.path(QUrl::FullyEncoded);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // Tolerant mode keeps the percent codes that encoded() made. The default decoded mode would
    // encode their percent signs again and turn "%2F" into "%252F".
    url.setPath(base + path, QUrl::TolerantMode);
    url.setQuery(query, QUrl::StrictMode);
    return url;
}

QString encoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

std::optional<QString> pageText(const QByteArray& body, qsizetype maxBytes)
{
    // The size is tested before the conversion, so an oversized reply is never copied into text. A
    // body of exactly `maxBytes` still passes.
    if (body.size() > maxBytes)
        return std::nullopt;
    return QString::fromUtf8(body);
}

// `offset` counts from the marker's first character, so it has to include the marker's own length:
// offset 19 with the 17 characters of "description__text" also skips the two characters after it.
// When the marker is found but the offset leads past the end of the page, the result is an empty
// text, not nullopt.
std::optional<QString> cutAfter(const QString& page, const QString& marker, int offset, int length)
{
    const qsizetype at = page.indexOf(marker, 0, Qt::CaseInsensitive);
    if (at < 0 || offset < 0 || length < 0)
        return std::nullopt;
    return page.mid(at + offset, length);
}

QString before(const QString& text, const QString& end)
{
    const qsizetype at = text.indexOf(end, 0, Qt::CaseInsensitive);
    return at < 0 ? text : text.left(at);
}

// Empty pieces count, so "a,,c" has "c" as piece 3. For piece 2 of "2017-12-29,55.1,54" the loop
// moves `start` to 11, the next comma stands at 15, and the four characters between are "55.1".
// The last piece has no separator behind it and runs to the end.
QString field(const QString& text, QChar separator, int k)
{
    if (k < 1)
        return {};
    qsizetype start = 0;
    for (int piece = 1; piece < k; ++piece) {
        const qsizetype next = text.indexOf(separator, start);
        if (next < 0)
            return {};
        start = next + 1;
    }
    const qsizetype end = text.indexOf(separator, start);
    return text.mid(start, end < 0 ? -1 : end - start);
}

bool startsWithNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    if (i < text.size() && text.at(i) == QLatin1Char('.'))
        ++i;
    // isDigit also accepts the digits of other scripts, hence the ASCII limit. " -.5" passes; "-"
    // and "+-5" do not.
    return i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128;
}

namespace {

// Longest reference body read after "&" ("#x10FFFF" and the names fit).
constexpr int kMaxReference = 8;

// The code point of a numeric reference body ("#8217", "#x2019"); 0 when it is none.
char32_t codePointOf(const QString& body)
{
    if (body.size() < 2 || body.at(0) != QLatin1Char('#'))
        return 0;
    const bool hex = body.at(1) == QLatin1Char('x') || body.at(1) == QLatin1Char('X');
    const qsizetype first = hex ? 2 : 1;
    if (first >= body.size())
        return 0;
    // A code point, not a figure: digits accumulate up to the top of Unicode.
    char32_t value = 0;
    for (qsizetype i = first; i < body.size(); ++i) {
        const char16_t c = body.at(i).unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        // One foreign character voids the whole reference: "#12a" is not read as 12.
        if (digit < 0)
            return 0;
        value = value * (hex ? 16 : 10) + char32_t(digit);
        // Testing after every digit also prevents overflow: the value is at most 0x10FFFF before
        // the next multiplication by 16, which fits in 32 bits.
        if (value > 0x10FFFF)
            return 0;
    }
    return value;
}

bool acceptable(char32_t c)
{
    if (c == U'\t' || c == U'\n' || c == U'\r')
        return true;
    if (c < 0x20 || (c >= 0x7F && c < 0xA0))
        return false;
    return !(c >= 0xD800 && c <= 0xDFFF) && c <= 0x10FFFF;
}

std::optional<QString> decoded(const QString& body)
{
    static const std::pair<const char*, char16_t> named[] = {
        {"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"quot", u'"'}, {"apos", u'\''}, {"nbsp", u'\u00A0'},
    };
    for (const auto& [name, c] : named)
        if (body.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QString(QChar(c));
    const char32_t cp = codePointOf(body);
    // Zero means both "not numeric" and "&#0;"; either way the caller leaves the text as written.
    if (!cp || !acceptable(cp))
        return std::nullopt;
    if (cp == 0x2019)
        return QStringLiteral("'");
    // A code point above U+FFFF becomes two QChars here, which a plain QChar could not hold.
    return QString::fromUcs4(&cp, 1);
}

} // namespace

// Decoded text goes straight to `out` and is not scanned again. For "&amp;lt;" the first reference
// gives "&" and `i` moves to 5, then "lt;" is copied, so the result is "&lt;" and not "<".
QString decodeReferences(const QString& text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('&')) {
            // Only a reference's length is searched, so a page of "&" stays one pass.
            qsizetype semi = -1;
            // The semicolon may stand at most nine places after the "&": "&#x10FFFF;" has a body
            // of eight characters and just fits. The minimum keeps the search inside the text.
            const qsizetype last = std::min<qsizetype>(text.size() - 1, i + 1 + kMaxReference);
            for (qsizetype j = i + 1; j <= last; ++j)
                if (text.at(j) == QLatin1Char(';')) {
                    semi = j;
                    break;
                }
            // This rules out both a missing semicolon (-1) and the empty body of "&;".
            if (semi > i + 1) {
                if (const std::optional<QString> d = decoded(text.mid(i + 1, semi - i - 1))) {
                    out += *d;
                    i = semi + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace pagecut
