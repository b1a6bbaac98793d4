// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphfixture.h"

#include <gtest/gtest.h>

namespace {

// Checks the path of annual figures from the record into the hidden "Data" list, from there into
// the plot's series, and on to the growth fits written back to the record. Each test builds its
// own GraphFixture and changes a few inputs before calling the step it examines. Order matters:
// FillPlot reads only the list it is given, so a changed record shows in the plot only after
// DataToGraphListBox has run again. List rows count from 0 and plot elements from 1, so row r
// lands in element r + 1.
TEST(GraphDataList, RowsCarryTheAnnualTableWithYearsOneLess)
{
    GraphFixture f;
    f.rec.setAnnual(SSGRecord::AnnualEPS, 4, "");
    f.form.setCell("lbAnnualData", 2, 9, "");  // no cash flow that year
    f.form.setCell("lbAnnualData", 3, 9, "0"); // zero is a value
    DataToGraphListBox(f.rec, f.form, f.win);
    EXPECT_EQ(f.form.cell("Data", 9, 0), "2015");
    EXPECT_EQ(f.form.cell("Data", 9, 1), "2015");
    EXPECT_EQ(f.form.cell("Data", 9, 2), f.rec.annual(SSGRecord::AnnualEPS, 9));
    EXPECT_EQ(f.form.cell("Data", 0, 1), "2006");
    EXPECT_EQ(f.form.cell("Data", 4, 2), "");
    EXPECT_EQ(f.form.cell("Data", 3, 3), f.rec.annual(SSGRecord::AnnualSales, 3));
    EXPECT_EQ(f.form.cell("Data", 3, 4), "13");
    EXPECT_EQ(f.form.cell("Data", 3, 5), "26");
    EXPECT_EQ(f.form.cell("Data", 3, 6), "13");
    // The value comes from the record (1.5 + 0.1 * 3), although the annual table now says "0"; the
    // table cell decides only the flag checked below.
    EXPECT_EQ(f.form.cell("Data", 3, 7), "1.8");
    EXPECT_EQ(f.win.PretaxPlotSymbol, "P");
    // Flags are 1-based: the blank in table row 2 sets flag 3, while the "0" in row 3 leaves flag
    // 4 clear.
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(f.win.cashDontPlot[size_t(k)], k == 3) << k;
}

// Net profit is 6, 7, 8 in rows 0 to 2. At a 25 % rate row 0 gives 6 / (1 - 0.25) = 8.00, which is
// also stored in the record; rates of -5 and 100 give blanks. Pretax of 5 and -5 sums to zero and
// counts as absent, so 50 % gives 12.00 and a blank rate passes net profit through as 7.00. With
// no rates at all the symbol turns to "N" and the record's pretax stays blank.
TEST(GraphDataList, ThirdSeriesIsPretaxComputedPretaxOrNetProfit)
{
    struct Case {
        const char* name;
        std::vector<QString> pretax, tax; // per row; empty: line left empty
        QString symbol;
        QString row0col4, row1col4, row2col4; // the data list's third series of rows 0..2
        QString row0line, row2line;           // record line 41 and 43 afterwards
    } cases[] = {
        {"pretax kept", {"10", "11", "12"}, {"30", "30", "30"}, "P", "10", "11", "12", "10", "12"},
        {"from net and tax", {}, {"25", "-5", "100"}, "P", "8.00", "", "", "8.00", ""},
        {"pretax adding to zero", {"5", "-5"}, {"50", "", ""}, "P", "12.00", "7.00", "8.00", "12.00", "8.00"},
        {"net profit", {}, {"", "", ""}, "N", "6", "7", "8", "", ""},
    };
    for (const Case& c : cases) {
        GraphFixture f;
        for (int r = 0; r < 10; ++r) {
            // Rows past the end of a case's list are blanked, otherwise the fixture's own pretax
            // of 10 to 19 would remain and decide the outcome.
            f.rec.setAnnual(SSGRecord::AnnualPretaxProfit, r, size_t(r) < c.pretax.size() ? c.pretax[size_t(r)] : "");
            const QString tax = size_t(r) < c.tax.size() ? c.tax[size_t(r)] : "";
            f.rec.setAnnual(SSGRecord::AnnualTaxRate, r, tax);
            f.form.setCell("lbAnnualData", r, 8, tax);
            f.form.setCell("lbAnnualData", r, 7, f.rec.annual(SSGRecord::AnnualNetProfit, r));
        }
        DataToGraphListBox(f.rec, f.form, f.win);
        EXPECT_EQ(f.win.PretaxPlotSymbol, c.symbol) << c.name;
        EXPECT_EQ(f.form.cell("Data", 0, 4), c.row0col4) << c.name;
        EXPECT_EQ(f.form.cell("Data", 1, 4), c.row1col4) << c.name;
        EXPECT_EQ(f.form.cell("Data", 2, 4), c.row2col4) << c.name;
        EXPECT_EQ(f.rec.annual(SSGRecord::AnnualPretaxProfit, 0), c.row0line) << c.name;
        EXPECT_EQ(f.rec.annual(SSGRecord::AnnualPretaxProfit, 2), c.row2line) << c.name;
    }
}

TEST(GraphPlotFill, ElevenElementsPerSeriesFromTheDataList)
{
    GraphFixture f;
    f.rec.setAnnual(SSGRecord::AnnualEPS, 2, "");
    DataToGraphListBox(f.rec, f.form, f.win);
    f.form.setCell("Data", 5, 6, " "); // a cell still holding its first blank
    FillPlot(f.plot, f.form);
    // The second fill must replace the first; appending would break the size check of 11.
    FillPlot(f.plot, f.form);
    for (const std::vector<double>* s : {&f.plot.Xvalue, &f.plot.eYvalue, &f.plot.sYvalue, &f.plot.pYvalue,
                                         &f.plot.cYvalue, &f.plot.YrHighPrice, &f.plot.YrLowPrice}) {
        ASSERT_EQ(s->size(), 11u);
        EXPECT_EQ((*s)[0], 0.0);
    }
    EXPECT_DOUBLE_EQ(f.plot.eYvalue[10], std::pow(1.1, 9));
    EXPECT_DOUBLE_EQ(f.plot.eYvalue[1], 1.0);
    // Blank EPS in row 2 becomes 0 in element 3, so the later years keep their places.
    EXPECT_EQ(f.plot.eYvalue[3], 0.0);
    EXPECT_EQ(f.plot.Xvalue[10], 2015);
    EXPECT_EQ(f.plot.Xvalue[1], 2006);
    EXPECT_EQ(f.plot.pYvalue[4], 13);
    EXPECT_EQ(f.plot.YrHighPrice[4], 26);
    EXPECT_EQ(f.plot.YrLowPrice[6], 0.0);
    EXPECT_DOUBLE_EQ(f.plot.cYvalue[10], 2.4);

    // A list that lost rows still gives ten years.
    MemoryFormView shortList;
    shortList.addList("Data", 4, 8, "1");
    FillPlot(f.plot, shortList);
    EXPECT_EQ(f.plot.eYvalue.size(), 11u);
    EXPECT_EQ(f.plot.eYvalue[4], 1.0);
    // Row 4 is absent from the short list, so element 5 must drop to 0 instead of keeping the
    // 1.1^4 of the earlier fill.
    EXPECT_EQ(f.plot.eYvalue[5], 0.0);

    // Net profit carries the third series when the record has neither pretax nor tax.
    for (int r = 0; r < 10; ++r)
        f.rec.setAnnual(SSGRecord::AnnualPretaxProfit, r, "");
    DataToGraphListBox(f.rec, f.form, f.win);
    FillPlot(f.plot, f.form);
    EXPECT_EQ(f.win.PretaxPlotSymbol, "N");
    EXPECT_EQ(f.plot.pYvalue[10], 15);
}

// Steady growth of 10 % and 20 % lies exactly on an exponential curve, hence the R2 of 1.00.
// Button 0 starts checked to show that choosing basis 3 also clears the others.
TEST(GraphRefresh, DrawsStoresTheFitsAndShowsTheBasis)
{
    GraphFixture f;
    f.form.setChecked("rbprojection(0)", true);
    f.win.ProjectionType = 3;
    f.refresh();
    EXPECT_EQ(f.plot.type, "semilog");
    EXPECT_EQ(f.plot.offScrGraph.size(), QSize(600, 400));
    EXPECT_EQ(f.rec.line(SSGRecord::HistoricalEPSGrowth), "10.00");
    EXPECT_EQ(f.rec.line(SSGRecord::EPSGrowthR2), "1.00");
    EXPECT_EQ(f.rec.line(SSGRecord::HistoricalSalesGrowth), "20.00");
    EXPECT_EQ(f.rec.line(SSGRecord::SalesGrowthR2), "1.00");
    EXPECT_EQ(f.refreshes, 1);
    for (int i = 0; i <= 3; ++i)
        EXPECT_EQ(f.form.checked(QString("rbprojection(%1)").arg(i)), i == 3) << i;

    // A basis outside the four leaves the buttons as they were.
    f.win.ProjectionType = 7;
    f.refresh();
    for (int i = 0; i <= 3; ++i)
        EXPECT_EQ(f.form.checked(QString("rbprojection(%1)").arg(i)), i == 3) << i;
}

// Zero and negative input give 0, where the standard logarithm would give minus infinity or NaN.
// The tolerance scales with the size of the result.
TEST(GraphRefresh, DecimalLogarithmAndNoneBelowZero)
{
    EXPECT_NEAR(Log10(1000), 3.0, 3 * 2e-14);
    EXPECT_NEAR(Log10(0.01), -2.0, 2 * 2e-14);
    EXPECT_EQ(Log10(0), 0.0);
    EXPECT_EQ(Log10(-5), 0.0);
}

TEST(GraphDataList, OpenHandlerFillsTheLastRowOnlyWithALastYear)
{
    GraphFixture f;
    f.rec.setLine(SSGRecord::LastFiscalYear, "");
    Data_Open(f.rec, f.form);
    // The single blank is what the fixture filled the list with, so it proves the handler left the
    // row untouched.
    EXPECT_EQ(f.form.cell("Data", 9, 1), " ");
    f.rec.setLine(SSGRecord::LastFiscalYear, "2016");
    Data_Open(f.rec, f.form);
    EXPECT_EQ(f.form.cell("Data", 9, 1), "2015");
    EXPECT_EQ(f.form.cell("Data", 9, 2), f.rec.annual(SSGRecord::AnnualEPS, 9));
}

} // namespace
