// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Member lists of portfolios and investment portfolios: row IDs joined by ",". Stored lists
// may hold empty pieces (",5", "3,,7", a trailing ",") and IDs of rows that are gone; every
// reader skips empty pieces, and stale IDs simply select no row.

#include <QString>
#include <QStringList>

namespace idlist {

// The non-empty pieces, in stored order.
QStringList elements(const QString& list);

// True when one element equals the ID text character for character (1 is not in "11,21").
bool contains(const QString& list, const QString& id);

// A portfolio's append: the ID alone for an empty list, directly behind a trailing ",",
// else "," and the ID.
QString appendPortfolio(const QString& list, const QString& id);

// An investment portfolio's append: the ID alone for an empty list, else "," and the ID,
// also behind a trailing "," (the empty piece is skipped by readers).
QString appendInvestment(const QString& list, const QString& id);

// Drops every element equal to the ID and every empty piece; the rest joined by ",".
QString remove(const QString& list, const QString& id);

// The elements that are row IDs (digits only), each once, for binding into one selection.
QList<qint64> ids(const QString& list);

} // namespace idlist
