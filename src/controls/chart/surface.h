// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawing steps of the charts on a QPainter, with the surface state they share:
// colour, pen size and font are set by each step that needs them and never restored.

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

namespace chartsurface {

// "Arial" at a size in pixels, so text metrics are the same on screen, on a picture and on paper.
QFont font(const QString& family, int size, bool bold);
void setFont(QPainter& g, const QString& family, int size, bool bold);
void setTextSize(QPainter& g, int size);
void setBold(QPainter& g, bool bold);

void setColor(QPainter& g, const QColor& color);
void setPenSize(QPainter& g, qreal size);

double ascent(const QPainter& g);
double textWidth(const QPainter& g, const QString& text);

void line(QPainter& g, QPointF from, QPointF to);
void text(QPainter& g, const QString& s, QPointF baseline);
// Circles and rectangles by the top-left corner of their bounding box; outlines lie inside it.
void fillOval(QPainter& g, double x, double y, double w, double h);
void drawOval(QPainter& g, double x, double y, double w, double h);
void fillRect(QPainter& g, double x, double y, double w, double h);
void drawRect(QPainter& g, double x, double y, double w, double h);

} // namespace chartsurface
