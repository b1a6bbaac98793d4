// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pages behind the web browser's two pop-up menus, "News" (NewsMenu) and "Data"
// (pmDataMenu): each row's caption, the Endpoints key of its site, and the path and query that
// follow the site's address. A stock page's query ends with "=", after which the ticker goes.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <vector>

class Endpoints;

struct WebMenuPage {
    QString caption;
    QString endpoint;       // Endpoints key of the site
    QString pathAndQuery;   // "" ends the address with the host
    bool takesTicker = false;
};

// Rows 1 to 14 of the news menu, in menu order.
const std::vector<WebMenuPage>& NewsMenuPages();
// The research pages: the two rows made with the menu, then the extra rows.
const std::vector<WebMenuPage>& DataMenuPages();
// Captions of the research menu's rows made with the menu (after the empty row) and the
// extra rows its open handler appends after a separator.
QStringList DataMenuFirstRows();
extern const char* const kDataMenuExtraRows;

// The page of that caption (whole text, letter case ignored), or null.
const WebMenuPage* FindMenuPage(const std::vector<WebMenuPage>& pages, const QString& caption);

// The address of a page; the ticker is percent-encoded after the query's "=".
QUrl MenuPageURL(const WebMenuPage& page, const Endpoints& endpoints, const QString& ticker);

// Base address of an Endpoints entry followed by a path and an optional query (taken as
// already encoded).
QUrl SiteURL(const Endpoints& endpoints, const QString& key, const QString& pathAndQuery);
