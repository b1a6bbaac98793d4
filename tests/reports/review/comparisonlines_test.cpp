// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison's lines computed from one record, the zone word, and the marks of each line's
// best stock.
#include "engine/record/ssgrecord.h"
#include "reports/review/comparisonlines.h"

#include "reports/review/reviewfixtures.h"

#include <gtest/gtest.h>

using namespace comparison;

namespace {

// Fills the last five slots of a yearly block, offsets 5 to 9, so the last text in the list is the
// latest year. The earlier five years stay unset, and an empty text leaves its year without a
// value.
void setYears(SSGRecord& r, int block, std::initializer_list<const char*> fiveLatest)
{
    int k = 5;
    for (const char* v : fiveLatest)
        r.setLine(block + k++, QString::fromLatin1(v));
}

QString cellOf(const StockColumn& c, int row)
{
    const auto it = c.cells.find(row);
    return it == c.cells.end() ? QStringLiteral("<none>") : it->second;
}

// Puts the texts in one row of an otherwise empty grid, the first in stock column 0. Columns
// beyond the list keep empty cells, so three texts stand for a comparison of three stocks.
Grid gridWith(int row, std::initializer_list<const char*> texts)
{
    Grid g;
    int s = 0;
    for (const char* t : texts)
        g[size_t(row)][size_t(s++)] = QString::fromLatin1(t);
    return g;
}

// Each mark is a pair of row and stock column, both counted from 0: {2, 4} is the fifth stock on
// row 2.
std::vector<std::pair<int, int>> marksOf(int row, std::initializer_list<const char*> texts)
{
    return BestCells(gridWith(row, texts));
}

using Marks = std::vector<std::pair<int, int>>;

} // namespace

// Titles and blank rows take up indexes too, so a line's printed number is not its row: line (1)
// is row 2, line (7) is row 10 and line (30) is row 42. The other tests address rows by these
// indexes.
TEST(ComparisonRows, FortyThreeFixedRowsWithFiveSectionTitles)
{
    const QStringList labels = RowLabels();
    ASSERT_EQ(labels.size(), kRows);
    EXPECT_EQ(labels[2], "(1) Historical Sales Growth %");
    EXPECT_EQ(labels[10], "(7) % of Common Owned by Management");
    EXPECT_EQ(labels[24], "(16) Current PE Ratio");
    EXPECT_EQ(labels[42], "(30) Where Traded");
    for (int row : {0, 6, 11, 16, 23, 25, 29, 34})
        EXPECT_TRUE(labels[row].isEmpty()) << row;
    for (int row : {1, 7, 12, 17})
        EXPECT_TRUE(IsSectionTitle(row, 3)) << row;
    // Row 35 is a title in column 0 but not in column 1, unlike the rows above, which are titles
    // at column 3 as well.
    EXPECT_TRUE(IsSectionTitle(35, 0));
    EXPECT_FALSE(IsSectionTitle(35, 1));
    EXPECT_FALSE(IsSectionTitle(2, 0));
}

TEST(ComparisonLines, GrowthMarginsAndReturnsOfOneStock)
{
    SSGRecord r = recordOf({{237, "ABC"}, {143, "12.5"}, {128, "0.08"}, {131, "NA"}, {126, "0.10"}, {111, "20"},
                            {112, "11"}, {92, "18"}, {229, "0.12"}, {98, "1234.56"}, {103, "1300"}, {148, "25.04"},
                            {240, "2024-03-01"}, {238, "NYSE"}});
    setYears(r, SSGRecord::AnnualPretaxProfit, {"10", "12", "14", "15", "18"});
    setYears(r, SSGRecord::AnnualSales, {"100", "110", "120", "125", "140"});
    setYears(r, SSGRecord::AnnualEPS, {"1.0", "1.2", "1.4", "1.5", "2.00"});
    setYears(r, SSGRecord::AnnualBookValue, {"10", "11", "12", "13", "14"});
    setYears(r, SSGRecord::AnnualHighPrice, {"20", "25", "22", "30", "28"});
    setYears(r, SSGRecord::AnnualLowPrice, {"10", "12", "9", "15", "11"});
    const StockColumn c = ComparisonColumn(r);
    EXPECT_EQ(c.heading, "   ABC");
    EXPECT_EQ(cellOf(c, 2), "   12.5");
    EXPECT_EQ(cellOf(c, 3), "   8.00");
    EXPECT_EQ(cellOf(c, 4), "   NA");
    EXPECT_EQ(cellOf(c, 5), "   10.00");
    // The mean of the five yearly margins, not the margin of the totals: 10.00, 10.91, 11.67,
    // 12.00 and 12.86 average 11.49.
    EXPECT_EQ(cellOf(c, 8), "   11.49");
    EXPECT_EQ(cellOf(c, 10), "<none>");   // typed by the user
    // The latest earnings, 2.00, grown by 10% a year and summed over five years: 2.20 + 2.42 +
    // 2.66 + 2.93 + 3.22 = 13.43.
    EXPECT_EQ(cellOf(c, 13), "   13.43");
    // The lowest low and the highest high of the five years, which need not fall in the same year.
    EXPECT_EQ(cellOf(c, 14), "$9.00 - $30.00");
    // The highest of the yearly high P/Es, here 25 / 1.2 in the second year. The highest price,
    // 30, gives only 30 / 1.5 = 20.
    EXPECT_EQ(cellOf(c, 18), "20.83");
    EXPECT_EQ(cellOf(c, 19), "20.00");
    EXPECT_EQ(cellOf(c, 20), "15.50");
    EXPECT_EQ(cellOf(c, 21), "11.00");
    EXPECT_EQ(cellOf(c, 24), "18.00");
    EXPECT_EQ(cellOf(c, 36), "1234.6");
    EXPECT_EQ(cellOf(c, 37), "1300.0");
    EXPECT_EQ(cellOf(c, 38), "25.0");
    EXPECT_EQ(cellOf(c, 40), "1.5");
    EXPECT_EQ(cellOf(c, 41), "2024-03-01");
    EXPECT_EQ(cellOf(c, 42), "NYSE");
    // Rows without a numbered line are never written.
    for (int row : {0, 1, 6, 7, 11, 12, 16, 17, 23, 25, 29, 34, 35})
        EXPECT_EQ(cellOf(c, row), "<none>") << row;
}

// The latest earnings are 1.8 here, which puts the lowest P/E in the last year: 11 / 1.8 = 6.11,
// below the 9 / 1.4 = 6.43 of the year with the lowest price. The return is again a mean of yearly
// figures: 10.00, 10.91, 11.67, 11.54 and 12.86 give 11.39.
TEST(ComparisonLines, ReturnOnBookValueAndTheLowestPE)
{
    SSGRecord r;
    setYears(r, SSGRecord::AnnualEPS, {"1.0", "1.2", "1.4", "1.5", "1.8"});
    setYears(r, SSGRecord::AnnualBookValue, {"10", "11", "12", "13", "14"});
    setYears(r, SSGRecord::AnnualHighPrice, {"20", "25", "22", "30", "28"});
    setYears(r, SSGRecord::AnnualLowPrice, {"10", "12", "9", "15", "11"});
    const StockColumn c = ComparisonColumn(r);
    EXPECT_EQ(cellOf(c, 9), "   11.39");
    EXPECT_EQ(cellOf(c, 18), "20.83");
    EXPECT_EQ(cellOf(c, 22), "6.11");
}

TEST(ComparisonLines, AStockNeverAnalysedShowsNoVerdict)
{
    // No value at all: no line is written, not even zeros, blanks or a zone word.
    EXPECT_TRUE(ComparisonColumn(SSGRecord()).cells.empty());

    // Prices and earnings fetched, nothing evaluated: the evaluated lines stay empty.
    SSGRecord r = recordOf({{91, "40"}, {93, "1"}, {237, "NEW"}});
    // Zero earnings cannot divide a price, so the P/E rows 18 and 22 must stay unwritten although
    // two years have prices.
    setYears(r, SSGRecord::AnnualEPS, {"0", "0", "0", "0", "0"});
    setYears(r, SSGRecord::AnnualHighPrice, {"", "25", "", "30", ""});
    setYears(r, SSGRecord::AnnualLowPrice, {"", "12", "", "15", ""});
    const StockColumn c = ComparisonColumn(r);
    for (int row : {2, 3, 4, 5, 8, 9, 13, 18, 19, 20, 21, 22, 24, 26, 27, 28, 30, 31, 33, 39, 40})
        EXPECT_EQ(cellOf(c, row), "<none>") << row;
    EXPECT_EQ(cellOf(c, 14), "$12.00 - $30.00");   // years without a price take no part
    EXPECT_EQ(cellOf(c, 15), "   $40.00");
    // The yield needs only the dividend and the price, 1 / 40, so it shows without an analysis.
    EXPECT_EQ(cellOf(c, 32), "2.50%");

    // A year with a value but no sales or book value cannot give a margin.
    SSGRecord noSales = recordOf({{SSGRecord::AnnualPretaxProfit + 9, "10"}, {SSGRecord::AnnualSales + 9, "0"}});
    // With a profit on record the margin line is written, but as "NMF". In the record above, which
    // has neither profit nor sales, the same line is absent.
    EXPECT_EQ(cellOf(ComparisonColumn(noSales), 8), "   NMF");
}

TEST(ComparisonLines, TheZerosASaveWritesForEmptyAnalysisFieldsShowEmpty)
{
    // A stock saved before it was analysed holds zeros where the analysis fields were empty:
    // the growth rates, the average P/Es. Until an up/down ratio stands they are no figures.
    const std::initializer_list<std::pair<int, const char*>> placeholders = {
        {143, ".00"}, {131, ".00"}, {126, "0"}, {111, ".00"}, {112, ".00"}, {91, "40"}};
    // The price of 40 in the same record is not an analysis field, so row 15 shows it while the
    // zeros are held back.
    const StockColumn never = ComparisonColumn(recordOf(placeholders));
    for (int row : {2, 4, 5, 19, 20, 21})
        EXPECT_EQ(cellOf(never, row), "<none>") << row;
    EXPECT_EQ(cellOf(never, 15), "   $40.00");
    // A finished analysis shows its zeros: they are figures then.
    SSGRecord done = recordOf(placeholders);
    done.setLine(133, QStringLiteral("2.5"));
    const StockColumn c = ComparisonColumn(done);
    EXPECT_EQ(cellOf(c, 2), "   .00");
    EXPECT_EQ(cellOf(c, 4), "   .00");
    EXPECT_EQ(cellOf(c, 5), "   .00");
    EXPECT_EQ(cellOf(c, 19), ".00");
    EXPECT_EQ(cellOf(c, 20), ".00");
    EXPECT_EQ(cellOf(c, 21), ".00");
    // Figures other than zero show whether the analysis is finished or not.
    const StockColumn started = ComparisonColumn(recordOf({{143, "8.5"}, {111, "20"}}));
    EXPECT_EQ(cellOf(started, 2), "   8.5");
    EXPECT_EQ(cellOf(started, 19), "20.00");
}

// The range from 20 to 50 splits into zones 10 wide. Row 31 sets the room up to the high against
// the room down to the low: at 35 that is 15 / 15 = 1.0.
TEST(ComparisonLines, ZonesAndThePriceInThem)
{
    SSGRecord r = recordOf({{110, "20"}, {151, "50"}, {91, "35"}, {93, "1.20"}});
    StockColumn c = ComparisonColumn(r);
    EXPECT_EQ(cellOf(c, 26), "$20.00 - $30.00");
    EXPECT_EQ(cellOf(c, 27), "$30.00 - $40.00");
    EXPECT_EQ(cellOf(c, 28), "$40.00 - $50.00");
    EXPECT_EQ(cellOf(c, 30), "HOLD");
    EXPECT_EQ(cellOf(c, 31), "1.0");
    EXPECT_EQ(cellOf(c, 15), "   $35.00");

    r.setLine(91, QStringLiteral("55"));
    // Above the high the upside is negative: (50 - 55) / (55 - 20) = -0.14, shown with one decimal
    // and no leading zero.
    EXPECT_EQ(cellOf(ComparisonColumn(r), 31), "-.1");
    r.setLine(91, QStringLiteral("20"));
    EXPECT_EQ(cellOf(ComparisonColumn(r), 31), "NMF");   // the price at the low: no downside
}

// With 20 and 50 the borders are 30 and 40, and each belongs to the zone below it: 30 is still BUY
// and 40 still HOLD. Prices outside the range take the nearest zone, so 10 is BUY and 55 is SELL.
TEST(ComparisonLines, ZoneWordSplitsTheRangeInThirds)
{
    const std::pair<double, const char*> cases[] = {{25, "BUY"},  {30, "BUY"},   {30.01, "HOLD"}, {35, "HOLD"},
                                                    {40, "HOLD"}, {40.01, "SELL"}, {55, "SELL"},   {10, "BUY"}};
    for (const auto& [price, word] : cases)
        EXPECT_EQ(ZoneWord(price, 20, 50), QString::fromLatin1(word)) << price;
}

TEST(ComparisonLines, YieldAndTotalReturnOnlyWhenTheyHaveAValue)
{
    SSGRecord r = recordOf({{91, "40"}, {93, "1.20"}, {197, "12.34"}});
    StockColumn c = ComparisonColumn(r);
    EXPECT_EQ(cellOf(c, 32), "3.00%");
    EXPECT_EQ(cellOf(c, 33), "12.3%");
    // Without a price there is nothing to divide the dividend by, and a total return of 0 counts
    // as no value. Both rows are left out rather than shown as zero.
    r.setLine(91, QString());
    r.setLine(197, QStringLiteral("0"));
    c = ComparisonColumn(r);
    EXPECT_EQ(cellOf(c, 32), "<none>");
    EXPECT_EQ(cellOf(c, 33), "<none>");
}

TEST(ComparisonLines, ExpectedAnnualReturnAndPEG)
{
    SSGRecord r = recordOf({{150, "3"}, {132, "20"}, {91, "40"}, {93, "1"}, {92, "18"}, {126, "0.15"}});
    StockColumn c = ComparisonColumn(r);
    EXPECT_EQ(cellOf(c, 39), "8.5");
    // 18 / 15 = 1.2, the growth rate taken as a percentage.
    EXPECT_EQ(cellOf(c, 40), "1.2");   // from line (4) without an estimate of its own
    r.setLine(92, QStringLiteral("0"));
    // A P/E of zero leaves the row out, while a growth of zero, tried next, writes "NMF".
    EXPECT_EQ(cellOf(ComparisonColumn(r), 40), "<none>");
    r.setLine(92, QStringLiteral("18"));
    r.setLine(126, QStringLiteral("0"));
    r.setLine(133, QStringLiteral("2.5"));   // a finished analysis: its zero growth is a figure
    EXPECT_EQ(cellOf(ComparisonColumn(r), 40), "NMF");
    r.setLine(91, QStringLiteral("0"));
    EXPECT_EQ(cellOf(ComparisonColumn(r), 39), "NMF");
}

// Rows 2 and 13 favour the largest number, row 24 the smallest. The leading blanks the cells are
// printed with do not hinder the reading of the number.
TEST(ComparisonMarks, HighestWinsAndLowestPEWins)
{
    EXPECT_EQ(marksOf(2, {"   10", "   12", "   15", "   11", "   18"}), (Marks{{2, 4}}));
    EXPECT_EQ(marksOf(13, {"   5.00", "   9.00", "   7.00", "   8.00", "   6.00"}), (Marks{{13, 1}}));
    EXPECT_EQ(marksOf(24, {"20.00", "18.00", "15.00", "17.00", "16.00"}), (Marks{{24, 2}}));
}

TEST(ComparisonMarks, CellsWithoutANumberTakeNoPart)
{
    // Three stocks: the empty columns are no rivals.
    EXPECT_EQ(marksOf(5, {"   -1.00", "   -2.00", "   -3.00"}), (Marks{{5, 0}}));
    EXPECT_EQ(marksOf(5, {"   -1.00", "   2.00", "   -3.00"}), (Marks{{5, 1}}));
    EXPECT_EQ(marksOf(24, {"15.00", "12.00", "18.00"}), (Marks{{24, 1}}));
    EXPECT_EQ(marksOf(24, {"15.00", "NMF", "18.00"}), (Marks{{24, 0}}));
    // A stock that is alone in having a number is still marked.
    EXPECT_EQ(marksOf(24, {"", "", "18.00", "", ""}), (Marks{{24, 2}}));
    // Blanks alone or "NMF" are no value and never win.
    EXPECT_EQ(marksOf(2, {"   ", "   -1", "   -2", "   -3", "   -4"}), (Marks{{2, 1}}));
    EXPECT_EQ(marksOf(2, {"   NMF", "   -1", "   -2", "   -3", "   -4"}), (Marks{{2, 1}}));
    EXPECT_EQ(marksOf(31, {"", "NMF", "   "}), Marks{});
    // A genuine zero is a value.
    EXPECT_EQ(marksOf(24, {"15.00", ".00", "18.00"}), (Marks{{24, 1}}));
}

// The results fit a best value kept in single precision and compared with the next one in double.
// 0.70 rounds down in single precision, so an equal 0.70 after it looks higher and takes the mark;
// 12.50 is exact and the first stays. 12.34 rounds up, so the first stays where the highest wins
// and the second takes over where the lowest wins. 15.20 rounds down and keeps the first on row
// 24.
TEST(ComparisonMarks, TiesAreDecidedInSinglePrecision)
{
    EXPECT_EQ(marksOf(3, {"0.70", "0.70", "0.10", "0.20", "0.30"}), (Marks{{3, 1}}));
    EXPECT_EQ(marksOf(3, {"12.50", "12.50", "1", "2", "3"}), (Marks{{3, 0}}));
    EXPECT_EQ(marksOf(3, {"12.34", "12.34", "1", "2", "3"}), (Marks{{3, 0}}));
    EXPECT_EQ(marksOf(24, {"20", "12.34", "12.34", "30", "40"}), (Marks{{24, 2}}));
    EXPECT_EQ(marksOf(24, {"20", "15.20", "15.20", "30", "40"}), (Marks{{24, 1}}));
}

// Row 30 holds words, not numbers, so it has no single winner: each BUY is marked, in any case of
// letters, and a row without one gets no mark.
TEST(ComparisonMarks, EveryStockInItsBuyZone)
{
    EXPECT_EQ(marksOf(30, {"BUY", "HOLD", "BUY"}), (Marks{{30, 0}, {30, 2}}));
    EXPECT_EQ(marksOf(30, {"HOLD", "SELL"}), Marks{});
    EXPECT_EQ(marksOf(30, {"buy"}), (Marks{{30, 0}}));
}

// Five different numbers would give a winner on a row with a direction, so an empty result shows
// that the row itself is left out.
TEST(ComparisonMarks, LinesWithoutADirectionAreNeverMarked)
{
    for (int row : {14, 15, 18, 19, 20, 21, 22, 26, 36, 39, 40, 41, 42})
        EXPECT_EQ(marksOf(row, {"1", "2", "3", "4", "5"}), Marks{}) << row;
    EXPECT_EQ(BestCells(Grid{}), Marks{});
}
