// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/evaluation/linearreg.h"

#include <algorithm>
#include <cmath>

void LinearReg::doLinReg()
{
    double n = 0, Sx = 0, Sy = 0, Sxx = 0, Syy = 0, Sxy = 0;
    const qint64 years = std::clamp<qint64>(nYears, 0, 10);
    for (qint64 k = 10 - years; k <= 9; ++k) {
        if (DontPlot[size_t(k + 1)])
            continue;
        // A position the arrays do not hold, or a value that is no number (the logarithm
        // of a year without sales), takes no part rather than poisoning the sums.
        if (size_t(k) >= Xdata.size() || size_t(k) >= Ydata.size())
            continue;
        const double x = Xdata[size_t(k)];
        const double y = Ydata[size_t(k)];
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        n += 1;
        Sx += x;
        Sy += y;
        Sxx += x * x;
        Syy += y * y;
        Sxy += x * y;
    }
    const double D = n * Sxx - Sx * Sx;
    if (D == 0 || !std::isfinite(D))
        return;
    const double C = n * Sxy - Sx * Sy;
    const double s = C / D;
    const double b = (Sy - s * Sx) / n;
    if (!std::isfinite(s) || !std::isfinite(b))
        return;
    slope = s;
    intercept = b;
    const double P = D * (n * Syy - Sy * Sy);
    if (P != 0 && std::isfinite(P) && P > 0) {
        const double r = C / std::sqrt(P);
        R2 = r * r;
    }
}
