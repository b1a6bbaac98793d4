// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stock record files (".ssg") in the library: a file dropped on or imported into the library
// becomes a new Stocks row, and a stored stock is written back out as a file.

#include "engine/store/store.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QByteArray;

namespace librarystore {

inline const QString kImportError = QStringLiteral("Import Error\r\n\r\nThere was an error when opening the  file.");

// Stores the text as a new Stocks row (ticker, name, dates and price from its lines 237, 236,
// 240 and 91; SSG the text as it stands). Returns the new ID; nullopt after a report.
std::optional<qint64> StoreRecordText(const Store& store, const QString& text);

// The bytes of a dropped or chosen file, checked: refused with a message when it is empty,
// larger than any record, or no record text; else stored and the stock count kept.
std::optional<qint64> StoreRecordBytes(const Store& store, const QByteArray& bytes);
// The same for a file path (the first file of a drop, or the file chosen for import).
std::optional<qint64> ImportRecordFile(const Store& store, const QString& path);
// Several files (dropped at once, a dropped folder's record files, the import command's choice)
// stored in one change, the stock counted once; one file goes the road above. Files that are no
// record are refused, and named in one message at the end, the others stored. The IDs of the
// new stocks; empty when nothing was stored (a failed change is reported and rolled back whole,
// a stop through `progress` rolls back without a message).
QList<qint64> ImportRecordFiles(const Store& store, const QStringList& paths, const Progress& progress = {});
// The record files a drop brings: its files, and the ".ssg" files of its folders (by name).
QStringList DroppedRecordFiles(const QStringList& paths);
// The import command: asks for record files. False when the user cancelled (the command is
// then not handled), true otherwise, also after an error message.
bool ImportSSG(const Store& store);

// A record text handed over by the folder data service: stored, and joined to the portfolio or
// investment portfolio of the selected source-list row (empty tag: the library row), all in
// one change. Returns the new stock's ID.
std::optional<qint64> OpenFile(const Store& store, const QString& text, const QString& selectedTag);

// Writes the stored record of the stock as a file: lines 1 to 537, each ended by CR LF. The
// old file stays whole when the write fails. False (after a message) on failure.
bool WriteRecordFile(const Store& store, const QString& stockId, const QString& path);
// Asks for the file ("untitled.ssg") and writes it; false when cancelled or failed.
bool SaveSSGfile(const Store& store, const QString& stockId);

} // namespace librarystore
