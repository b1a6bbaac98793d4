#pragma once
// `Test`: a window for trying out web replies. It shows a received page's raw text, the
// stock-screener page of the Zacks site, and parses a feed into a row of channel titles.
//
// Opened by the analysis window's announcement reply:
//     auto* test = new Test();
//     test->TextArea1()->setPlainText(page);
//     test->show();
#include "web/feeds.h"

#include <QWidget>
#include <vector>

class QListWidget;
class QTextEdit;
class QWebEngineView;

class Test : public QWidget {
    Q_OBJECT
public:
    explicit Test(QWidget* parent = nullptr);
    ~Test() override;

    QListWidget* FeedListBox() const { return m_FeedListBox; }
    QWebEngineView* HTMLViewer1() const { return m_HTMLViewer1; }
    QTextEdit* TextArea1() const { return m_TextArea1; }

    static QUrl ScreenerURL();

    void HTMLViewer1_Open();
    void FeedgetterSocket_PageReceived(const QString& url, const QString& content);
    void ParseFeed(const QString& url, const QString& content);
    FeedDocument FeedOfRow(int row) const;

private:
    QListWidget* m_FeedListBox = nullptr;
    QWebEngineView* m_HTMLViewer1 = nullptr;
    QTextEdit* m_TextArea1 = nullptr;
    std::vector<FeedDocument> m_feeds;
};
