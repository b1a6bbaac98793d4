// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the user does on the growth graph: the projection basis buttons, the legend colours, the
// preferred-procedure link, and the plot canvas (year-label click zones, clicks that leave a
// year out of the fits and take it back, the pointer over a label, painting, copying).

#include "analysis/graph/graphdata.h"

#include <QRect>
#include <QString>
#include <array>
#include <vector>

class QPainter;

// Projection basis buttons rbprojection(0..3) ("Last FY", "Last QTR", "Trend Line",
// "Last 4 QTR EPS"). A basis that needs quarters while plotqtrs is false falls back to Last FY
// (button 0 selected again, applied once here: the caller must not run this again for that
// selection). Sets the Graph menu items ProjectionEPS, ProjectionQTR, ProjectionTrend, then
// CompleteSection3 and the graph refresh. Other indices do nothing.
void rbprojection_Action(GraphContext& cx, int index);

// Legend labels take the series colours of the settings.
void stEPSlegend_Open(FormView& form, const GraphSettings& app);
void stSaleslegend_Open(FormView& form, const GraphSettings& app);

// The link "Preferred EPS Procedure Calculation": the dialog (shown modally by the caller's
// `showPreferredScreen`, with this window as its target), then PreferredProcedure, whichever
// button closed it. Returns false.
bool StaticText2_MouseDown(const GraphContext& cx, const std::function<void()>& showPreferredScreen);

// Click zones of the ten year labels under the x-axis (the state's ClickZoneX1 .. ClickZoneY2),
// element k (1..10) for year k. A point is in zone k when X1 <= x <= X2 and Y1 < y < Y2; an
// all-zero zone holds no point.
bool inClickZone(const AnalysisState& zones, int k, int x, int y);

// Computes the zones for a plot canvas of W x H and stores the x unit in ThePlot.Xscale. A zone
// lies on the label the drawing writes for its year: when the ticks are several years apart,
// only the labelled years get a zone. A canvas too narrow for a unit has no zones.
void Hotzones(AnalysisState& zones, SSGgraph& ThePlot, int W, int H);

// Mouse down on the plot canvas: every zone under (x, y) toggles its year (DontPlot, record
// line 113 + k "1"/"0", the history grid row of years 6..10, the unsaved mark), then
// FillSection3, the graph refresh and RefreshCanv run whether a zone was hit or not. Returns false.
bool plotCanv_MouseDown(GraphContext& cx, int x, int y);

// The year labels a click on the canvas acts on, as the zones are now: where the zone lies, the
// year the label names and whether that year is plotted (not left out).
struct YearLabelZone {
    QRect at;
    QString year;
    bool plotted = true;
};
std::vector<YearLabelZone> YearLabelZones(const AnalysisState& zones, const SSGgraph& ThePlot);

// The pointer the canvas asks for at (x, y); Unchanged leaves it as it is.
enum class GraphPointer { Unchanged, Checkmark, Arrow };
GraphPointer plotCanv_MouseMove(const AnalysisState& zones, int x, int y);

// Paints the canvas (window.plotWidth x window.plotHeight): the framed panel, and when the record
// has a last fiscal year and at least three EPS cells in lbAnnualData, reloads DontPlot from
// lines 114..123, refreshes the backdrop (without a repaint request), computes the zones and
// draws the graph picture. Returns whether the graph was drawn.
bool plotCanv_Paint(QPainter& g, GraphContext& cx);

// The refresh before the company data sheet prints the graph: with the same conditions as the
// paint, reloads DontPlot, refreshes the graph, RefreshCanv, then the zones. Returns whether it ran.
bool CreateGraph(GraphContext& cx);

// "Copy Graph" chosen from the canvases' context menu: the growth graph onto the clipboard.
// Returns false.
bool plotCanv_ContextualMenuAction(const SSGgraph& ThePlot, bool itemChosen);
