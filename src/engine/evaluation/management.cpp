// SPDX-License-Identifier: GPL-3.0-or-later
// Section 2: pretax margin, return on equity and debt to equity over ten years, their
// five-year averages and trends, and the sustainable growth rate.
#include "engine/evaluation/evalsupport.h"
#include "engine/evaluation/evaluation.h"

#include <cmath>

using namespace evalsupport;
using numtext::fmt;
using numtext::num;

namespace {
const QString kTable = QStringLiteral("lbSection2");
const QString kNMF = QStringLiteral("NMF");
}

void Evaluation::FillSection2()
{
    FormView& f = mForm;
    const SSGRecord& rec = mRecord;

    // 1. Headings; without a last fiscal year there are no year headings to show.
    const bool haveYear = !rec.isEmpty(SSGRecord::LastFiscalYear);
    const int Y = int(std::trunc(rec.value(SSGRecord::LastFiscalYear)));
    QString headings;
    for (int i = 0; i <= 9; ++i) {
        QString year = haveYear ? QString::number(Y - 9 + i) : QString();
        if (haveYear && mState.DontPlot[std::size_t(i + 1)])
            year = u'(' + year + u')';
        headings += year + u'\t';
    }
    headings += s("5 Yr Ave\tTrend");
    f.setHeadings(kTable, headings);

    // 2. Year columns; a year without the inputs shows an empty cell, not an earlier record's.
    double roe9 = 0.0;
    bool roe9Known = false;
    for (int i = 0; i <= 9; ++i) {
        f.setColumnCentred(kTable, i);
        const QString sales = rec.annual(SSGRecord::AnnualSales, i);
        const QString pretax = rec.annual(SSGRecord::AnnualPretaxProfit, i);
        QString cell;
        if (!sales.isEmpty() && !pretax.isEmpty())
            cell = num(sales) == 0.0 ? kNMF : fmt(100.0 * num(pretax) / num(sales), QStringLiteral("-#.0"));
        f.setCell(kTable, 0, i, cell);

        const QString eps = rec.annual(SSGRecord::AnnualEPS, i);
        const QString book = rec.annual(SSGRecord::AnnualBookValue, i);
        cell.clear();
        if (!eps.isEmpty() && !book.isEmpty()) {
            if (num(book) == 0.0) {
                cell = kNMF;
            } else {
                const double roe = 100.0 * num(eps) / num(book);
                cell = fmt(roe, QStringLiteral("-#.0"));
                if (i == 9) {
                    roe9 = roe;
                    roe9Known = true;
                }
            }
        }
        f.setCell(kTable, 1, i, cell);

        const QString debt = rec.annual(SSGRecord::AnnualDebt, i);
        const double equity = num(rec.annual(SSGRecord::AnnualSharesOutstanding, i)) * num(book);
        cell.clear();
        if (!debt.isEmpty() && equity != 0.0) {
            const double d = 100.0 * num(debt) / equity;
            cell = d < 0.0 ? kNMF : fmt(d, QStringLiteral("-#.0"));
        }
        f.setCell(kTable, 2, i, cell);
    }

    // 3. Sustainable growth from the unrounded return on equity of the last year. Without one
    // the label says so rather than showing an earlier record's rate; line 233 stays as stored.
    const double lastEps = rec.value(SSGRecord::AnnualEPS + 9);
    if (roe9Known && lastEps != 0.0) {
        const double payout = rec.value(SSGRecord::AnnualDividend + 9) / lastEps;
        const double g = (1.0 - payout) * roe9;
        f.setText(QStringLiteral("stSusGrowth"), QStringLiteral("Sustainable Growth = ") + fmt(g, QStringLiteral("-#.0")));
        mRecord.setLine(SSGRecord::SustainableGrowth, fmt(g / 100.0, QStringLiteral("-#.000")));
    } else {
        f.setText(QStringLiteral("stSusGrowth"), QStringLiteral("Sustainable Growth = NMF"));
    }

    // 4. Five-year averages of the shown one-decimal values, over the counted years.
    double* trends[3] = {&mState.Trend1, &mState.Trend2, &mState.Trend3};
    bool averaged[3] = {};
    for (int row = 0; row < 3; ++row) {
        double sum = 0.0;
        int count = 0;
        for (int i = 5; i <= 9; ++i) {
            if (mState.DontPlot[std::size_t(i + 1)])
                continue;
            const QString t = f.cell(kTable, row, i);
            if (t == kNMF || t.isEmpty() || t == QLatin1String(" "))
                continue;
            sum += num(t);
            ++count;
        }
        averaged[row] = count > 0;
        if (count > 0) {
            *trends[row] = sum / count;
            f.setCell(kTable, row, 10, fmt(*trends[row], QStringLiteral("-#.0")));
        } else {
            // No average for this record: an earlier one must not decide its trend.
            *trends[row] = 0.0;
            f.setCell(kTable, row, 10, kNMF);
        }
    }

    // 5. Trends: the latest year against the average. Without an average no year's ratio
    // counted, so there is no trend either: "NMF", as the back page and the score card show it.
    QString* words[3] = {&mState.salesarrow, &mState.capitalarrow, &mState.debtarrow};
    for (int row = 0; row < 3; ++row) {
        QString word;
        if (!averaged[row]) {
            word = kNMF;
        } else if (!f.cell(kTable, row, 9).isEmpty()) {
            const double x = num(f.cell(kTable, row, 9));
            const double T = *trends[row];
            if (0.95 * T > x)
                word = QStringLiteral("DOWN");
            else if (x > 1.05 * T)
                word = QStringLiteral("UP");
            else if (x >= 0.95 * T && x <= 1.05 * T)
                word = QStringLiteral("FLAT");
        }
        if (row == 2 && averaged[row] && mState.Trend3 == 0.0)
            word = QStringLiteral("DOWN");
        f.setCell(kTable, row, 11, word);
        *words[row] = word;
    }

    // 6.
    f.setColumnCentred(kTable, 10);
    f.setColumnCentred(kTable, 11);
}
