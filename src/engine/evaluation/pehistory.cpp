// SPDX-License-Identifier: GPL-3.0-or-later
// Section 3: the price and earnings history of the five latest years, its totals, and the
// low-price candidates and estimated low EPS of section 4.
#include "engine/evaluation/evalsupport.h"
#include "engine/evaluation/evaluation.h"

#include <algorithm>
#include <cmath>

using namespace evalsupport;
using numtext::fmt;
using numtext::num;
using numtext::safeDiv;

namespace {
const QString kGrid = QStringLiteral("ssGrid");
const QString kNMF = QStringLiteral("NMF");
}

void Evaluation::peCell(int row, int column, double price, double eps)
{
    double ratio = eps != 0.0 ? numtext::nudgeFive(price / eps) : 0.0;
    if (!(ratio > 0.0) || !std::isfinite(ratio)) {
        // Not meaningful: shown as such and left out of the averages.
        mForm.setCell(kGrid, row, column, kNMF);
        mForm.setCellTag(kGrid, row, column, true);
        mForm.setCellItalic(kGrid, row, column, true);
        return;
    }
    mForm.setCell(kGrid, row, column, fmt(ratio, QStringLiteral("-#.0")));
}

void Evaluation::FillSection3()
{
    FormView& f = mForm;
    const SSGRecord& rec = mRecord;

    // 1. Rows to fill.
    const double span = rec.value(SSGRecord::DataYearSpan);
    const int n = span >= 4.0 ? 5 : std::max(0, int(std::trunc(span)));

    // 2. Year labels.
    const bool haveYear = !rec.isEmpty(SSGRecord::LastFiscalYear);
    for (int r = 4; r >= 0; --r) {
        f.setCellItalic(kGrid, r, 0, false);
        const QString year = haveYear ? numtext::dtf(rec.value(SSGRecord::LastFiscalYear) - (4 - r)) : QString();
        f.setCell(kGrid, r, 0, year);
        if (mState.DontPlot[std::size_t(6 + r)]) {
            f.setCellItalic(kGrid, r, 0, true);
            f.setCell(kGrid, r, 0, u'(' + year + u')');
        }
    }

    // Rows this record has no years for are cleared, so no earlier record shows through.
    for (int r = 4 - n; r >= 0; --r)
        for (int c = 1; c <= 8; ++c)
            f.setCell(kGrid, r, c, QString());

    // 3. Rows, the last fiscal year first.
    double sumLow = 0.0, sumHigh = 0.0, sumPayout = 0.0;
    int countLow = 0, countHigh = 0, countPayout = 0;
    for (int j = 0; j < n; ++j) {
        const int r = 4 - j;
        const QString H = rec.line(SSGRecord::AnnualHighPrice + 5 + r);
        const QString L = rec.line(SSGRecord::AnnualLowPrice + 5 + r);
        const QString E = rec.line(SSGRecord::AnnualEPS + 5 + r);
        const QString D = rec.line(SSGRecord::AnnualDividend + 5 + r);
        const double h = num(H), l = num(L), e = num(E), d = num(D);
        const bool counted = !mState.DontPlot[std::size_t(6 + r)];

        f.setCell(kGrid, r, 1, H.isEmpty() ? QString() : fmt(h, QStringLiteral("#.0")));
        f.setCell(kGrid, r, 2, L.isEmpty() ? QString() : fmt(l, QStringLiteral("#.0")));
        if (counted && !L.isEmpty()) {
            sumLow += l;
            ++countLow;
        }
        if (counted && !H.isEmpty()) {
            sumHigh += h;
            ++countHigh;
        }
        f.setCell(kGrid, r, 3, E.isEmpty() ? QString() : fmt(e, QStringLiteral("-#.00")));
        peCell(r, 4, h, e);
        peCell(r, 5, l, e);

        AveHighPE();
        AveLowPe();
        AvePEratio();

        // The dividend as the annual table's mask shows it (".715"), whatever text the line holds.
        f.setCell(kGrid, r, 6, numtext::holdsNumber(D) ? fmt(d, QStringLiteral("-#.000")) : D);
        if (e != 0.0) {
            const double payout = d / e * 100.0;
            f.setCell(kGrid, r, 7, fmt(payout, QStringLiteral("#.0")));
            if (counted && payout != 0.0) {
                sumPayout += payout;
                ++countPayout;
            }
        } else {
            f.setCell(kGrid, r, 7, kNMF);
        }
        f.setCell(kGrid, r, 8, ratio(d * 100.0, l, "#.0"));
    }

    // 4. Recent market low, candidate (c).
    double low = 500000.0;
    for (int line : {20, 19, 18})
        low = std::min(low, rec.value(line));
    low = std::min(low, numOf(f, "efYearLow"));
    f.setText(QStringLiteral("efSevereLow"), fmt(low, QStringLiteral("#.0")));

    // 5. Totals.
    f.setText(QStringLiteral("stTotalLow"), fmt(sumLow, QStringLiteral("#.0")));
    f.setText(QStringLiteral("stTotalHigh"), fmt(sumHigh, QStringLiteral("#.0")));
    f.setText(QStringLiteral("stAveLowPrice"), ratio(sumLow, countLow, "#.0"));
    f.setText(QStringLiteral("stAveHighPrice"), ratio(sumHigh, countHigh, "#.0"));

    // 6, 7. Average payout, or the one stored with the record.
    f.setText(QStringLiteral("stAvePayout"), countPayout != 0 ? fmt(sumPayout / countPayout, QStringLiteral("#.0")) : QStringLiteral("0.0"));
    f.setText(QStringLiteral("efAvePayout"), f.text(QStringLiteral("stAvePayout")));
    if (!rec.isEmpty(SSGRecord::AvePayout)) {
        const QString stored = fmt(rec.value(SSGRecord::AvePayout), QStringLiteral("-#.0"));
        if (stored != f.text(QStringLiteral("efAvePayout"))) {
            f.setText(QStringLiteral("efAvePayout"), stored);
            for (const char* label : {"st5YrYield", "stAveYield", "stAveYield1"})
                f.setTextColor(s(label), Red);
        }
    }

    // 8.
    AvePEratio();
    // Under the weighted switch the averages stay the weighted ones.
    if (weightedMode())
        weightedAverages();

    // 9. Candidate (b).
    f.setText(QStringLiteral("efAveLowPrice"), ratio(sumLow, countLow, "#.0"));

    // 10. Average low P/E when none is in the field.
    if (emptyText(f, "efAveLowPE")) {
        f.setText(QStringLiteral("efAveLowPE"), f.text(QStringLiteral("stAveLowPE")));
        mRecord.setLine(SSGRecord::AverageLowPE, f.text(QStringLiteral("stAveLowPE")));
        mState.lowpechange = false;
    }

    // 11. Dividend price support, candidate (d).
    double y = 0.0;
    for (int r = 0; r <= 4; ++r)
        y = std::max(y, num(f.cell(kGrid, r, 8)));
    const double support = y != 0.0 ? num(f.cell(QStringLiteral("lbAnnualData"), 9, 4)) / y * 100.0 : 0.0;
    f.setText(QStringLiteral("efDivSupport"), support != 0.0 ? fmt(support, QStringLiteral("#.0")) : kNMF);

    // 12. Price variant, candidate (e), from the one-decimal sums.
    double variant = 0.0;
    bool variantOk = true;
    if (numOf(f, "stTotalLow") != 0.0) {
        const numtext::Guarded q = safeDiv(numOf(f, "stTotalLow"), numOf(f, "stTotalHigh"));
        variantOk = q.ok;
        variant = q.value * numOf(f, "efYearHigh");
    }
    f.setText(QStringLiteral("efPriceVariant"), variantOk ? fmt(variant, QStringLiteral("#.0")) : kNMF);

    // 13.
    mRecord.setLine(SSGRecord::EstHighEPS, f.text(QStringLiteral("efProjEPS")));

    // 14. Estimated low EPS: last year's, or the one stored with the record.
    f.setText(QStringLiteral("efLowEPS"), fmt(rec.value(SSGRecord::AnnualEPS + 9), QStringLiteral("#.00")));
    if (!rec.isEmpty(SSGRecord::LowEPS) && rec.value(SSGRecord::LowEPS) != 0.0
        && rec.value(SSGRecord::LowEPS) != rec.value(SSGRecord::AnnualEPS + 9)) {
        f.setText(QStringLiteral("efLowEPS"), fmt(rec.value(SSGRecord::LowEPS), QStringLiteral("#.00")));
        mState.lowepschange = true;
    }
}
