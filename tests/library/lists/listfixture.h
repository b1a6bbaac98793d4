// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lists of twelve columns filled from rows of cell texts, as the library window's lists are.

#include "controls/lists/rowlist.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

inline std::unique_ptr<RowListView> makeList(const QList<QStringList>& rows, int columns = 12)
{
    auto list = std::make_unique<RowListView>();
    list->setColumnCount(columns);
    for (const QStringList& r : rows)
        list->addRow(r);
    return list;
}

inline QStringList column(const RowListView& list, int c)
{
    QStringList cells;
    for (int r = 0; r < list.rowCount(); ++r)
        cells << list.cell(r, c);
    return cells;
}
