// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tests' one door into the preferences window: the values it holds until Save, the texts
// its handlers show, and the window events a test runs directly. Controls are reached by name
// (form(), control()), as everywhere.
//
//   Prefs(w).copies().myEcolor;   Prefs(w).Event_Activate();

#include "prefs/prefswindow.h"

struct PrefsWindowTestAccess {
    PrefsWindow& w;

    PrefsWindowTestAccess(PrefsWindow& window) : w(window) {}
    PrefsWindowTestAccess(PrefsWindow* window) : w(*window) {}

    PrefsWorkingCopies& copies() const { return w; }

    void Event_Open() const { w.Event_Open(); }
    void Event_Activate() const { w.Event_Activate(); }

    static const QString& kFreeDataWarning() { return PrefsWindow::kFreeDataWarning; }
    static const QString& kNotSaved() { return PrefsWindow::kNotSaved; }
};

using Prefs = PrefsWindowTestAccess;
