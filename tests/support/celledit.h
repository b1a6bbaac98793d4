// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A list's cell opened for editing as a user opens it: a click on the cell, then a double click.
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

// The cell's editor with its text selected, so what is typed next replaces it; null when no
// editor opened.
inline QLineEdit* openCellEditor(QAbstractItemView* list, int row, int column)
{
    const QRect cell = list->visualRect(list->model()->index(row, column));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (editor)
        editor->selectAll();
    return editor;
}
