// SPDX-License-Identifier: GPL-3.0-or-later
// Position table: shown forms, "n/a" marks, changes and the write-back.
#include "convfixture.h"

namespace {

using R = SSGRecord;
using Position = ConvFixture;

TEST_F(Position, EmptyRecord)
{
    SSGtoPosition(record, form);
    // Amounts default to 0.0, but with a year-ago figure of zero the change stays blank. Rows 4
    // and 6 are checked apart because they show "n/a" instead.
    for (int r : {0, 1, 2, 3, 5}) {
        EXPECT_EQ(cell("lbPosition", r, 1), "0.0") << r;
        EXPECT_EQ(cell("lbPosition", r, 2), "0.0") << r;
        EXPECT_EQ(cell("lbPosition", r, 3), "") << r;
    }
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(cell("lbPosition", 4, c), "n/a") << c;
    EXPECT_EQ(cell("lbPosition", 6, 1), "n/a");
    EXPECT_EQ(cell("lbPosition", 8, 1), "0.0");
    EXPECT_EQ(cell("lbPosition", 4, 0), "Short Term Debt");
    EXPECT_EQ(text("efSIC"), "");
    EXPECT_EQ(text("efBeta"), "0.00");
}

struct ChangeCase {
    const char* current;
    const char* yearAgo;
    const char* shownCurrent;
    const char* shownYearAgo;
    const char* change;
};

TEST_F(Position, ChangeFromTheShownValues)
{
    // The third case shows that the change follows the rounded texts: 1.0 against 1.1 is -9.1%,
    // while 1.04 against 1.06 would be -1.9%. "NA" counts as 0, hence -100% against 2.
    const ChangeCase cases[] = {
        {"120", "100", "120.0", "100.0", "20.0%"},
        {"80", "100", "80.0", "100.0", "-20.0%"},
        {"1.04", "1.06", "1.0", "1.1", "-9.1%"},
        {"5", "0", "5.0", "0.0", ""},
        {"NA", "2", "0.0", "2.0", "-100.0%"},
    };
    for (const ChangeCase& c : cases) {
        set(R::PositionCurrent, c.current);
        set(R::PositionYearAgo, c.yearAgo);
        SSGtoPosition(record, form);
        EXPECT_EQ(cell("lbPosition", 0, 1), q(c.shownCurrent)) << c.current;
        EXPECT_EQ(cell("lbPosition", 0, 2), q(c.shownYearAgo)) << c.yearAgo;
        EXPECT_EQ(cell("lbPosition", 0, 3), q(c.change)) << c.current << " / " << c.yearAgo;
    }
}

TEST_F(Position, ShortTermDebtOfZeroIsNotAvailable)
{
    set(R::PositionCurrent + 4, "0");
    set(R::PositionYearAgo + 4, "50");
    SSGtoPosition(record, form);
    // Zero debt is marked per column, so the year-ago 50.0 stays visible. The change is "n/a" as
    // soon as one side is, where other rows would show -100.0%.
    EXPECT_EQ(cell("lbPosition", 4, 1), "n/a");
    EXPECT_EQ(cell("lbPosition", 4, 2), "50.0");
    EXPECT_EQ(cell("lbPosition", 4, 3), "n/a");

    // Typing the marker or a zero has the same effect: the record gets "0.0", never the marker
    // text, and the cell is shown as "n/a" again.
    for (const char* typed : {"n/a", "0"}) {
        form.setCell("lbPosition", 4, 2, q(typed));
        PositionToSSG(record, form, cx);
        EXPECT_EQ(line(R::PositionYearAgo + 4), "0.0") << typed;
        EXPECT_EQ(cell("lbPosition", 4, 2), "n/a") << typed;
    }
}

TEST_F(Position, WriteBackKeepsThousandsAndMarksTheChange)
{
    set(R::TotalAssets, "12345.6");
    set(R::PositionCurrent, "1234.56");
    set(R::Beta, "1.234");
    set(R::SIC, "3571");
    SSGtoPosition(record, form);
    EXPECT_EQ(cell("lbPosition", 8, 1), "12,345.6");
    EXPECT_EQ(text("efBeta"), "1.23");
    // Loading rounds only what is shown, so the record keeps its third decimal.
    EXPECT_EQ(line(R::Beta), "1.234");
    EXPECT_EQ(text("efSIC"), "3571");

    form.setCell("lbPosition", 2, 1, "7");
    // Cleared first so that the check below can only be met by the write-back itself.
    st.TextHasChanged = false;
    PositionToSSG(record, form, cx);
    EXPECT_TRUE(st.TextHasChanged);
    // The record takes over the shown text, so total assets are stored with their comma and must
    // still be readable on the next load.
    EXPECT_EQ(line(R::TotalAssets), "12,345.6");
    EXPECT_EQ(cell("lbPosition", 8, 1), "12,345.6");
    // Writing back loses precision: 1234.56 returns as its shown form with one decimal, and this
    // row has no thousands separator.
    EXPECT_EQ(line(R::PositionCurrent), "1234.6");
    EXPECT_EQ(line(R::PositionCurrent + 2), "7.0");
    // The coverage cell shows "n/a", which goes back to the record as zero and is then shown as
    // "n/a" again.
    EXPECT_EQ(line(R::InterestCoverage), "0.0");
    EXPECT_EQ(cell("lbPosition", 6, 1), "n/a");
}

TEST_F(Position, NothingOfThePreviousStockRemains)
{
    set(R::PositionCurrent + 1, "120");
    set(R::PositionYearAgo + 1, "100");
    SSGtoPosition(record, form);
    ASSERT_EQ(cell("lbPosition", 1, 3), "20.0%");
    // Row 7 has no caption, yet text left in it must go when the next stock is loaded.
    form.setCell("lbPosition", 7, 2, "typed");

    record.clear();
    set(R::PositionCurrent + 1, "120");
    SSGtoPosition(record, form);
    // The current figure is the same as before, so only the missing year-ago one can clear the old
    // 20.0%.
    EXPECT_EQ(cell("lbPosition", 1, 3), "");
    EXPECT_EQ(cell("lbPosition", 7, 2), "");
}

} // namespace
