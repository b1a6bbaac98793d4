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
// Returns as the drop ends, before the event loop turns again.
inline bool SendFileDrop(QWidget* target, const QStringList& files, QPoint at = QPoint(500, 300))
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

// The same, and then what the window put off until the drop had ended, as the event loop runs it.
inline bool DropFiles(QWidget* target, const QStringList& files, QPoint at = QPoint(500, 300))
{
    const bool took = SendFileDrop(target, files, at);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    return took;
}
