// SPDX-License-Identifier: GPL-3.0-or-later
// Performance tab: sixteen quarters with changes and margins, and their trailing four quarters.
#include "convfixture.h"

namespace {

using R = SSGRecord;

struct Performance : ConvFixture {
    // Quarter k (0 = latest) of each history; `count` quarters filled from the latest.
    void quarters(int count, double sales, double pretax, double eps)
    {
        // Each history is split over two blocks of record lines, so the line of quarter k has to
        // be looked up instead of counted from one base.
        for (int k = 0; k < count; ++k) {
            record.setLine(R::quarterHistoryLine(R::QuarterSales, R::EarlierQuarterSales, k), numtext::dtf(sales));
            record.setLine(R::quarterHistoryLine(R::QuarterPretaxProfit, R::EarlierQuarterPretaxProfit, k),
                           numtext::dtf(pretax));
            record.setLine(R::quarterHistoryLine(R::QuarterEPS, R::EarlierQuarterEPS, k), numtext::dtf(eps));
        }
    }
    // Runs both conversions on the current record, so a test can change lines and call it again to
    // see what is left over from the run before.
    void fill()
    {
        SSGdataToQtrPRT(record, form);
        SSGdataToYrPRT(record, form);
    }
    // Record line of quarter k, for tests that change single quarters after quarters(). Inside
    // quarters() the parameters of the same names hide these functions.
    static int sales(int k) { return R::quarterHistoryLine(R::QuarterSales, R::EarlierQuarterSales, k); }
    static int pretax(int k) { return R::quarterHistoryLine(R::QuarterPretaxProfit, R::EarlierQuarterPretaxProfit, k); }
    static int eps(int k) { return R::quarterHistoryLine(R::QuarterEPS, R::EarlierQuarterEPS, k); }
};

TEST_F(Performance, PeriodLabelsStepBackThreeMonths)
{
    // Only month and year matter. Leading zeros are dropped, two-digit and four-digit years give
    // the same label, and stepping back past January lowers the year. A bare "12" is taken as
    // month 12 of year 0.
    const char* cases[][4] = {
        // quarter end, rows 0, 1, 2
        {"12/31/2023", "12-23", "9-23", "6-23"}, {"3/31/2024", "3-24", "12-23", "9-23"},
        {"03/31/2024", "3-24", "12-23", "9-23"}, {"6/30/24", "6-24", "3-24", "12-23"},
        {"1/31/2024", "1-24", "10-23", "7-23"},  {"4/30/2024", "4-24", "1-24", "10-23"},
        {"12", "12-0", "9-0", "6-0"},
    };
    for (const auto& c : cases) {
        set(R::QtrEnds, c[0]);
        fill();
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(cell("lbQtrPRT", r, 0), q(c[r + 1])) << c[0] << " row " << r;
    }
    set(R::QtrEnds, "12/31/2023");
    fill();
    // Row 15 lies 45 months before December 2023, which is March 2020.
    EXPECT_EQ(cell("lbQtrPRT", 15, 0), "3-20");
    set(R::QtrEnds, "12");
    fill();
    // Four rows back from year 0 is year -1, so the separator and the minus sign stand together.
    EXPECT_EQ(cell("lbQtrPRT", 4, 0), "12--1");
    set(R::QtrEnds, "");
    fill();
    EXPECT_EQ(cell("lbQtrPRT", 0, 0), "");
}

TEST_F(Performance, TwentyQuartersFillBothTables)
{
    // Twenty quarters are just enough: row 15 compares with quarter 19, and its trailing sum
    // covers quarters 15 to 18.
    quarters(20, 100, 20, 0.5);
    set(sales(0), "110");
    set(eps(0), "0.626");
    fill();
    // Column 0 is left out because no quarter end is set, so there are no labels.
    for (int r = 0; r < 16; ++r)
        for (int c = 1; c < 8; ++c)
            EXPECT_NE(cell("lbQtrPRT", r, c), "") << r << "," << c;
    EXPECT_EQ(cell("lbQtrPRT", 0, 1), "110.0");
    EXPECT_EQ(cell("lbQtrPRT", 0, 2), "10.0%");
    EXPECT_EQ(cell("lbQtrPRT", 1, 4), "20.0%");
    EXPECT_EQ(cell("lbQtrPRT", 0, 6), ".63");
    // The change uses the stored EPS: 0.626 / 0.5 gives 25.2%, while the shown .63 would give
    // 26.0%.
    EXPECT_EQ(cell("lbQtrPRT", 0, 7), "25.2%");
    EXPECT_EQ(cell("lbQtrPRT", 12, 2), ".0%");   // against the record's 17th quarter

    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 4; ++c)
            EXPECT_NE(cell("lbYrPRT", r, c), "") << r << "," << c;
        // A trailing change compares row r with row r + 4 of the same table, so the last four rows
        // have nothing to compare with.
        for (int c = 4; c < 7; ++c)
            EXPECT_EQ(cell("lbYrPRT", r, c).isEmpty(), r >= 12) << r << "," << c;
    }
    // Row 0 sums quarters 0 to 3. Sales are 110 + 3 * 100 = 410 and pretax profit 80, a margin of
    // 19.5%. EPS is 0.626 + 1.5 = 2.126, shown as 2.13. Against the 400 of row 4, sales rise 2.5%.
    EXPECT_EQ(cell("lbYrPRT", 0, 0), "410.0");
    EXPECT_EQ(cell("lbYrPRT", 0, 1), "80.0");
    EXPECT_EQ(cell("lbYrPRT", 0, 2), "19.5%");
    EXPECT_EQ(cell("lbYrPRT", 0, 3), "2.13");
    EXPECT_EQ(cell("lbYrPRT", 0, 4), "2.5%");
    EXPECT_EQ(cell("lbYrPRT", 4, 0), "400.0");
}

TEST_F(Performance, LossesAndMissingFigures)
{
    quarters(20, 100, 20, 0.4);
    set(pretax(0), "-10");
    set(eps(0), "");
    set(sales(1), "0.04");
    set(sales(4), "0.04");    // shown .0: no year-ago figure for row 0
    set(sales(16), "0.04");   // year-ago of row 12, read from the record unrounded
    fill();
    EXPECT_EQ(cell("lbQtrPRT", 0, 2), "");
    // The same 0.04 that gives row 0 no change does count here, because it is not rounded first:
    // 100 / 0.04 is 2500 times, a rise of 249900%.
    EXPECT_EQ(cell("lbQtrPRT", 12, 2), "249900.0%");
    EXPECT_EQ(cell("lbQtrPRT", 0, 4), "-10.0%");
    // A fall into loss is still measured against a positive year-ago figure: from 20 to -10 is
    // -150%.
    EXPECT_EQ(cell("lbQtrPRT", 0, 5), "-150.0%");
    EXPECT_EQ(cell("lbQtrPRT", 0, 6), "");
    // A missing EPS leaves its own cell blank but counts as 0 in the change, so against 0.4 it
    // reads -100%.
    EXPECT_EQ(cell("lbQtrPRT", 0, 7), "-100.0%");
    EXPECT_EQ(cell("lbQtrPRT", 1, 1), ".0");
    EXPECT_EQ(cell("lbQtrPRT", 1, 4), "");      // no margin on sales shown as .0
    EXPECT_EQ(cell("lbQtrPRT", 1, 2), "-100.0%");

    // A year-ago figure of zero or below gives no change.
    record.clear();
    quarters(20, 100, 20, 0.4);
    set(pretax(4), "-5");
    set(eps(5), "0");
    fill();
    // Quarters 4 and 5 are the year-ago quarters of rows 0 and 1, which is why those two rows lose
    // their change.
    EXPECT_EQ(cell("lbQtrPRT", 0, 5), "");
    EXPECT_EQ(cell("lbQtrPRT", 1, 7), "");
}

TEST_F(Performance, AnEmptyQuarterLeavesItsFourTrailingRowsWithoutSales)
{
    quarters(20, 100, 20, 0.5);
    set(sales(6), "");
    fill();
    for (int r = 0; r < 12; ++r) {
        // Row r sums quarters r to r + 3, so the missing quarter 6 falls in rows 3 to 6.
        const bool gap = r >= 3 && r <= 6;
        EXPECT_EQ(cell("lbYrPRT", r, 0).isEmpty(), gap) << r;
        EXPECT_EQ(cell("lbYrPRT", r, 2).isEmpty(), gap) << r;
        // Rows 0 to 2 measure against a gap; the gap rows read as 0 against a full year.
        EXPECT_EQ(cell("lbYrPRT", r, 4), q(r < 3 ? "" : gap ? "-100.0%" : ".0%")) << r;
    }
}

TEST_F(Performance, TrailingYearAfterOnlyEightQuarters)
{
    quarters(8, 100, 20, 0.5);
    fill();
    for (int r = 0; r < 16; ++r) {
        // Sales, pretax profit and margin need all four quarters. With eight on record, row 4
        // (quarters 4 to 7) is the last complete one.
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(cell("lbYrPRT", r, c).isEmpty(), r > 4) << r << "," << c;
        // EPS differs: it sums whatever quarters exist, so no row is blank here.
        EXPECT_NE(cell("lbYrPRT", r, 3), "") << r;
        EXPECT_EQ(cell("lbYrPRT", r, 4).isEmpty(), r > 0) << r;
        EXPECT_EQ(cell("lbYrPRT", r, 5).isEmpty(), r > 0) << r;
        // The EPS change works against partial sums too. Row 3 still has row 7 with its one
        // quarter, but row 4 would compare with the zero of row 8.
        EXPECT_EQ(cell("lbYrPRT", r, 6).isEmpty(), r > 3) << r;
    }
    // Quarters 5 to 7 only: 3 * 0.5.
    EXPECT_EQ(cell("lbYrPRT", 5, 3), "1.50");
    EXPECT_EQ(cell("lbYrPRT", 8, 3), ".00");
    // A full 2.00 against 1.50 is a third more.
    EXPECT_EQ(cell("lbYrPRT", 1, 6), "33.3%");   // against the partial sum of row 5
}

TEST_F(Performance, WithoutEPSTheEPSColumnsStayEmpty)
{
    quarters(20, 100, 20, 0);
    // Blanks the lines that quarters() has just written, because missing EPS is the case here and
    // not zero. With no EPS at all the column is empty, unlike the .00 rows of the test before.
    for (int k = 0; k < 20; ++k)
        set(eps(k), "");
    fill();
    for (int r = 0; r < 16; ++r) {
        EXPECT_EQ(cell("lbYrPRT", r, 3), "") << r;
        EXPECT_EQ(cell("lbYrPRT", r, 6), "") << r;
    }
}

TEST_F(Performance, NothingOfThePreviousStockRemains)
{
    set(R::QtrEnds, "12/31/2023");
    quarters(20, 100, 20, 0.5);
    fill();
    record.clear();
    // The second stock has fewer quarters than the first, so rows 4 to 15 must be actively
    // cleared.
    quarters(4, 50, 5, 0);
    for (int k = 0; k < 4; ++k)
        set(eps(k), "");
    fill();
    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 8; ++c) {
            // Four quarters give sales, pretax profit and margin. No year-ago quarter means no
            // changes, and the cleared quarter end means no labels.
            const bool filled = r < 4 && (c == 1 || c == 3 || c == 4);
            EXPECT_EQ(cell("lbQtrPRT", r, c).isEmpty(), !filled) << r << "," << c;
        }
        for (int c = 0; c < 7; ++c) {
            // Only row 0 has four full quarters to sum, and its EPS column stays blank with no EPS
            // on record.
            const bool filled = r == 0 && c <= 2;
            EXPECT_EQ(cell("lbYrPRT", r, c).isEmpty(), !filled) << r << "," << c;
        }
    }
}

} // namespace
