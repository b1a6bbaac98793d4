// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// RSS feeds read into a small element tree: parsing checks that the text is well-formed XML
// (no DTD, so no entity can reach outside the text), and elements are found by slash-separated
// paths of qualified names ("rss/channel/item", "content:encoded").
#include <QList>
#include <QString>
#include <memory>

struct FeedNode {
    QString name;                                  // qualified name as written ("content:encoded")
    QString text;                                  // the first child's text; empty when it has none
    QList<std::shared_ptr<FeedNode>> children;     // child elements, in document order
};
using FeedDocument = std::shared_ptr<const FeedNode>;   // the root is a document node

// A whole feed reply larger than this is refused before it is parsed.
constexpr qsizetype kFeedCap = 4 * 1024 * 1024;
// Elements nested deeper than this refuse the feed.
constexpr qsizetype kFeedMaxDepth = 64;

struct FeedParse {
    FeedDocument document;   // null when the text is not well-formed
    QString error;           // the reader's message then
};
FeedParse ParseFeedText(const QString& text);

// The elements that a path finds below a node, in document order.
QList<const FeedNode*> FeedQuery(const FeedNode& node, const QString& path);
// The text of the first element a path finds; empty when there is none.
QString FeedText(const FeedNode& node, const QString& path);
// Whether the path finds an element at all.
bool FeedHas(const FeedNode& node, const QString& path);
