// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Top-level windows a command opened, for tests that check them and close them afterwards.
#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

// Appends to `opened` the top-level windows of class T not yet in it, in the order found.
template <typename T> void AddNewTopLevels(QList<QPointer<T>>& opened)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<T*>(top); w && !opened.contains(w))
            opened << w;
}

template <typename T> void DeleteAll(const QList<QPointer<T>>& windows)
{
    for (const QPointer<T>& w : windows)
        delete w.data();
}
