// SPDX-License-Identifier: GPL-3.0-or-later
// The back page's sections 2 to 5: where each text of the form is printed, in which style, and
// the tables' rules.
#include "printfixture.h"

#include <gtest/gtest.h>

namespace {

using R = SSGRecord;
// qRgb sets full opacity, so a comparison with a recorded colour covers the alpha value as well as
// the three channels.
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kBlack = qRgb(0, 0, 0);

// Prints the back page from an in-memory form, a record and the window's state into a list of
// recorded drawing operations, which the tests then search by text and position. The context is
// built from the three members above it, so it has to be declared after them.
struct PrintedBackPage : ::testing::Test {
    MemoryFormView form;
    SSGRecord record;
    PageState state;
    TwoPageContext c = state.context(form, record);
    RecordedPage page;

    // The lists have to exist in the form before a test fills their cells.
    void SetUp() override { addPrintedLists(form); }
    void set(const char* name, const char* text) { form.setText(QString::fromLatin1(name), QString::fromUtf8(text)); }
    void print()
    {
        // Starting from an empty page keeps operations of an earlier print from being found again,
        // which the tests that print twice rely on. Pointers from at() belong to the old page and
        // must be fetched anew after each print.
        page = RecordedPage();
        page.paint([&](PrintSurface& g) { PrintBack(c, g); });
    }
    // Both the exact text, spaces included, and the y position must match; otherwise the result is
    // null. Tests check for null before they read the operation.
    const PrintOp* at(const QString& t, double y) const { return page.textAt(t, y); }
    // Uses the exact width, without truncation, so it suits only texts that are aligned by exact
    // widths.
    double rightEnd(const PrintOp& o) const { return o.x1 + widthOf(o); }
};

// ---------------------------------------------------------------- section 2

TEST_F(PrintedBackPage, ManagementTableRightAlignsYearsAndValuesAtTheirColumnEdges)
{
    QStringList heads;
    // The ten years fill columns 0 to 9, the average and the trend columns 10 and 11. The
    // parentheses stay part of the heading and count towards its width.
    for (int y = 2014; y <= 2023; ++y)
        heads << (y == 2016 ? QStringLiteral("(2016)") : QString::number(y));
    heads << QStringLiteral("5 Yr Ave") << QStringLiteral("Trend");
    form.setHeadings(QStringLiteral("lbSection2"), heads.join(QLatin1Char('\t')));
    form.setCell(QStringLiteral("lbSection2"), 0, 3, QStringLiteral("12.5"));
    form.setCell(QStringLiteral("lbSection2"), 2, 9, QStringLiteral("NMF"));
    form.setCell(QStringLiteral("lbSection2"), 1, 10, QStringLiteral("15.9"));
    print();

    const PrintOp* omitted = at(QStringLiteral("(2016)"), 70);
    ASSERT_NE(omitted, nullptr);
    // Column 2 ends at 35 + 120 + 64 = 219, six units left of its grid line at 225. The width is
    // cut to whole units first: a text 31.6 wide starts at 219 - 31 = 188 and runs 0.6 past the
    // edge.
    EXPECT_EQ(omitted->x1, 35 + 120 + 2 * 32 - std::trunc(widthOf(*omitted)));
    EXPECT_EQ(omitted->size, 9);
    const PrintOp* cell = at(QStringLiteral("12.5"), 87);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->x1, 35 + 120 + 3 * 32 - std::trunc(widthOf(*cell)));
    const PrintOp* nmf = at(QStringLiteral("NMF"), 129);
    ASSERT_NE(nmf, nullptr);
    EXPECT_EQ(nmf->x1, 35 + 120 + 9 * 32 - std::trunc(widthOf(*nmf)));
    const PrintOp* average = at(QStringLiteral("15.9"), 108);
    ASSERT_NE(average, nullptr);
    // The average column doesn't follow the 32-unit step: its values end at 484 and its heading at
    // 486.
    EXPECT_EQ(average->x1, 484 - std::trunc(widthOf(*average)));
    const PrintOp* aveHead = at(QStringLiteral("5 Yr Ave"), 70);
    ASSERT_NE(aveHead, nullptr);
    EXPECT_EQ(aveHead->x1, 486 - std::trunc(widthOf(*aveHead)));
    const PrintOp* trend = at(QStringLiteral("Trend"), 70);
    ASSERT_NE(trend, nullptr);
    // The heading is centred on x 511. Half of an odd whole width leaves a half unit, so this
    // position need not be whole.
    EXPECT_DOUBLE_EQ(trend->x1, 511 - std::trunc(widthOf(*trend)) / 2.0);
}

TEST_F(PrintedBackPage, TrendWordsComeFromTheWindowAndOthersLeaveTheCellBlank)
{
    // The three words belong to the rows at 87, 108 and 129, in this order. Each word has a fixed
    // start of its own (507, 499 or 502), which doesn't depend on a measured width.
    state.salesarrow = QStringLiteral("UP");
    state.capitalarrow = QStringLiteral("DOWN");
    state.debtarrow = QStringLiteral("FLAT");
    // Text in the list's trend column is ignored; the words are taken from the window's state.
    form.setCell(QStringLiteral("lbSection2"), 0, 11, QStringLiteral("SIDEWAYS"));
    print();
    ASSERT_NE(at(QStringLiteral("UP"), 87), nullptr);
    EXPECT_EQ(at(QStringLiteral("UP"), 87)->x1, 507);
    ASSERT_NE(at(QStringLiteral("DOWN"), 108), nullptr);
    EXPECT_EQ(at(QStringLiteral("DOWN"), 108)->x1, 499);
    ASSERT_NE(at(QStringLiteral("FLAT"), 129), nullptr);
    EXPECT_EQ(at(QStringLiteral("FLAT"), 129)->x1, 502);
    EXPECT_EQ(page.text(QStringLiteral("SIDEWAYS")), nullptr);

    // The comparison is case-sensitive, so "up" isn't a known word and prints nothing, just like
    // an empty text.
    state.salesarrow = QStringLiteral("up");
    state.capitalarrow.clear();
    print();
    EXPECT_EQ(page.text(QStringLiteral("up")), nullptr);
    EXPECT_EQ(at(QStringLiteral("DOWN"), 108), nullptr);
    EXPECT_EQ(page.lines(129, 60, 567, 60).size(), 1u);   // the grid stands all the same
}

// A row without a five-year average has no trend; its "NMF" stands where the heading does.
TEST_F(PrintedBackPage, NoTrendPrintsNMFCentredUnderTheHeading)
{
    state.salesarrow = QStringLiteral("UP");
    // Unlike the three arrow words, this one is placed by its measured width, centred on 511 like
    // the heading above it.
    state.debtarrow = QStringLiteral("NMF");
    print();
    const PrintOp* none = at(QStringLiteral("NMF"), 129);
    ASSERT_NE(none, nullptr);
    EXPECT_DOUBLE_EQ(none->x1, 511 - std::trunc(widthOf(*none)) / 2.0);
    EXPECT_EQ(at(QStringLiteral("DOWN"), 129), nullptr);
}

TEST_F(PrintedBackPage, ManagementGridLeavesTheCaptionColumnOpenAboveTheHeadings)
{
    print();
    // Exactly one line must join the two points, so a missing line and one drawn twice both fail,
    // as does a wrong colour or pen.
    const auto green = [&](double x1, double y1, double x2, double y2) {
        const auto l = page.lines(x1, y1, x2, y2);
        return l.size() == 1 && l[0]->color == qRgb(0, 125, 0) && l[0]->penHeight == 1;
    };
    // The top line starts at 129 instead of 35, and the left border only at 74. That leaves the
    // corner above the captions without a frame.
    EXPECT_TRUE(green(129, 60, 567, 60));
    for (double y : {74.0, 94.0, 115.0, 136.0})
        EXPECT_TRUE(green(35, y, 567, y)) << y;
    EXPECT_TRUE(green(35, 74, 35, 136));
    EXPECT_TRUE(green(495, 60, 495, 136));
    EXPECT_TRUE(green(567, 60, 567, 136));
    // Eleven verticals, from 129 to 449, enclose the ten year columns; the average column then
    // reaches to 495 and the trend column to 567.
    for (int col = 0; col <= 10; ++col)
        EXPECT_TRUE(green(129 + 32 * col, 60, 129 + 32 * col, 136)) << col;
    // The title's rule: two high, five past the right margin.
    const auto rule = page.lines(35, 54, 572, 54);
    ASSERT_EQ(rule.size(), 1u);
    EXPECT_EQ(rule[0]->penHeight, 2);
}

// ---------------------------------------------------------------- section 3

struct HistoryRow {
    // The cells stand in the grid's column order with the year first. Column 4 is the high price
    // over the earnings: in the second row 32.5 / 2.20 = 14.8.
    const char* cells[9];
};

struct PrintedHistory : PrintedBackPage {
    void SetUp() override
    {
        // The base fixture adds the lists, so it has to run before the cells and the tag are set
        // below.
        PrintedBackPage::SetUp();
        const HistoryRow rows[] = {
            {{"2019", "30.5", "22.2", "2.00", "15.3", "11.1", ".400", "20.0", "1.8"}},
            {{"(2020)", "32.5", "24.2", "2.20", "14.8", "11.0", ".420", "19.1", "1.7"}},
            {{"2021", "34.5", "26.2", "2.40", "14.4", "10.9", ".440", "18.3", "1.7"}},
            {{"2022", "36.5", "28.2", "2.60", "14.0", "10.8", ".460", "17.7", "1.6"}},
            {{"2023", "38.5", "30.2", "2.80", "13.8", "10.7", ".480", "17.1", "1.5"}},
        };
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 9; ++col)
                form.setCell(QStringLiteral("ssGrid"), r, col, QString::fromLatin1(rows[r].cells[col]));
        state.DontPlot[7] = true;   // row 1, the year in parentheses
        // The tag leaves out one PE only: column 4 of the 2021 row. The year itself stays in.
        form.setCellTag(QStringLiteral("ssGrid"), 2, 4, true);
        set("stAveHighPE", "14.5");
        set("stAveLowPE", "10.9");
        set("stTotalHigh", "172.5");
        set("stAveLowPrice", "26.2");
    }
};

TEST_F(PrintedHistory, ALeftOutYearPrintsItsWholeRowInRedItalicsAndALeftOutPeOnlyThatCell)
{
    print();
    for (const char* t : {"(2020)", "32.5", "24.2", "2.20", "14.8", "11.0", ".420", "19.1", "1.7"}) {
        // The rows stand 11 units apart from 209 on, so row 1 is at 220, row 2 at 231 and row 4 at
        // 253.
        const PrintOp* o = at(QString::fromLatin1(t), 220);
        ASSERT_NE(o, nullptr) << t;
        EXPECT_TRUE(o->italic) << t;
        EXPECT_EQ(o->color, kRed) << t;
    }
    const PrintOp* pe = at(QStringLiteral("14.4"), 231);
    ASSERT_NE(pe, nullptr);
    EXPECT_TRUE(pe->italic);
    EXPECT_EQ(pe->color, kRed);
    // Neighbours of the left-out cell, the low PE among them, must keep the normal style; the mark
    // doesn't spread along the row.
    for (const char* t : {"2021", "34.5", "10.9", ".440"}) {
        const PrintOp* o = at(QString::fromLatin1(t), 231);
        ASSERT_NE(o, nullptr) << t;
        EXPECT_FALSE(o->italic) << t;
        EXPECT_EQ(o->color, kBlack) << t;
    }
    // Right-aligned by the upright width, whole units.
    PrintOp upright = *pe;
    // The cell is drawn in italics but positioned by its upright width, so the expected place is
    // worked out from a copy with the italics taken off.
    upright.italic = false;
    EXPECT_EQ(pe->x1, 300 - std::trunc(widthOf(upright)));
    const PrintOp* low = at(QStringLiteral("26.2"), 231);
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(low->x1, 182 - std::trunc(widthOf(*low)));
    const PrintOp* dividend = at(QStringLiteral(".480"), 253);
    ASSERT_NE(dividend, nullptr);
    // The dividend is checked by a fixed start at 395, not by a right edge and a measured width.
    EXPECT_EQ(dividend->x1, 395);
}

TEST_F(PrintedHistory, TotalsAndAveragesAlignByExactWidthsAndWeightedAveragesCarryTheMark)
{
    print();
    const PrintOp* total = at(QStringLiteral("172.5"), 273);
    ASSERT_NE(total, nullptr);
    // Unlike the yearly cells, the totals and averages are set by their exact width, so the text
    // ends precisely on the edge.
    EXPECT_DOUBLE_EQ(total->x1, 123 - widthOf(*total));
    const PrintOp* lowAve = at(QStringLiteral("26.2"), 285);
    ASSERT_NE(lowAve, nullptr);
    // The average ends at 181, one unit left of the yearly low prices above it, which use 182.
    EXPECT_DOUBLE_EQ(lowAve->x1, 181 - widthOf(*lowAve));
    const PrintOp* high = at(QStringLiteral("14.5"), 285);
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(high->color, kBlack);

    // The visibility of this one field switches both PE averages to the weighted form.
    form.setVisible(QStringLiteral("w1"), true);
    print();
    const PrintOp* weighted = at(QStringLiteral("(w) 14.5"), 285);
    ASSERT_NE(weighted, nullptr);
    EXPECT_EQ(weighted->color, kRed);
    // The mark is part of the measured text, so the number keeps its right edge at 300 and the
    // text grows to the left.
    EXPECT_DOUBLE_EQ(weighted->x1, 300 - widthOf(*weighted));
    const PrintOp* weightedLow = at(QStringLiteral("(w) 10.9"), 285);
    ASSERT_NE(weightedLow, nullptr);
    EXPECT_DOUBLE_EQ(weightedLow->x1, 360 - widthOf(*weightedLow));
    // The average low price isn't a PE and stays black and unmarked.
    EXPECT_EQ(at(QStringLiteral("26.2"), 285)->color, kBlack);
}

// ---------------------------------------------------------------- section 4

TEST_F(PrintedBackPage, TheUsersOwnValuesPrintInRedItalicsAndPushTheLineByTheirItalicWidth)
{
    // The user's own average, red as the evaluation shows it.
    set("efAveHighPE", "18.5");
    form.setTextColor(QStringLiteral("efAveHighPE"), 0xFF0000);
    set("stAveHighPE", "14.5");
    set("efLowEPS", "2.10");
    // The colour must be exactly 0xFF0000 to count as the user's own value. One step off, the
    // value prints upright and black.
    form.setTextColor(QStringLiteral("efLowEPS"), 0xFE0000);   // not exactly red
    print();
    const PrintOp* label = at(QStringLiteral("Ave High PE  "), 368);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->x1, 35);
    // With both averages present, the user's 18.5 is printed here and not the computed 14.5.
    const PrintOp* value = at(QStringLiteral("  18.5  "), 368);
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(value->italic);
    EXPECT_TRUE(value->underline);
    EXPECT_EQ(value->color, kRed);
    EXPECT_EQ(value->x1, 35 + std::trunc(widthOf(*label)));
    const PrintOp* next = at(QStringLiteral("  X  Estimated High Earnings/Share   "), 368);
    ASSERT_NE(next, nullptr);
    // The running offset is cut to whole units after each piece. With widths of 60.7 and 30.6 it
    // becomes 60, then 90 from 90.6, so the next text starts at 35 + 90 = 125. The value's width
    // is measured in italics, as it is drawn.
    EXPECT_EQ(next->x1, 35 + std::trunc(std::trunc(widthOf(*label)) + widthOf(*value)));
    EXPECT_FALSE(next->italic);
    EXPECT_FALSE(next->underline);
    EXPECT_EQ(next->color, kBlack);

    const PrintOp* lowEps = at(QStringLiteral("  2.10  "), 399);
    ASSERT_NE(lowEps, nullptr);
    EXPECT_FALSE(lowEps->italic);
    EXPECT_EQ(lowEps->color, kBlack);
}

TEST_F(PrintedBackPage, AnEmptyDividendSupportPrintsABlankToFillInWhereTheOtherCandidatesEnd)
{
    set("stDivSupport", "(d) Dividend Price Support =");
    set("stAveLow", "(b) Avg. Low Price of Last 5 Years = ");
    set("efAveLowPrice", "26.2");
    print();
    // With no value entered, an underlined run of spaces stands in its place, ending at 313 like
    // the other candidates.
    const PrintOp* blank = at(SP(10), 432);
    ASSERT_NE(blank, nullptr);
    EXPECT_TRUE(blank->underline);
    EXPECT_DOUBLE_EQ(rightEnd(*blank), 313);
    const PrintOp* label = at(QStringLiteral("(d) Dividend Price Support =  $"), 432);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->underline);
    // The blank itself starts at 313 minus its exact width, while the label ends at 313 minus the
    // truncated one. The two can thus overlap by less than a unit.
    EXPECT_DOUBLE_EQ(rightEnd(*label), 313 - std::trunc(widthOf(*blank)));
    // A candidate with a value is one single text, label, dollar sign and number together, aligned
    // as a whole.
    const PrintOp* b = at(QStringLiteral("(b) Avg. Low Price of Last 5 Years =   $26.2"), 410);
    ASSERT_NE(b, nullptr);
    EXPECT_DOUBLE_EQ(rightEnd(*b), 313);

    set("efDivSupport", "  ");   // spaces are a value
    print();
    // Only an empty field brings the underlined blank. Two spaces are printed as the value and
    // move the label left by their width.
    const PrintOp* spaces = at(QStringLiteral("(d) Dividend Price Support =  $  "), 432);
    ASSERT_NE(spaces, nullptr);
    EXPECT_FALSE(spaces->underline);
    EXPECT_DOUBLE_EQ(rightEnd(*spaces), 313);
    EXPECT_EQ(at(SP(10), 432), nullptr);
}

TEST_F(PrintedBackPage, TheSelectedLowPriceFollowsThePageWidth)
{
    set("stSelectedLow", "Selected Estimated Low Price   $");
    set("efLowPrice", "24");
    print();
    const PrintOp* label = at(QStringLiteral("Selected Estimated Low Price   $"), 443);
    ASSERT_NE(label, nullptr);
    // The position is counted from the right side of a page 612 wide, which gives 362, so another
    // page width would move the line.
    EXPECT_EQ(label->x1, 612 - 250);
    const PrintOp* value = at(QStringLiteral("  24  "), 443);
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(value->underline);
    EXPECT_EQ(value->x1, 362 + std::trunc(widthOf(*label)));
}

TEST_F(PrintedBackPage, ZoneLinesTakeTheZoningsLabelsTypedOuterBoundsAndTwoDecimalInnerBounds)
{
    set("efLowPrice", "45");
    set("efHighPrice", "90");
    set("stZoningType", "25-50-25 Zoning");
    // The range from 45 to 90 is 45 wide and a quarter of it is 11.25, so the inner bounds are 45
    // + 11.25 = 56.25 and 90 - 11.25 = 78.75.
    state.BuyZone = 56.25;
    state.HoldZone = 78.75;
    print();
    // The labels follow the state's ZoningType, not the form's zoning text. It isn't set yet, so
    // thirds are printed and the text from the form is left out.
    EXPECT_NE(at(QStringLiteral("Lower 1/3 = "), 490), nullptr);
    EXPECT_NE(at(QStringLiteral("Center 1/3 = "), 501), nullptr);
    EXPECT_NE(at(QStringLiteral("Upper 1/3 = "), 512), nullptr);
    EXPECT_EQ(page.text(QStringLiteral("25-50-25 Zoning")), nullptr);
    // An outer bound is printed as typed, here without decimals, while the inner bounds come from
    // the state's numbers with two.
    const PrintOp* from = at(QStringLiteral("   $45   "), 490);
    ASSERT_NE(from, nullptr);
    EXPECT_EQ(from->x1, 95);
    EXPECT_TRUE(from->underline);
    const PrintOp* to = at(QStringLiteral("   $56.25   "), 490);
    ASSERT_NE(to, nullptr);
    EXPECT_EQ(to->x1, 160);
    // The same inner bound closes the lower zone and opens the centre one, so it appears on both
    // lines.
    EXPECT_NE(at(QStringLiteral("   $56.25   "), 501), nullptr);
    EXPECT_NE(at(QStringLiteral("   $78.75   "), 512), nullptr);
    EXPECT_NE(at(QStringLiteral("   $90   "), 512), nullptr);
    const PrintOp* tag = at(QStringLiteral("    (Hold)"), 501);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->x1, 210);
    EXPECT_FALSE(tag->underline);
    EXPECT_NE(at(QStringLiteral("  To  "), 512), nullptr);

    // This value switches the three labels to quarters and a half, and lets the zoning text appear
    // beside the first line.
    state.ZoningType = QStringLiteral("25");
    print();
    EXPECT_NE(at(QStringLiteral("Lower 1/4 = "), 490), nullptr);
    EXPECT_NE(at(QStringLiteral("Center 1/2 = "), 501), nullptr);
    EXPECT_NE(at(QStringLiteral("Upper 1/4 = "), 512), nullptr);
    const PrintOp* type = at(QStringLiteral("25-50-25 Zoning"), 490);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->x1, 450);
    EXPECT_TRUE(type->bold);
}

TEST_F(PrintedBackPage, TheUpDownRatioIsAFractionWithTheRatioInRedBoldBesideIt)
{
    set("stHighPrice", "91.20");
    set("stCurrentPrice", "42.10");
    set("stLowPrice", "24.00");
    set("stUpDown", "2.7");
    set("stRecommendation", "Buy");
    print();
    const PrintOp* first = at(QStringLiteral("High Price "), 553);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->size, 8);
    EXPECT_EQ(first->x1, 45);
    const PrintOp* high = at(QStringLiteral("  91.20  "), 553);
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(high->size, 9);
    EXPECT_TRUE(high->underline);
    // The offset is cut to whole units after each piece and carried on. Pieces 40.7 and 35.6 wide
    // give 40 and then 75, not 76, so the expected positions have to be worked out in the same
    // steps.
    const int w1 = int(std::trunc(widthOf(*first)));
    EXPECT_EQ(high->x1, 45 + w1);
    const PrintOp* minus = at(QStringLiteral(" - Current Price "), 553);
    ASSERT_NE(minus, nullptr);
    const int w2 = int(std::trunc(w1 + widthOf(*high)));
    EXPECT_EQ(minus->x1, 45 + w2);
    const int w = int(std::trunc(w2 + widthOf(*minus)));
    const PrintOp* equals = at(QStringLiteral(" = "), 558.5);
    ASSERT_NE(equals, nullptr);
    // The equals sign follows the top line's length: 35 + w + 60 is 50 units past its end at 45 +
    // w. The ratio comes 20 units later.
    EXPECT_EQ(equals->x1, 35 + w + 60);
    EXPECT_TRUE(equals->bold);
    const PrintOp* ratio = at(QStringLiteral("2.7"), 558.5);
    ASSERT_NE(ratio, nullptr);
    EXPECT_EQ(ratio->color, kRed);
    EXPECT_EQ(ratio->x1, 35 + w + 80);
    EXPECT_EQ(at(QStringLiteral(" to 1"), 558.5)->color, kBlack);
    EXPECT_EQ(at(QStringLiteral("Buy"), 558.5)->x1, 330);
    EXPECT_NE(at(QStringLiteral("  24.00  "), 569.5), nullptr);
    // The fraction line lies between the top text at 553 and the bottom one at 569.5, and its
    // length is fixed.
    EXPECT_EQ(page.lines(35, 559, 230, 559).size(), 1u);

    // A ratio stored in the record takes the place of the form's 2.7; the form's text is used only
    // while the record has none.
    record.setLine(R::UpDownRatio, QStringLiteral("99.9+"));
    print();
    EXPECT_EQ(at(QStringLiteral("2.7"), 558.5), nullptr);
    ASSERT_NE(at(QStringLiteral("99.9+"), 558.5), nullptr);
    EXPECT_EQ(at(QStringLiteral("99.9+"), 558.5)->color, kRed);
}

// ---------------------------------------------------------------- section 5

TEST_F(PrintedBackPage, YieldTableEndsAtItsColumnEdgesAndBothYieldsTakeTheFirstYieldsColour)
{
    set("stAveYield", "12.5%");
    set("stAveYield1", "3.0%");
    // Only the first yield gets a colour. The second, stAveYield1, has none of its own set here
    // and must still print in red.
    form.setTextColor(QStringLiteral("stAveYield"), 0xFF0000);
    set("st5YrYield", "Ave. 5 Yr. Yield = 1.7%");
    form.setTextColor(QStringLiteral("st5YrYield"), 0x0000FF);
    set("stPAR", "11.7%");
    set("stRtnLabel", "Compounded Annual Return");
    print();
    const PrintOp* par = at(QStringLiteral("12.5%"), 663);
    const PrintOp* tot = at(QStringLiteral("3.0%"), 663);
    ASSERT_NE(par, nullptr);
    ASSERT_NE(tot, nullptr);
    // The two yield columns end at 500 and 550 by exact widths, so texts of different length line
    // up on their last character.
    EXPECT_DOUBLE_EQ(rightEnd(*par), 500);
    EXPECT_DOUBLE_EQ(rightEnd(*tot), 550);
    EXPECT_EQ(par->color, kRed);
    EXPECT_EQ(tot->color, kRed);
    EXPECT_EQ(at(QStringLiteral("Ave. 5 Yr. Yield = 1.7%"), 630)->color, qRgb(0, 0, 255));
    EXPECT_DOUBLE_EQ(rightEnd(*at(QStringLiteral("11.7%"), 687)), 500);
    EXPECT_DOUBLE_EQ(rightEnd(*at(QStringLiteral("Compounded Annual Return"), 687)), 465);
    // The underlined blanks reach four units past the column edges, to 504 and 554.
    const auto blanks = page.find(PrintOp::Text, [](const PrintOp& o) { return o.text == SP(12) && o.y1 == 676; });
    ASSERT_EQ(blanks.size(), 2u);
    EXPECT_TRUE(blanks[0]->underline);
    EXPECT_DOUBLE_EQ(rightEnd(*blanks[0]), 504);
    EXPECT_DOUBLE_EQ(rightEnd(*blanks[1]), 554);
    const PrintOp* title = at(QStringLiteral("5  YIELD ANALYSIS"), 597);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->color, qRgb(0, 0, 255));
    // The section's rule has the same ends as the one under the title of section 2, from 35 to
    // 572.
    EXPECT_EQ(page.lines(35, 602.5, 572, 602.5).size(), 1u);
}

} // namespace
