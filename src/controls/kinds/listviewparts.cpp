// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/kinds/listviewparts.h"

#include <QHeaderView>
#include <QLine>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

namespace listparts {

// Stateless helpers that act on whatever list they are handed, so several list classes can share
// one behaviour. For layout, columnsRoom measures the width that layColumnWidths divides into
// whole pixels. Selection is read and changed by row, mostly through the selection model, with row
// numbers checked before use. For painting and clicks, cell positions are turned into cell-local
// ones before a hook runs, and the hook's answer goes back to the caller, which decides on the
// default action.
void setUpRowList(QTableView& list)
{
    list.verticalHeader()->hide();
    list.horizontalHeader()->setSectionsMovable(false);
    list.horizontalHeader()->setHighlightSections(false);
    list.horizontalHeader()->setSectionsClickable(true);
    list.setShowGrid(false);
    list.setWordWrap(false);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setTabKeyNavigation(false);
}

void setMultipleSelection(QAbstractItemView& list, bool on)
{
    list.setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

std::vector<int> layColumnWidths(const QString& widths, int columns, int total, bool shrinkToFit)
{
    const size_t n = size_t(std::max(0, columns));
    // A width of -1 marks a column without a fixed size; it is then served from its share.
    std::vector<double> w(n, -1), shares(n, 0);
    const QStringList parts = widths.split(QLatin1Char(','), Qt::SkipEmptyParts);
    double used = 0, shareSum = 0;
    for (size_t c = 0; c < n; ++c) {
        // Columns beyond the list count as "*". Empty parts were dropped by the split, so in
        // "40,,60" the 60 belongs to the second column.
        const QString p = int(c) < parts.size() ? parts[int(c)].trimmed() : QStringLiteral("*");
        if (p.endsWith(QLatin1Char('%'))) {
            w[c] = total * p.chopped(1).toDouble() / 100.0;
        } else if (p.endsWith(QLatin1Char('*'))) {
            const QString k = p.chopped(1);
            shares[c] = k.isEmpty() ? 1 : k.toDouble();
        } else {
            bool ok = false;
            const double px = p.toDouble(&ok);
            if (ok)
                w[c] = px;
            else
                shares[c] = 1;
        }
        if (w[c] >= 0)
            used += w[c];
        shareSum += shares[c];
    }
    // Example: "150, 50" in a total of 100 is scaled by 0.5 to 75 and 25. `used` keeps its old
    // value, so the rest below is 0 and share columns get no width.
    if (shrinkToFit && used > total && used > 0)
        for (double& width : w)
            if (width > 0)
                width *= total / used;
    const double rest = std::max(0.0, total - used);
    std::vector<int> out(n, 0);
    double edge = 0;
    int x = 0;
    for (size_t c = 0; c < n; ++c) {
        // Example: "40, *, 2*" in 100 leaves 60, giving 40, 20 and 40.
        edge += w[c] >= 0 ? w[c] : (shareSum > 0 ? rest * shares[c] / shareSum : 0);
        // Rounding the edge rather than each width keeps the sum right: three "*" in 100 end at
        // 33, 67 and 100, so the widths are 33, 34 and 33.
        const int end = int(edge + 0.5);
        out[c] = std::max(0, end - x);
        x = end;
    }
    return out;
}

int columnsRoom(const QAbstractScrollArea& list)
{
    int total = list.contentsRect().width();
    // Also while the list itself is hidden (a tab not shown): its columns are laid out then too.
    if (list.verticalScrollBar()->isVisibleTo(&list))
        total -= list.verticalScrollBar()->width();
    return total;
}

int firstSelectedRow(const QAbstractItemView& list)
{
    if (!list.selectionModel())
        return -1;
    int best = -1;
    // Ranges need not come in row order, so the smallest top of them all is taken.
    for (const QItemSelectionRange& r : list.selectionModel()->selection())
        if (best < 0 || r.top() < best)
            best = r.top();
    return best;
}

void selectOnlyRow(QTableView& list, int row)
{
    // Clearing comes first, so a row out of range still ends with nothing selected.
    list.clearSelection();
    if (row >= 0 && list.model() && row < list.model()->rowCount())
        list.selectRow(row);
}

bool isRowSelected(const QAbstractItemView& list, int row)
{
    return list.model() && row >= 0 && row < list.model()->rowCount() && list.selectionModel()
           && list.selectionModel()->isRowSelected(row, QModelIndex());
}

void setRowSelected(QAbstractItemView& list, int row, bool on)
{
    QAbstractItemModel* model = list.model();
    if (!model || !list.selectionModel() || row < 0 || row >= model->rowCount() || model->columnCount() == 0)
        return;
    // Spans the row's first to last column, which is why a model without columns was turned away
    // above. Going through the selection model leaves other selected rows alone, whatever the
    // view's selection mode.
    const QItemSelection sel(model->index(row, 0), model->index(row, model->columnCount() - 1));
    list.selectionModel()->select(sel, on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

bool runPaintHook(QPainter& p, const CellPaint& hook, const QRect& cell, int row, int column)
{
    if (!hook)
        return false;
    p.save();
    p.translate(cell.topLeft());
    // Set after the translation, so the rectangle is in cell coordinates. It replaces any clip the
    // painter had, which restore() brings back.
    p.setClipRect(QRect(QPoint(), cell.size()));
    const bool drawn = hook(p, row, column, cell.size());
    p.restore();
    return drawn;
}

namespace {
QPen gridPen(FormGrid g)
{
    QPen pen(QColor(0xA0, 0xA0, 0xA0));
    pen.setStyle(g == FormGrid::ThinDotted ? Qt::DotLine : Qt::SolidLine);
    return pen;
}
} // namespace

void drawGridLines(QPainter& p, const QRect& cell, FormGrid horizontal, FormGrid vertical)
{
    if (horizontal != FormGrid::None) {
        p.setPen(gridPen(horizontal));
        p.drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
    }
    if (vertical != FormGrid::None) {
        p.setPen(gridPen(vertical));
        p.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
    }
}

// All horizontal lines go down before the vertical ones, so where two meet in a cell's corner the
// vertical pen is on top.
void drawGridLines(QPainter& p, const std::vector<QRect>& cells, FormGrid horizontal, FormGrid vertical)
{
    std::vector<QLine> lines;
    const auto draw = [&](FormGrid g, auto line) {
        if (g == FormGrid::None)
            return;
        lines.clear();
        lines.reserve(cells.size());
        for (const QRect& cell : cells)
            lines.push_back(line(cell));
        p.setPen(gridPen(g));
        p.drawLines(lines.data(), int(lines.size()));
    };
    draw(horizontal, [](const QRect& c) { return QLine(c.left(), c.bottom(), c.right(), c.bottom()); });
    draw(vertical, [](const QRect& c) { return QLine(c.right(), c.top(), c.right(), c.bottom()); });
}

bool offerCellClick(const QTableView& list, const CellClick& hook, QPoint at)
{
    if (!hook)
        return false;
    const QModelIndex idx = list.indexAt(at);
    if (!idx.isValid())
        return false;
    // Example: a press at (130, 45) on a cell starting at (100, 40) reaches the hook as (30, 5).
    return hook(idx.row(), idx.column(), at - list.visualRect(idx).topLeft());
}

} // namespace listparts
