// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Library export files (".rsd"): SQLite files holding ticked stocks, and the import of every
// stock of such a file or of another installation's whole library.
//
// The other file is attached as "db2" through a bound path, read-only, with trusted_schema
// off, and read through plain SELECTs; its views and triggers never run against the library.

#include "engine/store/namedlist.h"
#include "engine/store/store.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace librarystore {

inline const QString kCreateError = QStringLiteral("Database Error\r\n\r\nThere was an error when creating the database.");
inline const QString kUnableToExport = QStringLiteral("Unable to export database");
inline const QString kUnableToImport = QStringLiteral("Unable to import database");
inline const QString kNotALibrary = QStringLiteral("Unable to import database\r\n\r\nThe file is not a Stock Library.");
inline const QString kNoRowIds = QStringLiteral(
    "Unable to import database\r\n\r\nThe file is not a Stock Library this program can read: its Stocks table has no row IDs "
    "(it was made WITHOUT ROWID). Export the stocks from the program that made it and import that file.");
inline const QString kRowIdsNamedOver = QStringLiteral(
    "Unable to import database\r\n\r\nThe file is not a Stock Library this program can read: columns of its Stocks table take "
    "all three names of its row IDs (rowid, _rowid_ and oid).");
inline const QString kIsTheLibrary = QStringLiteral(
    "Unable to import database\r\n\r\nThe file is the Stock Library already open: its stocks are in the library. "
    "Choose another library's file.");

// The four tables of an export file, in the order they are created.
const QStringList& exportStatements();
// The thirteen Stocks columns an export writes and an import reads, "StockTicker" to "website".
const QStringList& copiedColumns();

// Writes the stocks (library IDs, in this order) into a new export file at `path`; they get
// the IDs 1..n there. The file is built beside the chosen one and replaces it only when the
// whole export succeeded. False after a message.
// A stop through `progress` leaves no file.
bool ExportLibrary(const Store& store, const QList<qint64>& stockIds, const QString& path, const Progress& progress = {});
// The menu command: asks for the file ("untitled.rsd"); false when cancelled or failed.
// `stockIds` are the ticked stocks of the visible stock list (none while holdings are shown).
bool ExportDatabase(const Store& store, const QList<qint64>& stockIds, const Progress& progress = {});

// Copies every stock of the file into the library in one change and recounts the library.
// A file that is no library or one the copy cannot read (a Stocks table without row IDs), the
// library's own file, or a file whose copy fails or is stopped through `progress`, adds
// nothing (the failure is reported, the first three before the copy begins). The rows are read
// in the order of their row IDs, wherever those stand in SQLite's range. A row that holds no stock record (no text, binary data,
// a web page, more than any record) is left out and named in a message; the others are
// imported. Returns the number of stocks added. `closing`, where given, takes that message
// (left as it was when no row was left out) for the caller to show once its window shows the
// import; else it is shown here.
std::optional<qint64> ImportLibrary(const Store& store, const QString& path, const Progress& progress = {},
                                    NamedList* closing = nullptr);
// The menu command: asks for the file; nullopt when cancelled or failed.
std::optional<qint64> ImportDataBase(const Store& store, const Progress& progress = {}, NamedList* closing = nullptr);

} // namespace librarystore
