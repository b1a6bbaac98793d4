// SPDX-License-Identifier: GPL-3.0-or-later
// The latest quarter against the same quarter a year earlier, for EPS and sales.
#include "engine/conversions/conversions.h"
#include "engine/conversions/convsupport.h"

using namespace convsupport;
using numtext::fmt;

namespace {

// Works from the cells of the recent-quarters table, not from the record, so that table must be
// filled first. In the result list, column 0 is EPS and column 1 sales; rows 0 and 1 take the two
// figures and row 2 the change, which also goes into the record.
const QString kTable = QStringLiteral("lbQTRdata");
const QString kList = QStringLiteral("lbLastQuarter");
constexpr int Latest = 4, YearAgo = 0;
constexpr int SalesColumn = 1, EarningsColumn = 2;

// Percent change: 1.25 against 1.00 gives 25.00. It divides by the year-ago figure, so it is
// called only when both figures are above 0.
QString change(double latest, double yearAgo) { return fmt(100.0 * (latest - yearAgo) / yearAgo, s("-#.00")); }

// The percent sign goes only into the cell; the record line keeps the bare number.
void store(SSGRecord& rec, FormView& f, int column, int line, const QString& value, bool percent)
{
    f.setCell(kList, 2, column, percent ? value + u'%' : value);
    rec.setLine(line, value);
}

} // namespace

void SSGdatatoLastQuarter(SSGRecord& ssgdata, FormView& form, ConversionContext& cx)
{
    if (cx.columns)
        for (int c = 0; c < 2; ++c)
            cx.columns->setColumnAlignment(kList, c, ListColumns::Align::Right, -15);

    const double eps = cellNum(form, kTable, Latest, EarningsColumn);
    const double epsAgo = cellNum(form, kTable, YearAgo, EarningsColumn);
    const double sales = cellNum(form, kTable, Latest, SalesColumn);
    const double salesAgo = cellNum(form, kTable, YearAgo, SalesColumn);
    form.setCell(kList, 0, 0, fmt(eps, s("-#.00")));
    form.setCell(kList, 1, 0, fmt(epsAgo, s("-#.00")));
    form.setCell(kList, 0, 1, fmt(sales, s("-#.00")));
    form.setCell(kList, 1, 1, fmt(salesAgo, s("-#.00")));

    // From -0.50 to 0.20 gives NMF (P), the reverse NMF (L); two losses or a zero on either side
    // end as plain NMF.
    if (epsAgo > 0.0 && eps > 0.0)
        store(ssgdata, form, 0, SSGRecord::QuarterEPSChange, change(eps, epsAgo), true);
    else if (epsAgo < 0.0 && eps > 0.0)
        store(ssgdata, form, 0, SSGRecord::QuarterEPSChange, s("NMF (P)"), false);
    else if (epsAgo > 0.0 && eps < 0.0)
        store(ssgdata, form, 0, SSGRecord::QuarterEPSChange, s("NMF (L)"), false);
    else
        store(ssgdata, form, 0, SSGRecord::QuarterEPSChange, s("NMF"), false);

    if (salesAgo > 0.0 && sales > 0.0)
        store(ssgdata, form, 1, SSGRecord::QuarterSalesChange, change(sales, salesAgo), true);
    else
        store(ssgdata, form, 1, SSGRecord::QuarterSalesChange, s("NMF"), false);
}

