// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Closing the program's windows before it ends.

class QWidget;

// Asks every other open main window to close, one after another (each asks about its unsaved
// changes); stops at the first that stays open and returns false then.
bool CloseOtherWindows(const QWidget* except);
