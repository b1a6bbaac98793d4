// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The performance tables copied into the window's two performance graph records, and the
// quarters each series leaves out.
//   FillPRTplot1(*m_view, PRTgraph1, DontPlotQs);   // from lbQtrPRT
//   FillPRTplot2(*m_view, PRTgraph2);               // from lbYrPRT
#include "controls/chart/prtgraph.h"

#include <array>

class FormView;

// DontPlotQs(series, quarter): series 1 to 4 (sales, pretax, pretax on sales, EPS), quarter 1 to 16.
using QuarterFlags = std::array<std::array<bool, 22>, 6>;

// Sixteen quarters oldest first at x = 0 to 15; an empty cell sets its series' flag, which is
// never cleared here.
void FillPRTplot1(const FormView& form, PRTgraph& graph, QuarterFlags& DontPlotQs);
// Pretax on sales for sixteen trailing totals, the three changes for the twelve that have a
// total a year earlier.
void FillPRTplot2(const FormView& form, PRTgraph& graph);
