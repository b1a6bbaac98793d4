// SPDX-License-Identifier: GPL-3.0-or-later
// Company Data fields: menus, dates, ownership and estimate labels, and clearing between stocks.
#include "convfixture.h"

namespace {

using R = SSGRecord;
using Company = ConvFixture;

// The text comes from fiscalYearEndText alone, so this test needs no form or record.
// SSGdataToCompany shows the same form in efFiscalYear, as the 9/30/2023 case further down checks.
TEST(CompanyCodes, FiscalYearEndForms)
{
    // Each row holds the first argument, the second argument and the expected text. A month from 1
    // to 12 gets its last day, while 13, 0 and "June" leave the year alone. A first argument that
    // is already a date wins over the year and is cut at its line break. For "2.9" the day is
    // looked up for month 2, but the month text stays as given.
    const char* cases[][3] = {
        {"12", "2020", "12/31/2020"}, {"6", "2021", "6/30/2021"}, {"2", "2021", "2/28/2021"},
        {"2", "2024", "2/29/2024"},   // a real date: leap years have their 29th
        {"2.9", "2021", "2.9/28/2021"}, {"13", "2021", "2021"}, {"0", "2021", "2021"}, {"June", "2021", "2021"},
        {"6/30/2021\nmore", "2020", "6/30/2021"}, {"", "", ""}, {"2", "", "2/28/"},
        {"0.5", "2021", "0.5//2021"},   // month 0 has no length
    };
    for (const auto& c : cases)
        EXPECT_EQ(fiscalYearEndText(q(c[0]), q(c[1])), q(c[2])) << c[0] << " " << c[1];
}

TEST_F(Company, EmptyRecordInANewWindow)
{
    // Matchlist starts visible, so the later check proves that the load hides it. The ownership
    // label starts hidden and must not be shown by a record without ownership figures.
    form.setVisible("stInstOwnership", false);
    form.setVisible("Matchlist", true);
    SSGdataToCompany(record, form, cx);
    // Both menus end on a definite entry even though the record holds no choice for them.
    EXPECT_EQ(form.selectedIndex("pmExchange"), 2);
    EXPECT_EQ(form.selectedIndex("pmDataSource"), 5);
    // A missing price or amount reads as zero and shows as ".00", while the fields of the next
    // loop stay blank. That includes efCapital, which is derived from debt and total capital and
    // has no value without them.
    for (const char* f : {"efCurrentPrice", "efYearHigh", "efYearLow", "efDebt", "efTotCap"})
        EXPECT_EQ(text(f), ".00") << f;
    for (const char* f : {"efCompanyName", "efTickerSymbol", "efIndustry", "efCommonIssued", "efCapital",
                          "efFiscalYear", "efSourceDate"})
        EXPECT_EQ(text(f), "") << f;
    EXPECT_FALSE(form.visible("stInstOwnership"));
    EXPECT_FALSE(form.visible("Matchlist"));
    // The company load fills the position table as well, so its "n/a" marks are in place after
    // this one call.
    EXPECT_EQ(cell("lbPosition", 4, 1), "n/a");
}

TEST_F(Company, FieldsAndLabelsFromARecord)
{
    set(R::CompanyName, "Acme & Co");
    set(R::TickerSymbol, "AAPL");
    set(R::CurrentPrice, "12.345");
    set(R::Debt, "125");
    set(R::TotCap, "500");
    set(R::SourceDate, "2021-06-30");
    set(R::Inst, "65000");
    set(R::CommonIssued, "100");
    set(R::ACEestimate, "-0.02");
    set(R::SPStrength, "A+");
    set(R::Sector, "Technology");
    set(R::FiscalYearEnd, "9");
    set(R::LastFiscalYear, "2023");
    // The form already holds the record's symbol in another case. The load must leave it as typed,
    // and the second run below must not replace it either.
    form.setText("efTickerSymbol", "aapl");
    SSGdataToCompany(record, form, cx);
    EXPECT_EQ(text("efCompanyName"), "Acme & Co");
    EXPECT_EQ(text("efTickerSymbol"), "aapl");
    // The expected text goes through the same formatter, so the test does not fix how the half
    // cent of 12.345 rounds.
    EXPECT_EQ(text("efCurrentPrice"), numtext::fmt(12.345, "#.00"));
    // Debt as a share of total capital: 125 / 500 = 25%.
    EXPECT_EQ(text("efCapital"), "25.00");
    // The load also rewrites the record's own line with slashes, so record and field agree
    // afterwards.
    EXPECT_EQ(line(R::SourceDate), "2021/06/30");
    EXPECT_EQ(text("efSourceDate"), "2021/06/30");
    // The ownership figure counts in units a thousand times smaller than the issued shares: 65000
    // / (100 * 1000) = 65.0%.
    EXPECT_EQ(text("efInst"), "65.0");
    EXPECT_EQ(text("stInstOwnership"), "Institutional Ownership = 65.0%");
    EXPECT_TRUE(form.visible("stInstOwnership"));
    // The estimate is stored as a fraction and shown times 100, so -0.02 becomes -2.0 with its
    // sign kept.
    EXPECT_EQ(text("stACEestimate"), "ACE 5-year EPS Growth Estimate: -2.0%");
    EXPECT_EQ(text("efACEestimate"), "-2.0");
    // The label text carries a doubled ampersand, whereas the company name above keeps its single
    // one.
    EXPECT_EQ(text("stSPstrength"), "S&&P Strength Rating: A+");
    EXPECT_EQ(text("efSector"), "Technology");
    EXPECT_EQ(text("efFiscalYear"), "9/30/2023");

    // A second run shows the same values.
    const int changes = form.changes("efSourceDate");
    SSGdataToCompany(record, form, cx);
    // The record's date now has the slashed form, so this run reads what the first one wrote. The
    // change count must not move.
    EXPECT_EQ(form.changes("efSourceDate"), changes);
    EXPECT_EQ(text("efTickerSymbol"), "aapl");
}

TEST_F(Company, NothingOfThePreviousStockRemains)
{
    set(R::Preparer, "Ann");
    set(R::Insider, "5");
    set(R::Inst, "65000");
    set(R::CommonIssued, "100");
    set(R::ACEestimate, "0.125");
    set(R::SPStrength, "B");
    set(R::Sector, "Energy");
    set(R::CurrentDividend, "1.20");
    set(R::Debt, "125");
    set(R::TotCap, "500");
    set(R::FiscalYearEnd, "12");
    set(R::LastFiscalYear, "2020");
    SSGdataToCompany(record, form, cx);
    // Without this guard the checks for hidden labels below could pass on a load that never showed
    // them.
    ASSERT_TRUE(form.visible("stACEestimate"));

    // The second stock mixes absent lines with "NA" markers. Both must blank their fields, and an
    // "NA" total capital must give no ratio.
    record.clear();
    set(R::Sector, "NA");
    set(R::TotCap, "NA");
    SSGdataToCompany(record, form, cx);
    for (const char* f : {"efPreparer", "efInsider", "efInst", "efACEestimate", "efSector", "efDividend",
                          "efCapital", "efFiscalYear"})
        EXPECT_EQ(text(f), "") << f;
    EXPECT_FALSE(form.visible("stInstOwnership"));
    EXPECT_FALSE(form.visible("stACEestimate"));
    EXPECT_FALSE(form.visible("stSPstrength"));
    // Hiding is not enough: the caption also loses the first stock's percentage.
    EXPECT_EQ(text("stACEestimate"), "ACE Estimate =");
}

TEST_F(Company, NotesOfThePreviousStockGoWhenTheRecordHasNone)
{
    // The library puts its own notes in after the load; what stands before is the last stock's.
    form.setText("efNotes", "of the previous stock");
    SSGdataToCompany(record, form, cx);
    EXPECT_EQ(text("efNotes"), "");
    set(R::SourceNotes, "record notes");
    SSGdataToCompany(record, form, cx);
    EXPECT_EQ(text("efNotes"), "record notes");
}

} // namespace
