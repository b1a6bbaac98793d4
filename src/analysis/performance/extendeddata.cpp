// SPDX-License-Identifier: GPL-3.0-or-later
// The Extended Data tab: the twenty-quarter history and the ten years of debt and shares.
#include "analysis/performance/performance.h"

#include "engine/conversions/convsupport.h"

using namespace convsupport;
using R = SSGRecord;

namespace {

const QString kHistory = QStringLiteral("lbPRTdata");
const QString kExtended = QStringLiteral("lbExtended");
constexpr int HistoryRows = 20;   // row 20 of the list is never written
enum Column { Period, Sales, Pretax, EPS };

// The two fills differ in the year of a label and in two figure formats.
struct HistoryStyle {
    bool twoDigitYear;
    const char* salesMask;
    bool singleEPS;   // EPS rounded from its single-precision value
};

QString label(int month, int year, bool twoDigitYear)
{
    const QString y = QString::number(year);
    return QString::number(month) + u'-' + (twoDigitYear ? y.right(2) : y);
}

// The period labels from line 255, newest first. Returns false, with the labels emptied, when
// the record has no quarter end; month and year of the latest quarter otherwise.
bool fillLabels(const SSGRecord& rec, FormView& f, bool twoDigitYear, int* latestMonth, int* latestYear)
{
    const QString end = rec.line(R::QtrEnds);
    if (end.isEmpty()) {
        clearCells(f, kHistory, HistoryRows, Period, Period);
        return false;
    }
    int month = whole(numtext::num(dateField(end, 0)));
    int year = whole(numtext::num(dateField(end, 2)));
    *latestMonth = month;
    *latestYear = year;
    f.setCell(kHistory, 0, Period, label(month, year, twoDigitYear));
    for (int r = 1; r < HistoryRows; ++r) {
        month -= 3;
        if (month <= 0) {
            month += 12;
            --year;
        }
        f.setCell(kHistory, r, Period, label(month, year, twoDigitYear));
    }
    return true;
}

void fillFigures(const SSGRecord& rec, FormView& f, const HistoryStyle& style)
{
    struct Figure {
        Column column;
        int latestBlock, earlierBlock;
        const char* mask;
    };
    const Figure figures[] = {
        {Sales, R::QuarterSales, R::EarlierQuarterSales, style.salesMask},
        {Pretax, R::QuarterPretaxProfit, R::EarlierQuarterPretaxProfit, "#.0"},
        {EPS, R::QuarterEPS, R::EarlierQuarterEPS, "-#.00"},
    };
    for (const Figure& fig : figures)
        for (int r = 0; r < HistoryRows; ++r) {
            const int line = R::quarterHistoryLine(fig.latestBlock, fig.earlierBlock, r);
            QString text;
            if (!rec.isEmpty(line)) {
                const double v = rec.value(line);
                text = fig.column == EPS && style.singleEPS ? numtext::fmtFloat(float(v), s(fig.mask))
                                                           : numtext::fmt(v, s(fig.mask));
            }
            // An empty cell for a missing quarter: an edit of the list writes every cell back.
            f.setCell(kHistory, r, fig.column, text);
        }
}

const QString kCompanyLabel = QStringLiteral("stCoName");
const QString kCompanyField = QStringLiteral("efCompanyName");

} // namespace

void FillQrtlyPRTtable(const SSGRecord& ssgdata, FormView& form, QString& NextQTR, QString& NextQTRyy)
{
    int month = 0, year = 0;
    if (fillLabels(ssgdata, form, false, &month, &year)) {
        month += 3;
        if (month > 12) {
            month -= 12;
            ++year;
        }
        NextQTR = QString::number(month);
        NextQTRyy = QString::number(year);
    }
    fillFigures(ssgdata, form, {.twoDigitYear = false, .salesMask = "#.0", .singleEPS = true});
    form.setText(kCompanyLabel, form.text(kCompanyField));
}

void FillExtended(SSGRecord& ssgdata, FormView& form)
{
    form.setText(kCompanyLabel, form.text(kCompanyField));
    const double lastYear = ssgdata.value(R::LastFiscalYear);
    for (int i = 0; i < R::Years; ++i) {
        form.setCell(kExtended, R::Years - 1 - i, 0, numtext::fmt(lastYear - i, s("0000")));
        form.setCell(kExtended, i, 1, numtext::fmt(ssgdata.value(R::AnnualDebt + i), s("#.0")));
        form.setCell(kExtended, i, 2, numtext::fmt(ssgdata.value(R::AnnualSharesOutstanding + i), s("#.0")));
    }
    ssgdata.setLine(R::QtrEnds, form.text(QStringLiteral("efQtrEnds")));
    int month = 0, year = 0;
    fillLabels(ssgdata, form, true, &month, &year);
    fillFigures(ssgdata, form, {.twoDigitYear = true, .salesMask = "#.00", .singleEPS = false});
}
