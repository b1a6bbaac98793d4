// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/lists/listmodels.h"

#include "app/app.h"
#include "platform/clock.h"
#include "library/lists/holdingvalues.h"
#include "library/lists/listrules.h"

namespace librarylists {

// Gives the library's lists their row fill, text colours and sort order. A request for data goes
// down the class chain: the stock and holdings models answer for text colour, LibraryListModel for
// the background, and RowListModel for other roles and for cells out of range. Sorting maps the
// clicked column to the column holding its key, then chooses the kind of comparison by that key
// column.
QVariant LibraryListModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::BackgroundRole && valid(index.row(), index.column()))
        return RowBackground(index.row());
    return RowListModel::data(index, role);
}

QVariant StockListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::ForegroundRole || !valid(index.row(), index.column()))
        return LibraryListModel::data(index, role);
    const int column = index.column();
    // Only the date column's colour depends on the clock, which is not cheap to read.
    QDateTime now;
    if (column == 2) {
        App* app = App::instance();
        // Falls back to the system time when no App instance exists.
        now = app ? app->services().clock->now() : QDateTime::currentDateTime();
    }
    if (const std::optional<QColor> colour = StockTextColour(column, cell(index.row(), column), now))
        return *colour;
    // An empty value means no rule applies, which leaves the text in the view's default colour.
    return {};
}

void StockListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount())
        return;
    const int key = StockSortColumn(column);
    SortRows(*this, key, StockSortKind(key), order);
}

void StockListModel::sortRows(std::vector<ListRow>& rows, int column, Qt::SortOrder order) const
{
    if (column < 0 || column >= columnCount())
        return;
    const int key = StockSortColumn(column);
    // A cell the model would not keep reads as empty, as the model's own cell() reads it.
    static const QString none;
    const auto cell = [&](int r) -> const QString& {
        const std::vector<QString>& cells = rows[size_t(r)].cells;
        return key >= 0 && key < columnCount() && size_t(key) < cells.size() ? cells[size_t(key)] : none;
    };
    // Gives row positions in their new order: 2, 0, 1 puts the third row first. The whole order is
    // settled before a row is moved, since the comparison reads the texts still in rows.
    const std::vector<int> from = SortedOrder(int(rows.size()), cell, StockSortKind(key), order);
    std::vector<ListRow> sorted;
    sorted.reserve(rows.size());
    for (int r : from)
        sorted.push_back(std::move(rows[size_t(r)]));
    rows = std::move(sorted);
}

QVariant HoldingsListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::ForegroundRole || !valid(index.row(), index.column()))
        return LibraryListModel::data(index, role);
    using namespace holdingcol;
    // Both gain cells are passed whichever column is asked for, so the colour follows the row's
    // figures and not just the cell being drawn.
    if (const std::optional<QColor> colour
        = HoldingTextColour(index.column(), cell(index.row(), Gain), cell(index.row(), PercentGain)))
        return *colour;
    return {};
}

void HoldingsListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount())
        return;
    const int key = HoldingSortColumn(column);
    SortRows(*this, key, HoldingSortKind(key), order);
}

} // namespace librarylists
