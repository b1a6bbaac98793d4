// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `Test`: a window for trying out web replies. It shows a received page's raw text, the
// stock-screener page of the Zacks site, and parses a feed into a row of channel titles.
//
// Opened by the analysis window's announcement reply, with the page as received:
//     Test::ShowPage(page);
// It carries the application's menu bar; its Edit commands go to the text area or the viewer,
// whichever has the keyboard focus.
#include "web/feeds.h"

#include <QMainWindow>
#include <vector>

class QListWidget;
class QTextEdit;
class QWebEngineView;
class WindowMenuBar;

class Test : public QMainWindow {
    Q_OBJECT
public:
    explicit Test(QWidget* parent = nullptr);
    ~Test() override;

    // A new window showing `page` in its text area.
    static Test* ShowPage(const QString& page);

    WindowMenuBar* menus() const { return m_menus; }

    static QUrl ScreenerURL();

private:
    // The tests reach the controls and the handlers through this one door
    // (tests/support/smallwindowsaccess.h).
    friend struct TestWindowTestAccess;

    QListWidget* FeedListBox() const { return m_FeedListBox; }
    QWebEngineView* HTMLViewer1() const { return m_HTMLViewer1; }
    QTextEdit* TextArea1() const { return m_TextArea1; }

    void HTMLViewer1_Open();
    void FeedgetterSocket_PageReceived(const QString& url, const QString& content);
    void ParseFeed(const QString& url, const QString& content);
    FeedDocument FeedOfRow(int row) const;

    void bindEditCommands();

    WindowMenuBar* m_menus = nullptr;
    QListWidget* m_FeedListBox = nullptr;
    QWebEngineView* m_HTMLViewer1 = nullptr;
    QTextEdit* m_TextArea1 = nullptr;
    std::vector<FeedDocument> m_feeds;
};
