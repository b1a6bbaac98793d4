// SPDX-License-Identifier: GPL-3.0-or-later
// The Performance tab's trailing-four-quarters table: each row sums the four quarters that
// end with the same row of the quarterly table.
#include "engine/conversions/conversions.h"
#include "engine/conversions/convsupport.h"

using namespace convsupport;
using numtext::fmt;

namespace {

const QString kList = QStringLiteral("lbYrPRT");
const QString kQuarters = QStringLiteral("lbQtrPRT");
constexpr int Rows = 16;
constexpr int FromTable = 12;   // rows whose four quarters all stand in the quarterly table
constexpr int History = 20;
enum Column { Sales, Pretax, Margin, EPS, SalesChange, PretaxChange, EPSChange };

using R = SSGRecord;

// Sales (quarterly column 1) or pretax profit (column 3) summed over four quarters: rows
// 0 to 11 from the quarterly table as shown, rows 12 to 15 from the record as stored. A row
// with a missing quarter gets no sum.
void fourQuarterSums(const SSGRecord& rec, FormView& f, int quarterColumn, int latestBlock, int earlierBlock,
                     int column)
{
    for (int r = 0; r < Rows; ++r) {
        double sum = 0.0;
        bool complete = true;
        for (int q = r; q < r + 4 && complete; ++q) {
            if (r < FromTable) {
                const QString t = f.cell(kQuarters, q, quarterColumn);
                complete = !t.isEmpty();
                sum += numtext::num(t);
            } else {
                const int line = R::quarterHistoryLine(latestBlock, earlierBlock, q);
                complete = !rec.isEmpty(line);
                sum += rec.value(line);
            }
        }
        if (complete)
            f.setCell(kList, r, column, fmt(sum, s("-#.0")));
    }
}

} // namespace

void SSGdataToYrPRT(const SSGRecord& ssgdata, FormView& form)
{
    clearCells(form, kList, Rows, Sales, EPSChange);
    fourQuarterSums(ssgdata, form, 1, R::QuarterSales, R::EarlierQuarterSales, Sales);
    fourQuarterSums(ssgdata, form, 3, R::QuarterPretaxProfit, R::EarlierQuarterPretaxProfit, Pretax);

    double eps[History] = {};
    bool anyEps = false;
    for (int k = 0; k < History; ++k) {
        const int line = R::quarterHistoryLine(R::QuarterEPS, R::EarlierQuarterEPS, k);
        if (ssgdata.isEmpty(line))
            continue;
        eps[k] = ssgdata.value(line);
        anyEps = true;
    }
    // Missing quarters add 0 to the EPS sums.
    if (anyEps)
        for (int r = 0; r < Rows; ++r)
            form.setCell(kList, r, EPS, fmt(eps[r] + eps[r + 1] + eps[r + 2] + eps[r + 3], s("-#.00")));

    for (int r = 0; r < Rows; ++r) {
        const double sales = cellNum(form, kList, r, Sales);
        if (sales > 0.0)
            form.setCell(kList, r, Margin, fmt(cellNum(form, kList, r, Pretax) / sales, s("-#.0%")));
    }
    constexpr Column kChanges[][2] = {{Sales, SalesChange}, {Pretax, PretaxChange}, {EPS, EPSChange}};
    for (int r = 0; r < Rows - 4; ++r)
        for (const auto& change : kChanges) {
            const double ago = cellNum(form, kList, r + 4, change[0]);
            if (ago > 0.0)
                form.setCell(kList, r, change[1], fmt(cellNum(form, kList, r, change[0]) / ago - 1.0, s("-#.0%")));
        }
}
