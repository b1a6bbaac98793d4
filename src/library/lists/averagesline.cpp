#include "library/lists/averagesline.h"

#include "library/lists/rowlist.h"
#include "core/numtext.h"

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
            c.sum += numtext::num(c.percent && cell.contains(QLatin1Char('%')) ? QString(cell).remove(QLatin1Char('%')) : cell);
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
