// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a Stocks row holds, as one stamp. An analysis window takes it when it links to the row
// and again, inside its save's transaction, before it overwrites the row: a different stamp
// means another window, or an update of the library, has stored the row since.
#include <QString>

class SqlConnection;

namespace librarystore {

// The stamp of the row `id` over every column a save writes; empty, with `found` false, when
// there is no such row.
QString RowStamp(SqlConnection& db, const QString& id, bool* found = nullptr);

} // namespace librarystore
