// SPDX-License-Identifier: GPL-3.0-or-later
#include "evalfixture.h"

namespace {

// Checks the switch between plain and weighted average P/E ratios over the five grid rows.
// FillSection3 must build the grid first; _WeightedEPS_Action then rewrites the averages, the
// fields and record lines that follow from them, and the forecast prices. The caption of
// WeightedEPS tells which way the next call goes.
struct WeightedTest : EvalFixture {
    WeightedTest()
    {
        fiveYears();
    }
    void fill()
    {
        // Runs before the two EPS values are set, since the pass itself fills efLowEPS.
        eval.FillSection3();
        set("efProjEPS", "2.50");
        set("efLowEPS", "1.80");
    }
};

// Weights run from 1 for the oldest row to 5 for the latest: (14 + 2 x 15.5 + 3 x 16 + 4 x 18.5 +
// 5 x 20) / 15 = 17.8. The forecasts follow: 2.50 x 17.8 = 44.5 and 1.80 x 12.7 = 22.9.
TEST_F(WeightedTest, SwitchToWeightedAverages)
{
    fill();
    EXPECT_FALSE(eval._WeightedEPS_Action());
    EXPECT_EQ(t("stAveHighPE"), "17.8");
    EXPECT_EQ(t("stAveLowPE"), "12.7");
    EXPECT_EQ(t("stAvePE"), "15.2");
    EXPECT_EQ(record.line(SSGRecord::AveragePE), "15.2");
    EXPECT_EQ(record.line(SSGRecord::AverageHighPE), "17.8");
    EXPECT_EQ(record.line(SSGRecord::AverageLowPE), "12.7");
    EXPECT_EQ(t("efAveHighPE"), "17.8");
    EXPECT_EQ(t("efHighPrice"), "44.5");
    EXPECT_EQ(t("efCalcLow"), "22.9");
    EXPECT_EQ(t("WeightedEPS"), "Standard EPS Weights");
    EXPECT_TRUE(form.visible("w1"));
    EXPECT_TRUE(form.visible("w2"));
    for (const char* name : {"stAveHighPE", "stAveLowPE", "efAveHighPE", "efAveLowPE"})
        EXPECT_EQ(form.textColor(name), 0xFF0000) << name;
    EXPECT_TRUE(cx.highpechange);
    EXPECT_TRUE(cx.lowpechange);
}

TEST_F(WeightedTest, LeftOutYearsAndShortSpans)
{
    struct Case { int dontPlot; const char* span; const char* high; };
    // Rows keep their weights when others drop out: without 2018, 193 / 11 = 17.5; with span 3,
    // 222 / 12 = 18.5.
    const Case cases[] = {{9, "9", "17.5"}, {0, "3", "18.5"}, {0, "4", "17.8"}};
    for (const Case& c : cases) {
        cx.DontPlot = {};
        if (c.dontPlot)
            cx.DontPlot[std::size_t(c.dontPlot)] = true;
        // Fills the whole grid first, so the case's span affects the weighting alone. The caption
        // is reset later because the previous case left it switched.
        record.setLine(SSGRecord::DataYearSpan, "9");
        fill();
        record.setLine(SSGRecord::DataYearSpan, c.span);
        set("WeightedEPS", "Weighted Average EPS");
        eval._WeightedEPS_Action();
        EXPECT_EQ(t("stAveHighPE"), c.high) << c.dontPlot << " " << c.span;
    }
}

// The tag takes a ratio out of the plain average, 64 / 4 = 16.0, but the weighted one ignores it.
TEST_F(WeightedTest, ASingleOmittedRatioStillCountsWhenWeighted)
{
    fill();
    form.setCellTag("ssGrid", 4, 4, true);
    eval.AveHighPE();
    EXPECT_EQ(t("stAveHighPE"), "16.0");
    eval._WeightedEPS_Action();
    EXPECT_EQ(t("stAveHighPE"), "17.8");
}

TEST_F(WeightedTest, NoWeightsShowNMF)
{
    fill();
    record.setLine(SSGRecord::DataYearSpan, "");
    eval._WeightedEPS_Action();
    EXPECT_EQ(t("stAveHighPE"), "NMF");
    EXPECT_EQ(t("stAvePE"), "NMF");
    EXPECT_EQ(record.line(SSGRecord::AverageHighPE), "NMF");
    EXPECT_EQ(t("efHighPrice"), "");   // no estimated EPS: no forecast high price
}

// The second call must undo everything the first did: values, caption, red text, weight labels and
// change flags.
TEST_F(WeightedTest, SwitchingTwiceReturnsToThePlainAverages)
{
    fill();
    eval._WeightedEPS_Action();
    eval._WeightedEPS_Action();
    EXPECT_EQ(t("WeightedEPS"), "Weighted Average EPS");
    EXPECT_EQ(t("stAveHighPE"), "16.8");
    EXPECT_EQ(t("efAveLowPE"), "12.0");
    EXPECT_EQ(t("stAvePE"), "14.4");
    EXPECT_EQ(record.line(SSGRecord::AverageHighPE), "16.8");
    EXPECT_EQ(record.line(SSGRecord::AveragePE), "14.4");
    EXPECT_FALSE(form.visible("w1"));
    for (const char* name : {"stAveHighPE", "stAveLowPE", "efAveHighPE", "efAveLowPE"})
        EXPECT_EQ(form.textColor(name), 0x000000) << name;
    EXPECT_FALSE(cx.highpechange);
    EXPECT_FALSE(cx.lowpechange);
}

} // namespace
