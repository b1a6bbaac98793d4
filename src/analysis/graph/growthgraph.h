// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The semi-logarithmic growth graph: drawn stage by stage into an off-screen picture from the
// graph record, the stock record and the form, storing the fitted and projected values it finds.

#include "engine/evaluation/growthfigures.h"
#include "engine/state/analysisstate.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QRect>
#include <QSize>
#include <array>
#include <functional>
#include <vector>

class FormView;
class SSGRecord;

// Geometry, picture and year series of the graph.
struct SSGgraph : GrowthSeries {
    int Xoffset = 0, Yoffset = 0, Xinset = 0, Yinset = 0;
    double Xscale = 0.0;
    QImage offScrGraph;
    QString type;
};

// The shared settings the graph reads.
struct GraphSettings {
    QColor eColor{0, 124, 0};
    QColor sColor{9, 43, 213};
    QColor pColor{245, 120, 30};
    QColor cColor{126, 126, 126};
    bool PlotCashFlow = false;
    bool UseDottedLine = false;
};

// One drawing call, kept when a drawing is recorded. Line: (x1, y1)-(x2, y2); Text: the baseline
// start at (x1, y1); FillRect, Rect and FillOval: x1, y1 the corner, x2, y2 width and height.
struct GraphOp {
    enum Kind { Line, Text, FillRect, Rect, FillOval };
    Kind kind = Line;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    QString text;
    QRgb color = 0;
    int penWidth = 1, penHeight = 1;
    int textSize = 0;
};

// Working values of one drawing.
struct GraphScale {
    int dataYears = 0;
    int baseYear = 0;
    int lowCycle = 0;
    int cycles = 1;
    double cycleHeight = 0;
    double yearStep = 1;
    double stepPixels = 0;
    double TrendLineEPS = 0;
};

// Draws the graph into ThePlot.offScrGraph (a new plotWidth x plotHeight picture) and stores
// record lines 95 (when empty), 131, 143, 141, 357, 365, the window's projection values and
// the captions of the growth labels and of the profit legend. Reads the fields EstEPSGrowth,
// EstSalesGrowth, efYearHigh, efYearLow, efQtrEnds, the list lbLastQuarter and the EPS column of
// lbAnnualData. With `record`, every drawing call is appended to it.
GraphScale PlotSemiLog(SSGgraph& ThePlot, SSGRecord& ssgdata, FormView& form, AnalysisState& window,
                       const GraphSettings& app, std::vector<GraphOp>* record = nullptr);

// The sizes of the canvases the refresh reads.
struct GraphCanvases {
    QSize plotCanv, smallGraph, canvas1;
};

// Copies the drawn graph into the canvas backdrop `P`: the whole picture into (x, y, w, h), then a
// reduced copy of the plot canvas's part for the small graph; asks both canvases to repaint.
// Returns where the reduced copy went (empty when a canvas has no size to scale by).
QRect RefreshCanv(QImage& P, const QImage& offScrGraph, int x, int y, int w, int h, const GraphCanvases& canvases,
                  const std::function<void()>& invalidatePlot, const std::function<void()>& invalidateSmall);

// Years between two x-axis ticks for `unit` pixels a year: the first of 1, 2, 5, 10, 20, 50 ...
// that puts the ticks at least 25 pixels apart; 1 when the unit is not positive.
double yearTickStep(double unit);

// The graph's base-10 logarithm (natural logarithm / 2.302585092994); `ok` false for v <= 0.
struct GraphLog {
    double value = 0;
    bool ok = false;
};
GraphLog graphLog10(double v);

// Text of the value label of the decade 10^k ("0.01", "1", "100", "1K", "10K").
QString decadeLabel(int k);
