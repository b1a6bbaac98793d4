// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/lists/datecount.h"

#include "engine/core/numtext.h"
#include "platform/dialogs.h"

#include <QElapsedTimer>
#include <QLocale>
#include <cmath>

namespace {
// Counts whole days and Monday-to-Friday days between two dates. TotalDays and WorkDays measure
// the span in wall-clock seconds, so times of day matter to them, while DoDate compares calendar
// dates alone and reports both figures in a dialog. WorkDays and DoDate share the arithmetic of
// workDaysFrom. DaysSince turns a slash-separated text into a start date and gets its answer from
// TotalDays.
constexpr double kDay = 86400.0;

bool isWorkDay(const QDate& d)
{
    return d.dayOfWeek() <= 5;   // Qt: Monday 1 .. Sunday 7
}
} // namespace

double cDateCount::wallSeconds(const QDateTime& t)
{
    return double(t.date().toJulianDay()) * kDay + t.time().msecsSinceStartOfDay() / 1000.0;
}

qint64 cDateCount::workDaysFrom(const QDate& first, qint64 days)
{
    if (days <= 0 || !first.isValid())
        return 0;
    // Seven days in a row hold five working days wherever they start, so only the 0 to 6 left over
    // are walked. Ten days from a Friday give 5 for the full week, then Friday, Saturday and
    // Sunday add 1, making 6.
    qint64 count = days / 7 * 5;
    QDate d = first;
    for (qint64 i = 0; i < days % 7; ++i, d = d.addDays(1))
        count += isWorkDay(d) ? 1 : 0;
    return count;
}

qint64 cDateCount::TotalDays() const
{
    if (!startDate.isValid() || !endDate.isValid())
        return 0;
    return qint64(std::trunc((wallSeconds(endDate) - wallSeconds(startDate)) / kDay));
}

qint64 cDateCount::WorkDays() const
{
    if (!startDate.isValid() || !endDate.isValid())
        return 0;
    // One step for each whole day that fits in the span.
    const double n = (wallSeconds(endDate) - wallSeconds(startDate)) / kDay;
    return n < 1 ? 0 : workDaysFrom(startDate.date(), qint64(std::floor(n)));
}

void cDateCount::DoDate(Dialogs& dialogs) const
{
    QElapsedTimer timer;
    timer.start();
    const QDate first = startDate.date();
    const QDate second = endDate.date();
    // Negative when the second date comes first; the dialog shows it as it is, while workDaysFrom
    // answers 0 for it.
    const qint64 g = first.isValid() && second.isValid() ? first.daysTo(second) : 0;
    const qint64 work = workDaysFrom(first, g);
    const double seconds = timer.nsecsElapsed() / 1e9;

    const QLocale locale;
    const QString form = QStringLiteral("MMM d, yyyy");
    dialogs.inform(QStringLiteral("The total number of dates between ") + locale.toString(first, form)
                   + QStringLiteral(" and ") + locale.toString(second, form) + QStringLiteral(" is ")
                   + numtext::dtf(double(g)) + QStringLiteral(". ") + QStringLiteral("The number of workdays in between is ")
                   + numtext::dtf(double(work)) + QStringLiteral(" and the time taken to calculate was ")
                   + numtext::fmt(seconds, QStringLiteral("0.000")) + QStringLiteral(" seconds."));
}

namespace librarylists {

std::optional<qint64> DaysSince(const QString& monthDayYear, const QDateTime& now)
{
    const QStringList f = monthDayYear.split(QLatin1Char('/'));
    const auto field = [&](int i) { return i < f.size() ? qint64(numtext::num(f[i])) : 0; };
    const qint64 year = field(2);
    const QDate yearStart(int(year), 1, 1);   // no year 0 on the calendar
    // The round trip through int rejects a year too large for it, which could otherwise pass as a
    // different year.
    if (year != qint64(int(year)) || !yearStart.isValid())
        return std::nullopt;
    const QDate date = yearStart.addMonths(int(field(0) - 1)).addDays(field(1) - 1);
    // The count reads only the dates and times of day, so no time zone is looked up for them.
    cDateCount count;
    // With the same time of day at both ends the span is a whole number of days, so today's date
    // gives 0 at any hour.
    count.startDate = QDateTime(date, now.time(), Qt::UTC);
    count.endDate = QDateTime(now.date(), now.time(), Qt::UTC);
    return count.TotalDays();
}

} // namespace librarylists
