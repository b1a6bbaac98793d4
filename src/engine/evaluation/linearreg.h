// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ordinary least-squares line over the most recent of ten yearly points (growth fits of the graph).

#include <QtGlobal>
#include <array>
#include <vector>

class LinearReg {
public:
    virtual ~LinearReg() = default;

    // DontPlot[k + 1] leaves year position k (0 oldest .. 9 newest) out of the fit.
    std::array<bool, 12> DontPlot{};
    double intercept = 0.0;
    qint64 nYears = 0;     // positions 10 - nYears to 9 take part
    double R2 = 0.0;
    double slope = 0.0;
    std::vector<double> Xdata = std::vector<double>(1, 0.0);
    std::vector<double> Ydata = std::vector<double>(1, 0.0);

    // Sets slope, intercept and R2; a result that cannot be formed keeps its previous value.
    virtual void doLinReg();
};
