// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/store/idlist.h"

#include <QSet>

namespace idlist {

// Treats a stored list as text cut at ",": lookup, removal and the ID conversion read it through
// elements, where empty pieces drop out, while the two appends extend the raw text without looking
// for duplicates.
QStringList elements(const QString& list)
{
    return list.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

bool contains(const QString& list, const QString& id)
{
    return elements(list).contains(id);
}

QString appendPortfolio(const QString& list, const QString& id)
{
    if (list.isEmpty() || list.endsWith(QLatin1Char(',')))
        return list + id;
    return list + QLatin1Char(',') + id;
}

QString appendInvestment(const QString& list, const QString& id)
{
    if (list.isEmpty())
        return id;
    return list + QLatin1Char(',') + id;
}

QString remove(const QString& list, const QString& id)
{
    QStringList kept = elements(list);
    kept.removeAll(id);
    return kept.join(QLatin1Char(','));
}

QList<qint64> ids(const QString& list)
{
    QList<qint64> out;
    QSet<qint64> seen;
    for (const QString& e : elements(list)) {
        // Eighteen digits always fit a qint64, so the conversion below cannot overflow; "-5" or "
        // 7" is skipped.
        bool allDigits = !e.isEmpty() && e.size() <= 18;
        for (QChar c : e)
            allDigits = allDigits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!allDigits)
            continue;
        const qint64 v = e.toLongLong();
        // Duplicates are judged by number: "7,007,3" gives 7 and 3.
        if (!seen.contains(v)) {
            seen.insert(v);
            out << v;
        }
    }
    return out;
}

} // namespace idlist
