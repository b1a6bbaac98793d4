// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/print/printbasics.h"

#include <algorithm>
#include <cmath>

namespace printpages {

// Rounds coordinates and builds blank runs; toInt() clamps to plus or minus 1.0e9 because casting
// a double outside int's range is undefined.
int toInt(double v)
{
    if (!std::isfinite(v))
        return 0;
    return int(std::clamp(std::trunc(v), -1.0e9, 1.0e9));
}

double rnd(double v) { return std::isfinite(v) ? std::round(v) : 0.0; }

} // namespace printpages

QString SP(int n) { return n > 0 ? QString(n, QLatin1Char(' ')) : QString(); }
