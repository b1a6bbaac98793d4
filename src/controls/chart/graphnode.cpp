// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/chart/graphnode.h"

#include "controls/chart/surface.h"

#include <QPainter>

namespace cs = chartsurface;

// Draws one chart point as a filled circle with a black outline, tests whether the pointer is on
// it and builds its hover label as a picture. The label is composed on the first request and kept
// in the node, so later requests return the same picture.
GraphNode::GraphNode(const QString& labelx, const QString& labely, int x, int y, int w, const QColor& col)
    : col(col), labelx(labelx), labely(labely), w(w), x(x), y(y)
{
}

bool GraphNode::over(int mx, int my) const
{
    // Both ends count: with x = 10 and w = 6, mx from 10 to 16 is a hit.
    return x <= mx && mx <= x + w && y <= my && my <= y + w;
}

void GraphNode::paint(QPainter& g) const
{
    cs::setColor(g, col);
    cs::fillOval(g, x, y, w, w);
    cs::setPenSize(g, 1);
    cs::setColor(g, Qt::black);
    cs::drawOval(g, x, y, w, w);
}

const QImage& GraphNode::composedLabel()
{
    if (!composed.isNull())
        return composed;
    const QString text = labelx + ", " + labely;
    double width = 0, a = 0;
    {
        // The picture's size depends on the text's metrics, so a throwaway picture supplies a
        // painter to measure with first.
        QImage scratch(2, 2, QImage::Format_ARGB32);
        QPainter s(&scratch);
        cs::setFont(s, "Arial", 10, false);
        width = cs::textWidth(s, text);
        a = cs::ascent(s);
    }
    // A text too wide for any picture is cut to the largest one.
    const int pw = qBound(1, int(width) + 4, 32767);
    const int ph = qBound(1, int(a + 4), 32767);
    composed = QImage(pw, ph, QImage::Format_ARGB32);
    QPainter g(&composed);
    g.fillRect(composed.rect(), QColor(255, 255, 230));
    cs::setColor(g, Qt::black);
    cs::setFont(g, "Arial", 10, false);
    cs::text(g, text, QPointF(2, ph - 2));
    cs::drawRect(g, 0, 0, pw, ph);
    return composed;
}
