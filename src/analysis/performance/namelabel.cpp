// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/performance/namelabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace namelabel {

// Cuts a label's one-line text with dots at paint time and leaves its caption alone. KeepNameWhole
// attaches a filter to the label; for each event that reaches it, the filter asks fitted() for the
// text that suits the current font and room, and steps in only for a paint or a tooltip when that
// differs from the caption. Nothing is cached, so a new size, font or caption needs no extra call.
QString fitted(const QString& text, const QFontMetricsF& m, double width, bool keepTicker)
{
    if (m.horizontalAdvance(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    qsizetype end = text.size();
    if (keepTicker && text.endsWith(QLatin1Char(')'))) {
        // Two blanks before the parenthesis mark the ticker: in "Gears  (GRS)" open is 5, so
        // "Gears" may shrink and "  (GRS)" stays. A match at 0 would leave no name to shorten.
        const qsizetype open = text.lastIndexOf(QStringLiteral("  ("));
        if (open > 0)
            end = open;
    }
    const QString tail = text.mid(end);
    QString name = text.left(end);
    // When even the dots and tail are too wide, the loop stops at an empty name and the result
    // still exceeds the width.
    while (!name.isEmpty() && m.horizontalAdvance(name + dots + tail) > width)
        name.chop(1);
    // No blank before the dots: "Gears ..." reads as if a word were missing.
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return name + dots + tail;
}

namespace {

class NameFit : public QObject {
public:
    NameFit(QLabel* label, bool keepTicker) : QObject(label), m_label(label), m_keepTicker(keepTicker)
    {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_label)
            return false;
        const QString text = m_label->text();
        const QRect room = m_label->contentsRect().adjusted(m_label->margin(), 0, -m_label->margin(), 0);
        if (text.contains(QLatin1Char('\n')) || m_label->wordWrap())
            return false;
        const QFontMetricsF m(m_label->font());
        const QString shown = fitted(text, m, room.width(), m_keepTicker);
        if (shown == text)
            return false;
        if (event->type() == QEvent::Paint) {
            QPainter p(m_label);
            m_label->style()->drawItemText(&p, room, int(m_label->alignment()), m_label->palette(), m_label->isEnabled(),
                                           shown, m_label->foregroundRole());
            // Consuming the paint keeps the label from drawing its full text as well.
            return true;
        }
        if (event->type() == QEvent::ToolTip && m_label->toolTip().isEmpty()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, m_label);
            return true;
        }
        return false;
    }

private:
    QLabel* m_label;
    bool m_keepTicker;
};

} // namespace

void KeepNameWhole(QLabel* label, bool keepTicker)
{
    if (label)
        new NameFit(label, keepTicker);
}

} // namespace namelabel
