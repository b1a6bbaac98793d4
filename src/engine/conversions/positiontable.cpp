// SPDX-License-Identifier: GPL-3.0-or-later
// The Position tab's table: six items now and a year ago, interest coverage, total assets.
#include "engine/conversions/conversions.h"
#include "engine/conversions/convsupport.h"

using namespace convsupport;
using numtext::fmt;
using numtext::num;

namespace {

const QString kList = QStringLiteral("lbPosition");
constexpr int ShortTermDebtRow = 4;
constexpr int InterestRow = 6;
constexpr int TotalAssetsRow = 8;

QString notAvailable() { return QStringLiteral("n/a"); }

// Short-term debt of 0 is shown as "n/a".
QString item(const SSGRecord& r, int line, int row)
{
    const QString t = fmt(r.value(line), s("0.0"));
    return (row == ShortTermDebtRow && num(t) == 0.0) ? notAvailable() : t;
}

} // namespace

void SSGtoPosition(const SSGRecord& ssgdata, FormView& form)
{
    // Every value cell is emptied first, so a change that cannot be computed shows nothing
    // rather than the change of the record shown before.
    clearCells(form, kList, form.rowCount(kList), 1, 3);

    for (int row = 0; row < SSGRecord::PositionItems; ++row) {
        const QString now = item(ssgdata, SSGRecord::PositionCurrent + row, row);
        const QString ago = item(ssgdata, SSGRecord::PositionYearAgo + row, row);
        form.setCell(kList, row, 1, now);
        form.setCell(kList, row, 2, ago);
        if (now == notAvailable() || ago == notAvailable()) {
            form.setCell(kList, row, 3, notAvailable());
        } else if (num(ago) != 0.0) {
            // From the shown values, one decimal.
            form.setCell(kList, row, 3, fmt((num(now) - num(ago)) / num(ago), s("-0.0%")));
        }
    }

    const QString coverage = fmt(ssgdata.value(SSGRecord::InterestCoverage), s("-0,.0"));
    form.setCell(kList, InterestRow, 1, num(coverage) == 0.0 ? notAvailable() : coverage);
    form.setCell(kList, TotalAssetsRow, 1, fmt(ssgdata.value(SSGRecord::TotalAssets), s("-0,.0")));

    form.setText(s("efSIC"), ssgdata.line(SSGRecord::SIC));
    form.setText(s("efBeta"), fmt(ssgdata.value(SSGRecord::Beta), s("-0.00")));
}

void PositionToSSG(SSGRecord& ssgdata, FormView& form, ConversionContext& cx)
{
    cx.state.TextHasChanged = true;
    for (int row = 0; row < SSGRecord::PositionItems; ++row) {
        ssgdata.setLine(SSGRecord::PositionCurrent + row, fmt(cellNum(form, kList, row, 1), s("0.0")));
        ssgdata.setLine(SSGRecord::PositionYearAgo + row, fmt(cellNum(form, kList, row, 2), s("0.0")));
    }
    // "n/a" reads as 0 and is stored as "0.0".
    ssgdata.setLine(SSGRecord::InterestCoverage, fmt(cellNum(form, kList, InterestRow, 1), s("-0,.0")));
    ssgdata.setLine(SSGRecord::TotalAssets, fmt(cellNum(form, kList, TotalAssetsRow, 1), s("-0,.0")));
    SSGtoPosition(ssgdata, form);
}
