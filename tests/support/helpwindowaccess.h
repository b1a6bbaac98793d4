// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tests' doors into the help window and the about box: their controls, their fields and
// the handlers a test drives directly. The windows' public surfaces stay what the menus use.
//
//   Help(w).lbHelp1()->count();   About(box).versionText()->text();

#include "web/aboutwindow.h"
#include "web/helpwindow.h"

struct WinHelpWindowTestAccess {
    WinHelpWindow& w;

    WinHelpWindowTestAccess(WinHelpWindow& window) : w(window) {}
    WinHelpWindowTestAccess(WinHelpWindow* window) : w(*window) {}

    HelpListBox* lbHelp1() const { return w.lbHelp1(); }
    QWebEngineView* WinHTMLviewer() const { return w.WinHTMLviewer(); }

    QString& PrinterSettings() const { return w.PrinterSettings; }
    QString& ShownPage() const { return w.ShownPage; }
    int& ShownTopic() const { return w.ShownTopic; }

    bool lbHelp1_CellClick(int row, int column, int x, int y) const { return w.lbHelp1_CellClick(row, column, x, y); }
};

struct AboutWindowTestAccess {
    AboutWindow& w;

    AboutWindowTestAccess(AboutWindow& window) : w(window) {}
    AboutWindowTestAccess(AboutWindow* window) : w(*window) {}

    QLabel* StaticText1() const { return w.StaticText1(); }
    QLabel* StaticText3() const { return w.StaticText3(); }
    QLabel* versionText() const { return w.versionText(); }
    QLabel* StaticText2() const { return w.StaticText2(); }
    QLabel* Canvas1() const { return w.Canvas1(); }

    void Event_Open() const { w.Event_Open(); }
};

using Help = WinHelpWindowTestAccess;
using About = AboutWindowTestAccess;
