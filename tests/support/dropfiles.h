// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files dragged onto a widget and dropped there, as a file manager does it.
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QStringList>
#include <QUrl>
#include <QWidget>

// Whether the widget took the drag; the drop follows either way, as a careless hand gives it.
inline bool DropFiles(QWidget* target, const QStringList& files, QPoint at = QPoint(500, 300))
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& f : files)
        urls << QUrl::fromLocalFile(f);
    data.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return enter.isAccepted();
}
