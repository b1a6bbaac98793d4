// SPDX-License-Identifier: GPL-3.0-or-later
// The score card without a window: the bands of every criterion at their edges, the trends,
// the quarterly EPS's special texts, the grades, where each Value comes from, and what one
// paint of a cell writes (Score column, total, grade labels, line 285).
#include "engine/evaluation/memoryformview.h"
#include "engine/record/ssgrecord.h"
#include "engine/score/scorecard.h"

#include <gtest/gtest.h>

namespace {

using R = SSGRecord;
// Names under which the fixture registers its controls in the form view. The handlers are given no
// names, so they have to look up these same ones.
const QString kList = QStringLiteral("lbKVRscore");
const QString kSection2 = QStringLiteral("lbSection2");
const QString kGrid = QStringLiteral("ssGrid");
// Lies outside the points a band can give here, -2 to 4, so it can't be mistaken for a real score.
constexpr int NoBand = -99;

// One row of the card, the text in its Value cell and the points that text should earn. The column
// isn't listed because expectBands derives it from the points.
struct BandCase {
    int row;
    const char* value;
    int points;   // NoBand: the value meets no band of the row
};

// Checks each case against ScoreBandOf. The band columns follow the points: 0 points stand in
// column 2 and 4 points in column 6, between the Value column 1 and the Score column 7. Bands that
// break this rule, such as the special texts of row 6, can't be checked here.
void expectBands(std::initializer_list<BandCase> cases)
{
    for (const BandCase& k : cases) {
        const std::optional<ScoreBand> band = ScoreBandOf(k.row, QString::fromLatin1(k.value));
        if (k.points == NoBand) {
            EXPECT_FALSE(band.has_value()) << "row " << k.row << " value '" << k.value << "'";
            continue;
        }
        // The band is dereferenced below, so a missing one must end the function. The remaining
        // cases of that list are then skipped, while the calling test goes on.
        ASSERT_TRUE(band.has_value()) << "row " << k.row << " value '" << k.value << "'";
        EXPECT_EQ(band->points, k.points) << "row " << k.row << " value '" << k.value << "'";
        EXPECT_EQ(band->column, 2 + k.points) << "row " << k.row << " value '" << k.value << "'";
    }
}

TEST(ScoreBands, GrowthRowsScoreFromSevenToFifteen)
{
    // Row 6 is left out because it has a test of its own. The upper edge belongs to the lower
    // band, so 7 earns 0 and 7.05 earns 1, 12 earns 2 and 12.01 earns 3. The top band is the
    // exception and includes its lower edge: 14.99 still earns 3, 15 earns 4. Texts without a
    // number count as 0.
    for (int row : {1, 2, 3, 4, 5, 7, 8, 9, 10, 11})
        expectBands({{row, "-3", 0}, {row, "7", 0}, {row, "7.00", 0}, {row, "7.05", 1}, {row, "10", 1},
                     {row, "10.01", 2}, {row, "12", 2}, {row, "12.01", 3}, {row, "14.95", 3},
                     {row, "14.99", 3}, {row, "15", 4}, {row, "150", 4}, {row, "NMF", 0}, {row, "", 0},
                     {row, "NA", 0}});
}

TEST(ScoreBands, QuarterlyEpsUsesTheGrowthBandsAndItsTwoSpecialTexts)
{
    expectBands({{6, "7", 0}, {6, "7.05", 1}, {6, "12", 2}, {6, "14.95", 3}, {6, "15", 4}, {6, "NMF", 0},
                 {6, "", 0}});
    const struct {
        const char* text;
        int points;
    } special[] = {{"NMF (P)", 2}, {"nmf (p)", 2}, {"NMF (L)", -2}, {"Nmf (l)", -2}};
    // These can't go through expectBands: for 2 points it would expect column 4, and for -2 points
    // column 0, but both texts are marked in column 1.
    for (const auto& k : special) {
        const std::optional<ScoreBand> band = ScoreBandOf(6, QString::fromLatin1(k.text));
        ASSERT_TRUE(band.has_value()) << k.text;
        EXPECT_EQ(band->column, 1) << k.text;   // the Value cell is the one highlighted
        EXPECT_EQ(band->points, k.points) << k.text;
    }
    // Only row 6 knows them; elsewhere they are texts without a number.
    expectBands({{1, "NMF (P)", 0}, {5, "NMF (L)", 0}});
}

TEST(ScoreBands, StrengthRowsAtTheirEdges)
{
    // All upper edges are inclusive here, also the last one: 20 still earns 3 points and only
    // 20.01 earns 4.
    for (int row : {14, 15, 29})
        expectBands({{row, "-5", 0}, {row, "10", 0}, {row, "10.05", 1}, {row, "12", 1}, {row, "12.01", 2},
                     {row, "15", 2}, {row, "15.01", 3}, {row, "20", 3}, {row, "20.01", 4}, {row, "NMF", 0}});
    // The edges fall between hundredths: 0.84 earns 1 and 0.845 already 2, 0.94 earns 3 and 0.945
    // already 4. The value is therefore compared unrounded. A number without its leading zero,
    // such as .8, is read as well.
    for (int row : {16, 17})
        expectBands({{row, "0.80", 0}, {row, ".8", 0}, {row, "0.81", 1}, {row, "0.84", 1}, {row, "0.845", 2},
                     {row, "0.89", 2}, {row, "0.9", 3}, {row, "0.94", 3}, {row, "0.945", 4}, {row, "1", 4}});
    // Lower is better here. The worst band begins above 40 and the next one ends below 40, so
    // exactly 40 meets neither. Zero and negative values count as best, with 4 points.
    expectBands({{18, "40.01", 0}, {18, "40", NoBand}, {18, "39.99", 1}, {18, "30", 1}, {18, "29.99", 2},
                 {18, "21", 2}, {18, "20.99", 3}, {18, "10.01", 3}, {18, "10", 4}, {18, "-4", 4}, {18, "0", 4}});
    // The edges 1.5 and 2.0 belong to the lower band, and 1.0 is the first value to earn a point.
    // Between 2.9 and 2.95 the score goes from 3 to 4.
    for (int row : {19, 20})
        expectBands({{row, "0.99", 0}, {row, "1.0", 1}, {row, "1.5", 1}, {row, "1.51", 2}, {row, "2.0", 2},
                     {row, "2.01", 3}, {row, "2.9", 3}, {row, "2.95", 4}, {row, "0.00", 0}});
    // Zero has a band of its own with 0 points and anything just above it earns 1. A negative
    // value lies below all the bands and gets none.
    expectBands({{21, "0", 0}, {21, ".00", 0}, {21, "NA", 0}, {21, "0.05", 1}, {21, "1.0", 1}, {21, "1.01", 2},
                 {21, "2.0", 2}, {21, "2.9", 3}, {21, "3.0", 4}, {21, "-0.5", NoBand}});
    // Lower is better, with three gaps: exactly 65, everything tested from 55 up to 55.99, and
    // exactly 50. A change that closes a gap changes the score of such values, as they now keep
    // the row's last score instead of getting a new one.
    expectBands({{22, "65.01", 0}, {22, "65", NoBand}, {22, "64.99", 1}, {22, "61", 1}, {22, "60.99", 2},
                 {22, "56", 2}, {22, "55.99", NoBand}, {22, "55.5", NoBand}, {22, "55", NoBand}, {22, "54.99", 3},
                 {22, "50.01", 3}, {22, "50", NoBand}, {22, "49.9", 4}, {22, "0", 4}});
}

TEST(ScoreBands, PriceRowsAtTheirEdges)
{
    // Here the lower edge belongs to the better band: 2.49 earns 1 and 2.5 earns 2, 3.95 earns 3
    // and 4.0 earns 4.
    expectBands({{25, "1.99", 0}, {25, "2.0", 1}, {25, "2.49", 1}, {25, "2.5", 2}, {25, "2.99", 2}, {25, "3.0", 3},
                 {25, "3.95", 3}, {25, "4.0", 4}, {25, "NMF", 0}});
    // Lower is better and the upper edge belongs to the better band: 25.01 earns 1, 25 earns 2.
    // The last step differs, since 15 still earns 3 and only a value below it earns 4.
    expectBands({{26, "30.01", 0}, {26, "30", 1}, {26, "25.01", 1}, {26, "25", 2}, {26, "20.01", 2}, {26, "20", 3},
                 {26, "15", 3}, {26, "14.9", 4}});
    // Lower is better, and each edge goes to the better band: 1.3 earns 1, 1.2 earns 2, 1.1 earns
    // 3 and 1.00 earns 4.
    expectBands({{27, "1.31", 0}, {27, "1.3", 1}, {27, "1.21", 1}, {27, "1.2", 2}, {27, "1.11", 2}, {27, "1.1", 3},
                 {27, "1.01", 3}, {27, "1.00", 4}});
    // Lower is better, but here each edge goes to the worse band: 120 earns 0, 110 earns 1, 100
    // earns 2 and 90 earns 3.
    expectBands({{28, "120", 0}, {28, "119.99", 1}, {28, "110", 1}, {28, "109.99", 2}, {28, "100", 2},
                 {28, "99.99", 3}, {28, "90", 3}, {28, "89.99", 4}});
}

TEST(ScoreBands, AValueThatCannotBeComputedEarnsNothingWhereZeroWouldScoreBest)
{
    // In these rows a low number scores best, so a text read as 0 would earn 4 points. Such a text
    // gets a band with 0 points instead, whose column is NoBandColumn rather than that of a cell
    // to highlight. This is not the same as having no band, which expectBands writes as NoBand.
    for (int row : {18, 22, 26, 27, 28})
        for (const char* value : {"NMF", "NA", "", " "}) {
            const std::optional<ScoreBand> band = ScoreBandOf(row, QString::fromLatin1(value));
            ASSERT_TRUE(band.has_value()) << row << " '" << value << "'";
            EXPECT_EQ(band->points, 0) << row << " '" << value << "'";
            EXPECT_EQ(band->column, NoBandColumn) << row << " '" << value << "'";
        }
    // Where 0 earns nothing anyway, such a value stays in the lowest band, as the growth rows show.
    expectBands({{3, "NMF", 0}, {21, "NA", 0}, {25, "NMF", 0}});
}

TEST(ScoreBands, TrendsMatchWholeWordsWithoutRegardToCase)
{
    // Row 34 counts the other way round: DOWN earns its 2 points and UP none. The text isn't
    // trimmed, so a blank before or after the word means no band, and an empty cell has no band
    // either, not 0 points.
    expectBands({{32, "DOWN", 0}, {32, "FLAT", 1}, {32, "UP", 2}, {33, "up", 2}, {33, "Flat", 1},
                 {32, " UP", NoBand}, {33, "UP ", NoBand}, {32, "", NoBand}, {33, " ", NoBand}, {32, "UPWARD", NoBand},
                 {34, "UP", 0}, {34, "FLAT", 1}, {34, "down", 2}, {34, "", NoBand}});
}

TEST(ScoreBands, HeadsAndBlankRowsHaveNoRule)
{
    // The heads and blank rows, plus the first index on either side of the 35 rows. 50 would meet
    // a band in many scored rows, so a missing band here comes from the row and not from the
    // value.
    for (int row : {0, 12, 13, 23, 24, 30, 31, 35, -1}) {
        EXPECT_FALSE(IsScoredRow(row)) << row;
        EXPECT_FALSE(ScoreBandOf(row, QStringLiteral("50")).has_value()) << row;
    }
    // Rows 1 to 11, 14 to 22, 25 to 29 and 32 to 34 give 11 + 9 + 5 + 3 = 28.
    int scored = 0;
    for (int row = 0; row < 35; ++row)
        scored += IsScoredRow(row) ? 1 : 0;
    EXPECT_EQ(scored, 28);
}

TEST(ScoreGrades, LettersAndMessagesByTotal)
{
    // The totals stand on both sides of each grade limit, such as 59 and 60. The ends are the
    // lowest and highest a card can reach: -2 from the one text with negative points, and 106 from
    // all criteria at their best. A negative total is still an F.
    const struct {
        int total;
        const char* letter;
        const char* message;
    } cases[] = {
        {-2, "F", "This stock's score is an F. You should further investigate problem areas."},
        {59, "F", "This stock's score is an F. You should further investigate problem areas."},
        {60, "D", "This stock's score is a D. You should further investigate problem areas."},
        {69, "D", "This stock's score is a D. You should further investigate problem areas."},
        {70, "C", "This stock's score is a C. The company meets some of the Buy criteria."},
        {79, "C", "This stock's score is a C. The company meets some of the Buy criteria."},
        {80, "B", "This stock's score is a B. The company meets many of the Buy criteria."},
        {89, "B", "This stock's score is a B. The company meets many of the Buy criteria."},
        {90, "A", "This stock's score is an A. The company meets most of the Buy criteria."},
        {106, "A", "This stock's score is an A. The company meets most of the Buy criteria."},
    };
    for (const auto& k : cases) {
        const ScoreGrade g = GradeForTotal(k.total);
        EXPECT_EQ(g.letter, QString::fromLatin1(k.letter)) << k.total;
        EXPECT_EQ(g.message, QString::fromLatin1(k.message)) << k.total;
    }
}

// ---- The handlers on a form in memory ----

struct MemoryScoreCard : ::testing::Test {
    SSGRecord record;
    MemoryFormView view;
    AnalysisState state;   // PEGratio and RV as the Analysis tab leaves them
    int highlight = 0xFFFF88;
    int highlightAsked = 0;
    // Declared after the members it is built from, since members are initialised in the order of
    // declaration. Later changes to the record, the view and the state are seen by the handlers
    // through it. The function reads the colour on each call and counts the calls, so a test can
    // change the colour and see when it is asked for.
    ScoreCardContext c{record, view, state, [this] {
                           ++highlightAsked;
                           return highlight;
                       }};

    MemoryScoreCard()
    {
        view.addList(kList, 35, 8);
        // The cells start as a single blank, not empty. The trend rows show that blank until a
        // test puts a word there.
        view.addList(kSection2, 3, 12, QStringLiteral(" "));
        view.addList(kGrid, 5, 9);
    }
    QString value(int row) const { return view.cell(kList, row, 1); }
    QString score(int row) const { return view.cell(kList, row, 7); }
    void setValue(int row, const char* text) { view.setCell(kList, row, 1, QString::fromLatin1(text)); }
    // Every criterion at a value that earns nothing; the trends at their worst.
    void noPoints()
    {
        // Zero earns nothing where a high number is best. The rows where a low number is best are
        // overwritten below, because 0 would earn 4 points there.
        for (int row = 1; row <= 29; ++row)
            if (IsScoredRow(row))
                setValue(row, "0");
        setValue(18, "50");
        setValue(22, "70");
        setValue(26, "40");
        setValue(27, "2");
        setValue(28, "130");
        // Trends need a word: an empty cell meets no band and would leave an earlier score
        // standing.
        setValue(32, "DOWN");
        setValue(33, "DOWN");
        setValue(34, "UP");
    }
    // Paints the background of every cell of a row.
    void paintRow(int row)
    {
        // The fills are dropped. Tests that call this look only at what the painting writes into
        // the form.
        for (int column = 0; column < 8; ++column)
            lbKVRscore_CellBackgroundPaint(c, row, column);
    }
};

TEST_F(MemoryScoreCard, TextPaintOfAnyCellWritesEveryValueFromItsSource)
{
    // The sources come in different forms. This line is shown as it stands, while the estimate
    // below is a fraction that is shown as a percentage: .125 becomes 12.50. A text such as NMF
    // passes through unchanged.
    record.setLine(R::HistoricalSalesGrowth, QStringLiteral("12.3"));
    record.setLine(R::EstSalesGrowth, QStringLiteral(".125"));
    record.setLine(R::HistoricalEPSGrowth, QStringLiteral("NMF"));
    record.setLine(R::EstEPSGrowth, QStringLiteral("0.1"));
    record.setLine(R::QuarterSalesChange, QStringLiteral("8.4"));
    record.setLine(R::QuarterEPSChange, QStringLiteral("NMF (P)"));
    // Row 7 compares the two sums of four quarters: (2.40 - 2.00) / 2.00 gives 20.00.
    for (int i = 0; i < 4; ++i) {
        record.setLine(R::QuarterEPS + i, QStringLiteral("0.50"));       // earlier four: 2.00
        record.setLine(R::QuarterEPS + 4 + i, QStringLiteral("0.60"));   // latest four: 2.40
    }
    // Row 8 is the change from the first of these lines to the second: (50 - 40) / 40 gives 25.00.
    record.setLine(318, QStringLiteral("40"));
    record.setLine(322, QStringLiteral("50"));
    record.setLine(R::SustainableGrowth, QStringLiteral("0.081"));
    record.setLine(R::PrefGrowthRate, QStringLiteral("0.15"));
    // Unlike NMF in row 3, NA isn't passed on here: row 11 shows .00.
    record.setLine(R::ACEestimate, QStringLiteral("NA"));
    // The three cells of this column go to rows 14, 15 and 18, not to neighbouring rows. Numbers
    // get two decimals, so 18.4 becomes 18.40, and NMF stays as it is.
    view.setCell(kSection2, 0, 9, QStringLiteral("18.4"));
    view.setCell(kSection2, 1, 9, QStringLiteral("NMF"));
    view.setCell(kSection2, 2, 9, QStringLiteral("-3.25"));
    record.setLine(R::SalesGrowthR2, QStringLiteral(".97"));
    record.setLine(R::EPSGrowthR2, QStringLiteral("0.88"));
    // Row 19 is the first line divided by the second: 300 / 120 gives 2.50.
    record.setLine(155, QStringLiteral("300"));
    record.setLine(157, QStringLiteral("120"));
    record.setLine(R::InterestCoverage, QStringLiteral("7.456"));
    record.setLine(R::CurrentYield, QStringLiteral(".025"));
    view.setCell(kGrid, 4, 7, QStringLiteral("33.3"));
    // The trailing blank shows that this line is copied untouched, with no trimming or rounding.
    record.setLine(R::UpDownRatio, QStringLiteral("3.1 "));
    record.setLine(R::ProjectedPE, QStringLiteral("17.5"));
    // These two come from the analysis state, not from the record or the form.
    state.PEGratio = QStringLiteral("1.05");
    state.RV = QStringLiteral("95.00");
    record.setLine(R::CompoundAnnualReturn, QStringLiteral("14"));
    view.setCell(kSection2, 0, 11, QStringLiteral("UP"));
    view.setCell(kSection2, 1, 11, QStringLiteral("FLAT"));
    view.setCell(kSection2, 2, 11, QStringLiteral("down"));
    for (int row : {0, 12, 13, 23, 24, 30, 31})
        view.setCell(kList, row, 1, QStringLiteral("keep"));

    // Neither the row nor the column painted matters: one call fills the values of all the scored
    // rows.
    lbKVRscore_CellTextPaint(c, 12, 0);   // a blank row's cell

    const struct {
        int row;
        const char* text;
    } expected[] = {
        {1, "12.3"}, {2, "12.50"}, {3, "NMF"}, {4, "10.00"}, {5, "8.4"}, {6, "NMF (P)"}, {7, "20.00"},
        {8, "25.00"}, {9, "8.10"}, {10, "15.00"}, {11, ".00"}, {14, "18.40"}, {15, "NMF"}, {16, ".97"},
        {17, "0.88"}, {18, "-3.25"}, {19, "2.50"}, {20, "7.46"}, {21, "2.50"}, {22, "33.30"}, {25, "3.1 "},
        {26, "17.5"}, {27, "1.05"}, {28, "95.00"}, {29, "14.00"}, {32, "UP"}, {33, "FLAT"}, {34, "down"},
        // Never written.
        {0, "keep"}, {12, "keep"}, {13, "keep"}, {23, "keep"}, {24, "keep"}, {30, "keep"}, {31, "keep"},
    };
    for (const auto& k : expected)
        EXPECT_EQ(value(k.row), QString::fromLatin1(k.text)) << "row " << k.row;
    // Nothing of the card goes into the record but the total.
    EXPECT_EQ(record.line(R::TotalScore), QString());
}

TEST_F(MemoryScoreCard, ValuesWithoutADivisor)
{
    // This value has no source in the record, so its survival shows that the row is skipped and
    // not emptied when there is nothing to divide by.
    setValue(7, "13.00");
    lbKVRscore_CellTextPaint(c, 0, 0);
    // No earlier four quarters: the 12-month growth keeps its text.
    EXPECT_EQ(value(7), QStringLiteral("13.00"));
    // No year-ago pretax profit: the change cannot be computed.
    EXPECT_EQ(value(8), QStringLiteral("NMF"));
    // No current liabilities.
    EXPECT_EQ(value(19), QStringLiteral("0.00"));
    // A divisor that is written as 0 must give the same result as an empty line.
    record.setLine(157, QStringLiteral("0"));
    record.setLine(155, QStringLiteral("50"));
    lbKVRscore_CellTextPaint(c, 5, 3);
    EXPECT_EQ(value(19), QStringLiteral("0.00"));
    // Earlier quarters that cancel out count as none.
    record.setLine(R::QuarterEPS, QStringLiteral("1"));
    // 1 and -1 sum to 0, so there is no divisor although the lines are filled. With the next
    // change the earlier sum is 2 and the latest 1: (1 - 2) / 2 gives -50.00.
    record.setLine(R::QuarterEPS + 1, QStringLiteral("-1"));
    record.setLine(R::QuarterEPS + 7, QStringLiteral("1"));
    lbKVRscore_CellTextPaint(c, 5, 3);
    EXPECT_EQ(value(7), QStringLiteral("13.00"));
    record.setLine(R::QuarterEPS + 1, QStringLiteral("1"));
    lbKVRscore_CellTextPaint(c, 5, 3);
    EXPECT_EQ(value(7), QStringLiteral("-50.00"));
}

TEST_F(MemoryScoreCard, BeforeTheAnalysisTabRanPriceRowsAreEmptyAndTrendsShowTheBlankCells)
{
    lbKVRscore_CellTextPaint(c, 1, 1);
    EXPECT_EQ(value(27), QString());
    EXPECT_EQ(value(28), QString());
    for (int row : {32, 33, 34})
        EXPECT_EQ(value(row), QStringLiteral(" ")) << row;
}

TEST_F(MemoryScoreCard, TextStylesOfHeadsCriteriaAndOtherColumns)
{
    // In column 0 only the heads get a style, and for other rows the result says that none is set.
    // Columns 1 to 7 get a plain black style in every row, heads included.
    for (int row = 0; row < 35; ++row) {
        const ScoreTextStyle first = lbKVRscore_CellTextPaint(c, row, 0);
        const bool head = row == 0 || row == 13 || row == 24 || row == 31;
        EXPECT_EQ(first.set, head) << row;
        if (head) {
            EXPECT_TRUE(first.bold && first.italic) << row;
            EXPECT_EQ(first.textColor, 0x0000FF) << row;
        }
        for (int column = 1; column < 8; ++column) {
            const ScoreTextStyle s = lbKVRscore_CellTextPaint(c, row, column);
            EXPECT_TRUE(s.set && !s.bold && !s.italic) << row << "," << column;
            EXPECT_EQ(s.textColor, 0x000000) << row << "," << column;
        }
    }
}

TEST_F(MemoryScoreCard, TheMatchingBandCellIsHighlightedAndTheOthersWhite)
{
    setValue(26, "22");   // 2 points, column 4
    for (int column = 0; column < 8; ++column) {
        // Reset for each cell, so that the count shows the colour is asked for only when the
        // matching cell is painted.
        highlightAsked = 0;
        const ScoreCellFill fill = lbKVRscore_CellBackgroundPaint(c, 26, column);
        EXPECT_TRUE(fill.painted) << column;
        EXPECT_EQ(fill.color, column == 4 ? 0xFFFF88 : 0xFFFFFF) << column;
        EXPECT_EQ(fill.thickBorders, column == 4) << column;
        EXPECT_EQ(highlightAsked, column == 4 ? 1 : 0) << column;
    }
    EXPECT_EQ(score(26), QStringLiteral("2"));
    // The colour is asked afresh.
    highlight = 0x123456;
    EXPECT_EQ(lbKVRscore_CellBackgroundPaint(c, 26, 4).color, 0x123456);
}

TEST_F(MemoryScoreCard, SpecialQuarterlyEpsTextsHighlightTheValueCell)
{
    noPoints();
    setValue(6, "NMF (L)");
    // Only the Value cell is marked. Had the column been derived from the points, -2 would have
    // led to column 0.
    for (int column = 0; column < 8; ++column) {
        const ScoreCellFill fill = lbKVRscore_CellBackgroundPaint(c, 6, column);
        EXPECT_EQ(fill.thickBorders, column == 1) << column;
    }
    EXPECT_EQ(score(6), QStringLiteral("-2"));
    // Nothing else earns a point, so the total goes below zero.
    EXPECT_EQ(view.text(QStringLiteral("stTotalScore")), QStringLiteral("Total Score = -2"));
    EXPECT_EQ(record.line(R::TotalScore), QStringLiteral("-2"));
    EXPECT_EQ(view.text(QStringLiteral("stStockScore")), QStringLiteral("F"));

    setValue(6, "NMF (P)");
    paintRow(6);
    EXPECT_EQ(score(6), QStringLiteral("2"));
    // Back to the usual bands: 0 points in column 2, and the earlier 2 in the Score column is
    // replaced.
    setValue(6, "NMF");
    EXPECT_TRUE(lbKVRscore_CellBackgroundPaint(c, 6, 2).thickBorders);
    EXPECT_EQ(score(6), QStringLiteral("0"));
}

TEST_F(MemoryScoreCard, HeadsAndBlankRowsKeepTheListsBackgroundButStillTotal)
{
    noPoints();
    setValue(1, "15");
    for (int row : {0, 12, 13, 23, 24, 30, 31}) {
        // Emptied first, so that a score written by this very paint would show up.
        view.setCell(kList, row, 7, QString());
        const ScoreCellFill fill = lbKVRscore_CellBackgroundPaint(c, row, 2);
        EXPECT_FALSE(fill.painted) << row;
        EXPECT_EQ(view.cell(kList, row, 7), QString()) << row;
    }
    EXPECT_EQ(view.text(QStringLiteral("stTotalScore")), QStringLiteral("Total Score = 4"));
    EXPECT_EQ(record.line(R::TotalScore), QStringLiteral("4"));
    EXPECT_EQ(view.text(QStringLiteral("stStockDiscussion")),
              QStringLiteral("This stock's score is an F. You should further investigate problem areas."));
}

TEST_F(MemoryScoreCard, EveryCriterionCountsWhicheverCellIsPainted)
{
    // Rows further down than the list shows count as soon as any cell is painted.
    setValue(29, "25");   // 4
    setValue(34, "DOWN"); // 2
    // Row 1 is painted, yet rows 29 and 34 far below get their scores. The total would otherwise
    // depend on which rows have been scrolled into view.
    lbKVRscore_CellBackgroundPaint(c, 1, 0);
    EXPECT_EQ(score(29), QStringLiteral("4"));
    EXPECT_EQ(score(34), QStringLiteral("2"));
}

TEST_F(MemoryScoreCard, AValueInNoBandKeepsTheRowsLastScore)
{
    setValue(18, "35");
    paintRow(18);
    EXPECT_EQ(score(18), QStringLiteral("1"));
    // Exactly 40 lies between two bands, so no cell is marked and the 1 point earned by 35 stays
    // in the Score column.
    setValue(18, "40");
    for (int column = 0; column < 8; ++column)
        EXPECT_FALSE(lbKVRscore_CellBackgroundPaint(c, 18, column).thickBorders) << column;
    EXPECT_EQ(score(18), QStringLiteral("1"));
    setValue(33, "UP");
    paintRow(33);
    setValue(33, " UP");
    paintRow(33);
    EXPECT_EQ(score(33), QStringLiteral("2"));
}

TEST_F(MemoryScoreCard, TotalsAndGradesFromAFullCard)
{
    // Every criterion at its best: 25 x 4 + 3 x 2 = 106.
    for (int row : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
        setValue(row, "15");
    for (int row : {14, 15, 29})
        setValue(row, "25");
    setValue(16, "0.99");
    setValue(17, "0.99");
    setValue(18, "5");
    setValue(19, "3.5");
    setValue(20, "3.5");
    setValue(21, "3.5");
    setValue(22, "20");
    setValue(25, "5");
    setValue(26, "10");
    setValue(27, "0.8");
    setValue(28, "80");
    setValue(32, "UP");
    setValue(33, "up");
    setValue(34, "DOWN");
    // A head's cell is enough to score the whole card, and the total and grade are ready after
    // this one call.
    lbKVRscore_CellBackgroundPaint(c, 0, 0);
    EXPECT_EQ(view.text(QStringLiteral("stTotalScore")), QStringLiteral("Total Score = 106"));
    EXPECT_EQ(view.text(QStringLiteral("stStockScore")), QStringLiteral("A"));

    // 17 points fewer: 89, a B.
    setValue(26, "40");   // 4 -> 0
    setValue(27, "1.25"); // 4 -> 1
    setValue(28, "115");  // 4 -> 1
    setValue(1, "8");     // 4 -> 1
    setValue(2, "11");    // 4 -> 2
    setValue(3, "13");    // 4 -> 3
    setValue(4, "14.9");  // 4 -> 3
    // The losses are 4 + 3 + 3 + 3 + 2 + 1 + 1 = 17, and 106 - 17 = 89 is the highest total that
    // is still a B.
    lbKVRscore_CellBackgroundPaint(c, 0, 0);
    EXPECT_EQ(view.text(QStringLiteral("stTotalScore")), QStringLiteral("Total Score = 89"));
    EXPECT_EQ(record.line(R::TotalScore), QStringLiteral("89"));
    EXPECT_EQ(view.text(QStringLiteral("stStockScore")), QStringLiteral("B"));
    EXPECT_EQ(view.text(QStringLiteral("stStockDiscussion")),
              QStringLiteral("This stock's score is a B. The company meets many of the Buy criteria."));
}

TEST_F(MemoryScoreCard, PaintingTheSameCardAgainWritesNothing)
{
    setValue(1, "15");
    lbKVRscore_CellTextPaint(c, 0, 0);
    lbKVRscore_CellBackgroundPaint(c, 1, 6);
    // Taken after a first round of both paints, which may change the label. The second round, in
    // the opposite order, must not add a change.
    const int labelChanges = view.changes(QStringLiteral("stTotalScore"));
    lbKVRscore_CellBackgroundPaint(c, 1, 6);
    lbKVRscore_CellTextPaint(c, 1, 6);
    EXPECT_EQ(view.changes(QStringLiteral("stTotalScore")), labelChanges);
}

TEST_F(MemoryScoreCard, ClearingEmptiesValuesAndScores)
{
    view.setCell(kList, 18, 0, QStringLiteral("Debt to Equity %"));
    setValue(7, "20.00");
    setValue(18, "35");
    paintRow(18);
    // Takes only the view, so the record isn't touched. The criterion names in column 0 stay, and
    // columns 1 and 7 are emptied in all 35 rows.
    ClearScoreCard(view);
    EXPECT_EQ(view.cell(kList, 18, 0), QStringLiteral("Debt to Equity %"));
    for (int row = 0; row < 35; ++row) {
        EXPECT_EQ(value(row), QString()) << row;
        EXPECT_EQ(score(row), QString()) << row;
    }
}

} // namespace
