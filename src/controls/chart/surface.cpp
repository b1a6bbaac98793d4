// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/chart/surface.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

namespace chartsurface {

// Small drawing steps that keep their colour, pen width and font on the painter itself. The pen's
// colour also serves as the fill colour, so a setColor before fillOval or fillRect decides what
// they fill with. Text is sized in pixels and measured against the painter's own device.
QFont font(const QString& family, int size, bool bold)
{
    // The forms' "System" font is the desktop's own UI font.
    QFont f(family.compare("System", Qt::CaseInsensitive) == 0 ? QGuiApplication::font().family() : family);
    // Qt rejects a pixel size of zero or less, so the smallest size is 1.
    f.setPixelSize(qMax(1, size));
    f.setBold(bold);
    return f;
}

void setFont(QPainter& g, const QString& family, int size, bool bold) { g.setFont(font(family, size, bold)); }

void setTextSize(QPainter& g, int size)
{
    QFont f = g.font();
    f.setPixelSize(qMax(1, size));
    g.setFont(f);
}

void setBold(QPainter& g, bool bold)
{
    QFont f = g.font();
    f.setBold(bold);
    g.setFont(f);
}

void setColor(QPainter& g, const QColor& color)
{
    // Changing a copy of the current pen keeps its width and style.
    QPen p = g.pen();
    p.setColor(color);
    g.setPen(p);
}

void setPenSize(QPainter& g, qreal size)
{
    QPen p = g.pen();
    p.setWidthF(size);
    g.setPen(p);
}

double ascent(const QPainter& g) { return QFontMetricsF(g.font(), g.device()).ascent(); }

double textWidth(const QPainter& g, const QString& text)
{
    return QFontMetricsF(g.font(), g.device()).horizontalAdvance(text);
}

void line(QPainter& g, QPointF from, QPointF to) { g.drawLine(from, to); }

void text(QPainter& g, const QString& s, QPointF baseline) { g.drawText(baseline, s); }

void fillOval(QPainter& g, double x, double y, double w, double h)
{
    const QColor c = g.pen().color();
    const QPen pen = g.pen();
    // Without a pen the ellipse gets no outline that would widen it; the caller's pen is put back
    // below.
    g.setPen(Qt::NoPen);
    g.setBrush(c);
    g.drawEllipse(QRectF(x, y, w, h));
    g.setBrush(Qt::NoBrush);
    g.setPen(pen);
}

void drawOval(QPainter& g, double x, double y, double w, double h)
{
    g.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than its nominal width, so a box 10 wide is drawn
    // 9 wide to stay inside.
    g.drawEllipse(QRectF(x, y, qMax(0.0, w - 1), qMax(0.0, h - 1)));
}

void fillRect(QPainter& g, double x, double y, double w, double h)
{
    g.fillRect(QRectF(x, y, w, h), g.pen().color());
}

void drawRect(QPainter& g, double x, double y, double w, double h)
{
    g.setBrush(Qt::NoBrush);
    g.drawRect(QRectF(x, y, qMax(0.0, w - 1), qMax(0.0, h - 1)));
}

} // namespace chartsurface
