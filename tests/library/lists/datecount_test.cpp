// SPDX-License-Identifier: GPL-3.0-or-later
// Day counts between two dates and the age of a record date.
#include "library/lists/datecount.h"

#include "platform/testdoubles.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// The time is local and defaults to noon, so spans given by dates alone run between equal times of
// day.
QDateTime at(int y, int m, int d, int h = 12, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// The zone is named rather than local, so the clock change falls inside the span on whatever
// machine the test runs.
QDateTime berlin(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0), QTimeZone("Europe/Berlin"));
}

TEST(DateCount, WholeAndWorkingDaysOfASpan)
{
    // The work days run from the start day and leave out the end day: Friday to Monday counts the
    // Friday alone. The 121 days from Thursday, 1 January 2026 are 17 weeks with 85 work days, and
    // the two days left over are a Thursday and a Friday, giving 87.
    struct Case {
        const char* what;
        QDateTime start, end;
        qint64 total, work;
    };
    // 2026-12-18 is a Friday, 2026-12-19 a Saturday.
    const Case cases[] = {
        {"same moment", at(2026, 12, 16), at(2026, 12, 16), 0, 0},
        {"a day and a half from a Wednesday", at(2026, 12, 16, 0), at(2026, 12, 17, 12), 1, 1},
        {"a day and a half from a Saturday", at(2026, 12, 19, 0), at(2026, 12, 20, 12), 1, 0},
        {"23 hours", at(2026, 12, 16, 0), at(2026, 12, 16, 23), 0, 0},
        {"Friday to Monday", at(2026, 12, 18), at(2026, 12, 21), 3, 1},
        {"Saturday to Monday", at(2026, 12, 19), at(2026, 12, 21), 2, 0},
        {"end before start", at(2026, 12, 17, 12), at(2026, 12, 16, 0), -1, 0},
        {"121 days", at(2026, 1, 1), at(2026, 5, 2), 121, 87},
        {"February of a leap year", at(2024, 2, 1), at(2024, 3, 1), 29, 21},
        {"February of a common year", at(2023, 2, 1), at(2023, 3, 1), 28, 20},
        {"across 29 February", at(2024, 2, 28), at(2024, 3, 1), 2, 2},
        {"century not a leap year", at(2100, 2, 28), at(2100, 3, 1), 1, 0},
        {"400-year leap year", at(2000, 2, 28), at(2000, 3, 1), 2, 2},
        {"a leap year", at(2024, 1, 1), at(2025, 1, 1), 366, 262},
        {"four years", at(2021, 3, 1), at(2025, 3, 1), 1461, 1045},
        // 47 hours pass in Berlin from Saturday to Monday midnight, yet two calendar days.
        {"across a change to summer time", berlin(2026, 3, 28), berlin(2026, 3, 30), 2, 0},
        {"across a change back", berlin(2026, 10, 24), berlin(2026, 10, 26), 2, 0},
    };
    for (const Case& c : cases) {
        // Part days are dropped toward zero: 36 hours count as 1, 23 hours as 0 and 36 hours
        // backwards as -1. A backward span has no work days.
        cDateCount count;
        count.startDate = c.start;
        count.endDate = c.end;
        EXPECT_EQ(count.TotalDays(), c.total) << c.what;
        EXPECT_EQ(count.WorkDays(), c.work) << c.what;
    }
}

TEST(DateCount, UnsetDatesCountNothing)
{
    // Both dates are unset at first and then only the end is, and either way the count must be 0
    // rather than a span from some default date.
    cDateCount count;
    EXPECT_EQ(count.TotalDays(), 0);
    count.startDate = at(2024, 1, 1);
    EXPECT_EQ(count.WorkDays(), 0);
}

TEST(DateCount, TheMessageCountsCalendarDatesWhateverTheTimesOfDay)
{
    ScriptedDialogs dialogs;
    cDateCount count;
    // Only two hours lie between the moments, which is no whole day, yet the message must say 1
    // because the calendar date changes.
    count.startDate = at(2026, 12, 18, 23);   // Friday 23:00
    count.endDate = at(2026, 12, 19, 1);      // Saturday 01:00
    count.DoDate(dialogs);
    // The check stops the test here, as first() must not be called on an empty list.
    ASSERT_EQ(dialogs.messages().size(), 1);
    const QString text = dialogs.messages().first();
    EXPECT_TRUE(text.startsWith("The total number of dates between Dec 18, 2026 and Dec 19, 2026 is 1. "
                                "The number of workdays in between is 1 and the time taken to calculate was "))
        << text.toStdString();
    // The time taken differs from run to run, so only the text before and after it is compared.
    EXPECT_TRUE(text.endsWith(" seconds."));
}

TEST(DateCount, AgeOfAMonthDayYearDate)
{
    // The afternoon hour must not matter: tomorrow's date is nine hours off and still gives -1.
    const QDateTime now = at(2026, 5, 2, 15);
    struct Case {
        const char* date;
        std::optional<qint64> days;
    };
    // Months and days out of range roll over. 13/1/2025 is read as 1 January 2026 and gives 121,
    // and 1/0/2026 as 31 December 2025 and gives 122. A text without three parts has no age, which
    // is different from an age of 0.
    const Case cases[] = {
        {"1/1/2026", 121},  {"1/2/2026", 120},   {"5/2/2026", 0},     {"5/3/2026", -1},
        {"2/29/2024", 793}, {"3/1/2024", 792},   {"13/1/2025", 121},  {"1/0/2026", 122},
        {"", std::nullopt}, {"3/5", std::nullopt}, {"NA", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(librarylists::DaysSince(c.date, now), c.days) << c.date;
}

} // namespace
