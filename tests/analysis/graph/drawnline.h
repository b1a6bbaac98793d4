// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a line the growth graph drew lies, for the tests of what stands clear of it.
#include "analysis/graph/growthgraph.h"

#include <QRectF>
#include <algorithm>
#include <cmath>

// Whether a drawn line, as thick as its pen, passes through `box`: points along it, a pixel
// apart, each as wide as the pen.
inline bool crosses(const GraphOp& line, const QRectF& box)
{
    const double dx = line.x2 - line.x1, dy = line.y2 - line.y1;
    const bool level = std::abs(dx) >= std::abs(dy);
    const double half = (level ? line.penHeight : line.penWidth) / 2.0;
    const int steps = int(std::max(std::abs(dx), std::abs(dy))) + 1;
    for (int k = 0; k <= steps; ++k) {
        const QPointF p(line.x1 + dx * k / steps, line.y1 + dy * k / steps);
        const QRectF dot = level ? QRectF(p.x() - 0.5, p.y() - half, 1, 2 * half) : QRectF(p.x() - half, p.y() - 0.5, 2 * half, 1);
        if (dot.intersects(box))
            return true;
    }
    return false;
}
