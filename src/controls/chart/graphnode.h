// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A plotted point of a chart: its square, colour, the texts of its values and the hover label.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <memory>

class QPainter;

class GraphNode {
public:
    // The marker's square.
    QRect rect() const { return QRect(x, y, w, w); }
    GraphNode(const QString& labelx, const QString& labely, int x, int y, int w, const QColor& col);
    virtual ~GraphNode() = default;

    // The label picture "x, y" on pale yellow; built once, then the same picture.
    virtual const QImage& composedLabel();
    // True when the pointer lies on the point's square, edges included.
    virtual bool over(int mx, int my) const;
    virtual void paint(QPainter& g) const;

    QString labelX() const { return labelx; }
    QString labelY() const { return labely; }

private:
    QColor col;
    QImage composed;
    QString labelx;
    QString labely;
    int w;
    int x;
    int y;
};

using GraphNodePtr = std::shared_ptr<GraphNode>;
