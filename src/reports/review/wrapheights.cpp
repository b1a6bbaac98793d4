// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/review/wrapheights.h"

#include <QPainter>
#include <algorithm>

namespace review {

double WrappedHeight(const QPainter& g, const QString& text, int width)
{
    return g.fontMetrics().boundingRect(QRect(0, 0, std::max(1, width), 100000), Qt::TextWordWrap, text).height();
}

WrapHeights::Font& WrapHeights::of(const QFont& f)
{
    for (Font& k : m_fonts)
        if (k.font == f)
            return k;
    m_fonts.push_back({f, celltext::Advances(f), {}});
    return m_fonts.back();
}

double WrapHeights::height(const QPainter& g, const QString& text, int width)
{
    // Room for kerning that would widen a line, which the sum of advances leaves out.
    constexpr double kSlack = 2;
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
