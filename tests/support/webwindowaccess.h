// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tests' one door into the web browser window: its controls, its history fields and the
// handlers a test drives directly. The window's public surface stays what its openers use.
//
//   Browser(w).efURLAddressbar()->text();   Browser(w).LoadURL(url);

#include "web/webwindow.h"

// Wraps a reference to one web window and forwards each call straight to it, so it keeps no state
// and what a test reads is always the window's present state. Handlers called through it run the
// window's own code, and a later accessor call shows their effect. The window must outlive the
// wrapper, which is cheap enough to make anew in every expression.
struct WebWindowTestAccess {
    WebWindow& w;

    WebWindowTestAccess(WebWindow& window) : w(window) {}
    // The pointer is dereferenced at once, so it must not be null. Neither constructor is
    // explicit, so a window or a pointer to one converts by itself.
    WebWindowTestAccess(WebWindow* window) : w(*window) {}

    QWebEngineView* HTML() const { return w.HTML(); }
    QLabel* StaticText1() const { return w.StaticText1(); }
    QComboBox* NewsMenu() const { return w.NewsMenu(); }
    QLabel* StaticText2() const { return w.StaticText2(); }
    QLabel* stWebPrint() const { return w.stWebPrint(); }
    QComboBox* pmDataMenu() const { return w.pmDataMenu(); }
    QLabel* StaticText3() const { return w.StaticText3(); }
    QLineEdit* efURLAddressbar() const { return w.efURLAddressbar(); }
    ButtonCanvas* btnBackButton() const { return w.btnBackButton(); }
    QProgressBar* ProgressBar1() const { return w.ProgressBar1(); }
    ProgressWheel* PWwebpage() const { return w.PWwebpage(); }
    QLabel* StaticText5() const { return w.StaticText5(); }
    QTimer* WebTimer() const { return w.WebTimer(); }
    QPushButton* PushButton1() const { return w.PushButton1(); }

    // These accessors return references to the window's own fields, so a test can assign through
    // them to set up a state. The const applies to the wrapper only, not to the window behind its
    // reference.
    QStringList& urlcache() const { return w.urlcache; }
    int& urlIndex() const { return w.urlIndex; }
    QString& LoadedURL() const { return w.LoadedURL; }
    bool& isloading() const { return w.isloading; }
    bool& BackbuttonPushed() const { return w.BackbuttonPushed; }
    QString& PrinterSettings() const { return w.PrinterSettings; }

    static QUrl ChartPageURL(const QString& ticker) { return WebWindow::ChartPageURL(ticker); }
    void LoadURL(const QUrl& url) const { w.LoadURL(url); }

    void HTML_DocumentBegin(const QString& url) const { w.HTML_DocumentBegin(url); }
    void HTML_DocumentProgressChanged(const QString& url, int percent) const { w.HTML_DocumentProgressChanged(url, percent); }
    void HTML_DocumentComplete(const QString& url) const { w.HTML_DocumentComplete(url); }
    bool HTML_CancelLoad(const QString& url) const { return w.HTML_CancelLoad(url); }
    void Event_Activate() const { w.Event_Activate(); }
};

using Browser = WebWindowTestAccess;
