// SPDX-License-Identifier: GPL-3.0-or-later
// RSS feeds and the item page over any text: no crash; a text that is no feed gives a message
// and no document; every item of a feed makes an item page.
#include "fuzzsupport.h"

#include "web/feeds.h"
#include "web/readerwindow.h"

#include <QDate>
#include <QGuiApplication>

// The item page's template comes from the resource cache, which needs a GUI application.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication qt(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FeedParse parse = ParseFeedText(QString::fromUtf8(fuzz::bytes(data, size)));
    if (!parse.document) {
        fuzz::require(!parse.error.isEmpty());
        return 0;
    }
    for (const FeedNode* item : FeedQuery(*parse.document, QStringLiteral("rss/channel/item"))) {
        (void)FeedText(*item, QStringLiteral("title"));
        (void)FeedHas(*item, QStringLiteral("content:encoded"));
        (void)ReaderWindow::ItemPage(item, QDate(2026, 3, 4));
    }
    (void)FeedText(*parse.document, QStringLiteral("rss/channel/title"));
    return 0;
}
