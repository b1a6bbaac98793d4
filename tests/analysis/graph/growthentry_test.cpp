// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/graph/growthentry.h"
#include "graphfixture.h"

#include <gtest/gtest.h>

namespace {

// Keys reach the KeyDown methods as one-character strings. Return and Enter are different
// characters and both must commit, while Tab must not: leaving the field commits through
// LostFocus.
const QString kReturn = QStringLiteral("\r"), kEnter = QStringLiteral("\x03"), kTab = QStringLiteral("\t");

// The common starting point of the tests here: DataToGraphListBox has run on the fixture's record,
// form and window before anything is typed.
struct Entry : GraphFixture {
    Entry() { DataToGraphListBox(rec, form, win); }
};

TEST(GrowthEntry, SalesRateLeftStoresAFractionAndShowsThePreferredRate)
{
    struct Case {
        QString typed, line128, field;
    } cases[] = {{"12.5", ".125", "12.50"}, {"abc", ".000", ".00"}, {"-3", "-.030", "-3.00"}, {" 7", ".070", "7.00"}};
    for (const Case& c : cases) {
        Entry f;
        f.form.setText("EstSalesGrowth", c.typed);
        // Hidden first, so that its being visible afterwards is the commit's doing.
        f.form.setVisible("stPrefGrowthRate", false);
        EstSalesGrowth_LostFocus(f.cx);
        EXPECT_EQ(f.rec.line(SSGRecord::EstSalesGrowth), c.line128) << c.typed.toStdString();
        EXPECT_EQ(f.form.text("EstSalesGrowth"), c.field);
        EXPECT_EQ(f.refreshes, 2); // the graph refresh's, then the commit's
        EXPECT_EQ(f.preferred, 1);
        EXPECT_EQ(f.form.text("stPrefGrowthRate"), "Preferred EPS Growth Rate = 7.25%");
        EXPECT_TRUE(f.form.visible("stPrefGrowthRate"));
        EXPECT_EQ(f.rec.line(SSGRecord::PrefGrowthRate), ".0725");
        EXPECT_TRUE(f.win.TextHasChanged);
        EXPECT_EQ(f.titles, 0);
    }
}

TEST(GrowthEntry, PreferredRateThatCannotBeComputed)
{
    Entry f;
    // NaN stands for a rate that cannot be computed. The label then reads NMF, and the .0500 set
    // beforehand would reveal any overwriting of the line.
    f.prefRate = std::nanf("");
    f.rec.setLine(SSGRecord::PrefGrowthRate, ".0500");
    f.form.setText("EstSalesGrowth", "10");
    EstSalesGrowth_LostFocus(f.cx);
    EXPECT_EQ(f.form.text("stPrefGrowthRate"), "Preferred EPS Growth Rate = NMF");
    EXPECT_EQ(f.rec.line(SSGRecord::PrefGrowthRate), ".0500");   // no rate: the stored one stays
}

TEST(GrowthEntry, SalesRateOnReturnStoresTheRoundedFieldAsPlainDecimal)
{
    for (const QString& key : {kReturn, kEnter}) {
        Entry f;
        f.form.setText("EstSalesGrowth", "12.345");
        EXPECT_FALSE(EstSalesGrowth_KeyDown(f.cx, key));
        // The expected text comes from the same formatting routine, so the test does not depend on
        // which way 12.345 rounds.
        const QString field = numtext::fmt(12.345, "-#.00");
        EXPECT_EQ(f.form.text("EstSalesGrowth"), field);
        // The key stores the rounded field divided by 100 without cutting it to three decimals,
        // unlike leaving the field: 12.35 would be stored as 0.1235.
        EXPECT_EQ(f.rec.line(SSGRecord::EstSalesGrowth), numtext::dtf(numtext::num(field) / 100));
        EXPECT_DOUBLE_EQ(numtext::num(f.rec.line(SSGRecord::EstSalesGrowth)), numtext::num(field) / 100);
        EXPECT_TRUE(f.form.visible("stPrefGrowthRate"));
        EXPECT_EQ(f.rec.line(SSGRecord::PrefGrowthRate), ".0725");
        EXPECT_TRUE(f.win.TextHasChanged);
    }
    // Other keys, Tab included, commit nothing.
    Entry f;
    f.form.setText("EstSalesGrowth", "9");
    for (const QString& key : {kTab, QStringLiteral("5")})
        EXPECT_FALSE(EstSalesGrowth_KeyDown(f.cx, key));
    // Still empty after Tab and "5", although the field already holds 9.
    EXPECT_EQ(f.rec.line(SSGRecord::EstSalesGrowth), "");
    EXPECT_FALSE(f.win.TextHasChanged);
    // Leaving the field commits even an unchanged text.
    EstSalesGrowth_LostFocus(f.cx);
    EXPECT_EQ(f.rec.line(SSGRecord::EstSalesGrowth), ".090");
    EXPECT_TRUE(f.win.TextHasChanged);
}

TEST(GrowthEntry, EpsRateStoresFourDecimalsAndRedrawsTheProjection)
{
    Entry f;
    f.form.setText("EstEPSGrowth", "8");
    EXPECT_FALSE(EstEPSGrowth_KeyDown(f.cx, kEnter));
    EXPECT_EQ(f.rec.line(SSGRecord::EstEPSGrowth), ".0800");
    EXPECT_EQ(f.form.text("EstEPSGrowth"), "8.00");
    // The key marks the title as changed, whereas leaving the field, tried below, does not touch
    // it.
    EXPECT_EQ(f.titles, 1);
    EXPECT_TRUE(f.win.TextHasChanged);
    // The EPS rate does not recompute the preferred rate, as the sales rate does.
    EXPECT_EQ(f.preferred, 0);
    // The projection from the last year's EPS over five years at 8 %.
    EXPECT_EQ(f.rec.line(SSGRecord::ProjEPS), numtext::fmt(std::pow(1.1, 9) * std::pow(1.08, 5), "-#.00"));
    EstEPSGrowth_KeyDown(f.cx, kReturn);
    EXPECT_EQ(f.titles, 2); // the title keeps its one "*": ChangeTitle checks

    struct Case {
        QString typed, line126, field;
    } cases[] = {{"abc", ".0000", ".00"}, {"-3", "-.0300", "-3.00"}, {"12.345", ".1235", "12.35"}};
    for (const Case& c : cases) {
        Entry g;
        g.form.setText("EstEPSGrowth", c.typed);
        EstEPSGrowth_LostFocus(g.cx);
        EXPECT_EQ(g.rec.line(SSGRecord::EstEPSGrowth), c.line126) << c.typed.toStdString();
        EXPECT_EQ(g.form.text("EstEPSGrowth"), c.field) << c.typed.toStdString();
        EXPECT_EQ(g.titles, 0);
        EXPECT_EQ(g.refreshes, 2);
        EXPECT_TRUE(g.win.TextHasChanged);
    }
    Entry n;
    n.form.setText("EstEPSGrowth", "-3");
    EstEPSGrowth_LostFocus(n.cx);
    // A negative estimate projects downwards: 2.36 times 0.97 to the 5th is about 2.02, below the
    // last year's EPS.
    EXPECT_LT(numtext::num(n.rec.line(SSGRecord::ProjEPS)), std::pow(1.1, 9));
}

TEST(GrowthEntry, EmptyFieldsKeepTheirLines)
{
    // An empty field and a lone blank mean no entry, unlike "abc", which is stored as zero.
    // Neither way of committing may then write a line, refresh the graph or mark a change.
    for (const QString& empty : {QString(), QStringLiteral(" ")}) {
        Entry f;
        f.rec.setLine(SSGRecord::EstSalesGrowth, ".100");
        f.rec.setLine(SSGRecord::EstEPSGrowth, ".0900");
        f.form.setText("EstSalesGrowth", empty);
        f.form.setText("EstEPSGrowth", empty);
        EstSalesGrowth_LostFocus(f.cx);
        EstSalesGrowth_KeyDown(f.cx, kReturn);
        EstEPSGrowth_LostFocus(f.cx);
        EstEPSGrowth_KeyDown(f.cx, kEnter);
        EXPECT_EQ(f.rec.line(SSGRecord::EstSalesGrowth), ".100");
        EXPECT_EQ(f.rec.line(SSGRecord::EstEPSGrowth), ".0900");
        EXPECT_EQ(f.refreshes, 0);
        EXPECT_FALSE(f.win.TextHasChanged);
        EXPECT_EQ(f.titles, 0);
    }
}

TEST(GrowthEntry, TypingInTheEpsFieldClearsTheOwnHighEpsMark)
{
    struct Case {
        // A letter clears the mark just as a digit does; the three keys that end an entry leave it
        // standing.
        QString key;
        bool stays;
    } cases[] = {{"7", false}, {"a", false}, {kTab, true}, {kReturn, true}, {kEnter, true}};
    for (const Case& c : cases) {
        Entry f;
        f.win.highepschange = true;
        EstEPSGrowth_KeyDown(f.cx, c.key);
        EXPECT_EQ(f.win.highepschange, c.stays) << int(c.key.at(0).unicode());
    }
}

} // namespace
