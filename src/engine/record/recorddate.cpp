// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/record/recorddate.h"

#include <QDate>

// Joins plain numbers, so the system locale has no influence; an invalid date gives an empty
// string.
QString RecordDateText(const QDate& date)
{
    if (!date.isValid())
        return {};
    return QString::number(date.month()) + QLatin1Char('/') + QString::number(date.day()) + QLatin1Char('/') +
           QString::number(date.year());
}
