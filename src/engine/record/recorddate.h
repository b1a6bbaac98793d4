// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one written form of a date the program puts into a record or a date field beside it:
// month/day/four-digit year without leading zeros (12/17/2026, 3/6/2026). Every reader of a
// record's dates (the library's list and its out-of-date colour, the review, the source-date
// field) expects it, whatever the system's own short date looks like.
#include <QString>

class QDate;

QString RecordDateText(const QDate& date);
