// SPDX-License-Identifier: GPL-3.0-or-later
// Monthly closes: labels counted back from today, prices as stored.
#include "convfixture.h"

namespace {

using R = SSGRecord;
using Monthly = ConvFixture;

TEST_F(Monthly, LabelsCountBackFromToday)
{
    // A January date makes the very next row cross into the previous year.
    cx.today = QDate(2025, 1, 20);
    SSGdataToMonthly(record, form, cx);
    EXPECT_EQ(cell("lbmonthly", 0, 0), "1-2025");
    EXPECT_EQ(cell("lbmonthly", 1, 0), "12-2024");
    EXPECT_EQ(cell("lbmonthly", 2, 0), "11-2024");
    // Labels run down column 0 for 30 months and go on in column 3. Row 0 there is 30 months back
    // and row 29 is 59 months back, from January 2025 to February 2020.
    EXPECT_EQ(cell("lbmonthly", 0, 3), "7-2022");
    EXPECT_EQ(cell("lbmonthly", 29, 3), "2-2020");

    // December is the other edge: the year must hold through row 11 and change at row 12.
    cx.today = QDate(2024, 12, 1);
    SSGdataToMonthly(record, form, cx);
    EXPECT_EQ(cell("lbmonthly", 0, 0), "12-2024");
    EXPECT_EQ(cell("lbmonthly", 11, 0), "1-2024");
    EXPECT_EQ(cell("lbmonthly", 12, 0), "12-2023");
}

TEST_F(Monthly, PricesAsStoredAndTheRestOfTheTabFilled)
{
    set(537, "45.5");
    set(507, "NA");
    set(508, "3");
    set(478, "1,000");
    // Column 2 separates the two blocks, and the load must not write to it.
    form.setCell("lbmonthly", 5, 2, "spacer");
    int extended = 0;
    cx.FillExtended = [&] { ++extended; };
    cx.today = QDate(2024, 7, 4);
    SSGdataToMonthly(record, form, cx);
    EXPECT_EQ(cell("lbmonthly", 0, 1), "45.5");
    EXPECT_EQ(cell("lbmonthly", 0, 4), "NA");
    EXPECT_EQ(cell("lbmonthly", 29, 1), "3");
    EXPECT_EQ(cell("lbmonthly", 29, 4), "1,000");
    EXPECT_EQ(cell("lbmonthly", 1, 1), "");
    EXPECT_EQ(cell("lbmonthly", 5, 2), "spacer");
    EXPECT_EQ(extended, 1);
}

} // namespace
