// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the library window's lists show against what the library stores: each shown row of the
// stock list and of the holdings list against the stored row of the ID its cells carry.
#include <QString>

class LibraryWindow;

namespace monkeychecks {

// The first shown row that differs from its stored row, or nothing. The list on show is read
// through its model, as the view paints it; the library file through a connection of its own.
QString checkLibraryLists(LibraryWindow* window, const QString& libraryFile);

} // namespace monkeychecks
