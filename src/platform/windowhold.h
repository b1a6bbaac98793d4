// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Holds a window while code of its own runs a nested event loop (a question, a modal window, a
// menu command that waits). A window closed in a loop nested deeper still goes when a later
// loop runs its deferred deletions, and the hold's loop is one: the window would go under the
// code that runs it. Held, it goes once that code has returned.
#include <QObject>
#include <QPointer>
#include <QWidget>

class WindowHold : public QObject {
public:
    explicit WindowHold(QWidget* widget);
    ~WindowHold() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    bool m_deleteAsked = false;
};
