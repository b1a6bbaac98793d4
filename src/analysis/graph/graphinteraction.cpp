// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/graph/graphinteraction.h"

#include "engine/evaluation/formview.h"
#include "engine/record/ssgrecord.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <cmath>

namespace {

const char* const kProjectionItems[3] = {"ProjectionEPS", "ProjectionQTR", "ProjectionTrend"};

// Disables the menu item of the basis now in use and enables the other two. Types 1 and 3 share
// ProjectionQTR. CompleteSection3 runs before the redraw, so the graph shows its results.
void applyBasis(GraphContext& cx, int type, const char* disabledItem)
{
    cx.window.ProjectionType = type;
    for (const char* item : kProjectionItems)
        cx.form.setEnabled(QString::fromLatin1(item), qstrcmp(item, disabledItem) != 0);
    if (cx.calls.CompleteSection3)
        cx.calls.CompleteSection3();
    cx.graphData();
}


// The canvas shows a graph only for a record with a last fiscal year and three years of EPS.
bool hasGraph(const GraphContext& cx)
{
    if (cx.ssgdata.line(SSGRecord::LastFiscalYear).isEmpty())
        return false;
    // Gaps do not matter, only the number of filled EPS cells: three anywhere in the ten rows are
    // enough, two are not.
    int count = 0;
    for (int r = 0; r <= 9; ++r)
        if (!blankText(cx.form.cell(QStringLiteral("lbAnnualData"), r, 3)))
            ++count;
    return count > 2;
}

// Hotzones zeroes the zones it does not use, so 0 > 0 marks them as absent; a real zone is 20
// wide.
bool zoneExists(const AnalysisState& z, int k) { return z.ClickZoneX2[size_t(k)] > z.ClickZoneX1[size_t(k)]; }

} // namespace

void rbprojection_Action(GraphContext& cx, int index)
{
    const bool quarters = cx.window.plotqtrs;
    switch (index) {
    case 0:
        applyBasis(cx, 0, kProjectionItems[0]);
        break;
    case 1:
    case 3:
        if (quarters) {
            applyBasis(cx, index, kProjectionItems[1]);
        } else {
            // No quarters after the last fiscal year to project from.
            cx.form.setChecked(QStringLiteral("rbprojection(0)"), true);
            // Passes 0 rather than the clicked index, so that the refresh, which sets the buttons
            // from ProjectionType, also shows button 0.
            applyBasis(cx, 0, kProjectionItems[0]);
        }
        break;
    case 2:
        applyBasis(cx, 2, kProjectionItems[2]);
        break;
    default:
        break;
    }
}

void stEPSlegend_Open(FormView& form, const GraphSettings& app)
{
    // The mask drops the alpha byte that QRgb carries: 0xFF0000FF becomes 0x0000FF.
    form.setTextColor(QStringLiteral("stEPSlegend"), int(app.eColor.rgb() & 0xFFFFFF));
}

void stSaleslegend_Open(FormView& form, const GraphSettings& app)
{
    form.setTextColor(QStringLiteral("stSaleslegend"), int(app.sColor.rgb() & 0xFFFFFF));
}

// The screen's callback returns before the procedure runs, so the procedure works on what the
// callback left behind.
bool StaticText2_MouseDown(const GraphContext& cx, const std::function<void()>& showPreferredScreen)
{
    if (showPreferredScreen)
        showPreferredScreen();
    if (cx.calls.PreferredProcedure)
        cx.calls.PreferredProcedure();
    return false;
}

bool inClickZone(const AnalysisState& zones, int k, int x, int y)
{
    // Zones are numbered from 1; element 0 of the arrays is unused.
    if (k < 1 || k > 10)
        return false;
    const size_t i = size_t(k);
    // The side edges belong to the zone, the top and bottom edges do not. YearLabelZones trims its
    // rectangles by one pixel to match.
    return zones.ClickZoneX1[i] <= x && x <= zones.ClickZoneX2[i] && zones.ClickZoneY1[i] < y && y < zones.ClickZoneY2[i];
}

void Hotzones(AnalysisState& zones, SSGgraph& ThePlot, int W, int H)
{
    // Cleared first, so that neither a canvas too narrow to draw on nor a skipped year keeps a
    // zone from an earlier size.
    for (auto* zone : {&zones.ClickZoneX1, &zones.ClickZoneX2, &zones.ClickZoneY1, &zones.ClickZoneY2})
        zone->fill(0);
    const double unit = double(W - ThePlot.Xoffset - ThePlot.Xinset) / 14;
    ThePlot.Xscale = unit;
    if (!(unit > 0))
        return;
    const double m = yearTickStep(unit);
    const double step = m * unit;
    for (int k = 1; k <= 10; ++k) {
        // The drawing labels every m-th year from the first; the others have no label to click.
        const double tick = (k - 1) / m;
        // With W = 780 and Xoffset and Xinset of 40 each, unit is 50. For m = 2 the step is 100:
        // year 2 has tick 0.5 and is skipped, year 3 has tick 1 and its centre at 140, so its zone
        // runs from 130 to 150.
        if (tick != std::floor(tick))
            continue;
        const int centre = ThePlot.Xoffset + int(std::round(tick * step));
        const size_t i = size_t(k);
        zones.ClickZoneX1[i] = centre - 10;
        zones.ClickZoneX2[i] = centre + 10;
        zones.ClickZoneY1[i] = H - ThePlot.Yinset + 2;
        zones.ClickZoneY2[i] = H - ThePlot.Yinset + 17;
    }
}

bool plotCanv_MouseDown(GraphContext& cx, int x, int y)
{
    const QString grid = QStringLiteral("ssGrid");
    for (int k = 1; k <= 10; ++k) {
        if (!inClickZone(cx.window, k, x, y))
            continue;
        cx.textHasChanged();
        if (cx.calls.ChangeTitle)
            cx.calls.ChangeTitle();
        bool& out = cx.window.DontPlot[size_t(k)];
        out = !out;
        // Year 1 is stored at AnnualDontPlot itself, hence the - 1. The flag goes to both the
        // window and the record, which must agree after a click.
        cx.ssgdata.setLine(SSGRecord::AnnualDontPlot - 1 + k, out ? QStringLiteral("1") : QStringLiteral("0"));
        // ssGrid holds only the last five years: year 6 is row 0, year 10 is row 4.
        if (k >= 6) {
            const int row = k - 6;
            cx.form.setCellTag(grid, row, 4, out);
            cx.form.setCellTag(grid, row, 5, out);
            for (int c = 0; c <= 8; ++c)
                cx.form.setCellItalic(grid, row, c, out);
        }
    }
    // Runs after the loop, once the flags are final, and for clicks outside the zones too.
    if (cx.calls.FillSection3)
        cx.calls.FillSection3();
    cx.graphData();
    cx.refreshCanv();
    return false;
}

// Reads the zones Hotzones set, so that must have run for the current size. A first Xvalue of
// 2010.75 has the whole part 2010, which labels zone 1 with 2011.
std::vector<YearLabelZone> YearLabelZones(const AnalysisState& zones, const SSGgraph& ThePlot)
{
    std::vector<YearLabelZone> out;
    if (ThePlot.Xvalue.size() < 2)
        return out;
    // The drawing labels zone k with the year k after the first year's whole part.
    const int baseYear = int(std::floor(ThePlot.Xvalue[1]));
    for (int k = 1; k <= 10; ++k) {
        if (!zoneExists(zones, k))
            continue;
        const size_t i = size_t(k);
        out.push_back({QRect(QPoint(int(zones.ClickZoneX1[i]), int(zones.ClickZoneY1[i]) + 1),
                             QPoint(int(zones.ClickZoneX2[i]), int(zones.ClickZoneY2[i]) - 1)),
                       QString::number(baseYear + k), !zones.DontPlot[i]});
    }
    return out;
}

// Zones run left to right and a later one overrides an earlier one. Over zone 3, zones 1 and 2
// give Arrow, zone 3 gives Checkmark, and those further right change nothing. Left of the first
// zone at label height the result stays Unchanged.
GraphPointer plotCanv_MouseMove(const AnalysisState& zones, int x, int y)
{
    GraphPointer pointer = GraphPointer::Unchanged;
    for (int k = 1; k <= 10; ++k) {
        // A year without a label has no zone to leave.
        if (!zoneExists(zones, k))
            continue;
        const size_t i = size_t(k);
        if (inClickZone(zones, k, x, y))
            pointer = GraphPointer::Checkmark;
        if (x > zones.ClickZoneX2[i] || y < zones.ClickZoneY1[i] || y > zones.ClickZoneY2[i])
            pointer = GraphPointer::Arrow;
    }
    return pointer;
}

// The frame and grey ground come first, so a record without a graph still gets an empty box; false
// then says that no graph was drawn.
bool plotCanv_Paint(QPainter& g, GraphContext& cx)
{
    const int W = cx.window.plotWidth, H = cx.window.plotHeight;
    g.setPen(QColor(255, 255, 255));
    g.drawLine(1, 1, W, 1);
    g.drawLine(1, H - 1, 1, 1);
    g.setPen(QColor(140, 140, 140));
    g.drawLine(W - 1, 2, W - 1, H);
    g.drawLine(1, H - 1, W, H - 1);
    g.fillRect(2, 2, W - 3, H - 3, QColor(239, 239, 239));
    if (!hasGraph(cx))
        return false;
    // The years left out are the window's: a heading of the management table leaves one out
    // that the record's flags do not hold.
    cx.refreshCanv(false);
    // Recomputed at each paint, so the click zones follow the canvas size.
    Hotzones(cx.window, cx.ThePlot, W, H);
    g.drawImage(0, 0, cx.ThePlot.offScrGraph);
    return true;
}

// Does the work of a paint without a painter. Without a graph it returns early and leaves the old
// zones in place.
bool CreateGraph(GraphContext& cx)
{
    const int W = cx.window.plotWidth, H = cx.window.plotHeight;
    if (!hasGraph(cx))
        return false;
    cx.graphData();
    cx.refreshCanv();
    Hotzones(cx.window, cx.ThePlot, W, H);
    return true;
}

// Copies the off-screen picture, so the frame that plotCanv_Paint draws around it is not included.
bool plotCanv_ContextualMenuAction(const SSGgraph& ThePlot, bool itemChosen)
{
    if (itemChosen)
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setImage(ThePlot.offScrGraph);
    return false;
}
