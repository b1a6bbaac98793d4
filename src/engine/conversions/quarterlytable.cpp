// SPDX-License-Identifier: GPL-3.0-or-later
// The recent-quarters table: the five latest quarters with their labels, and the quarter
// count and reach that the growth graph reads.
#include "engine/conversions/conversions.h"
#include "engine/conversions/convsupport.h"

using namespace convsupport;
using numtext::fmt;

namespace {

const QString kList = QStringLiteral("lbQTRdata");
constexpr int Rows = 5;
// Row r is quarter r + 3 of the record's eight.
constexpr int FirstShown = 3;

struct ValueColumn {
    int block;
    const char* mask;
};
constexpr ValueColumn kValues[] = {
    {SSGRecord::QuarterSales, "#.00"},
    {SSGRecord::QuarterEPS, "-#.00"},
    {SSGRecord::QuarterDividend, "#.000"},
};

const char* const kOrdinal[] = {"1st Qtr ", "2nd Qtr ", "3rd Qtr ", "4th Qtr "};

// Rows 0 to 4 when quarter `latest` (1..4) of year `year` is the latest.
void label(FormView& f, int latest, int year)
{
    for (int r = 0; r < Rows; ++r) {
        // Quarters counted back from the latest: row 4 is the latest, row 0 one year earlier.
        const int back = Rows - 1 - r;
        int q = latest - back;
        int y = year;
        while (q < 1) {
            q += 4;
            --y;
        }
        f.setCell(kList, r, 0, s(kOrdinal[q - 1]) + QString::number(y));
    }
}

QString firstLine(const QString& text) { return text.section(s("\r\n"), 0, 0); }

} // namespace

void SSGdataToQuarterly(SSGRecord& ssgdata, FormView& form, ConversionContext& cx, bool labelsOnly)
{
    using R = SSGRecord;
    if (!labelsOnly) {
        clearCells(form, kList, Rows, 1, 3);
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < 3; ++c)
                form.setCell(kList, r, c + 1, maskedLine(ssgdata, kValues[c].block + FirstShown + r, kValues[c].mask));
    }

    QString qtrEnds = ssgdata.line(R::QtrEnds);
    if (qtrEnds.contains(u'-')) {
        qtrEnds.replace(u'-', u'/');
        ssgdata.setLine(R::QtrEnds, qtrEnds);
    }
    form.setText(s("efQtrEnds"), qtrEnds);

    const QString fiscalEnd = ssgdata.line(R::FiscalYearEnd);
    const bool noQtrEnd = firstLine(qtrEnds).isEmpty();
    const bool haveFiscalEnd = !fiscalEnd.isEmpty();
    const bool haveQtrEnd = !qtrEnds.isEmpty();
    const int fiscalYear = haveFiscalEnd ? whole(ssgdata.value(R::LastFiscalYear)) : 0;

    // The quarter count belongs to this record's quarter end; without a match it is unknown
    // rather than the previous stock's.
    if (noQtrEnd && !firstLine(fiscalEnd).isEmpty()) {
        label(form, 4, fiscalYear);
        cx.state.numQtrs = 0;
        return;
    }

    const QString shownEnd = form.text(s("efQtrEnds"));
    const int month = haveQtrEnd ? whole(numtext::num(dateField(shownEnd, 0))) : 0;
    int qtrYear = haveQtrEnd ? whole(numtext::num(dateField(shownEnd, 2))) : 0;
    const int fiscalMonth = haveFiscalEnd ? whole(numtext::num(fiscalEnd)) : 0;

    cx.state.plotqtrs = false;
    int ends[4];
    for (int q = 1; q <= 4; ++q) {
        ends[q - 1] = fiscalMonth + 3 * q;
        if (ends[q - 1] > 12) {
            ends[q - 1] -= 12;
            cx.state.plotqtrs = true;
        }
    }
    if (ends[0] > 3 && fiscalMonth > 8)
        ++qtrYear;
    if (QString::number(qtrYear) == ssgdata.line(R::LastFiscalYear))
        cx.state.plotqtrs = false;

    for (int q = 1; q <= 4; ++q) {
        if (month == ends[q - 1]) {
            label(form, q, qtrYear);
            cx.state.numQtrs = q;
            return;
        }
    }
    label(form, 4, fiscalYear);
    cx.state.numQtrs = 0;
}

void QuarterlyToSSGdata(SSGRecord& ssgdata, FormView& form)
{
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < 3; ++c)
            ssgdata.setLine(kValues[c].block + FirstShown + r, form.cell(kList, r, c + 1));
    ssgdata.setLine(SSGRecord::CurrentDividend, fmt(4.0 * cellNum(form, kList, Rows - 1, 3), s("-#.00")));
}
