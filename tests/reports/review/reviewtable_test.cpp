// SPDX-License-Identifier: GPL-3.0-or-later
// The review's rows computed from a record, and the rules that page, colour and sort them.
#include "engine/record/ssgrecord.h"
#include "reports/review/reviewtable.h"
#include "engine/store/reviewrecord.h"
#include "engine/core/numtext.h"

#include "reports/review/reviewfixtures.h"

#include <gtest/gtest.h>

using namespace review;

namespace {

// A complete analysis with the values the cases below build on.
SSGRecord sample()
{
    // Each pair is a record line number and its stored text. Many expectations below are worked
    // out from these figures, so changing one here moves results in several tests. Quarterly EPS
    // runs oldest to newest, 210 to 213 for the older year and 214 to 217 for the latest; 205 and
    // 209 are year-ago and latest sales, 318 and 322 the matching profits.
    return recordOf({{91, "40"}, {92, "18"}, {93, "1.20"}, {110, "30.5"}, {111, "22"}, {112, "12"}, {126, "0.12"},
                     {132, "20"}, {133, "3.456"}, {151, "80.26"}, {197, "14.2"}, {205, "100"}, {209, "120"},
                     {210, "0.25"}, {211, "0.28"}, {212, "0.30"}, {213, "0.50"}, {214, "0.30"}, {215, "0.32"},
                     {216, "0.35"}, {217, "0.55"}, {236, "Acme Widgets"}, {255, "3/31/23"}, {318, "10"}, {322, "15"}});
}

// A cell of several lines keeps them in one string with a CR between them. Empty parts are kept,
// so a missing figure still counts as a line.
QStringList linesOf(const QString& cell) { return cell.split(QLatin1Char('\r')); }

} // namespace

TEST(ReviewRow, ComputesEveryColumnOfACompleteAnalysis)
{
    const ReviewRow row = ReviewRowOf(sample());
    const QStringList& c = row.cells;
    // An ASSERT, because the checks below index the list and must not run on a shorter one.
    ASSERT_EQ(c.size(), kColumns);
    EXPECT_FALSE(row.incomplete);
    EXPECT_EQ(c[Div], "1.20");
    EXPECT_EQ(c[Name], "Acme Widgets");
    // 1.20 of dividend over a price of 40 gives 3.00 percent.
    EXPECT_EQ(c[Yld], "3.00");
    EXPECT_EQ(c[EstEPS], "12.0");
    EXPECT_EQ(linesOf(c[EPS]), QStringList({"3/23   0.55", "3/22   0.50", "    10.00%"}));
    EXPECT_EQ(c[EPSChange], "10.00");
    EXPECT_EQ(linesOf(c[Sales]), QStringList({"120.0", "100.0", "20.00%"}));
    EXPECT_EQ(c[SalesChange], "20.00");
    // Each profit is followed by its share of that year's sales: 15 of 120 is 12.5%, 10 of 100 is
    // 10.0%. The last line is the growth from 10 to 15.
    EXPECT_EQ(linesOf(c[PtaxProfit]), QStringList({"15.0  12.5%", "10.0  10.0%", "50.00%"}));
    EXPECT_EQ(c[PtaxChange], "50.00");
    // The trailing year sums the latest four quarters against the four before.
    EXPECT_EQ(linesOf(c[TwelveMoEPS]), QStringList({" 1.52", " 1.33", "  14.29%"}));
    // 0.30 + 0.32 + 0.35 + 0.55 = 1.52 against 0.25 + 0.28 + 0.30 + 0.50 = 1.33, and 0.19 / 1.33
    // is 14.29%.
    EXPECT_EQ(c[TwelveMoChange], "14.29");
    EXPECT_EQ(c[CurrPE], " 18.0");
    EXPECT_EQ(c[Price], " 40.00");
    EXPECT_EQ(c[RV], "90.0");
    EXPECT_EQ(linesOf(c[AvePE]), QStringList({"High: 22.0", " Ave: 17.0", " Low: 12.0"}));
    EXPECT_EQ(c[EPSRate], " 12.0%");
    EXPECT_EQ(c[PEPercent], "  150.0");
    EXPECT_EQ(c[USDS], "  3.46");
    EXPECT_EQ(c[Rtn], "  14.2");
    EXPECT_EQ(c[LowPr], " 30.5");
    EXPECT_EQ(c[HighPr], " 80.3");
}

TEST(ReviewRow, TrailingYearOfTheGivenQuarters)
{
    SSGRecord r;
    const char* eps[] = {"0.25", "0.28", "0.30", "0.34", "0.30", "0.32", "0.35", "0.40"};
    for (int i = 0; i < 8; ++i)
        r.setLine(210 + i, QString::fromLatin1(eps[i]));
    const ReviewRow row = ReviewRowOf(r);
    EXPECT_EQ(linesOf(row.cells[TwelveMoEPS]), QStringList({" 1.37", " 1.17", "  17.09%"}));
    EXPECT_EQ(row.cells[TwelveMoChange], "17.09");
}

TEST(ReviewRow, DivisorsOfZeroLeaveTheirCellsEmpty)
{
    SSGRecord r = sample();
    r.setLine(93, QString());
    r.setLine(132, QStringLiteral("0"));
    // A text that is no number counts as no growth rate, which empties the estimate, the rate and
    // the P/E percentage that divides by it.
    r.setLine(126, QStringLiteral("NA"));
    r.setLine(197, QString());
    ReviewRow row = ReviewRowOf(r);
    EXPECT_EQ(row.cells[Div], "");   // not held: empty, not .00
    EXPECT_EQ(row.cells[Yld], "");
    EXPECT_EQ(row.cells[RV], "");
    EXPECT_EQ(row.cells[PEPercent], "");
    EXPECT_EQ(row.cells[EstEPS], "");
    EXPECT_EQ(row.cells[EPSRate], "");
    EXPECT_EQ(row.cells[Rtn], "");

    r = sample();
    r.setLine(91, QStringLiteral("0"));
    // A return of zero that is held is shown as .0, unlike the empty line above, which leaves the
    // cell blank.
    r.setLine(197, QStringLiteral("0"));
    row = ReviewRowOf(r);
    EXPECT_EQ(row.cells[Yld], "");
    EXPECT_EQ(row.cells[Div], "1.20");
    EXPECT_EQ(row.cells[Rtn], "  .0");
}

TEST(ReviewRow, ChangesWithoutABaseShowNmfAndWithoutAValueNothing)
{
    SSGRecord r = sample();
    for (int n : {205, 213, 318})
        r.setLine(n, QStringLiteral("0"));
    for (int n = 210; n <= 213; ++n)
        r.setLine(n, QString());
    const ReviewRow row = ReviewRowOf(r);
    // The year-ago EPS and the four older quarters are not held: no change is shown.
    EXPECT_EQ(linesOf(row.cells[EPS]), QStringList({"3/23   0.55", "3/22   ", ""}));
    EXPECT_EQ(row.cells[EPSChange], "");
    EXPECT_EQ(linesOf(row.cells[TwelveMoEPS]), QStringList({" 1.52", "", ""}));
    EXPECT_EQ(row.cells[TwelveMoChange], "");
    // A base of zero that the record holds: not computable.
    EXPECT_EQ(linesOf(row.cells[Sales]).last(), "NMF");
    // Year-ago sales of zero leave the older margin without a divisor, and the year-ago profit of
    // zero leaves the change without a base, so both read NMF.
    EXPECT_EQ(linesOf(row.cells[PtaxProfit]), QStringList({"15.0  12.5%", ".0  NMF", "NMF"}));
    // The hidden EPS change is empty here and sorts as zero.
    EXPECT_EQ(SortValue(row.cells, EPS), 0.0);
}

TEST(ReviewRow, AStockNeverAnalysedShowsOnlyWhatItsRecordHolds)
{
    const ReviewRow row = ReviewRowOf(recordOf({{91, "40"}, {236, "Fresh Fetch Inc"}, {111, "NMF"}}));
    EXPECT_TRUE(row.incomplete);
    EXPECT_EQ(row.cells[Name], "Fresh Fetch Inc");
    EXPECT_EQ(row.cells[Price], " 40.00");
    for (int c : {Div, Yld, EstEPS, EPS, Sales, PtaxProfit, TwelveMoEPS, CurrPE, RV, AvePE, EPSRate, PEPercent, USDS, Rtn,
                  LowPr, HighPr, EPSChange, SalesChange, PtaxChange, TwelveMoChange})
        EXPECT_EQ(row.cells[c], "") << c;
}

TEST(ReviewRow, AnUnfinishedAnalysisHasNoUpDownRatio)
{
    SSGRecord r = sample();
    r.setLine(133, QString());
    const ReviewRow row = ReviewRowOf(r);
    EXPECT_TRUE(row.incomplete);
    EXPECT_EQ(row.cells[USDS], "");
}

TEST(ReviewRow, LongNamesAreCutToTwentyThreeCharactersAndDots)
{
    const QString name25 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");
    SSGRecord r;
    r.setLine(236, name25);
    EXPECT_EQ(ReviewRowOf(r).cells[Name], name25);
    // 25 characters still fit. The 26th triggers the cut, which keeps 23 and adds three dots.
    r.setLine(236, name25 + QLatin1Char('Z'));
    EXPECT_EQ(ReviewRowOf(r).cells[Name], QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVW..."));
}

TEST(ReviewRow, NamesCutOnPaintingStayTheSameAfterTheFirstCut)
{
    EXPECT_EQ(CutName(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY")), "ABCDEFGHIJKLMNOPQRSTUVWXY");
    const QString filled = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVW...");
    // CutName keeps 25 characters before its dots, not 23. The 26-character text keeps its letters
    // and two of its dots, then gains three more; cutting that 28-character result again gives the
    // same text.
    const QString once = CutName(filled);
    EXPECT_EQ(once, "ABCDEFGHIJKLMNOPQRSTUVW.....");
    EXPECT_EQ(CutName(once), once);
}

TEST(ReviewRow, QuarterLabelsFromTheQuarterEnd)
{
    const struct { const char* date; const char* latest; const char* yearAgo; } cases[] = {
        {"3/31/23", "3/23", "3/22"}, {"12/31/2023", "12/23", "12/22"}, {"1/31/00", "1/00", "1/99"},
        {"06/30/09", "6/09", "6/08"}, {"", "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        // The month loses its leading zero and the year keeps two digits. The year before 00 wraps
        // to 99, and an empty date gives two empty labels.
        const QuarterLabels l = QuarterLabelsOf(QString::fromLatin1(c.date));
        EXPECT_EQ(l.latest, QString::fromLatin1(c.latest));
        EXPECT_EQ(l.yearAgo, QString::fromLatin1(c.yearAgo));
    }
}

TEST(ReviewPages, ThirteenStocksAPageAndAtLeastOne)
{
    // 1001 is exactly 77 full pages of 13, so one more stock opens page 78. No stocks still make
    // one page.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {12, 1}, {13, 1}, {14, 2}, {26, 2}, {27, 3}, {1001, 77}, {1002, 78}};
    for (const auto& [stocks, pages] : cases)
        EXPECT_EQ(ReviewPages(stocks), pages) << stocks;
}

TEST(ReviewColours, RedMarksOnlyInACompleteRow)
{
    // The sample's growth rate is 12.0%, which is why an EPS change of 12.00 passes and 11.99 is
    // red. Both ends of the 80 to 120 range, and a return of exactly 15, are not red.
    QStringList cells = ReviewRowOf(sample()).cells;
    const struct { int column; const char* text; bool red; } cases[] = {
        {RV, "80", false},      {RV, "120", false},     {RV, "79.9", true}, {RV, "120.1", true},
        {RV, "", false},        {RV, "NMF", false},     {Rtn, "  15", false},   {Rtn, "  14.9", true},
        {Rtn, "", false},       {EPSChange, "12.00", false}, {EPSChange, "11.99", true},
        {EPSChange, "NMF", false}, {EPSChange, "", false},
        {TwelveMoChange, "13", false}, {Div, "0", false}, {CurrPE, "500", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.column));
        QStringList row = cells;
        row[c.column] = QString::fromLatin1(c.text);
        // A change is stored in a hidden column but coloured in the visible one, 14 places before
        // it: EPSChange decides the colour of EPS.
        const int painted = c.column >= EPSChange ? c.column - 14 : c.column;
        EXPECT_EQ(CellIsRed(row, painted), c.red);
        // An empty up/down ratio marks the row as incomplete, and then the same value must not be
        // red.
        row[USDS] = QString();
        EXPECT_FALSE(CellIsRed(row, painted));
    }
    // Without a growth rate there is nothing to fall short of.
    QStringList noRate = cells;
    // A fall is below the 12.0% rate and so red, until the rate itself is removed.
    noRate[EPSChange] = QStringLiteral("-5.00");
    EXPECT_TRUE(CellIsRed(noRate, EPS));
    noRate[EPSRate] = QString();
    EXPECT_FALSE(CellIsRed(noRate, EPS));
}

TEST(ReviewColours, GreyForAnIncompleteRowWhateverTheTag)
{
    // The first argument is the row's up/down ratio; when it is empty, grey wins over the tag.
    EXPECT_EQ(CellColor("", "Red"), kGrey);
    EXPECT_EQ(CellColor("", ""), kGrey);
    EXPECT_EQ(CellColor("  1.00", "Red"), kRed);
    EXPECT_EQ(CellColor("  1.00", "Black"), kBlack);
    EXPECT_EQ(CellColor("  1.00", ""), kBlack);
}

TEST(ReviewSort, SortableColumnsAndTheirValues)
{
    for (int c = 0; c < kColumns; ++c) {
        // Columns 0, 3, 11 and everything from 16 on, the hidden changes included, do not sort.
        const bool sorts = c == 1 || c == 2 || (c >= 4 && c <= 10) || (c >= 12 && c <= 15);
        EXPECT_EQ(SortsBy(c), sorts) << c;
    }
    const QStringList cells = ReviewRowOf(sample()).cells;
    EXPECT_EQ(SortValue(cells, EPS), 10.0);        // the hidden change, not the shown text
    EXPECT_EQ(SortValue(cells, Sales), 20.0);
    EXPECT_EQ(SortValue(cells, CurrPE), 18.0);
    QStringList nmf = cells;
    nmf[CurrPE] = QStringLiteral("NMF");
    EXPECT_EQ(SortValue(nmf, CurrPE), 0.0);
}

TEST(ReviewRowHeight, FollowsTheWindowHeight)
{
    // 750 and 900 still belong to the smaller row height; the step comes one pixel later.
    const std::pair<int, int> cases[] = {{580, 39}, {750, 39}, {751, 42}, {900, 42}, {901, 47}};
    for (const auto& [h, rowHeight] : cases)
        EXPECT_EQ(RowHeightFor(h), rowHeight) << h;
}

TEST(ReviewRow, FromTheStoredBytesAsFromTheRecord)
{
    // Texts beyond ASCII are shown and cut by characters, not bytes; a number with a long run
    // of blanks before it is still read.
    SSGRecord r = sample();
    // The first 23 characters take 28 bytes in UTF-8, so a cut counted in bytes would end earlier
    // than the name expected below.
    r.setLine(236, QStringLiteral("Société Générale Ämter Zürich"));
    // The EPS cell shows the stored text as it stands, comma and currency sign included, rather
    // than a reformatted number.
    r.setLine(217, QStringLiteral("0,55 €"));
    r.setLine(91, QString(70, u' ') + QStringLiteral("40"));
    // The yield must still read 1.20 from a text with a sign after the number.
    r.setLine(93, QStringLiteral("1.20 ¢"));
    const ReviewRow fromRecord = ReviewRowOf(r);
    const ReviewRow fromBytes = ReviewRowOf(ReviewRecord::fromText(recordText(r).toUtf8()));
    EXPECT_EQ(fromBytes.cells, fromRecord.cells);
    EXPECT_EQ(fromBytes.cells[Name], QStringLiteral("Société Générale Ämter ..."));
    EXPECT_EQ(linesOf(fromBytes.cells[EPS]).value(0), QStringLiteral("3/23   0,55 €"));
    EXPECT_EQ(fromBytes.cells[Price], " 40.00");
    EXPECT_EQ(fromBytes.cells[Yld], "3.00");
}

TEST(ReviewRow, FiguresAsTheirMasksWriteThem)
{
    // Rounding, a minus that rounds away, and no leading zero, as "#.0" and "-#.00" write them.
    const struct {
        // The same text goes into a two-decimal and a one-decimal cell. 2.675 gives 2.67 because
        // the nearest double lies just below it, while -12.25 is an exact tie and goes to the even
        // digit, -12.2.
        const char* stored;
        const char* price;   // " " and "#.00"
        const char* low;     // " " and "#.0"
    } cases[] = {
        {"0.5", " .50", " .5"},        {"-0.004", " .00", " .0"},     {"-0.006", " -.01", " .0"},
        {"-0.06", " -.06", " -.1"},    {"2.675", " 2.67", " 2.7"},    {"1234567.891", " 1234567.89", " 1234567.9"},
        {"0", " .00", " .0"},          {"1,234.5", " 1234.50", " 1234.5"}, {"-12.25", " -12.25", " -12.2"},
    };
    for (const auto& c : cases) {
        SSGRecord r;
        r.setLine(91, QString::fromLatin1(c.stored));
        r.setLine(110, QString::fromLatin1(c.stored));
        const ReviewRow row = ReviewRowOf(r);
        EXPECT_EQ(row.cells[Price], c.price) << c.stored;
        EXPECT_EQ(row.cells[LowPr], c.low) << c.stored;
        // Ties the cell to the general mask formatter as well as to the literal, so the two cannot
        // drift apart.
        EXPECT_EQ(row.cells[Price], QLatin1Char(' ') + numtext::fmt(numtext::num(QString::fromLatin1(c.stored)), "#.00"));
    }
}
