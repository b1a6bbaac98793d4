// SPDX-License-Identifier: GPL-3.0-or-later
// The Performance tab's quarterly table: sixteen quarters, newest first, with the change
// against the year-ago quarter and the pretax margin.
#include "engine/conversions/conversions.h"
#include "engine/conversions/convsupport.h"

using namespace convsupport;
using numtext::fmtFloat;

namespace {

const QString kList = QStringLiteral("lbQtrPRT");
constexpr int Rows = 16;
constexpr int History = 20;   // quarters the record holds
enum Column { Period, Sales, SalesChange, Pretax, Margin, PretaxChange, EPS, EPSChange };

using R = SSGRecord;
int salesLine(int k) { return R::quarterHistoryLine(R::QuarterSales, R::EarlierQuarterSales, k); }
int pretaxLine(int k) { return R::quarterHistoryLine(R::QuarterPretaxProfit, R::EarlierQuarterPretaxProfit, k); }
int epsLine(int k) { return R::quarterHistoryLine(R::QuarterEPS, R::EarlierQuarterEPS, k); }

// A ratio rounded to single precision, as the stored records' figures were; only for a
// divisor above 0.
QString change(double current, double yearAgo) { return fmtFloat(float(current / yearAgo - 1.0), s("-#.0%")); }

void periodLabels(const SSGRecord& rec, FormView& f)
{
    const QString end = rec.line(R::QtrEnds);
    if (end.isEmpty())
        return;
    int month = whole(numtext::num(dateField(end, 0)));
    int year = whole(numtext::num(dateField(end, 2)));
    for (int r = 0; r < Rows; ++r) {
        if (r > 0) {
            month -= 3;
            if (month <= 0) {
                month += 12;
                --year;
            }
        }
        f.setCell(kList, r, Period, QString::number(month) + u'-' + QString::number(year).right(2));
    }
}

// Sales or pretax profit (column `value`) and its change (column `changeColumn`): rows 0
// to 11 from the cells as shown, rows 12 to 15 against the record's 17th to 20th quarters.
void valueAndChange(const SSGRecord& rec, FormView& f, int (*lineOf)(int), int value, int changeColumn)
{
    for (int r = 0; r < Rows; ++r)
        if (!rec.isEmpty(lineOf(r)))
            f.setCell(kList, r, value, numtext::fmt(rec.value(lineOf(r)), s("-#.0")));
    for (int r = 0; r < Rows - 4; ++r) {
        const double ago = cellNum(f, kList, r + 4, value);
        if (ago > 0.0 && !f.cell(kList, r, value).isEmpty())
            f.setCell(kList, r, changeColumn, change(cellNum(f, kList, r, value), ago));
    }
    for (int r = Rows - 4; r < Rows; ++r) {
        const double ago = rec.value(lineOf(r + 4));
        if (ago > 0.0 && !rec.isEmpty(lineOf(r)))
            f.setCell(kList, r, changeColumn, change(rec.value(lineOf(r)), ago));
    }
}

} // namespace

void SSGdataToQtrPRT(const SSGRecord& ssgdata, FormView& form)
{
    // The whole table is emptied first: a quarter the new record lacks shows nothing of the
    // record shown before.
    clearCells(form, kList, Rows, Period, EPSChange);
    periodLabels(ssgdata, form);
    valueAndChange(ssgdata, form, salesLine, Sales, SalesChange);
    valueAndChange(ssgdata, form, pretaxLine, Pretax, PretaxChange);
    for (int r = 0; r < Rows; ++r) {
        const double sales = cellNum(form, kList, r, Sales);
        if (sales > 0.0 && !form.cell(kList, r, Pretax).isEmpty())
            form.setCell(kList, r, Margin, fmtFloat(float(cellNum(form, kList, r, Pretax) / sales), s("-#.0%")));
    }

    float eps[History] = {};
    for (int k = 0; k < History; ++k) {
        if (ssgdata.isEmpty(epsLine(k)))
            continue;
        eps[k] = float(ssgdata.value(epsLine(k)));
        if (k < Rows)
            form.setCell(kList, k, EPS, fmtFloat(eps[k], s("-#.00")));
    }
    // A quarter without EPS counts as 0 here, against a positive year-ago EPS.
    for (int r = 0; r < Rows; ++r)
        if (eps[r + 4] > 0.0f)
            form.setCell(kList, r, EPSChange, change(double(eps[r]), double(eps[r + 4])));
}
