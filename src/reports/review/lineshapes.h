// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the review's column widths are measured from, gathered a run of rows at a time beside
// the rows' filling and merged: the shapes of the figures' lines and of the names as painted.
// Digits are all of one width, so lines that differ only in their digits are one shape.
#include <QSet>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <utility>
#include <vector>

namespace review {
// The shapes (digits as 0) of a column's longest lines, each once, as the lines are added.
class LineShapes {
public:
    // A cell's lines (CR between them).
    void add(QStringView cell);
    // The shapes of lines added in parts, as if added to one.
    static LineShapes merged(const std::vector<const LineShapes*>& parts);
    // The shapes within two characters of the longest line.
    QSet<QString> longest() const;

private:
    QSet<QString> m_seen;
    qsizetype m_longest = 0;
    QVarLengthArray<QChar, 64> m_shape, m_last;
};
// The names as painted (cut to 25 and dots; digits, which are all of one width, as 0; the
// font last), each shape once with the first row that shows it.
class NameShapes {
public:
    void add(const QString& name, bool bold, bool italic, int row);
    // The shapes of names added in parts, in the parts' order, as if added to one.
    static NameShapes merged(const std::vector<const NameShapes*>& parts);
    const std::vector<std::pair<QString, int>>& shapes() const { return m_shapes; }

private:
    QSet<QString> m_seen;
    std::vector<std::pair<QString, int>> m_shapes;
    QVarLengthArray<QChar, 64> m_shape;
};
} // namespace review
