// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/feeds.h"

#include <QStringList>
#include <QXmlStreamReader>

// Turns feed text into a tree of elements and finds elements in it by path. Parsing either hands
// over the whole tree or leaves the document null and gives an error, so a half-read feed never
// gets out. Queries go down the tree one path step at a time, and FeedText and FeedHas are both
// built on FeedQuery. The pointers a query returns belong to the tree and last only as long as it
// does.
FeedParse ParseFeedText(const QString& text)
{
    FeedParse out;
    if (text.size() > kFeedCap) {
        out.error = QStringLiteral("the feed is too large");
        return out;
    }
    auto root = std::make_shared<FeedNode>();
    // The chain of elements not yet closed, held by plain pointers because the tree owns the
    // nodes. The document node stays at the bottom, so last() has something to return even outside
    // the root element.
    QList<FeedNode*> open{root.get()};
    bool sawElement = false;
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            // A feed has no business declaring entities; refuse rather than expand them.
            xml.raiseError(QStringLiteral("a document type declaration is not accepted"));
            break;
        case QXmlStreamReader::StartElement: {
            // A feed is a few levels deep; a tree of unbounded depth would also be torn down
            // by unbounded recursion.
            if (open.size() > kFeedMaxDepth) {
                xml.raiseError(QStringLiteral("the feed's elements are nested too deeply"));
                break;
            }
            auto node = std::make_shared<FeedNode>();
            node->name = xml.qualifiedName().toString();
            FeedNode* parent = open.last();
            parent->children.append(node);
            open.append(node.get());
            sawElement = true;
            break;
        }
        case QXmlStreamReader::EndElement:
            open.removeLast();
            break;
        case QXmlStreamReader::Characters: {
            // Text up to the first child element is the element's first child's value.
            FeedNode* current = open.last();
            // One run of text can arrive in several pieces, hence the appending. In
            // "<a>x<b/>y</a>", a keeps "x" and drops "y".
            if (current != root.get() && current->children.isEmpty())
                current->text += xml.text();
            break;
        }
        default:
            break;
        }
    }
    if (!xml.hasError() && !sawElement)
        xml.raiseError(QStringLiteral("no root element"));
    if (xml.hasError()) {
        out.error = xml.errorString();
        return out;
    }
    out.document = root;
    return out;
}

QList<const FeedNode*> FeedQuery(const FeedNode& node, const QString& path)
{
    // A path without steps, such as "" or "/", finds the starting node itself.
    QList<const FeedNode*> level{&node};
    for (const QString& step : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        QList<const FeedNode*> next;
        for (const FeedNode* n : std::as_const(level))
            for (const auto& child : n->children)
                if (child->name == step)
                    next.append(child.get());
        level = next;
    }
    return level;
}

QString FeedText(const FeedNode& node, const QString& path)
{
    const auto found = FeedQuery(node, path);
    return found.isEmpty() ? QString() : found.first()->text;
}

bool FeedHas(const FeedNode& node, const QString& path)
{
    return !FeedQuery(node, path).isEmpty();
}
