// SPDX-License-Identifier: GPL-3.0-or-later
// Annual data table: display masks, year labels, omission marks, write-back and pretax profit.
#include "convfixture.h"

#include <QFile>

namespace {

using R = SSGRecord;
using Annual = ConvFixture;

// One cell to check: the block is the record line where a column's ten years begin, and the column
// is its place in the lbAnnualData table.
struct MaskCase {
    int block;
    int column;
    const char* stored;
    const char* shown;
};

// Each column is tried in year row 4. The same 12.3456 shows as 12.346 in a price column and as
// 12.35 under earnings, "NA" and 0 show as a zero without a leading digit, a thousands comma is
// dropped, and an empty line stays empty.
TEST_F(Annual, ShowsEveryColumnUnderItsMask)
{
    const MaskCase cases[] = {
        {R::AnnualHighPrice, 1, "12.3456", "12.346"}, {R::AnnualLowPrice, 2, "0", ".000"},
        {R::AnnualEPS, 3, "12.3456", "12.35"},        {R::AnnualDividend, 4, "NA", ".000"},
        {R::AnnualBookValue, 5, "NA", ".00"},         {R::AnnualSales, 6, "1,234.5", "1234.500"},
        {R::AnnualNetProfit, 7, "-0.5", "-.500"},     {R::AnnualTaxRate, 8, "35", "35.000"},
        {R::AnnualCashFlow, 9, "", ""},
    };
    set(R::LastFiscalYear, "2023");
    set(R::AnnualHighPrice + 1, "15");   // keeps an oldest high of 0 shown
    for (const MaskCase& c : cases)
        record.setAnnual(c.block, 4, q(c.stored));
    SSGdataToAnnual(record, form, cx);
    for (const MaskCase& c : cases)
        EXPECT_EQ(cell("lbAnnualData", 4, c.column), q(c.shown)) << c.stored << " in column " << c.column;
    // The last row carries the last fiscal year and the first row lies nine years earlier: 2023 -
    // 9 = 2014.
    EXPECT_EQ(cell("lbAnnualData", 0, 0), "2014");
    EXPECT_EQ(cell("lbAnnualData", 9, 0), "2023");
    EXPECT_TRUE(form.columnCentred("lbAnnualData", 0));
    for (int c = 0; c < 10; ++c)
        EXPECT_TRUE(columns.editable.value({"lbAnnualData", c})) << c;
    EXPECT_EQ(columns.alignment.value({"lbAnnualData", 9}).first, ListColumns::Align::Right);
}

// With no fiscal year the base is 0, so row r is labelled r - 9. No year has earnings here either,
// and the span is then -1.
TEST_F(Annual, WithoutLastFiscalYearTheLabelsRunFromMinusNine)
{
    SSGdataToAnnual(record, form, cx);
    EXPECT_EQ(cell("lbAnnualData", 0, 0), "-9");
    EXPECT_EQ(cell("lbAnnualData", 9, 0), "0");
    EXPECT_EQ(line(R::DataYearSpan), "-1");
}

// A zero in the oldest year's high price is taken as no data if the year after it is empty, and
// the record line itself is cleared, not just the cell. With 15 in the next year the zero is a
// real figure and shows as .000.
TEST_F(Annual, OldestHighOfZeroIsDroppedOnlyWhenTheNextYearIsEmpty)
{
    set(R::AnnualHighPrice, "0");
    SSGdataToAnnual(record, form, cx);
    EXPECT_EQ(line(R::AnnualHighPrice), "");
    EXPECT_EQ(cell("lbAnnualData", 0, 1), "");

    set(R::AnnualHighPrice, "0");
    set(R::AnnualHighPrice + 1, "15");
    SSGdataToAnnual(record, form, cx);
    EXPECT_EQ(cell("lbAnnualData", 0, 1), ".000");
}

// The span is one less than the number of years with earnings: ten years give 9, and none gives
// -1.
TEST_F(Annual, DataYearSpanCountsYearsWithEarnings)
{
    for (int i = 0; i < 10; ++i)
        record.setAnnual(R::AnnualEPS, i, q("1"));
    SSGdataToAnnual(record, form, cx);
    EXPECT_EQ(line(R::DataYearSpan), "9");
}

TEST_F(Annual, LeftOutYearWithoutPEFlagsMakesTheGridRowItalicWithoutTags)
{
    set(119, "1");
    SSGdataToAnnual(record, form, cx);
    EXPECT_TRUE(st.DontPlot[6]);
    for (int c = 0; c < 9; ++c)
        EXPECT_TRUE(form.cellItalic("ssGrid", 0, c)) << c;
    // Tags belong to the P/E flags alone; an omitted year only turns its row italic.
    EXPECT_FALSE(form.cellTag("ssGrid", 0, 4));
    EXPECT_FALSE(form.cellTag("ssGrid", 0, 5));
    EXPECT_FALSE(st.highpechange);
    EXPECT_FALSE(st.lowpechange);
}

TEST_F(Annual, PEFlagsTagTheirCells)
{
    set(123, "1");
    set(R::OmittedPEFlags, "0,0,0,0,1,0,0,0,0,1,");
    SSGdataToAnnual(record, form, cx);
    EXPECT_TRUE(st.DontPlot[10]);
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(form.cellTag("ssGrid", r, 4), r == 4) << r;
        EXPECT_EQ(form.cellTag("ssGrid", r, 5), r == 4) << r;
    }
    EXPECT_TRUE(form.cellItalic("ssGrid", 4, 0));
    EXPECT_FALSE(form.cellItalic("ssGrid", 3, 4));
    EXPECT_TRUE(st.highpechange);
    EXPECT_TRUE(st.lowpechange);
}

// The average goes to the label stAveHighPE and, unless aveHighPEOwn is set, also to the entry
// field efAveHighPE. A row without a number and a flagged row are left out of both the sum and the
// count.
TEST_F(Annual, TheHistorysAverageHighPEIsShownUnlessTheUserTypedOne)
{
    // 10, 12, NMF, 16, 20 and the fourth year left out: (10 + 12 + 20) / 3.
    const char* const highs[] = {"10", "12", "NMF", "16", "20"};
    for (int r = 0; r < 5; ++r)
        form.setCell("ssGrid", r, 4, QString::fromLatin1(highs[r]));
    set(R::OmittedPEFlags, "0,0,0,1,0,0,0,0,0,0,");
    form.setText("efAveLowPE", "10.0");
    SSGdataToAnnual(record, form, cx);
    EXPECT_EQ(text("stAveHighPE"), "14.0");
    EXPECT_EQ(text("efAveHighPE"), "14.0");
    EXPECT_TRUE(st.highpechange);
    EXPECT_EQ(text("stAveLowPE"), "10.0");
    // The mean of the two averages: (14.0 + 10.0) / 2 = 12.0.
    EXPECT_EQ(text("stAvePE"), "12.0");

    // With the user's own figure marked, 25.0 stays in the field while the label still shows the
    // history's 14.0.
    st.aveHighPEOwn = true;
    form.setText("efAveHighPE", "25.0");
    form.setText("efAveLowPE", "");
    SSGdataToAnnual(record, form, cx);
    EXPECT_EQ(text("efAveHighPE"), "25.0");
    EXPECT_EQ(text("stAveHighPE"), "14.0");
    EXPECT_EQ(text("stAveLowPE"), "");
    // An empty low average counts as 0, and the high side comes from the history and not from the
    // typed 25.0: (14.0 + 0) / 2 = 7.0.
    EXPECT_EQ(text("stAvePE"), "7.0");
}

// Called without its last argument, the write-back stores each cell's text as shown, so rounding
// and dropped commas become part of the record.
TEST_F(Annual, RoundTripStoresTheMaskedTexts)
{
    set(R::LastFiscalYear, "2023");
    record.setAnnual(R::AnnualHighPrice, 0, q("12.3456"));
    record.setAnnual(R::AnnualLowPrice, 0, q("NA"));
    record.setAnnual(R::AnnualEPS, 3, q("1.005"));
    record.setAnnual(R::AnnualSales, 9, q("1,250"));
    record.setAnnual(R::AnnualCashFlow, 5, q("2"));
    SSGdataToAnnual(record, form, cx);
    AnnualtoSSGdata(record, form, cx);
    EXPECT_EQ(line(R::AnnualHighPrice), "12.346");
    EXPECT_EQ(line(R::AnnualLowPrice), ".000");
    // 1.005 has no exact binary form, so which way it rounds is left to the formatter instead of
    // being written out here.
    EXPECT_EQ(record.annual(R::AnnualEPS, 3), numtext::fmt(1.005, "-#.00"));
    EXPECT_EQ(record.annual(R::AnnualSales, 9), "1250.000");
    EXPECT_EQ(record.annual(R::AnnualCashFlow, 5), "2.000");
    EXPECT_EQ(record.annual(R::AnnualCashFlow, 4), "");
    EXPECT_EQ(line(R::LastFiscalYear), "2023");
    EXPECT_EQ(line(120), "");   // "NA" no longer reads "NA" once shown
    EXPECT_FALSE(st.DontPlot[1]);
}

// With the last argument true, a cell still holding its shown text leaves the stored line alone.
// This keeps 12.3456 from shrinking to 12.346 merely because the table was displayed and written
// back.
TEST_F(Annual, WrittenBackUneditedTheLinesKeepTheirOwnText)
{
    struct Case {
        int block, column;
        const char* stored;
        const char* typed;   // nullptr: the cell as shown
        const char* after;
    };
    // An edited cell is stored as typed, so "4" does not become "4.000", and emptying a cell
    // empties its line. "NA" is the exception among the untouched cells: the .000 shown for it
    // replaces it.
    const Case cases[] = {
        {R::AnnualHighPrice, 1, "20.50", nullptr, "20.50"},
        {R::AnnualSales, 6, "1,250", nullptr, "1,250"},
        {R::AnnualEPS, 3, "1.2", nullptr, "1.2"},
        {R::AnnualLowPrice, 2, "12.3456", nullptr, "12.3456"},   // shown rounded, not edited
        {R::AnnualDividend, 4, "0.30", ".310", ".310"},
        {R::AnnualTaxRate, 8, "21.0", "", ""},
        {R::AnnualNetProfit, 7, "NA", nullptr, ".000"},   // no number of its own
        {R::AnnualCashFlow, 9, "", "4", "4"},
    };
    set(R::LastFiscalYear, "2023.0");
    for (const Case& c : cases)
        record.setAnnual(c.block, 2, q(c.stored));
    SSGdataToAnnual(record, form, cx);
    for (const Case& c : cases)
        if (c.typed)
            form.setCell("lbAnnualData", 2, c.column, q(c.typed));
    AnnualtoSSGdata(record, form, cx, true);
    for (const Case& c : cases)
        EXPECT_EQ(record.annual(c.block, 2), q(c.after)) << c.stored;
    // The year label follows the same rule: it is shown without the decimal, yet the line keeps
    // its "2023.0".
    EXPECT_EQ(line(R::LastFiscalYear), "2023.0");
}

// Blanks differ from "NA", which shows as a zero: here the cell is empty, and the write-back must
// return the same number of blanks.
TEST_F(Annual, ALineOfBlanksShowsEmptyAndGoesBackAsItWas)
{
    // Shown as zero, a line of blanks would go back into the record as a figure.
    const struct {
        int block, column;
        const char* stored;
    } cases[] = {{R::AnnualHighPrice, 1, " "}, {R::AnnualLowPrice, 2, "   "}, {R::AnnualEPS, 3, " "}, {R::AnnualCashFlow, 9, "  "}};
    set(R::LastFiscalYear, "2023");
    for (const auto& c : cases)
        record.setAnnual(c.block, 2, q(c.stored));
    SSGdataToAnnual(record, form, cx);
    for (const auto& c : cases)
        EXPECT_EQ(cell("lbAnnualData", 2, c.column), "") << "column " << c.column;
    AnnualtoSSGdata(record, form, cx, true);
    for (const auto& c : cases)
        EXPECT_EQ(record.annual(c.block, 2), q(c.stored)) << "column " << c.column;
}

struct PretaxCase {
    const char* tax;
    const char* net;
    const char* pretax;   // expected line 41 + row, "keep" for unchanged
};

// The formula is net / (1 - tax / 100): 8 at 20 % gives 8 / 0.8 = 10.00, and -3 at 50 % gives
// -6.00. At 100 % the divisor is zero and the result is NMF; a negative rate leaves the line as it
// was, and two empty cells give .00.
TEST_F(Annual, PretaxProfitFromNetProfitAndTaxRate)
{
    const PretaxCase cases[] = {
        {"20", "8", "10.00"}, {"", "", ".00"}, {"-5", "8", "keep"}, {"100", "8", "NMF"}, {"50", "-3", "-6.00"},
    };
    int row = 0;
    // Each case takes a year row of its own, so one write-back works out all five. The "old" seed
    // shows whether a line was written at all.
    for (const PretaxCase& c : cases) {
        form.setCell("lbAnnualData", row, 8, q(c.tax));
        form.setCell("lbAnnualData", row, 7, q(c.net));
        record.setAnnual(R::AnnualPretaxProfit, row, q("old"));
        ++row;
    }
    AnnualtoSSGdata(record, form, cx);
    row = 0;
    for (const PretaxCase& c : cases) {
        const QString want = q(c.pretax) == "keep" ? q("old") : q(c.pretax);
        EXPECT_EQ(record.annual(R::AnnualPretaxProfit, row), want) << c.tax << " " << c.net;
        ++row;
    }
}

TEST_F(Annual, NACellLeavesTheYearOutAndALaterNumberKeepsIt)
{
    form.setCell("lbAnnualData", 3, 6, "NA");
    AnnualtoSSGdata(record, form, cx);
    EXPECT_EQ(line(117), "1");
    EXPECT_TRUE(st.DontPlot[4]);

    form.setCell("lbAnnualData", 3, 6, "12.000");
    AnnualtoSSGdata(record, form, cx);
    EXPECT_EQ(line(117), "1");
    EXPECT_TRUE(st.DontPlot[4]);

    // Lower case counts as well, and so does the year label in column 0.
    form.setCell("lbAnnualData", 0, 0, "na");
    AnnualtoSSGdata(record, form, cx);
    EXPECT_EQ(line(114), "1");
}

// Shows two stocks one after the other on the same form and state, so anything the second load
// fails to reset is still there to be found.
TEST_F(Annual, NothingOfThePreviousStockRemains)
{
    // Stock A: ten years, two of them left out, P/E flags.
    set(R::LastFiscalYear, "2023");
    for (int i = 0; i < 10; ++i) {
        record.setAnnual(R::AnnualEPS, i, q("1.5"));
        record.setAnnual(R::AnnualSales, i, q("100"));
        record.setAnnual(R::AnnualCashFlow, i, q("3"));
    }
    set(115, "1");
    set(121, "1");
    set(R::OmittedPEFlags, "1,0,0,0,0,0,0,1,0,0,");
    SSGdataToAnnual(record, form, cx);
    // Makes sure stock A really left marks behind; without them the checks for their absence below
    // would prove nothing.
    ASSERT_TRUE(st.DontPlot[2]);
    ASSERT_TRUE(form.cellTag("ssGrid", 0, 4));

    // Stock B: three years, nothing left out.
    record.clear();
    set(R::LastFiscalYear, "2020");
    // Only the newest three years have earnings, so every other figure on the form has to come out
    // empty.
    for (int i = 7; i < 10; ++i)
        record.setAnnual(R::AnnualEPS, i, q("2"));
    SSGdataToAnnual(record, form, cx);
    for (int r = 0; r < 10; ++r) {
        // Column 0 holds the year labels, and column 3 in rows 7 to 9 holds stock B's own
        // earnings; every other cell must be blank.
        for (int c = 1; c < 10; ++c)
            if (!(c == 3 && r >= 7))
                EXPECT_EQ(cell("lbAnnualData", r, c), "") << r << "," << c;
    }
    EXPECT_EQ(cell("lbAnnualData", 9, 0), "2020");
    // DontPlot is indexed from 1 to 10, one ahead of the year rows.
    for (int j = 1; j <= 10; ++j)
        EXPECT_FALSE(st.DontPlot[std::size_t(j)]) << j;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 9; ++c) {
            EXPECT_FALSE(form.cellItalic("ssGrid", r, c)) << r << "," << c;
            EXPECT_FALSE(form.cellTag("ssGrid", r, c)) << r << "," << c;
        }
    EXPECT_EQ(line(R::DataYearSpan), "2");
}

} // namespace

namespace {

// Records with losses, as a service sends them: each year's pretax profit is the data's own,
// not what its net profit and tax rate give.
struct LossKind {
    const char* file;
    const char* lastPretax;   // the latest year's from its net profit and tax rate
};

// The expected texts are fixed numbers, worked out apart from the code: a loss of 70 at 21 % gives
// -70 / 0.79 = -88.61.
const LossKind kLossKinds[] = {
    {"cyclicalloss", "113.33"},   // losses in the middle years, the latest at a 25 % rate
    {"lastyearloss", "-88.61"},   // a loss of 70 at a 21 % rate
    {"turnaround", "120.25"},     // early losses at no tax, then profits
};

// Uses EXPECT because an ASSERT cannot be used in a function that returns a value. If the file
// does not open, the failure is recorded and the test goes on with a record parsed from empty
// text.
SSGRecord lossRecord(const char* file)
{
    QFile f(QStringLiteral(KVR_FIXTURES_DIR "/losses/%1.ssg").arg(QString::fromLatin1(file)));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
    SSGRecord r;
    parseRecordText(QString::fromLatin1(f.readAll()), r);
    return r;
}

// The window writes the table back unedited (a tab, a save, a print) or after a cell edit;
// either way every year's pretax profit is the one its net profit and tax rate give, so no
// year's margin depends on which rows were ever edited.
TEST_F(Annual, EveryYearsPretaxProfitComesFromItsNetProfitAndTaxRateEditedOrNot)
{
    for (const LossKind& kind : kLossKinds) {
        SCOPED_TRACE(kind.file);
        const SSGRecord data = lossRecord(kind.file);
        QStringList byRoad[2];
        for (const bool edited : {false, true}) {
            // Each round starts from the untouched copy, so the pretax lines written in the first
            // round cannot carry over into the second.
            record = data;
            SSGdataToAnnual(record, form, cx);
            if (edited)
                form.setCell("lbAnnualData", 0, 1, "21.000");
            // The edit changes a high price, which has no part in the pretax formula, so the two
            // rounds differ only in which way the write-back goes.
            AnnualtoSSGdata(record, form, cx, !edited);
            for (int i = 0; i < 10; ++i) {
                // Net profit and tax rate are read from the original data, not from the record
                // just written, so the expected value does not depend on the table's rounding.
                const double net = data.value(R::AnnualNetProfit + i);
                const double tax = data.value(R::AnnualTaxRate + i);
                EXPECT_EQ(record.annual(R::AnnualPretaxProfit, i), numtext::fmt(net / (1.0 - tax / 100.0), "-#.00"))
                    << "year " << i << (edited ? ", edited" : ", unedited");
                byRoad[edited ? 1 : 0] << record.annual(R::AnnualPretaxProfit, i);
            }
            // A fixed figure backs up the computed ones: if the formula above and the converter
            // were wrong in the same way, the loop alone would not notice.
            EXPECT_EQ(record.annual(R::AnnualPretaxProfit, 9), q(kind.lastPretax));
        }
        // Compares the stored texts year by year, so even a difference in formatting between the
        // two ways would fail.
        EXPECT_EQ(byRoad[0], byRoad[1]);
    }
}

} // namespace
