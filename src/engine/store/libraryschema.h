// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The library database file: its seven tables, the upgrades of older layouts and the
// rebuild of tables written with "date" columns.

#include <QStringList>

class SqlConnection;

namespace libraryschema {

// The seven CREATE TABLE statements of a new library, in the order they run.
const QStringList& createStatements();

// Creates the seven tables in one transaction. False when the transaction failed to commit.
bool createTables(SqlConnection& db);

// True when the table has a column of that name (letter case ignored).
bool checkForField(const SqlConnection& db, const QString& table, const QString& column);

// True when the file has a table named "Version" in any letter case.
bool hasVersionTable(const SqlConnection& db);
bool hasStocksTable(const SqlConnection& db);

// The objects of the file that a library does not have, as "trigger wipe" or "view v": every
// trigger and view, every index but SQLite's own, every virtual table. A library holding any
// of them is not used, since they would run or answer in place of our tables.
QStringList foreignObjects(SqlConnection& db);

// Appends the "website" column to Stocks when missing.
void addWebsiteColumn(SqlConnection& db);

// Adds Version, ListOrder and iListOrder, all empty.
void addOrderTables(SqlConnection& db);

// Whether Stocks declares UpdateDate as "date" (as library exports do).
bool needsTableRebuild(SqlConnection& db);

// Rebuilds Stocks and Investments with their varchar declarations in one transaction,
// keeping every row and ID. False with the connection's error set when it failed
// (the transaction is left open for the caller's report and roll-back).
bool rebuildTables(SqlConnection& db);

} // namespace libraryschema
