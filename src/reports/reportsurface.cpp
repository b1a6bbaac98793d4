// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/reportsurface.h"

#include <QImage>
#include <QPainter>
#include <QStringList>
#include <cmath>

// Captures the pen and font as they stand at the call, so a recorded operation keeps its look when
// the page's state changes later. The mask drops the alpha byte, leaving plain RGB.
ReportOp ReportSurface::op(ReportOp::Kind kind) const
{
    ReportOp o;
    o.kind = kind;
    o.color = color() & 0xFFFFFF;
    o.family = family();
    o.size = size();
    o.bold = bold();
    o.underline = underline();
    return o;
}

ReportOp ReportSurface::boxOp(ReportOp::Kind kind, const QRectF& box) const
{
    ReportOp o = op(kind);
    o.x = box.x();
    o.y = box.y();
    o.w = box.width();
    o.h = box.height();
    return o;
}

// Recording is optional: without a list to write to, the drawing methods only paint.
void ReportSurface::put(const ReportOp& o)
{
    if (m_ops)
        m_ops->push_back(o);
}

void ReportSurface::nextPage()
{
    put(op(ReportOp::PageBreak));
    PrintSurface::nextPage();
}

void ReportSurface::drawText(const QString& text, double x, double y)
{
    drawText(text, x, y, 0);
}

// "\r\n" is replaced before the lone "\r", or one Windows line end would count as two breaks. With
// a wrap of 50, words 20 wide and spaces 4 wide, two words (44) share a line and the third (68)
// starts the next.
QStringList ReportSurface::wrapLines(const QString& text, double wrap) const
{
    QStringList lines;
    for (const QString& paragraph : QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                        .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                                        .split(QLatin1Char('\n'))) {
        if (wrap <= 0 || stringWidth(paragraph) <= wrap) {
            lines << paragraph;
            continue;
        }
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '))) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // An empty line takes the word whatever its width, so a word wider than the wrap
            // stands whole on its own line.
            if (line.isEmpty() || stringWidth(longer) <= wrap) {
                line = longer;
            } else {
                lines << line;
                line = word;
            }
        }
        lines << line;
    }
    return lines;
}

void ReportSurface::drawText(const QString& text, double x, double y, double wrap)
{
    ReportOp o = op(ReportOp::Text);
    o.x = x;
    o.y = y;
    o.text = text;
    o.wrap = wrap > 0 ? wrap : 0;
    // The text is recorded once and unbroken, with its wrap width, while the page gets the
    // separate lines.
    put(o);
    const QStringList lines = wrapLines(text, o.wrap);
    const double step = textHeight();
    for (int i = 0; i < lines.size(); ++i)
        PrintSurface::drawText(lines[i], x, y + i * step);
}

void ReportSurface::drawLine(double x1, double y1, double x2, double y2)
{
    ReportOp o = op(ReportOp::Line);
    o.x = x1;
    o.y = y1;
    o.x2 = x2;
    o.y2 = y2;
    put(o);
    PrintSurface::drawLine(x1, y1, x2, y2);
}

void ReportSurface::drawRect(double x, double y, double w, double h)
{
    put(boxOp(ReportOp::Frame, QRectF(x, y, w, h)));
    PrintSurface::drawRect(x, y, w, h);
}

void ReportSurface::fillRect(double x, double y, double w, double h)
{
    put(boxOp(ReportOp::Fill, QRectF(x, y, w, h)));
    // A box with an infinite or undefined side is recorded but not painted.
    if (std::isfinite(x) && std::isfinite(y) && std::isfinite(w) && std::isfinite(h))
        m_painter.fillRect(QRectF(x, y, w, h), QColor(color()));
}

void ReportSurface::drawPicture(const QImage& picture, const QRectF& box, const QRectF& source)
{
    // A null picture leaves no trace in the record either.
    if (picture.isNull())
        return;
    ReportOp o = boxOp(ReportOp::Picture, box);
    o.pictureSize = picture.size();
    o.source = source;
    put(o);
    m_painter.drawImage(box, picture, source);
}
