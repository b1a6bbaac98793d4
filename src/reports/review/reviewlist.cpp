// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/review/reviewlist.h"

#include "reports/review/reviewtable.h"
#include "reports/review/wrapheights.h"
#include "controls/lists/celltext.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace review {

ReviewListModel::ReviewListModel(const bool& highlightHidden, QObject* parent)
    : RowListModel(parent), m_highlightHidden(highlightHidden)
{
}

QVariant ReviewListModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row(), column = index.column();
    if (!valid(row, column))
        return RowListModel::data(index, role);
    switch (role) {
    case Qt::BackgroundRole:
        return QColor(Qt::white);
    case SelectedBackgroundRole:
        return m_highlightHidden ? QColor(Qt::white) : highlightColour();
    case Qt::ForegroundRole:
        return QColor(CellColor(cell(row, USDS), tag(row, column).toString()));
    case Qt::FontRole: {
        // Red figures are italic; so is the name of an unfinished analysis, bold as well.
        const bool red = !cell(row, USDS).isEmpty() && tag(row, column).toString() == QLatin1String("Red");
        QFont f;
        f.setBold(style(row, column, ListRow::Bold));
        f.setItalic(red || (column == Name && style(row, column, ListRow::Italic)));
        return f;
    }
    default:
        return RowListModel::data(index, role);
    }
}

bool ReviewListModel::styleRow(ListRow& row)
{
    if (row.cells.size() < size_t(kColumns))
        return false;
    QString& name = row.cells[Name];
    if (const QString cut = CutName(name); cut != name)
        name = cut;
    if (row.cells[USDS].isEmpty())
        return true;
    if (row.tags.size() < row.cells.size())
        row.tags.resize(row.cells.size());
    for (int c = 0; c < kShownColumns; ++c)
        row.tags[size_t(c)] = CellIsRed(row.cells, c) ? QStringLiteral("Red") : QStringLiteral("Black");
    return false;
}

bool ReviewListModel::restyleRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    // Through the model's own setters, so the views hear of the new name and tags.
    m_restyling = true;
    const QString name = cell(row, Name);
    if (const QString cut = CutName(name); cut != name)
        setCell(row, Name, cut);
    const std::vector<QString>& cells = rows()[size_t(row)].cells;
    const bool incomplete = cell(row, USDS).isEmpty();
    if (!incomplete)
        for (int c = 0; c < kShownColumns; ++c) {
            const QString tagged = CellIsRed(cells, c) ? QStringLiteral("Red") : QStringLiteral("Black");
            if (tag(row, c).toString() != tagged)
                setTag(row, c, tagged);
        }
    m_restyling = false;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::ForegroundRole, Qt::FontRole});
    return incomplete;
}

void ReviewListModel::cellChanged(int row, int)
{
    if (m_restyling)
        return;
    if (restyleRow(row))
        emit incompleteRow(row);
}

void ReviewListModel::sort(int column, Qt::SortOrder order)
{
    if (!SortsBy(column) || column >= columnCount())
        return;
    const int n = rowCount(), cols = columnCount();
    std::vector<QStringList> cells(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < cols; ++c)
            cells[size_t(r)] << cell(r, c);
    std::vector<int> from(static_cast<size_t>(n));
    std::iota(from.begin(), from.end(), 0);
    const auto less = [&](int a, int b) {
        if (column == Name)
            return cells[size_t(a)][column].compare(cells[size_t(b)][column], Qt::CaseInsensitive) < 0;
        return SortValue(cells[size_t(a)], column) < SortValue(cells[size_t(b)], column);
    };
    std::stable_sort(from.begin(), from.end(), [&](int a, int b) {
        return order == Qt::AscendingOrder ? less(a, b) : less(b, a);
    });
    // Rows move whole, with their tags and styles.
    permute(from);
}

void ReviewDelegate::paintBackground(QPainter& p, const QRect& cell, const QModelIndex& index, bool viewSelected) const
{
    // The highlight follows the rows the list has selected whole.
    const bool selected = list()->rowSelected(index.row());
    const QColor fill = colourOf(index.data(selected ? int(RowListModel::SelectedBackgroundRole) : int(Qt::BackgroundRole)), Qt::white);
    // A fill of the colour the viewport was just cleared to, where the view drew nothing of
    // its own, would change no pixel.
    const QWidget* viewport = list()->viewport();
    if (!selected && !viewSelected && !list()->alternatingRowColors() && viewport->autoFillBackground()
        && viewport->palette().color(viewport->backgroundRole()) == fill && p.device() == viewport)
        return;
    p.fillRect(cell, fill);
}

void ReviewDelegate::paintText(QPainter& p, const QRect& cell, const QModelIndex& index) const
{
    QFont f = list()->font();
    if (const QVariant styled = index.data(Qt::FontRole); styled.isValid())
        f = styled.value<QFont>().resolve(f);
    p.save();
    p.translate(cell.topLeft());
    p.setClipRect(QRect(QPoint(), cell.size()));
    // A name the table holds cut short is cut from its whole start again.
    const QString& text = list()->cell(index.row(), index.column());
    const bool cutShort = index.column() == Name && list()->rowTag(index.row()).toString() != text;
    paintCellText(p, cell.size(), index.column(), text, f, colourOf(index.data(Qt::ForegroundRole), Qt::black), cutShort);
    p.restore();
}

QString NameToFit(const QString& name, const QFontMetrics& fm, int width, bool cutShort)
{
    static const QString dots = QStringLiteral("...");
    if (fm.horizontalAdvance(name) + 1 < width)
        return name;
    QStringView start(name);
    if (cutShort && start.endsWith(dots))
        start.chop(dots.size());
    // The longest start that fits beside its dots: names that differ early read apart.
    qsizetype fits = 0, over = start.size() + 1;
    while (over - fits > 1) {
        const qsizetype n = (fits + over) / 2;
        if (fm.horizontalAdvance(start.left(n).toString() + dots) <= width)
            fits = n;
        else
            over = n;
    }
    return start.left(fits).toString() + dots;
}

void ReviewDelegate::paintCellText(QPainter& g, QSize size, int column, const QString& cellText, const QFont& font,
                                   const QColor& colour, bool cutShort)
{
    g.setFont(font);
    g.setPen(colour);
    QString text = cellText;
    const bool multiLine = (column >= EPS && column <= TwelveMoEPS) || column == AvePE;
    if (multiLine) {
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const int x = 2;
        if (text.isEmpty() || size.width() - x < 1) {
            // What the fonts measured serves every review window.
            static WrapHeights heights;
            const double t = heights.height(g, text, size.width() - x);
            const int y = int(std::trunc(size.height() / 2.0 - std::trunc(t) / 4));
            // y is the first baseline; the rectangle starts one ascent above it.
            g.drawText(QRect(x, y - g.fontMetrics().ascent(), size.width() - x, size.height()), Qt::TextWordWrap, text);
            return;
        }
        // Each text is laid out once, and the layout both measures and draws it.
        static WrappedTexts wrapped;
        const WrappedText& laid = wrapped.text(text, g.font(), size.width() - x);
        const int y = int(std::trunc(size.height() / 2.0 - laid.height() / 4.0));
        laid.draw(g, QRect(x, y - g.fontMetrics().ascent(), size.width() - x, size.height()));
    } else {
        // A text the window is too narrow for is cut with dots rather than at the cell's edge
        // in the middle of a letter. Each text is laid out once, and
        // the layout both measures and draws it; only a text that may not fit is elided.
        static celltext::Cache lines;
        const QRect room(2, 0, size.width() - 4, size.height());
        const celltext::Line& whole = lines.line(text, font);
        // Elision keeps a text whose width is the room's; rounding leaves a pixel to spare.
        if (whole.advance() + 1 < room.width())
            whole.draw(g, room, Qt::AlignLeft);
        else {
            // Copied: the next line() may drop `whole`.
            const QString cut = column == Name ? NameToFit(text, g.fontMetrics(), std::max(0, room.width()), cutShort)
                                               : whole.elided(text, g.fontMetrics(), std::max(0, room.width()),
                                                              g.device() ? g.device()->logicalDpiY() : 0);
            lines.line(cut, font).draw(g, room, Qt::AlignLeft);
        }
    }
}

} // namespace review
