// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The symbol database: ticker symbols and company names for the look-ups, the Corvane symbol
// list, the industries, and the version of the data files the tables were built from.

#include <QString>
#include <QStringList>

class SqlConnection;

namespace symbolsdb {

// The delivered data texts, whole.
struct DataTexts {
    QString stockSymbols;   // "StockSymbols.txt": version record, then symbol records, "#"-separated
    QString industries;     // "KVRindustries.txt": CR-separated
    QString corvane;        // "corvanetickers.txt": "#"-separated
};

// The four CREATE TABLE statements, in order.
const QStringList& createStatements();

// Cuts a text at every separator: k separators give k + 1 pieces; an empty text gives none.
QStringList records(const QString& text, QChar separator);
// Field n (from 1) of a record cut at TAB; empty beyond the last.
QString field(const QString& record, int n);

// Record 1 of "StockSymbols.txt"; empty when the text is empty.
QString deliveredVersion(const QString& stockSymbolsText);

// The stored version; false when the Version table has no row or cannot be read.
bool storedVersion(SqlConnection& db, QString* version);

// Whether the tables must be built again from these texts. An empty "StockSymbols.txt" never
// asks for a rebuild, so a missing data file cannot empty the tables.
bool needsRebuild(SqlConnection& db, const DataTexts& texts);

// Drops (when dropFirst) and creates the four tables and fills them in one transaction; the
// Version row goes in last, so an interrupted build is done again at the next start.
// False with the connection's error set and the transaction still open when a statement
// failed: the caller reports it and rolls back, and the old tables come back whole.
bool build(SqlConnection& db, const DataTexts& texts, bool dropFirst);

} // namespace symbolsdb
