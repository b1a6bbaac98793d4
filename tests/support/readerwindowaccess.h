// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tests' one door into the news reader: its controls, its fields and the handlers a test
// drives directly. The reader's public surface stays what its opener uses.
//
//   Reader(w).FeedListBox()->count();   Reader(w).ParseAndAddFeed(url, text);

#include "web/readerwindow.h"

struct ReaderWindowTestAccess {
    ReaderWindow& w;

    ReaderWindowTestAccess(ReaderWindow& window) : w(window) {}
    ReaderWindowTestAccess(ReaderWindow* window) : w(*window) {}

    QListWidget* FeedListBox() const { return w.FeedListBox(); }
    QListWidget* HeadlinesListBox() const { return w.HeadlinesListBox(); }
    QLabel* Canvas1() const { return w.Canvas1(); }
    ProgressWheel* ProgressWheel1() const { return w.ProgressWheel1(); }
    QTimer* Timer1() const { return w.Timer1(); }
    QWebEngineView* ItemViewer() const { return w.ItemViewer(); }


    void Event_Open() const { w.Event_Open(); }
    bool Event_KeyDown(int key) const { return w.Event_KeyDown(key); }
    bool ItemViewer_CancelLoad(const QUrl& url) const { return w.ItemViewer_CancelLoad(url); }
    void AddFeed(const QString& url) const { w.AddFeed(url); }
    void CallData() const { w.CallData(); }
    void ParseAndAddFeed(const QString& url, const QString& content) const { w.ParseAndAddFeed(url, content); }
    void ViewItem(const FeedNode* item) const { w.ViewItem(item); }
    const FeedNode* HeadlineOfRow(int row) const { return w.HeadlineOfRow(row); }
};

using Reader = ReaderWindowTestAccess;
