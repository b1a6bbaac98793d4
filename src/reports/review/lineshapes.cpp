// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/review/lineshapes.h"

#include "reports/review/reviewtable.h"

#include <algorithm>

namespace review {

// Reduces texts to shapes, with digits written as 0, so that widths need measuring only once per
// shape. LineShapes keeps the shapes near the longest length seen so far: with a longest line of
// 10, lines of 8 or more are taken and 7 is skipped. As that length grows while lines are added,
// merged() and longest() filter again. NameShapes keeps every shape, in order of first appearance.
void LineShapes::add(QStringView cell)
{
    // The test includes the end position, so an empty cell counts as one empty line.
    for (qsizetype from = 0; from <= cell.size();) {
        qsizetype to = cell.indexOf(u'\r', from);
        if (to < 0)
            to = cell.size();
        const QStringView line = cell.mid(from, to - from);
        from = to + 1;
        if (line.size() + 2 < m_longest)
            continue;
        m_longest = std::max(m_longest, line.size());
        m_shape.resize(line.size());
        for (qsizetype k = 0; k < line.size(); ++k)
            m_shape[k] = line[k] >= u'0' && line[k] <= u'9' ? QChar(u'0') : line[k];
        // Most lines have the shape of the line above; the others are looked up in place, and
        // a string is made only for a shape not seen yet.
        if (m_shape == m_last)
            continue;
        m_last = m_shape;
        // The raw string only borrows the buffer for the lookup; the inserted one is a copy,
        // because the next line overwrites the buffer.
        if (!m_seen.contains(QString::fromRawData(m_shape.constData(), m_shape.size())))
            m_seen.insert(QString(m_shape.constData(), m_shape.size()));
    }
}

LineShapes LineShapes::merged(const std::vector<const LineShapes*>& parts)
{
    LineShapes all;
    // The overall longest has to be known before any part's shapes can be filtered against it.
    for (const LineShapes* p : parts)
        all.m_longest = std::max(all.m_longest, p->m_longest);
    for (const LineShapes* p : parts)
        for (const QString& s : p->m_seen)
            if (s.size() + 2 >= all.m_longest)
                all.m_seen.insert(s);
    return all;
}

QSet<QString> LineShapes::longest() const
{
    QSet<QString> kept;
    for (const QString& s : m_seen)
        if (s.size() + 2 >= m_longest)
            kept.insert(s);
    return kept;
}

// The last letter stands for the font: a plain, b italic, c bold, d both. A bold "Fund 12" becomes
// "Fund 00c".
void NameShapes::add(const QString& name, bool bold, bool italic, int row)
{
    if (name.isEmpty())
        return;
    // The painted text: the first 25 characters, then dots.
    const QStringView head = QStringView(name).left(kNameLimit);
    const bool cut = name.size() > kNameLimit;
    m_shape.resize(head.size());
    for (qsizetype k = 0; k < head.size(); ++k)
        m_shape[k] = head[k].isDigit() ? QChar(u'0') : head[k];
    if (cut)
        for (int k = 0; k < 3; ++k)
            m_shape.append(QChar(u'.'));
    // A name's font is part of its shape.
    m_shape.append(QChar(u'a' + 2 * int(bold) + int(italic)));
    if (m_seen.contains(QString::fromRawData(m_shape.constData(), m_shape.size())))
        return;
    const QString shape(m_shape.constData(), m_shape.size());
    m_seen.insert(shape);
    m_shapes.emplace_back(shape, row);
}

NameShapes NameShapes::merged(const std::vector<const NameShapes*>& parts)
{
    NameShapes all;
    // The first part showing a shape supplies its row, so the parts must come in row order for the
    // lowest row to win.
    for (const NameShapes* p : parts)
        for (const auto& [shape, row] : p->m_shapes)
            if (!all.m_seen.contains(shape)) {
                all.m_seen.insert(shape);
                all.m_shapes.emplace_back(shape, row);
            }
    return all;
}

} // namespace review
