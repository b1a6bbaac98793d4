// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/viewerpage.h"

#include "app/app.h"
#include "app/menus.h"
#include "platform/urlopener.h"
#include "platform/endpoints.h"
#include "web/newsmenu.h"
#include "web/pageprint.h"
#include "web/webwindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>

#include <QWebEngineSettings>
#include <QWebEngineView>

// The filter must hold a callable: it is invoked on every main-frame navigation, and calling an
// empty std::function throws. The settings belong to this page alone, so other pages keep theirs.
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
    // Frames inside a page skip the filter and are judged by scheme only. An "about" or "data"
    // frame may load, while a "file" frame is refused.
    if (!isMainFrame) {
        const QString s = url.scheme().toLower();
        return s == QLatin1String("http") || s == QLatin1String("https") || s == QLatin1String("about") ||
               s == QLatin1String("data");
    }
    // The filter decides before the print check, so a refused address is never held. When a held
    // one is loaded later, load() comes back through this function and the filter sees it again,
    // this time with linkClicked false.
    if (!m_filter(url, type == NavigationTypeLinkClicked))
        return false;
    // A page shown from its text (a data address) keeps its frame under a print; it may pass.
    if (url.scheme() != QLatin1String("data") && PagePrint::HoldNavigation(this, [this, url] { load(url); }))
        return false;
    return true;
}

PageOwningView::~PageOwningView()
{
    delete m_page;
}

// The order matters: the menu is tied to the page being replaced, so it closes first, and the view
// moves to the new page before the old one is deleted. Passing the page already owned keeps it.
void PageOwningView::setOwnedPage(QWebEnginePage* page)
{
    closeContextMenu();
    setPage(page);
    if (m_page != page)
        delete m_page;
    m_page = page;
}

QMenu* PageOwningView::openContextMenu() const
{
    return findChild<QMenu*>(QStringLiteral("viewerContextMenu"), Qt::FindDirectChildrenOnly);
}

void PageOwningView::closeContextMenu()
{
    // Closing deletes it at the next turn of the loop; it may be inside its own handling now.
    if (QMenu* menu = openContextMenu()) {
        // The closed menu lives on until its deferred deletion. Without its name openContextMenu()
        // no longer finds it, so a menu opened straight afterwards is the only one found.
        menu->setObjectName(QString());
        menu->close();
    }
}

void PageOwningView::hideEvent(QHideEvent* event)
{
    // A window that closes takes its menu with it.
    closeContextMenu();
    QWebEngineView::hideEvent(event);
}

void PageOwningView::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepted even when no menu follows, so the request does not travel on to the parent widget.
    event->accept();
    QWebEnginePage* shown = page();
    if (!shown || !isVisible() || !window()->isVisible())
        return;
    closeContextMenu();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("viewerContextMenu"));
    // popup() returns at once, so the menu outlives this function and deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Each item reaches the page through the view when it is chosen, never a page kept from the click.
    const auto act = [this](QWebEnginePage::WebAction action) {
        return [this, action] {
            if (QWebEnginePage* p = page(); p && isVisible())
                p->triggerAction(action);
        };
    };
    QAction* copy = menu->addAction(QStringLiteral("Copy"));
    // Decided once, as the menu opens; a selection made or lost later does not change the item.
    copy->setEnabled(shown->hasSelection());
    connect(copy, &QAction::triggered, this, act(QWebEnginePage::Copy));
    connect(menu->addAction(QStringLiteral("Select All")), &QAction::triggered, this, act(QWebEnginePage::SelectAll));
    connect(shown, &QWebEnginePage::loadStarted, menu, &QMenu::close);
    menu->popup(event->globalPos());
}

QWebEngineView* NewViewer(QWidget* parent, ViewerPage::Filter filter)
{
    auto* view = new PageOwningView(parent);
    // The page gets no parent because the view deletes it itself; the view in turn belongs to
    // `parent`.
    view->setOwnedPage(new ViewerPage(std::move(filter)));
    return view;
}

// Returns false as well when there is no App or no opener service, so the caller can tell that
// nothing was opened.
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
    // The handlers keep a reference to `settings` and the bare view pointer, so both must last as
    // long as the bar can run commands.
    bar.bind(QStringLiteral("filepagesetup"), [&settings] { return WebWindow::ViewerPageSetup(settings); });
    bar.bind(QStringLiteral("fileprintpage"), [view] { return WebWindow::ViewerPrint(view); });
    bar.setEnabler([](WindowMenuBar& b) { WebWindow::Event_EnableMenuItems(b); });
    // Keyboard focus usually sits on a child widget that the engine puts inside the view, so
    // comparing with the view alone would miss it.
    const auto focused = [view] {
        QWidget* f = QApplication::focusWidget();
        return f && (f == view || view->isAncestorOf(f));
    };
    BindViewerEditCommands(bar, [view] { return view; }, focused);
    // Clear has nothing to remove on a page that cannot be edited.
    bar.bind(QStringLiteral("EditClear"), [focused] { return focused(); });
}

// The App and its endpoints must exist; neither pointer is checked here.
QUrl ServicePageURL(const QString& key, const QString& fallback, const QString& pathAndQuery)
{
    const Endpoints& endpoints = *App::instance()->services().endpoints;
    if (endpoints.has(key))
        return SiteURL(endpoints, key, pathAndQuery);
    // The fallback goes into a temporary table under the same key, so SiteURL joins path and query
    // the same way in both cases.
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
