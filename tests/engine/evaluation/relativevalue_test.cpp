// SPDX-License-Identifier: GPL-3.0-or-later
#include "evalfixture.h"

namespace {

// Checks the P/E comparisons that CompleteSection3 writes: current and projected P/E, their values
// relative to the average P/E, and the PEG ratios. Current EPS is the sum of the last four quarter
// rows, 0.50 + 0.55 + 0.60 + 0.65 = 2.30; the 9.99 in row 0 would show up at once if it were
// counted. Results go to labels, to cx and, for the projected P/E, to the record.
struct RelativeValueTest : EvalFixture {
    RelativeValueTest()
    {
        const char* eps[] = {"9.99", "0.50", "0.55", "0.60", "0.65"};
        for (int r = 0; r < 5; ++r)
            form.setCell("lbQTRdata", r, 2, eps[r]);
        set("efCurrentPrice", "46.20");
        set("EstEPSGrowth", "10.00");
        set("stAvePE", "14.0");
        set("stCurrentPE", "20.1");
    }
};

// Projected EPS is 2.30 x 1.10 = 2.53, and 46.20 / 2.53 = 18.26. Projected relative value uses
// that unrounded ratio, 18.26 / 14.0 = 130.43 %, whereas the current one uses the displayed 20.1:
// 20.1 / 14.0 = 143.6 %.
TEST_F(RelativeValueTest, WorkedValues)
{
    eval.CompleteSection3();
    EXPECT_EQ(t("stprojratio"), "Projected PE Ratio of [18.3] Based on Projected EPS [$2.5]");
    EXPECT_EQ(record.line(SSGRecord::ProjectedPE), "18.3");
    EXPECT_EQ(t("stProjRV"), "Proj Rel Value = 130.4%");
    EXPECT_EQ(cx.RV, "130.43");
    EXPECT_EQ(t("stPEG"), "PEG Ratio = 2.01");
    EXPECT_EQ(t("stProjPEG"), "Proj PEG = 1.83");
    EXPECT_EQ(cx.PEGratio, "1.83");
    EXPECT_EQ(t("stCurrentPE"), "20.1");
    EXPECT_EQ(t("stCurrentRatio"), "Current PE Ratio Based on Current EPS [$2.30]");
    EXPECT_EQ(t("stRelValue"), "Relative Value = 143.6%");
}

// The PEG must be worked out after the current P/E is refreshed. Taken from the old label, the
// second pass would still give 2.01 instead of 30.0 / 10 = 3.00.
TEST_F(RelativeValueTest, PegUsesTheCurrentRatioOfTheSamePass)
{
    set("stCurrentPE", "CurrentPE");   // a new window: no earlier ratio
    eval.CompleteSection3();
    EXPECT_EQ(t("stPEG"), "PEG Ratio = 2.01");
    set("efCurrentPrice", "69.00");    // current P/E 30.0
    eval.CompleteSection3();
    EXPECT_EQ(t("stPEG"), "PEG Ratio = 3.00");
}

// The three zero divisors build up on one form: average P/E, projected EPS, then an empty price
// that leaves no current P/E.
TEST_F(RelativeValueTest, RatiosThatCannotBeComputedShowNMF)
{
    set("stAvePE", "0.0");
    eval.CompleteSection3();
    EXPECT_EQ(t("stProjRV"), "Proj Rel Value = NMF");
    EXPECT_EQ(cx.RV, "NMF");
    EXPECT_EQ(t("stRelValue"), "Relative Value = NMF");

    set("EstEPSGrowth", "-100");   // projected EPS 0
    eval.CompleteSection3();
    EXPECT_EQ(record.line(SSGRecord::ProjectedPE), "NMF");
    EXPECT_EQ(t("stProjPEG"), "Proj PEG = NMF");

    set("efCurrentPrice", "");
    eval.CompleteSection3();
    EXPECT_EQ(t("stCurrentPE"), "NMF");
    EXPECT_EQ(t("stPEG"), "PEG Ratio = NMF");
}

// Labels and cx fall back to their empty texts, while the relative value remains because it needs
// no growth estimate.
TEST_F(RelativeValueTest, WithoutAGrowthEstimateNoEarlierProjectionStays)
{
    eval.CompleteSection3();
    set("EstEPSGrowth", "");
    eval.CompleteSection3();
    EXPECT_EQ(t("stprojratio"), "Projected PE Ratio of [ ] Based on Projected EPS [ ]");
    EXPECT_EQ(t("stProjRV"), "Projected RV");
    EXPECT_EQ(cx.RV, "");
    EXPECT_EQ(cx.PEGratio, "NMF");
    EXPECT_EQ(record.line(SSGRecord::ProjectedPE), "18.3");   // the record's own value stays
    EXPECT_EQ(t("stRelValue"), "Relative Value = 143.6%");
}

// A growth of 0 is an estimate, unlike an empty field: the projection equals the current EPS, but
// the PEG would divide by zero.
TEST_F(RelativeValueTest, ZeroGrowthProjectsOneToOneAndHasNoPeg)
{
    set("EstEPSGrowth", "0");
    eval.CompleteSection3();
    EXPECT_EQ(t("stprojratio"), "Projected PE Ratio of [20.1] Based on Projected EPS [$2.3]");
    EXPECT_EQ(t("stPEG"), "PEG Ratio = NMF");
}

// The field shows one decimal of the stored 12.34, and the pass marks the text as changed.
TEST_F(RelativeValueTest, StoredSelectedLowPriceReturnsToTheField)
{
    record.setLine(SSGRecord::SelectedLowPrice, "12.34");
    eval.CompleteSection3();
    EXPECT_EQ(t("efLowPrice"), "12.3");
    EXPECT_TRUE(cx.TextHasChanged);
}

TEST_F(RelativeValueTest, OnlyTheFourLatestQuartersCount)
{
    form.setCell("lbQTRdata", 0, 2, "100");
    eval.CompleteSection3();
    EXPECT_EQ(t("stCurrentRatio"), "Current PE Ratio Based on Current EPS [$2.30]");
}

} // namespace
