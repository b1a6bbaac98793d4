// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A viewer page for HTML the program did not write itself (feed items, help pages): scripts
// off, no access to local files, and every main-frame navigation put to a handler first.
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>

class ViewerPage : public QWebEnginePage {
public:
    // Given the URL and whether the user followed a link; returns true to let it load.
    using Filter = std::function<bool(const QUrl& url, bool linkClicked)>;
    explicit ViewerPage(Filter filter, QObject* parent = nullptr);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    Filter m_filter;
};

class QMenu;

// A view that owns its page and deletes it first: a page left to go as the view's child
// outlives the view's own widget parts, and the engine traps on it.
//
// Its context menu is its own (Copy, Select All): the engine's menu acts on what it recorded at
// the right click, and an item chosen after the page changed or its window closed traps inside
// the engine. Ours acts on the page shown when the item is chosen, closes when a new page
// starts loading, and a request that comes after the window closed is dropped.
class PageOwningView : public QWebEngineView {
public:
    using QWebEngineView::QWebEngineView;
    ~PageOwningView() override;
    // Shows `page`, which has no parent, and takes it.
    void setOwnedPage(QWebEnginePage* page);
    // The context menu that is open, or null.
    QMenu* openContextMenu() const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void closeContextMenu();

    QWebEnginePage* m_page = nullptr;
};

// A view with a ViewerPage.
QWebEngineView* NewViewer(QWidget* parent, ViewerPage::Filter filter);

// Hands an http or https address to the system browser; anything else is dropped.
bool OpenInBrowser(const QUrl& url);

class WindowMenuBar;
// The File and Edit menu handling the viewer windows share: print and page set-up enabled,
// page set-up kept in `settings`, print of the shown page, and the viewer's own Cut, Copy,
// Paste, Clear and Select All while it has the keyboard focus.
void BindViewerMenus(WindowMenuBar& bar, QWebEngineView* view, QString& settings);
// Cut, Copy, Paste and Select All go to the viewer `view()` gives while `focused()` says it
// has the keyboard focus; otherwise the command passes on.
void BindViewerEditCommands(WindowMenuBar& bar, const std::function<QWebEngineView*()>& view,
                            const std::function<bool()>& focused);

// A path and query on an outside service; `fallback` is its address while no setting names one.
QUrl ServicePageURL(const QString& key, const QString& fallback, const QString& pathAndQuery);
