// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/viewerpage.h"

#include "app/app.h"
#include "app/menus.h"
#include "platform/urlopener.h"
#include "platform/endpoints.h"
#include "web/newsmenu.h"
#include "web/webwindow.h"

#include <QApplication>

#include <QWebEngineSettings>
#include <QWebEngineView>

ViewerPage::ViewerPage(Filter filter, QObject* parent) : QWebEnginePage(parent), m_filter(std::move(filter))
{
    QWebEngineSettings* s = settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
}

bool ViewerPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (!isMainFrame) {
        const QString s = url.scheme().toLower();
        return s == QLatin1String("http") || s == QLatin1String("https") || s == QLatin1String("about") ||
               s == QLatin1String("data");
    }
    return m_filter(url, type == NavigationTypeLinkClicked);
}

PageOwningView::~PageOwningView()
{
    delete m_page;
}

void PageOwningView::setOwnedPage(QWebEnginePage* page)
{
    setPage(page);
    if (m_page != page)
        delete m_page;
    m_page = page;
}

QWebEngineView* NewViewer(QWidget* parent, ViewerPage::Filter filter)
{
    auto* view = new PageOwningView(parent);
    view->setOwnedPage(new ViewerPage(std::move(filter)));
    return view;
}

bool OpenInBrowser(const QUrl& url)
{
    const QString s = url.scheme().toLower();
    if (s != QLatin1String("http") && s != QLatin1String("https"))
        return false;
    App* app = App::instance();
    return app && app->services().urls && app->services().urls->open(url);
}

void BindViewerMenus(WindowMenuBar& bar, QWebEngineView* view, QString& settings)
{
    bar.bind(QStringLiteral("filepagesetup"), [&settings] { return WebWindow::ViewerPageSetup(settings); });
    bar.bind(QStringLiteral("fileprintpage"), [view] { return WebWindow::ViewerPrint(view); });
    bar.setEnabler([](WindowMenuBar& b) { WebWindow::Event_EnableMenuItems(b); });
    const auto focused = [view] {
        QWidget* f = QApplication::focusWidget();
        return f && (f == view || view->isAncestorOf(f));
    };
    BindViewerEditCommands(bar, [view] { return view; }, focused);
    // Clear has nothing to remove on a page that cannot be edited.
    bar.bind(QStringLiteral("EditClear"), [focused] { return focused(); });
}

QUrl ServicePageURL(const QString& key, const QString& fallback, const QString& pathAndQuery)
{
    const Endpoints& endpoints = *App::instance()->services().endpoints;
    if (endpoints.has(key))
        return SiteURL(endpoints, key, pathAndQuery);
    Endpoints own;
    own.set(key, QUrl(fallback));
    return SiteURL(own, key, pathAndQuery);
}

void BindViewerEditCommands(WindowMenuBar& bar, const std::function<QWebEngineView*()>& view,
                            const std::function<bool()>& focused)
{
    const std::pair<const char*, QWebEnginePage::WebAction> edits[] = {
        {"EditCut", QWebEnginePage::Cut},
        {"EditCopy", QWebEnginePage::Copy},
        {"EditPaste", QWebEnginePage::Paste},
        {"EditSelectAll", QWebEnginePage::SelectAll},
    };
    for (const auto& [name, action] : edits)
        bar.bind(QString::fromLatin1(name), [view, focused, action = action] {
            QWebEngineView* v = view();
            if (!v || !focused())
                return false;
            v->page()->triggerAction(action);
            return true;
        });
}
