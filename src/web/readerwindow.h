// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The news reader: the commentary feeds of the Zacks research site, their headlines, and the
// chosen item shown as a page built from the item template. Each window reads the feeds once,
// a second after it was made; links followed in the item page open in the system browser.
//
// Feeds are outside input: replies are size-capped, must be well-formed XML, and the item
// page is shown with scripts off and without access to local files.
#include "web/feeds.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <vector>

class ProgressWheel;
class QLabel;
class QListWidget;
class QTimer;
class QWebEngineView;
class WindowMenuBar;

class ReaderWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ReaderWindow(QWidget* parent = nullptr);
    ~ReaderWindow() override;

    // The library window's "News" command: a new reader placed at the right of the screen.
    static ReaderWindow* OpenReader();

    WindowMenuBar* menus() const { return m_menus; }

    // The feed names, in reading order, and the address of one.
    static const QStringList& CommentaryFeeds();
    static QUrl FeedURL(const QString& name);
    // Where the item page is written.
    static QString ItemPagePath();
    // How long each feed may take to answer (7 s; tests shorten it).
    static int& FeedTimeoutMs();
    // The one message for the feeds that did not answer; empty when all did.
    static QString NoAnswerMessage(const QStringList& silent, int asked);
    // The page text for an item, or the blank page for none.
    static QString ItemPage(const FeedNode* item, const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The tests reach the controls, the fields and the handlers through this one door
    // (tests/support/readerwindowaccess.h).
    friend struct ReaderWindowTestAccess;

    QListWidget* FeedListBox() const { return m_FeedListBox; }
    QListWidget* HeadlinesListBox() const { return m_HeadlinesListBox; }
    QLabel* Canvas1() const { return m_Canvas1; }
    ProgressWheel* ProgressWheel1() const { return m_ProgressWheel1; }
    QTimer* Timer1() const { return m_Timer1; }
    QWebEngineView* ItemViewer() const { return m_ItemViewer; }

    QString printersettings;
    bool Hotkey = false;

    // ---- Handlers ----
    void Event_Open();
    void Timer1_Action();
    void FeedListBox_Change();
    void HeadlinesListBox_Change();
    bool Event_KeyDown(int key);
    bool ItemViewer_CancelLoad(const QUrl& url);
    void FeedGetterSocket_Error(const QString& url);
    void AddFeed(const QString& url);
    void PlaceOnScreen();

    // ---- Feeds ----
    void CallData();
    void ParseAndAddFeed(const QString& url, const QString& content);
    void PopulateHeadlinesListBox(const FeedDocument& document);
    void AddHeadline(const FeedNode* item);
    void NextHeadline();
    void PrevHeadline();
    void ViewItem(const FeedNode* item);

    // The feed document of a row of FeedListBox; null out of range.
    FeedDocument FeedOfRow(int row) const;
    // The item of a row of HeadlinesListBox; null out of range.
    const FeedNode* HeadlineOfRow(int row) const;

    void layoutControls();

    QListWidget* m_FeedListBox = nullptr;
    QListWidget* m_HeadlinesListBox = nullptr;
    QLabel* m_Canvas1 = nullptr;
    ProgressWheel* m_ProgressWheel1 = nullptr;
    QTimer* m_Timer1 = nullptr;
    QWebEngineView* m_ItemViewer = nullptr;
    WindowMenuBar* m_menus = nullptr;

    std::vector<FeedDocument> m_feeds;             // by row of FeedListBox
    FeedDocument m_shownFeed;                      // the feed whose headlines are listed
    std::vector<const FeedNode*> m_headlines;      // by row of HeadlinesListBox
};
