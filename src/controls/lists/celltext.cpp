// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/lists/celltext.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

namespace celltext {

namespace {
// One line, as drawText lays out a text it is told to keep on one line (tabs not expanded).
QString oneLine(QString text)
{
    // Each mark is swapped for one blank, not removed, so a position in the caller's text is the
    // same position in the layout, as advanceTo needs.
    for (QChar& c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') || c == QChar::LineSeparator)
            c = QLatin1Char(' ');
    return text;
}
} // namespace

Line::Line(const QString& text, const QFont& font) : m_layout(oneLine(text), font)
{
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    // Blanks at the end then count in the natural width, which draw uses for its clip test.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);
    m_layout.beginLayout();
    QTextLine line = m_layout.createLine();
    if (line.isValid()) {
        // Far wider than a cell, so the text stays on one line; aligning it is left to draw.
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
    }
    m_layout.endLayout();
    if (line.isValid()) {
        m_natural = line.naturalTextWidth();
        m_advance = line.horizontalAdvance();
        m_height = line.ascent() + line.descent();
    }
}

int Line::advanceTo(qsizetype position) const
{
    const QTextLine line = m_layout.lineAt(0);
    return line.isValid() ? qRound(line.cursorToX(int(position))) : 0;
}

void Line::draw(QPainter& p, const QRect& r, Qt::Alignment horizontal) const
{
    const QTextLine line = m_layout.lineAt(0);
    if (!line.isValid())
        return;
    // Placed and clipped as drawText places and clips a single line.
    const qreal yoff = (r.height() - m_height) / 2;
    // In a rectangle 100 wide, an advance of 60 starts the text at 40 when right-aligned and at 20
    // when centred; an advance of 130 starts it at -30 when right-aligned, and the clip cuts its
    // head.
    qreal boundsX = 0, xoff = 0;
    if (horizontal & Qt::AlignRight) {
        boundsX = r.width() - m_natural;
        xoff = r.width() - m_advance;
    } else if (horizontal & Qt::AlignHCenter) {
        boundsX = (r.width() - m_natural) / 2;
        xoff = (r.width() - m_advance) / 2;
    }
    const bool clip = !QRectF(r).contains(QRectF(r.x() + boundsX, r.y() + yoff, m_natural, m_height));
    if (clip) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
    }
    line.draw(&p, QPointF(r.x() + xoff, r.y() + yoff));
    if (clip)
        p.restore();
}

const QString& Line::elided(const QString& text, const QFontMetrics& fm, int width, int dpi) const
{
    // Only width and resolution are compared, so the caller must pass this line's own text and the
    // metrics of its own font.
    if (width != m_elidedWidth || dpi != m_elidedDpi) {
        m_elided = fm.elidedText(text, Qt::ElideRight, width);
        m_elidedWidth = width;
        m_elidedDpi = dpi;
    }
    return m_elided;
}

Advances::Advances(const QFont& font)
{
    const QFontMetricsF fm(font);
    for (int c = 0; c < 256; ++c) {
        m_advance[size_t(c)] = float(fm.horizontalAdvance(QChar(c)));
        // Control characters count as not the font's own, so RowListView::cellFont gives up its
        // estimate at one and has the text shaped.
        m_own[size_t(c)] = c >= 0x20 && c != 0x7F && fm.inFont(QChar(c));
    }
}

const Line& Cache::line(const QString& text, const QFont& font)
{
    Font* at = nullptr;
    for (Font& f : m_fonts)
        if (f.font == font) {
            at = &f;
            break;
        }
    if (at) {
        if (auto hit = at->lines.constFind(text); hit != at->lines.constEnd())
            return **hit;
    }
    // Only a miss gets here, so a full cache still serves the lines it holds.
    if (m_count >= kMostLines) {
        clear();
        // The entry it pointed to went with the fonts just cleared.
        at = nullptr;
    }
    if (!at) {
        m_fonts.push_back({font, {}});
        at = &m_fonts.back();
    }
    ++m_count;
    return **at->lines.insert(text, std::make_shared<const Line>(text, font));
}

void Cache::clear()
{
    // This also ends the references that line handed out.
    m_fonts.clear();
    m_count = 0;
}

} // namespace celltext
