// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// From the stock record to the growth graph: the hidden data list "Data" (one row per fiscal
// year), the plot record's year series, and the graph refresh that every graph change ends with.
// The handlers of the Graph tab (interaction, growth-rate entry, scale commands) work on a
// GraphContext: the window's graph, record, form, state (read and written in place) and
// settings, and the calls into the rest of the window.

#include "analysis/graph/growthgraph.h"
#include "engine/evaluation/growthfigures.h"

#include <QString>
#include <functional>

class FormView;
class SSGRecord;

// What the graph's handlers call in the rest of the window. Every member may be empty.
struct GraphCalls {
    // The window's graph refresh; empty runs GraphData below on the context directly. A window
    // that keeps copies of the graph state elsewhere binds its own, which calls GraphData.
    std::function<void()> GraphData;
    // RefreshCanv(0, 0, plotCanv width, plotCanv height); `repaint` false while the canvas is
    // being painted, so that a paint never asks for another one.
    std::function<void(bool repaint)> RefreshCanv;
    std::function<void()> CompleteSection3;
    std::function<void()> FillSection3;
    std::function<void()> PreferredProcedure;
    std::function<float()> GetPrefRate; // percent; NaN when it cannot be computed
    std::function<void()> ChangeTitle;  // "*" in front of the title unless it has one
};

struct GraphContext {
    SSGgraph& ThePlot;
    SSGRecord& ssgdata;
    FormView& form;
    AnalysisState& window;
    const GraphSettings& app;
    GraphCalls calls;

    // The steps the handlers share.
    void graphData();
    void refreshCanv(bool repaint = true) const;
    void textHasChanged() const;
};

// The graph refresh: type "semilog", FillPlot, PlotSemiLog, RefreshCanv, and the projection
// buttons rbprojection(0..3) showing ProjectionType (left alone outside 0..3).
void GraphData(SSGgraph& ThePlot, SSGRecord& ssgdata, FormView& form, AnalysisState& window,
               const GraphSettings& app, const GraphCalls& calls = {});

// Decimal logarithm as the graph takes it (natural logarithm / 2.302585092994); 0 for x <= 0,
// which has none.
double Log10(double x);

// The open handler of the data list: the last row's year and EPS when the record has a last
// fiscal year.
void Data_Open(const SSGRecord& ssgdata, FormView& form);
