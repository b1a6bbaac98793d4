// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the stock list reads of the library, kept small:
//  - a few lines of each stored record taken inside the database, so that a list showing five
//    values of every record reads those lines, not the records: record_lines(SSG, 126, 133, ...)
//    gives the bytes of the named lines (lines end at CR LF and are counted from 1; a lone CR or
//    LF is text of its line; a line past the end is empty), each followed by CR LF, as a blob;
//  - the same for the review: review_lines(SSG) gives the lines a review row reads, found in
//    the record as review::ReviewRecord finds them, each followed by CR LF;
//  - which Stocks rows a connection changed between two moments, so that a refill reads again
//    only the rows that changed since the last.
#include <QByteArrayView>
#include <QtGlobal>
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

class SqlConnection;

namespace listsql {

// The bytes of lines `lines` (ascending) of a record text, without their line ends.
void LineBytes(QByteArrayView record, const int* lines, size_t count, QByteArrayView* out);

template <size_t N>
std::array<QByteArrayView, N> LineBytes(QByteArrayView record, const std::array<int, N>& lines)
{
    std::array<QByteArrayView, N> out;
    LineBytes(record, lines.data(), N, out.data());
    return out;
}

// The most lines one call of the function takes.
inline constexpr int kMostLines = 64;

// Makes record_lines and review_lines known to the connection's database handle and starts noting the rows it
// changes, once per handle. False when the connection is not an open SQLite one.
bool Register(SqlConnection& db);

// Where a connection's changes stood at one moment (MarkChanges).
struct ChangeMark {
    quint64 watch = 0;        // the handle's watch; 0: none
    quint64 logged = 0;       // row changes the handle's update hook saw
    quint64 stockLog = 0;     // of them, changes of Stocks rows
    qint64 totalChanges = 0;  // row changes SQLite counted
    qint64 dataVersion = 0, schemaVersion = 0;
};
// Registers the connection (Register) and marks where its changes stand; an unwatched mark
// when it cannot be registered.
ChangeMark MarkChanges(SqlConnection& db);
// The IDs of the Stocks rows the connection inserted, updated or deleted between two of its
// marks (repeated where a row changed more than once); none where more may have changed than
// the connection saw: a commit of another connection, a change of the tables' layout, a change
// no hook is told of (a table emptied at once), the marks of two handles or of none.
std::optional<std::vector<qint64>> StocksChanged(const ChangeMark& from, const ChangeMark& to);

} // namespace listsql
