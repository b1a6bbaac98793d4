// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/chart/graphcanvas.h"

#include "recording_device.h"
#include "controls/elastic/elasticwindow.h"

#include <QLabel>

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// An axis colour just off the default black lets the tests pick the axis strokes out of the
// recorded lines.
const QColor kAxis(1, 2, 3);
const QColor kLabel(4, 5, 6);

DataSetPtr series(const QString& name, const QColor& c, const std::vector<std::pair<double, double>>& pts)
{
    auto s = std::make_shared<DataSet>(name, c);
    for (auto [x, y] : pts)
        s->addValue(x, y);
    return s;
}

DataSetPtr ramp(const QString& name, int n, double y0 = 0, double dy = 1, const QColor& c = Qt::blue)
{
    // Point i is (i, y0 + dy * i), so four points from 3 in steps of 2 have the values 3, 5, 7 and
    // 9.
    auto s = std::make_shared<DataSet>(name, c);
    for (int i = 0; i < n; ++i)
        s->addValue(i, y0 + dy * i);
    return s;
}

// Records every full drawSet call: the scale handed down and the longest-series flag.
class SpyCanvas : public GraphCanvas {
public:
    struct Call { QString name; double ymin, ymax, xmin, xmax; int count; bool longest; };
    std::vector<Call> calls;
    using GraphCanvas::drawSet;
    void drawSet(const DataSet& s, QPainter& g, double ymin, double ymax, double xmin, double xmax, int count,
                 bool longest) override
    {
        // The call is noted and then passed on, so the chart is still drawn in full. The using
        // declaration above keeps the shorter drawSet visible, which this override would otherwise
        // hide.
        calls.push_back({s.name(), ymin, ymax, xmin, xmax, count, longest});
        GraphCanvas::drawSet(s, g, ymin, ymax, xmin, xmax, count, longest);
    }
};

void record(GraphCanvas& c, RecordingDevice& dev)
{
    // The painter ends on return, so callers read the recording after the paint is complete.
    QPainter g(&dev);
    c.repaint(g);
}

// ---------- mapping ----------

TEST(GraphCanvasMapping, ValuesToPixels)
{
    GraphCanvas c;
    // The fields are the axis, the value, the length in pixels, the range and the pixel of the
    // range's low end. Rows are counted downwards, so mapy subtracts where mapx adds.
    struct Case { bool y; float v; int len; float lo, hi; int origin; int expect; };
    // Fractions are dropped from the finished position, not from the offset: value 2 in 0 to 8
    // over 179 pixels gives 219 - 44.75 = 174.25, so 174; cutting the offset to 44 first would
    // give 175. Results are held within ten million either way, but 3e38 times 100 no longer fits
    // a float, and that case falls back to its origin, 7.
    const std::vector<Case> cases = {
        {false, 5, 100, 0, 10, 20, 70},  {true, 5, 100, 0, 10, 120, 70},
        {false, 2.5f, 100, 0, 3, 0, 83}, {false, -1, 100, 0, 4, 10, -15},
        {true, -1, 100, 0, 4, 10, 35},
        // the worked layout: 0..8 over 179 pixels from row 219, 0..4 over 282 from column 97
        {true, 0, 179, 0, 8, 219, 219},  {true, 2, 179, 0, 8, 219, 174}, {true, 4, 179, 0, 8, 219, 129},
        {true, 6, 179, 0, 8, 219, 84},   {true, 8, 179, 0, 8, 219, 40},
        {false, 0, 282, 0, 4, 97, 97},   {false, 1, 282, 0, 4, 97, 167}, {false, 2, 282, 0, 4, 97, 238},
        {false, 3, 282, 0, 4, 97, 308},  {false, 4, 282, 0, 4, 97, 379},
        // a range without width, and values that are not numbers, stay at the origin
        {false, 3, 100, 5, 5, 40, 40},   {true, 3, 100, 0, 0, 40, 40},
        {false, NAN, 100, 0, 10, 40, 40}, {true, INFINITY, 100, 0, 10, 40, 40},
        {false, 1, 100, -INFINITY, 10, 40, 40},
        // far outside stays a finite, bounded integer
        {false, 1e9f, 100, 0, 1, 0, 10000000}, {true, 1e9f, 100, 0, 1, 0, -10000000},
        {false, 3e38f, 100, 0, 1, 7, 7},
    };
    for (const auto& t : cases) {
        const int got = t.y ? c.mapy(t.v, t.len, t.lo, t.hi, t.origin) : c.mapx(t.v, t.len, t.lo, t.hi, t.origin);
        EXPECT_EQ(got, t.expect) << (t.y ? "mapy(" : "mapx(") << t.v << ", " << t.len << ", " << t.lo << ", "
                                 << t.hi << ", " << t.origin << ")";
    }
}

TEST(GraphCanvasLayout, WorkedExample)
{
    // 400 x 300, 5 positions, entry ascent 10, 12-point ascent 12, wider extreme 12 px, x label only
    const auto L = GraphCanvas::seriesLayout(400, 300, 5, 10, 12, 12, true, false);
    EXPECT_EQ(L.b, 12);
    EXPECT_EQ(L.l, 0);
    EXPECT_DOUBLE_EQ(L.w, 27);
    EXPECT_NEAR(L.colStep, 70.6, 1e-9);
    const double cols[] = {97.6, 168.2, 238.8, 309.4, 380};
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(L.firstCol + k * L.colStep, cols[k], 1e-9) << k;
    // Rows are laid out the same way from the bottom up: 219.2 less four steps of 44.8 ends at 40.
    EXPECT_NEAR(L.rowStep, 44.8, 1e-9);
    const double rows[] = {219.2, 174.4, 129.6, 84.8, 40};
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(L.bottomRow - k * L.rowStep, rows[k], 1e-9) << k;
    // Origins and spans are whole pixels: 380 - 97.6 = 282.4 becomes 282, and 219.2 - 40 = 179.2
    // becomes 179.
    EXPECT_EQ(L.xOrigin, 97);
    EXPECT_EQ(L.xSpan, 282);
    EXPECT_EQ(L.yOrigin, 219);
    EXPECT_EQ(L.ySpan, 179);
    // The marker box starts three pixels before its centre: x is 97 + 141 = 238, less 3 is 235; y
    // is 219 - 89.5 = 129.5, cut to 129, less 3 is 126.
    GraphCanvas c;
    // marker box of the point (2, 4)
    EXPECT_EQ(c.mapx(2, L.xSpan, 0, 4, L.xOrigin) - 3, 235);
    EXPECT_EQ(c.mapy(4, L.ySpan, 0, 8, L.yOrigin) - 3, 126);
    // a y label adds its margin to the left edge
    const auto withY = GraphCanvas::seriesLayout(400, 300, 5, 10, 12, 12, false, true);
    // Without an x label the bottom margin is gone, and the y label's 18 pixels widen the left
    // margin from 27 to 45.
    EXPECT_EQ(withY.b, 0);
    EXPECT_EQ(withY.l, 18);
    EXPECT_DOUBLE_EQ(withY.w, 45);
}

TEST(GraphCanvasDrawing, PointsSitOnTheirTickMarks)
{
    GraphCanvas c;
    c.resize(400, 300);
    c.axisColor(kAxis);
    c.xLabel("Year");
    // As many values as positions, in equal steps on both axes, so point k belongs on tick k of
    // each axis.
    auto s = series("S", Qt::red, {{0, 0}, {1, 2}, {2, 4}, {3, 6}, {4, 8}});
    c.addSet(s);
    RecordingDevice dev(400, 300);
    record(c, dev);

    std::vector<double> xticks, yticks;
    for (const auto& l : dev.rec().lines) {
        if (l.color != kAxis) continue;
        // Ticks are told from the axes and other strokes by colour and length: two pixels upright
        // for the x axis, two pixels level for the y axis.
        if (l.line.dx() == 0 && std::abs(l.line.dy()) == 2) xticks.push_back(l.line.x1());
        if (l.line.dy() == 0 && l.line.dx() == 2) yticks.push_back(l.line.y1());
    }
    std::vector<QRectF> markers;
    for (const auto& e : dev.rec().ellipses)
        if (e.filled && e.color == QColor(Qt::red) && e.rect.width() == 6) markers.push_back(e.rect);
    markers.resize(std::min<size_t>(markers.size(), 5));   // the caption dot comes after the points
    ASSERT_EQ(xticks.size(), 5u);
    ASSERT_EQ(yticks.size(), 5u);
    ASSERT_EQ(markers.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        const double cx = markers[k].x() + 3, cy = markers[k].y() + 3;
        // origin and offset are each truncated to whole pixels
        EXPECT_LT(std::abs(cx - xticks[k]), 2.0) << k;
        // The ticks keep their fractions while the points use whole pixels, so up to two pixels of
        // difference are allowed.
        EXPECT_LT(std::abs(cy - yticks[k]), 2.0) << k;
    }
    EXPECT_NEAR(yticks.back(), 40, 1e-9);      // the top row
    EXPECT_NEAR(xticks.back(), 380, 1e-9);     // the last column
    // yposition is where the y axis stands, one column step to the left of the first point.
    EXPECT_EQ(c.yposition, int(markers[0].x() + 3 - (xticks[1] - xticks[0])));
}

// ---------- captions ----------

TEST(GraphCanvasCaptions, ThinnedByTickMarks)
{
    struct Case { int count, tickMarks; std::vector<int> expect; };
    // Positions count from 1. Ten positions with 3 tick marks take every fourth, 1, 5 and 9, and
    // the last is added even when it is next to one already taken. Zero or less leaves the two
    // ends, a single position is not listed twice, and more tick marks than positions captions
    // them all.
    const std::vector<Case> cases = {
        {10, 3, {1, 5, 9, 10}}, {7, 2, {1, 5, 7}}, {10, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {10, 0, {1, 10}},       {10, -2, {1, 10}}, {16, 16, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {1, 0, {1}},            {5, 100, {1, 2, 3, 4, 5}},
    };
    for (const auto& t : cases)
        EXPECT_EQ(GraphCanvas::captionedPositions(t.count, t.tickMarks), t.expect)
            << t.count << " positions, tickMarks " << t.tickMarks;
}

TEST(GraphCanvasCaptions, DrawnOnlyAtCaptionedPositions)
{
    for (int ticks : {3, 0}) {
        GraphCanvas c;
        c.resize(600, 300);
        c.tickMarks = ticks;
        // The flag tells the formatters what they are asked for: false for x captions, true for y
        // captions. The text "bad" would show a call with the wrong one.
        c.FormatXvalue = [](double v, bool flag) { return flag ? QString("bad") : QString("x%1").arg(qRound(v)); };
        c.FormatValue = [](double v, bool flag) { return flag ? QString("y%1").arg(qRound(v)) : QString("bad"); };
        c.addSet(ramp("S", 10, 0, 10));
        RecordingDevice dev(600, 300);
        record(c, dev);
        QStringList xs, ys;
        for (const auto& t : dev.rec().texts) {
            if (t.text.startsWith('x')) xs << t.text;
            if (t.text.startsWith('y')) ys << t.text;
            EXPECT_NE(t.text, "bad");
        }
        // Positions 1, 5, 9 and 10 hold the x values 0, 4, 8 and 9; the rows are thinned by the
        // same rule, and with y = 10x they read 0, 40, 80 and 90.
        const QStringList wantX = ticks == 3 ? QStringList{"x0", "x4", "x8", "x9"} : QStringList{"x0", "x9"};
        const QStringList wantY = ticks == 3 ? QStringList{"y0", "y40", "y80", "y90"} : QStringList{"y0", "y90"};
        EXPECT_EQ(xs, wantX) << "tickMarks " << ticks;
        EXPECT_EQ(ys, wantY) << "tickMarks " << ticks;
    }
}

TEST(GraphCanvasCaptions, DefaultTextsAndPrintLabels)
{
    GraphCanvas c;
    c.resize(500, 300);
    c.tickMarks = 16;
    c.FormatValue = [](double, bool) { return QString(); };    // empty answer: own default
    // No x formatter is set and the y formatter answers with an empty text, so both axes must fall
    // back to the plain number.
    c.addSet(series("S", Qt::red, {{0, 1.5}, {1, 2.25}}));
    {
        RecordingDevice dev(500, 300);
        record(c, dev);
        EXPECT_NE(dev.findText("1.5"), nullptr);
        EXPECT_NE(dev.findText("2.25"), nullptr);
        EXPECT_NE(dev.findText("0"), nullptr);
        EXPECT_NE(dev.findText("1"), nullptr);
    }
    // In this mode the x value is an index into prtlabels, and the x formatter must not be called
    // even though one is set.
    c.PRTgrapher = true;
    c.prtlabels[0] = "Q1-20";
    c.prtlabels[1] = "Q2-20";
    bool asked = false;
    c.FormatXvalue = [&](double, bool) { asked = true; return QString("no"); };
    RecordingDevice dev(500, 300);
    record(c, dev);
    EXPECT_FALSE(asked);
    const RecordedText* t = dev.findText("Q2-20");
    ASSERT_NE(t, nullptr);
    // The period labels have a smaller, plain font of their own.
    EXPECT_EQ(t->font.pixelSize(), 9);
    EXPECT_FALSE(t->font.bold());
}

TEST(GraphCanvasCaptions, BoxFollowsTheXLabel)
{
    // A label of blanks counts as no label, so it must not push the captions box down.
    for (const QString& label : {QString("Year"), QString("   ")}) {
        GraphCanvas c;
        c.resize(400, 300);
        c.xLabel(label);
        c.addSet(ramp("First", 4));
        c.addSet(ramp("Second", 3));
        RecordingDevice dev(400, 300);
        record(c, dev);
        QFont f("Arial");
        f.setPixelSize(10);
        const QFontMetricsF m(f, &dev);
        // With an x label the box moves down by the ascent of its text plus four pixels.
        const int offset = label.trimmed().isEmpty() ? 0 : int(m.ascent() + 4);
        // Entries one text height apart.
        const double A = std::ceil(m.height());
        const auto& rects = dev.rec().rects;
        ASSERT_FALSE(rects.empty());
        // The captions box is the last rectangle of the paint, drawn after the series.
        const QRectF box = rects.back().rect;
        EXPECT_EQ(box.x(), c.yposition + 5) << label.toStdString();
        EXPECT_EQ(box.y(), offset - 10) << label.toStdString();
        const RecordedText* second = dev.findText("Second");
        ASSERT_NE(second, nullptr);
        // Baselines are one text height apart, starting from the box's offset; the second entry is
        // therefore at twice the height, less five pixels.
        EXPECT_NEAR(second->baseline.y(), 2 * A - 5 + offset, 1e-9);
        EXPECT_EQ(second->baseline.x(), c.yposition + 16);
    }
}

// ---------- the common scale and the longest series ----------

TEST(GraphCanvasScale, LongestSeriesAndCommonScale)
{
    struct Case {
        const char* what;
        std::vector<DataSetPtr> sets;
        // The index counts drawn calls, not series. In "1 then 5" the first series has one value
        // and is not drawn, so call 0 belongs to the second.
        int longest;       // index into the drawn calls
        int maxCount;
        double ymin, ymax;
        size_t drawn;
    };
    // On equal lengths the first series keeps the flag if it is among them (10, 10, 6), but
    // between later ones the last gets it (6, 10, 10). A series that is not drawn does not stretch
    // the scale either: its 100 is missing from the range 1 to 5. A flat series gets twice its
    // value as the other end, 5 to 10 or -5 to -10, and zero gets 0 to 1.
    const std::vector<Case> cases = {
        {"8, 10, 6", {ramp("a", 8), ramp("b", 10), ramp("c", 6)}, 1, 10, 0, 9, 3},
        {"10, 10, 6", {ramp("a", 10), ramp("b", 10), ramp("c", 6)}, 0, 10, 0, 9, 3},
        {"6, 10, 10", {ramp("a", 6), ramp("b", 10), ramp("c", 10)}, 2, 10, 0, 9, 3},
        {"1 then 5", {ramp("a", 1, 100), ramp("b", 5, 1)}, 0, 5, 1, 5, 1},
        {"1..5 and 3..9", {ramp("a", 5, 1), ramp("b", 4, 3, 2)}, 0, 5, 1, 9, 2},
        {"all 5", {series("a", Qt::red, {{0, 5}, {1, 5}})}, 0, 2, 5, 10, 1},
        {"all -5", {series("a", Qt::red, {{0, -5}, {1, -5}})}, 0, 2, -5, -10, 1},
        {"all 0", {series("a", Qt::red, {{0, 0}, {1, 0}})}, 0, 2, 0, 1, 1},
    };
    for (const auto& t : cases) {
        SpyCanvas c;
        c.resize(400, 300);
        for (const auto& s : t.sets) c.addSet(s);
        RecordingDevice dev(400, 300);
        record(c, dev);
        // The number of calls must match before they are indexed.
        ASSERT_EQ(c.calls.size(), t.drawn) << t.what;
        for (size_t i = 0; i < c.calls.size(); ++i) {
            EXPECT_EQ(c.calls[i].longest, int(i) == t.longest) << t.what << " call " << i;
            // Shorter series are given the longest count too, so all of them share the same
            // columns.
            EXPECT_EQ(c.calls[i].count, t.maxCount) << t.what;
            EXPECT_EQ(c.calls[i].ymin, t.ymin) << t.what;
            EXPECT_EQ(c.calls[i].ymax, t.ymax) << t.what;
        }
        EXPECT_EQ(c.maxCount(), t.maxCount) << t.what;
    }
}

TEST(GraphCanvasScale, SameXEverywhereDoublesTheRange)
{
    SpyCanvas c;
    c.resize(300, 200);
    // With one x for all points the range would have no width, so its upper end is doubled, from 3
    // to 6.
    c.addSet(series("a", Qt::red, {{3, 1}, {3, 2}}));
    RecordingDevice dev(300, 200);
    record(c, dev);
    ASSERT_EQ(c.calls.size(), 1u);
    EXPECT_EQ(c.calls[0].xmin, 3);
    EXPECT_EQ(c.calls[0].xmax, 6);
}

// ---------- empty and degenerate charts ----------

TEST(GraphCanvasDegenerate, NothingToPlotShowsTheHint)
{
    for (int variant = 0; variant < 2; ++variant) {
        GraphCanvas c;
        c.resize(400, 300);
        // One value or none is not enough to plot, so the hint appears as it does without series;
        // the names are still listed in the captions box.
        if (variant == 1) {
            c.addSet(ramp("Lonely", 1));
            c.addSet(std::make_shared<DataSet>("Empty", Qt::green));
        }
        RecordingDevice dev(400, 300);
        record(c, dev);
        const RecordedText* t = dev.findText("Select Graph for Display.");
        ASSERT_NE(t, nullptr) << variant;
        QFont f("Arial");
        f.setPixelSize(10);
        f.setBold(true);
        EXPECT_TRUE(t->font.bold());
        EXPECT_EQ(t->font.pixelSize(), 10);
        // The hint is centred on the control: half the width, 200, less half the text's width,
        // with the baseline at half the height.
        EXPECT_NEAR(t->baseline.x(), 200 - QFontMetricsF(f, &dev).horizontalAdvance(t->text) / 2, 1e-6);
        EXPECT_EQ(t->baseline.y(), 150);
        EXPECT_EQ(dev.rec().rects.size(), variant == 0 ? 0u : 1u);   // a box only when there are series
        EXPECT_EQ(dev.findText("Lonely") != nullptr, variant == 1);
        EXPECT_EQ(dev.findText("Empty") != nullptr, variant == 1);
    }
}

TEST(GraphCanvasDegenerate, CoordinatesStayFinite)
{
    struct Case { const char* what; std::vector<DataSetPtr> sets; int tickMarks; QSize size; };
    const double inf = INFINITY, nan = NAN;
    // Each case aims at one way to an unusable coordinate: a range of no width, values that are
    // not numbers or infinite, a range too large for a float, and a control with no room for its
    // margins.
    const std::vector<Case> cases = {
        {"all zero", {series("z", Qt::red, {{0, 0}, {0, 0}, {0, 0}})}, 0, {300, 200}},
        {"not a number", {series("n", Qt::red, {{0, nan}, {1, 2}, {nan, 3}})}, 3, {300, 200}},
        {"infinite", {series("i", Qt::red, {{0, inf}, {1, -inf}, {2, 1}})}, 3, {300, 200}},
        {"huge", {series("h", Qt::red, {{0, 1e300}, {1, -1e300}})}, 5, {300, 200}},
        {"tiny control", {ramp("t", 20)}, 10, {1, 1}},
        {"empty control", {ramp("t", 20)}, 10, {0, 0}},
        {"negative tick marks", {ramp("t", 20)}, -3, {300, 200}},
    };
    for (const auto& t : cases) {
        GraphCanvas c;
        c.resize(t.size);
        c.tickMarks = t.tickMarks;
        c.showZero(true);
        c.xLabel("x");
        c.yLabel("y");
        for (const auto& s : t.sets) c.addSet(s);
        // An image without area is null and cannot be painted on, so each side is at least one
        // pixel.
        QImage img(std::max(1, c.width()), std::max(1, c.height()), QImage::Format_ARGB32);
        c.render(&img);   // the whole paint, through the control's own picture
        if (!c.size().isEmpty())   // a control without area gets no paint
            EXPECT_EQ(c.getPicture().size(), img.size()) << t.what;
        RecordingDevice dev(std::max(1, t.size.width()), std::max(1, t.size.height()));
        // This paints directly, so the empty control goes through the drawing code too, which the
        // render above does not do for it.
        record(c, dev);
        // The limit is the same ten million at which mapx and mapy stop.
        auto ok = [](double v) { return std::isfinite(v) && std::abs(v) <= 1e7; };
        for (const auto& l : dev.rec().lines)
            EXPECT_TRUE(ok(l.line.x1()) && ok(l.line.y1()) && ok(l.line.x2()) && ok(l.line.y2())) << t.what;
        for (const auto& e : dev.rec().ellipses)
            EXPECT_TRUE(ok(e.rect.x()) && ok(e.rect.y())) << t.what;
        for (const auto& x : dev.rec().texts)
            EXPECT_TRUE(ok(x.baseline.x()) && ok(x.baseline.y())) << t.what << " " << x.text.toStdString();
    }
}

TEST(GraphCanvasDegenerate, ShortFormAndOddIndexes)
{
    GraphCanvas c;
    c.resize(300, 200);
    c.PRTgrapher = true;   // x values beyond the 17 texts get no text
    RecordingDevice dev(300, 200);
    QPainter g(&dev);
    c.drawSet(DataSet("none", Qt::red), g, true);              // no values: nothing, no failure
    EXPECT_TRUE(dev.rec().lines.empty());
    auto one = series("one", Qt::red, {{40, 2}});
    // Called directly, drawSet does draw a series of one value; it is the whole-chart paint that
    // leaves such a series out.
    c.drawSet(*one, g, true);                                    // a single value: one position
    // None of these x values is a usable index into the 17 labels: one is negative, one too large
    // and one not a number. The points must be drawn all the same.
    auto odd = series("odd", Qt::red, {{-3, 1}, {99, 2}, {NAN, 3}});
    c.drawSet(*odd, g, 0, 3, -3, 99, 30, true);                  // more positions than labels
    g.end();
    // One point and then three make four, each with two ellipses; the point whose x is not a
    // number is among them.
    EXPECT_EQ(dev.rec().ellipses.size(), 8u);                    // fill and outline per point

    c.addSet(ramp("a", 3));
    // Unlike a null series, which addSet ignores, a wrong index here throws and leaves the list as
    // it was.
    EXPECT_THROW(c.removeSet(1), std::out_of_range);
    EXPECT_THROW(c.removeSet(-1), std::out_of_range);
    EXPECT_EQ(c.getSets().size(), 1u);
    c.removeSet(0);
    EXPECT_TRUE(c.getSets().empty());
}

// ---------- model ----------

TEST(GraphCanvasModel, FreshChartResetAndLiveList)
{
    GraphCanvas c;
    EXPECT_TRUE(c.showCaptions());
    EXPECT_FALSE(c.showZero());
    EXPECT_TRUE(c.getSets().empty());
    EXPECT_EQ(c.maxCount(), 0);
    EXPECT_EQ(c.prtlabels.size(), 17);
    EXPECT_EQ(c.axisColor(), QColor(Qt::black));
    // A picture exists before the first paint, so callers need not check whether the chart was
    // shown.
    EXPECT_FALSE(c.getPicture().isNull());

    auto s = ramp("a", 3);
    // A null pointer is dropped, while the same series added twice is listed twice: three calls
    // leave two entries.
    c.addSet(nullptr);
    c.addSet(s);
    c.addSet(s);
    ASSERT_EQ(c.getSets().size(), 2u);
    EXPECT_EQ(c.getSets()[0].get(), s.get());   // the same object, not a copy
    // getSets returns the chart's own list, so erasing from it changes the chart itself.
    c.getSets().erase(c.getSets().begin());
    EXPECT_EQ(c.getSets().size(), 1u);

    c.graphName("T");
    c.xLabel("X");
    c.yLabel("Y");
    c.tickMarks = 16;
    c.PRTgrapher = true;
    c.prtlabels[3] = "Q";
    c.labelColor(Qt::red);
    // A reset clears the series and the three texts. Tick marks, print mode, period labels and
    // colours are settings of the control and survive it.
    c.reset();
    EXPECT_TRUE(c.getSets().empty());
    EXPECT_EQ(c.graphName(), "");
    EXPECT_EQ(c.xLabel(), "");
    EXPECT_EQ(c.yLabel(), "");
    EXPECT_EQ(c.tickMarks, 16);
    EXPECT_TRUE(c.PRTgrapher);
    EXPECT_EQ(c.prtlabels[3], "Q");
    EXPECT_EQ(c.labelColor(), QColor(Qt::red));
}

TEST(GraphCanvasModel, DictionaryRoundTripThroughAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("chart.kvrg");
    GraphCanvas a;
    a.graphName("Return on Equity");
    a.xLabel("Year");
    a.yLabel("Percent");
    a.axisColor(QColor(10, 20, 30));
    a.labelColor(QColor(40, 50, 60));
    a.tickMarks = 10;
    // These options are set away from their defaults, so that one carried along by the saved form
    // would show in the loaded chart.
    a.showZero(true);
    a.showCaptions(false);
    a.PRTgrapher = true;
    a.addSet(series("ROE", Qt::red, {{2019, 12.5}, {2020, 14}}));
    a.addSet(series("Low PE", QColor(0x00, 0xCC, 0x11), {{2019, 8}, {2020, 9}, {2021, 7}}));

    const QVariantMap d = a.dictValue();
    EXPECT_EQ(d["objType"].toString(), "graphCanvas");
    // The series are stored under their index as text, each in the form DataSet itself writes, so
    // their order survives.
    EXPECT_EQ(d["sets"].toMap().keys(), (QStringList{"0", "1"}));
    EXPECT_EQ(d["sets"].toMap()["1"].toMap(), a.getSets()[1]->dictValue());

    // Saving and loading report success as a bool, so both are required before the contents are
    // compared.
    ASSERT_TRUE(a.save(path));
    GraphCanvas b;
    ASSERT_TRUE(b.load(path));
    EXPECT_EQ(b.graphName(), "Return on Equity");
    EXPECT_EQ(b.xLabel(), "Year");
    EXPECT_EQ(b.yLabel(), "Percent");
    EXPECT_EQ(b.axisColor(), QColor(10, 20, 30));
    EXPECT_EQ(b.labelColor(), QColor(40, 50, 60));
    EXPECT_EQ(b.tickMarks, 10);
    ASSERT_EQ(b.getSets().size(), 2u);
    EXPECT_EQ(b.getSets()[0]->name(), "ROE");
    EXPECT_EQ(b.getSets()[1]->name(), "Low PE");
    EXPECT_EQ(b.getSets()[1]->count(), 3);
    EXPECT_EQ(b.getSets()[1]->yvalue(2), 7);
    EXPECT_EQ(b.getSets()[1]->getColor(), QColor(0x00, 0xCC, 0x11));
    // options that are not part of the form
    EXPECT_FALSE(b.showZero());
    EXPECT_TRUE(b.showCaptions());
    EXPECT_FALSE(b.PRTgrapher);
}

TEST(GraphCanvasModel, LoadFailures)
{
    QTemporaryDir dir;
    GraphCanvas c;
    // An empty path and a missing file return false; nothing is thrown.
    EXPECT_FALSE(c.load(QString()));
    EXPECT_FALSE(c.save(QString()));
    EXPECT_FALSE(c.load(dir.filePath("missing")));
    {
        // The file object ends with this block, which closes the file and writes out its bytes
        // before the chart tries to load it.
        QFile junk(dir.filePath("junk"));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("not a chart at all");
    }
    EXPECT_FALSE(c.load(dir.filePath("junk")));

    // an empty "sets" dictionary loads as a chart with no series
    GraphCanvas empty;
    empty.graphName("Nothing");
    ASSERT_TRUE(empty.save(dir.filePath("empty")));
    // The chart already holds a series, so the load has to replace the list and not add to it.
    c.addSet(ramp("old", 3));
    EXPECT_TRUE(c.load(dir.filePath("empty")));
    EXPECT_TRUE(c.getSets().empty());
    EXPECT_EQ(c.graphName(), "Nothing");
}

// ---------- hover ----------

TEST(GraphNode, HitSquareIncludesItsEdges)
{
    // The arguments are the two texts, the left and top edge, the size and the colour. Size 6 from
    // 97 covers 97 to 103 with both ends included, seven pixels across.
    GraphNode n("2019", "12.50", 97, 47, 6, Qt::red);
    struct Case { int x, y; bool hit; };
    const std::vector<Case> cases = {
        {97, 47, true}, {103, 53, true}, {100, 50, true}, {97, 53, true},
        {104, 50, false}, {100, 46, false}, {96, 50, false}, {100, 54, false},
    };
    for (const auto& t : cases)
        EXPECT_EQ(n.over(t.x, t.y), t.hit) << t.x << "," << t.y;
}

TEST(GraphNode, LabelPicture)
{
    GraphNode n("2019", "12.50", 0, 0, 6, Qt::red);
    const QImage& a = n.composedLabel();
    // Equal addresses show that the second call returns the stored picture and does not compose
    // another.
    EXPECT_EQ(&a, &n.composedLabel());   // built once
    // Row 1 is just inside the black border and above the text, so it shows the label's pale
    // yellow fill.
    EXPECT_EQ(a.pixelColor(a.width() / 2, 1), QColor(255, 255, 230));
    EXPECT_EQ(a.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(a.pixelColor(a.width() - 1, a.height() - 1), QColor(Qt::black));

    QFont f("Arial");
    f.setPixelSize(10);
    QImage scratch(2, 2, QImage::Format_ARGB32);
    QFontMetricsF fm(f, &scratch);
    GraphNode empty("", "", 0, 0, 6, Qt::red);
    // The label joins its two texts with a comma and a space. With both empty that separator
    // remains, plus four pixels for the border and the space around it.
    EXPECT_EQ(empty.composedLabel().width(), int(fm.horizontalAdvance(", ")) + 4);
    EXPECT_EQ(empty.composedLabel().height(), int(fm.ascent() + 4));
}

// Where the label of `expected` lies in the rendered chart, or (-1000, -1000).
QPoint findLabel(const QImage& chart, const QImage& label)
{
    // Both pictures are brought to one format, so that pixels and cut-outs can be compared
    // directly.
    const QImage c = chart.convertToFormat(QImage::Format_ARGB32);
    const QImage l = label.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y + l.height() <= c.height(); ++y)
        for (int x = 0; x + l.width() <= c.width(); ++x) {
            // Two pixels are compared first, the corner and the one diagonally inside it, so the
            // costly copy is made at few places.
            if (c.pixel(x, y) != l.pixel(0, 0) || c.pixel(x + 1, y + 1) != l.pixel(1, 1)) continue;
            if (c.copy(x, y, l.width(), l.height()) == l) return {x, y};
        }
    // This lies outside any chart, so it cannot be mistaken for a label found at the corner.
    return {-1000, -1000};
}

TEST(GraphCanvasHover, LabelOfThePointUnderThePointer)
{
    GraphCanvas c;
    c.resize(400, 300);
    c.FormatValue = [](double v, bool) { return QString("v%1").arg(v); };
    c.FormatXvalue = [](double v, bool) { return QString("%1").arg(v); };
    c.addSet(series("A", Qt::red, {{0, 1}, {1, 2}, {2, 1}}));
    c.addSet(series("B", Qt::blue, {{0, 1}, {1, 5}, {2, 1}}));    // shares the first and last point with A
    QImage img(400, 300, QImage::Format_ARGB32);
    c.render(&img);

    RecordingDevice dev(400, 300);
    // The recording has the same size as the control, so marker positions taken from it also hold
    // for the rendered chart.
    record(c, dev);
    std::vector<QRectF> blue;
    for (const auto& e : dev.rec().ellipses)
        if (e.filled && e.color == QColor(Qt::blue)) blue.push_back(e.rect);
    ASSERT_EQ(blue.size(), 4u);   // three points, then the caption dot
    const double A = QFontMetricsF(c.font(), &c).ascent();

    // the shared first point: the later series' values win
    const QPoint first = blue[0].topLeft().toPoint() + QPoint(3, 3);
    c.Event_MouseMove(first.x(), first.y());
    c.render(&img);
    const QPoint at = findLabel(img, GraphNode("0", "v1", 0, 0, 6, Qt::blue).composedLabel());
    // The label starts four pixels left of the pointer, and its top is the text's ascent plus
    // three pixels above it.
    EXPECT_EQ(at.x(), first.x() - 4);
    EXPECT_NEAR(at.y(), first.y() - A - 3, 1.0);

    // near the right edge the label moves 60 pixels left of the pointer
    const QPoint last = blue[2].topLeft().toPoint() + QPoint(3, 3);
    ASSERT_GT(last.x(), 400 - 30);
    // Sent as a real event this time. Qt delivers a move without a pressed button only to a widget
    // with mouse tracking, so this also needs tracking to be on.
    QMouseEvent move(QEvent::MouseMove, QPointF(last), QPointF(last), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&c, &move);
    c.render(&img);
    EXPECT_EQ(findLabel(img, GraphNode("2", "v1", 0, 0, 6, Qt::blue).composedLabel()).x(), last.x() - 60);

    // onto an empty part: no point under the pointer, the next paint shows no label
    c.Event_MouseMove(5, 295);
    c.render(&img);
    EXPECT_EQ(findLabel(img, GraphNode("2", "v1", 0, 0, 6, Qt::blue).composedLabel()).x(), -1000);
}

TEST(GraphCanvasPaint, OwnerDrawsLastAndPictureIsKept)
{
    GraphCanvas c;
    c.resize(200, 100);
    int calls = 0;
    // The callback paints a mark in the corner, so its effect can be looked for on the control and
    // in the kept picture separately.
    c.Paint = [&](QPainter& g) {
        ++calls;
        g.fillRect(0, 0, 3, 3, Qt::magenta);
    };
    QImage img(200, 100, QImage::Format_ARGB32);
    c.render(&img);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(img.pixelColor(1, 1), QColor(Qt::magenta));
    const QImage before = c.getPicture();
    EXPECT_EQ(before.size(), QSize(200, 100));
    EXPECT_EQ(before.pixelColor(1, 1), QColor(Qt::white));   // the owner draws on the control, not the picture
    // After a change of size the next paint must make a new picture. The copy taken earlier keeps
    // its own pixels and size.
    c.resize(300, 120);
    c.render(&img);
    EXPECT_EQ(c.getPicture().size(), QSize(300, 120));
    EXPECT_EQ(before.size(), QSize(200, 100));                // a picture handed out never changes
}

TEST(GraphCanvasPaint, TitleCentredInLargeBold)
{
    GraphCanvas c;
    c.resize(400, 300);
    // There are no series here: the title is drawn on an empty chart too.
    c.graphName("Quarterly Data");
    RecordingDevice dev(400, 300);
    record(c, dev);
    const RecordedText* t = dev.findText("Quarterly Data");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->font.pixelSize(), 16);
    EXPECT_TRUE(t->font.bold());
    QFont f("Arial");
    f.setPixelSize(16);
    f.setBold(true);
    QFontMetricsF fm(f, &dev);
    // Half the width less half the text's width puts the title in the middle; the baseline below
    // is its ascent plus five pixels from the top.
    EXPECT_NEAR(t->baseline.x(), 200 - float(fm.horizontalAdvance("Quarterly Data")) / 2, 1.0 / 32);  // text positions snap to 1/64
    EXPECT_NEAR(t->baseline.y(), fm.ascent() + 5, 1e-9);
}

TEST(GraphCanvasPaint, YLabelReadsUpwards)
{
    GraphCanvas c;
    c.resize(400, 300);
    c.yLabel("Percent");
    c.labelColor(kLabel);
    c.addSet(ramp("a", 4));
    RecordingDevice dev(400, 300);
    record(c, dev);
    const RecordedText* t = dev.findText("Percent");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->color, kLabel);
    // text direction (1, 0) turns to (0, -1): bottom to top
    const QPointF dir = t->transform.map(QPointF(1, 0)) - t->transform.map(QPointF(0, 0));
    EXPECT_NEAR(dir.x(), 0, 1e-4);
    EXPECT_NEAR(dir.y(), -1, 1e-4);
}

} // namespace

#include "controls/chart/surface.h"
#include <QGuiApplication>

namespace {
TEST(ChartSurface, FontNamesOfTheForms)
{
    // "System" is not looked up as a font family but stands for the application's font; other
    // names are used as given.
    EXPECT_EQ(chartsurface::font("System", 10, false).family(), QGuiApplication::font().family());
    const QFont arial = chartsurface::font("Arial", 12, true);
    EXPECT_EQ(arial.family(), "Arial");
    EXPECT_EQ(arial.pixelSize(), 12);
    EXPECT_TRUE(arial.bold());
}
} // namespace

TEST(GraphCanvasCaptions, LegendEntriesAndPeriodLabelsKeepApart)
{
    GraphCanvas c;
    c.resize(375, 290);
    c.PRTgrapher = true;
    c.tickMarks = 16;
    c.xLabel("Period");
    for (int i = 0; i < 16; ++i)
        c.prtlabels[i] = QString("%1-%2").arg(3 * (i % 4) + 3).arg(20 + i / 4);
    for (const char* name : {"PTP %Sales", "Sales", "PTP", "EPS"}) {
        auto set = std::make_shared<DataSet>(QString::fromLatin1(name), QColor(Qt::blue));
        for (int i = 0; i < 16; ++i)
            set->addValue(i, 5 + i);
        c.addSet(set);
    }
    RecordingDevice dev(375, 290);
    record(c, dev);
    // The space a text takes is rebuilt from its baseline: up by the ascent, down by the descent,
    // and as wide as its advance.
    const auto extent = [](const RecordedText& t) {
        const QFontMetricsF m(t.font);
        return QRectF(t.baseline.x(), t.baseline.y() - m.ascent(), m.horizontalAdvance(t.text), m.ascent() + m.descent());
    };
    std::vector<QRectF> periods, legend;
    for (const RecordedText& t : dev.rec().texts) {
        if (t.text.contains('-') && t.text.size() <= 5)
            periods.push_back(extent(t));
        if (t.text == "PTP %Sales" || t.text == "Sales" || t.text == "PTP" || t.text == "EPS")
            legend.push_back(extent(t));
    }
    // Sixteen labels are asked for, but in this width some may be left out to keep the rest apart.
    // At least four must remain, or the test for overlaps would prove little.
    ASSERT_GE(periods.size(), 4u);
    ASSERT_EQ(legend.size(), 4u);
    // Each pair is compared within its own group; period labels are not held against legend
    // entries.
    for (const auto* group : {&periods, &legend})
        for (size_t i = 0; i < group->size(); ++i)
            for (size_t j = i + 1; j < group->size(); ++j)
                EXPECT_FALSE((*group)[i].intersects((*group)[j])) << i << " and " << j;
    // The latest period keeps its label.
    EXPECT_NE(dev.findText(c.prtlabels[15]), nullptr);
}

// ---------- period charts: round y steps, captions clear of the points, scaled text ----------

namespace {

// A period chart as the Performance tab makes it: sixteen quarters, labels, "Period".
void periodChart(GraphCanvas& c, int w, int h)
{
    c.resize(w, h);
    c.PRTgrapher = true;
    // With as many tick marks as quarters no position is thinned out by count, so any label
    // missing was left out for lack of room.
    c.tickMarks = 16;
    c.xLabel("Period");
    for (int i = 0; i < 16; ++i)
        c.prtlabels[i] = QString("%1-%2").arg(3 * (i % 4) + 3).arg(20 + i / 4);
}

QImage picture(GraphCanvas& c)
{
    // The image starts with undefined pixels, so repaint has to cover the whole background before
    // these pictures can be compared.
    QImage image(c.width(), c.height(), QImage::Format_ARGB32);
    QPainter g(&image);
    c.repaint(g);
    return image;
}

// Centres of the runs of `colour` down one pixel column.
std::vector<double> runsDown(const QImage& image, int x, const QColor& colour)
{
    std::vector<double> out;
    int start = -1;
    // The loop goes one row past the end, so that a run touching the bottom edge is closed as
    // well; the range test comes first and keeps the pixel from being read there.
    for (int y = 0; y <= image.height(); ++y) {
        const bool on = y < image.height() && image.pixelColor(x, y) == colour;
        if (on && start < 0)
            start = y;
        if (!on && start >= 0) {
            // The run covers start to y - 1, so rows 10 to 12, noticed at y = 13, have their
            // centre at 11.
            out.push_back((start + y - 1) / 2.0);
            start = -1;
        }
    }
    return out;
}

} // namespace

TEST(GraphCanvasScale, RoundStepsOfOneTwoTwoAndAHalfOrFive)
{
    struct Case { double low, high, step, from, to; };
    // The ends move outwards to multiples of the step: 14.11 to 31.6 with step 5 becomes 10 to 35.
    // None of these ranges takes more than six steps; 0 to 140 would need seven of 20, so it goes
    // by 25 up to 150. A flat range is widened by one step, 5 to 6, and not doubled as in the
    // plain chart.
    const Case cases[] = {
        {14.11, 31.6, 5, 10, 35}, {0, 8, 2, 0, 8},     {-3, 25, 5, -5, 25},     {0.1, 0.9, 0.2, 0, 1},
        {0, 15, 2.5, 0, 15},      {-12.5, 40, 10, -20, 40}, {5, 5, 1, 5, 6},   {-10, -5, 1, -10, -5},
        {0, 140, 25, 0, 150},
    };
    for (const Case& k : cases) {
        const GraphCanvas::RoundScale r = GraphCanvas::roundScale(k.low, k.high);
        EXPECT_DOUBLE_EQ(r.step, k.step) << k.low << " to " << k.high;
        EXPECT_NEAR(r.low, k.from, 1e-9) << k.low << " to " << k.high;
        EXPECT_NEAR(r.high, k.to, 1e-9) << k.low << " to " << k.high;
    }
}

TEST(GraphCanvasScale, PeriodChartTicksStandAtRoundValuesEvenlyApart)
{
    GraphCanvas c;
    periodChart(c, 380, 295);
    c.axisColor(kAxis);
    // 14.11 to 31.6 would give odd steps of (31.6 - 14.11) / 15 a row.
    auto s = std::make_shared<DataSet>("Sales", QColor(Qt::red));
    // The ends are fixed at 14.11 and 31.6, and point 7 is exactly 20, a round value whose tick
    // can be checked; the others lie in between.
    for (int i = 0; i < 16; ++i)
        s->addValue(i, i == 0 ? 14.11 : i == 15 ? 31.6 : i == 7 ? 20 : 14.11 + i);
    c.addSet(s);

    RecordingDevice dev(380, 295);
    record(c, dev);
    QStringList captions;
    // Texts that begin left of the y axis are its captions, listed from the bottom up.
    for (const auto& t : dev.rec().texts)
        if (t.baseline.x() < c.yposition)
            captions << t.text;
    EXPECT_EQ(captions, (QStringList{"10", "15", "20", "25", "30", "35"}));
    // 15.28 is what the second row would read if the raw range were cut into fifteen parts: 14.11
    // + 17.49 / 15.
    for (const auto& t : dev.rec().texts)
        EXPECT_FALSE(t.text.contains("14.11") || t.text == "15.28") << t.text.toStdString();

    // On the picture: six tick marks right of the y axis, evenly spaced, and the point of 20
    // on the third of them.
    const QImage image = picture(c);
    // The x axis crosses the column too; a tick is short.
    std::vector<double> ticks;
    // Two pixels right of the axis a tick is still visible, twelve pixels right it has ended. A
    // line that carries on at twelve is the x axis and is left out.
    for (double y : runsDown(image, c.yposition + 2, kAxis))
        if (image.pixelColor(c.yposition + 12, int(y)) != kAxis)
            ticks.push_back(y);
    ASSERT_EQ(ticks.size(), 6u);
    // Ticks land on whole pixels, so neighbouring gaps may differ by one.
    for (size_t k = 2; k < ticks.size(); ++k)
        EXPECT_NEAR(ticks[k] - ticks[k - 1], ticks[1] - ticks[0], 1.0) << k;
    const RecordedEllipse* twenty = nullptr;
    int seen = 0;
    // The counter rises only for filled red ellipses, so the one met at 7 is the eighth point, the
    // value 20.
    for (const auto& e : dev.rec().ellipses)
        if (e.filled && e.color == QColor(Qt::red) && seen++ == 7)
            twenty = &e;
    ASSERT_NE(twenty, nullptr);
    EXPECT_NEAR(twenty->rect.center().y(), ticks[3], 1.5);   // from the top: 35, 30, 25, 20
}

TEST(GraphCanvasCaptions, CaptionsBoxLeavesThePointsInSight)
{
    // Falling lines: their first quarters lie in the top-left corner where the box used to be.
    const QColor colours[] = {QColor(255, 0, 0), QColor(0, 160, 0), QColor(0, 0, 255), QColor(255, 0, 255)};
    const char* names[] = {"PTP %Sales", "Sales", "PTP", "EPS"};
    GraphCanvas c;
    periodChart(c, 380, 295);
    for (int s = 0; s < 4; ++s) {
        auto set = std::make_shared<DataSet>(QString::fromLatin1(names[s]), colours[s]);
        for (int i = 0; i < 16; ++i)
            set->addValue(i, 40 - 2 * i - 3 * s);
        c.addSet(set);
    }
    RecordingDevice dev(380, 295);
    record(c, dev);
    const QImage image = picture(c);
    // The box's place depends on the points, so it is asked for after the chart has been painted.
    const QRect box = c.captionsBox();
    ASSERT_FALSE(box.isEmpty());
    int markers = 0;
    for (int s = 0; s < 4; ++s) {
        int seen = 0;
        for (const auto& e : dev.rec().ellipses) {
            if (!e.filled || e.color != colours[s] || seen++ >= 16)
                continue;   // the 17th of a colour is its caption dot
            ++markers;
            const QPoint centre = e.rect.center().toPoint();
            // The colour at the centre shows that neither the box nor another series was painted
            // over the marker.
            EXPECT_EQ(image.pixelColor(centre), colours[s]) << names[s] << " point " << seen - 1;
            EXPECT_FALSE(box.intersects(e.rect.toAlignedRect())) << names[s] << " point " << seen - 1;
        }
    }
    // Four series of sixteen points; the total guards against a loop that skipped markers and so
    // checked nothing.
    EXPECT_EQ(markers, 64);
    // The names are still listed in the box, in their colours' order.
    for (const char* name : names) {
        const RecordedText* t = dev.findText(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_TRUE(box.contains(t->baseline.toPoint())) << name;
    }
}

TEST(GraphCanvasPaint, TextGrowsWithItsElasticWindow)
{
    ElasticWindow w;
    // This first content size is the measure for scale 1; the sizes set later are compared with
    // it.
    w.SetContentSize(400, 320);
    // The content area is the parent, so Qt deletes the chart together with the window.
    auto* chart = new GraphCanvas(w.contentArea());
    chart->setGeometry(10, 10, 380, 295);
    // An ordinary label beside the chart shows that chart text and other text grow by the same
    // factor.
    auto* label = new QLabel(QStringLiteral("Other text"), w.contentArea());
    label->setGeometry(10, 305, 100, 14);
    QFont f = label->font();
    f.setPointSize(10);
    label->setFont(f);
    chart->graphName("Quarterly Data");
    chart->addSet(ramp("Sales", 16));
    w.show();

    // Each measurement paints the chart anew at its current size; -1 stands for a title that was
    // not drawn.
    auto titleSize = [&] {
        RecordingDevice dev(chart->width(), chart->height());
        record(*chart, dev);
        const RecordedText* t = dev.findText("Quarterly Data");
        return t ? t->font.pixelSize() : -1;
    };
    EXPECT_EQ(titleSize(), 16);
    // Both sides double, so the label goes from 10 to 20 points and the title from 16 to 32
    // pixels.
    w.SetContentSize(800, 640);
    EXPECT_EQ(label->font().pointSize(), 20);
    EXPECT_EQ(titleSize(), 32);
    EXPECT_DOUBLE_EQ(chart->textScale(), 2.0);
    // Shrinking must work too: 600 by 480 is 1.5 times the first size, which gives 15 points and
    // 24 pixels.
    w.SetContentSize(600, 480);
    EXPECT_EQ(label->font().pointSize(), 15);
    EXPECT_EQ(titleSize(), 24);
}
