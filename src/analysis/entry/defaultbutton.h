// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Return and Enter press a window's default push button, as a dialog does, for windows that
// are not dialogs. The key counts only when no control took it: a text area keeps its line
// breaks and a grid its cell moves.
class QWidget;

void InstallDefaultButtonOnReturn(QWidget& window);
