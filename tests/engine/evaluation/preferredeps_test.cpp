// SPDX-License-Identifier: GPL-3.0-or-later
#include "evalfixture.h"

#include "engine/evaluation/preferredprocedure.h"

#include <cmath>
#include <limits>

namespace {

// Checks the preferred-method EPS, which goes from projected sales through expenses, taxes and
// preferred dividends to earnings per share, and the yearly growth rate drawn from it.
// PreferredProcedure reads the main form and cx, then fills both the main label and a dialog that
// has its own in-memory fields. The dialog recalculates as fields are left, and Use hands its
// total back to the main form. GetPrefRate depends on state that must be set beforehand:
// cx.preferred, cx.Prefyears, cx.ProjectionType and ops.eYvalue.
struct PreferredTest : EvalFixture {
    // Must stay ahead of dialog, which is constructed from it; members are initialised in
    // declaration order.
    MemoryFormView dialogFields;
    PreferredProcedureForm dialog{dialogFields};

    PreferredTest()
    {
        // Passes text changes on to the dialog, so setting a field in a test also runs its
        // TextChange handling.
        dialogFields.onTextChange = [this](const QString& n) { dialog.TextChange(n); };
        ops.screen = &dialog;
        cx.ProjSales = 1000;
        // The five-year average pretax margin, 10 %. Column 8 of lbAnnualData below supplies the
        // tax rate: 40 for the latest year and 30 for the one before.
        form.setCell("lbSection2", 0, 10, "10.0");
        form.setCell("lbAnnualData", 9, 8, "40");
        form.setCell("lbAnnualData", 8, 8, "30");
        set("efPrefDiv", "6");
        set("efCommonAuth", "27");
        set("efCommonIssued", "50");
        form.setVisible("stpreferred", false);
    }
    QString d(const char* name) const { return dialogFields.text(name); }
};

// Sales 1000 at 10 % leave 100 pretax and 900 of expenses. Taxes at 40 % take 40 and the preferred
// dividend 6, so 54 remains, and 54 / 27 shares = 2.00.
TEST_F(PreferredTest, EpsFromProjectedSales)
{
    eval.PreferredProcedure();
    EXPECT_EQ(t("stpreferred"), "Preferred Method EPS = $2.00");
    EXPECT_TRUE(form.visible("stpreferred"));
    EXPECT_EQ(record.line(SSGRecord::PreferredEPS), "2.00");
    EXPECT_FLOAT_EQ(cx.preferred, 2.0f);
    EXPECT_EQ(cx.Prefyears, 10);
    EXPECT_EQ(d("efsales"), "1000.00");
    EXPECT_EQ(d("efexpenses"), "900.00");
    EXPECT_EQ(d("eftaxes"), "40.00");
    EXPECT_EQ(d("efprefdiv"), "6");
    EXPECT_EQ(d("efnumshares"), "27");
    EXPECT_EQ(d("eftaxrate"), "40.0");
    EXPECT_EQ(d("efEarnings"), "54.00");
    EXPECT_DOUBLE_EQ(dialog.Income, 100.0);
    EXPECT_EQ(d("eftotal"), "2.00");
}

// The 27 in efCommonAuth is preferred and the 50 in efCommonIssued is the fallback. With neither,
// the label reads Undefined and the record gets a zero, but cx.preferred keeps the last computed
// 1.08.
TEST_F(PreferredTest, ShareCountChoiceAndUndefined)
{
    set("efCommonAuth", "");
    eval.PreferredProcedure();
    EXPECT_EQ(t("stpreferred"), "Preferred Method EPS = $1.08");   // 54 / 50 issued
    set("efCommonIssued", "");
    eval.PreferredProcedure();
    EXPECT_EQ(t("stpreferred"), "Preferred Method EPS   = Undefined");
    EXPECT_EQ(record.line(SSGRecord::PreferredEPS), numtext::fmt(0.0, "-#.00"));
    EXPECT_FLOAT_EQ(cx.preferred, 1.08f);
}

// Leaving out the last year moves Prefyears to 9 and takes the tax rate from the row before.
// Without projected sales the procedure leaves the stored line untouched.
TEST_F(PreferredTest, LastYearLeftOutAndNoProjectedSales)
{
    cx.DontPlot[10] = true;
    eval.PreferredProcedure();
    EXPECT_EQ(cx.Prefyears, 9);
    EXPECT_EQ(d("eftaxrate"), "30.0");
    record.setLine(SSGRecord::PreferredEPS, "keep");
    cx.ProjSales = 0;
    eval.PreferredProcedure();
    EXPECT_EQ(record.line(SSGRecord::PreferredEPS), "keep");
}

TEST_F(PreferredTest, PrefRateInSinglePrecision)
{
    // Eleven entries, because years are numbered 1 to 10 and entry 0 is kept for the case of no
    // plotted year.
    ops.eYvalue.assign(11, 0.0);
    ops.eYvalue[10] = 2.0;
    ops.eYvalue[9] = 1.5;
    cx.Prefyears = 10;
    struct Case { float preferred; float rate; };
    // No preferred-method EPS is no rate, not a fall of 100 %.
    const float none = std::numeric_limits<float>::quiet_NaN();
    // 3.22102 / 2.0 = 1.61051, whose fifth root is 1.1, or 10 % a year; the expected 10.000002 is
    // that result with float rounding.
    const Case cases[] = {{3.22102f, 10.000002f}, {2.0f, 0.0f}, {0.0f, none}};
    for (const Case& c : cases) {
        cx.preferred = c.preferred;
        // NaN compares unequal even to itself, so an equality check could not confirm it.
        if (std::isnan(c.rate))
            EXPECT_TRUE(std::isnan(eval.GetPrefRate())) << c.preferred;
        else
            EXPECT_EQ(eval.GetPrefRate(), c.rate) << c.preferred;
    }
    // A rate that cannot be computed shows NMF and must not overwrite this line; a real rate
    // replaces it, as the fraction .1000 for 10 %.
    record.setLine(SSGRecord::PrefGrowthRate, ".0800");
    cx.preferred = 0.0f;
    eval.showPrefRate(eval.GetPrefRate(), true);
    EXPECT_EQ(t("stPrefGrowthRate"), "Preferred EPS Growth Rate = NMF");
    EXPECT_EQ(record.line(SSGRecord::PrefGrowthRate), ".0800");
    EXPECT_EQ(cx.lastyearnumplotted, 10.0f);
    cx.preferred = 3.22102f;
    eval.showPrefRate(eval.GetPrefRate(), true);
    EXPECT_EQ(t("stPrefGrowthRate"), "Preferred EPS Growth Rate = 10.00%");
    EXPECT_EQ(record.line(SSGRecord::PrefGrowthRate), ".1000");
}

TEST_F(PreferredTest, PrefRateBases)
{
    ops.eYvalue = {0.5, 1, 1, 1, 1, 1, 1, 1, 1, 1.5, 2};
    cx.Prefyears = 10;
    cx.preferred = 3.0f;
    // The last quarter: from the four-quarter EPS, span still from the last fiscal year.
    cx.ProjectionType = 1;
    cx.numQtrs = 2;
    // Indexed by quarter number: numQtrs 2 selects 2.4, and two quarters past year 10 give
    // position 10.5.
    cx.QTRdata = {0, 2.1, 2.4, 0, 0};
    const float r = eval.GetPrefRate();
    EXPECT_EQ(cx.lastyearnumplotted, 10.5f);
    EXPECT_DOUBLE_EQ(cx.lastepsplotted, 2.4);
    // Repeats the float and double conversions step by step, because the comparison below is
    // exact. The exponent 0.2 keeps a five-year span despite position 10.5.
    const float G = float(std::pow(double(float(3.0 / double(2.4f))), 0.2));
    EXPECT_EQ(r, float((double(G) - 1) * 100));
    // Four quarters after the year: the four-quarter entry is never filled, so no rate.
    cx.numQtrs = 4;
    EXPECT_TRUE(std::isnan(eval.GetPrefRate()));
    eval.showPrefRate(eval.GetPrefRate(), true);
    EXPECT_EQ(t("stPrefGrowthRate"), "Preferred EPS Growth Rate = NMF");
    // The trend line with the last year left out: the year before, its position 9.
    cx.ProjectionType = 2;
    cx.DontPlot[10] = true;
    cx.lastepsplotted = 1.9;
    eval.GetPrefRate();
    EXPECT_EQ(cx.lastyearnumplotted, 9.0f);
    EXPECT_DOUBLE_EQ(cx.lastepsplotted, 1.9);
    // Every year left out: entry 0.
    cx.DontPlot.fill(true);
    cx.Prefyears = 0;
    // Equal to entry 0 of eYvalue, so the ratio is 1 and the growth 0.
    cx.preferred = 0.5f;
    EXPECT_EQ(eval.GetPrefRate(), 0.0f);
    EXPECT_EQ(cx.lastyearnumplotted, 0.0f);
}

// Each step builds on the fields left by the one before. Sales of 1100 less 900, 40 and 6 give
// 154, with taxes not recomputed; a 30 % rate then makes taxes 30 and earnings 164.
TEST_F(PreferredTest, DialogRecalculatesOnLeavingAField)
{
    eval.PreferredProcedure();
    dialogFields.setText("efsales", "1100");
    dialog.LostFocus("efsales");
    EXPECT_EQ(d("efsales"), "1100.00");
    EXPECT_EQ(d("efEarnings"), "154");
    EXPECT_EQ(d("eftotal"), numtext::fmt(154.0 / 27, "-#.00"));
    // Taxes from the filled pretax income, not the edited sales.
    dialogFields.setText("eftaxrate", "30");
    dialog.LostFocus("eftaxrate");
    EXPECT_EQ(d("eftaxes"), "30.00");
    EXPECT_EQ(d("eftaxrate"), "30");
    // The total is divided by the 10.555 as typed; the field is cut to two decimals for display.
    dialogFields.setText("efnumshares", "10.555");
    dialog.LostFocus("efnumshares");
    EXPECT_EQ(d("eftotal"), numtext::fmt(164.0 / 10.555, "-#.00"));
    EXPECT_EQ(d("efnumshares"), numtext::fmt(10.555, "-#.00"));
    dialogFields.setText("efnumshares", "0");
    dialog.LostFocus("efnumshares");
    EXPECT_EQ(d("eftotal"), "NMF");
    dialogFields.setText("eftotal", "7");
    // Formatted by the text change alone, with no LostFocus call.
    EXPECT_EQ(d("eftotal"), "7.00");
}

TEST_F(PreferredTest, UseHandsTheTotalAndItsGrowthRateToTheWindow)
{
    ops.eYvalue.assign(11, 2.0);
    eval.PreferredProcedure();
    // Use needs a receiver for the total; here it is the evaluation itself.
    dialog.target = &eval;
    cx.lastepsplotted = 100.0 / 1.61051;   // a total 1.61051 times the last point: 10 % a year
    cx.lastyearnumplotted = 10.0f;
    int graphs = 0;
    ops.graphData = [&] { ++graphs; };
    dialogFields.setText("eftotal", "100");
    dialog.Use();
    EXPECT_EQ(t("efProjEPS"), "100.00");
    EXPECT_EQ(t("EstEPSGrowth"), "10.00");
    EXPECT_EQ(record.line(SSGRecord::EstEPSGrowth), ".10");
    EXPECT_TRUE(cx.highepschange);
    EXPECT_EQ(form.textColor("efProjEPS"), 0xFF0000);
    EXPECT_EQ(t("stPrefGrowthRate"), "Preferred EPS Growth Rate = .00");   // 2.00 preferred from 2.00
    EXPECT_EQ(graphs, 0);   // not on the Graph tab
    // Index 1 is the Graph tab, the condition for a redraw. The empty total that follows counts as
    // 0, a growth of -100 %.
    form.setSelectedIndex("TabPanel1", 1);
    dialogFields.setText("eftotal", "");
    dialog.Use();
    EXPECT_EQ(t("efProjEPS"), ".00");
    EXPECT_EQ(t("EstEPSGrowth"), "-100.00");
    EXPECT_EQ(record.line(SSGRecord::EstEPSGrowth), "-1.00");
    EXPECT_EQ(graphs, 1);
}

TEST_F(PreferredTest, ProjectionCommands)
{
    // Starts on a basis other than the three commands' own, so the switch to 0 is visible. A
    // command disables its own button and enables the others.
    cx.ProjectionType = 3;
    form.setChecked("rbprojection(3)", true);
    int graphs = 0;
    ops.graphData = [&] { ++graphs; };
    EXPECT_TRUE(eval._ProjectionEPS_Action());
    EXPECT_EQ(cx.ProjectionType, 0);
    EXPECT_TRUE(form.checked("rbprojection(0)"));
    EXPECT_FALSE(form.enabled("ProjectionEPS"));
    EXPECT_TRUE(form.enabled("ProjectionTrend"));
    EXPECT_EQ(graphs, 1);
    // No quarter after the last year: the basis stays, the sections and graph still follow.
    eval._ProjectionQTR_Action();
    EXPECT_EQ(cx.ProjectionType, 0);
    EXPECT_TRUE(form.enabled("ProjectionQTR"));
    EXPECT_EQ(graphs, 2);
    cx.numQtrs = 1;
    eval._ProjectionQTR_Action();
    EXPECT_EQ(cx.ProjectionType, 1);
    EXPECT_FALSE(form.enabled("ProjectionQTR"));
    eval._ProjectionTrend_Action();
    EXPECT_EQ(cx.ProjectionType, 2);
    EXPECT_TRUE(form.checked("rbprojection(2)"));
    EXPECT_FALSE(form.checked("rbprojection(1)"));
}

} // namespace
