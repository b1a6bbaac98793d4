// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/conversions/extraqtrs.h"

#include "engine/conversions/convsupport.h"

using convsupport::dateField;
using convsupport::whole;
using numtext::num;
using R = SSGRecord;

namespace {

// Sum of the four quarterly EPS lines ending at `last`, added oldest first.
double trailingFour(const SSGRecord& r, int last)
{
    double sum = 0;
    for (int line = last - 3; line <= last; ++line)
        sum += r.value(line);
    return sum;
}

void offerQuarterProjections(FormView& form, bool on)
{
    form.setEnabled(QStringLiteral("rbprojection(1)"), on);
    form.setEnabled(QStringLiteral("rbprojection(3)"), on);
}

} // namespace

void ExtraQTRs(const SSGRecord& ssgdata, FormView& form, bool& plotqtrs, std::array<double, 5>& QTRdata)
{
    plotqtrs = false;

    // Month of the latest quarter end, 0 without a latest quarter.
    const QString qtrEnds = form.text(QStringLiteral("efQtrEnds"));
    int m = 0;
    if (!blankText(form.cell(QStringLiteral("lbQTRdata"), 4, 2)) && !blankText(qtrEnds))
        m = whole(num(dateField(qtrEnds, 0)));

    // Month of the fiscal-year end; it counts only once the quarter ends are known.
    const int f = ssgdata.isEmpty(R::QtrEnds) ? 0 : whole(ssgdata.value(R::FiscalYearEnd));

    QTRdata[1] = QTRdata[2] = QTRdata[3] = 0;
    // Only months are compared, never years.
    for (int n = 1; n <= 3; ++n) {
        int q = f + 3 * n;
        if (q > 12)
            q -= 12;
        if (m != q)
            continue;
        // n quarters after the fiscal-year end: QTRdata(i) ends at line 217 - n + i.
        const int latest = R::QuarterEPS + 7;
        for (int i = 1; i <= n; ++i)
            QTRdata[size_t(i)] = trailingFour(ssgdata, latest - n + i);
        plotqtrs = true;
        offerQuarterProjections(form, true);
        break;
    }

    // Quarterly data on the annual fiscal year end (or neither known) offers no quarters beyond it.
    if (ssgdata.value(R::FiscalYearEnd) == ssgdata.value(R::QuarterlyFiscalYearEnd)) {
        plotqtrs = false;
        offerQuarterProjections(form, false);
    }
}
