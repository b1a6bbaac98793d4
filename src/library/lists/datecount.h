// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The span between two dates in whole days and in working days (Monday to Friday, no holiday
// calendar). Days are calendar days: leap years count, and a change to or from summer time
// neither adds nor removes a day, since the span is taken between the wall-clock times.

#include <QDateTime>
#include <QString>
#include <optional>

class Dialogs;

class cDateCount {
public:
    // Unset (invalid) until given; an unset date makes both counts 0.
    QDateTime startDate;
    QDateTime endDate;

    // Whole days from start to end, truncated toward zero (negative when the end comes first).
    qint64 TotalDays() const;
    // Working days among the days that begin at the start and step one whole day at a time
    // while they stay within the span: the start's day counts, the end's day only when the
    // end lies later in the day than the start.
    qint64 WorkDays() const;
    // Counts the days and working days between the calendar dates of the two, ignoring their
    // times of day, and tells the figures and the time the counting took.
    void DoDate(Dialogs& dialogs) const;

    // The wall-clock seconds of a date and time, on one scale for every date.
    static double wallSeconds(const QDateTime& t);
    // Working days among `days` whole days from `first` on (its own day counted first).
    static qint64 workDaysFrom(const QDate& first, qint64 days);
};

namespace librarylists {
// Days from a month/day/year text to `now`, the date taken at now's time of day. Fields are read
// as numbers and carried over as a calendar does (month 13 is January of the next year, day 0
// the last day of the month before). None when no date can be made of the text (no year).
std::optional<qint64> DaysSince(const QString& monthDayYear, const QDateTime& now);
}
