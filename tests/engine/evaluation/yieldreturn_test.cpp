// SPDX-License-Identifier: GPL-3.0-or-later
#include "evalfixture.h"

namespace {

// Checks the yields and returns that CompleteSection3 derives from price, projected EPS, average
// P/E ratios and payout. Tests set the inputs on the form, some also in the record and in
// ops.eYvalue, run the pass and compare labels, stored lines and colours. Several cases run it
// again after changing an input, to show that no earlier result lingers where one can no longer be
// computed.
struct YieldTest : EvalFixture {
    // Forecast high price = projected EPS x average high P/E (section 4 writes it first).
    void inputs(const char* price, const char* projEps, const char* aveHigh, const char* aveLow = "10.0")
    {
        set("efCurrentPrice", price);
        set("efProjEPS", projEps);
        set("efAveHighPE", aveHigh);
        set("efAveLowPE", aveLow);
    }
};

TEST_F(YieldTest, CurrentYieldAsFractionOrPercent)
{
    inputs("40", "4.00", "20.0");
    record.setLine(SSGRecord::CurrentDividend, "1.00");
    eval.CompleteSection3();
    EXPECT_EQ(t("stCurrentYield"), "Current Yield = (100 * Current Dividend)÷Current Price = 100 * 1.00 / 40.0 = 2.5%");
    EXPECT_EQ(record.line(SSGRecord::CurrentYield), ".025");
    // With these two settings the record takes the yield as a percentage, 2.500, instead of the
    // fraction .025.
    ops.aaii = "AAII";
    ops.dataService = "Folder";
    eval.CompleteSection3();
    EXPECT_EQ(record.line(SSGRecord::CurrentYield), "2.500");
}

// An empty dividend and a dividend of 0 look the same on the label but differ in the record: the
// first keeps .031, the second overwrites it with .000.
TEST_F(YieldTest, NoOrZeroDividendShowsZeroYieldAndKeepsTheStoredLine)
{
    inputs("40", "4.00", "20.0");
    record.setLine(SSGRecord::CurrentYield, ".031");
    eval.CompleteSection3();
    EXPECT_EQ(t("stCurrentYield"), "Current Yield = 0.00%");
    EXPECT_EQ(record.line(SSGRecord::CurrentYield), ".031");
    record.setLine(SSGRecord::CurrentDividend, "0");
    eval.CompleteSection3();
    EXPECT_EQ(t("stCurrentYield"), "Current Yield = 0.00%");
    EXPECT_EQ(record.line(SSGRecord::CurrentYield), ".000");
}

// Simple appreciation spreads the gain evenly, (200 - 100) / 5 = 20.0 %, while the compounded
// figure is the fifth root of 2, or 14.9 %.
TEST_F(YieldTest, AppreciationAndCompoundedReturnToTheForecastHigh)
{
    inputs("40", "4.00", "20.0");   // H = 80, R = 2
    eval.CompleteSection3();
    EXPECT_EQ(t("efHighPrice"), "80.0");
    EXPECT_EQ(t("stPriceTarget"), "Price Appreciation = ((100*Projected High Price÷Current Price)-100)÷5 = 20.0 %");
    EXPECT_EQ(t("stAppreciation"), "14.9%");
    EXPECT_EQ(t("stReturn"), "14.9%");          // no payout: T = AC
    EXPECT_EQ(record.line(SSGRecord::CompoundAnnualReturn), "14.9");
    EXPECT_EQ(form.textColor("stReturn"), 0xFF0000);
    EXPECT_EQ(t("stAveTotReturn"), "Average Total Return = Price Appreciation+Ave. 5 Yr. Yield = 20.0 %");
}

TEST_F(YieldTest, NoForecastHighGivesNoReturnInRed)
{
    inputs("40", "", "20.0");
    eval.CompleteSection3();
    EXPECT_EQ(t("efHighPrice"), "");
    EXPECT_EQ(t("stAppreciation"), ".0%");
    // This zero text is a fixed form of its own, with a leading 0 and a trailing space, unlike the
    // .0% of the other labels.
    EXPECT_EQ(t("stReturn"), "0.0% ");
    EXPECT_EQ(record.line(SSGRecord::CompoundAnnualReturn), "");
    EXPECT_EQ(form.textColor("stReturn"), 0xFF0000);
    EXPECT_TRUE(t("stPriceTarget").endsWith("= .0 %"));
}

// PAR is growth at the average P/E plus the average yield: 10.0 + 2.5 = 12.5 %. Once the current
// dividend is removed, the yield part falls away and PAR equals the 10.0 % growth.
TEST_F(YieldTest, ParColumnAddsTheAverageYieldOnlyWithACurrentYield)
{
    // Average P/E 10, payout 25: average yield 2.5. Projected EPS x 10 / 100 = 1.61051: PA = 10.
    inputs("100", "16.1051", "12.0", "8.0");
    set("efAvePayout", "25");
    set("stAvePayout", "25.0");
    set("EstEPSGrowth", "0");
    ops.eYvalue.assign(11, 2.0);
    record.setLine(SSGRecord::CurrentDividend, "1.00");
    eval.CompleteSection3();
    EXPECT_EQ(t("stAveYield"), "2.5%");
    EXPECT_EQ(t("stAveReturn"), "10.0%");
    EXPECT_EQ(t("stPAR"), "12.5%");
    EXPECT_EQ(form.textColor("stPAR"), 0xFF0000);
    record.setLine(SSGRecord::CurrentDividend, "");
    eval.CompleteSection3();
    EXPECT_EQ(t("stAveReturn"), "10.0%");
    EXPECT_EQ(t("stPAR"), "10.0%");
}

TEST_F(YieldTest, FiveYearYieldFromTheLatestPlottedYear)
{
    inputs("40", "4.00", "20.0");
    set("efAvePayout", "30");
    set("stAvePayout", "30.0");
    set("EstEPSGrowth", "0");
    // Entry 10 is the latest year, 2.00, so the yield is 2.00 x 30 / 40 = 1.5 %. Entry 9 holds a
    // distinct 3, used once entry 10 is left out: 3 x 1.1^3 = 3.99.
    ops.eYvalue = {0, 1, 1, 1, 1, 1, 1, 1, 1, 3, 2};
    eval.CompleteSection3();
    EXPECT_EQ(t("st5YrYield"), "Ave. 5 Yr. Yield = (Ave. EPS(5Yr) * Ave. Payout)÷Current Price = (2.00 * 30)/40.0 = 1.5%");
    EXPECT_DOUBLE_EQ(cx.pr5YrYield, 1.5);
    EXPECT_EQ(t("stAveTotReturn"), "Average Total Return = Price Appreciation+Ave. 5 Yr. Yield = 21.5 %");
    // The last year left out: the year before stands for it, grown three years at 10 %.
    cx.DontPlot[10] = true;
    set("EstEPSGrowth", "10");
    eval.CompleteSection3();
    EXPECT_TRUE(t("st5YrYield").contains("(3.99 * 30)"));
    // No growth estimate: no yield, not the one computed before.
    set("EstEPSGrowth", "");
    eval.CompleteSection3();
    EXPECT_EQ(t("st5YrYield"), "5 Yr. Yield = 0.0%");
    EXPECT_EQ(cx.pr5YrYield, 0.0);
    EXPECT_EQ(t("stAveYield"), ".0%");
}

// Both payouts are needed: a typed 30 does not produce a yield while the computed label reads 0.0.
TEST_F(YieldTest, PayoutTypedWithoutAComputedPayoutGivesNoYield)
{
    inputs("40", "4.00", "20.0");
    set("efAvePayout", "30");
    set("stAvePayout", "0.0");
    set("EstEPSGrowth", "5");
    ops.eYvalue.assign(11, 2.0);
    eval.CompleteSection3();
    EXPECT_EQ(t("st5YrYield"), "5 Yr. Yield = 0.0%");
    EXPECT_EQ(cx.pr5YrYield, 0.0);
}

// The forecast high is -2.00 x 20.0 = -40, so the ratio to the price is -1, and a fractional power
// of a negative number has no real value.
TEST_F(YieldTest, NegativeForecastHasNoRealFifthRoot)
{
    inputs("40", "-2.00", "20.0");
    eval.CompleteSection3();
    EXPECT_EQ(t("stAppreciation"), "NMF");
    EXPECT_EQ(t("stReturn"), "NMF");
    EXPECT_EQ(record.line(SSGRecord::CompoundAnnualReturn), "NMF");
}

// The empty price counts as 0 and would be the divisor in several steps. The total return does not
// vanish, because its yield part is taken on the forecast high of 80, not on the price.
TEST_F(YieldTest, ZeroPriceRoutesEveryStepToItsZeroBranch)
{
    inputs("", "4.00", "20.0");
    set("efAvePayout", "30");
    set("stAvePayout", "30.0");
    eval.CompleteSection3();
    EXPECT_TRUE(t("stPriceTarget").endsWith("= .0 %"));
    EXPECT_EQ(t("stAppreciation"), ".0%");
    EXPECT_EQ(t("stAveReturn"), ".0%");
    EXPECT_EQ(t("stCurrentYield"), "Current Yield = 0.00%");
    // T = YH = 30 x 4 / 80.
    EXPECT_EQ(t("stReturn"), "1.5%");
}

} // namespace
