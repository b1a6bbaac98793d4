// SPDX-License-Identifier: GPL-3.0-or-later
// The Extended Data tab's quarterly history and extended annual tables filled from a record.
#include "engine/evaluation/memoryformview.h"
#include "analysis/performance/performance.h"
#include "printto.h"
#include "engine/record/ssgrecord.h"

#include <gtest/gtest.h>

namespace {

using R = SSGRecord;
const QString kHistory = QStringLiteral("lbPRTdata");
const QString kExtended = QStringLiteral("lbExtended");

// Both fill functions read the record and write into an in-memory form, so no window is needed.
// NextQTR and NextQTRyy live in the fixture, not in the helper, because what they hold from one
// fill to the next is itself tested.
struct ExtendedData : ::testing::Test {
    MemoryFormView form;
    SSGRecord record;
    QString NextQTR, NextQTRyy;

    ExtendedData()
    {
        // Column 0 is the period label, then sales, pretax profit and EPS. The fills use rows 0 to
        // 19; row 20 is there to catch a write past the twentieth quarter.
        form.addList(kHistory, 21, 4);
        form.addList(kExtended, 10, 3);
    }
    void set(int line, const char* text) { record.setLine(line, QString::fromUtf8(text)); }
    QString cell(int row, int column) const { return form.cell(kHistory, row, column); }
    QString ext(int row, int column) const { return form.cell(kExtended, row, column); }
    void fillHistory() { FillQrtlyPRTtable(record, form, NextQTR, NextQTRyy); }
    // Twenty quarters: sales 100+k, pretax 10+k, EPS 1+k/100 for the k-th latest.
    void fullHistory()
    {
        for (int k = 0; k < 20; ++k) {
            record.setLine(R::quarterHistoryLine(R::QuarterSales, R::EarlierQuarterSales, k), QString::number(100 + k));
            record.setLine(R::quarterHistoryLine(R::QuarterPretaxProfit, R::EarlierQuarterPretaxProfit, k),
                           QString::number(10 + k));
            record.setLine(R::quarterHistoryLine(R::QuarterEPS, R::EarlierQuarterEPS, k), QString::number(1 + k / 100.0));
        }
    }
};

// Rows 1, 4 and 19 are one quarter, one year and nineteen quarters before row 0, so they catch a
// wrong month step, a wrong year step and a drift over the whole table.
struct LabelCase {
    const char* qtrEnds;
    const char* row0;
    const char* row1;
    const char* row4;
    const char* row19;
    const char* nextQtr;
    const char* nextYear;
};

TEST_F(ExtendedData, PeriodLabelsCountBackAQuarterARowAndNameTheNextQuarter)
{
    // The year keeps the digits it was typed with. A date that cannot be read counts as month 0 of
    // year 0: three months back gives month 9 of year -1, shown as "9--1", a separator followed by
    // a minus sign.
    const LabelCase cases[] = {
        {"12/31/2021", "12-2021", "9-2021", "12-2020", "3-2017", "3", "2022"},
        {"9/30/2021", "9-2021", "6-2021", "9-2020", "12-2016", "12", "2021"},
        {"3/31/21", "3-21", "12-20", "3-20", "6-16", "6", "21"},
        {"late", "0-0", "9--1", "12--2", "3--5", "3", "0"},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.qtrEnds);
        set(R::QtrEnds, c.qtrEnds);
        fillHistory();
        EXPECT_EQ(cell(0, 0), c.row0);
        EXPECT_EQ(cell(1, 0), c.row1);
        EXPECT_EQ(cell(4, 0), c.row4);
        EXPECT_EQ(cell(19, 0), c.row19);
        EXPECT_EQ(NextQTR, c.nextQtr);
        EXPECT_EQ(NextQTRyy, c.nextYear);
    }
}

TEST_F(ExtendedData, HistoryRowsReadBothQuarterBlocksNewestFirst)
{
    // The full history comes first because the lines set next overwrite single quarters of it.
    fullHistory();
    set(209, "1234.56");   // latest sales
    set(217, "-0.5");      // latest EPS
    set(210, "1.115");     // 8th latest EPS, rounded from its single value
    set(437, "NA");        // 9th latest pretax profit
    form.setText(QStringLiteral("efCompanyName"), QStringLiteral("Typed Name Inc"));
    set(236, "Stored Name");
    // A marker in the row after the last quarter, which the fill must leave alone.
    form.setCell(kHistory, 20, 1, QStringLiteral("untouched"));
    fillHistory();

    EXPECT_EQ(cell(0, 1), "1234.6");
    EXPECT_EQ(cell(0, 2), "10.0");
    EXPECT_EQ(cell(0, 3), "-.50");
    EXPECT_EQ(cell(7, 3), "1.12");
    EXPECT_EQ(cell(8, 1), "108.0");   // line 413
    // A text that is no number counts as zero, whereas an empty line leaves its cell empty, as the
    // next test shows.
    EXPECT_EQ(cell(8, 2), ".0");
    EXPECT_EQ(cell(19, 1), "119.0");  // line 402
    EXPECT_EQ(cell(19, 2), "29.0");   // line 426
    EXPECT_EQ(cell(19, 3), "1.19");   // line 414
    EXPECT_EQ(cell(20, 1), "untouched");
    EXPECT_EQ(form.text(QStringLiteral("stCoName")), "Typed Name Inc");
}

TEST_F(ExtendedData, QuartersTheRecordLacksShowEmptyCellsNotTheEarlierRecords)
{
    set(R::QtrEnds, "12/31/2021");
    fullHistory();
    fillHistory();
    // Proves row 12 held a figure, so that finding it empty later means the second fill cleared
    // it.
    ASSERT_EQ(cell(12, 1), "112.0");

    // The next record holds only the eight latest quarters.
    record.clear();
    set(R::QtrEnds, "6/30/2020");
    for (int line = 202; line <= 209; ++line)
        set(line, "5");
    fillHistory();
    for (int r = 8; r < 20; ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(cell(r, c), "") << r << "," << c;
    EXPECT_EQ(cell(7, 1), "5.0");
    // Emptiness is decided cell by cell: this quarter has sales but no pretax profit.
    EXPECT_EQ(cell(7, 2), "");
    // Labels depend on the quarter end alone, so they run on through quarters that have no
    // figures.
    EXPECT_EQ(cell(19, 0), "9-2015");
}

TEST_F(ExtendedData, NoQuarterEndEmptiesTheLabelsKeepsTheNextQuarterAndStillFillsFigures)
{
    set(R::QtrEnds, "12/31/2021");
    // This first fill sets the next quarter to 3 of 2022, which the second, having no date to work
    // from, must not change.
    fillHistory();
    record.setLine(R::QtrEnds, QString());
    set(209, "7");
    fillHistory();
    EXPECT_EQ(cell(0, 0), "");
    EXPECT_EQ(cell(19, 0), "");
    EXPECT_EQ(NextQTR, "3");
    EXPECT_EQ(NextQTRyy, "2022");
    EXPECT_EQ(cell(0, 1), "7.0");
}

TEST_F(ExtendedData, ExtendedTableShowsTenYearsOfDebtAndSharesEveryCellWritten)
{
    set(R::LastFiscalYear, "2021");
    set(165, "1234.56");
    set(174, "12");
    set(175 + 3, "88.26");
    FillExtended(record, form);
    EXPECT_EQ(ext(0, 0), "2012");
    EXPECT_EQ(ext(9, 0), "2021");
    EXPECT_EQ(ext(0, 1), "1234.6");
    EXPECT_EQ(ext(9, 1), "12.0");
    EXPECT_EQ(ext(5, 1), ".0");    // empty line shown as 0
    EXPECT_EQ(ext(3, 2), "88.3");
    EXPECT_EQ(ext(4, 2), ".0");

    set(R::LastFiscalYear, "21");
    FillExtended(record, form);
    // Years are padded to four digits and get no century: 21 - 9 = 12 becomes "0012".
    EXPECT_EQ(ext(0, 0), "0012");
    EXPECT_EQ(ext(9, 0), "0021");
}

TEST_F(ExtendedData, ExtendedFillStoresTheQuarterEndAndUsesItsOwnHistoryFormats)
{
    fullHistory();
    set(209, "1234.56");
    set(217, "1.115");
    // FillExtended copies this field into the record before it makes the labels, so the record's
    // own quarter end need not be set here.
    form.setText(QStringLiteral("efQtrEnds"), QStringLiteral("12/31/2021"));
    form.setText(QStringLiteral("efCompanyName"), QStringLiteral("Acme"));
    // FillExtended is not handed these two strings; odd values make it plain that they stay as
    // they were.
    NextQTR = QStringLiteral("6");
    NextQTRyy = QStringLiteral("1999");
    FillExtended(record, form);

    EXPECT_EQ(record.line(R::QtrEnds), "12/31/2021");
    EXPECT_EQ(cell(0, 0), "12-21");
    EXPECT_EQ(cell(1, 0), "9-21");
    EXPECT_EQ(cell(4, 0), "12-20");
    EXPECT_EQ(cell(19, 0), "3-17");
    EXPECT_EQ(cell(0, 1), "1234.56");
    EXPECT_EQ(cell(1, 1), "101.00");
    EXPECT_EQ(cell(0, 2), "10.0");
    EXPECT_EQ(cell(0, 3), "1.11");   // from the double, just below 1.115
    EXPECT_EQ(form.text(QStringLiteral("stCoName")), "Acme");
    EXPECT_EQ(NextQTR, "6");

    // Both functions write the same history cells in different formats, so the table shows
    // whichever ran last.
    fillHistory();
    EXPECT_EQ(cell(0, 1), "1234.6");
    EXPECT_EQ(cell(0, 3), "1.12");
    EXPECT_EQ(cell(0, 0), "12-2021");
}

TEST_F(ExtendedData, EmptyQuarterEndFieldEmptiesTheLineAndTheLabels)
{
    set(R::QtrEnds, "12/31/2021");
    set(209, "3");
    FillExtended(record, form);   // the field is empty
    // An empty field is copied too and wipes the stored date, so the field has to be filled before
    // FillExtended runs if the date is to survive.
    EXPECT_EQ(record.line(R::QtrEnds), "");
    EXPECT_EQ(cell(0, 0), "");
    EXPECT_EQ(cell(0, 1), "3.00");
}

} // namespace
