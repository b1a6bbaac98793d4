// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/lists/averagesline.h"

#include "controls/lists/rowlist.h"
#include "engine/core/numtext.h"

#include <array>

namespace librarylists {

QString CalculatePortfolioAverages(const RowListView& stockList)
{
    struct Column {
        int index;
        bool percent;   // the "%" of a percentage cell is dropped before reading
        double sum = 0;
        int count = 0;
    };
    std::array<Column, 5> columns{{{5, false}, {6, false}, {7, true}, {8, true}, {9, true}}};
    for (int r = 0; r < stockList.rowCount(); ++r) {
        for (Column& c : columns) {
            const QString& cell = stockList.listModel()->cell(r, c.index);
            if (cell.isEmpty())
                continue;
            // A number reads up to its first other character, so a "%" at the end changes nothing.
            const qsizetype percent = c.percent ? cell.indexOf(QLatin1Char('%')) : -1;
            c.sum += numtext::num(percent < 0 || percent == cell.size() - 1 ? cell : QString(cell).remove(QLatin1Char('%')));
            ++c.count;
        }
    }
    const auto avg = [&](int i) {
        const numtext::Guarded mean = numtext::safeDiv(columns[i].sum, columns[i].count);
        return numtext::fmt(mean ? mean.value : 0.0, QStringLiteral("-#.0"));
    };
    return QStringLiteral("AVG: Up/Down:") + avg(0) + QStringLiteral("   Rtn:") + avg(1) + QStringLiteral("%   EPS:")
           + avg(2) + QStringLiteral("%   ACE:") + avg(3) + QStringLiteral("%   Yield:") + avg(4) + QStringLiteral("%");
}

} // namespace librarylists
