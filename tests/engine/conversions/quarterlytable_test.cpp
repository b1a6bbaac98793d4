// SPDX-License-Identifier: GPL-3.0-or-later
// Recent-quarters table: quarter labels, quarter count and reach, values and write-back.
#include "convfixture.h"

namespace {

using R = SSGRecord;
using Quarterly = ConvFixture;

// One stock's three date lines with the row labels, quarter count and projection flag the
// conversion must produce from them.
struct LabelCase {
    const char* fiscalYearEnd;
    const char* lastFiscalYear;
    const char* qtrEnds;
    const char* labels[5];
    int numQtrs;      // -1: unknown (0)
    bool plotqtrs;
};

TEST_F(Quarterly, LabelsCountAndReachFollowTheQuarterEnd)
{
    // The quarter count is the distance from the fiscal year end to the quarter end: December to
    // March is 1, so in the first case the five rows close on 1st Qtr 2024. A fiscal year end may
    // also be a bare month, as "6" in the last case.
    const LabelCase cases[] = {
        {"12/31/2023", "2023", "3/31/2024",
         {"1st Qtr 2023", "2nd Qtr 2023", "3rd Qtr 2023", "4th Qtr 2023", "1st Qtr 2024"}, 1, true},
        {"9/30/2023", "2023", "12/31/2023",
         {"1st Qtr 2023", "2nd Qtr 2023", "3rd Qtr 2023", "4th Qtr 2023", "1st Qtr 2024"}, 1, true},
        {"9/30/2023", "2023", "3/31/2024",
         {"2nd Qtr 2024", "3rd Qtr 2024", "4th Qtr 2024", "1st Qtr 2025", "2nd Qtr 2025"}, 2, true},
        {"6/30/2023", "2023", "12/31/2023",
         {"2nd Qtr 2022", "3rd Qtr 2022", "4th Qtr 2022", "1st Qtr 2023", "2nd Qtr 2023"}, 2, false},
        {"", "", "", {"4th Qtr -1", "1st Qtr 0", "2nd Qtr 0", "3rd Qtr 0", "4th Qtr 0"}, 0, false},
        {"", "2023", "12/31/2023",
         {"4th Qtr 2022", "1st Qtr 2023", "2nd Qtr 2023", "3rd Qtr 2023", "4th Qtr 2023"}, 4, false},
        {"12/31/2023", "2023", "8/31/2023",
         {"4th Qtr 2022", "1st Qtr 2023", "2nd Qtr 2023", "3rd Qtr 2023", "4th Qtr 2023"}, 0, false},
        {"6", "2023", "9/30/23",
         {"1st Qtr 22", "2nd Qtr 22", "3rd Qtr 22", "4th Qtr 22", "1st Qtr 23"}, 1, true},
    };
    for (const LabelCase& c : cases) {
        // The record is shared by all cases, so a line left from the previous one would otherwise
        // feed the next.
        record.clear();
        set(R::FiscalYearEnd, c.fiscalYearEnd);
        set(R::LastFiscalYear, c.lastFiscalYear);
        set(R::QtrEnds, c.qtrEnds);
        // No case expects 3, so a count the conversion failed to write, even a 0, shows up.
        st.numQtrs = 3;
        // Seeding the opposite flag proves that the conversion sets it in every case here.
        st.plotqtrs = !c.plotqtrs;
        SSGdataToQuarterly(record, form, cx);
        for (int r = 0; r < 5; ++r)
            EXPECT_EQ(cell("lbQTRdata", r, 0), q(c.labels[r])) << c.fiscalYearEnd << " " << c.qtrEnds << " row " << r;
        EXPECT_EQ(st.numQtrs, c.numQtrs) << c.fiscalYearEnd << " " << c.qtrEnds;
        EXPECT_EQ(st.plotqtrs, c.plotqtrs) << c.fiscalYearEnd << " " << c.qtrEnds;
    }
}

TEST_F(Quarterly, WithoutQuarterEndTheFiscalYearLabelsTheRows)
{
    set(R::FiscalYearEnd, "6/30/2023");
    set(R::LastFiscalYear, "2023");
    // With a fiscal year but no quarter end, the seeded flag must come through the conversion
    // still true.
    st.plotqtrs = true;
    SSGdataToQuarterly(record, form, cx);
    EXPECT_EQ(cell("lbQTRdata", 0, 0), "4th Qtr 2022");
    EXPECT_EQ(cell("lbQTRdata", 4, 0), "4th Qtr 2023");
    EXPECT_TRUE(st.plotqtrs);   // the quarter-projection check decides it later
    EXPECT_EQ(st.numQtrs, 0);
}

// The conversion also changes its input: the slashed date goes back into the record line as well
// as into the form field.
TEST_F(Quarterly, DashesInTheQuarterEndBecomeSlashes)
{
    set(R::FiscalYearEnd, "12/31/2022");
    set(R::QtrEnds, "12-31-2023");
    SSGdataToQuarterly(record, form, cx);
    EXPECT_EQ(line(R::QtrEnds), "12/31/2023");
    EXPECT_EQ(text("efQtrEnds"), "12/31/2023");
    // December 2022 to December 2023 counts as 4 quarters, not 0, although the months are equal.
    EXPECT_EQ(st.numQtrs, 4);

    set(R::QtrEnds, "2023-12-31");
    SSGdataToQuarterly(record, form, cx);
    // Only the separators change; a date written year first keeps its order.
    EXPECT_EQ(line(R::QtrEnds), "2023/12/31");
    EXPECT_EQ(cell("lbQTRdata", 0, 0), "4th Qtr -1");   // LastFiscalYear empty
}

// The record holds eight quarters and the table shows the last five, so offset 3 lands in row 0
// and offset 7 in row 4. Columns 1 to 3 are sales, EPS and dividend.
TEST_F(Quarterly, ValuesUnderTheirMasksAndLabelsOnlyKeepsThem)
{
    set(R::QuarterSales + 3, "1250");
    set(R::QuarterEPS + 7, "-0.5");
    set(R::QuarterDividend + 7, "NA");
    set(R::QuarterSales + 7, "0.125");
    set(R::QuarterSales + 4, "  ");   // blanks are no figure
    SSGdataToQuarterly(record, form, cx);
    EXPECT_EQ(cell("lbQTRdata", 0, 1), "1250.00");
    EXPECT_EQ(cell("lbQTRdata", 4, 2), "-.50");
    // "NA" reads as zero and is shown as one, whereas an empty or blank line leaves its cell
    // empty.
    EXPECT_EQ(cell("lbQTRdata", 4, 3), ".000");
    EXPECT_EQ(cell("lbQTRdata", 4, 1), numtext::fmt(0.125, "#.00"));
    EXPECT_EQ(cell("lbQTRdata", 2, 2), "");
    EXPECT_EQ(cell("lbQTRdata", 1, 1), "");

    // The record has no EPS for this row, so the text can survive only if the next call leaves the
    // value cells alone.
    form.setCell("lbQTRdata", 2, 2, "7.00");
    SSGdataToQuarterly(record, form, cx, true);
    EXPECT_EQ(cell("lbQTRdata", 2, 2), "7.00");
    // Without the labels-only argument the cells are filled from the record again, and the typed
    // text gives way to the empty line.
    SSGdataToQuarterly(record, form, cx);
    EXPECT_EQ(cell("lbQTRdata", 2, 2), "");
}

TEST_F(Quarterly, WriteBackStoresTextsAndTheAnnualDividend)
{
    // Writing back before any fill stores a single blank per value line, yet the annual dividend
    // still becomes a formatted zero.
    QuarterlyToSSGdata(record, form);
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(line(205 + r), " ");
        EXPECT_EQ(line(213 + r), " ");
        EXPECT_EQ(line(221 + r), " ");
    }
    EXPECT_EQ(line(R::CurrentDividend), ".00");

    record.clear();
    set(R::QuarterSales + 5, "12.345");
    set(R::QuarterEPS + 3, "NA");
    set(R::QuarterDividend + 7, "0.25");
    // Write-back stores what the cells show, so the fill comes first and its rounding is kept:
    // 12.345 comes back as 12.35, and "NA" as .00.
    SSGdataToQuarterly(record, form, cx);
    QuarterlyToSSGdata(record, form);
    EXPECT_EQ(line(207), "12.35");
    EXPECT_EQ(line(213), ".00");
    EXPECT_EQ(line(225), ".250");
    EXPECT_EQ(line(206), "");
    // The annual figure is four times the last row's dividend, 4 x 0.25 = 1.00, not the sum of the
    // rows, which would be 0.25.
    EXPECT_EQ(line(R::CurrentDividend), "1.00");
}

TEST_F(Quarterly, NothingOfThePreviousStockRemains)
{
    set(R::FiscalYearEnd, "12/31/2023");
    set(R::LastFiscalYear, "2023");
    set(R::QtrEnds, "3/31/2024");
    for (int r = 0; r < 5; ++r)
        set(205 + r, "10");
    SSGdataToQuarterly(record, form, cx);
    // The first stock must really have left a count behind, or the zero expected at the end would
    // prove nothing.
    ASSERT_EQ(st.numQtrs, 1);

    record.clear();
    set(R::FiscalYearEnd, "6/30/2020");
    set(R::LastFiscalYear, "2020");
    SSGdataToQuarterly(record, form, cx);
    // Column 0 is skipped because the labels are written for the new stock too.
    for (int r = 0; r < 5; ++r)
        for (int c = 1; c < 4; ++c)
            EXPECT_EQ(cell("lbQTRdata", r, c), "");
    EXPECT_EQ(text("efQtrEnds"), "");
    EXPECT_EQ(st.numQtrs, 0);
}

} // namespace
