// SPDX-License-Identifier: GPL-3.0-or-later
// The performance tables copied into the two performance graph records, and the quarters a
// series leaves out.
#include "engine/evaluation/memoryformview.h"
#include "analysis/performance/prtplot.h"

#include <gtest/gtest.h>

namespace {

// Checks the copying of table percentages into graph records whose arrays count from 1, with
// element 0 left over. The tables list the newest quarter first and the records the oldest first,
// so each test turns a record index back into a table row. One fixture record can be filled more
// than once, and the quarter flags passed to the quarterly fill outlive each call.
struct PrtPlot : ::testing::Test {
    MemoryFormView form;
    PRTgraph graph;
    QuarterFlags flags{};

    void fillTables(bool filled)
    {
        form.addList(QStringLiteral("lbQtrPRT"), 16, 8);
        form.addList(QStringLiteral("lbYrPRT"), 16, 7);
        // Without filling, both tables still exist with all their rows, but each cell is empty.
        if (!filled)
            return;
        for (int r = 0; r < 16; ++r)
            for (int c = 1; c < 8; ++c) {
                // Row r, column c holds r + c/10 per cent, so each entry tells where it came from.
                const QString t = QString::number(r + c / 10.0, 'f', 1) + QLatin1Char('%');
                form.setCell(QStringLiteral("lbQtrPRT"), r, c, t);
                // The trailing table has only seven columns, so column 7 goes to the quarterly one
                // alone.
                if (c < 7)
                    form.setCell(QStringLiteral("lbYrPRT"), r, c, t);
            }
    }
};

TEST_F(PrtPlot, QuarterlyRecordTakesSixteenQuartersOldestFirst)
{
    fillTables(true);
    graph.Xvalue[0] = 7;   // element 0 keeps its value
    FillPRTplot1(form, graph, flags);
    EXPECT_EQ(graph.ListItem.size(), 1u);
    ASSERT_EQ(graph.Xvalue.size(), 17u);
    EXPECT_EQ(graph.Xvalue[0], 7);
    for (int i = 1; i <= 16; ++i) {
        // Index 1 is row 15 at x = 0, and index 16 is row 0 at x = 15. Sales at index 1 must
        // therefore read 15.2.
        const int row = 16 - i;
        EXPECT_EQ(graph.Xvalue[size_t(i)], i - 1);
        EXPECT_DOUBLE_EQ(graph.sYvalue[size_t(i)], row + 0.2) << i;
        EXPECT_DOUBLE_EQ(graph.ppYvalue[size_t(i)], row + 0.4) << i;
        EXPECT_DOUBLE_EQ(graph.pYvalue[size_t(i)], row + 0.5) << i;
        EXPECT_DOUBLE_EQ(graph.eYvalue[size_t(i)], row + 0.7) << i;
    }
    EXPECT_EQ(graph.sumcheck, 32);
    for (const auto& series : flags)
        for (bool f : series)
            EXPECT_FALSE(f);
}

TEST_F(PrtPlot, EmptyQuartersAreFlaggedAndCountNothing)
{
    fillTables(false);
    flags[0][0] = true;
    FillPRTplot1(form, graph, flags);
    EXPECT_EQ(graph.sumcheck, 0);
    EXPECT_EQ(graph.ListItem.size(), 1u);
    for (const auto* v : {&graph.sYvalue, &graph.pYvalue, &graph.ppYvalue, &graph.eYvalue}) {
        ASSERT_EQ(v->size(), 17u);
        for (double y : *v)
            EXPECT_EQ(y, 0);
    }
    for (int k = 0; k < 6; ++k)
        for (int j = 0; j < 22; ++j) {
            // Only series 1 to 4 and quarters 1 to 16 are flagged. The flag set beforehand at
            // [0][0] must survive, so the fill may add flags but not reset the array.
            const bool expected = (k >= 1 && k <= 4 && j >= 1 && j <= 16) || (k == 0 && j == 0);
            EXPECT_EQ(flags[size_t(k)][size_t(j)], expected) << k << ", " << j;
        }

    // A later fill of the same quarters clears no flag.
    fillTables(true);
    FillPRTplot1(form, graph, flags);
    EXPECT_TRUE(flags[1][16]);
    EXPECT_EQ(graph.sumcheck, 32);
    // The second fill replaces the values; appending would have made the array longer than 17.
    EXPECT_EQ(graph.sYvalue.size(), 17u);
}

TEST_F(PrtPlot, TrailingRecordHasTwelveChangesAfterSixteenMargins)
{
    fillTables(true);
    QuarterFlags untouched{};
    FillPRTplot2(form, graph);
    ASSERT_EQ(graph.Xvalue.size(), 17u);
    ASSERT_EQ(graph.ppYvalue.size(), 17u);
    ASSERT_EQ(graph.sYvalue.size(), 13u);
    ASSERT_EQ(graph.pYvalue.size(), 13u);
    ASSERT_EQ(graph.eYvalue.size(), 13u);
    EXPECT_DOUBLE_EQ(graph.ppYvalue[1], 15.2);   // row 15, column 2
    EXPECT_DOUBLE_EQ(graph.ppYvalue[16], 0.2);
    for (int i = 1; i <= 12; ++i) {
        // The changes cover rows 11 to 0 only: index 1 is row 11 and index 12 is row 0, read from
        // columns 4, 5 and 6.
        const int row = 12 - i;
        EXPECT_DOUBLE_EQ(graph.sYvalue[size_t(i)], row + 0.4) << i;
        EXPECT_DOUBLE_EQ(graph.pYvalue[size_t(i)], row + 0.5) << i;
        EXPECT_DOUBLE_EQ(graph.eYvalue[size_t(i)], row + 0.6) << i;
    }
    EXPECT_EQ(graph.sumcheck, 24);
    EXPECT_EQ(flags, untouched);
}

} // namespace
