// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/kinds/matchlist.h"

#include "controls/kinds/formlistbox.h"

namespace symbolsearch {

// Selection simply follows the pointer here, with no state kept between calls.
QColor MatchlistBackground()
{
    return QColor(0xED, 0xF3, 0xFE);
}

void MatchlistPointerAt(FormListBox& list, int y)
{
    // Below the last row rowAt gives -1, so this clearing is what remains.
    list.clearSelection();
    const int row = list.rowAt(y);
    if (row >= 0)
        list.setListIndex(row);
}

void MatchlistLeft(FormListBox& list)
{
    list.clearSelection();
}

} // namespace symbolsearch
