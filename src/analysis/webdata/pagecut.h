// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cutting values out of fetched web pages at fixed text markers. Pages come from outside:
// every cut is bounded, a missing marker is reported rather than read from the page's start,
// and character references are decoded in one pass so that no text is decoded twice.
#include "engine/record/recordfile.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

namespace pagecut {

// Larger replies are not pages these readers know; they are dropped whole.
constexpr qsizetype kMaxPageBytes = 8 * 1024 * 1024;

// The page as text, or nothing when the reply is over `maxBytes`.
std::optional<QString> pageText(const QByteArray& body, qsizetype maxBytes = kMaxPageBytes);

// The `length` characters that begin `offset` characters after the first `marker` (letter case
// ignored); nothing when the marker is absent. Shorter near the end of the page.
std::optional<QString> cutAfter(const QString& page, const QString& marker, int offset, int length);

// The text in front of the first `end` (letter case ignored); all of it when there is none.
QString before(const QString& text, const QString& end);

// Piece k (from 1) of `text` split at `separator`; empty when there are fewer pieces.
QString field(const QString& text, QChar separator, int k);

// True when the text (after leading blanks) begins with a number: a digit, or a sign or
// point followed by one. Pieces that do not are not figures and change nothing.
bool startsWithNumber(const QString& text);

// HTML character references decoded: the named ones of running text (amp, lt, gt, quot, apos,
// nbsp) and numeric ones (&#8217; &#x2019;). A reference to a right single quotation mark
// becomes a plain apostrophe. Unknown names, NUL, surrogates, control characters and values
// beyond Unicode stay as written.
QString decodeReferences(const QString& text);

// Every page reader passes what it keeps through the record's one line rule before it
// reaches a field, a cell or the record.
using ::recordLine;

// A service's address from the Endpoints table with an already encoded `path` under its base
// path and an encoded query; empty when the service is unknown or no application runs.
QUrl serviceUrl(const QString& service, const QString& path, const QString& query);
// A value percent-encoded for a path piece or a query value ("/", "?", "&" and ":" included).
QString encoded(const QString& value);

} // namespace pagecut
