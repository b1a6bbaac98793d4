// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/review/wrapheights.h"

#include <QPainter>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace review {

// Measures and draws text wrapped at word ends while laying out as little of it as possible.
// WrapHeights adds up character advances and, when no line comes near the width, takes the height
// from a cache keyed by the pattern of lines; otherwise it falls back to the real measurement
// here. WrappedText does one full layout and records where each line ends, which its draw uses to
// choose the lines to paint. WrappedTexts keeps those layouts by font, width and text, and empties
// itself when it reaches its limit.
double WrappedHeight(const QPainter& g, const QString& text, int width)
{
    return g.fontMetrics().boundingRect(QRect(0, 0, std::max(1, width), 100000), Qt::TextWordWrap, text).height();
}

WrapHeights::Font& WrapHeights::of(const QFont& f)
{
    for (Font& k : m_fonts)
        if (k.font == f)
            return k;
    // Adding a font can move the vector's entries, so a reference returned earlier does not
    // outlive this call.
    m_fonts.push_back({f, celltext::Advances(f), {}});
    return m_fonts.back();
}

double WrapHeights::height(const QPainter& g, const QString& text, int width)
{
    // Room for kerning that would widen a line, which the sum of advances leaves out.
    constexpr double kSlack = 2;
    // The key keeps only which lines hold something: "12\n\n7" and "ab\n\nc" both become "0\n\n0"
    // and share one measured height.
    Font& font = of(g.font());
    QString lines;
    double sum = 0;
    bool inLine = false;
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\n')) {
            lines += inLine ? QStringLiteral("0\n") : QStringLiteral("\n");
            sum = 0;
            inLine = false;
            continue;
        }
        const char16_t u = ch.unicode();
        if (!font.advances.has(u))
            return WrappedHeight(g, text, width);
        sum += font.advances.of(u);
        // With a width of 50, a line summing to 47.5 goes on, while one of 48 reaches the limit
        // and is laid out in full.
        if (sum + kSlack >= width)
            return WrappedHeight(g, text, width);
        inLine = true;
    }
    if (inLine)
        lines += QLatin1Char('0');
    auto at = font.heights.constFind(lines);
    if (at == font.heights.constEnd())
        at = font.heights.insert(lines, int(WrappedHeight(g, lines, 100000)));
    return *at;
}

} // namespace review

namespace review {

WrappedText::WrappedText(const QString& text, const QFont& font, int width) : m_layout(text, font)
{
    // As drawText lays a word-wrapped text out: lines on whole pixels, a leading between them.
    QString lines = text;
    for (QChar& c : lines)
        if (c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
        else if (c == QLatin1Char('\n'))
            c = QChar::LineSeparator;
        else if (c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    m_layout.setText(lines);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    option.setAlignment(Qt::AlignLeft);
    option.setTextDirection(Qt::LeftToRight);
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);
    const qreal leading = QFontMetricsF(font).leading();
    qreal height = -leading, widest = 0;
    m_layout.beginLayout();
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(std::max<qreal>(0, width));
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        widest = std::max(widest, line.naturalTextWidth());
        m_bottoms.push_back(height);
        m_widths.push_back(widest);
    }
    m_layout.endLayout();
    m_height = m_bottoms.empty() ? 0 : int(std::ceil(height));
}

void WrappedText::draw(QPainter& p, const QRect& rect) const
{
    // drawText lays out no line below the rectangle's foot, and clips to the rectangle only
    // what it laid out past it.
    size_t shown = 0;
    // The first line is drawn whatever the height. With bottoms at 14.5 and 30.5 and a rectangle
    // 20 high, the second line is drawn too, a third is not.
    while (shown < m_bottoms.size() && (shown == 0 || m_bottoms[shown - 1] < rect.height()))
        ++shown;
    if (shown == 0)
        return;
    const QRectF bounds(rect.x(), rect.y(), m_widths[shown - 1], m_bottoms[shown - 1]);
    const bool clip = !QRectF(rect).contains(bounds);
    if (clip) {
        p.save();
        p.setClipRect(QRectF(rect), Qt::IntersectClip);
    }
    for (size_t i = 0; i < shown; ++i)
        m_layout.lineAt(int(i)).draw(&p, QPointF(rect.x(), rect.y()));
    if (clip)
        p.restore();
}

const WrappedText& WrappedTexts::text(const QString& text, const QFont& font, int width)
{
    Key* at = nullptr;
    for (Key& k : m_keys)
        if (k.width == width && k.font == font) {
            at = &k;
            break;
        }
    if (at)
        if (auto hit = at->texts.constFind(text); hit != at->texts.constEnd())
            return **hit;
    if (m_count >= kMostTexts) {
        // Clearing destroys the entry that at points to, so it is reset and made again below.
        m_keys.clear();
        m_count = 0;
        at = nullptr;
    }
    if (!at) {
        m_keys.push_back({font, width, {}});
        at = &m_keys.back();
    }
    ++m_count;
    return **at->texts.insert(text, std::make_shared<const WrappedText>(text, font, width));
}

} // namespace review
