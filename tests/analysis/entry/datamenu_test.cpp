// SPDX-License-Identifier: GPL-3.0-or-later
// The Data menu's block commands: adding a quarter or a year and undoing it, and the stock
// split's rescaling, refusals and refresh, on memory and on the real form; and the stock-split
// dialog driven through its widgets without waiting on it.
#include "engine/conversions/conversions.h"
#include "analysis/entry/datamenu.h"
#include "analysis/entry/gridentry.h"
#include "analysis/entry/splitwindow.h"
#include "engine/evaluation/memoryformview.h"
#include "engine/record/ssgrecord.h"
#include "app/menus.h"
#include "controls/form/formbuilder.h"
#include "controls/kinds/formlistbox.h"
#include "support/analysisformhost.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using R = SSGRecord;
// Checks the Data menu commands at three levels: directly on an in-memory view, through menu and
// widget events on the real form, and on the split dialog by itself. Tests load numbered record
// lines, run a command and compare record, view and window state, so a value that lands in the
// wrong place shows where it came from. The record, the analysis state and one conversion context
// are shared by all steps of a test. An undo is meaningful only after its addition, and several
// tests put a table write-back between the two.
const QString kQuarterly = QStringLiteral("lbQTRdata");
const QString kAnnual = QStringLiteral("lbAnnualData");

QString q(const char* text) { return QString::fromUtf8(text); }

// The window's state that the commands read and write.
struct WindowState {
    SSGRecord record;
    // Stands before the shared context and the references below, because members are initialised
    // in declaration order and those are built from it.
    AnalysisState st;
    ConversionContext shared{st};
    bool& TextHasChanged = st.TextHasChanged;
    bool& QuarterAdded = st.QuarterAdded;
    bool& YearAdded = st.YearAdded;
    QString& RevertQuarter = st.RevertQuarter;
    // Indexed by month number, so slots 1 to 12 are filled and slot 0 stays unused.
    std::array<QString, 14>& MonthDays = st.MonthDays;
    int& ExtraCycles = st.ExtraCycles;

    WindowState()
    {
        // A starting value that differs from the -1 a split leaves, so a refused split can be told
        // from an applied one.
        ExtraCycles = 3;
        // February is entered with 28 days; the leap-year cases below still expect the 29th.
        static const char* const days[] = {"31", "28", "31", "30", "31", "30", "31", "31", "30", "31", "30", "31"};
        for (int m = 1; m <= 12; ++m)
            MonthDays[size_t(m)] = q(days[m - 1]);
    }
    // Builds a context over this state for the given view. Conversion steps run at once on the one
    // shared context; the redraw callbacks and the annual undo copy are left for the caller to
    // set.
    DataMenuContext contextOn(FormView& form)
    {
        DataMenuContext c{record, form, st};
        c.convert = [this](const std::function<void(ConversionContext&)>& steps) { steps(shared); };
        return c;
    }
};

struct DataMenu : ::testing::Test, WindowState {
    MemoryFormView view;
    AnnualUndoCopy undo;
    QStringList calls;
    // Built from the view, so it has to be declared after it.
    DataMenuContext c = contextOn(view);

    DataMenu()
    {
        view.addList(kQuarterly, 5, 4);
        view.addList(kAnnual, 10, 10);
        // Each callback only logs its name, so a test can compare which redraw steps ran and in
        // what order without their effects.
        const auto step = [this](const char* name) { return [this, name] { calls << q(name); }; };
        c.DataToGraphListBox = step("DataToGraphListBox");
        c.FillPlot = step("FillPlot");
        c.FillSection3 = step("FillSection3");
        c.CompleteSection3 = step("CompleteSection3");
        c.FillSection2 = step("FillSection2");
        c.ExtraQTRs = step("ExtraQTRs");
        c.annualUndo = &undo;
    }

    // Quarter end, fiscal-year end and last fiscal year, shown as a load shows them.
    void quarters(const char* qtrEnds, const char* fiscalEnd, const char* lastYear)
    {
        // Writes the record lines and the quarter-end field but not the quarterly table, which the
        // command under test has to fill.
        record.setLine(R::QtrEnds, q(qtrEnds));
        record.setLine(R::FiscalYearEnd, q(fiscalEnd));
        record.setLine(R::LastFiscalYear, q(lastYear));
        view.setText(QStringLiteral("efQtrEnds"), q(qtrEnds));
    }
    // Lines 202-225 numbered by line: sales 202 = "202", ...
    void numberQuarterLines()
    {
        for (int line = R::QuarterSales; line <= R::QuarterDividend + 7; ++line)
            record.setLine(line, QString::number(line));
    }
    QStringList labels() const
    {
        // Column 0 of the five visible rows, oldest quarter first.
        QStringList out;
        for (int r = 0; r < 5; ++r)
            out << view.cell(kQuarterly, r, 0);
        return out;
    }
    // Ten years ending 2020: line n holds n (a year's cells tell its lines apart).
    void tenYears(const char* fiscalEnd)
    {
        for (int line = 1; line <= 90; ++line)
            record.setLine(line, QString::number(line));
        // Cash flow lies outside the first ninety lines, so it needs its own loop: year index 1
        // holds 186 and index 9 holds 194.
        for (int line = R::AnnualCashFlow; line < R::AnnualCashFlow + 10; ++line)
            record.setLine(line, QString::number(line));
        record.setLine(R::LastFiscalYear, q("2020"));
        record.setLine(R::FiscalYearEnd, q(fiscalEnd));
        // The year and fiscal-end lines are set before this call because the table's year column
        // is derived from the record.
        SSGdataToAnnual(record, view, shared);
        // The field shows a full date even when the record holds only a month: "6" with 2020
        // becomes 6/30/2020.
        view.setText(QStringLiteral("efFiscalYear"), fiscalYearEndText(record.line(R::FiscalYearEnd), q("2020")));
    }
    QStringList row(int r) const
    {
        QStringList out;
        for (int col = 0; col < 10; ++col)
            out << view.cell(kAnnual, r, col);
        return out;
    }
};

// ---------------------------------------------------------------- add a quarter

TEST_F(DataMenu, AddingAQuarterMovesTheQuarterEndOnByThreeMonths)
{
    struct Case {
        const char* latest;
        const char* next;
    };
    // The day is the last of the new month and not the old day carried over: 6/30 leads to 9/30,
    // but 9/30 to 12/31, and 11/30/2023 to 2/29/2024.
    const Case cases[] = {
        {"12/31/2020", "3/31/2021"}, {"9/30/2021", "12/31/2021"}, {"6/30/2020", "9/30/2020"},
        {"11/30/2023", "2/29/2024"}, {"11/30/2022", "2/28/2023"},
        // By the calendar, not by divisibility by four alone.
        {"11/30/2099", "2/28/2100"}, {"11/30/1999", "2/29/2000"}, {"3/31/2021", "6/30/2021"},
    };
    for (const Case& k : cases) {
        quarters(k.latest, "12/31/2020", "2020");
        // The state lives through the whole loop, so the flag left by the previous case is cleared
        // first.
        QuarterAdded = false;
        ASSERT_TRUE(AddaQuarter(c)) << k.latest;
        EXPECT_EQ(record.line(R::QtrEnds), q(k.next)) << k.latest;
        EXPECT_EQ(view.text(QStringLiteral("efQtrEnds")), q(k.next)) << k.latest;
        // The old quarter end is kept as text, ready for the undo.
        EXPECT_EQ(RevertQuarter, q(k.latest));
    }
}

TEST_F(DataMenu, AddingAQuarterRelabelsTheRowsAgainstTheFiscalYear)
{
    struct Case {
        const char* latest;
        const char* fiscalEnd;
        const char* lastYear;
        bool plotBefore;
        QStringList labels;
        int numQtrs;
        bool plotqtrs;
    };
    // With a December year end, 6/30/2021 moves to 9/30/2021. That is the third quarter after
    // fiscal 2020, so the last row reads "3rd Qtr 2021", the count is 3 and quarters are plotted.
    const Case cases[] = {
        {"12/31/2020", "12/31/2020", "2020", false,
         {"1st Qtr 2020", "2nd Qtr 2020", "3rd Qtr 2020", "4th Qtr 2020", "1st Qtr 2021"}, 1, true},
        // The new quarter lies in the last fiscal year's calendar year.
        {"6/30/2020", "6/30/2020", "2020", true,
         {"1st Qtr 2019", "2nd Qtr 2019", "3rd Qtr 2019", "4th Qtr 2019", "1st Qtr 2020"}, 1, false},
        {"6/30/2020", "6", "2020", true,
         {"1st Qtr 2019", "2nd Qtr 2019", "3rd Qtr 2019", "4th Qtr 2019", "1st Qtr 2020"}, 1, false},
        {"6/30/2021", "12/31/2020", "2020", false,
         {"3rd Qtr 2020", "4th Qtr 2020", "1st Qtr 2021", "2nd Qtr 2021", "3rd Qtr 2021"}, 3, true},
        {"9/30/2021", "12/31/2020", "2020", false,
         {"4th Qtr 2020", "1st Qtr 2021", "2nd Qtr 2021", "3rd Qtr 2021", "4th Qtr 2021"}, 4, true},
        // No fiscal-year month: the quarter months 3, 6, 9, 12 never wrap, so the reach stays.
        {"3/31/2021", "", "2019", true,
         {"2nd Qtr 2020", "3rd Qtr 2020", "4th Qtr 2020", "1st Qtr 2021", "2nd Qtr 2021"}, 2, true},
        {"3/31/2021", "", "2019", false,
         {"2nd Qtr 2020", "3rd Qtr 2020", "4th Qtr 2020", "1st Qtr 2021", "2nd Qtr 2021"}, 2, false},
        // A month off the fiscal quarters: labelled from the last fiscal year, count unchanged.
        {"11/30/2020", "12/31/2020", "2020", false,
         {"4th Qtr 2019", "1st Qtr 2020", "2nd Qtr 2020", "3rd Qtr 2020", "4th Qtr 2020"}, 7, true},
    };
    for (const Case& k : cases) {
        quarters(k.latest, k.fiscalEnd, k.lastYear);
        st.plotqtrs = k.plotBefore;
        // No case computes 7, so finding it afterwards means the command left the count alone, as
        // the last case expects.
        st.numQtrs = 7;
        ASSERT_TRUE(AddaQuarter(c));
        EXPECT_EQ(labels(), k.labels) << k.latest << " " << k.fiscalEnd;
        EXPECT_EQ(st.numQtrs, k.numQtrs) << k.latest << " " << k.fiscalEnd;
        EXPECT_EQ(st.plotqtrs, k.plotqtrs) << k.latest << " " << k.fiscalEnd;
    }
}

TEST_F(DataMenu, AddingAQuarterMovesTheEightQuartersBackAndLeavesTheNewestEmpty)
{
    quarters("12/31/2020", "12/31/2020", "2020");
    numberQuarterLines();
    record.setLine(R::QuarterSales + 4, QString());   // an unknown quarter
    // Pretax profit is filled as well, to show that adding a quarter leaves this block where it
    // is.
    for (int line = R::QuarterPretaxProfit; line < R::QuarterPretaxProfit + 8; ++line)
        record.setLine(line, QString::number(line));
    // The earlier quarters are a separate stretch of lines that must not take in the values pushed
    // out of the eight.
    for (int line = R::EarlierQuarterSales; line <= R::EarlierQuarterPretaxProfit + 11; ++line)
        record.setLine(line, QString::number(line));
    const SSGRecord before = record;

    ASSERT_TRUE(AddaQuarter(c));
    for (int block : {R::QuarterSales, R::QuarterEPS, R::QuarterDividend}) {
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(record.line(block + i), before.line(block + i + 1)) << block + i;
        EXPECT_TRUE(record.isEmpty(block + 7)) << block + 7;
    }
    for (int line = R::QuarterPretaxProfit; line < R::QuarterPretaxProfit + 8; ++line)
        EXPECT_EQ(record.line(line), before.line(line));
    for (int line = R::EarlierQuarterSales; line <= R::EarlierQuarterPretaxProfit + 11; ++line)
        EXPECT_EQ(record.line(line), before.line(line));

    // Rows 0 to 3 show the quarters moved into them, the unknown one empty; row 4 is open.
    const QStringList rows[] = {{"", "214.00", "222.000"}, {"207.00", "215.00", "223.000"},
                                {"208.00", "216.00", "224.000"}, {"209.00", "217.00", "225.000"}, {"", "", ""}};
    // The table shows the last five of the eight quarters, so row 0 is quarter index 3. After the
    // move that holds the former index 4: EPS 214 and dividend 222, with sales blank because that
    // line was emptied above.
    for (int r = 0; r < 5; ++r)
        for (int col = 1; col <= 3; ++col)
            EXPECT_EQ(view.cell(kQuarterly, r, col), rows[r][col - 1]) << r << "," << col;

    EXPECT_TRUE(QuarterAdded);
    // Nothing is marked and nothing downstream runs until the new quarter is typed in.
    EXPECT_FALSE(TextHasChanged);
    EXPECT_FALSE(st.TextHasChanged);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(DataMenu, UndoingAnAddedQuarterGivesBackTheLinesExactlyAndRefillsTheTable)
{
    quarters("12/31/2020", "12/31/2020", "2020");
    numberQuarterLines();
    // Two blanks among the numbers check that the undo restores an empty line as empty and not as
    // a zero.
    record.setLine(R::QuarterEPS + 1, QString());
    record.setLine(R::QuarterDividend + 7, QString());
    // The table is filled through the normal conversion first, so the texts compared later carry
    // the same masks on both sides.
    SSGdataToQuarterly(record, view, shared, false);
    const SSGRecord before = record;
    QStringList tableBefore;
    for (int r = 0; r < 5; ++r)
        for (int col = 0; col < 4; ++col)
            tableBefore << view.cell(kQuarterly, r, col);

    _DataAdd1Quarter_Action(c);
    // The menu action, unlike a bare AddaQuarter call, is also expected to make the undo item
    // available.
    EXPECT_TRUE(view.enabled(QStringLiteral("DataUndoAdd1Qtr")));
    _DataUndoAdd1Qtr_Action(c);

    // Compared as text: a line that held "203" must come back as "203" and not in the table's
    // format "203.00".
    for (int line = R::QuarterSales; line <= R::QuarterDividend + 7; ++line)
        EXPECT_EQ(record.line(line), before.line(line)) << line;
    EXPECT_EQ(record.line(R::QtrEnds), q("12/31/2020"));
    EXPECT_EQ(view.text(QStringLiteral("efQtrEnds")), q("12/31/2020"));
    QStringList tableAfter;
    for (int r = 0; r < 5; ++r)
        for (int col = 0; col < 4; ++col)
            tableAfter << view.cell(kQuarterly, r, col);
    EXPECT_EQ(tableAfter, tableBefore);
    EXPECT_FALSE(QuarterAdded);
}

TEST_F(DataMenu, AQuarterEndWithoutAMonthAddsNothing)
{
    // Covers a blank field, plain text, and month numbers on both sides of the range 1 to 12.
    for (const char* latest : {"", "abc", "0/31/2020", "14/30/2020"}) {
        quarters(latest, "12/31/2020", "2020");
        numberQuarterLines();
        const SSGRecord before = record;
        // Switched off beforehand, so an enabled item afterwards could only come from the refused
        // addition.
        view.setEnabled(QStringLiteral("DataUndoAdd1Qtr"), false);
        _DataAdd1Quarter_Action(c);
        // The whole record is compared, since a refusal has to come before the first line is
        // moved.
        for (int line = 1; line <= R::LastLine; ++line)
            ASSERT_EQ(record.line(line), before.line(line)) << latest << " line " << line;
        EXPECT_FALSE(QuarterAdded) << latest;
        EXPECT_FALSE(view.enabled(QStringLiteral("DataUndoAdd1Qtr"))) << latest;
        EXPECT_EQ(view.text(QStringLiteral("efQtrEnds")), q(latest));
    }
}

TEST_F(DataMenu, AQuarterUndoWithoutAPendingAdditionLeavesTheRecordAlone)
{
    quarters("12/31/2020", "12/31/2020", "2020");
    numberQuarterLines();
    const SSGRecord before = record;
    _DataUndoAdd1Qtr_Action(c);   // the copies are empty
    // The range runs on to the quarter-end line, so that date must survive along with the three
    // blocks.
    for (int line = R::QuarterSales; line <= R::QtrEnds; ++line)
        EXPECT_EQ(record.line(line), before.line(line)) << line;
}

TEST_F(DataMenu, EditingTheQuarterlyTableEndsTheAddition)
{
    quarters("12/31/2020", "12/31/2020", "2020");
    numberQuarterLines();
    _DataAdd1Quarter_Action(c);
    // The in-memory view sends no edit event, so the cell is set and the handler then called by
    // hand. Row 4, column 2 is the EPS of the newest quarter, line index 7.
    view.setCell(kQuarterly, 4, 2, q("1.5"));
    GridEntryContext g{record, view, shared};
    lbQTRdata_CellAction(g, 4, 2);
    // Once the open row has been edited the addition is no longer pending.
    EXPECT_FALSE(QuarterAdded);
    EXPECT_EQ(record.line(R::QuarterEPS + 7), q("1.50"));
    EXPECT_EQ(record.line(R::QuarterEPS + 6), q("217.00"));   // the moved quarter, as the table shows it
}

// ---------------------------------------------------------------- add a year

TEST_F(DataMenu, AddingAYearMovesTheTableUpAndLeavesTheRecordsYearsInPlace)
{
    tenYears("6/30/2020");
    const SSGRecord before = record;

    _DataAdd1Year_Action(c);

    // The last year moved from 2020 to 2021, so ten rows now start at 2012; the former first year
    // has left the table.
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(view.cell(kAnnual, r, 0), QString::number(2012 + r)) << r;
    // Row 0 shows the record's year index 1 under the columns' masks, row 8 its year index 9.
    EXPECT_EQ(row(0), (QStringList{"2012", "2.000", "12.000", "72.00", "82.000", "62.00", "22.000", "52.000", "32.000", "186.000"}));
    EXPECT_EQ(row(8), (QStringList{"2020", "10.000", "20.000", "80.00", "90.000", "70.00", "30.000", "60.000", "40.000", "194.000"}));
    EXPECT_EQ(row(9), (QStringList{"2021", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(record.line(R::LastFiscalYear), q("2021"));
    // Between the addition and the next write-back the table is one year ahead of the annual lines
    // in the record. Only the last fiscal year has been advanced there, so reading a row back by
    // its year needs care.
    for (int line = 1; line <= 90; ++line)
        EXPECT_EQ(record.line(line), before.line(line)) << line;
    EXPECT_EQ(view.text(QStringLiteral("efFiscalYear")), q("6/30/2021"));
    // The field already shows 2021 while the stored date keeps 2020.
    EXPECT_EQ(record.line(R::FiscalYearEnd), q("6/30/2020"));
    EXPECT_TRUE(YearAdded);
    EXPECT_TRUE(view.enabled(QStringLiteral("DataUndoAdd1Yr")));
    EXPECT_FALSE(st.plotqtrs);
    EXPECT_FALSE(TextHasChanged);
    EXPECT_FALSE(st.TextHasChanged);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(DataMenu, AddingAYearRefillsTheQuarterlyTableAgainstTheNewYear)
{
    tenYears("12/31/2020");
    record.setLine(R::QtrEnds, q("3/31/2021"));
    record.setLine(R::QuarterEPS + 7, q("1.25"));
    // A marker that no conversion would produce: it disappears only if the quarterly table is
    // really filled again.
    view.setCell(kQuarterly, 4, 2, q("stale"));
    // Set to true so that the false expected below has to come from adding the year.
    st.plotqtrs = true;
    AddaYear(c);
    EXPECT_EQ(view.cell(kQuarterly, 4, 2), q("1.25"));
    EXPECT_EQ(view.text(QStringLiteral("efQtrEnds")), q("3/31/2021"));
    EXPECT_FALSE(st.plotqtrs);
}

TEST_F(DataMenu, AddingAYearAdvancesTheFiscalYearField)
{
    const std::pair<const char*, const char*> cases[] = {
        {"6/30/2020", "6/30/2021"}, {"12/31/2020", "12/31/2021"},
        // A year shown alone becomes the new year; an empty field stays empty.
        {"2020", "2021"}, {"", ""},
    };
    for (const auto& [shown, after] : cases) {
        tenYears("6/30/2020");
        // Replaces the date that tenYears put in the field, so the new text is derived from what
        // is shown and not from the record.
        view.setText(QStringLiteral("efFiscalYear"), q(shown));
        YearAdded = false;
        AddaYear(c);
        EXPECT_EQ(view.text(QStringLiteral("efFiscalYear")), q(after)) << shown;
    }
}

TEST_F(DataMenu, UndoingAnAddedYearShowsTheTableAndTheFieldAsBefore)
{
    // The second pass stores only a month. The undo must still show the full date, with the day
    // and the year 2020 put back.
    for (const char* fiscalEnd : {"6/30/2020", "6"}) {
        tenYears(fiscalEnd);
        QStringList before;
        for (int r = 0; r < 10; ++r)
            before << row(r);
        const QString field = view.text(QStringLiteral("efFiscalYear"));
        EXPECT_EQ(field, q("6/30/2020"));

        _DataAdd1Year_Action(c);
        _DataUndoAdd1Yr_Action(c);

        QStringList after;
        for (int r = 0; r < 10; ++r)
            after << row(r);
        EXPECT_EQ(after, before) << fiscalEnd;
        EXPECT_EQ(record.line(R::LastFiscalYear), q("2020"));
        EXPECT_EQ(view.text(QStringLiteral("efFiscalYear")), field) << fiscalEnd;
        EXPECT_FALSE(YearAdded);
    }
}

TEST_F(DataMenu, AYearUndoAfterTheMovedTableReachedTheRecordPutsTheYearsBack)
{
    tenYears("6/30/2020");
    const SSGRecord before = record;
    // Taken before the addition, because the later write-back overwrites the record from which
    // this table was filled.
    QStringList tableBefore;
    for (int r = 0; r < 10; ++r)
        tableBefore << row(r);

    _DataAdd1Year_Action(c);
    // A tab change writes the moved table back.
    AnnualtoSSGdata(record, view, shared);
    // Confirms the setup: the first high price now holds the second year's value in table format,
    // so stepping the year back would not be enough to restore the record.
    ASSERT_EQ(record.line(R::AnnualHighPrice), q("2.000"));
    _DataUndoAdd1Yr_Action(c);

    // The copy brings back the original text, "1" and not "1.000", as well as the year that had
    // been pushed out of the table.
    for (int line = 1; line <= 90; ++line)
        EXPECT_EQ(record.line(line), before.line(line)) << line;
    for (int line = R::AnnualCashFlow; line < R::AnnualCashFlow + 10; ++line)
        EXPECT_EQ(record.line(line), before.line(line)) << line;
    QStringList tableAfter;
    for (int r = 0; r < 10; ++r)
        tableAfter << row(r);
    EXPECT_EQ(tableAfter, tableBefore);
}

TEST_F(DataMenu, AYearUndoNeverPutsItsCopyIntoOtherAnnualData)
{
    tenYears("6/30/2020");
    _DataAdd1Year_Action(c);
    // Other annual data arrived in the meantime (another record).
    for (int line = 1; line <= 90; ++line)
        record.setLine(line, QString::number(1000 + line));
    // Neither the annual values nor the last year match what the addition left, so the kept copy
    // belongs to different data.
    record.setLine(R::LastFiscalYear, q("2016"));
    _DataUndoAdd1Yr_Action(c);
    // The foreign values stay as they are, and the undo only takes the last year back by one, from
    // 2016 to 2015.
    EXPECT_EQ(record.line(R::AnnualHighPrice), q("1001"));
    EXPECT_EQ(record.line(R::LastFiscalYear), q("2015"));
}

TEST_F(DataMenu, EditingTheNewYearWritesTheMovedTableIntoTheRecord)
{
    tenYears("6/30/2020");
    _DataAdd1Year_Action(c);
    // Row 9 is the open year and column 1 its high price.
    view.setCell(kAnnual, 9, 1, q("55"));
    GridEntryContext g{record, view, shared};
    lbAnnualData_CellAction(g, 9, 1);
    EXPECT_FALSE(YearAdded);
    EXPECT_EQ(record.line(R::AnnualHighPrice + 9), q("55.000"));
    // The handler writes the whole table and not just the edited cell, so the first line now holds
    // the second year's value. This makes the addition permanent, and the pending flag is cleared
    // with it.
    EXPECT_EQ(record.line(R::AnnualHighPrice), q("2.000"));
    EXPECT_EQ(record.line(R::LastFiscalYear), q("2021"));
}

// ---------------------------------------------------------------- stock split

TEST_F(DataMenu, ASplitScalesPricesAndPerShareLinesAndShareCounts)
{
    struct Case {
        const char* newShares;
        const char* oldShares;
        const char* eps;      // AnnualEPS[9] 1.5
        const char* price;    // CurrentPrice 40
        const char* shares;   // AnnualSharesOutstanding[9] 10
        const char* issued;   // CommonIssued 12.5
    };
    // Per-share values are multiplied by old/new and share counts by new/old. For 3 for 2, the
    // price is 40 * 2 / 3 = 26.667 and the shares are 10 * 3 / 2 = 15.00. A reverse split of 1 for
    // 10 raises the price to 400.000.
    const Case cases[] = {
        {"2.0", "1.0", ".750", "20.000", "20.00", "25.000"},
        {"1.0", "10.0", "15.000", "400.000", "1.00", "1.250"},
        {"1.0", "1.0", "1.500", "40.000", "10.00", "12.500"},
        {"3", "2", "1.000", "26.667", "15.00", "18.750"},
    };
    for (const Case& k : cases) {
        // Each case starts from unsplit figures; without this the ratios would build on one
        // another.
        record.clear();
        record.setLine(R::AnnualEPS + 9, q("1.5"));
        record.setLine(R::CurrentPrice, q("40"));
        record.setLine(R::AnnualSharesOutstanding + 9, q("10"));
        record.setLine(R::CommonIssued, q("12.5"));
        record.setLine(R::CurrentDividend, q("1.20"));
        record.setLine(R::AnnualCashFlow + 9, q("3.1"));
        ASSERT_TRUE(ApplyStockSplit(c, q(k.newShares), q(k.oldShares)));
        EXPECT_EQ(record.line(R::AnnualEPS + 9), q(k.eps)) << k.newShares << " for " << k.oldShares;
        EXPECT_EQ(record.line(R::CurrentPrice), q(k.price)) << k.newShares << " for " << k.oldShares;
        EXPECT_EQ(record.line(R::AnnualSharesOutstanding + 9), q(k.shares)) << k.newShares << " for " << k.oldShares;
        EXPECT_EQ(record.line(R::CommonIssued), q(k.issued)) << k.newShares << " for " << k.oldShares;
        // The current dividend and the cash flow are not rescaled, and their text is not
        // reformatted either.
        EXPECT_EQ(record.line(R::CurrentDividend), q("1.20"));
        EXPECT_EQ(record.line(R::AnnualCashFlow + 9), q("3.1"));
    }
}

TEST_F(DataMenu, ASplitRewritesExactlyTheListedLines)
{
    for (int line = 1; line <= R::LastLine; ++line)
        record.setLine(line, q("2"));
    // The first factor applies to per-share lines, the second to share counts: a 2 becomes 1 or 4
    // accordingly.
    SplitRecord(record, 0.5, 2.0);

    struct Range {
        int first, last;
        const char* text;
    };
    // The gaps count as much as the ranges: lines such as 93 to 95 must keep the plain "2". The
    // number of decimals differs between ranges because each line is rewritten in its own format.
    const Range changed[] = {
        {1, 20, "1.000"},    {61, 92, "1.000"},   {96, 97, "1.000"},   {98, 101, "4.000"},
        {106, 107, "1.000"}, {109, 112, "1.00"},  {124, 125, "1.00"},  {175, 184, "4.00"},
        {210, 225, "1.000"},
    };
    for (int line = 1; line <= R::LastLine; ++line) {
        QString expected = q("2");
        for (const Range& r : changed)
            if (line >= r.first && line <= r.last)
                expected = q(r.text);
        EXPECT_EQ(record.line(line), expected) << "line " << line;
    }
}

TEST_F(DataMenu, ASplitLeavesEmptyAndNonNumericLinesAsTheyAre)
{
    record.setLine(R::CurrentPrice, q("40"));
    record.setLine(R::AnnualEPS, q("NA"));
    record.setLine(R::AverageHighPE, q("NMF"));
    // A negative number is scaled like a positive one: -0.40 * 0.5 is written as "-.200", with
    // three decimals and no leading zero.
    record.setLine(R::QuarterEPS + 7, q("-0.40"));
    SplitRecord(record, 0.5, 2.0);
    EXPECT_TRUE(record.isEmpty(R::AnnualHighPrice));
    EXPECT_TRUE(record.isEmpty(R::YearHigh));
    // Text that is not a number is kept letter for letter and not turned into a zero.
    EXPECT_EQ(record.line(R::AnnualEPS), q("NA"));
    EXPECT_EQ(record.line(R::AverageHighPE), q("NMF"));
    EXPECT_EQ(record.line(R::QuarterEPS + 7), q("-.200"));
    EXPECT_EQ(record.line(R::CurrentPrice), q("20.000"));
}

TEST_F(DataMenu, ASplitWithoutAUsableRatioChangesNothing)
{
    // Either side may be blank or zero, and ".0" checks that the value is tested and not just the
    // text. Such a ratio would mean dividing by zero or wiping out the figures.
    const std::pair<const char*, const char*> ratios[] = {
        {"", "1.0"}, {"0", "1.0"}, {".0", "1.0"}, {"abc", "1.0"}, {"2.0", "0"}, {"2.0", ""}, {"", ""},
    };
    record.setLine(R::CurrentPrice, q("40"));
    for (const auto& [newShares, oldShares] : ratios) {
        // The refusal has to come before any effect: price, changed flag, cycle count and redraw
        // callbacks are all checked after each ratio.
        EXPECT_FALSE(ApplyStockSplit(c, q(newShares), q(oldShares))) << newShares << " for " << oldShares;
        EXPECT_EQ(record.line(R::CurrentPrice), q("40"));
        EXPECT_FALSE(TextHasChanged);
        EXPECT_EQ(ExtraCycles, 3);
        EXPECT_TRUE(calls.isEmpty());
    }
}

TEST_F(DataMenu, ASplitRedrawsTheFormFromTheRecordInOrderAndMarksTheWindow)
{
    tenYears("6/30/2020");
    record.setLine(R::QtrEnds, q("9/30/2020"));
    record.setLine(R::QuarterEPS + 7, q("0.8"));
    ASSERT_TRUE(ApplyStockSplit(c, q("2.0"), q("1.0")));
    // The order is part of the contract, so moving a redraw step in the command shows up here even
    // if each step still runs once.
    EXPECT_EQ(calls, (QStringList{"DataToGraphListBox", "FillPlot", "FillSection3", "CompleteSection3",
                                  "FillSection2", "ExtraQTRs"}));
    EXPECT_EQ(ExtraCycles, -1);
    EXPECT_TRUE(TextHasChanged);
    // The tables show the split record.
    EXPECT_EQ(view.cell(kAnnual, 0, 1), q(".500"));     // high price 1 halved
    // The record is rewritten first and the tables are filled from it, so the halved 0.8 appears
    // in the table's two-decimal format.
    EXPECT_EQ(view.cell(kQuarterly, 4, 2), q(".40"));    // latest EPS 0.8 halved
    EXPECT_EQ(view.text(QStringLiteral("efFiscalYear")), q("6/30/2020"));
}

// ---------------------------------------------------------------- binding

TEST_F(DataMenu, TheBindingRunsEachCommandInTheWindowsContext)
{
    MenuHandlers menus;
    int runs = 0;
    // No window is passed, since this test never opens the split dialog. The lambda counts how
    // often a command asks for a context.
    BindDataMenuHandlers(menus, nullptr, [&](const std::function<void(DataMenuContext&)>& run) {
        ++runs;
        // A copy of the fixture's context still works on the same record, view and state, while
        // its undo pointer can be cleared separately.
        DataMenuContext own = c;
        own.annualUndo = nullptr;   // the binding brings its own copy
        run(own);
    });
    for (const char* item : {"DataAdd1Quarter", "DataUndoAdd1Qtr", "DataAdd1Year", "DataUndoAdd1Yr", "DataStockSplit"})
        EXPECT_TRUE(menus.has(q(item))) << item;

    quarters("12/31/2020", "12/31/2020", "2020");
    EXPECT_TRUE(menus.run(q("DataAdd1Quarter")));
    EXPECT_EQ(record.line(R::QtrEnds), q("3/31/2021"));
    EXPECT_TRUE(menus.run(q("DataUndoAdd1Qtr")));
    EXPECT_EQ(record.line(R::QtrEnds), q("12/31/2020"));

    // The year undo finds the binding's copy after a write-back.
    tenYears("6/30/2020");
    EXPECT_TRUE(menus.run(q("DataAdd1Year")));
    // Writes the moved table into the record, so the undo can succeed only if the binding kept its
    // annual copy from one command to the next.
    AnnualtoSSGdata(record, view, shared);
    EXPECT_TRUE(menus.run(q("DataUndoAdd1Yr")));
    EXPECT_EQ(record.line(R::AnnualHighPrice), q("1"));
    EXPECT_EQ(record.line(R::LastFiscalYear), q("2020"));
    // Two additions and two undos; asking whether an item exists does not run it.
    EXPECT_EQ(runs, 4);
}

// ---------------------------------------------------------------- on the real form

struct DataMenuWidgets : ::testing::Test, WindowState, AnalysisFormHost {
    MenuHandlers menus;
    int extraQtrsRuns = 0;

    DataMenuWidgets()
    {
        // Bound before build() so that edits typed into the grid cells reach the record through
        // the same shared context as the menu commands.
        BindGridEntryHandlers(host, [this](const std::function<void(GridEntryContext&)>& run) {
            GridEntryContext g{record, *view, shared};
            run(g);
        });
        // The host's window is handed over here, unlike in the memory test, because the split
        // command opens a dialog and applies its answer later.
        BindDataMenuHandlers(menus, &window, [this](const std::function<void(DataMenuContext&)>& run) {
            DataMenuContext c = contextOn(*view);
            c.ExtraQTRs = [this] { ++extraQtrsRuns; };
            run(c);
        });
        build();
    }
    // The dialog is a single shared instance that can outlive a test, so it is removed to keep its
    // fields from reaching the next one. Deleting a null pointer does nothing when none was
    // opened.
    ~DataMenuWidgets() override { delete SplitWindow::existing(); }

    FormListBox* list(const char* name) { return form->find<FormListBox>(q(name)); }
    QLineEdit* field(const char* name) { return form->find<QLineEdit>(q(name)); }

    // Fills the record with lines that hold their own number, sets the dates and the price, and
    // only then converts it to fields and tables, since the conversions show what the record holds
    // at that moment.
    void load()
    {
        for (int line = 1; line <= 90; ++line)
            record.setLine(line, QString::number(line));
        for (int line = R::QuarterSales; line <= R::QuarterDividend + 7; ++line)
            record.setLine(line, QString::number(line));
        record.setLine(R::LastFiscalYear, q("2020"));
        record.setLine(R::FiscalYearEnd, q("12/31/2020"));
        record.setLine(R::QtrEnds, q("12/31/2020"));
        record.setLine(R::CurrentPrice, q("40"));
        SSGdataToCompany(record, *view, shared);
        SSGdataToAnnual(record, *view, shared);
        SSGdataToQuarterly(record, *view, shared, false);
    }

    // Types into a cell of a grid and ends the edit with Return.
    void typeIntoCell(FormListBox* lb, int row, int column, const char* text)
    {
        lb->editCell(row, column);
        // The cell editor is a temporary line edit that takes the focus, so it is found as the
        // focus widget. If the assertion fails, only this helper ends and the calling test goes
        // on.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, q(text));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
};

TEST_F(DataMenuWidgets, AnAddedQuarterOpensAnEmptyLastRowThatTheNextEditFills)
{
    load();
    ASSERT_TRUE(menus.run(q("DataAdd1Quarter")));
    FormListBox* quarterly = list("lbQTRdata");
    EXPECT_EQ(field("efQtrEnds")->text(), q("3/31/2021"));
    EXPECT_EQ(quarterly->cell(4, 0), q("1st Qtr 2021"));
    EXPECT_EQ(quarterly->cell(0, 0), q("1st Qtr 2020"));
    EXPECT_EQ(quarterly->cell(3, 2), q("217.00"));
    EXPECT_EQ(quarterly->cell(4, 2), QString());
    EXPECT_TRUE(QuarterAdded);
    EXPECT_FALSE(st.TextHasChanged);

    // Goes through the real editor, so the grid handler that ends the pending addition is reached
    // by an event and not by a direct call.
    typeIntoCell(quarterly, 4, 2, "1.25");
    EXPECT_EQ(record.line(R::QuarterEPS + 7), q("1.25"));
    // The edit also writes back the moved quarter above, in the table's two-decimal format.
    EXPECT_EQ(record.line(R::QuarterEPS + 6), q("217.00"));
    EXPECT_FALSE(QuarterAdded);   // the menu offers "Add 1 Quarter" again
    EXPECT_TRUE(st.TextHasChanged);
}

TEST_F(DataMenuWidgets, AnAddedYearAndItsUndoOnTheAnnualTable)
{
    load();
    FormListBox* annual = list("lbAnnualData");
    const QString lastRowBefore = annual->cell(9, 1);
    ASSERT_TRUE(menus.run(q("DataAdd1Year")));
    EXPECT_EQ(annual->cell(9, 0), q("2021"));
    EXPECT_EQ(annual->cell(9, 1), QString());
    EXPECT_EQ(annual->cell(8, 1), q("10.000"));
    EXPECT_EQ(annual->cell(0, 0), q("2012"));
    EXPECT_EQ(field("efFiscalYear")->text(), q("12/31/2021"));

    ASSERT_TRUE(menus.run(q("DataUndoAdd1Yr")));
    EXPECT_EQ(annual->cell(9, 0), q("2020"));
    EXPECT_EQ(annual->cell(9, 1), lastRowBefore);
    EXPECT_EQ(field("efFiscalYear")->text(), q("12/31/2020"));
    EXPECT_FALSE(YearAdded);
}

TEST_F(DataMenuWidgets, StockSplitAsksForTheRatioWithoutWaitingAndAppliesItOnOK)
{
    load();
    ASSERT_TRUE(menus.run(q("DataStockSplit")));
    // The menu command has returned while the dialog is up.
    SplitWindow* dialog = SplitWindow::existing();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isModal());
    // Nothing may be applied while the question is still open.
    EXPECT_EQ(record.line(R::CurrentPrice), q("40"));

    auto* newShares = dialog->form()->find<QLineEdit>(q("efNewShares"));
    // Only the new-share count is typed; the other field keeps its opening 1.0, which makes the
    // split 2 for 1.
    QTest::keyClicks(newShares, q("2"));
    QTest::mouseClick(dialog->form()->find<QPushButton>(q("PushButton2")), Qt::LeftButton);
    QApplication::processEvents();

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(SplitWindow::existing(), dialog);   // OK keeps it
    EXPECT_EQ(record.line(R::CurrentPrice), q("20.000"));
    // The record keeps three decimals and the field shows two, so the same price reads 20.000 and
    // 20.00.
    EXPECT_EQ(field("efCurrentPrice")->text(), q("20.00"));
    EXPECT_EQ(list("lbAnnualData")->cell(0, 1), q(".500"));
    EXPECT_EQ(ExtraCycles, -1);
    EXPECT_EQ(extraQtrsRuns, 1);
    EXPECT_TRUE(TextHasChanged);
}

TEST_F(DataMenuWidgets, CancelledSplitChangesNothing)
{
    load();
    ASSERT_TRUE(menus.run(q("DataStockSplit")));
    SplitWindow* dialog = SplitWindow::existing();
    ASSERT_TRUE(dialog);
    QTest::keyClicks(dialog->form()->find<QLineEdit>(q("efNewShares")), q("2"));
    QTest::mouseClick(dialog->form()->find<QPushButton>(q("PushButton1")), Qt::LeftButton);
    QApplication::processEvents();
    // Cancel gives up the shared instance at once, whereas OK only hides it.
    EXPECT_EQ(SplitWindow::existing(), nullptr);
    EXPECT_EQ(record.line(R::CurrentPrice), q("40"));
    EXPECT_FALSE(TextHasChanged);
    EXPECT_EQ(extraQtrsRuns, 0);
}

TEST_F(DataMenuWidgets, ASplitAnsweredAfterItsWindowWentIsDropped)
{
    load();
    bool ran = false;
    // Stands in for the window that asked, so its lifetime can be ended while the dialog stays
    // open.
    auto gone = std::make_unique<QObject>();
    SplitWindow::ask(gone.get(), [&](const QString&, const QString&) { ran = true; });
    // The owner goes before OK is pressed. The answer must then be dropped, because a real
    // callback would work on a window that no longer exists.
    gone.reset();
    SplitWindow* dialog = SplitWindow::existing();
    QTest::keyClicks(dialog->form()->find<QLineEdit>(q("efNewShares")), q("2"));
    QTest::mouseClick(dialog->form()->find<QPushButton>(q("PushButton2")), Qt::LeftButton);
    EXPECT_FALSE(ran);
}

// ---------------------------------------------------------------- the dialog alone

struct SplitDialog : ::testing::Test {
    // Clears the shared dialog after each test, so the checks on opening texts start from a new
    // one.
    ~SplitDialog() override { delete SplitWindow::existing(); }
    static QLineEdit* field(SplitWindow* w, const char* name) { return w->form()->find<QLineEdit>(q(name)); }
    static QPushButton* button(SplitWindow* w, const char* name) { return w->form()->find<QPushButton>(q(name)); }
};

TEST_F(SplitDialog, OneDialogWithTheRatioLineBetweenItsLabelAndButtons)
{
    SplitWindow* w = SplitWindow::instance();
    // Repeated calls return the same object, and merely creating it does not show it.
    EXPECT_EQ(SplitWindow::instance(), w);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), q("Stock Split"));
    EXPECT_EQ(w->size(), QSize(410, 218));
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);

    auto* label = w->form()->find<QWidget>(q("StaticText1"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->geometry(), QRect(25, 35, 343, 32));
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(field(w, "efNewShares")->geometry(), QRect(83, 79, 80, 22));
    EXPECT_EQ(field(w, "efOldShares")->geometry(), QRect(226, 79, 80, 22));
    EXPECT_EQ(field(w, "efNewShares")->text(), QString());
    EXPECT_EQ(field(w, "efOldShares")->text(), q("1.0"));
    EXPECT_EQ(button(w, "PushButton1")->text(), q("Cancel"));
    EXPECT_EQ(button(w, "PushButton2")->text(), q("OK"));
    // With no default button, Return in a ratio field can format the number without also pressing
    // OK or Cancel.
    for (const char* b : {"PushButton1", "PushButton2"}) {
        EXPECT_FALSE(button(w, b)->isDefault()) << b;
        EXPECT_FALSE(button(w, b)->autoDefault()) << b;
    }
    const auto& order = w->form()->keyboardOrder();
    // Has to be fatal, because the entries are indexed right after it.
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(order[0]->objectName(), q("efNewShares"));
    EXPECT_EQ(order[1]->objectName(), q("efOldShares"));
}

TEST_F(SplitDialog, ReturnOrLeavingAFieldShowsItsRatioWithOneDecimal)
{
    bool done = false;
    SplitWindow::ask(nullptr, [&](const QString&, const QString&) { done = true; });
    SplitWindow* w = SplitWindow::existing();
    // Focus changes reach the fields only in the active window, and the leave handling below
    // depends on them.
    QApplication::setActiveWindow(w);
    QLineEdit* newShares = field(w, "efNewShares");
    QLineEdit* oldShares = field(w, "efOldShares");

    QTest::keyClicks(newShares, q("3.14"));
    QTest::keyClick(newShares, Qt::Key_Return);
    EXPECT_EQ(newShares->text(), q("3.1"));
    // The keypad key is handled like Return, and formatting 3.1 a second time leaves it unchanged.
    QTest::keyClick(newShares, Qt::Key_Enter);
    EXPECT_EQ(newShares->text(), q("3.1"));

    oldShares->setFocus();
    oldShares->selectAll();
    // Rounds up where 3.14 rounded down: 2.26 becomes 2.3. This time the trigger is losing the
    // focus and not a key.
    QTest::keyClicks(oldShares, q("2.26"));
    newShares->setFocus();   // leaves the old-shares field
    QApplication::processEvents();
    EXPECT_EQ(oldShares->text(), q("2.3"));

    // Neither Return nor Escape ends the dialog.
    QTest::keyClick(w, Qt::Key_Escape);
    QTest::keyClick(newShares, Qt::Key_Return);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(done);
}

TEST_F(SplitDialog, OKKeepsTheRatioForTheNextSplitAndCancelStartsAfresh)
{
    QStringList answers;
    // Joins the two answers into one string, so the list shows both the values and the number of
    // times the callback ran.
    const auto record = [&](const QString& n, const QString& o) { answers << n + q(" for ") + o; };

    SplitWindow::ask(nullptr, record);
    SplitWindow* w = SplitWindow::existing();
    QTest::keyClicks(field(w, "efNewShares"), q("3"));
    QTest::mouseClick(button(w, "PushButton2"), Qt::LeftButton);
    // The text is taken as typed: "3" is kept without the added decimal that Return would give it.
    EXPECT_EQ(w->Newshares, q("3"));
    EXPECT_EQ(w->Oldshares, q("1.0"));

    SplitWindow::ask(nullptr, record);
    EXPECT_EQ(SplitWindow::existing(), w);
    // Asking again after OK reuses the same dialog with the previous ratio still in its fields.
    EXPECT_EQ(field(w, "efNewShares")->text(), q("3"));
    QTest::mouseClick(button(w, "PushButton1"), Qt::LeftButton);
    EXPECT_EQ(SplitWindow::existing(), nullptr);
    QApplication::processEvents();

    // The old pointer is not used from here on, since Cancel gave up that dialog and this call
    // makes a new one.
    SplitWindow::ask(nullptr, record);
    SplitWindow* fresh = SplitWindow::existing();
    EXPECT_EQ(field(fresh, "efNewShares")->text(), QString());
    EXPECT_EQ(field(fresh, "efOldShares")->text(), q("1.0"));
    // Cancel answers too, with two empty strings, which gives " for ". ApplyStockSplit refuses a
    // blank ratio, so such an answer changes nothing. The third question is still open and adds no
    // entry.
    EXPECT_EQ(answers, (QStringList{"3 for 1.0", " for "}));
}

} // namespace
