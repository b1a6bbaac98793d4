// SPDX-License-Identifier: GPL-3.0-or-later
// The annual data table: ten fiscal years, oldest first, and their omission marks.
#include "engine/conversions/conversions.h"
#include "engine/conversions/convsupport.h"

using namespace convsupport;
using numtext::fmt;
using numtext::num;
using numtext::sameText;

namespace {

const QString kList = QStringLiteral("lbAnnualData");
const QString kGrid = QStringLiteral("ssGrid");

constexpr int Rows = SSGRecord::Years;
constexpr int GridRows = 5;
constexpr int GridColumns = 9;
constexpr int PEHigh = 4, PELow = 5;
// Grid row r is annual row r + 5.
constexpr int FirstGridYear = Rows - GridRows;

enum Column { FiscalYear, HighPrice, LowPrice, EPS, Div, BookValue, Sales, NetProfit, Tax, CashFlow };

struct ValueColumn {
    int block;
    const char* mask;
};
// Columns 1 to 9.
constexpr ValueColumn kValues[] = {
    {SSGRecord::AnnualHighPrice, "-#.000"}, {SSGRecord::AnnualLowPrice, "-#.000"},
    {SSGRecord::AnnualEPS, "-#.00"},        {SSGRecord::AnnualDividend, "-#.000"},
    {SSGRecord::AnnualBookValue, "-#.00"},  {SSGRecord::AnnualSales, "-#.000"},
    {SSGRecord::AnnualNetProfit, "-#.000"}, {SSGRecord::AnnualTaxRate, "-#.000"},
    {SSGRecord::AnnualCashFlow, "-#.000"},
};

bool allUntagged(const FormView& f, int column)
{
    for (int r = 0; r < GridRows; ++r)
        if (f.cellTag(kGrid, r, column))
            return false;
    return true;
}

// Year and P/E omissions, from the record alone: what an earlier stock left out is cleared
// first.
void restoreOmissions(const SSGRecord& rec, FormView& f, ConversionContext& cx)
{
    for (int j = 1; j <= Rows; ++j)
        cx.state.DontPlot[std::size_t(j)] = false;
    for (int r = 0; r < GridRows; ++r)
        for (int c = 0; c < GridColumns; ++c)
            f.setCellItalic(kGrid, r, c, false);

    for (int j = 1; j <= Rows; ++j) {
        if (!sameText(rec.line(SSGRecord::AnnualDontPlot - 1 + j), s("1")))
            continue;
        cx.state.DontPlot[std::size_t(j)] = true;
        const int gridRow = j - 1 - FirstGridYear;
        if (gridRow >= 0)
            for (int c = 0; c < GridColumns; ++c)
                f.setCellItalic(kGrid, gridRow, c, true);
    }

    for (int k = 1; k <= 2 * GridRows; ++k) {
        const int row = (k - 1) % GridRows;
        const int column = k <= GridRows ? PEHigh : PELow;
        const bool omitted = rec.omittedPEFlag(k);
        f.setCellTag(kGrid, row, column, omitted);
        if (omitted)
            f.setCellItalic(kGrid, row, column, true);
    }
}

// Whether a cell holds the number its line shows under the column's mask: showing the table
// reformats ("20.50" shows as "20.500", blanks as nothing), and a reformat is no edit, so the
// line keeps its text.
bool showsLine(const QString& line, const QString& cell, const QString& mask)
{
    if (blankText(cell))
        return noFigure(line);
    return numtext::holdsNumber(line) && numtext::holdsNumber(cell) && num(cell) == num(fmt(num(line), mask));
}

} // namespace

QString AnnualCellText(const QString& line, int column)
{
    return noFigure(line) ? QString() : fmt(num(line), s(kValues[column - 1].mask));
}

void SSGdataToAnnual(SSGRecord& ssgdata, FormView& form, ConversionContext& cx)
{
    using R = SSGRecord;
    if (ssgdata.value(R::AnnualHighPrice) == 0.0 && ssgdata.isEmpty(R::AnnualHighPrice + 1))
        ssgdata.setLine(R::AnnualHighPrice, QString());

    clearCells(form, kList, Rows, HighPrice, CashFlow);
    const double last = ssgdata.value(R::LastFiscalYear);
    for (int i = 0; i < Rows; ++i) {
        form.setCell(kList, i, FiscalYear, numtext::dtf(last - (Rows - 1) + i));
        for (int c = HighPrice; c <= CashFlow; ++c)
            form.setCell(kList, i, c, AnnualCellText(ssgdata.annual(kValues[c - 1].block, i), c));
    }

    form.setColumnCentred(kList, FiscalYear);
    if (cx.columns) {
        for (int c = FiscalYear; c <= CashFlow; ++c) {
            cx.columns->setColumnEditable(kList, c);
            if (c != FiscalYear)
                cx.columns->setColumnAlignment(kList, c, ListColumns::Align::Right);
        }
    }

    int withEarnings = 0;
    for (int i = 0; i < Rows; ++i)
        withEarnings += ssgdata.annual(R::AnnualEPS, i).isEmpty() ? 0 : 1;
    ssgdata.setLine(R::DataYearSpan, QString::number(withEarnings - 1));

    restoreOmissions(ssgdata, form, cx);

    cx.state.highpechange = !allUntagged(form, PEHigh);
    ShowHistoryPEAverage(form, PEHigh, cx.state.highpechange, s("stAveHighPE"), s("efAveHighPE"), cx.state.aveHighPEOwn);
    cx.state.lowpechange = !allUntagged(form, PELow);
    form.setText(s("stAveLowPE"), form.text(s("efAveLowPE")));
    const double high = num(form.text(s("stAveHighPE")));
    const double low = num(form.text(s("stAveLowPE")));
    form.setText(s("stAvePE"), fmt((high + low) / 2.0, s("-#.0")));
}

double ShowHistoryPEAverage(FormView& form, int column, bool& changed, const QString& label, const QString& field,
                            bool own)
{
    double sum = 0.0;
    int count = 0;
    for (int row = 0; row < GridRows; ++row) {
        const QString t = form.cell(kGrid, row, column);
        if (t.isEmpty() || t == QLatin1String("NMF") || form.cellTag(kGrid, row, column))
            continue;
        const double v = num(t);
        if (v <= 0.0)
            continue;
        sum += v;
        ++count;
    }
    const double average = numtext::nudgeFive(count != 0 ? sum / count : 0.0);
    if (count == GridRows)
        changed = false;
    // The label first: the field's change reaction stores a line only when the two differ.
    form.setText(label, fmt(average, s("-#.0")));
    if (!own)
        form.setText(field, fmt(average, s("-#.0")));
    return average;
}

void AnnualtoSSGdata(SSGRecord& ssgdata, FormView& form, ConversionContext& cx, bool keepShown)
{
    using R = SSGRecord;
    const QString year = form.cell(kList, Rows - 1, FiscalYear);
    const QString storedYear = ssgdata.line(R::LastFiscalYear);
    // No year shows as the year 0; a cell that still shows it leaves the record without one, so
    // a record without a fiscal year gets none from its own completion.
    const bool storedShown = numtext::holdsNumber(storedYear) || storedYear.trimmed().isEmpty();
    if (!keepShown || !(storedShown && numtext::holdsNumber(year) && num(storedYear) == num(year)))
        ssgdata.setLine(R::LastFiscalYear, year);
    for (int i = 0; i < Rows; ++i)
        for (int c = HighPrice; c <= CashFlow; ++c) {
            const QString cell = form.cell(kList, i, c);
            if (!keepShown || !showsLine(ssgdata.annual(kValues[c - 1].block, i), cell, s(kValues[c - 1].mask)))
                ssgdata.setAnnual(kValues[c - 1].block, i, cell);
        }

    // Every year's pretax profit comes from its net profit and tax rate, edited or not, so a
    // margin never depends on which rows the user touched.
    for (int i = 0; i < Rows; ++i) {
        const double tax = cellNum(form, kList, i, Tax);
        if (tax < 0.0)
            continue;
        // A tax rate of 100 leaves no pretax figure: "NMF", never an infinity.
        ssgdata.setAnnual(R::AnnualPretaxProfit, i,
                          fmt(numtext::safeDiv(cellNum(form, kList, i, NetProfit), 1.0 - tax / 100.0), s("-#.00")));
    }

    const QString na = s("NA");
    for (int j = 1; j <= Rows; ++j) {
        const int row = j - 1;
        if (sameText(form.cell(kList, row, EPS), na) || sameText(form.cell(kList, row, Sales), na) ||
            sameText(form.cell(kList, row, NetProfit), na) || sameText(form.cell(kList, row, FiscalYear), na)) {
            ssgdata.setLine(R::AnnualDontPlot - 1 + j, s("1"));
            cx.state.DontPlot[std::size_t(j)] = true;
        }
    }
}
