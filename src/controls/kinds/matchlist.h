// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The look and pointer tracking of the ticker look-ups' match lists (library window and
// analysis window alike).

#include <QColor>

class FormListBox;

namespace symbolsearch {

// The background of every match-list cell.
QColor MatchlistBackground();
// The pointer at `y` (in the list's viewport) over a match list: only the row under it is
// selected. MatchlistLeft: the pointer left the list, no row is selected.
void MatchlistPointerAt(FormListBox& list, int y);
void MatchlistLeft(FormListBox& list);

} // namespace symbolsearch
