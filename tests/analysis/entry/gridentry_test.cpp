// SPDX-License-Identifier: GPL-3.0-or-later
// Cell commits of the data grids over a form in memory: masks, the record lines each commit
// writes, empty and non-number cells, and the order of the steps that follow.
#include "analysis/entry/gridentry.h"

#include "engine/conversions/convfixture.h"

#include <QStringList>
#include <optional>

namespace {

using R = SSGRecord;

// These tests commit cells of the data grids against a form and a stock record held in memory,
// with no widgets. A test puts text in a cell, calls the grid's cell action through `g`, then
// compares the cell, the record lines and the flags in `st`. Every follow-up step that `g` can
// call is replaced by a recorder, so `calls` holds the names in the order they ran. Handlers run
// one after another on the same fixture within a test, so later checks often build on earlier
// commits.
struct GridEntryTest : ConvFixture {
    QStringList calls;
    GridEntryContext g{record, form, cx};

    // Each hook appends its own name to `calls` and does nothing else, so a test sees which steps
    // ran and in what order, but none of their effects. Both added flags start true because a
    // commit is expected to clear them, and a flag that began false could not show that.
    GridEntryTest()
    {
        form.addList("lbAnnualData", 10, 10, " ");
        form.addList("lbPRTdata", 20, 4);
        auto hook = [this](const char* name) { return [this, name] { calls << q(name); }; };
        g.FillQrtlyPRTtable = hook("FillQrtlyPRTtable");
        g.ExtraQTRs = hook("ExtraQTRs");
        g.PlotCanvasPRT1 = hook("PlotCanvasPRT1");
        g.PlotCanvasPRT2 = hook("PlotCanvasPRT2");
        g.DataToGraphListBox = hook("DataToGraphListBox");
        g.ChangeTitle = hook("ChangeTitle");
        st.YearAdded = st.QuarterAdded = true;
    }
    void put(const char* list, int row, int column, const char* text) { form.setCell(q(list), row, column, q(text)); }
};

TEST(GridNavigation, TabAndReturnMoveTheEditWithEachGridsShape)
{
    struct Case {
        const char* list;
        int row, column, key;
        std::optional<GridCell> next;
    };
    // Tab runs along the row and from the last column to the first editable one of the next row.
    // Return and Enter run down the column and from the last row to the top of the next column.
    // Both wrap from the last cell to the first. `lbQTRdata` spans rows 0 to 4 and columns 1 to 3,
    // so Return at 4,2 gives 0,3 and at 4,3 gives 0,1. Other keys, and Tab in `lbPosition`, give
    // no next cell.
    const Case cases[] = {
        {"lbQTRdata", 2, 3, Qt::Key_Tab, GridCell{3, 1}},
        {"lbQTRdata", 4, 3, Qt::Key_Tab, GridCell{0, 1}},
        {"lbQTRdata", 1, 1, Qt::Key_Tab, GridCell{1, 2}},
        {"lbQTRdata", 4, 2, Qt::Key_Return, GridCell{0, 3}},
        {"lbQTRdata", 4, 3, Qt::Key_Enter, GridCell{0, 1}},
        {"lbAnnualData", 9, 3, Qt::Key_Return, GridCell{0, 4}},
        {"lbAnnualData", 9, 9, Qt::Key_Return, GridCell{0, 0}},
        {"lbAnnualData", 3, 9, Qt::Key_Tab, GridCell{4, 0}},
        {"lbAnnualData", 3, 5, Qt::Key_Enter, GridCell{4, 5}},
        {"lbPRTdata", 19, 3, Qt::Key_Tab, GridCell{0, 0}},
        {"lbPRTdata", 19, 3, Qt::Key_Return, GridCell{0, 0}},
        {"lbExtended", 9, 2, Qt::Key_Tab, GridCell{0, 1}},
        {"lbExtended", 9, 2, Qt::Key_Return, GridCell{0, 1}},
        {"lbAnnualData", 3, 5, Qt::Key_A, std::nullopt},
        {"lbAnnualData", 3, 5, Qt::Key_Backtab, std::nullopt},
        {"lbPosition", 0, 1, Qt::Key_Tab, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextGridCell(q(c.list), c.row, c.column, c.key), c.next)
            << c.list << " " << c.row << "," << c.column << " key " << c.key;
}

TEST_F(GridEntryTest, AnnualCellsTakeTheirMaskAndTheRecordTheWholeGrid)
{
    struct Case {
        int row, column;
        const char* typed;
        const char* before;   // nullptr: not known
        const char* recordValue;
        const char* cell;
        int line;
        const char* stored;
    };
    // The row is the offset from the first line of a column's block, so row 4 of the sales column
    // lands on `AnnualSales + 4`. Figures get three decimals, no thousands separator and no zero
    // before the point, while the year in row 9 is stored as typed.
    const Case cases[] = {
        {4, 6, "12.3456", nullptr, "", "12.346", R::AnnualSales + 4, "12.346"},
        {0, 3, "-3.4", nullptr, "", "-3.400", R::AnnualEPS, "-3.400"},
        {2, 1, "1,234.5", nullptr, "", "1234.500", R::AnnualHighPrice + 2, "1234.500"},
        {2, 8, "0", nullptr, "", ".000", R::AnnualTaxRate + 2, ".000"},
        // A word keeps the value the cell had, else the record's.
        {1, 6, "lots", "5.000", "9", "5.000", R::AnnualSales + 1, "5.000"},
        {1, 6, "lots", nullptr, "9", "9.000", R::AnnualSales + 1, "9.000"},
        {9, 0, "2025", nullptr, "2024", "2025", R::LastFiscalYear, "2025"},
        {9, 0, "soon", "2024", "2024", "2024", R::LastFiscalYear, "2024"},
    };
    for (const Case& c : cases) {
        // The record line is reset for each case because the cases share one record. The second
        // "lots" case needs 9 there: left alone, the line would still hold the 5.000 stored by the
        // case before it.
        record.setLine(c.line, q(c.recordValue));
        put("lbAnnualData", c.row, c.column, c.typed);
        // The text before the edit goes in as a pointer so that "not known" (null) differs from an
        // empty text. The string is a named local because the handler is given its address.
        const QString before = c.before ? q(c.before) : QString();
        lbAnnualData_CellAction(g, c.row, c.column, c.before ? &before : nullptr);
        EXPECT_EQ(cell("lbAnnualData", c.row, c.column), q(c.cell)) << c.typed;
        EXPECT_EQ(line(c.line), q(c.stored)) << c.typed;
    }
    // Rows 0 to 8 keep a typed year; it only marks a year "NA" as left out.
    put("lbAnnualData", 3, 0, "NA");
    lbAnnualData_CellAction(g, 3, 0);
    EXPECT_EQ(cell("lbAnnualData", 3, 0), "NA");
    EXPECT_EQ(line(R::AnnualDontPlot + 3), "1");
    // `DontPlot` is indexed one higher than the row, so row 3 sets the record line at offset 3 but
    // element 4.
    EXPECT_TRUE(st.DontPlot[4]);
}

TEST_F(GridEntryTest, AnnualCommitCountsTheCompleteYearsEvenForAnEmptyCell)
{
    struct Case {
        int withBoth, epsOnly;
        const char* span;
    };
    // The span is the number of rows holding both a column 3 and a column 6 value, less one. Four
    // full rows and three with column 3 alone give 4 - 1 = 3, and no full row gives -1, not 0.
    const Case cases[] = {{10, 0, "9"}, {0, 0, "-1"}, {4, 3, "3"}, {0, 10, "-1"}};
    for (const Case& c : cases) {
        for (int r = 0; r < 10; ++r) {
            put("lbAnnualData", r, 3, r < c.withBoth + c.epsOnly ? "1.00" : " ");
            // Incomplete rows alternate between an empty text and a single blank, since both must
            // count as no value.
            put("lbAnnualData", r, 6, r < c.withBoth ? "10.00" : (r % 2 ? "" : " "));
        }
        // This value differs from the blank cell committed below, so it survives only if the
        // commit leaves the line alone.
        record.setLine(R::AnnualLowPrice + 9, q("77"));
        calls.clear();
        st.YearAdded = true;
        st.TextHasChanged = false;
        put("lbAnnualData", 9, 2, " ");
        lbAnnualData_CellAction(g, 9, 2);
        EXPECT_EQ(line(R::DataYearSpan), q(c.span)) << c.withBoth << "/" << c.epsOnly;
        // An emptied cell writes nothing else and changes no flag.
        EXPECT_EQ(line(R::AnnualLowPrice + 9), "77");
        EXPECT_TRUE(calls.isEmpty());
        EXPECT_TRUE(st.YearAdded);
        EXPECT_FALSE(st.TextHasChanged);
    }
}

TEST_F(GridEntryTest, AnnualCommitRefillsTheGraphListThenMarksTheWindow)
{
    put("lbAnnualData", 9, 0, "2023");
    lbAnnualData_CellAction(g, 9, 0);
    // The exact list also shows that no quarterly or plotting step runs after an annual commit.
    EXPECT_EQ(calls, QStringList({"DataToGraphListBox", "ChangeTitle"}));
    EXPECT_FALSE(st.YearAdded);
    EXPECT_TRUE(st.TextHasChanged);
    EXPECT_EQ(line(R::LastFiscalYear), "2023");
}

TEST_F(GridEntryTest, QuarterlyCommitMasksWritesTheQuartersAndTheDividend)
{
    struct Case {
        int row, column;
        const char* typed;
        const char* before;
        const char* cell;
        int line;
        const char* stored;
    };
    // Row 0 of this grid maps to offset 3 of a quarter block and row 4 to offset 7. Column 3 keeps
    // three decimals, columns 1 and 2 keep two. In the last case the word gives way to the earlier
    // text, 240.00, and not to the 250.00 just stored.
    const Case cases[] = {
        {4, 3, "1.1254", nullptr, "1.125", R::QuarterDividend + 7, "1.125"},
        {2, 2, "-3.456", nullptr, "-3.46", R::QuarterEPS + 5, "-3.46"},
        {0, 1, "250", nullptr, "250.00", R::QuarterSales + 3, "250.00"},
        {0, 1, "n.a.", "240.00", "240.00", R::QuarterSales + 3, "240.00"},
    };
    for (const Case& c : cases) {
        put("lbQTRdata", c.row, c.column, c.typed);
        const QString before = c.before ? q(c.before) : QString();
        lbQTRdata_CellAction(g, c.row, c.column, c.before ? &before : nullptr);
        EXPECT_EQ(cell("lbQTRdata", c.row, c.column), q(c.cell)) << c.typed;
        EXPECT_EQ(line(c.line), q(c.stored)) << c.typed;
    }
    // The current dividend is four times the newest quarter's: 4 x 1.125 = 4.50. The later cases
    // touch other rows and leave it as it is.
    EXPECT_EQ(line(R::CurrentDividend), "4.50");
    // The loop made four commits and each adds its own names, so only the first commit's three are
    // compared.
    EXPECT_EQ(calls.mid(0, 3), QStringList({"FillQrtlyPRTtable", "ExtraQTRs", "ChangeTitle"}));
    EXPECT_FALSE(st.QuarterAdded);
    EXPECT_TRUE(st.TextHasChanged);
}

TEST_F(GridEntryTest, EmptiedQuarterlyCellWritesNothing)
{
    set(R::QuarterSales + 7, "5.00");
    st.TextHasChanged = false;
    // An empty text and a single blank are both treated as an emptied cell.
    for (const char* emptied : {"", " "}) {
        put("lbQTRdata", 4, 1, emptied);
        lbQTRdata_CellAction(g, 4, 1);
    }
    EXPECT_EQ(line(R::QuarterSales + 7), "5.00");
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(st.QuarterAdded);
    EXPECT_FALSE(st.TextHasChanged);
}

TEST_F(GridEntryTest, HistoryCommitMasksAndWritesAllTwentyQuarters)
{
    struct Case {
        int row, column;
        const char* typed;
        const char* cell;
        int line;
    };
    const Case cases[] = {
        {0, 3, "1.456", "1.46", 217}, {0, 1, "1.456", "1.5", 209},   {7, 2, "-12.34", "-12.3", 315},
        {8, 1, "7", "7.0", 413},      {19, 3, "0.126", ".13", 414}, {19, 2, "3", "3.0", 426},
    };
    for (const Case& c : cases) {
        put("lbPRTdata", c.row, c.column, c.typed);
        lbPRTdata_CellAction(g, c.row, c.column);
        EXPECT_EQ(cell("lbPRTdata", c.row, c.column), q(c.cell)) << c.row << "," << c.column;
        EXPECT_EQ(line(c.line), q(c.cell)) << c.row << "," << c.column;
    }
    // A word keeps the record's value; a period label keeps its text and still writes the grid.
    put("lbPRTdata", 0, 1, "big");
    put("lbPRTdata", 8, 1, "");
    calls.clear();
    st.TextHasChanged = false;
    lbPRTdata_CellAction(g, 0, 1);
    EXPECT_EQ(line(209), "1.5");
    put("lbPRTdata", 0, 0, "label");
    lbPRTdata_CellAction(g, 0, 0);
    EXPECT_EQ(cell("lbPRTdata", 0, 0), "label");
    EXPECT_EQ(line(413), "");
    EXPECT_EQ(calls.mid(0, 3), QStringList({"PlotCanvasPRT1", "PlotCanvasPRT2", "ExtraQTRs"}));
    EXPECT_TRUE(st.TextHasChanged);
    // Unlike the annual and quarterly grids, a history commit sets the changed flag without asking
    // for the title to be updated.
    EXPECT_TRUE(calls.indexOf("ChangeTitle") < 0);
    // The recent-quarters grid shows the record's quarters afterwards.
    EXPECT_EQ(cell("lbQTRdata", 4, 1), "1.50");
    // Column 3 of the history corresponds to column 2 here, and row 0 there to row 4 here, because
    // this grid lists its newest quarter last.
    EXPECT_EQ(cell("lbQTRdata", 4, 2), "1.46");
    EXPECT_EQ(line(217), "1.46");
}

TEST_F(GridEntryTest, AddQuarterOpensConsecutiveQuartersAndTheCommitMovesTheHistory)
{
    // Distinct values from 100 to 119 make each row traceable after it moves down.
    for (int r = 0; r < 20; ++r)
        put("lbPRTdata", r, 1, QString::number(100 + r).toUtf8().constData());
    st.NextQTR = q("3");
    st.NextQTRyy = q("2024");
    BevelButton1_Action(g);
    EXPECT_EQ(cell("lbPRTdata", 0, 0), "3-2024");
    EXPECT_EQ(cell("lbPRTdata", 0, 1), "");
    EXPECT_EQ(cell("lbPRTdata", 1, 1), "100");
    EXPECT_EQ(cell("lbPRTdata", 19, 1), "118");
    EXPECT_TRUE(record.isEmpty(209));   // nothing reaches the record yet
    BevelButton1_Action(g);
    EXPECT_EQ(cell("lbPRTdata", 0, 0), "6-2024");
    // Setting the quarter to 12 by hand skips a press and reaches the turn of the year, where the
    // next quarter becomes 3 and the year goes up by one.
    st.NextQTR = q("12");
    BevelButton1_Action(g);
    EXPECT_EQ(cell("lbPRTdata", 0, 0), "12-2024");
    EXPECT_EQ(st.NextQTR, "3");
    EXPECT_EQ(st.NextQTRyy, "2025");

    put("lbPRTdata", 0, 1, "150");
    lbPRTdata_CellAction(g, 0, 1);
    // Only the committed cell gets the mask. The shifted rows are written as they stand, which is
    // why the next line is 100 and not 100.0.
    EXPECT_EQ(line(209), "150.0");
    EXPECT_EQ(line(206), "100");   // the latest before the three presses, three rows down
    EXPECT_EQ(line(402), "116");   // the three oldest are gone
}

TEST_F(GridEntryTest, PositionCommitStoresTheGridAndKeepsAValueForAWord)
{
    set(R::PositionCurrent, "40.0");
    put("lbPosition", 0, 1, "lots");
    put("lbPosition", 0, 2, "20");
    // Committing column 1 also masks and stores the 20 waiting in column 2, then works out the
    // change: (40 - 20) / 20 = 100.0%.
    lbPosition_CellAction(g, 0, 1);
    EXPECT_EQ(line(R::PositionCurrent), "40.0");
    EXPECT_EQ(line(R::PositionYearAgo), "20.0");
    EXPECT_EQ(cell("lbPosition", 0, 3), "100.0%");
    EXPECT_TRUE(st.TextHasChanged);

    put("lbPosition", 8, 1, "1234.5");
    put("lbPosition", 6, 1, "n/a");
    lbPosition_CellAction(g, 8, 1);
    EXPECT_EQ(line(R::TotalAssets), "1,234.5");
    lbPosition_CellAction(g, 6, 1);
    // With neither a number typed nor a value in the record, the word ends up as 0.0.
    EXPECT_EQ(line(R::InterestCoverage), "0.0");
}

TEST(PositionColours, NegativeChangesAreRed)
{
    struct Case {
        int column;
        const char* text;
        std::optional<int> colour;
    };
    // Only column 3 gets a colour, red for a negative change and black otherwise, including text
    // that is no number. Other columns return no colour even for a negative figure.
    const Case cases[] = {
        {3, "-12.5%", 0xFF0000}, {3, "3.0%", 0x000000}, {3, "0.0%", 0x000000}, {3, "n/a", 0x000000},
        {1, "-5.0", std::nullopt}, {0, "Cash on Hand", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PositionTextColor(c.column, q(c.text)), c.colour) << c.text;
}

TEST_F(GridEntryTest, MonthlyCommitStoresTheRowsTwoPrices)
{
    set(537, "44.00");
    set(507, "30.25");
    put("lbmonthly", 0, 1, "45.10");
    put("lbmonthly", 0, 4, "30.25");
    lbmonthly_CellAction(g, 0, 1);
    EXPECT_EQ(line(537), "45.10");
    EXPECT_EQ(line(507), "30.25");
    EXPECT_TRUE(st.TextHasChanged);

    struct Case {
        int column;
        const char* typed;
        const char* stored;
        const char* cell;
    };
    const Case cases[] = {
        {1, "", "", ""},               // cleared: no value
        {1, "high", "44.00", "44.00"}, // a word keeps the stored close
        {0, "3-2024", "44.00", "44.00"},
    };
    for (const Case& c : cases) {
        set(536, "44.00");
        // The price cell is filled in every case, because a commit in column 0 stores the row's
        // prices as well and would otherwise pick up what the previous case left.
        put("lbmonthly", 1, 1, c.column == 1 ? c.typed : "44.00");
        if (c.column != 1)
            put("lbmonthly", 1, c.column, c.typed);
        st.TextHasChanged = false;
        lbmonthly_CellAction(g, 1, c.column);
        EXPECT_EQ(line(536), q(c.stored)) << c.typed;
        EXPECT_EQ(cell("lbmonthly", 1, 1), q(c.cell)) << c.typed;
        EXPECT_TRUE(st.TextHasChanged);
    }
    // Monthly commits set the changed flag but run none of the recorded steps, the title included.
    EXPECT_TRUE(calls.isEmpty());
}

} // namespace
