// SPDX-License-Identifier: GPL-3.0-or-later
#include "evalfixture.h"

namespace {

// Five years 2015..2019, EPS 1.00, dividends 0.25; P/E high 14.0 .. 20.0, low 10.0 .. 14.0.
struct HistoryTest : EvalFixture {
    // The last year's dividend is also placed in lbAnnualData. The year's low and high feed the
    // severe low and the price variant; the variant is total low / total high x 21.
    HistoryTest()
    {
        fiveYears("0.25");
        form.setCell("lbAnnualData", 9, 4, "0.25");
        set("efYearLow", "11.5");
        set("efYearHigh", "21");
    }
    QString cell(int r, int c) const { return form.cell("ssGrid", r, c); }
};

// With EPS 1.00 the prices and the P/E ratios are the same numbers: highs add up to 84 and lows to
// 60, giving averages 16.8 and 12.0 and a middle of 14.4. The last row has payout 0.25 / 1.00 = 25
// % and yield 0.25 / 14.0 = 1.8 %. The price variant is 60 / 84 x 21 = 15.0.
TEST_F(HistoryTest, FillsTableTotalsAndCandidates)
{
    eval.FillSection3();
    EXPECT_EQ(cell(0, 0), "2015");
    EXPECT_EQ(cell(4, 0), "2019");
    EXPECT_EQ(cell(3, 1), "18.5");
    EXPECT_EQ(cell(3, 3), "1.00");
    EXPECT_EQ(cell(3, 4), "18.5");
    EXPECT_EQ(cell(4, 5), "14.0");
    EXPECT_EQ(cell(4, 6), ".250");   // the dividend under its mask, whatever the line's text
    EXPECT_EQ(cell(4, 7), "25.0");
    EXPECT_EQ(cell(4, 8), "1.8");
    EXPECT_EQ(t("stAveHighPE"), "16.8");
    EXPECT_EQ(t("efAveHighPE"), "16.8");
    EXPECT_EQ(t("stAveLowPE"), "12.0");
    EXPECT_EQ(t("stAvePE"), "14.4");
    EXPECT_EQ(record.line(SSGRecord::AveragePE), "14.4");
    EXPECT_FALSE(cx.highpechange);
    EXPECT_FALSE(cx.lowpechange);
    EXPECT_EQ(t("stTotalLow"), "60.0");
    EXPECT_EQ(t("stTotalHigh"), "84.0");
    EXPECT_EQ(t("stAveLowPrice"), "12.0");
    EXPECT_EQ(t("stAveHighPrice"), "16.8");
    EXPECT_EQ(t("stAvePayout"), "25.0");
    EXPECT_EQ(t("efAvePayout"), "25.0");
    EXPECT_EQ(t("efAveLowPrice"), "12.0");
    EXPECT_EQ(t("efSevereLow"), "11.5");
    EXPECT_EQ(t("efDivSupport"), "10.0");
    EXPECT_EQ(t("efPriceVariant"), "15.0");
    EXPECT_EQ(t("efLowEPS"), "1.00");
}

// 24.7 / 2.00 is 12.35, raised to 12.36 so that one decimal shows 12.4. The nudge is too small to
// alter 12.5 or 15.0. An empty price or negative earnings give NMF.
TEST_F(HistoryTest, PeRatiosEndingInFiveAreNudgedUp)
{
    struct Case { const char* high; const char* eps; const char* shown; };
    const Case cases[] = {{"24.7", "2.00", "12.4"}, {"25.0", "2.00", "12.5"}, {"30", "2.00", "15.0"},
                          {"", "1.20", "NMF"}, {"30", "-1.50", "NMF"}};
    for (const Case& c : cases) {
        // The ten annual values sit on consecutive record lines, so + 9 is the latest year, shown
        // in grid row 4.
        record.setLine(SSGRecord::AnnualHighPrice + 9, c.high);
        record.setLine(SSGRecord::AnnualEPS + 9, c.eps);
        eval.FillSection3();
        EXPECT_EQ(cell(4, 4), c.shown) << c.high << "/" << c.eps;
    }
    // Not meaningful: tagged and italic, so left out of the averages.
    EXPECT_TRUE(form.cellTag("ssGrid", 4, 4));
    // The loop leaves its last case in place, EPS -1.50, so the low P/E is unmeaningful too and
    // the payout is 0.25 / -1.50 = -16.7 %.
    EXPECT_TRUE(form.cellItalic("ssGrid", 4, 5));
    EXPECT_EQ(cell(4, 7), "-16.7");   // a negative payout is shown
}

TEST_F(HistoryTest, PlainAverageSkipsTaggedAndUnmeaningfulCellsAndIsNudged)
{
    eval.FillSection3();
    // Set by hand because FillSection3 leaves it false here; the tagged row then leaves four
    // ratios, 64 / 4 = 16.0.
    cx.highpechange = true;
    form.setCellTag("ssGrid", 4, 4, true);
    eval.AveHighPE();
    EXPECT_EQ(t("stAveHighPE"), "16.0");
    EXPECT_TRUE(cx.highpechange);   // not all five counted

    struct Case { std::vector<const char*> cells; const char* shown; };
    // Negative, blank and NMF cells leave the divisor as well as the sum, so the first two cases
    // average two numbers. With nothing to count the label shows .0, not NMF.
    const Case cases[] = {
        {{"12.2", "12.3", "NMF", " ", ""}, "12.3"},    // 12.25 nudged
        {{"14.1", "14.2", "-3.0", "NMF", ""}, "14.2"}, // 14.149999.. reads 14.15
        {{"NMF", " ", "", "-1.0", "NMF"}, ".0"},
    };
    for (const Case& c : cases) {
        for (int r = 0; r < 5; ++r) {
            form.setCell("ssGrid", r, 4, c.cells[std::size_t(r)]);
            // Row 4 was tagged above and would otherwise stay out of these averages.
            form.setCellTag("ssGrid", r, 4, false);
        }
        eval.AveHighPE();
        EXPECT_EQ(t("stAveHighPE"), c.shown);
    }
}

// The nudge adds 0.01 to a positive number ending in 5, and 15.0 counts as one. Zero and negative
// values pass through unchanged.
TEST_F(HistoryTest, NudgeIsWhereTheAveragesAndRatiosAreAndNowhereElse)
{
    EXPECT_DOUBLE_EQ(numtext::nudgeFive(12.25), 12.26);
    EXPECT_DOUBLE_EQ(numtext::nudgeFive(15.0), 15.01);
    EXPECT_DOUBLE_EQ(numtext::nudgeFive(0.0), 0.0);
    EXPECT_DOUBLE_EQ(numtext::nudgeFive(-12.25), -12.25);
    // The average P/E of the labels is not nudged: 16.5 and 12.0 give 14.25.
    set("stAveHighPE", "16.5");
    set("stAveLowPE", "12.0");
    eval.AvePEratio();
    EXPECT_EQ(t("stAvePE"), numtext::fmt(14.25, "-#.0"));
}

// A span of 3 fills rows 2 to 4. The full pass before it leaves old figures in rows 0 and 1, which
// must be blanked while their year headings in column 0 remain.
TEST_F(HistoryTest, ShortSpanClearsTheRowsItDoesNotFill)
{
    eval.FillSection3();
    record.setLine(SSGRecord::DataYearSpan, "3");
    eval.FillSection3();
    EXPECT_EQ(cell(2, 1), "16.0");
    EXPECT_EQ(cell(1, 0), "2016");
    for (int c = 1; c <= 8; ++c) {
        EXPECT_EQ(cell(1, c), "") << c;
        EXPECT_EQ(cell(0, c), "") << c;
    }
    EXPECT_EQ(t("stAveHighPE"), numtext::fmt(numtext::nudgeFive((20 + 18.5 + 16) / 3.0), "-#.0"));
}

// An empty span leaves totals of 0; the averages and the dividend support then read NMF, while the
// price variant shows a formatted zero although its divisor, the total high, is 0.
TEST_F(HistoryTest, NoSpanFillsNothingAndShowsNMFAverages)
{
    eval.FillSection3();
    record.setLine(SSGRecord::DataYearSpan, "");
    eval.FillSection3();
    EXPECT_EQ(cell(4, 1), "");
    EXPECT_EQ(t("stTotalLow"), numtext::fmt(0.0, "#.0"));
    EXPECT_EQ(t("stAveLowPrice"), "NMF");
    EXPECT_EQ(t("efAveLowPrice"), "NMF");
    EXPECT_EQ(t("efPriceVariant"), numtext::fmt(0.0, "#.0"));
    EXPECT_EQ(t("efDivSupport"), "NMF");
}

// DontPlot entries 6 to 10 belong to grid rows 0 to 4. Dropping 2019 takes 14.0 and 20.0 off the
// totals 60.0 and 84.0, though the row itself keeps its figures.
TEST_F(HistoryTest, LeftOutYearLeavesTheTotalsButIsStillFilled)
{
    cx.DontPlot[10] = true;
    eval.FillSection3();
    EXPECT_EQ(cell(4, 0), "(2019)");
    EXPECT_TRUE(form.cellItalic("ssGrid", 4, 0));
    EXPECT_EQ(cell(4, 4), "20.0");
    EXPECT_EQ(t("stTotalLow"), "46.0");
    EXPECT_EQ(t("stTotalHigh"), "64.0");
    EXPECT_EQ(t("efPriceVariant"), "15.1");   // 46.0 / 64.0 x 21
}

// Stored values win in the editable fields, while the label still shows the computed 25.0. Red
// text marks the difference.
TEST_F(HistoryTest, StoredPayoutAndLowEps)
{
    record.setLine(SSGRecord::AvePayout, "35");
    record.setLine(SSGRecord::LowEPS, "0.80");
    eval.FillSection3();
    EXPECT_EQ(t("stAvePayout"), "25.0");
    EXPECT_EQ(t("efAvePayout"), "35.0");
    EXPECT_EQ(form.textColor("stAveYield1"), 0xFF0000);
    EXPECT_EQ(t("efLowEPS"), ".80");
    EXPECT_TRUE(cx.lowepschange);
    EXPECT_EQ(form.textColor("efLowEPS"), 0xFF0000);
}

TEST_F(HistoryTest, EmptyLowPeFieldTakesTheAverage)
{
    // A span of 0 brings in no ratios, so the average set on the label below is what the empty
    // field receives and the record stores. Field and label then agree, which drops the change
    // flag.
    record.setLine(SSGRecord::DataYearSpan, "0");
    set("stAveLowPE", "11.0");
    cx.lowpechange = true;
    eval.FillSection3();
    EXPECT_EQ(t("efAveLowPE"), "11.0");
    EXPECT_EQ(record.line(SSGRecord::AverageLowPE), "11.0");
    EXPECT_FALSE(cx.lowpechange);
}

// The forecast high is projected EPS x average high P/E: 2.50 x 16.8 = 42.0, then 2.50 x 18.0 =
// 45.0. No evaluation call follows the typed 18.0, so the change of text alone must store it and
// recalculate.
TEST_F(HistoryTest, AverageHighPeChangeRewritesTheForecastHighPrice)
{
    set("efProjEPS", "2.50");
    eval.FillSection3();
    EXPECT_EQ(t("efHighPrice"), "42.0");
    EXPECT_EQ(record.line(SSGRecord::ForecastHighPrice), "42.0");
    EXPECT_EQ(record.line(SSGRecord::EstHighEPS), "2.50");
    // Typed into the field, it differs from the label and is stored.
    set("efAveHighPE", "18.0");
    EXPECT_EQ(record.line(SSGRecord::AverageHighPE), "18.0");
    EXPECT_EQ(t("efHighPrice"), "45.0");
}

} // namespace
