// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/graph/graphinteraction.h"
#include "graphfixture.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>

namespace {

// Midpoint of zone k in x. A zone reaches 10 pixels to either side of its centre, so the sum is
// even and the integer division is exact: (53 + 73) / 2 = 63.
int centre(const AnalysisState& z, int k) { return int(z.ClickZoneX1[size_t(k)] + z.ClickZoneX2[size_t(k)]) / 2; }
// A row inside zone k. The top edge itself does not count as inside, hence the 5 pixels below it.
int band(const AnalysisState& z, int k) { return int(z.ClickZoneY1[size_t(k)]) + 5; }

// The graph drawn, then its click zones (in the fixture's state, where the clicks find them).
AnalysisState drawnZones(GraphFixture& f)
{
    // The drawing has to come first: Hotzones takes the left edge and the insets from f.plot and
    // places the zones by them.
    f.refresh();
    Hotzones(f.win, f.plot, f.win.plotWidth, f.win.plotHeight);
    // The caller gets a copy, so its coordinates stay put while later clicks change f.win.
    return f.win;
}

// The year label drawn over x: the label of the year axis whose left edge is the nearest at or
// left of x (labels stand at least 25 pixels apart and are centred on their ticks).
QString labelAt(GraphFixture& f, int x)
{
    std::vector<GraphOp> ops;
    // Draws the graph again from the present state and records its texts, so a year just clicked
    // shows up with its new label.
    PlotSemiLog(f.plot, f.rec, f.form, f.win, f.app, &ops);
    // Matches a plain year and one left out, such as 2009 and (2009). A sales figure like 2500
    // would match too, which is why the loop also asks for a text below the bottom edge of the
    // plot.
    static const QRegularExpression year(QStringLiteral("^\\(?\\d{4}\\)?$"));
    const GraphOp* best = nullptr;
    for (const GraphOp& op : ops)
        if (op.kind == GraphOp::Text && op.y1 > f.win.plotHeight - f.plot.Yinset && year.match(op.text).hasMatch() &&
            op.x1 <= x && (!best || op.x1 > best->x1))
            best = &op;
    // The text is copied out before ops, which best points into, goes away. Without a label at or
    // left of x the result is a null string.
    return best ? best->text : QString();
}

TEST(GraphHotZones, ZonesOfTheWorkedCanvas)
{
    SSGgraph plot;
    plot.Xoffset = 30;
    plot.Xinset = 35;
    plot.Yinset = 31;
    AnalysisState z;
    // Hotzones also writes plot.Xscale: 530 less the offset 30 and the inset 35 leaves 465 pixels
    // for 14 year steps.
    Hotzones(z, plot, 530, 527);
    EXPECT_DOUBLE_EQ(plot.Xscale, 465.0 / 14);
    // Year k stands at 30 + round((k - 1) * 465 / 14). Year 8 is the rounding case: 7 steps are
    // exactly 232.5 pixels, rounded up to 233, which gives 263.
    const int centres[10] = {30, 63, 96, 130, 163, 196, 229, 263, 296, 329};
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(z.ClickZoneX1[size_t(k)], centres[k - 1] - 10) << k;
        EXPECT_EQ(z.ClickZoneX2[size_t(k)], centres[k - 1] + 10) << k;
        // The zones hang under the plot: 527 - 31 = 496 is the bottom edge, and they run from 2 to
        // 17 pixels below it.
        EXPECT_EQ(z.ClickZoneY1[size_t(k)], 498) << k;
        EXPECT_EQ(z.ClickZoneY2[size_t(k)], 513) << k;
    }
    // Both x bounds are inside, neither y bound.
    EXPECT_TRUE(inClickZone(z, 8, 253, 505));
    EXPECT_TRUE(inClickZone(z, 8, 273, 505));
    EXPECT_FALSE(inClickZone(z, 8, 274, 505));
    EXPECT_FALSE(inClickZone(z, 8, 263, 498));
    EXPECT_FALSE(inClickZone(z, 8, 263, 513));
    EXPECT_TRUE(inClickZone(z, 8, 263, 499));
    // Indices 0 and 11 lie outside the ten years and must answer false.
    EXPECT_FALSE(inClickZone(z, 0, 0, 0));
    EXPECT_FALSE(inClickZone(z, 11, 0, 0));

    // Too narrow for a year: no zone holds a point.
    Hotzones(z, plot, 60, 400);
    for (int k = 1; k <= 10; ++k)
        EXPECT_FALSE(inClickZone(z, k, 30, 372)) << k;
}

TEST(GraphHotZones, EachZoneLiesOnTheLabelOfItsYear)
{
    // The step is the number of years from one label to the next. At width 200 a year takes about
    // 9.6 pixels, so every fifth year is labelled and zones 1 and 6 are the ones in use.
    struct Case {
        int width, step;
    } cases[] = {{600, 1}, {300, 2}, {200, 5}};
    for (const Case& c : cases) {
        GraphFixture f(c.width, 400);
        const AnalysisState z = drawnZones(f);
        for (int k = 1; k <= 10; ++k) {
            const QString year = QString::number(2006 + k);
            if ((k - 1) % c.step != 0) {
                // No label names this year, so no zone does either.
                EXPECT_EQ(z.ClickZoneX2[size_t(k)], 0) << c.width << " " << k;
                continue;
            }
            EXPECT_EQ(labelAt(f, centre(z, k)), year) << c.width << " " << k;
            // The click changes f.win while the coordinates come from the copy z. The second click
            // below puts the year back, so each k starts with no year left out.
            plotCanv_MouseDown(f.cx, centre(z, k), band(z, k));
            EXPECT_TRUE(f.win.DontPlot[size_t(k)]) << c.width << " " << k;
            EXPECT_EQ(labelAt(f, centre(z, k)), "(" + year + ")") << c.width << " " << k;
            plotCanv_MouseDown(f.cx, centre(z, k), band(z, k));
            EXPECT_FALSE(f.win.DontPlot[size_t(k)]);
        }
    }
}

TEST(GraphYearClick, ToggleLeavesTheYearOutOfTheFitsAndBack)
{
    GraphFixture f;
    // The 7 counts from 0, so this is the year of zone 8. Its EPS of 5.0 stands against about 1.95
    // (1.1 to the 7th) on the 10 % line, while its sales stay on their 20 % line.
    f.year(7, 5.0, 100 * std::pow(1.2, 7)); // one year far off the 10 % line
    const AnalysisState z = drawnZones(f);
    const QString withOutlier = f.rec.line(SSGRecord::HistoricalEPSGrowth);
    EXPECT_NE(withOutlier, "10.00");
    // drawnZones has already refreshed the graph once; the counter restarts so that the click's
    // refreshes can be counted alone.
    f.refreshes = 0;

    EXPECT_FALSE(plotCanv_MouseDown(f.cx, centre(z, 8), band(z, 8)));
    EXPECT_TRUE(f.win.DontPlot[8]);
    EXPECT_EQ(f.rec.line(121), "1");
    // With the outlier gone the remaining EPS values lie exactly on the 10 % line, hence the R
    // squared of 1.00 as well.
    EXPECT_EQ(f.rec.line(SSGRecord::HistoricalEPSGrowth), "10.00");
    EXPECT_EQ(f.rec.line(SSGRecord::EPSGrowthR2), "1.00");
    EXPECT_TRUE(f.win.TextHasChanged);
    EXPECT_EQ(f.titles, 1);
    EXPECT_EQ(f.fillSection3, 1);
    EXPECT_EQ(f.refreshes, 2); // the refresh's own, then the click's
    // Year 8 is row 2 of the history grid: italic, P/E cells tagged out of the averages.
    for (int c = 0; c <= 8; ++c)
        EXPECT_TRUE(f.form.cellItalic("ssGrid", 2, c)) << c;
    EXPECT_TRUE(f.form.cellTag("ssGrid", 2, 4));
    EXPECT_TRUE(f.form.cellTag("ssGrid", 2, 5));
    EXPECT_FALSE(f.form.cellTag("ssGrid", 2, 3));

    plotCanv_MouseDown(f.cx, centre(z, 8), band(z, 8));
    EXPECT_FALSE(f.win.DontPlot[8]);
    EXPECT_EQ(f.rec.line(121), "0");
    // Compared with the text saved before the first click: the second click has to restore the
    // very same fit, outlier included.
    EXPECT_EQ(f.rec.line(SSGRecord::HistoricalEPSGrowth), withOutlier);
    for (int c = 0; c <= 8; ++c)
        EXPECT_FALSE(f.form.cellItalic("ssGrid", 2, c)) << c;
    EXPECT_FALSE(f.form.cellTag("ssGrid", 2, 4));
    EXPECT_FALSE(f.form.cellTag("ssGrid", 2, 5));
}

TEST(GraphYearClick, EachZoneWritesItsOwnRecordLine)
{
    for (int k = 1; k <= 10; ++k) {
        GraphFixture f;
        const AnalysisState z = drawnZones(f);
        plotCanv_MouseDown(f.cx, centre(z, k), band(z, k));
        for (int j = 1; j <= 10; ++j) {
            EXPECT_EQ(f.win.DontPlot[size_t(j)], j == k) << k << " " << j;
            // Lines of years that were not clicked stay empty; a click must not fill them with
            // "0".
            EXPECT_EQ(f.rec.line(113 + j), j == k ? "1" : "") << k << " " << j;
        }
        // Only the five latest years have a row in the history grid.
        bool gridTouched = false;
        for (int r = 0; r < 5; ++r)
            gridTouched = gridTouched || f.form.cellItalic("ssGrid", r, 0);
        // Zones 6 to 10 belong to grid rows 0 to 4, so year 8 is row 2. A click on years 1 to 5
        // must leave the italics of the grid alone.
        EXPECT_EQ(gridTouched, k >= 6) << k;
    }
}

TEST(GraphYearClick, EdgesOfAZoneAndClicksElsewhere)
{
    // This fixture supplies the coordinates; each case below clicks in a fresh one, so that
    // toggles and counters do not add up.
    GraphFixture f;
    AnalysisState z = drawnZones(f);
    const int c3 = centre(z, 3);
    // The zones are stored as long long; the clicks are at pixels.
    const int y1 = int(z.ClickZoneY1[3]);
    const int y2 = int(z.ClickZoneY2[3]);
    struct Case {
        int x, y;
        bool toggles;
    } cases[] = {{c3 - 10, band(z, 3), true},        {c3 + 10, band(z, 3), true},
                 {c3 - 11, band(z, 3), false},       {c3 + 11, band(z, 3), false},
                 {c3, y1, false},                    {c3, y2, false},
                 {c3, y1 + 1, true},                 {c3, y2 - 1, true},
                 {300, 100, false}};
    for (const Case& c : cases) {
        GraphFixture g;
        drawnZones(g);
        plotCanv_MouseDown(g.cx, c.x, c.y);
        EXPECT_EQ(g.win.DontPlot[3], c.toggles) << c.x << "," << c.y;
        EXPECT_EQ(g.win.TextHasChanged, c.toggles) << c.x << "," << c.y;
        // Every press recomputes section 3 and the graph.
        EXPECT_EQ(g.fillSection3, 1);
        // One refresh from drawnZones and two from the press. A press that hits no zone costs the
        // same, but leaves TextHasChanged false.
        EXPECT_EQ(g.refreshes, 3);
    }
}

TEST(GraphPointer, CheckmarkOverALabelArrowPastIt)
{
    GraphFixture f;
    AnalysisState z = drawnZones(f);
    const int y = band(z, 1);
    EXPECT_EQ(plotCanv_MouseMove(z, centre(z, 4), y), GraphPointer::Checkmark);
    EXPECT_EQ(plotCanv_MouseMove(z, centre(z, 10) + 10, y), GraphPointer::Checkmark);
    EXPECT_EQ(plotCanv_MouseMove(z, centre(z, 10) + 11, y), GraphPointer::Arrow);
    // The centres are 145 and 183, so the midpoint 164 lies in the gap between the zones, which
    // end at 155 and begin at 173.
    EXPECT_EQ(plotCanv_MouseMove(z, (centre(z, 4) + centre(z, 5)) / 2, y), GraphPointer::Arrow);
    // Left of the first zone but level with the labels the answer is Unchanged, not Arrow: the
    // pointer is left as it is there.
    EXPECT_EQ(plotCanv_MouseMove(z, centre(z, 1) - 11, y), GraphPointer::Unchanged);
    EXPECT_EQ(plotCanv_MouseMove(z, centre(z, 1), 100), GraphPointer::Arrow);

    // With a label every second year the unlabelled years have no zone to leave.
    GraphFixture n(300, 400);
    z = drawnZones(n);
    EXPECT_EQ(plotCanv_MouseMove(z, centre(z, 3), band(z, 3)), GraphPointer::Checkmark);
}

TEST(GraphCanvasPaint, EmptyPanelUntilThreeYearsOfEps)
{
    GraphFixture f;
    f.refresh();
    // Blanks eight of the ten EPS cells, which leaves two years. The single space in row 0 must
    // count as empty too.
    for (int r = 0; r < 8; ++r)
        f.form.setCell("lbAnnualData", r, 3, r == 0 ? " " : "");
    f.rec.setLine(114, "1");
    QImage canvas(600, 400, QImage::Format_RGB32);
    // Black is none of the panel's expected colours, so a spot the painting missed would fail the
    // pixel checks.
    canvas.fill(Qt::black);
    const AnalysisState& z = f.win;
    {
        // The block ends the painter before the pixels are read and before another painter opens
        // on the same image; Qt allows one active painter per image.
        QPainter g(&canvas);
        EXPECT_FALSE(plotCanv_Paint(g, f.cx));
    }
    EXPECT_EQ(canvas.pixel(300, 200), qRgb(239, 239, 239));
    EXPECT_EQ(canvas.pixel(5, 1), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(599, 200), qRgb(140, 140, 140));
    EXPECT_FALSE(f.win.DontPlot[1]);
    EXPECT_EQ(z.ClickZoneX2[1], 0);
    EXPECT_EQ(f.quietRefreshes, 0);

    // A third year of EPS: zones and picture; the years left out stay the window's, whatever
    // the record's flags say (a heading of the management table leaves out a year they lack).
    f.form.setCell("lbAnnualData", 7, 3, "1.20");
    f.rec.setLine(115, "0");
    f.rec.setLine(116, "x");
    f.win.DontPlot[2] = true;
    f.win.DontPlot[3] = true;
    {
        QPainter g(&canvas);
        EXPECT_TRUE(plotCanv_Paint(g, f.cx));
    }
    EXPECT_FALSE(f.win.DontPlot[1]);
    EXPECT_TRUE(f.win.DontPlot[2]);
    EXPECT_TRUE(f.win.DontPlot[3]);
    EXPECT_EQ(centre(z, 1), 30);
    EXPECT_EQ(f.quietRefreshes, 1);
    EXPECT_EQ(canvas.pixel(300, 200), f.plot.offScrGraph.pixel(300, 200));

    // Without a last fiscal year the panel stays empty.
    f.rec.setLine(SSGRecord::LastFiscalYear, "");
    QPainter g(&canvas);
    EXPECT_FALSE(plotCanv_Paint(g, f.cx));
}

TEST(GraphCanvasPaint, RefreshBeforePrinting)
{
    GraphFixture f;
    for (int r = 0; r < 8; ++r)
        f.form.setCell("lbAnnualData", r, 3, "");
    DataToGraphListBox(f.rec, f.form, f.win);
    f.rec.setLine(123, "1");
    const AnalysisState& z = f.win;
    EXPECT_FALSE(CreateGraph(f.cx));
    EXPECT_TRUE(f.plot.offScrGraph.isNull());
    EXPECT_FALSE(f.win.DontPlot[10]);

    // This is the third year with EPS, the least that CreateGraph accepts.
    f.form.setCell("lbAnnualData", 0, 3, "1.00");
    EXPECT_TRUE(CreateGraph(f.cx));
    EXPECT_FALSE(f.win.DontPlot[10]);
    EXPECT_FALSE(f.plot.offScrGraph.isNull());
    EXPECT_EQ(centre(z, 10), 30 + int(std::round(9 * 535.0 / 14)));
    EXPECT_EQ(f.refreshes, 2);
}

TEST(GraphProjectionBasis, ChoiceAndFallbackToLastFiscalYear)
{
    struct Case {
        int index;
        bool plotqtrs;
        int type;
        const char* disabled;
    } cases[] = {{0, false, 0, "ProjectionEPS"}, {1, false, 0, "ProjectionEPS"}, {1, true, 1, "ProjectionQTR"},
                 {2, false, 2, "ProjectionTrend"}, {3, false, 0, "ProjectionEPS"}, {3, true, 3, "ProjectionQTR"}};
    for (const Case& c : cases) {
        GraphFixture f;
        DataToGraphListBox(f.rec, f.form, f.win);
        f.win.plotqtrs = c.plotqtrs;
        // Starts from 2 so that a fallback to 0 shows as a change and cannot pass as a value left
        // over.
        f.win.ProjectionType = 2;
        f.form.setChecked(QString("rbprojection(%1)").arg(c.index), true);
        rbprojection_Action(f.cx, c.index);
        EXPECT_EQ(f.win.ProjectionType, c.type) << c.index << c.plotqtrs;
        for (int i = 0; i <= 3; ++i)
            EXPECT_EQ(f.form.checked(QString("rbprojection(%1)").arg(i)), i == c.type) << c.index << " " << i;
        for (const char* item : {"ProjectionEPS", "ProjectionQTR", "ProjectionTrend"})
            EXPECT_EQ(f.form.enabled(item), qstrcmp(item, c.disabled) != 0) << c.index << " " << item;
        EXPECT_EQ(f.section3, 1);
        EXPECT_EQ(f.refreshes, 1) << "one graph refresh";
        EXPECT_EQ(f.plot.type, "semilog");
    }
    GraphFixture f;
    // An index beyond the four choices is ignored: section 3 is not recomputed.
    rbprojection_Action(f.cx, 4);
    EXPECT_EQ(f.section3, 0);
}

TEST(GraphLegends, ColoursFromTheSettingsAndThePreferredLink)
{
    GraphFixture f;
    f.app.eColor = QColor(1, 2, 3);
    f.app.sColor = QColor(0x12, 0x34, 0x56);
    stEPSlegend_Open(f.form, f.app);
    stSaleslegend_Open(f.form, f.app);
    // The form holds a text colour as one number with red in the highest byte, so QColor(1, 2, 3)
    // reads 0x010203.
    EXPECT_EQ(f.form.textColor("stEPSlegend"), 0x010203);
    EXPECT_EQ(f.form.textColor("stSaleslegend"), 0x123456);

    std::vector<QString> order;
    f.cx.calls.PreferredProcedure = [&] { order.push_back("PreferredProcedure"); };
    // The dialog must run before PreferredProcedure; both callbacks write into one list so that
    // their order can be compared.
    EXPECT_FALSE(StaticText2_MouseDown(f.cx, [&] { order.push_back("dialog"); }));
    EXPECT_EQ(order, (std::vector<QString>{"dialog", "PreferredProcedure"}));
}

TEST(GraphCopy, CopyGraphPutsTheGrowthGraphOnTheClipboard)
{
    GraphFixture f;
    f.refresh();
    // The clipboard outlives a single test, so an image from elsewhere is cleared before the check
    // that nothing was copied.
    QGuiApplication::clipboard()->clear();
    // Both calls return false, so the result does not tell whether a copy was made; the clipboard
    // does.
    EXPECT_FALSE(plotCanv_ContextualMenuAction(f.plot, false));
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
    EXPECT_FALSE(plotCanv_ContextualMenuAction(f.plot, true));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(600, 400));
}

} // namespace
