// SPDX-License-Identifier: GPL-3.0-or-later
#include "evalfixture.h"

namespace {

// Checks the three-row management table that FillSection2 writes to lbSection2: pretax profit on
// sales, earnings on book value, and debt on equity. Columns 0 to 9 hold years, column 10 the
// five-year average and column 11 a trend word. The constructor gives ten identical years, so a
// test changes just the figures it is about, calls FillSection2 and reads the cells, the shared
// state cx and the record. cx.DontPlot counts years from 1, one ahead of the columns and of
// setAnnual.
struct ManagementTest : EvalFixture {
    ManagementTest()
    {
        record.setLine(SSGRecord::LastFiscalYear, "2019");
        for (int i = 0; i < 10; ++i) {
            record.setAnnual(SSGRecord::AnnualSales, i, "100");
            record.setAnnual(SSGRecord::AnnualPretaxProfit, i, "10");
            record.setAnnual(SSGRecord::AnnualEPS, i, "2.00");
            record.setAnnual(SSGRecord::AnnualBookValue, i, "10.00");
            record.setAnnual(SSGRecord::AnnualDividend, i, "0.50");
            record.setAnnual(SSGRecord::AnnualDebt, i, "50");
            record.setAnnual(SSGRecord::AnnualSharesOutstanding, i, "10");
        }
    }
    QString cell(int r, int c) const { return form.cell("lbSection2", r, c); }
};

TEST_F(ManagementTest, HeadingsMarkLeftOutYears)
{
    // Entry 8 is column 7: with 2019 in column 9 that is 2017, which keeps its column and gets
    // parentheses.
    cx.DontPlot[8] = true;
    eval.FillSection2();
    EXPECT_EQ(form.heading("lbSection2", 0), "2010");
    EXPECT_EQ(form.heading("lbSection2", 7), "(2017)");
    EXPECT_EQ(form.heading("lbSection2", 9), "2019");
    EXPECT_EQ(form.heading("lbSection2", 10), "5 Yr Ave");
    EXPECT_EQ(form.heading("lbSection2", 11), "Trend");
    EXPECT_TRUE(form.columnCentred("lbSection2", 11));
}

TEST_F(ManagementTest, AveragesOverCountedYearsAndTrend)
{
    // Year 7 also loses its sales, so its ratio is NMF and drops out of the divisor: (10 + 12 + 11
    // + 13) / 4 = 11.5. Counting it as zero would give 9.2.
    const char* pretax[] = {"10", "12", "0", "11", "13"};
    for (int i = 5; i <= 9; ++i)
        record.setAnnual(SSGRecord::AnnualPretaxProfit, i, pretax[i - 5]);
    record.setAnnual(SSGRecord::AnnualSales, 7, "0");
    eval.FillSection2();
    EXPECT_EQ(cell(0, 7), "NMF");
    EXPECT_EQ(cell(0, 10), "11.5");
    EXPECT_DOUBLE_EQ(cx.Trend1, 11.5);
    EXPECT_EQ(cell(0, 11), "UP");
    EXPECT_EQ(cx.salesarrow, "UP");
    EXPECT_EQ(cell(1, 9), "20.0");
    // Debt 50 over equity of 10 shares at 10.00 book value is 50 %.
    EXPECT_EQ(cell(2, 9), "50.0");
    EXPECT_EQ(cell(1, 11), "FLAT");
}

// The words fit limits at 95 % and 105 % of the average, both still FLAT: 9.5 and 10.5 for an
// average of 10. For an average of -10 the lower limit becomes -9.5, so an unchanged -10 lies
// below it and reads DOWN.
TEST_F(ManagementTest, TrendBands)
{
    struct Case { const char* average; const char* latest; const char* word; };
    const Case cases[] = {
        {"10", "9.4", "DOWN"}, {"10", "9.5", "FLAT"}, {"10", "10.5", "FLAT"}, {"10", "10.6", "UP"},
        {"-10", "-10", "DOWN"}, {"-10", "-9", "UP"},
    };
    cx.DontPlot[10] = true;   // the latest year stays out of its own average
    for (const Case& c : cases) {
        // Years 5 to 8 are the four left in the average once the latest is excluded; year 9 is
        // still the one compared with it.
        for (int i = 5; i <= 8; ++i)
            record.setAnnual(SSGRecord::AnnualPretaxProfit, i, c.average);
        record.setAnnual(SSGRecord::AnnualPretaxProfit, 9, c.latest);
        eval.FillSection2();
        EXPECT_EQ(cell(0, 11), c.word) << c.average << " " << c.latest;
    }
}

// Growth is (2.00 - 0.50) / 10.00: the label shows 15.0 percent while the record keeps the
// fraction 0.15.
TEST_F(ManagementTest, SustainableGrowthAndDebtRatio)
{
    record.setAnnual(SSGRecord::AnnualDebt, 3, "100");
    record.setAnnual(SSGRecord::AnnualBookValue, 3, "-5");
    record.setAnnual(SSGRecord::AnnualDebt, 4, "0");
    eval.FillSection2();
    EXPECT_EQ(t("stSusGrowth"), "Sustainable Growth = 15.0");
    EXPECT_EQ(record.line(SSGRecord::SustainableGrowth), numtext::fmt(0.15, "-#.000"));
    EXPECT_EQ(cell(2, 3), "NMF");
    EXPECT_EQ(cell(2, 4), numtext::fmt(0.0, "-#.0"));

    record.setAnnual(SSGRecord::AnnualEPS, 9, "0");
    // With no earnings the label turns to NMF, but the record line keeps the 0.15 of the previous
    // pass.
    eval.FillSection2();
    EXPECT_EQ(cell(1, 9), numtext::fmt(0.0, "-#.0"));
    EXPECT_EQ(t("stSusGrowth"), "Sustainable Growth = NMF");
    EXPECT_EQ(record.line(SSGRecord::SustainableGrowth), numtext::fmt(0.15, "-#.000"));
}

TEST_F(ManagementTest, ZeroDebtTrendsDown)
{
    for (int i = 0; i < 10; ++i)
        record.setAnnual(SSGRecord::AnnualDebt, i, "0");
    eval.FillSection2();
    EXPECT_EQ(cx.Trend3, 0.0);
    EXPECT_EQ(cell(2, 11), "DOWN");
}

// No year of a row with a computable ratio: no average, and no trend, for every row alike (the
// debt row's "DOWN" belongs to an average of 0, a debt of nothing).
TEST_F(ManagementTest, ARowWithoutAComputableRatioHasNoTrend)
{
    struct Case {
        const char* what;
        std::function<void(SSGRecord&, AnalysisState&)> make;
        int row;
    };
    // The first four cases spoil the record itself. The last leaves it intact and excludes entries
    // 6 to 10, columns 5 to 9, which are the years the average is taken from.
    const Case cases[] = {
        {"no sales", [](SSGRecord& r, AnalysisState&) { for (int i = 0; i < 10; ++i) r.setAnnual(SSGRecord::AnnualSales, i, "0"); }, 0},
        {"no book value", [](SSGRecord& r, AnalysisState&) { for (int i = 0; i < 10; ++i) r.setAnnual(SSGRecord::AnnualBookValue, i, "0"); }, 1},
        {"negative equity", [](SSGRecord& r, AnalysisState&) { for (int i = 0; i < 10; ++i) r.setAnnual(SSGRecord::AnnualBookValue, i, "-5"); }, 2},
        {"no debt figures", [](SSGRecord& r, AnalysisState&) { for (int i = 0; i < 10; ++i) r.setAnnual(SSGRecord::AnnualDebt, i, ""); }, 2},
        {"five latest years left out", [](SSGRecord&, AnalysisState& s) { for (int j = 6; j <= 10; ++j) s.DontPlot[std::size_t(j)] = true; }, 2},
    };
    // Indexed by table row, so the order must match the rows.
    QString* words[3] = {&cx.salesarrow, &cx.capitalarrow, &cx.debtarrow};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases change the record in place, so a copy is put back after each; DontPlot is not
        // part of the record and is reset separately.
        const SSGRecord kept = record;
        c.make(record, cx);
        eval.FillSection2();
        EXPECT_EQ(cell(c.row, 10), "NMF");
        EXPECT_EQ(cell(c.row, 11), "NMF");
        EXPECT_EQ(*words[c.row], "NMF");
        record = kept;
        cx.DontPlot.fill(false);
    }
}

TEST_F(ManagementTest, AnEmptyRecordKeepsNothingOfThePreviousOne)
{
    eval.FillSection2();
    // Proves the table was filled first; otherwise the blank cells expected below could pass
    // without anything having been cleared.
    ASSERT_EQ(cell(0, 9), "10.0");
    record.clear();
    eval.FillSection2();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c <= 9; ++c)
            EXPECT_EQ(cell(r, c), "") << r << "," << c;
    EXPECT_EQ(cell(0, 10), "NMF");
    EXPECT_EQ(cx.Trend1, 0.0);
    EXPECT_EQ(cx.Trend2, 0.0);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(cell(r, 11), "NMF") << r;
    EXPECT_EQ(cx.salesarrow, "NMF");
    EXPECT_EQ(cx.debtarrow, "NMF");
    EXPECT_EQ(form.heading("lbSection2", 9), "");
    EXPECT_EQ(t("stSusGrowth"), "Sustainable Growth = NMF");
}

} // namespace
