// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tests' doors into the quick quote window, the update window and the feed test window:
// their controls and the handlers a test drives directly. The windows' public surfaces stay
// what their openers use.
//
//   Quote(q).ticker()->setText("IBM");   Update(u).PushButton1_Action();   Tester(t).TextArea1();

#include "web/feedtestwindow.h"
#include "web/stockquote.h"
#include "web/updatewindow.h"

// Wraps a window in a thin object that holds a reference and passes each call straight on, with no
// state of its own. The three wrappers here follow one pattern, so a test builds one on the spot
// from a window or a pointer to it. The window must outlive the wrapper, and a pointer must not be
// null, since it is dereferenced at once. The methods are const because the wrapper itself does
// not change; the window behind it may.
struct StockQuoteTestAccess {
    StockQuote& w;

    StockQuoteTestAccess(StockQuote& window) : w(window) {}
    StockQuoteTestAccess(StockQuote* window) : w(*window) {}

    QLineEdit* ticker() const { return w.ticker(); }
    QLineEdit* QuoteText() const { return w.QuoteText(); }
    QLineEdit* efYrRange() const { return w.efYrRange(); }
    QPushButton* PushButton1() const { return w.PushButton1(); }
    ProgressWheel* progresswheel1() const { return w.progresswheel1(); }
    QLabel* stInternetRqd() const { return w.stInternetRqd(); }
    QTimer* Timer1() const { return w.Timer1(); }

    void PushButton1_Action() const { w.PushButton1_Action(); }
};

// download() and StartDownload() are passed on separately, so a test can enter at either one.
struct updateWindowTestAccess {
    updateWindow& w;

    updateWindowTestAccess(updateWindow& window) : w(window) {}
    updateWindowTestAccess(updateWindow* window) : w(*window) {}

    QLabel* StaticText1() const { return w.StaticText1(); }
    QProgressBar* ProgressBar1() const { return w.ProgressBar1(); }
    QPushButton* PushButton1() const { return w.PushButton1(); }

    void Event_Open() const { w.Event_Open(); }
    void PushButton1_Action() const { w.PushButton1_Action(); }
    void download(const QString& url) const { w.download(url); }
    void StartDownload(const QString& url) const { w.StartDownload(url); }
};

// ParseFeed() takes the feed's content as an argument, so a test can supply the text itself.
struct TestWindowTestAccess {
    Test& w;

    TestWindowTestAccess(Test& window) : w(window) {}
    TestWindowTestAccess(Test* window) : w(*window) {}

    QListWidget* FeedListBox() const { return w.FeedListBox(); }
    QTextEdit* TextArea1() const { return w.TextArea1(); }

    void ParseFeed(const QString& url, const QString& content) const { w.ParseFeed(url, content); }
};

using Quote = StockQuoteTestAccess;
using Update = updateWindowTestAccess;
using Tester = TestWindowTestAccess;
