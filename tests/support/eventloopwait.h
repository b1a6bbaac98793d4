// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Waiting for the web engine: it does its work through the GUI thread's event loop, which
// QTest::qWaitFor leaves idle between its checks, so this waits in a running loop.
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <functional>

// Runs an event loop until the condition holds or `ms` have passed; the condition's last value.
inline bool waitFor(const std::function<bool()>& condition, int ms = 30000)
{
    if (condition())
        return true;
    QEventLoop loop;
    QDeadlineTimer deadline(ms);
    QTimer poll;
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition() || deadline.hasExpired())
            loop.quit();
    });
    poll.start();
    loop.exec();
    return condition();
}
