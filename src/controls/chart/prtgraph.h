// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The figures of one performance chart as plain arrays: x positions and the four percentage
// series, each with an element 0 that keeps what it held before (0 in a new record).
#include <vector>

struct PRTgraph {
    std::vector<int> ListItem{0};
    std::vector<double> Xvalue{0};
    std::vector<double> sYvalue{0};    // change of sales
    std::vector<double> pYvalue{0};    // change of pretax profit
    std::vector<double> ppYvalue{0};   // pretax profit as a percentage of sales
    std::vector<double> eYvalue{0};    // change of EPS
    double sumcheck = 0;               // filled sales-change and EPS-change cells
};
