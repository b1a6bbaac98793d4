// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/print/printsurface.h"

#include "controls/chart/dashedline.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <cmath>

namespace {

// Paints text, lines and shapes through a borrowed QPainter in points, and logs the drawing calls
// as PrintOps once a recorder is attached. The style setters only store values; a draw method
// copies them into an op, hands it to put(), then gives the painter the pen, brush or font it
// needs. Logging comes first, so a text or line with a non-finite coordinate is recorded though
// nothing is painted. The constructor and nextPage() both set the transform from the scale found
// here: 600 dpi gives 600 / 72 = 8.33 device pixels per point, and no usable device gives 1.
double pointScale(const QPainter& g)
{
    const QPaintDevice* d = g.device();
    return d && d->logicalDpiX() > 0 ? d->logicalDpiX() / 72.0 : 1.0;
}

} // namespace

PrintSurface::PrintSurface(QPainter& painter, double width, double height) : m_painter(painter)
{
    const double k = pointScale(painter);
    const QPaintDevice* d = painter.device();
    // Device pixels become points by dividing by the scale: 5100 pixels at 600 dpi are 612 points.
    m_width = width > 0 ? width : (d ? d->width() / k : 0);
    m_height = height > 0 ? height : (d ? d->height() / k : 0);
    const QFont f = painter.font();
    m_family = f.family();
    // Qt reports -1 for the unit a font was not set in. A font of 16 pixels at 96 dpi becomes 12
    // points; with neither size known the default of 12 stays.
    if (f.pointSize() > 0)
        m_size = f.pointSize();
    else if (f.pixelSize() > 0)
        m_size = int(std::lround(f.pixelSize() * 72.0 / (d && d->logicalDpiY() > 0 ? d->logicalDpiY() : 72)));
    m_painter.resetTransform();
    m_painter.scale(k, k);
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
}

void PrintSurface::nextPage()
{
    // The break is logged even when no page breaker is set.
    put(op(PrintOp::PageBreak, 0, 0, 0, 0));
    if (m_newPage) {
        m_newPage();
        // The callback may leave another transform on the painter, so the point scale is worked
        // out and set again; the style members are untouched and carry over.
        const double k = pointScale(m_painter);
        m_painter.resetTransform();
        m_painter.scale(k, k);
    }
}

void PrintSurface::setFamily(const QString& family) { m_family = family; }
void PrintSurface::setSize(int points) { m_size = points; }
void PrintSurface::setBold(bool on) { m_bold = on; }
void PrintSurface::setItalic(bool on) { m_italic = on; }
void PrintSurface::setUnderline(bool on) { m_underline = on; }
// qRgb() adds an opaque alpha: 0xFF0000 is stored, recorded and returned by color() as 0xFFFF0000,
// which matters when comparing with the page constants.
void PrintSurface::setColor(QRgb rgb) { m_color = qRgb(qRed(rgb), qGreen(rgb), qBlue(rgb)); }
void PrintSurface::setPenWidth(int w) { m_penWidth = w; }
void PrintSurface::setPenHeight(int h) { m_penHeight = h; }

QFont PrintSurface::font() const
{
    // Sized in pixels of the point-scaled painter: one pixel is one point on every device, and
    // unhinted metrics keep widths the same on paper, in a PDF and on a picture.
    // The fonts the pages name, when they are not installed, fall back to their metric twins
    // first: Qt's own fallback for a missing "Times" on a printer differed between measuring
    // and drawing (a serif measured, a sans drawn), so texts placed by their width overran.
    QFont f(m_family);
    static const struct {
        const char* name;
        const char* twin;
        QFont::StyleHint hint;
    } twins[] = {{"times", "Liberation Serif", QFont::Serif},
                 {"arial", "Liberation Sans", QFont::SansSerif},
                 {"helvetica", "Liberation Sans", QFont::SansSerif},
                 {"courier", "Liberation Mono", QFont::Monospace}};
    // Only the start of the name is compared, so "Times New Roman" gets the same twin as "Times".
    // The requested family stays first in the list.
    for (const auto& t : twins)
        if (m_family.startsWith(QLatin1String(t.name), Qt::CaseInsensitive)) {
            f.setFamilies({m_family, QString::fromLatin1(t.twin)});
            f.setStyleHint(t.hint);
            break;
        }
    f.setPixelSize(std::max(1, m_size));
    f.setBold(m_bold);
    f.setItalic(m_italic);
    f.setUnderline(m_underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double PrintSurface::stringWidth(const QString& text) const
{
    return QFontMetricsF(font(), m_painter.device()).horizontalAdvance(text);
}

double PrintSurface::textHeight() const
{
    return QFontMetricsF(font(), m_painter.device()).height();
}

QRectF PrintSurface::textBox(const QString& text, double x, double y, double gap) const
{
    const QFontMetricsF m(font(), m_painter.device());
    // y is the baseline, so the box starts above it: at (10, 50) with ascent 9, descent 3, width
    // 40 and gap 2 it is (8, 39), 44 wide and 16 high.
    return QRectF(x - gap, y - m.ascent() - gap, m.horizontalAdvance(text) + 2 * gap, m.ascent() + m.descent() + 2 * gap);
}

// Copies the whole style into the op, so later setter calls do not alter what was recorded.
PrintOp PrintSurface::op(PrintOp::Kind kind, double x1, double y1, double x2, double y2, const QString& text) const
{
    PrintOp o;
    o.kind = kind;
    o.x1 = x1;
    o.y1 = y1;
    o.x2 = x2;
    o.y2 = y2;
    o.text = text;
    o.color = m_color;
    o.family = m_family;
    o.size = m_size;
    o.bold = m_bold;
    o.italic = m_italic;
    o.underline = m_underline;
    o.penWidth = m_penWidth;
    o.penHeight = m_penHeight;
    return o;
}

void PrintSurface::put(const PrintOp& o)
{
    if (m_ops)
        m_ops->push_back(o);
}

void PrintSurface::drawText(const QString& text, double x, double y)
{
    put(op(PrintOp::Text, x, y, 0, 0, text));
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    m_painter.setFont(font());
    m_painter.setPen(QColor(m_color));
    m_painter.drawText(QPointF(x, y), text);
}

void PrintSurface::applyPen(double x1, double y1, double x2, double y2)
{
    // The pen height is the thickness of lines that run across, the pen width of lines that
    // run up and down.
    const bool across = std::abs(x2 - x1) >= std::abs(y2 - y1);
    QPen pen{QColor(m_color)};
    // The width is in points, as the painter is scaled, and never below 1. An exact diagonal
    // counts as running across and takes the pen height.
    pen.setWidthF(std::max(1, across ? m_penHeight : m_penWidth));
    // Qt's default square cap would lengthen a line by half the pen width at each end.
    pen.setCapStyle(Qt::FlatCap);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
}

void PrintSurface::drawLine(double x1, double y1, double x2, double y2)
{
    put(op(PrintOp::Line, x1, y1, x2, y2));
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    applyPen(x1, y1, x2, y2);
    if (x1 == x2 && y1 == y2)
        m_painter.drawPoint(QPointF(x1, y1));
    else
        m_painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PrintSurface::drawPatternLine(qint64 x1, qint64 y1, qint64 x2, qint64 y2, const QString& pattern)
{
    // Recorded as an ordinary Line with the dashed flag; the pattern itself is not kept in the op.
    PrintOp o = op(PrintOp::Line, double(x1), double(y1), double(x2), double(y2));
    o.dashed = true;
    put(o);
    applyPen(double(x1), double(y1), double(x2), double(y2));
    ::drawPatternLine(m_painter, x1, y1, x2, y2, pattern);
}

void PrintSurface::drawRect(double x, double y, double w, double h)
{
    put(op(PrintOp::Rect, x, y, w, h));
    QPen pen{QColor(m_color)};
    // One thickness serves all four sides, centred on the edge: a pen height of 3 reaches 1.5
    // points outside the rectangle.
    pen.setWidthF(std::max(1, m_penHeight));
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(QRectF(x, y, w, h));
}

void PrintSurface::fillOval(double x, double y, double w, double h)
{
    put(op(PrintOp::FillOval, x, y, w, h));
    // An outline would make the oval larger than w by h.
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(QColor(m_color));
    m_painter.drawEllipse(QRectF(x, y, w, h));
    m_painter.setBrush(Qt::NoBrush);
}

void PrintSurface::fillRect(double x, double y, double w, double h)
{
    put(op(PrintOp::FillRect, x, y, w, h));
    m_painter.fillRect(QRectF(x, y, w, h), QColor(m_color));
}

void PrintSurface::setClip(const QRectF& area)
{
    // The area is in points and replaces an earlier clip instead of narrowing it. Clip changes are
    // not recorded.
    m_painter.setClipRect(area);
}

void PrintSurface::noClip()
{
    m_painter.setClipping(false);
}
