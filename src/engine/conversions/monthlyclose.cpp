// SPDX-License-Identifier: GPL-3.0-or-later
// Sixty monthly closes in two column pairs, under month labels counted back from today.
#include "engine/conversions/conversions.h"
#include "engine/conversions/convsupport.h"

using namespace convsupport;

void SSGdataToMonthly(const SSGRecord& ssgdata, FormView& form, ConversionContext& cx)
{
    const QString list = s("lbmonthly");
    constexpr int Rows = 30;
    const QDate today = cx.today.isValid() ? cx.today : QDate::currentDate();
    int month = today.month();
    int year = today.year();
    // Month k back is row k of column 0 for k < 30, row k - 30 of column 3 after.
    for (int k = 0; k < 2 * Rows; ++k) {
        form.setCell(list, k % Rows, k < Rows ? 0 : 3, QString::number(month) + u'-' + QString::number(year));
        if (month == 1) {
            month = 12;
            --year;
        } else {
            --month;
        }
    }
    const int current = SSGRecord::MonthlyClose + SSGRecord::Months - 1;
    for (int k = 0; k < Rows; ++k) {
        form.setCell(list, k, 1, ssgdata.line(current - k));
        form.setCell(list, k, 4, ssgdata.line(current - Rows - k));
    }
    if (cx.FillExtended)
        cx.FillExtended();
}
