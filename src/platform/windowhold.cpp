// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windowhold.h"

#include <QEvent>

WindowHold::WindowHold(QWidget* widget) : m_window(widget ? widget->window() : nullptr)
{
    if (m_window)
        m_window->installEventFilter(this);
}

WindowHold::~WindowHold()
{
    if (!m_window)
        return;
    m_window->removeEventFilter(this);
    if (m_deleteAsked)
        m_window->deleteLater();
}

// Swallows the window's deferred deletion and only notes that it was asked for; the destructor
// asks again with deleteLater. Other events, and those of other objects, pass through untouched.
bool WindowHold::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::DeferredDelete) {
        m_deleteAsked = true;
        return true;
    }
    return false;
}
