// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A few lines of each stored record taken inside the database, so that a list showing five
// values of every record reads those lines, not the records: record_lines(SSG, 126, 133, ...)
// gives the bytes of the named lines (lines end at CR LF and are counted from 1; a lone CR or
// LF is text of its line; a line past the end is empty), each followed by CR LF, as a blob.
#include <QByteArrayView>
#include <array>
#include <cstddef>

class SqlConnection;

namespace recordlinesql {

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

// Makes record_lines known to the connection's database handle, once per handle.
// False when the connection is not an open SQLite one.
bool Register(SqlConnection& db);

} // namespace recordlinesql
