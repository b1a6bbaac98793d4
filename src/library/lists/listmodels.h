// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The models of the library's stock list and holdings list: their rows' alternating fill,
// their texts' colours by the columns' rules and their sorting by a header's column.
#include "controls/lists/rowlist.h"

namespace librarylists {

// Rows light blue and white by turns.
class LibraryListModel : public RowListModel {
    Q_OBJECT
public:
    using RowListModel::RowListModel;
    QVariant data(const QModelIndex& index, int role) const override;
};

// The stock list: "KVR Date" red when old by the program's clock, "Up/Down" and the returns by
// their values; a header's column sorts by its own kind, a date by its hidden key. A dragged
// row carries the stock's ID.
class StockListModel : public LibraryListModel {
    Q_OBJECT
public:
    using LibraryListModel::LibraryListModel;
    QVariant data(const QModelIndex& index, int role) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    std::optional<QString> rowDragText(int row) const override { return tag(row, 0).toString(); }
    // Puts rows in the order sort(column, order) would give them once this model held them.
    void sortRows(std::vector<ListRow>& rows, int column, Qt::SortOrder order) const;
};

// The holdings list: gain and % gain red when either is below 0. A dragged row carries its
// ticker.
class HoldingsListModel : public LibraryListModel {
    Q_OBJECT
public:
    using LibraryListModel::LibraryListModel;
    QVariant data(const QModelIndex& index, int role) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    std::optional<QString> rowDragText(int row) const override { return cell(row, 0); }
};

} // namespace librarylists
