// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawnline.h"
#include "engine/evaluation/memoryformview.h"
#include "analysis/graph/growthgraph.h"
#include "engine/record/ssgrecord.h"
#include "controls/chart/surface.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Exact colours, compared both with the recorded operations and with pixels of the picture, so
// they have to match the drawing to the last unit.
const QRgb kGreenRgb = qRgb(0, 200, 0);
const QRgb kGreyRgb = qRgb(160, 160, 160);
const QRgb kBlackRgb = qRgb(0, 0, 0);

// A stock whose ten years span sales 120 to 2,500 and EPS 0.45 to 3.10: the axis runs 0.1 to 1K.
struct Graph {
    SSGgraph plot;
    SSGRecord rec;
    MemoryFormView form;
    AnalysisState win;
    GraphSettings app;
    // The recorded drawing operations in the order they were drawn. Several tests rely on that
    // order, for instance to stop at the first filled box or to take the last red line.
    std::vector<GraphOp> ops;
    GraphScale scale;

    Graph(int w = 600, int h = 400)
    {
        win.plotWidth = w;
        win.plotHeight = h;
        // With this setting the values below need four decades, which makes a decade 87.25 pixels
        // high on a canvas of 400. The expected rows in the tests rest on it.
        win.ExtraCycles = -1;
        // The line holds the span, one less than the number of years: 9 stands for ten years of
        // data.
        rec.setLine(SSGRecord::DataYearSpan, "9");
        const double sales[10] = {120, 180, 260, 400, 560, 800, 1100, 1500, 2000, 2500};
        const double pretax[10] = {15, 22, 30, 48, 70, 100, 150, 220, 300, 400};
        const double eps[10] = {0.45, 0.60, 0.80, 1.00, 1.25, 1.55, 1.90, 2.30, 2.70, 3.10};
        const double cash[10] = {0.80, 1.00, 1.30, 1.60, 2.00, 2.40, 2.90, 3.30, 3.80, 4.20};
        // Element 0 is a filler. Years count from 1 to 10 in the series, just as they do in
        // DontPlot.
        plot.Xvalue = {0};
        plot.eYvalue = plot.sYvalue = plot.pYvalue = plot.cYvalue = {0};
        for (int i = 0; i < 10; ++i) {
            plot.Xvalue.push_back(2007 + i);
            plot.sYvalue.push_back(sales[i]);
            plot.pYvalue.push_back(pretax[i]);
            plot.eYvalue.push_back(eps[i]);
            plot.cYvalue.push_back(cash[i]);
        }
    }
    // The same values in all ten years.
    void everyYear(double sales, double pretax, double eps, double cash)
    {
        for (int i = 1; i <= 10; ++i) {
            plot.sYvalue[i] = sales;
            plot.pYvalue[i] = pretax;
            plot.eYvalue[i] = eps;
            plot.cYvalue[i] = cash;
        }
    }
    // Yearly highs and lows, the 52-week range in its fields and record lines, the current price.
    void prices(std::vector<double> highs, std::vector<double> lows, const QString& yearHigh, const QString& yearLow,
                const QString& current)
    {
        plot.YrHighPrice = std::move(highs);
        plot.YrLowPrice = std::move(lows);
        form.setText("efYearHigh", yearHigh);
        form.setText("efYearLow", yearLow);
        rec.setLine(SSGRecord::YearHigh, yearHigh);
        rec.setLine(SSGRecord::YearLow, yearLow);
        rec.setLine(SSGRecord::CurrentPrice, current);
    }
    void draw()
    {
        // Without this a second drawing would be appended to the first and counts of lines would
        // double.
        ops.clear();
        scale = PlotSemiLog(plot, rec, form, win, app, &ops);
    }
    // Returns copies in drawing order, so a result stays usable after another draw(). Segment i of
    // a series can be picked by index.
    std::vector<GraphOp> lines(QRgb colour) const
    {
        std::vector<GraphOp> out;
        for (const GraphOp& op : ops)
            if (op.kind == GraphOp::Line && op.color == colour)
                out.push_back(op);
        return out;
    }
    // Finds the first operation whose text matches in full, so "400" does not find a longer label
    // containing it. The pointer leads into ops and is invalid after the next draw().
    const GraphOp* text(const QString& t) const
    {
        for (const GraphOp& op : ops)
            if (op.kind == GraphOp::Text && op.text == t)
                return &op;
        return nullptr;
    }
    // The direction counts: a line recorded from right to left does not match the same line given
    // from left to right.
    bool hasLine(QRgb colour, int x1, int y1, int x2, int y2) const
    {
        for (const GraphOp& op : lines(colour))
            if (op.x1 == x1 && op.y1 == y1 && op.x2 == x2 && op.y2 == y2)
                return true;
        return false;
    }
};

TEST(GrowthGraphGeometry, YearStepFollowsCanvasWidth)
{
    struct Case {
        int width;
        double xscale, step;
    } cases[] = {{600, 535.0 / 14, 1}, {300, 235.0 / 14, 2}, {100, 2.5, 10}, {795, 730.0 / 14, 1}, {60, -5.0 / 14, 1}, {0, -65.0 / 14, 1}};
    for (const Case& c : cases) {
        Graph g(c.width, 400);
        g.draw();
        EXPECT_DOUBLE_EQ(g.plot.Xscale, c.xscale) << c.width;
        EXPECT_EQ(g.scale.yearStep, c.step) << c.width;
        EXPECT_EQ(g.plot.Xoffset, 30);
        EXPECT_EQ(g.plot.Yoffset, 20);
        EXPECT_EQ(g.plot.Xinset, 35);
        EXPECT_EQ(g.plot.Yinset, 31);
    }
}

TEST(GrowthGraphGeometry, YearsWithDataComeFromLine95ClampedToTenYears)
{
    struct Case {
        QString line95;
        int dataYears;
    } cases[] = {{"9", 10}, {"3", 4}, {"25", 10}, {"-7", 0}, {"NA", 1}};
    for (const Case& c : cases) {
        Graph g;
        g.rec.setLine(SSGRecord::DataYearSpan, c.line95);
        g.draw();
        EXPECT_EQ(g.scale.dataYears, c.dataYears) << c.line95.toStdString();
        EXPECT_EQ(g.rec.line(SSGRecord::DataYearSpan), c.line95);
    }
}

TEST(GrowthGraphGeometry, EmptyLine95IsCountedFromTheEpsColumn)
{
    Graph g;
    g.rec.setLine(SSGRecord::DataYearSpan, "");
    g.form.addList("lbAnnualData", 10, 10);
    // Rows 3 to 9 are filled and the stored span is 6, one less than these seven rows, so the "NA"
    // in row 5 does not shorten it.
    for (int r = 3; r <= 9; ++r)
        g.form.setCell("lbAnnualData", r, 3, r == 5 ? "NA" : "1.00");
    g.draw();
    EXPECT_EQ(g.rec.line(SSGRecord::DataYearSpan), "6");
    // Seven years ending with year 10 begin at year 4, three steps right of the axis: 30 +
    // round(114.6) = 145.
    EXPECT_EQ(g.scale.dataYears, 7);
    // The first drawn year is 4: the sales line starts there.
    EXPECT_EQ(g.lines(g.app.sColor.rgb()).front().x1, 30 + int(std::round(3 * 535.0 / 14)));
}

TEST(GrowthGraphGeometry, ScaleFactorsDefaultOnlyWhenZero)
{
    Graph g;
    g.draw();
    EXPECT_EQ(g.win.sScaleFactor, 100);
    EXPECT_EQ(g.win.pScaleFactor, 10);
    EXPECT_EQ(g.win.cScaleFactor, 1);
    // Factors that are already set must survive the drawing; the defaults of 100, 10 and 1 replace
    // zeros.
    Graph h;
    h.win.sScaleFactor = 1000;
    h.win.pScaleFactor = 1;
    h.win.cScaleFactor = 10;
    h.draw();
    EXPECT_EQ(h.win.sScaleFactor, 1000);
    EXPECT_EQ(h.win.pScaleFactor, 1);
    EXPECT_EQ(h.win.cScaleFactor, 10);
    EXPECT_EQ(h.plot.offScrGraph.size(), QSize(600, 400));
}

TEST(GrowthGraphGeometry, EmptyDataAndNoCanvasDrawWithoutFault)
{
    SSGgraph plot; // no year arrays at all
    SSGRecord rec;
    MemoryFormView form;
    AnalysisState win;
    win.ExtraCycles = -1;
    GraphSettings app;
    app.PlotCashFlow = true;
    form.setText("EstEPSGrowth", "10");
    // A growth of -100 % multiplies sales by zero, and a logarithmic axis has no place for zero.
    // Together with the missing years and canvas size this tries the guards against infinite
    // heights.
    form.setText("EstSalesGrowth", "-100");
    std::vector<GraphOp> ops;
    const GraphScale s = PlotSemiLog(plot, rec, form, win, app, &ops);
    EXPECT_EQ(s.dataYears, 0);
    EXPECT_EQ(rec.line(SSGRecord::DataYearSpan), "-1");
    // At least one decade has to remain, because the height of a decade is a division by this
    // number.
    EXPECT_GE(s.cycles, 1);
    EXPECT_FALSE(plot.offScrGraph.isNull());
    // An infinite or undefined height turned into an integer would give a wild coordinate; the
    // bound of 2 to the 20th catches that.
    for (const GraphOp& op : ops)
        EXPECT_TRUE(std::abs(op.x1) <= (1 << 20) && std::abs(op.y1) <= (1 << 20) && std::abs(op.x2) <= (1 << 20) &&
                    std::abs(op.y2) <= (1 << 20));
    EXPECT_EQ(rec.line(SSGRecord::ProjEPS), ".00");
}

TEST(GrowthGraphGeometry, TwoDrawingsGiveTwoEqualPictures)
{
    Graph g;
    g.draw();
    // Holding this image keeps the first picture's memory in use. Different addresses after the
    // second drawing show that it painted into an image of its own and did not alter one that
    // somebody still holds.
    const QImage first = g.plot.offScrGraph;
    g.draw();
    EXPECT_NE(first.constBits(), g.plot.offScrGraph.constBits());
    EXPECT_EQ(first, g.plot.offScrGraph);
}

TEST(GrowthGraphRange, CyclesFollowTheValuesAndExtraCycles)
{
    struct Case {
        int extra, cycles;
    } cases[] = {{-1, 4}, {0, 5}, {1, 6}, {-2, 3}};
    for (const Case& c : cases) {
        Graph g;
        g.win.ExtraCycles = c.extra;
        g.draw();
        EXPECT_EQ(g.scale.lowCycle, -1);
        EXPECT_EQ(g.scale.cycles, c.cycles);
        // 349 is the plot's height: 400 less 20 above and 31 below.
        EXPECT_DOUBLE_EQ(g.scale.cycleHeight, 349.0 / c.cycles);
    }
}

TEST(GrowthGraphRange, ExactPowersOfTenUseTheGraphLogarithm)
{
    Graph g;
    // Sales of 1000 are placed at 10 and the EPS at 0.1, both exact powers of ten. An EPS of
    // exactly 0.1 puts the bottom one decade lower, at -2, where the 0.45 of the usual data gives
    // -1.
    g.everyYear(1000, 0, 0.1, 0);
    g.draw();
    EXPECT_EQ(g.scale.lowCycle, -2);
    EXPECT_EQ(g.scale.cycles, 4 + 2 - 1);
}

TEST(GrowthGraphRange, DegenerateRangesKeepOneFiniteCycle)
{
    // Every year a loss and no sales; one and two decades eaten by ExtraCycles.
    Graph losses;
    losses.everyYear(0, -3, -1, -0.5);
    losses.draw();
    EXPECT_GE(losses.scale.cycles, 1);
    EXPECT_TRUE(std::isfinite(losses.scale.cycleHeight));
    EXPECT_GT(losses.scale.cycleHeight, 0);

    Graph narrow;
    // Sales are placed at 0.05 beside an EPS of 1.2, and ExtraCycles takes one decade away. The
    // count must stop at 1, never at 0.
    narrow.everyYear(5, 0, 1.2, 1.2);
    narrow.draw();
    EXPECT_EQ(narrow.scale.cycles, 1);
    for (const GraphOp& op : narrow.ops) {
        EXPECT_LE(std::abs(op.y1), 1 << 20);
        EXPECT_LE(std::abs(op.y2), 1 << 20);
    }
    // The losses sit on the bottom edge, never at an infinite height.
    for (const GraphOp& op : losses.lines(losses.app.eColor.rgb()))
        EXPECT_EQ(op.y2, 369);
}

TEST(GrowthGraphRange, LossesInEveryYearStillShowSalesAndPrices)
{
    // A company that lost money every year: the bottom of the axis comes from the sales and
    // prices shown, and the losses lie on the bottom line.
    for (int extra : {-2, -1, 0, 1}) {
        Graph g;
        g.win.ExtraCycles = extra;
        for (int i = 1; i <= 10; ++i) {
            g.plot.pYvalue[i] = -20.0 * i;
            g.plot.eYvalue[i] = -0.15 * i;
            g.plot.cYvalue[i] = -0.1;
        }
        g.prices({0, 9, 12, 16, 20, 24, 30, 36, 44, 50, 58}, {0, 4, 6, 8, 11, 14, 18, 22, 27, 31, 35}, "", "", "");
        g.draw();
        const int top = g.plot.Yoffset, bottom = 400 - g.plot.Yinset;
        // The test's own version of the axis: the decades between v and the bottom decade times
        // the height of a decade, counted up from the bottom edge. Larger values give smaller
        // rows.
        const auto y = [&](double v) {
            return bottom - int(std::round((std::log10(v) - g.scale.lowCycle) * g.scale.cycleHeight));
        };
        for (int i = 1; i <= 10; ++i) {
            // Sales are placed after division by their factor, 100 here by default, while prices
            // are placed as they are.
            const double placed = g.plot.sYvalue[i] / 100;
            EXPECT_GE(y(placed), top) << "sales of year " << i << " extra " << extra;
            EXPECT_LE(y(placed), bottom) << "sales of year " << i << " extra " << extra;
            for (double price : {g.plot.YrHighPrice[i], g.plot.YrLowPrice[i]}) {
                EXPECT_GE(y(price), top) << "price " << price << " extra " << extra;
                EXPECT_LE(y(price), bottom) << "price " << price << " extra " << extra;
            }
        }
        // The sales line is drawn inside the picture.
        int salesPixels = 0;
        for (int py = top; py <= bottom; ++py)
            for (int px = g.plot.Xoffset; px < 600 - g.plot.Xinset; ++px)
                salesPixels += g.plot.offScrGraph.pixel(px, py) == g.app.sColor.rgb();
        EXPECT_GT(salesPixels, 100) << extra;
        // The losses on the bottom line.
        for (const GraphOp& op : g.lines(g.app.eColor.rgb()))
            EXPECT_EQ(op.y2, bottom) << extra;
    }
}

TEST(GrowthGraphLabels, LabelsOfSeriesEndingTogetherDoNotOverlap)
{
    // Sales of 1,900 and a pretax profit of 218 end a tenth of a decade apart.
    Graph g;
    // With their factors these are placed at 19 and 21.8, only about 5 pixels apart at 87.25
    // pixels a decade. Labels put at fixed distances from their points would therefore overlap.
    g.plot.sYvalue[10] = 1900;
    g.plot.pYvalue[10] = 218;
    g.plot.eYvalue[10] = 2.05;
    g.draw();
    const QFontMetricsF fm(chartsurface::font("Arial", 12, false), &g.plot.offScrGraph);
    std::vector<QRectF> boxes;
    for (const char* t : {"1900", "218", "2.05"}) {
        const GraphOp* op = g.text(t);
        ASSERT_NE(op, nullptr) << t;
        // The recorded position is the left end of the baseline, so the text's box is measured at
        // the origin and then moved there.
        boxes.push_back(fm.boundingRect(QString::fromLatin1(t)).translated(op->x1, op->y1));
    }
    for (size_t a = 0; a < boxes.size(); ++a)
        for (size_t b = a + 1; b < boxes.size(); ++b)
            EXPECT_FALSE(boxes[a].intersects(boxes[b])) << a << " and " << b;
}

TEST(GrowthGraphGrid, ValueGridlineRowsAt600By400)
{
    Graph g;
    g.draw();
    std::vector<int> rows, starts;
    std::set<int> blackRows;
    for (const GraphOp& op : g.ops) {
        if (op.kind == GraphOp::FillRect)
            break; // the value grid is drawn before the year stage's box
        // Keeps horizontal lines that end on the right edge, 600 - 35 = 565, and so leaves out the
        // ticks and the sloping lines.
        if (op.kind != GraphOp::Line || op.y1 != op.y2 || op.x2 != 565)
            continue;
        // Compares addresses, not contents: op has to be a reference into g.ops, since a copy
        // would never match.
        if (&op == &g.ops[1])
            continue; // the year axis
        rows.push_back(op.y1);
        starts.push_back(op.x1);
        if (op.color == kBlackRgb)
            blackRows.insert(op.y1);
        else
            EXPECT_EQ(op.color, kGreyRgb);
    }
    // Rows from the bottom up, nine to a decade. The line for 0.2 lies log10(2) * 87.25 = 26
    // pixels above 369, at 343, and the line for 1 is at 282.
    const std::vector<int> expected = {369, 343, 327, 316, 308, 301, 295, 290, 286, 282, 255, 240, 229,
                                       221, 214, 208, 203, 198, 194, 168, 153, 142, 134, 127, 121, 116,
                                       111, 107, 81,  66,  55,  46,  39,  34,  28,  24,  20};
    ASSERT_EQ(rows, expected);
    // The results box covers rows 20 to 175 on the left, so lines above row 175 begin at its right
    // edge, 259, instead of at the axis.
    for (size_t k = 0; k < rows.size(); ++k)
        EXPECT_EQ(starts[k], rows[k] < 175 ? 259 : 30) << rows[k];
    EXPECT_EQ(blackRows, (std::set<int>{369, 20}));
    int ticks = 0;
    for (const GraphOp& op : g.ops)
        if (op.kind == GraphOp::Line && op.x1 == 27 && op.x2 == 30 && op.y1 == op.y2)
            ++ticks;
    // Four decades of nine ticks and one more for the top edge.
    EXPECT_EQ(ticks, 37);
    // Pixels: a grey row right of the box, white inside the box above its bottom frame.
    EXPECT_EQ(g.plot.offScrGraph.pixel(400, 255), kGreyRgb);
    EXPECT_EQ(g.plot.offScrGraph.pixel(100, 168), qRgb(255, 255, 255));
}

TEST(GrowthGraphGrid, ValueLabelsRightAlignedAtEachDecade)
{
    Graph g;
    g.draw();
    const QString texts[5] = {"0.1", "1", "10", "100", "1K"};
    const int rows[5] = {369, 282, 194, 107, 20};
    const QFontMetricsF fm(chartsurface::font("Arial", 10, false), &g.plot.offScrGraph);
    for (int j = 0; j < 5; ++j) {
        const GraphOp* op = g.text(texts[j]);
        ASSERT_NE(op, nullptr) << j;
        EXPECT_EQ(op->y1, rows[j] + 4);
        // Right aligned: the text ends 4 pixels left of the axis, clear of the 3-pixel tick. Its
        // baseline lies 4 pixels under the gridline, which centres the figure roughly on it.
        EXPECT_EQ(op->x1, int(30 - (fm.horizontalAdvance(texts[j]) + 4)));
        EXPECT_EQ(op->textSize, 10);
    }
}

TEST(GrowthGraphGrid, DecadeLabelTexts)
{
    // From 1000 on the label counts in thousands with a K. There is no larger unit, so a million
    // reads 1000K.
    const std::pair<int, const char*> cases[] = {{-4, "0.0001"}, {-2, "0.01"}, {-1, "0.1"}, {0, "1"},
                                                 {2, "100"},     {3, "1K"},    {6, "1000K"}, {7, "10000K"}};
    for (const auto& [k, text] : cases)
        EXPECT_EQ(decadeLabel(k), QString(text)) << k;
}

TEST(GrowthGraphYears, LabelsGreenLineAndBoxAt600By400)
{
    Graph g;
    // Years count from 1 and gridlines from 0, so this is gridline 2, whose label goes into
    // brackets and turns red.
    g.win.DontPlot[3] = true;
    g.draw();
    const double step = 535.0 / 14;
    const QFontMetricsF fm(chartsurface::font("Arial", 10, false), &g.plot.offScrGraph);
    for (int i = 0; i <= 14; ++i) {
        const QString year = QString::number(2008 + i);
        const QString text = i == 2 ? "(" + year + ")" : year;
        const GraphOp* op = g.text(text);
        ASSERT_NE(op, nullptr) << i;
        EXPECT_EQ(op->color, i == 2 ? qRgb(210, 0, 0) : kBlackRgb);
        EXPECT_EQ(op->y1, 369 + 2 + int(std::ceil(fm.height())));
        const int x = 30 + int(std::round(i * step));
        // The label is centred on its gridline, one pixel to the right of the exact middle. The
        // brackets widen the text, so the width is measured with them.
        EXPECT_EQ(op->x1, x - (int(std::round(fm.horizontalAdvance(text) / 2)) - 1)) << i;
    }
    // The last fiscal year's gridline (index 9) is green and two pixels wide.
    const int x9 = 30 + int(std::round(9 * step));
    EXPECT_TRUE(g.hasLine(kGreenRgb, x9, 369, x9, 20));
    EXPECT_EQ(g.lines(kGreenRgb).front().penWidth, 2);
    EXPECT_EQ(g.plot.offScrGraph.pixel(x9, 300), kGreenRgb);
    // The last gridline lies on the right edge.
    EXPECT_TRUE(g.hasLine(kGreyRgb, 565, 369, 565, 20));
    // Gridlines 1 to 6 stop at the box; the box spans the axis to gridline 6.
    const int x6 = 30 + int(std::round(6 * step));
    EXPECT_EQ(x6, 259);
    EXPECT_TRUE(g.hasLine(kGreyRgb, x6, 369, x6, 175));
    bool filled = false, framed = false;
    for (const GraphOp& op : g.ops) {
        // A rectangle is recorded with width and height in x2 and y2: 230 by 156 from (30, 20)
        // covers columns 30 to 259. A later white fill or black frame would overwrite the flag, so
        // the box has to be the last of its kind.
        if (op.kind == GraphOp::FillRect && op.color == qRgb(255, 255, 255))
            filled = op.x1 == 30 && op.y1 == 20 && op.x2 == 230 && op.y2 == 156;
        if (op.kind == GraphOp::Rect && op.color == kBlackRgb)
            framed = op.x1 == 30 && op.y1 == 20 && op.x2 == 230 && op.y2 == 156;
    }
    EXPECT_TRUE(filled);
    EXPECT_TRUE(framed);
    EXPECT_EQ(g.plot.offScrGraph.pixel(30 + 229, 100), kBlackRgb);
}

TEST(GrowthGraphYears, LeftOutMarkNamesTheYearDrawnOnANarrowCanvas)
{
    Graph g(300, 400);
    g.win.DontPlot[3] = true; // the third year, labelled on gridline 1 when every second year shows
    g.draw();
    EXPECT_EQ(g.scale.yearStep, 2);
    EXPECT_NE(g.text("(2010)"), nullptr);
    // Gridline 1 stands for year 3 here. Taking the gridline's number for the year's number would
    // bracket 2012 or 2009 instead of 2010.
    EXPECT_EQ(g.text("(2012)"), nullptr);
    EXPECT_EQ(g.text("(2009)"), nullptr);
    // The last fiscal year is nine years after the first, an odd distance, so with a step of two
    // no gridline falls on it and none is green.
    EXPECT_TRUE(g.lines(kGreenRgb).empty());
}

TEST(GrowthGraphRuler, RisesFollowCycleHeight)
{
    Graph g(600, 451); // cycleHeight 100
    g.draw();
    ASSERT_DOUBLE_EQ(g.scale.cycleHeight, 100);
    // Each line rises by 14 years of growth at its rate: 14 * log10(1.05) * 100 = 29.7, so 30
    // pixels for 5 %, and 58 for 10 %.
    const int rises[6] = {30, 58, 85, 111, 136, 160};
    const char* labels[6] = {"5%", "10%", "15%", "20%", "25%", "30%"};
    const int bottom = 451 - 31;
    for (int k = 0; k < 6; ++k) {
        EXPECT_TRUE(g.hasLine(qRgb(147, 126, 175), 30, bottom, 565, bottom - rises[k])) << k;
        const GraphOp* op = g.text(labels[k]);
        ASSERT_NE(op, nullptr);
        // One pixel right of the plot's edge at 565, in the row where the line ends.
        EXPECT_EQ(op->x1, 566);
        EXPECT_EQ(op->y1, bottom - rises[k]);
    }
}

// Canvas 625 x 451: 40 pixels a year, 100 pixels a decade, bottom decade 0.1, bottom edge 420.
struct WorkedExample : Graph {
    // (625 - 65) / 14 = 40 and (451 - 51) / 4 = 100. Year 5 stands at x = 190. Its EPS of 2.5 lies
    // (0.398 + 1) * 100 = 140 pixels above 420, at 280; its sales of 2500, placed at 25, lie one
    // decade higher, at 180.
    WorkedExample() : Graph(625, 451) { plot.eYvalue[5] = 2.5, plot.sYvalue[5] = 2500; }
};

TEST(GrowthGraphSeries, PointsOfTheWorkedExample)
{
    WorkedExample g;
    g.draw();
    ASSERT_DOUBLE_EQ(g.plot.Xscale, 40);
    ASSERT_DOUBLE_EQ(g.scale.cycleHeight, 100);
    EXPECT_TRUE(g.hasLine(g.app.eColor.rgb(), 30 + 120, 420 - int(std::round((std::log10(1.0) + 1) * 100)), 190, 280));
    EXPECT_TRUE(g.hasLine(g.app.sColor.rgb(), 150, 420 - int(std::round((std::log10(4.0) + 1) * 100)), 190, 180));
    const auto eps = g.lines(g.app.eColor.rgb());
    // Ten points make nine segments; segment i runs from year i + 1 to year i + 2, which later
    // tests use to pick one.
    EXPECT_EQ(eps.size(), 9u);
    EXPECT_EQ(eps.front().penHeight, 3);
}

TEST(GrowthGraphSeries, LossesSitOnTheBottomEdgeWithThinSegments)
{
    WorkedExample g;
    g.plot.eYvalue[5] = -0.40;
    g.draw();
    const auto eps = g.lines(g.app.eColor.rgb());
    // Into year 5: thin, ending a fifth of a year left; out of it: from 0.4 of a year right.
    EXPECT_EQ(eps[3].x2, 182);
    EXPECT_EQ(eps[3].y2, 420);
    EXPECT_EQ(eps[3].penHeight, 1);
    EXPECT_EQ(eps[4].x1, 206);
    EXPECT_EQ(eps[4].y1, 420);
    EXPECT_EQ(eps[4].penHeight, 3);
    // With year 5 the first plotted year the line starts a fifth of a year right of it.
    WorkedExample f;
    f.plot.eYvalue[5] = -0.40;
    // Leaving out years 1 to 4 makes the loss the start of the line, so there is no segment into
    // it. The start is then 190 + 8 = 198.
    for (int i = 1; i <= 4; ++i)
        f.win.DontPlot[i] = true;
    f.draw();
    const auto first = f.lines(f.app.eColor.rgb());
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front().x1, 198);
    EXPECT_EQ(first.front().y1, 420);
}

TEST(GrowthGraphSeries, LeftOutYearIsBridgedAndCashFlowFollowsItsSetting)
{
    WorkedExample g;
    g.win.DontPlot[5] = true;
    // This flag concerns the cash flow alone: sales lose year 5 and keep 8 segments, while the
    // cash flow loses years 5 and 7 and keeps 7.
    g.win.cashDontPlot[7] = true;
    g.app.PlotCashFlow = true;
    g.draw();
    const auto sales = g.lines(g.app.sColor.rgb());
    ASSERT_EQ(sales.size(), 8u);
    // The gap is bridged by one straight segment from year 4 at 150 to year 6 at 230.
    EXPECT_EQ(sales[3].x1, 150);
    EXPECT_EQ(sales[3].x2, 230);
    const auto cash = g.lines(g.app.cColor.rgb());
    ASSERT_EQ(cash.size(), 7u);
    g.app.PlotCashFlow = false;
    g.draw();
    EXPECT_TRUE(g.lines(g.app.cColor.rgb()).empty());
}

TEST(GrowthGraphLabels, ValueLabelsBesideTheLastPoints)
{
    WorkedExample g; // year 10: sales 2500, pretax 400, EPS 3.10, cash 4.20
    g.app.PlotCashFlow = true;
    g.draw();
    // Year 10 is nine steps of 40 pixels from the axis, at 390. Each label has its own distance
    // from its point, so that series ending close together start out with their labels apart.
    const int x10 = 30 + 360;
    const GraphOp* sales = g.text("2500");
    ASSERT_NE(sales, nullptr);
    EXPECT_EQ(sales->x1, x10 + 12);
    // The point lies (log10(25) + 1) * 100 = 240 pixels above 420, at 180, and the label's
    // baseline 12 pixels higher, at 168.
    EXPECT_EQ(sales->y1, 420 - int(std::round((std::log10(25.0) + 1) * 100)) - 12);
    EXPECT_EQ(sales->textSize, 12);
    const GraphOp* pretax = g.text("400");
    ASSERT_NE(pretax, nullptr);
    EXPECT_EQ(pretax->x1, x10 + 14);
    EXPECT_EQ(pretax->y1, 420 - int(std::round((std::log10(40.0) + 1) * 100)) - 12);
    const GraphOp* eps = g.text("3.10");
    ASSERT_NE(eps, nullptr);
    EXPECT_EQ(eps->x1, x10 + 20);
    EXPECT_EQ(eps->y1, 420 - int(std::round((std::log10(3.1) + 1) * 100)) - 25);
    const GraphOp* cash = g.text("4.20");
    ASSERT_NE(cash, nullptr);
    // The cash flow's label stands left of its point, away from the other three on the right.
    EXPECT_EQ(cash->x1, x10 - 24);
}

TEST(GrowthGraphLabels, NamedLabelsForLossesAndNegativeCashFlow)
{
    WorkedExample g;
    g.plot.pYvalue[10] = -12;
    g.plot.eYvalue[10] = -0.5;
    g.win.PretaxPlotSymbol = "N";
    g.draw();
    // Their places by the rule, 36 and 10 above the bottom edge, lie in the ruler's fan near
    // its foot: they stand clear of it, in the plot, one above the other.
    const GraphOp* pretax = g.text("-12  Net Income");
    ASSERT_NE(pretax, nullptr);
    // A loss in the last year is drawn a fifth of a year to the left, 8 of the 40 pixels, so its
    // label counts from 30 + 352 and not from 390.
    EXPECT_EQ(pretax->x1, 30 + 352 + 14);
    EXPECT_LE(pretax->y1, 420);
    const GraphOp* eps = g.text("-.50  EPS");
    ASSERT_NE(eps, nullptr);
    EXPECT_EQ(eps->x1, 30 + 352 + 20); // beside the shifted loss point
    EXPECT_LE(eps->y1, 420);
    EXPECT_GE(std::abs(eps->y1 - pretax->y1), 14);

    WorkedExample c;
    c.plot.cYvalue[10] = -1;
    c.app.PlotCashFlow = true;
    c.draw();
    EXPECT_NE(c.text("-1.00  Cash Flow"), nullptr);
    // text() compares whole labels, so this shows that the bare figures are not used for the other
    // series either once the cash flow is negative.
    EXPECT_EQ(c.text("400"), nullptr);
    EXPECT_EQ(c.text("3.10"), nullptr);
}

TEST(GrowthGraphQuarters, QuarterlyEpsContinuesTheLine)
{
    WorkedExample g;
    g.win.plotqtrs = true;
    g.win.numQtrs = 3;
    // Quarters count from 1 behind a filler, and 0 means no result: the second quarter is missing
    // here.
    g.win.QTRdata = {0, 3.2, 0, 3.5, 0};
    g.draw();
    const auto eps = g.lines(g.app.eColor.rgb());
    ASSERT_EQ(eps.size(), 9u + 2u);
    const int x10 = 30 + 360;
    const int y10 = 420 - int(std::round((std::log10(3.1) + 1) * 100));
    EXPECT_EQ(eps[9].x1, x10);
    EXPECT_EQ(eps[9].y1, y10);
    // A quarter is a fourth of a year, 10 of the 40 pixels, so the third quarter stands at x10 +
    // 30.
    EXPECT_EQ(eps[9].x2, x10 + 10);
    EXPECT_EQ(eps[10].x1, x10 + 10); // the empty second quarter is bridged
    EXPECT_EQ(eps[10].x2, x10 + 30);
    int letters = 0;
    for (const GraphOp& op : g.ops)
        if (op.kind == GraphOp::Text && op.text == "e" && op.x1 > x10)
            ++letters;
    EXPECT_EQ(letters, 2);

    WorkedExample left;
    left.win.plotqtrs = true;
    left.win.numQtrs = 1;
    left.win.QTRdata = {0, 3.2, 0, 0, 0};
    left.win.DontPlot[10] = true;
    left.draw();
    // Leaving out year 10 takes its segment away and also the one to the first quarter, since
    // there is no last point to start from. The quarter still gets its letter.
    EXPECT_EQ(left.lines(left.app.eColor.rgb()).size(), 8u);
    const GraphOp* mark = nullptr;
    // The letter begins 3 pixels left of its point, which centres it there.
    for (const GraphOp& op : left.ops)
        if (op.kind == GraphOp::Text && op.text == "e" && op.x1 == x10 + 10 - 3)
            mark = &op;
    EXPECT_NE(mark, nullptr);
}

TEST(GrowthGraphMarks, LettersOnEveryYearWithData)
{
    Graph g;
    // A negative pretax figure gets no letter, so nine are left. The left-out year 2 keeps its
    // letters, which is why EPS and sales still count ten.
    g.plot.pYvalue[4] = -3;
    g.win.DontPlot[2] = true;
    g.win.PretaxPlotSymbol = "N";
    g.form.setText("stPretax", "p - Pretax Income");
    g.draw();
    // Captures g by reference, so it counts in whatever drawing was made last.
    auto count = [&](const char* letter) {
        int n = 0;
        for (const GraphOp& op : g.ops)
            n += op.kind == GraphOp::Text && op.text == letter;
        return n;
    };
    EXPECT_EQ(count("e"), 10);
    EXPECT_EQ(count("s"), 10);
    EXPECT_EQ(count("n"), 9);
    EXPECT_EQ(count("p"), 0);
    EXPECT_EQ(count("c"), 0);
    // The symbol decides the letter in the graph and the caption on the form together; the drawing
    // rewrites the caption, and goes back to the other one when the symbol changes.
    EXPECT_EQ(g.form.text("stPretax"), "n - Net Income");
    g.win.PretaxPlotSymbol = "P";
    g.draw();
    EXPECT_EQ(g.form.text("stPretax"), "p - Pretax Income");
}

TEST(GrowthGraphPrices, YearlyBarsFiftyTwoWeekBarAndCurrentPrice)
{
    WorkedExample g;
    g.prices({0, 10, 12, 0, 15, 18, 20, 25, 30, 35, 40}, {0, 6, 7, 8, 0, 11, 13, 16, 20, 24, 28}, "45", "30", "38");
    g.draw();
    int stems = 0;
    for (const GraphOp& op : g.lines(kBlackRgb))
        if (op.x1 == op.x2 && op.penWidth == 2)
            ++stems;
    EXPECT_EQ(stems, 8 + 1); // years 3 and 4 lack a price
    auto y = [](double v) { return 420 - int(std::round((std::log10(v) + 1) * 100)); };
    // The 52-week bar stands one year step right of year 10: 390 + 40 = 430.
    const int xc = 30 + 400;
    EXPECT_TRUE(g.hasLine(kBlackRgb, xc, y(30), xc, y(45)));
    EXPECT_TRUE(g.hasLine(kBlackRgb, xc - 2, y(45), xc + 2, y(45)));
    bool dot = false;
    for (const GraphOp& op : g.ops)
        if (op.kind == GraphOp::FillOval)
            dot = op.x1 == xc - 2 && op.y1 == y(38) - 2 && op.x2 == 6 && op.color == qRgb(255, 0, 0);
    EXPECT_TRUE(dot);
    EXPECT_EQ(g.plot.offScrGraph.pixel(xc, y(38)), qRgb(255, 0, 0));

    // The record still holds 30, so the bar's disappearance shows that the drawing goes by the
    // form's field.
    g.form.setText("efYearLow", "");
    g.draw();
    EXPECT_FALSE(g.hasLine(kBlackRgb, xc, y(30), xc, y(45)));
}

// The recent quarterly results filled in, on a canvas of the given size.
struct QuarterBox : Graph {
    QuarterBox(int w, int h, const char* latestEps = ".76", const char* latestSales = "500.00") : Graph(w, h)
    {
        form.addList("lbLastQuarter", 3, 2);
        // Column 0 holds EPS and column 1 sales. The third row is the change between the two above
        // it: 500.00 / 436.20 is 14.63 % more.
        const char* cells[3][2] = {{latestEps, latestSales}, {".70", "436.20"}, {"NMF (P)", "14.63%"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c)
                form.setCell("lbLastQuarter", r, c, cells[r][c]);
        form.setText("efQtrEnds", "12/31/2017");
    }
    // Blanks the six cells and keeps the date, so that two drawings can differ in the figures
    // alone.
    void empty()
    {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c)
                form.setCell("lbLastQuarter", r, c, "");
    }
    // The box's right edge: year gridline 6.
    int boxRight() const { return plot.Xoffset + int(std::round(6 * scale.stepPixels)); }
};

// Takes black text together with its darker smoothed edges. The grey of the gridlines, 160, and
// the coloured lines with a strong channel stay out.
bool dark(QRgb p) { return qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100; }

TEST(GrowthGraphQuarterBox, FiguresStandRightAlignedOnTheirUnderlines)
{
    QuarterBox g(530, 527);
    g.draw();
    ASSERT_NE(g.text("Recent Quarterly Results"), nullptr);
    ASSERT_NE(g.text("Latest Quarter: 12/31/2017"), nullptr);
    const GraphOp* row = g.text("Latest Quarter");
    ASSERT_NE(row, nullptr);
    const QFontMetricsF fm(chartsurface::font("Arial", row->textSize, false), &g.plot.offScrGraph);
    // Right end of a text, from its recorded start and its width in the row's font; -1 if the text
    // was not drawn.
    const auto end = [&](const char* t) {
        const GraphOp* op = g.text(t);
        return op ? op->x1 + fm.horizontalAdvance(t) : -1.0;
    };
    EXPECT_NEAR(end("500.00"), end("436.20"), 1.0);
    EXPECT_NEAR(end(".76"), end(".70"), 1.0);
    // Each figure lies over its own underline, one pixel under its baseline.
    for (const char* t : {"500.00", ".76", "436.20", "NMF (P)", "14.63%"}) {
        const GraphOp* op = g.text(t);
        ASSERT_NE(op, nullptr) << t;
        bool under = false;
        for (const GraphOp& l : g.lines(kBlackRgb))
            under = under || (l.y1 == op->y1 + 1 && l.y2 == l.y1 && l.x1 <= op->x1 && l.x2 >= end(t) - 1);
        EXPECT_TRUE(under) << t;
    }
}

TEST(GrowthGraphQuarterBox, NothingOfTheTableLiesRightOfTheBox)
{
    // The window's canvas at the design size and at a large window, with and without the
    // projected growth lines whose pen the table inherits.
    struct Case {
        int w, h;
        const char* growth;
    } cases[] = {{530, 527, ""}, {530, 527, "12"}, {900, 780, ""}, {900, 780, "12"}, {600, 400, "12"}};
    QuarterBox design(530, 527);
    design.draw();
    const int designSize = design.text("Latest Quarter")->textSize;
    for (const Case& c : cases) {
        // Long figures, the likeliest to run over the box's right edge.
        QuarterBox g(c.w, c.h, "-12.76", "12,500.00");
        // Flat series low on the axis keep their marks and lines away from the band looked at.
        g.everyYear(120, 15, 0.5, 0.8);
        g.form.setText("EstEPSGrowth", c.growth);
        g.draw();
        const QImage& img = g.plot.offScrGraph;
        const int right = g.boxRight();
        int outside = 0;
        // Looks at the rows inside the frame and at a strip of up to 80 columns just right of the
        // box. Dark ink there could come from an underline or a figure that is too long.
        for (int y = g.plot.Yoffset + 1; y < g.plot.Yoffset + 156; ++y)
            for (int x = right + 1; x < std::min(img.width(), right + 80); ++x)
                outside += dark(img.pixel(x, y));
        EXPECT_EQ(outside, 0) << c.w << "x" << c.h << " growth " << c.growth;
        // A wider graph gets a larger table.
        if (c.w == 900)
            EXPECT_GT(g.text("Latest Quarter")->textSize, designSize);
    }
}

TEST(GrowthGraphQuarterBox, UnderlinesAreHairlinesClearOfTheFigures)
{
    for (const char* growth : {"", "12"}) {
        QuarterBox with(530, 527);
        with.form.setText("EstEPSGrowth", growth);
        with.draw();
        // The same drawing without figures: the lines remain, so subtracting it from the first
        // picture leaves the ink of the figures alone.
        QuarterBox without(530, 527);
        without.form.setText("EstEPSGrowth", growth);
        without.empty();
        without.draw();
        const QImage& a = with.plot.offScrGraph;
        const QImage& b = without.plot.offScrGraph;
        for (const char* figure : {".76", "500.00"}) {
            const GraphOp* op = with.text(figure);
            ASSERT_NE(op, nullptr) << figure;
            // The figure's ink: what its text adds to the picture near its baseline.
            int x0 = a.width(), x1 = -1, inkBottom = -1;
            for (int y = op->y1 - 14; y <= op->y1 + 6; ++y)
                for (int x = op->x1; x < op->x1 + 60 && x < a.width(); ++x)
                    if (dark(a.pixel(x, y)) && !dark(b.pixel(x, y))) {
                        x0 = std::min(x0, x);
                        x1 = std::max(x1, x);
                        inkBottom = std::max(inkBottom, y);
                    }
            ASSERT_GE(x1, x0) << figure;
            // The underline: rows dark all along under the figure.
            std::vector<int> underline;
            for (int y = op->y1 - 14; y <= op->y1 + 6; ++y) {
                bool full = true;
                // Read from the picture without figures, where letters cannot make a row look
                // broken or full.
                for (int x = x0; x <= x1; ++x)
                    full = full && dark(b.pixel(x, y));
                if (full)
                    underline.push_back(y);
            }
            // Exactly one full row, with and without growth lines: a thick pen left over from
            // those lines would give several.
            ASSERT_EQ(underline.size(), 1u) << figure << " growth " << growth;
            // At least one clear row has to lie between the figure's lowest ink and its underline.
            EXPECT_GT(underline.front(), inkBottom + 1) << figure << " growth " << growth;
        }
    }
}

TEST(GrowthGraphRefresh, FullAndReducedCopiesIntoTheBackdrop)
{
    Graph g;
    g.draw();
    QImage backdrop(600, 400, QImage::Format_RGB32);
    backdrop.fill(Qt::black);
    int plotRepaints = 0, smallRepaints = 0;
    const QRect reduced = RefreshCanv(backdrop, g.plot.offScrGraph, 0, 0, 600, 400,
                                      {QSize(600, 400), QSize(150, 100), QSize(200, 150)},
                                      [&] { ++plotRepaints; }, [&] { ++smallRepaints; });
    // The scale is 1.2 times the smaller ratio of 150 / 600 and 100 / 400, so 0.3, and the copy is
    // 180 by 120. The corner is (200 - 150 * 0.3) / 2 = 77.5, cut to 77, and (150 - 100 * 0.3) / 2
    // = 60.
    EXPECT_EQ(reduced, QRect(77, 60, 180, 120));
    EXPECT_EQ(plotRepaints, 1);
    EXPECT_EQ(smallRepaints, 1);
    EXPECT_EQ(backdrop.pixel(400, 300), g.plot.offScrGraph.pixel(400, 300)); // outside the reduced copy

    const QRect narrow = RefreshCanv(backdrop, g.plot.offScrGraph, 0, 0, 600, 400,
                                     {QSize(600, 400), QSize(120, 100), QSize(50, 150)}, {}, {});
    // Here the width is the tighter side: 1.2 * 120 / 600 = 0.24, which makes the copy 144 by 96.
    // Empty callbacks are allowed.
    EXPECT_EQ(narrow.topLeft(), QPoint(int((50 - 120 * 0.24) / 2), int((150 - 100 * 0.24) / 2)));
    EXPECT_EQ(narrow.size(), QSize(144, 96));
    // A plot canvas without size: no reduced copy, no infinite scale.
    EXPECT_TRUE(RefreshCanv(backdrop, g.plot.offScrGraph, 0, 0, 600, 400, {QSize(0, 0), QSize(150, 100), QSize(200, 150)},
                            {}, {})
                    .isEmpty());
}

// EPS growing 10 % and sales 20 % a year in the four latest years.
struct FitExample : Graph {
    FitExample()
    {
        // A span of 3 means four years, which are the last four places of the series, indices 7 to
        // 10.
        rec.setLine(SSGRecord::DataYearSpan, "3");
        // Exact powers of 1.1, like the sales with 1.2, so a straight line in the logarithm fits
        // without error. That makes 10.00 and 1.00 exact expectations.
        const double eps[4] = {1.00, 1.10, 1.21, 1.331};
        const double sales[4] = {1000, 1200, 1440, 1728};
        for (int k = 0; k < 4; ++k) {
            plot.eYvalue[7 + k] = eps[k];
            plot.sYvalue[7 + k] = sales[k];
        }
    }
};

TEST(GrowthGraphFits, GrowthAndRSquaredAreStoredAndShown)
{
    FitExample g;
    g.form.setVisible("stEPSr2", false);
    g.draw();
    EXPECT_EQ(g.rec.line(SSGRecord::HistoricalEPSGrowth), "10.00");
    EXPECT_EQ(g.rec.line(SSGRecord::EPSGrowthR2), "1.00");
    EXPECT_EQ(g.rec.line(SSGRecord::HistoricalSalesGrowth), "20.00");
    EXPECT_EQ(g.rec.line(SSGRecord::SalesGrowthR2), "1.00");
    EXPECT_EQ(g.form.text("HistoricalEPS"), "(3) Historical EPS Growth = 10.00%");
    EXPECT_EQ(g.form.text("stEPSr2"), "EPS Growth R^2 = 1.00");
    EXPECT_TRUE(g.form.visible("stEPSr2"));
    EXPECT_EQ(g.form.text("HistoricalSales"), "(1) Historical Sales Growth = 20.00%");
    EXPECT_EQ(g.form.text("stSalesR2"), "Sales Growth R^2 = 1.00");
    // Trend lines run from the first year of the graph (or the bottom edge) to the last.
    const auto eps = g.lines(qRgb(220, 0, 0));
    ASSERT_EQ(eps.size(), 1u);
    const double ch = 349.0 / 4;
    EXPECT_EQ(eps[0].x2, 30 + int(std::round(9 * 535.0 / 14)));
    EXPECT_EQ(eps[0].y2, 369 - int(std::round((std::log10(1.331) + 1) * ch)));
    // The trend is carried back nine years beyond the fitted data: 0.124 - 9 * 0.0414 = -0.248.
    // This is above the bottom decade -1, so the line starts on the axis at that height and is not
    // cut at the bottom edge.
    const double L1 = std::log10(1.331) - 9 * std::log10(1.1); // the fit carried back to the first year
    EXPECT_EQ(eps[0].x1, 30);
    EXPECT_EQ(eps[0].y1, 369 - int(std::round((L1 + 1) * ch)));
}

TEST(GrowthGraphFits, LeftOutYearAndLossesInTheFit)
{
    FitExample g;
    g.plot.eYvalue[8] = 99; // left out below, so it cannot disturb the fit
    g.win.DontPlot[8] = true;
    g.draw();
    EXPECT_EQ(g.rec.line(SSGRecord::HistoricalEPSGrowth), "10.00");
    EXPECT_EQ(g.rec.line(SSGRecord::EPSGrowthR2), "1.00");

    // A zero EPS counts as 0.10, like a loss; a year without sales stays out of the sales fit.
    FitExample z;
    z.plot.eYvalue[7] = 0;
    // The three sales left still grow by 20 % a year, with a gap of two years between the first
    // two. The rate stays 20.00 because the fit goes by the years' places, not by the number of
    // points.
    z.plot.sYvalue[8] = 0;
    FitExample n;
    n.plot.eYvalue[7] = -5;
    z.draw();
    n.draw();
    EXPECT_EQ(z.rec.line(SSGRecord::HistoricalEPSGrowth), n.rec.line(SSGRecord::HistoricalEPSGrowth));
    EXPECT_EQ(z.rec.line(SSGRecord::HistoricalSalesGrowth), "20.00");
}

TEST(GrowthGraphFits, TooFewYearsGiveZero)
{
    Graph g;
    // A span of 0 is a single year, and one point has no slope; the lines get .00 instead of an
    // undefined value.
    g.rec.setLine(SSGRecord::DataYearSpan, "0");
    g.draw();
    EXPECT_EQ(g.rec.line(SSGRecord::HistoricalEPSGrowth), ".00");
    EXPECT_EQ(g.rec.line(SSGRecord::EPSGrowthR2), ".00");
}

// type is the projection basis and numQtrs the number of quarters at hand. line141 is the
// projected EPS as stored; lastyear and lasteps are the point the projection starts from, with
// lastyear counted in years from 1.
struct ProjectionCase {
    int type, numQtrs;
    bool leaveOutLatest;
    QString line141;
    float lastyear;
    double lasteps;
};

TEST(GrowthGraphProjection, EpsProjectionForEachBasis)
{
    // The target is year 15, so the exponent is 15 minus the starting year: from year 9 it is 6,
    // and from the second quarter, at 10.5, it is 4.5. Basis 3 takes the latest quarter's 2.20 but
    // starts it at year 10.
    const ProjectionCase cases[] = {
        {0, 0, false, "3.22", 10, 2.00},                               // 2 x 1.1^5
        {0, 0, true, "3.19", 9, 1.80},                                 // 1.8 x 1.1^6
        {1, 2, false, "3.07", 10.5, 2.00},                             // 2 x 1.1^4.5 from the second quarter
        {1, 0, false, "3.22", 10, 2.00},                               // no quarter: last year
        {3, 3, false, "3.54", 10, 2.20},                               // 2.2 x 1.1^5
        {2, 0, false, "2.14", 10, 1.331},                              // trend end 1.331 x 1.1^5
    };
    for (const ProjectionCase& c : cases) {
        FitExample g;
        g.plot.eYvalue[9] = 1.80;
        // Basis 2 starts from the end of the trend line, so it needs the undisturbed series 1.21,
        // 1.331. The others get 1.80 and 2.00, which the trend would not hit.
        g.plot.eYvalue[10] = c.type == 2 ? 1.331 : 2.00;
        if (c.type == 2)
            g.plot.eYvalue[9] = 1.21;
        g.win.ProjectionType = c.type;
        g.win.numQtrs = c.numQtrs;
        g.win.QTRdata = {0, 1.9, 2.00, 2.20, 0};
        g.win.DontPlot[10] = c.leaveOutLatest;
        g.form.setText("EstEPSGrowth", "10");
        g.draw();
        const std::string what = std::to_string(c.type) + "/" + std::to_string(c.numQtrs);
        EXPECT_EQ(g.rec.line(SSGRecord::ProjEPS), c.line141) << what;
        // The window keeps the projection as rounded for the record, not the unrounded product.
        EXPECT_FLOAT_EQ(g.win.ProjEPS, g.rec.value(SSGRecord::ProjEPS)) << what;
        EXPECT_FLOAT_EQ(g.win.lastyearnumplotted, c.lastyear) << what;
        EXPECT_NEAR(g.win.lastepsplotted, c.lasteps, 1e-9) << what;
        const GraphOp* label = g.text(c.line141);
        ASSERT_NE(label, nullptr) << what;
        EXPECT_EQ(label->color, qRgb(255, 0, 0));
        EXPECT_EQ(label->textSize, 14);
        const auto red = g.lines(qRgb(255, 0, 0));
        ASSERT_FALSE(red.empty());
        // The sales trend line has the same red, so the projection is taken as the last red line
        // drawn.
        const GraphOp& line = red.back();
        EXPECT_EQ(line.x2, 565) << what; // five years after the last fiscal year
        EXPECT_EQ(line.penHeight, 4);
        // Beside its line's end, moved no further than clear of the ruler's lines there.
        EXPECT_NEAR(label->y1, line.y2 - 5, 25) << what;
        // Year 1 stands on the axis, hence the minus one; a start of 10.5 falls between two
        // gridlines.
        const int startX = 30 + int(std::round((c.lastyear - 1) * 535.0 / 14));
        EXPECT_EQ(line.x1, startX) << what;
    }
}

TEST(GrowthGraphProjection, SalesProjectionAndEmptyRates)
{
    Graph g;
    // A word that the drawing would not write itself: with the EPS rate empty the line must stay
    // untouched.
    g.rec.setLine(SSGRecord::ProjEPS, "keep");
    g.plot.sYvalue[10] = 1234.52;
    g.form.setText("EstSalesGrowth", "0");
    g.draw();
    EXPECT_EQ(g.rec.line(SSGRecord::ProjEPS), "keep");
    // At 0 % the projection equals the latest sales. The label is rounded to one decimal, while
    // ProjSales keeps the full 1234.52 and does not depend on the factor used for placing it.
    EXPECT_NE(g.text("1234.5"), nullptr);
    EXPECT_DOUBLE_EQ(g.win.ProjSales, 1234.52);
    g.win.sScaleFactor = 1000;
    g.draw();
    EXPECT_DOUBLE_EQ(g.win.ProjSales, 1234.52);

    Graph none;
    none.win.ProjSales = 7;
    none.draw();
    EXPECT_TRUE(none.lines(qRgb(255, 0, 0)).size() == 1u); // the sales trend line only
    // With no sales rate the earlier projection is left as it was and not reset to zero.
    EXPECT_EQ(none.win.ProjSales, 7);
}

TEST(GrowthGraphProjection, DottedSettingDrawsGaps)
{
    Graph g;
    // A rate of 0 keeps the projection level, so its dots and gaps can be counted along a single
    // row of pixels.
    g.form.setText("EstEPSGrowth", "0");
    g.app.UseDottedLine = true;
    g.draw();
    const GraphOp line = g.lines(qRgb(255, 0, 0)).back();
    EXPECT_EQ(line.y1, line.y2);
    int red = 0;
    for (int x = line.x1 + 2; x < line.x2 - 2; ++x)
        red += g.plot.offScrGraph.pixel(x, line.y1) == qRgb(255, 0, 0);
    EXPECT_GT(red, 0);
    // At most six tenths of the length may be red; a solid line would fill nearly the whole row.
    EXPECT_LT(red, (line.x2 - line.x1) * 6 / 10);
}

// Text boxes of the labels a drawing wrote in `sizes`, from the recorded texts; the quarterly
// results table is left out.
std::vector<std::pair<QString, QRectF>> labelBoxes(const Graph& g, std::initializer_list<int> sizes)
{
    std::vector<std::pair<QString, QRectF>> out;
    // The table's area, from the plot's corner to year gridline 6 and 156 pixels high.
    const QRect box(g.plot.Xoffset, g.plot.Yoffset, int(std::round(6 * g.plot.Xscale)) + 1, 156);
    for (const GraphOp& op : g.ops)
        if (op.kind == GraphOp::Text && std::find(sizes.begin(), sizes.end(), op.textSize) != sizes.end()
            && op.text.size() > 1 && !box.contains(op.x1, op.y1) && op.x1 > g.plot.Xoffset
            && op.y1 < g.win.plotHeight - g.plot.Yinset) {   // the axes' own labels left out
            const QFontMetricsF fm(chartsurface::font("Arial", op.textSize, false), &g.plot.offScrGraph);
            // y1 is the baseline, so the box begins one ascent above it. The text goes along for
            // use in failure messages.
            out.emplace_back(op.text, QRectF(op.x1, op.y1 - fm.ascent(), fm.horizontalAdvance(op.text), fm.ascent() + fm.descent()));
        }
    return out;
}

// The longest run of black pixels down column x between rows top and bottom.
int blackRun(const QImage& image, int x, int top, int bottom)
{
    int best = 0, run = 0;
    for (int y = top; y <= bottom; ++y) {
        // A pixel of any other shade sets the count back to zero, so separate letters under one
        // another do not add up to a bar.
        run = qGray(image.pixel(x, y)) < 60 ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

TEST(GrowthGraphRender, FixtureStockBoxShowsOnlyItsTable)
{
    // Prices of a few dollars under a small axis and the pretax line at its own scale run
    // through the top left corner, where the quarterly results stand.
    Graph g(795, 600);
    g.app.PlotCashFlow = true;
    // Set by hand, so the default of 10 does not replace it; the pretax line then lies a decade
    // higher, in the box's corner.
    g.win.pScaleFactor = 1;
    g.form.setText("EstEPSGrowth", "12");
    g.form.setText("EstSalesGrowth", "10");
    g.win.plotqtrs = true;
    g.win.numQtrs = 2;
    g.win.QTRdata = {0, 3.2, 3.35, 0, 0};
    g.prices({0, 400, 520, 610, 700, 820, 900, 950, 900, 800, 700}, {0, 90, 120, 160, 200, 240, 300, 350, 300, 280, 250},
             "62", "44", "55");
    const char* cells[3][2] = {{".85", "812.40"}, {".70", "700.00"}, {"21.43%", "16.06%"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            g.form.setCell("lbLastQuarter", r, c, cells[r][c]);
    g.form.setText("efQtrEnds", "06/30/2017");
    g.draw();
    const QImage& image = g.plot.offScrGraph;
    const int boxRight = g.plot.Xoffset + int(std::round(6 * g.plot.Xscale));
    // Leaves out the frame itself, which is drawn in black in rows 0 and 155 of the box.
    const QRect inside(QPoint(g.plot.Xoffset + 1, g.plot.Yoffset + 1), QPoint(boxRight - 1, g.plot.Yoffset + 154));
    int series = 0, ink = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            series += p == g.app.pColor.rgb() || p == g.app.sColor.rgb() || p == g.app.eColor.rgb();
            ink += qGray(p) < 128;
        }
    EXPECT_EQ(series, 0);
    // Makes sure the table is there: an empty white box would pass the check on the series colours
    // as well.
    EXPECT_GT(ink, 300);   // the table's texts and underlines
    // No price bar crosses the box: a bar is a tall black run, the table's letters are short.
    for (int i = 2; i <= 6; ++i) {
        const int x = g.plot.Xoffset + int(std::round((i - 1) * g.plot.Xscale));
        EXPECT_LT(blackRun(image, x, inside.top(), inside.bottom()), 20) << "year " << i;
    }
}

TEST(GrowthGraphLabels, NoLabelCoversAnotherWhateverTheProjection)
{
    // A cyclical stock whose latest sales and pretax profit end together, projected at every
    // rate up to 60 %: value labels, projection labels and ruler labels stay apart.
    for (int rate = 0; rate <= 60; rate += 2) {
        Graph g(795, 600);
        // Placed at 125.2 and 128.3, so the two points almost coincide and their labels compete
        // for the same place.
        g.plot.sYvalue[10] = 12520;
        g.plot.pYvalue[10] = 1283;
        g.plot.eYvalue[10] = 4.38;
        g.form.setText("EstEPSGrowth", QString::number(rate));
        g.form.setText("EstSalesGrowth", QString::number(rate / 2));
        g.draw();
        const auto boxes = labelBoxes(g, {10, 12, 14});
        for (size_t a = 0; a < boxes.size(); ++a)
            for (size_t b = a + 1; b < boxes.size(); ++b)
                EXPECT_FALSE(boxes[a].second.adjusted(-1, -1, 1, 1).intersects(boxes[b].second))
                    << "rate " << rate << ": " << boxes[a].first.toStdString() << " and " << boxes[b].first.toStdString();
    }
}

TEST(GrowthGraphGrid, LargeScaleLabelsStandWholeInThePicture)
{
    // Sales in the tens of billions with Graph Scale + four times: the axis reaches 10000K.
    Graph g(795, 600);
    g.everyYear(40000, 4000, 2, 2);
    g.win.ExtraCycles = 3;
    g.draw();
    ASSERT_NE(g.text("10000K"), nullptr);
    const QFontMetricsF fm(chartsurface::font("Arial", 10, false), &g.plot.offScrGraph);
    for (const GraphOp& op : g.ops)
        if (op.kind == GraphOp::Text && op.text.endsWith('K')) {
            EXPECT_GE(op.x1, 1) << op.text.toStdString();
            // The labels must end before the ticks, which begin 3 pixels left of the axis. The
            // offset is read from the plot and not assumed to be 30, as long labels may need more
            // room.
            EXPECT_LE(op.x1 + fm.horizontalAdvance(op.text), g.plot.Xoffset - 3) << op.text.toStdString();
        }
    // The picture's left columns hold the labels' ink, not a cut: the first column is the frame.
    int ink = 0;
    for (int y = 0; y < g.plot.offScrGraph.height(); ++y)
        ink += qGray(g.plot.offScrGraph.pixel(1, y)) < 100;
    // Dark pixels in column 1 would mean that a label reaches into the frame and may have lost its
    // first character.
    EXPECT_EQ(ink, 0);
}

TEST(GrowthGraphMarks, PointsOutsideThePlotDrawNoLetter)
{
    // Pretax at scale 1000 falls far under the bottom edge, where the year labels stand.
    Graph g(795, 600);
    // Pretax profits of 15 to 400 are placed at 0.015 to 0.4 with this factor.
    g.win.pScaleFactor = 1000;
    g.draw();
    const int bottom = 600 - g.plot.Yinset;
    for (const GraphOp& op : g.ops)
        if (op.kind == GraphOp::Text && op.text.size() == 1)
            EXPECT_LE(op.y1, bottom + 3) << op.text.toStdString();
    // Nothing of the pretax colour under the bottom edge.
    int under = 0;
    for (int y = bottom + 2; y < 600; ++y)
        for (int x = 0; x < 795; ++x)
            under += g.plot.offScrGraph.pixel(x, y) == g.app.pColor.rgb();
    EXPECT_EQ(under, 0);
}

} // namespace


TEST(GrowthGraphLabels, ValueLabelsKeepClearOfPriceBarsAndProjectionLines)
{
    // The latest sales, divided by their factor, stand where the 52-week bar and the current
    // price do; projected at every rate up to 60 %, the lines sweep across the labels' places.
    int moved = 0;
    for (int rate = 0; rate <= 60; rate += 4) {
        Graph g(600, 400);
        // The bar from 18 to 34 and the dot at 25 are chosen around the sales label: sales of 2500
        // are placed at exactly 25.
        g.prices({0, 10, 12, 13, 15, 18, 20, 22, 24, 26, 28}, {0, 6, 7, 8, 9, 11, 13, 15, 17, 19, 21}, "34", "18", "25");
        g.form.setText("EstEPSGrowth", QString::number(rate));
        g.form.setText("EstSalesGrowth", QString::number(rate / 2));
        g.draw();
        std::vector<GraphOp> obstacles;
        std::vector<QRectF> dots;
        for (const GraphOp& op : g.ops) {
            if (op.kind == GraphOp::Line && op.color == kBlackRgb && op.penWidth == 2)
                obstacles.push_back(op);   // price bars and their ticks
            // The pen height of 4 tells the projection lines from the red trend line of the sales.
            if (op.kind == GraphOp::Line && op.color == qRgb(255, 0, 0) && op.penHeight == 4)
                obstacles.push_back(op);   // projection lines
            if (op.kind == GraphOp::FillOval)
                dots.push_back(QRectF(op.x1, op.y1, op.x2, op.y2));
        }
        // The value labels, and the projected values at the lines' ends, their own lines too.
        std::vector<const GraphOp*> labels;
        for (const char* t : {"2500", "400", "3.10"}) {
            labels.push_back(g.text(QString::fromLatin1(t)));
            ASSERT_NE(labels.back(), nullptr) << t;
        }
        for (const GraphOp& op : g.ops)
            if (op.kind == GraphOp::Text && op.color == qRgb(255, 0, 0) && op.textSize == 14)
                labels.push_back(&op);
        // Three values and two projections. An estimate of 0 counts as given, so both projected
        // labels exist at rate 0 too.
        ASSERT_EQ(labels.size(), 5u);
        for (const GraphOp* label : labels) {
            const std::string t = label->text.toStdString();
            const QFontMetricsF fm(chartsurface::font("Arial", label->textSize, false), &g.plot.offScrGraph);
            const QRectF box(label->x1, label->y1 - fm.ascent(), fm.horizontalAdvance(label->text), fm.ascent() + fm.descent());
            for (const GraphOp& o : obstacles)
                EXPECT_FALSE(crosses(o, box)) << "rate " << rate << ": " << t << " crossed by the line from (" << o.x1 << ","
                                              << o.y1 << ") to (" << o.x2 << "," << o.y2 << ")";
            for (const QRectF& d : dots)
                EXPECT_FALSE(d.intersects(box)) << "rate " << rate << ": " << t << " under the current price";
        }
        // The lambda is called on the spot and gives the row the label would have if nothing were
        // in its way. Each drawing in which the label stands elsewhere adds one.
        moved += g.text("2500")->y1 != [&] {
            // Where the label stands by the rule: 12 above the sales point, 12 right of the EPS point.
            return g.win.plotHeight - g.plot.Yinset - int(std::round((std::log10(25.0) - g.scale.lowCycle) * g.scale.cycleHeight)) - 12;
        }();
    }
    // If the label had not moved in any drawing, the checks above would have passed without trying
    // the avoidance at all.
    EXPECT_GT(moved, 0) << "the bar should stand where the sales label does";
}

TEST(GrowthGraphPrices, NothingOfABarIsDrawnLeftOfTheAxis)
{
    // The first year's bar stands on the value axis, clear of the year's marks: its left half
    // and its ticks would lie over the axis's ticks.
    Graph g(600, 400);
    g.prices({0, 8, 12, 13, 15, 18, 20, 22, 24, 26, 28}, {0, 3, 7, 8, 9, 11, 13, 15, 17, 19, 21}, "", "", "");
    g.draw();
    const int x = g.plot.Xoffset;
    const auto y = [&](double v) {
        return g.win.plotHeight - g.plot.Yinset - int(std::round((std::log10(v) - g.scale.lowCycle) * g.scale.cycleHeight));
    };
    ASSERT_TRUE(g.hasLine(kBlackRgb, x, y(3), x, y(8)));
    std::set<int> ticks;   // the rows of the axis's own ticks
    // These rows have black ink left of the axis anyway and are left out of the count below.
    for (const GraphOp& op : g.lines(kBlackRgb))
        if (op.y1 == op.y2 && op.x1 == x - 3 && op.x2 == x)
            ticks.insert(op.y1);
    int ink = 0;
    // One row beyond each end of the bar, so that the end ticks are covered as well.
    for (int row = y(8) - 1; row <= y(3) + 1; ++row)
        for (int left = x - 3; left < x; ++left)
            ink += !ticks.count(row) && qGray(g.plot.offScrGraph.pixel(left, row)) < 100;
    EXPECT_EQ(ink, 0);
}

TEST(GrowthGraphGrid, ThePlotStartsThirtyPixelsInWhenItsLabelsFit)
{
    // A penny stock: the axis reaches down to 0.001, whose label fits left of an axis 30
    // pixels in, one pixel clear of the picture's frame.
    Graph g(795, 600);
    // With their factors the sales are placed at 0.03 and the pretax profit at 0.02; the EPS of
    // 0.004 is the lowest value and brings the bottom decade down to -3.
    g.everyYear(3, 0.2, 0.004, 0.006);
    g.draw();
    ASSERT_EQ(g.scale.lowCycle, -3);
    ASSERT_NE(g.text("0.001"), nullptr);
    EXPECT_EQ(g.plot.Xoffset, 30);
    const QFontMetricsF fm(chartsurface::font("Arial", 10, false), &g.plot.offScrGraph);
    for (const GraphOp& op : g.ops)
        if (op.kind == GraphOp::Text && op.x1 < g.plot.Xoffset && (op.text.startsWith(QLatin1Char('0')) || op.text == "1")) {
            EXPECT_GE(op.x1, 1) << op.text.toStdString();
            // The longest label, 0.001, has to fit between the frame and the ticks, so 26 pixels
            // are enough for it at this offset.
            EXPECT_LE(op.x1 + fm.horizontalAdvance(op.text), g.plot.Xoffset - 3) << op.text.toStdString();
        }
    // The first year's label centred on the axis, as on any other graph.
    const GraphOp* year = g.text(QStringLiteral("2008"));
    ASSERT_NE(year, nullptr);
    EXPECT_EQ(year->x1, 30 - (int(std::round(fm.horizontalAdvance("2008") / 2)) - 1));
}

TEST(GrowthGraphLabels, LabelsKeepClearOfTheRulersLinesAndLabels)
{
    // Penny figures and a steady stock whose values end among the ruler's fan, on every
    // projection basis and at falling and rising estimates: no ruler line runs through a value
    // or projected value, in the recorded drawing or in the picture's pixels.
    const QRgb ruler = qRgb(147, 126, 175);
    int drawings = 0, rulerLines = 0;
    // Five scales, four rates and four bases make 80 drawings. The small scales bring the points
    // down to where the ruler's lines are still close together.
    for (const double scale : {0.01, 0.013, 0.017, 1.0, 1.3})
        for (const int rate : {-3, 0, 5, 12})
            for (int basis = 0; basis <= 3; ++basis) {
                Graph g(795, 600);
                for (int i = 1; i <= 10; ++i) {
                    g.plot.eYvalue[size_t(i)] = 2.4 * scale * std::pow(1.04, i);
                    g.plot.sYvalue[size_t(i)] = 300 * scale * std::pow(1.05, i);
                    g.plot.pYvalue[size_t(i)] = 40 * scale * std::pow(1.05, i);
                    g.plot.cYvalue[size_t(i)] = 3.1 * scale * std::pow(1.04, i);
                }
                g.app.PlotCashFlow = true;
                g.win.ProjectionType = basis;
                g.win.plotqtrs = true;
                g.win.numQtrs = 2;
                // Bases 1 and 3 start from these quarters; without them they would repeat basis 0.
                g.win.QTRdata = {0, 0.7 * scale, 0.75 * scale, 0, 0};
                g.form.setText("EstEPSGrowth", QString::number(rate));
                g.form.setText("EstSalesGrowth", QString::number(rate + 2));
                g.draw();
                ++drawings;
                const std::string when = "scale " + std::to_string(scale) + ", rate " + std::to_string(rate) + ", basis "
                                         + std::to_string(basis);
                std::vector<GraphOp> fan;
                // Lines and labels of the ruler share one colour and are told apart by the kind of
                // operation.
                std::vector<QRectF> rulerLabels;
                for (const GraphOp& op : g.ops) {
                    if (op.kind == GraphOp::Line && op.color == ruler)
                        fan.push_back(op);
                    if (op.kind == GraphOp::Text && op.color == ruler) {
                        const QFontMetricsF fm(chartsurface::font("Arial", op.textSize, false), &g.plot.offScrGraph);
                        rulerLabels.push_back(QRectF(op.x1, op.y1 - fm.ascent(), fm.horizontalAdvance(op.text), fm.ascent() + fm.descent()));
                    }
                }
                rulerLines = int(fan.size());
                for (const GraphOp& op : g.ops) {
                    // Black text of size 12 with more than one character is a series value; single
                    // characters are the points' letters.
                    const bool value = op.kind == GraphOp::Text && op.textSize == 12 && op.color == kBlackRgb && op.text.size() > 1;
                    const bool projected = op.kind == GraphOp::Text && op.textSize == 14 && op.color == qRgb(255, 0, 0);
                    if (!value && !projected)
                        continue;
                    const QFontMetricsF fm(chartsurface::font("Arial", op.textSize, false), &g.plot.offScrGraph);
                    const QRectF box(op.x1, op.y1 - fm.ascent(), fm.horizontalAdvance(op.text), fm.ascent() + fm.descent());
                    for (const GraphOp& line : fan)
                        EXPECT_FALSE(crosses(line, box)) << when << ": \"" << op.text.toStdString() << "\" on the ruler line to ("
                                                         << line.x2 << "," << line.y2 << ")";
                    for (const QRectF& r : rulerLabels)
                        EXPECT_FALSE(r.intersects(box)) << when << ": \"" << op.text.toStdString() << "\" on a ruler label";
                    // The box above uses the font's full height, while this one fits the ink
                    // closely, so ruler pixels are looked for just where the characters are.
                    const QRect ink = fm.tightBoundingRect(op.text).toAlignedRect().translated(op.x1, op.y1);
                    int rulerPixels = 0;
                    // Clamped to the picture, because reading a pixel outside an image is not
                    // valid in Qt.
                    for (int y = std::max(0, ink.top()); y <= std::min(g.plot.offScrGraph.height() - 1, ink.bottom()); ++y)
                        for (int x = std::max(0, ink.left()); x <= std::min(g.plot.offScrGraph.width() - 1, ink.right()); ++x)
                            rulerPixels += g.plot.offScrGraph.pixel(x, y) == ruler;
                    EXPECT_EQ(rulerPixels, 0) << when << ": the ruler shows through \"" << op.text.toStdString() << "\"";
                }
            }
    EXPECT_EQ(drawings, 80);
    // Taken from the last drawing. If the ruler's colour changed, fan would be empty and the
    // checks would pass for nothing; the six lines from 5 % to 30 % show that they were found.
    EXPECT_EQ(rulerLines, 6);
}
