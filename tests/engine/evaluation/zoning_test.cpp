// SPDX-License-Identifier: GPL-3.0-or-later
#include "evalfixture.h"

namespace {

// Runs the zoning part of an evaluation from a few text fields and checks the zone bounds, the
// up/down ratio and the recommendation that come out. A test fills the form with set(), starts
// CompleteSection3() directly or through a preference, menu action or recompute, then reads the
// labels with t(), the raw bounds in cx and the stored lines in record. Inputs and results stay in
// place between runs of one test. Several tests build on that: a later run has to replace or blank
// what an earlier one left behind.
struct ZoningTest : EvalFixture {
    // The forecast high is 2.50 x 20.0 = 50.0 and the calculated low 1.80 x 12.5 = 22.5, a range
    // of 27.50. The selected low goes into both the record and the field so that the two agree
    // before a run.
    void workedInputs(const char* price)
    {
        set("efProjEPS", "2.50");
        set("efAveHighPE", "20.0");
        set("efLowEPS", "1.80");
        set("efAveLowPE", "12.5");
        record.setLine(SSGRecord::SelectedLowPrice, "22.5");
        set("efLowPrice", "22.5");
        set("efCurrentPrice", price);
    }
};

TEST_F(ZoningTest, ThirdsSplitTheRangeAndTheUpDownRatioIsStored)
{
    workedInputs("30");
    eval.CompleteSection3();
    EXPECT_EQ(t("efHighPrice"), "50.0");
    EXPECT_EQ(t("efCalcLow"), "22.50");
    EXPECT_EQ(t("stzoning"), "Selected High of $50.00 minus Selected Low of $22.50 = $27.50 Range.   1/3 of Range = $9.167");
    // A third of 27.50 is 9.1667, so the bounds are 31.667 and 40.833; only the labels round them
    // to one decimal.
    EXPECT_EQ(t("stBuyZone"), "Buy Zone= $22.5 to $31.7");
    EXPECT_EQ(t("stHoldZone"), "Hold Zone= $31.7 to $40.8");
    EXPECT_EQ(t("stSellZone"), "Sell Zone= $40.8 to $50.0");
    // (50 - 30) / (30 - 22.5) = 2.67, shown and stored as 2.7.
    EXPECT_EQ(t("stUpDown"), "2.7");
    EXPECT_EQ(record.line(SSGRecord::UpDownRatio), "2.7");
    EXPECT_EQ(t("stRecommendation"), "Current price of $30 is in the BUY zone");
    EXPECT_EQ(t("stPresentPrice"), "Present Price = 30");
    // The change reactions stored the two fields.
    EXPECT_EQ(record.line(SSGRecord::ForecastHighPrice), "50.0");
    EXPECT_EQ(record.line(SSGRecord::CalcLow), "22.5");
}

TEST_F(ZoningTest, QuarterHalfQuarterZoning)
{
    workedInputs("30");
    cx.ZoningType = "25";
    eval.CompleteSection3();
    // 22.5 + 6.875 = 29.375 and 50 - 6.875 = 43.125. A price of 30 lies just above the first
    // bound, so it is HOLD here but BUY under thirds.
    EXPECT_DOUBLE_EQ(cx.BuyZone, 29.375);
    EXPECT_DOUBLE_EQ(cx.HoldZone, 43.125);
    EXPECT_TRUE(t("stzoning").endsWith(" Range.   1/4 of Range = $6.875"));
    EXPECT_EQ(t("stBuyZone"), "Buy Zone= $22.5 to $29.4");
    EXPECT_EQ(t("stHoldZone"), "Hold Zone= $29.4 to $43.1");
    EXPECT_EQ(t("stSellZone"), "Sell Zone= $43.1 to $50.0");
    EXPECT_EQ(t("stRecommendation"), "Current price of $30 is in the HOLD zone");
    // The ratio uses the high, the low and the price but not the split, so it is the same as under
    // thirds.
    EXPECT_EQ(t("stUpDown"), "2.7");
}

TEST_F(ZoningTest, ZoneOfTheCurrentPriceUsesUnroundedBounds)
{
    struct Case { const char* price; const char* low; const char* zone; };
    // With a low of 20 the bounds are exactly 30 and 40, and a price on a bound belongs to the
    // lower zone. Prices outside the range, 10 and 70, take the nearest zone. With a low of 22.5
    // the label shows 31.7 but the bound is 31.667, so 31.7 is already HOLD.
    const Case cases[] = {
        {"30", "20", "BUY"}, {"40", "20", "HOLD"}, {"40.01", "20", "SELL"}, {"10", "20", "BUY"},
        {"70", "20", "SELL"}, {"31.7", "22.5", "HOLD"},
    };
    for (const Case& c : cases) {
        set("efProjEPS", "2.50");
        set("efAveHighPE", "20.0");
        record.setLine(SSGRecord::SelectedLowPrice, c.low);
        set("efLowPrice", c.low);
        set("efCurrentPrice", c.price);
        eval.CompleteSection3();
        EXPECT_TRUE(t("stRecommendation").endsWith(QStringLiteral(" is in the %1 zone").arg(c.zone)))
            << c.price << " " << qPrintable(t("stRecommendation"));
    }
}

TEST_F(ZoningTest, UpDownRatioCases)
{
    struct Case { const char* price; const char* shown; };
    // High 50.0 and low 22.5: a price just above the low gives a ratio above 100 in full.
    const Case cases[] = {{"22.75", "109.0"}, {"22.5", "99.9+"}, {"20", "99.9+"}, {"", "99.9+"}, {"30", "2.7"}};
    // (50 - 22.75) / 0.25 = 109.0. At 22.5 the divisor is zero and at 20 it is negative, and both
    // give 99.9+. An empty price ends the same way as one below the low.
    for (const Case& c : cases) {
        workedInputs(c.price);
        eval.CompleteSection3();
        EXPECT_EQ(t("stUpDown"), c.shown) << c.price;
        EXPECT_EQ(record.line(SSGRecord::UpDownRatio), c.shown) << c.price;
    }
    workedInputs("");
    eval.CompleteSection3();
    EXPECT_EQ(t("stRecommendation"), "Current price of $ is in the BUY zone");
}

TEST_F(ZoningTest, NoSelectedLowPriceShowsTheBlanksNotEarlierZones)
{
    workedInputs("30");
    eval.CompleteSection3();
    record.setLine(SSGRecord::SelectedLowPrice, "");
    set("efLowPrice", "");
    set("efProjEPS", "3.00");
    // The high still follows its own inputs, 3.00 x 20.0 = 60.0, while everything that needs a low
    // falls back to its blank form.
    eval.CompleteSection3();
    EXPECT_EQ(t("efHighPrice"), "60.0");
    EXPECT_EQ(t("stBuyZone"), "Buy Zone= $________");
    EXPECT_EQ(t("stRecommendation"), "Recommendation");
    EXPECT_EQ(t("stUpDown"), "");
    EXPECT_EQ(cx.BuyZone, 0.0);
    // The ratio of the low price cleared goes with it.
    EXPECT_EQ(record.line(SSGRecord::UpDownRatio), "");
}

TEST_F(ZoningTest, ARecordsOwnRatioWithoutALowPriceStays)
{
    // A record that came with its ratio and never had a low price here keeps it; once a low
    // price gives a ratio, taking the price away takes the ratio too.
    set("efProjEPS", "2.50");
    set("efAveHighPE", "20.0");
    set("efCurrentPrice", "30");
    record.setLine(SSGRecord::UpDownRatio, "1.5");
    eval.CompleteSection3();
    EXPECT_EQ(record.line(SSGRecord::UpDownRatio), "1.5");
    // The form shows no ratio, since none was computed; the 1.5 lives on in the record alone.
    EXPECT_EQ(t("stUpDown"), "");
    set("efLowPrice", "22.5");
    eval.CompleteSection3();
    EXPECT_EQ(record.line(SSGRecord::UpDownRatio), "2.7");
    set("efLowPrice", "");
    eval.CompleteSection3();
    EXPECT_EQ(record.line(SSGRecord::UpDownRatio), "");
}

TEST_F(ZoningTest, MenuSwitchTogglesAndRecomputes)
{
    workedInputs("30");
    eval.applyZoningPref();   // empty preference: 25/50/25
    EXPECT_EQ(cx.ZoningType, "25");
    // The menu caption offers the split a click would switch to, while the label names the one in
    // force and stays empty for thirds.
    EXPECT_EQ(t("DataZoning"), "Use 33/33/33 Zoning");
    EXPECT_EQ(t("stZoningType"), "25%/50%/25% Zoning");
    EXPECT_FALSE(eval._DataZoning_Action());
    EXPECT_EQ(cx.ZoningType, "Normal");
    EXPECT_EQ(t("DataZoning"), "Use 25/50/25 Zoning");
    EXPECT_EQ(t("stZoningType"), "");
    // No CompleteSection3() call stands between the action and this check, so the action itself
    // has to recompute.
    EXPECT_EQ(t("stRecommendation"), "Current price of $30 is in the BUY zone");
    eval._DataZoning_Action();
    EXPECT_EQ(t("stRecommendation"), "Current price of $30 is in the HOLD zone");
    EXPECT_EQ(t("DataZoning"), "Use 33/33/33 Zoning");
}

TEST_F(ZoningTest, ForecastHighPriceChangeRecomputesOnlyOneLevelDeep)
{
    workedInputs("30");
    int runs = 0;
    // The handler is copied before it is replaced; the wrapper has to call the earlier one, or the
    // form's own reactions would stop.
    auto inner = form.onTextChange;
    form.onTextChange = [&](const QString& n) {
        if (n.compare("stPresentPrice", Qt::CaseInsensitive) == 0)
            ++runs;
        inner(n);
    };
    set("efCurrentPrice", "31");   // no run yet
    eval.CompleteSection3();
    // The outer run and the one nested in the new forecast high price.
    EXPECT_EQ(form.changes("efHighPrice"), 1);
    // A price typed into the forecast field is recomputed, and that settles.
    set("efHighPrice", "55");
    EXPECT_EQ(t("efHighPrice"), "50.0");
    EXPECT_EQ(record.line(SSGRecord::ForecastHighPrice), "50.0");
    EXPECT_GE(runs, 1);
}

TEST_F(ZoningTest, RecomputeMapNamesWhatEachInputRuns)
{
    using R = Evaluation::Recompute;
    EXPECT_EQ(Evaluation::recomputeFor("efCurrentPrice"), R::Sections3to5);
    // Names match without regard to case, and the next one carries an index in brackets. A name
    // that has nothing to recompute gives None.
    EXPECT_EQ(Evaluation::recomputeFor("EFAVEHIGHPE"), R::Sections3to5);
    EXPECT_EQ(Evaluation::recomputeFor("RadioButton1(3)"), R::Sections3to5);
    EXPECT_EQ(Evaluation::recomputeFor("efYearLow"), R::History);
    EXPECT_EQ(Evaluation::recomputeFor("ssGrid"), R::All);
    EXPECT_EQ(Evaluation::recomputeFor("DataZoning"), R::Zoning);
    EXPECT_EQ(Evaluation::recomputeFor("WeightedEPS"), R::Weighting);
    EXPECT_EQ(Evaluation::recomputeFor("efPreparer"), R::None);

    workedInputs("30");
    eval.recompute("efCurrentPrice");
    EXPECT_EQ(t("stRecommendation"), "Current price of $30 is in the BUY zone");
    set("efCurrentPrice", "45");
    eval.recompute("efCurrentPrice");
    EXPECT_EQ(t("stRecommendation"), "Current price of $45 is in the SELL zone");
    // For this name recompute() switches the split as the menu does, from thirds to 25/50/25, and
    // does not merely run the section again.
    eval.recompute("DataZoning");
    EXPECT_EQ(cx.ZoningType, "25");
}

} // namespace
